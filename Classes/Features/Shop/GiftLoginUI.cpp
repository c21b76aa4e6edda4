// GiftLoginUI: the calendar's days, its grid rows, the reward tooltip and receiving today's reward.
#include "Features/Shop/GiftLoginUI.h"

#include <cmath>
#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/GiftLoginManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Shows a month of login rewards as a scrolling grid with five days to a row, and a button that
// requests today's reward. Init turns the gift rows and the month record into _days through
// makeDays. From then on the table asks for rows, which are cut out of _days and passed through
// GiftCell to one GiftEachCell per day. Cells are reused while scrolling, so the refresh path has
// to undo whatever the previous day left behind. Sizes are reference units that s() scales where
// they are used.
constexpr float kDaySide = 104, kRowGap = 14, kColumnGap = 23, kPicture = 48, kTick = 32;
constexpr float kGlowW = 118, kGlowH = 100, kButtonW = 166, kButtonH = 64, kButtonBottom = 21;
constexpr float kViewInset = 38, kViewH = 327, kViewY = 106;
constexpr int kFont = 17;
constexpr uint8_t kReceivedOpacity = 155;
// Compared with the loop index in makeDays, not with GiftCellSt::day, which is one higher.
constexpr int kSpecialDays[] = {1, 6, 13, 20, 27};  // 0-based: days 2, 7, 14, 21 and 28

const engine::Color3B kReceivedColor(143, 143, 143);
const engine::Color3B kNormalColor(90, 170, 197);
const engine::Color3B kSpecialColor(242, 146, 41);
const engine::Color3B kGlowColor(255, 201, 38);
const engine::Color3B kToast(170, 249, 255);

const engine::Color3B& colorOf(int state) {
    if (state == GiftCellSt::kReceived) return kReceivedColor;
    if (state == GiftCellSt::kSpecial) return kSpecialColor;
    return kNormalColor;
}

engine::Label* shadowLabel(const std::string& shown) {
    return UiUtil::createWithBMFont(shown, ResourceManager::getInstance()->getBMFontFileNameByShadow(), kFont,
                                    engine::Color3B::WHITE, engine::TextHAlignment::CENTER, 0);
}

// One row with its gap, 104 + 14 = 118 units before scaling. The table's cell size, the row node
// and the start offset in Init share it, so that the window opens at the right row.
float rowHeight() { return s(kDaySide + kRowGap); }

/** Whether the login day's reward, the one the receive button pays, was taken already. */
bool receivedToday() {
    const ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    if (counts == nullptr) return false;
    const int day = counts->getlogindaymonth();
    const std::vector<int>& record = counts->getlogindaymonthdata();
    // The login day counts from 1 and the record from 0, so day 7 looks at record[6]. Day 0, or a
    // day past the end of the record, counts as not taken and is never used as an index.
    return day >= 1 && static_cast<size_t>(day) <= record.size() && record[static_cast<size_t>(day - 1)] == 1;
}

}  // namespace

// --- one day ---------------------------------------------------------------------------------

std::string GiftEachCell::amountText(int rewardType, int amount) {
    // Only type 1000 itself shows the bare number. The other resource types get the prefix too:
    // type 1001 with 20 gives "X 20".
    return rewardType == 1000 ? std::to_string(amount) : "X " + std::to_string(amount);
}

GiftEachCell* GiftEachCell::createCell(const GiftCellSt& day) {
    auto* cell = new (std::nothrow) GiftEachCell();
    if (cell == nullptr) return nullptr;
    return finishButton(cell, cell->initDay(day));
}

GiftEachCell::~GiftEachCell() { removeTooltip(); }

// Builds what stays the same for the cell's whole life: panel, two empty labels and touch
// listeners. giftCellMake later finds these parts by name, so the names must match there. Without
// a panel the cell fails; without a label it only lacks that text.
bool GiftEachCell::initDay(const GiftCellSt& day) {
    if (!engine::Node::init()) return false;
    _day = day;
    const engine::Size side(s(kDaySide), s(kDaySide));
    engine::Node* panel = UiUtil::createShadowBg(colorOf(day.state), side, 0, s(6), s(6), s(6), s(6), s(5), true);
    if (panel == nullptr) return false;
    panel->setContentSize(side);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setName("oneNode");
    setContentSize(side);
    panel->setPosition(side.width / 2, side.height / 2);
    addChild(panel);
    setSwallowTouchbutton(false);

    if (engine::Label* amount = shadowLabel("")) {
        amount->setName("right");
        amount->setAnchorPoint(engine::Vec2(1, 0));
        amount->setPosition(side.width - s(11), s(9));
        panel->addChild(amount, 2);
    }
    if (engine::Label* title = shadowLabel("")) {
        title->setName("title");
        title->setAnchorPoint(engine::Vec2(0.5f, 1));
        title->setPosition(side.width / 2, side.height - s(12));
        panel->addChild(title, 2);
    }
    // An open tooltip is kept, because a second showTooltip would overwrite _tooltip and lose the
    // reference to the first box.
    addTouchBeganListener([this](engine::Ref*, TouchType) {
        if (_tooltip == nullptr) showTooltip();
    });
    addTouchMoveListener([this](engine::Ref*, TouchType) { removeTooltip(); });
    addProBoxCallBack([this](engine::Ref*, TouchType) { removeTooltip(); });
    giftCellMake();
    return true;
}

// Puts another day into an existing cell. The open tooltip describes the old day, so it goes, and
// the background is recoloured here because giftCellMake leaves it alone.
void GiftEachCell::updataByCell(const GiftCellSt& day) {
    _day = day;
    removeTooltip();
    if (engine::Node* panel = getChildByName("oneNode")) {
        if (engine::Node* body = panel->getChildByTag(321)) body->setColor(colorOf(day.state));
        panel->setOpacity(255);
    }
    giftCellMake();
}

void GiftEachCell::giftCellMake() {
    engine::Node* panel = getChildByName("oneNode");
    if (panel == nullptr) return;
    const engine::Size side = panel->getContentSize();
    if (auto* amount = dynamic_cast<engine::Label*>(panel->getChildByName("right")))
        amount->setString(amountText(_day.rewardType, _day.amount));
    if (auto* title = dynamic_cast<engine::Label*>(panel->getChildByName("title")))
        title->setString("Day " + std::to_string(_day.day));

    // The picture is made again so that a refreshed day starts in colour with its new frame.
    if (engine::Node* old = panel->getChildByName("image")) old->removeFromParent();
    GreySprite* picture = GreySprite::createWithSpriteFrameName(_day.icon, _day.state == GiftCellSt::kReceived);
    if (picture != nullptr) {
        picture->setName("image");
        ScaleFactor::setScaleNumber(picture, s(kPicture), s(kPicture));
        picture->setPosition(side.width / 2, side.height / 2);
        panel->addChild(picture, 10);
    }
    panel->setVisible(true);
    // Cascading hands the panel's opacity down to its children, so a received day fades as a
    // whole, to 155 of 255 or about 61 percent.
    panel->setCascadeOpacityEnabled(true);
    panel->setOpacity(_day.state == GiftCellSt::kReceived ? kReceivedOpacity : 255);

    engine::Node* glow = panel->getChildByName("downSp");
    // Reset for every state first: the cell may have shown a special day before, and a glow that
    // is used again must not run two rotations at once.
    if (glow != nullptr) {
        glow->stopAllActions();
        glow->setVisible(false);
    }
    if (_day.state == GiftCellSt::kSpecial) {
        if (glow == nullptr) {
            if (auto* sprite = engine::Sprite::createWithSpriteFrameName("icon_back_glow.png")) {
                sprite->setName("downSp");
                sprite->setColor(kGlowColor);
                ScaleFactor::setScaleNumber(sprite, s(kGlowW), s(kGlowH));
                sprite->setPosition(side.width / 2, side.height / 2);
                panel->addChild(sprite, 1);
                glow = sprite;
            }
        }
        if (glow != nullptr) {
            glow->setVisible(true);
            glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(10.f, 360.f)));
        }
    }

    engine::Node* tick = panel->getChildByName("leftNike");
    // The tick is made only when a cell first holds the next day. Reused for another day, the cell
    // keeps the sprite and hides it.
    if (_day.next && tick == nullptr) {
        if (auto* sprite = engine::Sprite::createWithSpriteFrameName("icon_skill_selected.png")) {
            sprite->setName("leftNike");
            ScaleFactor::setScaleNumber(sprite, s(kTick), s(kTick));
            sprite->setPosition(s(16), side.height - s(5));
            panel->addChild(sprite, 3);
            tick = sprite;
        }
    }
    if (tick != nullptr) tick->setVisible(_day.next);
}

// Types 1000 to 1999 show the resource's name without a title, types from 3000 the item's intro
// under its name. Types below 1000 or from 2000 to 2999, and items that are not found, open
// nothing.
void GiftEachCell::showTooltip() {
    std::string body;
    std::string title;
    if (_day.rewardType >= 1000 && _day.rewardType <= 1999) {
        body = UiUtil::getResourceNameForId(_day.rewardId);
    } else if (_day.rewardType >= 3000) {
        ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
        const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(_day.rewardId) : nullptr;
        if (item == nullptr) return;
        body = text(item->getIntro());
        title = text(item->getName());
    } else {
        return;
    }
    if (getParent() == nullptr) return;
    const engine::Vec2 corner = convertToWorldSpace(engine::Vec2(0, getContentSize().height));
    PromptBox* box = PromptBox::create(corner, body, title);
    if (box == nullptr) return;
    box->setAnchorPoint(engine::Vec2::ZERO);
    const float width = box->getContentSize().width;
    // The box normally extends to the right of the cell's left edge. With a visible width of 960,
    // a corner at 800 and a box of 300, it would end at 1100, so it is anchored on its right side
    // and covers 500 to 800. If the left side is too narrow as well, setting x to the box's width
    // makes it start at 0.
    if (corner.x + width > engine::Director::getInstance()->getVisibleSize().width) {
        box->setAnchorPoint(engine::Vec2(1, box->getAnchorPoint().y));
        if (corner.x - width < 0) box->setPositionX(width);
    }
    // This reference keeps _tooltip valid even if the box leaves its parent by another way.
    // removeTooltip gives it back, also from the destructor.
    box->retain();
    _tooltip = box;
}

// May be called repeatedly, as a null _tooltip ends it at once. The box leaves its parent before
// the release, which may destroy it.
void GiftEachCell::removeTooltip() {
    if (_tooltip == nullptr) return;
    _tooltip->removeFromParent();
    _tooltip->release();
    _tooltip = nullptr;
}

// --- a grid row ------------------------------------------------------------------------------

GiftCell* GiftCell::createCell(const engine::Size& size, const std::vector<GiftCellSt>& days) {
    if (days.size() > kPerRow) return nullptr;
    auto* row = new (std::nothrow) GiftCell();
    if (row == nullptr) return nullptr;
    if (!row->engine::Node::init()) {
        row->release();
        return nullptr;
    }
    // Must come before Update, which centres the day cells on this height.
    row->setContentSize(size);
    row->Update(days);
    row->autorelease();
    return row;
}

bool GiftCell::Update(const std::vector<GiftCellSt>& days) {
    if (days.size() > kPerRow) return false;
    // All cells are hidden first and only those with a day are shown again. When a row of five is
    // reused for three days, the cells tagged 3 and 4 stay hidden for later use.
    for (int tag = 0; tag < static_cast<int>(kPerRow); ++tag) {
        if (engine::Node* cell = getChildByTag(tag)) cell->setVisible(false);
    }
    const engine::Size size = getContentSize();
    for (size_t j = 0; j < days.size(); ++j) {
        const int tag = static_cast<int>(j);
        auto* cell = dynamic_cast<GiftEachCell*>(getChildByTag(tag));
        if (cell == nullptr) {
            cell = GiftEachCell::createCell(days[j]);
            if (cell == nullptr) continue;
            cell->setTag(tag);
            cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            addChild(cell);
        } else {
            cell->updataByCell(days[j]);
        }
        // Centres are 104 + 23 = 127 units apart and start half a cell in: 52, 179, 306, 433 and
        // 560 before scaling.
        cell->setPosition(s(kDaySide) / 2 + static_cast<float>(j) * s(kDaySide + kColumnGap), size.height / 2);
        cell->setOpacity(255);
        cell->setVisible(true);
    }
    return true;
}

// --- the window ------------------------------------------------------------------------------

std::vector<GiftCellSt> GiftLoginUI::makeDays(const std::vector<ZQGiftLogin*>& rows, const std::vector<int>& month) {
    std::vector<GiftCellSt> days;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ZQGiftLogin* row = rows[i];
        // A null row is left out, but the day number comes from the index, so later days keep
        // their numbers.
        if (row == nullptr) continue;
        GiftCellSt day;
        day.day = static_cast<int>(i) + 1;
        day.amount = row->getGet1value();
        day.rewardType = row->getGet1type();
        day.rewardId = row->getGet1id();
        day.icon = UiUtil::getResourceIconName(day.rewardId);
        // The first day without an entry in the month record: 12 entries mark index 12, which is
        // day 13. Once the record is as long as the gift rows, no day is next.
        day.next = i == month.size();
        for (int special : kSpecialDays) {
            if (static_cast<int>(i) == special) day.state = GiftCellSt::kSpecial;
        }
        // Runs after the special check so that received wins: index 6 with a 1 in the record is
        // shown as received. Another value leaves the day normal or special.
        if (i < month.size() && month[i] == 1) day.state = GiftCellSt::kReceived;
        days.push_back(std::move(day));
    }
    return days;
}

GiftLoginUI* GiftLoginUI::createUI() {
    auto* window = new (std::nothrow) GiftLoginUI();
    if (window == nullptr) return nullptr;
    if (!window->Init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GiftLoginUI::Init() {
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    std::string title = text("TXT_MONTHLY_LOGIN_REWARDS");
    title = UiUtil::stringByReplacingOccurrencesOfString(
        title, "<$1>", std::to_string(counts != nullptr ? counts->getlogindaymonth() : 0).c_str());
    if (!initWindow(DataDef::smallNormalWindow, title.c_str(), false)) return false;
    setName(kName);
    const engine::Size content = getWindowContentSize();

    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShape(0), engine::Size(s(kButtonW), s(kButtonH)), kNormalColor,
                                                text("TXT_BASE_RECEIVE"), -1);
    if (button != nullptr) {
        button->setName(kReceiveName);
        button->setPosition(content.width / 2, s(kButtonBottom) + s(kButtonH) / 2);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType type) { btnCallBack(sender, type); });
        getContent()->addChild(button);
    }

    // Has to fill _days before reloadData, which takes the number of rows and their content from
    // it.
    InitMainScrollView();
    const engine::Size view(content.width - s(kViewInset), s(kViewH));
    _table = TableViewPet::create(this, view, ScrollViewPet::kDirectionVertical);
    if (_table == nullptr) return false;
    _table->setTableDelegate(this);
    _table->setAnchorPoint(engine::Vec2::ZERO);
    _table->setPosition((content.width - view.width) / 2, s(kViewY));
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setBounce(true);
    _table->setName("tableView");
    getContent()->addChild(_table);
    _table->reloadData();

    // Show the row of the day that is received next.
    int last = 0;
    for (size_t i = 0; i < _days.size(); ++i) {
        if (_days[i].next) last = static_cast<int>(i);
    }
    const float container = _table->getContainer()->getContentSize().height;
    // Rows fill from the top, while the offset moves the container's lower edge. Example in
    // unscaled units, with 28 days and day 13 next: index 12 lies in row 2, 12 / 5 + 2 makes 4
    // rows, and a container of 6 * 118 = 708 gives -(708 - 472) = -236. The view then ends below
    // row 3, with the wanted row fully in sight above it.
    const float y = -(container - static_cast<float>(last / 5 + 2) * rowHeight());
    _table->setContentOffset(engine::Vec2(0, std::trunc(y)));
    return true;
}

// Makes no view; it takes a snapshot of the days. Without an account the list is empty and the
// grid has no rows.
void GiftLoginUI::InitMainScrollView() {
    GiftLoginManager* manager = myAccount != nullptr ? myAccount->getPGiftLoginManager() : nullptr;
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    _days = makeDays(manager != nullptr ? manager->getGiftLoginScVector() : std::vector<ZQGiftLogin*>{},
                     counts != nullptr ? counts->getlogindaymonthdata() : std::vector<int>{});
}

ssize_t GiftLoginUI::numberOfCellsInTableView(TableViewPet* /*table*/) {
    // Rounds up: 28 days give (28 + 4) / 5 = 6 rows, and no days give 0.
    return static_cast<ssize_t>((_days.size() + GiftCell::kPerRow - 1) / GiftCell::kPerRow);
}

engine::Size GiftLoginUI::tableCellSizeForIndex(TableViewPet* table, ssize_t /*index*/) {
    const float width = table != nullptr ? table->getViewSize().width : 0;
    return engine::Size(width + s(5), rowHeight());
}

engine::TableViewCell* GiftLoginUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (table == nullptr || index < 0) return nullptr;
    const size_t first = static_cast<size_t>(index) * GiftCell::kPerRow;
    std::vector<GiftCellSt> row;
    // The last row may be short: with 28 days, row 5 starts at index 25 and takes 25, 26 and 27.
    for (size_t i = first; i < _days.size() && i < first + GiftCell::kPerRow; ++i) row.push_back(_days[i]);
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        if (auto* inNode = dynamic_cast<GiftCell*>(cell->getChildByName("inNode"))) {
            inNode->Update(row);
            cell->setTag(static_cast<int>(index));
            return cell;
        }
    }
    cell = engine::TableViewCell::create();
    cell->setTag(static_cast<int>(index));
    if (GiftCell* inNode = GiftCell::createCell(engine::Size(table->getViewSize().width, rowHeight()), row)) {
        inNode->setName("inNode");
        inNode->setPosition(s(5), s(5));
        cell->addChild(inNode);
    }
    return cell;
}

void GiftLoginUI::btnCallBack(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased) return;
    // A calendar still open after today's reward was taken (a second one, or one left behind) pays nothing more.
    if (receivedToday()) {
        removeWindowFromParent();
        return;
    }
    OperationSceneServerLogic::requestReceiveGiftLogicMessage();
    // Closing may drop the last reference to the window. This one keeps the object alive until
    // release, which therefore has to stay the last statement.
    retain();
    removeWindowFromParent();
    ClewFont::getInstance()->addClewFont(text("TXT_YOU_HAVE_RECEIVED_REWARDS"), kToast);
    release();
}
