// InviteWindow and InviteCell: entering the inviter's code once, and exchanging successful invitations for the invitation table's rewards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"
#include "engine/text/EditBox.h"

// Declares a reward cell and the window that lists such cells in a table. The window is its own
// data source and delegate for the TableViewPet and also the delegate of the edit box, so typed
// code, rewards and available count sit in one object. A cell reports presses through two stored
// callbacks and carries its reward, which lets a handler that gets only the cell find what was
// pressed. Both classes have protected constructors, so outside code obtains instances from the
// static factories.
class ButtonNormal;
class CommonDialog;
class PromptBox;
class ZQGiftInvite;
namespace engine {
class Label;
}

/** One reward of the list: its icon and amount (the press group), the exchange button and its price. */
class InviteCell : public engine::Node {
public:
    using PressCallback = std::function<void(engine::Ref* sender, TouchType type)>;
    // The four tags differ so that each part can be found by tag among its siblings.
    // InviteWindow::kCellTag is also 125, the value of kPriceTag, so a search by tag has to start
    // from the right parent.
    static constexpr int kIconTag = 123;
    static constexpr int kAmountTag = 124;
    static constexpr int kPriceTag = 125;
    static constexpr int kButtonTag = 126;
    static constexpr const char* kGroupName = "iconGroup";

    static InviteCell* createCell(int index, ZQGiftInvite* reward, int available);
    virtual bool initWithCell(int index, ZQGiftInvite* reward, int available);
    void updataInvite(int index, ZQGiftInvite* reward, int available);
    // There is one slot per event: a second call replaces the earlier callback, and an empty
    // function clears it.
    void addTouchBangenCell(const PressCallback& fn) { _began = fn; }
    void addTouchEndCell(const PressCallback& fn) { _ended = fn; }
    void addtouch();
    /** The exchange button's release: the toast when too few invitations, else the confirmation. */
    void touchChange(engine::Ref* sender);

    engine::Node* getGroup() const { return _group; }
    ButtonNormal* getButton() const;
    ZQGiftInvite* getReward() const { return _reward; }

protected:
    InviteCell() = default;
    void fillGroup(int index, ZQGiftInvite* reward, int available);
    void exchange();

private:
    PressCallback _began;
    PressCallback _ended;
    engine::Node* _group = nullptr;
    // A plain pointer, and the class declares no destructor that would release it: the reward has
    // to stay alive for as long as the cell may use it.
    ZQGiftInvite* _reward = nullptr;
};

class InviteWindow : public BaseWindow,
                     public engine::EditBoxDelegate,
                     public TableViewPetDelegate,
                     public TableViewPetDataSource {
public:
    static constexpr int kWindowTag = 1002;
    static constexpr int kEditBoxTag = 102;
    static constexpr int kShieldTag = 846;
    static constexpr int kCellTag = 125;
    static constexpr int kRetryZ = 100;
    static constexpr float kAnswerSeconds = 20.f;
    static constexpr const char* kAnswerNotification = "Queat_Invite";
    static constexpr const char* kCountNotification = "invite_inser";
    static constexpr const char* kReceivedName = "receivedLabel";
    static constexpr const char* kRetryName = "retryLabel";
    static constexpr const char* kInfoName = "info";

    static InviteWindow* createIntite();
    virtual bool initWithInvite();
    void createTiledNode();
    void upuadaInser(engine::Ref* object);
    void touchReceive(engine::Ref* sender);
    void requestInvite(engine::Ref* result);
    void onceQequest(float dt);
    void toucheCellShowProbox(engine::Ref* cell);
    void toucheCellDissProbox(engine::Ref* cell);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    // Empty on purpose of the interface: a tap reported by the table does nothing, and presses are
    // handled through the callbacks of InviteCell.
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    // This count bounds the indexes the table asks for: with 5 rows, tableCellAtIndex gets 0 to 4.
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    TableViewPet* getTable() const { return _table; }
    engine::Node* getInputRow() const { return _inputRow; }
    ButtonNormal* getReceiveButton() const { return _receive; }
    engine::Node* getCountLine() const { return _countLine; }
    engine::Node* getSpinner() const { return _spinner; }
    PromptBox* getPromptBox() const { return _promptBox; }
    int getAvailable() const { return _available; }

protected:
    InviteWindow() = default;
    // Protected, so outside code can neither put a window on the stack nor delete it through this
    // type; its life follows the reference count.
    ~InviteWindow() override;
    void addInputRow(float top);
    void showReceived();
    void showRetry();

private:
    // The pointers start as null, so the getters return null until the parts have been built.
    engine::Node* _spinner = nullptr;
    TableViewPet* _table = nullptr;
    PromptBox* _promptBox = nullptr;
    // The vector holds plain pointers: clearing or destroying it frees no reward.
    std::vector<ZQGiftInvite*> _rewards;
    int _available = 0;
    std::string _code;
    engine::Node* _inputRow = nullptr;
    ButtonNormal* _receive = nullptr;
    bool _answered = false;
    engine::Node* _countLine = nullptr;
    float _rowTop = 0.f;
};
