// BoundsCell: building a daily row, its button states, collecting and the show-me guidance of each task key.
#include "Features/WorldMap/BoundsCell.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <vector>

#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/StringHelper.h"
#include "Model/BuildingManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using worldmap::s;

namespace {

// Builds one daily task row and keeps its texts, rewards and button in step with the task.
// createByData makes the fixed parts once, then updateByData fills in the rest and may be called
// again for the same or another task, since it finds its labels by name or by kept pointer. It
// must create the countdown before calling createRightBtn, which uses that label unchecked. A
// release on the button goes to rightBtnCallBack, which collects, shows a toast or starts the
// guidance; collecting ends in updateByData again.
constexpr float kWidth = 730, kHeight = 123;
constexpr float kTextX = 23, kTitleBelowTop = 16, kContentGap = 6, kProgressGap = 10, kContentWidth = 523;
constexpr float kButtonW = 138, kButtonH = 47, kInset = 20, kCountdownInset = 22, kRewardInset = 22, kRewardBelowTop = 29;
constexpr float kTickSide = 32, kDotSide = 16;
constexpr int kStageGuided = 15, kHeartBuilding = 2033, kArenaBuilding = 2026, kArenaResearch = 8108;
constexpr int kResearchType = 8001, kSkippedResearch = 8110;
const engine::Color3B kRowColor(242, 207, 137), kPale(102, 102, 102);

// Ties a task key to the toast for a tap while its function is locked; a null toast leaves that
// tap without an answer.
struct KeyGuide {
    const char* key;
    const char* lockedToast;  // or null
};
// showMe leaves early for a key that is not listed here, so a new guidance branch there needs an
// entry here too.
constexpr KeyGuide kGuides[] = {
    {"TASK_DAILY_ARENA", "TXT_FUNCTION_ARENA_LOCKED"},
    {"TASK_DAILY_WATER_FIRENDS_FIELD", "TXT_FUNCTION_VISIT_ISLAND_LOCKED"},
    {"TASK_DAILY_FEED_FRIENDS_PETS", "TXT_FUNCTION_VISIT_ISLAND_LOCKED"},
    {"TASK_DAILY_SEND_HEARTS", "TXT_FUNCTION_ADD_FRIENDS_LOCKED"},
    {"TASK_DAILY_SEND_CHICKEN", "TXT_FUNCTION_ADD_FRIENDS_LOCKED"},
    {"TASK_DAILY_KINGDOM_ADVENTURE", "TXT_FUNCTION_KINGDOM_LOCKED"},
    {"TASK_DAILY_FEED_MY_PETS", nullptr},
    {"TASK_DAILY_ISLAND_ADVENTURE", nullptr},
    {"TASK_DAILY_TILL_FIELD", nullptr},
    {"TASK_DAILY_RESEARCH_ITEM", nullptr},
    {"TASK_DAILY_TAME_PETS", nullptr},
    {"TASK_DAILY_GO_TRAVEL", "TXT_FUNCTION_TRAVEL_LOCKED"},
    {BoundsCell::kChickenKey, nullptr},
};

const KeyGuide* guideOf(const std::string& key) {
    for (const KeyGuide& g : kGuides) {
        if (key == g.key) return &g;
    }
    return nullptr;
}

ZQUserCount* counts() { return myAccount != nullptr ? myAccount->getUserCount() : nullptr; }
// Reads the counts once: without an account every counter reads 0.
int countOf(int (ZQUserCount::*get)() const) {
    const ZQUserCount* c = counts();
    return c != nullptr ? (c->*get)() : 0;
}
// In seconds: it is formatted as such and added to the last receive time.
int cooldown() { return ScDataManager::getGlobalValueByKeyForInt("GLOBAL_DAILY_RECEIVE_CHICKEN"); }
// The count is looked up by the task's key, not its id. Without counts it is 0, so the progress
// reads for example 0/5.
int todayCount(const ZQTaskInfo* info) {
    return counts() != nullptr && info != nullptr ? counts()->getDailyTaskValue(info->getUnkey()) : 0;
}
// Without an account or task manager everything counts as locked, which greys the button.
bool unlocked(int tkid) { return myAccount != nullptr && myAccount->getPTaskManager() != nullptr &&
                                 myAccount->getPTaskManager()->isUnlockTaskGameFunction(tkid); }

/** The unlock chapter, or the cloud-chest chapter when that is below 1. */
int guideChapter() {
    if (myAccount == nullptr) return 0;
    const int unlock = myAccount->getUnlockChapterCpid();
    // The fallback can itself be below 1, so a caller that needs a real chapter has to check the
    // result, as the pet-taming branch of showMe does.
    return unlock >= 1 ? unlock : myAccount->getCloudsChestCpid();
}

/** Not 8110, not running, below its academy's maximum; those startable now first; the lowest level, the first of equals. */
int chosenResearch() {
    ResearchManager* research = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    if (research == nullptr) return 0;
    std::vector<ZQResearchInfoLevel*> open;
    for (ZQResearchInfoLevel* r : research->getZQResearchInfoLevel(kResearchType, true)) {
        if (r->getRiid() != kSkippedResearch && r->getState() == 0 && !r->getIsAcademyMaxLevel()) open.push_back(r);
    }
    // A research without a level object counts as level 0 and so ranks among the lowest.
    const auto level = [](ZQResearchInfoLevel* r) { return r->getResearchLevel() != nullptr ? r->getResearchLevel()->getLevel() : 0; };
    // The second pass runs only when the first finds nothing. With a startable research at level 3
    // and another at level 1 that is not startable, the level 3 one is chosen.
    for (bool startableOnly : {true, false}) {
        ZQResearchInfoLevel* best = nullptr;
        for (ZQResearchInfoLevel* r : open) {
            if (startableOnly && !r->getIsAcademy()) continue;
            // The strict comparison keeps the earlier entry when levels are equal.
            if (best == nullptr || level(r) < level(best)) best = r;
        }
        if (best != nullptr) return best->getRiid();
    }
    // 0 means that no research is open.
    return 0;
}

}  // namespace

BoundsCell* BoundsCell::createByData(ZQUserTask* task) {
    auto* cell = new (std::nothrow) BoundsCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initWithTask(task)) {
        // The row is not autoreleased yet, so it is deleted directly; the destructor copes with a
        // task that was never set.
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

BoundsCell::~BoundsCell() {
    // Gives back the row's own retain from setMyData. The button, rewards and countdown are
    // children held by the node tree and need no release here.
    if (_task != nullptr) _task->release();
}

void BoundsCell::setMyData(ZQUserTask* task) {
    if (task == _task) return;
    // The new task is retained before the old one is released, so a release that frees the old
    // task cannot take the new one with it. Null just drops the old task.
    if (task != nullptr) task->retain();
    if (_task != nullptr) _task->release();
    _task = task;
}

// Fails only when the base cell does. The tick and the completed text are added before
// updateByData because createRightBtn looks them up by name to show or hide them.
bool BoundsCell::initWithTask(ZQUserTask* task) {
    if (!initWithCell(kRowColor, engine::Size(s(kWidth), s(kHeight)), 0, s(6), s(6), s(6), s(6), 0)) return false;
    setContentSize(engine::Size(s(kWidth), s(kHeight)));
    if (engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName("icon_skill_selected.png")) {
        ScaleFactor::setScaleNumber(tick, s(kTickSide));
        // Half the side is added so that the inset is measured to the edge: x is 730 - 20 - 16 =
        // 694 and y is 20 + 16 = 36, before scaling.
        tick->setPosition(s(kWidth) - s(kInset) - s(kTickSide) / 2, s(kInset) + s(kTickSide) / 2);
        tick->setName("nike");
        addChild(tick, 3);
    }
    engine::Label* done = worldmap::bmLabel(worldmap::text("TXT_BASE_COMPLETED"), 17, kPale);
    done->setAnchorPoint(engine::Vec2(1, 0.5f));
    // Anchored at its right edge, the text ends 6 units left of the tick, at 730 - 20 - 32 - 6 =
    // 672 before scaling.
    done->setPosition(s(kWidth) - s(kInset) - s(kTickSide) - s(6), s(kInset) + s(kTickSide) / 2);
    done->setName("comStr");
    addChild(done, 3);
    updateByData(task);
    return true;
}

// Returns the child of that name or makes it. Size, colour and shadow count only on the first
// call; later calls get the existing label as it is.
engine::Label* BoundsCell::label(const char* name, float size, const engine::Color3B& color, bool shadow) {
    if (auto* old = dynamic_cast<engine::Label*>(getChildByName(name))) return old;
    engine::Label* made = shadow ? UiUtil::createWithBMFont("", ResourceManager::getInstance()->getBMFontFileNameByShadow(), size, color)
                                 : worldmap::bmLabel("", size, color);
    made->setName(name);
    addChild(made, 2);
    return made;
}

void BoundsCell::updateByData(ZQUserTask* task) {
    setMyData(task);
    const ZQTaskInfo* info = _task != nullptr ? _task->getTaskInfo() : nullptr;
    // Without task info the row keeps its former texts and button.
    if (info == nullptr) return;
    engine::Label* title = label("title", 17, engine::Color3B::WHITE, true);
    title->setString(worldmap::text(info->getName()));
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(kTextX), s(kHeight) - s(kTitleBelowTop));

    std::string target = StringHelper::replaceAll(worldmap::text(info->getTarget()), "<$1>", std::to_string(info->getTargetvalue()));
    // Only the free-energy text has these two further placeholders: the amount given and the
    // cool-down length.
    if (info->getUnkey() == kChickenKey) {
        target = StringHelper::replaceAll(target, "<$2>", std::to_string(info->getGet1value()));
        target = StringHelper::replaceAll(target, "<$3>", UiUtil::timeStringFromSecondOne(cooldown()));
    }
    engine::Label* content = label("content", 17, worldmap::kDarkText, false);
    content->setString(target);
    // The width limit is set before the height is read below, because wrapping onto a second line
    // pushes the progress line down.
    content->setMaxLineWidth(s(kContentWidth));
    content->setAnchorPoint(engine::Vec2(0, 1));
    content->setPosition(s(kTextX), title->getPositionY() - title->getContentSize().height - s(kContentGap));

    // Two ints of up to 11 characters, the slash and the terminator need 24 bytes, so the text
    // always fits.
    char progress[48];
    std::snprintf(progress, sizeof progress, "%d/%d", todayCount(info), info->getTargetvalue());
    engine::Label* jindu = label("jindu", 17, kPale, false);
    jindu->setString(worldmap::text("TXT_BASE_PROGRESS") + ": " + progress);
    jindu->setAnchorPoint(engine::Vec2(0, 1));
    jindu->setPosition(s(kTextX), content->getPositionY() - content->getContentSize().height - s(kProgressGap));

    engine::Node* dot = getChildByName("rightRed");
    // Made once and then only shown or hidden. If the sprite could not be made, the next update
    // tries again.
    if (dot == nullptr) {
        dot = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
        if (dot != nullptr) {
            ScaleFactor::setScaleNumber(dot, s(kDotSide));
            dot->setPosition(s(kWidth) - s(kDotSide) / 2, s(kHeight) - s(kDotSide) / 2);
            dot->setName("rightRed");
            addChild(dot, 4);
        }
    }
    if (dot != nullptr) dot->setVisible(_task->getNew() == 1);

    if (_countdown == nullptr) {
        _countdown = worldmap::bmLabel("", 17, kPale);
        _countdown->setAnchorPoint(engine::Vec2(1, 0));
        _countdown->setPosition(s(kWidth) - s(kCountdownInset), s(kCountdownInset));
        addChild(_countdown, 3);
    }
    const int last = countOf(&ZQUserCount::getLDailychickentime);
    // The remaining time, worked out at each update: last receipt 1000, cool-down 3600 and now
    // 2000 leave 2600 seconds. It can fall below 0 once the cool-down is over, but createRightBtn
    // hides the label then.
    _countdown->setString(worldmap::text("TXT_BASE_NEXT_RECEIVE") + ": " + UiUtil::timeStringFromSecond(last + cooldown() - now(), 1));
    createRightBtn();
    // The rewards are rebuilt from scratch, as the row may have been given another task; without
    // the removal the old icons would stay underneath.
    if (_rewards != nullptr) _rewards->removeFromParent();
    _rewards = engine::Node::create();
    addChild(_rewards, 2);
    worldmap::placeRewards(_rewards, info, s(kWidth) - s(kRewardInset), s(kHeight) - s(kRewardBelowTop));
}

// Sets the button for the current state. It needs a task with info and an existing countdown,
// which updateByData ensures. The button and its listener are made once; everything after that is
// set anew on each call.
void BoundsCell::createRightBtn() {
    const ZQTaskInfo* info = _task->getTaskInfo();
    if (_button == nullptr) {
        _button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)), worldmap::kGreen,
                                       worldmap::text("TXT_BASE_RECEIVE1"), -1);
        if (_button == nullptr) return;
        _button->setPosition(s(kWidth) - s(kInset) - s(kButtonW) / 2, s(kInset) + s(kButtonH) / 2);
        _button->setName("myBtn");
        _button->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) rightBtnCallBack();
        });
        addChild(_button, 3);
    }
    const int state = _task->getState();
    // A task without guidance reads "receive" even while unfinished, as there is nothing to show.
    // State 2 hides the button and shows the tick and completed text instead.
    const bool receive = info->getGuide() < 1 || state == 1;
    _button->setText(worldmap::text(receive ? "TXT_BASE_RECEIVE1" : "TXT_SHOW_ME"));
    _button->setColor(receive ? worldmap::kGreen : worldmap::kBlue);
    _button->setVisible(state != 2);
    for (const char* name : {"nike", "comStr"}) {
        if (engine::Node* n = getChildByName(name)) n->setVisible(state == 2);
    }
    // Clears what an earlier update may have left; the branches below set these again only where
    // they apply.
    _countdown->setVisible(false);
    _button->setGrayToTouch(false);
    const int today = todayCount(info);
    if (info->getUnkey() != kChickenKey) {
        // A full count turns the button to "receive" even if the state is not yet 1. With guidance
        // and state 0, 2/5 gives the blue show-me button and 5/5 the green one.
        if (today >= info->getTargetvalue()) {
            _button->setText(worldmap::text("TXT_BASE_RECEIVE1"));
            _button->setColor(worldmap::kGreen);
        } else {
            BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
            // Sending hearts also needs a kHeartBuilding building; without one the button is grey
            // although the function may be unlocked.
            const bool noHearts = info->getUnkey() == "TASK_DAILY_SEND_HEARTS" &&
                                  (buildings == nullptr || buildings->getAllUserBuildForBtid(kHeartBuilding) == nullptr);
            _button->setGrayToTouch(!unlocked(worldmap::tkidOf(_task)) || noHearts);
        }
    } else if (today < info->getTargetvalue()) {
        const int last = countOf(&ZQUserCount::getLDailychickentime);
        const bool cooling = now() < last + cooldown();
        _countdown->setVisible(cooling);
        _button->setVisible(!cooling);
        for (const char* name : {"nike", "comStr"}) {
            if (engine::Node* n = getChildByName(name)) n->setVisible(false);
        }
    }
}

// The order of the checks matters: the free-energy task is collected at once, then a grey button
// gets its explanation, then a full count is collected, and only what remains leads to guidance.
void BoundsCell::rightBtnCallBack() {
    const ZQTaskInfo* info = _task != nullptr ? _task->getTaskInfo() : nullptr;
    if (info == nullptr || _button == nullptr) return;
    if (info->getUnkey() == kChickenKey) {
        collect(true);
        return;
    }
    if (_button->getIsGrayTouch()) {
        // Grey has two causes, so the lock is checked again to pick the toast: the key's own text
        // when locked, otherwise the general one for a condition not reached.
        if (!unlocked(worldmap::tkidOf(_task))) {
            const KeyGuide* guide = guideOf(info->getUnkey());
            if (guide != nullptr && guide->lockedToast != nullptr) toastKey(guide->lockedToast, worldmap::kToastOrange);
        } else {
            toastKey("TXT_TASK_DAILY_DID_NOT_REACH_TIPS", worldmap::kRed);
        }
        return;
    }
    if (todayCount(info) >= info->getTargetvalue()) {
        collect(false);
        if (myAccount != nullptr && myAccount->getNewuser() == kStageGuided && myAccount->getPNoviceScriptManager() != nullptr) {
            myAccount->getPNoviceScriptManager()->runScript(101570);
        }
        return;
    }
    // An unfinished task without guidance does nothing on a tap.
    if (info->getGuide() >= 1 && unlocked(worldmap::tkidOf(_task))) showMe();
}

// Both kinds of collecting differ only in the request sent. The rewards fly from the button first,
// before the update at the end can hide it.
void BoundsCell::collect(bool chicken) {
    ZQTaskInfo* info = _task->getTaskInfo();
    worldmap::flyRewards(worldmap::taskRewards(info), _button);
    if (chicken) {
        OperationSceneServerLogic::requestTaskReceiveChicken(worldmap::tkidOf(_task));
    } else {
        OperationSceneServerLogic::requestTaskReceive(worldmap::tkidOf(_task));
    }
    AirBubblesManager::getInstance()->receiveTask();
    engine::NotificationCenter::getInstance()->postNotification("every_day_task");
    updateByData(_task);
}

void BoundsCell::showMe() {
    // A copy, because closing the windows below may destroy this row. The code after that call
    // uses only locals, the account and file helpers; keep row members out of it.
    const std::string key = _task->getTaskInfo()->getUnkey();
    auto* centre = engine::NotificationCenter::getInstance();
    if (worldmap::mapShown()) centre->postNotification("switch_layer");
    centre->postNotification("change_could_color");
    // The two notifications above go out for any key, but the windows close only for keys with a
    // guidance branch.
    if (guideOf(key) == nullptr || key == kChickenKey) return;
    WindowManager::getInstance()->closeAllWindow();
    ScriptManager* guide = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr;
    if (guide == nullptr) return;
    if (key == "TASK_DAILY_ARENA") {
        ResearchManager* research = myAccount->getPResearchManager();
        BuildingManager* buildings = myAccount->getPBuildManager();
        // Three cases in order: the arena research takes precedence, then an existing arena
        // building, and otherwise the map guidance.
        if (research != nullptr && research->isArenaResearch()) {
            guide->researchFinish(kArenaResearch);
        } else if (buildings != nullptr && buildings->getAllUserBuildForBtid(kArenaBuilding) != nullptr) {
            guide->arenaAttack();
        } else {
            guide->arenaMapAttack();
        }
    } else if (key == "TASK_DAILY_WATER_FIRENDS_FIELD" || key == "TASK_DAILY_FEED_FRIENDS_PETS") {
        centre->postNotification("OPEN_FRIEND_POPUP");
    } else if (key == "TASK_DAILY_SEND_HEARTS") {
        guide->loveTreeDonate();
    } else if (key == "TASK_DAILY_SEND_CHICKEN") {
        guide->helpFriendFeed();
    } else if (key == "TASK_DAILY_KINGDOM_ADVENTURE") {
        guide->bigMapExploreScript();
    } else if (key == "TASK_DAILY_FEED_MY_PETS") {
        guide->feedMyPetScript();
    } else if (key == "TASK_DAILY_ISLAND_ADVENTURE") {
        guide->chapterScript(guideChapter());
    } else if (key == "TASK_DAILY_TILL_FIELD") {
        centre->postNotification("ADD_CHOOSE_FARM_ARROW");
    } else if (key == "TASK_DAILY_RESEARCH_ITEM") {
        guide->researchScript(chosenResearch());
    } else if (key == "TASK_DAILY_TAME_PETS") {
        const int chapter = guideChapter();
        // Without a usable chapter the guidance goes to the big map instead; the island adventure
        // above passes its chapter on unchecked.
        if (chapter >= 1) {
            guide->chapterScript(chapter);
        } else {
            guide->bigMapExploreScript();
        }
    } else if (key == "TASK_DAILY_GO_TRAVEL") {
        guide->tameUserScript();
    }
}
