// SnsFriendUI: the friends tab of the social window: the friend or application list, the friend count, the energy-gift column, the player menu of a row and the guide hooks.
#pragma once

#include <memory>
#include <string>

#include "Features/Social/FriendCell.h"
#include "Features/Social/VisitPullMenu.h"
#include "Net/MessageRequest.h"
#include "UI/TableViewPet.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

class ButtonNormal;
class CMessage;
class LoadingSprite;
class ZQFriend;
namespace engine {
class Label;
class Touch;
}  // namespace engine

/**
 * Shows the friends (by experience, the meet-new-friends row last) or the applications (newest
 * first) of the account's friend manager. The shown rows are a copy of the manager's list that
 * holds its records until the list is built again, so a row sliding out after its record was
 * removed still reads a live record. Asks for the waiting energy gifts itself (326925) and asks
 * again 0.5 s after a failure for as long as it exists. Every other change goes through the
 * protocol logic's requests, which change the model at once. Main thread only.
 */
class SnsFriendUI : public engine::Node,
                    public TableViewPetDelegate,
                    public TableViewPetDataSource,
                    public YesOrNoBtnDelegate,
                    public MessageRequestDelegate,
                    public VisitPullMenuDlegate {
public:
    static constexpr int kFriendsList = 1;
    static constexpr int kRequestsList = 2;
    static constexpr int kGiftCountRequest = 326925;
    static constexpr int kGiftCountReply = 392205;
    static constexpr int kReceiveTag = 5;
    static constexpr int kSpentTag = 10;
    static constexpr const char* kRowName = "Innode";
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kMenuName = "menuList";
    static constexpr const char* kNoRequestsName = "nofriend";
    static constexpr const char* kCountName = "pnumText";

    /** The tab while it exists. */
    static SnsFriendUI* m_pInstance;

    /** The tab for a parent's content (its size less 24 x 70); the int is not used. Null on failure. */
    static SnsFriendUI* createFriendUI(engine::Node* parentContent, int unused);
    /** The number of waiting gifts in a count reply: 0 when it is short or negative. */
    static int readGiftCount(CMessage& reply);

    void onEnter() override;

    void finishMessage(MessageRequest* request) override;
    /** The count request's failure: it is sent again 0.5 s later. */
    void failMessage(MessageRequest* request) override;
    void clickMenuDelegate() override { _menuFlag = false; }
    void visitMenuDeleteOkDelegate() override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void yesOrNoClick(bool accept, engine::Node* row) override;

    /** The list buttons' release. */
    void upTwoBtnCallBack(engine::Ref* button);
    void receiveBtnCallBack(engine::Ref* button);
    void sendAllBtnCallBack(engine::Ref* button);
    /** Colours the send-all button by whether some friend's cool-down has run out. */
    void setAllGlftButton(engine::Ref* = nullptr);
    /** Sends the gift-count request, dropping the one before. */
    void sendGetFoodCountMsg(float = 0.f);

    int getShownList() const { return _shown; }
    const engine::Vector<ZQFriend*>& getRows() const { return _rows; }
    TableViewPet* getTable() const { return _table; }
    ButtonNormal* getFriendsButton() const { return _friendsButton; }
    ButtonNormal* getRequestsButton() const { return _requestsButton; }
    engine::Node* getEmptyPanel() const { return _emptyPanel; }
    VisitPullMenu* getMenu() const { return _menu; }
    MessageRequest* getCountRequest() const { return _countRequest; }
    LoadingSprite* getCountSpinner() const { return _spinner; }
    int getWaitingGifts() const { return _waitingGifts; }
    bool isMovingRows() const { return _moving; }
    /** The row node of a list index, or null when that row has no cell. */
    engine::Node* rowAt(ssize_t index);

protected:
    SnsFriendUI();
    ~SnsFriendUI() override;
    bool Init(engine::Node* parentContent);

private:
    // the lists
    void initUpTwoButton();
    void InitRightUpBtn(int count);
    void InitScrollView(bool friendsList);
    void noFriends();
    void showNoRequests();
    void removeList();
    void timeUpdate(float dt);
    void postAddFriends(engine::Ref*);
    void renewBadges();
    void renewCount();
    bool clickTabVilewBegin(engine::Touch* touch);
    engine::Node* friendsCountPanel() const;
    // answers and removal
    void sendAddOrDeleteFriend(bool accept, int uid);
    void addFriendNoti(engine::Ref* result);
    void messageTimer(float dt);
    void clearPending();
    void doActionCellGoRight(engine::Node* row);
    void deleteActionOverCallBack(ssize_t index, float rowHeight);
    void cellUpDonwAcitonOverCallBack();
    // guide hooks
    void helpFeedArrow(engine::Ref*);
    void helpArrow(engine::Ref* uid);
    void menuListArrow(engine::Ref* index);
    // the gift column
    void initTwoButtonWithOutMsg();
    void initTwoButtonWithMsg(int count);
    void makeDownBtn(const engine::Vec2& point);
    void dropCountRequest();
    int readyFriendCount() const;

    int _shown = kFriendsList;
    engine::Vector<ZQFriend*> _rows;
    ButtonNormal* _friendsButton = nullptr;
    ButtonNormal* _requestsButton = nullptr;
    TableViewPet* _table = nullptr;
    engine::Node* _emptyPanel = nullptr;
    VisitPullMenu* _menu = nullptr;  // child while set
    bool _menuFlag = false;
    ssize_t _touched = -1;
    int _touchedUid = 0;  // the player of the touched row: the rows may be rebuilt while its menu asks
    engine::Node* _pendingRow = nullptr;  // retained while an answer is awaited
    bool _pendingAccept = false;
    bool _requestsSeen = false;
    float _targetOffset = 0.f;
    ssize_t _removedIndex = -1;
    bool _rowsAboveMoved = false;
    bool _moving = false;
    // the gift column
    MessageRequest* _countRequest = nullptr;  // owned
    int _waitingGifts = 0;
    LoadingSprite* _spinner = nullptr;
    engine::Node* _giftHeader = nullptr;
    ButtonNormal* _receive = nullptr;
    std::shared_ptr<SnsFriendUI*> _alive = std::make_shared<SnsFriendUI*>(this);
};
