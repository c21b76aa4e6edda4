// From the town into the model's test battle and back, in process against the demo server, through the touch entries.
#include "DemoRunFixture.h"

#include "Features/Building/LoveMainUi.h"
#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/FootprintWalk.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/MyPetsButton.h"
#include "UI/WindowManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/harness/Touches.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using demo::DemoData;
using demo_test::words;
using engine::test::FakeServer;
using engine::test::Touches;

std::string labelOf(const ButtonNormal* button) {
    auto* label = button != nullptr ? dynamic_cast<engine::Label*>(button->getChildByTag(FightBottomLayer::kLabelTag)) : nullptr;
    return label != nullptr ? label->getString() : std::string();
}

// The centre of a pet's touch area, in the window.
engine::Vec2 bodyOf(const PetNode* pet) {
    const engine::Rect area = pet->rect();
    return pet->convertToWorldSpace(engine::Vec2(area.getMidX(), area.getMidY()));
}

template <class T>
T* childOf(engine::Node* parent) {
    if (parent == nullptr) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

class TownBattleRunTest : public demo_test::DemoRunEnv {
protected:
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    static float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

    /** The test battle as every caller opens it, over the running town scene; null when it cannot be built. */
    FightLayer* openTestBattle() {
        // Three enemies of the demo's enemy form, then the three team forms for the test team.
        myAccount->getPetsManager()->createDeBugFightData(
            {DemoData::kEnemyPet, DemoData::kEnemyPet, DemoData::kEnemyPet, 1001, 1002, 1003});
        FightScene* scene = FightScene::createScene(DemoData::kFightEvent, "");
        if (scene == nullptr) return nullptr;
        running()->addChild(scene);
        FightLayer* layer = scene->getFightLayer();
        if (layer != nullptr) layer->startGame();
        return layer;
    }
    static bool battleShown() { return childOf<FightScene>(running()) != nullptr; }

    /** Taps the speed button until it shows "x3" (at most three taps). */
    void speedToX3(FightBottomLayer* bar) {
        for (int i = 0; i < 3 && labelOf(bar->getSpeedButton()) != "x3"; ++i) {
            frames().run(10);
            touches.tap(Touches::centreOf(bar->getSpeedButton()));
        }
    }

    /** A pet of that side, not moving, whose touch area alone holds its centre; null when none. */
    static PetNode* reachable(FightLayer* layer, PetNodeType side) {
        for (PetNode* p : layer->getPetNodes()) {
            if (p->getFightPetObj() == nullptr || p->getFightPetObj()->getPetNodeType() != side) continue;
            if (p->getNumberOfRunningActions() != 0) continue;
            bool alone = true;
            for (PetNode* q : layer->getPetNodes()) {
                if (q != p && q->isVisible() && q->rect().containsPoint(q->convertToNodeSpace(bodyOf(p)))) alone = false;
            }
            if (alone) return p;
        }
        return nullptr;
    }

    bool untilGone(int maxFrames) {
        return frames().runUntil([] { return !battleShown(); }, maxFrames, std::chrono::milliseconds(1));
    }

};

TEST_F(TownBattleRunTest, AnEscapedAndAWonTestBattleWithATameEachReturnToTheRunningTown) {
    ASSERT_NE(startInTown(), nullptr);

    // The first battle: faster, automatic, a target chosen by hand, then the escape.
    FightLayer* layer = openTestBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getPetNodes().size(), 6u);
    frames().run(10);
    FightBottomLayer* bar = layer->getBottomBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getSpeedButton(), nullptr);
    ASSERT_NE(bar->getAutoButton(), nullptr);
    ASSERT_NE(bar->getEscapeButton(), nullptr);
    EXPECT_NE(bar->getPropsButton(), nullptr) << "the team's battle item";
    speedToX3(bar);
    EXPECT_EQ(labelOf(bar->getSpeedButton()), "x3");
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    touches.tap(Touches::centreOf(bar->getAutoButton()));
    EXPECT_TRUE(FightManager::getInstance()->getAutoFire());
    frames().run(5);

    // A pet of each side that a tap reaches alone (a pet walking to its target stands over it).
    PetNode* mine = nullptr;
    PetNode* foe = nullptr;
    ASSERT_TRUE(frames().runUntil(
        [&] {
            mine = reachable(layer, PetNodeTypeOwn);
            foe = reachable(layer, PetNodeTypeEnemy);
            return mine != nullptr && foe != nullptr;
        },
        600));
    touches.tap(bodyOf(mine));
    EXPECT_EQ(layer->getChoosingPetId(), mine->getFightPetObj()->getId());
    touches.tap(bodyOf(foe));
    EXPECT_EQ(mine->getAttactId(), foe->getFightPetObj()->getId());
    const EffectNode* marker = childOf<EffectNode>(foe->getNodeInfo());
    ASSERT_NE(marker, nullptr) << "the target marker";
    EXPECT_EQ(marker->getFileName(), std::string(EffectNode::kFolder) + "selected_target_confirm.ccbi");
    frames().run(5);

    touches.tap(Touches::centreOf(bar->getEscapeButton()));
    frames().run(30);
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getRightButton(), nullptr);
    EXPECT_EQ(dialog->getRightButton()->getName(), "rightBtn");
    touches.tap(Touches::centreOf(dialog->getRightButton()));
    frames().run(10);
    BattleEndDefeat* defeat = childOf<BattleEndDefeat>(running());
    ASSERT_NE(defeat, nullptr);
    frames().run(30);
    ASSERT_NE(defeat->getOkButton(), nullptr);
    touches.tap(Touches::centreOf(defeat->getOkButton()));
    ASSERT_TRUE(untilGone(60));
    ASSERT_TRUE(server->game().waitFor(327175, std::chrono::seconds(60)));
    const auto escaped = server->game().received(327175);
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(words(escaped[0]), (std::vector<uint32_t>{static_cast<uint32_t>(demo::DemoServer::kUid),
                                                        static_cast<uint32_t>(DemoData::kFightEvent), 0u}));
    EXPECT_EQ(childOf<BattleEndDefeat>(running()), nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    EXPECT_TRUE(townRuns());
    frames().run(30);
    ASSERT_TRUE(townRuns());
    const ZQUserBuilding* academy = myAccount->getPBuildManager()->getUserBuildingForBdid(DemoData::kAcademyBdid);
    ASSERT_NE(academy, nullptr);
    EXPECT_EQ(tapBuilding(DemoData::kAcademyBdid), academy) << "the tapped building's action menu";

    // The second battle, left to itself at "x3" with auto fight on until it is won.
    layer = openTestBattle();
    ASSERT_NE(layer, nullptr);
    bar = layer->getBottomBar();
    ASSERT_NE(bar, nullptr);
    frames().run(10);
    speedToX3(bar);
    EXPECT_EQ(labelOf(bar->getSpeedButton()), "x3");
    if (!FightManager::getInstance()->getAutoFire()) touches.tap(Touches::centreOf(bar->getAutoButton()));
    EXPECT_TRUE(FightManager::getInstance()->getAutoFire());
    // At most the battle's 90 s at speed 150, its closing scene, and the window's entry; on the way the
    // ranged form's skill fires its missile.
    bool skillMissile = false;
    ASSERT_TRUE(frames().runUntil(
        [&] {
            for (engine::Node* child : layer->getMapNode()->getChildren()) {
                auto* e = dynamic_cast<EffectNode*>(child);
                skillMissile = skillMissile || (e != nullptr && e->getFileName().ends_with("skill_bullet.ccbi"));
            }
            return childOf<PetBattleVictory>(running()) != nullptr || childOf<BattleEndDefeat>(running()) != nullptr ||
                   WindowManager::getInstance()->getTopWindow() != nullptr;
        },
        5000, std::chrono::milliseconds(0)));
    EXPECT_TRUE(skillMissile);
    frames().run(60);
    // The team of level-2 forms outmatches the seeded level-1 enemies: a win, with the taming window.
    auto* victory = dynamic_cast<PetBattleVictory*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(victory, nullptr) << "the seeded battle is won";
    ASSERT_NE(victory->cardAt(0), nullptr);
    touches.tap(Touches::centreOf(victory->cardAt(0)));
    frames().run(5);
    ASSERT_NE(victory->getTameButton(), nullptr);
    const int petsBefore = myAccount->getPetsManager()->getAllPetNumber();
    touches.tap(Touches::centreOf(victory->getTameButton()));
    // The island has room, so the request goes out and the demo server's answer brings the new pet.
    ASSERT_TRUE(frames().runUntil([&] { return layer->getTameReplied(); }, 3000, std::chrono::milliseconds(1)));
    EXPECT_EQ(server->game().received(327176).size(), 1u);
    EXPECT_TRUE(layer->getTameSucceeded());
    const ZQMyPetBreedInfo* tamed = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(DemoData::kTamedUpid);
    ASSERT_NE(tamed, nullptr);
    ASSERT_NE(tamed->getPetInfo(), nullptr);
    EXPECT_EQ(tamed->getPetInfo()->getPiid(), DemoData::kEnemyPet);
    EXPECT_EQ(myAccount->getPetsManager()->getAllPetNumber(), petsBefore + 1);
    // The candy, the egg and the new pet's card, which the report names once a touch leaves the battle;
    // its point does.
    std::string report = sceneReport();
    EXPECT_EQ(reportLine(report, "battle tame card "), "") << "not before the egg has hatched\n" << report;
    ASSERT_TRUE(frames().runUntil([&] { return layer->getEggShown(); }, 1200, std::chrono::milliseconds(0)));
    report = sceneReport();
    EXPECT_TRUE(logs().contains("stage: tame succeeded, new pet " + std::to_string(DemoData::kTamedUpid)));
    ASSERT_TRUE(reportedPoint(report, "battle tame card ")) << report;
    EXPECT_EQ(reportLine(report, "battle speed "), "") << "the bars are hidden\n" << report;
    EXPECT_EQ(reportLine(report, "building "), "") << "the battle covers the town\n" << report;
    touches.tap(*reportedPoint(report, "battle tame card "));
    ASSERT_TRUE(untilGone(120));
    ASSERT_TRUE(server->game().waitFor(327175, std::chrono::seconds(60), 2));
    const auto results = server->game().received(327175);
    ASSERT_EQ(results.size(), 2u);
    const std::vector<uint32_t> result = words(results[1]);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[2], 1u) << "reported as won";
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    frames().run(30);
    EXPECT_TRUE(townRuns());

    // The battles' sheet went with them; the love house's cards still find every frame of the interface's.
    ASSERT_NE(tapBuilding(DemoData::kLoveHouseBdid), nullptr) << "the love house's action menu";
    auto* town = dynamic_cast<OperationScene*>(running());
    ASSERT_NE(town, nullptr);
    ButtonNormal* love = town->getOperationLayer()->getBuildMenu()->getButtonForMenu(OperationBuildLove);
    ASSERT_NE(love, nullptr);
    frames().run(20);
    touches.tap(Touches::centreOf(love));
    frames().run(40);
    EXPECT_NE(dynamic_cast<LoveMainUi*>(WindowManager::getInstance()->getTopWindow()), nullptr) << "the love house's window";

    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

}  // namespace
