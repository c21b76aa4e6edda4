// Battle screen tests: the scene and its set-up, the stations, the item button, the bottom and top bars and the escape.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "Model/AdventureData.h"
#include "Model/EventInfo.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ResourceType.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/GreySprite.h"
#include "UI/HeadSprite.h"
#include "UI/LabelEx.h"
#include "UI/ResAction.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Renderer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "support/battle/BattleRecorder.h"
#include "support/battle/BattleScreen.h"
#include "support/guide/GuideSteps.h"
#include "support/harness/Slurp.h"
#include "support/harness/Touches.h"
#include "support/net/QueuedFrames.h"

namespace {

using battle_test::recorder;

using battle_test::BattleScreenTest;

// The battle speed acts through the scheduler's time scale, as speed / 100: a speed of 150 gives
// 1.5. The scale is global, so a battle has to restore 1 when it ends.
float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

/** Counts the posts of one notification. */
class Watcher : public engine::Ref {
public:
    explicit Watcher(const std::string& name) {
        // The null sender makes it count posts from any object. A watcher must exist before the
        // code that posts, as earlier posts are not delivered later.
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Watcher::seen), name, nullptr);
    }
    // The observer entry has to go with the object, or the next post of that name would call a
    // dead watcher.
    ~Watcher() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    void seen(engine::Ref* object) { objects.push_back(object); }
    // Filled in the order of the posts, without taking a reference to the objects.
    std::vector<engine::Ref*> objects;
};

class FightSceneTest : public BattleScreenTest {
protected:
    // Gives an empty string if the button has no label, so a comparison fails cleanly instead of
    // crashing.
    static std::string labelText(ButtonNormal* button) {
        auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(FightBottomLayer::kLabelTag));
        return label != nullptr ? label->getString() : std::string();
    }
    // Needs a button with a label; unlike labelText() it does not look for null.
    static engine::Color3B labelColor(ButtonNormal* button) {
        return button->getChildByTag(FightBottomLayer::kLabelTag)->getColor();
    }
    // Looks only through the notices on show at this moment. The tests pass the text key, such as
    // TXT_BATTLE_ITEM_NONE_TIPS, because that is what the label holds here.
    static bool toastShown(const std::string& text) {
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            if (auto* label = n->getChildByName<engine::Label*>(ClewFont::kTextName); label && label->getString() == text) {
                return true;
            }
        }
        return false;
    }

    engine::test::Touches touches;
};

// The map's scale is the window height over a height that depends on the background: 320 for the
// default and 640 for forest.plist. A window 640 high would give 2 and 1.
TEST_F(FightSceneTest, TheDefaultBackgroundScalesTheMapToTheWindowHeight) {
    team(0, {1});
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), FightScene::kLayerTag);
    EXPECT_EQ(layer->getBackgroundSheet(), "res/all/battle_backgroud1.plist");
    ASSERT_NE(layer->getBackground(), nullptr);
    const float height = engine::Director::getInstance()->getWinSize().height;
    EXPECT_FLOAT_EQ(layer->getMapScale(), height / 320.f);
    EXPECT_FLOAT_EQ(layer->getMapNode()->getScale(), layer->getMapScale());
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_TRUE(account()->getIsFight());
    EXPECT_TRUE(lastSound("playBackgroundMusic").ends_with("battle.mp3"));

    // The first battle must be gone before the next one is built; the player also stops counting
    // as fighting here.
    endBattle();
    EXPECT_FALSE(account()->getIsFight());
    FightLayer* forest = startBattle("forest.plist");
    ASSERT_NE(forest, nullptr);
    EXPECT_FLOAT_EQ(forest->getMapScale(), height / 640.f);
}

// A lone own pet takes station 2, while three take 0, 1 and 2 in team order. Of five pets, the
// last two stay off the map as reserves.
TEST_F(FightSceneTest, StationsDepthsAndAttackPositions) {
    const struct {
        std::vector<int> own;
        std::vector<int> enemyForms;
        std::vector<int> ownStations;
    } cases[] = {
        {{1}, {1101}, {2}},
        {{1, 2, 3, 4, 5}, {1101, 2101}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        team(0, c.own);
        debugEnemies(c.enemyForms);
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        std::vector<int> ownStations;
        for (PetNode* node : layer->getPetNodes()) {
            FightPetObj* pet = node->getFightPetObj();
            // Enemy ids start at 200 and own ids at 100, so the id alone tells the side.
            const bool enemy = pet->getId() >= 200;
            const engine::Vec2 tile = node->getTiledPos();
            const engine::Vec2 centre = layer->getPosByTiledPos(tile);
            EXPECT_EQ(node->getPosition(), centre);
            // The point from which a pet is attacked lies slightly off its tile, mirrored for the
            // two sides: (1, -2) for own pets and (-1, 2) for enemies.
            EXPECT_EQ(node->getBAttackPos(), centre + (enemy ? engine::Vec2(-1, 2) : engine::Vec2(1, -2)));
            EXPECT_EQ(node->getLocalZOrder(), node->getBaseZOrder());
            const int station = node->getTag();
            // Indexed by station: station 1 is drawn in front with 120, then station 2 with 110,
            // and station 0 is at the back.
            const std::vector<int> depths{100, 120, 110};
            EXPECT_EQ(node->getBaseZOrder(), depths[station]);
            EXPECT_EQ(tile, (enemy ? layer->getEnemyTiles() : layer->getOwnTiles())[station]);
            if (!enemy) ownStations.push_back(station);
        }
        EXPECT_EQ(ownStations, c.ownStations);
        if (c.own.size() == 1) {
            // Own pets come first in the list, so back() is the enemy and front() the own pet.
            EXPECT_EQ(layer->getPetNodes().back()->getTiledPos(), engine::Vec2(5, 7)) << "a lone enemy";
            EXPECT_EQ(layer->getPetNodes().front()->getTiledPos(), engine::Vec2(1, 15));
        } else {
            int reserves = 0;
            for (FightPetObj* pet : FightManager::getInstance()->getFightPetObjByPetNodeType(PetNodeTypeOwn)) {
                if (pet->getRoleState() == RoleStateWaiting) ++reserves;
            }
            EXPECT_EQ(reserves, 2);
            // The two reserves appear as cards in the top bar, and the three pets on the map have
            // the skill buttons in the bottom bar.
            ASSERT_EQ(layer->getTopBar()->getLeftCards().size(), 2u);
            EXPECT_EQ(layer->getBottomBar()->getSkillButtonNode()->getChildrenCount(), 3u);
        }
        endBattle();
    }
}

// The angle starts at the positive y axis and grows towards positive x: up 0, right 90, down 180,
// left 270. Two equal points give 0 instead of an undefined direction.
TEST_F(FightSceneTest, AngleTable) {
    const struct {
        engine::Vec2 d;
        float angle;
    } cases[] = {{{-1, 0}, 270.f}, {{1, 0}, 90.f}, {{0, 0}, 0.f}, {{0, 1}, 0.f}, {{0, -1}, 180.f},
                 {{1, 1}, static_cast<float>(std::atan2(1.0, 1.0) * 180.0 / 3.14159)}};
    for (const auto& c : cases) {
        // Measures from (3, 4) instead of the origin, so a result that used the positions
        // themselves and not their difference would fail.
        EXPECT_FLOAT_EQ(FightLayer::getAngle(engine::Vec2(3, 4), engine::Vec2(3, 4) + c.d), c.angle) << c.d.x << "," << c.d.y;
    }
}

// Covers the cut to three enemies, a form that is not in the catalogue, and battles in which one
// side is empty and the attack clock must not start.
TEST_F(FightSceneTest, TheTestBattleStartsOnlyWithBothSidesAlive) {
    team(0, {1, 2, 3});
    debugEnemies({1101, 2101, 3101, 1101, 2101, 1101});
    std::vector<std::pair<int, int>> records;
    for (ZQEnemyPetBreedInfo* e : pets()->getEnemyPetPartner()) records.emplace_back(e->getUpid(), e->getLevel());
    // Of the six forms only the first three become records, numbered from 50 and all at level 1.
    EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{50, 1}, {51, 1}, {52, 1}}));
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    std::vector<int> ids;
    for (PetNode* node : layer->getPetNodes()) ids.push_back(node->getFightPetObj()->getId());
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 200, 201, 202}));
    frames().run(3);
    EXPECT_GT(recorder(layer).updateAttackCalls, 0);
    for (PetNode* node : layer->getPetNodes()) {
        EXPECT_GT(node->getAttackMask().percentage, 0.f) << node->getFightPetObj()->getId() << ": its clock runs";
    }
    endBattle();

    // A form the catalogue lacks is skipped as the model skips it.
    debugEnemies({1101, 9999, 2101});
    layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ids.clear();
    for (PetNode* node : layer->getPetNodes()) ids.push_back(node->getFightPetObj()->getId());
    // The form without a row leaves no gap: 2101 moves up to id 201 instead of keeping 202.
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 200, 201}));
    endBattle();

    // The first pass has an own pet but no enemy, the second an enemy but no own pet.
    for (bool emptyTeam : {false, true}) {
        team(0, emptyTeam ? std::vector<int>{} : std::vector<int>{1});
        if (emptyTeam) {
            debugEnemies({1101});
        } else {
            pets()->clearEnemyPet();
        }
        layer = startBattle();
        ASSERT_NE(layer, nullptr);
        frames().run(5);
        // No attack update in five frames shows that the battle never began, although the scene
        // was built and stays in place.
        EXPECT_EQ(recorder(layer).updateAttackCalls, 0) << emptyTeam;
        EXPECT_EQ(battle()->getParent(), scene()) << "the scene stays";
        endBattle();
    }
}

// Two kinds of pause are kept apart. pauseGame() sets the manager's flag, pauseFight() only the
// layer's soft pause, and once the battle is finished neither has an effect.
TEST_F(FightSceneTest, PauseResumeAndDestruction) {
    team(0, {1});
    debugEnemies({1101});
    // Watches before the battle is built, because the post that hides the town comes during the
    // build.
    Watcher hideTown("UISHOW");
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(hideTown.objects.size(), 1u);
    auto* hidden = dynamic_cast<engine::Bool*>(hideTown.objects[0]);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->getValue()) << "the town's UI hides while the battle is built";
    FightManager* manager = FightManager::getInstance();
    // A closed connection pauses the battle through the notification alone; no method of the layer
    // is called here.
    engine::NotificationCenter::getInstance()->postNotification("socket_close");
    EXPECT_TRUE(manager->getPauseGame());
    EXPECT_TRUE(layer->getTopBar()->isPaused());
    layer->resumeGame();
    EXPECT_FALSE(manager->getPauseGame());
    layer->pauseFight();
    EXPECT_TRUE(layer->isSoftPaused());
    EXPECT_FALSE(manager->getPauseGame()) << "a soft pause keeps the manager's flag";
    layer->resumeFight();
    // From here on the battle is finished, so the two pause calls below must leave both flags
    // false.
    layer->gameOver(2);
    layer->pauseGame();
    layer->pauseFight();
    EXPECT_FALSE(manager->getPauseGame()) << "finished";
    EXPECT_FALSE(layer->isSoftPaused());

    // Converted while the layer is still alive. After the battle has ended, the pointer is used
    // only as a key in the look-up and not followed.
    const MsgManagerListener* listener = layer;
    EXPECT_TRUE(DispatchMessageManager::getInstance()->hasMsgListener(listener));
    // A second watcher of the same name, so that its count starts at 0 and holds only the post
    // made when the battle ends.
    Watcher uiShow("UISHOW");
    Watcher putDown("putDownBuild");
    // Any value other than 1 will do; it makes visible that ending the battle resets the global
    // time scale.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.5f);
    endBattle();
    ASSERT_EQ(uiShow.objects.size(), 1u);
    auto* shown = dynamic_cast<engine::Bool*>(uiShow.objects[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getValue());
    EXPECT_EQ(putDown.objects.size(), 1u);
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("battle_backgroud1_back.png"), nullptr)
        << "the background sheet is unloaded";
    EXPECT_FALSE(DispatchMessageManager::getInstance()->hasMsgListener(listener));
}

// The guide stops the battle, points at the auto-fight button and lets the battle go on once that
// button has been used. The test posts both notifications itself.
TEST_F(FightSceneTest, TheAutoFightGuideAndLeavingTheBattle) {
    functions({{"FUNCTION_BATTLE_AUTO", 1, 0}});
    team(0, {1});
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    layer->pauseFight_s();
    EXPECT_TRUE(FightManager::getInstance()->getPauseGame());
    PetNode* pet = layer->getPetNodes()[0];
    EXPECT_TRUE(pet->isPaused()) << "its battle clocks stand";
    // The qualified name asks the engine's own pause state and passes by the pet's isPaused(),
    // which stands for the battle clocks. Here the two must differ.
    EXPECT_FALSE(pet->engine::Node::isPaused()) << "the pet keeps animating";
    ASSERT_NE(pet->getAnimationManager(), nullptr);
    EXPECT_FALSE(pet->getAnimationManager()->isPaused());
    engine::NotificationCenter::getInstance()->postNotification("GUIDE_FIGHT_AUTO_FIGHT_BUTTON");
    // The button type is the guide's mark on the button, and 1 means that it waits for the tap.
    EXPECT_EQ(layer->getBottomBar()->getAutoButton()->getButtonType(), 1);
    EXPECT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    engine::NotificationCenter::getInstance()->postNotification("FIGHT_AUTO_USER");
    EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_FALSE(FightManager::getInstance()->getPauseGame());

    // Taken before leaving, so the check below counts only the one resume caused by this exit.
    const int moves = adventureResumes();
    layer->onExitFightLayer();
    EXPECT_TRUE(layer->isExited());
    EXPECT_EQ(battle()->getParent(), nullptr);
    EXPECT_EQ(FightManager::getInstance()->getFightScene(), nullptr) << "the leaving scene is forgotten";
    EXPECT_EQ(adventureResumes(), moves + 1);
}

// Entering an arena battle reports it to the server with both players' ids; a battle that comes
// from a visit sends nothing.
TEST_F(FightSceneTest, ThePlayerBattleStartMessage) {
    const struct {
        int fromVisit;
        bool sent;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        team(1, {1});
        debugEnemies({1101});
        // The last argument leaves out the start of the game, so that the fight data and the
        // opponent can be set first.
        FightLayer* layer = startBattle("", FightTypePlayer, false);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTopBar()->getSecondsLeft(), 60) << "the player battle's time limit from the start";
        // The last field is the visit mark. It has to be in place before setPvpInfo(), whose
        // message depends on it.
        layer->setFightData(new FightTypeData{1, 5, 3, c.fromVisit});
        FightManager::getInstance()->setkFightType(FightTypePlayer);
        layer->setPvpInfo(4242, "Rival", 2, 0, 150);
        FightTopInfo* rival = layer->getTopBar()->getRightInfo();
        EXPECT_TRUE(rival->isVisible());
        ASSERT_NE(rival->getNameLabel(), nullptr);
        EXPECT_EQ(rival->getNameLabel()->getString(), "Rival");
        // The opponent's header is flipped horizontally as a whole. A scale of -1 on the name
        // flips it back, so the text can be read.
        EXPECT_EQ(rival->getNameLabel()->getScaleX(), -1.f) << "unmirrored inside the mirrored header";
        EXPECT_EQ(rival->getHeadSprite()->getUid(), "4242");
        EXPECT_TRUE(FightManager::getInstance()->getAutoFire());
        const auto sent = net_test::queuedFrames(327181);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.fromVisit;
        if (c.sent) {
            EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), 4242}));
        }
        EXPECT_EQ(layer->getBottomBar()->getSpeedButton(), nullptr);
        endBattle();
        // Drops the queued messages with the manager, or the frame of the first case would still
        // be counted in the second, which expects none.
        DispatchMessageManager::destroy_dmm();
    }
}

// Follows one item from cool-down through use to an empty button. The click only asks the layer to
// use the item; resetTime() is what takes it from the bag and tells the server.
TEST_F(FightSceneTest, TheItemButtonUsesItsItemOnceReady) {
    functions({{"FUNCTION_PARTNER_ITEM", 1, 0}});
    account()->getItemManager()->addUserItem(kBattleItem, 1);
    team(0, {1}, kBattleItem);
    debugEnemies({1101});
    Watcher ready("FIGHT_ITEM_USER");
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    PetPropsButton* button = layer->getBottomBar()->getPropsButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getCountLabel()->getString(), "x1");

    button->onClick();
    EXPECT_TRUE(recorder(layer).usePropsCalls.empty()) << "cooling down";
    // 40 of the 75 frames that a cool-down takes at speed 100 are about 53 percent, well inside
    // the limits of 40 and 60.
    frames().run(40);
    const float half = button->getMask()->getPercentage();
    EXPECT_GT(half, 40.f);
    EXPECT_LT(half, 60.f);
    layer->pauseGame();
    // These 60 frames would finish the cool-down if they counted; the mask has to stand still
    // instead.
    frames().run(60);
    EXPECT_EQ(button->getMask()->getPercentage(), half) << "paused";
    layer->resumeGame();
    // 40 + 37 = 77 frames, the exact 75 plus two for the timer's start and for rounding.
    frames().run(37);
    EXPECT_EQ(button->getMask()->getPercentage(), 100.f);
    EXPECT_EQ(ready.objects, (std::vector<engine::Ref*>{button}));
    // A full mask must not post again in later frames: ready is told once per cool-down.
    frames().run(5);
    EXPECT_EQ(ready.objects.size(), 1u);

    button->onClick();
    ASSERT_EQ(recorder(layer).usePropsCalls.size(), 1u);
    // Takes the item, greys the icon because none is left, empties the mask and queues one
    // message.
    button->resetTime();
    EXPECT_EQ(button->getCountLabel()->getString(), "x0");
    EXPECT_TRUE(button->getItemIcon()->isGray());
    EXPECT_EQ(button->getMask()->getPercentage(), 0.f);
    const ZQUserItem* held = account()->getItemManager()->getUserItemForItemVector(kBattleItem);
    EXPECT_TRUE(held == nullptr || held->getValue() == 0) << "taken at once";
    const auto sent = net_test::queuedFrames(327180);
    ASSERT_EQ(sent.size(), 1u);
    // Three 32-bit words: the player's id, the item's id and 0.
    EXPECT_EQ(sent[0].body.size(), 12u);
    EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), kBattleItem, 0}));
    // The mask is at 0 again, yet the click is answered with the toast: an empty stock is reported
    // even while the button cools down.
    button->onClick();
    EXPECT_TRUE(toastShown("TXT_BATTLE_ITEM_NONE_TIPS"));
    EXPECT_EQ(recorder(layer).usePropsCalls.size(), 1u);
}

// An item id that the catalogue lacks still gives a button, but without icon, count, click or
// cool-down.
TEST_F(FightSceneTest, AnItemWithoutACatalogueRowGivesABareButton) {
    team(0, {1});
    debugEnemies({1101});
    FightManager::getInstance()->setItemId(9999);
    FightManager::getInstance()->setItemNum(3);
    PetPropsButton* button = PetPropsButton::createButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getItemIcon(), nullptr);
    EXPECT_EQ(button->getCountLabel(), nullptr);
    // The manager was told 3, but without a catalogue row the button keeps 0.
    EXPECT_EQ(button->getItemCount(), 0);
    bool clicked = false;
    button->clickCallback = [&clicked](engine::Ref*) { clicked = true; };
    scene()->addChild(button);
    // More than twice the frames of a cool-down, so a running clock would have filled the mask.
    frames().run(200);
    touches.tap(engine::test::Touches::centreOf(button));
    EXPECT_FALSE(clicked) << "no click listener";
    EXPECT_EQ(button->getMask()->getPercentage(), 0.f);

    // The reply is matched by its id only: its body is not read.
    CMessage reply(PetPropsButton::kUseItemReplyId);
    reply.Add(1);
    reply.Add(2);
    reply.FormatMsg();
    reply.rewindToBody();
    // Remembers the reading position at the start of the body. The same position after the
    // dispatch shows that nothing was read from it.
    const int cursor = reply.getCursor();
    button->dispatchMsg(&reply);
    EXPECT_EQ(reply.getCursor(), cursor);
    EXPECT_TRUE(net_test::queuedFrames().empty());
}

// The cool-down is measured in scaled time: at speed 150 a frame counts 1.5 times, so 75 frames
// shrink to 75 / 1.5 = 50.
TEST_F(FightSceneTest, TheCoolDownRunsOnBattleTime) {
    const struct {
        int speed;
        int frames;
    } cases[] = {{100, 75}, {150, 50}};
    functions({{"FUNCTION_PARTNER_ITEM", 1, 0}});
    for (const auto& c : cases) {
        account()->getItemManager()->addUserItem(kBattleItem, 2);
        team(0, {1}, kBattleItem);
        debugEnemies({1101});
        // Has to come before the speed, because setting the type starts the island store over.
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        AdventureData_IsLand::getInstance()->setFightSpeed(c.speed);
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(timeScale(), c.speed / 100.f);
        PetPropsButton* button = layer->getBottomBar()->getPropsButton();
        ASSERT_NE(button, nullptr);
        // The timer's first frame only starts it, and summed frame times may fall short of the
        // cool-down by a rounding error: the mask fills within two frames of the exact count.
        int filled = 0;
        // The limit of four times the expected count makes a clock that stands still fail the test
        // instead of hanging it.
        while (button->getMask()->getPercentage() < 100.f && filled < 4 * c.frames) {
            frames().step();
            ++filled;
        }
        EXPECT_GE(filled, c.frames) << c.speed;
        EXPECT_LE(filled, c.frames + 2) << c.speed;
        // The mask is full now, so only the end of the battle can be what refuses the click.
        FightManager::getInstance()->setGameOver(true);
        button->onClick();
        EXPECT_TRUE(recorder(layer).usePropsCalls.empty()) << "the battle is over";
        endBattle();
    }
}

// A tap goes to the next open speed: 100, 120, 150 and back to 100. If the next step is shut, the
// speed returns to 100 and a toast names what is missing; with the first step shut it stays at
// 100.
TEST_F(FightSceneTest, TheSpeedCycle) {
    const struct {
        int speed1State, speed2State;
        std::vector<int> speeds;
        std::vector<std::string> labels;
        const char* toast;
    } cases[] = {
        {0, 0, {120, 150, 100}, {"x2", "x3", "x2"}, nullptr},
        {0, -1, {120, 100}, {"x2", "x2"}, "TXT_VIP_BATTLE_SPEED_UP2"},
        {-1, 0, {100}, {"x2"}, "TXT_VIP_BATTLE_SPEED_UP1"},
    };
    for (const auto& c : cases) {
        functions({{"FUNCTION_BATTLE_SPEED1", 1, c.speed1State}, {"FUNCTION_BATTLE_SPEED2", 1, c.speed2State}});
        // Clears the notices of the previous row, which toastShown() would otherwise still find.
        ClewFont::getInstance()->reset();
        team(0, {1});
        debugEnemies({1101});
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        ButtonNormal* speed = layer->getBottomBar()->getSpeedButton();
        ASSERT_NE(speed, nullptr);
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            frames().run(10);
            touches.tap(engine::test::Touches::centreOf(speed));
            EXPECT_EQ(FightManager::getInstance()->getFightSpeed(), c.speeds[i]) << i;
            EXPECT_FLOAT_EQ(timeScale(), c.speeds[i] / 100.f);
            EXPECT_EQ(labelText(speed), c.labels[i]);
            // The label reads x2 both at 100 and at 120, so the colour tells them apart: grey for
            // normal speed, yellow for a raised one.
            EXPECT_EQ(labelColor(speed), c.speeds[i] == 100 ? engine::Color3B(153, 153, 153) : engine::Color3B(255, 208, 68));
        }
        if (c.toast != nullptr) {
            EXPECT_TRUE(toastShown(c.toast)) << c.toast;
        }
        layer->pauseGame();
        // Reads the speed before the tap and compares it afterwards, as the rows end their taps
        // with a battle that is now paused.
        const int before = FightManager::getInstance()->getFightSpeed();
        frames().run(10);
        touches.tap(engine::test::Touches::centreOf(speed));
        EXPECT_EQ(FightManager::getInstance()->getFightSpeed(), before) << "paused";
        endBattle();
    }
}

// Type 1 runs the chapter case and type 0 the island case. Each turns auto-fight on, ends the
// battle, starts another one and looks at whether the setting came back.
TEST_F(FightSceneTest, AutoFightIsRememberedForChapterAdventuresOnly) {
    functions({{"FUNCTION_BATTLE_AUTO", 1, 0}});
    team(0, {1});
    for (int type : {1, 0}) {
        AdventureData::getInstance()->setAdventrueType(type);
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        debugEnemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        ButtonNormal* autoButton = layer->getBottomBar()->getAutoButton();
        ASSERT_NE(autoButton, nullptr);
        Watcher guide("FIGHT_AUTO_USER");
        frames().run(10);
        touches.tap(engine::test::Touches::centreOf(autoButton));
        EXPECT_TRUE(FightManager::getInstance()->getAutoFire());
        // The tap tells the guide only if the guide has marked the button, so without a guide
        // nothing is posted.
        EXPECT_TRUE(guide.objects.empty()) << "no guide runs";
        endBattle();
        // The island store starts over at each adventure start; the chapter store keeps the setting.
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        debugEnemies({1101});
        layer = startBattle();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(FightManager::getInstance()->getAutoFire(), type == 1) << type;
        // The guide at its button step: the layer points at the button and gives it step 1.
        GuideScriptManager* autoGuide = account()->getPGuideScriptManager();
        autoGuide->stopScript();
        // Puts the guide straight at the step that waits for the button, which lets the same tap
        // now post exactly once.
        autoGuide->setScriptVector({1031020});
        autoGuide->executeScript();
        Watcher guide2("FIGHT_AUTO_USER");
        frames().run(10);
        touches.tap(engine::test::Touches::centreOf(layer->getBottomBar()->getAutoButton()));
        EXPECT_EQ(guide2.objects.size(), 1u);
        account()->getPGuideScriptManager()->stopScript();
        // The chapter store outlives the battle, so the setting is cleared here; the next pass has
        // to start with auto-fight off.
        AdventureData::getInstance()->setIsAutoFire(false);
        endBattle();
    }
    // The store is shared by the whole program, so its type is put back for the tests that follow.
    AdventureData::getInstance()->setAdventrueType(0);
}

// The clock is driven by hand, one second per call. The guide is asked once, at the tenth second,
// and the battle ends once, at the ninetieth.
TEST_F(FightSceneTest, TheTimerEndsTheBattleOnce) {
    team(0, {1});
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    FightTopInfoLayer* top = layer->getTopBar();
    EXPECT_EQ(top->getSecondsLeft(), 90);
    EXPECT_FALSE(top->getRightInfo()->isVisible()) << "an adventure battle hides the opponent";
    top->noticePauseGame();
    for (int i = 0; i < 5; ++i) top->updateTime(1.f);
    EXPECT_EQ(top->getSecondsLeft(), 90) << "paused ticks do not count";
    top->noticeResumeGame();
    // Nine ticks stop just short of the guide check; the single tick below is the tenth.
    for (int i = 0; i < 9; ++i) top->updateTime(1.f);
    EXPECT_EQ(recorder(layer).checkFightGuideCalls, 0);
    top->updateTime(1.f);
    EXPECT_EQ(recorder(layer).checkFightGuideCalls, 1);
    // 10 + 79 = 89 of the 90 seconds are used, which leaves 1 and the battle still running.
    for (int i = 0; i < 79; ++i) top->updateTime(1.f);
    EXPECT_EQ(top->getSecondsLeft(), 1);
    EXPECT_TRUE(recorder(layer).gameOverCalls.empty());
    top->updateTime(1.f);
    EXPECT_EQ(top->getSecondsLeft(), 0);
    EXPECT_TRUE(FightManager::getInstance()->getGameOver());
    EXPECT_EQ(recorder(layer).gameOverCalls, std::vector<int>{1});
    // One tick beyond the end must neither go below 0 nor report a second end.
    top->updateTime(1.f);
    EXPECT_EQ(top->getSecondsLeft(), 0) << "the timer stands";
    EXPECT_EQ(recorder(layer).checkFightGuideCalls, 1);

    // The escape is refused during the closing scene.
    layer->getBottomBar()->escapeButtonCall(nullptr);
    EXPECT_FALSE(FightManager::getInstance()->getEscaping());
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

// Four pets leave one reserve behind the three on the map. The lists forget the card at once,
// while its node stays on screen until the slide is over.
TEST_F(FightSceneTest, TheOneReserveCardSlidesOutWithItsBacking) {
    team(0, {1, 2, 3, 4});
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    FightTopInfoLayer* top = layer->getTopBar();
    ASSERT_EQ(top->getLeftCards().size(), 1u);
    ASSERT_NE(top->getLeftCardBack(), nullptr);
    top->removeFightItemButton_left();
    EXPECT_TRUE(top->getLeftCards().empty());
    EXPECT_EQ(top->getLeftCardBack(), nullptr);
    // Counted after the call but before the slide ends, so both nodes are still children and the
    // count can fall by exactly 2.
    const std::size_t children = top->getChildrenCount();
    frames().run(10);
    EXPECT_EQ(top->getChildrenCount(), children - 2) << "card and backing removed after their slide";
}

// Runs the whole flight for five kinds of battle: the dialog, the message to the server, the
// clearing of the battle, the defeat panel and its button. The kinds differ in the message sent
// and in whether a lost adventure is counted.
TEST_F(FightSceneTest, TheEscapeReportsTheFlightAndOpensTheDefeatPanel) {
    const struct {
        const char* name;
        FightType type;
        int fromVisit;
        int eventMode;  // -1: no current event
        int chapterType;
        int messageId;
        std::vector<int32_t> body;  // after the uid
        int lost;
    } cases[] = {
        {"no event", FightTypeAdventure, 0, -1, 0, 327175, {0, 0}, 1},
        {"user event", FightTypeAdventure, 0, 1, 0, 327175, {41, 0}, 1},
        {"event row", FightTypeAdventure, 0, 0, 1, 327175, {7, 0}, 0},
        {"arena", FightTypePlayer, 0, -1, 0, 327682, {4242, 0}, 0},
        {"visit", FightTypePlayer, 1, -1, 0, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The account and the event manager live on from row to row, so the loss count and the
        // current event start afresh here.
        account()->getUserCount()->setPvelose(0);
        EventInfoManager::destroy();
        EventInfoManager::getInstance()->setChapterType(c.chapterType);
        if (c.eventMode >= 0) {
            EventInfo* event = EventInfo::create();
            auto* row = new UserEvent();
            // Two different ids show which one is sent: event mode 1 reports 41 and mode 0 reports
            // 7. Without an event the word is 0.
            row->setUeid(41);
            row->setEiid(7);
            event->setUserEvent(row);
            // Gives up the reference from new; the event holds its own.
            row->release();
            event->setEventMode(c.eventMode);
            EventInfoManager::getInstance()->setCurrentEvent(event);
        }
        // The battle kind doubles as the team slot: 0 for adventures and 1 for player battles.
        team(c.type, {1});
        debugEnemies({1101});
        // Built without starting, because a player battle needs its fight data and opponent before
        // startGame().
        FightLayer* layer = startBattle("", c.type, false);
        ASSERT_NE(layer, nullptr);
        if (c.type == FightTypePlayer) {
            layer->setFightData(new FightTypeData{1, 0, 0, c.fromVisit});
            layer->setPvpInfo(4242, "Rival", 0, 0, 0);
        }
        layer->startGame();
        // Throws away what the start of the battle queued, so the frames read below come from the
        // flight alone.
        DispatchMessageManager::destroy_dmm();
        layer->getBottomBar()->escapeButtonCall(nullptr);
        ASSERT_TRUE(FightManager::getInstance()->getEscaping());
        frames().run(30);
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(dialog, nullptr);
        const bool adventure = c.type == FightTypeAdventure;
        ASSERT_NE(dialog->getTextLabel(), nullptr);
        EXPECT_EQ(dialog->getTextLabel()->getString(), adventure ? "TXT_EXIT_ADVENTURE_CONTENT" : "TXT_EXIT_BATTLE_CONTENT");
        // Only an adventure warns of what the flight costs, so the warning must be missing or
        // empty in a player battle.
        EXPECT_EQ(dialog->getWarningLabel() != nullptr && !dialog->getWarningLabel()->getString().empty(), adventure);
        if (adventure && dialog->getWarningLabel() != nullptr) {
            EXPECT_EQ(dialog->getWarningLabel()->getString(), "TXT_EXIT_ADVENTURE_CAUTION");
        }
        // The right button confirms the flight. It is called directly, so no touch position is
        // needed.
        dialog->btnCallBackFunction(dialog->getRightButton(), TouchReleased);
        EXPECT_TRUE(lastSound("playBackgroundMusic").ends_with("home.mp3"));
        EXPECT_TRUE(lastSound("playEffect").ends_with("defeat.mp3"));
        const auto sent = net_test::queuedFrames();
        // A message id of 0 marks the visit, where the flight stays unreported.
        if (c.messageId == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, c.messageId);
            // The player's id leads every message, and the row's words follow: for the arena row
            // the opponent's 4242 and 0.
            std::vector<int32_t> expected{account()->getUid()};
            expected.insert(expected.end(), c.body.begin(), c.body.end());
            EXPECT_EQ(sent[0].words(), expected);
        }
        EXPECT_TRUE(layer->getPetNodes().empty());
        EXPECT_TRUE(layer->isFinished());
        EXPECT_FALSE(layer->getTopBar()->isVisible());
        EXPECT_EQ(account()->getUserCount()->getPvelose(), c.lost);
        BattleEndDefeat* defeat = nullptr;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* d = dynamic_cast<BattleEndDefeat*>(child)) defeat = d;
        }
        ASSERT_NE(defeat, nullptr);
        EXPECT_EQ(defeat->getFightType(), c.type);
        // The dialog closes with the next frame and not inside its own callback, so the window
        // count is read after one step.
        frames().step();
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0) << "the dialog closed";

        // The panel's button ends the battle: the battle scene and the panel leave.
        ASSERT_NE(defeat->getOkButton(), nullptr);
        FightScene* shown = battle();
        // Holds the panel over its own removal, so that its parent can still be read afterwards.
        defeat->retain();
        touches.tap(engine::test::Touches::centreOf(defeat->getOkButton()));
        frames().step();
        EXPECT_EQ(shown->getParent(), nullptr);
        EXPECT_EQ(defeat->getParent(), nullptr);
        defeat->release();
        endBattle();
    }
}

// Refusing the dialog must leave no trace: no message is sent, the flags drop and the cool-down
// goes on from the value at which it stopped.
TEST_F(FightSceneTest, CancellingTheEscapeResumesTheClocksWhereTheyStood) {
    functions({{"FUNCTION_PARTNER_ITEM", 1, 0}});
    account()->getItemManager()->addUserItem(kBattleItem, 1);
    team(0, {1}, kBattleItem);
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    PetPropsButton* button = layer->getBottomBar()->getPropsButton();
    ASSERT_NE(button, nullptr);
    frames().run(20);
    const float stood = button->getMask()->getPercentage();
    layer->getBottomBar()->escapeButtonCall(nullptr);
    // Enough frames for visible progress if the dialog did not hold the clock.
    frames().run(30);
    EXPECT_EQ(button->getMask()->getPercentage(), stood);
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    dialog->btnCallBackFunction(dialog->getLeftButton(), TouchReleased);
    EXPECT_FALSE(FightManager::getInstance()->getEscaping());
    EXPECT_FALSE(FightManager::getInstance()->getPauseGame());
    // Read again before a frame runs: the cancel itself must not move the mask, only the two
    // frames that follow.
    EXPECT_EQ(button->getMask()->getPercentage(), stood);
    frames().run(2);
    EXPECT_GT(button->getMask()->getPercentage(), stood);
    EXPECT_TRUE(net_test::queuedFrames(327175).empty());
}

// The button is hidden up to tutorial stage 12 and appears at 13. In a people meeting it stays
// hidden at a later stage too.
TEST_F(FightSceneTest, TheEscapeButtonIsHiddenInTheTutorialAndInPeopleMeetings) {
    const struct {
        int stage;
        const char* eventKey;
        bool shown;
    } cases[] = {{12, "", false}, {13, "", true}, {200, "ADVENTURE_BATTLE_PEOPLE_MEET", false}};
    for (const auto& c : cases) {
        account()->setNewuser(c.stage, false, false);
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        event->setEventUnkey(c.eventKey);
        EventInfoManager::getInstance()->setCurrentEvent(event);
        team(0, {1});
        debugEnemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getBottomBar()->getEscapeButton()->isVisible(), c.shown) << c.stage << c.eventKey;
        layer->getBottomBar()->escapeButtonCall(nullptr);
        // Hidden is not the same as refused. Called directly, the escape still opens at stage 12;
        // only the meeting's event key blocks it.
        EXPECT_EQ(FightManager::getInstance()->getEscaping(), std::string(c.eventKey).empty()) << c.eventKey;
        // Closes the dialog which the accepted escapes opened, before the next row starts its
        // battle.
        WindowManager::getInstance()->closeAllWindow();
        endBattle();
    }
}

// Lays a touch probe over the whole window below the battle and counts what gets through: nothing
// during the battle, and taps again once it is over.
TEST_F(FightSceneTest, ATapOnTheBattleNeverReachesTheSceneBelow) {
    engine::Node* town = engine::Node::create();
    town->setContentSize(engine::Director::getInstance()->getWinSize());
    scene()->addChild(town);
    int reached = 0;
    auto* probe = engine::EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [&reached](engine::Touch*, engine::Event*) {
        ++reached;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(probe, town);
    touches.tap(engine::Vec2(300, 200));
    // Without this check a probe that never worked would make the test pass.
    ASSERT_EQ(reached, 1) << "the probe works without a battle";
    team(0, {1});
    debugEnemies({1101});
    ASSERT_NE(startBattle(), nullptr);
    // One point lies inside the battle, one near a corner and one further out, so the whole area
    // has to be blocked and not only the pets or buttons.
    for (const engine::Vec2& at : {engine::Vec2(300, 200), engine::Vec2(5, 5), engine::Vec2(600, 400)}) {
        touches.tap(at);
    }
    EXPECT_EQ(reached, 1);
    endBattle();
    touches.tap(engine::Vec2(300, 200));
    EXPECT_EQ(reached, 2);
}

// Not drawing the covered scene saves work, but its clocks must go on. A narrow or missing
// background leaves parts of it visible, so there it has to be drawn.
TEST_F(FightSceneTest, ABattleWhoseBackgroundFillsTheWindowHidesTheSceneBelowFromDrawingOnly) {
    // Backgrounds are scaled to the window height, so the width decides whether one fills it.
    windowBackgrounds();
    struct Case {
        const char* background;
        bool covers;
    };
    const Case cases[] = {{"wide.plist", true}, {"narrow.plist", false}, {"nosuch.plist", false}};
    SceneBelow town;
    addSceneBelow(town);
    team(0, {1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        debugEnemies({1101});
        ASSERT_NE(startBattle(c.background), nullptr);
        // Taken just before a single frame, so a higher count means that this very frame reached
        // the scene below.
        const int ticksBefore = town.ticks;
        frames().step();
        EXPECT_EQ(battle()->coversWindow(), c.covers);
        EXPECT_EQ(town.drawn(), !c.covers);
        EXPECT_GT(town.ticks, ticksBefore) << "the scene below keeps running";
        endBattle();
        // The hiding must end with the battle, whichever background it had.
        EXPECT_TRUE(town.drawn());
    }
}

TEST_F(FightSceneTest, AMissingBattleFileFallsBackToThePetsGeneralFile) {
    // Breed 41 (form 4101) gets only its general file.
    const std::string general = "res/pets/petbreed_41/petbreed_41.ccbi";
    // Copies the battle file to the general name before the original is removed. The art stays
    // valid and can be reached only by the fallback.
    fixtures().file(general, engine::test::slurp(fixtures().path(petFile(41))));
    std::remove(fixtures().path(petFile(41)).c_str());
    ownPet(7, 4101);
    team(0, {7});
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getPetNodes().size(), 2u);
    EXPECT_EQ(layer->getPetNodes()[0]->getFightPetObj()->getPbid(), 41);
}

// Two pieces are absent at once, the background and one pet's file. The battle must still be
// built, and the scale falls back to 1 without a picture to measure.
TEST_F(FightSceneTest, MissingArtGivesABattleWithoutThatPicture) {
    std::remove(fixtures().path(petFile(21)).c_str());
    team(0, {1, 2});  // forms 1101 and 2101
    debugEnemies({1101});
    // Empties the log after the set-up, so that any line found later was written while the battle
    // was being built.
    logs().clear();
    FightLayer* layer = startBattle("nosuch.plist");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBackground(), nullptr);
    EXPECT_EQ(layer->getMapScale(), 1.f);
    ASSERT_EQ(layer->getPetNodes().size(), 2u) << "the pet without a file stays off the map";
    // The first node belongs to breed 11, so the pet that stayed off the map is the one whose file
    // was removed.
    EXPECT_EQ(layer->getPetNodes()[0]->getFightPetObj()->getPbid(), 11);
    EXPECT_FALSE(logs().lines().empty()) << "the engine logged what it lacked";
    // The frames show that the battle also runs with the pet left out, not only that it can be
    // built.
    frames().run(5);
}

// In a player battle auto-fight is on from the start and cannot be turned off. The function is
// open here, so the lock on the button comes from the battle kind.
TEST_F(FightSceneTest, APlayerBattleFightsByItself) {
    functions({{"FUNCTION_BATTLE_AUTO", 1, 0}});
    team(1, {1});
    debugEnemies({1101});
    FightLayer* layer = startBattle("", FightTypePlayer);
    ASSERT_NE(layer, nullptr);
    layer->setFightType(FightTypePlayer);
    ButtonNormal* autoButton = layer->getBottomBar()->getAutoButton();
    ASSERT_NE(autoButton, nullptr);
    EXPECT_EQ(autoButton->getChildrenCount(), 3u) << "icon, label and lock";
    EXPECT_TRUE(FightManager::getInstance()->getAutoFire());
    frames().run(10);
    touches.tap(engine::test::Touches::centreOf(autoButton));
    // The tap is answered with a message, and the setting below stays as it was.
    EXPECT_TRUE(toastShown("TXT_BATTLE_PVP_AUTO_TIPS"));
    EXPECT_TRUE(FightManager::getInstance()->getAutoFire());
    EXPECT_EQ(layer->getBottomBar()->getSpeedButton(), nullptr);
}

// Taking one of two reserves halves the backing and moves the second card into the first one's
// place; taking the last removes the backing as well.
TEST_F(FightSceneTest, TwoReserveCardsMoveUpOneByOne) {
    team(0, {1, 2, 3, 4, 5});
    debugEnemies({1101, 2101, 1101, 2101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    FightTopInfoLayer* top = layer->getTopBar();
    ASSERT_EQ(top->getLeftCards().size(), 2u);
    EXPECT_TRUE(top->getRightCards().empty()) << "the test battle gives at most three enemies";
    PetAvater* second = top->getLeftCards()[1];
    // Stored before the removal, since the first card is no longer in the list afterwards.
    const engine::Vec2 topPlace = top->getLeftCards()[0]->getPosition();
    const float backScale = top->getLeftCardBack()->getScaleY();
    top->removeFightItemButton_left();
    ASSERT_EQ(top->getLeftCards(), std::vector<PetAvater*>{second});
    EXPECT_FLOAT_EQ(top->getLeftCardBack()->getScaleY(), backScale / 2);
    frames().run(10);
    EXPECT_EQ(second->getPosition(), topPlace);
    top->removeFightItemButton_left();
    EXPECT_TRUE(top->getLeftCards().empty());
    EXPECT_EQ(top->getLeftCardBack(), nullptr);
}

// Covers the texts with placeholders and two story cues: one that gives lost coins back without
// stopping the battle, and one that holds the battle for the item guide.
TEST_F(FightSceneTest, StoryDialoguesOfTheBattle) {
    account()->setLoseResourceType(RESOURCES_GCOIN);
    account()->setLoseResourceCount(30);
    const int coins = account()->getResourceValue(RESOURCES_GCOIN);
    team(0, {1});
    debugEnemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->sayStringCall(13915, 0, "Lost <$1> <$2>, <$1>"), "Lost 30 TXT_BASE_G_COIN, 30");
    EXPECT_EQ(layer->sayStringCall(13915, 1, "Lost <$1>"), "Lost <$1>");
    EXPECT_EQ(layer->sayStringCall(13720, 0, "Lost <$1>"), "Lost <$1>");

    // A story without lines closes as it opens, so the close of each cue runs at once.
    engine::test::guide::awaitSteps(*account()->getPGuideScriptManager(), {1080010});
    engine::NotificationCenter::getInstance()->postNotification("NOVICE_FIGHT", engine::Integer::create(13915));
    EXPECT_FALSE(FightManager::getInstance()->getPauseGame()) << "this dialogue does not hold the battle";
    EXPECT_EQ(engine::test::guide::passedSteps(*account()->getPGuideScriptManager()), std::vector<int>{1080010});
    // The 30 lost coins set at the top come back when the dialogue closes, and a flying picture
    // shows it.
    EXPECT_EQ(account()->getResourceValue(RESOURCES_GCOIN), coins + 30);
    bool flying = false;
    for (engine::Node* child : scene()->getChildren()) flying = flying || dynamic_cast<ResAction*>(child) != nullptr;
    EXPECT_TRUE(flying);

    layer->itemShowArrow(nullptr);
    EXPECT_FALSE(layer->getItemGuideShown()) << "not at the item stage";
    // The item guide is tied to this stage; the same call one step earlier did nothing.
    account()->setNewuser(113, false, false);
    engine::test::guide::awaitSteps(*account()->getPNoviceScriptManager(), {200200, 200210});
    engine::Node* button = engine::Node::create();
    button->setPosition(engine::Vec2(40, 30));
    button->setContentSize(engine::Size(60, 50));
    button->setScale(2.f);
    layer->itemShowArrow(button);
    EXPECT_TRUE(layer->getItemGuideShown());
    // The rectangle takes the button's scale into account: 60 * 2 = 120 wide and 50 * 2 = 100
    // high, at the button's own position.
    EXPECT_EQ(layer->getGuideRect(), engine::Rect(40, 30, 120, 100));

    engine::NotificationCenter::getInstance()->postNotification("NOVICE_FIGHT", engine::Integer::create(13664));
    EXPECT_EQ(engine::test::guide::passedSteps(*account()->getPNoviceScriptManager()), (std::vector<int>{200200, 200210}));
    EXPECT_TRUE(layer->isSoftPaused()) << "the item guide holds the battle";
    EXPECT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    // One call ends the whole guide state, the arrow as well as the soft pause.
    layer->resumeGame();
    EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_FALSE(layer->isSoftPaused());
}

// The unlock needs two things together: the event lists the function's id, and the battle is an
// adventure. The other two rows each lack one of them.
TEST_F(FightSceneTest, TheEnteringBattleUnlocksTheAutoFightWhenTheEventDoes) {
    const struct {
        std::vector<int> eventGfids;
        FightType type;
        bool unlocked;
    } cases[] = {{{kAutoFunctionId}, FightTypeAdventure, true},
                 {{5}, FightTypeAdventure, false},
                 {{kAutoFunctionId}, FightTypePlayer, false}};
    for (const auto& c : cases) {
        // New records for each row, because a successful unlock changes the state that the next
        // row needs to find locked.
        auto* f = new ZQGameFunction();
        f->setGfid(kAutoFunctionId);
        f->setUnkey("FUNCTION_BATTLE_AUTO");
        auto* u = new ZQUserGameFunction();
        u->setGfid(kAutoFunctionId);
        u->setState(ZQUserGameFunction::kLocked);
        u->setGameFunction(f);
        account()->getPGameFunctionManager()->setGameFunctionScVector({f});
        account()->getPGameFunctionManager()->setUserGameFunctionVector({u});
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        auto* row = new UserEvent();
        GameData::s_event::Event table;
        table.gfid.assign(c.eventGfids.begin(), c.eventGfids.end());
        row->setLocUserEvent(table);
        event->setUserEvent(row);
        row->release();
        EventInfoManager::getInstance()->setCurrentEvent(event);
        // Stops a guide left by the previous row, so that a script found after the start comes
        // from this battle.
        account()->getPGuideScriptManager()->stopScript();
        team(c.type, {1});
        debugEnemies({1101});
        ASSERT_NE(startBattle("", c.type), nullptr);
        const ZQUserGameFunction* record =
            account()->getPGameFunctionManager()->getUserGameFunctionForGfid(kAutoFunctionId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->isOpen(), c.unlocked);
        const std::vector<int> guide = account()->getPGuideScriptManager()->getScriptVector();
        // The guide must start exactly when the unlock happened. The check for an empty list comes
        // first because front() needs an element.
        EXPECT_EQ(!guide.empty() && guide.front() == 1031010, c.unlocked) << "the automatic-battle guide";
        endBattle();
    }
}

}  // namespace
