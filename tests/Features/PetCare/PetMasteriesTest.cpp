// Tests of the masteries page and the learn window on a fixture pet and catalogue, with the requests read at the
// fake game server: the listed grades, the slot and list states, equipping with its flight, unloading, the slot
// unlocks, the tooltip texts, and learning with and without the shortfall purchase.
#include "Features/PetCare/PetMyPetLearn.h"
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypetSkill.h"
#include "Features/PetCare/PetMypetTableView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/ItemManager.h"
#include "Model/ZQPetCatalogue.h"
#include "PetCareFixture.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/LabelEx.h"
#include "UI/UiUtilGame.h"
#include "engine/scene/Director.h"
#include "support/guide/GuideSteps.h"

namespace {

using pet_care_test::PetCareTest;

// This and kFoodId repeat the learniiid and paymode that kCatalogue spells out inside its text, so
// a change has to be made in both places.
constexpr int kItem = 3100;
constexpr int kFoodId = 1003;

/**
 * Grade 0: 11 (damage 2.5 %), 12 (health 15 %, level 5), 13 (level 40, past every ceiling); grade 1: 21, 22 (cool-down
 * 1.5 s only); grade 2: only 31, too short to hold its own entry. Each costs one item 3100 and 10 food.
 */
constexpr const char* kCatalogue =
    R"({"pmid":11,"star":0,"learnlevel":1,"learniiid":3100,"learnvalue":1,"paymode":1003,"price":10,"damage":250,"icon":"icon_skill_selected.png"},
       {"pmid":12,"star":0,"learnlevel":5,"learniiid":3100,"learnvalue":1,"paymode":1003,"price":10,"health":1550},
       {"pmid":13,"star":0,"learnlevel":40,"learniiid":3100,"learnvalue":1,"paymode":1003,"price":10},
       {"pmid":21,"star":1,"learnlevel":1,"learniiid":3100,"learnvalue":2,"paymode":1003,"price":10},
       {"pmid":22,"star":1,"learnlevel":1,"learniiid":3100,"learnvalue":1,"paymode":1003,"price":10,"skillcd":1500},
       {"pmid":31,"star":2,"learnlevel":1,"learniiid":3100,"learnvalue":1,"paymode":1003,"price":10})";

// Opens the masteries page on a connected account and compares what it shows with what it sends.
// Request 326663 learns (pet, mastery), 326664 equips (pet, mastery, slot), 326665 unloads (pet,
// slot) and 326666 opens a slot for gems (pet, price), with slots counted from 1 in the bodies but
// from 0 in getSlots(). Stored slots hold -1 for locked, 0 for open and empty, or the pmid of the
// equipped mastery.
class PetMasteriesTest : public PetCareTest {
protected:
    void SetUp() override {
        PetCareTest::SetUp();
        rows("petsBreed.sc", "petsBreed",
             R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"slot1value":10,"slot2value":20,"slot3value":30,
                 "slot4value":40},{"pbid":20,"pcid":2,"pfid":100,"pcdid":200,"cdlevel":1},
                {"pbid":30,"pcid":3,"pfid":100,"pcdid":200,"cdlevel":1})");
        rows("petsMastery.sc", "petsMastery", kCatalogue);
        // Names mastery 11 as the tutorial's mastery, which the learn window makes free at guide
        // stage 111.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_MUSIC_IOS_PATH":"res/music/",
            "GLOBAL_NEWUSER_LEARN_MASTERY_ID":"11"}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_BASE_DAMAGE":"Damage",
            "TXT_BASE_HEALTH":"Health","TXT_ATTACK_SPEED":"Speed","TXT_SKILL_COOLDOWN":"Cool-down",
            "TXT_BASE_TIME_SECONDS1":"s","TXT_MASTERY_SLOTS_UNLOCK_LEVEL":"Opens at <$1>"}})");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixtures().sheet(
            "res/ui/masteries.plist", {{UiUtilGame::getResourceIconForId(kFoodId), 16, 16}, {"icon_gems.png", 16, 16},
                                       {"button_style_revtrape_left.png", 10, 47},
                                       {"button_style_revtrape_center.png", 10, 47},
                                       {"button_style_revtrape_right.png", 10, 47}},
            engine::Size(128, 64)));
        // Room for the learn window's button below its close button.
        std::string sizes;
        // Both window presets get the same sizes. The comma is written before the second entry
        // alone, which keeps the joined text valid JSON.
        for (const char* preset : {"bigNormalWindow", "smallNormalWindow"}) {
            sizes += std::string(sizes.empty() ? "" : ",") + "\"" + preset + R"(":{"spriteBGSize":"900,600",
                "contentBGSize":"860,560","color":"10,20,30,255","contentBGMeterial":"","titleSize":"400,50",
                "titlePosY":"5","titleBGFrameName":"","titleBGShadowName":"","titleMeterialName":"",
                "closeButtonSize":"60,54","closeButtonPosition":"10,20","spriteBGFrameName":""})";
        }
        fixtures().json("res/conf/windowSizeConf.sc", R"({"s_windowSizeConf":{)" + sizes + "}}");
        // Both loads follow the last fixture file, and the account is made after them.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        freshAccount();
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        ClewFont::getInstance()->reset();
        connect();
    }
    // Builds the page and steps one frame so that it is laid out. It hides the base fixture's
    // page(), which opens the detail page. A fatal assertion cannot be used in a function that
    // returns a value, so a failure is recorded, null is returned and the caller has to check.
    PetMypetSkill* page(ZQMyPetBreedInfo* pet) {
        PetMypetSkill* p = PetMypetSkill::createPetMypetSkill(pet);
        EXPECT_NE(p, nullptr);
        if (p != nullptr) p->addAtSceneCenter(false, false);
        frames().step();
        return p;
    }
    static ZQPetsMastery* mastery(int pmid) { return pets().getPetsMasteryForPmid(pmid); }
    // Lists the slots' lock states from left to right: 0 is locked, 1 open and empty, 3 filled.
    static std::vector<int> slotStates(const PetMypetSkill* p) {
        std::vector<int> out;
        for (const EquipButton* slot : p->getSlots()) out.push_back(slot->getLockState());
        return out;
    }
    static BaseWindow* top() { return WindowManager::getInstance()->getTopWindow(); }
};

TEST_F(PetMasteriesTest, CeilingAndShownGrades) {
    struct Case {
        const char* why;
        int next;  // the species' next form
        int nextTop;
        std::vector<std::vector<int>> shown;
    } cases[] = {
        {"no next form: its own top", 0, 0, {{11, 12}, {21, 22}}},
        {"the last form's top", 1002, 45, {{11, 12, 13}, {21, 22}}},
    };
    for (const Case& c : cases) {
        pets().getZQPetInfo(1001)->setNextpiid(c.next);
        // With a top of 45, mastery 13 of level 40 comes within reach and joins grade 0. Under the
        // pet's own top it is left out.
        if (c.nextTop > 0) pets().getZQPetInfo(1002)->setMaxlevel(c.nextTop);
        ZQMyPetBreedInfo* pet = own(7, 1001);
        EXPECT_EQ(PetMypetSkill::ceilingLevel(pet), c.nextTop > 0 ? c.nextTop : kMaxLevel) << c.why;
        std::vector<std::vector<int>> shown;
        // A grade is read through the entry at its own index, so grade 1 needs at least two
        // masteries and grade 2 three. Mastery 31 stands alone in grade 2 and never appears.
        for (const auto& grade : PetMypetSkill::shownGrades(pet)) {
            shown.emplace_back();
            for (const ZQPetsMastery* m : grade) shown.back().push_back(m->getPmid());
        }
        EXPECT_EQ(shown, c.shown) << c.why << ": grade 2 is too short to be read";
    }
    // A loop of next forms stops after ten steps.
    pets().getZQPetInfo(1001)->setNextpiid(1002);
    // Ten steps back and forth between the two forms end on 1001 again, so its own top is
    // expected. Form 1002 still has the 45 from the case above, which would show if the walk ended
    // there.
    pets().getZQPetInfo(1002)->setNextpiid(1001);
    EXPECT_EQ(PetMypetSkill::ceilingLevel(own(8, 1001)), kMaxLevel);
}

TEST_F(PetMasteriesTest, TooltipTexts) {
    // Damage, health and attack wait are stored in hundredths of a percent, and the cool-down in
    // milliseconds. Damage 250 gives 2.5 % with the trailing zero dropped, health 1599 gives 15 %
    // because its decimals are cut and not rounded, and a cool-down of 250 gives 0.25 s. The parts
    // are joined by commas and values that are absent are left out.
    struct Case {
        std::string row;
        const char* shown;
    } cases[] = {
        {R"("damage":1234)", "Damage +12.34%"},
        {R"("health":1599)", "Health +15%"},
        {R"("damage":250,"health":1000,"attackwait":50)", "Damage +2.5%, Health +10%, Speed +0.5%"},
        {R"("skillcd":1500)", "Cool-down -1.5s"},
        {R"("health":100,"skillcd":250)", "Health +1%, Cool-down -0.25s"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The comma is added just for a case with values. The empty case leaves a mastery with no
        // effect, whose text must be empty.
        rows("petsMastery.sc", "petsMastery", R"({"pmid":50,"star":0)" + (c.row.empty() ? "" : "," + c.row) + "}");
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        EXPECT_EQ(PetMypetSkill::masteryTips(mastery(50)), c.shown) << c.row;
    }
}

TEST_F(PetMasteriesTest, RowsSlotsAndListStates) {
    ZQMyPetBreedInfo* pet = own(7, 1001, 3);
    // The stored values map to the states checked below: 0 becomes 1 (open), -1 becomes 0 (locked)
    // and the pmid 11 becomes 3 (filled).
    pet->setMasteryslots({0, -1, 11, -1, -1});
    pet->setLearnmasteryVector({mastery(11), mastery(21)});
    // The four items appear as "X4" on the masteries not learnt yet, 12 and 22. The learnt ones,
    // 11 and 21, show no count.
    myAccount->getItemManager()->addUserItem(kItem, 4, false);
    PetMypetSkill* p = page(pet);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTag(), PetMypetSkill::kTag);
    EXPECT_EQ(p->getValueLabel(PetMypetSkill::kLevelRow)->getString(), "Lv.3");
    EXPECT_TRUE(p->getBonusLabel(PetMypetSkill::kDamageRow)->isVisible()) << "mastery 11 is equipped";
    EXPECT_FALSE(p->getBonusLabel(PetMypetSkill::kHealthRow)->isVisible());
    EXPECT_EQ(slotStates(p), (std::vector<int>{1, 0, 3, 0, 0})) << "slot 2 stays locked below level 10";
    // List states: 6 is equipped, 2 learnt but not equipped, 4 learnable now, and 5 above the
    // pet's level, as mastery 12 needs level 5 and the pet has 3.
    const struct {
        int pmid;
        int state;
        std::string count;
    } list[] = {{11, 6, ""}, {12, 5, "X4"}, {21, 2, ""}, {22, 4, "X4"}};
    for (const auto& l : list) {
        const EquipButton* b = p->getListButton(l.pmid);
        ASSERT_NE(b, nullptr) << l.pmid;
        EXPECT_EQ(b->getLockState(), l.state) << l.pmid;
        // A button without a caption counts as an empty text, so the learnt masteries need no
        // separate branch.
        EXPECT_EQ(b->getCaption() != nullptr ? b->getCaption()->getString() : "", l.count) << l.pmid;
    }
    // Mastery 13 lies above the ceiling and 31 is in a grade too short to be read, so neither gets
    // a button.
    EXPECT_EQ(p->getListButton(13), nullptr);
    EXPECT_EQ(p->getListButton(31), nullptr);
    ASSERT_EQ(p->getGradeCounts().size(), 2u);
    // Learnt masteries over listed ones. Grade 0 counts 11 out of 11 and 12, and leaves 13 out of
    // the total because it has no button.
    EXPECT_EQ(p->getGradeCounts()[0]->getString(), "1/2");
    EXPECT_EQ(p->getGradeCounts()[1]->getString(), "1/2");

    // The tutorial cue without its mastery leaves the list draggable.
    post("GUIDE_ARROW_PET_TALENT_BUTTON");
    EXPECT_TRUE(p->getList()->getIsMove());
}

TEST_F(PetMasteriesTest, EquipFliesIntoTheFirstFreeSlotAndUnloadingEmptiesIt) {
    // At the opening level with slot 2 still stored locked: the page opens it, so the equip there is kept.
    ZQMyPetBreedInfo* pet = own(7, 1001, 10);
    pet->setMasteryslots({21, -1, -1});
    pet->setLearnmasteryVector({mastery(11), mastery(21), mastery(22)});
    PetMypets* window = openMyPets(7);  // the detail page beneath hears of every change
    ASSERT_NE(window, nullptr);
    const PetMypetInfo* detail = window->getGrid()->getDetailPage();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->getDamageBonusLabel()->isVisible());
    PetMypetSkill* p = page(pet);
    ASSERT_NE(p, nullptr);
    // The second slot is stored as -1 but shown open, since the pet has reached level 10. The
    // third stays locked, as it opens for gems and not by level.
    EXPECT_EQ(slotStates(p), (std::vector<int>{3, 1, 0}));
    EquipButton* eleven = p->getListButton(11);
    ASSERT_NE(eleven, nullptr);
    p->allSkill(eleven);
    EXPECT_EQ(eleven->getLockState(), 6) << "at once";
    EXPECT_TRUE(detail->getDamageBonusLabel()->isVisible());
    EXPECT_FALSE(eleven->isEnabled()) << "until the flight ends";
    // Waiting for this request steps the frames, and the flight lands meanwhile. The checks above
    // it see the button during the flight, those below see the slot filled. The 2 in the body is
    // the second slot, getSlots()[1].
    EXPECT_EQ(bodiesAt(server, 326664, 1), std::vector<std::vector<uint8_t>>{body({7, 11, 2})});
    EXPECT_EQ(pet->getMasteryslots(), (std::vector<int>{21, 11, -1}));
    EXPECT_TRUE(eleven->isEnabled());
    EXPECT_EQ(p->getSlots()[1]->getLockState(), 3);
    EXPECT_EQ(p->getSlots()[1]->getPmid(), 11);
    EXPECT_NE(p->getSlots()[1]->getPicture(), nullptr);

    // No open slot left: nothing happens and the button works again at once.
    EquipButton* twentyTwo = p->getListButton(22);
    // Mastery 22 is learnt, but the slots now hold 21, 11 and a locked one. The button keeps state
    // 2 and must not stay disabled, since no flight will come to enable it again.
    p->allSkill(twentyTwo);
    EXPECT_EQ(twentyTwo->getLockState(), 2);
    EXPECT_TRUE(twentyTwo->isEnabled());

    // Unloading from the list finds the slot that holds it; from a slot, that slot.
    p->allSkill(eleven);
    p->eqiueSkill(p->getSlots()[0]);
    // The first body comes from the list button, where the page had to find mastery 11 in slot 2.
    // The second comes from tapping slot 1 itself.
    EXPECT_EQ(bodiesAt(server, 326665, 2), (std::vector<std::vector<uint8_t>>{body({7, 2}), body({7, 1})}));
    // Unloading stores 0, so the slot stays open for another mastery. The locked third slot keeps
    // its -1.
    EXPECT_EQ(pet->getMasteryslots(), (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(slotStates(p), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(eleven->getLockState(), 2);
    EXPECT_EQ(p->getListButton(21)->getLockState(), 2);
    EXPECT_FALSE(p->getBonusLabel(PetMypetSkill::kDamageRow)->isVisible());
    // Slot 2 was opened by level, so no paid opening may have been sent for it.
    EXPECT_TRUE(server.received(326666).empty());
    // A few more frames give a late request time to arrive. The single equip of mastery 11 must
    // remain the only one, which shows that the attempt with 22 sent nothing.
    frames().runFor(0.3);
    EXPECT_EQ(server.received(326664).size(), 1u);
}

TEST_F(PetMasteriesTest, LockedSlotsOpenByLevelOrForGems) {
    ZQMyPetBreedInfo* pet = own(7, 1001, 3);
    pet->setMasteryslots({0, -1, -1, -1, -1, -1});
    PetMypetSkill* p = page(pet);
    ASSERT_NE(p, nullptr);
    // The second slot opens by level alone. Below level 10 a tap gives one notice and offers no
    // purchase.
    p->eqiueSkill(p->getSlots()[1]);
    ASSERT_EQ(ClewFont::getInstance()->getShownNotices().size(), 1u);
    ClewFont::getInstance()->reset();
    // The third slot costs slot2value, 20, and the fifth slot4value, 40, so the price column is
    // one behind the slot's number. The sixth slot has no column and returns 0.
    EXPECT_EQ(PetMypetSkill::slotPrice(pet, 3), 20);
    EXPECT_EQ(PetMypetSkill::slotPrice(pet, 5), 40);
    EXPECT_EQ(PetMypetSkill::slotPrice(pet, 6), 0);

    // Too few gems: the price in red, and the button leads to the shop with nothing sent.
    myAccount->setGems(19);
    // 19 gems are one short of the price of 20. The tap still opens the dialog, and the shortage
    // shows in the colour of the price and in where its button leads.
    p->eqiueSkill(p->getSlots()[2]);
    auto* dialog = dynamic_cast<CommonDialog*>(top());
    ASSERT_NE(dialog, nullptr);
    auto* priced = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(priced, nullptr);
    EXPECT_EQ(priced->getLabel()->getString(), "20");
    EXPECT_EQ(priced->getLabel()->getColor(), engine::Color3B(255, 0, 0));
    frames().runFor(1.0);
    frames().clock().advance(1);
    touches.tap(engine::test::Touches::centreOf(priced));
    frames().runFor(1.0);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getName(), GotoShopLayer::kName);
    top()->removeWindowFromParent();
    frames().runFor(1.0);

    myAccount->setGems(25);
    // With 25 gems the same slot can be paid for: 20 are taken and 5 remain, and the stored value
    // goes from -1 to 0, which the page shows as open.
    p->eqiueSkill(p->getSlots()[2]);
    dialog = dynamic_cast<CommonDialog*>(top());
    ASSERT_NE(dialog, nullptr);
    frames().runFor(1.0);
    frames().clock().advance(1);
    touches.tap(engine::test::Touches::centreOf(dialog->getLeftButton()));
    frames().step();
    EXPECT_EQ(bodiesAt(server, 326666, 1), std::vector<std::vector<uint8_t>>{body({7, 20})});
    EXPECT_EQ(myAccount->getGems(), 5);
    EXPECT_EQ(pet->getMasteryslots()[2], 0);
    EXPECT_EQ(p->getSlots()[2]->getLockState(), 1);
}

TEST_F(PetMasteriesTest, EnteringAtTheGuideStageReportsItsStep) {
    for (int stage : {111, 110}) {
        myAccount->setNewuser(stage, false, false);
        auto* novice = new NoviceScriptManager();
        myAccount->setPNoviceScriptManager(novice);
        // The page passes this step while it opens at stage 111. Stage 110 is the counter-check
        // and has to leave the list empty.
        engine::test::guide::awaitSteps(*novice, {200120});
        PetMypetSkill* p = page(own(7, 1001));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(engine::test::guide::passedSteps(*novice), stage == 111 ? std::vector<int>{200120} : std::vector<int>{})
            << stage;
        p->removeWindowFromParent();
        frames().runFor(1.0);
    }
}

TEST_F(PetMasteriesTest, LearnWindowByItemAndResource) {
    // Mastery 22 costs one item and 10 food. A missing item turns the button into learn-now, while
    // missing food just colours the price red. The purchase window asks for the shortfall and not
    // the full price: with 4 food it asks for 10 - 4 = 6, and food is listed before the item.
    struct Case {
        const char* why;
        int items;
        int food;
        bool now;         // the learn-now button
        bool redNumber;   // the price short
        std::vector<int> ids;
        std::vector<int> amounts;
    } cases[] = {
        {"both exactly enough", 1, 10, false, false, {}, {}},
        {"item short", 0, 10, true, false, {kItem}, {1}},
        {"food short", 1, 4, false, true, {kFoodId}, {6}},
        {"both short", 0, 4, true, true, {kFoodId, kItem}, {6, 1}},
    };
    myAccount->setGems(1000);
    for (const Case& c : cases) {
        // A fresh account drops what the previous case learnt and bought, so the script manager,
        // gems, food and items have to be given again.
        freshAccount();
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setGems(1000);
        myAccount->setFood(c.food);
        if (c.items > 0) myAccount->getItemManager()->addUserItem(kItem, c.items, false);
        ZQMyPetBreedInfo* pet = own(7, 1001, 3);
        pet->setMasteryslots({0, -1});
        PetMypetSkill* p = page(pet);
        ASSERT_NE(p, nullptr) << c.why;
        // Mastery 22 is not learnt yet, so the tap opens the learn window. On a learnt mastery the
        // same handler equips or unloads.
        p->allSkill(p->getListButton(22));
        auto* learn = dynamic_cast<PetMyPetLearn*>(top());
        ASSERT_NE(learn, nullptr) << c.why;
        auto* button = dynamic_cast<ButtonWithResTopright*>(learn->getLearnButton());
        ASSERT_NE(button, nullptr) << c.why;
        ASSERT_NE(button->getNumberLabel(), nullptr) << c.why;
        EXPECT_EQ(learn->isLearnNow(), c.now) << c.why;
        EXPECT_EQ(button->getNumberLabel()->getColor() == engine::Color3B(255, 0, 0), c.redNumber) << c.why;
        frames().runFor(1.0);
        frames().clock().advance(1);
        touches.tap(engine::test::Touches::centreOf(button));
        frames().step();
        if (c.ids.empty()) {
            // With item and food at hand the request goes out without a purchase window. The 10
            // food are used up, and grade 1 then counts one learnt mastery of two.
            EXPECT_EQ(bodiesAt(server, 326663, 1).back(), body({7, 22})) << c.why;
            EXPECT_EQ(p->getListButton(22)->getLockState(), 2) << c.why;
            EXPECT_EQ(p->getGradeCounts()[1]->getString(), "1/2") << c.why;
            EXPECT_EQ(myAccount->getFood(), 0) << c.why;
        } else {
            auto* buy = dynamic_cast<BuyResourceLayer*>(top());
            ASSERT_NE(buy, nullptr) << c.why;
            EXPECT_EQ(buy->getIds(), c.ids) << c.why;
            EXPECT_EQ(buy->getCounts(), c.amounts) << c.why;
            frames().runFor(1.0);
            frames().clock().advance(1);
            touches.tap(engine::test::Touches::centreOf(buy->getLeftButton()));
            frames().step();
            // Learning follows from the purchase itself: the player does not have to press the
            // learn button a second time.
            EXPECT_EQ(p->getListButton(22)->getLockState(), 2) << c.why << ": learnt after the purchase";
        }
        // Closes the windows one after another down to the page itself, so that top() in the next
        // case finds that case's own windows.
        while (BaseWindow* w = top()) {
            w->removeWindowFromParent();
            frames().runFor(1.0);
        }
    }
    // The server keeps its requests across the cases, so four are expected: one learnt directly
    // and three after a purchase.
    EXPECT_EQ(bodiesAt(server, 326663, 4).size(), 4u);
}

TEST_F(PetMasteriesTest, MessageReplacesTheButtonsAndTheTutorialMasteryIsFree) {
    ZQMyPetBreedInfo* pet = own(7, 1001, 3);
    // A non-empty message makes the window purely informative, without a learn button. It is just
    // inspected here and is not put on the scene.
    PetMyPetLearn* informs = PetMyPetLearn::createLearn(mastery(12), pet, "Needs level 5");
    ASSERT_NE(informs, nullptr);
    EXPECT_EQ(informs->getLearnButton(), nullptr);

    myAccount->setNewuser(111, false, false);
    auto* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::awaitSteps(*novice, {200130, 200140});
    myAccount->getItemManager()->addUserItem(kItem, 1, false);
    // Mastery 11 normally costs 10 food. With none in the account, the window would report a
    // shortfall unless the price had really been dropped.
    myAccount->setFood(0);
    PetMyPetLearn* learn = PetMyPetLearn::createLearn(mastery(11), pet, "");
    ASSERT_NE(learn, nullptr);
    learn->addAtSceneCenter(false, false);
    frames().step();
    // The price is changed in the shared catalogue entry, not in a copy kept by the window, so it
    // has to be read after the window is created.
    EXPECT_EQ(mastery(11)->getPrice(), 0) << "free for the rest of the run";
    ASSERT_NE(learn->getLearnButton(), nullptr);
    EXPECT_FALSE(learn->isLearnNow());
    frames().runFor(1.0);
    frames().clock().advance(1);
    touches.tap(engine::test::Touches::centreOf(learn->getLearnButton()));
    frames().step();
    EXPECT_EQ(bodiesAt(server, 326663, 1), std::vector<std::vector<uint8_t>>{body({7, 11})});
    // Learning the tutorial mastery moves the guide stage on from 111 to 112, after which the
    // condition for the free price no longer holds.
    EXPECT_EQ(myAccount->getNewuser(), 112);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{200130, 200140}));
}

}  // namespace
