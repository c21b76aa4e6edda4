// Fixture of the adventure tests: an island quest and a kingdom quest on a fixture landscape, the hero and event scene files, the player connected to the fake game server.
#pragma once

#include "Net/IslandRequestsFixture.h"

#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Model/AdventureData.h"
#include "Model/EventInfo.h"
#include "Model/QuestManager.h"
#include "Model/UserEventManager.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

#include "user_function.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adventure_test {

/** One account event of a quest: its event row id, state, rewards (type, id, amount each) and enemy text. */
struct Row {
    int ueid;
    int eiid;
    int state = 0;
    std::vector<int> rewards = {};
    std::string enemy = {};
};

/**
 * Island 102 ("Grove", quests 5001 and 5002) and kingdom 201 (quest 6001, "sort" 7); both
 * quests take `usetime` 30 s on the landscape "grove.plist" at length 2.5 (near and middle
 * tiles 400 x 400, long shot 800 x 400) and fight on "fight_bg". Event types: 1 a treasure box
 * and 2 a pet meeting (battle) on "event_box.ccbi" (trigger 2 and 0), 3 an unknown kind, 4 a
 * pet meeting without scene file. Events of quest 5001: 540 at 40 (type 1), 560 at 60 (type 1),
 * 541 at 40 (type 3), 500 at 0 (type 1), 570 at 70 (type 2), 580 at 80 (type 4); of 6001: 640
 * at 40 (type 1). The hero is people 5001's "res/all/hero_adventure.ccbi". Adventure speed
 * 150, default battle speed 100; music on. The player (uid 555) is connected.
 */
class AdventureTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_ADVENTURE_SPEED":150,"GLOBAL_DEFAULT_BATTLE_SPEED":100}})");
        fixtures().json("res/conf/setting.sc", R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["adventure_background,adventure.mp3",
            "home_music,home.mp3"],"guide":[]}})");
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[{"cpid":201,"quest":[6001]}],
            "island":[{"cpid":102,"name":"TXT_ISLE_102","quest":[5001,5002]}]}})");
        rows("quest.sc", "quest",
             R"({"qiid":5001,"cpid":102,"usetime":30,"rsbackgroud":["grove.plist,250","fight_bg"]},
                {"qiid":5002,"cpid":102,"usetime":30,"rsbackgroud":["grove.plist,250","fight_bg"]},
                {"qiid":6001,"cpid":201,"sort":7,"eventmode":1,"usetime":30,"rsbackgroud":["grove.plist,250","fight_bg"]})");
        rows("eventType.sc", "eventType",
             R"({"etid":1,"unkey":"ADVENTURE_TREASURE_BOX","rsbase":"event_box.ccbi","trigger":2},
                {"etid":2,"unkey":"ADVENTURE_BATTLE_PET_MEET","rsbase":"event_box.ccbi","trigger":0},
                {"etid":3,"unkey":"ADVENTURE_NOT_A_KIND","rsbase":"","trigger":0},
                {"etid":4,"unkey":"ADVENTURE_BATTLE_PET_MEET","rsbase":"","trigger":0})");
        rows("event.sc", "event",
             R"({"eiid":540,"qiid":5001,"etid":1,"location":40,"stid":[0,0],"riid":[8106]},
                {"eiid":560,"qiid":5001,"etid":1,"location":60},
                {"eiid":541,"qiid":5001,"etid":3,"location":40},
                {"eiid":500,"qiid":5001,"etid":1,"location":0},
                {"eiid":570,"qiid":5001,"etid":2,"location":70},
                {"eiid":580,"qiid":5001,"etid":4,"location":80},
                {"eiid":640,"qiid":6001,"etid":1,"location":40})");
        fixtures().json("res/sc/peopleInfo.sc",
                        R"({"s_peopleInfo":{"peopleInfo":[{"ppid":5001,"name":"P","rsbase":"res/all/hero"}]}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_ISLE_102":"Grove",
            "TXT_BASE_ADVENTURE":"Explore","TXT_BASE_QUEST":"Quest","TXT_TAME_ON":"Tame on","TXT_TAME_OFF":"Tame off",
            "TXT_EXIT_ADVENTURE_CONTENT":"Leave?","TXT_EXIT_TO_RESEARCH_CONTENT":"Leave for <$1>?","ITEM_3007":"Scroll",
            "RESEARCH_8106":"Alchemy"}})");
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3100,"itid":3006},{"iiid":3005,"itid":3006},{"iiid":3007,"itid":3006,"name":"ITEM_3007","icon":"item_3007.png"},
                {"iiid":3106,"itid":3006},{"iiid":3200,"itid":3006})");
        rows("researchInfo.sc", "researchInfo",
             R"({"riid":8106,"rtid":8001,"upgrade":1,"name":"RESEARCH_8106"},{"riid":8108,"rtid":8001,"upgrade":1},
                {"riid":8111,"rtid":8001,"upgrade":0},{"riid":8300,"rtid":8001,"upgrade":1})");
        fixtures().sheet("res/all/grove.plist",
                         {{"grove_longshot.png", 800, 400}, {"grove_centershot.png", 400, 400}, {"grove_shortshot.png", 400, 400}},
                         engine::Size(1600, 400));
        fixtures().scene("res/all/hero_adventure.ccbi", R"({"sceneFile":1,"root":{"class":"Node","size":[60,100]},
            "sequences":[{"name":"adventure_walk","duration":0.5,"next":"adventure_walk"},
                         {"name":"adventure_idle","duration":0.5,"next":"adventure_idle"},
                         {"name":"adventure_cheer","duration":0.5}]})");
        fixtures().scene("res/all/ccbi/event_box.ccbi", R"({"sceneFile":1,"root":{"class":"Node","size":[40,40],
            "children":[{"class":"Node","tag":5656,"position":[20,40]}]},
            "sequences":[{"name":"idle","duration":1,"next":"idle"}]})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        freshAccount();
        myAccount->setPpid(5001);
        EventInfoManager::destroy();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        leaveForEmptyScene();
        EventInfoManager::destroy();
        IslandRequestsTest::TearDown();
    }

    /** The account's events of quest `qiid` replaced by `rows`, and its user quest in chapter `cpid`. */
    static void events(int qiid, const std::vector<Row>& list) {
        FUNCTION::mUserEvent proto;
        for (const Row& r : list) {
            auto* e = proto.add_eventlist();
            e->set_ueid(r.ueid);
            e->set_eiid(r.eiid);
            e->set_qiid(qiid);
            e->set_state(r.state);
            e->set_enemy(r.enemy);
            const std::vector<int>& g = r.rewards;
            if (g.size() >= 3) e->set_get1type(g[0]), e->set_get1id(g[1]), e->set_get1value(g[2]);
            if (g.size() >= 6) e->set_get2type(g[3]), e->set_get2id(g[4]), e->set_get2value(g[5]);
            if (g.size() >= 9) e->set_get3type(g[6]), e->set_get3id(g[7]), e->set_get3value(g[8]);
        }
        UserEventManager* manager = myAccount->getPuserEventManager();
        manager->removeUserEventByQiid(qiid);
        manager->initData(proto, false);
    }
    static ZQUserQuest* quest(int qiid) { return myAccount->getPQuestManager()->getUserQuestForQiid(qiid); }
    /** The adventure of quest `qiid` of that chapter type, started at `location`. */
    static EventInfoManager* adventure(int qiid, int type, int location = 0) {
        EventInfoManager::destroy();
        EventInfoManager* a = EventInfoManager::getInstance();
        a->setChapterType(type);
        a->setLocation(location);
        a->initData(qiid, type == 1 ? 201 : 102);
        AdventureData::getInstance()->setAdventrueType(type);
        AdventureData_IsLand::getInstance()->setAdventrueType(type);
        return a;
    }
    static EventInfo* eventAt(int eiid) {
        for (EventInfo* e : EventInfoManager::getInstance()->getEventInfoVec()) {
            if (e->getEiid() == eiid) return e;
        }
        return nullptr;
    }
    /** The adventure window shown on the running scene. */
    ExploreWindow* open(int type = 0) {
        ExploreWindow* w = ExploreWindow::create(type, true);
        if (w != nullptr) w->addAtSceneCenter(false, true);
        return w;
    }
    static float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }
    static int playedMusic(const std::string& file) {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->callsOf("playBackgroundMusic")) n += call.file.ends_with(file);
        return n;
    }
    /** The first label under `root` whose text is `text`, or null. */
    static engine::Label* labelWith(engine::Node* root, const std::string& text) {
        if (auto* label = dynamic_cast<engine::Label*>(root); label != nullptr && label->getString() == text) return label;
        for (engine::Node* child : root->getChildren()) {
            if (engine::Label* found = labelWith(child, text)) return found;
        }
        return nullptr;
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
};

}  // namespace adventure_test
