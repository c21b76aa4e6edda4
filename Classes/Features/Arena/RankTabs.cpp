// RankTabs: requests and kept lists, the list views, the own-place boxes, the row menu and the retry text.
#include "Features/Arena/RankTabs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/ArenaWidgets.h"
#include "Features/Arena/RankCells.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/FriendsKit.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "user_function.pb.h"
#include "user_guild.pb.h"

namespace {

using arena::kBlue;
using arena::kGreen;

// The layout numbers here are unscaled design units; each use passes them through `s()`, so a size
// can be changed without thinking about the screen's scale.
const engine::Size kTab(893.f, 555.f);
const engine::Size kList(660.f, 538.f);
const engine::Vec2 kListAt(8.f, 12.f);
// The first row is 8 units shorter than the rest, so cell heights depend on the index; see
// tableCellSizeForIndex.
const engine::Size kFirstRow(643.f, 106.f);
const engine::Size kRow(643.f, 114.f);
// Links two places: rowIn stores the row in its cell under this tag, and createMenulist looks the
// row up by it to place the menu.
constexpr int kRowTag = 123;
const engine::Size kOwnBox(208.f, 96.f);
const engine::Size kSubButton(193.f, 47.f);
const engine::Size kRewardsButton(166.f, 64.f);
// Grey is state as well as colour: the rewards button's touch handler compares the button's colour
// with this value to decide whether it is locked. A button given this colour for another reason
// would stop opening its window.
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kBoxColour(202, 233, 229);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kFailRed(173, 51, 51);
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kEmptyGrey(102, 102, 102);
constexpr int kRankNodeZ = 20;
constexpr int kMenuZ = 20;
constexpr int kRewardsTag = 302;
constexpr int kArenaBuilding = 2026;

int ownUid() { return myAccount != nullptr ? myAccount->getUid() : 0; }

// Null means no account, no manager or no such entry, and callers read it differently: initQualify
// treats a null arena function as locked, while lockedButShown returns false and the guestbook
// entry does nothing.
ZQUserGameFunction* function(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

// State 0 is the unlocked state throughout. A locked function counts here only when its definition
// has show equal to 1, so a locked one with another show value leaves the menu label uncoloured.
bool lockedButShown(const ZQUserGameFunction* f) {
    return f != nullptr && f->getState() != 0 && f->getGameFunction() != nullptr && f->getGameFunction()->getShow() == 1;
}

/** The orange unlock-condition toast of a locked function. */
void lockedTip(const ZQUserGameFunction* f) {
    if (f->getGameFunction() != nullptr) toast(text(f->getGameFunction()->getTarget()), kOrange);
}

int badge(const char* key) {
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    return counts != nullptr ? counts->getNewBubbleData(key) : 0;
}

bool inKingdom() {
    GuildInfoManager* guild = myAccount != nullptr ? myAccount->getPGuildInfoManager() : nullptr;
    return guild != nullptr && guild->isJoinGuild();
}

// Takes a factory's result directly, so a window that could not be made is simply not shown.
void showCentred(BaseWindow* window) {
    if (window != nullptr) window->addAtSceneCenter(true, true);
}

engine::Label* plainLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), size, colour);
}

// Place 0 stands for "not ranked": 0 gives "-", 7 gives "7".
std::string placeText(int place) { return place == 0 ? "-" : std::to_string(place); }

/** The row kept in a table cell, made on first use. */
template <class Row, class Make>
Row* rowIn(TableViewPet* table, engine::TableViewCell*& cell, Make make) {
    // Two results come back. `cell` is the cell to hand to the table; the return value is non-null
    // only for a recycled row, which the caller must refill with the new data. A fresh row was
    // already filled by `make`, so null tells the caller to leave it alone.
    cell = table->dequeueCell();
    if (cell != nullptr) {
        // The cast checks the row type. A recycled cell that lacks a row of this type is dropped,
        // and a new cell is built below.
        if (auto* row = dynamic_cast<Row*>(cell->getChildByTag(kRowTag))) return row;
    }
    cell = engine::TableViewCell::create();
    if (Row* row = make()) {
        row->setPosition(s(6), s(6));
        cell->addChild(row, 0, kRowTag);
    }
    return nullptr;
}

/** The tab set up by `init`, autoreleased; null when that fails. */
template <class Tab>
Tab* made(Tab* tab, bool (Tab::*init)()) {
    // The factories use `new (std::nothrow)`, so a failed allocation arrives here as null.
    if (tab == nullptr) return nullptr;
    if (!(tab->*init)()) {
        // The only reference is the one from `new`; releasing it destroys the half-built tab, so
        // the tab destructors must cope with an init that stopped early.
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

/** One button of a column under the own-place box, centred at `x`; `y` moves below it. */
ButtonNormal* columnButton(engine::Node* tab, const char* title, bool chosen, int tag, float x, float& y,
                           std::function<void(engine::Ref*)> click) {
    ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeParalle, engine::Size(s(kSubButton.width), s(kSubButton.height)),
                                           chosen ? kGreen : kBlue, text(title), -1);
    if (b == nullptr) return nullptr;
    b->setTag(tag);
    // `y` is the top edge of the button on entry. At scale 1 and with a button 47 high, y = 400
    // puts the centre at 376.5 and leaves y at 341, which is 12 below the button's bottom edge.
    b->setPosition(x, y - b->getContentSize().height / 2);
    y -= b->getContentSize().height + s(12);
    b->addTouchListener([click](engine::Ref* sender, TouchType t) {
        if (t == TouchReleased) click(sender);
    });
    tab->addChild(b);
    return b;
}

}  // namespace

// --- the shared tab ----------------------------------------------------------------------------

template <class Row>
RankTab<Row>::RankTab(int lists, int requestId, int replyId)
    : _lists(static_cast<std::size_t>(lists)), _requestId(requestId), _replyId(replyId) {}

template <class Row>
RankTab<Row>::~RankTab() {
    // Their callbacks name this tab: cleared first, so an answer after the close reaches nothing.
    for (auto& [request, list] : _pending) {
        // What is still in `_pending` has had no accepted answer, and the tab holds the reference
        // from `new`, so it must give it back here.
        request->setCallback(nullptr);
        request->release();
    }
    _pending.clear();
    clearLoading();
}

// Must run before any other set-up step: the box, the buttons and the loading text are all placed
// from the content size set here.
template <class Row>
bool RankTab<Row>::initTab() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(s(kTab.width), s(kTab.height)));
    return true;
}

template <class Row>
void RankTab<Row>::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Leaving the multiplexer stopped its turning.
    if (_spinner != nullptr) _spinner->playerAction();
    if (!_firstEntry) return;
    // The tab can be entered many times, but the first request and the retry listener belong to
    // the first entry only; a second listener would answer the same touch twice.
    _firstEntry = false;
    firstEntry();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch claimed by onTouchBegan is kept from listeners behind this one. Touches that are not
    // claimed pass on as usual, so the list and buttons keep working.
    listener->setSwallowTouches(true);
    auto inside = [this](engine::Touch* touch) {
        // The text is a direct child of the tab, so its bounding box is in the tab's coordinates
        // and the touch is converted to those before the test. With no text on show, nothing
        // counts as inside.
        return _waitText != nullptr &&
               _waitText->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchBegan = [this, inside](engine::Touch* touch, engine::Event*) { return _retryArmed && inside(touch); };
    listener->onTouchEnded = [this, inside](engine::Touch* touch, engine::Event*) {
        // The finger must also lift inside the text. Disarming before retry() means one failure
        // gives at most one retry; showFailure arms it again.
        if (!_retryArmed || !inside(touch)) return;
        _retryArmed = false;
        retry();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

template <class Row>
engine::Size RankTab<Row>::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    const engine::Size& size = index == 0 ? kFirstRow : kRow;
    return engine::Size(s(size.width), s(size.height));
}

// Counts `_shown`, the copy made by showList, and not the kept list, so a reply for another list
// cannot alter the table's row count.
template <class Row>
ssize_t RankTab<Row>::numberOfCellsInTableView(TableViewPet*) {
    return static_cast<ssize_t>(_shown.size());
}

template <class Row>
engine::TableViewCell* RankTab<Row>::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _shown.size()) return nullptr;
    return makeRow(table, _shown[static_cast<std::size_t>(index)]);
}

// Entry point for every change of list. A kept list is drawn at once; otherwise the table gives
// way to the spinner, and a request goes out only if none was sent before. Picking a list whose
// answer is still out therefore shows the spinner without asking twice.
template <class Row>
void RankTab<Row>::choose(int list) {
    if (list < 0 || static_cast<std::size_t>(list) >= _lists.size()) return;
    _chosen = list;
    const RankList<Row>& chosen = _lists[static_cast<std::size_t>(list)];
    // `received` covers the list that was answered with no rows: it is shown as empty, not asked
    // for again.
    if (!chosen.rows.empty() || chosen.received) {
        showList();
        return;
    }
    // `_chosen` has already changed at this point, so the answer, when it comes, is still drawn by
    // onReply.
    if (chosen.requested && keepsShownWhileOut()) return;
    hideTable();
    showLoading();
    if (!chosen.requested) send(list);
}

template <class Row>
void RankTab<Row>::send(int list) {
    // wireKey turns the tab's own list index into the two numbers the server expects; readReply
    // does the reverse on the way back.
    const auto [first, second] = wireKey(list);
    auto* frame = new CMessage(_requestId);
    frame->Add(ownUid());
    frame->Add(first);
    frame->Add(second);
    frame->Add(0);
    // Asks for at most 50 rows. The parseRows methods apply the same cap to the answer, so a
    // longer reply is cut and not trusted.
    frame->Add(static_cast<int>(RankList<Row>::kMaxRows));
    // The reference from `new` belongs to `_pending` until onReply accepts the matching answer or
    // the tab is destroyed.
    auto* request = new MessageRequest();
    request->setSendMsgType(_requestId);
    request->setReceiveMesType(_replyId);
    // The tab owns the request and clears this before it goes, so `this` outlives every call.
    request->setCallback([this, list](MessageRequest* r) { onReply(r, list); });
    // Recorded before sending, so that onReply could find the request even if an answer came
    // during the send itself.
    _pending.emplace_back(request, list);
    _lists[static_cast<std::size_t>(list)].requested = true;
    request->sendMessage(frame, true);
}

template <class Row>
void RankTab<Row>::onReply(MessageRequest* request, int asked) {
    const CMessage* received = request->getReceiveMes();
    if (received == nullptr || received->getMsgId() != _replyId) return;
    // The getters consume fields in order, so reading is done on a copy and the request's own
    // message stays as it was received.
    CMessage reply(*received);
    int list = -1;
    int ownPlace = 0;
    // readReply takes the leading numbers and parseRows then continues from the same position in
    // `reply`, so the two must run in this order and on the same object.
    if (!readReply(reply, list, ownPlace) || list < 0 || static_cast<std::size_t>(list) >= _lists.size()) return;
    // The list is taken from the reply, not assumed from the question. Only a tab that says so in
    // takesOtherLists keeps an answer meant for a different list.
    if (!takesOtherLists() && list != asked) return;
    RankList<Row>& kept = _lists[static_cast<std::size_t>(list)];
    kept.rows = parseRows(reply, list);
    kept.ownPlace = ownPlace;
    kept.requested = true;
    kept.received = true;
    // An answer for another list is stored, but the request stays pending, because its own answer
    // has not come yet.
    if (list == asked) {
        // Searched by pointer and not by list: after a retry, two requests for the same list can
        // be pending together.
        const auto it = std::find_if(_pending.begin(), _pending.end(), [request](const auto& p) { return p.first == request; });
        if (it != _pending.end()) {
            _pending.erase(it);
            // Inside its own call: silenced now, freed once the call is over.
            request->setCallback(nullptr);
            request->stopUpdateTime();
            request->autorelease();
        }
    }
    // If the player has switched meanwhile, the rows are only kept; choose() draws them later
    // without a new request.
    if (list == _chosen) showList();
}

template <class Row>
void RankTab<Row>::showList() {
    // Filled before the table is created or reloaded, because the table asks this tab for its row
    // count and cells.
    _shown = _lists[static_cast<std::size_t>(_chosen)].rows;
    if (_table == nullptr) {
        _table = TableViewPet::create(this, engine::Size(s(kList.width), s(kList.height)), ScrollViewPet::kDirectionVertical);
        if (_table != nullptr) {
            _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
            _table->setTableDelegate(this);
            _table->setPosition(s(kListAt.x), s(kListAt.y));
            addChild(_table, 2, kListTag);
        }
    } else {
        _table->setVisible(true);
        // Stops a scroll begun in the previous list, so it does not carry on over the new rows.
        _table->stopScroll();
        _table->reloadData();
    }
    if (_table != nullptr) {
        // Puts the first row at the top of the view. With 50 rows at scale 1 the content is 106 +
        // 49 × 114 = 5692 high, so the offset is 538 − 5692 = −5154. Three rows are 334 high and
        // give +204, which pushes the short list up to the top edge.
        _table->setContentOffset(engine::Vec2(0, _table->getViewSize().height - _table->getContentSize().height));
    }
    showOwnPlace(_lists[static_cast<std::size_t>(_chosen)].ownPlace);
    clearLoading();
    // Runs last, once the rows, own place and cleared spinner are in their final state; the helper
    // tab uses it to show its empty-list text.
    afterShow();
}

template <class Row>
void RankTab<Row>::hideTable() {
    // The table is hidden, not removed, and showList makes the same one visible again.
    if (_table != nullptr) _table->setVisible(false);
}

template <class Row>
void RankTab<Row>::showLoading() {
    // Removes any earlier spinner or text first, so repeated calls never stack two of them.
    clearLoading();
    // 330 is half of the list's width of 660, which puts the spinner over the list and not in the
    // middle of the whole tab.
    const engine::Vec2 at(s(330), getContentSize().height / 2);
    _spinner = LoadingSprite::createLoading(40, at);
    if (_spinner != nullptr) addChild(_spinner, 2);
    _waitText = UiUtil::createWithBMFont(text("TXT_GET_DATA_WAIT_TIPS"), 17, engine::Color3B::WHITE);
    _waitText->setPosition(at.x, at.y - s(34));
    addChild(_waitText, 2);
}

template <class Row>
void RankTab<Row>::clearLoading() {
    if (_spinner != nullptr) _spinner->removeFromParent();
    if (_waitText != nullptr) _waitText->removeFromParent();
    // Both pointers are cleared because the removed nodes may be gone. A null `_spinner` also has
    // a meaning: retry() reads it as "no request is on its way".
    _spinner = nullptr;
    _waitText = nullptr;
}

template <class Row>
void RankTab<Row>::showFailure() {
    engine::Vec2 at(s(330), getContentSize().height / 2 - s(34));
    // The position is read before clearLoading drops the label, so the failure text appears
    // exactly where the waiting text was.
    if (_waitText != nullptr) at = _waitText->getPosition();
    clearLoading();
    _waitText = plainLabel(text("TXT_GET_DATA_FAILED"), 17, kFailRed);
    _waitText->setPosition(at);
    addChild(_waitText, 2);
    _retryArmed = true;
}

template <class Row>
void RankTab<Row>::retry() {
    RankList<Row>& chosen = _lists[static_cast<std::size_t>(_chosen)];
    // Rows may have arrived since the failure, for instance from an earlier request that was
    // answered late; then they are shown without asking again.
    if (!chosen.rows.empty()) {
        showList();
        return;
    }
    // A spinner means an ask is already on its way.
    if (_spinner != nullptr) return;
    showLoading();
    // Calls send() directly: choose() would not ask again, because `requested` is already set from
    // the first attempt.
    send(_chosen);
}

// Has to run before the other controls are made, since the sub buttons and the rewards button take
// their positions from `_ownBox`.
template <class Row>
engine::Label* RankTab<Row>::makeOwnPlaceBox(const std::string& titleKey) {
    const engine::Size tab = getContentSize();
    const engine::Size size(s(kOwnBox.width), s(kOwnBox.height));
    _ownBox = UiUtil::createShadowBg(kBoxColour, size, 0, s(6), s(6), s(6), s(6), 0, false);
    _ownBox->setAnchorPoint(engine::Vec2(1.f, 1.f));
    // The anchor is the top right corner, so callers get the box's centre as x − width / 2 and its
    // bottom as y − height. At scale 1, with a box of 208 by 96, the corner is at (881, 550), the
    // centre x is 777 and the bottom is 454.
    _ownBox->setPosition(tab.width - s(12), tab.height - s(5));
    addChild(_ownBox);
    engine::Label* title = UiUtil::createWithBMFont(text(titleKey), 17, engine::Color3B::WHITE);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    title->setPosition(size.width / 2, size.height - s(18));
    _ownBox->addChild(title);
    // Shows "-" until the first answer reaches showOwnPlace.
    _ownLabel = plainLabel("-", 20, kDark);
    _ownLabel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    _ownLabel->setPosition(size.width / 2, s(26));
    _ownBox->addChild(_ownLabel);
    return _ownLabel;
}

template <class Row>
void RankTab<Row>::makeHelpButton(const char* faq) {
    ButtonNormal* help =
        ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44), s(40)), kBlue, "icon_info.png", true);
    if (help == nullptr) return;
    _help = help;
    help->setPosition(getContentSize().width - s(12) - help->getContentSize().width / 2, s(12) + help->getContentSize().height / 2);
    // The listener keeps its own copy of the text and does not depend on the caller's pointer
    // staying valid.
    const std::string id = faq;
    help->addTouchListener([id](engine::Ref*, TouchType t) {
        if (t == TouchReleased) HelpshiftBridge::showSingleFAQ(id);
    });
    addChild(help);
}

template <class Row>
ButtonNormal* RankTab<Row>::makeRewardsButton(float y, int kind, const char* badgeKey, bool locked, const char* lockedTip) {
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeParalle, engine::Size(s(kRewardsButton.width), s(kRewardsButton.height)),
                                                locked ? kGrey : kBlue, text("TXT_BASE_REWARDS"), -1);
    if (button == nullptr) return nullptr;
    button->setTag(kRewardsTag);
    button->setNumber(badge(badgeKey));
    // Centred under the own-place box; `y` is the button's top edge, as in columnButton, but it is
    // not moved on.
    button->setPosition(_ownBox->getPositionX() - _ownBox->getContentSize().width / 2, y - button->getContentSize().height / 2);
    const std::string key = badgeKey;
    // A null tip becomes an empty string here, because a std::string must not be built from a null
    // pointer.
    const std::string tip = lockedTip != nullptr ? lockedTip : "";
    button->addTouchListener([kind, key, tip](engine::Ref* sender, TouchType t) {
        auto* pressed = dynamic_cast<ButtonNormal*>(sender);
        if (t != TouchReleased || pressed == nullptr) return;
        // The lock is read from the colour at the time of the touch, so recolouring the button is
        // enough to lock or unlock it.
        if (pressed->getColor() == kGrey) {
            toast(text(tip), kOrange);
            return;
        }
        ArenaRewardLayer* window = ArenaRewardLayer::createArenaRewardLayer(kind);
        if (window == nullptr) return;
        // The button may be gone before the rewards window closes: the callback keeps it.
        pressed->retain();
        // The close callback has to be copyable, so the retained button sits in a shared_ptr whose
        // deleter releases it once, when the last copy of the callback goes.
        std::shared_ptr<ButtonNormal> kept(pressed, [](ButtonNormal* b) { b->release(); });
        // The count is read again on closing, since it may have changed while the rewards window
        // was open.
        window->closeCallBack = [kept, key](BaseWindow*) { kept->setNumber(badge(key.c_str())); };
        window->addAtSceneCenter(true, true);
    });
    addChild(button);
    return button;
}

// The member templates are defined in this .cpp, so other sources can link only against the row
// types instantiated here. A tab with a new row type needs its own line.
template class RankTab<QualifyData>;
template class RankTab<KingDomSt>;

// --- player lists and the row menu -----------------------------------------------------------

PlayerRankTab::~PlayerRankTab() {
    // The menu holds this tab as its delegate; clearing that keeps it from calling a destroyed
    // tab.
    if (_menu != nullptr) _menu->setMenuListDelegate(nullptr);
}

std::pair<int, int> PlayerRankTab::wireKey(int list) const { return keyOf(list); }

// Layout: one number that is skipped, then item, sub and own place. The skipped read must stay, or
// each later field would shift by one. An unknown pair gives list −1 and onReply drops the reply.
bool PlayerRankTab::readReply(CMessage& reply, int& list, int& ownPlace) const {
    reply.GetLong();
    const int item = reply.GetLong();
    const int sub = reply.GetLong();
    ownPlace = reply.GetLong();
    list = listOf(item, sub);
    return list >= 0;
}

std::vector<QualifyData> PlayerRankTab::parseRows(CMessage& reply, int /*list*/) const {
    FUNCTION::mUserRankData message;
    reply.GetProtoRows(message);
    std::vector<QualifyData> rows;
    const int count = std::min(message.ranklist_size(), static_cast<int>(RankList<QualifyData>::kMaxRows));
    for (int i = 0; i < count; ++i) rows.push_back(QualifyData::fromRow(message.ranklist(i)));
    return rows;
}

void PlayerRankTab::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    if (cell == nullptr) return;
    const int index = static_cast<int>(cell->getIdx());
    // This touch only resets the state. Example: a menu open on row 3 closes through
    // menuListCloseDelegate, which sets `_justClosed`; the next touch, even on row 7, ends here,
    // and the one after it opens a menu on row 7.
    if (index == _selectedIndex || _justClosed) {
        _selectedIndex = -1;
        _justClosed = false;
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= _shown.size()) return;
    // A copy, so the menu's actions keep the right player even if `_shown` is replaced while the
    // menu is open.
    _selected = _shown[static_cast<std::size_t>(index)];
    // The player's own row gets no menu.
    if (_selected.ruid == ownUid()) return;
    if (_menu != nullptr) return;
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    createMenulist(cell, friends != nullptr && friends->getFriendForFuid(_selected.ruid) != nullptr);
    // createMenulist can return without a menu; then no row counts as selected and the next touch
    // tries again.
    if (_menu != nullptr) _selectedIndex = index;
}

void PlayerRankTab::createMenulist(engine::TableViewCell* cell, bool isFriend) {
    if (_table == nullptr) return;
    MenuList* menu = MenuList::createMenuList(
        {text("TXT_VISIT_ISLAND"), text("TXT_BASE_DETAIL"), text(isFriend ? "TXT_BASE_GUESTBOOK" : "TXT_ADD_TO_FRIEND")});
    if (menu == nullptr) return;
    menu->setVisitFuid(_selected.ruid);
    // Stays at (0, 0) if the row or its icon is not found, and the menu is then placed relative to
    // the cell's corner.
    engine::Vec2 icon;
    if (engine::Node* row = cell->getChildByTag(kRowTag)) {
        if (engine::Node* menuIcon = row->getChildByTag(rankrow::kMenuIconTag)) icon = row->getPosition() + menuIcon->getPosition();
    }
    const float x = icon.x + cell->getPositionX() + s(12 + 24);
    // The cell's position is within the scrolled content; adding the vertical offset turns it into
    // a position within the visible list.
    float y = cell->getPositionY() + _table->getContentOffset().y + icon.y;
    const float lowered = s(3 * 50 - 36);
    // The menu drops by 114 when there is room and by 30 otherwise. At scale 1, y = 200 becomes 86
    // and y = 100 becomes 70, while y = 20 becomes −10 and is raised to 0 below.
    y = y >= lowered ? y - lowered : y - s(30);
    menu->setPosition(_table->getPosition() + engine::Vec2(x, std::max(0.f, y)));
    menu->setMenuListDelegate(this);
    addChild(menu, kMenuZ);
    // The rectangle is the visible list as seen from the menu's own origin, so the menu's position
    // must be set before this.
    menu->createBGSize(engine::Rect(_table->getPosition() - menu->getPosition(), _table->getViewSize()));
    if (lockedButShown(function("FUNCTION_VISIT_TOWN"))) menu->setLabelColor(0, kGrey);
    if (!isFriend && lockedButShown(function("FUNCTION_ADD_FRIENDS"))) menu->setLabelColor(2, kGrey);
    _menu = menu;
    // Remembered from the moment of opening, so that entry 2 does what its label said even if the
    // friend list changes meanwhile.
    _menuForFriend = isFriend;
}

void PlayerRankTab::menuListIndex(MenuList* list) {
    if (list == nullptr) return;
    const int uid = _selected.ruid;
    // The index follows the order of texts given to createMenuList. Entry 0, the visit, has no
    // case here; the menu itself was given the uid through setVisitFuid.
    switch (list->getMenuCurrIndex()) {
        case 1: showCentred(PetPartnerManeger::createInfo(uid)); break;
        case 2: {
            if (_menuForFriend) {
                const ZQUserGameFunction* book = function("FUNCTION_GUESTBOOK");
                if (book == nullptr) return;
                // A locked guestbook explains its unlock condition instead of opening.
                if (book->getState() != 0) {
                    lockedTip(book);
                    return;
                }
                showCentred(PlayerGuestbook::createPlayerUser(uid));
                return;
            }
            friends::befriend(uid);
            break;
        }
        default: break;
    }
}

// Keeps `_selectedIndex` and sets `_justClosed`, so the next row touch is used up by the reset in
// tableCellTouched and does not open another menu.
void PlayerRankTab::menuListCloseDelegate() {
    _menu = nullptr;
    _justClosed = true;
}

// Unlike menuListCloseDelegate, this resets everything, so the next touch on any other player's
// row can open a menu at once.
void PlayerRankTab::menuListClose() {
    _menu = nullptr;
    _justClosed = false;
    _selectedIndex = -1;
}

void PlayerRankTab::scrollViewDidScroll(ScrollViewPet* /*view*/) {
    if (_menu != nullptr) {
        // The menu was placed for the old scroll offset and would no longer match its row, so
        // scrolling removes it. The delegate is cleared first so that the removal cannot report
        // back and set `_justClosed`.
        _menu->setMenuListDelegate(nullptr);
        _menu->removeFromParent();
    }
    _menu = nullptr;
    _justClosed = false;
    _selectedIndex = -1;
}

// --- arena and helper ------------------------------------------------------------------------

QualifyLayer* QualifyLayer::createQualify() { return made<QualifyLayer>(new (std::nothrow) QualifyLayer(5), &QualifyLayer::initQualify); }

HeIperLayer* HeIperLayer::createHeIper() { return made<HeIperLayer>(new (std::nothrow) HeIperLayer(), &HeIperLayer::initQualify); }

bool QualifyLayer::initQualify() {
    if (!initTab()) return false;
    makeOwnPlaceBox("TXT_YOUR_RANKING");
    const float centreX = _ownBox->getPositionX() - _ownBox->getContentSize().width / 2;
    float y = _ownBox->getPositionY() - _ownBox->getContentSize().height - s(24);
    const char* titles[2] = {"TXT_BASE_TODAY", "TXT_THIS_WEEK"};
    for (int sub = 0; sub < 2; ++sub) {
        _subButtons[sub] = columnButton(this, titles[sub], sub == 0, sub, centreX, y, [this, sub](engine::Ref* b) { pickSub(sub, b); });
        if (_subButtons[sub] == nullptr) return false;
    }
    // columnButton left y 12 below the last button; this widens the gap to 24. With a bottom edge
    // at 300, y goes from 288 to 276.
    y += s(12) - s(24);
    // One set-up serves both tabs; item 4 selects the helper's rewards kind, badge key and FAQ,
    // and its rewards button is never locked.
    const bool helper = _item == 4;
    bool locked = false;
    if (!helper) {
        const ZQUserGameFunction* arena = function("FUNCTION_ARENA");
        BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
        // Arena rewards open only if the function is unlocked and the player has building 2026.
        // Missing data counts as locked.
        locked = arena == nullptr || arena->getState() != 0 || buildings == nullptr ||
                 buildings->getAllUserBuildForBtid(kArenaBuilding) == nullptr;
    }
    _rewards = makeRewardsButton(y, helper ? ArenaRewardLayer::kHelper : ArenaRewardLayer::kArena, helper ? "rankh" : "ranka",
                                 locked, "TXT_RANKING_ARENA_NO_TIPS");
    makeHelpButton(helper ? "35" : "38");
    return true;
}

// A null sender means no button was pressed: initQualify has already coloured the first button
// green, so pickSub goes straight to the request.
void QualifyLayer::firstEntry() { todayButCall(nullptr); }

void QualifyLayer::todayButCall(engine::Ref* sender) { pickSub(0, sender); }

void QualifyLayer::weekButCall(engine::Ref* sender) { pickSub(1, sender); }

void QualifyLayer::pickSub(int sub, engine::Ref* sender) {
    if (sender != nullptr) {
        // Both tests matter: `_chosen` alone names the list, and the green colour confirms that
        // its button is the one marked as picked.
        if (_chosen == sub && _subButtons[sub]->getColor() == kGreen) return;
        _subButtons[sub]->setColor(kGreen);
        _subButtons[1 - sub]->setColor(kBlue);
        // The old list's place is blanked at once; showOwnPlace fills in the new one when the list
        // is drawn.
        if (_ownLabel != nullptr) _ownLabel->setString("-");
        clearLoading();
    }
    choose(sub);
}

// The list index is simply the sub number, 0 for today and 1 for the week. A reply for a different
// item gives −1 and is dropped.
int QualifyLayer::listOf(int item, int sub) const { return item == _item && (sub == 0 || sub == 1) ? sub : -1; }

void QualifyLayer::showOwnPlace(int place) {
    _ownLabel->setString(placeText(place));
    // The rank node is built anew for each place, so the old one has to go first.
    if (_rankNode != nullptr) _rankNode->removeFromParent();
    _rankNode = UiUtil::createRank(place, myAccount != nullptr ? myAccount->getUserYesterdayRank() : 0);
    _rankNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // 116 is the 12-unit margin plus half the box's width of 208, which centres the node on the
    // own-place box.
    _rankNode->setPosition(getContentSize().width - s(116), getContentSize().height - s(50));
    addChild(_rankNode, kRankNodeZ);
    // Exactly one of the two is visible: place 0 shows the "-" label, and any other place shows
    // the rank node.
    _rankNode->setVisible(place != 0);
    _ownLabel->setVisible(place == 0);
}

void QualifyLayer::failMessage(MessageRequest* /*request*/) { showFailure(); }

engine::TableViewCell* QualifyLayer::makeRow(TableViewPet* table, const QualifyData& data) {
    engine::TableViewCell* cell = nullptr;
    if (auto* row = rowIn<QualifyCell>(table, cell, [&data] { return QualifyCell::createQuaCell(data); })) row->updataQuaCell(data);
    return cell;
}

engine::TableViewCell* HeIperLayer::makeRow(TableViewPet* table, const QualifyData& data) {
    engine::TableViewCell* cell = nullptr;
    const HelperData helper{data};
    // The lambda may capture the local `helper` by reference because rowIn calls it before
    // returning.
    if (auto* row = rowIn<HelperCell>(table, cell, [&helper] { return HelperCell::createHelperCell(helper); })) {
        row->updatahlperCell(helper);
    }
    return cell;
}

// The helper tab shows its place as plain text, with no rank node, so the label has to be visible
// for place 0 and for real places alike.
void HeIperLayer::showOwnPlace(int place) {
    _ownLabel->setString(placeText(place));
    _ownLabel->setVisible(true);
}

void HeIperLayer::afterShow() {
    const bool empty = _lists[static_cast<std::size_t>(_chosen)].rows.empty();
    // The text is made the first time a list turns out empty; after that it is only shown or
    // hidden, whichever list is drawn.
    if (_emptyText == nullptr) {
        if (!empty) return;
        _emptyText = plainLabel(text("TXT_SNS_HELP_LOGS_NONE_TIPS"), 20, kEmptyGrey);
        _emptyText->setPosition(s(330), getContentSize().height / 2);
        addChild(_emptyText, 10);
    }
    _emptyText->setVisible(empty);
}

void HeIperLayer::retry() {
    // The empty text sits in the middle of the list, where the spinner goes, so it is hidden
    // before a new attempt.
    if (_emptyText != nullptr) _emptyText->setVisible(false);
    QualifyLayer::retry();
}

// --- player lists ----------------------------------------------------------------------------

PlayerLayer* PlayerLayer::createPlayer() { return made<PlayerLayer>(new (std::nothrow) PlayerLayer(), &PlayerLayer::initPlayer); }

bool PlayerLayer::initPlayer() {
    if (!initTab()) return false;
    makeOwnPlaceBox("TXT_YOUR_RANKING");
    const engine::Size tab = getContentSize();
    const float below = _ownBox->getPositionY() - _ownBox->getContentSize().height;
    const char* icons[2] = {"icon_ranking_global.png", "icon_rangking_region.png"};
    const char* names[2] = {"worldBtn", "nationBtn"};
    float x = 0;
    for (int region = 0; region < 2; ++region) {
        ButtonNormal* b = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(54), s(48)),
                                                            region == 0 ? kGreen : kBlue, icons[region], true);
        if (b == nullptr) return false;
        const float w = b->getContentSize().width;
        // Sets centres from left to right. At scale 1 and with buttons 54 wide, the first is at
        // 893 − 124 − 27 = 742 and the second at 742 + 54 + 12 = 808.
        x = region == 0 ? tab.width - s(124) - w / 2 : x + w + s(12);
        b->setName(names[region]);
        b->setTag(region == 0 ? 5 : 10);
        b->setPosition(x, below - s(24) - b->getContentSize().height / 2);
        b->addTouchListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) InfosSender(sender);
        });
        addChild(b);
        _regionButtons[region] = b;
    }
    // The order is fixed: ChangeRanking derives the item number from a button's position, so these
    // must stay in the order 1 power, 2 tamed pets, 3 level.
    const char* titles[3] = {"TXT_BASE_POWER", "TXT_TAMED_PETS", "TXT_BASE_LEVEL"};
    float y = below - s(82);
    const float centreX = _ownBox->getPositionX() - _ownBox->getContentSize().width / 2;
    for (int i = 0; i < 3; ++i) {
        _itemButtons[i] = columnButton(this, titles[i], i == 0, 300 + i, centreX, y, [this](engine::Ref* b) { ChangeRanking(b); });
        if (_itemButtons[i] == nullptr) return false;
    }
    return true;
}

void PlayerLayer::firstEntry() {
    showLoading();
    reqPlayerData(kWorld, kPower);
}

void PlayerLayer::reqPlayerData(int region, int item) {
    // Checked before anything is stored, so an invalid pair leaves the current region and item as
    // they were.
    const int list = listOf(item, region);
    if (list < 0) return;
    _region = region;
    // Set before choose(), which may draw a kept list immediately; makeRow then passes `_item` to
    // new cells.
    _item = item;
    choose(list);
}

void PlayerLayer::InfosSender(engine::Ref* sender) {
    const int region = sender == _regionButtons[0] ? kWorld : sender == _regionButtons[1] ? kRegion : -1;
    if (region < 0 || region == _region) return;
    reqPlayerData(region, _item);
    // The region number is used as an array index, so kWorld and kRegion have to be 0 and 1, in
    // the order the buttons were made.
    _regionButtons[region]->setColor(kGreen);
    _regionButtons[1 - region]->setColor(kBlue);
}

void PlayerLayer::ChangeRanking(engine::Ref* sender) {
    const auto it = std::find(std::begin(_itemButtons), std::end(_itemButtons), sender);
    if (it == std::end(_itemButtons)) return;
    // Position plus one: the third button is item 3.
    const int item = static_cast<int>(it - std::begin(_itemButtons)) + 1;
    if (item == _item) return;
    reqPlayerData(_region, item);
    for (ButtonNormal* b : _itemButtons) b->setColor(b == sender ? kGreen : kBlue);
}

int PlayerLayer::listOf(int item, int sub) const {
    if (item < kPower || item > kLevel || (sub != kWorld && sub != kRegion)) return -1;
    // Three lists per region: power of the world gives 0 × 3 + 1 − 1 = 0, and level of the region
    // gives 1 × 3 + 3 − 1 = 5. keyOf must stay the exact reverse, as wireKey and parseRows rely on
    // it.
    return sub * 3 + item - 1;
}

std::vector<QualifyData> PlayerLayer::parseRows(CMessage& reply, int list) const {
    std::vector<QualifyData> rows = PlayerRankTab::parseRows(reply, list);
    // Taken from the list being parsed and not from `_item`, because the player may have switched
    // to another ranking before the answer came.
    const int item = keyOf(list).first;
    for (QualifyData& row : rows) {
        // Replaces the value from fromRow, which is experience, with the level worked out from
        // `userexp`; without an account it is 0.
        row.level = myAccount != nullptr ? myAccount->getPlayerLevel(row.userexp) : 0;
        row.guid = 0;
        // Integer division drops the last digit: 12345 becomes 1234. It applies to the power list
        // only.
        if (item == kPower) row.rvalue /= 10;
        row.item = item;
    }
    return rows;
}

void PlayerLayer::showOwnPlace(int place) {
    if (_rankNode != nullptr) _rankNode->removeFromParent();
    _rankNode = UiUtil::createRank(place, 0);
    _rankNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _rankNode->setPosition(getContentSize().width - s(116), getContentSize().height - s(50));
    addChild(_rankNode, kRankNodeZ);
    // The rank node stands for the place here, including place 0, so the "-" label is hidden for
    // good after the first answer.
    _ownLabel->setVisible(false);
}

engine::TableViewCell* PlayerLayer::makeRow(TableViewPet* table, const QualifyData& data) {
    engine::TableViewCell* cell = nullptr;
    const PlayerData player{data};
    auto* row = rowIn<PlayerRankCell>(table, cell, [this, &player] {
        PlayerRankCell* made = PlayerRankCell::createCell(player, _item);
        if (made != nullptr) made->setName("showNode");
        return made;
    });
    // Recycled rows may have been built for another item; updateCell gets the new data, whose
    // `item` says which ranking it belongs to.
    if (row != nullptr) row->updateCell(player);
    return cell;
}

// --- kingdoms --------------------------------------------------------------------------------

KingDomLayer* KingDomLayer::createKingDom() { return made<KingDomLayer>(new (std::nothrow) KingDomLayer(), &KingDomLayer::initKingDom); }

bool KingDomLayer::initKingDom() {
    if (!initTab()) return false;
    makeOwnPlaceBox("TXT_YOUR_KINGDOM");
    const float centreX = _ownBox->getPositionX() - _ownBox->getContentSize().width / 2;
    float y = _ownBox->getPositionY() - _ownBox->getContentSize().height - s(24);
    const char* titles[3] = {"TXT_HELP_POINTS", "TXT_BASE_POWER", "TXT_BASE_LEVEL"};
    for (int i = 0; i < 3; ++i) {
        // The tag is the server's type number: help points 3, power 2, level 1.
        _typeButtons[i] = columnButton(this, titles[i], i == 0, 3 - i, centreX, y, [this](engine::Ref* b) { ChangeRanking(b); });
        if (_typeButtons[i] == nullptr) return false;
        if (i == 0) {
            engine::Label* week = UiUtil::createWithBMFont("(" + text("TXT_THIS_WEEK") + ")", 20, kDark);
            week->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            // Places the label directly under the first button. If that button ends at 300, y is
            // 288; a label 20 high then stands from 280 to 300, and the line below moves y to 268,
            // leaving 12 before the next button.
            week->setPosition(centreX, y + s(12) - week->getContentSize().height);
            addChild(week);
            y -= week->getContentSize().height * week->getScaleY();
        }
    }
    y += s(12) - s(24);
    // Decided once: a player who joins a kingdom meanwhile sees it next time.
    _rewards = makeRewardsButton(y, ArenaRewardLayer::kKingdom, "rankk", !inKingdom(), "TXT_KINGDOMS_HELP_REWARDS_NOJOIN_TIPS");
    makeHelpButton("39");
    return true;
}

void KingDomLayer::firstEntry() { reqMsg(3); }

void KingDomLayer::reqMsg(int type) {
    if (type < 1 || type > 3) return;
    // Types run opposite to the buttons: type 3 is list 0, type 2 is list 1 and type 1 is list 2.
    // The same 3 − n converts both ways.
    choose(3 - type);
}

void KingDomLayer::ChangeRanking(engine::Ref* sender) {
    const auto it = std::find(std::begin(_typeButtons), std::end(_typeButtons), sender);
    if (it == std::end(_typeButtons)) return;
    const int list = static_cast<int>(it - std::begin(_typeButtons));
    if (list == _chosen) return;
    for (ButtonNormal* b : _typeButtons) b->setColor(b == sender ? kGreen : kBlue);
    hideTable();
    _ownLabel->setString("-");
    // Comes last on purpose: a kept list is drawn during this call, and hiding the table or
    // blanking the place afterwards would undo that.
    reqMsg(3 - list);
}

bool KingDomLayer::readReply(CMessage& reply, int& list, int& ownPlace) const {
    // One number is skipped, then come type and own place; there is a single key here, where the
    // player replies carry item and sub.
    reply.GetLong();
    const int type = reply.GetLong();
    ownPlace = reply.GetLong();
    list = type >= 1 && type <= 3 ? 3 - type : -1;
    return list >= 0;
}

std::vector<KingDomSt> KingDomLayer::parseRows(CMessage& reply, int list) const {
    GUILD::mKingdomRankData message;
    reply.GetProtoRows(message);
    std::vector<KingDomSt> rows;
    const int count = std::min(message.ranklist_size(), static_cast<int>(RankList<KingDomSt>::kMaxRows));
    // `3 - list` is the type again, and each row stores it, so a row knows which ranking its value
    // belongs to.
    for (int i = 0; i < count; ++i) rows.push_back(KingDomSt::fromRow(message.ranklist(i), 3 - list));
    return rows;
}

// A player without a kingdom sees "-" whatever place the reply carries. Membership is checked at
// each draw, unlike the lock on the rewards button.
void KingDomLayer::showOwnPlace(int place) { _ownLabel->setString(inKingdom() ? placeText(place) : "-"); }

void KingDomLayer::failMessage(MessageRequest* /*request*/) { showFailure(); }

engine::TableViewCell* KingDomLayer::makeRow(TableViewPet* table, const KingDomSt& data) {
    engine::TableViewCell* cell = nullptr;
    if (auto* row = rowIn<KingDomCell>(table, cell, [&data] { return KingDomCell::creare(data); })) row->updatekingDomCell(data);
    return cell;
}
