// The new-player tutorial in process against the demo server, driven by touches only: the fresh account from the
// cartoon over the pocket's building to stage 4, the pets account through both battles, the battle team, the rename
// and the pocket's second building to stage 13, the academy account over the free research, the pocket's third
// building, the field, the tasks and the first visit to the shop's gift.
#include "DemoRunFixture.h"

#include "Guide/NoviceFightScene.h"
#include "Guide/NoviceGuideCG.h"
#include "Guide/FarmlandWindows.h"
#include "Guide/DownLoadUi.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/VisitGohomeLoadingScene.h"
#include "Features/Social/VisitScene.h"
#include "Features/Social/VisitUI.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Model/BuildingManager.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "Features/Profile/BuildButton.h"
#include "Features/Profile/ChangeUserNameDialog.h"
#include "Features/Profile/PetPocket.h"
#include "Model/BuildingManager.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ItemManager.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Foundation/ZBase64.h"
#include "Guide/NoviceGuideChossePetScene.h"
#include "Guide/NoviceGuideChosseRoleScene.h"
#include "Guide/NoviceGuideOperationScene.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "UI/ButtonWithRes.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ChooseHeroButton.h"
#include "UI/InputDialog.h"
#include "UI/NodeSearch.h"
#include "UI/SayDialog.h"
#include "engine/text/EditBox.h"
#include "platform/FakeJavaSide.h"
#include "serving/Frame.h"
#include "support/harness/Touches.h"

#include <functional>
#include <optional>

namespace {

using demo::TutorialData;
using demo_test::words;
using engine::test::BodyReader;
using engine::test::Touches;

template <class T>
T* shown() {
    return NodeSearch::firstBelow<T>(engine::Director::getInstance()->getRunningScene());
}

class TutorialRunTest : public demo_test::DemoRunEnv {
protected:
    /** Logs in with that device id. */
    void startAs(const std::string& device) {
        engine::platform::DeviceRecord record = engine::platform::FakeJavaSide::getInstance().device();
        record.uniqueId = device;
        engine::platform::FakeJavaSide::getInstance().setDevice(record);
        ASSERT_TRUE(engine::platform::start());
    }
    bool until(const std::function<bool()>& done, int maxFrames) {
        // Real threads (sockets, downloads) work between the frames.
        return frames().runUntil(done, maxFrames, std::chrono::milliseconds(1));
    }
    /** Steps frames (the send queue goes out on them) until the server has read `count` requests of that id. */
    bool untilSent(uint32_t id, std::size_t count = 1) {
        return until([&] { return server->game().received(id).size() >= count; }, 3000);
    }
    /** The request bodies of that id the server has read, as words. */
    std::vector<std::vector<uint32_t>> sent(uint32_t id) {
        std::vector<std::vector<uint32_t>> out;
        for (const auto& r : server->game().received(id)) out.push_back(words(r));
        return out;
    }
    /** Waits for the dialogue `id` and taps it through, line by line, until it has closed. */
    bool tapThrough(int id) {
        if (!until([&] { return shown<SayDialog>() != nullptr && shown<SayDialog>()->getSayId() == id; }, 600)) return false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        for (int i = 0; i < 20 && shown<SayDialog>() != nullptr; ++i) {
            frames().run(30);
            touches.tap(engine::Vec2(win.width / 2, win.height / 2));
            frames().step();
        }
        return shown<SayDialog>() == nullptr;
    }
    /** Taps the first card, lets its debounce pass, and taps the OK button of a choice panel. */
    void choose(NoviceChoicePanel* panel) {
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->getCards().empty());
        frames().runFor(0.5);
        touches.tap(Touches::centreOf(panel->getCards().front()));
        frames().runFor(1);
        ASSERT_EQ(panel->selectedCard(), panel->getCards().front());
        ASSERT_NE(panel->getOkButton(), nullptr);
        touches.tap(Touches::centreOf(panel->getOkButton()));
        frames().step();
    }
    static NoviceScriptManager* novice() { return myAccount->getPNoviceScriptManager(); }
    /** The town's pocket button shown, with the tutorial's hand standing above it. */
    static void expectHandAbovePocket(NoviceGuideOperationScene* town) {
        ASSERT_NE(town, nullptr);
        ButtonNormal* pocket = town->getOperationUILayer() != nullptr ? town->getOperationUILayer()->getPocketButton() : nullptr;
        ASSERT_NE(pocket, nullptr);
        EXPECT_TRUE(pocket->isVisible());
        ASSERT_NE(ArrowsSprite::getInstance()->getHand(), nullptr);
        const engine::Vec2 button = Touches::centreOf(pocket);
        const engine::Vec2 hand = ArrowsSprite::getInstance()->getHand()->getParent()->convertToWorldSpace(
            ArrowsSprite::getInstance()->getHand()->getPosition());
        EXPECT_NEAR(hand.x, button.x, 1.f) << "the hand stands above the pocket button";
        EXPECT_GT(hand.y, button.y);
    }
    /** The screen point the tutorial's hand guards (its touch shield's middle); none while no hand is up. */
    static std::optional<engine::Vec2> guarded() {
        ArrowsSprite* arrows = ArrowsSprite::getInstance();
        if (arrows->getHand() == nullptr || arrows->getShield() == nullptr) return std::nullopt;
        return Touches::centreOf(arrows->getShield());
    }
    /** A tap where the hand points; a point off the screen (which a player cannot reach) fails. */
    void tapOnScreen(const engine::Vec2& at) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        EXPECT_TRUE(engine::Rect(0, 0, win.width, win.height).containsPoint(at))
            << "the hand points off the screen at " << at.x << " " << at.y << ", step " << novice()->getScriptValue();
        touches.tap(at);
    }
    /** Until the tutorial stands at `step`: taps each dialogue through and what the hand points at,
     *  waiting at most `wait` frames for each (a battle fills a skill button, an adventure walks to its fight). */
    bool playTo(int step, int wait = 600) {
        for (int i = 0; i < 120 && novice()->getScriptValue() != step; ++i) {
            if (!until([&] { return shown<SayDialog>() != nullptr || guarded().has_value() || novice()->getScriptValue() == step; },
                       wait)) {
                ADD_FAILURE() << "nothing to tap at step " << novice()->getScriptValue();
                return false;
            }
            if (novice()->getScriptValue() == step) break;
            if (const SayDialog* dialog = shown<SayDialog>()) {
                if (!tapThrough(dialog->getSayId())) return false;
                continue;
            }
            frames().runFor(0.5);
            if (const auto at = guarded()) tapOnScreen(*at);
            frames().step();
        }
        return novice()->getScriptValue() == step;
    }
    /** Taps what the hand points at, again while it stays, until the tutorial stands at `step`. */
    bool followHandTo(int step) {
        for (int i = 0; i < 60 && novice()->getScriptValue() != step; ++i) {
            if (!until([&] { return guarded().has_value() || novice()->getScriptValue() == step; }, 600)) {
                ADD_FAILURE() << "no hand at step " << novice()->getScriptValue();
                return false;
            }
            if (novice()->getScriptValue() == step) break;
            frames().runFor(0.5);  // a window slides in, a card's debounce passes
            if (const auto at = guarded()) tapOnScreen(*at);
            frames().step();
        }
        return novice()->getScriptValue() == step;
    }

    /** From the hand on the card of building item `iiid` in the open pocket: taps the card, waits for the
     *  town's placement at step `step`, taps its dialogue `say` through, if any, then taps the confirm the
     *  hand points at. */
    void placeHandedBuilding(int iiid, int step, std::optional<int> say) {
        ASSERT_TRUE(until([] { return guarded().has_value(); }, 300)) << "the hand on the card";
        BuildButton* card = NodeSearch::firstBelow<BuildButton>(shown<PetPocket>());
        ASSERT_NE(card, nullptr) << "the building card";
        EXPECT_EQ(card->getItem()->getIiid(), iiid);
        const engine::Vec2 inCard = card->convertToNodeSpace(*guarded());
        EXPECT_TRUE(inCard.x >= 0 && inCard.y >= 0 && inCard.x <= card->getContentSize().width &&
                    inCard.y <= card->getContentSize().height)
            << "the hand guards the card: " << inCard.x << " " << inCard.y;
        frames().runFor(0.5);  // the card's debounce passes
        touches.tap(*guarded());
        ASSERT_TRUE(until([=] { return novice()->getScriptValue() == step; }, 600)) << novice()->getScriptValue();
        auto* town = shown<NoviceGuideOperationScene>();
        ASSERT_NE(town, nullptr);
        BuildDisplayObject* held = town->getCurrentSelectBuild();
        ASSERT_NE(held, nullptr) << "the town holds the handed building";
        ASSERT_TRUE(held->getIsNew());
        placing = held->getUserBuilding()->getBdid();
        placedAt = held->getLeftTopTile();
        if (say) {
            ASSERT_TRUE(tapThrough(*say));
        }
        // The hand stands over the confirm button of the building being placed.
        ASSERT_TRUE(until([] { return ArrowsSprite::getInstance()->getHand() != nullptr; }, 300));
        ASSERT_NE(held->getBuildSprite(), nullptr);
        ButtonNormal* ok = held->getBuildSprite()->getBuildOkButton();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), ok);
        frames().runFor(0.5);
        touches.tap(Touches::centreOf(ok));
    }
    /** A placement's body [uid, item, bdid, x, y] names the building and the tile it was put on; the
     *  answer gives it the server's id `named`. */
    void expectNamedByServer(const std::vector<uint32_t>& body, int named) {
        EXPECT_EQ(body[2], static_cast<uint32_t>(placing));
        EXPECT_EQ(body[3], static_cast<uint32_t>(placedAt.x));
        EXPECT_EQ(body[4], static_cast<uint32_t>(placedAt.y));
        BuildingManager* buildings = myAccount->getPBuildManager();
        ASSERT_TRUE(until([&] { return buildings->getUserBuildingForBdid(named) != nullptr; }, 600))
            << "the server's id";
        EXPECT_EQ(buildings->getUserBuildingForBdid(placing), nullptr) << "the building's own id is gone";
    }

    Touches touches;
    int placing = 0;
    engine::Vec2 placedAt;
};

TEST_F(TutorialRunTest, AFreshPlayerGoesFromTheCartoonOverBothChoicesAndThePocketsBuildingToStageFour) {
    const uint32_t uid = TutorialData::kFreshUid;
    startAs(TutorialData::kFreshDevice);

    // The cartoon from its first page; the third waits for a tap, then the role panel.
    ASSERT_TRUE(until([] { return shown<NoviceGuideCG>() != nullptr; }, 3000)) << ::testing::PrintToString(logs().lines());
    EXPECT_EQ(shown<NoviceGuideCG>()->getPage(), 0);
    EXPECT_EQ(myAccount->getUid(), static_cast<int>(uid));
    ASSERT_TRUE(until([] { return shown<NoviceGuideCG>() != nullptr && shown<NoviceGuideCG>()->getPage() == 2 &&
                                  shown<NoviceGuideCG>()->isWaiting(); }, 600));
    touches.tap(engine::Vec2(300, 300));
    ASSERT_TRUE(until([] { return shown<NoviceGuideChosseRoleScene>() != nullptr; }, 300));
    choose(shown<NoviceGuideChosseRoleScene>());
    ASSERT_TRUE(untilSent(326700));
    EXPECT_EQ(sent(326700), (std::vector<std::vector<uint32_t>>{{uid, 5001}}));

    // Page 4 pauses for a tap; the last page leads into the tutorial town at stage 1.
    ASSERT_TRUE(until([] { return shown<NoviceGuideCG>() != nullptr && shown<NoviceGuideCG>()->getPage() == 4 &&
                                  shown<NoviceGuideCG>()->isWaiting(); }, 600));
    touches.tap(engine::Vec2(300, 300));
    ASSERT_TRUE(until([] { return shown<NoviceGuideOperationScene>() != nullptr; }, 1200));
    ASSERT_TRUE(untilSent(326699));
    EXPECT_EQ(sent(326699), (std::vector<std::vector<uint32_t>>{{uid, 1}}));

    // Dialogue 13501, then the pet panel: the chosen species comes back as the starting pet.
    ASSERT_TRUE(tapThrough(13501));
    ASSERT_TRUE(until([] { return shown<NoviceGuideChossePetScene>() != nullptr; }, 300));
    choose(shown<NoviceGuideChossePetScene>());
    ASSERT_TRUE(until([] { return shown<NoviceGuideChossePetScene>() == nullptr; }, 3000));
    EXPECT_EQ(sent(326701), (std::vector<std::vector<uint32_t>>{{uid, 1001}}));
    const ZQMyPetBreedInfo* starter = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(TutorialData::kStarterUpid);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(myAccount->getNewuser(), 2);
    auto* town = shown<NoviceGuideOperationScene>();
    ASSERT_NE(town, nullptr);
    SoldierDisplayObject* pet = town->getSoldierPet();
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->getFigureSprite(), nullptr);
    const engine::Vec2 held = MapManager::getInstance()->getTilePosition(engine::Vec2(46, 120));
    EXPECT_EQ(pet->getFigureSprite()->getPosition(), held) << "beside the airship";

    // Dialogue 13502, the pocket icon's flight (stage 3, sent), dialogue 13503.
    ASSERT_TRUE(tapThrough(13502));
    frames().run(60);
    EXPECT_EQ(pet->getFigureSprite()->getPosition(), held) << "held still until the airship leaves";
    ASSERT_TRUE(until([] { return myAccount->getNewuser() == 3; }, 600));
    ASSERT_TRUE(untilSent(326699, 2));
    EXPECT_EQ(sent(326699), (std::vector<std::vector<uint32_t>>{{uid, 1}, {uid, 3}}));
    ASSERT_TRUE(tapThrough(13503));

    // The airship flies; dialogue 13504; the hand points at the pocket button.
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 100032; }, 600)) << novice()->getScriptValue();
    ASSERT_TRUE(tapThrough(13504));
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 100040; }, 300));
    ASSERT_NO_FATAL_FAILURE(expectHandAbovePocket(town));

    // The pocket opens on its building tab and reports; the hand moves to the statue's card, whose tap
    // hands the building to the town.
    ASSERT_TRUE(guarded().has_value());
    frames().runFor(0.5);
    touches.tap(*guarded());
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 100050; }, 600)) << novice()->getScriptValue();
    PetPocket* opened = shown<PetPocket>();
    ASSERT_NE(opened, nullptr) << "the pocket window";
    ASSERT_NE(opened->getObject(), nullptr);
    ASSERT_FALSE(opened->getObject()->getItems().empty());
    EXPECT_EQ(opened->getObject()->getItems().at(0)->getIiid(), TutorialData::kFirstBuildingItem);
    placeHandedBuilding(TutorialData::kFirstBuildingItem, 100070, 13505);
    ASSERT_TRUE(until([] { return myAccount->getNewuser() == 4; }, 600)) << novice()->getScriptValue();
    ASSERT_TRUE(untilSent(326673));
    EXPECT_EQ(myAccount->getNewuser(), 4);
    EXPECT_EQ(novice()->getScriptValue(), 100100) << "100060 reported: dialogue 13506 is next";
    EXPECT_EQ(sent(326699), (std::vector<std::vector<uint32_t>>{{uid, 1}, {uid, 3}})) << "stage 4 is not sent";
    const std::vector<std::vector<uint32_t>> placed = sent(326673);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(placed[0].size(), 5u);
    EXPECT_EQ(placed[0][0], uid);
    EXPECT_EQ(placed[0][1], static_cast<uint32_t>(TutorialData::kFirstBuildingItem));
    expectNamedByServer(placed[0], TutorialData::kFirstPlacedBdid);
    EXPECT_EQ(shown<PetPocket>(), nullptr) << "the pocket closed with the hand-over";
    ASSERT_TRUE(until([] { return shown<SayDialog>() != nullptr; }, 600));
    EXPECT_EQ(shown<SayDialog>()->getSayId(), 13506);

    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

TEST_F(TutorialRunTest, AtStageFourThePetsHandsLeadOverTheFeedsTheEvolutionBothBattlesTheBattleTeamTheRenameAndThePocketsBuildingToStageThirteen) {
    const uint32_t uid = TutorialData::kPetsUid;
    startAs(TutorialData::kPetsDevice);
    ASSERT_TRUE(until([] { return shown<NoviceGuideOperationScene>() != nullptr; }, 3000)) << ::testing::PrintToString(logs().lines());
    EXPECT_EQ(myAccount->getNewuser(), 4);

    // Dialogue 13506, the flying pets icon and its hand, the my-pets window, dialogue 13507, the feeds to the
    // top level, dialogue 13508, the evolution and the window's close.
    ASSERT_TRUE(playTo(100400)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 5);
    ASSERT_TRUE(untilSent(326671));
    EXPECT_EQ(sent(326671), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kStarterUpid}}));
    // The feeds [uid, pet, count] that brought the pet to its top level, which the evolution needs.
    uint32_t feeds = 0;
    for (const std::vector<uint32_t>& body : sent(326660)) {
        ASSERT_EQ(body.size(), 3u);
        EXPECT_EQ(body[0], uid);
        EXPECT_EQ(body[1], static_cast<uint32_t>(TutorialData::kStarterUpid));
        feeds += body[2];
    }
    EXPECT_GT(feeds, 0u);
    const ZQMyPetBreedInfo* pet = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(TutorialData::kStarterUpid);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->getPetInfo(), nullptr);
    EXPECT_EQ(pet->getPetInfo()->getPiid(), 1012) << "the next form";

    // Dialogue 13509, the hand on the first island's cloud, its tip window; the hand on its explore button.
    ASSERT_TRUE(playTo(100420)) << novice()->getScriptValue();
    auto* town = shown<NoviceGuideOperationScene>();
    ASSERT_NE(town, nullptr);
    PetTipsWindow* tip = town->getCloudTip();
    ASSERT_NE(tip, nullptr) << "the cloud's tip window";
    EXPECT_EQ(tip->getCpid(), TutorialData::kFirstIsland);
    ASSERT_NE(tip->getExploreButton(), nullptr);
    ASSERT_TRUE(until([] { return guarded().has_value(); }, 300));
    EXPECT_EQ(*guarded(), Touches::centreOf(tip->getExploreButton())) << "the hand guards the explore button";
    frames().runFor(0.5);
    touches.tap(*guarded());
    ASSERT_TRUE(untilSent(327169));
    EXPECT_EQ(sent(327169), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFirstQuest, 1}}));

    // The adventure's fight opens the tutorial battle, whose entry reports the explore step.
    ASSERT_TRUE(until([] { return shown<NoviceFightScene>() != nullptr; }, 6000)) << novice()->getScriptValue();
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 100430; }, 300)) << novice()->getScriptValue();
    // Dialogue 13512 starts the battle; the filled skill button brings dialogue 13513 and the hand on the
    // skill, whose tap fires it; the victory follows.
    ASSERT_TRUE(playTo(100451, 6000)) << novice()->getScriptValue();
    ASSERT_TRUE(playTo(100460, 6000)) << novice()->getScriptValue();
    EXPECT_NE(shown<PetBattleVictory>(), nullptr) << "the victory's taming window";
    // Dialogue 13514, the hands on the taming window's top button and its tame button, the tamed pet,
    // dialogue 13515, the battle's closing window and the adventure's completed window.
    ASSERT_TRUE(playTo(100490, 6000)) << novice()->getScriptValue();
    NoviceFightScene* layer = shown<NoviceFightScene>();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(tapThrough(13515));
    ASSERT_TRUE(until([&] { return layer->getEggShown(); }, 1200));
    // The tamed pet's card is named with a point, whose touch leaves the battle.
    ASSERT_TRUE(reportedPoint(sceneReport(), "battle tame card ")) << sceneReport();
    touches.tap(*reportedPoint(sceneReport(), "battle tame card "));
    ASSERT_TRUE(playTo(100520, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 6);
    EXPECT_EQ(server->game().received(327176).size(), 1u) << "one tame";
    const ZQMyPetBreedInfo* tamed = myAccount->getPetsManager()->getMyPetBreedInfoForUpid(demo::DemoData::kTamedUpid);
    ASSERT_NE(tamed, nullptr) << "the tamed pet";
    EXPECT_EQ(sent(327175), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFirstFightEvent, 1}})) << "won";
    ASSERT_TRUE(untilSent(327173));
    EXPECT_EQ(sent(327173), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFirstQuest}}));

    // Dialogue 13516, the hand on the opened island's cloud, whose opening moves the tutorial on.
    ASSERT_TRUE(playTo(100910, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 7);
    const ZQUserChapter* opened = myAccount->getChapterByCpid(TutorialData::kFirstIsland);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getState(), 1);
    EXPECT_EQ(opened->getNew(), 0) << "its cloud's gift box taken";

    // Dialogue 13520 naming the tamed pet, the hands through the my-pets window into the battle team
    // window, the tamed pet placed beside the starting pet (stage 9) and the window closed: the team goes out.
    ASSERT_TRUE(playTo(100941, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 9);
    ASSERT_TRUE(untilSent(326679));
    const std::string team = "[" + std::to_string(TutorialData::kStarterUpid) + "," + std::to_string(demo::DemoData::kTamedUpid) + ",0,-1,-1]";
    const std::vector<uint8_t> body = server->game().received(326679).front().body;
    ASSERT_GE(body.size(), 8u + team.size() + 1);
    EXPECT_EQ(words(server->game().received(326679).front()).at(1), 0u) << "the adventure team";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data()) + body.size() - team.size() - 1, team.size() + 1),
              team + std::string(1, '\0'))
        << "its pets' text, with its terminating zero";
    // Dialogue 13601 and the feeds until one raises the starting pet's level (stage 10); the hand on the
    // second island's cloud.
    const std::size_t feedsBefore = server->game().received(326660).size();
    ASSERT_TRUE(playTo(101010, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 10);
    EXPECT_EQ(pet->getLevel(), 3) << "a level up from the feeds";
    ASSERT_TRUE(untilSent(326660, feedsBefore + 1));

    // The second island's tip window and explore button, its quest's battle against two enemies: the hand on
    // the starting pet, dialogue 13644, and the hand on the enemy it is to attack.
    ASSERT_TRUE(playTo(101050, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(sent(327169), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFirstQuest, 1},
                                                                {uid, TutorialData::kSecondQuest, 1}}));
    NoviceFightScene* second = shown<NoviceFightScene>();
    ASSERT_NE(second, nullptr);
    int enemies = 0;
    for (PetNode* node : second->getPetNodes()) {
        if (node->getFightPetObj() != nullptr && node->getFightPetObj()->getPetNodeType() == PetNodeTypeEnemy) ++enemies;
    }
    EXPECT_EQ(enemies, 2);
    ASSERT_NE(second->getGuideTarget(), nullptr) << "the starting pet's target";
    EXPECT_EQ(second->getGuideTarget()->getFightPetObj()->getPetNodeType(), PetNodeTypeEnemy);
    EXPECT_TRUE(guarded().has_value()) << "the hand on the target";
    // The hand on the target, the second pet's filled skill (dialogue 13650) and its use; the victory names
    // the second enemy for dialogue 13523; the hands on the taming window's second card, its top button and
    // its tame button, whose answer brings a second tamed pet.
    ASSERT_TRUE(playTo(101090, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(novice()->getPetName(), "Mistling") << "the second enemy's species";
    ASSERT_NE(shown<PetBattleVictory>(), nullptr);
    ASSERT_TRUE(until([] { return guarded().has_value(); }, 300));
    frames().runFor(0.5);
    touches.tap(*guarded());
    ASSERT_TRUE(until([&] { return second->getTameReplied(); }, 3000));
    EXPECT_EQ(server->game().received(327176).size(), 2u);
    const ZQMyPetBreedInfo* secondTamed =
        myAccount->getPetsManager()->getMyPetBreedInfoForUpid(TutorialData::kSecondTamedUpid);
    ASSERT_NE(secondTamed, nullptr) << "the second tame's pet";
    ASSERT_NE(secondTamed->getPetInfo(), nullptr);
    EXPECT_EQ(secondTamed->getPetInfo()->getPiid(), TutorialData::kSecondEnemyPet);

    ASSERT_TRUE(until([&] { return second->getEggShown(); }, 1200));
    ASSERT_TRUE(reportedPoint(sceneReport(), "battle tame card ")) << sceneReport();
    touches.tap(*reportedPoint(sceneReport(), "battle tame card "));
    // One touch leaves the battle; the adventure's completed window (stage 11) and its hand, dialogue 13525,
    // and the rename dialog for the tutorial town.
    ASSERT_TRUE(playTo(101110, 6000)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 11);
    ASSERT_TRUE(untilSent(327173, 2));
    EXPECT_EQ(sent(327175), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFirstFightEvent, 1},
                                                                {uid, TutorialData::kSecondFightEvent, 1}}));
    EXPECT_EQ(sent(327173), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFirstQuest},
                                                                {uid, TutorialData::kSecondQuest}}));
    ChangeUserNameDialog* rename = ChangeUserNameDialog::getInstance();
    ASSERT_NE(rename, nullptr) << "the rename dialog";
    EXPECT_EQ(rename->getDelegate(), static_cast<ChangeUserNameDelegate*>(shown<NoviceGuideOperationScene>()));

    // A name typed into the dialog and confirmed: the server takes it (its request carries the name in
    // base64), the account is renamed, stage 12 starts with dialogue 13526 and the hand on the pocket button.
    InputDialog* input = rename->getInputDialog();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->rightButton, nullptr);
    EXPECT_FALSE(input->leftButton->isVisible()) << "the tutorial's naming cannot be cancelled";
    engine::EditBox* box = input->getpEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "vorn" + std::to_string(uid) + "_0") << "the name offered first";
    // The report names the box with its text; a tap at its point starts the editing the host's "type" fills.
    const std::string report = sceneReport();
    const std::string boxLine = reportLine(report, "edit box ");
    EXPECT_TRUE(boxLine.ends_with(" text \"vorn" + std::to_string(uid) + "_0\"")) << report;
    ASSERT_TRUE(reportedPoint(report, "edit box ")) << report;
    touches.tap(*reportedPoint(report, "edit box "));
    ASSERT_TRUE(box->isEditing());
    EXPECT_TRUE(reportLine(sceneReport(), "edit box ").find(" editing text ") != std::string::npos) << sceneReport();
    const std::string chosen = "Keeper";
    box->typeText(chosen);
    box->endEditing();
    frames().runFor(0.5);  // the keyboard's blocker goes and the button's debounce passes
    touches.tap(Touches::centreOf(input->rightButton));
    ASSERT_TRUE(untilSent(326684, 1));
    {
        const auto renames = server->game().received(326684);
        BodyReader in(renames.front().body);
        EXPECT_EQ(in.i32(), std::optional<int32_t>(static_cast<int32_t>(uid)));
        EXPECT_EQ(in.text(), std::optional<std::string>(
                                 ZBase64().Encode(reinterpret_cast<const unsigned char*>(chosen.data()),
                                                  static_cast<int>(chosen.size()))));
    }
    ASSERT_TRUE(until([] { return myAccount->getNewuser() == 12; }, 600)) << myAccount->getNewuser();
    EXPECT_EQ(myAccount->getUsername(), chosen);
    EXPECT_EQ(ChangeUserNameDialog::getInstance(), nullptr) << "the dialog closes with the answer";
    ASSERT_TRUE(tapThrough(13526));
    ASSERT_TRUE(playTo(101210)) << novice()->getScriptValue();
    ASSERT_EQ(shown<NoviceGuideOperationScene>(), town);
    ASSERT_NO_FATAL_FAILURE(expectHandAbovePocket(town));

    // The pocket reports; the hand on the fountain's card, whose tap hands it to the town and whose confirm
    // places it: stage 13, with the academy's dialogue next.
    ASSERT_TRUE(guarded().has_value());
    frames().runFor(0.5);
    touches.tap(*guarded());
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 101220; }, 600)) << novice()->getScriptValue();
    ASSERT_NE(shown<PetPocket>(), nullptr);
    placeHandedBuilding(TutorialData::kSecondBuildingItem, 101230, std::nullopt);
    ASSERT_TRUE(until([] { return myAccount->getNewuser() == 13; }, 600)) << novice()->getScriptValue();
    ASSERT_TRUE(untilSent(326673));
    EXPECT_EQ(novice()->getScriptValue(), 101300) << "101230 reported: dialogue 13527 is next";
    const std::vector<std::vector<uint32_t>> placed = sent(326673);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(placed[0].size(), 5u);
    EXPECT_EQ(placed[0][0], uid);
    EXPECT_EQ(placed[0][1], static_cast<uint32_t>(TutorialData::kSecondBuildingItem));
    expectNamedByServer(placed[0], TutorialData::kFirstPlacedBdid);
    ASSERT_TRUE(until([] { return shown<SayDialog>() != nullptr; }, 600));
    EXPECT_EQ(shown<SayDialog>()->getSayId(), 13527);

    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

TEST_F(TutorialRunTest, AtStageThirteenTheAcademysHandsLeadOverTheFreeResearchTheCardTheFieldAndTheTasksToTheFirstVisitAndTheShopsGift) {
    const uint32_t uid = TutorialData::kAcademyUid;
    startAs(TutorialData::kAcademyDevice);
    ASSERT_TRUE(until([] { return shown<NoviceGuideOperationScene>() != nullptr; }, 3000)) << ::testing::PrintToString(logs().lines());
    EXPECT_EQ(myAccount->getNewuser(), 13);

    ASSERT_TRUE(tapThrough(13527));
    // The academy button, the research's category and card, its start, its finish and the window's close.
    ASSERT_TRUE(followHandTo(101400)) << novice()->getScriptValue();
    EXPECT_EQ(myAccount->getNewuser(), 15);
    ASSERT_TRUE(untilSent(326658));
    EXPECT_EQ(sent(326657), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFreeResearch, 1}}));
    EXPECT_EQ(sent(326658), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFreeResearch, 1, 0}}));

    ASSERT_TRUE(tapThrough(13602));
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 101410; }, 300));
    {
        auto* town = shown<NoviceGuideOperationScene>();
        ASSERT_NE(town, nullptr);
        ButtonNormal* pocket = town->getOperationUILayer() != nullptr ? town->getOperationUILayer()->getPocketButton() : nullptr;
        ASSERT_NE(pocket, nullptr);
        ASSERT_TRUE(guarded().has_value());
        EXPECT_EQ(*guarded(), Touches::centreOf(pocket)) << "the hand guards the pocket button";
    }

    // The pocket, its card 3109 handed to the town, the placement's hand and the confirm: the server names the building.
    ASSERT_TRUE(followHandTo(101500)) << novice()->getScriptValue();
    ASSERT_TRUE(untilSent(326673));
    const std::vector<std::vector<uint32_t>> placed = sent(326673);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(placed[0].size(), 5u);
    EXPECT_EQ(placed[0][0], uid);
    EXPECT_EQ(placed[0][1], static_cast<uint32_t>(TutorialData::kThirdBuildingItem));
    ASSERT_TRUE(until([] {
        return myAccount->getPBuildManager()->getUserBuildingForBdid(TutorialData::kFirstPlacedBdid) != nullptr;
    }, 600)) << "the building under the server's id";
    const ZQUserBuilding* card = myAccount->getPBuildManager()->getUserBuildingForBdid(TutorialData::kFirstPlacedBdid);
    EXPECT_EQ(card->getX(), static_cast<int>(placed[0][3]));
    EXPECT_EQ(card->getY(), static_cast<int>(placed[0][4]));

    // Dialogue 13528 opens the farmland window; its OK shows when the ripening has played.
    ASSERT_TRUE(tapThrough(13528));
    ASSERT_TRUE(until([] { return shown<FarmlandWindows>() != nullptr && shown<FarmlandWindows>()->getOkButton() != nullptr &&
                                  shown<FarmlandWindows>()->getOkButton()->isVisible(); }, 600));
    frames().runFor(0.5);
    touches.tap(Touches::centreOf(shown<FarmlandWindows>()->getOkButton()));
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 101510; }, 300)) << novice()->getScriptValue();

    // The field of type 2029 picked up, the drag hand from its ring menu's dig button: the dig, then the cancel
    // that reports itself puts it down again, and dialogue 13645 follows.
    auto* town = shown<NoviceGuideOperationScene>();
    ASSERT_NE(town, nullptr);
    ASSERT_NE(town->getCurrentSelectBuild(), nullptr);
    EXPECT_EQ(town->getCurrentSelectBuild()->getBuildDisBdid(), TutorialData::kFieldBdid);
    EXPECT_NE(ArrowsSprite::getInstance()->getHand(), nullptr) << "the drag hand";
    ASSERT_NE(town->getBuildMenu(), nullptr);
    ButtonNormal* dig = town->getBuildMenu()->getButtonForMenu(OperationBuildSeed);
    ASSERT_NE(dig, nullptr) << "the field is still to be dug";
    frames().runFor(0.5);
    tapOnScreen(Touches::centreOf(dig));
    ASSERT_TRUE(until([] { return novice()->getScriptValue() == 101550; }, 300)) << novice()->getScriptValue();
    EXPECT_EQ(town->getCurrentSelectBuild(), nullptr) << "put down again";

    // Dialogue 13645, the hands on the task button, on the guide's task and on the window's close button; dialogue 13529.
    ASSERT_TRUE(playTo(101590)) << novice()->getScriptValue();
    ASSERT_TRUE(untilSent(326714));
    EXPECT_EQ(sent(326714), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kGuideTask}}));
    ASSERT_TRUE(tapThrough(13529));
    ASSERT_TRUE(until([] { return shown<DownLoadUi>() != nullptr; }, 300));

    // The invitation's visit button ends the tutorial (stage 101) and goes to the second demo account's island.
    DownLoadUi* invitation = shown<DownLoadUi>();
    ASSERT_NE(invitation->getVisitButton(), nullptr);
    frames().runFor(0.5);
    touches.tap(Touches::centreOf(invitation->getVisitButton()));
    EXPECT_EQ(myAccount->getNewuser(), 101);
    ASSERT_TRUE(untilSent(326697));
    EXPECT_EQ(sent(326697), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kVisitUid, 0}}));
    ASSERT_TRUE(until([] { return shown<VisitScene>() != nullptr && shown<VisitScene>()->getVisitUI() != nullptr; }, 6000));
    ASSERT_NE(visitAccount, nullptr);
    EXPECT_EQ(visitAccount->getUid(), TutorialData::kVisitUid);

    // Home: the login again, answered with the account past the tutorial, the card's building under its server id.
    frames().run(30);
    ButtonNormal* home = shown<VisitScene>()->getVisitUI()->getHomeButton();
    ASSERT_NE(home, nullptr);
    touches.tap(Touches::centreOf(home));
    EXPECT_TRUE(until([] { return dynamic_cast<VisitGohomeLoadingScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr; },
                      600))
        << "the go-home screen";
    ASSERT_TRUE(untilSent(326401, 2));
    ASSERT_TRUE(until([] { return shown<OperationLayer>() != nullptr && shown<NoviceGuideOperationScene>() == nullptr &&
                                  myAccount->getState() == 1; }, 6000));
    EXPECT_EQ(myAccount->getNewuser(), 101);
    EXPECT_NE(myAccount->getPBuildManager()->getUserBuildingForBdid(TutorialData::kFirstPlacedBdid), nullptr);

    // The after-tutorial guide: dialogue 13639, the map at the shop and the hand on it; in the shop the hands on the
    // first-free goods' class, its card and the buy's confirm: bought for nothing, stage 102, then the close and 13640.
    const int gems = myAccount->getGems();
    ASSERT_TRUE(playTo(1010010)) << novice()->getScriptValue();
    OperationLayer* homeTown = shown<OperationLayer>();
    ASSERT_NE(homeTown, nullptr);
    BuildDisplayObject* shop = homeTown->getBuildByBtid(2024);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getBuildDisBdid(), TutorialData::kShopBdid);
    // The map moved so that the hand on the shop stands on the screen (every hand of this run is tapped there).
    ASSERT_TRUE(until([] { return guarded().has_value(); }, 600)) << "the hand on the shop";
    ASSERT_TRUE(playTo(1010020)) << novice()->getScriptValue();
    EXPECT_NE(shown<ShopLayer>(), nullptr) << "the shop opened";
    ASSERT_TRUE(playTo(1010060)) << novice()->getScriptValue();
    EXPECT_EQ(shown<ShopLayer>(), nullptr) << "the shop closed";
    ASSERT_TRUE(untilSent(326683));
    EXPECT_EQ(sent(326683), (std::vector<std::vector<uint32_t>>{{uid, TutorialData::kFreeGoods}}));
    EXPECT_EQ(myAccount->getGems(), gems) << "no gem spent";
    EXPECT_EQ(myAccount->getNewuser(), 102);
    ASSERT_TRUE(tapThrough(13640));

    const std::vector<std::string> bad = errorLines();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

}  // namespace
