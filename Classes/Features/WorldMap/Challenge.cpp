// Challenge: the rows of the challenge tab, their guidance by target type, collecting and the store review.
#include "Features/WorldMap/Challenge.h"

#include <new>

#include "App/Bridges/AppGrade.h"
#include "Features/WorldMap/ChangeCell.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/QuestManager.h"
#include "Model/ScriptManager.h"
#include "Model/TaskManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using worldmap::s;

namespace {

// Shows the challenge tasks as a table and handles what the player does in each row. The task list
// is fetched, sorted and retained once at creation, and the table then asks for rows by index,
// reusing cells as it goes. A row reports its taps to infoCallBackFunction, which either starts
// the guidance for the task's target type or collects the reward. Two notifications reach the tab
// from outside: one marks the store review task as finished, the other points an arrow at a task's
// button.
constexpr float kWidth = 742, kHeight = 502, kTableH = 490;
constexpr float kRowW = 731, kRowH = 136, kCellX = 5, kCellY = 13;
// Values of the target type that showMe tells apart; any other goes to its default case.
constexpr int kNoGuide = 100, kBuildingTarget = 2000, kResearchTarget = 8000, kQuestTarget = 12000;

TaskManager* tasks() { return myAccount != nullptr ? myAccount->getPTaskManager() : nullptr; }

}  // namespace

Challenge* Challenge::createChallenge() {
    auto* tab = new (std::nothrow) Challenge();
    if (tab == nullptr) return nullptr;
    if (!tab->init() || !tab->initWithTask()) {
        // Deleting a half-built tab is enough: the destructor removes its observers and releases
        // whatever tasks were already retained.
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

Challenge::~Challenge() {
    // The centre may already be gone, hence the null check. Observers left registered would be
    // called on a destroyed tab.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    for (ZQUserTask* t : _tasks) t->release();
}

// The list is complete before the table is added, since the table takes its row count and contents
// from it. Without a task manager the tab is simply empty.
bool Challenge::initWithTask() {
    setContentSize(engine::Size(s(kWidth), s(kHeight)));
    _tasks = tasks() != nullptr ? tasks()->getOtherTask() : std::vector<ZQUserTask*>();
    TaskManager::otherTaskSort(_tasks);
    // The tab's own hold on each task, given back in the destructor, keeps the pointers valid even
    // if the manager lets go of them.
    for (ZQUserTask* t : _tasks) t->retain();
    _table = worldmap::addTaskTable(this, this, this, kTableH);
    if (_table == nullptr) return false;
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(Challenge::showTaskReceiveArrow), "GUIDE_TASK_TASKID", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(Challenge::upateTask), "UPDATE_OTHER_TASK", nullptr);
    return true;
}

void Challenge::onEnter() {
    engine::Layer::onEnter();
    ArrowsSprite::getInstance()->dismissArrowsSprite();
}

engine::Size Challenge::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) { return engine::Size(s(kRowW), s(kRowH)); }

ssize_t Challenge::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_tasks.size()); }

engine::TableViewCell* Challenge::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // The negative check comes first, because a negative index cast to an unsigned type would
    // become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= _tasks.size()) return nullptr;
    ZQUserTask* task = _tasks[static_cast<std::size_t>(index)];
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        // A reused cell keeps its row and listener, so only the task is exchanged.
        if (auto* row = dynamic_cast<ChangeCell*>(cell->getChildByTag(ChangeCell::kRowTag))) row->updateCellByData(task);
        return cell;
    }
    cell = engine::TableViewCell::create();
    if (ChangeCell* row = ChangeCell::createCellByData(task)) {
        row->setPosition(s(kCellX), s(kCellY));
        // The listener gets the row as an argument and reads the task from it at the time of the
        // tap. Capturing the task here would go wrong once the cell is reused for another one.
        row->addTouchInfoListener([this](ChangeCell* c, int action) { infoCallBackFunction(c, action); });
        cell->addChild(row, 0, ChangeCell::kRowTag);
    }
    return cell;
}

void Challenge::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) {}

// Searches only the cells the table has in use, so a task scrolled out of view gives null even
// though it is in the list.
ChangeCell* Challenge::rowOf(int tkid) const {
    if (_table == nullptr) return nullptr;
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        auto* row = dynamic_cast<ChangeCell*>(cell->getChildByTag(ChangeCell::kRowTag));
        if (row != nullptr && row->getMyData() != nullptr && worldmap::tkidOf(row->getMyData()) == tkid) return row;
    }
    return nullptr;
}

ButtonNormal* Challenge::getReceiveButton(int tkid) const {
    const ChangeCell* row = rowOf(tkid);
    return row != nullptr ? row->getReceiveButton() : nullptr;
}

void Challenge::refreshRows() {
    if (_table == nullptr) return;
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        auto* row = dynamic_cast<ChangeCell*>(cell->getChildByTag(ChangeCell::kRowTag));
        // Each row is given its own task again to redraw it; the order of the list does not
        // change.
        if (row != nullptr) row->updateCellByData(row->getMyData());
    }
}

// Action 0 asks for guidance, any other value collects. The checks here also cover showMe, which
// uses the account and the task info without testing them.
void Challenge::infoCallBackFunction(ChangeCell* cell, int action) {
    ZQUserTask* task = cell != nullptr ? cell->getMyData() : nullptr;
    ZQTaskInfo* info = task != nullptr ? task->getTaskInfo() : nullptr;
    if (info == nullptr || myAccount == nullptr) return;
    if (action == 0) {
        showMe(cell);
        return;
    }
    // Collecting the store review task also records the current main version in the user's counts.
    if (info->getUnkey() == kStoreReviewKey && myAccount->getUserCount() != nullptr) {
        myAccount->getUserCount()->setTaskstorecomment(ScDataManager::getInstance()->getMainVersion());
    }
    // Kept before the request: the answer may refresh the rows and replace the button.
    worldmap::flyRewards(worldmap::taskRewards(info), cell->getReceiveButton());
    OperationSceneServerLogic::requestTaskReceive(worldmap::tkidOf(task));
    AirBubblesManager::getInstance()->receiveTask();
    engine::NotificationCenter::getInstance()->postNotification("other_task");
    refreshRows();
}

void Challenge::showMe(ChangeCell* cell) {
    ZQUserTask* task = cell->getMyData();
    const ZQTaskInfo* info = task->getTaskInfo();
    ScriptManager* guide = myAccount->getPScriptManager();
    const int id = info->getTargetid();
    // Read up front, as it decides both the default case and whether the windows close at the end.
    const bool storeReview = info->getUnkey() == kStoreReviewKey;
    switch (info->getTargettype()) {
        // Starts no guidance, but still reaches the window closing below.
        case kNoGuide:
            break;
        case kBuildingTarget: {
            BuildingManager* buildings = myAccount->getPBuildManager();
            if (buildings == nullptr || buildings->getAllUserBuildForBtid(id) == nullptr) {
                toastKey("TXT_TASK_GUIDE_NO_BUILDING_TIPS", worldmap::kToastOrange);
                // Returns rather than breaks, so the windows stay open when only the toast is
                // shown.
                return;
            }
            if (guide != nullptr) guide->upgradeBuild(id);
            break;
        }
        case kResearchTarget:
            if (guide != nullptr) guide->researchScript(id);
            break;
        case kQuestTarget: {
            QuestManager* quests = myAccount->getPQuestManager();
            const ZQUserQuest* quest = quests != nullptr ? quests->getUserQuestForQiid(id) : nullptr;
            if (quest == nullptr) break;
            // The chapter id of the quest's info is preferred; the quest's own is used when it has
            // no info.
            const int cpid = quest->getQuestInfo() != nullptr ? quest->getQuestInfo()->getCpid() : quest->getCpid();
            int chapter = cpid;
            // When the account does not have the quest's chapter, the guidance goes to the unlock
            // chapter, or to the cloud-chest chapter if that is below 1. For quest chapter 12 not
            // held and unlock chapter 7, it goes to 7.
            if (myAccount->getChapterByCpid(cpid) == nullptr) {
                chapter = myAccount->getUnlockChapterCpid();
                if (chapter < 1) chapter = myAccount->getCloudsChestCpid();
            }
            if (guide != nullptr) guide->chapterScript(chapter);
            break;
        }
        default:
            if (!storeReview) break;
            myAccount->setAppraiseTime(static_cast<int>(TimeManager::getInstance()->getCurrentTime()));
            // atoi gives 0 for text that does not start with a number.
            AppGrade::showAppGrade(std::atoi(
                UiUtil::getKeyForNumber("GLOBAL_APP_STORE_ID", ScDataManager::getInstance()->getChid()).c_str()));
            OperationSceneServerLogic::requestAppraiseTask(worldmap::tkidOf(task));
            break;
    }
    // The store review leaves the windows open, whatever its target type.
    if (storeReview) return;
    engine::NotificationCenter::getInstance()->postNotification("change_could_color");
    // The row may go away with its window, so neither it nor its task is used after this call.
    WindowManager::getInstance()->closeAllWindow();
    if (worldmap::mapShown()) engine::NotificationCenter::getInstance()->postNotification("switch_layer");
}

void Challenge::upateTask(engine::Ref* /*sender*/) {
    for (ZQUserTask* task : _tasks) {
        const ZQTaskInfo* info = task->getTaskInfo();
        if (info == nullptr || info->getUnkey() != kStoreReviewKey) continue;
        task->setIsFinish(true);
        // Only state 0 moves on to 1; a task in any other state keeps it.
        if (task->getState() == 0) task->setState(1);
        // A row out of view is skipped here and picks up the new state when the table next fills a
        // cell with this task.
        if (ChangeCell* row = rowOf(worldmap::tkidOf(task))) row->updateCellByData(task);
    }
}

void Challenge::showTaskReceiveArrow(engine::Ref* boxedTkid) {
    // Anything but a boxed integer, null included, is looked up as id 0.
    auto* boxed = dynamic_cast<engine::Integer*>(boxedTkid);
    ButtonNormal* button = getReceiveButton(boxed != nullptr ? boxed->getValue() : 0);
    if (button == nullptr) return;
    // Movement is switched off only once a button is found, and before the arrow is placed, so
    // that the button does not scroll away from under it.
    if (_table != nullptr) _table->setIsMove(false);
    worldmap::pointAtTaskButton(button);
}
