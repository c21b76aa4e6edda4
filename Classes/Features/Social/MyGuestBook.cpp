// MyGuestBook: the tabs, their pages, deleting an entry and the write-permission page of the own guest book.
#include "Features/Social/MyGuestBook.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Features/Social/FriendsKit.h"
#include "Features/Social/GuestCell.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Runs the window of the player's own guest book on top of GuestBookWindow, which supplies the
// list, the rows and the page requests. windowMoveOver asks for the first page, finishMessage
// files the reply under its tab, and createTableview shows it. The normal page and the settings
// page share one content node: their children sit in _mainNodes and _settingsNodes, and
// touchSetting and touBack show one group and hide the other. Deleting runs from deleteSelected
// through two slides to overAction, with _rowsMoving set in between.
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kWhite(255, 255, 255);
const engine::Size kSettingButton(52.f, 48.f);
const engine::Size kTabButton(196.f, 48.f);
const engine::Size kSaveButton(168.f, 65.f);
const engine::Size kBackButton(84.f, 54.f);
constexpr float kLabelFont = 17.f;
constexpr float kTypeLabelRight = 326.f;
constexpr float kTopMargin = 6.f;
constexpr float kPermissionEdge = 77.f;
constexpr float kPermissionBelowTop = 120.f;
constexpr float kSaveAbove = 80.f;
constexpr float kWhoBelowTop = 40.f;
constexpr const char* kSettingFrame = "button_style_revtrape_small.png";
constexpr const char* kSettingIcon = "icon_setting.png";
constexpr const char* kBackFrame = "button_style_revtrape_medium.png";
constexpr const char* kBackIcon = "icon_back.png";
// The position in this array is the permission's number: it becomes the button's tag, is compared
// with the account's setting and is sent by touchSave. Reordering the keys would change what a
// button saves.
const char* const kPermissionKeys[3] = {"TXT_BASE_EVERYONE", "TXT_MY_FRIENDS", "TXT_GUESTBOOK_NOBODY"};

engine::Label* whiteLabel(const std::string& value) {
    return UiUtil::createTTF(value, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kLabelFont))), kWhite,
                             engine::Size::ZERO);
}

// The callback runs on release and not on the other touch phases. The cast relies on the sender
// being the button the listener was added to.
template <typename Fn>
void onRelease(ButtonNormal* button, Fn fn) {
    button->addTouchListener([fn](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) fn(static_cast<ButtonNormal*>(sender));
    });
}

}  // namespace

MyGuestBook* MyGuestBook::CreateMyGuest() {
    auto* window = new (std::nothrow) MyGuestBook();
    if (window == nullptr) return nullptr;
    if (!window->initWithGuest()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// With no account the owner is 0.
int MyGuestBook::ownerUid() const { return myAccount != nullptr ? myAccount->getUid() : 0; }

// The setting button and the type label may be missing and are then skipped, but both tabs are
// required, because touchPubPri colours them without a check.
bool MyGuestBook::initWithGuest() {
    if (!initGuestWindow("TXT_MY_GUESTBOOK")) return false;
    setName(kName);
    const engine::Size c = content->getContentSize();
    const float top = c.height - s(kTopMargin);

    const engine::Size settingSize(s(kSettingButton.width), s(kSettingButton.height));
    _settingButton = ButtonNormal::createWithFrameName(kSettingFrame, settingSize, kBlue, kSettingIcon, true);
    if (_settingButton != nullptr) {
        _settingButton->setPosition(settingSize.width / 2, top - settingSize.height / 2);
        onRelease(_settingButton, [this](ButtonNormal*) { touchSetting(); });
        content->addChild(_settingButton);
        // Membership in _mainNodes is what makes a node vanish while the settings page is open; a
        // new control of the normal page must be added here as well.
        _mainNodes.push_back(_settingButton);
    }
    if (engine::Label* type = whiteLabel(text("TXT_GUESTBOOK_MESSAGE_TYPE"))) {
        type->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        type->setPosition(s(kTypeLabelRight), top - settingSize.height / 2);
        content->addChild(type);
        _mainNodes.push_back(type);
    }
    const engine::Size tabSize(s(kTabButton.width), s(kTabButton.height));
    // Starts green to match _activeTab, which begins as kAllTab.
    _allTab = ButtonNormal::create(DataDef::ButtonShapeRevTrape, tabSize, kGreen, text("TXT_BASE_ALL"), -1);
    _privateTab = ButtonNormal::create(DataDef::ButtonShapeRevTrape, tabSize, kBlue, text("TXT_BASE_PRIVATE"), -1);
    if (_allTab == nullptr || _privateTab == nullptr) return false;
    _allTab->setTag(kAllTab);
    _privateTab->setTag(kPrivateTab);
    _privateTab->setPosition(c.width - tabSize.width / 2, top - tabSize.height / 2);
    // One and a half widths from the right edge puts the tabs side by side. At scale 1 in a
    // content 800 wide, the private tab is centred on 702 and this one on 506, and they meet at
    // 604.
    _allTab->setPosition(c.width - tabSize.width * 1.5f, top - tabSize.height / 2);
    for (ButtonNormal* tab : {_allTab, _privateTab}) {
        onRelease(tab, [this](ButtonNormal* pressed) { touchPubPri(pressed); });
        content->addChild(tab);
        _mainNodes.push_back(tab);
    }
    showWait();
    // The town clears the new-entries mark of its guest-book building.
    engine::NotificationCenter::getInstance()->postNotification("GUSET_NEW_AIR", engine::Bool::create(false));
    return true;
}

// The delete title goes last, and menuItemChosen knows it by its index 3, so this holds as long as
// the base returns three titles.
std::vector<std::string> MyGuestBook::menuTitles(bool friendWriter) const {
    std::vector<std::string> titles = GuestBookWindow::menuTitles(friendWriter);
    titles.push_back(text("TXT_DELETE_MESSAGE1"));
    return titles;
}

// --- pages ------------------------------------------------------------------------------------

void MyGuestBook::windowMoveOver() { sendPage(0); }

// Accepts just the reply to the request now pending, so a late answer to a request given up by a
// tab switch changes nothing.
void MyGuestBook::finishMessage(MessageRequest* request) {
    if (request == nullptr || request != _pageRequest || request->getReceiveMes() == nullptr) return;
    CMessage reply(*request->getReceiveMes());
    if (reply.getMsgId() != guest_book::kPageReply) return;
    GuestBookPage page = guest_book::readPage(reply);
    // The filter in the reply picks the list, not the tab on show. With an unknown filter nothing
    // is stored, yet the waiting sign is still removed and the page still finished.
    Entries* target = page.filter == guest_book::kEveryEntry   ? &_allEntries
                      : page.filter == guest_book::kPrivateOnly ? &_privateEntries
                                                                : nullptr;
    float added = 0.f;
    bool any = false;
    if (target != nullptr) {
        for (auto& entry : page.entries) {
            // The height must be read before the move below empties the pointer. Two rows of 120
            // and 150 add up to 270, which finishFurtherPage receives.
            added += guest_book::rowHeight(entry.get());
            any = true;
            target->push_back(std::move(entry));
        }
    }
    removeWait();
    if (_loadingMore) {
        finishFurtherPage(added, any);
    } else {
        createTableview();
    }
    dropPage();
}

void MyGuestBook::createTableview() {
    if (activeEntries().empty()) {
        _rows.clear();
        // While the settings page is open the notice is held back; touBack puts it up on return.
        setEmptyNotice(!_settingsShown);
        if (_list != nullptr) _list->setVisible(false);
        return;
    }
    // Remembers whether showList is about to make the list, so that it enters _mainNodes once and
    // not with each page.
    const bool made = _list == nullptr;
    showList();
    startTimeRefresh();
    setEmptyNotice(false);
    if (made && _list != nullptr) _mainNodes.push_back(_list);
    // A page may arrive while the settings are open; the list then stays hidden until touBack
    // shows the main nodes.
    if (_list != nullptr && _settingsShown) _list->setVisible(false);
}

void MyGuestBook::scrollViewDidScroll(ScrollViewPet* view) {
    // The distance counts from offset 0, not from where the drag began.
    if (view != nullptr && std::fabs(view->getContentOffset().y) > s(10.f)) _menuJustClosed = false;
    // A further page would reload the list under the moving rows.
    if (!_rowsMoving) GuestBookWindow::scrollViewDidScroll(view);
}

void MyGuestBook::tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) {
    if (!_rowsMoving) GuestBookWindow::tableCellTouched(table, cell);
}

// A press on the tab already open is ignored, so it does not fetch the page again.
void MyGuestBook::touchPubPri(ButtonNormal* tab) {
    if (tab == nullptr || tab->getTag() == _activeTab) return;
    // The rows go together with the entries they were synced from, so no row is left standing for
    // an entry that is gone.
    _rows.clear();
    _allEntries.clear();
    _privateEntries.clear();
    _selectedRow = kNoRow;
    closeMenu();
    _allTab->setColor(kBlue);
    _privateTab->setColor(kBlue);
    tab->setColor(kGreen);
    // Must be set before sendPage, since pageFilter and activeEntries both read it: kPrivateTab
    // makes the next request ask for private entries.
    _activeTab = tab->getTag();
    _loadingMore = false;
    removeHint();
    dropPage();
    setEmptyNotice(false);
    if (_list != nullptr) {
        // Reloaded while there are no rows, then hidden until the new page arrives.
        _list->reloadData();
        _list->setVisible(false);
    }
    showWait();
    sendPage(0);
}

// --- deleting an entry ------------------------------------------------------------------------

void MyGuestBook::menuItemChosen(int item, GuestBookInfoData& entry) {
    if (item == 3) deleteSelected(entry);
}

// Expects _selectedRow to be the row of this entry. The server is told at once, and the rows move
// without waiting for its answer. The row first slides sideways, then the rows below move up by
// its height, and overAction finally removes the entry.
void MyGuestBook::deleteSelected(GuestBookInfoData& entry) {
    const int gbid = entry.getGbid();
    OperationSceneServerLogic::requestDeleteGuest(gbid);
    const auto index = static_cast<std::size_t>(_selectedRow);
    // Taken now, because the rows may differ by the time the slides end. With five rows, index 4
    // is the last.
    const bool wasLast = index + 1 == _rows.size();
    engine::TableViewCell* cell = _list != nullptr ? _list->cellAtIndex(_selectedRow) : nullptr;
    // The entry is found again by its id, since a tab switch may have let it go meanwhile.
    auto update = [this, gbid, wasLast] { overAction(gbid, wasLast); };
    // A row without a cell has nothing to slide, so the entry is removed directly.
    if (cell == nullptr) {
        update();
        return;
    }
    _rowsMoving = true;
    // Read here and captured by value, since the entry may be gone when the second slide starts.
    const float height = guest_book::rowHeight(&entry);
    auto afterSlide = [this, index, height, wasLast, update] {
        std::vector<engine::Node*> moving;
        if (_rows.size() > 1 && _list != nullptr) {
            if (wasLast) {
                // Nothing lies below the last row, so its own cell, already slid aside, makes the
                // second move.
                if (engine::TableViewCell* own = _list->cellAtIndex(static_cast<ssize_t>(index))) moving.push_back(own);
            } else {
                for (std::size_t i = index + 1; i < _rows.size(); ++i) {
                    engine::TableViewCell* later = _list->cellAtIndex(static_cast<ssize_t>(i));
                    if (later == nullptr) continue;
                    if (auto* row = dynamic_cast<GuestCell*>(later->getChildByTag(kRowTag))) row->setBGColor();
                    moving.push_back(later);
                }
            }
        }
        friends::moveRowsThen(this, moving, kMoveSeconds, engine::Vec2(0.f, height), update);
    };
    friends::moveRowsThen(this, {cell}, kMoveSeconds, engine::Vec2(s(kSlide), 0.f), afterSlide);
}

void MyGuestBook::overAction(int gbid, bool wasLast) {
    // Cleared before the early return below; otherwise a tab switch during the slide would leave
    // taps and further pages blocked.
    _rowsMoving = false;
    Entries& entries = activeEntries();
    const auto found = std::find_if(entries.begin(), entries.end(), [gbid](const auto& e) { return e->getGbid() == gbid; });
    if (found == entries.end()) return;
    // Has to be read before the erase, which destroys the entry.
    const float height = wasLast ? 0.f : guest_book::rowHeight(found->get());
    entries.erase(found);
    syncRows();
    // While a further page is loading, the list ends in a null row, which has to be put back after
    // the sync.
    if (_loadingMore) _rows.push_back(nullptr);
    _selectedRow = kNoRow;
    if (_list == nullptr) return;
    const engine::Vec2 before = _list->getContentOffset();
    _list->stopScroll();
    _list->reloadData();
    // The list has become shorter by the deleted row, so the offset is raised by the same amount:
    // -600 with a row of 140 becomes -460. For the last row it stays as it was.
    _list->setContentOffset(before + engine::Vec2(0.f, height));
}

// --- who may write ----------------------------------------------------------------------------

ButtonNormal* MyGuestBook::getPermissionButton(int permission) const {
    return permission >= 0 && permission < 3 ? _permissions[permission] : nullptr;
}

void MyGuestBook::showNodes(std::vector<engine::Node*>& nodes, bool shown) {
    for (engine::Node* node : nodes) node->setVisible(shown);
}

// The page is built on first use and then reused. The choice is read from the account again at
// each opening, so one that was not saved is forgotten.
void MyGuestBook::touchSetting() {
    showNodes(_mainNodes, false);
    setEmptyNotice(false);
    if (_settingsNodes.empty()) createSettings();
    _chosenPermission = myAccount != nullptr ? myAccount->getGuestbookadd() : 0;
    for (int i = 0; i < 3; ++i) {
        if (_permissions[i] != nullptr) _permissions[i]->setColor(i == _chosenPermission ? kGreen : kBlue);
    }
    showNodes(_settingsNodes, true);
    _settingsShown = true;
    // The waiting sign is not among the main nodes and needs its own switch; touBack shows it
    // again if a page is still pending.
    if (_wait != nullptr) _wait->setVisible(false);
}

void MyGuestBook::createSettings() {
    const engine::Size c = content->getContentSize();
    if (engine::Label* who = whiteLabel(text("TXT_GUESTBOOK_SETTING_WHO_CAN_WRITE"))) {
        who->setPosition(c.width / 2, c.height - s(kWhoBelowTop));
        content->addChild(who);
        _settingsNodes.push_back(who);
    }
    const engine::Size size(s(kTabButton.width), s(kTabButton.height));
    const float y = c.height - s(kPermissionBelowTop);
    // The outer two keep the same distance from the edges. At scale 1 in a content 800 wide the
    // centres are 175, 400 and 625.
    const float xs[3] = {s(kPermissionEdge) + size.width / 2, c.width / 2, c.width - s(kPermissionEdge) - size.width / 2};
    for (int i = 0; i < 3; ++i) {
        _permissions[i] = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, text(kPermissionKeys[i]), -1);
        // A button that could not be made leaves a null in its place, so the others keep their
        // numbers.
        if (_permissions[i] == nullptr) continue;
        _permissions[i]->setTag(i);
        _permissions[i]->setPosition(xs[i], y);
        onRelease(_permissions[i], [this](ButtonNormal* pressed) { touchButton(pressed); });
        content->addChild(_permissions[i]);
        _settingsNodes.push_back(_permissions[i]);
    }
    const engine::Size saveSize(s(kSaveButton.width), s(kSaveButton.height));
    _saveButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, saveSize, kBlue, text("TXT_BASE_SAVE"), -1);
    if (_saveButton != nullptr) {
        _saveButton->setPosition(c.width / 2, s(kSaveAbove));
        onRelease(_saveButton, [this](ButtonNormal*) { touchSave(); });
        content->addChild(_saveButton);
        _settingsNodes.push_back(_saveButton);
    }
    const engine::Size backSize(s(kBackButton.width), s(kBackButton.height));
    _backButton = ButtonNormal::createWithFrameName(kBackFrame, backSize, kBlue, kBackIcon, true);
    if (_backButton != nullptr) {
        _backButton->setPosition(backSize.width / 2, c.height - backSize.height / 2);
        onRelease(_backButton, [this](ButtonNormal*) { touBack(); });
        content->addChild(_backButton);
        _settingsNodes.push_back(_backButton);
    }
}

// Marks the choice on the page and notes it; nothing is sent before touchSave.
void MyGuestBook::touchButton(ButtonNormal* choice) {
    if (choice == nullptr) return;
    for (ButtonNormal* b : _permissions) {
        if (b != nullptr) b->setColor(kBlue);
    }
    choice->setColor(kGreen);
    _chosenPermission = choice->getTag();
}

// Sends the choice even if it is unchanged, and closes the page without waiting for an answer.
void MyGuestBook::touchSave() {
    OperationSceneServerLogic::requestChangeGuestState(_chosenPermission);
    touBack();
}

void MyGuestBook::touBack() {
    showNodes(_settingsNodes, false);
    _settingsShown = false;
    showNodes(_mainNodes, true);
    // Showing the main nodes has also shown the list, which must be hidden again if it has no
    // entries. The empty notice waits while a page is pending, since that page may still bring
    // some.
    if (activeEntries().empty()) {
        if (_list != nullptr) _list->setVisible(false);
        if (_pageRequest == nullptr) setEmptyNotice(true);
    }
    if (_wait != nullptr && _pageRequest != nullptr) _wait->setVisible(true);
}
