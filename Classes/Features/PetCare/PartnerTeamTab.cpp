// PartnerTeamTab: the team edit, the slots, the list cells, adding and removing pets, closing up, filter and sort.
#include "Features/PetCare/PartnerTeamTab.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Features/PetCare/ElementFilterRow.h"
#include "Foundation/Shorthands.h"
#include "Model/GameFunctionManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/PulldownMenu.h"
#include "UI/TameButton.h"
#include "UI/UiShorthands.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout of a tab, in reference units, measured from the host's top left.
constexpr float kFilterTop = 75;
constexpr float kSeparatorX = 40;
constexpr float kAllX = 110;
constexpr float kFirstElementX = 215;
constexpr float kSortRight = 130;
const engine::Size kSortSize(207, 36);
// Puts the opened menu above the list and the slots, which are added to the host without a z order
// of their own.
constexpr int kSortZ = 120;
constexpr float kSlotTop = 170;
constexpr float kSlotSide = 104;
constexpr float kSlotGap = 12;
constexpr float kLockSide = 32;
constexpr float kBadgeSide = 16;
constexpr int kBadgeZ = 5;
constexpr float kCellWidth = 116;
constexpr float kCellHeight = 104;
// Flying copies pass over everything else the tab puts on the host, the sort menu included.
constexpr int kCopyZ = 1000;
constexpr float kArrowRise = 60;

const engine::Color3B kChosenColor(126, 210, 34);
const engine::Color3B kNormalColor(90, 170, 197);
const engine::Color3B kLockedToast(242, 146, 40);
constexpr const char* kLockPicture = "icon_skill_locked.png";
constexpr const char* kBadgePicture = "icon_new_add_item.png";
// The position in this array is the menu index handed to PetsManager::sortMyPet(), so the order
// must match the sort kinds there: 0 is level, 3 is power.
constexpr const char* kSortKeys[] = {"TXT_BASE_LEVEL", "TXT_BASE_STAR", "TXT_BASE_QUALITY", "TXT_BASE_POWER",
                                     "TXT_BASE_WORK"};
// The first two positions have no function because they are open from the start; repairedTeam()
// turns a lock found there into an empty entry.
constexpr const char* kSlotFunctions[PartnerTeamTab::kSlotCount] = {
    nullptr, nullptr, "FUNCTION_PARTNER_SLOT3", "FUNCTION_PARTNER_SLOT4", "FUNCTION_PARTNER_SLOT5"};
constexpr int kBadgeCategory = 6000;

PetsManager* petsManager() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }
// Null for 0 and -1, without an account, and for a pet the player no longer has. Callers use it to
// check again after a delay, when a pet may have gone.
ZQMyPetBreedInfo* ownedPet(int upid) {
    PetsManager* manager = petsManager();
    return upid > 0 && manager != nullptr ? manager->getMyPetBreedInfoForUpid(upid) : nullptr;
}

// Null for a null cell, and for a cell whose button could not be created.
TameButton* buttonOf(const engine::TableViewCell* cell) {
    return cell != nullptr ? dynamic_cast<TameButton*>(cell->getChildByTag(PartnerTeamTab::kListButtonTag)) : nullptr;
}

/** Picture, element, stars, level and quality count of the pet on a card. */
void fillCard(TameButton* card, const ZQMyPetBreedInfo* pet) {
    // The species can be missing; the card then has no picture or element icon and shows zero
    // stars, while level and quality still come from the pet.
    const ZQPetInfo* species = pet->getPetInfo();
    const std::string picture = species != nullptr ? species->getRsicon() : std::string();
    card->updateContent(picture);
    card->reductionPoint();
    if (GreySprite* p = card->getPicture()) {
        // showSlotEmpty() shrinks the same picture to the size of the lock, so the scale must be
        // restored before a pet is shown.
        p->setScale(1.f);
        p->setVisible(!picture.empty());
    }
    card->updateUnder(species != nullptr ? species->getTrait() : -1);
    if (GreySprite* e = card->getElementIcon()) e->setVisible(species != nullptr);
    card->updateStart(species != nullptr ? species->getStar() : 0);
    card->createNum(pet->getLevel());
    card->setQualityNum(static_cast<int>(pet->getQuality().size()));
}

}  // namespace

// --- the team edit ------------------------------------------------------------------------

std::vector<int> PartnerTeamTab::editedTeam(std::vector<int> entries, int slotNumber, int upid) {
    // Slot numbers count from 1. Number 0, which addPet() passes when the team has no open entry,
    // becomes -1 and returns the team unchanged.
    const int position = slotNumber - 1;
    if (position < 0 || position >= static_cast<int>(entries.size())) return entries;
    // A pet may stand in a team once, so adding one that is already at another position changes
    // nothing. Removal passes 0, which may repeat and skips the test.
    if (upid > 0) {
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            if (i != position && entries[static_cast<size_t>(i)] == upid) return entries;
        }
    }
    // Removing slot 2 from {11, 22, 33, 0, -1} gives {11, 0, 33, 0, -1} here; the loops below
    // collect 11 and 33 and write back {11, 33, 0, 0, -1}.
    entries[static_cast<size_t>(position)] = upid;
    // Pets close up over the open positions only: a locked slot before an open one keeps its place.
    std::vector<int> pets;
    for (int e : entries) {
        if (e > 0) pets.push_back(e);
    }
    size_t next = 0;
    for (int& e : entries) {
        // Locked entries are stepped over without using up a pet, so {11, 0, -1, 44} becomes {11,
        // 44, -1, 0}.
        if (e == -1) continue;
        e = next < pets.size() ? pets[next++] : 0;
    }
    return entries;
}

// Null has several causes: a position outside the row, one of the first two slots, no account, or
// no record for the key. A caller can't take null to mean that the slot is open.
ZQUserGameFunction* PartnerTeamTab::slotFunction(int position) {
    if (position < 0 || position >= kSlotCount || kSlotFunctions[position] == nullptr || myAccount == nullptr) {
        return nullptr;
    }
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(kSlotFunctions[position]) : nullptr;
}

std::vector<int> PartnerTeamTab::repairedTeam(std::vector<int> entries) {
    // Brings the team to one entry per slot: missing entries count as locked, surplus ones are cut
    // off.
    entries.resize(kSlotCount, -1);
    for (int i = 0; i < kSlotCount; ++i) {
        int& e = entries[static_cast<size_t>(i)];
        // Values below -1 have no meaning here and become empty, as does a lock on either of the
        // first two slots.
        if (e < -1 || (i < 2 && e == -1)) e = 0;
        // Looks at the entries before this one, so the first copy of a pet stays and later ones
        // are emptied. With no further slot opened, {7, 7} ends as {7, 0, -1, -1, -1}.
        if (e > 0 && std::find(entries.begin(), entries.begin() + i, e) != entries.begin() + i) e = 0;
        const ZQUserGameFunction* function = slotFunction(i);
        // The function's state wins over a stale lock in the team. It works in this direction
        // alone: an entry that is not locked stays so, whatever the function says.
        if (e == -1 && function != nullptr && function->getState() == ZQUserGameFunction::kOpen) e = 0;
    }
    return entries;
}

// Looked up on each call and not kept, so callers must expect null, as when there is no account.
ZQPetPartner* PartnerTeamTab::team() const {
    PetsManager* manager = petsManager();
    return manager != nullptr ? manager->getPetPartnerForType(_teamType) : nullptr;
}

// Edits the team that team() finds through _teamType, which is why the id argument is not used.
// With upid 0 the slot is emptied and the pets behind it close up.
void PartnerTeamTab::requestChangeUserPartr(int /*teamId*/, int slotNumber, int upid) {
    if (ZQPetPartner* t = team()) t->setPets(editedTeam(t->getPets(), slotNumber, upid));
}

// --- building ---------------------------------------------------------------------------

bool PartnerTeamTab::buildTab(engine::Node* host) {
    if (host == nullptr) return false;
    // Slot, list and filter code uses _host without a null test, so this method has to succeed
    // before buildListView() or createParnerPet() is called.
    _host = host;
    if (ZQPetPartner* t = team()) {
        // The repaired entries are written back before the snapshot is taken, so _openingEntries
        // holds the repaired form and the repair doesn't look like an edit.
        t->setPets(repairedTeam(t->getPets()));
        _openingEntries = t->getPets();
    }
    createPet();
    cretaPulldownMenu();
    PetsManager* manager = petsManager();
    _openTimePets = manager != nullptr ? PetMypetTableView::hold(manager->getZQMyPetBreedInfoForPcid(1, true)) : PetList();
    // _openTimePets stays as the full list that the filter starts from; _shownPets is what the
    // table displays and is replaced by filter and sort.
    _shownPets = _openTimePets;
    return true;
}

bool PartnerTeamTab::buildListView(const engine::Size& size, const engine::Vec2& at, bool draggable) {
    _listView = TableViewPet::create(this, size, ScrollViewPet::kDirectionHorizontal);
    if (_listView == nullptr) return false;
    _listView->setBounce(true);
    _listView->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _listView->setTableDelegate(this);
    _listView->setPosition(at);
    _listView->setIsMove(draggable);
    _host->addChild(_listView);
    // Draws the cells from _shownPets and _placedUpids as they are now, so the delegate and both
    // lists should be in place before this point.
    _listView->reloadData();
    return true;
}

engine::Vec2 PartnerTeamTab::slotPosition(int position) const {
    const engine::Size area = _host->getContentSize();
    // Five slots of 104 and four gaps of 12 make a row of 568 units. On a host 800 units wide it
    // starts at 116, so the first centre is at 168 and the next at 284.
    const float row = s(kSlotSide) * kSlotCount + s(kSlotGap) * (kSlotCount - 1);
    const float x = (area.width - row) / 2 + s(kSlotSide) / 2 + static_cast<float>(position) * (s(kSlotSide) + s(kSlotGap));
    return engine::Vec2(x, area.height - s(kSlotTop));
}

void PartnerTeamTab::createParnerPet() {
    const ZQPetPartner* t = team();
    // Works on a repaired copy, so the slots can be drawn from a short or missing team; without a
    // team the first two slots are empty and the others follow their functions.
    const std::vector<int> entries = t != nullptr ? repairedTeam(t->getPets()) : repairedTeam({});
    _placedUpids.clear();
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = _slots[static_cast<size_t>(i)];
        slot.button = TameButton::createTameButton(kLockPicture, 0, 0);
        // The slot stays without a button. The drawing methods test for that, so the rest of the
        // row is still built.
        if (slot.button == nullptr) continue;
        slot.button->setTag(i);
        slot.button->setPosition(slotPosition(i));
        const int entry = entries[static_cast<size_t>(i)];
        // Three cases follow: a pet makes the slot occupied with its id, -1 makes it occupied
        // without one, and 0 leaves it free.
        if (entry > 0) {
            slot.occupied = true;
            slot.upid = entry;
            slot.slotNumber = i + 1;
            _placedUpids.push_back(entry);
            if (const ZQMyPetBreedInfo* pet = ownedPet(entry)) {
                showPetInSlot(slot, pet);
            } else {
                showSlotEmpty(slot, false);  // a pet no longer owned: the slot still counts as taken
            }
        } else {
            // A locked slot counts as occupied, which keeps addPet() and sortPet() from putting a
            // pet there without a test of their own for locks.
            slot.occupied = entry == -1;
            showSlotEmpty(slot, entry == -1);
        }
        const ZQUserGameFunction* function = slotFunction(i);
        if (function != nullptr && function->getNew() == 1) {
            if (auto* badge = engine::Sprite::createWithSpriteFrameName(kBadgePicture)) {
                const engine::Size b = badge->getContentSize();
                if (b.width > 0) badge->setScale(s(kBadgeSide) / b.width);
                const engine::Size size = slot.button->getContentSize();
                badge->setPosition(size.width, size.height);
                // The name carries the function's id as text; acknowledgeBadge() reads it back
                // when the slot is used.
                badge->setName(std::to_string(function->getGfid()));
                slot.button->addChild(badge, kBadgeZ, kBadgeTag);
            }
        }
        // The position is captured by value, so the listener still knows its slot after pets have
        // moved along the row.
        slot.button->addTouchEndedListener([this, i](engine::Ref*, TouchType) { removeFromSlot(i); });
        _host->addChild(slot.button);
    }
    // Links the slots to list rows once all ids are set; removing a pet by touching the list
    // depends on these links.
    recomputeListIndices();
    slotsChanged();
}

void PartnerTeamTab::showPetInSlot(Slot& slot, const ZQMyPetBreedInfo* pet) {
    if (slot.button == nullptr) return;
    fillCard(slot.button, pet);
    slot.button->setTranslucent(false);
}

void PartnerTeamTab::showSlotEmpty(Slot& slot, bool locked) {
    TameButton* b = slot.button;
    if (b == nullptr) return;
    // The lock picture is loaded for open slots as well and merely hidden, so the button has the
    // same contents in both states.
    b->updateContent(kLockPicture);
    b->changePoint();
    if (GreySprite* p = b->getPicture()) {
        const float w = p->getContentSize().width;
        // Scales the lock to 32 units wide whatever the picture's size, 64 giving 0.5 at scale 1;
        // a picture without width is left alone to avoid dividing by zero.
        if (w > 0) p->setScale(s(kLockSide) / w);
        p->setVisible(locked);
    }
    if (GreySprite* e = b->getElementIcon()) e->setVisible(false);
    b->updateStart(0);
    b->createNum(0);
    b->setQualityNum(0);
    b->deleteUpOrDowm();
    b->setTranslucent(true);
}

// Leaves upid and slotNumber alone, since the callers still need them for the request; they must
// reset both themselves.
void PartnerTeamTab::clearSlot(Slot& slot) {
    slot.occupied = false;
    slot.listIndex = -1;
    showSlotEmpty(slot, false);
}

// Ids of 0 and below never match, so empty and locked slots can't be mistaken for a pet.
bool PartnerTeamTab::isquement(int upid) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.upid > 0 && s.upid == upid; });
}

// --- filter and sort ----------------------------------------------------------------------

void PartnerTeamTab::createPet() {
    const float y = _host->getContentSize().height - s(kFilterTop);
    if (auto* separator = engine::Sprite::createWithSpriteFrameName("separator_background01.png")) {
        separator->setPosition(s(kSeparatorX), y);
        _host->addChild(separator);
    }
    // Element buttons are tagged upwards from kFirstElementTag, and buttoninfoback() subtracts it
    // again to get the element.
    element_filter::addRow(_host, {y, kAllX, kFirstElementX}, kAllTag, kFirstElementTag, _filterButtons,
                           [this](engine::Ref* sender) { buttoninfoback(sender); });
}

void PartnerTeamTab::buttoninfoback(engine::Ref* sender) {
    auto* pressed = dynamic_cast<BaseButton*>(sender);
    if (pressed == nullptr) return;
    for (ButtonNormal* b : _filterButtons) b->setColor(b == pressed ? kChosenColor : kNormalColor);
    // Starts from the full list and not from the shown one, so pressing one element after another
    // replaces the filter instead of narrowing it.
    std::vector<ZQMyPetBreedInfo*> list = PetMypetTableView::plain(_openTimePets);
    PetsManager* manager = petsManager();
    if (pressed->getTag() != kAllTag && manager != nullptr) {
        // The difference is the element: a button tagged kFirstElementTag + 2 asks for element 2.
        list = manager->getZQMyPetBreedInfoForPcidAddTrait(list, pressed->getTag() - kFirstElementTag, false);
    }
    showList(list);
}

void PartnerTeamTab::cretaPulldownMenu() {
    std::vector<std::string> entries;
    for (const char* key : kSortKeys) entries.push_back(text("TXT_BASE_SORT_BY") + ": " + text(key));
    _sortMenu = PulldownMenu::createPulldownMenu(MenuTypeList, "", entries, s(kSortSize));
    if (_sortMenu == nullptr) return;
    _sortMenu->setMenuSelected(0);
    const engine::Size area = _host->getContentSize();
    _sortMenu->setPosition(area.width - s(kSortRight), area.height - s(kFilterTop));
    _sortMenu->addTouchEndedListener([this](engine::Ref*, TouchType) {
        // Sorts what is shown at the moment, so a chosen element filter stays in force.
        std::vector<ZQMyPetBreedInfo*> list = PetMypetTableView::plain(_shownPets);
        PetsManager::sortMyPet(list, _sortMenu->getMenuCurrIndex());
        showList(list);
    });
    _host->addChild(_sortMenu, kSortZ);
}

void PartnerTeamTab::showList(const std::vector<ZQMyPetBreedInfo*>& list) {
    // The new list must be stored before the reload, which reads its rows from it, and the row
    // numbers kept in the slots are then out of date and are worked out again.
    _shownPets = PetMypetTableView::hold(list);
    if (_listView != nullptr) _listView->reloadData();
    recomputeListIndices();
}

void PartnerTeamTab::recomputeListIndices() {
    for (Slot& slot : _slots) {
        // Stays -1 when the pet is filtered out of the list. The slot keeps its pet, but has no
        // row to update.
        slot.listIndex = -1;
        if (slot.upid <= 0) continue;
        for (ssize_t i = 0; i < _shownPets.size(); ++i) {
            if (_shownPets.at(i)->getUpid() == slot.upid) {
                slot.listIndex = static_cast<int>(i);
                break;
            }
        }
    }
}

void PartnerTeamTab::refillList() {
    if (_listView == nullptr) return;
    // The offset is saved and put back, so the list stays where the player had scrolled it.
    const engine::Vec2 offset = _listView->getContentOffset();
    _listView->reloadData();
    _listView->setContentOffset(offset);
}

// --- list cells ---------------------------------------------------------------------------

void PartnerTeamTab::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PartnerTeamTab::scrollViewDidZoom(ScrollViewPet* /*view*/) {}

engine::Size PartnerTeamTab::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kCellWidth), s(kCellHeight));
}

ssize_t PartnerTeamTab::numberOfCellsInTableView(TableViewPet* /*table*/) { return _shownPets.size(); }

engine::TableViewCell* PartnerTeamTab::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= _shownPets.size()) return nullptr;
    const ZQMyPetBreedInfo* pet = _shownPets.at(index);
    engine::TableViewCell* cell = table->dequeueCell();
    TameButton* button = buttonOf(cell);
    if (button != nullptr) {
        // A recycled button may still carry the scale of its earlier use.
        button->setScale(1.f);
    } else {
        if (cell == nullptr) cell = engine::TableViewCell::create();
        button = TameButton::createTameButton("", 0, 0);
        // As in a cell with a button that is never found, the empty cell is returned and filled on
        // a later reuse.
        if (button == nullptr) return cell;
        button->setSwallowTouchbutton(false);
        button->setPosition(s(kCellWidth) / 2, s(kCellHeight) / 2);
        cell->addChild(button, 0, kListButtonTag);
    }
    // A touch disables the button, so a reused one may come back disabled and would then ignore
    // the player.
    button->setEnabled(true);
    fillCard(button, pet);
    const bool placed = std::find(_placedUpids.begin(), _placedUpids.end(), pet->getUpid()) != _placedUpids.end();
    // Translucency is state as well as looks: tableCellTouched() reads it to decide between
    // removing and adding the pet.
    button->setTranslucent(placed);
    button->selectedSperite(placed);
    button->deleteUpOrDowm();
    // Called last, when the picture and marks are set, so what it changes on the button is not
    // overwritten here.
    cellFilled(button, pet);
    return cell;
}

// Cells are recycled, so a button kept from an earlier touch may show another pet by now. Its
// cell's present row gives the answer; a button outside a cell gives false.
bool PartnerTeamTab::showsPet(const TameButton* button, int upid) const {
    const auto* cell = button != nullptr ? dynamic_cast<const engine::TableViewCell*>(button->getParent()) : nullptr;
    const ssize_t index = cell != nullptr ? cell->getIdx() : -1;
    return index >= 0 && index < _shownPets.size() && _shownPets.at(index)->getUpid() == upid;
}

TameButton* PartnerTeamTab::listButtonAt(ssize_t index) const {
    return _listView != nullptr ? buttonOf(_listView->cellAtIndex(index)) : nullptr;
}

TameButton* PartnerTeamTab::strongestOutsideButton() const {
    const ZQPetPartner* t = team();
    PetsManager* manager = petsManager();
    ssize_t best = -1;
    for (ssize_t i = 0; i < _shownPets.size(); ++i) {
        const ZQMyPetBreedInfo* pet = _shownPets.at(i);
        // Pets already in the team are passed over. A later pet has to be strictly stronger, so
        // with strengths 50, 80, 80 outside the team the first 80, row 1, is taken.
        if (manager != nullptr && manager->isPetInWarQueue(t, pet->getUpid())) continue;
        if (best < 0 || pet->getRealFighting() > _shownPets.at(best)->getRealFighting()) best = i;
    }
    // Null as well when the strongest pet's row is off screen, because there is no button to
    // return.
    return best >= 0 ? listButtonAt(best) : nullptr;
}

void PartnerTeamTab::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    TameButton* button = buttonOf(cell);
    // A disabled button is still busy with an earlier touch; ignoring it keeps a quick second tap
    // from adding or removing the pet twice.
    if (button == nullptr || !button->isEnabled()) return;
    const ssize_t index = cell->getIdx();
    if (index < 0 || index >= _shownPets.size()) return;
    // From here on, each early return in addPet() and removeFromList() has to enable the button
    // again, or the row would stay dead.
    button->setEnabled(false);
    if (button->getIsTranslucent()) {
        removeFromList(button, index);
    } else {
        addPet(button, index);
    }
}

void PartnerTeamTab::pointHandAt(engine::Node* parent, const engine::Node* target) {
    if (parent == nullptr || target == nullptr) return;
    const engine::Size size = target->getContentSize();
    // The target may sit deep in another node, so its centre goes through world space into the
    // parent's coordinates.
    const engine::Vec2 centre =
        parent->convertToNodeSpace(target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    // The arrow is placed 60 units above the target's upper edge: for a target 104 high, 60 + 52 =
    // 112 above its centre at scale 1.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(parent, centre + engine::Vec2(0, s(kArrowRise) + size.height / 2), 0,
                                                       false, size, centre);
}

// --- adding and removing ---------------------------------------------------------------------

TameButton* PartnerTeamTab::copyOf(const ZQMyPetBreedInfo* pet) const {
    TameButton* copy = TameButton::createTameButton("", 0, 0);
    if (copy == nullptr) return nullptr;
    fillCard(copy, pet);
    // The copy is for show during a flight, so it must neither react to touches nor keep them from
    // what lies below.
    copy->setEnabled(false);
    copy->setSwallowTouchbutton(false);
    return copy;
}

void PartnerTeamTab::acknowledgeBadge(Slot& slot) {
    engine::Node* badge = slot.button != nullptr ? slot.button->getChildByTag(kBadgeTag) : nullptr;
    if (badge == nullptr) return;
    // Reverses the std::to_string() that named the badge in createParnerPet().
    const int gfid = std::atoi(badge->getName().c_str());
    AirBubblesManager::getInstance()->runScript(kBadgeCategory, gfid, slot.button);
}

void PartnerTeamTab::addPet(TameButton* button, ssize_t index) {
    // Takes the leftmost free slot; locked ones are marked occupied and are passed over.
    const auto free = std::find_if(_slots.begin(), _slots.end(), [](const Slot& s) { return !s.occupied; });
    if (free == _slots.end()) {
        button->setEnabled(true);
        return;
    }
    const int position = static_cast<int>(free - _slots.begin());
    ZQMyPetBreedInfo* pet = _shownPets.at(index);
    const int upid = pet->getUpid();
    if (ownedPet(upid) == nullptr) {  // released while the window was open
        button->setEnabled(true);
        return;
    }
    Slot& slot = *free;
    // The slot is claimed before the flight starts, so a second pet added meanwhile goes to the
    // next slot instead of the same one.
    slot.occupied = true;
    _placedUpids.push_back(upid);
    slot.upid = upid;
    slot.listIndex = static_cast<int>(index);

    if (TameButton* copy = copyOf(pet)) {
        // Starts the copy over the middle of the touched card, converted to the host's coordinates
        // because the copy becomes the host's child.
        copy->setPosition(_host->convertToNodeSpace(button->convertToWorldSpace(
            engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2))));
        _host->addChild(copy, kCopyZ);
        // The copy is a child of the host, so its flight ends with the tab; the touched button is
        // held until the flight's callback goes, whether it ran or not.
        button->retain();
        std::shared_ptr<TameButton> touched(button, [](TameButton* b) { b->release(); });
        copy->runAction(engine::Sequence::create(
            engine::MoveTo::create(kFlightSeconds, slotPosition(position)),
            engine::CallFunc::create([this, copy, touched, position, upid] {
                copy->removeFromParent();
                Slot& arrived = _slots[static_cast<size_t>(position)];
                // During the flight the pet may have been removed or moved to another slot, so the
                // slot is painted only if it still holds this one.
                if (arrived.upid == upid) {
                    if (const ZQMyPetBreedInfo* p = ownedPet(upid)) showPetInSlot(arrived, p);
                    acknowledgeBadge(arrived);
                }
                // The second argument tells whether the touched button still shows this pet, as
                // scrolling or sorting may have reused it meanwhile.
                flightArrived(touched.get(), showsPet(touched.get(), upid));
                slotsChanged();
            }),
            nullptr));
    }

    const ZQPetPartner* t = team();
    int j = 0;
    if (t != nullptr) {
        const std::vector<int> entries = t->getPets();
        const auto open = std::find(entries.begin(), entries.end(), 0);
        // The first open entry, counted from 1: {11, 0, -1} gives 2. With no open entry or no
        // team, j stays 0 and the edit below leaves the team as it is.
        if (open != entries.end()) j = static_cast<int>(open - entries.begin()) + 1;
    }
    // Asked before the team is edited, so the manager names its idle pet for a team that doesn't
    // contain the new one yet. The step runs if that is the pet just added.
    if (myAccount != nullptr && myAccount->getNewuser() == kTutorialAddStage) {
        PetsManager* manager = petsManager();
        const ZQMyPetBreedInfo* idle = manager != nullptr ? manager->getNoPartnerForMypetPartner() : nullptr;
        NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
        if (idle != nullptr && idle->getUpid() == upid && novice != nullptr) novice->runScript(kStepFirstPetAdded);
    }
    requestChangeUserPartr(_teamType, j, upid);
    slot.slotNumber = j;
    if (refillsAfterEdit()) refillList();
    petAdded();
    // Reports the claimed slot now; the flight's callback reports again when the pet has arrived
    // and is drawn.
    slotsChanged();
}

void PartnerTeamTab::removeFromList(TameButton* button, ssize_t index) {
    // Finds the slot by row number, which works because recomputeListIndices() renews the numbers
    // whenever the shown list changes.
    const auto found = std::find_if(_slots.begin(), _slots.end(),
                                    [&](const Slot& s) { return s.occupied && s.upid > 0 && s.listIndex == index; });
    if (found == _slots.end()) {
        button->setEnabled(true);
        return;
    }
    Slot& slot = *found;
    // Copied because the slot's id is reset below; clearSlot() itself resets the row number and
    // the occupied mark.
    const int upid = slot.upid;
    clearSlot(slot);
    button->setTranslucent(false);
    button->selectedSperite(false);
    button->deleteUpOrDowm();
    requestChangeUserPartr(_teamType, static_cast<int>(found - _slots.begin()) + 1, 0);
    // Has to happen before a refill, which takes the "placed" look of a cell from this list.
    _placedUpids.erase(std::remove(_placedUpids.begin(), _placedUpids.end(), upid), _placedUpids.end());
    slot.upid = -1;
    slot.slotNumber = 0;
    button->setEnabled(true);
    // The edit above has already closed the gap in the team data; this does the same for the slots
    // on screen.
    sortPet(kFlightSeconds);
    if (refillsAfterEdit()) refillList();
    petRemoved();
}

void PartnerTeamTab::removeFromSlot(int position) {
    if (position < 0 || position >= kSlotCount) return;
    Slot& slot = _slots[static_cast<size_t>(position)];
    if (ZQUserGameFunction* function = slotFunction(position)) {
        // A slot that is not open answers with the text saying what opens it, and nothing is
        // changed.
        if (function->getState() != ZQUserGameFunction::kOpen) {
            const ZQGameFunction* row = function->getGameFunction();
            if (row != nullptr) toast(text(row->getTarget()), kLockedToast);
            return;
        }
        if (function->getNew() == 1) acknowledgeBadge(slot);
    } else if (position >= 2 && slot.occupied && slot.upid <= 0) {
        return;  // locked, and no record to tell how it opens
    }
    // All three are read before clearSlot(), which sets the row number to -1.
    const int upid = slot.upid;
    const int listIndex = slot.listIndex;
    const int slotNumber = slot.slotNumber;
    clearSlot(slot);
    if (upid > 0) _placedUpids.erase(std::remove(_placedUpids.begin(), _placedUpids.end(), upid), _placedUpids.end());
    slot.upid = -1;
    // The row's card may be filtered out or off screen. It then needs no update here, as it takes
    // its look from _placedUpids when it is next drawn.
    if (TameButton* listed = listIndex >= 0 ? listButtonAt(listIndex) : nullptr) {
        listed->setTranslucent(false);
        listed->selectedSperite(false);
    }
    // A slot emptied earlier has number 0, for which editedTeam() returns the team unchanged, so
    // pressing an empty slot does no harm to the data.
    requestChangeUserPartr(_teamType, slotNumber, 0);
    slot.slotNumber = 0;
    sortPet(kFlightSeconds);
    if (refillsAfterEdit()) refillList();
    petRemoved();
}

// --- closing up ---------------------------------------------------------------------------

void PartnerTeamTab::sortPet(float seconds) {
    // One pass from left to right moves each gap along: with A, gap, C, D, first C moves to the
    // second slot, then D to the third, leaving the fourth empty.
    for (int i = 0; i + 1 < kSlotCount; ++i) {
        Slot& to = _slots[static_cast<size_t>(i)];
        Slot& from = _slots[static_cast<size_t>(i + 1)];
        const ZQMyPetBreedInfo* pet = ownedPet(from.upid);
        // A locked target counts as occupied and a locked source has no owned pet, so neither
        // takes part. A slot whose pet is no longer owned stays where it is too.
        if (to.occupied || !from.occupied || pet == nullptr) continue;
        to.occupied = true;
        to.upid = from.upid;
        to.listIndex = from.listIndex;
        to.slotNumber = i + 1;
        from.occupied = false;
        from.listIndex = -1;
        from.upid = -1;
        from.slotNumber = 0;
        // The source is blanked at once and the target is painted when the copy lands, so the pet
        // is not seen twice.
        showSlotEmpty(from, false);
        TameButton* copy = copyOf(pet);
        // Without a copy there is no flight to wait for, so the target is painted straight away.
        if (copy == nullptr) {
            showPetInSlot(to, pet);
            continue;
        }
        copy->setPosition(slotPosition(i + 1));
        // The shared tag lets updauaShow() find copies that are still on the host later.
        _host->addChild(copy, kCopyZ, kShiftCopyTag);
        const int upid = to.upid;
        copy->runAction(engine::Sequence::create(
            engine::MoveTo::create(seconds, slotPosition(i)), engine::CallFunc::create([this, copy, i, upid] {
                copy->removeFromParent();
                Slot& arrived = _slots[static_cast<size_t>(i)];
                // Another edit may have changed this slot while the copy was moving, so the id is
                // compared before painting.
                if (arrived.upid == upid) {
                    if (const ZQMyPetBreedInfo* p = ownedPet(upid)) showPetInSlot(arrived, p);
                }
                slotsChanged();
            }),
            nullptr));
    }
    // Scheduled even if nothing moved; it runs on the host, so it depends on the host and not on
    // the copies.
    _host->scheduleOnce([this](float) { updauaShow(); }, kCleanUpSeconds, "updauaShow");
}

void PartnerTeamTab::updauaShow() {
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = _slots[static_cast<size_t>(i)];
        // Locked slots count as occupied and keep their lock picture; just the free ones are
        // painted empty again. The loop after this removes leftover copies one at a time until
        // none has the tag.
        if (!slot.occupied) showSlotEmpty(slot, false);
    }
    while (engine::Node* copy = _host->getChildByTag(kShiftCopyTag)) copy->removeFromParent();
}
