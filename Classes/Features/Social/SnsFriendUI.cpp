// SnsFriendUI: the friends tab's two lists, their rows and badges, the answers to applications, the row-removal motion, the player menu and the guide hooks.
#include "Features/Social/SnsFriendUI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "Features/Social/FriendsKit.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/FriendManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LoadTouchDevour.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using friends::text;

namespace {

constexpr float kWidthLess = 24.f;
constexpr float kHeightLess = 70.f;
// The list is 15 wider than its rows, which makes 658 before scaling.
constexpr float kListWidth = 643.f + 15.f;
constexpr float kListHeightLess = 58.f;
constexpr float kRowWidth = 643.f;
constexpr float kFirstRowHeight = 130.f;
constexpr float kRowHeight = 139.f;
const engine::Vec2 kRowOrigin(5.f, 2.f);
constexpr float kListButtonWidth = 193.f;
constexpr float kListButtonHeight = 47.f;
constexpr float kListButtonGap = 10.f;
constexpr float kCountPanelWidth = 208.f;
constexpr float kCountPanelHeight = 96.f;
const engine::Color4B kCountPanelColour(195, 230, 226, 255);
constexpr float kCountTitleFromTop = 12.f;
constexpr float kCountAboveBottom = 30.f;
constexpr float kSlideDuration = 0.2f;
constexpr float kSlideBeyond = 18.f;
constexpr float kMoveDuration = 0.5f;
constexpr float kStepBeyond = 6.f;
constexpr float kBelowMovedExtra = 9.f;
// Compared with the number of cells, so in the friends list the extra meet-new-friends cell counts
// towards the five.
constexpr int kRowsForMovingAbove = 5;
constexpr float kMenuGap = 12.f;
constexpr float kMenuDropExtra = 10.f;
constexpr float kMenuShortDrop = 60.f;
constexpr float kAnswerWait = 15.f;
constexpr float kHandSide = 120.f;
constexpr float kVisitHandDrop = 60.f;
constexpr int kAnswerOk = 0;
constexpr int kOtherSideFull = 49;
constexpr int kTaskGuideStep = 80001;
constexpr int kRowTouchGuideStep = 1070020;
constexpr int kWateringFlag = 2;
constexpr const char* kAnswerNote = "DAEL_ADD_FRIEND_NOTI";

// Null without an account. The list helpers below turn that into an empty list and maxFriends()
// gives 0, so the rest of the tab can call them without testing the account.
FriendManager* friendManager() { return myAccount != nullptr ? myAccount->getPFriendManager() : nullptr; }

// The vector is the caller's own and its pointers are not retained by it, so use it at once rather
// than storing it.
std::vector<ZQFriend*> friendList() {
    FriendManager* m = friendManager();
    return m != nullptr ? m->getFriendVector() : std::vector<ZQFriend*>{};
}

std::vector<ZQFriend*> applicationList() {
    FriendManager* m = friendManager();
    return m != nullptr ? m->getFriendApplyVector() : std::vector<ZQFriend*>{};
}

int maxFriends() { return myAccount != nullptr ? myAccount->getMaxFriendCount() : 0; }

// The result is in world space; the guide hooks convert it to this tab's space before placing the
// hand.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

SnsFriendUI* SnsFriendUI::m_pInstance = nullptr;

// The tab constructed last is the one m_pInstance points to.
SnsFriendUI::SnsFriendUI() { m_pInstance = this; }

// Clearing *_alive comes first: the touch listener and the running actions hold copies of that
// shared pointer and find null there from now on, instead of a destroyed tab.
SnsFriendUI::~SnsFriendUI() {
    *_alive = nullptr;
    // A newer tab may already have taken the pointer, and the old one must not clear it.
    if (m_pInstance == this) m_pInstance = nullptr;
    dropCountRequest();
    clearPending();
    // A tab outliving its connection (a restart) must not make a new one to send on.
    if (DispatchMessageManager::peekInstance() != nullptr) {
        // The argument tells which list's marks to drop, with 0 for friends and 1 for
        // applications, as in upTwoBtnCallBack(). Once the applications have been opened in this
        // tab, theirs are the ones reported here.
        OperationSceneServerLogic::requestDeleteUserFriendNewMark(_requestsSeen ? 1 : 0);
    }
    unscheduleAllCallbacks();
    // The observers were registered with a plain pointer to this tab, so they have to go before it
    // does.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

SnsFriendUI* SnsFriendUI::createFriendUI(engine::Node* parentContent, int) {
    auto* tab = new (std::nothrow) SnsFriendUI();
    if (tab == nullptr) return nullptr;
    if (!tab->Init(parentContent)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// Fails before registering an observer. Afterwards the size must be set before the buttons, the
// count panel and the list are made, because they all place themselves by getContentSize().
bool SnsFriendUI::Init(engine::Node* parentContent) {
    if (parentContent == nullptr || !engine::Node::init()) return false;
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsFriendUI::setAllGlftButton), "UPDATE_ALL_GIFT_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsFriendUI::postAddFriends), "POST_ADD_FRIENDS", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsFriendUI::helpFeedArrow), "HELP_FRIEND_FEED", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsFriendUI::helpArrow), "GUIDE_HELP_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsFriendUI::menuListArrow), "GUIDE_VISIT_BUTTON", nullptr);
    const engine::Size parent = parentContent->getContentSize();
    setContentSize(engine::Size(parent.width - s(kWidthLess), parent.height - s(kHeightLess)));
    const std::vector<ZQFriend*> friends = friendList();
    initUpTwoButton();
    InitRightUpBtn(static_cast<int>(friends.size()));
    initTwoButtonWithOutMsg();
    InitScrollView(true);
    setAllGlftButton();
    // InitScrollView() has already put up the panel for an empty list; noFriends() returns early
    // when the panel exists, so this second call adds nothing.
    if (friends.empty()) noFriends();
    return true;
}

void SnsFriendUI::onEnter() {
    engine::Node::onEnter();
    if (myAccount == nullptr) return;
    ScriptManager* task = myAccount->getPScriptManager();
    // A running task script takes precedence: it gets its step and the watering guide below is not
    // considered.
    if (task != nullptr && task->isRunScript()) {
        task->runScript(kTaskGuideStep);
        return;
    }
    if (visitAccount != nullptr) return;
    const int publicFriend = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_PUBLIC_FRIENDS_UID");
    FriendManager* friends = friendManager();
    const ZQFriend* guide = friends != nullptr ? friends->getFriendForFuid(publicFriend) : nullptr;
    GuideScriptManager* feature = myAccount->getPGuideScriptManager();
    // The watering guide starts only in the player's own place, with the public friend in the list
    // and carrying the watering flag.
    if (guide != nullptr && guide->getNewflag() == kWateringFlag && feature != nullptr) feature->initFriendWatering();
}

// --- list buttons, count, lists --------------------------------------------------------------

void SnsFriendUI::initUpTwoButton() {
    // The buttons are made once; later calls, such as the one from postAddFriends(), just renew
    // the numbers.
    if (_friendsButton == nullptr) {
        const engine::Size size(s(kListButtonWidth), s(kListButtonHeight));
        const float top = getContentSize().height - size.height / 2;
        _friendsButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, friends::kGreen, text("TXT_MY_FRIENDS"), -1);
        _requestsButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, friends::kBlue, text("TXT_BASE_REQUEST"), -1);
        if (_friendsButton == nullptr || _requestsButton == nullptr) return;
        // x is each button's centre. At scale 1 the second is at 193 * 1.5 + 10 = 299.5, so its
        // left edge at 203 leaves the gap of 10 after the first. The tag is the list the button
        // opens, which upTwoBtnCallBack() stores in _shown.
        const struct {
            ButtonNormal* button;
            const char* name;
            int tag;
            float x;
        } buttons[] = {
            {_friendsButton, "left", kFriendsList, size.width / 2},
            {_requestsButton, "right", kRequestsList, size.width * 1.5f + s(kListButtonGap)},
        };
        for (const auto& b : buttons) {
            b.button->setName(b.name);
            b.button->setTag(b.tag);
            b.button->setPosition(b.x, top);
            b.button->addTouchListener([this](engine::Ref* sender, TouchType t) {
                if (t == TouchReleased) upTwoBtnCallBack(sender);
            });
            addChild(b.button, 3);
        }
    }
    renewBadges();
}

// Counts the new entries of both lists from the model, whichever list is on show.
void SnsFriendUI::renewBadges() {
    if (_friendsButton == nullptr || _requestsButton == nullptr) return;
    _friendsButton->setNumber(FriendManager::getNewCount(friendList()));
    _requestsButton->setNumber(FriendManager::getNewCount(applicationList()));
}

void SnsFriendUI::upTwoBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    // Tapping the button of the list already shown changes nothing, so no request is sent and the
    // scroll position stays.
    if (button == nullptr || button->getTag() == _shown) return;
    // Set before the list is rebuilt, because the table's callbacks read _shown to choose the row
    // type and the number of cells.
    _shown = button->getTag();
    button->setColor(friends::kGreen);
    if (_shown == kFriendsList) {
        _requestsButton->setColor(friends::kBlue);
        _requestsButton->setNumber(0);
        // The marks dropped are those of the list being left: 1 on the way back to the friends, 0
        // on the way to the applications. The number on that list's button is zeroed to match,
        // without waiting for a reply.
        OperationSceneServerLogic::requestDeleteUserFriendNewMark(1);
    } else {
        _requestsSeen = true;
        OperationSceneServerLogic::requestDeleteUserFriendNewMark(0);
        _friendsButton->setNumber(0);
        _friendsButton->setColor(friends::kBlue);
    }
    // The old table goes first, so the other list starts with a fresh table and scroll position.
    // If that list is empty, InitScrollView() makes no table at all.
    removeList();
    InitScrollView(_shown == kFriendsList);
}

// Builds the panel on the first call and afterwards only rewrites the text, for example "12 / 50".
// The panel is found by its name, so the name here and in friendsCountPanel() must stay the same.
void SnsFriendUI::InitRightUpBtn(int count) {
    engine::Node* panel = friendsCountPanel();
    if (panel == nullptr) {
        panel = engine::LayerColor::create(kCountPanelColour, s(kCountPanelWidth), s(kCountPanelHeight));
        panel->setName("bgShow");
        panel->setPosition(getContentSize().width - s(kCountPanelWidth), getContentSize().height - s(kCountPanelHeight));
        addChild(panel);
        engine::Label* title =
            UiUtil::createWithBMFont(text("TXT_BASE_FRIENDS"), 17.f, engine::Color3B::WHITE);
        title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        title->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height - s(kCountTitleFromTop));
        panel->addChild(title);
        engine::Label* number = friends::plainLabel("", 20.f, friends::kDark);
        number->setName(kCountName);
        number->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        number->setPosition(panel->getContentSize().width / 2, s(kCountAboveBottom));
        panel->addChild(number);
    }
    if (auto* number = dynamic_cast<engine::Label*>(panel->getChildByName(kCountName))) {
        number->setString(std::to_string(count) + " / " + std::to_string(maxFriends()));
    }
}

engine::Node* SnsFriendUI::friendsCountPanel() const { return getChildByName("bgShow"); }

void SnsFriendUI::renewCount() { InitRightUpBtn(static_cast<int>(friendList().size())); }

void SnsFriendUI::removeList() {
    if (_table != nullptr) _table->removeFromParent();
    // Cleared even when there was no table; the other methods take null to mean that no list is
    // shown.
    _table = nullptr;
}

// Clears the notices, copies the wanted list into _rows and then shows either a table or the
// notice for an empty list. The argument must agree with _shown, since the rows are filled from
// the one and the cells are built by the other.
void SnsFriendUI::InitScrollView(bool friendsList) {
    if (_emptyPanel != nullptr) _emptyPanel->removeFromParent();
    _emptyPanel = nullptr;
    _rows.clear();
    for (ZQFriend* f : friendsList ? friendList() : applicationList()) {
        // Null entries are left out, so code that walks _rows can use its elements without testing
        // them.
        if (f != nullptr) _rows.pushBack(f);
    }
    if (engine::Node* note = getChildByName(kNoRequestsName)) note->removeFromParent();
    if (_rows.empty()) {
        if (friendsList) {
            noFriends();
        } else {
            showNoRequests();
        }
        return;
    }
    if (_table == nullptr) {
        const engine::Size area(s(kListWidth), getContentSize().height - s(kListHeightLess));
        _table = TableViewPet::create(this, area, ScrollViewPet::kDirectionVertical);
        if (_table == nullptr) return;
        _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _table->setTableDelegate(this);
        _table->setPosition(engine::Vec2::ZERO);
        addChild(_table, 2, kTableName);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The listener only watches: it swallows nothing and returns false, so the table still
        // receives the same touch.
        listener->setSwallowTouches(false);
        // The lambda holds the shared pointer rather than the tab, so a touch that arrives after
        // the tab has gone does nothing.
        const std::shared_ptr<SnsFriendUI*> alive = _alive;
        listener->onTouchBegan = [alive](engine::Touch* touch, engine::Event*) {
            if (SnsFriendUI* tab = *alive) tab->clickTabVilewBegin(touch);
            return false;
        };
        // Registered once for each new table and tied to that node, so a reload of an existing
        // table adds no second listener.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _table);
    }
    _table->reloadData();
    // Drives the countdowns in the rows once a second. An empty list returns earlier and starts no
    // timer here.
    schedule(ENGINE_SEL_SCHEDULE(SnsFriendUI::timeUpdate), 1.0f);
}

bool SnsFriendUI::clickTabVilewBegin(engine::Touch* touch) {
    if (_table == nullptr || touch == nullptr) return false;
    // A touch outside the list clears the flag, so the next tap on a row opens a menu instead of
    // being used up in tableCellTouched().
    if (!_table->getViewRect().containsPoint(touch->getLocation())) _menuFlag = false;
    return false;
}

void SnsFriendUI::noFriends() {
    if (_emptyPanel != nullptr) return;
    _emptyPanel = friends::createMeetFriendsPanel();
    const float listHeight = getContentSize().height - s(kListHeightLess);
    const engine::Size size = _emptyPanel->getContentSize();
    // Centres the panel over the list area by its lower left corner: at scale 1 a panel 400 wide
    // starts at 329 - 200 = 129.
    _emptyPanel->setPosition(s(kListWidth) / 2 - size.width / 2, listHeight / 2 - size.height / 2);
    addChild(_emptyPanel, 2);
}

void SnsFriendUI::showNoRequests() {
    // The name serves as the mark that the note is already there; InitScrollView() removes it by
    // the same name.
    if (getChildByName(kNoRequestsName) != nullptr) return;
    const float listHeight = getContentSize().height - s(kListHeightLess);
    engine::Label* note = UiUtil::createWithBMFont(text("TXT_NO_FRIENDS_REQUEST_TIPS"),
                                                   ResourceManager::getInstance()->getBMFontFileName(), 17.f, friends::kMuted,
                                                   engine::TextHAlignment::CENTER, static_cast<int>(s(kListWidth)));
    note->setName(kNoRequestsName);
    note->setPosition(s(kListWidth) / 2, listHeight / 2);
    addChild(note, 2);
}

ssize_t SnsFriendUI::numberOfCellsInTableView(TableViewPet*) {
    const auto count = _rows.size();
    // The friends list has one cell more than it has friends, for the meet-new-friends row: 12
    // friends give 13 cells, with index 12 as the extra one. An empty list gives 0, because the
    // empty panel stands in for the table.
    return _shown == kFriendsList && count > 0 ? count + 1 : count;
}

engine::Size SnsFriendUI::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    // The first cell is lower than the rest, 130 against 139 before scaling.
    return engine::Size(s(kRowWidth), s(index == 0 ? kFirstRowHeight : kRowHeight));
}

engine::TableViewCell* SnsFriendUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (table == nullptr || index < 0) return nullptr;
    const auto count = _rows.size();
    // Null past the end of _rows. In the friends list that stands for the meet-new-friends row and
    // is passed on to FriendCell; in the applications list there is no such row, so the next line
    // returns no cell.
    ZQFriend* shown = index < count ? _rows.at(index) : nullptr;
    if (_shown != kFriendsList && shown == nullptr) return nullptr;
    // A dequeued cell may carry a row that can be refilled. The casts below test its type: a
    // matching row is updated in place, any other is removed and replaced.
    engine::TableViewCell* cell = table->dequeueCell();
    engine::Node* row = cell != nullptr ? cell->getChildByName(kRowName) : nullptr;
    if (_shown == kFriendsList) {
        if (auto* friendRow = dynamic_cast<FriendCell*>(row)) {
            friendRow->Update(shown, false);
        } else {
            if (row != nullptr) row->removeFromParent();
            row = FriendCell::createFDCell(shown);
        }
    } else if (auto* applicationRow = dynamic_cast<AddFriendCell*>(row)) {
        applicationRow->updateByCell(shown);
    } else {
        if (row != nullptr) row->removeFromParent();
        auto* made = AddFriendCell::createAddFdCell(shown);
        // Set when the row is made; a reused row keeps the delegate it was given then.
        if (made != nullptr) made->setDelegate(this);
        row = made;
    }
    if (cell == nullptr) cell = engine::TableViewCell::create();
    cell->setTag(static_cast<int>(index));
    if (row == nullptr) return cell;
    // A reused row already has its cell as parent and must not be added a second time.
    if (row->getParent() == nullptr) cell->addChild(row, 0, kRowName);
    // A row that slid out comes back to its place when reused.
    row->stopAllActions();
    row->setPosition(s(kRowOrigin.x), s(kRowOrigin.y));
    return cell;
}

// Null without a table, and also for an index whose cell the table does not hold at the moment, so
// callers have to test the result.
engine::Node* SnsFriendUI::rowAt(ssize_t index) {
    engine::TableViewCell* cell = _table != nullptr ? _table->cellAtIndex(index) : nullptr;
    return cell != nullptr ? cell->getChildByName(kRowName) : nullptr;
}

void SnsFriendUI::timeUpdate(float) {
    if (_table == nullptr) return;
    const ssize_t count = numberOfCellsInTableView(_table);
    for (ssize_t i = 0; i < count; ++i) {
        engine::Node* row = rowAt(i);
        if (auto* friendRow = dynamic_cast<FriendCell*>(row)) {
            // The meet-new-friends row has no friend and is skipped.
            if (friendRow->getFriend() != nullptr) friendRow->UpdateRightBtn(friendRow->isGiftReady());
        } else if (auto* applicationRow = dynamic_cast<AddFriendCell*>(row)) {
            applicationRow->updateRightTimeLb();
        }
    }
}

// The list may have changed, so badges and rows are built again from the model, for whichever list
// is on show.
void SnsFriendUI::postAddFriends(engine::Ref*) {
    initUpTwoButton();
    removeList();
    InitScrollView(_shown == kFriendsList);
}

// --- the player menu -------------------------------------------------------------------------

void SnsFriendUI::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    // With the flag up, a tap only lowers it; the following tap opens a menu.
    if (_menuFlag) {
        _menuFlag = false;
        return;
    }
    if (_menu != nullptr) _menu->removeFromParent();
    _menu = nullptr;
    if (cell == nullptr) return;
    const ssize_t index = cell->getIdx();
    // The previous menu has been removed by now, so a tap on this row still takes it away.
    if (index < 0 || index >= _rows.size()) return;  // the meet-new-friends row
    const ZQFriend* who = _rows.at(index);
    const int kind = _shown == kFriendsList ? 0 : 1;
    VisitPullMenu* menu = VisitPullMenu::createMenu(kind, who->getFuid(), who->getUsername());
    if (menu == nullptr) return;
    menu->setDelegate(this);
    _touched = index;
    // The id is kept besides the index because the rows can be rebuilt while the menu is open;
    // visitMenuDeleteOkDelegate() searches by it.
    _touchedUid = who->getFuid();
    _menuFlag = true;
    engine::Node* row = cell->getChildByName(kRowName);
    engine::Vec2 anchor;
    // Stays at the row's origin when the row is of neither type.
    if (auto* friendRow = dynamic_cast<FriendCell*>(row)) anchor = friendRow->getSmallImgPos();
    if (auto* applicationRow = dynamic_cast<AddFriendCell*>(row)) anchor = applicationRow->getSmallImgPos();
    const engine::Vec2 at = row != nullptr ? convertToNodeSpace(row->convertToWorldSpace(anchor)) : engine::Vec2::ZERO;
    const float drop = s(VisitPullMenu::kItemHeight) * static_cast<float>(menu->getItemCount()) + s(kMenuDropExtra);
    // Opens the menu below the picture if the whole drop fits, otherwise just a little lower, and
    // not below the tab's bottom edge. With a drop of 160 at scale 1, a picture at y 300 gives
    // 140, one at 100 gives 100 - 60 = 40, and one at 30 gives -30, raised to 0.
    const float y = at.y >= drop ? at.y - drop : at.y - s(kMenuShortDrop);
    menu->setPosition(at.x + s(kMenuGap), std::max(0.f, y));
    addChild(menu, INT_MAX, kMenuName);
    _menu = menu;
    GuideScriptManager* feature = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    // Run after the menu has been added and stored, since menuListArrow() looks the menu's items
    // up through _menu.
    if (feature != nullptr && feature->isRunScript()) feature->runScript(kRowTouchGuideStep);
}

void SnsFriendUI::scrollViewDidScroll(ScrollViewPet*) {
    const bool listShown = _menu != nullptr && _menu->isOpen() && _menu->getList() != nullptr && _menu->getList()->getParent() != nullptr;
    if (listShown && !_menuFlag) {
        _menuFlag = true;
        return;
    }
    _menuFlag = false;
    ArrowsSprite::getInstance()->dismissArrowsSprite();
}

void SnsFriendUI::visitMenuDeleteOkDelegate() {
    // A friend pushed or removed while the question was open rebuilds the rows: the friend asked
    // about is found again by id, and one who has gone meanwhile is not deleted in their place.
    _touched = -1;
    for (ssize_t i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i)->getFuid() == _touchedUid) _touched = i;
    }
    if (_touched < 0) return;
    const int uid = _touchedUid;
    // A row out of sight has nothing to slide; the request is sent all the same.
    if (engine::Node* row = rowAt(_touched)) doActionCellGoRight(row);
    OperationSceneServerLogic::requestDeleteUserFriend(uid);
    renewCount();
    friends::toast(text("TXT_DELETE_FRIEND_SUCCESS_TIPS"), friends::kSent);
}

// --- answering applications ------------------------------------------------------------------

void SnsFriendUI::yesOrNoClick(bool accept, engine::Node* row) {
    auto* application = dynamic_cast<AddFriendCell*>(row);
    if (application == nullptr || application->getApplication() == nullptr) return;
    clearPending();
    _pendingRow = row;
    // Retained because a rebuild of the list can take the row out of its cell before the answer
    // comes; clearPending() is the matching release.
    _pendingRow->retain();
    _pendingAccept = accept;
    // The limit matters only for accepting. With a limit of 50, a list of 50 is refused here
    // before anything is sent, while 49 goes through.
    if (accept && static_cast<int>(friendList().size()) >= maxFriends()) {
        friends::toast(text("TXT_ADD_FRIEND_MY_MAX"), friends::kRed);
        clearPending();
        return;
    }
    sendAddOrDeleteFriend(accept, application->getApplication()->getFuid());
}

// Sends 0 to accept and 1 to refuse, then waits in three ways: an observer for the answer, a
// timer, and the sign that covers the screen meanwhile. addFriendNoti() ends all three.
void SnsFriendUI::sendAddOrDeleteFriend(bool accept, int uid) {
    OperationSceneServerLogic::requestUserPassRefuseFriend(uid, accept ? 0 : 1);
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsFriendUI::addFriendNoti), kAnswerNote,
                                                           nullptr);
    scheduleOnce(ENGINE_SEL_SCHEDULE(SnsFriendUI::messageTimer), kAnswerWait);
    LoadTouchDevour::getInstace()->showLoad(text("TXT_SENDING_DATA_WAIT_TIPS"));
}

// Takes away just the waiting sign after 15 seconds. The observer and the pending row stay, so a
// later answer is still carried out.
void SnsFriendUI::messageTimer(float) { LoadTouchDevour::getInstace()->deleteLoad(); }

void SnsFriendUI::addFriendNoti(engine::Ref* boxed) {
    // Only an answer this tab waits for is ours; the observer goes with it.
    engine::NotificationCenter::getInstance()->removeObserver(this, kAnswerNote);
    if (_pendingRow == nullptr) return;
    LoadTouchDevour::getInstace()->deleteLoad();
    auto* result = dynamic_cast<engine::Integer*>(boxed);
    // A notification without a number becomes -1, which matches neither code below: the wait ends
    // without a message and the row stays.
    const int code = result != nullptr ? result->getValue() : -1;
    if (code == kAnswerOk) {
        _menuFlag = false;
        // A row rebuilt away meanwhile has nothing left to slide.
        if (dynamic_cast<AddFriendCell*>(_pendingRow) != nullptr && _pendingRow->getParent() != nullptr) {
            // Tests for more than the limit, whereas yesOrNoClick() tests for having reached it.
            // With a limit of 50, a list of exactly 50 lets the row slide out here; at 51 the
            // limit message is shown and the row stays.
            if (_pendingAccept && static_cast<int>(friendList().size()) > maxFriends()) {
                friends::toast(text("TXT_ADD_FRIEND_MY_MAX"), friends::kRed);
            } else {
                doActionCellGoRight(_pendingRow);
                if (_pendingAccept) {
                    _friendsButton->setNumber(FriendManager::getNewCount(friendList()));
                    renewCount();
                }
                _requestsButton->setNumber(0);
            }
        }
    } else if (code == kOtherSideFull) {
        friends::toast(text("TXT_ADD_FRIEND_OTHER_SIDE_MAX"), friends::kOrange);
    }
    // Otherwise the timer of this answer could take away the waiting sign of the next one.
    unschedule(ENGINE_SEL_SCHEDULE(SnsFriendUI::messageTimer));
    clearPending();
}

// Releases the row held since yesOrNoClick(). The null test and the reset make repeated calls
// harmless, as the destructor may come after an answer that has already cleared it.
void SnsFriendUI::clearPending() {
    if (_pendingRow != nullptr) _pendingRow->release();
    _pendingRow = nullptr;
}

// --- the row-removal motion ------------------------------------------------------------------

void SnsFriendUI::doActionCellGoRight(engine::Node* row) {
    auto* cell = row != nullptr ? dynamic_cast<engine::TableViewCell*>(row->getParent()) : nullptr;
    if (cell == nullptr || _table == nullptr) return;
    _moving = true;
    const ssize_t index = cell->getIdx();
    const float height = row->getContentSize().height;
    // Index and height are captured as values and the tab through _alive, so the callback depends
    // on neither the row nor a living tab.
    const std::shared_ptr<SnsFriendUI*> alive = _alive;
    row->runAction(engine::Sequence::create(
        engine::MoveBy::create(kSlideDuration, engine::Vec2(row->getContentSize().width + s(kSlideBeyond), 0.f)),
        engine::CallFunc::create([alive, index, height] {
            if (SnsFriendUI* tab = *alive) tab->deleteActionOverCallBack(index, height);
        })));
}

void SnsFriendUI::deleteActionOverCallBack(ssize_t index, float rowHeight) {
    if (_table == nullptr) {
        _moving = false;
        return;
    }
    // The distance the cells travel, in whole units: a row 139 high gives 145 at scale 1.
    const float step = std::floor(rowHeight + s(kStepBeyond));
    // The content is measured from its bottom, so once the list is a row shorter the offset has to
    // rise by a step to keep the rows above the gap in place. From -600, a step of 145 gives -455.
    _targetOffset = _table->getContentOffset().y + step;
    _removedIndex = index;
    // _rows is not rebuilt until the last stage, so this count still includes the removed row and
    // matches the cells on screen.
    const ssize_t count = numberOfCellsInTableView(_table);
    engine::TableViewCell* last = _table->cellAtIndex(count - 1);
    // With the last cell in view there may be nothing below to fill the gap, so in a list of five
    // or more cells the rows above come down instead.
    _rowsAboveMoved = last != nullptr && last->isVisible() && count >= kRowsForMovingAbove;
    // The rows below the gap keep their distance from the bottom, so here the offset goes back to
    // its old value.
    if (_rowsAboveMoved) _targetOffset -= step;
    const ssize_t direction = _rowsAboveMoved ? -1 : 1;
    const engine::Vec2 by(0.f, _rowsAboveMoved ? -step : step);
    int moved = 0;
    const std::shared_ptr<SnsFriendUI*> alive = _alive;
    // Walks away from the gap, one cell at a time: after removing index 3 it takes 4, 5, 6 when
    // the lower rows move up, or 2, 1, 0 when the upper ones come down.
    for (ssize_t i = index + direction; i >= 0 && i < count; i += direction) {
        engine::TableViewCell* cell = _table->cellAtIndex(i);
        const bool missing = cell == nullptr;
        if (missing) {
            // The first row out of sight is made so that it can move in.
            _table->updateCellAtIndex(i);
            cell = _table->cellAtIndex(i);
        }
        if (cell != nullptr) {
            ++moved;
            cell->runAction(engine::Sequence::create(engine::MoveBy::create(kMoveDuration, by), engine::CallFunc::create([alive] {
                                                         if (SnsFriendUI* tab = *alive) tab->cellUpDonwAcitonOverCallBack();
                                                     })));
        }
        // One cell beyond the visible ones is enough to fill the space that opens; the rest get
        // their places from the reload.
        if (missing) break;
    }
    // Without a moving cell no action would report its end, and _moving would stay up, so the last
    // stage is called directly.
    if (moved == 0 || count <= 1) cellUpDonwAcitonOverCallBack();
}

void SnsFriendUI::cellUpDonwAcitonOverCallBack() {
    // Each moved cell calls this at its end. The first call lowers the flag and rebuilds; the
    // others return here.
    if (!_moving) return;
    _moving = false;
    if (_emptyPanel != nullptr) _emptyPanel->removeFromParent();
    _emptyPanel = nullptr;
    const bool friendsShown = _shown == kFriendsList;
    _rows.clear();
    for (ZQFriend* f : friendsShown ? friendList() : applicationList()) {
        if (f != nullptr) _rows.pushBack(f);
    }
    if (_table != nullptr) {
        // The moves that end later in this frame would shift the rebuilt rows.
        for (engine::TableViewCell* cell : _table->getCellsUsed()) cell->stopAllActions();
        _table->reloadData();
        // Set after the reload, because the offset was worked out for the list without the removed
        // row.
        _table->setContentOffset(engine::Vec2(0.f, _targetOffset + (_rowsAboveMoved ? 0.f : kBelowMovedExtra)));
    }
    if (!_rows.empty()) return;
    if (friendsShown) {
        noFriends();
    } else {
        showNoRequests();
    }
    // Reached when the last row of the shown list has gone, so no marks can be left in it: 0
    // stands for friends and 1 for applications.
    OperationSceneServerLogic::requestDeleteUserFriendNewMark(friendsShown ? 0 : 1);
}

// --- guide hooks -----------------------------------------------------------------------------

void SnsFriendUI::helpFeedArrow(engine::Ref*) {
    if (_table == nullptr) return;
    // Points at the first row that has a gift button. Rows without a cell at the moment, rows of
    // the other type and rows without the button are passed over.
    for (ssize_t i = 0; i < _rows.size(); ++i) {
        auto* row = dynamic_cast<FriendCell*>(rowAt(i));
        ButtonWithResCenter* gift = row != nullptr ? row->getGiftButton() : nullptr;
        if (gift == nullptr) continue;
        const engine::Vec2 at = convertToNodeSpace(centreOf(gift));
        ArrowsSprite* hand = ArrowsSprite::getInstance();
        hand->showArrowsSpritePoint(this, at, 2, false, gift->getContentSize(), at);
        hand->removeArrowShieldNode();
        hand->removeMaskNode();
        return;
    }
}

void SnsFriendUI::helpArrow(engine::Ref* boxed) {
    auto* uid = dynamic_cast<engine::Integer*>(boxed);
    if (uid == nullptr || _table == nullptr) return;
    // Finds the friend by id. If that friend's row has no cell at the moment, the search ends and
    // no hand is shown.
    for (ssize_t i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i)->getFuid() != uid->getValue()) continue;
        auto* row = dynamic_cast<FriendCell*>(rowAt(i));
        if (row == nullptr) return;
        const engine::Vec2 centre = convertToNodeSpace(centreOf(row));
        // Shifted by half the hand's side, 60 each way before scaling, while the row's true centre
        // is passed separately as the last argument.
        const engine::Vec2 at = centre - engine::Vec2(s(kHandSide) / 2, s(kHandSide) / 2);
        ArrowsSprite::getInstance()->showArrowsSpritePoint(this, at, 3, false, row->getContentSize(), centre);
        if (row->getGiftButton() != nullptr) row->getGiftButton()->setEnabled(false);
        // Keeps the list still while the hand points at a fixed place, since a moved row would no
        // longer be under it.
        _table->setIsMove(false);
        return;
    }
}

// Works only with a menu open: without a menu, its list, a number in the notification or an item
// for that number, nothing is shown.
void SnsFriendUI::menuListArrow(engine::Ref* boxed) {
    auto* index = dynamic_cast<engine::Integer*>(boxed);
    MenuList* list = _menu != nullptr ? _menu->getList() : nullptr;
    engine::Node* item = list != nullptr && index != nullptr ? list->getMenuListFotIndex(index->getValue()) : nullptr;
    if (item == nullptr) return;
    const engine::Vec2 centre = convertToNodeSpace(centreOf(item));
    const engine::Vec2 at(centre.x, centre.y - s(kVisitHandDrop));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(this, at, 4, false, item->getContentSize(), centre);
}
