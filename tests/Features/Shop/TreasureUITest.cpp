// Treasure hunt tests: the strip and its chests, the run at the frame driver, the revealed slots and their tooltips, and another draw at the fake game server.
#include "LotteryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Features/Profile/PetPageView.h"
#include "Features/Shop/GotoShopLayer.h"
#include "UI/PetButton.h"
#include "UI/PromptBox.h"
#include "UI/TameButton.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace lottery_test {
namespace {

// The helpers hold no state of their own: each works only on the node or count passed in, so the
// tests can call them at any point of a run.
class HuntTest : public LotteryTest {
protected:
    static std::string timeline(engine::Node* node) {
        auto* manager = dynamic_cast<engine::AnimationManager*>(node->getUserObject());
        return manager != nullptr ? manager->getRunningSequenceName() : "<none>";
    }
    // Gives n equal results of 5 units each, and none for 0. The count is cast to an unsigned
    // size, so n must not be negative.
    static std::vector<Result> resources(int n) { return std::vector<Result>(static_cast<size_t>(n), Result(1000, 1003, 5)); }
    /** The label texts in a node's children. */
    static std::vector<std::string> labels(const engine::Node* node) {
        // Looks at direct children only and keeps their order; a label nested deeper is not found.
        std::vector<std::string> out;
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
        }
        return out;
    }
};

TEST_F(HuntTest, TheStripIsLongerForThePaidDoorsAndEachBuildCountsADrawOfItsDoor) {
    struct Case {
        int door;
        int pieces;
        float width;
        std::vector<int> draws;  // buylottery1 to 3 afterwards
    };
    const std::vector<Case> cases = {{0, 3, 2000, {1, 0, 0}}, {1, 5, 3596, {0, 1, 0}}, {2, 5, 3596, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        // The draw counters live in the account. Without a new one, the second case would still
        // carry the first case's draw and read 1, 1, 0 instead of 0, 1, 0.
        freshAccount();
        TreasureUI* w = hunt(c.door, resources(1));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getPieceCount(), c.pieces);
        EXPECT_FLOAT_EQ(w->getStripWidth(), c.width);
        EXPECT_FLOAT_EQ(w->getContainer()->getScale(), 1.f) << "as high as the content";
        EXPECT_FLOAT_EQ(w->getStartOffset(), 256.f);
        EXPECT_EQ((std::vector<int>{counts().getbuylottery1(), counts().getbuylottery2(), counts().getbuylottery3()}), c.draws);
        closeAllWindows();
    }
}

TEST_F(HuntTest, ChestsSitAlongTheStripUnderTheirShareKeyTheLaterOfEqualKeysKept) {
    struct Case {
        int results;
        std::vector<std::pair<int, float>> chests;  // key, x; only the keys listed are checked when `some`
        bool some;
    };
    // Door 0: W 2000, O 256, spacing (2000 - 256 - 80) / n; the key is x / 20.
    const float many = 1664.f / 150;
    // With 3 results the spacing is 554.67, so the chests lie at 256, 810.67 and 1365.33 and x /
    // 20 cuts to 12, 40 and 68. With 150 the spacing is about 11.09, less than the 20 units a key
    // covers: chests 1 and 2 lie at 267.09 and 278.19, both give key 13, and the position expected
    // there is that of chest 2.
    const std::vector<Case> cases = {
        {0, {}, false},
        {3, {{12, 256.f}, {40, 256.f + 1664.f / 3}, {68, 256.f + 2 * 1664.f / 3}}, false},
        {150, {{12, 256.f}, {13, 256.f + 2 * many}, {95, 256.f + 149 * many}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results);
        TreasureUI* w = hunt(0, resources(c.results));
        ASSERT_NE(w, nullptr);
        // For 150 results the list names just three keys, and shared keys leave fewer chests than
        // results, so the size is compared only where the list is complete.
        if (!c.some) {
            EXPECT_EQ(w->getChests().size(), c.chests.size());
        }
        for (const auto& [key, x] : c.chests) {
            const auto found = w->getChests().find(key);
            // Must stop the test here, since the lines below dereference the iterator.
            ASSERT_NE(found, w->getChests().end()) << key;
            EXPECT_NEAR(found->second->getPositionX(), x, 0.01) << key;
            EXPECT_FLOAT_EQ(found->second->getPositionY(), 116.f);
            EXPECT_EQ(found->second->getParent(), w->getStrip());
        }
        closeAllWindows();
    }
}

TEST_F(HuntTest, TheRunnerTakesEachChestAtFourHundredUnitsASecondThenCheersAndTheResultsShowOneByOne) {
    myAccount->setPNoviceScriptManager(new NoviceScriptManager());
    myAccount->getPNoviceScriptManager()->setScriptVector({200020, TreasureUI::kTutorialStep, 200040});
    myAccount->setNewuser(TreasureUI::kTutorialStage, false, false);
    TreasureUI* w = hunt(0, resources(3));
    ASSERT_NE(w, nullptr);
    engine::Node* runner = w->getRunner();
    EXPECT_EQ(timeline(runner), "run_r");
    // The run's clock: the hunt has had one frame.
    double t = frames().dt();
    // Takes a time on the run's clock, not a duration. The clock advances by the frames really run
    // times the frame length, so rounding to whole frames does not add up over the calls. Times
    // must be passed in ascending order.
    const auto until = [&](double at) { t += frames().runFor(at - t) * static_cast<double>(frames().dt()); };
    // Key 12 lies at 240, short of the start offset 256: the runner goes there first, 0.6 s.
    until(0.2);
    EXPECT_NEAR(runner->getPositionX(), 400 * t, 2.0);
    until(0.5);
    // 240 units at 400 a second take 0.6 s; the samples at 0.5 and 0.7 lie on either side of that.
    EXPECT_EQ(w->getChests().count(12), 1u);
    until(0.7);
    EXPECT_EQ(w->getChests().count(12), 0u) << "taken at 0.6 s";
    EXPECT_EQ(w->getCounterLabel()->getString(), "x0") << "still jumping, shaking and flying";
    until(1.5);
    EXPECT_EQ(w->getCounterLabel()->getString(), "x1") << "0.8 s later";
    // To the start offset (16 units, 0.04 s), then the strip scrolls 544 units under the runner to key 40: taken at 2.0 s.
    until(1.9);
    // Key 40 stands for 40 * 20 = 800, and 800 - 256 = 544 units take 1.36 s. Added to the 0.64 s
    // needed to reach the start offset, that gives 2.0 s.
    EXPECT_EQ(w->getChests().count(40), 1u);
    // Each move starts a frame after the one before ends.
    const double frame = 400 * static_cast<double>(frames().dt());
    // The strip moves left while the runner stays in place, so its x is negative: about -504 at
    // 1.9 s. The tolerance covers one frame of delay for each of the two moves before this scroll.
    EXPECT_NEAR(w->getStrip()->getPositionX(), -400 * (t - 0.64), 2 * frame + 1);
    until(2.1);
    EXPECT_EQ(w->getChests().count(40), 0u);
    // One more move has ended by now, so one more frame of delay is allowed.
    EXPECT_NEAR(w->getStrip()->getPositionX(), -544 - 400 * (t - 2.0), 3 * frame + 1) << "on towards the strip's end";
    ASSERT_TRUE(frames().runUntil([&] { return w->isFinished(); }, 60 * 10));
    // The run can finish before the last chest has been counted, so both states are accepted here;
    // the final line waits for "x3".
    EXPECT_EQ(w->getCounterLabel()->getString() == "x3" || w->getCollected() == 2, true) << "the last chest may still fly";
    ASSERT_TRUE(frames().runUntil([&] { return w->getDimLayer()->isVisible(); }, 60 * 10));
    EXPECT_EQ(timeline(runner), "cheer_b");
    EXPECT_NEAR(runner->getPositionX(), 1024.f - 160.f, 0.5);
    EXPECT_EQ(myAccount->getNewuser(), TreasureUI::kAfterStage);
    EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptValue(), TreasureUI::kTutorialStep);
    const std::vector<BaseButton*>& items = w->getItemButtons();
    ASSERT_EQ(items.size(), 15u);
    // Each slot is checked while still hidden, before the 0.1 s that reveals it, which proves the
    // order as well as the outcome. The OK button has to stay hidden until the last slot is open.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(items[static_cast<size_t>(k)]->isVisible());
        EXPECT_FALSE(w->getOkButton()->isVisible());
        frames().runFor(0.1);
        EXPECT_TRUE(items[static_cast<size_t>(k)]->isVisible());
    }
    frames().step();
    EXPECT_TRUE(w->getOkButton()->isVisible());
    EXPECT_TRUE(w->getTryAgainButton()->isVisible());
    EXPECT_FALSE(items[3]->isVisible()) << "an empty slot stays hidden";
    ASSERT_TRUE(frames().runUntil([&] { return w->getCounterLabel()->getString() == "x3"; }, 60 * 3));
}

TEST_F(HuntTest, ADrawWithoutResultsShowsTheButtonsAsSoonAsTheRunEnds) {
    TreasureUI* w = hunt(0, {});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return w->getDimLayer()->isVisible(); }, 60 * 10));
    // No frame is run between the dim layer and this check: with no slot to reveal, nothing may
    // delay the buttons.
    EXPECT_TRUE(w->getOkButton()->isVisible());
    EXPECT_TRUE(w->getTryAgainButton()->isVisible());
    tap(w->getOkButton());
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(TreasureUI::kName), nullptr) << "OK closes it";
}

TEST_F(HuntTest, TheGridFillsFifteenSlotsWithCardsForOwnedPetsAndTooltipsForResourcesAndItems) {
    ownPet(72, 1002);
    // The three results of type 4000 cover a list naming the owned pet 72, a list naming a pet the
    // account lacks, and an object where a list is expected.
    std::vector<Result> results = {{4000, 0, 0, "[72]"}, {4000, 0, 0, "[99]"}, {4000, 0, 0, "{\"a\":1}"},
                                   {1000, 1003, 25}, {3000, 3007, 2}, {3000, 3031, 1}};
    // Brings the total to 6 + 11 = 17, two more than the grid can show.
    for (const Result& r : resources(11)) results.push_back(r);
    TreasureUI* w = hunt(0, results);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(runToTheEnd(w));
    EXPECT_EQ(w->getOpenedCount(), 15) << "17 results, 15 slots";
    const std::vector<BaseButton*>& items = w->getItemButtons();
    ASSERT_EQ(items.size(), 15u);
    EXPECT_NE(dynamic_cast<TameButton*>(items[0]), nullptr) << "an owned pet";
    for (size_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        ASSERT_NE(dynamic_cast<EquipButton*>(items[i]), nullptr) << "a pet not owned, or no list";
        // The label shows the result's third number, which is 0 for these, just as slot 3 shows
        // x25 for its 25.
        EXPECT_EQ(labels(items[i]), std::vector<std::string>{"x0"});
    }
    EXPECT_EQ(labels(items[3]), std::vector<std::string>{"x25"});

    struct Hold {
        size_t slot;
        bool shown;
        std::string title;
        std::string body;
    };
    for (const Hold& h : std::vector<Hold>{{1, false, "", ""}, {3, true, "Food", ""}, {4, true, "Lantern", "Lights the way"}}) {
        SCOPED_TRACE(h.slot);
        frames().clock().advance(1);
        const int id = touches.down(engine::test::Touches::centreOf(items[h.slot]));
        frames().run(2);
        // An assertion rather than an expectation, because the texts below are read through this
        // pointer.
        ASSERT_EQ(w->getPromptBox() != nullptr, h.shown);
        if (h.shown) {
            EXPECT_EQ(w->getPromptBox()->getSecondText(), h.title);
            EXPECT_EQ(w->getPromptBox()->getFirstText(), h.body);
        }
        // The tooltip lasts only as long as the touch, so the same id is released before the next
        // slot is held.
        touches.up(id);
        frames().step();
        EXPECT_EQ(w->getPromptBox(), nullptr) << "gone at the release";
    }

    tap(items[0]);
    auto* pager = top<PetPageView>();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getCurrentIndex(), 1) << "petno 2 of the whole catalogue";
}

struct AgainCase {
    const char* name;
    int ltid;
    bool restartsFreeTime;
};

TEST_F(HuntTest, TryAgainSpendsTheDoorsPriceDrawsAndRunsAgainWithTheAnswer) {
    connect();
    // Two results, while the hunt opens with one, so a result count of 2 below can come only from
    // this answer.
    answerDraws(answer({}, {{1000, 1003, 5}, {3000, 3007, 1}}));
    for (const AgainCase& c : {AgainCase{"type 0", 0, true}, AgainCase{"another type", 5, false}}) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // 100 s ahead differs from the 3600 s of a restart, so a restarted time and an untouched
        // one cannot be confused.
        counts().setLotteryfreetime(now() + 100);
        const int freeTime = counts().getLotteryfreetime();
        // The server keeps its record across both cases; counting from here singles out this
        // case's request.
        const std::size_t before = drawCount();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        TreasureUI* w = hunt(0, resources(1), c.ltid);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(runToTheEnd(w));
        tap(w->getTryAgainButton());
        auto* dialog = top<CommonDialog>();
        ASSERT_NE(dialog, nullptr);
        frames().runFor(1.0);
        tap(dialog->getLeftButton());
        // The price is 10 gems, the amount the event below reports too.
        EXPECT_EQ(myAccount->getGems(), 90);
        EXPECT_EQ(counts().getLotteryfreetime(), c.restartsFreeTime ? now() + 3600 : freeTime);
        EXPECT_EQ(drawsSince(before, 1), std::vector<std::vector<uint8_t>>{body({c.ltid, 0})});
        EXPECT_EQ(sentEvents(), std::vector<std::string>{net_test::eventText("Treasure_Hunt1", "gems", "10")});
        ASSERT_TRUE(until([&] { return w->getResultCount() == 2; }));
        EXPECT_EQ(w->getUserlottery().lotterylist_size(), 2);
        EXPECT_EQ(w->getChests().size(), 2u) << "a new run";
        EXPECT_FALSE(w->isFinished());
        // Opening the hunt counted one draw and trying again the second.
        EXPECT_EQ(counts().getbuylottery1(), 2);
        EXPECT_EQ(w->getTryAgainDialog(), nullptr);
        EXPECT_EQ(held(3007), 1);
        closeAllWindows();
    }
}

TEST_F(HuntTest, TryAgainShortOfThePriceOpensTheShopPromptAndSpendsNothing) {
    // With the connection up, a draw sent by mistake would reach the server, so the empty list at
    // the end means that none was sent.
    connect();
    // Half the price of 10, set before the hunt opens.
    myAccount->setGems(5);
    TreasureUI* w = hunt(0, resources(1));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(runToTheEnd(w));
    tap(w->getTryAgainButton());
    auto* dialog = top<CommonDialog>();
    ASSERT_NE(dialog, nullptr);
    frames().runFor(1.0);
    tap(dialog->getLeftButton());
    EXPECT_NE(top<GotoShopLayer>(), nullptr);
    EXPECT_EQ(myAccount->getGems(), 5);
    EXPECT_TRUE(drawsSince(0, 0).empty());
}

}  // namespace
}  // namespace lottery_test
