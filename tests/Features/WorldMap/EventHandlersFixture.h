// Fixture of the event handler tests: one event type per kind on scene files with their timelines and cues, items for the boxes, story lines, and a window walked up to its event.
#pragma once

#include "AdventureFixture.h"

#include "Features/WorldMap/BattleEvents.h"
#include "Features/WorldMap/StoryEvents.h"
#include "Features/WorldMap/TreasureEvents.h"
#include "Model/ItemManager.h"
#include "Model/StoryManager.h"
#include "Model/ZQItemInfo.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/CommonDialog.h"
#include "UI/SayDialog.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/AnimationManager.h"

#include <string>
#include <vector>

namespace adventure_test {

/**
 * Event type 10 + k is kind k of the seventeen (6500 + k) on "event_full.ccbi", whose "trigger"
 * (1 s) cues "stopHeroMove" at 0.2, "heroBecomeHappy" and "heroBecomeScare" at 0.5; type 40 + k
 * is the same kind without scene file. The drop bag (type 15) uses "event_bag.ccbi", whose
 * "trigger" goes on to "open". Events of quest 5001 at 50: eiid 600 + k (type 10 + k, no story),
 * 700 + k (type 10 + k, say ids 901 before and 902 after), 800 + k (type 40 + k); 650 is a
 * sneak with its item 20 further (type 30, the right sneak with trigger 20). Quest 5002 has kind k
 * at 5k (eiid 900 + k), with its scene file for odd k and without for even k. The spade is 3101
 * (a tool that research 8106 makes), the keys 3102 and 3103. The hero has every face, each 0.5 s.
 */
class HandlerTest : public AdventureTest {
protected:
    /** Keeps a dialog readable after it has closed. */
    struct Held {
        explicit Held(engine::Ref* r) : ref(r) { ref->retain(); }
        ~Held() { ref->release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        engine::Ref* ref;
    };
    static constexpr int kSpade = 3101;
    static constexpr int kSilverKey = 3102;
    static constexpr int kGoldKey = 3103;
    static constexpr int kSayBefore = 901;
    static constexpr int kSayAfter = 902;

    void SetUp() override {
        AdventureTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_ADVENTURE_SPEED":100,"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_ADVENTURE_TREASURE_BURY_ITEM":3101,"GLOBAL_ADVENTURE_TREASURE_SILVERBOX_ITEM":3102,
            "GLOBAL_ADVENTURE_TREASURE_GOLDBOX_ITEM":3103}})");
        static const char* kKinds[] = {"ADVENTURE_TREASURE_BURY_BOX", "ADVENTURE_BATTLE_TREASURE_BOX", "ADVENTURE_TREASURE_SILVERBOX",
                                       "ADVENTURE_TREASURE_GOLDBOX", "ADVENTURE_TREASURE_DROPBAG", "ADVENTURE_BATTLE_PET_SNEAK_LEFT",
                                       "ADVENTURE_BATTLE_PET_SNEAK_RIGHT", "ADVENTURE_BATTLE_PET_SNEAK_TOP", "ADVENTURE_BATTLE_PET_MEET",
                                       "ADVENTURE_BATTLE_PEOPLE_MEET", "ADVENTURE_BATTLE_KIDNAP_PET", "ADVENTURE_BATTLE_KIDNAP_PEOPLE",
                                       "ADVENTURE_STORY_SAY", "ADVENTURE_STORY_PEOPLE_MEET", "ADVENTURE_STORY_KIDNAP_PET",
                                       "ADVENTURE_STORY_KIDNAP_PEOPLE", "ADVENTURE_TREASURE_BOX"};
        std::string types = R"({"etid":3,"unkey":"ADVENTURE_NOT_A_KIND","rsbase":"","trigger":0},
            {"etid":30,"unkey":"ADVENTURE_BATTLE_PET_SNEAK_RIGHT","rsbase":"event_full.ccbi","trigger":20})";
        std::string events = R"({"eiid":650,"qiid":5001,"etid":30,"location":50})";
        for (int k = 1; k <= 17; ++k) {
            const std::string kind = kKinds[k - 1];
            const std::string file = k == 5 ? "event_bag.ccbi" : "event_full.ccbi";
            types += R"(,{"etid":)" + std::to_string(10 + k) + R"(,"unkey":")" + kind + R"(","rsbase":")" + file + R"(","trigger":0})";
            types += R"(,{"etid":)" + std::to_string(40 + k) + R"(,"unkey":")" + kind + R"(","rsbase":"","trigger":0})";
            const std::string at = R"(,"qiid":5001,"location":50,"etid":)";
            events += R"(,{"eiid":)" + std::to_string(600 + k) + at + std::to_string(10 + k) + "}";
            events += R"(,{"eiid":)" + std::to_string(700 + k) + at + std::to_string(10 + k) + R"(,"stid":[901,902]})";
            events += R"(,{"eiid":)" + std::to_string(800 + k) + at + std::to_string(40 + k) + "}";
            events += R"(,{"eiid":)" + std::to_string(900 + k) + R"(,"qiid":5002,"location":)" + std::to_string(5 * k) +
                      R"(,"etid":)" + std::to_string(k % 2 == 1 ? 10 + k : 40 + k) + "}";
        }
        rows("eventType.sc", "eventType", types);
        rows("event.sc", "event", events);
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3101,"itid":3040,"icon":"spade.png"},{"iiid":3102,"itid":3006,"icon":"silver.png"},
                {"iiid":3103,"itid":3006,"icon":"gold.png"})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0},{"itid":3040,"preitid":0})");
        // Research 8106 at level row 8522 makes spades: the buy dialog's spade tile leads to the academy.
        rows("researchLevel.sc", "researchLevel", R"({"rlid":8522,"riid":8106,"level":1,"get1type":3000,"get1id":3101,"get1value":1})");
        fixtures().sheet("res/all/items.plist", {{"spade.png", 40, 40}, {"silver.png", 40, 40}, {"gold.png", 40, 40}}, engine::Size(120, 40));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/all/items.plist");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_TREASURE_OPEN_THE_CHEST":"Open the chest",
            "TXT_TREASURE_USE_SPADE_CONTENT":"Dig with the spade?","TXT_TREASURE_USE_SILVER_KEY_CONTENT":"Use the silver key?",
            "TXT_TREASURE_USE_GOLDEN_KEY_CONTENT":"Use the golden key?","TXT_BASE_CANCEL":"Cancel","TXT_BASE_YES":"Yes",
            "TXT_ADVENTURE_NPC_BATTLE_TITLE":"A challenger","TXT_ADVENTURE_NPC_BATTLE_CONTENT":"Fight?",
            "TXT_ADVENTURE_NPC_BATTLE_TIPS":"It will be hard","TXT_BASE_ADVENTURE":"Explore"}})");
        fixtures().scene("res/all/hero_adventure.ccbi", R"({"sceneFile":1,"root":{"class":"Node","size":[60,100]},
            "sequences":[{"name":"adventure_walk","duration":0.5,"next":"adventure_walk"},
                         {"name":"adventure_idle","duration":0.5,"next":"adventure_idle"},
                         {"name":"adventure_cheer","duration":0.5},{"name":"adventure_question","duration":0.5},
                         {"name":"adventure_happy","duration":0.5},{"name":"adventure_scare_big","duration":0.5}]})");
        fixtures().scene("res/all/ccbi/event_full.ccbi", R"({"sceneFile":1,"root":{"class":"Node","size":[40,40],
            "children":[{"class":"Node","tag":5656,"position":[20,40]}]},
            "sequences":[{"name":"idle","duration":1,"next":"idle"},{"name":"walk","duration":0.5,"next":"walk"},
                         {"name":"found","duration":0.5},{"name":"run","duration":0.5,"next":"run"},
                         {"name":"trigger","duration":1,"events":[{"time":0.2,"name":"stopHeroMove"},
                             {"time":0.5,"name":"heroBecomeHappy"},{"time":0.5,"name":"heroBecomeScare"}]}]})");
        fixtures().scene("res/all/ccbi/event_bag.ccbi", R"({"sceneFile":1,"root":{"class":"Node","size":[40,40],
            "children":[{"class":"Node","tag":5656,"position":[20,40]}]},
            "sequences":[{"name":"idle","duration":1,"next":"idle"},
                         {"name":"trigger","duration":1,"next":"open","events":[{"time":0.2,"name":"stopHeroMove"},
                             {"time":0.5,"name":"heroBecomeHappy"}]},{"name":"open","duration":0.5}]})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        freshAccount();  // on these tables
        myAccount->setPpid(5001);
        auto* before = new ZQStory();
        before->setStid(kSayBefore);
        before->setStorySayVector({StorySay{0, 0, 0, "", "SAY_BEFORE"}});
        auto* after = new ZQStory();
        after->setStid(kSayAfter);
        after->setStorySayVector({StorySay{0, 0, 0, "", "SAY_AFTER"}});
        myAccount->getPStoryManager()->setStoryScVector({before, after});
        before->release();
        after->release();
        server.on(EventBase::kEndEventRequest, [this](const auto&, auto& conn) { server.reply(conn, EventBase::kEndEventReply); });
        server.on(EventBase::kFightRequest, [this](const auto&, auto& conn) { server.reply(conn, EventBase::kFightReply); });
    }

    /** The window walked from 48 up to the one event `row` of quest 5001, with its handler made. */
    ExploreWindow* playAt(const Row& row, int start = 48) {
        events(5001, {row});
        adventure(5001, 0, start);
        ExploreWindow* w = open();
        if (w == nullptr) return nullptr;
        EXPECT_TRUE(until([&] { return w->getCurrentHandler() != nullptr; }, 600)) << row.eiid;
        return w;
    }
    /** The handler of the window, as its class. */
    template <class T>
    static T* handler(ExploreWindow* w) {
        return dynamic_cast<T*>(w->getCurrentHandler());
    }
    static engine::AnimationManager* timelineOf(engine::Node* node) {
        return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
    }
    static std::string running(engine::Node* node) {
        engine::AnimationManager* t = timelineOf(node);
        return t != nullptr ? t->getRunningSequenceName() : std::string();
    }
    static SayDialog* story(ExploreWindow* w) { return dynamic_cast<SayDialog*>(w->getChildByTag(EventBase::kSayTag)); }
    static FightScene* runningBattle() {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* battle = dynamic_cast<FightScene*>(child)) return battle;
        }
        return nullptr;
    }
    static CommonDialog* topDialog() { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }
    /** A released tap on a dialog's button once it has slid in. */
    void tap(CommonDialog* dialog, BaseButton* button) {
        frames().runFor(1);
        dialog->btnCallBackFunction(button, TouchReleased);
    }
    static void give(int item, int n) { myAccount->getItemManager()->addUserItem(item, n); }
    static int held(int item) {
        ZQUserItem* u = myAccount->getItemManager()->getUserItemForItemVector(item);
        return u != nullptr ? u->getValue() : 0;
    }
    /** The number of requests of `id` the server has read once `expected` arrived and a little longer. */
    std::size_t sent(int id, std::size_t expected) {
        EXPECT_TRUE(until([&] { return server.received(id).size() >= expected; })) << id;
        frames().runFor(0.3);
        return server.received(id).size();
    }
    /** The open-box answer: [eiid][n][n][the event list], after the server's leading word. */
    static std::vector<uint8_t> openBoxAnswer(int eiid, const FUNCTION::mUserEvent& list, int lengthBeyond = 0) {
        const std::string bytes = list.SerializeAsString();
        engine::test::BodyWriter w;
        w.u32(static_cast<uint32_t>(eiid));
        w.u32(static_cast<uint32_t>(bytes.size() + lengthBeyond));
        w.u32(static_cast<uint32_t>(bytes.size() + lengthBeyond));
        w.raw(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return w.take();
    }
};

}  // namespace adventure_test
