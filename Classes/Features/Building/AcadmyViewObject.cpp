// AcadmyViewObject: the columns and cards of the research table, the selection and the one-second countdowns.
#include "Features/Building/AcadmyViewObject.h"

#include "Features/Building/AcadmyPropsUI.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/ArrowsSprite.h"
#include "UI/ColorButtonSmall.h"
#include "UI/TimeProgress.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout, in reference units.
constexpr float kCardW = 164.f;
// Added to the card width it gives the column pitch, 164 + 12 = 176 units. The table's cell size
// and the scroll arithmetic in setfirstSelectId both use that sum, so they must change together.
constexpr float kColumnGap = 12.f;
constexpr float kCardH = 144.f;
constexpr float kCardLeft = 3.f;
constexpr float kCardGap = 12.f;
constexpr float kTableInset = 12.f;
// Two cards and the gap between them take 2 * 144 + 12 = 300 units, which leaves 5 to spare in the
// table's height.
constexpr float kTableH = 305.f;
constexpr int kTableZ = 2;
constexpr int kShowNameRoot = 8001;

}  // namespace

// The owner is set only after the first layout inside initwithobject, so building cards must not
// depend on it. timeUpdate is its one reader here. On failure the release drops the sole reference
// from `new`.
AcadmyViewObject* AcadmyViewObject::createObject(const std::vector<ZQResearchInfoLevel*>& records, engine::Node* parent,
                                                 engine::Node* owner, int riid) {
    auto* table = new AcadmyViewObject();
    if (!table->initwithobject(records, parent, riid)) {
        table->release();
        return nullptr;
    }
    table->_owner = owner;
    table->autorelease();
    return table;
}

// Records, cell size and selection are all stored before the table is loaded, because reloadData
// calls back into this object for sizes, counts and cards. Without a parent no table is made, yet
// init succeeds; cardAt and reloadData cope with the null table.
bool AcadmyViewObject::initwithobject(const std::vector<ZQResearchInfoLevel*>& records, engine::Node* parent, int riid) {
    if (!init()) return false;
    _riid = riid;
    _records = records;
    _cellSize = engine::Size(s(kCardW + kColumnGap), s(kCardH));
    // No research has a negative id, so "none" needs no pass over a long list.
    for (std::size_t k = 0; riid >= 0 && k < _records.size(); ++k) {
        // The first match wins. With no match the index keeps its default of 0, so the first card
        // is the highlighted one.
        if (_records[k]->getResearchInfo() != nullptr && _records[k]->getResearchInfo()->getRiid() == riid) {
            _selectIndex = static_cast<int>(k);
            break;
        }
    }
    if (parent != nullptr) {
        const engine::Size size(parent->getContentSize().width - s(kTableInset), s(kTableH));
        // Created empty so that the columns are laid out once, along the horizontal axis: a table
        // filled at creation would lay them out (and build cards) vertically first.
        _table = TableViewPet::create(nullptr, size, ScrollViewPet::kDirectionHorizontal);
        if (_table == nullptr) return false;
        _table->setDataSource(this);
        _table->setTableDelegate(this);
        _table->setPosition(0.f, 0.f);
        _table->setBounce(true);
        addChild(_table, kTableZ);
        _table->reloadData();
        _table->setName(kTableName);
        if (ArrowsSprite::getInstance()->isShowArrow()) _table->setIsMove(false);
    }
    schedule(ENGINE_SEL_SCHEDULE(AcadmyViewObject::timeUpdate), 1.f);
    return true;
}

void AcadmyViewObject::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void AcadmyViewObject::scrollViewDidZoom(ScrollViewPet* /*view*/) {}
void AcadmyViewObject::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) {}

engine::Size AcadmyViewObject::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return _cellSize;
}

ssize_t AcadmyViewObject::numberOfCellsInTableView(TableViewPet* /*table*/) {
    // Rounds up so that an odd last record gets its own column: 5 records give (5 + 1) / 2 = 3
    // columns, and none give 0.
    return static_cast<ssize_t>((_records.size() + 1) / 2);
}

engine::TableViewCell* AcadmyViewObject::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    const int column = static_cast<int>(index);
    if (engine::TableViewCell* cell = table != nullptr ? table->dequeueCell() : nullptr) {
        // A recycled cell keeps its column node and cards, which are refreshed for the new index.
        // A cell lacking that node is dropped in favour of a fresh one.
        if (engine::Node* node = cell->getChildByName(kColumnName)) {
            noDeleteUpdateCell(node, column);
            return cell;
        }
    }
    engine::TableViewCell* cell = engine::TableViewCell::create();
    cell->addChild(CreatedCell(column));
    return cell;
}

engine::Node* AcadmyViewObject::CreatedCell(int column) {
    engine::Node* node = engine::Node::create();
    node->setName(kColumnName);
    node->setContentSize(engine::Size(s(kCardW) + s(kCardLeft), s(2 * kCardH + kCardGap)));
    placeColumnCards(node, column);
    return node;
}

void AcadmyViewObject::noDeleteUpdateCell(engine::Node* column, int index) { placeColumnCards(column, index); }

// Serves both new and recycled columns: a card found under its slot name is refreshed, a missing
// one is created and added.
void AcadmyViewObject::placeColumnCards(engine::Node* column, int index) {
    column->setTag(index);
    const int upper = 2 * index;
    // With 5 records, column 2 has upper = 4 and 5 - 4 - 1 = 0, so it has no lower record.
    const bool single = static_cast<int>(_records.size()) - upper - 1 == 0;  // last column of an odd list
    struct Slot {
        const char* name;
        int record;
        float rows;  // the card's centre, in card heights from the bottom
        float gap;
    };
    // For a card height h the centres lie at 1.5h plus the gap and at 0.5h. In a single column the
    // lower slot borrows the upper record: an index past the end would make createCellBtn return
    // null, and the loop would then skip hiding a lower card left from the column's earlier use.
    const Slot slots[] = {{kUpName, upper, 1.5f, s(kCardGap)}, {kDownName, single ? upper : upper + 1, 0.5f, 0.f}};
    for (const Slot& slot : slots) {
        auto* old = dynamic_cast<ColorButtonSmall*>(column->getChildByName(slot.name));
        ColorButtonSmall* card = createCellBtn(slot.record, old);
        if (card == nullptr) continue;
        if (old == nullptr) {
            card->setName(slot.name);
            column->addChild(card);
        }
        card->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        card->setPosition(s(kCardLeft), slot.rows * card->getContentSize().height + slot.gap);
        // Compares pointers, not text, which works because slot.name was copied from kDownName
        // itself.
        const bool hidden = single && slot.name == kDownName;
        card->setVisible(!hidden);
        card->setEnabled(!hidden);
    }
}

// Everything that depends on the record is set on each call, since a recycled card still shows its
// former record.
ColorButtonSmall* AcadmyViewObject::createCellBtn(int index, ColorButtonSmall* card) {
    if (index < 0 || index >= static_cast<int>(_records.size())) return nullptr;
    ZQResearchInfoLevel* record = _records[index];
    const ZQResearchInfo* info = record->getResearchInfo();
    const std::string icon = info != nullptr ? info->getIcon() : std::string();
    std::string title;
    // The name is shown only for types whose parent id is this root; other cards get an empty
    // title.
    if (info != nullptr && record->getResearchType() != nullptr && record->getResearchType()->getPrertid() == kShowNameRoot) {
        title = ResourceManager::getInstance()->getLocalizedStringWithKey(info->getName());
    }
    if (card == nullptr) {
        card = ColorButtonSmall::create(title, icon, -1, kNormal);
        if (card == nullptr) return nullptr;
        // Touches are left unswallowed so that the table can still receive a drag that starts on a
        // card.
        card->setSwallowTouchbutton(false);
    }
    card->runActionGlowBackSprite(record->getRiid());
    card->setGlowBackSpriteVisible(record->getRiid());
    card->updateColorButton(title, icon, record->getIsAcademyMaxLevel() ? kTopLevel : kNormal, record->getNew() != 0);
    card->setScale(1.f);
    const ZQResearchLevel* level = record->getResearchLevel();
    if (record->getState() == 1 && level != nullptr) {
        // The total is the level's time multiplied by the number being researched: 600 seconds for
        // each of 3 gives 1800. The index is recorded so that timeUpdate visits this card.
        card->setTimeProgress(record->getFinishtime() - now(), level->getResearchtime() * record->getAcademyNum(), true);
        _running.insert(index);
    } else {
        card->setTimeProgress(0, 0, false);
    }
    // The tag carries the record index back to eachCellCallBack, which makes it the new selection.
    card->setTag(index);
    card->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) eachCellCallBack(sender);
    });
    // Has to follow updateColorButton, which is given the unselected colour.
    if (index == _selectIndex) card->setColor(kSelected);
    return card;
}

// Reverses the column layout: index 5 is the lower card of column 2, index 4 its upper one.
ColorButtonSmall* AcadmyViewObject::cardAt(int index) const {
    if (_table == nullptr || index < 0) return nullptr;
    engine::TableViewCell* cell = _table->cellAtIndex(index / 2);
    engine::Node* column = cell != nullptr ? cell->getChildByName(kColumnName) : nullptr;
    return column != nullptr ? dynamic_cast<ColorButtonSmall*>(column->getChildByName(index % 2 != 0 ? kDownName : kUpName))
                             : nullptr;
}

// The old card is repainted before the new one, so choosing the selected card again leaves it
// highlighted. An old card whose column is out of use needs no repaint, as createCellBtn colours
// it when it is next built.
void AcadmyViewObject::eachCellCallBack(engine::Ref* sender) {
    if (ColorButtonSmall* previous = cardAt(_selectIndex)) {
        const ZQResearchInfoLevel* record =
            _selectIndex < static_cast<int>(_records.size()) ? _records[_selectIndex] : nullptr;
        previous->setColor(record != nullptr && record->getIsAcademyMaxLevel() ? kTopLevel : kNormal);
    }
    auto* card = dynamic_cast<ColorButtonSmall*>(sender);
    if (card == nullptr || !callback) return;
    card->setColor(kSelected);
    // Stored before the callback runs, so a listener that asks getSelectIndex gets the new card.
    _selectIndex = card->getTag();
    callback(card, TouchReleased);
}

// Changes the index but paints nothing; the highlight appears when createCellBtn next handles the
// card, as during reloadData. An unknown id leaves selection and offset untouched.
int AcadmyViewObject::setfirstSelectId(int riid) {
    int k = -1;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->getResearchInfo() != nullptr && _records[i]->getResearchInfo()->getRiid() == riid) {
            k = static_cast<int>(i);
            break;
        }
    }
    if (k < 0) return -1;
    // The offset moves only while the selection is still at index 0, so a later selection does not
    // make the table jump.
    if (_table != nullptr && _selectIndex == 0) {
        // x is the right edge of the card's column. In unscaled units, index 9 is in column 4, so
        // x = 5 * 176 = 880; a view 600 wide gets offset -280, which puts that column at its right
        // edge. Index 3 gives 352, which fits, so the offset is 0.
        const float x = s(kCardW + kColumnGap) * static_cast<float>(k / 2 + 1);
        const float width = _table->getViewSize().width;
        _table->setContentOffset(x > width ? engine::Vec2(width - x, 0.f) : engine::Vec2(0.f, 0.f), false);
    }
    _selectIndex = k;
    return k;
}

void AcadmyViewObject::reloadData() {
    if (_table == nullptr) return;
    // Read before the reload, which may move the content.
    const float x = _table->getContentOffset().x;
    _table->reloadData();
    _table->setContentOffset(engine::Vec2(x, _table->getContentOffset().y), false);
}

void AcadmyViewObject::timeUpdate(float /*dt*/) {
    const int at = now();
    // Walks a copy because reloadData below can reach createCellBtn, which inserts into _running;
    // the pass stays limited to the indices it began with.
    for (int k : std::set<int>(_running)) {
        ColorButtonSmall* card = cardAt(k);
        engine::Node* bar = card != nullptr ? card->getChildByName(ColorButtonSmall::kTimeBarName) : nullptr;
        // An index may outlive its countdown or belong to a column scrolled out of use, so a
        // missing card or a missing or hidden bar is simply passed over.
        if (bar == nullptr || !bar->isVisible() || k >= static_cast<int>(_records.size())) continue;
        ZQResearchInfoLevel* record = _records[k];
        const ZQResearchLevel* next = record->getNextResearchLevel();
        if (next == nullptr) {
            bar->setVisible(false);
            continue;
        }
        const int remaining = record->getFinishtime() - at;
        // Zero still counts as running: with a finish time of 100 the bar is drawn empty at 100
        // and the table reloads at 101.
        if (remaining < 0) {
            reloadData();
            if (auto* list = dynamic_cast<AcadmyPropsUI*>(_owner)) list->updateDownTipShowData();
        } else {
            card->setTimeProgress(remaining, next->getResearchtime() * record->getAcademyNum(), true);
        }
    }
    auto* list = dynamic_cast<AcadmyPropsUI*>(_owner);
    // Fetched after the loop, since updateDownTipShowData there may have replaced the panel and
    // its bar.
    TimeProgress* panelBar = list != nullptr ? list->getTimeBar() : nullptr;
    if (panelBar == nullptr) return;
    // The panel's bar keeps its finish time in its tag.
    const int finish = panelBar->getTag();
    if (finish > at) {
        panelBar->updateProgress(finish - at, panelBar->getMaxTime());
    } else {
        list->updateDownTipShowData();
    }
}
