// The adventure window on fixture quests, stepped by the frame driver: the build, the walk, the end of events and battles, the exit, the switches and failures.
#include "AdventureFixture.h"

#include "Features/WorldMap/EventBase.h"
#include "Message/MessageCodec.h"
#include "Model/ModelTestEnv.h"
#include "Model/StoryManager.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "Scene/FightScene/FightScene.h"
#include "Scene/FightScene/PetBattleCompleted.h"
#include "Scene/FightScene/PetControlSlider.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/SayDialog.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace adventure_test {
namespace {

using model_test::NoteLog;

// Adds to the adventure fixture what these tests read from a window's node tree and window list, a
// way to set up a battle that is pending when the window opens, and a driver that steps a whole
// walk while leaving the battles it meets.
class ExploreWindowTest : public AdventureTest {
protected:
    // Collects the sprites among the layer's direct children, in child order. Route nodes also
    // hang on the near layer, so children of other classes have to be skipped.
    static std::vector<engine::Sprite*> tiles(engine::Node* layer) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) out.push_back(sprite);
        }
        return out;
    }
    // A scene file node carries its timeline manager as its user object. A node without one gives
    // an empty name, so a comparison fails instead of crashing.
    static std::string timeline(engine::Node* node) {
        auto* manager = dynamic_cast<engine::AnimationManager*>(node->getUserObject());
        return manager != nullptr ? manager->getRunningSequenceName() : std::string();
    }
    static int completedWindows() {
        int n = 0;
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) n += dynamic_cast<PetBattleCompleted*>(w) != nullptr;
        return n;
    }
    // Null when the top window is of another class or there is none, so callers assert on it
    // before they tap.
    static CommonDialog* topDialog() { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }
    /** The battle of event `eiid` pending as a window opens, as a battle's leaving finds it. */
    static void pendingBattle(EventInfoManager* a, int eiid) {
        // Call this after adventure() and before open(), so that the window already finds the
        // event and the fight flag while it is being built.
        a->setCurrentEvent(eventAt(eiid));
        a->setisGoFight(true);
    }
    /**
     * Steps until the walk has ended or `maxSeconds` of game time passed; the quest's progress at
     * each change. A battle an event opens is left at once, as its leaving does.
     */
    std::vector<int> walkToTheEnd(ExploreWindow* w, int questId, float maxSeconds = 40.f) {
        std::vector<int> progress;
        int last = quest(questId)->getProgress();
        // The limit is in frames, 30 to the second, and shrinks as the time scale grows: 40 s at
        // scale 1.5 gives 40 * 30 / 1.5 = 800 steps. The completed window's appearance ends the
        // loop earlier.
        for (int i = 0; i < static_cast<int>(maxSeconds * 30 / timeScale()) && completedWindows() == 0; ++i) {
            frames().step();
            // The assignment inside push_back also moves last on, so a value that stays the same
            // over many frames is recorded once.
            if (quest(questId)->getProgress() != last) progress.push_back(last = quest(questId)->getProgress());
            for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
                if (auto* battle = dynamic_cast<FightScene*>(child)) {
                    battle->removeFromParent();
                    EventInfoManager::getInstance()->goOnMove();
                    // Removing the battle changes the child list being iterated, so the loop must
                    // be left at once.
                    break;
                }
            }
        }
        // Tells a walk that reached its end from one that ran out of steps.
        EXPECT_GT(w->getPercent(), 99);
        return progress;
    }
};

TEST_F(ExploreWindowTest, AnIslandQuestBuildsItsTitleTimeScaleLandscapeAndRouteNodes) {
    events(5001, {{1, 500}, {2, 540}, {3, 560, 2}, {4, 580}});
    adventure(5001, 0);
    // This value is there to be overwritten: the box at location 0 opens before the walk and sets
    // the progress to 0 + 1 = 1, as checked further down.
    quest(5001)->setProgress(50);
    myAccount->setNewuser(5, false, false);
    // The log has to listen before the window opens, because the note is posted during the
    // opening.
    NoteLog notes({"change_could_color"});
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(notes.take().size(), 1u);
    bool logged = false;
    for (const std::string& p : flurryParams()) logged |= p.find("Newuser_5_StartExplore") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(w->getTitleText(), "Grove (1/2)");
    EXPECT_FLOAT_EQ(timeScale(), 1.5f) << "GLOBAL_ADVENTURE_SPEED / 100";

    // Length 2.5: three tiles per strip; near tiles overlap by 1, then 2 units.
    const auto nearTiles = tiles(w->getNearLayer());
    const auto midTiles = tiles(w->getMidLayer());
    ASSERT_EQ(nearTiles.size(), 3u);
    ASSERT_EQ(midTiles.size(), 3u);
    // With tiles 400 wide, the second near tile stands at 400 - 1 = 399 and the third at 399 + 400
    // - 2 = 797. The mid tiles join without overlap.
    const float nearX[] = {0, 399, 797};
    const float midX[] = {0, 400, 800};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(nearTiles[i]->getPositionX(), nearX[i]) << i;
        EXPECT_FLOAT_EQ(midTiles[i]->getPositionX(), midX[i]) << i;
    }
    // The layer is as wide as the route, 2.5 * 400 = 1000, and not as wide as its three tiles,
    // which would reach to about 1200.
    EXPECT_FLOAT_EQ(w->getNearLayer()->getContentSize().width, 1000.f);
    EXPECT_FLOAT_EQ(w->getMidLayer()->getContentSize().width, 1000.f);
    EXPECT_FLOAT_EQ(w->getFarLayer()->getContentSize().width, 800.f);
    EXPECT_FLOAT_EQ(w->getLayerScale(), w->getLandscapeSize().height / 400.f);
    EXPECT_FLOAT_EQ(w->getLandscape()->getScale(), w->getLayerScale());
    EXPECT_FLOAT_EQ(w->getRouteLength(), 1000.f);

    // Route nodes: none at the start location, none for the finished event with a file, a stop without a node for 80.
    const auto& nodes = w->getEventNodes();
    ASSERT_EQ(nodes.size(), 2u);
    // The map is keyed by location. A key with a null node is still a stop, so presence is tested
    // with count and the node itself separately.
    ASSERT_TRUE(nodes.count(40) && nodes.count(80));
    engine::Node* box = nodes.at(40);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(nodes.at(80), nullptr);
    EXPECT_FLOAT_EQ(box->getPositionX(), 420.f) << "route length x item location (40 + 2) / 100";
    EXPECT_FLOAT_EQ(box->getPositionY(), 116.f);
    EXPECT_FLOAT_EQ(box->getScale(), 0.88f);
    EXPECT_EQ(box->getParent(), w->getNearLayer());
    EXPECT_EQ(timeline(box), "idle");
    EXPECT_EQ(w->getTameButton(), nullptr) << "no tame switch on islands";
    EXPECT_EQ(quest(5001)->getProgress(), 1) << "the box at the start opened before the walk: location + 1";

    w->removeWindowFromParent();
    // The window's removal is given a second of frames before its effects are read: the manager's
    // pointer to it is cleared and the global time scale is restored.
    frames().runFor(1);
    EXPECT_EQ(EventInfoManager::getInstance()->getExplorewindow(), nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 1.f) << "back to 1 when the window goes";
}

TEST_F(ExploreWindowTest, AKingdomQuestRunsAtTwiceTheSpeedWithItsTameSwitch) {
    events(6001, {{1, 640}});
    adventure(6001, 1);
    // Set before the window opens, since the switch takes its first label from this setting.
    AdventureData::getInstance()->setIsTamePet(false);
    ExploreWindow* w = open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTitleText(), "Quest #7");
    EXPECT_FLOAT_EQ(timeScale(), 2.f);
    ButtonNormal* tame = w->getTameButton();
    ASSERT_NE(tame, nullptr);
    // Looks the label up on each call, so the text is current even if a tap has replaced the label
    // node.
    auto label = [&] { return dynamic_cast<engine::Label*>(tame->getChildByTag(ExploreWindow::kTameLabelTag))->getString(); };
    EXPECT_EQ(label(), "Tame off") << "the setting as it was";
    EXPECT_NE(w->getContent()->getChildByName(ExploreWindow::kTameHintName), nullptr);
    w->buttonCall(tame, TouchReleased);
    EXPECT_EQ(label(), "Tame on");
    EXPECT_TRUE(AdventureData::getInstance()->getIsTamePet());
    EXPECT_EQ(w->getContent()->getChildByName(ExploreWindow::kTameHintName), nullptr);
    // A second tap turns the setting back off, which shows the button is a toggle and not a
    // one-way switch.
    w->buttonCall(tame, TouchReleased);
    EXPECT_FALSE(AdventureData::getInstance()->getIsTamePet());
    // AdventureData is shared through a singleton, so the values changed here are put back for the
    // tests that follow.
    AdventureData::getInstance()->setIsTamePet(true);
    AdventureData::getInstance()->setAdventrueType(0);
}

TEST_F(ExploreWindowTest, ThePushedIslandStartShowsTheIslandTitleWithoutTameSwitch) {
    FUNCTION::mUserEvent list;
    auto* row = list.add_eventlist();
    row->set_ueid(1);
    row->set_eiid(540);
    row->set_qiid(5001);
    const std::string encoded = MessageCodec::encode(list);
    std::string bytes;
    // Appends a 32-bit word with its lowest byte first: 20 becomes the bytes 20, 0, 0, 0.
    auto word = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The block rule: a skipped word, the count, then the block with its count repeated.
    word(static_cast<uint32_t>(20 + encoded.size()));
    word(UserEventManager::kEventListId);
    word(0);
    word(static_cast<uint32_t>(encoded.size()));
    word(static_cast<uint32_t>(encoded.size()));
    bytes += encoded;
    CMessage frame;
    frame.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    // Handing the frame straight to the connection bypasses the socket. No frames are run before
    // the window is looked up, so it must have been opened within this call.
    connection->dispatchMessage(&frame);
    auto* w = dynamic_cast<ExploreWindow*>(WindowManager::getInstance()->getWindowByName(ExploreWindow::kName));
    ASSERT_NE(w, nullptr);
    // Although the type is 1, the title, the missing tame switch and the time scale expected below
    // are those of an island quest.
    EXPECT_EQ(w->getType(), 1);
    EXPECT_EQ(w->getTitleText(), "Grove (1/2)");
    EXPECT_EQ(w->getTameButton(), nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
}

// The walk has three phases: the hero moves over still ground, then stands at a quarter of the
// view while the ground scrolls, then moves again once the ground has reached its end. The starts
// 5, 50 and 95 are aimed at one phase each.
TEST_F(ExploreWindowTest, TheWalkStartsInTheRightPhase) {
    events(5001, {});
    for (const int start : {5, 50, 95}) {
        adventure(5001, 0, start);
        ExploreWindow* w = open();
        ASSERT_NE(w, nullptr);
        // Window sizes are divided by the layer scale to bring them into layer units, in which the
        // route is 1000 long.
        const float stopX = w->getLandscapeSize().width * 0.25f / w->getLayerScale();
        const float maxScroll = 1000.f - w->getLandscapeSize().width / w->getLayerScale();
        // The start as a distance on the route: 5, 50 and 95 percent give 50, 500 and 950.
        const float g = 1000.f * static_cast<float>(start) / 100.f;
        float hero = g, near = 0;
        // In each phase hero minus near equals g. For the last one, (g - maxScroll) - (-maxScroll)
        // = g, so the position on the route carries over from phase to phase without a jump.
        if (g > stopX + maxScroll) {
            hero = g - maxScroll, near = -maxScroll;
        } else if (g > stopX) {
            hero = stopX, near = stopX - g;
        }
        EXPECT_NEAR(w->getHero()->getPositionX(), hero, 0.01) << start;
        EXPECT_NEAR(w->getNearLayer()->getPositionX(), near, 0.01) << start;
        // The hero and near layer are checked as the window built them; the mid and far layers are
        // compared after one step of the walk.
        frames().step();
        EXPECT_NEAR(w->getMidLayer()->getPositionX(), w->getNearLayer()->getPositionX() * 0.5f, 0.01) << start;
        EXPECT_NEAR(w->getFarLayer()->getPositionX(), w->getNearLayer()->getPositionX() / 5.f, 0.01) << start;
        const int walked = static_cast<int>(w->getHero()->getPositionX() - w->getNearLayer()->getPositionX());
        // The walked distance is cut to a whole number first and the percentage again after 1 is
        // added: 505 walked gives 50.5 + 1 = 51.5, shown as 51.
        EXPECT_EQ(w->getPercent(), static_cast<int>(static_cast<float>(walked) / 1000.f * 100.f + 1.f)) << start;
        EXPECT_EQ(w->getProgressLabel()->getString(), "Explore..." + std::to_string(w->getPercent()) + "%");
        w->removeWindowFromParent();
        frames().runFor(1);
    }
}

TEST_F(ExploreWindowTest, TheHeroStopsAtEachEventInOrderAndCheersOnceAt100) {
    // 540 and 541 share 40 (one stop, the later one plays); 541 has no handler and ends at once;
    // 580 is a battle without a route node, which still goes into its battle; the walk goes on.
    events(5001, {{1, 540}, {2, 541}, {3, 580}});
    adventure(5001, 0);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(timeline(w->getHero()), "adventure_walk");
    const std::vector<int> progress = walkToTheEnd(w, 5001);
    // Two events at 40 leave a single entry, 40 - 3 = 37, and the battle at 80 leaves 77. A second
    // stop at 40 would not show here, since equal values are recorded once.
    EXPECT_EQ(progress, (std::vector<int>{37, 77, 100})) << "location - 3 at each stop, then the completed window's";
    EXPECT_TRUE(w->getIsFinished());
    auto* hero = dynamic_cast<engine::AnimationManager*>(w->getHero()->getUserObject());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getLastCompletedSequenceName(), "adventure_cheer");
    EXPECT_EQ(w->getProgressLabel()->getString(), "Explore...100%");
    frames().runFor(1);
    EXPECT_EQ(completedWindows(), 1);
    // The extra two seconds would reveal a second completed window if the finished walk opened one
    // again.
    frames().runFor(2);
    EXPECT_EQ(completedWindows(), 1) << "opened once";
    // The count is taken before the tap and compared after a second, so a dialog that opens late
    // would be noticed. From here on the local name hides the fixture's open().
    const int open = WindowManager::getInstance()->getOpenWindowCount();
    w->closeButtonTouch(nullptr);
    EXPECT_FALSE(w->getIsPaused()) << "the close button is ignored after the cheer";
    frames().runFor(1);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), open) << "and asks nothing";

    // The next quest walks in the same window from 0.
    events(5002, {});
    // The manager needs the new quest, its people id and the start location before newAdventure,
    // which builds the walk from them in the window that is already open.
    EventInfoManager::getInstance()->initData(5002, 102);
    EventInfoManager::getInstance()->setLocation(0);
    w->newAdventure();
    EXPECT_EQ(w->getPercent(), 0);
    EXPECT_FALSE(w->getIsFinished());
    EXPECT_EQ(EventInfoManager::getInstance()->getExplorewindow(), w);
    EXPECT_EQ(w->getTitleText(), "Grove (2/2)");
    frames().runFor(1);
    // After one second the walk must have moved, but not by half the route, which rules out both a
    // frozen and a leaping start.
    EXPECT_GT(w->getPercent(), 0);
    EXPECT_LT(w->getPercent(), 50);
}

// State 2 credits rewards 1 and 2, state 3 credits all three, and the other states listed credit
// nothing. Whatever is credited, the window shows reward 1 alone.
TEST_F(ExploreWindowTest, AfterABattleTheEventsStateDecidesWhatIsCreditedAndShown) {
    struct Case { int state; int gems, coins, food; bool shown; } cases[] = {
        {2, 10, 20, 0, true}, {3, 10, 20, 30, true}, {0, 0, 0, 0, false}, {1, 0, 0, 0, false},
        {4, 0, 0, 0, false}, {5, 0, 0, 0, false},
    };
    // Rewards are triples of type, id and value. Ids 1001, 1002 and 1003 raise gems, coins and
    // food, and the different amounts tell which reward was credited.
    const std::vector<int> rewards = {1000, 1001, 10, 1000, 1002, 20, 1000, 1003, 30};
    for (const Case& c : cases) {
        events(5001, {{1, 570, 0, rewards}});
        EventInfoManager* a = adventure(5001, 0);
        pendingBattle(a, 570);
        ExploreWindow* w = open();
        ASSERT_NE(w, nullptr);
        // The state is changed after the window has opened and before goOnMove, which decides by
        // it.
        eventAt(570)->getUserEvent()->setState(c.state);  // as the battle left it
        const int gems = myAccount->getGems(), coins = myAccount->getGcoin(), food = myAccount->getFood();
        const int music = playedMusic("adventure.mp3");
        a->goOnMove();
        EXPECT_EQ(playedMusic("adventure.mp3"), music + 1) << c.state;
        EXPECT_EQ(myAccount->getGems() - gems, c.gems) << c.state;
        EXPECT_EQ(myAccount->getGcoin() - coins, c.coins) << c.state;
        EXPECT_EQ(myAccount->getFood() - food, c.food) << c.state;
        EXPECT_EQ(labelWith(w, " x10") != nullptr, c.shown) << "reward 1 only: " << c.state;
        EXPECT_EQ(labelWith(w, " x20"), nullptr) << c.state;
        EXPECT_FLOAT_EQ(timeScale(), 1.5f) << "set back after the event";
        w->removeWindowFromParent();
        frames().runFor(1);
    }

    // Experience as reward 1 is credited but not shown; a battle without route node walks on.
    for (const int eiid : {570, 580}) {
        // State 2 credits two rewards, so the 5 gems in second place prove that the experience in
        // first place does not keep the next one from being credited.
        events(5001, {{1, eiid, 0, {1000, 1006, 40, 1000, 1001, 5}}});
        EventInfoManager* a = adventure(5001, 0);
        pendingBattle(a, eiid);
        ExploreWindow* w = open();
        ASSERT_NE(w, nullptr);
        eventAt(eiid)->getUserEvent()->setState(2);
        const int gems = myAccount->getGems();
        a->goOnMove();
        EXPECT_EQ(myAccount->getGems() - gems, 5) << eiid;
        EXPECT_EQ(labelWith(w, " x40"), nullptr) << eiid;
        walkToTheEnd(w, 5001);
        // The completed walk has put a second window over the adventure, so removing the adventure
        // alone would not clear the screen for the next turn.
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(1);
    }
}

TEST_F(ExploreWindowTest, AnAfterStoryComesBeforeTheBattlesEnd) {
    // The pair in stid holds the say ids before and after the event. With 0 and 1 this battle has
    // a line after it and none before.
    rows("event.sc", "event", R"({"eiid":570,"qiid":5001,"etid":2,"location":70,"stid":[0,1]})");
    // The changed table takes effect after a reload, which has to come before the event and the
    // adventure are set up from it.
    ScDataManager::getInstance()->reLoadALLSC();
    auto* story = new ZQStory();
    story->setStid(1);
    story->setStorySayVector({StorySay{0, 0, 0, "", "SAY_1"}});
    myAccount->getPStoryManager()->setStoryScVector({story});
    story->release();
    events(5001, {{1, 570, 0, {1000, 1001, 10}}});
    EventInfoManager* a = adventure(5001, 0);
    pendingBattle(a, 570);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    eventAt(570)->getUserEvent()->setState(2);
    // The total is read before the walk goes on, so the two checks below can tell a reward held
    // back by the story from one credited at once.
    const int gems = myAccount->getGems();
    a->goOnMove();
    auto* say = dynamic_cast<SayDialog*>(w->getChildByTag(99));
    ASSERT_NE(say, nullptr) << "the story box of say id 1";
    EXPECT_EQ(say->getLocalZOrder(), 99);
    EXPECT_EQ(myAccount->getGems(), gems) << "the event has not ended yet";
    // Closing the box by hand ends the event within this call; no frames are needed before the
    // reward is there.
    say->onCloseSayDialog();
    EXPECT_EQ(myAccount->getGems(), gems + 10) << "its end credits the battle's reward";
}

TEST_F(ExploreWindowTest, LeavingMovesBackBeforeUnfinishedEventsAndTellsTheServer) {
    // All cases stand at 57 percent when they leave. The earliest unfinished event decides: at 40
    // the progress goes back to 40 - 1 = 39, at 0 it stays at 0 instead of becoming -1, and with
    // none unfinished the 57 is kept.
    struct Case { const char* why; std::vector<Row> list; int start; int sent; } cases[] = {
        {"unfinished at 40 and 60", {{1, 540}, {2, 560}}, 56, 39},
        {"all finished", {{1, 540, 2}, {2, 560, 2}}, 56, 57},
        {"unfinished at 0", {{1, 500}, {2, 560}}, 56, 0},
    };
    // The server keeps the requests of all cases, so each turn waits for one more than the last
    // and reads the newest body.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        events(5001, c.list);
        adventure(5001, 0, c.start);
        ExploreWindow* w = open();
        ASSERT_NE(w, nullptr);
        frames().step();
        ASSERT_EQ(w->getPercent(), 57) << c.why;
        w->closeButtonTouch(nullptr);
        EXPECT_TRUE(w->getIsPaused());
        // The question dialog gets a second to open before it is looked for as the top window.
        frames().runFor(1);
        CommonDialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr) << c.why;
        EXPECT_EQ(dialog->getTextLabel()->getString(), "Leave?");
        const int home = playedMusic("home.mp3");
        dialog->btnCallBackFunction(dialog->getRightButton(), TouchReleased);
        EXPECT_EQ(bodiesAt(server, ExploreWindow::kExitRequest, ++sent).back(), body({5001, c.sent})) << c.why;
        EXPECT_EQ(quest(5001)->getProgress(), c.sent) << c.why;
        EXPECT_EQ(quest(5001)->getState(), 0);
        EXPECT_EQ(quest(5001)->getCpid(), 102);
        EXPECT_EQ(EventInfoManager::peekInstance(), nullptr) << "the adventure is over";
        EXPECT_EQ(playedMusic("home.mp3"), home + 1);
        frames().runFor(1);
        EXPECT_EQ(WindowManager::getInstance()->getWindowByName(ExploreWindow::kName), nullptr);
    }

    // A kingdom quest loses its events.
    events(6001, {{1, 640}});
    // The kingdom quest has its only event, still unfinished, ahead of the hero. On leaving, its
    // user events are removed altogether, where the island cases check the progress.
    adventure(6001, 1, 10);
    ExploreWindow* w = open(1);
    frames().step();
    w->closeButtonTouch(nullptr);
    frames().runFor(1);
    topDialog()->btnCallBackFunction(topDialog()->getRightButton(), TouchReleased);
    EXPECT_TRUE(myAccount->getPuserEventManager()->getUserEventByQiid(6001).empty());
    EXPECT_EQ(quest(6001)->getCpid(), 201);
}

TEST_F(ExploreWindowTest, TheShopsExitAsksForTheItemAndCancelResumesTheWalk) {
    events(5001, {{1, 560}});
    adventure(5001, 0, 10);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    frames().step();
    // The note carries the item the player wants from the shop; its name replaces the plain
    // question in the dialog's text.
    post("closeExploreWindow", engine::Integer::create(3007));
    frames().runFor(1);
    CommonDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Leave for Scroll?");
    // Read while the dialog is still up, so any rise measured later comes from the resumed walk.
    const int before = w->getPercent();
    dialog->btnCallBackFunction(dialog->getLeftButton(), TouchReleased);
    EXPECT_FALSE(w->getIsPaused());
    frames().runFor(2);
    EXPECT_GT(w->getPercent(), before) << "the walk goes on";
    // Cancelling must leave the server untouched, so the exit request has to be absent even two
    // seconds later.
    EXPECT_TRUE(server.received(ExploreWindow::kExitRequest).empty());
}

TEST_F(ExploreWindowTest, WithoutThePlayersPeopleRecordOnlyTheLandscapeShowsAndTheExitIsAtOnce) {
    // No people record matches this id, so the window cannot build a hero. The slider and the
    // route nodes are missing with him, while the title and landscape still appear.
    myAccount->setPpid(4242);
    events(5001, {{1, 540}});
    adventure(5001, 0);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getHero(), nullptr);
    EXPECT_EQ(w->getSlider(), nullptr);
    EXPECT_TRUE(w->getEventNodes().empty());
    EXPECT_EQ(w->getTitleText(), "Grove (1/2)");
    EXPECT_NE(w->getNearLayer(), nullptr);
    w->closeButtonTouch(nullptr);
    // Checked directly after the tap, without any frames between: there is no question dialog in
    // this case.
    EXPECT_EQ(EventInfoManager::peekInstance(), nullptr);
    frames().runFor(1);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(ExploreWindow::kName), nullptr);
    EXPECT_TRUE(server.received(ExploreWindow::kExitRequest).empty());
}

TEST_F(ExploreWindowTest, TheCloseButtonIsHiddenInTheTutorial) {
    // Set before the window opens, because the button is built hidden. It still exists, so the
    // check is on its visibility and not on a null pointer.
    myAccount->setState(9);
    events(5001, {});
    adventure(5001, 0);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getCloseButton(), nullptr);
    EXPECT_FALSE(w->getCloseButton()->isVisible());
}

TEST_F(ExploreWindowTest, ALostConnectionFreezesTheWalkAndRefusesBattles) {
    events(5001, {{1, 570, 0, {}, "[]"}});
    adventure(5001, 0, 10);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The hero is walking by now, so an unchanged position afterwards means he was stopped and not
    // that he had yet to start.
    frames().runFor(0.5);
    post("socket_close");
    // Hero minus near layer is the distance along the route. It grows whether the hero or the
    // ground is moving, so comparing it covers every phase of the walk.
    const float x = w->getHero()->getPositionX() - w->getNearLayer()->getPositionX();
    frames().runFor(3);
    EXPECT_FLOAT_EQ(w->getHero()->getPositionX() - w->getNearLayer()->getPositionX(), x) << "frozen";
    EXPECT_TRUE(EventInfoManager::getInstance()->getIsPause());
    // A bare handler bound to the event and the window lets the test call gotoFight itself,
    // without waiting for the walk to reach the event at 70.
    struct Probe : EventBase {
        Probe(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }
    } probe(eventAt(570), w);
    probe.isFight = true;
    probe.gotoFight();
    frames().runFor(0.3);
    // A refused battle leaves no trace on either side: nothing is sent, and the event keeps state
    // 0 so it can still be played.
    EXPECT_TRUE(server.received(EventBase::kFightRequest).empty());
    EXPECT_EQ(eventAt(570)->getState(), 0);
}

TEST_F(ExploreWindowTest, AnUnansweredEndEventEndsInTheNetworkErrorWithTheWalkFrozen) {
    // Replaces any earlier handler for this request with one that stays silent, so the client's
    // own timeout has to end the wait.
    server.on(EventBase::kEndEventRequest, [](const auto&, auto&) {});  // never answered
    events(5001, {{1, 560}});
    adventure(5001, 0, 10);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    struct Probe : EventBase {
        Probe(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }
    } probe(eventAt(560), w);
    probe.sendEndEvent();
    // The waiting time is measured from a request that has really gone out, so its arrival at the
    // server is confirmed first.
    ASSERT_TRUE(until([&] { return !server.received(EventBase::kEndEventRequest).empty(); }));
    const float seconds = 30.f + 30.f + 1.f;  // GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30, on the window's time scale
    // The 61 s are game time, so at scale 1.5 they take 61 * 30 / 1.5 = 1220 frames. The further
    // 60 frames are slack for the socket threads and the error record.
    ASSERT_TRUE(until([&] { return !MsgError::records().empty(); }, static_cast<int>(seconds * 30 / timeScale()) + 60));
    frames().runFor(1);
    EXPECT_TRUE(EventInfoManager::getInstance()->getIsPause()) << "socket_close reached the window";
    EXPECT_TRUE(w->getIsPaused());
    // At least two windows means the adventure is still open beneath the error dialog and was not
    // closed by the failure.
    EXPECT_GE(WindowManager::getInstance()->getOpenWindowCount(), 2) << "the network error dialog over the adventure";
    const float x = w->getHero()->getPositionX() - w->getNearLayer()->getPositionX();
    frames().runFor(2);
    EXPECT_FLOAT_EQ(w->getHero()->getPositionX() - w->getNearLayer()->getPositionX(), x);
    // The event is marked as ended on the client although no answer came, and the timeout does not
    // take that back.
    EXPECT_EQ(eventAt(560)->getState(), 2);
}

}  // namespace
}  // namespace adventure_test
