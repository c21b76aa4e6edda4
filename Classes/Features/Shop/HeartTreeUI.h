// HeartTreeUI: the heart tree window (the harvest, the friends with their heart gifts, the send-to-all button, the player menu) and its friend row HeartTreeCell.
#pragma once

#include <string>
#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/MenuList.h"
#include "UI/TableViewPet.h"

class ButtonNormal;
class CMessage;
class ButtonWithResCenter;
class LoadingSprite;
class ZQFriend;
class ZQUserBuilding;
namespace engine {
class Label;
}

/**
 * One friend's row: panel, head, level, name with the info icon, VIP badge and the heart gift
 * button with its cool-down clock. Holds a reference on the friend it shows, so a refill of
 * the friend manager never leaves it pointing at a freed record. Main thread only.
 */
class HeartTreeCell : public engine::Node {
public:
    static constexpr const char* kGiftName = "pBtn";
    static constexpr const char* kInfoName = "nameSp";
    static constexpr const char* kNameName = "nameLB";
    static constexpr const char* kClockName = "clock";
    static constexpr const char* kTimeName = "timeLB";
    static constexpr engine::Color3B kReady{90, 170, 197};
    static constexpr engine::Color3B kCooling{127, 127, 127};

    /** A new autoreleased row of `size` showing `who`; null without a friend. */
    static HeartTreeCell* createCell(const engine::Size& size, ZQFriend* who);
    /** Shows another friend (null keeps the current one). */
    void Update(ZQFriend* who);
    /** The gift button ready (blue) or cooling with `remaining` seconds on its clock. */
    void CreateRightBtn(bool ready, int remaining);
    /** Recomputes the gift button from the friend's heart time. */
    void refreshGift();
    /** The info icon's position in the row; (0, 0) without it. */
    engine::Vec2 getImagePos() const;

    ZQFriend* getFriend() const { return _friend; }
    ButtonWithResCenter* getGiftButton() const { return _gift; }
    /** Seconds until the friend can get hearts again (0 or less: ready). */
    int secondsLeft() const;

    ~HeartTreeCell() override;

protected:
    HeartTreeCell() = default;
    bool Init(const engine::Size& size, ZQFriend* who);

private:
    void updateTimeLabel(float dt);
    void layoutName();
    void onGift();

    ZQFriend* _friend = nullptr;  // retained
    engine::Node* _panel = nullptr;
    ButtonWithResCenter* _gift = nullptr;
    int _cooldown = 0;
};

/**
 * The window of the player's heart tree. Asks for the friends' gift count (and for the friend
 * list when the friend manager holds none) once it has entered the scene; both requests are
 * dropped with the window, so no reply reaches a closed one. The friend list is the window's
 * own copy, each record retained. Gifts and the harvest go through the protocol logic, which
 * applies them to the account at once. Main thread only.
 */
class HeartTreeUI : public BaseWindow,
                    public TableViewPetDelegate,
                    public TableViewPetDataSource,
                    public MessageRequestDelegate,
                    public MenuListDelegate {
public:
    static constexpr const char* kName = "HeartTreeUI";
    static constexpr int kListRequest = 326915;
    static constexpr int kListReply = 392195;
    static constexpr int kCountRequest = 326925;
    static constexpr int kCountReply = 392205;
    static constexpr int kHearts = 1004;
    static constexpr int kCaptionTag = 250;
    static constexpr int kAmountTag = 120;
    static constexpr int kRowTag = 147;
    static constexpr int kNewBadgeTag = 1002;
    static constexpr const char* kPanelName = "bgNode";
    static constexpr const char* kAmountName = "imageNode";
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kMenuName = "menuList";
    static constexpr const char* kRowName = "Innode";
    static constexpr const char* kHelpFaq = "29";
    static constexpr int kTaskStep = 90001;
    static constexpr int kTutorialStage = 114;
    static constexpr int kTutorialStep = 200350;
    static constexpr engine::Color3B kGreen{126, 210, 34};
    static constexpr engine::Color3B kBlue{90, 170, 197};
    static constexpr engine::Color3B kGrey{143, 143, 143};
    static constexpr engine::Color3B kOrange{242, 146, 40};
    static constexpr engine::Color3B kUnavailable{183, 184, 174};

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static HeartTreeUI* createHeartTreeUI(ZQUserBuilding* building);
    /**
     * cooldown + heartsTime - now without overflow (the times come from the server), clamped to
     * the int range: 0 or less means the friend can get hearts.
     */
    static int secondsUntilReady(int cooldown, int heartsTime, int now);

    void onEnterTransitionDidFinish() override;

    // --- replies ---------------------------------------------------------------------------
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest*) override {}
    /**
     * The friend-list reply 392195 ([u32 word][u32 energy][framed friend list]): the account
     * refills the friend manager (a body that does not read whole changes nothing), and the
     * list is shown again from the manager's.
     */
    void readFriendList(CMessage* reply);

    // --- the friend table ------------------------------------------------------------------
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet*) override {}

    // --- the player menu -------------------------------------------------------------------
    void menuListIndex(MenuList* list) override;
    void menuListClose() override;
    void menuListCloseDelegate() override;

    // --- buttons and cues ------------------------------------------------------------------
    void ReceiveBtnCallBack(engine::Ref* sender);
    void SendBtnCallBack();
    /** A row's gift button was released. */
    void BtnEnableCallBack(HeartTreeCell* row);
    void setAllGlftButton(engine::Ref* ignored = nullptr);
    void addCollectArrow(engine::Ref* ignored = nullptr);
    void donateLoveArrow(engine::Ref* ignored = nullptr);

    ZQUserBuilding* getBuilding() const { return _building; }
    const std::vector<ZQFriend*>& getFriends() const { return _friends; }
    int getGiftCount() const { return _giftCount; }
    int getRemaining() const { return _remaining; }
    ButtonNormal* getHelpButton() const { return _help; }
    ButtonNormal* getCollectButton() const { return _collect; }
    ButtonNormal* getSendAllButton() const { return _sendAll; }
    LoadingSprite* getCollectSpinner() const { return _collectSpinner; }
    LoadingSprite* getListSpinner() const { return _listSpinner; }
    engine::Label* getPlaceholder() const { return _placeholder; }
    engine::Node* getCountNode() const { return _countNode; }
    engine::Node* getCountdown() const { return _countdown; }
    engine::Label* getNoFriendsTip() const { return _noFriends; }
    TableViewPet* getTable() const { return _table; }
    MenuList* getMenu() const { return _menu; }
    int getSelectedRow() const { return _selectedRow; }
    /** The row showing that index, or null. */
    HeartTreeCell* rowAt(ssize_t index) const;
    /** The text of the amount node ("10 + 5"), empty without one. */
    std::string getAmountText() const;
    std::string getCountdownText() const;

protected:
    HeartTreeUI() = default;
    ~HeartTreeUI() override;
    bool Init(ZQUserBuilding* building);

private:
    void InitRightLastBtn();
    void InitRightUp();
    void startGetRankInfo();
    void IswaitDataok();
    void createShowHearts(int n);
    void InitRightMiddle(int count);
    void InitRightDownBtn(int seconds);
    void updataTime(float dt);
    void layoutCountdown();
    /** The countdown ran out with the window open: the harvest is ripe. */
    void becomeRipe();
    void onSendAllTouched();
    void createMenulist(const engine::Vec2& position);
    void resetSelection();
    void copyFriends();
    void releaseFriends();
    void removeListSpinner();
    MessageRequest* send(int requestId, int replyId, const std::vector<int>& fields);
    int yield() const;
    /** Seconds until the tree is ripe (0 or less: ripe). */
    int ripeIn() const;

    ZQUserBuilding* _building = nullptr;
    std::vector<ZQFriend*> _friends;  // each retained
    MessageRequest* _listRequest = nullptr;
    MessageRequest* _countRequest = nullptr;
    int _giftCount = 0;
    bool _started = false;
    ButtonNormal* _help = nullptr;
    ButtonNormal* _collect = nullptr;
    ButtonNormal* _sendAll = nullptr;
    LoadingSprite* _collectSpinner = nullptr;
    LoadingSprite* _listSpinner = nullptr;
    engine::Label* _placeholder = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* _countNode = nullptr;
    engine::Node* _countdown = nullptr;
    engine::Label* _countdownLabel = nullptr;
    int _remaining = 0;
    engine::Label* _noFriends = nullptr;
    TableViewPet* _table = nullptr;
    MenuList* _menu = nullptr;
    int _selectedRow = -1;
    bool _menuClosed = false;
    int _menuRow = -1;
};
