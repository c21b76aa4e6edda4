// OperationLayer: the tutorial and guide hooks: the start-of-town windows, the next tutorial script, story dialogues, the guide hand and the camera.
#include "Scene/Town/OperationLayer.h"

#include <algorithm>
#include <string>

#include "App/Bridges/AdvertManager.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Shop/GiftLoginUI.h"
#include "Features/Shop/PetAnnounce.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "Model/AnnounceManager.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GiftLoginManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/TaskManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/MenuBg.h"
#include "UI/SayDialog.h"
#include "UI/ScrollViewMap.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Compared with the account's getState(). In this state the login and announcement windows and the
// task box are held back.
constexpr int kTutorialTownState = 9;
constexpr int kLoveHouse = 2022;
constexpr int kFoodFactory = 2028;
// Both ends belong to the range, so mapChooseFarm accepts the four types 2029 to 2032.
constexpr int kFirstFarmPlot = 2029;
constexpr int kLastFarmPlot = 2032;
// Duration handed to the scroll view for the guide's camera moves. The delays in moveMap have to
// be at least this long, since schedulmoveMap gives control back to the player.
constexpr float kCameraMove = 0.15f;

// Guide callbacks receive their number boxed in the sender. A null sender or one of another type
// reads as 0, which the callers then look up like any other number.
int intOf(engine::Ref* sender) {
    auto* value = dynamic_cast<engine::Integer*>(sender);
    return value != nullptr ? value->getValue() : 0;
}
engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }
ArrowsSprite* hand() { return ArrowsSprite::getInstance(); }

GuideScriptManager* guide() { return myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr; }
ScriptManager* taskGuide() { return myAccount != nullptr ? myAccount->getPScriptManager() : nullptr; }

void tutorialIndex(int step) {
    if (NoviceScriptManager* m = tutorial()) m->setScriptIndex(step);
}
void runGuide(int step) {
    if (GuideScriptManager* m = guide()) m->runScript(step);
}
bool guideRunning() {
    const GuideScriptManager* m = guide();
    return m != nullptr && m->isRunScript();
}
bool taskGuideRunning() {
    const ScriptManager* m = taskGuide();
    return m != nullptr && m->isRunScript();
}

bool unlocked(const char* unkey) {
    const ZQUserGameFunction* f = GameFunctionManager::gameFunction(unkey);
    return f != nullptr && f->isOpen();
}
/** The chapter record exists, carries (or lacks) the new mark and is open (or locked). */
bool chapterIs(int cpid, bool isNew, bool open) {
    // Uses myAccount unchecked, so the caller must have tested it, as chooseTutorialScript does
    // before its switch.
    const ZQUserChapter* chapter = myAccount->getChapterByCpid(cpid);
    if (chapter == nullptr) return false;
    // Both marks must match exactly: chapterIs(103, false, true) holds for getNew() 0 and state 2,
    // but fails for getNew() 1 or state 0.
    return (chapter->getNew() == 1) == isNew && (chapter->getState() > 0) == open;
}
/** The research named by that global key has a record in state 0. */
bool researchWaiting(const char* globalKey) {
    ResearchManager* research = myAccount->getPResearchManager();
    if (research == nullptr) return false;
    const ZQResearchInfoLevel* level =
        research->getResearchInfoLevelForRiid(ScDataManager::getGlobalValueByKeyForInt(globalKey));
    // A missing record counts as not waiting, so the tutorial step stays quiet until the research
    // exists.
    return level != nullptr && level->getState() == 0;
}

/** What the account's tutorial step calls for next. */
struct TutorialChoice {
    // Only kIndex makes use of the index field; the other kinds leave it at 0. isRunScript does
    // not count kExplore as a script.
    enum Kind { kNone, kIndex, kExecute, kPartnerSlot, kExplore };
    Kind kind = kNone;
    int index = 0;
};

// Decides without starting anything, so that isRunScript can ask the same question guideRunScript
// later acts on. The step's own script comes first, then the partner slot, then the explore
// script; a step whose condition fails falls through to the later two.
TutorialChoice chooseTutorialScript() {
    TutorialChoice choice;
    if (myAccount == nullptr) return choice;
    const int step = myAccount->getNewuser();
    auto index = [&](int value) {
        choice.kind = TutorialChoice::kIndex;
        choice.index = value;
    };
    switch (step) {
        // Step 101 appears twice: here it needs chapter 103 open and no longer new, while the
        // explore choice at the end needs the same chapter new and still locked. The two can never
        // hold together.
        case 101:
            if (chapterIs(103, false, true) && unlocked("FUNCTION_NPC_SHOW_JAMES")) index(1010000);
            break;
        case 102:
            if (researchWaiting("GLOBAL_GUIDE_FOOD_UNLOCK_RESEARCH_ID")) index(102000);
            break;
        case 103:
        // These steps, together with the labels around them, always choose kExecute, so the
        // partner slot check below is not reached while the account is on one of them.
        case 104:
        case 106:
        case 107:
        case 108:
        case 109:
            choice.kind = TutorialChoice::kExecute;
            break;
        case 105:
            if (unlocked("FUNCTION_NPC_SHOW_JACK")) index(101600);
            break;
        case 110: {
            const ZQUserCount* counts = myAccount->getUserCount();
            // Needs the getbuylottery1 count still at 0 as well as chapter 204 open and no longer
            // new, so the script is not offered again once that count has risen.
            if (counts != nullptr && counts->getbuylottery1() == 0 && chapterIs(204, false, true)) index(200000);
            break;
        }
        case 111:
            if (unlocked("FUNCTION_PET_SKILL")) index(200100);
            break;
        case 113:
            if (unlocked("FUNCTION_GUESTBOOK")) index(200300);
            break;
        case 115:
            if (researchWaiting("GLOBAL_GUIDE_FUSION_UNLOCK_RESEARCH_ID")) index(200400);
            break;
        case 114:
            if (researchWaiting("GLOBAL_GUIDE_ARENA_UNLOCK_RESEARCH_ID")) index(200500);
            break;
        default:
            break;
    }
    if (choice.kind != TutorialChoice::kNone) return choice;
    const ZQUserGameFunction* slot = GameFunctionManager::gameFunction("FUNCTION_PARTNER_SLOT3");
    // The new mark is required too, so an open slot that has lost its mark no longer calls for the
    // guide.
    if (slot != nullptr && slot->isOpen() && slot->getNew() == 1) {
        choice.kind = TutorialChoice::kPartnerSlot;
        return choice;
    }
    // Explore also needs a record of task 9402 in state 0; without the task manager or that record
    // the choice stays kNone.
    if (step == 101 && chapterIs(103, true, false)) {
        TaskManager* tasks = myAccount->getPTaskManager();
        const ZQUserTask* task = tasks != nullptr ? tasks->getUserTaskForTkid(9402) : nullptr;
        if (task != nullptr && task->getState() == 0) choice.kind = TutorialChoice::kExplore;
    }
    return choice;
}

/** The record of today's login reward is still untaken and the reward table reaches that day. */
bool loginRewardDue() {
    // Relies on the caller having checked myAccount. Missing counters or a missing reward manager
    // mean no reward is due.
    const ZQUserCount* counts = myAccount->getUserCount();
    GiftLoginManager* rewards = myAccount->getPGiftLoginManager();
    if (counts == nullptr || rewards == nullptr) return false;
    const int day = counts->getlogindaymonth();
    // The server counts login days from 1; a day 0 names no reward row.
    if (day < 1) return false;
    // Days count from 1 and the entries from 0: day 3 reads entry 2 and needs a table of at least
    // 3 rows.
    return counts->getLogindaymonthdataValue(day - 1) == 0 &&
           rewards->getGiftLoginScVector().size() >= static_cast<std::size_t>(day);
}

/** The camera offset that brings a tile-map point (already zoomed) to the window centre. */
engine::Vec2 centreOn(const engine::Vec2& zoomed) {
    // For a 960 by 640 window and a zoomed point (1000, 500) the offset is (480 - 1000, 320 - 500)
    // = (-520, -180). Nothing is limited here, so callers that must not scroll past the map's edge
    // do that themselves.
    const engine::Size win = winSize();
    return engine::Vec2(win.width / 2 - zoomed.x, win.height / 2 - zoomed.y);
}

}  // namespace

// ---- the start-of-town windows ----

void OperationLayer::openStartOfTownWindows() {
    // The two flags say which windows the guide still has to wait for. They are set when a window
    // is scheduled, not when it opens, so that the last line of this method already sees them.
    _announcementPending = false;
    _giftLoginPending = false;
    if (myAccount == nullptr) return;
    // Kept in a local because both window checks and the advert choice need it, and the account's
    // flag is cleared further down. The next call then finds it false, opens neither window and
    // takes the back-to-town advert.
    const bool notice = myAccount->getIsShowNotice();
    const bool tutorialTown = myAccount->getState() == kTutorialTownState;
    // A tutorial script that is ready to run takes precedence: isRunScript holds back both this
    // window and the announcement.
    if (notice && !tutorialTown && !isRunScript() && loginRewardDue()) {
        _giftLoginPending = true;
        scheduleOnce(ENGINE_SEL_SCHEDULE(OperationLayer::runGiftLoginUI), 0.1f);
    }
    AnnounceManager* announces = myAccount->getPAnnounceManager();
    if (announces != nullptr && !announces->getAnnounceScVector().empty() && notice && !tutorialTown &&
        !isRunScript()) {
        _announcementPending = true;
        scheduleOnce(ENGINE_SEL_SCHEDULE(OperationLayer::runPetAnnounce), 0.1f);
    }
    if (notice) {
        AdvertManager::getInstance()->interstitialTownShow();
    } else {
        AdvertManager::getInstance()->interstitialBackTownShow();
    }
    myAccount->setIsShowNotice(false);
    // With a window pending, the guide is started from the close callbacks instead, so that it
    // does not run underneath the window.
    if (!_giftLoginPending && !_announcementPending) guideRunScript();
}

void OperationLayer::runGiftLoginUI(float /*dt*/) {
    GiftLoginUI* window = GiftLoginUI::createUI();
    if (window == nullptr) return;
    // Closing the window has to lead back here, because closeGiftLogin clears the pending flag and
    // lets the guide go on.
    window->closeCallBack = [this](BaseWindow* w) { closeGiftLogin(w); };
    window->addAtSceneCenter(true, true);
}

void OperationLayer::runPetAnnounce(float /*dt*/) {
    PetAnnounce* window = PetAnnounce::createObject();
    if (window == nullptr) return;
    // The matching way back for the announcement: closeAnnounce clears its flag and then decides
    // whether the guide may start.
    window->closeCallBack = [this](BaseWindow* w) { closeAnnounce(w); };
    window->addAtSceneCenter(true, true);
}

// Starts the guide without looking at the announcement's flag, unlike closeAnnounce, which leaves
// the start to this method while the gift window is pending.
void OperationLayer::closeGiftLogin(engine::Ref* /*sender*/) {
    _giftLoginPending = false;
    guideRunScript();
}

void OperationLayer::closeAnnounce(engine::Ref* /*sender*/) {
    _announcementPending = false;
    if (!_giftLoginPending) guideRunScript();
}

// ---- choosing the next tutorial script ----

bool OperationLayer::isRunScript() const {
    // The same gate as in guideRunScript: while another node is open no script would start, so
    // none is reported.
    if (_openNodeType != 0) return false;
    const TutorialChoice::Kind kind = chooseTutorialScript().kind;
    // Explore is left out on purpose of the answer, so it does not hold back the start-of-town
    // windows, although guideRunScript does act on it.
    return kind != TutorialChoice::kNone && kind != TutorialChoice::kExplore;
}

// The single place where a choice from chooseTutorialScript is carried out. The choice is made
// afresh on each call, so the method can be called again whenever a window closes, a cloud
// vanishes or a dialogue ends.
void OperationLayer::guideRunScript() {
    if (_openNodeType != 0 || myAccount == nullptr) return;
    // The box is shown once, as the flag is cleared right after. In the tutorial town the flag is
    // left set, so the box can still come up in a later state.
    if (myAccount->getIsShowBox() && myAccount->getState() != kTutorialTownState) {
        showTaskBox();
        myAccount->setIsShowBox(false);
    }
    const TutorialChoice choice = chooseTutorialScript();
    switch (choice.kind) {
        case TutorialChoice::kIndex:
            // Hands the novice script an exact position, whereas kExecute below lets the manager
            // go on from wherever it stands.
            tutorialIndex(choice.index);
            break;
        case TutorialChoice::kExecute:
            if (NoviceScriptManager* m = tutorial()) m->executeScript();
            break;
        case TutorialChoice::kPartnerSlot:
            if (GuideScriptManager* m = guide()) m->initFightParinerNoveiceVector();
            break;
        case TutorialChoice::kExplore:
            if (ScriptManager* m = taskGuide()) m->exploreScript();
            break;
        case TutorialChoice::kNone:
            break;
    }
}

// ---- story dialogues ----

void OperationLayer::createDiglog(int id) {
    // Dialogue ids that pass true for the last argument of SayDialog::create; all others pass
    // false.
    static constexpr int kDimmed[] = {13638, 13661, 13668, 13672, 13674, 13719};
    const bool dim = std::find(std::begin(kDimmed), std::end(kDimmed), id) != std::end(kDimmed);
    SayDialog* dialog = SayDialog::create(id, true, dim);
    if (dialog == nullptr) return;
    // The dialogue reports its own id on closing, and endDig uses it to pick what follows. A new
    // story dialogue that should lead on therefore needs a case there.
    dialog->setCloseCallback([this](engine::Node* d, int sayId) { endDig(d, sayId); });
    if (engine::Scene* scene = runningScene()) scene->addChild(dialog);
}

// Links a closed dialogue to the next step. The cases go to different managers: tutorialIndex and
// runTutorialStep drive the novice tutorial, runGuide the guide script, so a step number must stay
// with its own helper. Ids without a case end quietly.
void OperationLayer::endDig(engine::Ref* /*sender*/, int id) {
    switch (id) {
        case 13628: tutorialIndex(101610); break;
        case 13629:
            // The map stays fixed from here until dialogue 13630 closes and turns it on again.
            _mapMovable = false;
            tutorialIndex(101810);
            break;
        case 13630:
            _mapMovable = true;
            runTutorialStep(101880);
            break;
        case 13637:
            // The display buttons go off before the step starts, so that a step which needs one
            // can still turn it on itself.
            setDisplayButtonsOn(false);
            runTutorialStep(200000);
            break;
        case 13638:
            if (myAccount != nullptr) {
                myAccount->setIsBigMapArrow(true);
                // Moves the account on to step 111, which chooseTutorialScript ties to
                // FUNCTION_PET_SKILL.
                myAccount->setNewuser(111, false, false);
            }
            break;
        case 13639:
            setDisplayButtonsOn(false);
            tutorialIndex(1010001);
            break;
        // Names no fixed step but asks again what the account's state calls for.
        case 13640: guideRunScript(); break;
        case 13646: runGuide(1020000); break;
        case 13648: tutorialIndex(102010); break;
        case 13649: runTutorialStep(102110); break;
        case 13660: runTutorialStep(200100); break;
        case 13667: runTutorialStep(200300); break;
        case 13668: runTutorialStep(200351); break;
        case 13670: runGuide(1050010); break;
        case 13671: runTutorialStep(200400); break;
        case 13673: runTutorialStep(200500); break;
        case 13719:
            // With the shop open the guide script runs at once; otherwise just its index is set,
            // to a different step.
            if (WindowManager::getInstance()->getWindowByName("ShopLayer") != nullptr) {
                runGuide(1040000);
            } else if (GuideScriptManager* m = guide()) {
                m->setScriptIndex(1040020);
            }
            break;
        case 13910: runGuide(1060010); break;
        case 13912: runGuide(1070010); break;
        case 13916: runGuide(1090010); break;
        case 13917: runGuide(1090050); break;
        case 13919: runGuide(1090090); break;
        case 13920: runGuide(1090110); break;
        case 13921: runGuide(1091010); break;
        default: break;
    }
}

// ---- other tutorial steps ----

void OperationLayer::overCompleted(engine::Ref* /*sender*/) {
    if (_openNodeType == 0) guideRunScript();
}

void OperationLayer::cloudVanish(engine::Ref* sender) {
    const int cpid = intOf(sender);
    // These are the chapters chooseTutorialScript tests for steps 101 and 110, so the loss of
    // their clouds can make a script due.
    if (cpid == 103 || cpid == 204) guideRunScript();
}

void OperationLayer::closeShopTouch(engine::Ref* /*sender*/) {
    if (myAccount == nullptr || myAccount->getNewuser() != 102) return;
    NoviceScriptManager* m = tutorial();
    if (m == nullptr) return;
    // The tutorial advances only from its current step: anything else means the script did not start.
    const bool starts = m->getScriptValue() == 1010050;
    m->runScript(1010050);
    // When the script stood elsewhere, the guide looks for whatever else the account's step calls
    // for.
    if (!starts) guideRunScript();
}

// Picks one of three windows. A pet record with time left opens page 3, one whose time is up opens
// GetPetUi, and without a record page 1 opens for the love house, provided that building is on the
// map.
void OperationLayer::openHatchWindow(engine::Ref* /*sender*/) {
    if (myAccount == nullptr) return;
    PetsManager* pets = myAccount->getPetsManager();
    if (pets != nullptr && pets->getUpid() > 0) {
        // The finish second itself counts as done: with a finish time of 1000, the time 999 still
        // opens page 3 and 1000 opens GetPetUi.
        if (pets->getFinishtime() > TimeManager::getInstance()->getCurrentTime()) {
            if (LoveMainUi* window = LoveMainUi::createLoveUiByPage(3, nullptr)) {
                window->delegate = this;
                window->addAtSceneCenter(true, true);
            }
        } else if (GetPetUi* hatch = GetPetUi::createGetUi()) {
            if (engine::Scene* scene = runningScene()) scene->addChild(hatch);
        }
        return;
    }
    BuildDisplayObject* loveHouse = getBuildByBtid(kLoveHouse);
    if (loveHouse == nullptr) return;
    if (LoveMainUi* window = LoveMainUi::createLoveUiByPage(1, loveHouse->getUserBuilding())) {
        window->delegate = this;
        window->addAtSceneCenter(true, true);
    }
}

// ---- guide hands and camera moves ----

float OperationLayer::guideZoom() const { return _scrollView != nullptr ? _scrollView->getZoomScale() : 1.f; }

// The guide steps that pin the map pass true. In this code schedulmoveMap is the one that passes
// false again.
void OperationLayer::lockCamera(bool locked) {
    if (_scrollView != nullptr) _scrollView->setMoveBuild(locked);
}

// Changes the three switches together; moveMap turns them off for the camera's journey and
// schedulmoveMap turns them on. Steps that need just one of them set the field directly.
void OperationLayer::setSwitchesOn(bool on) {
    _cloudsTouchable = on;
    _buildsMovable = on;
    _mapMovable = on;
}

// Looks for one particular building by its bdid, unlike getBuildByBtid, which goes by type.
// Returns null when it is not on the map, and callers must check.
BuildDisplayObject* OperationLayer::buildForBdid(int bdid) const {
    for (BuildDisplayObject* b : _builds) {
        if (b->getBuildDisBdid() == bdid) return b;
    }
    return nullptr;
}

// Points at a building type from the scene, not from the map. The hand does not scroll along, so
// the position is converted to world coordinates, sizes are multiplied by the zoom, and the map is
// locked at the end.
void OperationLayer::guideArrowSpriteToMap(engine::Ref* sender) {
    if (_tileMap == nullptr) return;
    const int btid = intOf(sender);
    const float zoom = guideZoom();
    engine::Vec2 p;
    engine::Size area;
    // The lottery tree is found as a sprite rather than as a building record, so its place and
    // size both come from its touch area.
    if (btid == kLotteryTree) {
        BuildSprite* tree = getBuildSpriteForBtid(kLotteryTree);
        if (tree == nullptr) return;
        p = _tileMap->convertToWorldSpace(tree->getAouchAreaPoint());
        area = tree->getAouchAreaSize();
    } else {
        BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
        // With several buildings of the type, the hand points at the one of the highest level. The
        // size comes from whichever one getBuildByBtid returns.
        ZQUserBuilding* highest = buildings != nullptr ? buildings->getMaxLevelUserBuildForBtid(btid) : nullptr;
        BuildDisplayObject* shown = highest != nullptr ? buildForBdid(highest->getBdid()) : nullptr;
        BuildDisplayObject* ofType = getBuildByBtid(btid);
        if (shown == nullptr || ofType == nullptr || ofType->getBuildSprite() == nullptr) return;
        p = _tileMap->convertToWorldSpace(shown->getMapPosition());
        area = ofType->getBuildSprite()->getAouchAreaSize();
    }
    // For an area of 200 by 200 at zoom 0.5, the hand sits s(60) + 25 above the point and the
    // marked size is 50 by 50.
    hand()->showArrowsSpritePoint(runningScene(), engine::Vec2(p.x, p.y + s(60) + area.height * 0.25f * zoom), 0,
                                  false, engine::Size(area.width / 2 * zoom, area.height / 2 * zoom), p);
    _mapMovable = false;
    lockCamera(true);
}

// Takes a bdid, not a type. The hand becomes a child of the tile map, so its position is in
// unzoomed map coordinates and it moves with the map; no lock is needed.
void OperationLayer::addArrowSpriteToMap(engine::Ref* sender) {
    putDownBuild(false);
    const int bdid = intOf(sender);
    BuildDisplayObject* target = buildForBdid(bdid);
    if (target == nullptr || _tileMap == nullptr) return;
    engine::Vec2 p = target->getMapPosition();
    if (target->btid() == kVisitorsBoard && target->getBuildSprite() != nullptr) {
        p = target->getBuildSprite()->getAouchAreaPoint();
    }
    hand()->showArrowsSpritePoint(_tileMap, engine::Vec2(p.x, p.y + s(60)), 0, true, engine::Size::ZERO,
                                  engine::Vec2::ZERO);
    if (_scrollView == nullptr) return;
    const float zoom = guideZoom();
    const engine::Size win = winSize();
    const engine::Size content = _scrollView->getContentSize();
    engine::Vec2 offset = centreOn(p * zoom);
    // Keeps the map's edges from being pulled inside the window. With a window 960 wide, content
    // 2000 and zoom 0.8 the lowest offset is 960 - 1600 = -640, so a wanted -900 becomes -640. The
    // inner min matters when the map is narrower than the window: the lower bound would otherwise
    // exceed 0, and std::clamp requires ordered bounds.
    offset.x = std::clamp(offset.x, std::min(0.f, win.width - content.width * zoom), 0.f);
    offset.y = std::clamp(offset.y, std::min(0.f, win.height - content.height * zoom), 0.f);
    _scrollView->setContentOffsetInDuration(offset, kCameraMove);
}

// Points at a display button given by its guide id. An id that displayButtonForGuide does not
// know, or a missing display, shows no hand.
void OperationLayer::createArrowUiButton(engine::Ref* sender) {
    const int id = intOf(sender);
    ButtonNormal* button = displayButtonForGuide(id);
    if (button == nullptr) return;
    // The academy and pocket steps are covered by the running guide, which marks every button.
    if (id == 3114 || guideRunning() || taskGuideRunning()) {
        button->setButtonType(1);
    }
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at = button->getPosition();
    engine::Vec2 handAt;
    int direction = 0;
    // Button 5 gets the hand to its lower right and button 8 below it, each with a matching
    // direction; the rest get it above with direction 0. A changed offset needs its direction
    // checked as well.
    if (id == 5) {
        handAt = at + engine::Vec2(size.width / 2 + s(60), -size.height / 2 - s(60));
        direction = 3;
    } else if (id == 8) {
        handAt = at + engine::Vec2(0, -s(60));
        direction = 4;
    } else {
        handAt = at + engine::Vec2(0, size.height / 2 + s(60));
    }
    hand()->showArrowsSpritePoint(runningScene(), handAt, direction, false, size, at);
}

// Marks a building's whole footprint from the scene and then pins the map and the pets, so that
// the marked place stays under the hand.
void OperationLayer::createArrowChooseBuild(engine::Ref* sender) {
    BuildDisplayObject* target = getBuildByBtid(intOf(sender));
    if (target == nullptr || _tileMap == nullptr) return;
    const float zoom = guideZoom();
    const engine::Size tile = _tileMap->getTileSize();
    const ZQUserBuilding* record = target->getUserBuilding();
    const ZQBuilding* row = record != nullptr ? record->getBuilding() : nullptr;
    // Without a record or its table row the footprint is 0 by 0, and the hand still points at the
    // building's tile.
    const float w = row != nullptr ? static_cast<float>(row->getWidth()) : 0.f;
    const float h = row != nullptr ? static_cast<float>(row->getHeight()) : 0.f;
    // Goes down by half a zoomed tile from the building's map position. The position is already in
    // world units, so the tile height must be multiplied by the zoom first.
    const engine::Vec2 p =
        _tileMap->convertToWorldSpace(target->getMapPosition()) - engine::Vec2(0, tile.height * zoom / 2);
    // A 3 by 2 building on tiles of 100 by 50 at zoom 0.5 gives 150 by 50, which puts the hand
    // s(60) + 25 above the point.
    const engine::Size area(w * tile.width * zoom, h * tile.height * zoom);
    hand()->showArrowsSpritePoint(runningScene(), engine::Vec2(p.x, p.y + s(60) + area.height / 2), 0, false, area,
                                  p);
    _mapMovable = false;
    _petsTouchable = false;
    lockCamera(true);
}

void OperationLayer::createArrowChooseBuildMenu(engine::Ref* sender) {
    if (_buildMenu == nullptr) return;
    ButtonNormal* button = _buildMenu->getButtonForMenu(intOf(sender));
    if (button == nullptr) return;
    const engine::Size size = button->getContentSize();
    const float x = button->getPosition().x;
    // Only x is taken from the button; the height is the fixed s(67), with the hand s(60) and half
    // a button above it. A change to the menu's height on screen has to be repeated here.
    hand()->showArrowsSpritePoint(runningScene(), engine::Vec2(x, s(12 + 55 + 60) + size.height / 2), 0, false,
                                  size, engine::Vec2(x, s(12 + 55)));
}

void OperationLayer::showBuildMenuArrow(engine::Ref* sender) {
    if (_buildMenu == nullptr) return;
    const int type = intOf(sender);
    // Type 16 gets the hand but not the button mark.
    if (type != 16) {
        if (ButtonNormal* button = _buildMenu->getButtonForMenu(type)) button->setButtonType(1);
    }
    ArrowsSprite* arrows = hand();
    arrows->showArrowsSpritePoint(runningScene(), _buildMenu->getButtonPoint(type), 0, false, engine::Size::ZERO,
                                  engine::Vec2::ZERO);
    // The hand is wanted here without its shield and mask nodes, so they are taken away after it
    // has been shown.
    arrows->removeArrowShieldNode();
    arrows->removeMaskNode();
}

void OperationLayer::addBuildUpgrade(engine::Ref* /*sender*/) {
    // Comes before the checks, so an old hand disappears even when there is no menu or selected
    // building to point at.
    hand()->dismissArrowsSprite();
    if (_buildMenu == nullptr || _selectBuild == nullptr) return;
    const ZQUserBuilding* record = _selectBuild->getUserBuilding();
    // A record in state 1 is led to button 6; any other state, or no record at all, to button 2.
    const int type = record != nullptr && record->getState() == 1 ? 6 : 2;
    if (ButtonNormal* button = _buildMenu->getButtonForMenu(type)) button->setButtonType(1);
    hand()->showArrowsSpritePoint(runningScene(), _buildMenu->getButtonPoint(type), 0, false, engine::Size::ZERO,
                                  engine::Vec2::ZERO);
}

void OperationLayer::showCollectIcon(engine::Ref* /*sender*/) {
    if (_tileMap == nullptr) return;
    // Has to come first, because the loop relies on which tips are visible at this moment.
    bringDisplayUpToDate();
    for (BuildDisplayObject* b : _builds) {
        // The first food factory with a visible tip gets the hand and ends the search. When none
        // has one, no hand is shown.
        if (b->btid() != kFoodFactory || b->getBuildSprite() == nullptr) continue;
        MenuBg* tip = b->getBuildSprite()->getTips();
        if (tip == nullptr || !tip->isVisible()) continue;
        // Goes through world coordinates because the tip sits inside the building's sprite while
        // the hand is added to the tile map.
        const engine::Vec2 p = _tileMap->convertToNodeSpace(tip->convertToWorldSpace(engine::Vec2::ZERO));
        const engine::Size half(tip->getContentSize().width / 2, tip->getContentSize().height / 2);
        // At scale 2 the first part is s(120) / 4, and half.height / 2 adds a quarter of the tip's
        // height: 20 for a tip 80 high.
        const float lift = s(120) / (ScaleFactor::getInstance()->scale + 2) + half.height / 2;
        hand()->showArrowsSpritePoint(_tileMap, p + engine::Vec2(0, lift), 0, true, half, p);
        return;
    }
}

void OperationLayer::addCloudArrow(engine::Ref* sender) {
    if (_tileMap == nullptr) return;
    // The 100 is in map units and is added before the camera offset is worked out, so the camera
    // centres on the hand rather than on the cloud.
    const engine::Vec2 p = getCloudTipPosition(intOf(sender)) + engine::Vec2(0, 100);
    ArrowsSprite* arrows = hand();
    arrows->showArrowsSpritePoint(_tileMap, p, 0, true, engine::Size::ZERO, engine::Vec2::ZERO);
    if (_scrollView != nullptr) {
        const float zoom = guideZoom();
        const engine::Size win = winSize();
        const engine::Size content = _scrollView->getContentSize();
        engine::Vec2 offset = centreOn(p * zoom);
        // Same limits as in addArrowSpriteToMap; a change to one should be made in both.
        offset.x = std::clamp(offset.x, std::min(0.f, win.width - content.width * zoom), 0.f);
        offset.y = std::clamp(offset.y, std::min(0.f, win.height - content.height * zoom), 0.f);
        _scrollView->setContentOffsetInDuration(offset, kCameraMove);
    }
    arrows->removeArrowShieldNode();
    arrows->removeMaskNode();
}

void OperationLayer::addExploreArrow(engine::Ref* /*sender*/) {
    // Depends on addCloudTips having put up a tip, since the button belongs to that window.
    if (_cloudTip == nullptr || _cloudTip->getExploreButton() == nullptr) return;
    engine::Node* button = _cloudTip->getExploreButton();
    const float tipScale = _cloudTip->getScale();
    const engine::Size size = button->getContentSize();
    // The button's size is in the tip's own units while the hand is on the scene, so it is
    // multiplied by the tip's scale. A button of 100 by 40 at scale 0.5 moves the hand 25 right
    // and 20 + s(60) up from its lower left corner.
    const engine::Vec2 p = button->convertToWorldSpace(engine::Vec2::ZERO) +
                           engine::Vec2(size.width / 2 * tipScale, size.height * tipScale + s(60));
    ArrowsSprite* arrows = hand();
    arrows->showArrowsSpritePoint(runningScene(), p, 0, false, engine::Size::ZERO, engine::Vec2::ZERO);
    arrows->removeArrowShieldNode();
    arrows->removeMaskNode();
}

void OperationLayer::createCurosrBuild(engine::Ref* /*sender*/) {
    if (_selectBuild == nullptr || _selectBuild->getBuildSprite() == nullptr) return;
    // Only a building being placed carries a confirm button.
    ButtonNormal* ok = _selectBuild->getBuildSprite()->getBuildOkButton();
    if (ok == nullptr) return;
    const engine::Size size = ok->getContentSize();
    ArrowsSprite* arrows = hand();
    // The hand is a child of the button, so the position is in the button's coordinates and
    // follows the building as it is dragged. At scale 2 the gap above the button is s(120) / 2 *
    // 0.5, which is s(30).
    arrows->showArrowsSpritePoint(
        ok, engine::Vec2(size.width / 2, size.height + s(120) / ScaleFactor::getInstance()->scale * 0.5f), 0, true,
        engine::Size::ZERO, engine::Vec2::ZERO);
    arrows->removeMaskNode();
    // On the early steps, up to 110 and outside the tutorial town, the display is turned off while
    // the building is being placed, unless the guide script is running and needs it.
    if (myAccount != nullptr && myAccount->getState() != kTutorialTownState && myAccount->getNewuser() <= 110 &&
        !guideRunning()) {
        setDisplayButtonsOn(false);
        _isTchouCloud = false;
    }
}

// Takes control from the player, moves the camera to a building type and leaves it to the
// scheduled schedulmoveMap to give control back and continue the tutorial.
void OperationLayer::moveMap(engine::Ref* sender) {
    removeCloudTips();
    setDisplayButtonsOn(false);
    setSwitchesOn(false);
    lockCamera(true);
    if (_scrollView == nullptr) return;
    const int btid = intOf(sender);
    const float zoom = guideZoom();
    if (btid == kLotteryTree) {
        BuildSprite* tree = getBuildSpriteForBtid(kLotteryTree);
        if (tree == nullptr) return;
        _scrollView->setContentOffsetInDuration(centreOn(tree->getAouchAreaPoint() * zoom), kCameraMove);
        // Fires after the same 0.15 as the camera move; for ordinary buildings the delay is twice
        // that.
        scheduleOnce(ENGINE_SEL_SCHEDULE(OperationLayer::schedulmoveMap), 0.15f);
        return;
    }
    // A type that is not on the map leaves the display and the switches off until something else frees them.
    BuildDisplayObject* target = getBuildByBtid(btid);
    if (target == nullptr) return;
    const engine::Size win = winSize();
    engine::Vec2 offset = centreOn(target->getMapPosition() * zoom);
    // Holds x at the map's right edge and y at its bottom edge. With a window 960 wide, content
    // 2000 and zoom 0.8, x does not go below -640.
    offset.x = std::max(offset.x, win.width - _scrollView->getContentSize().width * zoom);
    offset.y = std::min(offset.y, 0.f);
    _scrollView->setContentOffsetInDuration(offset, kCameraMove);
    scheduleOnce(ENGINE_SEL_SCHEDULE(OperationLayer::schedulmoveMap), 0.3f);
}

void OperationLayer::schedulmoveMap(float /*dt*/) {
    // Control is restored before the tutorial step runs, so whatever that step turns off stays
    // off.
    setDisplayButtonsOn(true);
    setSwitchesOn(true);
    lockCamera(false);
    if (myAccount == nullptr) return;
    if (myAccount->getNewuser() == 101) runTutorialStep(1010001);
    if (myAccount->getNewuser() == 110) runTutorialStep(200001);
}

// Chooses a farm plot for the guide, selects it, brings it into view and starts the script that
// fits its state. Plots to dig come before ripe ones, and ripe ones before growing ones; within a
// group the first in _builds wins.
void OperationLayer::mapChooseFarm(engine::Ref* /*sender*/) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    BuildDisplayObject* dig = nullptr;
    BuildDisplayObject* ripe = nullptr;
    BuildDisplayObject* growing = nullptr;
    for (BuildDisplayObject* b : _builds) {
        const int btid = b->btid();
        const ZQUserBuilding* record = b->getUserBuilding();
        if (btid < kFirstFarmPlot || btid > kLastFarmPlot || record == nullptr) continue;
        const int ripeAt = record->getRipetime();
        // A ripe time of 0 means the plot can be dug. At time 500, a plot with 0 is for digging,
        // one with 400 or 500 is ripe and one with 900 is still growing.
        if (ripeAt == 0) {
            if (dig == nullptr) dig = b;
        } else if (ripeAt <= now) {
            if (ripe == nullptr) ripe = b;
        } else if (growing == nullptr) {
            growing = b;
        }
    }
    BuildDisplayObject* plot = dig != nullptr ? dig : ripe != nullptr ? ripe : growing;
    if (plot == nullptr) return;
    // The earlier building is put down while it is still the selected one; only then is the
    // selection changed and the new plot picked up.
    putDownBuild(false);
    setCurrentSelectBuild(plot);
    pickUpBuild();
    if (_scrollView != nullptr) {
        const float zoom = guideZoom();
        const engine::Size win = winSize();
        engine::Vec2 offset = centreOn(plot->getMapPosition() * zoom);
        offset.x = std::max(offset.x, win.width - _scrollView->getContentSize().width * zoom);
        offset.y = std::min(offset.y, 0.f);
        _scrollView->setContentOffsetInDuration(offset, kCameraMove);
    }
    ScriptManager* m = taskGuide();
    if (m == nullptr) return;
    // Comparing pointers is enough, because plot is not null here and so cannot equal a group that
    // found nothing.
    if (plot == dig) {
        m->digFarm();
    } else if (plot == ripe) {
        m->collectDigFarm();
    } else {
        m->collectDigFarmFinish();
    }
}

// ---- the display's part ----

void OperationLayer::setDisplayButtonsOn(bool on) {
    if (_uiLayer != nullptr) _uiLayer->setTouchAllButton(on);
}

void OperationLayer::showTaskBox() {
    if (_uiLayer == nullptr) return;
    ButtonNormal* task = _uiLayer->getTaskButton();
    // A hidden or missing task button means no box, as the box is placed by the button's position.
    if (task != nullptr && task->isVisible()) _uiLayer->createbox(task->getPosition());
}

// Translates guide ids to display buttons; several ids share one button, such as 2021 and 2022. A
// null result tells createArrowUiButton that there is nothing to point at.
ButtonNormal* OperationLayer::displayButtonForGuide(int id) const {
    if (_uiLayer == nullptr) return nullptr;
    switch (id) {
        case 2: return _uiLayer->getMyPetsButton();
        case 5: return _uiLayer->getTaskButton();
        case 6: return _uiLayer->getMapButton();
        case 7: return _uiLayer->getArenaButton();
        case 8: return _uiLayer->getChatButton();
        case 2021:
        case 2022: return _uiLayer->getAcadmyButton();
        case 3102:
        case 3108:
        case 3113:
        case 3114:
        case 3116: return _uiLayer->getPocketButton();
        default: return nullptr;
    }
}
