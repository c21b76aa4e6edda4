// PetTuJian: the species of the catalogue by class, element and order, and the grid that opens the species pager.
#include "Features/Profile/PetTuJian.h"

#include <string>

#include "Features/Profile/PetPageView.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ScDataManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/PulldownMenu.h"
#include "UI/UiUtil.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using tujian::s;

namespace {

// Shows the species catalogue as a table of card rows and lets the player narrow or reorder it.
// The tab keeps the records of the chosen class in one list; the class buttons refetch that list,
// the sort menu reorders it, and the element buttons show a filtered view without changing it.
// Each choice ends in the grid's update call, which replaces the grid's own held copy and reloads
// the table. Opening a species takes two callbacks in order: the card first records its column,
// then the touched row supplies its index, and both together give the position for the pager.
constexpr float kViewWidth = 708;
constexpr float kViewHeight = 490;
constexpr float kViewY = 2;
constexpr int kTableZ = 2;
constexpr float kRowWidth = 724;
constexpr float kRowHeight = 140;
constexpr float kCardGap = 16;
constexpr float kCardDrop = 20;
constexpr float kNumberGap = 4;
// Lowest star count at which a species that is not owned is blacked out as well as made
// translucent.
constexpr int kBlackFromStars = 5;

constexpr float kListX = 172;
constexpr float kListY = 3;
constexpr int kListZ = 12;
constexpr float kRowLeft = 172;
constexpr float kRowDrop = 60;
constexpr float kElementGap = 8;
constexpr float kElementWidth = 51;
constexpr float kElementHeight = 47;
constexpr float kIconSize = 32;
constexpr float kIconTop = 21;
constexpr float kCounterX = 11;
constexpr float kCounterY = 10;
constexpr float kCounterWidth = 133;
constexpr float kCounterHeight = 96;
constexpr float kTitleY = 68;
constexpr float kCountY = 40;
constexpr float kMenuRight = 256;
constexpr float kMenuDrop = 100;
constexpr float kMenuWidth = 207;
constexpr float kMenuHeight = 36;
constexpr int kMenuZ = 20;
// The order matters: the index becomes the button's tag offset and later the trait the list is
// filtered by, so the icon at index 2 filters for trait 2.
const char* const kElementIcons[] = {"icon_element_none.png", "icon_element_water.png", "icon_element_fire.png",
                                     "icon_element_soil.png"};

// Null while no account is loaded, so callers check it and fall back to empty lists, zero counts
// or no reaction.
PetsManager* pets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

// Builds a retaining list from plain pointers. Callers assign the result over their old list, and
// as the new one is complete before the old one lets go, a record that is in both stays alive
// throughout.
SpeciesList hold(const std::vector<ZQPetBreedInfo*>& list) {
    SpeciesList out;
    for (ZQPetBreedInfo* s : list) out.pushBack(s);
    return out;
}

}  // namespace

// --- species grid -------------------------------------------------------------------------

PetTujianObject* PetTujianObject::createObject(const std::vector<ZQPetBreedInfo*>& species) {
    // The new grid starts with one reference. A failed set-up gives it back at once, while success
    // hands it to the autorelease pool, so the caller must add it to a parent or retain it.
    auto* grid = new PetTujianObject();
    if (!grid->init() || !grid->initWithList(species)) {
        grid->release();
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool PetTujianObject::initWithList(const std::vector<ZQPetBreedInfo*>& species) {
    _species = hold(species);
    _count = static_cast<int>(_species.size());
    // Rounds up so that a part-filled last row still gets a cell: 13 species give (13 + 5) / 6 = 3
    // rows, 12 give 2, and an empty list gives 0.
    _rows = (_count + kPerRow - 1) / kPerRow;
    _table = TableViewPet::create(this, engine::Size(s(kViewWidth), s(kViewHeight)), ScrollViewPet::kDirectionVertical);
    if (_table == nullptr) return false;
    _table->setPosition(0, s(kViewY));
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    // The delegate and the fill order are set before the reload below, because the reload asks
    // this object for the row count, sizes and cells.
    _table->setTableDelegate(this);
    addChild(_table, kTableZ);
    _table->reloadData();
    return true;
}

// Record list, count and row count must change together and before the reload, since the table
// callbacks read all three.
void PetTujianObject::updataObject(const std::vector<ZQPetBreedInfo*>& species) {
    _species = hold(species);
    _count = static_cast<int>(_species.size());
    _rows = (_count + kPerRow - 1) / kPerRow;
    if (_table == nullptr) return;
    // Ends a running scroll first, so that movement begun on the old list does not carry on over
    // the new one, which may be shorter.
    _table->stopScroll();
    _table->reloadData();
}

void PetTujianObject::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PetTujianObject::scrollViewDidZoom(ScrollViewPet* /*view*/) {}

engine::Size PetTujianObject::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kRowWidth), s(kRowHeight));
}

ssize_t PetTujianObject::numberOfCellsInTableView(TableViewPet* /*table*/) { return _rows; }

engine::TableViewCell* PetTujianObject::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    const auto [cell, row] = tujian::rowCell(table, kRowTag);
    PetsManager* manager = pets();
    for (int i = 0; i < kPerRow; ++i) {
        // Index in the whole list: row 2, column 3 is species 15. The last row ends early when
        // this reaches the count.
        const ssize_t at = index * kPerRow + i;
        if (at >= _count) break;
        const ZQPetInfo* species = _species.at(at)->getPetInfo();
        // The column stays empty and the cards after it keep their places, because position and
        // tag both come from the loop index and not from the number of cards made.
        if (species == nullptr) continue;  // a form without its row: no card
        MyPetsButton* card = MyPetsButton::creareButton(species->getRsicon(), species->getTrait(), 0);
        if (card == nullptr) continue;
        const engine::Size size = card->getContentSize();
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The anchor is the card's centre, so half a width is added to make column 0 start at the
        // row's left edge.
        card->setPosition(static_cast<float>(i) * (size.width + s(kCardGap)) + size.width / 2, size.height - s(kCardDrop));
        card->createStart(species->getStar());
        // The touch has to reach the table too: the card only reports its column, and the table's
        // touch callback opens the pager.
        card->setSwallowTouchbutton(false);
        // The column, 0 to 5, by which the touch callbacks find the card again. Other children of
        // the row must stay out of this range.
        card->setTag(i);
        card->delegate = this;
        const int piid = species->getPiid();
        if (manager != nullptr && !manager->getLovePetBreedInfoListForPiid(piid).empty()) card->createLoveSprite(true);
        // Owned means the player has at least one pet of this species id. Without a manager the
        // species counts as not owned and is dimmed.
        const bool owned = manager != nullptr && !manager->getMyPetBreedInfoForPiid(piid).empty();
        if (!owned) {
            card->setTranslucent(true);
            // The picture is checked separately, because a card can exist without one.
            if (species->getStar() >= kBlackFromStars && card->getPicture() != nullptr) card->getPicture()->setBlack(true);
        }
        row->addChild(card);
        if (engine::Label* number =
                tujian::label("No." + std::to_string(species->getPetno()), 17, engine::Color3B(102, 102, 102))) {
            // Anchored at its top centre, so the number hangs below the card's bottom edge, which
            // lies half a height under the card's centre.
            number->setAnchorPoint(engine::Vec2(0.5f, 1));
            number->setPosition(card->getPositionX(), card->getPositionY() - size.height / 2 - s(kNumberGap));
            // The shared tag 1000 lies far outside the columns 0 to 5, so a search for a pressed
            // card cannot find a number label.
            row->addChild(number, 0, kNumberTag);
        }
    }
    return cell;
}

// First half of opening a species: it remembers which column was pressed. The row is not known
// here and comes with the table's callback.
void PetTujianObject::SavetagCallback(MyPetsButton* card) {
    if (card == nullptr) return;
    _pressedColumn = card->getTag();
    _pressed = true;
}

// Second half: it combines the touched row with the remembered column. Without a fresh press, or
// where the row has no card in that column, nothing opens.
void PetTujianObject::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    if (cell == nullptr || _pressedColumn == -1 || !_pressed) return;
    engine::Node* row = cell->getChildByTag(kRowTag);
    if (row == nullptr || row->getChildByTag(_pressedColumn) == nullptr) return;
    // The pager's position counts from one: row 2, column 3 gives 2 * 6 + 3 + 1 = 16.
    touchbutton(static_cast<int>(cell->getIdx()) * kPerRow + _pressedColumn + 1);
}

// Clears the press first, so one press opens at most one pager. The pager gets the complete list,
// including records for which no card was drawn, so that the position still points at the pressed
// species.
void PetTujianObject::touchbutton(int position) {
    _pressed = false;
    PetPageView* pager = PetPageView::createPage(std::vector<ZQPetBreedInfo*>(_species.begin(), _species.end()), position);
    if (pager == nullptr) return;
    pager->setPetCpid(_cpid);
    pager->addAtSceneCenter(true, true);
}

// --- pets tab -----------------------------------------------------------------------------

PetTuJian* PetTuJian::createtujian(const engine::Size& size) {
    auto* tab = new PetTuJian();
    if (!tab->init() || !tab->initWithsize(size)) {
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// A copy as plain pointers, which stay valid only as long as the held list or another owner keeps
// the records.
std::vector<ZQPetBreedInfo*> PetTuJian::classList() const {
    return std::vector<ZQPetBreedInfo*>(_classList.begin(), _classList.end());
}

// The order of steps counts: the size is set first because the element row and the sort menu are
// placed from it, and the class list is filled before the counter and the grid read it.
bool PetTuJian::initWithsize(const engine::Size& size) {
    setContentSize(size);
    PetsManager* manager = pets();
    if (manager != nullptr) _classes = manager->getPetsClassAllVector();
    // The number in each entry is the class id that the button's tag later yields; 0 stands for
    // all classes.
    std::vector<std::pair<std::string, int>> entries = {{tujian::text("TXT_BASE_ALL"), 0}};
    for (const ZQPetsClass* c : _classes) {
        if (c != nullptr) entries.emplace_back(tujian::text(c->getName()), c->getPcid());
    }
    // The listener captures nothing and looks up the tab from the sender when it fires.
    tujian::addButtonColumn(this, this, entries,
                            [](engine::Ref* sender, TouchType type) {
                                if (type != TouchReleased) return;
                                if (auto* owner = tujian::ownerOf<PetTuJian>(sender)) {
                                    owner->buttoncalback(dynamic_cast<ButtonNormal*>(sender));
                                }
                            },
                            _classButtons);
    // The whole catalogue, which the owned counter counts too.
    if (manager != nullptr) _classList = hold(manager->getZQPetBreedInfoForPcid(1, true));
    // Called only here, while the list still holds the whole catalogue, so the total shown does
    // not shrink when a class is chosen later.
    numidex();
    tujian::addSeparator(this);
    infobutton();
    _view = PetTujianObject::createObject(classList());
    if (_view == nullptr) return false;
    _view->setCpid(0);
    _view->setAnchorPoint(engine::Vec2(0, 0));
    _view->setPosition(s(kListX), s(kListY));
    addChild(_view, kListZ);
    cretaPulldownMenu();
    return true;
}

// Draws the owned and total counts as one text, for example "12 / 80". The label belongs to the
// panel; the member is a plain pointer to it.
void PetTuJian::numidex() {
    engine::Node* panel = UiUtil::createShadowBg(engine::Color3B(202, 233, 229), engine::Size(s(kCounterWidth), s(kCounterHeight)),
                                                 0, s(8), s(8), s(8), s(8), s(4), false);
    if (panel == nullptr) return;
    panel->setPosition(s(kCounterX), s(kCounterY));
    addChild(panel);
    PetsManager* manager = pets();
    const int owned = manager != nullptr ? manager->getMypetBreedInfoTypeSize() : 0;
    const int total = static_cast<int>(_classList.size());
    if (engine::Label* title = tujian::label(tujian::text("TXT_HAS_TAMED"), 17, engine::Color3B::WHITE)) {
        title->setAnchorPoint(engine::Vec2(0.5f, 0));
        title->setPosition(s(kCounterWidth) / 2, s(kTitleY));
        panel->addChild(title);
    }
    _countLabel = tujian::label(std::to_string(owned) + " / " + std::to_string(total), 17, engine::Color3B(51, 51, 51));
    if (_countLabel != nullptr) {
        _countLabel->setAnchorPoint(engine::Vec2(0.5f, 0));
        _countLabel->setPosition(s(kCounterWidth) / 2, s(kCountY));
        panel->addChild(_countLabel);
    }
}

// Creates the element row with the all button first. That place is relied on later, as a class
// change marks the front button as chosen.
void PetTuJian::infobutton() {
    const BaseButton::Listener choice = [](engine::Ref* sender, TouchType type) {
        if (type != TouchReleased) return;
        if (auto* owner = tujian::ownerOf<PetTuJian>(sender)) owner->buttoninfoback(dynamic_cast<ButtonNormal*>(sender));
    };
    ButtonNormal* all = ButtonNormal::create(DataDef::ButtonShapeParalle, ScDataManager::getInstance()->getButtonSize_138X47(),
                                             tujian::kNormalColor, tujian::text("TXT_BASE_ALL"), -1);
    if (all == nullptr) return;
    const engine::Size allSize = all->getContentSize();
    // The row's reference point, the centre of the all button, whose left edge thus falls on the
    // row's left margin. The element buttons share its height.
    const engine::Vec2 centre(s(kRowLeft) + allSize.width / 2, getContentSize().height - s(kRowDrop) - allSize.height / 2);
    all->setTag(kElementAllTag);
    all->setSwallowTouchbutton(true);
    all->setPosition(centre);
    all->addTouchEndedListener(choice);
    addChild(all);
    _elementButtons.push_back(all);
    for (int k = 0; k < 4; ++k) {
        ButtonNormal* b = ButtonNormal::createWithFrameName("button_style_paralle_small.png",
                                                            engine::Size(s(kElementWidth), s(kElementHeight)),
                                                            tujian::kNormalColor, kElementIcons[k], true);
        // A button that cannot be made leaves a gap. The others keep their own tag and place,
        // since both come from k.
        if (b == nullptr) continue;
        const engine::Size size = b->getContentSize();
        b->setTag(kElementTagBase + k);
        b->setIconSize(engine::Size(s(kIconSize), s(kIconSize)));
        b->setIconPoint(engine::Vec2(s(k == 0 ? 28 : 26), size.height - s(kIconTop)));
        // Neighbouring buttons stand exactly one button width apart, so their frames touch.
        b->setPosition(centre.x + allSize.width + s(kElementGap) + static_cast<float>(k - 1) * size.width, centre.y);
        b->addTouchEndedListener(choice);
        addChild(b);
        _elementButtons.push_back(b);
    }
    tujian::colourGroup(_elementButtons, all);
}

// The order of the two items is the sort key: the menu index, 0 for the id and 1 for the stars,
// goes to the sorting call unchanged.
void PetTuJian::cretaPulldownMenu() {
    const std::string sortBy = tujian::text("TXT_BASE_SORT_BY") + ": ";
    _sortMenu = PulldownMenu::createPulldownMenu(MenuTypeList, "",
                                                 {sortBy + tujian::text("TXT_BASE_ID"), sortBy + tujian::text("TXT_BASE_STAR")},
                                                 engine::Size(s(kMenuWidth), s(kMenuHeight)));
    if (_sortMenu == nullptr) return;
    _sortMenu->setPosition(getContentSize().width - s(kMenuRight), getContentSize().height - s(kMenuDrop));
    _sortMenu->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
        if (type != TouchReleased) return;
        if (auto* owner = tujian::ownerOf<PetTuJian>(sender)) owner->sortList();
    });
    addChild(_sortMenu, kMenuZ);
}

// A class change starts afresh: the list is fetched anew, and the element row and the sort menu go
// back to their first entries, so earlier filters and orders do not carry over.
void PetTuJian::buttoncalback(ButtonNormal* button) {
    if (button == nullptr) return;
    tujian::colourGroup(_classButtons, button);
    _currentClass = button->getTag();
    PetsManager* manager = pets();
    // Tag 0 asks for the whole catalogue through the second argument; tag 3 asks for class 3
    // alone. Without a manager the list becomes empty.
    _classList = manager != nullptr ? hold(manager->getZQPetBreedInfoForPcid(_currentClass, _currentClass == 0)) : SpeciesList();
    if (_view != nullptr) {
        _view->updataObject(classList());
        _view->setCpid(_currentClass);
    }
    if (!_elementButtons.empty()) tujian::colourGroup(_elementButtons, _elementButtons.front());
    // Back to the state before any element choice; the all button's own tag, 9, is stored only
    // when it is pressed.
    _element = -1;
    if (_sortMenu != nullptr) _sortMenu->setMenuSelected(0);
}

// Filters the class list and not the list on show, so going from one element to another does not
// narrow the result further. The class list itself stays as it is.
void PetTuJian::buttoninfoback(ButtonNormal* button) {
    if (button == nullptr) return;
    tujian::colourGroup(_elementButtons, button);
    _element = button->getTag();
    PetsManager* manager = pets();
    if (manager == nullptr || _view == nullptr) return;
    const bool all = _element == kElementAllTag;
    // The trait is the tag less the base: tag 12 gives trait 2. For the all button the last
    // argument is true.
    _view->updataObject(manager->getZQPetBreedInfoForPcidAddTrait(classList(), all ? 2 : _element - kElementTagBase, all));
}

// Sorts a copy and stores it back as the class list, so a later element choice starts from the
// sorted records.
void PetTuJian::sortList() {
    if (_sortMenu == nullptr) return;
    std::vector<ZQPetBreedInfo*> sorted = classList();
    PetsManager::sortPet(sorted, _sortMenu->getMenuCurrIndex());
    // The new list retains the records before the old one releases them, so the plain pointers in
    // the sorted copy are still valid for the grid below.
    _classList = hold(sorted);
    if (_view != nullptr) _view->updataObject(sorted);
}
