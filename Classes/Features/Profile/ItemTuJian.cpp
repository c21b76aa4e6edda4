// ItemTuJian: the item catalogue by category, its grid of item cards and the detail panel with its search or research.
#include "Features/Profile/ItemTuJian.h"

#include <algorithm>
#include <cmath>

#include "Features/Profile/TuJianParts.h"
#include "Foundation/ScDataManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/ButtonNormal.h"
#include "UI/ItemButton.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using tujian::s;

namespace {

// Shows the item catalogue as a column of root categories, a panel with a sub-category row and a
// table of cards, and a detail panel opened beside a tapped card. A root click makes PetItemObject
// fetch the category again, rebuild its row and reload the table, while a sub-category click only
// filters the list already fetched. The table asks back for _rows and _shown, so both must be set
// before a reload. Button listeners find their owner from the sender instead of capturing it. From
// the detail panel the player goes on to a map search or to the research that yields the item.
constexpr int kBuildingCategory = 3005;
// Stands for "all" both as a category and as a button tag, so it must differ from every real type
// id.
constexpr int kAllTag = -1;
constexpr int kResourceMode = 1000;
constexpr int kItemMode = 3000;
const engine::Color3B kLockedColor(242, 146, 40);

// Layout, in reference units.
constexpr float kSeparatorRight = 156;
constexpr int kPanelZ = 12;
constexpr float kSubRowDrop = 82;
constexpr float kSubFirstGap = 9;
constexpr float kSubGap = 4;
constexpr float kViewWidth = 708;
constexpr float kViewX = 14;
constexpr float kViewY = 2;
constexpr int kTableZ = 2;
constexpr float kRowWidth = 724;
constexpr float kRowHeight = 120;
constexpr float kCardGap = 16;
constexpr float kCardY = 60;
constexpr float kInfoTextWidth = 230;
constexpr float kInfoExtra = 170;
constexpr float kLayerWidth = 262;
constexpr float kNameDrop = 20;
constexpr float kIntroX = 16;
constexpr float kIntroGap = 12;
constexpr float kUseX = 20;
constexpr float kUseGap = 16;
constexpr float kFirstEffectDrop = 40;
constexpr float kEffectGap = 12;
constexpr float kThirdEffectRise = 20;
constexpr float kSecondLineDrop = 68;
constexpr float kActionX = 128;
constexpr float kActionY = 42;

ItemManager* items() { return myAccount != nullptr ? myAccount->getItemManager() : nullptr; }

// The all tag takes the list without buildings, any other value the items of that type. Without an
// account the list is empty, which gives a table of no rows.
std::vector<ZQItemInfo*> itemsOf(int category) {
    ItemManager* m = items();
    if (m == nullptr) return {};
    return category == kAllTag ? m->getAllItemNotHaveBuiding() : m->getItemForItid(category);
}

// Holds only for a node anchored at its top edge, as the name and the intro are: at y 300 with a
// height of 40 the bottom is 260.
float bottomOf(const engine::Node* n) { return n->getPositionY() - n->getBoundingBox().size.height; }

}  // namespace

// --- detail panel ------------------------------------------------------------------------

ItemInfo* ItemInfo::createInfo(ZQItemInfo* item) {
    // The new object holds one reference. Failure releases it; success leaves it to the
    // autorelease pool, so the caller has to add the panel to a parent to keep it.
    auto* info = new ItemInfo();
    if (!info->init() || !info->initWithinfo(item)) {
        info->release();
        return nullptr;
    }
    info->autorelease();
    return info;
}

bool ItemInfo::initWithinfo(ZQItemInfo* item) {
    if (item == nullptr) return false;
    _item = item;
    engine::Label* name = tujian::label(tujian::text(item->getName()), 18, engine::Color3B::WHITE, kInfoTextWidth);
    engine::Label* intro = tujian::label(tujian::text(item->getIntro()), 17, engine::Color3B(61, 146, 173), kInfoTextWidth);
    if (name == nullptr || intro == nullptr) return false;
    // The texts wrap at a fixed width, so the panel grows with them; the fixed extra leaves room
    // for the effects and the button. At scale 1, texts 20 and 60 high give 250.
    const float height =
        name->getBoundingBox().size.height + intro->getBoundingBox().size.height + s(kInfoExtra);
    _panel = UiUtil::createShadowBg(engine::Color3B(241, 206, 141), engine::Size(s(kWidth), height), 0, s(8), s(8), s(8),
                                    s(8), s(4), true);
    if (_panel == nullptr) return false;
    setContentSize(engine::Size(s(kWidth), height));
    addChild(_panel);
    // Must follow setContentSize, whose height it reads, and come before the action button, which
    // is added to the layer it creates.
    addCloser();

    name->setAlignment(engine::TextHAlignment::CENTER);
    name->setAnchorPoint(engine::Vec2(0.5f, 1));
    name->setPosition(s(kWidth) / 2, height - s(kNameDrop));
    addChild(name);
    intro->setAnchorPoint(engine::Vec2(0, 1));
    intro->setPosition(s(kIntroX), bottomOf(name) - s(kIntroGap));
    addChild(intro);
    createTile(bottomOf(intro));

    // An item without a sell price gets no action button.
    if (item->getSellprice() > 0) {
        ItemManager* m = items();
        const bool material = m != nullptr && m->isMaterialForItie(item->getItid());
        _actionButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape,
                                             ScDataManager::getInstance()->getButtonSize_138X47(), tujian::kNormalColor,
                                             tujian::text(material ? "TXT_BASE_SEARCH" : "TXT_BASE_RESEARCH"), -1);
        if (_actionButton != nullptr) {
            _actionButton->setPosition(s(kActionX), s(kActionY));
            // The kind is captured by value, so the click does what the button's text says: search
            // for a material, research for anything else.
            _actionButton->addTouchEndedListener([material](engine::Ref* sender, TouchType type) {
                if (type != TouchReleased) return;
                ItemInfo* owner = tujian::ownerOf<ItemInfo>(sender);
                if (owner == nullptr) return;
                if (material) {
                    owner->touchSearchButton();
                } else {
                    owner->touchResearchButton();
                }
            });
            _buttonLayer->addChild(_actionButton);
        }
    }
    return true;
}

void ItemInfo::addCloser() {
    // Any touch that begins outside the panel closes it and goes on to whatever lies there.
    auto* closer = engine::EventListenerTouchOneByOne::create();
    closer->setSwallowTouches(false);
    closer->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Removal drops the parent's reference while this lambda is still running on the panel.
        // The retain keeps the object alive, and the autorelease puts its end off until after the
        // callback.
        retain();
        removeAllChildren();
        removeFromParent();
        autorelease();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(closer, this);

    _buttonLayer = engine::Node::create();
    _buttonLayer->setContentSize(engine::Size(s(kLayerWidth), getContentSize().height));
    addChild(_buttonLayer, 1);
    // The button layer lies above the panel in the scene graph, so this listener is asked before
    // the closer. By swallowing touches inside the layer it keeps them from closing the panel; the
    // action button, a child of the layer, comes earlier still.
    auto* keeper = engine::EventListenerTouchOneByOne::create();
    keeper->setSwallowTouches(true);
    engine::Node* layer = _buttonLayer;
    keeper->onTouchBegan = [layer](engine::Touch* touch, engine::Event*) {
        // The touch is converted to the layer's own space, so the rectangle starts at 0, 0
        // wherever the panel stands.
        const engine::Size size = layer->getContentSize();
        return engine::Rect(0, 0, size.width, size.height).containsPoint(layer->convertTouchToNodeSpace(touch));
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keeper, _buttonLayer);
}

void ItemInfo::createTile(float introBottom) {
    // Only a heading for the effects; it is hidden at the end when none of the three could be
    // shown.
    auto* use = tujian::label(tujian::text("TXT_BASE_USE") + ":", 17, engine::Color3B(102, 102, 102));
    if (use == nullptr) return;
    use->setAnchorPoint(engine::Vec2(0, 1));
    use->setPosition(s(kUseX), introBottom - s(kUseGap));
    addChild(use);
    _useLabel = use;

    ItemManager* m = items();
    // Each effect is a mode, an id and an amount. The mode decides whether the id names a resource
    // or another item, and so where the picture comes from.
    const struct {
        int mode, id, amount;
    } effects[] = {{_item->getValue1mode(), _item->getValue1id(), _item->getValue1()},
                   {_item->getValue2mode(), _item->getValue2id(), _item->getValue2()},
                   {_item->getValue3mode(), _item->getValue3id(), _item->getValue3()}};
    const engine::Vec2 first(use->getPositionX(), use->getPositionY() - s(kFirstEffectDrop));
    bool valueOneShown = false;
    for (int k = 0; k < 3; ++k) {
        const auto& e = effects[k];
        std::string picture;
        if (e.mode == kResourceMode) {
            picture = UiUtil::getResourceIconForId(e.id);
        } else if (e.mode == kItemMode) {
            const ZQItemInfo* given = m != nullptr ? m->getItemInfoForIiid(e.id) : nullptr;
            if (given != nullptr) picture = given->getIcon();
        }
        if (picture.empty()) continue;  // unknown mode or a missing row: no label
        engine::Node* amount = UiUtil::createGemsLable(picture, e.amount, true);
        if (amount == nullptr) continue;
        // The place depends on what was shown before. The second goes right of the first, or takes
        // its place if the first is missing. The third goes a little above the first place after
        // one shown effect, or on a line of its own after two. At scale 1 with the heading at y
        // 200, the first is at 160 and the third at 180 or 132.
        engine::Vec2 at = first;
        if (!_effects.empty()) {
            if (k == 1 && valueOneShown) {
                at = first + engine::Vec2(_effects.front()->getContentSize().width + s(kEffectGap), 0);
            } else if (k == 2 && _effects.size() == 1) {
                at = first + engine::Vec2(0, s(kThirdEffectRise));
            } else if (k == 2) {
                at = engine::Vec2(use->getPositionX(), use->getPositionY() - s(kSecondLineDrop));
            }
        }
        if (k == 0) valueOneShown = true;
        amount->setPosition(at);
        addChild(amount);
        _effects.push_back(amount);
    }
    use->setVisible(!_effects.empty());
}

void ItemInfo::touchSearchButton() {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    const ZQUserGameFunction* kingdom =
        functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_KINGDOM") : nullptr;
    // Only a record with a state other than 0 counts as locked; a player without the record gets
    // through to the search.
    if (kingdom != nullptr && kingdom->getState() != 0) {
        toastKey("TXT_FUNCTION_KINGDOM_LOCKED", kLockedColor);
        return;
    }
    // Only announces the item's id; showing the map is left to whoever observes the notification.
    engine::NotificationCenter::getInstance()->postNotification("ITEM_MAP_SHOW", engine::Integer::create(_item->getIiid()));
}

void ItemInfo::touchResearchButton() {
    ResearchManager* research = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    if (research != nullptr) {
        // Looks for the player's research record whose level yields this item as its first
        // product. The first match wins; with none, the player is told that the research is
        // locked.
        for (ZQResearchInfoLevel* record : research->getResearchInfoLevelVector()) {
            const ZQResearchLevel* level = record != nullptr ? record->getResearchLevel() : nullptr;
            if (level == nullptr || level->getGet1id() != _item->getIiid()) continue;
            // Closing the windows takes this panel with them: nothing of it is read afterwards.
            const int riid = record->getRiid();
            WindowManager::getInstance()->closeAllWindow();
            if (ScriptManager* script = myAccount->getPScriptManager()) script->researchFinish(riid);
            return;
        }
    }
    toastKey("TXT_LOCKED_RESEARCH_ITEM", kLockedColor);
}

// --- item grid ---------------------------------------------------------------------------

PetItemObject* PetItemObject::createObject(int category, const engine::Size& size) {
    auto* panel = new PetItemObject();
    // With an alpha of 0 the colour is invisible; the layer gives the grid its size and parent.
    if (!panel->initWithColor(engine::Color4B(12, 123, 125, 0), size.width, size.height) ||
        !panel->initwithobject(category, size)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool PetItemObject::initwithobject(int category, const engine::Size& /*size*/) {
    // The order matters: the sub-category row reads the category set here, and the table asks for
    // the row count as soon as it is reloaded.
    loadCategory(category);
    infobutton();
    _table = TableViewPet::create(this, engine::Size(s(kViewWidth), s(kViewHeight)), ScrollViewPet::kDirectionVertical);
    if (_table == nullptr) return false;
    _table->setPosition(s(kViewX), s(kViewY));
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    // Set before the first reload, so the table already has its delegate when it lays out the
    // cells.
    _table->setTableDelegate(this);
    addChild(_table, kTableZ);
    _table->reloadData();
    return true;
}

void PetItemObject::loadCategory(int category) {
    _category = category;
    _categoryItems = itemsOf(category);
    // Two lists are kept: _categoryItems stays whole, so the all button can restore it without
    // asking the manager again, while _shown is what the table displays.
    _shown = _categoryItems;
    // Rounds up, so a partly filled last row counts: 7 items at 3 a row give (7 + 2) / 3 = 3 rows,
    // and an empty list gives 0.
    _rows = static_cast<int>((_shown.size() + kPerRow - 1) / kPerRow);
}

// Rebuilds the row from nothing: the old buttons leave the scene before their pointers are
// cleared, and the all button comes first in every category.
void PetItemObject::infobutton() {
    for (ButtonNormal* b : _subButtons) b->removeFromParent();
    _subButtons.clear();
    std::vector<std::pair<std::string, int>> entries = {{tujian::text("TXT_BASE_ALL"), kAllTag}};
    // The all-categories panel has no type whose children could be listed, so its row is the all
    // button alone.
    if (_category != kAllTag) {
        if (ItemManager* m = items()) {
            for (const ZQItemType* child : m->getItemTypeVector(_category)) {
                entries.emplace_back(tujian::text(child->getName()), child->getItid());
            }
        }
    }
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_138X47();
    const float y = getContentSize().height - s(kSubRowDrop);
    for (size_t k = 0; k < entries.size(); ++k) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeParalle, size, tujian::kNormalColor, entries[k].first, -1);
        if (b == nullptr) continue;
        b->setTag(entries[k].second);
        // Buttons are placed by their centres. With a width of 138 at scale 1 the first is at 69 +
        // 9 = 78 and the next at 78 + 142 = 220. A button that could not be created leaves its
        // place empty.
        b->setPosition(size.width / 2 + s(kSubFirstGap) + static_cast<float>(k) * (size.width + s(kSubGap)), y);
        b->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
            if (type != TouchReleased) return;
            if (auto* owner = tujian::ownerOf<PetItemObject>(sender)) owner->buttoninfoback(dynamic_cast<ButtonNormal*>(sender));
        });
        addChild(b);
        _subButtons.push_back(b);
    }
    // A new row starts on the all button, in keeping with loadCategory, which has just put the
    // whole category on show.
    if (!_subButtons.empty()) tujian::colourGroup(_subButtons, _subButtons.front());
}

void PetItemObject::reloadShown() {
    // Counted again because a filter may have shortened _shown; a stale count would make the table
    // ask for rows that have no items.
    _rows = static_cast<int>((_shown.size() + kPerRow - 1) / kPerRow);
    if (_table == nullptr) return;
    // Ends any scrolling under way, so that it does not run on over the new content.
    _table->stopScroll();
    _table->reloadData();
}

// Loading comes first, as the row needs the new category and the table the new list.
void PetItemObject::updateTableiew(int category) {
    loadCategory(category);
    infobutton();
    reloadShown();
}

void PetItemObject::buttoninfoback(ButtonNormal* button) {
    if (button == nullptr) return;
    tujian::colourGroup(_subButtons, button);
    const int tag = button->getTag();
    if (tag == _category) return;  // the all button of the all-categories panel
    if (tag == kAllTag) {
        _shown = _categoryItems;
    } else {
        // The filter starts from the whole category, not from what is shown, so going from one
        // sub-category to another does not give an empty grid.
        _shown.clear();
        std::copy_if(_categoryItems.begin(), _categoryItems.end(), std::back_inserter(_shown),
                     [tag](const ZQItemInfo* item) { return item->getItid() == tag; });
    }
    reloadShown();
}

void PetItemObject::itemInfo(ItemButton* card) {
    if (card == nullptr || _table == nullptr) return;
    // A card without an item gives no panel, since createInfo returns null for it.
    ItemInfo* info = ItemInfo::createInfo(card->getItemInfo());
    if (info == nullptr) return;
    const engine::Size cardSize = card->getContentSize();
    // In the space of this panel, which holds the detail panel, so that the corners meet exactly.
    engine::Vec2 p = convertToNodeSpace(card->convertToWorldSpace(engine::Vec2(0, 0)));
    const engine::Size half(getContentSize().width / 2, getContentSize().height / 2);
    engine::Vec2 anchor;
    // Opens towards the wider side. A card in the right half meets the panel's right edge with its
    // left edge, and one in the left half meets the panel's left edge with its right edge. In a
    // width of 700, a card 100 wide at x 500 puts the panel's right edge at 500; at x 100 it puts
    // the left edge at 200.
    if (p.x > half.width) {
        anchor.x = 1;
    } else {
        anchor.x = 0;
        p.x += cardSize.width;
    }
    // The same choice for the height: from the upper half the panel hangs down from the card's
    // top, from the lower half it rises from the card's bottom.
    if (p.y > half.height) {
        anchor.y = 1;
        p.y += cardSize.height;
    } else {
        anchor.y = 0;
    }
    // A card partly scrolled out of the table can lie above or below it; the limit keeps the
    // panel's anchored corner within the table's height.
    p.y = std::clamp(p.y, 0.f, s(kViewHeight));
    info->setAnchorPoint(anchor);
    info->setPosition(p);
    addChild(info, kInfoZ);
}

void PetItemObject::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PetItemObject::scrollViewDidZoom(ScrollViewPet* /*view*/) {}
// Taps are handled by the cards' own listeners, so the cell as a whole has nothing to do.
void PetItemObject::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) {}

engine::Size PetItemObject::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kRowWidth), s(kRowHeight));
}

ssize_t PetItemObject::numberOfCellsInTableView(TableViewPet* /*table*/) { return _rows; }

engine::TableViewCell* PetItemObject::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    const auto [cell, row] = tujian::rowCell(table, kRowTag);
    for (int i = 0; i < kPerRow; ++i) {
        // Turns row and column into a place in the list. At 3 a row, row 2 covers 6 to 8, so with
        // 7 items it gets one card and the loop ends.
        const size_t at = static_cast<size_t>(index) * kPerRow + i;
        if (at >= _shown.size()) break;
        ItemButton* card = ItemButton::create(_shown[at]);
        if (card == nullptr) continue;
        // Lets a drag that begins on a card reach the table as well, so the grid can be scrolled
        // from there.
        card->setSwallowTouchbutton(false);
        const float w = card->getContentSize().width;
        // The first card touches the left edge and the others follow at equal steps: 100 wide at
        // scale 1, their centres are at 50, 166 and 282.
        card->setPosition(static_cast<float>(i) * (w + s(kCardGap)) + w / 2, s(kCardY));
        card->setTag(i);
        card->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
            if (type != TouchReleased) return;
            auto* pressed = dynamic_cast<ItemButton*>(sender);
            if (auto* owner = tujian::ownerOf<PetItemObject>(sender)) owner->itemInfo(pressed);
        });
        row->addChild(card);
    }
    return cell;
}

// --- items tab ---------------------------------------------------------------------------

ItemTuJian* ItemTuJian::createtujian(const engine::Size& size) {
    auto* tab = new ItemTuJian();
    if (!tab->init() || !tab->initWithsize(size)) {
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool ItemTuJian::initWithsize(const engine::Size& size) {
    setContentSize(size);
    ItemManager* m = items();
    // Must be filled before createChildren, which builds the column from it; without an account it
    // stays empty.
    if (m != nullptr) _categories = m->getAllItemTypeVector();
    createChildren();
    tujian::addSeparator(this);
    // Starts with every category and takes the width right of the separator.
    _panel = PetItemObject::createObject(kAllTag, engine::Size(size.width - s(kSeparatorRight), size.height));
    if (_panel == nullptr) return false;
    _panel->setAnchorPoint(engine::Vec2(0, 0));
    _panel->setPosition(s(kSeparatorRight), 0);
    addChild(_panel, kPanelZ);
    return true;
}

void ItemTuJian::createChildren() {
    // The all button stands in place of the first root category.
    std::vector<std::pair<std::string, int>> entries;
    // The building category is left out, just as the all list holds no buildings. Root ids 3001,
    // 3005 and 3007 give buttons tagged -1 and 3007. With no root categories there is no button at
    // all, not even the all button.
    for (size_t i = 0; i < _categories.size(); ++i) {
        if (i == 0) {
            entries.emplace_back(tujian::text("TXT_BASE_ALL"), kAllTag);
        } else if (_categories[i]->getItid() != kBuildingCategory) {
            entries.emplace_back(tujian::text(_categories[i]->getName()), _categories[i]->getItid());
        }
    }
    tujian::addButtonColumn(this, this, entries,
                            [](engine::Ref* sender, TouchType type) {
                                if (type != TouchReleased) return;
                                if (auto* owner = tujian::ownerOf<ItemTuJian>(sender)) {
                                    owner->buttoncalback(dynamic_cast<ButtonNormal*>(sender));
                                }
                            },
                            _buttons);
}

void ItemTuJian::buttoncalback(ButtonNormal* button) {
    if (button == nullptr) return;
    tujian::colourGroup(_buttons, button);
    // The tag is the category id, or -1 for the all button, which the panel takes as it is.
    _current = button->getTag();
    if (_panel != nullptr) _panel->updateTableiew(_current);
}
