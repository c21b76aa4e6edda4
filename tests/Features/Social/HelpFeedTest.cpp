// The help-feed window: its candidates, the refusals in their order, a feed against the fake game server with its countdown, the price list's fallbacks and the guide hooks.
#include "VisitFixture.h"

#include "Features/Shop/ShopLayer.h"
#include "Features/Social/HelpFeedUI.h"
#include "Foundation/ScaleFactor.h"
#include "Model/PetsManager.h"
#include "Model/SayInfoManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQUserCount.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/ResAction.h"
#include "UI/ScrollViewPet.h"
#include "UI/ShowEitdBox.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"

#include "support/guide/GuideSteps.h"

#include <functional>

namespace visit_test {
namespace {

using engine::Color3B;
using engine::test::Touches;

// Colours the assertions tell states apart by: blue is a ready feed button or a card that is not
// chosen, grey a button whose pet still waits, and red a refusal or a price the player cannot pay.
// kChosen and kOrange differ by one in the last channel, so a chosen card and an orange toast
// cannot be swapped in a comparison.
const Color3B kBlue(90, 170, 197);
const Color3B kGrey(183, 184, 174);
const Color3B kChosen(242, 146, 41);
const Color3B kOrange(242, 146, 40);
const Color3B kRed(255, 0, 0);
const Color3B kWhite(255, 255, 255);
// Resource ids as used in the price list and by getResourceValue(). The same numbers also appear
// as pet forms in kForms, but the two are separate id ranges.
constexpr int kGems = 1001;
constexpr int kCoins = 1002;
// Must equal GLOBAL_HELP_FEED_PET_TIME in writeFeedTables(), because the expected remaining
// seconds are worked out from it.
constexpr int kWait = 3600;

/** Forms 1001 (evolves with the known item 3100), 1002 (names the unknown item 9999) and 1003, each of maximum level 5. */
constexpr const char* kForms = R"(
    {"piid":1001,"pbid":10,"star":3,"trait":1,"psid":1,"maxlevel":5,"evolveiiid":3100,"rsicon":"p1.png",
     "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900]},
    {"piid":1002,"pbid":10,"star":2,"trait":2,"psid":1,"maxlevel":5,"evolveiiid":9999,"rsicon":"p2.png",
     "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900]},
    {"piid":1003,"pbid":10,"star":1,"trait":0,"psid":1,"maxlevel":5,"rsicon":"p3.png",
     "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900]})";

// One pet of the visited account as a test describes it. A helpTime left at 0 lies far more than
// an hour in the past, so such a pet is ready to be fed.
struct Pet {
    int upid;
    int piid;  // 0: a pet the catalogue does not know
    int level;
    int helpTime = 0;
};

/**
 * The visited player 900 with the pets of `visitedPets` and two teams; the player pays 10 coins
 * for a reward of 5 gems, may feed twice a day at VIP 0 (no advantage at VIP 1) and waits an
 * hour between feeds of one pet.
 */
class HelpFeedTest : public VisitTest {
protected:
    // The order matters: the sheet is written before its frames are loaded, and the tables are
    // reloaded before visited() builds pets from the forms in them.
    void SetUp() override {
        VisitTest::SetUp();
        fixtures().sheet("res/ui/feed.plist",
                         {{"icon_clock.png", 24, 24}, {"icon_info.png", 16, 16}, {"button_style_revtrape_small.png", 44, 40},
                          {"icon_gems.png", 40, 40}, {"icon_gcoin.png", 40, 40}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/feed.plist");
        // The value has two layers: the globals hold a JSON string, and its text is itself a list
        // of "id,amount" strings. The first pair is the price of 10 coins, the second the reward
        // of 5 gems.
        writeFeedTables(R"("[\"1002,10\",\"1001,5\"]")");
        // Each group covers one rule for candidates: 13 has the highest level but no team, 15 is
        // in a team but has no form, and 14 stands twice in the second team. The 0 in the first
        // team matches no pet.
        visited({{11, 1001, 4}, {12, 1003, 3}, {13, 1003, 5}, {14, 1002, 2}, {15, 0, 4}}, {{11, 12, 0}, {14, 15, 14}});
    }
    void TearDown() override {
        // The arrow is a shared instance and its hand hangs in a window's content, so it is
        // dismissed while that window still exists.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        closeAllWindows();
        VisitTest::TearDown();
    }

    // `pay` is spliced in as raw JSON, so a caller passes its own quotes for a string and can also
    // pass null. The function ends with a fresh player, so anything a test sets on the player has
    // to come after this call.
    void writeFeedTables(const std::string& pay) {
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"USER_SAY_SIGNATURE":"U_SIGN","GLOBAL_NEWUSER_VISIT_UID":901,
            "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":10,"USER_SAY_FEEDING_MY_PET":"U_FEED","GLOBAL_HELP_FEED_PET_TIME":3600,
            "GLOBAL_HELP_FEED_PET_PAY":)" + pay + "}}");
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7001,"unkey":"FUNCTION_VISIT_TOWN","show":1},{"gfid":7002,"unkey":"FUNCTION_SNS","show":1},
                {"gfid":7003,"unkey":"FUNCTION_RANKING","show":1},{"gfid":7004,"unkey":"FUNCTION_ADD_FRIENDS","show":1},
                {"gfid":7005,"unkey":"FUNCTION_HELP_FEED_PET","show":1})");
        // VIP 0 has an entry for function 7005 with the value 2, which is the daily limit the
        // window reports. VIP 1 has an empty list, so no limit can be found for it.
        fixtures().json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"0":[{"gfid":7005,"value":2}],"1":[]}})");
        rows("sayInfo.sc", "sayInfo",
             R"({"sayid":1,"unkey":"U_SIGN","sort":1,"name":"N1","say":"TXT_SIGN_DEFAULT"},
                {"sayid":2,"unkey":"U_FEED","sort":2,"name":"N2","say":"TXT_FEED_DEFAULT"})");
        rows("petsInfo.sc", "petsInfo", kForms);
        windowTables();
        ScDataManager::getInstance()->reLoadALLSC();
        freshPlayer();
    }
    /** A fresh visited account 900 with these pets and teams of type 0 and 1 (an empty list: no team);
     *  the windows on the old one are closed first. */
    void visited(const std::vector<Pet>& list, const std::vector<std::vector<int>>& teams) {
        // Windows go first because they show pets of the account that is about to be reset.
        // Pointers to windows or visited pets obtained before this call must not be used after it.
        closeAllWindows();
        AccountManager::getInstance()->resetVisitAccout();
        visitAccount->setUid(kVisited);
        PetsManager* pets = visitAccount->getPetsManager();
        std::vector<ZQMyPetBreedInfo*> all;
        for (const Pet& p : list) {
            // A piid of 0, or one for which createNewPet() returns null, gives a bare pet with an
            // upid but no form. It still enters the list, so the window has to filter it out
            // itself.
            ZQMyPetBreedInfo* pet = p.piid > 0 ? pets->createNewPet(p.upid, p.piid) : nullptr;
            if (pet == nullptr) {
                pet = new ZQMyPetBreedInfo();
                pet->autorelease();
                pet->setUpid(p.upid);
            }
            pet->setLevel(p.level);
            // The three numbers are the last helper's uid, the time of that help and a third value
            // that a feed sets to 1. Just the time matters for the wait here.
            pet->setHelps({0, p.helpTime, 0});
            all.push_back(pet);
        }
        pets->changeMyPetBreedInfoAllVector(all);
        std::vector<ZQPetPartner*> partners;
        for (std::size_t type = 0; type < teams.size(); ++type) {
            // The index in `teams` is the team's type, so skipping an empty list leaves the later
            // types unchanged: {{}, {5}} makes a single team of type 1.
            if (teams[type].empty()) continue;
            ZQPetPartner* team = ZQPetPartner::create();
            team->setType(static_cast<int>(type));
            team->setPets(teams[type]);
            partners.push_back(team);
        }
        pets->setMyPetPartnerList(partners);
    }
    static ZQMyPetBreedInfo* visitedPet(int upid) { return visitAccount->getPetsManager()->getMyPetBreedInfoForUpid(upid); }

    // Closes whatever was open, so a window pointer from an earlier call is stale afterwards.
    // `relation` is passed to the window and comes back as the first number of the feed request. A
    // failure returns null, which callers check with ASSERT_NE.
    HelpFeedUI* open(int relation = 2) {
        closeAllWindows();
        HelpFeedUI* window = HelpFeedUI::createHelpUI(visitAccount, relation);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(false, true);
        // Taps are aimed at the current centre of a node, so the window must have finished moving
        // in before a test touches it.
        EXPECT_TRUE(until([&] { return window->getIsMoveOver(); }));
        return window;
    }
    void tap(engine::Node* node) {
        // A fatal assertion in a helper leaves just the helper: with a null node the failure is
        // recorded and the calling test carries on without the tap.
        ASSERT_NE(node, nullptr);
        touches.tap(Touches::centreOf(node));
        frames().step();
    }
    static std::vector<int> upids(const std::vector<ZQMyPetBreedInfo*>& pets) {
        std::vector<int> out;
        for (const ZQMyPetBreedInfo* p : pets) out.push_back(p->getUpid());
        return out;
    }
    // Cards carry their position in the candidate order as their tag. The result is null for an
    // index past the last candidate and for a window without a pet row.
    static TameButton* card(HelpFeedUI* window, int index) {
        engine::Node* container = window->getPetRow() != nullptr ? window->getPetRow()->getContainer() : nullptr;
        return container != nullptr ? dynamic_cast<TameButton*>(container->getChildByTag(index)) : nullptr;
    }
    static std::string waitText(HelpFeedUI* window) {
        engine::Node* label = window->getTimeNode() != nullptr ? window->getTimeNode()->getChildByName(HelpFeedUI::kTimeLabelName)
                                                               : nullptr;
        return labelText(label);
    }
    /** The feed requests the server read since `from`, a little after the last action. */
    std::vector<std::vector<uint8_t>> feedsSince(std::size_t from, std::size_t expected = 0) {
        // The server's record keeps growing, so `from` is the count taken before the action. With
        // `expected` at 0 this condition holds at once, and the 0.3 seconds below are what gives
        // an unwanted request time to arrive. With 1 it waits for the request, and the same pause
        // then reveals a duplicate.
        EXPECT_TRUE(until([&] { return server.received(327439).size() >= from + expected; }));
        frames().runFor(0.3);
        std::vector<std::vector<uint8_t>> out;
        const auto all = server.received(327439);
        for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].body);
        return out;
    }
};

TEST_F(HelpFeedTest, CandidatesAreTheTeamPetsOnceEachInLevelOrderOrTheNoPetText) {
    HelpFeedUI* window = open();
    ASSERT_NE(window, nullptr);
    // 13 stands in no team, 15 is unknown to the catalogue, 14 stands twice.
    EXPECT_EQ(upids(window->getCandidates()), (std::vector<int>{11, 12, 14}));
    EXPECT_EQ(window->getChosenPet(), visitedPet(11));
    ASSERT_NE(card(window, 0), nullptr);
    EXPECT_EQ(card(window, 0)->getColor(), kChosen);
    EXPECT_EQ(card(window, 1)->getColor(), kBlue);
    // Three candidates use the tags 0 to 2, so tag 3 shows that the duplicate of 14 got no card of
    // its own.
    EXPECT_EQ(card(window, 3), nullptr);
    EXPECT_EQ(window->getDailyLimit(), 2);
    ASSERT_NE(window->getFeedButton(), nullptr);
    EXPECT_EQ(window->getFeedButton()->getColor(), kBlue);
    EXPECT_FALSE(window->getTimeNode()->isVisible());
    EXPECT_TRUE(window->getReceiveLine()->isVisible());
    EXPECT_FALSE(window->getOkLine()->isVisible());

    // The header: the owner's avatar and his feeding line, or the catalogue's default for an empty one.
    for (const auto& [stored, shown] : {std::pair<const char*, const char*>{"RmVlZCBtZQ==", "Feed me"},
                                       std::pair<const char*, const char*>{"", "TXT_FEED_DEFAULT"}}) {
        visitAccount->getPSayInfoManager()->getUserSayInfoForSayid(2)->setSay(stored);
        window = open();
        // The box is found by its type among the content's children, as the test has no name or
        // tag for it.
        ShowEitdBox* box = nullptr;
        for (engine::Node* child : window->getContent()->getChildren()) {
            if (auto* b = dynamic_cast<ShowEitdBox*>(child)) box = b;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(labelText(box), shown);
    }

    // Three ways to end up without a candidate: no team at all, teams whose pets are not in the
    // list, and a listed team pet without a form. The result must be the same for each.
    const struct {
        const char* why;
        std::vector<std::vector<int>> teams;
        std::vector<Pet> pets;
    } empty[] = {
        {"no teams", {}, {{11, 1001, 4}}},
        {"team pets missing from the list", {{21, 22}, {23}}, {{11, 1001, 4}}},
        {"team pets unknown to the catalogue", {{15}}, {{15, 0, 1}}},
    };
    for (const auto& c : empty) {
        SCOPED_TRACE(c.why);
        visited(c.pets, c.teams);
        window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->getCandidates().empty());
        ASSERT_NE(window->getNoPetLabel(), nullptr);
        EXPECT_EQ(window->getNoPetLabel()->getString(), "TXT_HELP_FEED_NO_PET_TIPS");
        EXPECT_EQ(window->getNoPetLabel()->getColor(), Color3B(102, 102, 102));
        // Without candidates neither the pet row nor the feed button is built, so code that uses
        // them must allow for null. The info and close buttons are still there.
        EXPECT_EQ(window->getFeedButton(), nullptr);
        EXPECT_EQ(window->getPetRow(), nullptr);
        EXPECT_NE(window->getInfoButton(), nullptr);
        EXPECT_NE(window->getCloseButton(), nullptr);
    }
}

TEST_F(HelpFeedTest, AFewPetsDoNotScrollAndAFullRowDoes) {
    // 3 and 12 lie on either side of the rule that the row takes touches for scrolling once it
    // holds more than three cards.
    for (int count : {3, 12}) {
        SCOPED_TRACE(count);
        std::vector<Pet> list;
        std::vector<int> team;
        for (int i = 0; i < count; ++i) {
            // Levels cycle through 1 to 4, below the maximum of 5, and the whole list goes into
            // one team so that each pet becomes a candidate.
            list.push_back({100 + i, 1003, 1 + i % 4});
            team.push_back(100 + i);
        }
        visited(list, {team});
        HelpFeedUI* window = open();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->getPetRow(), nullptr);
        EXPECT_EQ(window->getCandidates().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(window->getPetRow()->isTouchEnabled(), count > 3);
    }
}

TEST_F(HelpFeedTest, RefusalsComeInTheirOrderAndSendNothing) {
    // The first case meets two refusals at once: level 5 of 5 and a help 10 seconds ago, which
    // leaves about 3590 seconds to wait. It expects the evolve text, so the level is checked
    // before the wait. Form 1002 does name an evolve item, but an unknown one, and gets the plain
    // maximum-level text like form 1003, which names none.
    const struct {
        const char* why;
        Pet pet;
        // Runs on the fresh player before the window is opened, so the window sees the changed
        // state from the start.
        std::function<void()> arrange;
        const char* toast;  // null: the shop opens
        Color3B colour;
    } cases[] = {
        {"maximum level with a known evolve item, also waiting", {11, 1001, 5, kNow - 10}, [] {}, "TXT_HELP_FEED_EVOLVE_TIPS",
         kOrange},
        {"maximum level, evolve item unknown", {11, 1002, 5}, [] {}, "TXT_HELP_FEED_MAX_LEVEL_TIPS", kOrange},
        {"maximum level, no evolve item", {11, 1003, 5}, [] {}, "TXT_HELP_FEED_MAX_LEVEL_TIPS", kOrange},
        {"waiting", {11, 1003, 2, kNow - 10}, [] {}, "TXT_HELP_FEED_PET_NO_TIPS", kRed},
        {"limit reached", {11, 1003, 2}, [] { myAccount->getUserCount()->setLDailyfeedpets(2); },
         "TXT_HELP_FEED_RUN_OUT_TIPS", kRed},
        {"no record of the game function",
         {11, 1003, 2},
         [] { myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_HELP_FEED_PET")->getGameFunction()->setUnkey("GONE"); },
         "TXT_HELP_FEED_RUN_OUT_TIPS", kRed},
        {"no VIP setting", {11, 1003, 2}, [] { myAccount->setVip(1); }, "TXT_HELP_FEED_RUN_OUT_TIPS", kRed},
        {"too few coins", {11, 1003, 2}, [] { myAccount->setGcoin(9); }, nullptr, kRed},
    };
    const std::size_t before = server.received(327439).size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        closeAllWindows();
        // Replaces the player of the previous case, so its counter, VIP level or coins do not
        // carry over and trigger a different refusal.
        freshPlayer();
        c.arrange();
        visited({c.pet}, {{11}});
        // Clears the recorded toasts, so the comparison below sees exactly those of this case.
        ClewFont::getInstance()->reset();
        HelpFeedUI* window = open();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->getFeedButton(), nullptr);
        tap(window->getFeedButton());
        // A refused tap must not count as a feed. The counter is above zero just in the case that
        // set it to 2 itself, and the unchanged 100 gems show that no reward was paid.
        EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedpets() > 0, std::string(c.why) == "limit reached");
        EXPECT_EQ(myAccount->getResourceValue(kGems), 100);
        if (c.toast != nullptr) {
            EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
            EXPECT_EQ(lastToastColour(), c.colour);
            continue;
        }
        EXPECT_TRUE(toastTexts().empty());
        // With 9 coins against a price of 10 there is no toast: the shop opens on top while the
        // feed window stays underneath with its price in red.
        auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(std::vector<int>({shop->getMode(), shop->getTab(), shop->getSource()}), std::vector<int>({1005, 0, 0}));
        EXPECT_FALSE(shop->getFlag());
        EXPECT_EQ(window->getFeedButton()->getNumberLabel()->getColor(), kRed);
        // The shop closes with the player still short, then once more after buying.
        for (int coins : {9, 10}) {
            myAccount->setGcoin(coins);
            shop->removeWindowFromParent();
            frames().step();
            EXPECT_EQ(window->getFeedButton()->getNumberLabel()->getColor(), coins < 10 ? kRed : kWhite) << coins;
            if (coins < 10) {
                frames().runFor(0.3);  // past the button's double-click guard
                tap(window->getFeedButton());
                shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getTopWindow());
                ASSERT_NE(shop, nullptr);
            }
        }
    }
    // Checked once after the loop, so it covers the taps of all cases together.
    EXPECT_TRUE(feedsSince(before).empty());
}

TEST_F(HelpFeedTest, AFeedTellsTheServerPaysRewardsAndStartsTheWait) {
    const std::size_t before = server.received(327439).size();
    // Relation 1 instead of the default 2, so the request body shows that the number comes from
    // the caller.
    HelpFeedUI* window = open(1);
    ASSERT_NE(window, nullptr);
    ButtonWithResTopright* button = window->getFeedButton();
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->getContentSize();
    // The middle of the button's upper edge in world coordinates, where the popup has to start. It
    // is measured before the tap.
    const engine::Vec2 top = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    const int now = TimeManager::getInstance()->getCurrentTime();
    // Taps directly instead of through tap(), which would also step a frame: the popup is compared
    // with its starting place before it can move.
    touches.tap(Touches::centreOf(button));
    std::vector<engine::Node*> popups;
    for (engine::Node* n : running()->getChildren()) {
        if (n->getLocalZOrder() == ResAction::kPopupZ) popups.push_back(n);
    }
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getPosition(), top);

    const auto sent = feedsSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The body is the relation, the visited player's uid and the upid of the chosen pet, in that
    // order.
    EXPECT_EQ(sent[0], body({1, kVisited, 11}));
    EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedpets(), 1);
    // 10 coins are taken from 1000 and 5 gems are added to 100.
    EXPECT_EQ(myAccount->getResourceValue(kCoins), 990);
    EXPECT_EQ(myAccount->getResourceValue(kGems), 105);
    const std::vector<int> helps = visitedPet(11)->getHelps();
    ASSERT_EQ(helps.size(), 3u);
    // The visited pet's own record is updated on the client: the helper is now this player and the
    // time is that of the tap, give or take a second.
    EXPECT_EQ(helps[0], kUid);
    EXPECT_NEAR(helps[1], now, 1);
    EXPECT_EQ(helps[2], 1);
    EXPECT_FALSE(window->getReceiveLine()->isVisible());
    EXPECT_TRUE(window->getOkLine()->isVisible());

    // The full wait, counted down by the second.
    EXPECT_EQ(button->getColor(), kGrey);
    ASSERT_TRUE(window->getTimeNode()->isVisible());
    EXPECT_NE(window->getTimeNode()->getChildByTag(HelpFeedUI::kClockTag), nullptr);
    // Read from the window rather than assumed to be 3600, since waiting for the request has
    // already used some time. The later values are compared with this one.
    const int started = window->getRemaining();
    EXPECT_NEAR(started, kWait, 1);
    EXPECT_EQ(waitText(window), UiUtil::timeStringFromSecond(started, 1));
    frames().runFor(1.0);
    EXPECT_EQ(window->getRemaining(), started - 1);
    EXPECT_EQ(waitText(window), UiUtil::timeStringFromSecond(started - 1, 1));

    // A second feed of the same pet is refused while it waits.
    ClewFont::getInstance()->reset();
    // The grey button still takes touches: the refusal comes from the check behind it, not from a
    // disabled button.
    tap(button);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"TXT_HELP_FEED_PET_NO_TIPS"});

    // Another pet is ready; going back to the fed one shows it still waiting, and so does a new window.
    tap(card(window, 1));
    EXPECT_EQ(window->getChosenPet(), visitedPet(12));
    EXPECT_EQ(button->getColor(), kBlue);
    EXPECT_TRUE(window->getReceiveLine()->isVisible());
    EXPECT_FALSE(window->getTimeNode()->isVisible());
    EXPECT_EQ(card(window, 0)->getColor(), kBlue);
    EXPECT_EQ(card(window, 1)->getColor(), kChosen);
    tap(card(window, 0));
    EXPECT_EQ(button->getColor(), kGrey);
    EXPECT_TRUE(window->getTimeNode()->isVisible());
    // The wait survives a new window because it is worked out from the pet's help time, not kept
    // in the window. The old `button` pointer is stale from here on, so the button is fetched
    // again.
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getFeedButton()->getColor(), kGrey);
    EXPECT_GT(window->getRemaining(), kWait - 5);
    // Starting one past the accepted feed, the list must be empty: neither the refused tap nor the
    // card changes sent anything.
    EXPECT_TRUE(feedsSince(before + 1).empty());
}

TEST_F(HelpFeedTest, APetFedByAnyoneShortlyBeforeCountsDownAtOnceAndStaysGreyAtZero) {
    // The help lies 3598 seconds back, which leaves 2 of the 3600. Pet 12 has the lower level, so
    // it is card 1 and serves as the pet to switch to.
    visited({{11, 1003, 2, TimeManager::getInstance()->getCurrentTime() - kWait + 2}, {12, 1003, 1}}, {{11, 12}});
    HelpFeedUI* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->getTimeNode()->isVisible());
    // Opening the window takes time too, so the rest may already have dropped from 2 to 1.
    EXPECT_GT(window->getRemaining(), 0);
    EXPECT_LE(window->getRemaining(), 2);
    EXPECT_EQ(window->getFeedButton()->getColor(), kGrey);
    frames().runFor(3.0);
    EXPECT_EQ(window->getRemaining(), 0);
    // Two more seconds past zero show that the count does not run on into negative numbers.
    frames().runFor(2.0);
    EXPECT_EQ(window->getRemaining(), 0) << "the countdown stopped";
    EXPECT_EQ(window->getFeedButton()->getColor(), kGrey) << "until the pet is chosen again";
    // Choosing a pet works out its state afresh. Going to the other card and back is what turns
    // the button blue once the wait is over.
    tap(card(window, 1));
    tap(card(window, 0));
    EXPECT_EQ(window->getFeedButton()->getColor(), kBlue);
    EXPECT_FALSE(window->getTimeNode()->isVisible());
}

TEST_F(HelpFeedTest, APriceListOfFewerThanFourNumbersGivesNoFeedButton) {
    // readRes() flattens the pairs into price id, price amount, reward id and reward amount.
    EXPECT_EQ(HelpFeedUI::readRes(), (std::vector<int>{kCoins, 10, kGems, 5}));
    // The third text holds four numbers but is no list of strings, so it counts as unreadable
    // rather than as a full price.
    const struct {
        const char* why;
        std::string pay;
    } cases[] = {
        {"two numbers", R"("[\"1002,10\"]")"},
        {"three numbers", R"("[\"1002,10\",\"1001\"]")"},
        {"not a list", R"("1002,10,1001,5")"},
        {"missing", R"(null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Closed before the tables are reloaded; visited() would close the window too, but not
        // until after the reload.
        closeAllWindows();
        writeFeedTables(c.pay);
        visited({{11, 1003, 2}}, {{11}});
        HelpFeedUI* window = open();
        ASSERT_NE(window, nullptr);
        // The price does not affect the candidates: the pet is still offered, while the button and
        // the receive line are left out.
        EXPECT_EQ(upids(window->getCandidates()), std::vector<int>{11});
        EXPECT_EQ(window->getFeedButton(), nullptr);
        EXPECT_EQ(window->getReceiveLine(), nullptr);
        post("GUIDE_FRIEND_FEED_BUTTON");
        EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow()) << "no button, no hand";
    }
}

TEST_F(HelpFeedTest, TheGuideIsToldOfTheWindowAndTheFeedAndItsHandsPointAtFeedAndClose) {
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    // Names the steps the guide is waiting for, before the window opens, because opening already
    // passes the first one.
    engine::test::guide::awaitSteps(*guide, {HelpFeedUI::kEnteredStep, HelpFeedUI::kFedStep, 1070070});
    HelpFeedUI* window = open();
    ASSERT_NE(window, nullptr);
    // open() attaches no close callback, so the test sets it. Step 1070070 is expected after the
    // window has been removed, not earlier.
    window->closeCallBack = &VisitUI::windowClose;
    EXPECT_EQ(engine::test::guide::passedSteps(*guide), std::vector<int>{HelpFeedUI::kEnteredStep});

    post("GUIDE_FRIEND_FEED_BUTTON");
    ButtonWithResTopright* button = window->getFeedButton();
    EXPECT_EQ(button->getButtonType(), 1);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    ASSERT_TRUE(hand->isShowArrow());
    // The hand is a child of the window's content, so its position is in the same coordinates as
    // the button's.
    EXPECT_EQ(hand->getHand()->getParent(), window->getContent());
    // The button's position is its lower left corner, so half its size is added to reach the
    // centre.
    const engine::Vec2 centre =
        button->getPosition() + engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(hand->getHand()->getPositionX(), centre.x);
    // The hand sits above the centre by half of the button's height plus a scaled 120. With a
    // button 40 high and a scaled value of 120 that would be (40 + 120) / 2 = 80.
    EXPECT_FLOAT_EQ(hand->getHand()->getPositionY(),
                    centre.y + (button->getContentSize().height + ScaleFactor::getIphoneIpadValue(120)) / 2);
    EXPECT_EQ(hand->getShield()->getContentSize(), button->getContentSize());

    // The shield has the button's size and the tap still gets through to the button: the feed is
    // counted and the second step passes.
    tap(button);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedpets(), 1);
    EXPECT_EQ(engine::test::guide::passedSteps(*guide),
              (std::vector<int>{HelpFeedUI::kEnteredStep, HelpFeedUI::kFedStep}));

    post("GUIDE_FRIEND_FEED_CLOSE_BUTTON");
    ASSERT_TRUE(hand->isShowArrow());
    EXPECT_EQ(hand->getShield()->getContentSize(), window->getCloseButtonSize());
    window->removeWindowFromParent();
    // Leaves time for the close to finish before the last step is checked.
    frames().runFor(0.5);
    EXPECT_EQ(engine::test::guide::passedSteps(*guide),
              (std::vector<int>{HelpFeedUI::kEnteredStep, HelpFeedUI::kFedStep, 1070070}));
}

}  // namespace
}  // namespace visit_test
