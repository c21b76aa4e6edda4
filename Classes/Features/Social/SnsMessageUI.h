// SnsMessageUI: the mailbox tab of the social window: mails page by page, newer on a pull down, older on a pull up, and deleting a mail.
#pragma once

#include <memory>
#include <vector>

#include "Features/Social/MessageCell.h"
#include "Features/Social/SnsMessageOutUi.h"
#include "Net/MessageRequest.h"
#include "UI/PetTableView.h"
#include "UI/TableViewPet.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ZQUserMessage;
namespace engine {
class Label;
class Touch;
}

/** The paging direction of a page request: 0 the first page or older mails, 1 newer mails. */
using eUserMsgDirection = int;

/**
 * Shows a copy of the account's mails (each held while shown). Pages are decoded by the
 * account; a reply after the social window has gone is ignored. Neither deleting nor any other
 * row action is taken while rows move or a page loads. Main thread only.
 */
class SnsMessageUI : public engine::Node,
                     public TableViewPetDelegate,
                     public TableViewPetDataSource,
                     public MessageOutUiDelegate,
                     public CellDelegate,
                     public PetTableViewDelegate,
                     public MessageRequestDelegate {
public:
    static constexpr int kRequestId = 326926;
    static constexpr int kReplyId = 392206;
    static constexpr int kPageSize = 20;
    static constexpr float kRowHeight = 113.f;
    static constexpr float kKeepOffset = 100.f;
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kRowName = "Innode";
    static constexpr const char* kHintName = "mylabel";
    static constexpr const char* kNoMailName = "noMessage";

    /** A new autoreleased tab of that size, or null; `loaded` shows the held mails instead of asking. */
    static SnsMessageUI* createMessage(const engine::Size& size, bool loaded);

    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;
    void CellDeleteBtnCallBackDelegate(MessageCell* row) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    void MessageOutUiDeleteBtnCallBackDelegate(SnsMessageOutUi* window, engine::Node* row) override;
    void MessageOutUiReceiveBtnCallBackDelegate(SnsMessageOutUi* window, engine::Node* row) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void sendGetMsgDataMessage(int fromUmid, eUserMsgDirection direction);

    PetTableView* getTable() const { return _table; }
    MessageCell* rowAt(ssize_t index) const;
    const std::vector<ZQUserMessage*>& getMails() const { return _mails; }
    int getPullState() const { return _pullState; }
    bool isSettled() const { return _settled; }
    MessageRequest* getRequest() const { return _request; }
    engine::Node* getSpinner() const { return _spinner; }
    engine::Label* getFailLabel() const { return _failLabel; }

protected:
    SnsMessageUI() = default;
    ~SnsMessageUI() override;
    bool Init(const engine::Size& size, bool loaded);
    void initScrollView(const engine::Vec2& offset);
    void updateTime(float dt);
    void CellActionOverCallBack(int index);
    void UpActionOverCallBack();

private:
    void setMails(std::vector<ZQUserMessage*> mails);
    void clearWaiting();
    void dropTable();
    void showNoMail(bool shown);
    void showHint(bool aboveFirst);

    std::vector<ZQUserMessage*> _mails;  // each retained
    PetTableView* _table = nullptr;
    MessageRequest* _request = nullptr;  // owned
    engine::Node* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    engine::Label* _failLabel = nullptr;
    int _pullState = 0;
    bool _touching = false;
    float _touchStartOffset = 0.f;
    bool _settled = true;
    bool _listening = false;
    int _removedIndex = -1;
    int _openedIndex = -1;
    float _targetOffset = 0.f;
    bool _moveDone = false;
    std::shared_ptr<SnsMessageUI*> _alive = std::make_shared<SnsMessageUI*>(this);
};
