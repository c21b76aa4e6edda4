// From the town over the world map into a kingdom adventure's battle and back, in process against the demo server, through the touch entries.
#include "DemoRunFixture.h"

#include "Features/WorldMap/BoundsCell.h"
#include "Features/WorldMap/DailyTask.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Features/WorldMap/KingdomGoHomeTip.h"
#include "Features/WorldMap/PetTaskWindow.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Features/WorldMap/WorldQuestUI.h"
#include "Features/WorldMap/WorldUiCell.h"
#include "Model/AdventureData.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "Scene/FightScene/PetBattleCompleted.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationLayer.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/WindowManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace {

using demo::DemoData;
using demo_test::showsText;
using demo_test::topWindow;
using demo_test::words;
using engine::test::Touches;

// The text sits in a child found by kLabelTag, not in the button itself. A null button, a missing
// child or a child that is no Label gives an empty string, so a comparison with "x3" just fails
// and nothing is dereferenced.
std::string labelOf(const ButtonNormal* button) {
    auto* label = button != nullptr ? dynamic_cast<engine::Label*>(button->getChildByTag(FightBottomLayer::kLabelTag)) : nullptr;
    return label != nullptr ? label->getString() : std::string();
}

// Read from the scheduler at each call, so the adventure's speed can be compared before and after
// the battle.
float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

// The battle is a direct child of the running scene and not the running scene itself, which is why
// town() and the battle can be found side by side. It is searched anew on each call: null means no
// battle is up, and no pointer outlives a battle that closed. A running scene must exist.
FightScene* battle() {
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* found = dynamic_cast<FightScene*>(child)) return found;
    }
    return nullptr;
}

class KingdomRunTest : public demo_test::DemoRunEnv {
protected:
    // Null when the running scene is of another type, so this is called only after startInTown()
    // has succeeded.
    static OperationScene* town() { return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()); }

    /** The screen point of the middle of a chapter's cloud outline. */
    static engine::Vec2 cloudPoint(WorldLayer* map, int cpid) {
        // at() throws for a chapter without an outline, so the caller checks the count first. The
        // outline must also have at least one point, as the sum is divided by its size.
        const auto& outline = map->getCloudOutlines().at(cpid);
        engine::Vec2 sum;
        for (const engine::Vec2& p : outline) sum = sum + p;
        // The mean of the points, taken in the map root's space and only then converted, so the
        // tap follows wherever the map is placed. Corners (0,0), (4,0), (4,2), (0,2) sum to (8,4),
        // and a quarter of that is (2,1).
        return map->getMapRoot()->convertToWorldSpace(sum * (1.f / static_cast<float>(outline.size())));
    }

    /** The top window and the running scene's children, for a failure's message. */
    static std::string openScenes() {
        // typeid is applied to the dereferenced pointers, so it gives the type of the actual
        // object and not just Node. The names are in the compiler's own form, good enough for a
        // failure message.
        std::string out;
        auto* top = WindowManager::getInstance()->getTopWindow();
        out += std::string("top ") + (top ? typeid(*top).name() : "none") + ";";
        for (engine::Node* c : engine::Director::getInstance()->getRunningScene()->getChildren()) out += std::string(" ") + typeid(*c).name();
        return out;
    }
};

// One continuous walk: each stage starts from the windows, account and server records the stage
// before left behind, so the steps can't be reordered. ASSERT guards whatever later steps
// dereference or wait on, while EXPECT lets the walk go on.
TEST_F(KingdomRunTest, TheMapLeadsOverTheKingdomsCloudIntoItsAdventureBattleAndBackToTheTownWhereTheTaskIsCollected) {
    ASSERT_NE(startInTown(), nullptr);

    OperationScene* scene = town();
    ASSERT_NE(scene, nullptr);
    OperationUILayer* hud = scene->getUILayer();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getMapButton(), nullptr);
    ASSERT_TRUE(hud->getMapButton()->isVisible()) << "the kingdom function is open";
    tapSettled(hud->getMapButton());
    frames().run(10);
    WorldLayer* map = scene->getWorldLayer();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_FALSE(scene->getOperationLayer()->isVisible());

    ASSERT_EQ(map->getCloudOutlines().count(DemoData::kKingdomChapter), 1u);
    touches.tap(cloudPoint(map, DemoData::kKingdomChapter));
    frames().run(10);
    auto* list = topWindow<WorldQuestUI>();
    ASSERT_NE(list, nullptr) << "the kingdom's quest list";
    EXPECT_EQ(list->getTitleLabel()->getString(), "The Reed Kingdom");
    // The row is tapped at a screen point, so the list has to report its move over before that
    // point is taken.
    ASSERT_TRUE(frames().runUntil([&] { return list->getIsMoveOver(); }, 300));
    WorldUiCell* row = list->rowAt(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getAdventure(), nullptr);
    tapSettled(row->getAdventure());

    // The island's pet room is nearly full: the dialog asks before the adventure goes on.
    auto* dialog = topWindow<CommonDialog>();
    ASSERT_NE(dialog, nullptr) << "the pet-room dialog";
    ASSERT_NE(dialog->getRightButton(), nullptr);
    EXPECT_EQ(dialog->getRightButton()->getName(), "rightBtn");
    tapSettled(dialog->getRightButton());
    ASSERT_TRUE(untilReceived(327169));
    const auto started = server->game().received(327169);
    // Exactly one start request: had the row's tap sent one before the dialog was answered, there
    // would be two.
    ASSERT_EQ(started.size(), 1u);
    // The whole body is compared, so a word too many or too few fails as well as a wrong one.
    EXPECT_EQ(words(started[0]), (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                                        static_cast<uint32_t>(DemoData::kKingdomQuest), 1u}));
    ASSERT_TRUE(frames().runUntil([] { return topWindow<ExploreWindow>() != nullptr; }, 3000,
                                  std::chrono::milliseconds(1)));
    ExploreWindow* adventure = topWindow<ExploreWindow>();
    EXPECT_EQ(adventure->getType(), 1) << "a kingdom adventure";
    EXPECT_EQ(adventure->getTitleText(), "Quest #1") << "the kingdom quest's title";
    EXPECT_FLOAT_EQ(timeScale(), 2.f);
    ASSERT_NE(adventure->getTameButton(), nullptr);
    // Taming has to be on beforehand, or the tap below would not show that the switch turned it
    // off. It is switched before the fight because the battle's end depends on it.
    ASSERT_TRUE(AdventureData::getInstance()->getIsTamePet());
    tapSettled(adventure->getTameButton());
    EXPECT_FALSE(AdventureData::getInstance()->getIsTamePet()) << "the tame switch turned taming off";

    // Half way the pet meeting asks for its fight and opens the battle against the event's enemy.
    const int coinsBefore = myAccount->getGcoin();
    ASSERT_TRUE(untilReceived(327174)) << adventure->getPercent();
    EXPECT_EQ(words(server->game().received(327174)[0]),
              (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                     static_cast<uint32_t>(DemoData::kKingdomFightEvent)}));
    // The scene can be there before its fight layer, so both are waited for; the order of the two
    // tests keeps the null battle from being dereferenced.
    ASSERT_TRUE(frames().runUntil([] { return battle() != nullptr && battle()->getFightLayer() != nullptr; }, 3000,
                                  std::chrono::milliseconds(1)));
    FightLayer* layer = battle()->getFightLayer();
    FightBottomLayer* bar = layer->getBottomBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getSpeedButton(), nullptr);
    ASSERT_NE(bar->getAutoButton(), nullptr);
    // No starting speed is assumed: tapping stops as soon as the label reads "x3". After three
    // taps the loop ends anyway, so a label that never gets there fails the next check and does
    // not hang the test.
    for (int i = 0; i < 3 && labelOf(bar->getSpeedButton()) != "x3"; ++i) tapSettled(bar->getSpeedButton());
    EXPECT_EQ(labelOf(bar->getSpeedButton()), "x3");
    // Tapped only while auto fire is off, so a setting that is already on is left alone.
    if (!FightManager::getInstance()->getAutoFire()) tapSettled(bar->getAutoButton());
    EXPECT_TRUE(FightManager::getInstance()->getAutoFire());

    // The level-2 team wins; with taming off the battle closes without the taming window.
    bool tamingShown = false;
    ASSERT_TRUE(frames().runUntil(
        [&] {
            // Sampled on every check and kept once true, since a taming window that opened and
            // closed again would be missed by a look after the battle. It comes before the return
            // so that the last check is sampled too.
            tamingShown = tamingShown || topWindow<PetBattleVictory>() != nullptr;
            return battle() == nullptr;
        },
        8000, std::chrono::milliseconds(0))) << openScenes();
    EXPECT_FALSE(tamingShown);
    ASSERT_TRUE(untilReceived(327175));
    // The same user and event as in the fight request 327174, with a 1 added after the win.
    EXPECT_EQ(words(server->game().received(327175)[0]),
              (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                     static_cast<uint32_t>(DemoData::kKingdomFightEvent), 1u}));
    // The adventure's own speed again, although the battle was set to x3.
    EXPECT_FLOAT_EQ(timeScale(), 2.f);
    // Exact equality: a reward paid twice would fail here just as a missing one would.
    EXPECT_EQ(myAccount->getGcoin(), coinsBefore + DemoData::kKingdomRewardCoins);

    // At the route's end the completed window, then its OK back to the map.
    ASSERT_TRUE(frames().runUntil([] { return topWindow<PetBattleCompleted>() != nullptr; }, 6000,
                                  std::chrono::milliseconds(0)));
    ASSERT_TRUE(untilReceived(327173));
    EXPECT_EQ(words(server->game().received(327173)[0]),
              (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                     static_cast<uint32_t>(DemoData::kKingdomQuest)}));
    auto* completed = topWindow<PetBattleCompleted>();
    ASSERT_NE(completed->getOkButton(), nullptr);
    // The audio engine's record of calls keeps growing. Without this count, the last entry could
    // be music started before the tap.
    const std::size_t musicBefore = engine::AudioEngine::getInstance()->callsOf("playBackgroundMusic").size();
    tapSettled(completed->getOkButton());
    // The one OK button has to close both the completed window and the adventure window.
    ASSERT_TRUE(frames().runUntil(
        [] { return topWindow<PetBattleCompleted>() == nullptr && topWindow<ExploreWindow>() == nullptr; }, 600));
    EXPECT_EQ(scene->getOperationLayer()->getOpenNodeType(), 0);
    const auto music = engine::AudioEngine::getInstance()->callsOf("playBackgroundMusic");
    ASSERT_GT(music.size(), musicBefore);
    EXPECT_TRUE(music.back().file.ends_with("home_music.mp3")) << music.back().file;

    // The quest list closes; the finished chapter's cloud now carries the gift box, which tells the server.
    auto* questList = topWindow<WorldQuestUI>();
    ASSERT_NE(questList, nullptr);
    ASSERT_NE(questList->getCloseButton(), nullptr);
    tapSettled(questList->getCloseButton());
    ASSERT_TRUE(frames().runUntil([] { return topWindow<WorldQuestUI>() == nullptr; }, 300));
    engine::Node* cloud = map->getCloudScene()->getChildByTag(DemoData::kKingdomChapter);
    ASSERT_NE(cloud, nullptr);
    engine::Node* gift = nullptr;
    ASSERT_TRUE(frames().runUntil(
        [&] {
            // The chapter number serves as a tag twice: for the cloud in the cloud scene, and for
            // the box inside that cloud. The box may not be there yet, so each level is looked up
            // again until the gift body appears, and `gift` keeps it for the tap.
            engine::Node* box = cloud->getChildByTag(DemoData::kKingdomChapter);
            gift = box != nullptr ? box->getChildByTag(WorldLayer::kGiftBodyTag) : nullptr;
            return gift != nullptr;
        },
        300));
    // The report names the gift at a point that opens it, " opened" while its opening plays, and it goes
    // with its cloud once the chapter is open.
    const std::string giftLine = "map gift " + std::to_string(DemoData::kKingdomChapter) + " ";
    tapSettled(gift, [&] { EXPECT_TRUE(reportLine(sceneReport(), giftLine).ends_with(" opened")) << sceneReport(); });
    ASSERT_TRUE(untilReceived(327177));
    EXPECT_EQ(reportLine(sceneReport(), giftLine), "");
    EXPECT_EQ(words(server->game().received(327177)[0]),
              (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                     static_cast<uint32_t>(DemoData::kKingdomChapter)}));

    // The home island's tip leads back to the town.
    engine::Node* home = map->getIslandScene()->getChildByTag(30000);
    ASSERT_NE(home, nullptr);
    // This tap only brings up the tip; the button on it makes the way home.
    touches.tap(Touches::centreOf(home));
    frames().run(10);
    ASSERT_NE(map->getGoHomeTip(), nullptr);
    ButtonNormal* homeButton = map->getGoHomeTip()->getHomeButton();
    ASSERT_NE(homeButton, nullptr);
    EXPECT_TRUE(showsText(homeButton, "Home"));
    tapSettled(homeButton);
    // The reverse of the state checked when the map opened; both halves are needed, as one layer
    // may change before the other.
    ASSERT_TRUE(frames().runUntil([&] { return scene->getOperationLayer()->isVisible() && !map->isVisible(); }, 300));

    // The task window's daily tab counts the kingdom adventure, and its row collects it.
    ASSERT_NE(hud->getTaskButton(), nullptr);
    // The heads-up display comes back with the town: a tap before it is ready is tried again.
    for (int i = 0; i < 10 && topWindow<PetTaskWindow>() == nullptr; ++i) {
        tapSettled(hud->getTaskButton());
        frames().run(30);
    }
    auto* tasks = topWindow<PetTaskWindow>();
    ASSERT_NE(tasks, nullptr) << openScenes();
    auto* daily = dynamic_cast<DailyTask*>(tasks->getContent()->getChildByName(PetTaskWindow::kTabName));
    ASSERT_NE(daily, nullptr) << "the daily tab is shown first";
    ButtonNormal* receive = daily->getReceiveButton(DemoData::kKingdomTask);
    ASSERT_NE(receive, nullptr);
    ASSERT_NE(receive->getParent(), nullptr);
    // The progress text is looked for in the button's parent, the task's row, as it is not part of
    // the button.
    EXPECT_TRUE(showsText(receive->getParent(), "1/1"));
    EXPECT_EQ(receive->getText(), "Receive");
    tapSettled(receive);
    ASSERT_TRUE(untilReceived(326714));
    EXPECT_EQ(words(server->game().received(326714)[0]),
              (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                     static_cast<uint32_t>(DemoData::kKingdomTask)}));

    // The road's stage lines, which a run outside the process follows.
    for (const std::string& line : {"stage: adventure started, quest " + std::to_string(DemoData::kKingdomQuest),
                                     "stage: adventure battle started, event " + std::to_string(DemoData::kKingdomFightEvent),
                                     "stage: adventure completed, quest " + std::to_string(DemoData::kKingdomQuest)}) {
        EXPECT_TRUE(logs().contains(line)) << line;
    }
    // Gathered last, so that errors from any stage of the walk count, and printed together if
    // there are some.
    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

}  // namespace
