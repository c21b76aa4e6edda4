// Story-kit test fixture: texts, people and pet tables, the player's account with a first pet, stories, face and card
// scene files.
#pragma once

#include <string>
#include <vector>

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/StoryManager.h"
#include "Model/ZQAccount.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/harness/Touches.h"
#include "support/ui/UiFixture.h"
#include "user_loading.pb.h"

namespace ui_test {

/** A line of a story in the fixture's shorthand. */
inline StorySay line(int way, int ppid, int piid, const std::string& face, const std::string& say) {
    // The braces fill StorySay by position, and way, ppid and piid are all ints, so a swapped pair
    // would still compile and show up only as a wrong speaker.
    return StorySay{way, ppid, piid, face, say};
}

/**
 * People: 5001 (art base "res/all/people_main1", the player's own character), 5022 (art base
 * "res/all/people_npc_anna"), 5050 (an art base without files). Pets: species 1001 (breed 10,
 * picture "pet_photo_10.ccbi") is the player's first pet; 2001 (breed 20) has no files. The
 * player is "Mia". Scene files: the faces of 5001 and 5022 (sequence "smile", sheets of their
 * own), the pet face of breed 10 ("chat"), the role card of 5001 and the pet card of breed 10.
 */
class StoryKitTest : public UiTest {
  protected:
    // The order matters: tables are written before they are loaded, the loaded tables come before
    // the account that refers to person 5001 and species 1001, and the log is emptied last.
    void SetUp() override {
        UiTest::SetUp();
        // The PEOPLE_ and PET_ keys are the ones the name columns of the tables below refer to.
        // SAY_NAME holds a `<$username>` mark, so its text depends on the account's name set
        // further down.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{
            "TXT_BASE_TIME_DAY1":"d","TXT_BASE_TIME_HOUR1":"h","TXT_BASE_TIME_MINUTES1":"m",
            "TXT_BASE_TIME_SECONDS1":"s","TXT_BASE_NONE":"none",
            "PEOPLE_5001":"Keeper","PEOPLE_5022":"Anna","PET_1001":"Sparky","PET_2001":"Bolt",
            "SAY_1":"Line one","SAY_2":"Line two","SAY_3":"Line three","SAY_NAME":"Hello <$username>!",
            "SAY_PLAIN":"Plain","SAY_WIN_A":"Win A","SAY_WIN_B":"Win B"}})");
        // Row 5050 borrows the name key of 5022, so both carry the name "Anna" and differ by id
        // and art base only.
        fixtures().json("res/sc/peopleInfo.sc", R"({"s_peopleInfo":{"peopleInfo":[
            {"ppid":5001,"name":"PEOPLE_5001","rsbase":"res/all/people_main1"},
            {"ppid":5022,"name":"PEOPLE_5022","rsbase":"res/all/people_npc_anna"},
            {"ppid":5050,"name":"PEOPLE_5022","rsbase":"res/all/people_gone"}]}})");
        fixtures().json("res/sc/petsClass.sc",
                        R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1,"name":"C","intro":"I"}]}})");
        // Both breeds point to class 1 above, and the species below point to these breeds through
        // pbid, so an id changed in one table must be changed in the others too.
        fixtures().json("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[
            {"pbid":10,"pcid":1,"pfid":100},{"pbid":20,"pcid":1,"pfid":100}]}})");
        fixtures().json("res/sc/petsSkill.sc",
                        R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"icon":"s1"}]}})");
        // Each species leads to its breed by pbid and to the single skill by psid. For 1001 the
        // chain is breed 10, class 1, skill 1.
        fixtures().json("res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
            {"piid":1001,"pbid":10,"petno":1,"psid":1,"name":"PET_1001","rsphoto":"pet_photo_10.ccbi",
             "attack":[1],"health":[1],"attackwait":[1]},
            {"piid":2001,"pbid":20,"petno":2,"psid":1,"name":"PET_2001","rsphoto":"pet_photo_20.ccbi",
             "attack":[1],"health":[1],"attackwait":[1]}]}})");
        // Must follow the six json tables above, since a row added after this call would not be
        // part of what it loads.
        ScDataManager::getInstance()->loadLoadingSC();

        fixtures().sheet("res/ui/story-kit.plist",
                         {{"icon_gems.png", 64, 64},
                          {"icon_exp.png", 16, 16},
                          {"icon_star.png", 20, 18},
                          {"icon_skill_selected.png", 24, 19},
                          {"background_tutorial_people_main_unselect.png", 50, 60},
                          {"background_tutorial_people_main_selected.png", 50, 60},
                          {"background_tutorial_people_main_selected_light.png", 50, 60},
                          {"toturial_select_pet_back_10.png", 50, 60}},
                         engine::Size(512, 64));
        // This sheet is put into the frame cache by hand. The two face sheets below are not, as
        // their scene files name the sheet themselves.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/story-kit.plist");
        fixtures().sheet("res/all/people_main1_face.plist", {{"main1_face.png", 30, 30}}, engine::Size(32, 32));
        fixtures().sheet("res/all/people_npc_anna_face.plist", {{"anna_face.png", 30, 30}}, engine::Size(32, 32));
        // The widths 200 here and 400 below differ, so the size of a loaded face tells which
        // person it belongs to.
        fixtures().scene("res/all/people_main1_face.ccbi",
                         face("res/all/people_main1_face.plist", "main1_face.png", 200));
        fixtures().scene("res/all/people_npc_anna_face.ccbi",
                         face("res/all/people_npc_anna_face.plist", "anna_face.png", 400));
        // "chat" names itself as the next sequence, so it repeats until something else is played.
        fixtures().scene("res/all/ccbi/pet_photo_10.ccbi",
                         R"({ "sceneFile": 1, "root": { "class": "Node", "size": [120, 90] },
            "sequences": [ { "name": "chat", "duration": 1.0, "next": "chat" } ] })");
        // "idle_b" repeats, while the two select sequences name no successor. Their names differ
        // only in case, so a lookup by either spelling finds a sequence.
        fixtures().scene("res/all/people_main1_rsbase.ccbi",
                         R"({ "sceneFile": 1, "root": { "class": "Node", "size": [80, 120] },
            "sequences": [ { "name": "idle_b", "duration": 1.0, "next": "idle_b" },
                           { "name": "select_b", "duration": 0.5 }, { "name": "SELECT_B", "duration": 0.5 } ] })");
        fixtures().scene("res/pets/petbreed_10/petbreed_10.ccbi",
                         R"({ "sceneFile": 1, "root": { "class": "Node", "size": [90, 90] },
            "sequences": [ { "name": "idle_rb", "duration": 1.0, "next": "idle_rb" },
                           { "name": "cheer_rb", "duration": 0.5 } ] })");

        // The result is dropped: the call is made so that the manager exists before myAccount is
        // used.
        AccountManager::getInstance();
        myAccount->setUsername("Mia");
        myAccount->setPpid(5001);
        // The player's first pet: 77 is the id of this one pet and 1001 its species, which must be
        // a row of petsInfo.
        LOADING::mUserPets_userPets first;
        first.set_upid(77);
        first.set_piid(1001);
        first.set_getway(1);
        myAccount->getPetsManager()->addMyPetBreedInfoForUserPets(first);
        // Drops whatever the set-up logged, so a test that checks the log sees its own messages
        // alone.
        logs().clear();
    }

    // Undoes SetUp in reverse, the account first and the base fixture last, so no pet or story of
    // one test reaches the next.
    void TearDown() override {
        AccountManager::clearAccountManager();
        UiTest::TearDown();
    }

    /** A face file with one sprite of the sheet, `width` wide, and the sequence "smile". */
    static std::string face(const std::string& sheet, const std::string& frame, int width) {
        // Width 200 gives "size": [200, 100]. The sheet and frame names go in unescaped, so they
        // must hold no quotes or backslashes. "smile" has no next sequence and plays once.
        return R"({ "sceneFile": 1, "root": { "class": "Node", "size": [)" + std::to_string(width) +
               R"(, 100], "children": [ { "class": "Sprite", "frame": { "sheet": ")" + sheet + R"(", "name": ")" +
               frame + R"(" } } ] }, "sequences": [ { "name": "smile", "duration": 1.0 } ] })";
    }

    /** Gives the account's story manager these stories (id, type, lines, then win groups). */
    struct StoryRow {
        // Every field has an empty default, so a test can leave out the trailing groups it does
        // not need.
        int stid = 0;
        int type = 0;
        std::vector<StorySay> says;
        std::vector<StorySayStart> start;
        std::vector<StorySayWin> win;
    };
    static void setStories(const std::vector<StoryRow>& rows) {
        std::vector<ZQStory*> stories;
        for (const StoryRow& row : rows) {
            // Each story starts with one reference, which belongs to this function until the
            // release below.
            auto* story = new ZQStory();
            story->setStid(row.stid);
            story->setType(row.type);
            story->setStorySayVector(row.says);
            story->setStorySayStartVector(row.start);
            story->setStorySayWinVector(row.win);
            stories.push_back(story);
        }
        myAccount->getPStoryManager()->setStoryScVector(stories);
        // Gives up the references from new, and only after the hand-over: released earlier, a
        // story would be destroyed before the manager received it.
        for (ZQStory* story : stories) story->release();
    }

    // Asks the account on each call instead of keeping a pointer, which would dangle once TearDown
    // clears the account manager.
    static PetsManager* pets() { return myAccount->getPetsManager(); }
    static PeopleInfoManager* people() { return myAccount->getPPeopleInfoManager(); }

    // Googletest builds a new fixture object for each test, so no finger left down in one test
    // carries over to another.
    engine::test::Touches touches;
};

}  // namespace ui_test
