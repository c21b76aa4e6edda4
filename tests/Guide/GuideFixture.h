// Fixture of the tutorial scene tests: a tutorial account on the fake game server, the choice lists, people and species, the cartoon's page files, faces and sounds.
#pragma once

#include "Features/Social/VisitFixture.h"

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Model/AccountHooks.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "UI/LoadTouchDevour.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/scenefile/AnimationManager.h"

#include "support/guide/GuideSteps.h"

#include <string>
#include <vector>

namespace guide_test {

using engine::test::FakeServer;

/** A page file's timeline: its name, length and frame events (time, name). */
struct PageTimeline {
    std::string name;
    float duration = 1.f;
    std::vector<std::pair<float, std::string>> events;
};

inline std::string timelineJson(const PageTimeline& t) {
    std::string events;
    for (const auto& [time, name] : t.events) {
        if (!events.empty()) events += ",";
        events += R"({"time":)" + std::to_string(time) + R"(,"name":")" + name + "\"}";
    }
    return R"({"name":")" + t.name + R"(","duration":)" + std::to_string(t.duration) + R"(,"events":[)" + events + "]}";
}

/** A page of 1024 x 576 with the text place 1234 inside 1122, its timelines, the first one playing. */
inline std::string pageJson(const std::vector<PageTimeline>& timelines, bool autoPlay = true) {
    std::string sequences;
    for (const PageTimeline& t : timelines) {
        if (!sequences.empty()) sequences += ",";
        sequences += timelineJson(t);
    }
    std::string out = R"({"sceneFile":1,"root":{"class":"Node","size":[1024,576],"children":[
        {"class":"Node","tag":1122,"position":[512,100],"children":[{"class":"Node","tag":1234,"position":[0,30]}]}]},
        "sequences":[)" + sequences + "]";
    if (autoPlay && !timelines.empty()) out += R"(,"autoPlay":")" + timelines.front().name + "\"";
    return out + "}";
}

/** A talking face `width` wide with the timelines "normal" and "smile". */
inline std::string faceJson(int width) {
    return R"({"sceneFile":1,"root":{"class":"Node","size":[)" + std::to_string(width) +
           R"(,100]},"sequences":[{"name":"normal","duration":1,"next":"normal"},{"name":"smile","duration":5}]})";
}

/**
 * The player 555 (state 9, stage 0) on the fake game server with the protocol listening.
 * People: 5001 to 5004 the roles (art "res/all/people_main<n>", voice "voice_<ppid>"), 5022 and
 * 5023 the speakers, 5030 the person of building 2101 ("res/all/people_npc_mayor"). Species
 * 1001 and 1002 (breed 10), 2001 (breed 20). Buildings: academy 6101, farmland 6291 (type 2029). Lists: roles [5001,5002,5003], pets [1001,1002], rewards "1001,50" and
 * "1002,2000". Page files: ten one-second pages; page 1 allows skipping from 0.2 s to 0.8 s,
 * page 2 waits from 0.5 s, page 4 has the role timelines "main1" to "main4" waiting at 0.5 s,
 * page 5 fades its caption out from 0.5 s, page 9 shows its text at 0.2 s. Faces read from "res/all", as in the game.
 */
class GuideTest : public visit_test::VisitTest {
protected:
    /** The faces and their widths, which tell them apart. */
    static std::vector<std::pair<std::string, int>> faces() {
        return {{"people_npc_anna_face", 100}, {"people_npc_lee_face", 101}, {"people_main1_face", 110},
                {"people_main2_face", 120},    {"people_main3_face", 130},   {"people_npc_mayor_face", 140}};
    }

    void SetUp() override {
        VisitTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath("res/all");
        OperationSceneServerLogic::installNewuserReporter();
        AccountHooks::setEventLogger([](const std::string& name) { PluginFlurryManager::getInstance()->logEvent(name); });
        writeGuideTables(R"("[5001,5002,5003]")", R"("[1001,1002]")", R"("[\"1001,50\",\"1002,2000\"]")");
        writePages();
        for (const auto& [face, width] : faces()) fixtures().scene("res/all/" + face + ".ccbi", faceJson(width));
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    }
    void TearDown() override {
        LoadTouchDevour::destroyInstance();
        AccountHooks::setEventLogger({});
        VisitTest::TearDown();
    }

    /** The catalogue with these values of the two choice lists and the reward list (JSON texts). */
    void writeGuideTables(const std::string& people, const std::string& pets, const std::string& rewards) {
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"USER_SAY_SIGNATURE":"U_SIGN","GLOBAL_NEWUSER_VISIT_UID":901,
            "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":10,"GLOBAL_MUSIC_IOS_PATH":"res/music/",
            "GLOBAL_NEWUSER_DEFAULT_PEOPLE_CHOOSE":)" + people + R"(,"GLOBAL_NEWUSER_DEFAULT_PETS_CHOOSE":)" + pets +
                                                     R"(,"GLOBAL_FIRST_DOWNLOAD_ALL_PETS_REWARDS":)" + rewards + "}}");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["button_click,click.mp3",
            "illustration_backgroud,illustration.mp3","voice_5001,voice_5001.mp3","voice_5002,voice_5002.mp3"],"guide":[]}})");
        auto role = [](int ppid, const std::string& art) {
            const std::string id = std::to_string(ppid);
            return R"({"ppid":)" + id + R"(,"name":"PEOPLE_)" + id + R"(","intro":"INTRO_)" + id +
                   R"(","rsphoto":"photo_)" + id + R"(.png","rsbase":"res/all/)" + art +
                   R"(","say":[{"home":{"SELECT_MUSIC":"voice_)" + id + R"("}}]})";
        };
        rows("peopleInfo.sc", "peopleInfo",
             role(5001, "people_main1") + "," + role(5002, "people_main2") + "," + role(5003, "people_main3") + "," +
                 role(5004, "people_main4") + "," + role(5022, "people_npc_anna") + "," +
                 role(5023, "people_npc_lee") + "," + role(5030, "people_npc_mayor"));
        rows("building.sc", "building",
             town_test::buildingRow(6101, 2021, 1, 2) + "," + town_test::buildingRow(6291, 2029, 1, 1, R"(,"ripetime":100)") +
                 "," + town_test::buildingRow(2101, 2038, 1, 1, R"(,"ppid":5030)"));
        rows("petsInfo.sc", "petsInfo",
             R"({"piid":1001,"pbid":10,"petno":1,"psid":1,"name":"PET_1001","intro":"PETINTRO_1001",
                 "attack":[1],"health":[1],"attackwait":[1]},
                {"piid":1002,"pbid":10,"petno":2,"psid":1,"name":"PET_1002","intro":"PETINTRO_1002",
                 "attack":[1],"health":[1],"attackwait":[1]},
                {"piid":2001,"pbid":20,"petno":3,"psid":1,"name":"PET_2001","attack":[1],"health":[1],"attackwait":[1]})");
        rows("petsBreed.sc", "petsBreed",
             R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"rsbase":"petbreed_10.ccbi"},
                {"pbid":20,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        tutorialPlayer(0);
    }
    /** A fresh account in the tutorial at `stage`, with effects on and the music off. */
    void tutorialPlayer(int stage) {
        freshPlayer();
        myAccount->setState(9);
        myAccount->setNewuser(stage, false, false);
        myAccount->setPpid(0);
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    }
    void writePages() {
        for (int page = 0; page < 10; ++page) {
            std::vector<PageTimeline> timelines{{"play", 1.f, {}}};
            bool autoPlay = true;
            if (page == 1) timelines[0].events = {{0.2f, "skip"}, {0.8f, "skipover"}};
            if (page == 2) timelines[0].events = {{0.5f, "fadeout"}};
            if (page == 4) {
                timelines.clear();
                for (const char* name : {"main1", "main2", "main3", "main4"}) timelines.push_back({name, 1.f, {{0.5f, "fadeout"}}});
                autoPlay = false;
            }
            if (page == 5) timelines[0].events = {{0.5f, "fadeout"}};
            if (page == 9) timelines[0].events = {{0.2f, "showfont"}};
            fixtures().scene("res/all/begining_story_" + std::to_string(page + 1) + ".ccbi", pageJson(timelines, autoPlay));
        }
    }

    // ---- what the tests read ----
    /** The analytics events sent since the last clear, by name. */
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) {
            const std::string key = R"("logEvent1":")";
            const std::size_t at = m.params.find(key);
            if (at == std::string::npos) continue;
            const std::size_t from = at + key.size();
            out.push_back(m.params.substr(from, m.params.find('"', from) - from));
        }
        return out;
    }
    /** The files of the sound effects played since `from` calls, without their folder. */
    static std::vector<std::string> effectsSince(std::size_t from) {
        std::vector<std::string> out;
        const auto calls = engine::AudioEngine::getInstance()->callsOf("playEffect");
        for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].file.substr(calls[i].file.rfind('/') + 1));
        return out;
    }
    static std::size_t effectCount() { return engine::AudioEngine::getInstance()->callsOf("playEffect").size(); }
    static engine::AnimationManager* timelineOf(engine::Node* root) {
        return root != nullptr ? dynamic_cast<engine::AnimationManager*>(root->getUserObject()) : nullptr;
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 local(box.getMidX(), box.getMidY());
        return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(local) : local;
    }
    /** Taps at the node's centre and lets the press end. */
    void tapOn(const engine::Node* node) {
        touches.tap(centreOf(node));
        frames().step();
    }
    /** The bodies of the requests of that id read by the server. */
    std::vector<std::vector<uint8_t>> sent(uint32_t id) const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : server.received(id)) out.push_back(r.body);
        return out;
    }
};

}  // namespace guide_test
