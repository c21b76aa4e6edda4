// Lottery fixture: three lottery types, the tree's and the strip's pictures, the runner and chest scene files, the player's account and a loopback fake game server.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Shop/LotteryDraw.h"
#include "Features/Shop/MysteriousTree.h"
#include "Features/Shop/ParticleButton.h"
#include "Features/Shop/TreasureUI.h"
#include "Model/GameFunctionManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQUserCount.h"
#include "Net/IslandRequestsFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"
#include "platform/FakeJavaSide.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

#include "user_guestbook.pb.h"
#include "user_loading.pb.h"

namespace lottery_test {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using model_test::Note;

constexpr int kLockGfid = 6200;

/** One result row of a draw answer. */
struct Result {
    Result(int type, int id, int value, std::string upids = "") : type(type), id(id), value(value), upids(std::move(upids)) {}
    int type;
    int id;
    int value;
    std::string upids;
};

/**
 * Lottery types: door 0 ltid 0 for 10 gems with a free draw every 3600 s; door 1 ltid 12 for
 * 2000 coins (the player holds 1000); door 2 ltid 13 for 30 gems, unlocked by function 6200.
 * The scale is 1 and the screen 1024 x 768, so the windows' content is 1024 x 411; the strip's
 * pieces are 600, 800 and 600 wide and 411 high (drawn at scale 1, so the view is 1024 units
 * wide and the run starts at 256). The runner is
 * "people_main1_rsbase.ccbi" with the timelines "run_r" and "cheer_b", the chest has "open".
 * Species 1001 (petno 1) and 1002 (petno 2); items 3005 (a material), 3007 (name and intro)
 * and 3031 (a mastery book of a 3-star mastery). The player 555 holds 100 gems.
 */
class LotteryTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/conf/controlConf.sc", R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64"}}})");
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"mysterytree_choose_background.png", 1024, 440},
            {"mysterytree_treasure_hunt_background_left.png", 600, 411},
            {"mysterytree_treasure_hunt_background_center.png", 800, 411},
            {"mysterytree_treasure_hunt_background_right.png", 600, 411},
            {"mysterytree_treasure_hunt_background_left_top.png", 100, 50}};
        for (int door = 1; door <= 3; ++door) {
            for (int i = 0; i < 20; ++i) frames.push_back({"mysterytree_door" + std::to_string(door) + "_" + std::to_string(i) + ".png", 5, 10});
        }
        fixtures().sheet(MysteriousTree::kSheet, frames, engine::Size(4096, 512));
        fixtures().sheet("res/ui/lottery-kit.plist",
                         {{"panel.png", 30, 30}, {"title_bg.png", 30, 30}, {"title_shadow.png", 31, 30},
                          {"button_base_cancel.png", 30, 27}, {"button_tips.png", 13, 13},
                          {"button_style_revtrape_left.png", 20, 64}, {"button_style_revtrape_center.png", 20, 64},
                          {"button_style_revtrape_right.png", 20, 64}, {"icon_gems.png", 40, 40},
                          {"icon_gcoin.png", 40, 40}, {"icon_foods.png", 40, 40}, {"icon_exp.png", 40, 40},
                          {"icon_item.png", 40, 40}, {"pet_1001.png", 64, 64}, {"icon_star.png", 10, 10},
                          {"item_background02_back.png", 104, 104}, {"item_background02_content.png", 104, 104},
                          {"icon_skill_selected.png", 20, 20}, {"icon_element_water.png", 16, 16},
                          {"icon_element_none.png", 16, 16}, {"icon_loading_windmill.png", 40, 40},
                          {"icon_tutorial_hand.png", 60, 80}},
                         engine::Size(1024, 256));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/lottery-kit.plist");
        fixtures().scene("people_main1_rsbase.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90]},
            "sequences": [{"name": "run_r", "duration": 1, "next": "run_r"}, {"name": "cheer_b", "duration": 1}]})");
        fixtures().scene("res/all/ccbi/mysterytree_treasure_hunt_normal_chest.ccbi",
                         R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40]}, "sequences": [{"name": "open", "duration": 1}]})");
        rows("lotteryType.sc", "lotteryType",
             R"({"name":"TXT_LT1","unlockgfid":0,"ltid":0,"paymode":1001,"intro":"TXT_LT1_INTRO","freetime":3600,"price":10},
                {"name":"TXT_LT2","unlockgfid":0,"ltid":12,"paymode":1002,"intro":"TXT_LT2_INTRO","freetime":100,"price":2000},
                {"name":"TXT_LT3","unlockgfid":6200,"ltid":13,"paymode":1001,"intro":"TXT_LT3_INTRO","freetime":100,"price":30})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0},{"itid":3031,"preitid":0})");
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3005,"itid":3006,"icon":"icon_item.png"},
                {"iiid":3007,"itid":3006,"icon":"icon_item.png","name":"ITEM_3007","intro":"ITEM_3007_INTRO"},
                {"iiid":3031,"itid":3031,"icon":"icon_item.png","name":"BOOK"})");
        rows("petsMastery.sc", "petsMastery", R"({"pmid":51,"learniiid":3031,"star":3,"icon":"icon_item.png"})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        texts(R"("TXT_BASE_FREE":"Free","TXT_TREASURE_HUNT":"Treasure hunt","TXT_LT1":"Wood door","TXT_LT2":"Silver door",
            "TXT_LT3":"Gold door","TXT_LT1_INTRO":"Draw once?","TXT_LT2_INTRO":"Draw for coins?","TXT_LT3_INTRO":"Draw for gems?",
            "TXT_UNLOCK_DRAWS":"Make <$1> more silver draws","TXT_BASE_FOUND":"Found","TXT_BASE_TRY_AGAIN":"Again",
            "TXT_BASE_OK":"OK","TXT_BASE_TIME_MINUTES1":"m","TXT_BASE_TIME_SECONDS1":"s","TXT_BASE_G_COIN":"Coins",
            "ITEM_3007":"Lantern","ITEM_3007_INTRO":"Lights the way","TXT_BASE_FOOD":"Food")");
        freshAccount();
        lockFunction(-1);
        notes = std::make_unique<model_test::NoteLog>(std::vector<std::string>{lottery::kNewPetNotice, lottery::kBadgeNotice});
    }
    void TearDown() override {
        closeAllWindows();
        LoadTouchDevour::getInstace()->deleteLoad();
        frames().step();
        notes.reset();
        IslandRequestsTest::TearDown();
    }

    /** Keeps a window readable after it has closed. */
    struct Held {
        explicit Held(engine::Ref* r) : ref(r) { ref->retain(); }
        ~Held() { ref->release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        engine::Ref* ref;
    };
    /** The analytics messages sent to the Java side, as their parameter texts. */
    static std::vector<std::string> sentEvents() {
        std::vector<std::string> out;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoing()) {
            if (m.params.find("Treasure_Hunt") != std::string::npos) out.push_back(m.params);
        }
        return out;
    }
    /** The draw bodies the server read after the first `before`, once `expected` more arrived and a little longer. */
    std::vector<std::vector<uint8_t>> drawsSince(std::size_t before, std::size_t expected) {
        const auto all = bodiesAt(server, lottery::kDrawRequestId, before + expected);
        return std::vector<std::vector<uint8_t>>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    }
    std::size_t drawCount() const { return server.received(lottery::kDrawRequestId).size(); }

    /** The unlock record of function 6200 in that state (0 open). */
    static void lockFunction(int state) {
        auto* row = new ZQGameFunction();
        row->setGfid(kLockGfid);
        row->setUnkey("FUNCTION_LOTTERY_GOLD");
        row->setTarget("TXT_UNLOCK_DRAWS");
        auto* record = new ZQUserGameFunction();
        record->setGfid(kLockGfid);
        record->setState(state);
        record->setGameFunction(row);
        myAccount->getPGameFunctionManager()->setGameFunctionScVector({row});
        myAccount->getPGameFunctionManager()->setUserGameFunctionVector({record});
    }
    static ZQUserCount& counts() { return *myAccount->getUserCount(); }
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }

    /** The game connection on the fake server. */
    void connect() {
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        c->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return c->isConnect(); }));
    }
    /** A draw answer's body after the server's leading word: the pets, then the results. */
    static std::vector<uint8_t> answer(const std::vector<std::pair<int, int>>& pets, const std::vector<Result>& results) {
        LOADING::mUserPets won;
        for (const auto& [upid, piid] : pets) {
            auto* row = won.add_petlist();
            row->set_upid(upid);
            row->set_piid(piid);
        }
        GUEST::mUserLottery drawn;
        int ulid = 1;
        for (const Result& r : results) {
            auto* row = drawn.add_lotterylist();
            row->set_ulid(ulid++);
            row->set_gettype(r.type);
            row->set_getid(r.id);
            row->set_getvalue(r.value);
            if (!r.upids.empty()) row->set_upidstr(r.upids);
        }
        return BodyWriter().block(won.SerializeAsString()).block(drawn.SerializeAsString()).take();
    }
    /** Every draw is answered with that body. */
    void answerDraws(std::vector<uint8_t> body) {
        server.on(lottery::kDrawRequestId, [this, body](const engine::test::Frame&, FakeServer::Conn& conn) {
            server.reply(conn, lottery::kDrawReplyId, body);
        });
    }
    static GUEST::mUserLottery resultsOf(const std::vector<Result>& results) {
        GUEST::mUserLottery drawn;
        for (const Result& r : results) {
            auto* row = drawn.add_lotterylist();
            row->set_ulid(1);
            row->set_gettype(r.type);
            row->set_getid(r.id);
            row->set_getvalue(r.value);
            row->set_upidstr(r.upids);
        }
        return drawn;
    }

    /** Taps the centre of a node, past the buttons' click interval. */
    void tap(const engine::Node* node) {
        frames().clock().advance(1);
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }
    template <class T>
    static T* top() {
        return dynamic_cast<T*>(WindowManager::getInstance()->getTopWindow());
    }
    /** The tree as the town shows it: named, without sliding. */
    MysteriousTree* openTree() {
        MysteriousTree* tree = MysteriousTree::createWindow();
        EXPECT_NE(tree, nullptr);
        if (tree == nullptr) return nullptr;
        tree->setName("MysteriousTree");
        tree->addAtSceneCenter(false, true);
        frames().runFor(0.2);
        return tree;
    }
    /** A door's confirmation, slid in. */
    CommonDialog* openDoor(MysteriousTree* tree, int door) {
        tap(tree->getDoor(door));
        CommonDialog* dialog = tree->getChestDialog();
        if (dialog != nullptr) frames().runFor(1.0);
        return dialog;
    }
    /** A treasure hunt shown on its own, as the tree shows it. */
    TreasureUI* hunt(int door, const std::vector<Result>& results, int ltid = 0) {
        // The tree has loaded the sheet by the time it opens a hunt.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(MysteriousTree::kSheet);
        TreasureUI* w = TreasureUI::create(static_cast<int>(results.size()), "Hunt", door);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        w->setUserlottery(resultsOf(results));
        w->setIndx(ltid);
        w->setSettag(door);
        w->addAtSceneCenter(false, true);
        frames().step();
        return w;
    }
    /** Runs frames until the hunt shows its buttons. */
    bool runToTheEnd(TreasureUI* w) {
        return frames().runUntil([&] { return w->getOkButton() != nullptr && w->getOkButton()->isVisible(); }, 60 * 60);
    }

    FakeServer server{engine::test::Kind::Game};
    engine::test::Touches touches;
    std::unique_ptr<model_test::NoteLog> notes;
};

}  // namespace lottery_test
