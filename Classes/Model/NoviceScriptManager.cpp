// NoviceScriptManager: the tutorial and after-tutorial guide scripts, their step cues and reports.
#include "Model/NoviceScriptManager.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtilText.h"
#include "Model/GoodsManager.h"
#include "Model/ModelShorthands.h"
#include "Model/PetsManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGoodsClass.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserGoods.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Turns the account's tutorial stage into a list of step ids and plays it one step at a time.
// initNoveiceVector or initGuideVector fills the list; executeScript then posts the current step's
// cue, from executeSpecial when the step needs a computed argument or a side effect, otherwise
// from stepTable. The window that got the cue answers with runScript, which advances and executes
// the next step, so playback rests on that report. The position lives in _script and the stage in
// the account, so the list has to be built again to follow a stage changed elsewhere.
constexpr int kLastGuideStage = 115;
// Tied to the block of stage 109 in initGuideVector, the last with breeding steps; if stages are
// renumbered there, both limits here must follow.
constexpr int kLastFreeLoveStage = 109;

StepCue cue(const char* name) { return {name, false, 0, false}; }
// The flag beside the argument keeps a real 0 apart from no argument, as in NOVICE_OPER_UI_WINDOWS
// with 0.
StepCue cue(const char* name, int arg) { return {name, true, arg, false}; }
StepCue talk(int story) { return cue("NOVICE_DIALOGUE", story); }
StepCue fight(int story) { return cue("NOVICE_FIGHT", story); }

/** Plain steps: one cue each, except where a step appears twice (both cues go, in order). */
const StepTable& stepTable() {
    // Built at the first call and shared from then on. Rows are found by id, so apart from a
    // doubled id their order has no say in the course of the tutorial, which the init methods set:
    // 100060 could stand elsewhere here and would still run after 100070, because
    // initNoveiceVector lists it so.
    static const StepTable table{
        {10010, talk(13501)}, {10011, cue("NOVICE_CHOOSE_PET")},
        {100012, talk(13502)}, {100020, cue("NOVICE_ITEM_ACTION", 1)}, {100030, talk(13503)},
        {100031, cue("NOVICE_AIRSHIP_ACTION")},
        {100032, talk(13504)}, {100032, cue("NOVICE_SHOW_UI_BUTTON", 1)}, {100040, cue("GUIDE_Ui_BUTTON", 1)},
        {100050, cue("NOVICE_POCKER_CURSOR_BUILD", 3116)}, {100070, talk(13505)},
        {100060, cue("NOVICE_POCKER_CURSOR_MAP_BUILD")},
        {100300, cue("NOVICE_OPER_UI_WINDOWS", 0)}, {100100, talk(13506)}, {100310, cue("NOVICE_ITEM_ACTION", 2)},
        {100320, cue("GUIDE_Ui_BUTTON", 2)}, {100301, talk(13507)}, {100330, cue("NOVICE_MYPET_FEED_BUTTON")},
        {100340, talk(13508)}, {100350, cue("NOVICE_MYPET_FEED_BUTTON")}, {100360, cue("NOVICE_MYPET_CLOSE_BUTTON")},
        {100400, talk(13509)}, {100410, cue("NOVICE_MYPET_CLOUD", 102)}, {100420, cue("NOVICE_MYPET_EXPLORE_BUTTON")},
        {100430, fight(13512)}, {100440, fight(13513)}, {100450, cue("NOVICE_FIGHT_ARROW_SKILL_BUTTON")},
        {100451, cue("NOVICE_FIGHT_REMOVE_ARROW_SKILL_BUTTON")}, {100460, fight(13514)},
        {100470, cue("NOVICE_FIGHT_ARROW_MAX_BUTTON")}, {100480, cue("NOVICE_FIGHT_ARROW_DOCILE_BUTTON")},
        {100490, fight(13515)}, {100500, cue("NOVICE_FIGHT_ARROW_CLOSING_OK_BUTTON")},
        {100510, cue("NOVICE_FIGHT_ARROW_EXPLORE_OK_BUTTON")},
        {100520, talk(13516)}, {100530, cue("NOVICE_MYPET_CLOUD", 102)},
        {100900, talk(13520)}, {100910, cue("GUIDE_Ui_BUTTON", 2)}, {100920, cue("NOVICE_ARROW_PARENER_BUTTON")},
        {100930, cue("NOVICE_ARROW_PARENER_PET")}, {100940, cue("NOVICE_ARROW_PARENER_CLOSE_BUTTON")},
        {100941, talk(13601)}, {100942, cue("NOVICE_MYPET_FEED_BUTTON")}, {100950, cue("NOVICE_MYPET_CLOSE_BUTTON")},
        {101032, talk(13642)}, {101020, cue("NOVICE_MYPET_EXPLORE_BUTTON")}, {101033, fight(13643)},
        {101040, cue("NOVICE_ARROW_TWO_EXPLORE_MYPET")}, {101041, fight(13644)},
        {101050, cue("NOVICE_ARROW_TWO_EXPLORE_ENEMY")}, {101051, fight(13650)},
        {101052, cue("NOVICE_FIGHT_ARROW_SKILL_BUTTON")}, {101053, cue("NOVICE_FIGHT_REMOVE_ARROW_SKILL_BUTTON")},
        {101060, fight(13523)}, {101070, cue("NOVICE_FIGHT_ARROW_CHOOSE_PET_BUTTON")},
        {101080, cue("NOVICE_FIGHT_ARROW_MAX_BUTTON")}, {101090, cue("NOVICE_FIGHT_ARROW_DOCILE_BUTTON")},
        {101091, cue("NOVICE_FIGHT_ARROW_CLOSING_OK_BUTTON")}, {101092, cue("NOVICE_FIGHT_ARROW_EXPLORE_OK_BUTTON")},
        {101100, talk(13525)}, {101110, cue("NOVICE_CHANGE_USERNAME_POPUP")},
        {101200, talk(13526)}, {101210, cue("GUIDE_Ui_BUTTON", 1)}, {101220, cue("NOVICE_POCKER_CURSOR_BUILD", 3101)},
        {101230, cue("NOVICE_POCKER_CURSOR_MAP_BUILD")},
        {101300, talk(13527)}, {101310, cue("GUIDE_Ui_BUTTON", 4)}, {101320, cue("NOVICE_ACADEME_CLASSIFY", 8102)},
        {101330, cue("NOVICE_ACADEME_BUTTON", 8102)},
        {101311, cue("GUIDE_OPER_ACADEME_WINDOWS", 8102)}, {101340, cue("NOVICE_ACADEME_FINISH_BUTTON", 8102)},
        {101350, cue("NOVICE_ACADEME_FINISH_CLOSE_BUTTON")},
        {101400, talk(13602)}, {101410, cue("GUIDE_Ui_BUTTON", 1)}, {101420, cue("NOVICE_POCKER_CURSOR_BUILD", 3109)},
        {101430, cue("NOVICE_POCKER_CURSOR_MAP_BUILD")}, {101500, talk(13528)},
        {101510, cue("NOVICE_CHOOSE_BUILD", 2029)}, {101520, cue("NOVICE_CANCEL_CHOOSE_BUILD")},
        {101550, talk(13645)}, {101560, cue("GUIDE_Ui_BUTTON", 5)}, {101580, cue("GUIDE_WINDOW_CLOSE_BUTTON")},
        {101590, talk(13529)},
        {1010000, talk(13639)}, {1010001, cue("GUIDE_MOVE_MAP", 2024)}, {1010010, cue("GUIDE_ARROW_MAP_BUILD", 2024)},
        {1010040, cue("GUIDE_CONFIRM_BUTTON")}, {1010050, cue("GUIDE_WINDOW_CLOSE_BUTTON")}, {1010060, talk(13640)},
        {102000, talk(13648)}, {102010, cue("GUIDE_Ui_BUTTON", 2021)}, {102020, cue("NOVICE_ACADEME_CLASSIFY", 8106)},
        {102030, cue("NOVICE_ACADEME_BUTTON", 8106)},
        {102040, cue("GUIDE_OPER_ACADEME_WINDOWS", 8106)}, {102050, cue("NOVICE_ACADEME_FINISH_BUTTON", 8106)},
        {102060, cue("GUIDE_CONFIRM_BUTTON")}, {102070, cue("NOVICE_ACADEME_FINISH_CLOSE_BUTTON")},
        {102080, cue("GUIDE_Ui_BUTTON", 3108)}, {102090, cue("NOVICE_POCKER_CURSOR_BUILD", 3108)},
        {102100, cue("NOVICE_POCKER_CURSOR_MAP_BUILD")}, {102110, talk(13649)}, {102120, cue("NOVICE_ARROW_COLLECT_ICON")},
        {101600, talk(13628)}, {101610, cue("GUIDE_Ui_BUTTON", 2022)}, {101620, cue("NOVICE_ACADEME_CLASSIFY", 8111)},
        {101630, cue("NOVICE_ACADEME_BUTTON", 8111)},
        {101631, cue("GUIDE_OPER_ACADEME_WINDOWS", 8111)}, {101640, cue("NOVICE_ACADEME_FINISH_BUTTON", 8111)},
        {101650, cue("GUIDE_CONFIRM_BUTTON")}, {101660, cue("NOVICE_ACADEME_FINISH_CLOSE_BUTTON")},
        {101710, cue("GUIDE_Ui_BUTTON", 3102)}, {101720, cue("NOVICE_POCKER_CURSOR_BUILD", 3102)},
        {101730, cue("NOVICE_POCKER_CURSOR_MAP_BUILD")},
        {101800, talk(13629)}, {101810, cue("GUIDE_BUILD_TO_MAP", 2022)}, {101820, cue("GUIDE_BUILD_MENU", 12)},
        {101840, cue("GUIDE_CHOOSE_PET_NEXT")}, {101870, cue("GUIDE_PET_LOVE_START_BUTTON")},
        {101880, talk(13630)}, {101881, cue("GUIDE_PET_LOVE__HATCH_WINDOW")},
        {101890, cue("GUIDE_PET_LOVE_ADD_PROBABILITY")}, {101900, cue("GUIDE_PET_LOVE_ADD_PROBABILITY_CONFIRM")},
        {101910, cue("GUIDE_PET_LOVE_ADD_PROBABILITY_HATCH")},
        {101920, cue("GUIDE_PET_LOVE_ADD_PROBABILITY_HATCH_CONFIRM")}, {101930, talk(13631)},
        {200000, talk(13637)}, {200001, cue("GUIDE_MOVE_MAP", 2025)}, {200010, cue("GUIDE_ARROW_MAP_BUILD", 2025)},
        {200020, cue("GUIDE_MYSTERIOUSTREE_BOTTOM", 0)}, {200021, cue("GUIDE_MYSTERIOUSTREE_CONFIRM_BOTTOM")},
        {200030, talk(13638)},
        {200100, talk(13660)}, {200110, cue("GUIDE_Ui_BUTTON", 2)}, {200120, cue("GUIDE_ARROW_PET_SKILL_BUTTON")},
        {200130, cue("GUIDE_ARROW_PET_TALENT_BUTTON")}, {200140, cue("GUIDE_ARROW_PET_LEARN_BUTTON")},
        {200150, cue("GUIDE_ARROW_PET_TALENT_BUTTON")}, {200160, talk(13661)},
        {200210, fight(13664)},
        {200300, talk(13667)}, {200310, cue("GUIDE_Ui_BUTTON", 3113)}, {200320, cue("NOVICE_POCKER_CURSOR_BUILD", 3113)},
        {200330, cue("NOVICE_POCKER_CURSOR_MAP_BUILD")}, {200350, cue("GUIDE_BUILD_MENU", 18)}, {200351, talk(13668)},
        {200360, cue("GUIDE_LOVE_TREE_COLLECT")},
        {200500, talk(13673)}, {200510, cue("GUIDE_Ui_BUTTON", 2021)}, {200520, cue("NOVICE_ACADEME_CLASSIFY", 8108)},
        {200530, cue("NOVICE_ACADEME_BUTTON", 8108)}, {200580, talk(13674)},
        {200400, talk(13671)}, {200410, cue("GUIDE_Ui_BUTTON", 2021)}, {200420, cue("NOVICE_ACADEME_CLASSIFY", 8112)},
        {200430, cue("NOVICE_ACADEME_BUTTON", 8112)}, {200480, talk(13672)},
    };
    return table;
}

void append(std::vector<int>& steps, std::initializer_list<int> block) { steps.insert(steps.end(), block); }

// A missing account, pets manager, default pet or form counts as not at the top level, so
// initNoveiceVector then takes the longer branch with the feeding steps.
bool startingPetAtMaxLevel() {
    if (myAccount == nullptr || myAccount->getPetsManager() == nullptr) return false;
    const ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->getDefaultMypetPartner();
    if (pet == nullptr || pet->getPetInfo() == nullptr) return false;
    return pet->getLevel() == pet->getPetInfo()->getMaxlevel();
}

/** The pet species ids of GLOBAL_GUIDE_PETS_LOVE_ID; empty when the value is missing or no array. */
std::vector<int> lovePetIds() {
    return UiUtilText::getJsonForArray(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_GUIDE_PETS_LOVE_ID"));
}

// Posts the cue with the goods class of the configured item when `classId` is set, and otherwise
// with its goods id. The id needs no account; the class does, and when the goods or its class
// cannot be found no cue goes out and the step stays current.
void postShopGoods(const char* name, bool classId) {
    const int goodsId = UiUtilText::getGlobalValue("GLOBAL_GUIDE_BYE_HEART_GOODSID");
    if (!classId) {
        step_cues::post(name, goodsId);
        return;
    }
    if (myAccount == nullptr || myAccount->getPGoodsManager() == nullptr) return;
    const ZQUserGoods* goods = myAccount->getPGoodsManager()->getGoodsInfoProhibitForGoodsid(goodsId);
    if (goods == nullptr || goods->getGoodsClass() == nullptr) return;
    step_cues::post(name, goods->getGoodsClass()->getGcid());
}

}  // namespace

// Cancels the delayed cue that step 101010 may still have pending; the scheduler would otherwise
// call moveCloudAddArrow on a destroyed object. The null tests cover a director or scheduler that
// is not there.
NoviceScriptManager::~NoviceScriptManager() {
    engine::Director* director = engine::Director::getInstance();
    if (director != nullptr && director->getScheduler() != nullptr) director->getScheduler()->unscheduleAllForTarget(this);
}

int NoviceScriptManager::getScriptValue() const { return _script.current(); }
std::uint32_t NoviceScriptManager::getScriptIndex() const { return _script.index; }

// The callback executes the step that has just become current, so one report both finishes a step
// and starts the next.
bool NoviceScriptManager::runScript(int id) {
    return _script.reportAndRun(id, [this] { executeScript(); });
}

void NoviceScriptManager::setScriptIndex(int id) {
    _script.jumpTo(id, [this] { executeScript(); });
}

// executeSpecial goes first: its true means the step is dealt with, so the table must not post for
// it too. Its false, as for 100340, lets the table row go out.
void NoviceScriptManager::executeScript() {
    if (!_script.hasCurrent()) return;
    const int id = _script.current();
    if (executeSpecial(id)) return;
    step_cues::postFor(stepTable(), id);
}

bool NoviceScriptManager::executeSpecial(int id) {
    switch (id) {
    case 100340:
        step_cues::dismissHand();
        return false;  // then its dialogue from the table
    case 101010:
        // Interval 0, no repeats and a delay of 0.15 s: moveCloudAddArrow runs once, a little
        // later, and posts the cue in place of a table row.
        engine::Director::getInstance()->getScheduler()->schedule(
            ENGINE_SEL_SCHEDULE(NoviceScriptManager::moveCloudAddArrow), this, 0.f, 0, 0.15f, false);
        return true;
    case 101520:
        // Posted before the report, because runScript executes the next step at once; in the other
        // order the dialogue of 101550 would go out ahead of this cue.
        step_cues::post("NOVICE_CANCEL_CHOOSE_BUILD");
        runScript(101520);  // the step needs no control: it moves on by itself
        return true;
    case 101570:
        step_cues::post("GUIDE_TASK_TASKID", UiUtilText::getGlobalValue("GLOBAL_GUIDE_RECEIVE_TASK_ID"));
        return true;
    case 1010020:
        postShopGoods("GUIDE_SHOP_CLASSIFY", true);
        return true;
    case 1010030:
        postShopGoods("GUIDE_SHOP_GOODS", false);
        return true;
    case 101830: {
        const std::vector<int> ids = lovePetIds();
        if (!ids.empty()) step_cues::post("GUIDE_CHOOSE_PET_LOVE", ids[0]);
        return true;
    }
    case 101850:
    case 101860: {
        // Both steps use the second listed pet and differ in the cue's name; step 101830 uses the
        // first. With a list of {11, 12}, 101830 posts 11 and both of these post 12. A shorter
        // list posts nothing rather than read past its end.
        const std::vector<int> ids = lovePetIds();
        if (ids.size() >= 2) step_cues::post(id == 101850 ? "GUIDE_CHOOSE_PET_LOVE_2" : "GUIDE_CHOOSE_PET_LOVE_3", ids[1]);
        return true;
    }
    case 200200:
        // Moves the stage from 112 to 113 and asks for the battle item. At another stage the step
        // does nothing, so running it again cannot send the stage back or repeat the request. The
        // request is tested first because the seam may be unset.
        if (myAccount != nullptr && myAccount->getNewuser() == 112) {
            myAccount->setNewuser(113, true, true);
            if (const auto& request = seams().requestChangeBattleItem) request(UiUtilText::getGlobalValue("GLOBAL_GUIDE_BATTLE_ITEM_ID"));
        }
        return true;
    default:
        return false;
    }
}

void NoviceScriptManager::moveCloudAddArrow(float /*dt*/) { step_cues::post("NOVICE_MYPET_CLOUD", 103); }

// Each block belongs to a stage, and the `<=` tests add the player's own block and those after it,
// so play resumes where the stage says. Stage 13 gives 101300 to 101330, then 101340, 101350 and
// the block of stage 15. Above 15 the script is empty; without an account the stage is 0 and the
// script starts from its first block. Appending order is playing order.
void NoviceScriptManager::initNoveiceVector() {
    _script.steps.clear();
    _script.index = 0;
    const int s = tutorialStage();
    std::vector<int>& v = _script.steps;
    if (s <= 1) append(v, {10010, 10011});
    if (s <= 2) append(v, {100012, 100020, 100030, 100031});
    if (s <= 3) append(v, {100032, 100040, 100050, 100070, 100060});
    if (s <= 4) {
        // A starting pet already at its top level gets 100300 alone before the shared ending; the
        // other branch also has the feed cue 100330 and the dialogue after it.
        if (startingPetAtMaxLevel()) {
            append(v, {100300});
        } else {
            append(v, {100100, 100310, 100320, 100301, 100330, 100340});
        }
        append(v, {100350, 100360});
    }
    if (s <= 5) {
        append(v, {100400, 100410, 100420, 100430, 100440, 100450, 100451, 100460, 100470, 100480, 100490, 100500,
                   100510});
    }
    if (s <= 6) append(v, {100520, 100530});
    if (s <= 7) append(v, {100900, 100910, 100920, 100930, 100940});
    if (s <= 9) {
        // Resuming at exactly 9 starts with 100300. A player coming from stage 7 runs straight
        // from 100940 into 100941.
        if (s == 9) append(v, {100300});
        append(v, {100941, 100942, 100950});
    }
    if (s <= 10) {
        append(v, {101032, 101010, 101020, 101033, 101040, 101041, 101050, 101051, 101052, 101053, 101060, 101070,
                   101080, 101090, 101091, 101092});
    }
    if (s <= 11) append(v, {101100, 101110});
    if (s <= 12) append(v, {101200, 101210, 101220, 101230});
    if (s <= 13) append(v, {101300, 101310, 101320, 101330});
    if (s <= 14) {
        // The same scheme: a start at 14 opens with 101311, while from stage 13 the script goes
        // from 101330 straight to 101340.
        if (s == 14) append(v, {101311});
        append(v, {101340, 101350});
    }
    if (s <= 15) {
        append(v, {101400, 101410, 101420, 101430, 101500, 101510, 101520, 101550, 101560, 101570, 101580, 101590});
    }
}

// Works as initNoveiceVector does, for stages up to 115, but leaves _script.index alone, so a
// caller that wants the first step has to see to the position itself. At 101 or below the guide
// starts from its first block; above 115 it is empty.
void NoviceScriptManager::initGuideVector() {
    _script.steps.clear();
    const int s = tutorialStage();
    std::vector<int>& v = _script.steps;
    if (s <= 101) append(v, {1010000, 1010001, 1010010, 1010020, 1010030, 1010040, 1010050, 1010060});
    if (s <= 102) append(v, {102000, 102010, 102020, 102030});
    if (s <= 103) {
        // The steps added at exactly 103 and 106 are lead-ins for a resumed guide: at 103 it opens
        // with 102040, while from 102 it passes from 102030 to 102050.
        if (s == 103) append(v, {102040});
        append(v, {102050, 102060, 102070});
    }
    if (s <= 104) append(v, {102080, 102090, 102100, 102110, 102120});
    if (s <= 105) append(v, {101600, 101610, 101620, 101630});
    if (s <= 106) {
        if (s == 106) append(v, {101631});
        append(v, {101640, 101650, 101660});
    }
    if (s <= 107) append(v, {101710, 101720, 101730});
    if (s <= 108) append(v, {101800, 101810, 101820, 101830, 101840, 101850, 101860, 101870});
    if (s <= 109) {
        // At exactly 109 the guide opens with 101881 and then the dialogue 101880, and leaves out
        // 101890 and 101900; from a lower stage the dialogue comes first and those two follow. The
        // ending from 101910 is shared.
        if (s == 109) {
            append(v, {101881, 101880});
        } else {
            append(v, {101880, 101890, 101900});
        }
        append(v, {101910, 101920, 101930});
    }
    if (s <= 110) append(v, {200000, 200001, 200010, 200020, 200021, 200030});
    if (s <= 111) append(v, {200100, 200110, 200120, 200130, 200140, 200150, 200160});
    if (s <= 112) append(v, {200200, 200210, 200220});
    if (s <= 113) append(v, {200300, 200310, 200320, 200330, 200350, 200351, 200360});
    if (s <= 114) append(v, {200500, 200510, 200520, 200530, 200580});
    if (s <= kLastGuideStage) append(v, {200400, 200410, 200420, 200430, 200480});
}

// The account test is not redundant: tutorialStage gives 0 without an account, which would pass
// the limit and make the items free.
bool NoviceScriptManager::isFreeLoveItem() const { return myAccount != nullptr && tutorialStage() <= kLastFreeLoveStage; }
