// NewHelpCell and NewHelpCellObject: a helper's row and the list of helpers with its player menu.
#include "Features/Social/NewHelpCell.h"

#include <algorithm>
#include <climits>
#include <new>

#include "Features/Social/FriendsKit.h"
#include "Features/Social/VisitPullMenu.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/FriendManager.h"
#include "Model/HelpLogManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQHelpLog.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using friends::text;

namespace {

// Shows the helpers from the account's help log as a scrolling list and opens a menu beside the
// row that is touched. NewHelpCellObject copies the log's vector once in Init and keeps its
// records retained until it is destroyed. The table asks tableCellAtIndex for rows, which either
// makes a NewHelpCell or hands a reused one a new record through UpdateData. Both ways end in
// layout, which finds the row's parts by name and places those that depend on text widths.
// _menuFlag links touches, scrolling and row taps, deciding whether a tap opens a menu.
const engine::Color3B kPanelColour(242, 207, 137);
const engine::Color3B kCountColour(61, 146, 173);
const engine::Color3B kCaptionColour(102, 102, 102);
constexpr float kFont = 17.f;
constexpr float kHeadX = 25.f;
constexpr float kHeadFromTop = 22.f;
constexpr float kLevelX = 110.f;
constexpr float kLevelTop = 100.f;
constexpr float kGap = 6.f;
constexpr float kNameGap = 7.f;
constexpr float kVipY = 33.f;
constexpr float kIconSide = 24.f;
constexpr uint8_t kInfoOpacity = 85;
constexpr float kMedalSide = 48.f;
constexpr float kMedalFromRight = 46.f;
constexpr float kMedalBelowMiddle = 10.f;
constexpr float kLinesGap = 7.f;
constexpr float kCaptionGap = 8.f;
constexpr float kFeedY = 64.f;
constexpr float kWaterY = 34.f;

// The list.
constexpr float kFirstRowHeight = 128.f;
// At scale 1 a row is 123 high and sits 2 above the cell's bottom, which leaves 15 free above it
// here and 3 in the shorter first cell.
constexpr float kRowHeight = 140.f;
constexpr float kCellHeight = 123.f;
constexpr float kRowX = 5.f;
constexpr float kRowY = 2.f;
constexpr float kMenuRight = 24.f;
constexpr float kMenuShortDrop = 30.f;

engine::Label* bitmapLabel(const std::string& value, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), kFont, colour);
}

// The width as drawn: the content size alone leaves out the node's own scale.
float widthOf(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

std::string times(int n) { return UiUtil::IntToSting(n) + " " + text("TXT_BASE_TIMES"); }

// Without an account or a friend manager nobody counts as a friend, so the mark stays hidden.
bool isFriend(int uid) {
    const FriendManager* manager = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    return manager != nullptr && manager->isFriend(uid);
}

}  // namespace

// --- a row -----------------------------------------------------------------------------------

const char* NewHelpCell::medalFrame(int rank) {
    // Ranks 1 to 3 have their own medal; any other number, 0 included, gets the common one.
    switch (rank) {
        case 1: return "icon_rank_gold.png";
        case 2: return "icon_rank_silver.png";
        case 3: return "icon_rank_copper.png";
        default: return "icon_rank_other.png";
    }
}

NewHelpCell* NewHelpCell::createNewHelpCell(const engine::Size& size, ZQHelpLog* log) {
    auto* row = new (std::nothrow) NewHelpCell();
    if (row == nullptr) return nullptr;
    if (!row->Init(size, log)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Creates the parts and places those with a fixed spot; layout places the rest. The panel is
// required, because the parts hang on it and layout uses it unchecked, while the icons and the
// head may be missing.
bool NewHelpCell::Init(const engine::Size& size, ZQHelpLog* log) {
    if (log == nullptr || !engine::Node::init()) return false;
    _log = log;
    setContentSize(size);
    _panel = UiUtil::createShadowBg(kPanelColour, size, 0, 8.f, 10.f, 8.f, 10.f, 4.f, false);
    if (_panel == nullptr) return false;
    addChild(_panel, 0, kPanelName);
    if (engine::Node* head = UiUtil::createHeadIconNode(log->getRuid(), log->getGender(), true)) {
        head->setAnchorPoint(engine::Vec2(0.f, 1.f));
        head->setPosition(s(kHeadX), size.height - s(kHeadFromTop));
        _panel->addChild(head, 0, "leftIcon");
    }
    if (engine::Node* level = UiUtil::createLevelNode(log->getUserexp(), true, engine::Color3B(0, 168, 230),
                                                      engine::Color3B(24, 227, 255))) {
        level->setAnchorPoint(engine::Vec2(0.f, 1.f));
        level->setPosition(s(kLevelX), s(kLevelTop));
        _panel->addChild(level, 0, "levelNode");
    }
    engine::Label* name = UiUtil::createTTF(log->getUsername(), static_cast<float>(UiUtil::getSystemSize(17)),
                                            engine::Color3B::WHITE);
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _panel->addChild(name, 0, "myNameLB");
    // Added without a name; layout looks for it under tag 145, which therefore has to come with
    // the node.
    if (engine::Node* vip = UiUtil::createVipNode(log->getViplevel())) {
        vip->setAnchorPoint(engine::Vec2::ZERO);
        _panel->addChild(vip);
    }
    if (auto* info = engine::Sprite::createWithSpriteFrameName("icon_user_info.png")) {
        ScaleFactor::stretchTo(info, s(kIconSide), s(kIconSide));
        info->setOpacity(kInfoOpacity);
        _panel->addChild(info, 0, "smallImage");
    }
    // Made for strangers too, because the row may later be reused for a friend; layout switches
    // its visibility.
    if (auto* mark = engine::Sprite::createWithSpriteFrameName("icon_my_friend.png")) {
        ScaleFactor::stretchTo(mark, s(kIconSide), s(kIconSide));
        mark->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        addChild(mark, 1, kFriendMarkName);
        _friendMark = mark;
    }
    if (auto* medal = engine::Sprite::createWithSpriteFrameName(medalFrame(log->getRsort()))) {
        ScaleFactor::stretchTo(medal, s(kMedalSide), s(kMedalSide));
        medal->setPosition(size.width - s(kMedalFromRight), size.height / 2 - s(kMedalBelowMiddle));
        _panel->addChild(medal, 0, "rankSp");
    }
    // Shares the medal's centre and lies one level above it, so the number is drawn on the medal.
    engine::Label* rank = UiUtil::createWithBMFont(UiUtil::IntToSting(log->getRsort()), kFont, engine::Color3B::WHITE);
    rank->setPosition(size.width - s(kMedalFromRight), size.height / 2 - s(kMedalBelowMiddle));
    _panel->addChild(rank, 1, "rankLB");
    // The node names here must match the table in layout, which looks the labels up again. The
    // counts stay empty until then.
    const struct {
        const char* count;
        const char* caption;
        const char* captionKey;
    } lines[] = {{"helpPetnum", "helppet", "TXT_FEEDING_MY_PETS"}, {"waterCount", "waterShowLB", "TXT_WATERED_FIELD"}};
    for (const auto& line : lines) {
        engine::Label* count = bitmapLabel("", kCountColour);
        count->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        _panel->addChild(count, 0, line.count);
        engine::Label* caption = bitmapLabel(text(line.captionKey), kCaptionColour);
        caption->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        _panel->addChild(caption, 0, line.caption);
    }
    layout();
    return true;
}

// Gives a reused row another record without building its nodes again. A null record leaves the row
// as it was.
void NewHelpCell::UpdateData(ZQHelpLog* log) {
    if (log == nullptr || _panel == nullptr) return;
    _log = log;
    if (engine::Node* head = _panel->getChildByName("leftIcon")) UiUtil::UpdateHeadIconNode(head, log->getRuid(), log->getGender(), "");
    if (engine::Node* level = _panel->getChildByName("levelNode")) UiUtil::UpdateLevelNode(level, log->getUserexp());
    if (auto* name = _panel->getChildByName<engine::Label*>("myNameLB")) name->setString(log->getUsername());
    UiUtil::UpdateVipNode(_panel, log->getViplevel());
    if (auto* medal = _panel->getChildByName<engine::Sprite*>("rankSp")) {
        medal->setSpriteFrame(medalFrame(log->getRsort()));
        // The new frame may differ in size from the old one, so the medal is stretched to its
        // square again.
        ScaleFactor::stretchTo(medal, s(kMedalSide), s(kMedalSide));
    }
    if (auto* rank = _panel->getChildByName<engine::Label*>("rankLB")) rank->setString(UiUtil::IntToSting(log->getRsort()));
    layout();
}

// Reads the numbers from _log, so the record must be stored before the call. It has to run after
// each change of the name, because what stands to the right of it moves with its width.
void NewHelpCell::layout() {
    const engine::Size size = getContentSize();
    engine::Node* level = _panel->getChildByName("levelNode");
    engine::Node* name = _panel->getChildByName("myNameLB");
    if (level != nullptr && name != nullptr) {
        const engine::Rect box = level->getBoundingBox();
        name->setPosition(box.getMaxX() + kNameGap, box.getMidY());
    }
    // The name is anchored at its left edge, so its position plus its drawn width is its right
    // end.
    const float nameRight = name != nullptr ? name->getPositionX() + widthOf(name) : 0.f;
    if (engine::Node* vip = _panel->getChildByTag(145); vip != nullptr && name != nullptr) {
        vip->setPosition(name->getPositionX(), s(kVipY));
    }
    float markX = nameRight + kGap;
    if (engine::Node* info = _panel->getChildByName("smallImage"); info != nullptr && name != nullptr) {
        // The icon is placed by its centre and the friend mark by its left edge. With a name
        // ending at 200 and an icon 24 wide, the icon's centre is at 218 and the mark starts at
        // 236; without the icon the mark starts at 206.
        info->setPosition(nameRight + kGap + widthOf(info) / 2, name->getPositionY());
        markX = nameRight + kGap + widthOf(info) + kGap;
    }
    if (_friendMark != nullptr) {
        _friendMark->setPosition(markX, name != nullptr ? name->getPositionY() : size.height / 2);
        // Asked again at each layout, so a reused row follows its new helper.
        _friendMark->setVisible(isFriend(_log->getRuid()));
    }
    // The counts end left of the medal: at scale 1 in a row 700 wide, 700 - 46 - 24 - 7 = 623.
    const float right = size.width - s(kMedalFromRight) - s(kMedalSide) / 2 - kLinesGap;
    const struct {
        const char* count;
        const char* caption;
        int value;
        float y;
    } lines[] = {{"helpPetnum", "helppet", _log->getFeedvalue(), kFeedY}, {"waterCount", "waterShowLB", _log->getWatervalue(), kWaterY}};
    for (const auto& line : lines) {
        auto* count = _panel->getChildByName<engine::Label*>(line.count);
        engine::Node* caption = _panel->getChildByName(line.caption);
        if (count == nullptr || caption == nullptr) continue;
        // The text must be set before the caption is placed, because the caption starts from the
        // count's new width: a count 50 wide ending at 623 puts the caption's right end at 565.
        count->setString(times(line.value));
        count->setPosition(right, s(line.y));
        caption->setPosition(right - widthOf(count) - kCaptionGap, s(line.y));
    }
}

// The difference of two world points gives the icon's place as seen from the row's origin. Without
// an icon the answer is the middle of the left edge.
engine::Vec2 NewHelpCell::getInfoIconCentre() const {
    engine::Node* info = _panel != nullptr ? _panel->getChildByName("smallImage") : nullptr;
    if (info == nullptr) return engine::Vec2(0.f, getContentSize().height / 2);
    return _panel->convertToWorldSpace(info->getPosition()) - convertToWorldSpace(engine::Vec2::ZERO);
}

// --- the list --------------------------------------------------------------------------------

NewHelpCellObject* NewHelpCellObject::createObject(const engine::Size& size, engine::Node* socialWindow) {
    auto* list = new (std::nothrow) NewHelpCellObject();
    if (list == nullptr) return nullptr;
    if (!list->Init(size, socialWindow)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// The touch listener shares the _alive box and may outlast the list; emptying the box tells it
// that the list is gone. The releases balance the retains made in Init.
NewHelpCellObject::~NewHelpCellObject() {
    *_alive = nullptr;
    for (ZQHelpLog* log : _logs) log->release();
}

bool NewHelpCellObject::Init(const engine::Size& size, engine::Node* socialWindow) {
    if (!engine::Layer::init()) return false;
    _socialWindow = socialWindow;
    // This is a copy, so helpers added to the log later do not appear in this list. With no
    // account the list is empty.
    if (HelpLogManager* logs = myAccount != nullptr ? myAccount->getPHelpLogManager() : nullptr) _logs = logs->getUserHelpLogVector();
    // The list holds its own reference, so a record dropped by the manager stays valid for the
    // rows that point to it.
    for (ZQHelpLog* log : _logs) log->retain();
    setContentSize(size);
    _table = TableViewPet::create(this, size, ScrollViewPet::kDirectionVertical);
    if (_table == nullptr) return false;
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setTableDelegate(this);
    _table->setPosition(engine::Vec2::ZERO);
    addChild(_table, 2, kTableName);
    // Comes after the delegate and the fill order are set, so that the first load already uses
    // them.
    _table->reloadData();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The listener just watches: it does not swallow the touch, and its callback returns false, so
    // the table still receives the touch.
    listener->setSwallowTouches(false);
    // Captured in place of `this`, so the callback can check that the list still exists before it
    // calls into it.
    const std::shared_ptr<NewHelpCellObject*> alive = _alive;
    listener->onTouchBegan = [alive](engine::Touch* touch, engine::Event*) {
        if (NewHelpCellObject* list = *alive) list->touchBegan(touch);
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// A touch outside the table's view clears the flag, so the next row tap opens a menu. A touch
// inside leaves it for tableCellTouched to judge.
void NewHelpCellObject::touchBegan(const engine::Touch* touch) {
    if (_table == nullptr || touch == nullptr) return;
    if (!_table->getViewRect().containsPoint(touch->getLocation())) _menuFlag = false;
}

// After a scroll the next tap opens a menu at once instead of being used up.
void NewHelpCellObject::scrollViewDidScroll(ScrollViewPet*) { _menuFlag = false; }

ssize_t NewHelpCellObject::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_logs.size()); }

engine::Size NewHelpCellObject::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    return engine::Size(getContentSize().width, s(index == 0 ? kFirstRowHeight : kRowHeight));
}

// An index outside the records gives null. Otherwise a cell the table has finished with is taken
// first, and a new one is made if there is none.
engine::TableViewCell* NewHelpCellObject::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (table == nullptr || index < 0 || static_cast<std::size_t>(index) >= _logs.size()) return nullptr;
    ZQHelpLog* log = _logs[static_cast<std::size_t>(index)];
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    cell->setTag(static_cast<int>(index));
    // A reused cell still carries its row, so only the record is exchanged.
    if (auto* row = dynamic_cast<NewHelpCell*>(cell->getChildByName(kRowName))) {
        row->UpdateData(log);
        return cell;
    }
    const engine::Size size(getContentSize().width - kRowX, s(kCellHeight));
    // If the row cannot be made, the cell is returned empty; a later reuse finds no row in it and
    // tries again.
    if (NewHelpCell* row = NewHelpCell::createNewHelpCell(size, log)) {
        row->setPosition(kRowX, kRowY);
        cell->addChild(row, 0, kRowName);
    }
    return cell;
}

void NewHelpCellObject::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    // With the flag set, this tap is used up and the next one opens a menu. Two taps on a row
    // therefore open one menu, not two.
    if (_menuFlag) {
        _menuFlag = false;
        return;
    }
    if (_menu != nullptr) _menu->removeFromParent();
    _menu = nullptr;
    auto* row = cell != nullptr ? dynamic_cast<NewHelpCell*>(cell->getChildByName(kRowName)) : nullptr;
    if (row == nullptr || row->getHelpLog() == nullptr) return;
    VisitPullMenu* menu = VisitPullMenu::createMenu(2, row->getHelpLog()->getRuid(), "testName");
    if (menu == nullptr) return;
    // Set once the menu exists, so a failed creation does not cost the player the next tap.
    _menuFlag = true;
    // The icon's place goes from the row through world space into the list's own space, since the
    // menu becomes a child of the list and not of the row.
    const engine::Vec2 icon = convertToNodeSpace(row->convertToWorldSpace(row->getInfoIconCentre()));
    const float drop = s(VisitPullMenu::kItemHeight) * static_cast<float>(menu->getItemCount());
    // The menu sits its full height below the icon if that fits. With a drop of 200 at scale 1, an
    // icon at 300 gives 100; an icon at 120 would give -80, so the short drop gives 90. An icon at
    // 20 gives -10, which the next line raises to 0.
    const float y = icon.y - drop >= 0.f ? icon.y - drop : icon.y - s(kMenuShortDrop);
    menu->setPosition(icon.x + s(kMenuRight), std::max(0.f, y));
    // The highest possible order keeps the menu above the table, which sits at 2.
    addChild(menu, INT_MAX, kMenuName);
    _menu = menu;
}
