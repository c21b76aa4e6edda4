// The victory panel: the arena reward tiers and rank result, the adventure's reward slots and their tooltips, the banner.
#include <gtest/gtest.h>

#include <cmath>

#include "App/Bridges/AdvertManager.h"
#include "Model/EventInfo.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserCount.h"
#include "Scene/FightScene/BatttleEndWin.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/PetButton.h"
#include "UI/PromptBox.h"
#include "engine/scene/Director.h"
#include "platform/JavaSide.h"
#include "support/battle/BattleFixture.h"
#include "support/harness/Touches.h"

namespace battle_test {
namespace {

using engine::platform::JArg;
using engine::platform::JavaSide;

// Checks the victory panel from outside: a test builds it with createArenaWin or createChapterWin,
// adds it to the scene, feeds it through updateInfoByPVP or updateInfoByAdventure and reads the
// result back through getters. The tables, the account, the advert request list and the Java call
// log are shared state that the panel reads or writes. SetUp therefore writes the tables and
// empties both logs before each test, so a count in a test begins at zero. The static helpers
// rewarResouer, slotGrade and slotPicture are tested without a panel.
class BatttleEndWinTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Two tiers, each "rank gain,resource id,amount": a gain of 1 pays 5 of 1001 and a gain of
        // 3 pays 10. The amounts expected in the arena tests come from here.
        tables(R"(["1,1001,5","3,1001,10"])");
        // The last test walks this tree by position: the root's first child, then the node tagged
        // 8888 inside it, which has to receive the label. Moving a node here breaks that lookup.
        fixtures().scene("res/all/ccbi/battle_result_badge.ccbi", R"({ "sceneFile": 1,
          "root": { "class": "Node", "children": [
            { "class": "Node", "children": [ { "class": "Node", "tag": 8888 } ] },
            { "class": "Sprite" } ] },
          "sequences": [ { "name": "in", "duration": 0.5 } ] })");
        AdvertManager::getInstance()->clearRequests();
        JavaSide::getInstance().registerStatic("com/fennmoor/ads/AdsNdk", "setBannerView", "(III)V",
                                               [](const std::vector<engine::platform::JArg>&) {
                                                   return engine::platform::JResult();
                                               });
        JavaSide::getInstance().clearCalls();
    }

    /** The reward tiers' global text, stored as the text it is. */
    void tables(const std::string& rewards) {
        // The tiers are JSON text held inside a JSON string, so quotes and backslashes need
        // escaping before the text goes into the globals file. For example ["1,1001,5"] is written
        // as "[\"1,1001,5\"]". Broken tier text can thus be tested while the file around it stays
        // valid.
        std::string quoted = "\"";
        for (char ch : rewards) {
            if (ch == '"' || ch == '\\') quoted += '\\';
            quoted += ch;
        }
        quoted += "\"";
        std::string globals = R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,"GLOBAL_PET_QUALITY_EACH":5,)"
                              R"("GLOBAL_PET_QUALITY_MAX":80,"GLOBAL_RANKING_ARENA_EACH_BATTLE_REWARDS":)" +
                              quoted + "}}";
        fixtures().json("res/sc/globals.sc", globals);
        fixtures().json("res/language/en.lproj/text.sc",
                        R"({"s_text":{"PET_NAME_1101":"Drip","TXT_BATTLE_VICTORY_TIPS2":"Up <$1> places","TXT_BATTLE_VICTORY_TIPS3":"Same"}})");
        fixtures().json("res/sc/itemType.sc", R"({"s_itemType":{"itemType":[{"itid":3030,"preitid":0},
            {"itid":3004,"preitid":0},{"itid":3001,"preitid":0}]}})");
        // The items pair up with the mastery rows below in two ways. Item 3201 is named by the
        // learniiid of mastery 7, while item 7 has the same number as that mastery's pmid. Items
        // 3202 and 8 have the right types but no matching row, and 3301 is of neither mastery
        // type.
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3201,"itid":3030,"name":"Scroll","intro":"Teaches"},{"iiid":3202,"itid":3030},
            {"iiid":7,"itid":3004},{"iiid":8,"itid":3004},{"iiid":3301,"itid":3001}]}})");
        fixtures().json("res/sc/petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[
            {"pmid":7,"star":2,"learniiid":3201},{"pmid":9,"star":3,"learniiid":0}]}})");
        // The reload must come after all the files are written, and the old data is freed first. A
        // test can so call tables() again halfway to switch to other tiers.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
    }

    // Each triple is type, id and value, put into the Get1, Get2 and Get3 fields by its place in
    // the list. Fields without a triple keep what a new UserEvent holds, and a fourth triple would
    // be ignored.
    static EventInfo* rewards(std::initializer_list<std::array<int, 3>> slots) {
        auto* row = new UserEvent();
        row->autorelease();
        int n = 0;
        for (const auto& s : slots) {
            ++n;
            if (n == 1) { row->setGet1type(s[0]); row->setGet1id(s[1]); row->setGet1value(s[2]); }
            if (n == 2) { row->setGet2type(s[0]); row->setGet2id(s[1]); row->setGet2value(s[2]); }
            if (n == 3) { row->setGet3type(s[0]); row->setGet3id(s[1]); row->setGet3value(s[2]); }
        }
        EventInfo* event = EventInfo::create();
        event->setUserEvent(row);
        return event;
    }

    // Flattens the int arguments of all setBannerView calls into one list in call order, three for
    // each call. One comparison then checks both the arguments and the number of calls; a second
    // call would make the list six long.
    static std::vector<int64_t> bannerPoints() {
        std::vector<int64_t> out;
        for (const auto& call : JavaSide::getInstance().callsOf("setBannerView")) {
            for (const JArg& arg : call.args) {
                if (auto* i = std::get_if<int32_t>(&arg)) out.push_back(*i);
            }
        }
        return out;
    }

    // Looks at direct children only, which is enough because the panel hangs its tooltip straight
    // on the scene.
    static int promptsIn(engine::Node* parent) {
        int n = 0;
        for (engine::Node* child : parent->getChildren()) n += dynamic_cast<PromptBox*>(child) != nullptr;
        return n;
    }

    engine::test::Touches touches;
};

TEST_F(BatttleEndWinTest, RewardTierOfARankGain) {
    // The tier chosen is the highest one whose gain has been reached: 2 still falls in the tier of
    // 1, and 40 stays in the tier of 3, the last. Zero or a loss gives an empty list.
    struct Case { int gain; std::vector<int> reward; } cases[] = {
        {-3, {}}, {0, {}}, {1, {1001, 5}}, {2, {1001, 5}}, {3, {1001, 10}}, {40, {1001, 10}}};
    for (const Case& c : cases) EXPECT_EQ(BatttleEndWin::rewarResouer(c.gain), c.reward) << c.gain;

    tables(R"({"1":"1,1001,5"})");
    // Cleared after the reload, so that only lines logged by rewarResouer itself are examined.
    logs().clear();
    EXPECT_TRUE(BatttleEndWin::rewarResouer(3).empty());
    EXPECT_FALSE(logs().contains("json 出错")) << "a JSON text, just not an array";
    tables("1,1001,5 and more");
    logs().clear();
    EXPECT_TRUE(BatttleEndWin::rewarResouer(3).empty());
    EXPECT_TRUE(logs().contains("json 出错"));
}

TEST_F(BatttleEndWinTest, ArenaResultTipsRewardAndRanks) {
    // A smaller rank is better, and the gain is counted from the best rank so far, not from the
    // old rank. In the first row 10 - 7 = 3 reaches the second tier, although the player climbed
    // 12 - 7 = 5 places. In the second row the player climbs from 9 to 5 but only equals the best,
    // so the gain is 0 and no reward shows. The best rank changes only when it is beaten.
    struct Case {
        int best, oldRank, newRank;
        const char* tip;
        bool rewardShown;
        int bestAfter;
    } cases[] = {
        {10, 12, 7, "Up 3 places", true, 7},
        {5, 9, 5, "Same", false, 5},
        {5, 9, 6, "Same", false, 5},
    };
    for (const Case& c : cases) {
        account()->getUserCount()->setArenabestrank(c.best);
        BatttleEndWin* win = BatttleEndWin::createArenaWin();
        ASSERT_NE(win, nullptr);
        scene()->addChild(win);
        win->updateInfoByPVP(c.oldRank, c.newRank);
        EXPECT_EQ(win->getTips2Label()->getString(), c.tip);
        EXPECT_EQ(win->getRewardAmountLabel()->isVisible(), c.rewardShown) << c.newRank;
        if (c.rewardShown) {
            EXPECT_EQ(win->getRewardAmountLabel()->getString(), "10") << "the tier of a gain of 3";
        }
        EXPECT_EQ(win->getOldRankLabel()->getString(), std::to_string(c.oldRank));
        EXPECT_EQ(win->getNewRankLabel()->getString(), std::to_string(c.newRank));
        EXPECT_EQ(account()->getUserCurrRank(), c.newRank);
        EXPECT_EQ(account()->getUserCount()->getArenabestrank(), c.bestAfter);
        win->removeFromParent();
    }
}

TEST_F(BatttleEndWinTest, ChallengeWithoutRanksShowsNothingAndBannerOtherwiseSitsAboveTheCentre) {
    account()->getUserCount()->setArenabestrank(4);
    account()->setUserCurrRank(9);
    BatttleEndWin* win = BatttleEndWin::createArenaWin();
    ASSERT_NE(win, nullptr);
    scene()->addChild(win);
    // Two zero ranks stand for a fight without ranking. The account's rank and best rank must stay
    // as set above, or a challenge would overwrite them with 0.
    win->updateInfoByPVP(0, 0);
    EXPECT_FALSE(win->getRankSection()->isVisible());
    EXPECT_TRUE(AdvertManager::getInstance()->getRequests().empty());
    EXPECT_TRUE(bannerPoints().empty());
    EXPECT_EQ(account()->getUserCurrRank(), 9);
    EXPECT_EQ(account()->getUserCount()->getArenabestrank(), 4);

    win->updateInfoByPVP(9, 8);
    const float h = engine::Director::getInstance()->getWinSize().height;
    ASSERT_EQ(AdvertManager::getInstance()->getRequests().size(), 1u);
    EXPECT_EQ(AdvertManager::getInstance()->getRequests()[0], std::make_pair(AdvertBattleResult, false));
    // The last value is half the window height plus 456 minus 96, cut to a whole number; with a
    // height of 1000 it would be 500 + 360 = 860. Comparing the whole list also proves that the
    // banner was placed just once.
    EXPECT_EQ(bannerPoints(), (std::vector<int64_t>{1, 0, static_cast<int64_t>(std::trunc(h / 2 + 456 - 96))}));

    win->removeFromParent();
    // The second request is looked for only after a frame has run. The flag in the pair tells the
    // two requests apart: false when the banner is wanted, true when it is to go.
    frames().step();
    ASSERT_EQ(AdvertManager::getInstance()->getRequests().size(), 2u);
    EXPECT_EQ(AdvertManager::getInstance()->getRequests()[1], std::make_pair(AdvertBattleResult, true))
        << "the destructor hides the banner";
}

TEST_F(BatttleEndWinTest, OnlyRewardsAboveZeroGetSlotsFromTheLeft) {
    BatttleEndWin* win = BatttleEndWin::createChapterWin();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getRankSection(), nullptr);
    scene()->addChild(win);
    win->updateInfoByAdventure(nullptr);
    EXPECT_TRUE(win->getSlots().empty());
    // Values 0 and -2 are skipped, so only the third reward gets a slot. Its tag keeps the reward
    // number 3, while its place counts the slots shown so far, hence the first place. Code that
    // needs the reward behind a slot must go by the tag, not by the index in getSlots().
    win->updateInfoByAdventure(rewards({{1000, 1001, 0}, {3000, 3301, -2}, {3000, 3301, 4}}));
    ASSERT_EQ(win->getSlots().size(), 1u);
    EquipButton* slot = win->getSlots()[0];
    EXPECT_EQ(slot->getTag(), 3);
    EXPECT_FLOAT_EQ(slot->getPositionX(), 80.f) << "the first place, 40 scaled";
    EXPECT_EQ(slot->getLockState(), 2);
    ASSERT_NE(slot->getCaption(), nullptr);
    EXPECT_EQ(slot->getCaption()->getString(), "X 4");
}

TEST_F(BatttleEndWinTest, SlotGradesFollowTheMasteryItems) {
    // Without a mastery, slot 1 has grade 1 and slots 2 and 3 have grade 4. With one, the grade is
    // the mastery's star, here 2. Slot 1 finds the mastery through learniiid and the other slots
    // through an equal pmid, so the same item can be graded differently in another slot.
    struct Case { int slot, id, grade; const char* why; } cases[] = {
        {1, 3201, 2, "a 3030 item teaching mastery 7"},
        {1, 3202, 1, "a 3030 item whose mastery row is missing"},
        {1, 7, 1, "a 3004 item counts only in slots 2 and 3"},
        {1, 3301, 1, "an ordinary item"},
        {2, 7, 2, "a 3004 item with the id of mastery 7"},
        {3, 8, 4, "a 3004 item without a mastery of its id"},
        {2, 3201, 4, "a 3030 item counts only in slot 1"},
        {3, 1001, 4, "a resource"},
    };
    for (const Case& c : cases) EXPECT_EQ(BatttleEndWin::slotGrade(c.slot, c.id), c.grade) << c.why;
    EXPECT_EQ(BatttleEndWin::slotPicture(5000, 1), "icon_exp.png");
    EXPECT_EQ(BatttleEndWin::slotPicture(4000, 1101), "pet_icon_11.png");
    EXPECT_EQ(BatttleEndWin::slotPicture(4000, 999), "") << "a missing form keeps the default picture";
}

TEST_F(BatttleEndWinTest, PressShowsTheTooltipAtOnceAndReleaseRemovesIt) {
    BatttleEndWin* win = BatttleEndWin::createChapterWin();
    ASSERT_NE(win, nullptr);
    scene()->addChild(win);
    win->updateInfoByAdventure(rewards({{3000, 3201, 1}, {4000, 1101, 1}}));
    ASSERT_EQ(win->getSlots().size(), 2u);

    // The finger stays down for just one frame, so a tooltip that waited for a long press would
    // not be there yet.
    const int id = touches.down(engine::test::Touches::centreOf(win->getSlots()[0]));
    frames().step();
    PromptBox* first = win->getPromptBox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSecondText(), "Scroll");
    EXPECT_EQ(first->getFirstText(), "Teaches");
    EXPECT_EQ(first->getParent(), scene());
    touches.up(id);
    // The tooltip is a child of the scene, not of the panel, so the panel has to remove it and
    // also forget its pointer; both are checked.
    EXPECT_EQ(win->getPromptBox(), nullptr);
    EXPECT_EQ(promptsIn(scene()), 0);

    // Calls the handler directly, twice and without a release between, which is the case where an
    // old tooltip could be left on the scene.
    win->touchEquButtonBegan(win->getSlots()[0]);
    PromptBox* replaced = win->getPromptBox();
    win->touchEquButtonBegan(win->getSlots()[1]);
    ASSERT_NE(win->getPromptBox(), nullptr);
    // The old pointer is only compared, never followed, as its tooltip may be gone by now.
    EXPECT_NE(win->getPromptBox(), replaced);
    EXPECT_EQ(win->getPromptBox()->getSecondText(), "Drip");
    EXPECT_EQ(promptsIn(scene()), 1) << "a second press replaces the tooltip";
}

TEST_F(BatttleEndWinTest, OkButtonActsOnlyWithAListenerAndTheBadgeIsLabelled) {
    BatttleEndWin* win = BatttleEndWin::createChapterWin();
    ASSERT_NE(win, nullptr);
    scene()->addChild(win);
    ASSERT_NE(win->getOkButton(), nullptr);
    const engine::Vec2 ok = engine::test::Touches::centreOf(win->getOkButton());
    touches.tap(ok);
    frames().step();
    EXPECT_EQ(win->getParent(), scene()) << "nothing happens without a listener";
    // A fresh panel, so that the button's double-tap guard does not swallow the press.
    BatttleEndWin* other = BatttleEndWin::createChapterWin();
    ASSERT_NE(other, nullptr);
    // Both panels are built alike and lie at the same place, so the first is hidden to keep its
    // button from competing for the tap.
    win->setVisible(false);
    scene()->addChild(other);
    int pressed = 0;
    other->addButtonTouchListener([&](engine::Ref* sender, TouchType) {
        ++pressed;
        EXPECT_EQ(sender, other->getOkButton());
    });
    touches.tap(engine::test::Touches::centreOf(other->getOkButton()));
    // Checked without running a frame: the listener is called within the tap itself.
    EXPECT_EQ(pressed, 1);

    // The badge is recognised as the child that carries a user object.
    engine::Node* badge = nullptr;
    for (engine::Node* n : win->getChildren()) {
        if (n->getUserObject() != nullptr) badge = n;
    }
    ASSERT_NE(badge, nullptr);
    engine::Node* holder = badge->getChildren().at(0)->getChildByTag(8888);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(holder->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    // The text table written by tables() has no entry for this key, so the label shows the key
    // itself.
    EXPECT_EQ(label->getString(), "TXT_BASE_VICTORY");
    EXPECT_EQ(label->getColor(), engine::Color3B(170, 249, 255));
}

}  // namespace
}  // namespace battle_test
