// PetTaskWindow: building the frame, the badges and switching the tabs.
#include "Features/WorldMap/PetTaskWindow.h"

#include <new>

#include "Features/WorldMap/DailyTask.h"
#include "Features/WorldMap/Challenge.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ScDataManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

using worldmap::s;

namespace {
// Sets up a window with two tabs, keeps a count on each tab and swaps the content when a tab is
// chosen. initWithTask() builds the bar, fills both counts once and then registers for the
// notifications that refresh them. The first content is built in onEnter(), through the same
// tableIndex() that serves the bar as its delegate. _selected carries the chosen index between the
// two, so entering again rebuilds the tab chosen last.
constexpr float kTabRaise = 11, kTabX = -2, kTabY = 1;
constexpr int kStageGuided = 15, kGuidedSort = 1000, kTaskBadge = 4;

// Null while there is no account, so callers test the result before they use it.
TaskManager* tasks() { return myAccount != nullptr ? myAccount->getPTaskManager() : nullptr; }
void recount() { engine::NotificationCenter::getInstance()->postNotification("airchangenum", engine::Integer::create(kTaskBadge)); }
}  // namespace

PetTaskWindow* PetTaskWindow::createTask() {
    auto* window = new (std::nothrow) PetTaskWindow();
    if (window == nullptr) return nullptr;
    if (!window->initWithTask()) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

PetTaskWindow::~PetTaskWindow() {
    // This also runs after initWithTask() has failed, when this class has added no observer yet.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

bool PetTaskWindow::initWithTask() {
    if (!init() || !initWindow(DataDef::middleNormalWindow, "", true)) return false;
    setTag(kTag);
    _tabs = TableUi::createTabelUi({worldmap::text("TXT_DALIY_TASK"), worldmap::text("TXT_BASE_CHALLENGE")}, 0);
    if (_tabs == nullptr) return false;
    const engine::Size content = getWindowContentSize();
    // The anchor is the middle of the top edge: the bar is centred and its top lies s(11) above
    // the content height.
    _tabs->setAnchorPoint(engine::Vec2(0.5f, 1));
    _tabs->setPosition(content.width / 2, content.height + s(kTabRaise));
    _tabs->setTableUiDelegate(this);
    getContent()->addChild(_tabs);
    // Both handlers ignore their sender, so they can be called directly to fill the counts before
    // the first notification.
    changeOtherButtomAir(nullptr);
    changeEveryButtomAir(nullptr);
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetTaskWindow::changeOtherButtomAir), "every_day_task", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetTaskWindow::changeEveryButtomAir), "other_task", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::showCloseButtonArrow), "GUIDE_WINDOW_CLOSE_BUTTON", nullptr);
    return true;
}

void PetTaskWindow::changeOtherButtomAir(engine::Ref* /*sender*/) {
    if (_tabs != nullptr && tasks() != nullptr) _tabs->setRightNum(0, tasks()->getEveryDayTaskReceiveCount());
    recount();
}

void PetTaskWindow::changeEveryButtomAir(engine::Ref* /*sender*/) {
    if (_tabs != nullptr && tasks() != nullptr) _tabs->setRightNum(1, tasks()->getOtherTaskReceiveCount());
    recount();
}

void PetTaskWindow::onEnter() {
    BaseWindow::onEnter();
    // At new-user stage 15 the guided task gets the sort value 1000. This has to come before
    // tableIndex() below, which builds the list that shows the tasks.
    if (myAccount != nullptr && myAccount->getNewuser() == kStageGuided && tasks() != nullptr) {
        const ZQUserTask* guided = tasks()->getUserTaskForTkid(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GUIDE_RECEIVE_TASK_ID"));
        if (guided != nullptr && guided->getTaskInfo() != nullptr) guided->getTaskInfo()->setSort(kGuidedSort);
    }
    if (_tabs != nullptr) {
        // tableIndex() reads the index back from the bar, so the bar is given _selected first.
        _tabs->setDefaultSelectIndex(_selected);
        tableIndex(_tabs);
    }
}

void PetTaskWindow::tableIndex(TableUi* bar) {
    if (bar == nullptr) return;
    _selected = bar->getTouchIndex();
    // The old tab goes before the index is examined. An index other than 0 or 1, or a tab that
    // could not be created, therefore leaves no tab in the content. Choosing the current tab again
    // rebuilds it.
    getContent()->removeChildByName(kTabName);
    engine::Node* tab = nullptr;
    if (_selected == 0) {
        tab = DailyTask::createDaily();
    } else if (_selected == 1) {
        tab = Challenge::createChallenge();
    }
    if (tab == nullptr) return;
    tab->setPosition(s(kTabX), s(kTabY));
    // The name is how the next call finds this tab and removes it; without it the tabs would pile
    // up.
    tab->setName(kTabName);
    getContent()->addChild(tab);
}
