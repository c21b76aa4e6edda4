// Building, research and breeding requests on stepped frames: their predicted effects, the tutorial cues, large products, and hostile answers to them.
#include "support/guide/GuideSteps.h"
#include "Net/IslandRequestsFixture.h"

#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"

#include "engine/notification/NotificationCenter.h"
#include "support/fakes/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::Frame;
using model_test::n;
using model_test::Note;
using Logic = OperationSceneServerLogic;

// Encodes the body as a complete frame under the id and loads it into a message, so a test can
// hand an answer to the protocol without a socket.
CMessage received(int id, const std::vector<uint8_t>& body) {
    const std::vector<uint8_t> bytes = Frame{static_cast<uint32_t>(id), body}.encode();
    CMessage m;
    m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return m;
}

// Calls the request functions without connecting, so what they send stays in the dispatcher's
// queue, where its length shows how many requests were made. Answers are fed in by hand. Effects
// come in two stages, at once and after drainMainThreadQueue(), and several tests check which
// stage an effect belongs to.
class IslandRequestsDirectTest : public net_test::IslandRequestsTest {
protected:
    // freshAccount() leaves this queue alone. A test that counts requests in a loop must destroy
    // the dispatcher at the end of each pass, or the counts add up.
    static std::size_t queued() { return DispatchMessageManager::getInstance()->queuedFrames(); }
    // Dispatches one answer synchronously through a protocol object of its own, released right
    // after. Work the answer defers to the main thread runs only when the caller drains that
    // queue.
    void answer(int id, const std::vector<uint8_t>& body) {
        auto* logic = new OperationSceneServerLogic();
        CMessage m = received(id, body);
        logic->dispatchMsg(&m);
        logic->release();
    }
    /** What the requests and answers of these families may change, as one text. */
    static std::string snapshot() {
        // Two snapshots are compared as plain text, so the order of the buildings and research
        // records counts as well. Notes, sounds, pet records, the work count and the
        // cleared-obstacle count are not in it; a test that cares about those checks them
        // separately.
        std::ostringstream s;
        s << "coins " << myAccount->getGcoin() << " gems " << myAccount->getGems() << " hearts " << myAccount->getHeart()
          << " exp " << myAccount->getExp() << " vip " << myAccount->getVip() << " energy max "
          << myAccount->getMaxChicken() << " | items";
        // held() gives 0 for an item without a record, so a missing item and one with value 0 read
        // the same here.
        for (int iiid : {3005, 3007, 3100, 3106, 3200}) s << ' ' << held(iiid);
        s << " | buildings";
        for (const ZQUserBuilding* b : buildings().getAllUserBuilds()) s << ' ' << b->getBdid() << '/' << b->getFinishtime();
        s << " | research";
        for (const ZQResearchInfoLevel* r : research().getResearchInfoLevelVector()) {
            s << ' ' << r->getRiid() << '/' << r->getRlid() << '/' << r->getState() << '/' << r->getAcademyNum();
        }
        s << " | love " << pets().getUpid() << '/' << pets().getFinishtime();
        return s.str();
    }
};

// --- buildings ---------------------------------------------------------------------------------

TEST_F(IslandRequestsDirectTest, PlacingTheGemTreeRaisesVipAndEnergyLimitAtOnceOtherBuildingsNeither) {
    struct Case {
        int iiid;
        int buildingid;
        int vip;
        int energyMax;
        int exp;
    };
    // Item 3106 with building 1401 is the gem tree at level 1: VIP 1, whose row adds 10 energy,
    // and 3 experience. Item 3100 with the coin factory 1101 leaves all three at 0.
    for (const Case c : {Case{3106, 1401, 1, 10, 3}, Case{3100, 1101, 0, 0, 0}}) {
        SCOPED_TRACE(c.buildingid);
        freshAccount();
        items().addUserItem(c.iiid, 1);
        // The request is given the item, the building's id and two more numbers, but no catalogue
        // id, so the building is put up first. Its id is the time, a temporary one until the
        // server's answer names the real id.
        place(kNow, c.buildingid);
        Logic::requestUserPlaceBuild(c.iiid, kNow, 4, 5);
        EXPECT_EQ(myAccount->getVip(), c.vip);
        EXPECT_EQ(myAccount->getMaxChicken(), c.energyMax);
        EXPECT_EQ(myAccount->getExp(), c.exp);
        EXPECT_EQ(held(c.iiid), 0);
        const ZQUserGameFunction* photo = myAccount->getPGameFunctionManager()->getUserGameFunctionForGfid(6104);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->isOpen(), c.vip > 0);  // the photo opens with the gem tree
        EXPECT_EQ(queued(), 1u);
        // Drops the queued request, so the next pass again expects exactly one.
        DispatchMessageManager::destroy_dmm();
    }
}

// Listeners get the temporary and the server's id as a pair while the record still has the
// temporary one, so they can look the building up before it is renamed. Swapping the two steps
// would make that lookup fail.
TEST_F(IslandRequestsDirectTest, ThePlacedBuildingsServerIdIsPostedBeforeTheBuildingTakesIt) {
    place(kNow, 1101);
    struct Seen {
        int timeBdid = 0, bdid = 0;
        bool stillTemporary = false;
    } seen;
    // Copies what it sees into `seen` for the checks after the answer. If the cast fails, the
    // assertion leaves only this callback, and the values in `seen` stay 0 and false.
    struct Probe : engine::Ref {
        Seen* out = nullptr;
        void onNote(engine::Ref* obj) {
            auto* pair = dynamic_cast<BuildBdidType*>(obj);
            ASSERT_NE(pair, nullptr);
            out->timeBdid = pair->getTimeBdid();
            out->bdid = pair->getBdid();
            // Looked up inside the callback because the order shows only here: once the answer
            // returns, the temporary id is gone.
            out->stillTemporary = myAccount->getPBuildManager()->getUserBuildingForBdid(pair->getTimeBdid()) != nullptr;
        }
    } probe;
    probe.out = &seen;
    engine::NotificationCenter::getInstance()->addObserver(&probe, ENGINE_SEL_CALLFUNC_O(Probe::onNote), "NEW_BUILD_BDID",
                                                           nullptr);
    // The body is the leading word 0, the temporary id and the server's id. The main thread queue
    // is not drained afterwards, so both the note and the renaming must happen within the dispatch
    // itself.
    answer(391952, BodyWriter().u32(0).i32(kNow).i32(4242).take());
    // The probe lives on the stack, so it has to leave the notification centre before the test
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(&probe);
    EXPECT_EQ(seen.timeBdid, kNow);
    EXPECT_EQ(seen.bdid, 4242);
    EXPECT_TRUE(seen.stillTemporary);
    EXPECT_NE(buildings().getUserBuildingForBdid(4242), nullptr);
    EXPECT_EQ(buildings().getUserBuildingForBdid(kNow), nullptr);
}

TEST_F(IslandRequestsDirectTest, CancellingAnUpgradeRefundsThePercentageOfTheNextLevelsPriceRoundedDown) {
    struct Case {
        int percent;
        int buildingid;  // its next level's price: 1001 → 1000 coins, 1101 → 10 coins
        int refund;
    };
    // The price is that of the level being upgraded to: 50% of 1002's 1000 coins is 500, and 33%
    // of 1102's 10 coins is 3.3, paid as 3. At 0% nothing comes back.
    for (const Case c : {Case{50, 1001, 500}, Case{33, 1101, 3}, Case{0, 1001, 0}}) {
        SCOPED_TRACE(c.percent);
        // Writes the percentage into the globals, reloads the tables and ends with a fresh
        // account, so each pass starts from 1000 coins again.
        loadTables(c.percent);
        place(7, c.buildingid);
        // Puts the running upgrade into the account's work count, which the request must bring
        // back to 0. No coins are taken in this setup, hence the expected 1000 plus the refund.
        myAccount->startUpgradeBuild();
        Logic::requestCancelUpgradeBuilding(7);
        EXPECT_EQ(myAccount->getGcoin(), 1000 + c.refund);
        EXPECT_EQ(myAccount->getCurrentWork(), 0);
    }
}

TEST_F(IslandRequestsDirectTest, ClearingAnUnknownBuildingStillQueuesAndChangesNothingElse) {
    place(7, 2501);
    const std::string before = snapshot();
    Logic::requestRemoveBuild(99);
    EXPECT_EQ(queued(), 1u);
    // Runs deferred work before comparing, so a late effect of the unknown id would show up too.
    engine::test::drainMainThreadQueue();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(myAccount->getUserCount()->getCleanbarrier(), 0);
    EXPECT_TRUE(takeNotes().empty());
    // The obstacle itself counts and grants its experience; its record stays.
    Logic::requestRemoveBuild(7);
    EXPECT_EQ(myAccount->getUserCount()->getCleanbarrier(), 1);
    EXPECT_EQ(myAccount->getExp(), 4);
    EXPECT_NE(buildings().getUserBuildingForBdid(7), nullptr);
}

TEST_F(IslandRequestsDirectTest, FinishingAnUpgradeGrantsExperienceAndPostsInOrderSilentlyDuringABattle) {
    for (const bool fight : {true, false}) {
        SCOPED_TRACE(fight);
        freshAccount();
        ZQUserBuilding* academy = place(7, 1001);
        // The finish time is still 50 s ahead: the request itself ends the upgrade and clears the
        // time without waiting for the clock.
        academy->setFinishtime(kNow + 50);
        myAccount->setIsFight(fight);
        myAccount->startUpgradeBuild();
        Logic::requestBuildFinishUpgrade(7, 0, 0);
        EXPECT_EQ(myAccount->getExp(), 5);
        EXPECT_EQ(academy->getFinishtime(), 0);
        EXPECT_EQ(myAccount->getCurrentWork(), 0);
        // A battle silences only the sound. The experience, the freed work slot and the notes
        // below are the same in both passes.
        EXPECT_EQ(sounds(), fight ? std::vector<std::string>{} : std::vector<std::string>{"finished.mp3"});
        // The comparison is exact, so neither the order nor the number of the recorded notes may
        // change. They are taken without draining the queue, which means they are posted during
        // the request.
        EXPECT_EQ(takeNotes(), (std::vector<Note>{n("airchangenum", 4), n("airchangenum", 5), n("NPC_RESEARCH_TIPS"),
                                                  n("NPC_UPGRADE_BUILD_TIPS")}));
    }
}

TEST_F(IslandRequestsDirectTest, FinishingAGemTreeUpgradeSetsTheVipLevelAndAddsItsEnergyBonus) {
    // Level 2 of the gem tree stands for VIP 2. The account had no VIP level before, so the limit
    // becomes 4 from that row alone; the 10 of VIP 1 is not included.
    place(7, 1402);
    Logic::requestBuildFinishUpgrade(7, 1, 5);
    EXPECT_EQ(myAccount->getVip(), 2);
    EXPECT_EQ(myAccount->getMaxChicken(), 4);
}

// --- research ----------------------------------------------------------------------------------

TEST_F(IslandRequestsDirectTest, ResearchingThreeUnitsPaysThreeTimesAndFinishingGrantsThreeRewards) {
    ZQResearchInfoLevel* record = openResearch(8106);
    // The record starts at rlid 0, so level 81061 applies, multiplied by the units: 3 × 20 coins,
    // 3 × 2 of item 3005 and 3 × 60 s.
    Logic::requestResearchInfo(8106, 3);
    EXPECT_EQ(myAccount->getGcoin(), 1000 - 60);
    EXPECT_EQ(held(3005), 10 - 6);
    EXPECT_EQ(record->getAcademyNum(), 3);
    EXPECT_EQ(record->getState(), 1);
    EXPECT_EQ(record->getFinishtime(), kNow + 180);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyresearch(), 1);

    // Finishing reads the unit count stored at the start, giving 3 × 4 rewards, and then sets the
    // count back to 1, not 0. The clock is still at kNow, so the request does not wait for the 180
    // s to pass.
    Logic::requestFinishResearchInfo(8106, 0, 0);
    EXPECT_EQ(held(3007), 3 * 4);
    EXPECT_EQ(record->getAcademyNum(), 1);
    EXPECT_EQ(record->getState(), 0);
    EXPECT_EQ(record->getFinishtime(), 0);
    EXPECT_EQ(record->getRlid(), 81061);
    EXPECT_FALSE(record->getIsAcademyMaxLevel());

    // The next unit researches level 2, the research's last.
    Logic::requestResearchInfo(8106, 1);
    // Level 81062 costs 30 coins and names no material, so only the coins drop further.
    EXPECT_EQ(myAccount->getGcoin(), 1000 - 60 - 30);
    Logic::requestFinishResearchInfo(8106, 0, 0);
    EXPECT_EQ(record->getRlid(), 81062);
    EXPECT_TRUE(record->getIsAcademyMaxLevel());
}

TEST_F(IslandRequestsDirectTest, AnInstantResearchFinishesInsideTheStartAndAnnouncesItInTheNextFrame) {
    // Level 83001 takes 0 s, so the start request runs the finish itself. Both requests are
    // queued, and the record is already idle at the new level when the call returns.
    ZQResearchInfoLevel* record = openResearch(8300);
    takeNotes();
    Logic::requestResearchInfo(8300, 1);
    EXPECT_EQ(record->getState(), 0);
    EXPECT_EQ(record->getRlid(), 83001);
    EXPECT_EQ(queued(), 2u);  // the start and the finish
    const std::vector<Note> atOnce = takeNotes();
    // The two notes come at different times: RESEARCH_ITEM_OK during the call, FinishResearch only
    // once the main thread queue runs.
    EXPECT_EQ(std::count(atOnce.begin(), atOnce.end(), n("FinishResearch")), 0);
    EXPECT_EQ(std::count(atOnce.begin(), atOnce.end(), n("RESEARCH_ITEM_OK")), 1);
    engine::test::drainMainThreadQueue();
    const std::vector<Note> later = takeNotes();
    EXPECT_EQ(std::count(later.begin(), later.end(), n("FinishResearch")), 1);
}

TEST_F(IslandRequestsDirectTest, TheOneSecondTickAsksOnceForADueResearch) {
    ZQResearchInfoLevel* record = openResearch(8106);
    record->setState(1);
    record->setFinishtime(kNow - 1);
    // The first tick finds a running research one second overdue, requests its finish and sets the
    // state to 0. The second tick then finds nothing running, so one request is queued rather than
    // one per second.
    research().updateReserchManager(kNow);
    research().updateReserchManager(kNow + 1);
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(record->getState(), 0);
}

TEST_F(IslandRequestsDirectTest, FinishingEarlyPaysTheGemsAndIsNotAnnouncedAsFinished) {
    openResearch(8106);
    Logic::requestResearchInfo(8106, 1);
    // Forgets the notes of the start, so only those of the early finish are counted.
    takeNotes();
    Logic::requestFinishResearchInfo(8106, 1, 12);
    EXPECT_EQ(myAccount->getGems(), 100 - 12);
    engine::test::drainMainThreadQueue();
    const std::vector<Note> all = takeNotes();
    EXPECT_EQ(std::count(all.begin(), all.end(), n("FinishResearch")), 0);
}

TEST_F(IslandRequestsDirectTest, ClearingAResearchMarkSendsOnlyWhenThereIsOne) {
    ZQResearchInfoLevel* record = openResearch(8106);
    takeNotes();
    // openResearch() marks the record as new, so the mark is cleared first to get the case with
    // nothing to send.
    record->setNew(0);
    Logic::requestResearchInfoState(8106);
    Logic::requestResearchInfoState(8999);  // no such research
    EXPECT_EQ(queued(), 0u);
    record->setNew(1);
    Logic::requestResearchInfoState(8106);
    EXPECT_EQ(record->getNew(), 0);
    EXPECT_EQ(queued(), 1u);
    // The mark is cleared and the request queued at once, but the note telling of the change waits
    // for the main thread queue.
    EXPECT_TRUE(takeNotes().empty());
    engine::test::drainMainThreadQueue();
    EXPECT_EQ(takeNotes(), std::vector<Note>{n("airchangenum", 3)});
}

TEST_F(IslandRequestsDirectTest, BuyingAResearchQueuePaysAndSetsTheNumber) {
    Logic::requestBuyResearchQueue(25, 3);
    EXPECT_EQ(myAccount->getGems(), 75);
    EXPECT_EQ(myAccount->getResearchqueue(), 3);
}

TEST_F(IslandRequestsDirectTest, TutorialCuesOfStartingAndFinishingAResearch) {
    struct Case {
        const char* what;
        int state;
        int step;
        bool guideRunning;
        int riid;
        bool start;  // else finish
        int stepAfter;
        std::vector<int> guideSteps;     // at once
        std::vector<int> scriptIndexes;  // next frame
        std::vector<int> scriptSteps;    // next frame
    };
    // State 9 is the running tutorial. There, starting at step 13 and finishing at 14 move on by
    // one. Outside it, steps 103, 106 and 114 move on only with their own research, 8106, 8111 and
    // 8108. A running guide takes the cue instead, so step 106 with 8111 stays at 106.
    const std::vector<Case> cases = {
        {"tutorial start at 13", 9, 13, false, 8106, true, 14, {}, {}, {}},
        {"start at 13 outside the tutorial", 0, 13, false, 8106, true, 13, {}, {}, {}},
        {"tutorial finish at 14", 9, 14, false, 8106, false, 15, {}, {}, {101340}},
        {"tutorial finish at 106 of 8111", 9, 106, false, 8111, false, 106, {}, {}, {}},
        {"guide running", 0, 106, true, 8111, false, 106, {1020050}, {}, {}},
        {"106 and the gem tree's research", 0, 106, false, 8111, false, 107, {}, {101660}, {}},
        {"106 and another research", 0, 106, false, 8106, false, 106, {}, {}, {}},
        {"103 and 8106", 0, 103, false, 8106, false, 104, {}, {102070}, {}},
        {"114 and 8108", 0, 114, false, 8108, false, 115, {}, {}, {}},
        {"finish at 14 outside the tutorial", 0, 14, false, 8106, false, 14, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshAccount();
        openResearch(c.riid);
        myAccount->setState(c.state);
        myAccount->setNewuser(c.step, false, false);
        // A loaded guide waits at 1020050; the tutorial waits at 101340 with the case's jump target
        // behind a parked step, so a report of 101340 moves it to 1 and the jump to 2.
        GuideScriptManager& guide = *myAccount->getPGuideScriptManager();
        guide.setScriptVector(c.guideRunning ? std::vector<int>{1020050, 1} : std::vector<int>{});
        NoviceScriptManager& script = *myAccount->getPNoviceScriptManager();
        std::vector<int> tutorial{101340, engine::test::guide::kParkedStep};
        tutorial.insert(tutorial.end(), c.scriptIndexes.begin(), c.scriptIndexes.end());
        script.setScriptVector(tutorial);
        if (c.start) {
            Logic::requestResearchInfo(c.riid, 1);
        } else {
            // The finish cases skip the start: the record is merely open, and finishing early for
            // 0 gems is enough to set off the cues.
            Logic::requestFinishResearchInfo(c.riid, 1, 0);
        }
        EXPECT_EQ(myAccount->getNewuser(), c.stepAfter);
        // A case lists at most one guide step, so the list's size is also the index the guide
        // should have reached, without draining the queue.
        EXPECT_EQ(guide.getScriptIndex(), c.guideSteps.size());
        // Tutorial cues are deferred, so the script must still be at its first entry until the
        // queue is drained.
        EXPECT_EQ(script.getScriptIndex(), 0u);
        engine::test::drainMainThreadQueue();
        // Index 2 means a jump to the case's target, 1 a report of 101340, and 0 no cue. No case
        // expects both a jump and a report.
        const unsigned expected = !c.scriptIndexes.empty() ? 2u : !c.scriptSteps.empty() ? 1u : 0u;
        EXPECT_EQ(script.getScriptIndex(), expected);
    }
}

TEST_F(IslandRequestsDirectTest, ProductsOfPriceAndUnitsAreFormedWideAndKeptWithinInt) {
    ZQResearchInfoLevel* record = openResearch(8106);
    // The coins are 20 × 200,000,000 = 4,000,000,000, which in 32 bits would wrap to -294,967,296
    // and turn the cost into a gain. Formed wide, 1000 minus the cost stops at INT_MIN, and the
    // finish time stops at INT_MAX. The material, 400,000,000, fits and is subtracted exactly.
    Logic::requestResearchInfo(8106, 200000000);  // 20 coins, 2 of A and 60 s per unit
    EXPECT_EQ(myAccount->getGcoin(), INT_MIN);
    EXPECT_EQ(held(3005), 10 - 400000000);
    EXPECT_EQ(record->getFinishtime(), INT_MAX);
    record->setAcademyNum(INT_MAX);
    // The reward of INT_MAX × 4 stops at INT_MAX. Subtracting INT_MIN from 100 gems gives
    // 2,147,483,748, just above the int range, so the gems stop there as well.
    Logic::requestFinishResearchInfo(8106, 0, INT_MIN);  // paying INT_MIN gems gives INT_MAX back
    EXPECT_EQ(held(3007), INT_MAX);
    EXPECT_EQ(myAccount->getGems(), INT_MAX);
}

// --- breeding ----------------------------------------------------------------------------------

TEST_F(IslandRequestsDirectTest, FixingTheOutcomeLeavesOneRateAndChargesHeartsOutsideTheTutorialsFreeStep) {
    struct Case {
        const char* what;
        int step;
        int scriptValue;
        int index;
        std::vector<int> rates;
        int hearts;
    };
    // The list keeps its length, with 1 at the chosen index and 0 elsewhere; index 4 of four
    // entries leaves only zeros and still costs the 8 hearts. The free step needs both step 109
    // and script value 101900.
    const std::vector<Case> cases = {
        {"third outcome", 0, 0, 2, {0, 0, 1, 0}, 50 - 8},
        {"the tutorial's free step", 109, 101900, 0, {1, 0, 0, 0}, 50},
        {"step 109 at another script value", 109, 101899, 1, {0, 1, 0, 0}, 50 - 8},
        {"index beyond the list", 0, 0, 4, {0, 0, 0, 0}, 50 - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshAccount();
        pets().setRate({25, 25, 25, 25});
        myAccount->setNewuser(c.step, false, false);
        myAccount->getPNoviceScriptManager()->setScriptVector({c.scriptValue});
        // Pet 11 is not created in this test: the request works on the stored rates and the hearts
        // without its record.
        Logic::requestMakePet100Message(11, c.index, 8);
        EXPECT_EQ(pets().getRate(), c.rates);
        EXPECT_EQ(myAccount->getHeart(), c.hearts);
        EXPECT_EQ(queued(), 1u);
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(IslandRequestsDirectTest, EndingATimerEarlyEndsEitherTheHatchingOrThePetsCoolDown) {
    for (const int own : {0, 1}) {
        SCOPED_TRACE(own);
        freshAccount();
        ZQMyPetBreedInfo* pet = ownPet(11, 1001);
        ASSERT_NE(pet, nullptr);
        pet->setLovetime(kNow + 900);
        pets().setFinishtime(kNow + 600);
        // The last argument picks the timer: 0 ends the hatching, 1 the pet's cool-down, and the
        // other keeps running. The gem amount is signed and added, so -30 takes 100 to 70.
        Logic::requestPetLoveOverMessage(11, -30, own);
        EXPECT_EQ(myAccount->getGems(), 70);
        EXPECT_EQ(pets().getFinishtime(), own ? kNow + 600 : 0);
        EXPECT_EQ(pet->getLovetime(), own ? 0 : kNow + 900);
    }
}

TEST_F(IslandRequestsDirectTest, SelfBreedingWithTheFreeLoveItemTakesNoItemButStartsBothTimers) {
    for (const bool free : {true, false}) {
        SCOPED_TRACE(free);
        freshAccount();
        ZQMyPetBreedInfo* first = ownPet(11, 1001);
        ZQMyPetBreedInfo* second = ownPet(12, 1002);
        ASSERT_TRUE(first && second);
        myAccount->setNewuser(free ? 109 : 110, false, false);  // the love item is free up to 109
        Logic::requestPetLoveForSelfMessage(11, 12, 1001);
        EXPECT_EQ(held(3200), free ? 5 : 3);
        EXPECT_EQ(first->getState(), 1);
        EXPECT_EQ(second->getState(), 1);
        EXPECT_EQ(second->getLovetime(), kNow + 900);
        EXPECT_EQ(pets().getFinishtime(), kNow + 600);
        EXPECT_EQ(pets().getUpid(), 11);
        // In this form the target uid holds 11, the first pet's id, and not the player's uid 555.
        // With a friend's pet it holds the friend's uid.
        EXPECT_EQ(pets().getTargetuid(), 11);
        EXPECT_EQ(pets().getTargetpiid(), 1002);
        EXPECT_EQ(pets().getHatchpiid(), 1001);
        EXPECT_EQ(pets().getRate(), (std::vector<int>{25, 25, 25, 25}));
    }
}

TEST_F(IslandRequestsDirectTest, BothBreedingFormsPayTheLoveRowsPriceInCoinsOrInItems) {
    struct Price {
        const char* what;
        int paymode;
        int price;
        int coins;  // after paying, from 1000
        int items;  // of 3200 after paying, from 5
    } prices[] = {{"coins", 1002, 40, 960, 5}, {"an item", 3200, 2, 1000, 3}};
    const struct {
        const char* what;
        void (*breed)();
    } forms[] = {{"with a friend's pet", [] { Logic::requestPetLoveMessage(11, 777, 1002, 1001); }},
                 {"with an own pet", [] { Logic::requestPetLoveForSelfMessage(11, 12, 1001); }}};
    for (const Price& p : prices) {
        // Only this table is rewritten before the reload; the others stay as SetUp wrote them. The
        // next test's SetUp writes the usual row back.
        rows("petsLove.sc", "petsLove",
             R"({"pbid":10,"target":[10],"hatch":[10],"rate":[25,25,25,25],"paymode":)" + std::to_string(p.paymode) +
                 R"(,"price":)" + std::to_string(p.price) + R"(,"time":600,"cooldown":900})");
        ScDataManager::getInstance()->reLoadALLSC();
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(p.what) + ", " + form.what);
            freshAccount();
            myAccount->setNewuser(116, false, false);  // past the guide: breeding items are paid for
            ownPet(11, 1001);
            ownPet(12, 1002);
            form.breed();
            EXPECT_EQ(myAccount->getGcoin(), p.coins);
            EXPECT_EQ(held(3200), p.items);
            EXPECT_EQ(myAccount->getGems(), 100);
        }
    }
}

TEST_F(IslandRequestsDirectTest, BreedingAMissingPetStillQueuesAndSetsOnlyWhatNeedsNoLoveRow) {
    // The love row is reached through the pet's breed. Without pet 99 there is no price, rate list
    // or hatching time to apply, but the ids passed in are stored all the same.
    Logic::requestPetLoveMessage(99, 777, 1002, 1001);
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(held(3200), 5);
    EXPECT_EQ(pets().getUpid(), 99);
    EXPECT_EQ(pets().getTargetuid(), 777);
    EXPECT_TRUE(pets().getRate().empty());
    EXPECT_EQ(pets().getFinishtime(), 0);
}

// --- hostile answers ---------------------------------------------------------------------------

TEST_F(IslandRequestsDirectTest, HostileAnswersChangeNothingAndNeverCrash) {
    std::vector<uint8_t> noise;
    // A fixed formula instead of random bytes, so a failure can be repeated.
    for (int i = 0; i < 61; ++i) noise.push_back(static_cast<uint8_t>(i * 37 + 11));
    // "One field short" carries 7, the id of the building placed below, but no server id. Reading
    // the absent field as 0 would rename that building, and the snapshot would show it.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> bodies = {
        {"empty", {}},
        {"half a word", {1, 2}},
        {"the leading word only", BodyWriter().u32(0).take()},
        {"a refusal", BodyWriter().u32(17).take()},
        {"one field short", BodyWriter().u32(0).i32(7).take()},
        {"a huge count", BodyWriter().u32(0).u32(0x7fffffff).u32(0x7fffffff).raw({1, 2, 3}).take()},
        {"a negative count", BodyWriter().u32(0).i32(-1).i32(-1).take()},
        {"counts that disagree", BodyWriter().u32(0).u32(3).u32(2).raw({8, 1, 1}).take()},
        {"arbitrary bytes", noise},
    };
    for (const int id : {391952, 391953, 391954, 391937, 391938, 391948, 391972, 391973, 391974}) {
        freshAccount();
        place(7, 1101);
        openResearch(8106);
        takeNotes();
        // Taken once per message id, before the first body, so a small change left by one body
        // also fails the checks of those after it.
        const std::string before = snapshot();
        for (const auto& [what, body] : bodies) {
            SCOPED_TRACE(std::to_string(id) + " " + what);
            answer(id, body);
            engine::test::drainMainThreadQueue();
            EXPECT_EQ(snapshot(), before);
            // Only a placing answer with both its fields names a server id, of no building here.
            const bool named = id == 391952 && body.size() >= 12;
            EXPECT_EQ(takeNotes(), named ? std::vector<Note>{n("NEW_BUILD_BDID")} : std::vector<Note>{});
        }
    }
}

TEST_F(IslandRequestsDirectTest, ResearchAnswersAreReadWholeAndDiscarded) {
    ZQResearchInfoLevel* record = openResearch(8106);
    LOADING::mUserResearch body;
    auto* row = body.add_researchlist();
    // The row names the open record and gives it a different level and state, so applying the
    // answer would be visible. The record must stay at rlid 0 and state 0, because research
    // progress is set by the requests and not by their answers.
    row->set_riid(8106);
    row->set_rlid(81062);
    row->set_state(1);
    std::string bytes;
    ASSERT_TRUE(body.SerializeToString(&bytes));
    for (const int id : {391937, 391938}) {
        answer(id, BodyWriter().u32(0).block(bytes).take());
        EXPECT_EQ(record->getRlid(), 0);
        EXPECT_EQ(record->getState(), 0);
    }
}

}  // namespace
