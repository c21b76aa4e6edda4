// Tests of the pet detail page on a fixture account through the touch entries: its values and stars, the quality
// tips, the name, the buttons under their game-function records, the fusion steps, the masteries badge acknowledged
// at the fake game server, the learnable count on small catalogues and the breeding button.
#include "Features/Fusion/FousionSelect.h"
#include "Features/PetCare/LoveSetting.h"
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypetSkill.h"
#include "Features/PetCare/SceneFileButton.h"
#include "Features/Profile/PetPageView.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQPetCatalogue.h"
#include "PetCareFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "support/guide/GuideSteps.h"

namespace {

using engine::test::Touches;
using pet_care_test::Function;
using pet_care_test::PetCareTest;

// Tint that a refused masteries or fusion button returns from getColor(). The tests compare it
// exactly, so a new shade on the page has to be matched here.
const engine::Color3B kGrey(183, 184, 174);

// Prepares the tables, texts and button art, then a fresh account with its own script managers. A
// test usually sets the function records with functions(), takes a pet with own(), opens the page
// and acts on it through simulated touches. Records, stage and pet values are set before the page
// opens, because the page draws its buttons and reports its guide step while it is being built.
class PetDetailTest : public PetCareTest {
protected:
    void SetUp() override {
        PetCareTest::SetUp();
        // These texts are also the expected values of the tests. The placeholders are filled
        // before display, so the last one is shown as "House level 4 for 4 stars".
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_BASE_OK":"OK",
            "TXT_BASE_BATTLE":"Battle","TXT_BASE_WORK":"Work","TXT_BASE_TIME_SECONDS1":"s","TXT_PET_1001":"Bubbles",
            "TXT_TARGET":"Reach level 9","TXT_FUNSION_HOUSE_NO_BUILD_TIPS":"Build a fusion house",
            "TXT_FUSION_PET_LEVEL_TIPS":"House level <$1> for <$2> stars"}})");
        // Building 2301 is the fusion house: its type is 2023 and its level 3. That level is what
        // lets the fusion test accept a pet of 3 stars and refuse one of 4.
        rows("building.sc", "building", R"({"buildingid":2301,"btid":2023,"level":3})");
        rows("buildingType.sc", "buildingType", R"({"btid":2023})");
        // Breed 10 has a hatch entry and breed 20 has an empty list. The heart button is shown for
        // the first and hidden for the second.
        rows("petsLove.sc", "petsLove", R"({"pbid":10,"target":[10],"hatch":[10]},{"pbid":20,"target":[],"hatch":[]})");
        std::vector<engine::test::FixtureTree::SheetFrame> art = {
            {"button_style_revtrape_small.png", 44, 40}, {"icon_love.png", 16, 16}, {"icon_info.png", 16, 16},
            {"button_style_revtrape_left.png", 10, 47},   {"button_style_revtrape_center.png", 10, 47},
            {"button_style_revtrape_right.png", 10, 47}};
        // Adds the icons of qualities 1, 3, 5, 7, 9 and 11. The quality test looks up the one for
        // 5 by name, so it has to be in this sheet.
        for (int q = 1; q <= 11; q += 2) art.push_back({UiUtil::getQualityIcon(q), 48, 32});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            fixtures().sheet("res/ui/detail.plist", art, engine::Size(512, 128)));
        fixtures().scene("s1", R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 60]}})");
        // The tables are read again after the last fixture file is written, and the account is
        // made after that. Rows written later need the same reload, as the learnable count test
        // does for each of its cases.
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        // The notice list is a singleton that outlives a test, so notices left by an earlier one
        // would otherwise be counted in the first toasts() call.
        ClewFont::getInstance()->reset();
    }

    // Returns the texts of the notices shown since the previous call and clears them. Asking twice
    // in a row therefore gives an empty second answer, and each case sees just its own notices.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const engine::Node* n : ClewFont::getInstance()->getShownNotices()) out.push_back(textIn(n));
        ClewFont::getInstance()->reset();
        return out;
    }
    // Searches depth first and returns the first non-empty label text, looking at the node itself
    // before its children. A label with an empty string does not end the search, and a tree
    // without text gives an empty string.
    static std::string textIn(const engine::Node* node) {
        if (auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && !label->getString().empty()) {
            return label->getString();
        }
        for (const engine::Node* child : node->getChildren()) {
            if (std::string t = textIn(child); !t.empty()) return t;
        }
        return {};
    }
    // Gives an empty string when no window is open, so a case that expects no window can compare
    // with "" and needs no null check.
    static std::string topWindow() {
        BaseWindow* w = WindowManager::getInstance()->getTopWindow();
        return w != nullptr ? w->getName() : "";
    }
};

TEST_F(PetDetailTest, ValuesStarsAndNameFollowTheShownPet) {
    functions({});
    ZQMyPetBreedInfo* pet = own(7, 1001, 3);
    pet->setName("TXT_PET_1001");
    pet->getPetInfo()->setExcel(0);
    pet->getPetInfo()->setWork(12);
    // The same number is stored for all levels, so the checks do not depend on how the page turns
    // level 3 into an index. Attack and health are kept in hundredths and the attack wait in
    // milliseconds: 1234 stands for 12.34, and 3000 for one attack in three seconds.
    pet->getPetInfo()->setAttack(std::vector<int>(kMaxLevel, 1234));
    pet->getPetInfo()->setHealth(std::vector<int>(kMaxLevel, 1099));
    pet->getPetInfo()->setAttackwait(std::vector<int>(kMaxLevel, 3000));
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    const auto value = [](const LabelEx* l) { return l != nullptr ? l->getString() : std::string("<none>"); };
    EXPECT_EQ(value(p->getNameLabel()), "Bubbles") << "a default name is a text key";
    EXPECT_EQ(value(p->getSpecialtyLabel()), "Battle");
    EXPECT_EQ(value(p->getLevelLabel()), "Lv.3 / 30");
    EXPECT_EQ(value(p->getDamageLabel()), "12.3") << "12.34: one decimal";
    EXPECT_EQ(value(p->getHealthLabel()), "10") << "10.99: truncated";
    EXPECT_EQ(value(p->getSpeedLabel()), "0.33 /s") << "1/3 per second: two decimals";
    EXPECT_EQ(value(p->getWorkLabel()), "12");
    for (const LabelEx* bonus : {p->getDamageBonusLabel(), p->getHealthBonusLabel(), p->getSpeedBonusLabel()}) {
        ASSERT_NE(bonus, nullptr);
        EXPECT_FALSE(bonus->isVisible()) << "no equipped mastery, no bonus";
    }

    // Stars: visible exactly below the species' count, at both ends of the range.
    for (int stars : {0, 7, 2}) {
        pet->getPetInfo()->setStar(stars);
        // The last pass, with 2 stars, also switches excel from 0 to 1. The specialty text was
        // "Battle" before the loop and has to read "Work" after it.
        pet->getPetInfo()->setExcel(stars == 2 ? 1 : 0);
        p->updadePetInfo(pet);
        for (int i = 0; i < 7; ++i) {
            const auto* star = p->getStar(i);
            ASSERT_NE(star, nullptr);
            // With 2 stars, stars 0 and 1 are visible and 2 to 6 hidden. Going from 7 down to 2
            // also proves that stars already shown are taken away again.
            EXPECT_EQ(star->isVisible(), i < stars) << stars << " stars, star " << i;
        }
    }
    EXPECT_EQ(value(p->getSpecialtyLabel()), "Work");

    // A name the player typed is shown as typed, even when it looks like a key.
    ZQMyPetBreedInfo* renamed = own(8, 1002);
    // The typed name is deliberately a valid text key. The same string gives "TXT_BASE_OK" while
    // the changed-name flag is set and its translation "OK" once the flag is cleared, so the flag
    // alone decides whether it is looked up.
    renamed->setName("TXT_BASE_OK");
    renamed->setIsChangeName(true);
    p->updadePetInfo(renamed);
    EXPECT_EQ(value(p->getNameLabel()), "TXT_BASE_OK");
    renamed->setIsChangeName(false);
    p->updadePetInfo(renamed);
    EXPECT_EQ(value(p->getNameLabel()), "OK");
}

TEST_F(PetDetailTest, QualityButtonShowsItsCountAndTipsWhilePressed) {
    functions({});
    ZQMyPetBreedInfo* pet = own(7, 1001);
    pet->setQuality({1, 2, 3, 4, 5});
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    ButtonNormal* q = p->getQualityButton();
    ASSERT_NE(q, nullptr);
    auto* number = dynamic_cast<LabelEx*>(q->getChildByTag(PetMypetInfo::kQualityNumberTag));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "5");
    ASSERT_NE(q->getSprite(), nullptr);
    EXPECT_EQ(q->getSprite()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(UiUtil::getQualityIcon(5)));

    frames().clock().advance(1);
    // The finger stays down across a frame, since the tips exist just between press and release.
    // The id is kept so that the same touch can be lifted later.
    const int id = touches.down(Touches::centreOf(q));
    frames().step();
    ASSERT_NE(p->getQualityTips(), nullptr);
    // The bonus text must stand exactly twice among the direct children of the tips. Labels nested
    // deeper are not counted, so a change to the layout of the tips can break this check.
    const std::string percent = "+" + std::to_string(pet->getQualityPercent()) + "%";
    int shown = 0;
    for (const engine::Node* child : p->getQualityTips()->getChildren()) {
        if (auto* l = dynamic_cast<const engine::Label*>(child); l != nullptr && l->getString() == percent) ++shown;
    }
    EXPECT_EQ(shown, 2);
    touches.up(id);
    frames().step();
    EXPECT_EQ(p->getQualityTips(), nullptr);
}

TEST_F(PetDetailTest, EnteringAtTheGuideStageReportsItsStep) {
    functions({});
    for (int stage : {111, 110}) {
        myAccount->setNewuser(stage, false, false);
        // A new manager for each stage keeps the step passed at stage 111 out of the list read at
        // stage 110, where nothing may be passed. It has to be installed and waiting before the
        // page is built.
        auto* novice = new NoviceScriptManager();
        myAccount->setPNoviceScriptManager(novice);
        engine::test::guide::awaitSteps(*novice, {200110});
        PetMypetInfo* p = page(own(7, 1001));
        ASSERT_NE(p, nullptr);
        const std::vector<int> expected = stage == 111 ? std::vector<int>{200110} : std::vector<int>{};
        EXPECT_EQ(engine::test::guide::passedSteps(*novice), expected) << stage;
        p->removeFromParent();
    }
}

TEST_F(PetDetailTest, MasteriesAndSpeciesButtonsFollowTheUnlockRule) {
    connect();
    // A record row holds the function's name, whether it is shown while locked, its lock state (-1
    // locked, 0 open) and its new mark. The row {name, 1, -1, 0} thus gives a button that can be
    // seen but refuses.
    struct Case {
        const char* why;
        std::vector<Function> rows;
        bool visible;
        bool works;
    } cases[] = {
        {"no record", {}, false, false},
        {"locked, not shown", {{"FUNCTION_PET_SKILL", 0, -1, 0}, {"FUNCTION_PETS_DETAILS", 0, -1, 0}}, false, false},
        {"locked, shown", {{"FUNCTION_PET_SKILL", 1, -1, 0}, {"FUNCTION_PETS_DETAILS", 1, -1, 0}}, true, false},
        {"open", {{"FUNCTION_PET_SKILL", 0, 0, 0}, {"FUNCTION_PETS_DETAILS", 0, 0, 0}}, true, true},
    };
    own(8, 1005);
    own(9, 1003);
    ZQMyPetBreedInfo* pet = own(7, 1003);
    for (const Case& c : cases) {
        functions(c.rows);
        PetMypetInfo* p = page(pet);
        ASSERT_NE(p, nullptr);
        for (ButtonNormal* b : {p->getPetInfoButton(), p->getSkillButton()}) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isVisible(), c.visible) << c.why;
            // A hidden button is not tapped here, so the two hidden cases check visibility alone.
            if (!c.visible) continue;
            tap(b);
            if (c.works) {
                ASSERT_NE(WindowManager::getInstance()->getTopWindow(), nullptr) << c.why;
                EXPECT_TRUE(toasts().empty()) << c.why;
                WindowManager::getInstance()->getTopWindow()->removeWindowFromParent();
                // The closed window gets a second of frames to go away, because the next tap has
                // to reach the page beneath it.
                frames().runFor(1.0);
            } else {
                // A button that is shown while locked still answers the tap, but with the target
                // text and no window. Reading the notices also clears them, so the second button
                // is judged on its own tap.
                EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr) << c.why;
                EXPECT_EQ(toasts(), std::vector<std::string>{"Reach level 9"}) << c.why;
            }
        }
        if (c.visible && !c.works) {
            EXPECT_EQ(p->getSkillButton()->getColor(), kGrey) << c.why;
        }
        // The page is taken down after each case, and the next one is built under that case's
        // records.
        p->removeFromParent();
        frames().step();
    }

    // The species pager opens over all forms at the 1-based place of the pet's species.
    functions({{"FUNCTION_PETS_DETAILS", 0, 0, 0}});
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    tap(p->getPetInfoButton());
    auto* pager = dynamic_cast<PetPageView*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(pager, nullptr);
    const std::vector<ZQPetBreedInfo*> forms = pets().getZQPetBreedInfoForPcid(1, true);
    // Asserted before the access at index 2, which would throw on a shorter list.
    ASSERT_GE(forms.size(), 3u);
    EXPECT_EQ(forms.at(2)->getPetInfo()->getPetno(), 1003) << "the fixture's petno order";
    EXPECT_EQ(pager->getForms().size(), forms.size());
    // Index 2 is the entry just shown to be 1003, the species of the pet on the page, so the pager
    // starts at the shown pet and not at the first form.
    EXPECT_EQ(pager->getCurrentIndex(), 2);
}

TEST_F(PetDetailTest, NewMasteriesFunctionIsAcknowledgedOnItsFirstUse) {
    connect();
    functions({{"FUNCTION_PET_SKILL", 0, 0, 1}});
    ZQMyPetBreedInfo* pet = own(7, 1001);
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    ButtonNormal* b = p->getSkillButton();
    ASSERT_NE(b, nullptr);
    // The 1 at the end of the record marks the function as new, and that alone puts the badge on
    // the button: no item has been given that would make a mastery learnable.
    EXPECT_NE(b->getChildByTag(PetMypetInfo::kBadgeTag), nullptr);
    tap(b);
    auto* skill = dynamic_cast<PetMypetSkill*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getTag(), 3010);
    EXPECT_EQ(skill->getPet(), pet);
    // The tap that opens the window also sends the acknowledgement, so opening does not wait for
    // an answer.
    EXPECT_EQ(bodiesAt(server, 326713, 1), std::vector<std::vector<uint8_t>>{body({6000, 6001})});
}

// Each case clears one more obstacle than the one before: first there is no house, then the
// function is locked, then the house level is below the pet's stars, and at last the selection
// window opens.
TEST_F(PetDetailTest, FusionButtonStepsThroughItsChecksInOrder) {
    ZQMyPetBreedInfo* pet = own(7, 1007);  // 4 stars
    // A missing house and a locked function grey the button. A house that is too low refuses with
    // a text but leaves the normal colour, so grey and refusal are listed separately for each
    // case.
    struct Case {
        const char* why;
        std::vector<Function> rows;
        bool house;
        int stars;
        bool grey;
        std::vector<std::string> said;
        const char* opened;
    } cases[] = {
        {"no house", {{"FUNCTION_FUSION", 1, 0, 0}}, false, 4, true, {"Build a fusion house"}, ""},
        {"locked", {{"FUNCTION_FUSION", 1, -1, 0}}, true, 4, true, {"Reach level 9"}, ""},
        {"house too low", {{"FUNCTION_FUSION", 1, 0, 0}}, true, 4, false, {"House level 4 for 4 stars"}, ""},
        {"open", {{"FUNCTION_FUSION", 1, 0, 0}}, true, 3, false, {}, FousionSelect::kName},
    };
    for (const Case& c : cases) {
        functions(c.rows);
        // The house is placed by the first case that needs it and stays for the following ones.
        // The case without a house therefore has to remain first in the table.
        if (c.house && buildings().getAllUserBuildForBtid(2023) == nullptr) place(40, 2301);
        // The star count is changed on the species data before the page is built. Against the
        // house of level 3, 4 stars are refused with a text asking for level 4, and 3 stars pass.
        pet->getPetInfo()->setStar(c.stars);
        PetMypetInfo* p = page(pet);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getFusionButton(), nullptr);
        EXPECT_EQ(p->getFusionButton()->getColor() == kGrey, c.grey) << c.why;
        tap(p->getFusionButton());
        EXPECT_EQ(toasts(), c.said) << c.why;
        EXPECT_EQ(topWindow(), c.opened) << c.why;
        // The cast gives null in the refused cases, so the main pet is checked and the window
        // removed just where one was opened.
        if (auto* w = dynamic_cast<FousionSelect*>(WindowManager::getInstance()->getTopWindow())) {
            EXPECT_EQ(w->getMainPet(), pet);
            w->removeFromParent();
        }
        p->removeFromParent();
        frames().step();
    }

    // Without its record the button is hidden and a release does nothing.
    functions({});
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getFusionButton()->isVisible());
    // The button is made visible by hand so that the tap can reach it. This shows that the release
    // itself checks the record and does not rely on the button being hidden.
    p->getFusionButton()->setVisible(true);
    tap(p->getFusionButton());
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(topWindow(), "");
}

TEST_F(PetDetailTest, LearnableCountOnSmallCatalogues) {
    functions({{"FUNCTION_PET_SKILL", 0, 0, 0}});
    // The pet's open slot 0 keeps grade 0 out; grade 1 is learnable; grade 2 holds fewer masteries than its grade.
    const std::string grade0 = R"({"pmid":1,"star":0,"learnlevel":1,"learniiid":3100},{"pmid":2,"star":0,"learnlevel":1,"learniiid":3100})";
    const std::string grade2 = R"({"pmid":7,"star":2,"learnlevel":1,"learniiid":3100},{"pmid":8,"star":2,"learnlevel":1,"learniiid":3100})";
    // The entry whose index equals the grade decides whether the grade is read at all. For grade 1
    // that is pmid 6: at level 40 it is beyond the final top, so the count is 0 although pmid 5
    // could be learnt. At level 5 the grade is read, pmid 6 is too high for the level 1 pet, and
    // the count is 1.
    struct Case {
        const char* why;
        std::string grade1;
        bool item;
        int count;
    } cases[] = {
        {"no learn item", R"({"pmid":5,"star":1,"learnlevel":1,"learniiid":3100},{"pmid":6,"star":1,"learnlevel":1,"learniiid":3100})", false, 0},
        {"learnable", R"({"pmid":5,"star":1,"learnlevel":1,"learniiid":3100},{"pmid":6,"star":1,"learnlevel":1,"learniiid":3100})", true, 2},
        {"above the pet's level", R"({"pmid":5,"star":1,"learnlevel":1,"learniiid":3100},{"pmid":6,"star":1,"learnlevel":5,"learniiid":3100})", true, 1},
        {"grade entry past the final top", R"({"pmid":5,"star":1,"learnlevel":1,"learniiid":3100},{"pmid":6,"star":1,"learnlevel":40,"learniiid":3100})", true, 0},
    };
    for (const Case& c : cases) {
        rows("petsMastery.sc", "petsMastery", grade0 + "," + c.grade1 + "," + grade2);
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        // The records are set again because the account has just been replaced.
        functions({{"FUNCTION_PET_SKILL", 0, 0, 0}});
        // One item is enough for a count of 2. The number tells how many masteries could be learnt
        // next, not how many the items would pay for together.
        if (c.item) myAccount->getItemManager()->addUserItem(3100, 1);
        ZQMyPetBreedInfo* pet = own(7, 1001, 1);
        pet->setMasteryslots({0, -1});
        PetMypetInfo* p = page(pet);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getSkillLearnNum(pet), c.count) << c.why;
        EXPECT_EQ(p->getSkillButton()->getChildByTag(PetMypetInfo::kBadgeTag) != nullptr, c.count > 0) << c.why;
        p->removeFromParent();
        frames().step();
    }
}

TEST_F(PetDetailTest, HeartButtonFollowsTheHatchListAndOpensThePermission) {
    functions({});
    ZQMyPetBreedInfo* breeder = own(7, 1001);   // breed 10: hatches
    ZQMyPetBreedInfo* sterile = own(8, 1005);   // breed 20: empty hatch list
    PetMypetInfo* p = page(sterile);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getLoveButton(), nullptr);
    EXPECT_FALSE(p->getLoveButton()->isVisible());
    // The page is reused for another pet, so the button's visibility has to be worked out again on
    // the change and not just when the page is built.
    p->updadePetInfo(breeder);
    EXPECT_TRUE(p->getLoveButton()->isVisible());
    tap(p->getLoveButton());
    EXPECT_EQ(topWindow(), LoveSetting::kName);
}

TEST_F(PetDetailTest, SkillTooltipShowsWhilePressed) {
    functions({});
    ZQMyPetBreedInfo* pet = own(7, 1001);
    PetMypetInfo* p = page(pet);
    ASSERT_NE(p, nullptr);
    SceneFileButton* b = p->getPetSkillButton();
    ASSERT_NE(b, nullptr);
    frames().clock().advance(1);
    int id = touches.down(Touches::centreOf(b));
    frames().step();
    ASSERT_NE(p->getSkillPrompt(), nullptr);
    // Without this check, two empty strings would satisfy the comparison that follows.
    EXPECT_FALSE(p->getSkillPrompt()->getFirstText().empty());
    EXPECT_EQ(p->getSkillPrompt()->getFirstText(), UiUtil::getMyPetSkillInfo(7));
    EXPECT_NE(p->getSkillPrompt()->getParent(), nullptr);
    touches.up(id);
    frames().step();
    EXPECT_EQ(p->getSkillPrompt(), nullptr);

    // Choosing another pet takes a shown tooltip away.
    frames().clock().advance(1);
    id = touches.down(Touches::centreOf(b));
    frames().step();
    ASSERT_NE(p->getSkillPrompt(), nullptr);
    // The pet is changed while the finger is still down, and the tooltip has to be gone at once,
    // without a frame in between.
    p->updadePetInfo(own(8, 1002));
    EXPECT_EQ(p->getSkillPrompt(), nullptr);
    // The finger is lifted after the tooltip has been removed, so the release has to cope with
    // nothing being left to take away.
    touches.up(id);
    frames().step();
}

}  // namespace
