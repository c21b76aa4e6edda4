// The visit and go-home loading screens against the fake game server: the requests and their order, the picture, the scene changes and the hand-over home.
#include "VisitFixture.h"

#include "Features/Social/VisitLoadingPicture.h"
#include "Foundation/ResourceManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQUserCount.h"
#include "Net/GameServerLoadingLogic.h"
#include "Net/MsgError.h"
#include "Net/VisitLoadingLogic.h"
#include "Scene/Town/OperationLayer.h"
#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"

namespace visit_test {
namespace {

class VisitScreensTest : public VisitTest {};

// Follows one visit from the town through the loading screen to the visited town, and checks at
// both changes that the scene left behind keeps no children, windows or observers.
TEST_F(VisitScreensTest, AVisitAsksForTheFriendListOnlyWhenMissingAndEveryChangeLeavesNothingBehind) {
    struct Case {
        const char* why;
        const char* notice;
        bool hasFriends;
        // The expected ids in order of sending: 326915 asks for the friend list and 326697 for the
        // visit.
        std::vector<uint32_t> requests;
        // Expected in three places: on the loading screen, on the account, and as the last word of
        // the visit request.
        int activity;
        int travels;  // added to the daily travel counter on arrival
    } cases[] = {
        {"no friend list yet", "Visit_Parnert_Home", false, {326915, 326697}, 0, 0},
        {"friend list held", "Visit_Parnert_Home", true, {326697}, 0, 0},
        {"from the travel list", "VISITPARTNER_ACTIVITY", true, {326697}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous case's scene has to leave before freshPlayer replaces the account it was
        // working with.
        leaveForEmptyScene();
        freshPlayer();
        myAccount->setHasRecFriend(c.hasFriends);
        // Starting from 3 rather than 0 separates adding from assigning: the travel-list case has
        // to end at 4, the others at 3.
        myAccount->getUserCount()->setLDailytraveltime(3);
        visitIsland(kVisited, {{11, 6101, 4, 4}}, {});
        // The server's log runs on through all cases, so this mark limits the later comparison to
        // the requests of this one.
        const std::size_t before = server.received().size();
        OperationScene* town = enterTown();
        // Kept alive past its scene change so that its emptied child list can be read; released
        // once that is done.
        town->retain();
        BaseWindow* window = BaseWindow::create(DataDef::middleNormalWindow, true);
        ASSERT_NE(window, nullptr);
        window->addAtSceneCenter(false, false);

        post(c.notice, engine::Integer::create(kVisited));
        // One frame is enough for the loading screen to appear, and few enough that the visited
        // town has not replaced it yet.
        frames().step();
        VisitLoadingScene* loading = shown<VisitLoadingScene>();
        ASSERT_NE(loading, nullptr);
        // Retained because its parent and logic are read after it has left the screen.
        loading->retain();
        EXPECT_EQ(loading->getUid(), kVisited);
        EXPECT_EQ(loading->getActiviyid(), c.activity);
        EXPECT_EQ(myAccount->getIsActivePlayer(), c.activity);
        EXPECT_EQ(town->getChildrenCount(), 0u);
        EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr);
        // The count covers the whole centre, so it also shows that the loading screen has not
        // registered anything itself.
        EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(), 0) << "no observer of the town survived";
        town->release();

        VisitScene* visited = awaitVisitedTown();
        ASSERT_NE(visited, nullptr);
        EXPECT_EQ(requestIds(server, {326915, 326697}, before), c.requests);
        // The request holds three words: the player's own id, the visited id and the activity. For
        // the travel list these are 555, 900 and 1.
        const std::vector<uint8_t> visitBody = server.received(326697).back().body;
        engine::test::BodyReader in(visitBody);
        EXPECT_EQ(in.u32(), static_cast<uint32_t>(kUid));
        EXPECT_EQ(in.u32(), static_cast<uint32_t>(kVisited));
        EXPECT_EQ(in.u32(), static_cast<uint32_t>(c.activity));
        EXPECT_EQ(visited->getCurrentAccount(), visitAccount);
        EXPECT_EQ(visitAccount->getUid(), kVisited);
        EXPECT_EQ(loading->getParent(), nullptr);
        EXPECT_EQ(loading->getLogic(), nullptr);
        // The zero means that there was no registration of the loading screen left to remove.
        EXPECT_EQ(engine::NotificationCenter::getInstance()->removeAllObservers(loading), 0);
        EXPECT_GT(engine::NotificationCenter::getInstance()->observerCount("Visit_go_Home"), 0)
            << "the visited town registered on the same centre";
        loading->release();
        EXPECT_EQ(myAccount->getUserCount()->getLDailytraveltime(), 3 + c.travels);
        // More frames on the visited town would expose a counter that goes up per frame instead of
        // per arrival.
        frames().run(3);
        EXPECT_EQ(myAccount->getUserCount()->getLDailytraveltime(), 3 + c.travels) << "once per arrival";
    }
}

// The two islands hold the same kind of building under different ids, 11 and 12, so each lookup
// tells whose data the visit account holds.
TEST_F(VisitScreensTest, AFurtherVisitDiscardsTheFirstIslandBeforeTheSecondArrives) {
    visitIsland(kVisited, {{11, 6101, 4, 4}}, {});
    VisitScene* first = visitFromTown(kVisited);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(visitAccount->getPBuildManager()->getUserBuildingForBdid(11), nullptr);
    // Must be set before the second notice, or the server would answer that visit with the first
    // island.
    visitIsland(902, {{12, 6101, 6, 6}}, {});

    // The loading screen enters in this frame; no answer can be applied before the next one.
    post("Visit_Parnert_Home", engine::Integer::create(902));
    frames().step();
    ASSERT_NE(shown<VisitLoadingScene>(), nullptr);
    ASSERT_NE(visitAccount, nullptr);
    EXPECT_EQ(visitAccount->getUid(), 0) << "a fresh account";
    EXPECT_EQ(visitAccount->getPBuildManager()->getUserBuildingForBdid(11), nullptr);
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(), 0) << "the visited town's centre went";

    VisitScene* second = awaitVisitedTown();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(visitAccount->getUid(), 902);
    EXPECT_NE(visitAccount->getPBuildManager()->getUserBuildingForBdid(12), nullptr);
    // Shows that the second island replaced the first instead of being merged into it.
    EXPECT_EQ(visitAccount->getPBuildManager()->getUserBuildingForBdid(11), nullptr);
}

// Ids 5001 to 5004 select the frame numbered id minus 5001, so 5003 gives character_2. Outside
// that range, above it as well as at 0, the sprite keeps the frame from the scene file.
TEST_F(VisitScreensTest, ThePictureShowsThePlayersCharacterAndFillsTheWindowHeight) {
    const struct {
        int ppid;
        const char* frame;
    } cases[] = {
        {5001, "visit_loading_character_0.png"}, {5002, "visit_loading_character_1.png"},
        {5003, "visit_loading_character_2.png"}, {5004, "visit_loading_character_3.png"},
        {5005, "visit_file_character.png"},      {0, "visit_file_character.png"},
    };
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppid);
        myAccount->setPpid(c.ppid);
        engine::Node* layer = engine::Node::create();
        std::set<std::string> sheets;
        visit::addLoadingPicture(layer, sheets);
        // The set reports which sheets were loaded, so that a screen can unload them when it
        // leaves. It has to name exactly this one.
        EXPECT_EQ(sheets, std::set<std::string>{kLoadingSheet});
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        engine::Node* tree = layer->getChildren().front();
        EXPECT_EQ(tree->getLocalZOrder(), 13);
        engine::Node* background = tree->getChildByTag(visit::kBackgroundTag);
        ASSERT_NE(background, nullptr);
        // The scale follows the height alone: with the 200 high background a 600 high window would
        // give 3, whatever its width.
        EXPECT_FLOAT_EQ(background->getScale(), window.height / 200.f);
        EXPECT_EQ(background->getPosition(), engine::Vec2(window.width / 2, window.height / 2));
        auto* character = background->getChildByTag(visit::kCharacterHolderTag)->getChildByTag<engine::Sprite*>(visit::kCharacterTag);
        ASSERT_NE(character, nullptr);
        // Compared with the frame in the cache by name, so the picture's sheet has to be still
        // loaded here.
        EXPECT_TRUE(character->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame)));
    }
}

// Covers the whole way: visit, new login on the open connection, the account filled from the
// answer, a town prepared behind the picture, and the change to it once the warm-up is over.
TEST_F(VisitScreensTest, TheWayHomeLogsInAgainAndShowsTheServersTownAfterItsWarmUp) {
    struct Case {
        int stage;
        bool showNotice;
        // The first entry of the guide script vector after the login; it depends on the stage that
        // the server sends.
        int firstGuideStep;
    } cases[] = {{101, true, 1010000}, {105, false, 101600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        leaveForEmptyScene();
        freshPlayer();
        visitIsland(kVisited, {}, {});
        loginInfo(42, c.stage);
        const std::size_t loginsBefore = server.received(326401).size();
        ASSERT_NE(visitFromTown(kVisited), nullptr);
        myAccount->setGems(7);  // spent during the visit; the server's value comes back
        // Set to true on the account of the visit, so the false expected after the login shows
        // that this state was not carried over.
        myAccount->setIsShowBox(true);

        post("Visit_go_Home");
        frames().step();
        auto* home = dynamic_cast<VisitGohomeLoadingScene*>(running());
        ASSERT_NE(home, nullptr);
        // The visited account is already gone when the loading screen appears, before the login is
        // answered.
        EXPECT_EQ(visitAccount, nullptr);
        auto* layer = dynamic_cast<VisitGohomeLoadingLayer*>(home->getChildren().front());
        ASSERT_NE(layer, nullptr);
        // The login is still under way here. What follows reads myAccount and the prepared town,
        // which are ready only once the layer is done.
        ASSERT_TRUE(until([&] { return layer->isDone(); }));
        EXPECT_EQ(layer->getLogic(), nullptr);
        const auto logins = server.received(326401);
        ASSERT_EQ(logins.size(), loginsBefore + 1);
        EXPECT_EQ(logins.back().connection, server.received(326697).back().connection) << "the open connection";
        ASSERT_NE(myAccount, nullptr);
        EXPECT_EQ(myAccount->getGems(), 42);
        EXPECT_EQ(myAccount->getIsShowNotice(), c.showNotice);
        EXPECT_FALSE(myAccount->getIsShowBox());
        // Asserted because front() on an empty vector is undefined behaviour.
        ASSERT_FALSE(myAccount->getPNoviceScriptManager()->getScriptVector().empty());
        EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptVector().front(), c.firstGuideStep);

        // The prepared town exists at this point while the loading screen is still the running
        // scene.
        engine::Scene* town = home->getPreparedScene();
        ASSERT_NE(town, nullptr);
        auto* own = dynamic_cast<OperationLayer*>(town->getChildByTag(OperationScene::kTownTag));
        ASSERT_NE(own, nullptr);
        // The warm-up steps the prepared town every frame while the picture is still shown.
        // A pet arriving each frame shows up on the island only through the town's own step.
        double waited = 0;
        int upid = 100;
        // Ends one frame short of the warm-up, and the 1e-3 absorbs rounding in the summed frame
        // times. With frames of 0.1 and a warm-up of 1, the last pass starts at 0.8 and leaves
        // waited at 0.9, so the change of scene cannot fall inside the loop.
        while (waited + frames().dt() < VisitGohomeLoadingScene::kWarmUp - 1e-3) {
            const std::size_t walking = own->getSoldiers().size();
            ownPet(++upid, 1001);
            // Only marks the pets for recomputing; the new one appears when the town is stepped.
            // Since the town is not running yet, the loading screen has to do that.
            own->setRecomputePets(true);
            frames().step();
            waited += frames().dt();
            ASSERT_EQ(running(), home) << waited;
            EXPECT_EQ(own->getSoldiers().size(), walking + 1) << waited;
        }
        // Keeps the pointer valid for the comparison with the running scene, whatever happens
        // during the change.
        town->retain();
        home->retain();  // looked at after it has left the screen
        EXPECT_TRUE(until([&] { return running() == town; }, 3));
        // After the hand-over the loading screen no longer refers to the town, which the director
        // now runs.
        EXPECT_EQ(home->getPreparedScene(), nullptr);
        EXPECT_EQ(server.received(326401).size(), loginsBefore + 1) << "one login";
        home->release();
        town->release();
    }
}

// Feeds result lines straight into the layer. The first field decides, yet a bare SUC without
// further fields does nothing, and a repeat of the accepted line is ignored.
TEST_F(VisitScreensTest, OnlyTheFirstSucLineHandsOverHome) {
    const struct {
        const char* line;
        bool acts;
    } lines[] = {
        {"LOG<$>USER LOGIN REC...<$>50", false},
        {"ERROR<$>TXT_NETWORK_ERROR<$>TXT_BASE_OK", false},
        {"SUC", false},
        {"SUC<$>USER LOGIN REC...<$>100", true},
        {"SUC<$>USER LOGIN REC...<$>100", false},
    };
    // An accepted line builds the town at once, so the map must have been read before.
    readTownMapOnce();
    VisitGohomeLoadingScene* home = VisitGohomeLoadingScene::createScene();
    ASSERT_NE(home, nullptr);
    // The scene is never handed to the director, so this reference keeps it alive until the
    // release at the end.
    home->retain();
    auto* layer = dynamic_cast<VisitGohomeLoadingLayer*>(home->getChildren().front());
    ASSERT_NE(layer, nullptr);
    // Stays null until the accepted line and then holds its town, so it also serves as the record
    // that the hand-over has happened.
    engine::Scene* prepared = nullptr;
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        layer->operationSceneCallback(l.line);
        // The layer is done from the accepted line onwards: false for the first three lines, true
        // for the fourth because it acts, and true for the fifth because prepared is set by then.
        EXPECT_EQ(layer->isDone(), l.acts || prepared != nullptr);
        if (l.acts) {
            prepared = home->getPreparedScene();
            EXPECT_NE(prepared, nullptr);
        } else {
            // For the first three lines this compares null with null; for the repeated SUC line it
            // shows that no second town replaced the prepared one.
            EXPECT_EQ(home->getPreparedScene(), prepared) << "nothing changed";
        }
    }
    EXPECT_TRUE(layer->isDone());
    home->release();
}

TEST_F(VisitScreensTest, AVisitNeverAnsweredShowsTheNetworkDialogWhoseButtonGoesHome) {
    // Heartbeats are answered all along; only the visit's own answer stays away. The way home
    // then logs in again, and a login that is not answered either ends in the login watch.
    const struct {
        const char* why;
        bool hasFriends;
        uint32_t silent;
        bool loginAnswered;
    } cases[] = {
        {"no friend list", false, 326915, true},
        {"no island, and no login on the way home", true, 326697, false},
    };
    // The request is still read and logged by the server, but nothing is sent back, so the client
    // sees silence on an open connection.
    const auto noAnswer = [](const engine::test::Frame&, FakeServer::Conn&) {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        leaveForEmptyScene();
        freshPlayer();
        myAccount->setHasRecFriend(c.hasFriends);
        visitIsland(kVisited, {}, {});
        loginInfo(42, 200);
        // Replaces the answer to this one id and leaves the others as they are. In the second case
        // the friend list is held, so the id silenced by the first case is not asked for.
        server.on(c.silent, noAnswer);
        if (!c.loginAnswered) server.on(326401, noAnswer);
        const std::size_t logins = server.received(326401).size();
        enterTown();
        post("Visit_Parnert_Home", engine::Integer::create(kVisited));
        frames().step();
        ASSERT_NE(shown<VisitLoadingScene>(), nullptr);
        // The log is not cut at a mark here, but the second case's id is new to it: in the first
        // case the friend list never came, so its visit request was never sent.
        ASSERT_TRUE(until([&] { return !server.received(c.silent).empty(); }));

        // A lambda, so that each use looks at the window that is on top at that moment.
        const auto dialog = [] { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); };
        // Checks the limit from both sides: still no dialog after 28 seconds, then a bounded wait
        // for it to appear.
        frames().runFor(28);
        EXPECT_EQ(dialog(), nullptr) << "not before the reply time-out";
        ASSERT_TRUE(until([&] { return dialog() != nullptr; }, 150));
        EXPECT_EQ(labelText(dialog()->getTextLabel()),
                  ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_NETWORK_ERROR_CONTENT"));
        EXPECT_NE(shown<VisitLoadingScene>(), nullptr) << "the dialog stands over the loading screen";
        // An unanswered request must not be reported as a lost connection; that would leave a
        // record here.
        EXPECT_TRUE(MsgError::records().empty()) << "the connection stays open";
        BaseButton* home = dialog()->getLeftButton();
        ASSERT_NE(home, nullptr);
        frames().runFor(1);
        touches.tap(engine::test::Touches::centreOf(home));
        frames().step();
        frames().step();
        auto* goingHome = dynamic_cast<VisitGohomeLoadingScene*>(running());
        ASSERT_NE(goingHome, nullptr);
        // Compared with the mark taken before the visit, so a login left over from the previous
        // case cannot satisfy the wait.
        ASSERT_TRUE(until([&] { return server.received(326401).size() > logins; }));
        if (c.loginAnswered) {
            EXPECT_TRUE(until([] { return dynamic_cast<OperationScene*>(running()) != nullptr; }));
            EXPECT_TRUE(MsgError::records().empty());
            // With the login answered the way home is complete. The remaining checks concern the
            // login that stays silent.
            continue;
        }
        // The login watch: the reply time-out and ten seconds more.
        frames().runFor(38);
        EXPECT_TRUE(MsgError::records().empty()) << "not before the login watch runs out";
        ASSERT_TRUE(until([] { return !MsgError::records().empty(); }, 150));
        // This time the silence does end in a record: a lost connection whose type says that it
        // was a time-out.
        EXPECT_EQ(MsgError::records().front().cause, MsgError::Cause::LostConnect);
        EXPECT_EQ(MsgError::records().front().lostType, kLostConnectTimeout);
    }
}

// Both screens are replaced after a single frame. The sheet has to be unloaded with them, and the
// answer that comes later must not bring up a new scene.
TEST_F(VisitScreensTest, AScreenLeftBeforeItsLogicReportedDisposesOfItAndUnloadsItsSheets) {
    engine::SpriteFrameCache* frames_ = engine::SpriteFrameCache::getInstance();
    for (int screen = 0; screen < 2; ++screen) {
        SCOPED_TRACE(screen == 0 ? "visit" : "way home");
        visitIsland(kVisited, {}, {});
        loginInfo(42, 200);
        // Called for its effect, as the result is dropped: the next line needs an account behind
        // myAccount.
        if (myAccount == nullptr) AccountManager::getInstance();
        myAccount->setUid(kUid);
        const std::size_t visits = server.received(326697).size();
        const std::size_t logins = server.received(326401).size();
        // Built directly instead of through the town's notice, so no other scene takes part in
        // what is checked.
        engine::Scene* next = screen == 0 ? VisitLoadingScene::scene(kVisited, 0) : VisitGohomeLoadingScene::createScene();
        engine::Director::getInstance()->replaceScene(next);
        frames().step();
        // Needed for the later null check to mean anything: it shows that the sheet was loaded and
        // then removed, not missing from the start.
        ASSERT_NE(frames_->getSpriteFrameByName("visit_bg.png"), nullptr) << "the picture is up";
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // The first step lets the replacement take place, the second gives the old screen a frame
        // to be cleaned up.
        frames().step();
        frames().step();
        EXPECT_EQ(frames_->getSpriteFrameByName("visit_bg.png"), nullptr) << "its sheet went with it";
        // The answer arrives for nobody.
        ASSERT_TRUE(until([&] {
            return screen == 0 ? server.received(326697).size() > visits : server.received(326401).size() > logins;
        }));
        frames().runFor(0.5);
        // The late visit answer must not open a visited town, nor may the late login bring the
        // way-home screen back.
        EXPECT_EQ(shown<VisitScene>(), nullptr);
        EXPECT_EQ(dynamic_cast<VisitGohomeLoadingScene*>(running()), nullptr);
    }
}

}  // namespace
}  // namespace visit_test
