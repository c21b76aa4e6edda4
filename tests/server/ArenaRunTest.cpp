// From the town's arena button through the opponent list into an arena battle and back to the arena, in process against the demo server.
#include "DemoRunFixture.h"

#include "Features/Arena/ArenaLayer.h"
#include "Features/Arena/ChoosePlayer.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/BatttleEndWin.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using demo::DemoData;
using demo::DemoServer;
using demo_test::showsText;
using demo_test::words;

constexpr uint32_t kUid = static_cast<uint32_t>(DemoServer::kUid);

template <class T>
T* onTop() {
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

class ArenaRunTest : public demo_test::DemoRunEnv {
protected:
    static ArenaLayer* arena() { return dynamic_cast<ArenaLayer*>(WindowManager::getInstance()->getWindowByTag(ArenaLayer::kTag)); }
};

TEST_F(ArenaRunTest, TheArenaButtonLeadsThroughTheOpponentListIntoABattleWhoseResultGivesTheNewRank) {
    OperationScene* town = startInTown();
    ASSERT_NE(town, nullptr);
    ButtonNormal* button = town->getUILayer()->getArenaButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "the arena function is open";
    tapSettled(button);
    ASSERT_TRUE(frames().runUntil([] { return arena() != nullptr; }, 300));
    ArenaLayer* window = arena();
    ASSERT_NE(window->getRankNode(), nullptr);
    EXPECT_TRUE(showsText(window->getRankNode(), std::to_string(DemoData::kArenaRank)));
    // The rise against yesterday: an upright arrow and the places gained.
    bool risen = false;
    bool gained = false;
    for (engine::Node* part : window->getRankNode()->getChildren()) {
        if (auto* arrow = dynamic_cast<engine::Sprite*>(part)) risen = !arrow->isFlippedY();
        if (auto* label = dynamic_cast<engine::Label*>(part)) {
            gained = gained || label->getString() == std::to_string(DemoData::kArenaYesterdayRank - DemoData::kArenaRank);
        }
    }
    EXPECT_TRUE(risen && gained);
    EXPECT_EQ(window->getBattlesLeft(), 3);
    const int left = window->getBattlesLeft();

    ASSERT_NE(window->getStartButton(), nullptr);
    tapSettled(window->getStartButton());
    ASSERT_TRUE(untilReceived(327681));
    EXPECT_EQ(words(server->game().received(327681).front()), (std::vector<uint32_t>{kUid}));
    ChoosePlayer* choose = window->getChoosePlayer();
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return choose->getRows().size() == 3 && choose->getTable() != nullptr; }, 3000,
                                  std::chrono::milliseconds(1)));

    // The row highest on the screen holds the best-ranked opponent.
    ChoosePlayerCell* top = nullptr;
    for (int i = 0; i < 3; ++i) {
        engine::TableViewCell* cell = choose->getTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        auto* row = dynamic_cast<ChoosePlayerCell*>(cell->getChildByTag(ChoosePlayer::kCellTag));
        ASSERT_NE(row, nullptr) << i;
        if (top == nullptr || engine::test::Touches::centreOf(row).y > engine::test::Touches::centreOf(top).y) top = row;
    }
    EXPECT_EQ(top->getRow().rank, DemoData::kArenaRank - 3);
    const int opponent = top->getRow().auid;
    ASSERT_NE(top->getAttackButton(), nullptr);
    // The wait overlay holds the touches until the opponent's team comes.
    bool waiting = false;
    tapSettled(top->getAttackButton(), [&] {
        waiting = LoadTouchDevour::getInstace()->getOverlay() != nullptr &&
                  LoadTouchDevour::getInstace()->getOverlay()->getParent() == engine::Director::getInstance()->getRunningScene();
    });
    EXPECT_TRUE(waiting);
    ASSERT_TRUE(untilReceived(327686));
    EXPECT_EQ(words(server->game().received(327686).front()), (std::vector<uint32_t>{kUid, static_cast<uint32_t>(opponent), 0u}));

    ASSERT_TRUE(frames().runUntil([] { return onTop<FightScene>() != nullptr && onTop<FightScene>()->getFightLayer() != nullptr; }, 3000,
                                  std::chrono::milliseconds(1)));
    ASSERT_TRUE(untilReceived(327181));
    EXPECT_EQ(server->game().received(327181).size(), 1u);
    EXPECT_EQ(words(server->game().received(327181).front()), (std::vector<uint32_t>{kUid, static_cast<uint32_t>(opponent)}));
    EXPECT_EQ(myAccount->getUserCount()->getLDailyarena(), 1);
    EXPECT_TRUE(FightManager::getInstance()->getAutoFire()) << "a player battle starts with auto on";
    EXPECT_TRUE(dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr) << "over the town";
    ASSERT_NE(onTop<FightScene>()->getFightLayer()->getBottomBar(), nullptr);
    EXPECT_EQ(onTop<FightScene>()->getFightLayer()->getBottomBar()->getSpeedButton(), nullptr) << "a player battle has no speed button";
    // The battle ends by itself; the result panel's button leads back to a new arena window.
    ASSERT_TRUE(frames().runUntil([&] { return !server->game().received(327682).empty(); }, 20000, std::chrono::milliseconds(0)));
    const std::vector<uint32_t> result = words(server->game().received(327682).front());
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], kUid);
    EXPECT_EQ(result[1], static_cast<uint32_t>(opponent));
    EXPECT_TRUE(logs().contains(std::string("stage: player battle ") + (result[2] == 1 ? "won" : "lost") + " against player " +
                                std::to_string(opponent)));
    ButtonNormal* ok = nullptr;
    ASSERT_TRUE(frames().runUntil(
        [&] {
            if (auto* win = onTop<BatttleEndWin>()) ok = win->getOkButton();
            if (auto* defeat = onTop<BattleEndDefeat>()) ok = defeat->getOkButton();
            return ok != nullptr;
        },
        3000, std::chrono::milliseconds(1)));
    tapSettled(ok);
    ASSERT_TRUE(frames().runUntil([&] { return onTop<FightScene>() == nullptr && arena() != nullptr; }, 3000,
                                  std::chrono::milliseconds(1)))
        << (onTop<FightScene>() != nullptr) << (onTop<BatttleEndWin>() != nullptr) << (onTop<BattleEndDefeat>() != nullptr);
    const int rank = result[2] == 1 ? DemoData::kArenaRank - 3 : DemoData::kArenaRank;
    EXPECT_EQ(myAccount->getUserCurrRank(), rank);
    EXPECT_TRUE(showsText(arena()->getRankNode(), std::to_string(rank)));
    EXPECT_EQ(arena()->getBattlesLeft(), left - 1);

    EXPECT_FALSE(logs().contains("json 出错")) << "every table the result panel reads is in the data set";
    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

}  // namespace
