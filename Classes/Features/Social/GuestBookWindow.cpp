// GuestBookWindow: the shared list, pull, age refresh, tooltip, row menu and failure text of the guest-book windows.
#include "Features/Social/GuestBookWindow.h"

#include <cmath>
#include <new>

#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/FriendsKit.h"
#include "Features/Social/GuestCell.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/LoadingSprite.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Runs the paged list that the guest-book windows share, from request to touch. A derived window
// supplies the entries, the owner, the filter and the list's place, and the table reads them
// through _rows, plain pointers that syncRows must rebuild when the entries change. A null in
// _rows is the loading row. A pull goes from pullBegan through scrollViewDidScroll, which puts up
// the hint, to pullEnded, which sends the request; finishFurtherPage then takes the loading row
// away. The menu, the tooltip and the failure text are each guarded by a pointer, so that one of
// each is up at a time.
constexpr int kSpinnerSize = 40;
constexpr float kWaitTextBelow = 30.f;
constexpr float kWaitFont = 17.f;
constexpr float kNoticeFont = 20.f;
constexpr float kHintFont = 17.f;
constexpr float kHintBelow = 50.f;
constexpr float kPullThreshold = 100.f;
constexpr float kMenuLowest = 70.f;
const engine::Vec2 kMenuShift(-80.f, -92.f);
constexpr float kRefreshSeconds = 1.f;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kFailColour(173, 51, 51);
const engine::Color3B kUnavailable(183, 184, 174);
constexpr const char* kVisitFunction = "FUNCTION_VISIT_TOWN";
constexpr const char* kFriendFunction = "FUNCTION_ADD_FRIENDS";

engine::Label* label(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createTTF(value, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(size))), colour,
                             engine::Size::ZERO);
}

bool isFriend(int uid) {
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    return friends != nullptr && friends->isFriend(uid);
}

ZQUserGameFunction* userFunction(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

// A missing record gives false, so a menu entry is greyed only when the function is known to be
// locked and its catalogue row has getShow() at 1.
bool shownButLocked(const ZQUserGameFunction* function) {
    return function != nullptr && function->getState() != 0 && function->getGameFunction() != nullptr &&
           function->getGameFunction()->getShow() == 1;
}

void showCentred(BaseWindow* window) {
    if (window != nullptr) window->addAtSceneCenter(true, true);
}

}  // namespace

namespace guest_book {

MessageRequest* send(MessageRequestDelegate* delegate, CMessage* frame, int replyId) {
    // Pages and profiles do not say whose they are: each book takes the answer owed to it.
    return MessageRequest::sendQueued(delegate, frame, replyId, true);
}

void drop(MessageRequest*& request) { MessageRequest::drop(request); }

}  // namespace guest_book

// What could call back into the window is cut off here: the timer, the pending page and the menu's
// delegate. The tooltip was retained when it was shown, so eyeReleased must give that reference
// back.
GuestBookWindow::~GuestBookWindow() {
    unscheduleAllCallbacks();
    guest_book::drop(_pageRequest);
    if (_menu != nullptr) _menu->setMenuListDelegate(nullptr);
    eyeReleased();
}

bool GuestBookWindow::initGuestWindow(const std::string& titleKey) {
    const std::string title = text(titleKey);
    // The methods below use content without a check, so a window without it must fail here.
    if (!initWindow(DataDef::middleNormalWindow, title.c_str(), true) || content == nullptr) return false;
    delegate = this;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The touch must also reach the table, or the list could not be scrolled while the pull is
    // watched.
    listener->setSwallowTouches(false);
    // The listener lives and dies with this window.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return pullBegan(touch->getLocation()); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { pullEnded(); };
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// --- wait indicator, notice, page requests ----------------------------------------------------

void GuestBookWindow::showWait() {
    // A failure hides the indicator instead of removing it, so an existing one only needs showing
    // again.
    if (_wait != nullptr) {
        _wait->setVisible(true);
        return;
    }
    const engine::Size c = content->getContentSize();
    const engine::Vec2 centre(c.width / 2, c.height / 2);
    _wait = engine::Node::create();
    if (LoadingSprite* spinner = LoadingSprite::createLoading(kSpinnerSize, centre)) _wait->addChild(spinner);
    if (engine::Label* text = label(::text("TXT_GET_DATA_WAIT_TIPS"), kWaitFont, kWhite)) {
        text->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        text->setPosition(centre.x, centre.y - s(kWaitTextBelow));
        _wait->addChild(text);
    }
    content->addChild(_wait, kFailZ);
}

void GuestBookWindow::removeWait() {
    if (_wait == nullptr) return;
    _wait->removeFromParent();
    _wait = nullptr;
}

// One page request is tracked at a time, so the earlier one is dropped before its pointer is
// overwritten. Offset and filter are kept because a retry must ask for the same page, even if the
// derived window has since switched its filter.
void GuestBookWindow::sendPage(int offset) {
    dropPage();
    _pageOffset = offset;
    _pageFilterSent = pageFilter();
    _pageRequest = guest_book::send(this, guest_book::pageRequest(ownerUid(), _pageFilterSent, offset),
                                    guest_book::kPageReply);
}

void GuestBookWindow::dropPage() { guest_book::drop(_pageRequest); }

void GuestBookWindow::setEmptyNotice(bool shown) {
    if (!shown) {
        if (_emptyNotice != nullptr) _emptyNotice->setVisible(false);
        return;
    }
    if (_emptyNotice == nullptr) {
        _emptyNotice = label(text("TXT_GUESTBOOK_NONE_TIPS"), kNoticeFont, kGreyText);
        if (_emptyNotice == nullptr) return;
        const engine::Size c = content->getContentSize();
        _emptyNotice->setPosition(c.width / 2, c.height / 2);
        content->addChild(_emptyNotice, kListZ);
    }
    _emptyNotice->setVisible(true);
}

// --- the list ---------------------------------------------------------------------------------

void GuestBookWindow::syncRows() {
    // The pointers are borrowed from the derived window's entries and are valid only as long as
    // those live. A loading row at the end is lost here, as it is added to _rows alone.
    _rows.clear();
    for (const auto& entry : activeEntries()) _rows.push_back(entry.get());
}

void GuestBookWindow::showList() {
    syncRows();
    if (_list == nullptr) {
        const engine::Size size(content->getContentSize().width, s(listHeight()));
        _list = TableViewPet::create(this, size, ScrollViewPet::kDirectionVertical);
        if (_list == nullptr) return;
        _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _list->setTableDelegate(this);
        _list->setPosition(0.f, s(listBottom()));
        content->addChild(_list, kListZ);
        return;
    }
    // A scroll still running would otherwise carry on over the new rows.
    _list->stopScroll();
    _list->setVisible(true);
    _list->reloadData();
}

void GuestBookWindow::startTimeRefresh() {
    if (_refreshing) return;
    _refreshing = true;
    schedule([this](float dt) { refreshTimes(dt); }, kRefreshSeconds, "guestTimes");
}

void GuestBookWindow::stopTimeRefresh() {
    if (!_refreshing) return;
    _refreshing = false;
    unschedule("guestTimes");
}

void GuestBookWindow::refreshTimes(float) {
    if (_list == nullptr) return;
    // The two counts differ by the loading row: with 20 entries and a further page under way,
    // _rows has 21 and activeEntries 20.
    const std::size_t count = refreshesEveryRow() ? _rows.size() : activeEntries().size();
    for (std::size_t i = 0; i < count; ++i) {
        if (GuestCell* row = rowAt(static_cast<ssize_t>(i))) row->updataTimeLabel();
    }
}

// Null when the table has no cell at the index, as for a row scrolled out of view, or when the
// cell holds no GuestCell. Callers rely on this to skip such rows.
GuestCell* GuestBookWindow::rowAt(ssize_t index) const {
    if (_list == nullptr) return nullptr;
    engine::TableViewCell* cell = _list->cellAtIndex(index);
    return cell != nullptr ? dynamic_cast<GuestCell*>(cell->getChildByTag(kRowTag)) : nullptr;
}

ssize_t GuestBookWindow::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rows.size()); }

engine::Size GuestBookWindow::tableCellSizeForIndex(TableViewPet* table, ssize_t index) {
    const float width = table != nullptr ? table->getViewSize().width : content->getContentSize().width;
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return engine::Size(width, 0.f);
    return engine::Size(width, guest_book::rowHeight(_rows[static_cast<std::size_t>(index)]));
}

engine::TableViewCell* GuestBookWindow::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return nullptr;
    GuestBookInfoData* entry = _rows[static_cast<std::size_t>(index)];
    const engine::Size size = tableCellSizeForIndex(table, index);
    engine::TableViewCell* cell = table != nullptr ? table->dequeueCell() : nullptr;
    GuestCell* row = nullptr;
    if (cell != nullptr) {
        row = dynamic_cast<GuestCell*>(cell->getChildByTag(kRowTag));
        if (row != nullptr) row->updataCell(static_cast<int>(index), entry, size);
    } else {
        cell = engine::TableViewCell::create();
    }
    // Reached for a new cell and also for a recycled one that holds no row. The touch handlers are
    // attached only here, so they stay with the row through its later uses without piling up.
    if (row == nullptr) {
        row = GuestCell::createGuestCell(static_cast<int>(index), entry, size);
        if (row == nullptr) return cell;
        cell->addChild(row, 0, kRowTag);
        // The row lives in this window's list, so it never outlives the window.
        row->addTouchBangenCell([this](engine::Ref* sender, TouchType) { eyePressed(static_cast<GuestCell*>(sender)); });
        row->addTouchEndCell([this](engine::Ref*, TouchType) { eyeReleased(); });
    }
    // A recycled row still shows the eye and the colour of its last entry, so both are set on each
    // pass, in either direction.
    row->addEyes(entry != nullptr && entry->getView() != 0);
    if (index == _selectedRow) {
        row->changeColor();
    } else {
        row->restoreColor();
    }
    return cell;
}

// --- touching a row, the menu -----------------------------------------------------------------

void GuestBookWindow::clearSelection() {
    // A selected row that is out of view has no cell to recolour; tableCellAtIndex gives it the
    // plain colour when it comes back.
    if (GuestCell* old = rowAt(_selectedRow)) old->restoreColor();
    _selectedRow = kNoRow;
}

void GuestBookWindow::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    // The touch that closes the menu can also land on a row; the flag uses up that one touch so
    // that it does not open a menu again.
    if (_menuJustClosed) {
        _menuJustClosed = false;
        return;
    }
    if (cell == nullptr) return;
    const ssize_t index = cell->getIdx();
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return;
    // Restoring before highlighting matters when the same row is touched twice: the other order
    // would leave it plain.
    if (GuestCell* old = rowAt(_selectedRow)) old->restoreColor();
    auto* row = dynamic_cast<GuestCell*>(cell->getChildByTag(kRowTag));
    if (row != nullptr) row->changeColor();
    _selectedRow = static_cast<int>(index);
    GuestBookInfoData* entry = _rows[static_cast<std::size_t>(index)];
    if (entry == nullptr || !opensMenu(*entry) || _menu != nullptr) return;

    const bool friendWriter = isFriend(entry->getPuid());
    MenuList* menu = MenuList::createMenuList(menuTitles(friendWriter));
    if (menu == nullptr) return;
    menu->setVisitFuid(entry->getPuid());
    engine::Vec2 point;
    engine::Node* vip = row != nullptr ? row->getVipNode() : nullptr;
    if (vip != nullptr && vip->getParent() != nullptr) {
        const engine::Rect box = vip->getBoundingBox();
        point = vip->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMaxY()));
    } else if (row != nullptr) {
        point = row->convertToWorldSpace(engine::Vec2(row->getContentSize().width / 2, row->getContentSize().height));
    }
    const float menuHeight = menu->getContentSize().height;
    // The menu normally hangs down from its point. At scale 1, a point at 300 and a menu 250 high
    // would end at 50, under the limit of 70, so the lower left corner becomes the anchor and the
    // menu opens upwards.
    menu->setAnchorPoint(point.y - menuHeight < s(kMenuLowest) ? engine::Vec2(0.f, 0.f) : engine::Vec2(0.f, 1.f));
    menu->setPosition(content->convertToNodeSpace(point) + engine::Vec2(s(kMenuShift.x), s(kMenuShift.y)));
    if (greysMenu()) {
        // The indices follow menuTitles: 0 is the visit, 2 the add-friend entry. For a friend,
        // entry 2 leads to the guest book instead, so it is not greyed.
        if (shownButLocked(userFunction(kVisitFunction))) menu->setLabelColor(0, kUnavailable);
        if (!friendWriter && shownButLocked(userFunction(kFriendFunction))) menu->setLabelColor(2, kUnavailable);
    }
    menu->setMenuListDelegate(this);
    content->addChild(menu, kMenuZ);
    _menu = menu;
}

// The order is a contract with menuListIndex, which acts on positions: 1 opens the details, 2 the
// guest book or the friend request, and the rest go to menuItemChosen. A change here needs the
// same change there and in the greying above.
std::vector<std::string> GuestBookWindow::menuTitles(bool friendWriter) const {
    return {text("TXT_VISIT_ISLAND"), text("TXT_BASE_DETAIL"),
            text(friendWriter ? "TXT_BASE_GUESTBOOK" : "TXT_ADD_TO_FRIEND")};
}

void GuestBookWindow::menuListIndex(MenuList* list) {
    // The rows may have been rebuilt while the menu was open, so the selection is checked against
    // their present number.
    if (list == nullptr || _selectedRow < 0 || static_cast<std::size_t>(_selectedRow) >= _rows.size()) return;
    GuestBookInfoData* entry = _rows[static_cast<std::size_t>(_selectedRow)];
    if (entry == nullptr) return;
    const int puid = entry->getPuid();
    switch (list->getMenuCurrIndex()) {
        case 1:
            showCentred(PetPartnerManeger::createInfo(puid));
            break;
        case 2:
            // Friendship is asked again at the pick, so a writer who became a friend while the
            // menu was open leads to the guest book, though the title still offered the request.
            if (isFriend(puid)) {
                showCentred(PlayerGuestbook::createPlayerUser(puid));
            } else {
                befriend(puid);
            }
            break;
        default:
            menuItemChosen(list->getMenuCurrIndex(), *entry);
            break;
    }
}

void GuestBookWindow::befriend(int puid) {
    // The namespace is needed: a plain befriend would find this method and call itself without
    // end.
    friends::befriend(puid);
}

// This close sets the flag that makes tableCellTouched ignore the next row touch; menuListClose,
// after a pick, leaves the flag alone.
void GuestBookWindow::menuListCloseDelegate() {
    _menuJustClosed = true;
    _menu = nullptr;
}

void GuestBookWindow::menuListClose() {
    // After a pick the list forgets this window and removes itself.
    _menu = nullptr;
}

void GuestBookWindow::closeMenu() {
    if (_menu == nullptr) return;
    // Detaching first keeps the list from reporting this removal back to the window.
    _menu->setMenuListDelegate(nullptr);
    _menu->removeFromParent();
    _menu = nullptr;
}

// --- the tooltip ------------------------------------------------------------------------------

void GuestBookWindow::eyePressed(GuestCell* row) {
    if (_tooltip != nullptr || row == nullptr || row->getEye() == nullptr) return;
    engine::Sprite* eye = row->getEye();
    const engine::Rect box = eye->getBoundingBox();
    const engine::Vec2 point = eye->getParent()->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMaxY()));
    _tooltip = PromptBox::create(point, text(tooltipKey()), "");
    if (_tooltip == nullptr) return;
    // The extra reference keeps the pointer valid even if the box leaves the screen by other means
    // before eyeReleased.
    _tooltip->retain();
    const float screen = engine::Director::getInstance()->getWinSize().width;
    // At x 900 a box 300 wide would reach 1200 on a screen 1100 wide, so its right edge is put at
    // the point and it extends to the left.
    if (point.x + _tooltip->getContentSize().width > screen) {
        _tooltip->setAnchorPoint(engine::Vec2(1.f, _tooltip->getAnchorPoint().y));
    }
}

void GuestBookWindow::eyeReleased() {
    if (_tooltip == nullptr) return;
    _tooltip->removeFromParent();
    _tooltip->release();
    _tooltip = nullptr;
}

// --- pulling for a further page ---------------------------------------------------------------

bool GuestBookWindow::pullBegan(const engine::Vec2& location) {
    const engine::Rect box(content->convertToWorldSpace(engine::Vec2::ZERO), content->getContentSize());
    // Stored even when the touch is not claimed, because scrollViewDidScroll reads it to tell
    // whether a pull may start.
    _touchInside = box.containsPoint(location);
    _touchStart = location;
    const bool noticeShown = _emptyNotice != nullptr && _emptyNotice->isVisible();
    return isVisible() && _touchInside && !noticeShown;
}

void GuestBookWindow::scrollViewDidScroll(ScrollViewPet* view) {
    if (!_touchInside || _rows.size() < static_cast<std::size_t>(guest_book::kPageSize) || view == nullptr) return;
    float threshold = std::trunc(s(kPullThreshold));
    const float viewHeight = view->getViewSize().height;
    const float contentHeight = view->getContentSize().height;
    // Short content rests at the top of the view, at an offset equal to the free space, which must
    // not count as a pull. With a view of 500, content of 440 and a scaled threshold of 100, the
    // offset must pass 160.
    if (contentHeight < viewHeight) threshold = std::trunc(viewHeight - contentHeight + threshold);
    if (view->getContentOffset().y <= threshold || _touchStart == engine::Vec2::ZERO || _hint != nullptr) return;
    engine::Node* inner = view->getContainer();
    _hint = label(text("TXT_REFRESH_NEW_DATA_NOTE"), kHintFont, kGreyText);
    if (_hint == nullptr || inner == nullptr) return;
    _hint->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // The hint sits below the bottom edge of the container and moves with it, so it comes into
    // view only as the list is pulled past its end.
    _hint->setPosition(inner->getContentSize().width / 2, -s(kHintBelow));
    inner->addChild(_hint);
    _touchInside = false;
}

void GuestBookWindow::removeHint() {
    if (_hint == nullptr) return;
    _hint->removeFromParent();
    _hint = nullptr;
}

void GuestBookWindow::pullEnded() {
    // The hint is the sign that the pull went far enough; without it a release loads nothing.
    if (_hint == nullptr) return;
    if (!_loadingMore && _list != nullptr) {
        // The null entry becomes the loading row, and the zero offset set below brings the bottom
        // of the list, where it stands, into view.
        _rows.push_back(nullptr);
        _list->reloadData();
        _list->setContentOffset(engine::Vec2::ZERO);
        _loadingMore = true;
        // The loading row is not counted: with 40 entries the next page starts at offset 40.
        sendPage(static_cast<int>(activeEntries().size()));
    }
    removeHint();
}

void GuestBookWindow::finishFurtherPage(float addedHeight, bool anyAdded) {
    _loadingMore = false;
    // The new entries must already be in activeEntries by now; the rebuild also drops the loading
    // row.
    syncRows();
    if (_list == nullptr) return;
    const engine::Vec2 before = _list->getContentOffset();
    _list->stopScroll();
    _list->reloadData();
    // Offset zero shows the end of the list, so going back by the height of the new rows keeps the
    // formerly last row at the bottom edge. Twenty new rows of 100 give -2000.
    _list->setContentOffset(anyAdded ? engine::Vec2(before.x, -addedHeight) : engine::Vec2::ZERO);
}

// --- failure ----------------------------------------------------------------------------------

void GuestBookWindow::failMessage(MessageRequest* request) {
    if (request == nullptr || request->getSendMsgType() != guest_book::kPageRequest || _failText != nullptr) return;
    if (_wait != nullptr) _wait->setVisible(false);
    _failText = label(text("TXT_GET_DATA_FAILED"), kNoticeFont, kFailColour);
    if (_failText == nullptr) return;
    const engine::Size c = content->getContentSize();
    _failText->setPosition(c.width / 2, c.height / 2);
    content->addChild(_failText, kFailZ);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The listener lives and dies with the text, a child of this window.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (_failText == nullptr || _failText->getParent() == nullptr) return false;
        const engine::Vec2 local = _failText->getParent()->convertToNodeSpace(touch->getLocation());
        if (!_failText->getBoundingBox().containsPoint(local)) return false;
        // The frame sent before belongs to the connection by now: the same fields go in a new one.
        if (_pageRequest != nullptr) {
            _pageRequest->sendMessage(guest_book::pageRequest(ownerUid(), _pageFilterSent, _pageOffset), true);
        }
        if (_wait != nullptr) _wait->setVisible(true);
        engine::Label* text = _failText;
        // The pointer is cleared before the removal, so a later failure can put up a new text and
        // nothing reads the old one.
        _failText = nullptr;
        text->removeFromParent();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _failText);
}
