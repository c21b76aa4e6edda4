// The taming window: hearts and rate on the slider, item and heart shortages, refusals, the purchase, paying, giving up, the cards.
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Profile/PetPageView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Model/BuildingManager.h"
#include "Model/EventInfo.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/MenuBg.h"
#include "UI/MyPetsButton.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/battle/BattleFixture.h"
#include "support/guide/GuideSteps.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

namespace battle_test {
namespace {

using engine::test::Touches;

// Must equal the iiid in SetUp's itemInfo table, which names this item "Rope" and prices it at 3.
// The expected texts and purchase totals rest on both values.
constexpr int kRope = 3201;

// The catalogue tables, one building and the account's stock come from SetUp. A test then adjusts
// a species with species(), opens the window with open() and drives it by touch. What the window
// hands over on success lands in tamed.
class PetBattleVictoryTest : public BattleTest {
protected:
    // The order matters: the fixture tables are registered first, then ScDataManager drops its old
    // data and loads them, and the account is filled only after clearModel.
    void SetUp() override {
        BattleTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3201,"itid":3001,"name":"ITEM_ROPE","icon":"icon_rope.png","buyprice":3}]}})");
        // This building, with pets 5, is what gives the account room for a tamed pet. The "No
        // room" case is made by removing it.
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[
            {"buildingid":1501,"btid":2036,"level":1,"pets":5}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2036}]}})");
        // The toasts and labels are compared with these translations, so a changed text here has
        // to be changed in the expectations too.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"ITEM_ROPE":"Rope",
            "TXT_PET_CAN_NOT_TAME":"Cannot tame","TXT_ADVENTURE_NO_POPULATION_TIPS":"No room","PET_NAME_2101":"Ember"}})");
        fixtures().sheet("res/ui/tame.plist",
                         {{PetControlSlider::kThumbFrame, 15, 24}, {"icon_skill_selected.png", 20, 20},
                          {"item_background02_back.png", 20, 20}, {"item_background02_content.png", 20, 20}},
                         engine::Size(128, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/tame.plist");
        // Tables loaded earlier are dropped first, so that the load below picks up the ones
        // registered above.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
        // This singleton outlives a single test, so it is destroyed here and again in TearDown.
        // Otherwise a current event or flag could leak from one test into the next.
        EventInfoManager::destroy();
        // toast() judges by the number of notices shown, so one left over from an earlier test
        // would turn its answer into "several".
        ClewFont::getInstance()->reset();
        account()->getPBuildManager()->createUserBuildById(1, 1501);
        // 100 hearts cover the minimum of 7 that most tests give the species. Tests about a
        // shortage set their own smaller stock.
        account()->setHeart(100);
        account()->setGems(1000);
    }
    // The loop ends only because removing a window also takes it off the WindowManager at once. A
    // window that stayed registered as the top one would keep it running forever.
    void TearDown() override {
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) w->removeFromParent();
        EventInfoManager::destroy();
        BattleTest::TearDown();
    }

    /** Sets the taming values of a fixture species. */
    static void species(int piid, int heartMin, int heartMax, int item = 0, int itemCount = 0, int cannotTame = 0) {
        // A species can have several forms, and forms without pet info are skipped. The loop does
        // not stop at a match, so the last matching form supplies the info that is changed.
        ZQPetInfo* info = nullptr;
        for (ZQPetBreedInfo* form : pets()->getZQPetBreedInfoForPcid(1, true)) {
            if (form->getPetInfo() != nullptr && form->getPetInfo()->getPiid() == piid) info = form->getPetInfo();
        }
        // A fatal assertion in a helper leaves only the helper. The test is marked as failed but
        // carries on, with the taming values unchanged.
        ASSERT_NE(info, nullptr) << piid;
        info->setHeartmin(heartMin);
        info->setHeartmax(heartMax);
        // An item of 0 means that taming costs hearts only.
        info->setTameiiid(item);
        info->setTamevalue(itemCount);
        // The flag works against its name: a non-zero value marks a species that cannot be tamed.
        info->setCantame(cannotTame);
    }
    /** The window over enemies of 1101 (upid 71) and 2101 (upid 72), shown, the callback recorded. */
    PetBattleVictory* open() {
        // Returns nullptr when an enemy or the window cannot be created, so callers assert the
        // result before using it. Call species() first, since the window shows its costs from the
        // moment it opens.
        std::vector<ZQEnemyPetBreedInfo*> list;
        int next = 71;
        for (int piid : {1101, 2101}) {
            // The first round passes 201 and then sets upid 71, the second passes 202 and sets 72.
            // The increment comes after both uses of the number belong to the same enemy, so the
            // pairs stay matched.
            ZQEnemyPetBreedInfo* e = enemy(next + 130, piid, 1);
            if (e == nullptr) return nullptr;
            e->setUpid(next++);
            list.push_back(e);
        }
        PetBattleVictory* w = PetBattleVictory::createVictory(3, list);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(false, false);
        // The tuple order is hearts, piid, upid, and the expectations on tamed rely on it. The
        // lambda refers to the fixture, so the window must not outlive it; TearDown removes the
        // windows still open.
        w->tameCallback = [this](int hearts, int piid, int upid) { tamed.emplace_back(hearts, piid, upid); };
        frames().step();
        return w;
    }
    // The 0.3 seconds let the reaction to the click run before the test looks at the result.
    // Closing and slide-in take longer, so tests add a further second where they depend on those.
    void tap(engine::Node* node) {
        touches.tap(Touches::centreOf(node));
        frames().runFor(0.3);
    }
    /** The texts of the one toast shown, "" without one. */
    static std::string toast() {
        // Exactly one notice is expected. Two or more give "several", which equals none of the
        // expected texts, so a doubled toast fails the comparison instead of passing unnoticed.
        const auto& notices = ClewFont::getInstance()->getShownNotices();
        if (notices.size() != 1) return notices.empty() ? "" : "several";
        std::string out;
        collect(notices.at(0), out);
        return out;
    }
    // Walks the tree depth first, a node's own text before that of its children, and joins the
    // texts without a separator.
    static void collect(const engine::Node* node, std::string& out) {
        if (auto* label = dynamic_cast<const engine::Label*>(node)) out += label->getString();
        for (const engine::Node* child : node->getChildren()) collect(child, out);
    }
    // An item without an entry counts as 0, so an item never owned and one fully used up give the
    // same answer.
    static int held(int iiid) {
        const ZQUserItem* item = account()->getItemManager()->getUserItemForItemVector(iiid);
        return item != nullptr ? item->getValue() : 0;
    }

    std::vector<std::tuple<int, int, int>> tamed;
    Touches touches;
};

// The opening cost is the species' minimum itself, 7. The rate is its share of the maximum: 7 / 30
// = 0.233, shown as 23% and kept as 0.23, which is also the slider's lower limit.
TEST_F(PetBattleVictoryTest, HeartsAndRateFollowTheSliderFromTheMinimumShare) {
    species(1101, 7, 30);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getHeartCost(), 7);
    EXPECT_EQ(w->getRateLabel()->getString(), " 23%");
    EXPECT_FLOAT_EQ(w->getHeartSlider()->getProgress(), 0.23f);
    EXPECT_FLOAT_EQ(w->getHeartSlider()->minPercentage, 0.23f);

    tap(w->getMaxButton());
    EXPECT_EQ(w->getHeartCost(), 30);
    EXPECT_EQ(w->getRateLabel()->getString(), " 100%");

    // The drag goes far past the left end on purpose, so the slider must stop at its lower limit
    // of 0.23 and not at 0. From then on the cost is worked out from the slider position.
    const engine::Vec2 thumb = Touches::centreOf(w->getHeartSlider()->getThumb());
    touches.drag(thumb, thumb - engine::Vec2(5000, 0), 4, frames());
    EXPECT_EQ(w->getHeartCost(), 6) << "trunc(30 x 0.23), below the species' minimum of 7";
    EXPECT_EQ(w->getRateLabel()->getString(), " 23%");
}

// The shortage is the cost minus the hearts owned, and never below 0: with 5 hearts for a cost of
// 7 it is 2, with 9 it is 0. The cost is red exactly in the rows with a shortage.
TEST_F(PetBattleVictoryTest, HeartCostColourAndShortageByTheHeartsOwned) {
    const engine::Color3B red(173, 51, 51), grey(51, 51, 51);
    // In the rows without a positive maximum the cost stays at the minimum of 5, although no share
    // can be worked out and the rate reads 0%.
    struct Case { int min, max, owned, cost, shortage; const char* rate; engine::Color3B colour; const char* why; } cases[] = {
        {7, 30, 5, 7, 2, " 23%", red, "two missing"},
        {7, 30, 0, 7, 7, " 23%", red, "none owned: all missing"},
        {7, 30, 9, 7, 0, " 23%", grey, "enough"},
        {0, 30, 5, 0, 0, " 0%", grey, "no minimum: no rate and no cost"},
        {5, 0, 9, 5, 0, " 0%", grey, "no maximum: no rate instead of a division by it"},
        {5, -4, 9, 5, 0, " 0%", grey, "a negative maximum as well"},
    };
    for (const Case& c : cases) {
        // The rounds share one species entry, so its values and the hearts are set anew before the
        // window opens and reads them.
        species(1101, c.min, c.max);
        account()->setHeart(c.owned);
        PetBattleVictory* w = open();
        ASSERT_NE(w, nullptr) << c.why;
        EXPECT_EQ(w->getHeartCost(), c.cost) << c.why;
        EXPECT_EQ(w->getHeartShortage(), c.shortage) << c.why;
        EXPECT_EQ(w->getHeartCostLabel()->getString(), std::to_string(c.cost)) << c.why;
        EXPECT_EQ(w->getHeartCostLabel()->getColor(), c.colour) << c.why;
        EXPECT_EQ(w->getRateLabel()->getString(), c.rate) << c.why;
        // The old window has to go before the next round, so that two taming windows are not open
        // together.
        w->removeFromParent();
        frames().step();
    }
}

TEST_F(PetBattleVictoryTest, TameItemLineShowsTheItemAndWhatIsMissing) {
    // In the last row the species asks for 2 of item 3999, which the itemInfo table does not
    // contain. The shortage is still 0 and no line is shown, just as for a species without a tame
    // item.
    struct Case { int item, need, owned, shortage; bool line; const char* why; } cases[] = {
        {kRope, 2, 1, 1, true, "one missing"},
        {kRope, 2, 3, 0, true, "enough"},
        {0, 0, 0, 0, false, "no tame item: hearts only"},
        {3999, 2, 0, 0, false, "an item the catalogue lacks counts as none"},
    };
    for (const Case& c : cases) {
        species(1101, 7, 30, c.item, c.need);
        // Clears the ropes left by the round before; the amount to remove is passed as a negative
        // number. Without this the second row would start with 1 rope and end with 4 instead of 3.
        account()->getItemManager()->removeUserItem(kRope, -held(kRope));
        if (c.owned > 0) account()->getItemManager()->addUserItem(kRope, c.owned);
        PetBattleVictory* w = open();
        ASSERT_NE(w, nullptr) << c.why;
        EXPECT_EQ(w->getItemShortage(), c.shortage) << c.why;
        EXPECT_EQ(w->getTameItemLabel()->getString(), c.line ? "Rope" : "") << c.why;
        // Without an item the name label still exists and is empty, while the cost label is not
        // created at all. Code that reads the cost label therefore has to check for null.
        EXPECT_EQ(w->getTameItemCostLabel() != nullptr, c.line) << c.why;
        if (c.line && w->getTameItemCostLabel() != nullptr) {
            // Tag 10 marks the amount inside the cost label. Its colour follows the same red and
            // grey rule as the heart cost.
            engine::Node* amount = w->getTameItemCostLabel()->getChildByTag(10);
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getColor(), c.shortage > 0 ? engine::Color3B(173, 51, 51) : engine::Color3B(51, 51, 51))
                << c.why;
        }
        w->removeFromParent();
        frames().step();
    }
}

TEST_F(PetBattleVictoryTest, UntameableSpeciesAndNoRoomAreRefusedWithAToast) {
    // The final 1 makes the species untameable. Hearts and room are sufficient here, so the
    // refusal can only come from that flag.
    species(1101, 7, 30, 0, 0, 1);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->getCannotTameLabel()->isVisible());
    EXPECT_FALSE(w->getTameContent()->isVisible());
    EXPECT_TRUE(w->getTameButton()->getIsGrayTouch()) << "greyed but clickable";
    tap(w->getTameButton());
    EXPECT_EQ(toast(), "Cannot tame");
    EXPECT_TRUE(tamed.empty());
    EXPECT_NE(w->getParent(), nullptr);
    w->removeFromParent();
    frames().step();

    // The first toast is cleared so that toast() sees only the one from the second refusal.
    ClewFont::getInstance()->reset();
    // The species is tameable again, which leaves the missing room as the only reason to refuse.
    species(1101, 7, 30);
    for (ZQUserBuilding* b : account()->getPBuildManager()->getAllUserBuilds()) {
        account()->getPBuildManager()->removeBuildingByBdid(b->getBdid());
        b->release();  // handed over by the removal
    }
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->getTameButton()->getIsGrayTouch()) << "no room is greyed from the start";
    EXPECT_TRUE(w->getTameContent()->isVisible());
    tap(w->getTameButton());
    EXPECT_EQ(toast(), "No room");
    EXPECT_TRUE(tamed.empty());
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(PetBattleVictory::kBuyName), nullptr);
}

TEST_F(PetBattleVictoryTest, PayingRemovesTheCostsAndHandsTheChoiceOverOnce) {
    species(1101, 7, 30, kRope, 2);
    account()->getItemManager()->addUserItem(kRope, 5);
    account()->setHeart(10);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    // Paying closes the window. The extra reference keeps the object valid for the calls and the
    // parent check that follow, until the release at the end.
    w->retain();
    tap(w->getTameButton());
    EXPECT_EQ(tamed, (std::vector<std::tuple<int, int, int>>{{7, 1101, 71}}));
    EXPECT_EQ(held(kRope), 3);
    EXPECT_EQ(account()->getHeart(), 3);
    // The window is still closing at this point. Both ways to pay, the button handler and
    // deductRes itself, are tried again, and tamed must keep its single entry.
    w->tameButtonTouch(w->getTameButton(), TouchReleased);
    w->deductRes();
    EXPECT_EQ(tamed.size(), 1u) << "a closing window pays no more";
    frames().runFor(1);
    EXPECT_EQ(w->getParent(), nullptr);
    w->release();
}

TEST_F(PetBattleVictoryTest, AShortageOpensThePurchaseOfExactlyWhatIsMissingWhichThenPays) {
    // Two ropes are needed and one is held, so 1 is missing; 7 hearts are needed and 5 are held,
    // so 2 are missing. These are the counts the dialog must offer.
    species(1101, 7, 30, kRope, 2);
    account()->getItemManager()->addUserItem(kRope, 1);
    account()->setHeart(5);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    tap(w->getTameButton());
    EXPECT_TRUE(tamed.empty()) << "nothing paid before the purchase";
    auto* buy = dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getWindowByName(PetBattleVictory::kBuyName));
    ASSERT_NE(buy, nullptr);
    // Ids and counts are parallel lists, the tame item first and then the hearts under id 1004.
    EXPECT_EQ(buy->getIds(), (std::vector<int>{kRope, 1004}));
    EXPECT_EQ(buy->getCounts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(buy->getNoti(), "closeFight");
    EXPECT_EQ(buy->getTotalPrice(), 3 + 1) << "one rope at 3, two hearts at a quarter gem each rounded up";

    // The dialog ignores clicks while it slides in, so the purchase is pressed only once it has
    // come to rest.
    frames().runFor(1);
    tap(buy->getLeftButton());
    // The purchase itself leads on to the payment: the tame button is not pressed a second time.
    EXPECT_EQ(tamed, (std::vector<std::tuple<int, int, int>>{{7, 1101, 71}}));
    EXPECT_EQ(held(kRope), 0) << "1 held + 1 bought - 2 paid";
    EXPECT_EQ(account()->getHeart(), 0) << "5 held + 2 bought - 7 paid";
    EXPECT_EQ(account()->getGems(), 1000 - 4);
}

TEST_F(PetBattleVictoryTest, APurchaseWithTooFewGemsBuysNothingAndDoesNotPay) {
    species(1101, 7, 30);
    account()->setHeart(0);
    // Seven hearts at a quarter gem come to 1.75, rounded up to 2, so a single gem falls just
    // short.
    account()->setGems(1);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    tap(w->getTameButton());
    auto* buy = dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getWindowByName(PetBattleVictory::kBuyName));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getIds(), std::vector<int>{1004}) << "no tame item: hearts only";
    EXPECT_EQ(buy->getCounts(), std::vector<int>{7});
    frames().runFor(1);
    // The dialog closes even when the purchase fails, so a reference is held to ask for its parent
    // afterwards.
    buy->retain();
    tap(buy->getLeftButton());
    EXPECT_TRUE(tamed.empty());
    EXPECT_EQ(account()->getHeart(), 0);
    EXPECT_EQ(account()->getGems(), 1);
    frames().runFor(1);
    EXPECT_EQ(buy->getParent(), nullptr) << "the dialog closes";
    buy->release();
    EXPECT_NE(w->getParent(), nullptr) << "the taming window stays";
}

TEST_F(PetBattleVictoryTest, GivingUpRemovesTheBattleAndLetsTheAdventureGoOn) {
    adventureMusic();
    species(1101, 7, 30);
    // The fight layer sits inside a holder because giving up takes the layer's parent out of the
    // scene, not just the layer. The FightManager has to know the layer before that.
    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder);
    FightLayer* layer = FightLayer::create();
    holder->addChild(layer);
    FightManager::getInstance()->setFightScene(layer);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    // Leaving the scene could free the holder, so it is retained until its parent has been
    // checked.
    holder->retain();
    tap(w->getGiveUpButton());
    EXPECT_EQ(holder->getParent(), nullptr);
    holder->release();
    EXPECT_EQ(adventureResumes(), 1);
    EXPECT_TRUE(tamed.empty());
    frames().runFor(1);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

TEST_F(PetBattleVictoryTest, TheSelectedCardIsOrangeWithItsFrameAndTheOthersBlue) {
    species(1101, 7, 30);
    species(2101, 2, 10);
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    const engine::Color3B orange(242, 146, 41), blue(90, 170, 197);
    // Colour and frame must agree. A card with only one of the two signs of selection gives
    // "mixed" and a missing card "none", so a half-done change of selection fails with a telling
    // word.
    auto drawn = [&](int index) {
        MyPetsButton* card = w->cardAt(index);
        if (card == nullptr) return std::string("none");
        const bool frame = card->getSelectionFrame() != nullptr && card->getSelectionFrame()->isVisible();
        if (card->getColor() == orange && frame) return std::string("selected");
        if (card->getColor() == blue && !frame) return std::string("normal");
        return std::string("mixed");
    };
    EXPECT_EQ(w->getSelectedIndex(), 0);
    EXPECT_EQ(drawn(0), "selected");
    EXPECT_EQ(drawn(1), "normal");

    tap(w->cardAt(1));
    EXPECT_EQ(w->getSelectedIndex(), 1);
    EXPECT_EQ(drawn(0), "normal");
    EXPECT_EQ(drawn(1), "selected");
    EXPECT_EQ(w->getSelectedPiid(), 2101);
    // The second species was set to 2 and 10 hearts, so the cost drops from 7 to 2 and the rate is
    // 2 / 10 = 20%.
    EXPECT_EQ(w->getHeartCost(), 2) << "the section follows the selection";
    EXPECT_EQ(w->getRateLabel()->getString(), " 20%");
    ASSERT_NE(w->getTameInfoPanel(), nullptr);
    EXPECT_TRUE(w->getTameInfoPanel()->isVisible()) << "a tameable species shows what taming gives";

    // This touch goes out without running frames afterwards, so the panel has to be hidden by the
    // touch itself and not by a later update.
    touches.tap(Touches::centreOf(w->getConditionLabel()));
    EXPECT_FALSE(w->getTameInfoPanel()->isVisible()) << "a touch outside the panel hides it";

    tap(w->cardAt(1));
    EXPECT_EQ(drawn(1), "selected") << "the selected card again changes only the panel";
    EXPECT_TRUE(w->getTameInfoPanel()->isVisible());
    EXPECT_EQ(w->getHeartCost(), 2);
}

TEST_F(PetBattleVictoryTest, TheInfoCardOpensTheSpeciesPagerAtItsNumberWithoutMapSearch) {
    species(1101, 7, 30);
    // The number is set on the forms of species 1101, because the info card takes its tag from it
    // and the pager its starting position.
    for (ZQPetBreedInfo* form : pets()->getZQPetBreedInfoForPcid(1, true)) {
        if (form->getPetInfo()->getPiid() == 1101) form->getPetInfo()->setPetno(2);
    }
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    // Card 0 is already selected on opening. Going to the other card and back makes the panel
    // appear for it through a real change of selection.
    tap(w->cardAt(1));
    tap(w->cardAt(0));
    ASSERT_TRUE(w->getTameInfoPanel()->isVisible());
    EXPECT_EQ(w->getTameInfoCard()->getTag(), 2) << "the first form's number";
    tap(w->getTameInfoCard());
    auto* pager = dynamic_cast<PetPageView*>(WindowManager::getInstance()->getWindowByName(PetPageView::kName));
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getForms().size(), pets()->getZQPetBreedInfoForPcid(1, true).size());
    // Numbers count from 1 and pager positions from 0, so number 2 opens index 1.
    EXPECT_EQ(pager->getCurrentIndex(), 1);
    EXPECT_FALSE(pager->getPetInfoWindowObjectVisible());

    const std::vector<ZQPetBreedInfo*> forms = pets()->getZQPetBreedInfoForPcid(1, true);
    const int last = static_cast<int>(forms.size()) - 1;
    // Positions are clamped to the list. 0 and -3 are below the first number and give index 0;
    // last + 2 is one past the final number, which is last + 1, and gives index last, as does last
    // + 50.
    for (auto [position, index] : {std::pair{0, 0}, std::pair{-3, 0}, std::pair{last + 2, last}, std::pair{last + 50, last}}) {
        PetPageView* clamped = PetPageView::createPage(forms, position);
        ASSERT_NE(clamped, nullptr) << position;
        EXPECT_EQ(clamped->getCurrentIndex(), index) << position;
    }
    EXPECT_EQ(PetPageView::createPage({}, 1), nullptr);
}

TEST_F(PetBattleVictoryTest, TutorialReportsItsStepsAndPointsAtTheCardTheMaxAndTheTameButtons) {
    species(1101, 7, 30);
    species(2101, 2, 10);
    // The species gets a text key as its name, so that the expected "Ember" proves the name was
    // translated before it reached the tutorial.
    for (ZQPetBreedInfo* form : pets()->getZQPetBreedInfoForPcid(1, true)) {
        if (form->getPetInfo()->getPiid() == 2101) form->getPetInfo()->setName("PET_NAME_2101");
    }
    account()->setState(9);
    account()->setNewuser(10, false, false);
    NoviceScriptManager* novice = account()->getPNoviceScriptManager();
    // The script waits for two steps in this order: opening the window passes the first, and
    // choosing the second card passes the other.
    engine::test::guide::awaitSteps(*novice, {101053, 101070});
    PetBattleVictory* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), std::vector<int>{101053}) << "entering the scene";
    EXPECT_EQ(novice->getPetName(), "Ember") << "the second enemy's species";
    EXPECT_EQ(w->getMaxButton()->getButtonType(), 101080);
    tap(w->cardAt(1));
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101053, 101070}))
        << "the card's own step id 0 moves nothing";
    EXPECT_FALSE(w->getTameInfoPanel()->isVisible()) << "no info panel in the tutorial";

    // The table is built after the second card was tapped, and it holds live nodes of the window,
    // so the window must stay open through the loop.
    struct Case { const char* notification; engine::Node* target; } cases[] = {
        {PetBattleVictory::kChooseArrowNotification, w->cardAt(1)},
        {PetBattleVictory::kMaxArrowNotification, w->getMaxButton()},
        {PetBattleVictory::kDocileArrowNotification, w->getTameButton()},
    };
    for (const Case& c : cases) {
        // The arrow is one shared object. Dismissing it first makes sure that a visible arrow
        // comes from this notification and not from the round before.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        engine::NotificationCenter::getInstance()->postNotification(c.notification);
        ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow()) << c.notification;
        // The hand's position is relative to its parent, so it is converted to world coordinates
        // before it is compared with the target's centre.
        const engine::Vec2 hand = ArrowsSprite::getInstance()->getHand()->getParent()->convertToWorldSpace(
            ArrowsSprite::getInstance()->getHand()->getPosition());
        const engine::Vec2 target = Touches::centreOf(c.target);
        EXPECT_NEAR(hand.x, target.x, 0.01) << c.notification;
        // The hand stands 120 above the target's upper edge: a target 40 high at scale 1 puts it
        // 20 + 120 = 140 above the centre.
        EXPECT_NEAR(hand.y, target.y + c.target->getContentSize().height * c.target->getScaleY() / 2 + 120, 0.01)
            << c.notification;
    }
}

TEST_F(PetBattleVictoryTest, LeavingAfterAPeopleMeetFightSetsTheAdventureFlag) {
    species(1101, 7, 30);
    struct Case { const char* key; int isVF; } cases[] = {{"ADVENTURE_BATTLE_PEOPLE_MEET", 1}, {"ADVENTURE_BATTLE_MONSTER", 5}};
    for (const Case& c : cases) {
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        event->setEventUnkey(c.key);
        EventInfoManager::getInstance()->setCurrentEvent(event);
        // Starts at 5, a value that differs from the 1 set for a people-meet event, so the monster
        // row can show that the flag was left alone.
        EventInfoManager::getInstance()->setIsVF(5);
        PetBattleVictory* w = open();
        ASSERT_NE(w, nullptr);
        w->removeFromParent();
        // Checked before another frame runs, so the flag has to be set while the window is being
        // removed.
        EXPECT_EQ(EventInfoManager::getInstance()->getIsVF(), c.isVF) << c.key;
        frames().step();
    }
}

struct CardLog : MyPetsButtonDelegate {
    void SavetagCallback(MyPetsButton* card) override { pressed.push_back(card); }
    std::vector<MyPetsButton*> pressed;
};

TEST_F(PetBattleVictoryTest, APetCardTellsItsDelegateOfAClickInsideOnly) {
    MyPetsButton* card = MyPetsButton::creareButton("pet_icon_11.png", 1, 0);
    ASSERT_NE(card, nullptr);
    CardLog log;
    card->delegate = &log;
    card->setPosition(300, 300);
    scene()->addChild(card);
    frames().step();
    const engine::Vec2 centre = Touches::centreOf(card);
    const int id = touches.down(centre);
    // The release lies two card widths right of the centre, one and a half widths beyond the edge.
    // The press began inside, so this shows that the place of the release decides.
    touches.up(id, centre + engine::Vec2(card->getContentSize().width * 2, 0));
    frames().runFor(0.3);
    EXPECT_TRUE(log.pressed.empty()) << "released outside";
    tap(card);
    EXPECT_EQ(log.pressed, std::vector<MyPetsButton*>{card});
}

struct PurchaseLog : DialogDelegate {
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override { ++clicks; }
    void GemsBuyBtnClick(CommonDialog* dialog) override {
        bought.push_back(dialog);
        // The hearts are read at the moment of the call, which shows whether the bought ones had
        // already been credited. A value of -1 means the delegate was never told.
        heartsSeen = myAccount->getHeart();
    }
    std::vector<CommonDialog*> bought;
    int clicks = 0;
    int heartsSeen = -1;
};

TEST_F(PetBattleVictoryTest, BuyDialogTellsItsDelegateOnceThePurchaseIsApplied) {
    struct Case { int gems; bool buys; const char* why; } cases[] = {
        {1000, true, "enough gems"},
        {1, false, "too few: nothing bought, nobody told"},
    };
    for (const Case& c : cases) {
        account()->setHeart(0);
        account()->setGems(c.gems);
        // A fresh log for each round keeps the counts apart. The dialog is closed and released
        // before the log goes out of scope.
        PurchaseLog log;
        BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(1004, 8);
        ASSERT_NE(buy, nullptr) << c.why;
        EXPECT_EQ(buy->getTotalPrice(), 2) << c.why;
        buy->delegate = &log;
        buy->addAtSceneCenter(true, true);
        buy->retain();
        // Called directly before a frame has run, so the dialog is still sliding in and must
        // ignore the click. The same button works after the second that follows.
        buy->btnCallBackFunction(buy->getLeftButton(), TouchReleased);
        EXPECT_TRUE(log.bought.empty()) << "not during the slide-in: " << c.why;
        frames().runFor(1);
        tap(buy->getLeftButton());
        EXPECT_EQ(log.bought, c.buys ? std::vector<CommonDialog*>{buy} : std::vector<CommonDialog*>{}) << c.why;
        EXPECT_EQ(log.clicks, 0) << "a purchase is no plain click: " << c.why;
        EXPECT_EQ(log.heartsSeen, c.buys ? 8 : -1) << "the bought hearts are there when the delegate hears";
        EXPECT_EQ(account()->getHeart(), c.buys ? 8 : 0) << c.why;
        EXPECT_EQ(account()->getGems(), c.buys ? c.gems - 2 : c.gems) << c.why;
        frames().runFor(1);
        EXPECT_EQ(buy->getParent(), nullptr) << c.why;
        buy->release();
    }
    // Ids and counts are matched by position, so creation is refused with nullptr for empty lists
    // as well as for lists that do not pair up.
    EXPECT_EQ(BuyResourceLayer::createBuyResourceLayer(std::vector<int>{}, std::vector<int>{}), nullptr);
    EXPECT_EQ(BuyResourceLayer::createBuyResourceLayer(std::vector<int>{1004, 1003}, std::vector<int>{1}), nullptr) << "lists of unequal length";
}

}  // namespace
}  // namespace battle_test
