// DailyTask: the reward levels header, the rows and the guide hand of the daily tab.
#include "Features/WorldMap/DailyTask.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <new>

#include <rapidjson/document.h>

#include "Features/WorldMap/BoundsCell.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/StringHelper.h"
#include "Model/ModelShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "UI/GreySprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using worldmap::s;

namespace {

// Runs the daily tab: a table of tasks below a header whose three reward levels are collected in
// order. updateAllReceive is the full refresh: it reads the tasks again and works out the levels
// reached, the level on offer and its rewards, which upbtnCallBack then relies on when the button
// is touched. updateTime is the light refresh, run every second for the countdown and the visible
// rows. How many levels have been collected is kept in the account's ZQUserCount, not in the tab,
// so the header follows from that count and the completed tasks.
constexpr float kWidth = 742, kHeight = 502, kTableH = 351;
constexpr float kRowW = 731, kRowH = 140, kCellX = 5, kCellY = 13;
constexpr float kHeaderW = 731, kHeaderH = 125, kHeaderX = 12;
constexpr float kStarY = 48, kStarX = 16, kStarGap = 16;
// One side per level, read by level index; a change of kLevels needs a matching change here and in
// the list of reward keys.
constexpr float kStarSides[3] = {48, 64, 80};
constexpr float kTargetRight = 18, kTargetBelowTop = 42, kCaptionX = 20, kRewardGap = 12, kRewardStep = 15;
constexpr float kButtonW = 138, kButtonH = 47, kButtonRight = 17, kButtonBottom = 19, kTimeGap = 14, kTimeY = 22;
constexpr int kLevels = 3, kStageGuided = 15;
const engine::Color3B kTargetColor(61, 146, 173), kPale(102, 102, 102);
constexpr const char* kCellName = "cellNode";
constexpr const char* kTickKey = "DailyTask.tick";

ZQUserCount* counts() { return myAccount != nullptr ? myAccount->getUserCount() : nullptr; }
// Reads the counts once: without an account every counter reads 0.
int countOf(int (ZQUserCount::*get)() const) {
    const ZQUserCount* c = counts();
    return c != nullptr ? (c->*get)() : 0;
}
TaskManager* tasks() { return myAccount != nullptr ? myAccount->getPTaskManager() : nullptr; }

/** A decimal text as strtol reads it, clamped to int (atoi is undefined past the range). */
int number(const std::string& text) {
    // Text after the digits is ignored and text without digits gives 0: "12abc" reads as 12, "abc"
    // as 0. A value beyond the int range ends at its limit.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

}  // namespace

std::vector<std::pair<int, int>> DailyTask::parseRewards(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // Text that does not parse, or is not an array, gives an empty list, and the header then shows
    // no rewards.
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const auto& element : doc.GetArray()) {
        if (!element.IsString()) continue;
        const std::string item(element.GetString(), element.GetStringLength());
        const std::size_t comma = item.find(',');
        // Keeps entries with exactly one comma. From ["3,500","4","1,2,3"] only the pair 3 and 500
        // comes out; the others are skipped without dropping the whole list.
        if (item.empty() || comma == std::string::npos || item.find(',', comma + 1) != std::string::npos) continue;
        out.emplace_back(number(item.substr(0, comma)), number(item.substr(comma + 1)));
    }
    return out;
}

DailyTask* DailyTask::createDaily() {
    auto* tab = new (std::nothrow) DailyTask();
    if (tab == nullptr) return nullptr;
    // If the second step fails, the tasks may already be retained; deleting the tab runs the
    // destructor, which releases them.
    if (!tab->init() || !tab->initWithDaily()) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

DailyTask::~DailyTask() {
    // The centre was given this object's pointer, so the observers must go before the tab does, or
    // a later notification would reach a destroyed object.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    for (ZQUserTask* t : _tasks) t->release();
}

// Replaces the list with a sorted one. The tab holds a reference on every entry until the next
// read or the destructor, so the release and retain loops must stay paired. Row indexes in the
// table are positions in this list.
void DailyTask::readTasks() {
    for (ZQUserTask* t : _tasks) t->release();
    _tasks = tasks() != nullptr ? tasks()->getEVeryDayTask() : std::vector<ZQUserTask*>();
    TaskManager::eVeryDayTaskSort(_tasks);
    for (ZQUserTask* t : _tasks) t->retain();
}

bool DailyTask::initWithDaily() {
    // The list is filled before the table is created, since the table takes its row count from it.
    readTasks();
    setContentSize(engine::Size(s(kWidth), s(kHeight)));
    _table = worldmap::addTaskTable(this, this, this, kTableH);
    if (_table == nullptr) return false;
    // Comes before the observers are registered because updateAllReceive uses the header and its
    // labels without checking them.
    createUpNode();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(DailyTask::updateAllReceive), "TASK_ALL_RECEIVE", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(DailyTask::showTaskReceiveArrow), "GUIDE_TASK_TASKID", nullptr);
    return true;
}

void DailyTask::createUpNode() {
    const engine::Size size(s(kHeaderW), s(kHeaderH));
    _header = UiUtil::createShadowBg(worldmap::kBlue, size, 0, 0.f, 0.f, 0.f, 0.f, s(4), false);
    // A plain node stands in when the background cannot be made, so the stars and labels still
    // have a parent.
    if (_header == nullptr) _header = engine::Node::create();
    _header->setContentSize(size);
    _header->setName("upNode");
    _header->setPosition(s(kHeaderX), s(kHeight) - s(kHeaderH));
    addChild(_header, 3);
    _targets = UiUtil::parseSeparatedByString(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_DAILY_TASK_TARGET"));
    const char* keys[kLevels] = {"GLOBAL_DAILY_TASK_REWARDS", "GLOBAL_DAILY_TASK_REWARDS1", "GLOBAL_DAILY_TASK_REWARDS2"};
    for (int i = 0; i < kLevels; ++i) _rewardTexts[i] = ResourceManager::getInstance()->getLocalizedStringWithKey(keys[i]);

    float x = s(kStarX);
    for (int i = 0; i < kLevels; ++i) {
        GreySprite* star = GreySprite::createWithSpriteFrameName("icon_ahivement_star.png", true);
        if (star == nullptr) continue;
        ScaleFactor::setScaleNumber(star, s(kStarSides[i]));
        star->setAnchorPoint(engine::Vec2::ZERO);
        star->setPosition(x, s(kStarY));
        // The tag is how updateAllReceive finds the star of a level again.
        _header->addChild(star, 1, kFirstStarTag + i);
        // Each star starts after the width of the one before plus a gap: unscaled, x is 16, then
        // 16 + 48 + 16 = 80, then 80 + 64 + 16 = 160. A star that cannot be created takes no room.
        x += s(kStarSides[i]) + s(kStarGap);
    }
    _targetLabel = worldmap::bmLabel("", 17, kTargetColor);
    _targetLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    _targetLabel->setPosition(size.width - s(kTargetRight), size.height - s(kTargetBelowTop));
    _header->addChild(_targetLabel, 1);
    _rewardsCaption = worldmap::bmLabel(worldmap::text("TXT_BASE_REWARDS") + ":", 17, worldmap::kDarkText);
    _rewardsCaption->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Uses the same centre line as the button, unscaled 19 + 23.5 = 42.5. The reward icons later
    // take their height from this caption.
    _rewardsCaption->setPosition(s(kCaptionX), s(kButtonBottom) + s(kButtonH) / 2);
    _rewardsCaption->setName("rewardsLb");
    _header->addChild(_rewardsCaption, 1);
    _levelButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)), worldmap::kGreen,
                                        worldmap::text("TXT_BASE_RECEIVE1"), -1);
    if (_levelButton != nullptr) {
        _levelButton->setPosition(size.width - s(kButtonRight) - s(kButtonW) / 2, s(kButtonBottom) + s(kButtonH) / 2);
        _levelButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) upbtnCallBack();
        });
        _header->addChild(_levelButton, 1);
    }
    _timeLabel = worldmap::bmLabel("", 17, kPale);
    _timeLabel->setAnchorPoint(engine::Vec2(1, 0));
    // Anchored at its right edge, so a longer time grows to the left, away from the button.
    // Unscaled, that edge is at 731 - 17 - 138 - 14 = 562.
    _timeLabel->setPosition(size.width - s(kButtonRight) - s(kButtonW) - s(kTimeGap), s(kTimeY));
    _timeLabel->setName("timeLb");
    _header->addChild(_timeLabel, 1);
    _receivedLabel = worldmap::bmLabel(worldmap::text("TXT_YOU_HAVE_RECEIVED_REWARDS"), 17, worldmap::kDarkText);
    _receivedLabel->setAnchorPoint(engine::Vec2(1, 0));
    _receivedLabel->setPosition(size.width - s(kButtonRight), s(kTimeY));
    _header->addChild(_receivedLabel, 1);
    // The tick covers the countdown and the rows. The two calls after it fill the header at once;
    // levels and rewards are not part of the tick and change only through updateAllReceive.
    schedule([this](float dt) { updateTime(dt); }, 1.f, kTickKey);
    updateReceiveButton();
    updateAllReceive();
}

void DailyTask::onEnter() {
    engine::Layer::onEnter();
    if (myAccount == nullptr) return;
    // This stage takes precedence: it returns even without a novice manager, so the general guide
    // script is not run as well.
    if (myAccount->getNewuser() == kStageGuided) {
        if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(101560);
        return;
    }
    ScriptManager* guide = myAccount->getPScriptManager();
    // Runs the current script again on entering, but just for these two script numbers; a guide at
    // another number is left alone.
    if (guide != nullptr && guide->isRunScript() && (guide->getScriptCount() == 50000 || guide->getScriptCount() == 40001)) {
        guide->runScript(guide->getScriptCount());
    }
}

// --- the reward levels ---------------------------------------------------------------------------

void DailyTask::updateReceiveButton() {
    const int reset = countOf(&ZQUserCount::getLDailytaskendtime);
    if (_timeLabel != nullptr) {
        // The counter is an end time, so the label shows what is left of it: an end of 10000 with
        // now() at 6400 gives 3600 seconds.
        _timeLabel->setString(worldmap::text("TXT_TIME_LEFT") + ": " + UiUtil::timeStringFromSecond(reset - now(), 1));
    }
}

void DailyTask::updateTime(float /*dt*/) {
    updateReceiveButton();
    if (_table == nullptr) return;
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        const auto index = static_cast<std::size_t>(cell->getIdx());
        auto* row = dynamic_cast<BoundsCell*>(cell->getChildByName(kCellName));
        // Visible rows are given their task again by index, which is also how they pick up a new
        // order after readTasks has sorted the list anew. The range check covers a list that has
        // become shorter than the cells still in use.
        if (row != nullptr && index < _tasks.size()) row->updateByData(_tasks[index]);
    }
}

void DailyTask::updateAllReceive(engine::Ref* /*sender*/) {
    readTasks();
    const int completed = tasks() != nullptr ? tasks()->getEveryDayTaskCompletedCount() : 0;
    _levelsReached = 0;
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        // The last target met decides, so the list is expected in rising order. With targets 3, 6,
        // 9 and 7 tasks completed, indexes 0 and 1 match and _levelsReached is 2.
        if (_targets[i] <= completed) _levelsReached = static_cast<int>(i) + 1;
    }
    const int received = countOf(&ZQUserCount::getLDailytaskreceived);
    for (int i = 0; i < kLevels; ++i) {
        // Stars of collected levels are in colour: with 1 received, star 0 is coloured and stars 1
        // and 2 are grey.
        if (auto* star = dynamic_cast<GreySprite*>(_header->getChildByTag(kFirstStarTag + i))) star->setGray(i >= received);
    }
    // The number of levels received is also the index of the next one to collect. After the last
    // level, 3 is clamped to 2, which keeps the index inside _rewardTexts.
    _levelIndex = std::clamp(received, 0, kLevels - 1);
    _rewards = parseRewards(_rewardTexts[_levelIndex]);
    // A target list shorter than the levels shows no target rather than reading past it.
    const bool hasTarget = static_cast<std::size_t>(_levelIndex) < _targets.size();
    const int target = hasTarget ? _targets[static_cast<std::size_t>(_levelIndex)] : 0;
    std::string shown = StringHelper::replaceAll(worldmap::text("TXT_TASK_DAILY_COMPLETE_TARGET"), "<$1>", std::to_string(_levelIndex + 1));
    _targetLabel->setString(hasTarget ? StringHelper::replaceAll(shown, "<$2>", std::to_string(target)) : "");

    // The amounts sit in a node of their own so that a refresh can replace them together without
    // touching the caption.
    if (_rewardBox != nullptr) _rewardBox->removeFromParent();
    _rewardBox = engine::Node::create();
    _header->addChild(_rewardBox, 1);
    // Starts behind the caption's width as drawn, so a longer translation pushes the rewards to
    // the right instead of being covered.
    float x = _rewardsCaption->getPositionX() + _rewardsCaption->getContentSize().width * _rewardsCaption->getScaleX() + s(kRewardGap);
    for (const auto& [id, amount] : _rewards) {
        engine::Node* node = UiUtil::createGemsLable(UiUtil::getResourceIconName(id), amount, false);
        if (node == nullptr) continue;
        node->setAnchorPoint(engine::Vec2(0, 0.5f));
        node->setPosition(x, _rewardsCaption->getPositionY());
        _rewardBox->addChild(node);
        x += node->getContentSize().width + s(kRewardStep);
    }
    if (_levelButton != nullptr) {
        // Open while a reached level is still uncollected: 2 reached and 1 received is open, 2 and
        // 2 is grey. A grey button still leads to upbtnCallBack, which then explains what is
        // missing. With all three received, the button and time give way to the received text.
        const bool open = received < _levelsReached;
        _levelButton->setGrayToTouch(!open);
        if (open) _levelButton->setColor(worldmap::kGreen);
        _levelButton->setVisible(received != kLevels);
    }
    _timeLabel->setVisible(received != kLevels);
    _receivedLabel->setVisible(received == kLevels);
}

void DailyTask::upbtnCallBack() {
    if (_levelButton == nullptr || myAccount == nullptr) return;
    const int received = countOf(&ZQUserCount::getLDailytaskreceived);
    // A grey button collects nothing. If the next level has not been reached, it tells the player
    // how many tasks are still needed; otherwise it returns silently.
    if (_levelButton->getIsGrayTouch()) {
        if (received < _levelsReached) return;
        const std::size_t level = static_cast<std::size_t>(_levelIndex);
        const int target = level < _targets.size() ? _targets[level] : 0;
        const int completed = tasks() != nullptr ? tasks()->getEveryDayTaskCompletedCount() : 0;
        std::string shown = worldmap::text("TXT_TASK_DAILY_RECEIVE_TIPS");
        // This text numbers its placeholders differently from the header's: here <$2> is the level
        // and <$1> the target. With target 6 and 4 completed, <$3> becomes 2.
        shown = StringHelper::replaceAll(shown, "<$2>", std::to_string(_levelIndex + 1));
        shown = StringHelper::replaceAll(shown, "<$1>", std::to_string(target));
        shown = StringHelper::replaceAll(shown, "<$3>", std::to_string(target - completed));
        toast(shown, worldmap::kToastOrange);
        return;
    }
    std::map<int, int> flying;
    for (const auto& [id, amount] : _rewards) {
        // The rewards are applied to the local account straight away, before the request goes out,
        // using the list that updateAllReceive prepared for the level on offer.
        myAccount->setChangeResourceValue(id, amount);
        // The map only feeds the flying animation. For an id listed twice it keeps the first
        // amount, while the account is changed for both.
        flying.emplace(id, amount);
    }
    // The count goes up before the refresh below, which reads it to move on to the next level and
    // to grey the button if that one is not reached. Leaving it unchanged would keep the same
    // level open for another touch.
    if (ZQUserCount* c = counts()) c->setLDailytaskreceived(received + 1);
    worldmap::flyRewards(flying, _levelButton);
    // The level is sent counted from 1: the first collection, with 0 received, sends 1.
    OperationSceneServerLogic::requestAllTaskReceive(received + 1);
    updateReceiveButton();
    updateAllReceive();
}

// --- the rows ------------------------------------------------------------------------------------

engine::Size DailyTask::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) { return engine::Size(s(kRowW), s(kRowH)); }

ssize_t DailyTask::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_tasks.size()); }

engine::TableViewCell* DailyTask::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _tasks.size()) return nullptr;
    ZQUserTask* task = _tasks[static_cast<std::size_t>(index)];
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        // A reused cell keeps its row and gets new data, so the row must show nothing left over
        // from its former task.
        if (auto* row = dynamic_cast<BoundsCell*>(cell->getChildByName(kCellName))) row->updateByData(task);
        return cell;
    }
    cell = engine::TableViewCell::create();
    if (BoundsCell* row = BoundsCell::createByData(task)) {
        row->setPosition(s(kCellX), s(kCellY));
        // updateTime, getReceiveButton and the reuse branch above find the row by this name;
        // without it they would pass the cell over.
        row->setName(kCellName);
        cell->addChild(row);
    }
    return cell;
}

void DailyTask::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) {}

void DailyTask::scrollViewDidScroll(ScrollViewPet* /*view*/) {
    // Only a drag by the player dismisses the arrow; a scroll started from code leaves it in
    // place.
    if (_table != nullptr && _table->isDragging()) ArrowsSprite::getInstance()->dismissArrowsSprite();
}

ButtonNormal* DailyTask::getReceiveButton(int tkid) const {
    if (_table == nullptr) return nullptr;
    // Searches just the cells in use, so a task scrolled out of view gives null even though it is
    // in the list. A matching row may also return null when it has no receive button.
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        auto* row = dynamic_cast<BoundsCell*>(cell->getChildByName(kCellName));
        if (row != nullptr && row->getMyData() != nullptr && worldmap::tkidOf(row->getMyData()) == tkid) return row->getReceiveButton();
    }
    return nullptr;
}

void DailyTask::showTaskReceiveArrow(engine::Ref* boxedTkid) {
    auto* boxed = dynamic_cast<engine::Integer*>(boxedTkid);
    // A sender that is null or not a boxed integer is looked up as task 0. When no button is
    // found, no arrow is shown.
    ButtonNormal* button = getReceiveButton(boxed != nullptr ? boxed->getValue() : 0);
    if (button == nullptr) return;
    worldmap::pointAtTaskButton(button);
}
