// PartnerItem: building the chooser, its tabs, cells, choices and the confirmation.
#include "Features/PetCare/PartnerItem.h"

#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/PropsButton.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiShorthands.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout, in reference units, measured in the content layer.
constexpr float kTabsTop = 40;
constexpr float kTabStep = 146;
constexpr float kSideMargin = 20;
const engine::Size kCellSize(184, 150);
const engine::Size kCellButtonSize(170, 140);
constexpr float kTableTop = 80;
const engine::Size kOkSize(168, 65);
constexpr float kOkRise = 50;
constexpr float kIntroRise = 170;
constexpr float kIntroMargin = 24;
constexpr float kNoneFontSize = 20;
constexpr float kIntroFontSize = 17;

const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kTextGrey(102, 102, 102);
const engine::Color3B kPlain(195, 230, 226);
const engine::Color3B kChosenCell(248, 230, 196);
const engine::Color3B kOrange(242, 146, 40);

// Null while no account is loaded; both users then carry on with an empty list and the single
// "all" tab.
ItemManager* itemManager() { return myAccount != nullptr ? myAccount->getItemManager() : nullptr; }

// Null for a null cell, and for a cell that holds no button under the tag.
PropsButton* buttonOf(const engine::TableViewCell* cell) {
    return cell != nullptr ? dynamic_cast<PropsButton*>(cell->getChildByTag(PartnerItem::kCellButtonTag)) : nullptr;
}
LabelEx* wrapped(const std::string& content, float width, float size) {
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), content,
                                               engine::TextHAlignment::CENTER, static_cast<int>(width), engine::Vec2::ZERO);
    if (label == nullptr) return nullptr;
    label->setFontSize(size);
    label->setColor(kTextGrey);
    return label;
}

}  // namespace

// The release on failure gives up the reference from new, which destroys the half-built window;
// its destructor copes with a team that was not yet set.
PartnerItem* PartnerItem::createItem(ZQPetPartner* team) {
    auto* window = new PartnerItem();
    if (!window->initWithItem(team)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PartnerItem::~PartnerItem() {
    if (_team != nullptr) _team->release();
}

bool PartnerItem::initWithItem(ZQPetPartner* team) {
    // The content layer is checked here once; the building and intro code below uses getContent()
    // without testing it again.
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_CHOOSE_BATTLE_ITEM").c_str(), true) || getContent() == nullptr) {
        return false;
    }
    _team = team;
    if (_team != nullptr) _team->retain();
    // Both ids start as the team's own item, or 0 without a team, so the first table load already
    // highlights that item if it is in the list.
    _sendIiid = _selectedIiid = _team != nullptr ? _team->getItem1() : 0;
    // Must come before createInfoButton(), which loads the table from _items and decides from them
    // whether OK is visible.
    fillList(kBattleItemType);
    createInfoButton();
    const engine::Size area = getContent()->getContentSize();
    _noneLabel = wrapped(text("TXT_BATTLE_ITEMS_NONE_TIPS"), area.width - s(kIntroMargin), kNoneFontSize);
    if (_noneLabel != nullptr) {
        _noneLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _noneLabel->setPosition(area.width / 2, area.height / 2);
        _noneLabel->setVisible(_items.empty());
        getContent()->addChild(_noneLabel);
    }
    return true;
}

void PartnerItem::fillList(int type) {
    std::vector<ZQUserItem*> list;
    if (ItemManager* items = itemManager()) {
        // The flag is true for the root type 3003, used by the first tab, and false when a child
        // type's tab asks for its own items.
        list = items->getUserItemForItid(type, type == kBattleItemType);
        items->setItemSort(list);
    }
    // Replaces the list without touching the table; after a tab change the caller has to reload
    // it, since the cells still show the old rows.
    _items.clear();
    for (ZQUserItem* item : list) {
        if (item != nullptr) _items.pushBack(item);
    }
}

void PartnerItem::createInfoButton() {
    const engine::Size area = getContent()->getContentSize();
    const engine::Size tabSize = ScDataManager::getInstance()->getButtonSize_138X47();
    auto* strip = ScrollViewPet::create(engine::Size(area.width - 2 * s(kSideMargin), tabSize.height));
    if (strip != nullptr) {
        strip->setDirection(ScrollViewPet::kDirectionHorizontal);
        strip->setPosition(s(kSideMargin), area.height - s(kTabsTop) - tabSize.height / 2);
        getContent()->addChild(strip);
    }
    // The tag carries the item type id, which touchInfo() hands to fillList(), so the tag is the
    // tab's whole link to its contents.
    const auto addTab = [&](const std::string& caption, int tag, const engine::Color3B& colour) {
        ButtonNormal* tab = ButtonNormal::create(DataDef::ButtonShapeTrape, tabSize, colour, caption, -1);
        if (tab == nullptr) return;
        tab->setTag(tag);
        tab->isIgnoreMoved = false;
        // _tabs does not hold the new tab yet, so its size is this tab's index: the first is
        // centred at half a tab width, the third 2 * 146 = 292 units further right.
        tab->setPosition(tabSize.width / 2 + s(kTabStep) * static_cast<float>(_tabs.size()), tabSize.height / 2);
        tab->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchInfo(dynamic_cast<ButtonNormal*>(sender)); });
        // Without the strip the tabs go straight into the content layer, where they still work but
        // do not scroll.
        if (strip != nullptr) {
            strip->addChild(tab);
        } else {
            getContent()->addChild(tab);
        }
        _tabs.push_back(tab);
    };
    addTab(text("TXT_BASE_ALL"), kBattleItemType, kGreen);
    if (ItemManager* items = itemManager()) {
        for (const ZQItemType* type : items->getItemTypeVector(kBattleItemType)) {
            if (type != nullptr) addTab(text(type->getName()), type->getItid(), kBlue);
        }
    }
    if (strip != nullptr) {
        // One step per tab, so four tabs make the scrollable width 4 * 146 = 584 units.
        strip->setContentSize(engine::Size(s(kTabStep) * static_cast<float>(_tabs.size()), tabSize.height));
    }

    const engine::Size tableSize(area.width - 2 * s(kSideMargin), s(kCellSize.height));
    _table = TableViewPet::create(this, tableSize, ScrollViewPet::kDirectionHorizontal);
    if (_table != nullptr) {
        _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _table->setTableDelegate(this);
        _table->setPosition(s(kSideMargin), area.height - s(kTableTop) - tableSize.height - tabSize.height);
        getContent()->addChild(_table);
        // Fills the visible cells at once through tableCellAtIndex(), which may already create the
        // description label for the team's item.
        _table->reloadData();
    }

    _okButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(kOkSize), kGrey,
                                     text("TXT_BASE_OK"), -1);
    if (_okButton != nullptr) {
        _okButton->setPosition(area.width / 2, s(kOkRise));
        // An empty list hides OK altogether and leaves the "none" label in its place; grey is for
        // a list in which nothing is chosen.
        _okButton->setVisible(!_items.empty());
        _okButton->addTouchEndedListener([this](engine::Ref*, TouchType) { touchOK(); });
        getContent()->addChild(_okButton);
    }
    // Comes last because it colours the OK button made above. It looks at the team's item id and
    // not at the list: with item 15 on the team, OK is blue and a press sends 15 even if the
    // player picks nothing.
    setChosen(_team != nullptr && _team->getItem1() > 0);
}

// Changes the flag and the colour together. The button stays pressable when grey, because
// touchOK() answers such a press with a notice.
void PartnerItem::setChosen(bool chosen) {
    _chosen = chosen;
    if (_okButton != nullptr) _okButton->setColor(chosen ? kBlue : kGrey);
}

void PartnerItem::showIntro(const ZQUserItem* item) {
    const ZQItemInfo* info = item != nullptr ? item->getItemInfo() : nullptr;
    const std::string intro = info != nullptr ? text(info->getIntro()) : std::string();
    // The label is made on first use and reused afterwards; if it can't be made, nothing is shown
    // and the next call tries again.
    if (_introLabel == nullptr) {
        const engine::Size area = getContent()->getContentSize();
        _introLabel = wrapped(intro, area.width - s(kIntroMargin), kIntroFontSize);
        if (_introLabel == nullptr) return;
        _introLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        getContent()->addChild(_introLabel);
    }
    _introLabel->setString(intro);
    // The label is anchored at its centre, so adding half its scaled height keeps the lower edge
    // at 170 units and lets longer texts grow upwards. The text must be set first, because the
    // height depends on it. At scale 1 a text 60 high is centred at 200.
    _introLabel->setPosition(getContent()->getContentSize().width / 2,
                             s(kIntroRise) + _introLabel->getContentSize().height * _introLabel->getScaleY() / 2);
    _introLabel->setVisible(true);
}

// --- cells --------------------------------------------------------------------------------

void PartnerItem::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PartnerItem::scrollViewDidZoom(ScrollViewPet* /*view*/) {}
// Choosing goes through the listener on the button inside the cell, so a touch on the cell itself
// does nothing.
void PartnerItem::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) {}

engine::Size PartnerItem::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return ScaleFactor::getIphoneIpadSize(kCellSize);
}

ssize_t PartnerItem::numberOfCellsInTableView(TableViewPet* /*table*/) { return _items.size(); }

// Null is accepted because touchButton() passes _selectedCell, which is null when the chosen item
// has no cell on screen.
void PartnerItem::highlight(PropsButton* button, bool on) {
    if (button == nullptr) return;
    button->setColor(on ? kChosenCell : kPlain);
    button->createImage(on);
}

engine::TableViewCell* PartnerItem::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= _items.size()) return nullptr;
    const ZQUserItem* item = _items.at(index);
    const ZQItemInfo* info = item->getItemInfo();
    const std::string picture = info != nullptr ? info->getIcon() : std::string();
    const std::string caption = info != nullptr ? text(info->getName()) : std::string();
    engine::TableViewCell* cell = table->dequeueCell();
    PropsButton* button = buttonOf(cell);
    // A recycled cell keeps its button and listener, so just the contents are replaced; adding the
    // listener again would make one press count twice.
    if (button != nullptr) {
        button->updateButton(picture, caption, item->getValue());
    } else {
        if (cell == nullptr) cell = engine::TableViewCell::create();
        button = PropsButton::createBuild(picture, caption, item->getValue(), ScaleFactor::getIphoneIpadSize(kCellButtonSize));
        // The cell goes back without a button. When it is reused, buttonOf() finds none and the
        // creation is tried again.
        if (button == nullptr) return cell;
        // The button lets the touch through, so a drag that begins on an item can still reach the
        // table and scroll it.
        button->setSwallowTouchbutton(false);
        button->isIgnoreMoved = false;
        // Centres the button in the cell: 170 by 140 inside 184 by 150 leaves 7 units at the sides
        // and 5 above and below.
        button->setPosition((s(kCellSize.width) - button->getContentSize().width) / 2,
                            (s(kCellSize.height) - button->getContentSize().height) / 2);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchButton(dynamic_cast<PropsButton*>(sender)); });
        cell->addChild(button, 0, kCellButtonTag);
        button->setColor(kPlain);
    }
    // Has to be set on reuse too, since touchButton() finds the item through this index and a
    // recycled button last stood for another row.
    button->setButtonIndex(static_cast<int>(index));
    // Compared by item id, not by row, so the choice survives scrolling, reloading and a change of
    // tab.
    const bool selected = item->getIiid() == _selectedIiid;
    highlight(button, selected);
    if (selected) {
        _selectedCell = button;
        showIntro(item);
    }
    return cell;
}

void PartnerItem::tableCellWillRecycle(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    // The cell is about to show another item. Keeping the pointer would let the next choice
    // repaint a button that no longer stands for the old one.
    if (buttonOf(cell) == _selectedCell) _selectedCell = nullptr;
}

// Null for a row that is scrolled out of view, as it has no cell.
PropsButton* PartnerItem::buttonAt(ssize_t index) const {
    return _table != nullptr ? buttonOf(_table->cellAtIndex(index)) : nullptr;
}

// --- choices ------------------------------------------------------------------------------

void PartnerItem::touchInfo(ButtonNormal* tab) {
    if (tab == nullptr) return;
    for (ButtonNormal* t : _tabs) t->setColor(t == tab ? kGreen : kBlue);
    fillList(tab->getTag());
    // Cleared before the reload, because the reload sets it again when the chosen item's cell is
    // built; clearing it afterwards would lose that button.
    _selectedCell = nullptr;
    if (_table != nullptr) _table->reloadData();
    if (_introLabel != nullptr) _introLabel->setVisible(false);
    const bool empty = _items.empty();
    if (_noneLabel != nullptr) _noneLabel->setVisible(empty);
    if (_okButton != nullptr) _okButton->setVisible(!empty);
    // Resets the flag but keeps both ids. An item chosen under the first tab makes OK grey in a
    // tab without it, and blue again on return.
    setChosen(false);
    if (empty) return;
    // Searches the data rather than the cells, since the chosen item may lie off screen, where no
    // cell was built to show its description.
    for (const ZQUserItem* item : _items) {
        if (item->getIiid() != _selectedIiid) continue;
        setChosen(true);
        showIntro(item);
        break;
    }
}

void PartnerItem::touchButton(PropsButton* button) {
    if (button == nullptr) return;
    const int index = button->getButtonIndex();
    if (index < 0 || index >= _items.size()) return;
    // The old button is cleared before the new one is marked. When the chosen item is pressed
    // again both are the same button, and the other order would leave it unmarked.
    highlight(_selectedCell, false);
    highlight(button, true);
    const ZQUserItem* item = _items.at(index);
    // The ids move together: one decides which cell is highlighted, the other is what OK sends.
    _selectedIiid = _sendIiid = item->getIiid();
    showIntro(item);
    _selectedCell = button;
    if (!_chosen) setChosen(true);
}

void PartnerItem::touchOK() {
    // Nothing is sent and the window stays open, so the player can still choose.
    if (!_chosen) {
        toast(text("TXT_BATTLE_ITEMS_NO_CHOOSE_TIPS"), kOrange);
        return;
    }
    OperationSceneServerLogic::requestChangeBattleItem(_sendIiid);
    // Comes last, because leaving the parent may destroy the window; the reply is not waited for.
    removeWindowFromParent();
}
