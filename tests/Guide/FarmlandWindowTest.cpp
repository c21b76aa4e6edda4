// Tests of the farmland ripening window: the timeline of the starting pet's breed, OK only after it, and the step it reports.
#include "GuideFixture.h"

#include "Guide/FarmlandWindows.h"
#include "UI/ButtonNormal.h"
#include "UI/WindowManager.h"

namespace guide_test {
namespace {

// Opens the ripening window for players with different pets and follows it from the running
// timeline to the closed window. ownPetBy() gives the account a pet, whose breed decides the
// timeline when the window is created, so it has to be called first. OK stays hidden until that
// timeline ends; pressing it then reports kOkStep and closes the window.
class FarmlandWindowTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        // "idle" comes first and so starts by itself; "10" and "20" run only if the window picks
        // them by breed. Each lasts one second, which the waits in the test rely on.
        fixtures().scene("res/all/farmland_ripping_tutorial.ccbi",
                         pageJson({{"idle", 1.f, {}}, {"10", 1.f, {}}, {"20", 1.f, {}}}, true));
    }
    static void ownPetBy(int upid, int piid, int getway) {
        LOADING::mUserPets_userPets row;
        row.set_upid(upid);
        row.set_piid(piid);
        row.set_getway(getway);
        pets().addMyPetBreedInfoForUserPets(row);
    }
};

TEST_F(FarmlandWindowTest, TheStartingPetsBreedNamesTheTimelineAndOkWaitsForItsEnd) {
    const struct {
        const char* why;
        int piid;
        int getway;
        const char* timeline;
    } cases[] = {
        {"a starting pet of breed 10", 1001, 1, "10"},
        {"a starting pet of breed 20", 2001, 1, "20"},
        {"only a captured pet: the file's own timeline", 2001, 2, "idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh account for each case, so that the pet of the case before does not choose the
        // timeline. The script manager is fetched afterwards, from the account now in use.
        tutorialPlayer(15);
        NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
        engine::test::guide::awaitSteps(*novice, {FarmlandWindows::kOkStep});
        ownPetBy(77, c.piid, c.getway);
        FarmlandWindows* window = FarmlandWindows::createFarmlandWindows();
        ASSERT_NE(window, nullptr);
        window->addAtSceneCenter(true, true);
        // Half of the one-second timeline, so OK must still be hidden.
        frames().runFor(0.5);
        engine::Node* animation = window->getAnimation();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(timelineOf(animation)->getRunningSequenceName(), c.timeline);
        EXPECT_EQ(animation->getScale(), ui_test::kScale);
        const engine::Size content = window->getContent()->getContentSize();
        EXPECT_EQ(animation->getPosition(), engine::Vec2(content.width / 2, content.height / 2 + 132 * ui_test::kScale));

        ButtonNormal* ok = window->getOkButton();
        ASSERT_NE(ok, nullptr);
        EXPECT_FALSE(ok->isVisible());
        EXPECT_EQ(ok->getColor(), engine::Color3B(90, 170, 197));
        EXPECT_EQ(ok->getPositionY(), 12 * ui_test::kScale + 32 * ui_test::kScale);
        tapOn(ok);
        EXPECT_TRUE(engine::test::guide::passedSteps(*novice).empty()) << "a hidden OK cannot be pressed";
        EXPECT_FALSE(window->getIsClosing());

        // 0.5 + 0.6 = 1.1 s, just past the end of the timeline.
        frames().runFor(0.6);
        EXPECT_TRUE(ok->isVisible());
        tapOn(ok);
        EXPECT_EQ(engine::test::guide::passedSteps(*novice), std::vector<int>{FarmlandWindows::kOkStep});
        frames().runFor(1);
        EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr) << "the window closed";
    }
}

}  // namespace
}  // namespace guide_test
