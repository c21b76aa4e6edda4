// HeartTreeUI: the heart tree window's player menu on a friend's row, its tutorial cues and what tests read of it.
#include "Features/Shop/HeartTreeUI.h"

#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/Shorthands.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout, in reference units.
constexpr float kMenuX = 12.f + 20.f;
constexpr float kMenuY = 24.f;
constexpr float kMenuHeight = 150.f;  // three items of 50
constexpr int kMenuZ = 20;
constexpr float kHandLift = 60.f;
constexpr int kDonateDirection = 2;
constexpr float kToastSeconds = 3.f;
constexpr int kFont = 17;

constexpr const char* kVisitFunction = "FUNCTION_VISIT_TOWN";
constexpr const char* kGuestbookFunction = "FUNCTION_GUESTBOOK";

// Gives null while there is no account or function manager, so callers must test the result before
// asking whether the function is open.
ZQUserGameFunction* function(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

/** The catalogue row's localized target text of a locked function. */
void toastTarget(const ZQUserGameFunction* record) {
    const ZQGameFunction* row = record->getGameFunction();
    // A record without a catalogue row still shows a toast, with an empty text.
    ClewFont::getInstance()->addClewFont(row != nullptr ? text(row->getTarget()) : std::string(), HeartTreeUI::kOrange,
                                         kToastSeconds, kFont);
}

}  // namespace

// --- the player menu -------------------------------------------------------------------------

void HeartTreeUI::resetSelection() {
    // _menuRow is left alone here, because menuListIndex still needs it to find the friend of an
    // open menu after a scroll has cleared the selection.
    _selectedRow = -1;
    _menuClosed = false;
}

// Opens the menu on a fresh touch and only clears the selection on a repeated one. Touching row 3
// sets _selectedRow to 3; touching it again puts back -1 and returns before createMenulist. The
// first touch after menuListCloseDelegate is used up in the same way, whichever row it hits.
void HeartTreeUI::tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) {
    if (table == nullptr || cell == nullptr) return;
    const int index = static_cast<int>(cell->getIdx());
    if (index == _selectedRow || _menuClosed) {
        resetSelection();
        return;
    }
    // A cell without a HeartTreeCell under kRowName still gets its menu, at the default position
    // of `at`.
    const auto* row = dynamic_cast<const HeartTreeCell*>(cell->getChildByName(kRowName));
    engine::Vec2 at;
    if (row != nullptr) {
        const engine::Vec2 icon = row->getImagePos();
        at.x = icon.x + s(kMenuX) + cell->getPositionX();
        // The cell's place is in scrolled table content, so the content offset is added to get the
        // height at which the row is seen now.
        at.y = cell->getPositionY() + table->getContentOffset().y + icon.y + s(kMenuY);
        // The menu moves down by its own height when there is room, and otherwise stays where it
        // is, but never below 0. With s() leaving units unchanged, 200 becomes 50, 120 stays 120
        // and -10 becomes 0.
        if (at.y >= s(kMenuHeight)) at.y -= s(kMenuHeight);
        if (at.y <= 0.f) at.y = 0.f;
    }
    // _selectedRow serves the repeated-touch test and _menuRow the menu's actions. Both must be
    // set before createMenulist, which reads _menuRow.
    _selectedRow = index;
    _menuRow = index;
    createMenulist(at);
}

void HeartTreeUI::createMenulist(const engine::Vec2& position) {
    // One menu at a time. The row is checked against the list as it stands now, since a kept index
    // could lie past the end of a shorter list.
    if (_menu != nullptr || _menuRow < 0 || _menuRow >= static_cast<int>(_friends.size())) return;
    _menu = MenuList::createMenuList({text("TXT_VISIT_ISLAND"), text("TXT_BASE_DETAIL"), text("TXT_BASE_GUESTBOOK")});
    if (_menu == nullptr) return;
    _menu->setVisitFuid(_friends[static_cast<size_t>(_menuRow)]->getFuid());
    _menu->setPosition(position);
    _menu->setMenuListDelegate(this);
    _menu->setName(kMenuName);
    // The content node holds the menu as its child and _menu is a plain pointer to it, which is
    // why the close callbacks below set it to null.
    content->addChild(_menu, kMenuZ);
    const ZQUserGameFunction* visit = function(kVisitFunction);
    const ZQGameFunction* row = visit != nullptr ? visit->getGameFunction() : nullptr;
    // Only the caption colour of item 0 changes, and only for a closed function whose catalogue
    // row has getShow() equal to 1. Without a record or row the normal colour stays.
    if (visit != nullptr && !visit->isOpen() && row != nullptr && row->getShow() == 1) _menu->setLabelColor(0, kUnavailable);
}

// The case numbers follow the order of the captions given to createMenuList: visit, detail,
// guestbook. Reordering one means reordering the other.
void HeartTreeUI::menuListIndex(MenuList* list) {
    if (list == nullptr || _menuRow < 0 || _menuRow >= static_cast<int>(_friends.size())) return;
    // The id is copied out first, so no case reads the friend record after windows or observers
    // have run.
    const int fuid = _friends[static_cast<size_t>(_menuRow)]->getFuid();
    switch (list->getMenuCurrIndex()) {
    case 0:
        // The list is detached from this window before the notification goes out, so it cannot
        // call back here whatever the observers do.
        list->setMenuListDelegate(nullptr);
        if (list == _menu) _menu = nullptr;
        engine::NotificationCenter::getInstance()->postNotification(MenuList::kVisitNotification,
                                                                    engine::Integer::create(fuid));
        break;
    case 1:
        if (PetPartnerManeger* info = PetPartnerManeger::createInfo(fuid)) info->addAtSceneCenter(true, true);
        break;
    case 2: {
        const ZQUserGameFunction* book = function(kGuestbookFunction);
        // Without a record nothing happens; a closed function shows what it still needs, and only
        // an open one leads to the guestbook.
        if (book == nullptr) break;
        if (!book->isOpen()) {
            toastTarget(book);
            break;
        }
        if (PlayerGuestbook* window = PlayerGuestbook::createPlayerUser(fuid)) window->addAtSceneCenter(true, true);
        break;
    }
    default:
        break;
    }
}

// Clears the selection as well, so the next touch on a row can open a menu at once.
void HeartTreeUI::menuListClose() {
    _menu = nullptr;
    resetSelection();
}

// Unlike menuListClose, this sets _menuClosed, which makes tableCellTouched swallow one touch: a
// touch on row 5 then only resets, and the next one opens the menu.
void HeartTreeUI::menuListCloseDelegate() {
    _menu = nullptr;
    _menuClosed = true;
}

void HeartTreeUI::scrollViewDidScroll(ScrollViewPet* /*view*/) {
    // Scrolling also clears _menuClosed, so the touch after a scroll is not swallowed.
    resetSelection();
    ScriptManager* task = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr;
    if (task != nullptr && task->isRunScript()) ArrowsSprite::getInstance()->dismissArrowsSprite();
}

// --- tutorial cues ---------------------------------------------------------------------------

void HeartTreeUI::addCollectArrow(engine::Ref* /*ignored*/) {
    if (_collect == nullptr) return;
    const engine::Size size = _collect->getContentSize();
    const engine::Vec2 at = _collect->getPosition();
    // The hand and the button share the content node's coordinates, so no conversion is needed. A
    // button 40 high, with s() leaving units unchanged, gets the hand 60 + 20 = 80 above its
    // position.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(content, at + engine::Vec2(0.f, s(kHandLift) + size.height / 2), 0,
                                                       false, size, at);
}

void HeartTreeUI::donateLoveArrow(engine::Ref* /*ignored*/) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    // rowAt gives null for an index that no row shows, so the search passes over those and stops
    // at the first row with a gift button.
    for (ssize_t i = 0; i < static_cast<ssize_t>(_friends.size()); ++i) {
        const HeartTreeCell* row = rowAt(i);
        const ButtonWithResCenter* button = row != nullptr ? row->getGiftButton() : nullptr;
        if (button == nullptr) continue;
        const engine::Size size = button->getContentSize();
        // This arrow hangs on the running scene and not on the content node, so the button's
        // centre is converted to world space.
        const engine::Vec2 q = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        ArrowsSprite* arrows = ArrowsSprite::getInstance();
        arrows->showArrowsSpritePoint(scene, q + engine::Vec2(-size.width / 2 - s(kHandLift), -size.height / 2 - s(kHandLift)),
                                      kDonateDirection, false, size, q);
        arrows->removeArrowShieldNode();
        arrows->removeMaskNode();
        return;
    }
}

// --- what tests read -------------------------------------------------------------------------

std::string HeartTreeUI::getAmountText() const {
    // No field keeps this label, so it is looked up by name and then by tag; a missing step gives
    // an empty string.
    const engine::Node* node = content != nullptr ? content->getChildByName(kAmountName) : nullptr;
    const auto* label = node != nullptr ? dynamic_cast<const engine::Label*>(node->getChildByTag(kAmountTag)) : nullptr;
    return label != nullptr ? label->getString() : std::string();
}

std::string HeartTreeUI::getCountdownText() const {
    return _countdownLabel != nullptr ? _countdownLabel->getString() : std::string();
}
