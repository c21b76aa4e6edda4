// GuideScriptManager: the fixed feature guides, their cues and reports.
#include "Model/GuideScriptManager.h"

#include <utility>

#include "Foundation/UiUtilText.h"

namespace {

// No argument is recorded here: the second field stays false, which keeps a cue without an
// argument apart from one whose argument is 0, such as GUIDE_VISIT_BUTTON.
StepCue cue(const char* name, bool free = false) { return {name, false, 0, free}; }
StepCue cue(const char* name, int arg, bool free = false) { return {name, true, arg, free}; }
StepCue talk(int story) { return cue("NOVICE_DIALOGUE", story); }

// It must stay a bool. cue(name, kFree) then matches the two-parameter form exactly, while an int
// constant of 1 would pick the other overload and be recorded as the cue's argument.
constexpr bool kFree = true;

/** The cues of every guide's steps; ids absent here (1020011) wait for their report. */
const StepTable& stepTable() {
    // Built once, on the first call, and shared from then on. Steps 1030010, 1030020 and 1070020
    // have no entry because their argument is a global value, which executeScript reads when the
    // step runs.
    static const StepTable table{
        {1020000, talk(13646)}, {1020010, cue("GUIDE_PET_HOUSE_CANCEL_BUTTON")},
        {1020020, cue("GUIDE_Ui_BUTTON", 2021, kFree)}, {1020030, cue("NOVICE_ACADEME_CLASSIFY", 8101, kFree)},
        {1020040, cue("NOVICE_ACADEME_BUTTON", 8101, kFree)}, {1020050, cue("NOVICE_ACADEME_FINISH_BUTTON", 8101, kFree)},
        {1020060, cue("NOVICE_ACADEME_FINISH_CLOSE_BUTTON", kFree)}, {1020070, cue("GUIDE_Ui_BUTTON", 3116, kFree)},
        {1020080, cue("NOVICE_POCKER_CURSOR_BUILD", 3116, kFree)}, {1020090, cue("NOVICE_POCKER_CURSOR_MAP_BUILD", kFree)},
        {1030000, cue("WORLD_DIALOGUE", 13651)}, {1030030, cue("GUIDE_BIG_MAP_MAGNIFIER")},
        {1030100, cue("WORLD_DIALOGUE", 13652)}, {1030040, cue("GUIDE_BIG_MAP_EXPLORE")},
        {1030200, cue("GUIDE_Ui_BUTTON", 6, kFree)},
        {1031010, cue("NOVICE_FIGHT", 13720)}, {1031020, cue("GUIDE_FIGHT_AUTO_FIGHT_BUTTON")},
        {1040000, talk(13719)}, {1040010, cue("GUIDE_SHOP_CLOSE_BUTTON", kFree)},
        {1040020, cue("GUIDE_Ui_BUTTON", 3114, kFree)}, {1040030, cue("NOVICE_POCKER_CURSOR_BUILD", 3114, kFree)},
        {1040040, cue("NOVICE_POCKER_CURSOR_MAP_BUILD", kFree)},
        {1050010, talk(13670)}, {1050020, cue("GUIDE_Ui_BUTTON", 2)}, {1050030, cue("NOVICE_ARROW_PARENER_BUTTON")},
        {1050040, cue("GUIDE_PARTNER_CANCEL_NEW")}, {1050050, cue("GUIDE_PARTNER_ARROW_PET_NEW")},
        {1060010, talk(13910)}, {1060030, cue("NOVICE_ARROW_PARENER_BUTTON")}, {1060040, cue("GUIDE_PARTNER_ARROW_PET")},
        {1070010, talk(13912)}, {1070030, cue("GUIDE_VISIT_BUTTON", 0)}, {1070040, talk(13913)},
        {1070050, cue("GUIDE_Ui_BUTTON", 1)}, {1070060, cue("GUIDE_FRIEND_FEED_BUTTON")},
        {1070070, cue("GUIDE_FRIEND_FEED_CLOSE_BUTTON")}, {1070080, talk(13914)},
        {1070090, cue("GUIDE_FRIEND_WATERING", 2029)},
        {1080010, cue("NOVICE_FIGHT", 13915)}, {1080020, cue("GUIDE_LOSE_FEED_BUTTON")},
        {1080030, cue("NOVICE_MYPET_FEED_BUTTON", kFree)},
        {1090010, talk(13916)}, {1090020, cue("GUIDE_FUSION_ADD_HERO_PET_BUTTON")},
        {1090030, cue("GUIDE_FUSION_CHOOSE_HERO_PET")}, {1090040, cue("GUIDE_FUSION_CHOOSE_HERO_PET_CONFIRM")},
        {1090050, talk(13917)}, {1090060, cue("GUIDE_FUSION_PET_FUSION_ADD_PET")},
        {1090070, cue("GUIDE_FUSION_PET_FUSION_CHOOSE_ADD_PET")}, {1090080, cue("GUIDE_FUSION_PET_CHOOSE_ADD_PET_CONFIRM")},
        {1090090, talk(13919)}, {1090100, cue("GUIDE_FUSION_PET_FUSION_BUTTON")}, {1090110, talk(13920)},
        {1090120, cue("GUIDE_PETS_FUSION_CLOSE_BUTTON")},
        {1091010, talk(13921)}, {1091020, cue("GUIDE_Ui_BUTTON", 2)}, {1091030, cue("NOVICE_ARROW_PARENER_BUTTON")},
        {1091040, cue("GUIDE_PARTNER_UNLOCK_FIVE")},
    };
    return table;
}

}  // namespace

bool GuideScriptManager::isRunScript() const { return !_script.steps.empty(); }
// Despite its name this is no number of steps: it returns the same current step id as
// getScriptValue, while getScriptIndex gives the position.
int GuideScriptManager::getScriptCount() const { return _script.current(); }
int GuideScriptManager::getScriptValue() const { return _script.current(); }
std::uint32_t GuideScriptManager::getScriptIndex() const { return _script.index; }

// The position goes back to 0 together with the steps, because setScriptVector puts in new steps
// without touching the position.
void GuideScriptManager::stopScript() {
    _script.index = 0;
    _script.steps.clear();
    step_cues::dismissHand();
}

bool GuideScriptManager::runScript(int id) {
    if (id == 0) {
        // With no guide loaded a report of 0 changes nothing, so the hand is not dismissed by
        // ordinary button presses.
        if (isRunScript()) stopScript();
        return false;
    }
    // The script compares and moves on; the callback lets it post the cue of the step it arrives
    // at through executeScript.
    return _script.reportAndRun(id, [this] { executeScript(); });
}

void GuideScriptManager::setScriptIndex(int id) {
    _script.jumpTo(id, [this] { executeScript(); });
}

// Posts the cue of the current step and leaves the position alone, so a second call posts the same
// cue again. Moving on is left to runScript and setScriptIndex.
void GuideScriptManager::executeScript() {
    if (!_script.hasCurrent()) return;
    const int id = _script.current();
    switch (id) {
    // Both steps send the same chapter value and differ only in the name posted.
    case 1030010:
    case 1030020:
        step_cues::post(id == 1030010 ? "GUIDE_BIG_MAP_CLOUD" : "GUIDE_BIG_MAP_SMALL_ISLAND",
                        UiUtilText::getGlobalValue("GLOBAL_KINGDOMS_DEFAULT_CHAPTER"));
        return;
    case 1070020:
        step_cues::post("GUIDE_HELP_BUTTON", UiUtilText::getGlobalValue("GLOBAL_PUBLIC_FRIENDS_UID"));
        return;
    default:
        break;
    }
    // Every other step takes its cue from the table: 1020020, for example, posts GUIDE_Ui_BUTTON
    // with 2021.
    step_cues::postFor(stepTable(), id);
}

void GuideScriptManager::load(std::initializer_list<int> steps) {
    _script.steps.assign(steps);
    // Must come before executeScript, which reads the step at this position. With a position of 9
    // left from a ten-step guide, a two-step guide would have no current step and its first cue
    // would not be posted.
    _script.index = 0;
    executeScript();
}

void GuideScriptManager::initNoveiceVector() {
    load({1020000, 1020010, 1020020, 1020030, 1020040, 1020050, 1020060, 1020070, 1020080, 1020090});
}
// The same guide as initNoveiceVector from 1020020 on, but 1020011 replaces the first two steps.
// That step has no cue, so loading posts nothing and 1020020 follows once 1020011 is reported.
void GuideScriptManager::initPetHouseNoveice() {
    load({1020011, 1020020, 1020030, 1020040, 1020050, 1020060, 1020070, 1020080, 1020090});
}
// The list order is the running order, not the numeric one: 1030100 comes before 1030040.
void GuideScriptManager::initBigMapNoveiceVector() { load({1030000, 1030010, 1030020, 1030030, 1030100, 1030040}); }
void GuideScriptManager::initBigMapArrowNoveiceVector() { load({1030200}); }
void GuideScriptManager::initAutoFightNoveiceVector() { load({1031010, 1031020}); }
void GuideScriptManager::initGemTreeNoveiceVector() { load({1040000, 1040010, 1040020, 1040030, 1040040}); }
void GuideScriptManager::initFightParinerNoveiceVector() { load({1050010, 1050020, 1050030, 1050040, 1050050}); }
void GuideScriptManager::initArenaFightParinerNoveiceVector() { load({1060010, 1060030, 1060040}); }
void GuideScriptManager::initFriendWatering() {
    load({1070010, 1070020, 1070030, 1070040, 1070050, 1070060, 1070070, 1070080, 1070090});
}
void GuideScriptManager::initLoseFeed() { load({1080010, 1080020}); }
// A guide of its own rather than a third step of initLoseFeed; loading it replaces whatever guide
// was in place.
void GuideScriptManager::initLosefeedMyPetScript() { load({1080030}); }
void GuideScriptManager::initFusionPet() {
    load({1090010, 1090020, 1090030, 1090040, 1090050, 1090060, 1090070, 1090080, 1090090, 1090100, 1090110, 1090120});
}
// Steps 1091020 and 1091030 post the same cues as 1050020 and 1050030; separate ids keep the
// reports of the two guides apart.
void GuideScriptManager::initUnlockPetGroove() { load({1091010, 1091020, 1091030, 1091040}); }
