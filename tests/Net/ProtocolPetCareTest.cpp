// Pet care requests: feeding, masteries, evolution, names, battle teams, fusion, experience and the first pet.
#include "support/guide/GuideSteps.h"
#include "Net/ProtocolFamilyFixture.h"

#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/NoviceScriptManager.h"
#include "support/fakes/Frame.h"

#include <gtest/gtest.h>

namespace protocol_test {
namespace {

using engine::test::BodyWriter;

// Runs each pet care request against a freshly loaded account and checks the frame it sends, the
// notes it posts and the effect it applies to the local pets, items and gems. The first table goes
// through the requests that are let through, the second through those stopped before anything is
// sent. Later tests cover the local half of feeding, the arithmetic of the experience transfer,
// and the server's answers to a rename and to the first-pet choice. Pets, teams and account are
// shared state reached through the managers, so the looped tests start every case with
// freshAccount().
const std::vector<std::string> kPetNotes = {
    "DELETE_PET",           "relesePet",         "changePetName",           "UPGRADE_PET_NOT",
    "CHANGE_PET_Attack_UP", "ALL_PET_ATTACK_UP", "NOVICE_CHOOSE_PET_ACTION"};

std::string base64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// Short forms over the managers' state, so that a table row can set up and check a pet in one
// line. The helpers are static and keep nothing: each call looks the pet, team or tutorial state
// up again, which lets a check see that a pet is gone after a release or a fusion.
class PetCareTest : public ProtocolEnv {
protected:
    // Gives null for an id that isn't loaded; the release and fusion rows rely on that to prove a
    // removal.
    static ZQMyPetBreedInfo* pet(int upid) { return pets()->getMyPetBreedInfoForUpid(upid); }
    // Loads a pet with an empty name and returns it, so a row can chain a setter such as
    // setMasteryslots. Loading the pet sends nothing.
    static ZQMyPetBreedInfo* give(int upid, int piid, int exp = 0) { return load(row(upid, piid, "", exp)); }
    static std::vector<int> steps() { return engine::test::guide::passedSteps(*account()->getPNoviceScriptManager()); }
    static void awaitStep(int step) { engine::test::guide::awaitSteps(*account()->getPNoviceScriptManager(), {step}); }
    static ZQPetPartner* team(int type) { return pets()->getPetPartnerForType(type); }
    // Replaces the whole list of teams with two: type 0 gets the first list of pet ids, type 1 the
    // second. The type has to be set on both, because team() and the team requests find a team by
    // it.
    static void makeTeams(std::vector<int> adventure, std::vector<int> battle) {
        ZQPetPartner* a = ZQPetPartner::create();
        a->setType(0);
        a->setPets(std::move(adventure));
        ZQPetPartner* b = ZQPetPartner::create();
        b->setType(1);
        b->setPets(std::move(battle));
        pets()->setMyPetPartnerList({a, b});
    }
};

// A row reads: name, setup, request, expected frames as id and fields, notes posted at once, notes
// posted later, final check. A nullptr stands where a row needs no setup or no check.
TEST_F(PetCareTest, EachRequestSendsItsFrameAndAppliesItsEffect) {
    run(
        {
            {"feed sends only",
             [] {
                 // Experience and food are set to known values only to show that they stay: this
                 // request just sends, and subtractUserPetsFeed applies the effect of a feed.
                 give(1, 1001, 90);
                 account()->setFood(1000);
             },
             [] { OperationSceneServerLogic::requestUserPetsFeed(1, 2); },
             {{326660, {1, 2}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getExp(), 90);
                 EXPECT_EQ(account()->getFood(), 1000);
             }},
            {"finish the feed cool-down",
             [] {
                 // The 6 passed to the request is the price taken locally, 20 - 6 = 14 gems. It
                 // isn't part of the frame, which holds the pet's id alone.
                 give(1, 1001)->setFeedingtime(50);
                 account()->setGems(20);
             },
             [] { OperationSceneServerLogic::requestFinishUserPetsFeedCD(1, 6); },
             {{326668, {1}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getFeedingtime(), 0);
                 EXPECT_EQ(account()->getGems(), 14);
             }},
            {"release posts at once, then removes",
             [] {
                 give(1, 1001);
                 // The second pet shows that the release takes out just the requested id.
                 give(2, 2001);
             },
             [] { OperationSceneServerLogic::requestUserPetsRelease(1); },
             {{326661, {1}}},
             {n("DELETE_PET", 1)},
             {},
             [] {
                 EXPECT_EQ(pet(1), nullptr);
                 EXPECT_NE(pet(2), nullptr);
             }},
            {"learn pays the item and the price",
             [] {
                 give(1, 1001);
                 // Two items are held so that a single deduction shows: 2 becomes 1. The gems go
                 // from 20 to 15, so this mastery's price here is 5.
                 pocket().addUserItem(3030, 2);
                 account()->setGems(20);
             },
             [] { OperationSceneServerLogic::requestLlearnMastery(1, 7); },
             {{326663, {1, 7}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getLearnmasteryIds(), std::vector<int>{7});
                 EXPECT_EQ(held(3030), 1);
                 EXPECT_EQ(account()->getGems(), 15);
             }},
            {"the tutorial's mastery costs only the item",
             [] {
                 give(1, 1001);
                 pocket().addUserItem(3030, 2);
                 account()->setGems(20);
                 // Tutorial state 111 is the only difference from the row before: the item is
                 // still taken, the 5 gems are not, and the frame is the same.
                 account()->setNewuser(111, false, false);
             },
             [] { OperationSceneServerLogic::requestLlearnMastery(1, 7); },
             {{326663, {1, 7}}},
             {},
             {},
             [] {
                 EXPECT_EQ(held(3030), 1);
                 EXPECT_EQ(account()->getGems(), 20);
             }},
            {"equip into an open slot, in the tutorial's step 112",
             [] {
                 // In a slot list -1 is a locked slot, 0 an open empty one, and a positive number
                 // the mastery held. Requests count slots from 1, so slot 1 is index 0 here, and
                 // equipping mastery 7 turns {0, -1, -1, 5} into {7, -1, -1, 5}.
                 give(1, 1001)->setMasteryslots({0, -1, -1, 5});
                 account()->setNewuser(112, false, false);
                 // The step has to be awaited before the request runs; the check then finds it
                 // among the passed ones, which ties the equip to the tutorial's progress.
                 awaitStep(200150);
             },
             [] { OperationSceneServerLogic::requestEquipMastery(1, 7, 1); },
             {{326664, {1, 7, 1}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getMasteryslots(), (std::vector<int>{7, -1, -1, 5}));
                 EXPECT_EQ(steps(), std::vector<int>{200150});
             }},
            {"unload a held slot",
             [] {
                 // Slot 4 is index 3 and holds mastery 5. Unloading writes 0 and not -1, so the
                 // slot stays open for another mastery.
                 give(1, 1001)->setMasteryslots({0, -1, -1, 5});
             },
             [] { OperationSceneServerLogic::requestUnloadMastery(1, 4); },
             {{326665, {1, 4}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getMasteryslots(), (std::vector<int>{0, -1, -1, 0}));
             }},
            {"unlock slot 3 carries the gems, not the slot",
             [] {
                 // Arguments are pet, slot and gems. Slot 3 is index 2, which goes from -1 to 0,
                 // and 20 - 7 leaves 13 gems. The frame is {1, 7}: the slot number is used locally
                 // and never sent.
                 give(1, 1001)->setMasteryslots({0, -1, -1, 5});
                 account()->setGems(20);
             },
             [] { OperationSceneServerLogic::requestUnlockMastery(1, 3, 7); },
             {{326666, {1, 7}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getMasteryslots(), (std::vector<int>{0, -1, 0, 5}));
                 EXPECT_EQ(account()->getGems(), 13);
             }},
            {"evolve moves to the next form",
             [] { give(1, 1001, 120); },
             [] { OperationSceneServerLogic::requestMyPetEvolve(1); },
             {{326671, {1}}},
             {},
             {n("UPGRADE_PET_NOT", 1)},
             [this] {
                 // Form 1001 becomes 1002, and the experience of 120 falls back to 100, so the 20
                 // gained within level 2 are lost.
                 EXPECT_EQ(pet(1)->getPetInfo()->getPiid(), 1002);
                 EXPECT_EQ(pet(1)->getExp(), 100) << "the threshold of level 2";
                 EXPECT_EQ(effects(), std::vector<std::string>{"res/music/evolve.mp3"});
             }},
            {"evolve keeps a name the player gave",
             [] { load(row(1, 1001, "Old", 120))->setIsChangeName(true); },
             [] { OperationSceneServerLogic::requestMyPetEvolve(1); },
             {{326671, {1}}},
             {},
             {n("UPGRADE_PET_NOT", 1)},
             [] {
                 EXPECT_EQ(pet(1)->getPetInfo()->getPiid(), 1002);
                 EXPECT_EQ(pet(1)->getName(), "Old");
             }},
            {"rename sends the name as Base64",
             [] { give(1, 1001); },
             [] { OperationSceneServerLogic::requestChangePetName(1, "Rex!", 0); },
             {{326678,
               [] {
                   // The frame holds the pet's id, the length of the encoded text and then its
                   // bytes packed into words. "Rex!" has 4 characters, which Base64 turns into 8,
                   // hence the 8. The request's last argument, 0, doesn't appear in the frame.
                   std::vector<int32_t> f = {1, 8};
                   for (int32_t w : packed(base64("Rex!"))) f.push_back(w);
                   return f;
               }()}},
             {},
             {},
             [] { EXPECT_NE(pet(1)->getName(), "Rex!") << "renamed only by the answer"; }},
            {"battle team text with its zero byte",
             [] {
                 // The two teams differ so that the frame proves which one was read: type 1 must
                 // give [1,2,3], not [7,8].
                 makeTeams({7, 8}, {1, 2, 3});
             },
             [] { OperationSceneServerLogic::requestChangeUserPartr(1); },
             {{326679,
               [] {
                   // Fields are the team's type, the length twice, then the bytes. "[1,2,3]" has 7
                   // characters and the closing zero byte makes 8; the std::string is built with
                   // '\0' added so that packed() counts it.
                   std::vector<int32_t> f = {1, 8, 8};
                   for (int32_t w : packed(std::string("[1,2,3]") + '\0')) f.push_back(w);
                   return f;
               }()}},
             {n("CHANGE_PET_Attack_UP"), n("ALL_PET_ATTACK_UP")},
             {},
             nullptr},
            {"battle item goes to the current team",
             [] {
                 makeTeams({7, 8}, {1});
                 // The request names no team, so the item goes to the one selected here. Team 0
                 // must keep 0 as its item.
                 pets()->setPartnerType(1);
             },
             [] { OperationSceneServerLogic::requestChangeBattleItem(3005); },
             {{327178, {3005}}},
             {},
             {},
             [] {
                 EXPECT_EQ(team(1)->getItem1(), 3005);
                 EXPECT_EQ(team(0)->getItem1(), 0);
             }},
            {"fusion with vice ids (5, 0, 9)",
             [] {
                 // Pet 1 receives, and the other ids are the pets used up; 0 means an unused place
                 // and touches nothing. The frame lists them as 9, 5, 0, while notes and qualities
                 // follow the order of the arguments: 3 from pet 5, then 4 and 6 from pet 9,
                 // giving {3, 4, 6}.
                 give(1, 1001);
                 give(5, 2001)->setQuality({3});
                 give(9, 3001)->setQuality({4, 6});
             },
             [] { OperationSceneServerLogic::requestUserPetSynthetic(1, 5, 0, 9); },
             {{326689, {1, 9, 5, 0}}},
             {n("relesePet", 5), n("relesePet", 9)},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getQuality(), (std::vector<int>{3, 4, 6}));
                 EXPECT_EQ(pet(5), nullptr);
                 EXPECT_EQ(pet(9), nullptr);
             }},
            {"the tutorial's fusion adds the preview's qualities",
             [] {
                 // The pet is marked with getway 1, which the tutorial's fusion needs to find it;
                 // without that mark the request sends nothing, as the guarded cases show. Its
                 // single quality 1 grows to {1, 2, 3}, the same three values the frame carries.
                 auto r = row(1, 1001);
                 r.set_getway(1);
                 load(r)->setQuality({1});
             },
             [] { OperationSceneServerLogic::requestUserPetSyntheticGuide(); },
             {{326718, {1, 2, 3}}},
             {},
             {},
             [] {
                 EXPECT_EQ(pet(1)->getQuality(), (std::vector<int>{1, 2, 3}));
             }},
            {"first-pet choice sends its value",
             nullptr,
             [] { OperationSceneServerLogic::requestChoosePet(2); },
             {{326701, {2}}},
             {},
             {},
             nullptr},
            {"experience transfer sends receiver, giver, perfect",
             [] {
                 // Both pets must be loaded here. The experience that moves is checked in the
                 // transfer tests below; this row fixes just the order of the fields.
                 give(1, 1001);
                 give(2, 2001);
             },
             [] { OperationSceneServerLogic::requestPetInheritExp(1, 2, 1); },
             {{326940, {1, 2, 1}}},
             {},
             {},
             nullptr},
        },
        kPetNotes);
}

// Every case starts from the same state, and the request must leave no frame, no note and no
// change in slots or gems. The state is chosen so that each case fails for the one reason in its
// name.
TEST_F(PetCareTest, GuardedRequestsSendAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // With the slots {0, -1, -1, 5}, slot 0 and slot 5 lie outside the list of four, slot 2 is
    // locked, slot 1 is open but empty, and slot 4 is open and held. Slot 2 can't be bought with
    // gems although it is locked: it opens through the level, at level 3.
    const std::vector<Case> cases = {
        {"equip slot 0", [] { OperationSceneServerLogic::requestEquipMastery(1, 7, 0); }},
        {"equip beyond the list", [] { OperationSceneServerLogic::requestEquipMastery(1, 7, 5); }},
        {"equip a locked slot", [] { OperationSceneServerLogic::requestEquipMastery(1, 7, 2); }},
        {"equip on a missing pet", [] { OperationSceneServerLogic::requestEquipMastery(99, 7, 1); }},
        {"unload an empty slot", [] { OperationSceneServerLogic::requestUnloadMastery(1, 1); }},
        {"unload beyond the list", [] { OperationSceneServerLogic::requestUnloadMastery(1, 5); }},
        {"unlock slot 1", [] { OperationSceneServerLogic::requestUnlockMastery(1, 1, 7); }},
        {"unlock slot 2 even when locked", [] { OperationSceneServerLogic::requestUnlockMastery(1, 2, 7); }},
        {"unlock an open slot", [] { OperationSceneServerLogic::requestUnlockMastery(1, 4, 7); }},
        {"unlock beyond the list", [] { OperationSceneServerLogic::requestUnlockMastery(1, 5, 7); }},
        {"battle team with first entry 0", [] { OperationSceneServerLogic::requestChangeUserPartr(0); }},
        {"battle team that is empty", [] { OperationSceneServerLogic::requestChangeUserPartr(1); }},
        {"the tutorial's fusion without its first pet",
         [] { OperationSceneServerLogic::requestUserPetSyntheticGuide(); }},
        {"evolve a form without a next one",
         [] {
             // The next form's id is cleared on the form record itself and put back at the end, so
             // that nothing else reading this record sees the change. Comparing the record's
             // pointer shows that the pet still has its old form.
             ZQPetInfo* form = pet(1)->getPetInfo();
             const int next = form->getNextpiid();
             form->setNextpiid(0);
             OperationSceneServerLogic::requestMyPetEvolve(1);
             EXPECT_EQ(pet(1)->getPetInfo(), form);
             form->setNextpiid(next);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        give(1, 1001)->setMasteryslots({0, -1, -1, 5});
        // Team 0 has 0 as its first entry, which stops the request even though pet 4 follows; team
        // 1 has no entries at all.
        makeTeams({0, 4}, {});
        account()->setGems(20);
        // Opened after the setup, because loading pets posts notes of its own, which must not
        // count against the request.
        NoteLog log(kPetNotes);
        c.act();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(pet(1)->getMasteryslots(), (std::vector<int>{0, -1, -1, 5}));
        EXPECT_EQ(account()->getGems(), 20);
        // Some notes are posted a frame later, so an empty log means something only after a step.
        frames().step();
        EXPECT_TRUE(log.notes().empty());
    }
}

// Follows one pet through a feed that lifts it a level and then through two feeds that don't. The
// feeding itself is local: the frame belongs to requestUserPetsFeed, so nothing may be sent here.
TEST_F(PetCareTest, FeedingAppliesFoodExperienceCoolDownAndTheLevelUp) {
    give(1, 1001, 90)->setMasteryslots({0, -1, -1});  // level 1: 20 food and 20 experience per feed, 6 feeds
    account()->setFood(1000);
    // State 9 with step 100942 awaited is the tutorial's position before the level-up; the first
    // feed must move the state to 10 and pass the step.
    account()->setNewuser(9, false, false);
    awaitStep(100942);
    // One feed at level 1 costs 20 food, 1000 - 20 = 980, and gives 20 experience, 90 + 20 = 110.
    // That crosses level 2's threshold of 100, which brings the sound, the cool-down and the
    // tutorial step.
    OperationSceneServerLogic::subtractUserPetsFeed(1, 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(account()->getFood(), 980);
    EXPECT_EQ(pet(1)->getExp(), 110);
    EXPECT_EQ(pet(1)->getLevel(), 2);
    EXPECT_EQ(pet(1)->getFeedingtime(), 120) << "rules[2 - cdlevel 1]";
    EXPECT_EQ(effects(), std::vector<std::string>{"res/music/up.mp3"});
    EXPECT_EQ(account()->getNewuser(), 10);
    EXPECT_EQ(steps(), std::vector<int>{100942});
    EXPECT_EQ(counts().getLDailyfeedmypets(), 1);
    EXPECT_EQ(pet(1)->getMasteryslotsForSort(1), -1) << "slot 2 opens at level 3";

    // Within a level: no sound, no tutorial step, the counter counts the feeds.
    pet(1)->setFeedingtime(0);
    // Level 2 gives 30 per feed, so two feeds make 110 + 2 x 30 = 170, still below level 3's 300.
    // The daily counter adds the number of feeds and not the calls: 1 + 2 = 3. The cool-down was
    // cleared first so that the one left by the level-up plays no part.
    OperationSceneServerLogic::subtractUserPetsFeed(1, 2);
    EXPECT_EQ(pet(1)->getExp(), 170);
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_EQ(steps().size(), 1u);
    EXPECT_EQ(counts().getLDailyfeedmypets(), 3);
}

// Both breeds start at 200, in level 2, and take the same four feeds: 200 + 4 x 30 = 320 passes
// level 3's 300, and 4 x 30 = 120 food leaves 880. Only the cool-down differs, through the last
// number of each breed's rules.
TEST_F(PetCareTest, FeedCoolDownComparesTheIndexWithTheRuleAsTheGameHasIt) {
    struct Case {
        int piid;
        int exp;
        int feedingtime;  // after feeds that reach level 3 (rules index 2)
    };
    // Breed 10 has the rules [60,120,5] (2 < 5: set), breed 20 [60,120,1] (2 < 1 fails: left).
    for (const Case& c : {Case{1001, 200, 5}, Case{2001, 200, 0}}) {
        freshAccount();
        // Index 1 is the second slot, locked at first, so the 0 found there afterwards can come
        // only from reaching level 3.
        give(1, c.piid, c.exp)->setMasteryslots({0, -1, -1});
        account()->setFood(1000);
        ASSERT_EQ(pet(1)->getLevel(), 2) << c.piid;
        // Four feeds of 30 at level 2 reach 320.
        OperationSceneServerLogic::subtractUserPetsFeed(1, 4);
        EXPECT_EQ(account()->getFood(), 880) << c.piid;
        EXPECT_EQ(pet(1)->getLevel(), 3) << c.piid;
        EXPECT_EQ(pet(1)->getFeedingtime(), c.feedingtime) << c.piid;
        EXPECT_EQ(pet(1)->getMasteryslotsForSort(1), 0) << "the level-up opens the second slot";
    }
}

// Each case stops the feeding before any effect: food, experience and the daily counter must all
// stay as they were. Pet 1 is loaded even when the request names pet 99, so that the check can
// show it wasn't fed instead.
TEST_F(PetCareTest, FeedingStops) {
    struct Case {
        const char* name;
        int upid;
        int exp;
        int feedingtime;
        int food;
    };
    // One feed at level 1 costs 20, so 19 food is the largest amount that falls short. 100 is
    // exactly where level 2 begins, so that pet has no feed in its level yet and its cool-down of
    // 30 holds it back. 240 is still below level 3's 300: the stop there doesn't come from the
    // level.
    const std::vector<Case> cases = {
        {"missing pet", 99, 0, 0, 1000},
        {"food below one feed", 1, 0, 0, 19},
        {"every feed of the level made", 1, 100 + 7 * 20, 0, 1000},
        {"cooling down before the level's first feed", 1, 100, 30, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        give(1, 1001, c.exp)->setFeedingtime(c.feedingtime);
        account()->setFood(c.food);
        OperationSceneServerLogic::subtractUserPetsFeed(c.upid, 1);
        EXPECT_EQ(account()->getFood(), c.food);
        EXPECT_EQ(pet(1)->getExp(), c.exp);
        EXPECT_EQ(counts().getLDailyfeedmypets(), 0);
    }
}

// The transfer first compares the giver's experience with what the receiver needs to reach its
// top, then cuts each pet back to a whole number of feeds above its level's base. For 350 at level
// 3 that is 50 above 300, one feed of 40, so 340.
TEST_F(PetCareTest, ExperienceTransferSharesThenRoundsToWholeFeedsGiverFirst) {
    // Receiver 1003 (top level 10 of five thresholds: index 9 is outside, so no transfer),
    // receiver 1001 (maxlevel 5: top = 1000). Food per feed by level: [10,20,30,40,50] at index level.
    struct Case {
        const char* name;
        int receiverPiid, r, g, perfect;
        int receiverAfter, giverAfter;
    };
    const std::vector<Case> cases = {
        // 50 %: need (1000 - 100) x 2 = 1800 >= 500: receiver 100 + 250 = 350 (level 3: base 300, 40 per
        // feed: 340), giver 0.
        {"the share at 50 percent", 1001, 100, 500, 0, 340, 0},
        // 100 %: need 900 < 1200: receiver 1000 (past the thresholds: unchanged by rounding), giver
        // keeps 300 (level 3: base 300).
        {"the top reached at 100 percent", 1001, 100, 1200, 1, 1000, 300},
        {"no top level in the table", 1003, 100, 500, 0, 100, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // The receiver is always pet 1 and the giver pet 2 with form 1001, matching the first two
        // arguments of the request.
        give(1, c.receiverPiid, c.r);
        give(2, 1001, c.g);
        OperationSceneServerLogic::requestPetInheritExp(1, 2, c.perfect);
        EXPECT_EQ(pet(1)->getExp(), c.receiverAfter);
        EXPECT_EQ(pet(2)->getExp(), c.giverAfter);
    }
}

// The need is (top - receiver) x 100 / percent. At 50 percent it is (300 - 100) x 2 = 400: the
// giver's 500 covers it, so the receiver ends at 300 and 100 stay. At 100 percent it is 200, more
// than the giver's 150, so all 150 move and make 250. The percent is a divisor, hence the cases
// where 0 or a negative value leaves both pets as they were.
TEST_F(PetCareTest, ExperienceTransferBeforeRoundingAndItsDivisors) {
    // Form 5001 feeds 0 food per feed, so neither pet is rounded; its top level 9 holds 300.
    struct Case {
        const char* name;
        // One JSON pair that becomes the whole of s_globals, so the other percent is absent. The
        // last case depends on this: a perfect transfer finds no percent of its own and moves
        // nothing.
        const char* percents;
        int perfect, r, g;
        int receiverAfter, giverAfter;
    };
    const std::vector<Case> cases = {
        {"need 400 below the giver's 500", R"("GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":50)", 0, 100, 500, 300, 100},
        {"need 200 not below 150, perfect", R"("GLOBAL_EXP_RECEIVER_PERCENT_PERFECT":100)", 1, 100, 150, 250, 0},
        {"a percent of 0 skips", R"("GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":0)", 0, 100, 500, 100, 500},
        {"a negative percent skips", R"("GLOBAL_EXP_RECEIVER_PERCENT_PERFECT":-5)", 1, 100, 500, 100, 500},
        {"perfect reads only its own percent", R"("GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":50)", 1, 100, 500, 100, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new file has to be in place before the data manager is destroyed and loaded again,
        // and the pets are loaded after that.
        fixtures().json("res/sc/globals.sc", std::string(R"({"s_globals":{)") + c.percents + "}}");
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLoadingSC();
        freshAccount();
        give(1, 5001, c.r);
        give(2, 5001, c.g);
        OperationSceneServerLogic::requestPetInheritExp(1, 2, c.perfect);
        EXPECT_EQ(pet(1)->getExp(), c.receiverAfter);
        EXPECT_EQ(pet(2)->getExp(), c.giverAfter);
        EXPECT_EQ(sent().size(), 1u) << "sent whatever the local effect";
    }
}

// The name changes through the server's answer and not through the request. Result 0 means
// success; any result is passed on in the note, also for a pet that doesn't exist.
TEST_F(PetCareTest, RenameAnswerPostsTheResultNextFrameAndRenamesOnSuccess) {
    struct Case {
        const char* name;
        int upid, result;
        bool renamedBefore;
        const char* nameAfter;
        int itemsAfter;
    };
    // Two of item 3050 are held at the start. A pet never renamed pays nothing and keeps 2, one
    // renamed before pays one and keeps 1. Refusals and missing pets cost nothing.
    const std::vector<Case> cases = {
        {"the first rename is free", 1, 0, false, "Rex", 2},
        {"a later one takes one item", 1, 0, true, "Rex", 1},
        {"a refusal keeps the name", 1, 3, true, "Old", 2},
        {"a missing pet", 99, 0, true, "Old", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        load(row(1, 1001, "Old"))->setIsChangeName(c.renamedBefore);
        pocket().addUserItem(3050, 2);
        NoteLog log({"changePetName"});
        // The body holds the pet's id, the result, a further number and the name as Base64, which
        // must be decoded before it is stored: the pet ends up as "Rex".
        deliver(391957, BodyWriter().i32(c.upid).i32(c.result).u32(0).text(base64("Rex")).take());
        EXPECT_TRUE(log.notes().empty());
        frames().step();
        EXPECT_EQ(log.take(), std::vector<Note>{n("changePetName", c.result)});
        EXPECT_EQ(pet(1)->getName(), c.nameAfter);
        EXPECT_EQ(held(3050), c.itemsAfter);
        // A success sets the mark that makes the next rename cost an item; in the other cases it
        // stays as it was before.
        EXPECT_EQ(pet(1)->getIsChangeName(), c.renamedBefore || (c.result == 0 && c.upid == 1));
    }
}

// The answer carries the full list of pets, so pet 7 from before must vanish.
TEST_F(PetCareTest, FirstPetAnswerReplacesThePetsAndFillsSlotZero) {
    give(7, 1001);
    makeTeams({0, 0}, {0});
    account()->setState(9);
    LOADING::mUserPets list;
    *list.add_petlist() = row(11, 2001);
    *list.add_petlist() = row(12, 3001);
    // Opened only now, so that the note from loading pet 7 isn't counted among the three expected
    // below.
    NoteLog log(kPetNotes);
    deliver(391979, BodyWriter().block(MessageCodec::encode(list)).take());
    EXPECT_EQ(pet(7), nullptr);
    EXPECT_NE(pet(11), nullptr);
    EXPECT_NE(pet(12), nullptr);
    // Each pet added is written to the first place of team 0: 11 goes in, then 12 replaces it. The
    // second place keeps its 0.
    EXPECT_EQ(team(0)->getPets(), (std::vector<int>{12, 0})) << "with several pets the last one stays";
    // One from the manager for each pet added, then the answer's own.
    EXPECT_EQ(log.take(), std::vector<Note>(3, n("ALL_PET_ATTACK_UP")));
    // The tutorial's note was not among those above; it comes with the next frame.
    frames().step();
    EXPECT_EQ(log.take(), std::vector<Note>{n("NOVICE_CHOOSE_PET_ACTION")});
}

}  // namespace
}  // namespace protocol_test
