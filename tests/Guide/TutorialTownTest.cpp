// Tests of the tutorial town in stepped frames: the script's start, the display by stage, the airship, the flying icon, the cues and the town hooks' reports.
#include "GuideFixture.h"

#include "Features/PetCare/PetMypets.h"
#include "Features/Profile/ChangeUserNameDialog.h"
#include "Guide/DownLoadUi.h"
#include "Guide/FarmlandWindows.h"
#include "Guide/NoviceGuideChossePetScene.h"
#include "Guide/NoviceGuideOperationScene.h"
#include "Model/ItemManager.h"
#include "Model/StoryManager.h"
#include "UI/SayDialog.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/NPCAndHeroObject.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ScrollViewMap.h"
#include "UI/WindowManager.h"

namespace guide_test {
namespace {

using engine::test::guide::awaitSteps;
using engine::test::guide::passedSteps;

// Runs the tutorial town in stepped frames. A test enters the town at a stage with enter(), names
// the steps it waits for with expectReports(), then posts cues or calls the layer's hooks. The
// script manager shows what was reported, and the NoteLog collects the dialogue cues.
class TutorialTownTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        // The lengths matter to the airship test: "wave" lasts 0.5 s and "fly" 1 s, and its waits
        // of 0.7 s and 1.1 s are chosen to run just past them.
        fixtures().scene("res/all/ccbi/tutorialShip.ccbi", pageJson({{"idle", 1.f, {}}, {"fly", 1.f, {}}, {"wave", 0.5f, {}}}, false));
        readTownMapOnce();
        PathInfo::getInstance()->setCpidVec({101});
    }
    void TearDown() override {
        // Drops the cue log while the base fixture is still up, since the base is torn down next.
        cues.reset();
        GuideTest::TearDown();
    }
    /**
     * The tutorial town at `stage`, entered. Parked, the machine stands past its start on a step
     * no one reports, so the town starts no script and each test sets the steps it waits for.
     */
    NoviceGuideOperationScene* enter(int stage, bool parked = true, bool withFarmland = false) {
        // The town shows the account's records: it goes before they do.
        if (town != nullptr) leaveForEmptyScene();
        tutorialPlayer(stage);
        // Puts the farmland on the map before the town is created. The tests that use it find it
        // as building type 2029.
        if (withFarmland) placeAt(11, 6291, 4, 4);
        if (parked) {
            // Running step 1 of this two-step script moves the machine on to the parked step,
            // which is the value that getScriptValue() then returns.
            novice()->setScriptVector({1, engine::test::guide::kParkedStep});
            novice()->runScript(1);
        }
        // Created before the town, so that a dialogue cue posted during creation or the first
        // frame is logged as well.
        cues = std::make_unique<model_test::NoteLog>(std::vector<std::string>{"NOVICE_DIALOGUE"});
        town = OperationScene::createScene_NoviceGuide(0);
        engine::Director::getInstance()->replaceScene(town);
        frames().step();
        // Longer than the tenth of a second after which an unparked script starts. A script that
        // started by mistake would therefore have shown in the log before the test goes on.
        if (parked) frames().runFor(0.2);
        // Null when the town's layer is not the tutorial one, so tests assert the result first.
        return dynamic_cast<NoviceGuideOperationScene*>(town->getOperationLayer());
    }
    OperationUILayer* hud() const { return town->getUILayer(); }
    NoviceScriptManager* novice() const { return myAccount->getPNoviceScriptManager(); }
    /** The script waits for `steps` in turn; what the town reported shows in passedSteps. */
    void expectReports(const std::vector<int>& steps) { awaitSteps(*novice(), steps); }

    /** Dialogue `id` with that one line, opened by its cue; the dialogue shown, if any. */
    SayDialog* openStory(int id, const std::string& line) {
        auto* story = new ZQStory();
        story->setStid(id);
        story->setStorySayVector({StorySay{0, 0, 0, "", line}});
        // The vector holds just this story, so a test that needs several dialogues has to set them
        // up itself.
        myAccount->getPStoryManager()->setStoryScVector({story});
        story->release();
        post("NOVICE_DIALOGUE", engine::Integer::create(id));
        // Gives the dialogue one frame to enter before it is looked up.
        frames().step();
        return shown<SayDialog>();
    }

    // Not retained here: the running scene belongs to the director. A non-null value tells enter()
    // to leave this town before it resets the player, so a test that leaves by itself and goes on
    // sets it to null.
    OperationScene* town = nullptr;
    std::unique_ptr<model_test::NoteLog> cues;
};

TEST_F(TutorialTownTest, AtStageOneTheScriptStartsATenthOfASecondAfterTheEntrance) {
    // Entered unparked, as this test is about the start of the script itself. enter() then runs a
    // single frame, which keeps it ahead of the delay.
    NoviceGuideOperationScene* layer = enter(1, false);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->getCloudsTouchable());
    EXPECT_FALSE(layer->getBuildsMovable());
    EXPECT_FALSE(layer->getMapMovable());
    // The layer's flag for movable buildings and the scroll view's move flag are separate: here
    // the first is off while the second is on.
    EXPECT_TRUE(layer->getScrollView()->getMoveBuild());
    // Empty after the entrance frame and filled 0.15 s later: the pair of checks brackets the
    // delay from both sides.
    EXPECT_TRUE(cues->take().empty());
    frames().runFor(0.15);
    EXPECT_EQ(cues->take(), std::vector<model_test::Note>{model_test::n("NOVICE_DIALOGUE", 13501)});

    // Entered again later with the script under way: nothing starts.
    layer = enter(5);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(novice()->getScriptValue(), engine::test::guide::kParkedStep);
    EXPECT_TRUE(cues->take().empty());
}

// Steps through the stages at which parts of the display appear. Among the stages tried, the
// pocket and pet buttons show from 4, the name and level panel from 12, the academy button from 14
// and the task button from 15. At 3 all of them are hidden.
TEST_F(TutorialTownTest, TheDisplayIsUncoveredAsFarAsTheStageHasCome) {
    const struct {
        int stage;
        bool pocket, myPets, panel, academy, task;
    } cases[] = {
        {3, false, false, false, false, false}, {4, true, true, false, false, false},
        {7, true, true, false, false, false},   {12, true, true, true, false, false},
        {14, true, true, true, true, false},    {15, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        ASSERT_NE(enter(c.stage), nullptr);
        OperationUILayer* ui = hud();
        const struct {
            ButtonNormal* button;
            bool shown;
        } buttons[] = {{ui->getPocketButton(), c.pocket},
                       {ui->getMyPetsButton(), c.myPets},
                       {ui->getAcadmyButton(), c.academy},
                       {ui->getTaskButton(), c.task}};
        for (const auto& b : buttons) {
            ASSERT_NE(b.button, nullptr);
            EXPECT_EQ(b.button->isVisible(), b.shown);
            // Greyness is asked of visible buttons alone. Being disabled is required of hidden
            // ones too.
            if (b.shown) {
                EXPECT_TRUE(b.button->getIsGray());
            }
            EXPECT_FALSE(b.button->isEnabled()) << "the display's touches are off";
        }
        EXPECT_EQ(ui->getNameLevelAccount()->isVisible(), c.panel);
        EXPECT_EQ(ui->getNameLabel()->isVisible(), c.panel);
    }
}

// The ship exists at stage 2 and not at stage 3. Its flight is started by a cue, and the end of
// the "fly" sequence reports 100031 and leaves the pocket button enabled.
TEST_F(TutorialTownTest, TheAirshipHoldsTheFiguresUntilItFlies) {
    NoviceGuideOperationScene* layer = enter(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getAirship(), nullptr) << "past stage 2 there is none";
    post("NOVICE_AIRSHIP_ACTION");  // no airship: nothing

    layer = enter(2);
    ASSERT_NE(layer, nullptr);
    engine::Node* ship = layer->getAirship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getParent(), layer->getTileMap());
    EXPECT_FLOAT_EQ(ship->getScale(), 0.5f);
    EXPECT_EQ(timelineOf(ship)->getRunningSequenceName(), "idle");
    expectReports({100031});

    // Plays another sequence to its end, 0.5 s within a wait of 0.7 s, to prove that the layer
    // looks at which sequence has finished.
    timelineOf(ship)->runAnimationsForSequenceNamed("wave");
    frames().runFor(0.7);
    EXPECT_TRUE(passedSteps(*novice()).empty()) << "only the end of \"fly\" counts";
    post("NOVICE_AIRSHIP_ACTION");
    frames().step();
    EXPECT_EQ(timelineOf(ship)->getRunningSequenceName(), "fly");
    frames().runFor(1.1);
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{100031});
    EXPECT_TRUE(hud()->getPocketButton()->isEnabled());
}

// Kind 1 flies to the pocket button, reports 100020 and moves the stage from 2 to 3. Kind 2 flies
// to the pets button, reports 100310 and leaves the stage at 2.
TEST_F(TutorialTownTest, TheFlyingIconLandsOnItsButtonAndReports) {
    const struct {
        int kind;
        int step;
        int stageAfter;
    } cases[] = {{1, 100020, 3}, {2, 100310, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        NoviceGuideOperationScene* layer = enter(2);
        ASSERT_NE(layer, nullptr);
        ButtonNormal* target = c.kind == 1 ? hud()->getPocketButton() : hud()->getMyPetsButton();
        expectReports({c.step});
        post("NOVICE_ITEM_ACTION", engine::Integer::create(c.kind));
        EXPECT_EQ(layer->getFlyingIconKind(), c.kind);
        // The button stays hidden while the icon is in the air, so that it seems to arrive with
        // it.
        EXPECT_FALSE(target->isVisible());
        frames().runFor(3.1);
        EXPECT_TRUE(target->isVisible()) << "landed after 2 s + 1 s";
        // Landing and report are two moments: at 3.1 s the button is there but the step is still
        // open, and it has passed by 3.4 s.
        EXPECT_TRUE(passedSteps(*novice()).empty());
        frames().runFor(0.3);
        EXPECT_EQ(passedSteps(*novice()), std::vector<int>{c.step});
        EXPECT_EQ(myAccount->getNewuser(), c.stageAfter);
        EXPECT_EQ(target->isEnabled(), c.kind == 2);
    }
    // Checked after both rows. The one body holds 3, the stage that the first row reaches. The
    // second row changes no stage and must add no body.
    EXPECT_EQ(bodiesAt(server, 326699, 1), std::vector<std::vector<uint8_t>>{body({3})});
}

// Sends the town's cues one after another in a single town and looks for the effect of each, so
// the order of the blocks matters: what one opens may stand in the way of the next.
TEST_F(TutorialTownTest, TheTutorialsCuesReachTheirTargets) {
    NoviceGuideOperationScene* layer = enter(2);
    ASSERT_NE(layer, nullptr);
    // The number selects the button: 2 uncovers the pets button and leaves the pocket hidden, and
    // 7 then uncovers the pocket.
    post("NOVICE_SHOW_UI_BUTTON", engine::Integer::create(2));
    EXPECT_TRUE(hud()->getMyPetsButton()->isVisible());
    EXPECT_FALSE(hud()->getPocketButton()->isVisible());
    post("NOVICE_SHOW_UI_BUTTON", engine::Integer::create(7));
    EXPECT_TRUE(hud()->getPocketButton()->isVisible());

    post("NOVICE_CHOOSE_PET");
    bool panel = false;
    // The choice of pet is looked for among the layer's direct children, not among the windows of
    // the window manager.
    for (engine::Node* child : layer->getChildren()) panel = panel || dynamic_cast<NoviceGuideChossePetScene*>(child);
    EXPECT_TRUE(panel);

    post("NOVICE_CHANGE_USERNAME_POPUP");
    ASSERT_NE(ChangeUserNameDialog::getInstance(), nullptr);
    // The cast turns the layer into its delegate base, so that both sides are pointers of the same
    // type to the same part of the object.
    EXPECT_EQ(ChangeUserNameDialog::getInstance()->getDelegate(), static_cast<ChangeUserNameDelegate*>(layer));
    // The naming dialog is a window of its own; it goes before the window cues are tried.
    ChangeUserNameDialog::getInstance()->inputDlgLeftBtnCallBack(nullptr);
    frames().runFor(0.5);

    // Number 1 opens no window and 0 opens the pets window. The empty case comes first, while no
    // window is open that could hide a mistake.
    post("NOVICE_OPER_UI_WINDOWS", engine::Integer::create(1));
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr);
    post("NOVICE_OPER_UI_WINDOWS", engine::Integer::create(0));
    frames().runFor(0.5);
    auto* pets = dynamic_cast<PetMypets*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->delegate, hud()->getWDelegate());
    EXPECT_TRUE(static_cast<bool>(pets->closeCallBack));

    post("NOVICE_CHOOSE_BUILD", engine::Integer::create(2999));  // no building of that type
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);

    const struct {
        int stage;
        std::vector<std::string> logged;
    } ends[] = {{4, {}}, {5, {"Newuser_5_EIID_77"}}, {10, {"Newuser_10_EIID_77"}}};
    for (const auto& e : ends) {
        // The stage changes without entering the town again, so the name of the logged event has
        // to follow the stage at the time the cue arrives. Stage 5 with id 77 gives
        // "Newuser_5_EIID_77", and stage 4 logs nothing.
        myAccount->setNewuser(e.stage, false, false);
        // Forgets the events of the row before, so that events() holds just what this cue has
        // logged.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        post("EventEnd", engine::Integer::create(77));
        EXPECT_EQ(events(), e.logged) << e.stage;
    }
}

// Ends the dialogues in ascending order in one and the same town. What they leave behind, windows
// and movement flags, adds up and is checked after the loop, so moving rows can change the final
// expectations.
TEST_F(TutorialTownTest, EachDialogueEndReportsItsStep) {
    const struct {
        int id;
        int step;  // 0: none
    } cases[] = {
        {13501, 10010},  {13502, 100012}, {13503, 100030}, {13504, 100032}, {13505, 100070},
        {13506, 100100}, {13507, 100301}, {13508, 100340}, {13509, 100400}, {13516, 100520},
        {13520, 100900}, {13525, 101100}, {13526, 101200}, {13527, 101300}, {13528, 0},
        {13529, 0},      {13601, 100941}, {13602, 101400}, {13642, 101032}, {13645, 101550},
        {13999, 0},
    };
    NoviceGuideOperationScene* layer = enter(15);
    ASSERT_NE(layer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        expectReports({c.step == 0 ? 1 : c.step});
        layer->endDig(nullptr, c.id);
        EXPECT_EQ(passedSteps(*novice()), c.step == 0 ? std::vector<int>{} : std::vector<int>{c.step});
    }
    // Gives the windows opened by 13528 and 13529 time to appear.
    frames().runFor(1);
    bool farmland = false, invitation = false;
    // Goes through all the windows, because two are expected at once and just one of them can be
    // on top.
    for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
        farmland = farmland || dynamic_cast<FarmlandWindows*>(w) != nullptr;
        invitation = invitation || dynamic_cast<DownLoadUi*>(w) != nullptr;
    }
    EXPECT_TRUE(farmland) << "13528 opens the farmland window";
    EXPECT_TRUE(invitation) << "13529 opens the invitation window";
    EXPECT_FALSE(layer->getCloudsTouchable()) << "13642 came after 13529";
    EXPECT_TRUE(layer->getBuildsMovable());
    EXPECT_TRUE(layer->getMapMovable());
}

TEST_F(TutorialTownTest, TheDialoguesNameTheCapturedPetAndThePlayer) {
    NoviceGuideOperationScene* layer = enter(15);
    ASSERT_NE(layer, nullptr);
    myAccount->setUsername("Mia");
    EXPECT_EQ(layer->sayStringCall(13520, 0, "Meet <$1>!"), "Meet <$1>!") << "no captured pet: the placeholder stays";
    LOADING::mUserPets_userPets row;
    row.set_upid(88);
    row.set_piid(1002);
    // Getway 2 makes the pet count as captured. The row carries no name, and the text then shows
    // PET_1002, after its piid.
    row.set_getway(2);
    pets().addMyPetBreedInfoForUserPets(row);
    EXPECT_EQ(layer->sayStringCall(13520, 0, "Meet <$1>!"), "Meet PET_1002!");
    EXPECT_EQ(layer->sayStringCall(13520, 1, "Meet <$1>!"), "Meet <$1>!");
    EXPECT_EQ(layer->sayStringCall(13526, 0, "Hi <$1>"), "Hi Mia");
    EXPECT_EQ(layer->sayStringCall(13527, 0, "Hi <$1>"), "Hi <$1>");
}

// Takes the whole way through the cue and the dialogue, where the test above calls sayStringCall()
// directly. A missing pet must not keep the dialogue from opening, and its label shows the text
// with the placeholder.
TEST_F(TutorialTownTest, Dialogue13520OpensWithoutACapturedPet) {
    NoviceGuideOperationScene* layer = enter(7);
    ASSERT_NE(layer, nullptr);
    SayDialog* dialog = openStory(13520, "Meet <$1>!");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getSayId(), 13520);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Meet <$1>!");
}

// The dialogue is carried over into a scene without the town and ended there. It must close
// normally even though the layer that it would tell about its end is gone.
TEST_F(TutorialTownTest, ADialogueThatOutlivesTheTownEndsWithoutIt) {
    NoviceGuideOperationScene* layer = enter(7);
    ASSERT_NE(layer, nullptr);
    SayDialog* dialog = openStory(13501, "Welcome");
    ASSERT_NE(dialog, nullptr);
    // Holds the dialogue through the removal and the change of scene. Without this reference,
    // removeFromParent() could destroy it.
    dialog->retain();
    dialog->removeFromParent();
    leaveForEmptyScene();
    // leaveForEmptyScene() has taken the town away, so the stale pointer is cleared.
    town = nullptr;
    // 10010 is the step that the end of 13501 reports in a living town, so a report that still got
    // through would be seen.
    expectReports({10010});
    engine::Director::getInstance()->getRunningScene()->addChild(dialog);
    frames().step();
    // Taps just when the dialogue is still attached, as it may already have ended by itself in the
    // frame before.
    if (dialog->getParent() != nullptr) tapOn(dialog);
    EXPECT_EQ(dialog->getParent(), nullptr) << "the dialogue ended";
    dialog->release();
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{}) << "the gone town reports nothing";
}

// Calls the town's hooks directly and changes the stage in between without entering again, so each
// hook has to read the stage when it is called.
TEST_F(TutorialTownTest, TheHooksReportByStageAndTarget) {
    NoviceGuideOperationScene* layer = enter(5);
    ASSERT_NE(layer, nullptr);
    // Cloud tips: only of the cloud target, at stages 5, 7 and 10.
    layer->addCloudArrow(engine::Integer::create(101));
    EXPECT_EQ(layer->getCloudTarget(), 101);
    // The first two rows share stage 5 and differ in the cloud: 102 is not the target and reports
    // nothing, 101 reports 100410. At stages 7 and 10 the same cloud reports 101010, and at stage
    // 6 nothing.
    const struct {
        int stage, cpid, step;
    } tips[] = {{5, 102, 0}, {5, 101, 100410}, {7, 101, 101010}, {10, 101, 101010}, {6, 101, 0}};
    for (const auto& t : tips) {
        SCOPED_TRACE(std::to_string(t.stage) + " " + std::to_string(t.cpid));
        myAccount->setNewuser(t.stage, false, false);
        expectReports({t.step == 0 ? 1 : t.step});
        layer->addCloudTips(t.cpid, engine::Vec2::ZERO);
        EXPECT_EQ(passedSteps(*novice()), t.step == 0 ? std::vector<int>{} : std::vector<int>{t.step});
        // Takes the tips away, so that the next row does not begin with those of this one.
        layer->removeCloudTips();
    }

    // Chapter 102 at stage 6 moves to stage 7.
    myAccount->setNewuser(6, false, false);
    expectReports({100530});
    // Checks both effects of the unlocking: the stage goes from 6 to 7 and step 100530 passes.
    layer->unlockChapter(102);
    EXPECT_EQ(myAccount->getNewuser(), 7);
    EXPECT_EQ(passedSteps(*novice()), std::vector<int>{100530});

    // No open tip window: the explore arrow shows nothing.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    layer->addExploreArrow(nullptr);
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand(), nullptr);

    // New buildings by item.
    const struct {
        int iiid, step;
    } builds[] = {{3116, 100050}, {3101, 101220}, {3109, 101420}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.iiid);
        auto* item = new ZQUserItem();
        item->setIiid(b.iiid);
        expectReports({b.step});
        layer->newBuild(item);
        // Gives back the reference from `new`, as the item was needed for the call to newBuild()
        // alone.
        item->release();
        EXPECT_EQ(passedSteps(*novice()), std::vector<int>{b.step});
        EXPECT_FALSE(layer->getCloudsTouchable());
        EXPECT_TRUE(layer->getBuildsMovable());
    }
}

// Goes through the numbers 1 to 5 in one town. 1 and 3 both point at the pocket button, and 5 uses
// a hand of type 3 where the others have type 0. Each call has to show, ungrey and enable its
// button, as at stage 15 the buttons start out grey and disabled.
TEST_F(TutorialTownTest, TheDisplayHandPointsAtTheButtonOfItsNumber) {
    NoviceGuideOperationScene* layer = enter(15);
    ASSERT_NE(layer, nullptr);
    OperationUILayer* ui = hud();
    const struct {
        int n;
        ButtonNormal* button;
    } cases[] = {{1, ui->getPocketButton()}, {2, ui->getMyPetsButton()}, {3, ui->getPocketButton()},
                 {4, ui->getAcadmyButton()}, {5, ui->getTaskButton()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        layer->createArrowUiButton(engine::Integer::create(c.n));
        EXPECT_TRUE(c.button->isVisible());
        EXPECT_FALSE(c.button->getIsGray());
        EXPECT_TRUE(c.button->isEnabled());
        ArrowsSprite* hand = ArrowsSprite::getInstance();
        ASSERT_TRUE(hand->isShowArrow());
        EXPECT_EQ(hand->getShield()->getContentSize(), c.button->getContentSize());
        EXPECT_EQ(hand->getType(), c.n == 5 ? 3 : 0);
    }
    // Checked after the loop, so it also shows that number 5 leaves the pocket grey.
    EXPECT_TRUE(ui->getPocketButton()->getIsGray()) << "4 greys the pocket";
}

// Choosing the building by its type selects it and shows a hand without a shield, unlike the hand
// on a display button. Cancelling clears the selection.
TEST_F(TutorialTownTest, TheFarmlandIsPickedUpWithTheDragHandAndPutDownAgain) {
    NoviceGuideOperationScene* layer = enter(3, true, true);
    ASSERT_NE(layer, nullptr);
    BuildDisplayObject* farmland = layer->getBuildByBtid(2029);
    ASSERT_NE(farmland, nullptr);
    post("NOVICE_CHOOSE_BUILD", engine::Integer::create(2029));
    EXPECT_EQ(layer->getCurrentSelectBuild(), farmland);
    EXPECT_NE(ArrowsSprite::getInstance()->getHand(), nullptr);
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield(), nullptr) << "the drag hint guards nothing";
    post("NOVICE_CANCEL_CHOOSE_BUILD");
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
}

// Confirming moves stage 3 to 4 and stage 12 to 13. At 15 it reports a step but keeps the stage,
// and at 5 it does neither. In each case the building is deselected and buildings can no longer be
// moved.
TEST_F(TutorialTownTest, ConfirmingABuildingMovesTheStageOnBeforeItsReport) {
    const struct {
        int stage, stageAfter, step;
    } cases[] = {{3, 4, 100060}, {12, 13, 101230}, {15, 15, 101430}, {5, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        NoviceGuideOperationScene* layer = enter(c.stage, true, true);
        ASSERT_NE(layer, nullptr);
        expectReports({c.step == 0 ? 1 : c.step});
        // Called once before a building is chosen. The awaited step must survive this call, or the
        // check after the real confirmation would prove nothing.
        layer->newBuildConfirmNoti(nullptr);  // nothing selected: nothing
        EXPECT_TRUE(passedSteps(*novice()).empty());

        post("NOVICE_CHOOSE_BUILD", engine::Integer::create(2029));
        ASSERT_NE(layer->getCurrentSelectBuild(), nullptr);
        layer->newBuildConfirmNoti(nullptr);
        EXPECT_EQ(myAccount->getNewuser(), c.stageAfter);
        EXPECT_EQ(passedSteps(*novice()), c.step == 0 ? std::vector<int>{} : std::vector<int>{c.step});
        EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
        EXPECT_FALSE(layer->getBuildsMovable());
        if (c.stage == 3) {
            EXPECT_TRUE(hud()->getPocketButton()->getIsGray());
        }
    }
}

// The observer count must fall from 1 to 0. An observer left behind would call into a layer that
// is gone the next time the cue is posted. The hand is a singleton and would otherwise stay on the
// screen.
TEST_F(TutorialTownTest, LeavingTheTownRemovesItsCuesAndTheHand) {
    NoviceGuideOperationScene* layer = enter(15);
    ASSERT_NE(layer, nullptr);
    layer->createArrowUiButton(engine::Integer::create(1));
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount("NOVICE_ITEM_ACTION"), 1);
    leaveForEmptyScene();
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount("NOVICE_ITEM_ACTION"), 0);
    EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow());
}

}  // namespace
}  // namespace guide_test
