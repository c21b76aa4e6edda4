// Tests of the first-visit invitation window: the person's figure, the reward row and its reader, and the visit button leading into the visit.
#include "GuideFixture.h"

#include "Guide/DownLoadUi.h"
#include "UI/ButtonNormal.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace guide_test {
namespace {

using Rewards = std::vector<DownLoadUi::Reward>;

// Checks the invitation window from its reward text to the visit it starts. open() shows the
// window and waits until it has settled; rowContents() turns the reward row into plain strings for
// comparison. Table changes have to be made before open(), since the window reads them while it is
// built. The visit button is followed twice, once up to its notification and once through to the
// visited island.
class InvitationWindowTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        // The three icons differ in width, which lets rowContents() name an icon by its size
        // alone.
        fixtures().sheet("res/ui/rewards.plist", {{"icon_gems.png", 20, 20}, {"icon_gcoin.png", 30, 30}, {"icon_foods.png", 40, 40}},
                         engine::Size(128, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/rewards.plist");
    }
    void TearDown() override {
        // The log goes before the base fixture is taken down, so it does not outlive the
        // surroundings it was made in.
        visits.reset();
        GuideTest::TearDown();
    }
    DownLoadUi* open() {
        DownLoadUi* window = DownLoadUi::createUi();
        if (window != nullptr) window->addAtSceneCenter(true, true);
        frames().runFor(1);
        return window;
    }
    /** The amounts and icons of the reward row, left to right; an icon by its frame's width (gems 20, coins 30, food 40). */
    static std::vector<std::string> rowContents(const DownLoadUi* window) {
        std::vector<std::string> out;
        for (engine::Node* child : window->getRewardRow()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
            if (auto* icon = dynamic_cast<engine::Sprite*>(child)) {
                out.push_back("icon " + std::to_string(static_cast<int>(icon->getContentSize().width)));
            }
        }
        return out;
    }

    std::unique_ptr<model_test::NoteLog> visits;
};

// Entries that are not strings of exactly two parts are dropped, while the good ones beside them
// stay: of the second list only "1003,7" survives. A part that is no number, or one too large such
// as 99999999999, becomes 0 and the pair is kept. Text that is not a JSON array, is cut off or is
// nested very deeply gives an empty list.
TEST_F(InvitationWindowTest, TheRewardListKeepsOnlyIdAmountPairs) {
    const struct {
        const char* text;
        Rewards rewards;
    } cases[] = {
        {R"(["1001,50","1002,2000"])", {{1001, 50}, {1002, 2000}}},
        {R"(["1001","1002,5,6","","1003,7",4,null,["1004,1"]])", {{1003, 7}}},
        {R"(["x,9","1001,y"])", {{0, 9}, {1001, 0}}},
        {R"(["99999999999,1"])", {{0, 1}}},
        {R"({"a":"1001,5"})", {}},
        {R"("1001,5")", {}},
        {"[\"1001,5\"", {}},
        {"", {}},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DownLoadUi::parseRewards(c.text), c.rewards);
    }
}

// The row is stricter than the reader: "3005,4" is a proper pair but has no icon, so neither its
// amount nor an icon appears. In the second case only "1003,7" is left, shown as "7" and the food
// icon.
TEST_F(InvitationWindowTest, TheRewardRowShowsEachRewardWithAnIconInListOrder) {
    const struct {
        const char* global;
        std::vector<std::string> row;
    } cases[] = {
        {R"("[\"1001,50\",\"1002,2000\"]")", {"50", "icon 20", "2000", "icon 30"}},
        {R"("[\"1001\",\"1001,1,2\",\"3005,4\",\"1003,7\"]")", {"7", "icon 40"}},
        {R"("not json")", {}},
        {R"("[1001,50]")", {}},
        {"12", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.global);
        writeGuideTables(R"("[]")", R"("[]")", c.global);
        DownLoadUi* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(rowContents(window), c.row);
        // The window is closed and given time to go, so the next round opens its own with the new
        // list.
        window->removeWindowFromParent();
        frames().runFor(1);
    }

    // The layout of the two rewards: each icon 7 after its amount, the next reward 47 after the icon's left edge.
    writeGuideTables(R"("[]")", R"("[]")", R"("[\"1001,50\",\"1002,2000\"]")");
    DownLoadUi* window = open();
    ASSERT_NE(window, nullptr);
    const auto& parts = window->getRewardRow()->getChildren();
    ASSERT_EQ(parts.size(), 4u);
    const float s = ui_test::kScale;
    // Labels are scaled, so the width on screen is the content width times the scale. The icon
    // follows 7 scaled units after it.
    const float firstIcon = parts.at(0)->getContentSize().width * parts.at(0)->getScaleX() + 7 * s;
    EXPECT_FLOAT_EQ(parts.at(1)->getPositionX(), firstIcon);
    // The distance runs from the icon's left edge. With the icon 36 units wide, 47 - 36 = 11 units
    // remain free before the next amount.
    EXPECT_FLOAT_EQ(parts.at(2)->getPositionX(), firstIcon + 47 * s);
    EXPECT_FLOAT_EQ(parts.at(1)->getContentSize().width * parts.at(1)->getScaleX(), 36 * s);
    const engine::Node* panel = window->getRewardsPanel();
    EXPECT_FLOAT_EQ(window->getRewardRow()->getPositionY(), 24 * s);
    // Twice the left margin plus the row's width equals the panel's width only if both margins are
    // the same: a row of 200 in a panel of 300 would start at 50.
    EXPECT_FLOAT_EQ(window->getRewardRow()->getPositionX() * 2 + window->getRewardRow()->getContentSize().width,
                    panel->getContentSize().width)
        << "the row is centred";
    EXPECT_FLOAT_EQ(panel->getPositionY(), 14 * s);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 110 * s);
}

// The figure is found in steps: building 2101 names person 5030, the person names the art, and the
// art names the face file. The second half breaks one step at a time; the window must then open
// without a figure but keep its visit button.
TEST_F(InvitationWindowTest, TheFigureIsTheSmilingPersonOfBuilding2101) {
    DownLoadUi* window = open();
    ASSERT_NE(window, nullptr);
    engine::Node* figure = window->getFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getName(), "image");
    EXPECT_EQ(figure->getContentSize().width, 140) << "the mayor's face";
    EXPECT_EQ(figure->getParent(), window->getContent());
    EXPECT_EQ(figure->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(figure->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(figure->getScale(), ui_test::kScale);
    EXPECT_EQ(timelineOf(figure)->getRunningSequenceName(), "smile");
    EXPECT_EQ(window->getCloseButton(), nullptr);
    EXPECT_EQ(events(), std::vector<std::string>{"Newuser_VisitUser_Show"});
    window->removeWindowFromParent();
    frames().runFor(1);

    const struct {
        const char* why;
        std::string building;
        bool faceFile;
    } missing[] = {
        {"no building row", town_test::buildingRow(6101, 2021, 1, 2), true},
        {"no person row", town_test::buildingRow(2101, 2038, 1, 1, R"(,"ppid":5999)"), true},
        {"no face file", town_test::buildingRow(2101, 2038, 1, 1, R"(,"ppid":5030)"), false},
    };
    for (const auto& m : missing) {
        SCOPED_TRACE(m.why);
        rows("building.sc", "building", m.building);
        // Overwrites the face file for the rest of the test, which is why this case comes last.
        if (!m.faceFile) fixtures().scene("res/all/people_npc_mayor_face.ccbi", "not a scene");
        // The changed building rows take effect only after the tables are loaded again.
        ScDataManager::getInstance()->reLoadALLSC();
        tutorialPlayer(15);
        window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getFigure(), nullptr);
        EXPECT_NE(window->getVisitButton(), nullptr);
        window->removeWindowFromParent();
        frames().runFor(1);
    }
}

// Starts at stage 15 and presses twice. The second press finds the stage already at 101 and must
// still log both events and post the notification, so a repeated press asks for the visit again.
TEST_F(InvitationWindowTest, EachPressOfTheVisitButtonEndsTheTutorialStageAndAsksForTheVisit) {
    tutorialPlayer(15);
    DownLoadUi* window = open();
    ASSERT_NE(window, nullptr);
    ButtonNormal* button = window->getVisitButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getText(), "TXT_BASE_VISIT");
    EXPECT_EQ(button->getColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(button->getContentSize(), engine::Size(166 * ui_test::kScale, 64 * ui_test::kScale));
    // Drops the event logged when the window opened, so that the list compared at the end holds
    // the presses alone.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    visits = std::make_unique<model_test::NoteLog>(std::vector<std::string>{DownLoadUi::kVisitNotification});

    // Calls the handler with the window as sender instead of the button; neither the stage nor the
    // notifications may change.
    window->btnClickCallBack(window);
    EXPECT_TRUE(visits->take().empty()) << "only the button's own press counts";
    EXPECT_EQ(myAccount->getNewuser(), 15);

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        tapOn(button);
        frames().runFor(1);
        EXPECT_EQ(myAccount->getNewuser(), 101);
        // 901 is the partner's id from the global GLOBAL_NEWUSER_VISIT_UID. Exactly one note is
        // expected for each press.
        EXPECT_EQ(visits->take(), std::vector<model_test::Note>{model_test::n(DownLoadUi::kVisitNotification, 901)});
    }
    EXPECT_EQ(events(), (std::vector<std::string>{"Newuser_101", "Newuser_VisitUser_Tap", "Newuser_101",
                                                  "Newuser_VisitUser_Tap"}));
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326699).empty()) << "stage 101 is logged, not sent";
}

// Runs the whole way with the real town behind the window. The partner's island is prepared before
// the tap, as the visit asks for it once the button is pressed.
TEST_F(InvitationWindowTest, TheVisitButtonTakesTheTownToThePartnersIsland) {
    tutorialPlayer(15);
    myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_VISIT_TOWN")->setState(0);
    visitIsland(visit_test::kNewUserIsland, {{11, 6101, 4, 4}}, {});
    enterTown();
    DownLoadUi* window = open();
    ASSERT_NE(window, nullptr);
    tapOn(window->getVisitButton());
    // Either scene will do, because the loading scene may already have given way to the visited
    // town when the condition is checked.
    ASSERT_TRUE(until([] { return shown<VisitLoadingScene>() != nullptr || shown<VisitScene>() != nullptr; }));
    VisitScene* visited = awaitVisitedTown();
    ASSERT_NE(visited, nullptr);
    EXPECT_EQ(visitAccount->getUid(), visit_test::kNewUserIsland);
}

}  // namespace
}  // namespace guide_test
