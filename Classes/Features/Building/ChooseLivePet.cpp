// ChooseLivePet: building the chooser, its filter, sort menu and cards, and the selection.
#include "Features/Building/ChooseLivePet.h"

#include <array>
#include <string>

#include "Features/Building/LovePieces.h"
#include "Foundation/ScDataManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/PulldownMenu.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"

using love::s;
using love::text;

namespace {

// Layout, in reference units.
constexpr float kMargin = 16.f;
// At 112 a cell this width holds five whole columns and about two thirds of a sixth (634 / 112 =
// 5.66).
constexpr float kTableW = 634.f;
constexpr float kTableH = 230.f;
constexpr float kCellW = 112.f;
constexpr float kCellH = 226.f;
constexpr float kElementW = 52.f;
constexpr float kElementH = 47.f;
constexpr float kElementIcon = 32.f;
constexpr float kFilterGap = 4.f;
constexpr float kSortW = 207.f;
constexpr float kSortH = 36.f;
constexpr float kOkW = 166.f;
constexpr float kOkH = 64.f;
constexpr int kTableZ = 10;
// Above kTableZ, so that the menu is drawn over the table where the two overlap.
constexpr int kSortZ = 120;
constexpr engine::Color3B kMarked{126, 210, 34};
constexpr const char* kElementFrame = "button_style_paralle_small.png";
// The order is the trait value: icon k goes on the button tagged 10 + k, and the filter keeps the
// pets whose trait is tag - 10. Reordering the icons would put them on the wrong filters.
constexpr std::array<const char*, 4> kElementIcons = {"icon_element_none.png", "icon_element_water.png",
                                                      "icon_element_fire.png", "icon_element_soil.png"};

/** The sort entries: each caption and the order it applies. The two differ on purpose for entries 0, 3 and 4. */
struct SortEntry {
    const char* key;
    int order;
};
// The position of an entry is the menu index that sortBy receives, so captions and orders stay
// paired only while the menu is built from this array in the same order.
constexpr std::array<SortEntry, 5> kSortEntries = {{{"TXT_BASE_ID", PET_SORT_LEVEL},
                                                    {"TXT_BASE_STAR", PET_SORT_STAR},
                                                    {"TXT_BASE_QUALITY", PET_SORT_QUALITY},
                                                    {"TXT_BASE_WORK", PET_SORT_FIGHT},
                                                    {"TXT_BASE_TAME_TIME", PET_SORT_WORK}}};

// Null for a null cell, for a cell without that child and for a child of another type, so callers
// need a single null check.
MyPetsButton* cardIn(engine::Node* cell, const char* name) {
    return cell != nullptr ? dynamic_cast<MyPetsButton*>(cell->getChildByName(name)) : nullptr;
}

}  // namespace

// Only the full list holds references. The entries of _shownRanked are copies with the same pet
// pointers, and releasing them too would drop each reference twice.
ChooseLivePet::~ChooseLivePet() {
    for (const PetsManager::RankedPet& e : _allRanked) e.pet->release();
}

ChooseLivePet* ChooseLivePet::createLivePet(int upid) {
    auto* window = new ChooseLivePet();
    if (!window->initWithChoosePet(upid)) {
        // Nothing else holds the half-built window yet, so this release frees it; autorelease is
        // reached only on success.
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

bool ChooseLivePet::initWithChoosePet(int upid) {
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_CHOOSE_LIVE_PET").c_str(), true) || content == nullptr) return false;
    // Every owned pet in level order, as getZQMyPetBreedInfoForPcid(0, true) lists them, each pet read once.
    if (PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr) {
        // Without an account or a pets manager the list stays empty, and the window still opens,
        // with no columns.
        _allRanked = PetsManager::rankAndSort(pets->myPetBreedInfoAllVector, PET_SORT_LEVEL, true);
    }
    _showsAll = true;
    _selectedUpid = upid;
    // Must be set before createTable, whose reload makes the table ask for the cell size and the
    // column count.
    _cellSize = engine::Size(s(kCellW), s(kCellH));
    createButton();
    cretaPulldownMenu();
    createTable();
    createOk();
    return true;
}

void ChooseLivePet::createButton() {
    const engine::Size area = content->getContentSize();
    float x = s(kMargin);
    const float top = area.height - s(kMargin);
    // Lays the buttons from left to right by their top left corners. A button that could not be
    // created is skipped without moving x, so it leaves no gap.
    auto place = [&](ButtonNormal* button, int tag) {
        if (button == nullptr) return;
        button->setAnchorPoint(engine::Vec2(0.f, 1.f));
        button->setPosition(x, top);
        button->setTag(tag);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) buttoninfoback(sender);
        });
        content->addChild(button);
        _filters.push_back(button);
        x += button->getContentSize().width + s(kFilterGap);
    };
    // Starts in the marked colour because the window opens with _showsAll set.
    place(ButtonNormal::create(DataDef::ButtonShapeParalle, ScDataManager::getInstance()->getButtonSize_138X47(), kMarked,
                               text("TXT_BASE_ALL"), -1),
          kAllTag);
    for (std::size_t k = 0; k < kElementIcons.size(); ++k) {
        ButtonNormal* button = ButtonNormal::createWithFrameName(kElementFrame, engine::Size(s(kElementW), s(kElementH)),
                                                                 love::kCardIdle, kElementIcons[k], true);
        if (button != nullptr) button->setIconSize(engine::Size(s(kElementIcon), s(kElementIcon)));
        place(button, kFirstElementTag + static_cast<int>(k));
    }
}

void ChooseLivePet::cretaPulldownMenu() {
    std::vector<std::string> titles;
    const std::string by = text("TXT_BASE_SORT_BY") + ": ";
    for (const SortEntry& entry : kSortEntries) titles.push_back(by + text(entry.key));
    _sortMenu = PulldownMenu::createPulldownMenu(MenuTypeList, "", titles, engine::Size(s(kSortW), s(kSortH)));
    if (_sortMenu == nullptr) return;
    const engine::Size area = content->getContentSize();
    // The menu's whole width and height are taken off, so this point is the lower left corner of a
    // box one margin in from the right and top edges.
    _sortMenu->setPosition(area.width - s(kMargin) - s(kSortW), area.height - s(kMargin) - s(kSortH));
    _sortMenu->setName(kSortName);
    _sortMenu->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        auto* menu = dynamic_cast<PulldownMenu*>(sender);
        if (type == TouchReleased && menu != nullptr) sortBy(menu->getMenuCurrIndex());
    });
    content->addChild(_sortMenu, kSortZ);
}

void ChooseLivePet::createTable() {
    // The cells are counted only once the table faces its own way and fills in its own order:
    // counted before, the factory and the change of order would each build them for nothing.
    _table = TableViewPet::create(this, engine::Size(s(kTableW), s(kTableH)), ScrollViewPet::kDirectionHorizontal);
    // Rounds up, two pets to a column: 7 pets give (7 + 1) / 2 = 4 columns, the last with a top
    // card only, and 0 pets give 0.
    _columns = static_cast<int>((shown().size() + 1) / 2);
    if (_table == nullptr) return;
    _table->setTableDelegate(this);
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->reloadData();
    _table->setName(kTableName);
    _table->setPosition(s(kMargin), s(kMargin));
    content->addChild(_table, kTableZ);
}

void ChooseLivePet::createOk() {
    ButtonNormal* ok = ButtonNormal::create(DataDef::ButtonShapeTrape, engine::Size(s(kOkW), s(kOkH)), love::kCardIdle,
                                            text("TXT_BASE_OK"), -1);
    if (ok == nullptr) return;
    const engine::Size area = content->getContentSize();
    // The point is the button's centre. Its lower edge rests on the table's top edge: 16 + 230 +
    // 64 / 2 = 278 units up.
    ok->setPosition(area.width - s(kMargin) - s(kOkW) / 2, s(kMargin) + s(kTableH) + s(kOkH) / 2);
    ok->setName(kOkName);
    ok->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type != TouchReleased) return;
        // The tag goes first: closing may drop the last reference to the window, and whoever
        // handles the close needs to find the tag already set.
        setTag(kOkTag);
        removeWindowFromParent();
    });
    content->addChild(ok);
}

// --- filter and sort -----------------------------------------------------------------------

void ChooseLivePet::buttoninfoback(engine::Ref* sender) {
    auto* pressed = dynamic_cast<ButtonNormal*>(sender);
    if (pressed == nullptr) return;
    for (ButtonNormal* button : _filters) button->setColor(button == pressed ? kMarked : love::kCardIdle);
    const int tag = pressed->getTag();
    _showsAll = tag == kAllTag;
    // Each filter starts again from the full list, so an earlier sort is lost and the pets are
    // back in level order.
    _shownRanked.clear();
    if (!_showsAll) {
        _shownRanked.reserve(_allRanked.size());
        for (const PetsManager::RankedPet& e : _allRanked) {
            // Tag 11 keeps trait 1, for example. A pet without a form matches no element and
            // appears only under the "all" filter.
            if (e.hasForm && e.trait == tag - kFirstElementTag) _shownRanked.push_back(e);
        }
    }
    showList();
}

void ChooseLivePet::sortBy(int entry) {
    if (entry < 0 || entry >= static_cast<int>(kSortEntries.size())) return;
    // Sorting works in place, so the full list is copied first; _allRanked has to keep its level
    // order for later filters. A list already filtered or sorted is reordered as it stands, which
    // keeps the filter.
    if (_showsAll) {
        _shownRanked = _allRanked;
        _showsAll = false;
    }
    PetsManager::sortMyPet(_shownRanked, kSortEntries[static_cast<std::size_t>(entry)].order);
    showList();
}

// The pointers are borrowed: the references belong to the window, so a caller that outlives it
// must retain the pets it keeps.
std::vector<ZQMyPetBreedInfo*> ChooseLivePet::getShownPets() const {
    std::vector<ZQMyPetBreedInfo*> out;
    out.reserve(shown().size());
    for (const PetsManager::RankedPet& e : shown()) out.push_back(e.pet);
    return out;
}

void ChooseLivePet::showList() {
    _columns = static_cast<int>((shown().size() + 1) / 2);
    // The reload hands the cards to other pets, so a press remembered from before could select the
    // wrong one. _selectedUpid is left alone, and a selected pet that the filter hides stays
    // selected.
    _pressed = nullptr;
    if (_table == nullptr) return;
    _table->stopScroll();
    _table->reloadData();
}

// --- cells ---------------------------------------------------------------------------------

ssize_t ChooseLivePet::numberOfCellsInTableView(TableViewPet* /*table*/) { return _columns; }

engine::Size ChooseLivePet::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) { return _cellSize; }

engine::TableViewCell* ChooseLivePet::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    if (cell == nullptr) return cell;
    const std::vector<PetsManager::RankedPet>& entries = shown();
    const auto at = [&](std::size_t k) { return k < entries.size() ? entries[k].pet : nullptr; };
    // Column i shows entries 2i and 2i + 1. With 7 pets column 3 asks for entries 6 and 7; the
    // latter is past the end and gives null, which hides the bottom card.
    const std::size_t top = static_cast<std::size_t>(index) * 2;
    fillCard(cell, kTopCardName, index >= 0 ? at(top) : nullptr, s(kCellH) * 3 / 4);
    fillCard(cell, kBottomCardName, index >= 0 ? at(top + 1) : nullptr, s(kCellH) / 4);
    return cell;
}

void ChooseLivePet::fillCard(engine::TableViewCell* cell, const char* name, const ZQMyPetBreedInfo* pet, float y) {
    MyPetsButton* card = cardIn(cell, name);
    const ZQPetInfo* species = pet != nullptr ? pet->getPetInfo() : nullptr;
    if (species == nullptr) {
        if (card != nullptr) {
            // A recycled cell may still hold the card of another pet. It is hidden and kept for
            // the next fill, and its tag is cleared so that it no longer carries that pet's upid.
            card->setVisible(false);
            card->setTag(0);
        }
        return;
    }
    if (card == nullptr) {
        card = MyPetsButton::creareButton(species->getRsicon(), species->getTrait(), 0);
        if (card == nullptr) return;
        card->createStart(species->getStar());
        // The touch has to reach the table as well, which scrolls on a drag and reports the tap
        // that moves the selection.
        card->setSwallowTouchbutton(false);
        card->delegate = this;
        card->setName(name);
        card->setPosition(s(kCellW) / 2, y);
        cell->addChild(card);
    } else {
        card->updateContent(species->getRsicon());
        card->updateUnder(species->getTrait());
        card->updateStart(species->getStar());
    }
    card->setVisible(true);
    card->createNum(pet->getLevel());
    // The tag is the card's only link to its pet: cardForUpid searches by it and tableCellTouched
    // takes the new selection from it.
    card->setTag(pet->getUpid());
    const bool selected = pet->getUpid() == _selectedUpid;
    // Set on every fill, selected or not, because a recycled card still wears the mark of the pet
    // it showed before.
    love::markCard(card, selected);
    if (selected) _pressed = card;
}

MyPetsButton* ChooseLivePet::cardForUpid(int upid) const {
    // An upid of 0 means no selection and is also the tag of a hidden card, so it must never
    // match. Only cells in use are searched: a pet scrolled out of sight gives null.
    if (_table == nullptr || upid <= 0) return nullptr;
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        for (const char* name : {kTopCardName, kBottomCardName}) {
            MyPetsButton* card = cardIn(cell, name);
            if (card != nullptr && card->isVisible() && card->getTag() == upid) return card;
        }
    }
    return nullptr;
}

// Runs on the press, before it is known whether the touch becomes a tap or a drag, so it changes
// neither the mark nor the selection.
void ChooseLivePet::SavetagCallback(MyPetsButton* card) { _pressed = card; }

void ChooseLivePet::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    // Only a card of the tapped cell counts: a press elsewhere leaves the selection alone.
    if (_pressed == nullptr || cell == nullptr || _pressed->getParent() != cell || !_pressed->isVisible()) return;
    love::markCard(_pressed, true);
    // Looked up before _selectedUpid is overwritten. If the old card is out of sight there is
    // nothing to unmark, and fillCard draws it unmarked when it returns. Tapping the selected card
    // again finds the same card, which keeps its mark.
    MyPetsButton* previous = cardForUpid(_selectedUpid);
    if (previous != nullptr && previous != _pressed) love::markCard(previous, false);
    _selectedUpid = _pressed->getTag();
}
