// GemTreeRunEnv: the demo run's steps that harvest the ripe gem tree from the town, through the touch entries.
#pragma once

#include "DemoRunFixture.h"

#include "Features/Shop/GemTreeUI.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/TimerLabel.h"
#include "UI/WindowManager.h"
#include "engine/text/Label.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace demo_test {

class GemTreeRunEnv : public DemoRunEnv {
protected:
    // Frames (each after a real pause) that a wait for the server's threads may take; the bound only ends a run that never gets there.
    static constexpr int kNetworkFrames = 20000;

    static int gemsBar() {
        auto* town = dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene());
        return town != nullptr && town->getUILayer() != nullptr ? town->getUILayer()->getBarValues().gems : -1;
    }
    static engine::Node* named(engine::Node* node, const std::string& name) {
        if (node == nullptr) return nullptr;
        if (node->getName() == name) return node;
        for (engine::Node* child : node->getChildren()) {
            if (engine::Node* hit = named(child, name)) return hit;
        }
        return nullptr;
    }
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }

    /** The collect-gems button of the tree's action row, when that row shows. */
    static ButtonNormal* collectGemsButton() {
        auto* town = dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene());
        OperationBuildMenu* menu = town != nullptr ? town->getOperationLayer()->getBuildMenu() : nullptr;
        if (menu == nullptr || menu->getBuilding() == nullptr || menu->getBuilding()->getBdid() != demo::DemoData::kGemTreeBdid) return nullptr;
        return menu->getButtonForMenu(OperationBuildCollectGems);
    }
    /** Taps the tree (unless its row still shows) and its row's collect-gems button; the window it opened, once
     *  its count request was answered. */
    GemTreeUI* openTree(std::size_t countRequests) {
        if (collectGemsButton() == nullptr) {
            ZQUserBuilding* tree = tapBuilding(demo::DemoData::kGemTreeBdid);
            EXPECT_NE(tree, nullptr) << ::testing::PrintToString(errorLines());
            if (tree == nullptr) return nullptr;
        }
        ButtonNormal* button = collectGemsButton();
        EXPECT_NE(button, nullptr) << "the tree's row has its collect-gems button";
        if (button == nullptr) return nullptr;
        tapSettled(button);
        auto* window = topWindow<GemTreeUI>();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        EXPECT_TRUE(frames().runUntil([&] { return server->game().received(GemTreeUI::kCountRequest).size() >= countRequests; },
                                      kNetworkFrames, std::chrono::milliseconds(1)));
        // The answer rebuilds the result area: the collect button stands once it came.
        EXPECT_TRUE(frames().runUntil([&] { return window->getCollectButton() != nullptr; }, kNetworkFrames, std::chrono::milliseconds(1)));
        return window;
    }

    /** From the town showing `gems` on its gems bar: the ripe tree counts the friends' gifts, a collection credits
     *  both, and the tree opened again is not ripe. */
    void harvestRipeGemTree(int gems) {
        ASSERT_EQ(gemsBar(), gems);
        ZQUserBuilding* tree = myAccount->getGemsTreeBuilding();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->getBuildingid(), demo::DemoData::kGemTree);
        EXPECT_LE(tree->getRipetime(), now());

        GemTreeUI* window = openTree(1);
        ASSERT_NE(window, nullptr);
        const auto counts = server->game().received(GemTreeUI::kCountRequest);
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(words(counts[0]), (std::vector<uint32_t>{1001, 1001}));
        EXPECT_EQ(window->getGiftCount(), demo::DemoData::kGemTreeGifts);
        EXPECT_EQ(window->getYield(), 25);
        auto* amount = dynamic_cast<engine::Label*>(named(window, "countLabel"));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), "7+25");
        // Not signed in to the social network: the connect tip and its button instead of the friends.
        EXPECT_NE(named(window, "connectTip"), nullptr);
        EXPECT_NE(named(window, "connectBtn"), nullptr);
        ButtonNormal* collect = window->getCollectButton();
        EXPECT_EQ(collect->getTag(), GemTreeUI::kRipeTag);
        // The report's caption of the button: not grey while ripe, " grey" once spent.
        const auto collectCaption = [this] { return reportLine(sceneReport(), "caption TXT_BASE_COLLECT "); };
        EXPECT_TRUE(collectCaption().ends_with(" text \"Collect\"")) << collectCaption();

        int collectedAt = 0;
        tapSettled(collect, [&] { collectedAt = now(); });
        ASSERT_TRUE(untilReceived(GemTreeUI::kCollectRequest));
        const auto collections = server->game().received(GemTreeUI::kCollectRequest);
        ASSERT_EQ(collections.size(), 1u);
        EXPECT_EQ(words(collections[0]), (std::vector<uint32_t>{1001}));
        // The yield and the gifts: 25 + 7.
        EXPECT_TRUE(frames().runUntil([&] { return gemsBar() == gems + 32; }, 600)) << gemsBar();
        EXPECT_EQ(myAccount->getGems(), gems + 32);
        ASSERT_NE(window->getCollectButton(), nullptr);
        EXPECT_EQ(window->getCollectButton()->getTag(), GemTreeUI::kGreyTag);
        EXPECT_TRUE(collectCaption().ends_with(" text \"Collect\" grey")) << collectCaption();
        EXPECT_TRUE(logs().contains("stage: gem tree harvested, 32 gems"));
        EXPECT_EQ(tree->getRipetime(), collectedAt + 3600);
        auto* countdown = dynamic_cast<TimerLabel*>(named(window, "timeLB"));
        ASSERT_NE(countdown, nullptr);
        // It counts to the new ripe time (the device clock and the game's time differ by the server's offset only).
        EXPECT_NEAR(countdown->getTimes(), tree->getRipetime() - now(), 1);
        EXPECT_LE(countdown->getTimes(), 3600);
        EXPECT_EQ(named(window, "countLabel"), nullptr);

        // Closed and opened again: a new count, and the tree not ripe, with nothing more to collect.
        ASSERT_NE(window->getCloseButton(), nullptr);
        tapSettled(window->getCloseButton());
        ASSERT_TRUE(frames().runUntil([] { return topWindow<GemTreeUI>() == nullptr; }, 600));
        window = openTree(2);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getCollectButton()->getTag(), GemTreeUI::kGreyTag);
        EXPECT_NE(named(window, "timeLB"), nullptr);
        EXPECT_EQ(named(window, "countLabel"), nullptr);
        tapSettled(window->getCollectButton());
        frames().run(30);
        EXPECT_EQ(server->game().received(GemTreeUI::kCollectRequest).size(), 1u);
        EXPECT_EQ(gemsBar(), gems + 32);
    }
};

}  // namespace demo_test
