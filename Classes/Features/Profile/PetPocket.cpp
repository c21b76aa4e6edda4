// PetPocket: the tabs, the item panel's list and selection, the badges, the building hand-over and the tutorial hooks.
#include "Features/Profile/PetPocket.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "Features/Profile/BuildButton.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/PropsButton.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// The first two categories are drawn as building cards, two to a column; other lists use item
// buttons, four to a column. The last two decide which extra button the information panel gets.
constexpr int kBuildingCategory = 3001;
constexpr int kSecondBuildingCategory = 3005;
constexpr int kBattleItemCategory = 3003;
constexpr int kMaterialCategory = 3006;
constexpr const char* kSeparator = "separator_background01.png";
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kPlain(195, 230, 226);
const engine::Color3B kOpened(248, 230, 196);

ItemManager* itemManager() { return myAccount != nullptr ? myAccount->getItemManager() : nullptr; }
engine::Size visible() { return engine::Director::getInstance()->getVisibleSize(); }

// Gives an empty list without an account, so callers need no check of their own. The sort changes
// this local list, whose order then decides each item's column and slot.
std::vector<ZQUserItem*> sortedItems(int itid, bool withChildren) {
    std::vector<ZQUserItem*> list;
    if (ItemManager* items = itemManager()) {
        list = items->getUserItemForItid(itid, withChildren);
        items->setItemSort(list);
    }
    return list;
}

/** The category a list is drawn for: the first item's parent category, or its own when it is a root. */
int categoryOf(const ZQUserItem* item) {
    const ZQItemType* type = item != nullptr ? item->getItemType() : nullptr;
    if (type == nullptr) return 0;
    return type->getPreitid() != 0 ? type->getPreitid() : type->getItid();
}

// Unlike categoryOf this gives the item's own type, not its parent's, because the filter buttons
// are tagged by type and changeButtonair looks for that tag. 0 stands for an item without a type.
int categoryId(const ZQUserItem* item) {
    const ZQItemType* type = item != nullptr ? item->getItemType() : nullptr;
    return type != nullptr ? type->getItid() : 0;
}

// Compares pointers, so exactly the chosen button turns green; a button that is not in the list
// leaves the whole row blue.
void recolour(const std::vector<ButtonNormal*>& buttons, const ButtonNormal* chosen) {
    for (ButtonNormal* b : buttons) b->setColor(b == chosen ? kGreen : kBlue);
}

bool guideRuns() {
    return myAccount != nullptr && myAccount->getPGuideScriptManager() != nullptr &&
           myAccount->getPGuideScriptManager()->isRunScript();
}

// The same two steps are run again in PetPocket::onEnter, so a change to one list of steps has to
// be made in both places.
bool taskGuideAtBuildingStep() {
    ScriptManager* task = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr;
    if (task == nullptr || !task->isRunScript()) return false;
    const int step = task->getScriptCount();
    return step == 91011 || step == 97000;
}

}  // namespace

// --- the item panel -------------------------------------------------------------------

PetPocketObject* PetPocketObject::createObject(const std::vector<ZQUserItem*>& items, int tab) {
    // The object joins the autorelease pool only after a successful setup; a failed one is deleted
    // here directly. The caller gets no ownership and must add the result to a parent to keep it.
    auto* object = new PetPocketObject();
    if (!object->initwithobject(items, tab)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Drops the observer registered in initwithobject, so a later touchinfoair is not delivered to a
// destroyed panel.
PetPocketObject::~PetPocketObject() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

// The order matters: setList fixes the item count and the category, recount turns them into
// columns, and the table asks for those columns in reloadData. The delegate must therefore be set
// and the count ready before the reload.
bool PetPocketObject::initwithobject(const std::vector<ZQUserItem*>& items, int tab) {
    if (!init()) return false;
    const engine::Size screen = visible();
    _panelHeight = static_cast<int>(screen.height - s(206));
    _filter = _tab = tab;
    setList(items);
    infobutton();
    recount();
    _table = TableViewPet::create(this, engine::Size(screen.width - s(230), screen.height - s(142)), 0);
    if (_table == nullptr) return false;
    _table->setPosition(0, -s(8));
    _table->setTableDelegate(this);
    addChild(_table, 2);
    // While the tutorial arrow is showing the list may not be dragged, or the card would slide
    // away from under the arrow.
    if (ArrowsSprite::getInstance()->isShowArrow()) _table->setIsMove(false);
    _table->reloadData();
    _table->setContentOffset(engine::Vec2::ZERO);

    _emptyLabel = UiUtil::createWithBMFont(text("TXT_POCKET_NO_ITEMS"), 20, engine::Color3B(102, 102, 102),
                                           engine::TextHAlignment::CENTER);
    _emptyLabel->setPosition(_table->getPosition() + engine::Vec2(_table->getViewSize().width / 2, _table->getViewSize().height / 2));
    _emptyLabel->setVisible(_itemCount < 1);
    addChild(_emptyLabel, 100);
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetPocketObject::touchInfoChangeAir),
                                                           "touchinfoair", nullptr);
    return true;
}

void PetPocketObject::setList(const std::vector<ZQUserItem*>& items) {
    _items.clear();
    for (ZQUserItem* item : items) {
        // An item without a catalogue row or category is left out.
        if (item != nullptr && item->getItemInfo() != nullptr && item->getItemType() != nullptr) _items.pushBack(item);
    }
    _itemCount = static_cast<int>(_items.size());
    // An empty list keeps the category of the list before it. Nothing is drawn wrongly by that,
    // since zero items give zero columns with two or four to a column.
    if (_itemCount > 0) _listCategory = categoryOf(_items.at(0));
}

bool PetPocketObject::isBuildingList() const {
    return _listCategory == kBuildingCategory || _listCategory == kSecondBuildingCategory;
}

// Rounds up so that a partly filled last column still gets a cell: 9 items at four to a column
// give (9 + 3) / 4 = 3, and 5 buildings at two give (5 + 1) / 2 = 3. Needs the item count and the
// category to be up to date.
void PetPocketObject::recount() {
    const int perColumn = isBuildingList() ? 2 : 4;
    _columnCount = (_itemCount + perColumn - 1) / perColumn;
}

// Scrolling is stopped first so that a list still in motion does not drift from the start position
// set below. Call recount before this, because the reload reads the column count.
void PetPocketObject::restart() {
    if (_table == nullptr) return;
    _table->stopScroll();
    _table->reloadData();
    _table->setContentOffset(engine::Vec2::ZERO);
}

// Shared by the cell size, the card positions, which are measured down from the top, and the
// tutorial hand, so that all three agree.
float PetPocketObject::columnHeight() const { return visible().height - s(152); }

// Builds the filter row: first "all", tagged with the tab's own category, then one button for each
// type below it. _filter must hold the tab's category when this runs, as it is read as the root of
// the row.
void PetPocketObject::infobutton() {
    std::vector<std::pair<int, std::string>> rows = {{_filter, text("TXT_BASE_ALL")}};
    if (ItemManager* items = itemManager()) {
        for (const ZQItemType* type : items->getItemTypeVector(_filter)) {
            if (type != nullptr) rows.emplace_back(type->getItid(), text(type->getName()));
        }
    }
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_138X47();
    for (std::size_t j = 0; j < rows.size(); ++j) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeParalle, size, j == 0 ? kGreen : kBlue, rows[j].second, -1);
        if (b == nullptr) continue;
        // The place comes from the row index, so a button that could not be created leaves a gap
        // and the others keep their positions.
        b->setPosition(size.width / 2 + s(4) + static_cast<float>(j) * (size.width + s(5)), visible().height - s(152) + s(36));
        b->setTag(rows[j].first);
        b->addTouchEndedListener([this](engine::Ref* sender, TouchType) { buttoninfoback(dynamic_cast<ButtonNormal*>(sender)); });
        addChild(b, 3);
        _subButtons.push_back(b);
        // Called after the push, since changeAirNum also refreshes the front button, which must
        // already be in the list when the first badge is set.
        changeAirNum(b, rows[j].first);
    }
}

// Switches the panel to another tab. The filter is set back to the whole tab before infobutton
// rebuilds the row from it, and the selected button is forgotten because the reload empties the
// cells that hold it.
void PetPocketObject::updateTableiew(const std::vector<ZQUserItem*>& items, int tab) {
    _tab = tab;
    for (ButtonNormal* b : _subButtons) b->removeFromParent();
    _subButtons.clear();
    _selected = nullptr;
    setList(items);
    _filter = tab;
    infobutton();
    recount();
    _selectionFlag = true;
    restart();
    if (_emptyLabel != nullptr) _emptyLabel->setVisible(_itemCount < 1);
    // An empty table takes no touches; the next tab that has items turns them on again.
    if (_table != nullptr) _table->setTouchEnabled(_itemCount > 0);
}

// Touching the active filter again changes nothing but colours. Types below the chosen one are
// included just for the "all" button, whose tag equals the tab; the others list their own type
// alone.
void PetPocketObject::buttoninfoback(ButtonNormal* sender) {
    if (sender == nullptr) return;
    recolour(_subButtons, sender);
    if (sender->getTag() == _filter) return;
    _filter = sender->getTag();
    const int kept = _listCategory;
    setList(sortedItems(_filter, _filter == _tab));
    _listCategory = kept;  // the list is still drawn as the tab's
    // Must follow the restored category, because the number of items per column depends on it.
    recount();
    restart();
    if (_emptyLabel != nullptr) _emptyLabel->setVisible(_itemCount < 1);
}

void PetPocketObject::setTableViewMove(bool move) {
    if (_table != nullptr) _table->setIsMove(move);
}

void PetPocketObject::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PetPocketObject::scrollViewDidZoom(ScrollViewPet* /*view*/) {}

ssize_t PetPocketObject::numberOfCellsInTableView(TableViewPet* /*table*/) { return _columnCount; }

engine::Size PetPocketObject::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    // The building width of 234 is also the column step in setChooseItemForIiid; if one changes
    // without the other, the tutorial hand points beside the card.
    return engine::Size(s(isBuildingList() ? 234 : 180), columnHeight());
}

// Fills a column from top to bottom before the next one starts: with four to a column, cell 2
// shows items 8 to 11. A reused cell is emptied first, or the cards of its former column would
// stay beneath the new ones.
engine::TableViewCell* PetPocketObject::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = engine::TableViewCell::create();
    } else {
        cell->removeAllChildren();
    }
    const float height = columnHeight();
    auto* column = engine::Node::create();
    column->setContentSize(engine::Size(s(226), height));
    column->setAnchorPoint(engine::Vec2::ZERO);
    // The tag lets tableCellTouched find the column again inside the touched cell.
    cell->addChild(column, 0, kColumnTag);
    const int perColumn = isBuildingList() ? 2 : 4;
    for (int k = 0; k < perColumn; ++k) {
        const ssize_t at = index * perColumn + k;
        // The last column may be short; with 9 items, cell 2 holds item 8 and stops at 9.
        if (at >= _items.size()) break;
        ZQUserItem* item = _items.at(at);
        if (isBuildingList()) {
            BuildButton* card = BuildButton::createBuild(item);
            if (card == nullptr) continue;
            const float h = card->getContentSize().height;
            card->setPosition(s(112), height - h / 2 - static_cast<float>(k) * (h + s(15)));
            const int iiid = item->getIiid();
            if ((guideRuns() && (iiid == 3116 || iiid == 3114)) || taskGuideAtBuildingStep()) card->setButtonType(1);
            card->setSwallowTouchbutton(false);
            card->isIgnoreMoved = false;
            card->setBack(item->getBack());
            card->addTouchEndedListener([this](engine::Ref* sender, TouchType) { postBuild(dynamic_cast<BuildButton*>(sender)); });
            if (item->getNew() == 1) card->createNewAir();
            // A building card is tagged with its index in the whole list, which postBuild uses
            // directly. The item buttons below are tagged with their slot in the column, 0 to 3,
            // and need the cell index added to become a list index.
            column->addChild(card, 1, static_cast<int>(at));
        } else {
            const ZQItemInfo* info = item->getItemInfo();
            PropsButton* button = PropsButton::createBuild(info->getIcon(), "", item->getValue());
            if (button == nullptr) continue;
            const float h = button->getContentSize().height;
            button->setPosition(s(82), height - h / 2 - static_cast<float>(k) * (h + s(14)));
            // The touch is passed on to the table as well: the button's listener merely stores the
            // slot, and the panel is opened from tableCellTouched.
            button->setSwallowTouchbutton(false);
            button->isIgnoreMoved = false;
            button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { saveTag(dynamic_cast<PropsButton*>(sender)); });
            if (item->getNew() == 1) button->createNewAir();
            column->addChild(button, 1, k);
        }
    }
    return cell;
}

// Only remembers which button and slot were touched. The slot alone does not name an item, so the
// list index is worked out in tableCellTouched, which knows the cell.
void PetPocketObject::saveTag(PropsButton* button) {
    if (button == nullptr) return;
    _selectionFlag = true;
    _selected = button;
    _selectedSlot = button->getTag();
}

void PetPocketObject::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    if (cell == nullptr) return;
    engine::Node* column = cell->getChildByTag(kColumnTag);
    // Building cards are left out here because postBuild handles them through their own listener.
    if (column == nullptr || !_selectionFlag || _selectedSlot == -1 || isBuildingList()) return;
    // Cell 2 with slot 3 gives item 2 * 4 + 3 = 11. The 4 must match the items per column used for
    // lists that are not buildings.
    const int index = static_cast<int>(cell->getIdx()) * 4 + _selectedSlot;
    // A second touch on the item opened last does not open it again; it restores the colour and
    // forgets the index, so that a third touch opens the panel once more.
    if (index == _lastOpened) {
        if (_selected != nullptr) _selected->setColor(kPlain);
        _lastOpened = -1;
        return;
    }
    // After a panel was closed by touch the stored slot is -2, which is no button's tag, so
    // nothing opens until saveTag stores a new slot.
    if (auto* button = dynamic_cast<PropsButton*>(column->getChildByTag(_selectedSlot))) {
        touchbutton(button, index);
        _lastOpened = index;
    }
}

// Brings both levels of badges up to date: changeButtonair recounts the filter buttons of this
// panel, and the notification makes PetPocket recount its current tab.
void PetPocketObject::acknowledge(ZQUserItem* item, engine::Node* button) {
    AirBubblesManager::getInstance()->runScript(3000, item->getIiid(), button);
    changeButtonair(categoryId(item));
    engine::NotificationCenter::getInstance()->postNotification("pocket_air_num");
}

// Opens the information panel beside the touched button and becomes its delegate, so that
// touchItemEnd hears how it ends. An index outside the list opens nothing.
void PetPocketObject::touchbutton(PropsButton* button, int index) {
    if (index < 0 || index >= _items.size()) return;
    ZQUserItem* item = _items.at(index);
    if (button->airNodeVisble()) {
        button->setAirState(false);
        acknowledge(item, button);
    }
    PocketInfo* panel = PocketInfo::createpohetinfo(item);
    if (panel == nullptr) return;
    if (_tab == kMaterialCategory) panel->addShowResearchButton();
    if (_tab == kBattleItemCategory) panel->showEquipButton();
    button->setColor(kOpened);

    // With a panel height of 400 a quarter is 100, and slots 0 to 3 give y = 400, 300, 100 and 0,
    // each plus its scaled margin. The upper two slots hang the panel down from y; the lower two
    // let it grow upwards.
    const int quarter = _panelHeight / 4;
    const float panelHeight = panel->getContentSize().height;
    float y = 0;
    bool top = true;
    switch (button->getTag()) {
        case 3: y = s(12), top = false; break;
        case 2: y = static_cast<float>(quarter) + s(26), top = false; break;
        case 1: y = static_cast<float>(quarter * 3) + s(40); break;
        default: y = static_cast<float>(quarter * 4) + s(56); break;
    }
    panel->setAnchorPoint(top ? engine::Vec2(0, 1) : engine::Vec2::ZERO);
    // A panel taller than the room below y would run out at the bottom. The sum comes to
    // panelHeight + s(4), which puts its lower edge at s(4).
    if (top && y < panelHeight) y += (panelHeight - y) + s(4);
    // The button sits in the column node and that in the cell, so the grandparent's x is the
    // column's place in the scrolled content.
    const float columnX = button->getParent() != nullptr && button->getParent()->getParent() != nullptr
                              ? button->getParent()->getParent()->getPositionX()
                              : 0;
    const float onScreen = columnX - std::fabs(_table->getContentOffset().x);
    // Opens to the right unless too little room is left there. With a scale of 1, a width of 960
    // and the column at 540 scrolled by 180, the column is at 360 on screen; 960 - 360 - 430 = 170
    // is below 256, so the panel goes left, to 540 - 262 = 278.
    const float x = visible().width - onScreen - s(430) < s(256) ? columnX - s(262) : columnX + s(176);
    panel->setPosition(x, y);
    panel->setDelegate(this);
    _table->addChild(panel, 12);
    _info = panel;
}

// Handles three endings: closed by touch clears the selection, a positive number updates the
// amount on the selected button, and anything else, a null value included, reads the list anew.
// The close code is tested first so that it is not taken for an amount.
void PetPocketObject::touchItemEnd(engine::Integer* value) {
    const int n = value != nullptr ? value->getValue() : 0;
    if (n == PocketInfo::kClosedByTouch) {
        _selectedSlot = -2;
        _selectionFlag = true;
        if (_selected != nullptr) _selected->setColor(kPlain);
        _selected = nullptr;
        _info = nullptr;
        return;
    }
    if (n > 0 && _selected != nullptr) {
        _selected->upuadanNum(n);
        return;
    }
    _info = nullptr;
    setList(sortedItems(_filter, _filter == _tab));
    recount();
    // Cleared before the reload, which removes the old buttons from their cells.
    _selected = nullptr;
    restart();
    if (_emptyLabel != nullptr) _emptyLabel->setVisible(_itemCount < 1);
}

// Hands a building over to whoever observes STORE_BUY_BUILDING and closes the pocket. A card that
// is not clickable, or whose item's getBack is false, does nothing.
void PetPocketObject::postBuild(BuildButton* button) {
    if (button == nullptr || !button->isFrontClickable() || !button->getItem()->getBack()) return;
    const int at = button->getTag();
    if (at < 0 || at >= _items.size()) return;
    ZQUserItem* item = _items.at(at);
    if (button->airNodeVisble()) {
        button->setAirState(false);
        acknowledge(item, button);
    }
    ItemManager* items = itemManager();
    // For such an item a sale dialog takes the place of the hand-over; the pocket stays open until
    // DialogBtnClick answers.
    if (items != nullptr && items->isShowGemTree(item)) {
        ButtonType show;
        show.caption = text("TXT_SHOW_ME");
        show.buttonColor = kGreen;
        CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BASE_BIG_SALE"),
                                                    text("TXT_GEMS_TREE_SALE_CONTENT"), 1, &show, nullptr);
        if (dialog == nullptr) return;
        dialog->delegate = this;
        dialog->addAtSceneCenter(true, true);
        return;
    }
    engine::NotificationCenter::getInstance()->postNotification("STORE_BUY_BUILDING", item);
    // Comes last because removing the window can destroy this panel too; nothing after it may use
    // a member or the item.
    if (BaseWindow* pocket = WindowManager::getInstance()->getWindowByTag(PetPocket::kTag)) pocket->removeWindowFromParent();
}

// Each button of the dialog leads to the shop, as neither the button nor the touch type is looked
// at. The shop is created after all windows are closed, or it would be closed with them. Closing
// them can also destroy this panel, so no member is used afterwards.
void PetPocketObject::DialogBtnClick(CommonDialog* dialog, BaseButton* /*button*/, TouchType /*type*/) {
    if (dialog != nullptr) dialog->removeWindowFromParent();
    WindowManager::getInstance()->closeAllWindow();
    if (ShopLayer* shop = ShopLayer::createShopLayer(1008, 0, 9, false)) shop->addAtSceneCenter(true, true);
}

// Counts entries, not amounts: a new item held 20 times adds 1, and one with a value of 0 adds
// nothing. Types below the category are included, so a tab's number covers its filters.
int PetPocketObject::newCount(int category) {
    ItemManager* items = itemManager();
    if (items == nullptr) return 0;
    int n = 0;
    for (const ZQUserItem* item : items->getUserItemForItid(category, true)) {
        if (item != nullptr && item->getValue() > 0 && item->getNew() > 0) ++n;
    }
    return n;
}

void PetPocketObject::changeAirNum(ButtonNormal* button, int category) {
    if (button != nullptr) button->setNumber(newCount(category));
    // The front button stands for the whole tab, so its number can change whenever that of one
    // type does; it is recounted with each call, even when the button passed is null.
    if (!_subButtons.empty()) _subButtons.front()->setNumber(newCount(_subButtons.front()->getTag()));
}

// Refreshes the active filter and the given type. When both are the same button it is merely
// counted twice, and a category without a button leaves just the first refresh.
void PetPocketObject::changeButtonair(int category) {
    for (ButtonNormal* b : _subButtons) {
        if (b->getTag() == _filter) changeAirNum(b, _filter);
    }
    for (ButtonNormal* b : _subButtons) {
        if (b->getTag() == category) changeAirNum(b, category);
    }
}

void PetPocketObject::touchInfoChangeAir(engine::Ref* category) {
    if (auto* n = dynamic_cast<engine::Integer*>(category)) changeButtonair(n->getValue());
}

// Points the tutorial hand at the building with this id and locks the list. The search runs only
// if the first root category is the building one; if it is skipped or finds nothing, k stays 0 and
// the hand points at the first card.
void PetPocketObject::setChooseItemForIiid(int iiid) {
    int k = 0;
    ItemManager* items = itemManager();
    const std::vector<ZQItemType*> roots = items != nullptr ? items->getAllItemTypeVector() : std::vector<ZQItemType*>();
    if (!roots.empty() && roots.front() != nullptr && roots.front()->getItid() == kBuildingCategory) {
        for (ssize_t i = 0; i < _items.size(); ++i) {
            if (_items.at(i)->getIiid() == iiid) {
                k = static_cast<int>(i);
                break;
            }
        }
    }
    // Undoes the building layout of two to a column: item 5 is in column 2, slot 1, the lower
    // card.
    const int column = k / 2;
    const int slot = k % 2;
    const engine::Size card(s(224), (visible().height - s(180)) / 2);
    const float height = columnHeight();
    // The hand and the shield are placed in the running scene, so the panel's world position is
    // added. The scroll offset is not part of the sum, which means the points fit a list standing
    // at its start.
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2::ZERO);
    const float e = static_cast<float>(static_cast<int>(s(50)));
    const float step = static_cast<float>(column) * s(234);
    engine::Vec2 hand(step + card.width + origin.x, 0);
    engine::Vec2 shield(step + card.width / 2 + origin.x + s(12), 0);
    if (slot == 1) {
        hand.y = height / 2 - e + origin.y;
        shield.y = height / 2 - card.height / 2 + origin.y + s(8);
    } else {
        hand.y = height / 2 + card.height + origin.y - e;
        shield.y = height / 2 + card.height / 2 + origin.y + s(20);
    }
    ArrowsSprite::getInstance()->showArrowsSpritePoint(engine::Director::getInstance()->getRunningScene(), hand, 1, false,
                                                       card, shield);
    // A drag would now move the card away from the hand, so the list is held still.
    setTableViewMove(false);
}

// --- the window -----------------------------------------------------------------------

PetPocket* PetPocket::createPocket() {
    // A failed window is given up with release, which drops the one reference made by new; a good
    // one is handed to the autorelease pool.
    auto* window = new PetPocket();
    if (!window->initWithsize()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetPocket::~PetPocket() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

std::vector<ZQUserItem*> PetPocket::itemsOf(int itid) const { return sortedItems(itid, true); }

// Builds the tab column, then the item panel for the first tab. A window without content or
// without an item panel counts as failed, while a missing separator does not.
bool PetPocket::initWithsize() {
    if (!initFullWindow(text("TXT_BASE_MY_POCKET").c_str(), true) || getContent() == nullptr) return false;
    setName(kName);
    setTag(kTag);
    ItemManager* items = itemManager();
    if (items != nullptr) _roots = items->getAllItemTypeVector();
    const float contentHeight = getContent()->getContentSize().height;

    auto* column = engine::Node::create();
    column->setContentSize(ScaleFactor::getIphoneIpadSize(166, 500));
    column->setAnchorPoint(engine::Vec2(0, 1));
    column->setPosition(0, contentHeight - s(60));
    getContent()->addChild(column, 12);
    const engine::Size tabSize = ScDataManager::getInstance()->getButtonSize_166X64();
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        const ZQItemType* root = _roots[i];
        if (root == nullptr) continue;
        ButtonNormal* tab = ButtonNormal::create(DataDef::ButtonShapeTrape, tabSize, _tabs.empty() ? kGreen : kBlue,
                                                 text(root->getName()), -1);
        if (tab == nullptr) continue;
        // Placed by the number of tabs made so far, not by the root's index, so a root that is
        // skipped leaves no gap.
        tab->setPosition(s(90), column->getContentSize().height - tabSize.height / 2 -
                                    static_cast<float>(_tabs.size()) * (tabSize.height + s(12)));
        tab->setNumber(PetPocketObject::newCount(root->getItid()));
        tab->setTag(root->getItid());
        tab->setSwallowTouchbutton(true);
        tab->addTouchEndedListener([this](engine::Ref* sender, TouchType) { buttoncalback(dynamic_cast<ButtonNormal*>(sender)); });
        column->addChild(tab);
        // The first tab that could be made, also the green one, becomes the current tab; the item
        // panel below is created from this value, so the loop has to run before it.
        if (_tabs.empty()) _currentTab = root->getItid();
        _tabs.push_back(tab);
    }
    // Without its frame the separator is left out.
    engine::Sprite* separator = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kSeparator) != nullptr
                                    ? engine::Sprite::createWithSpriteFrameName(kSeparator)
                                    : nullptr;
    if (separator != nullptr) {
        ScaleFactor::setScaleNumber(separator, s(4), contentHeight - s(58));
        separator->setAnchorPoint(engine::Vec2(0, 1));
        separator->setPosition(s(186), contentHeight - s(61));
        getContent()->addChild(separator);
    }
    _object = PetPocketObject::createObject(itemsOf(_currentTab), _currentTab);
    if (_object == nullptr) return false;
    _object->setAnchorPoint(engine::Vec2::ZERO);
    _object->setPosition(s(200), s(3));
    getContent()->addChild(_object, 12);
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetPocket::chooseItem), "NOVICE_POCKER_CURSOR_BUILD", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetPocket::changeAirNum), "pocket_air_num", nullptr);
    return true;
}

// Touching the open tab again keeps its list, filter and scroll position; a different tab reloads
// the panel with that tab's items and all types below it.
void PetPocket::buttoncalback(ButtonNormal* sender) {
    if (sender == nullptr) return;
    recolour(_tabs, sender);
    if (sender->getTag() == _currentTab) return;
    _currentTab = sender->getTag();
    if (_object != nullptr) _object->updateTableiew(itemsOf(_currentTab), _currentTab);
}

// The notification carries no category; the current tab is enough, since the item just
// acknowledged was touched in that tab's list.
void PetPocket::changeAirNum(engine::Ref* /*sender*/) {
    for (ButtonNormal* tab : _tabs) {
        if (tab->getTag() == _currentTab) tab->setNumber(PetPocketObject::newCount(_currentTab));
    }
}

// Expects the building's id as a boxed integer; null or another type is ignored.
void PetPocket::chooseItem(engine::Ref* iiid) {
    auto* n = dynamic_cast<engine::Integer*>(iiid);
    if (n != nullptr && _object != nullptr) _object->setChooseItemForIiid(n->getValue());
}

// Resumes at most one tutorial, in the order guide, task, novice; each return keeps two scripts
// from running over each other. A guide or task that is running at some other step does not stop
// the search, so the next one is still tried.
void PetPocket::onEnter() {
    BaseWindow::onEnter();
    if (myAccount == nullptr) return;
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    if (guide != nullptr && guide->isRunScript()) {
        const int step = guide->getScriptValue();
        if (step == 1020070 || step == 1040020) {
            guide->runScript(step);
            return;
        }
    }
    ScriptManager* task = myAccount->getPScriptManager();
    if (task != nullptr && task->isRunScript()) {
        const int step = task->getScriptCount();
        if (step == 91011 || step == 97000) {
            task->runScript(step);
            return;
        }
    }
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    if (novice == nullptr) return;
    // Picks the novice script by the account's progress value, for example 12 runs 101210. A value
    // not listed here starts nothing when the window opens.
    switch (myAccount->getNewuser()) {
        case 3: novice->runScript(100040); break;
        case 12: novice->runScript(101210); break;
        case 15: novice->runScript(101410); break;
        case 107: novice->runScript(101710); break;
        case 104: novice->runScript(102080); break;
        case 113: novice->runScript(200310); break;
        default: break;
    }
}
