// Taming tests: the tame request at the fake game server, the candy scene, the reply before or after the candy, the new pet with its egg and card, the refusal and the request's time-out.
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ScaleFactor.h"
#include "Message/MessageCodec.h"
#include "Model/EventInfo.h"
#include "Model/ModelTestEnv.h"
#include "Model/NoviceScriptManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserCount.h"
#include "Net/MessageRequest.h"
#include "Net/MsgError.h"
#include "Net/SocketClient.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "UI/CommonDialog.h"
#include "UI/WindowManager.h"
#include "engine/base/Random.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "platform/FakeJavaSide.h"
#include "support/battle/BattleEffects.h"
#include "support/fakes/FakeServer.h"
#include "support/guide/GuideSteps.h"
#include "support/harness/Touches.h"

#include "user_function.pb.h"
#include "user_loading.pb.h"

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using model_test::n;
using model_test::NoteLog;

// The adventure event each battle is created with. It comes back as the second field of the tame
// request whenever the current event does not supply its user-event id.
constexpr int kEventId = 4001;
constexpr int kTamed = 1101;  // the enemy's form, breed 11
// The id the fake server gives the new pet. It is the same in each reply, so a test that tames
// more than once must remove the pet between cases.
constexpr int kNewUpid = 77;
// Message types on the wire: the client sends kRequest, and its MessageRequest keeps waiting until
// a message of type kReply arrives.
constexpr int kRequest = 327176;
constexpr int kReply = 392456;

/** The reply's body after the server's leading word: [unused][count][block]. */
std::vector<uint8_t> replyBody(int count, const std::vector<uint8_t>& block) {
    // The count is written independently of the block, so a test can send a count that disagrees
    // with the list that follows it.
    return BodyWriter().u32(0).u32(static_cast<uint32_t>(count)).raw(block).take();
}
// Encodes the list the way the game's own MessageCodec does and lets BodyWriter frame it. The
// refusal cases frame their broken blocks by hand instead.
std::vector<uint8_t> petBlock(const LOADING::mUserPets& pets) {
    return BodyWriter().block(MessageCodec::encode(pets)).take();
}
// One pet of the tamed form with a distinct value in nearly each field, so that a value read into
// the wrong place shows up. The three list fields travel as text: "[0,7,1]" must come out as the
// numbers 0, 7 and 1.
LOADING::mUserPets onePet(const std::string& name) {
    LOADING::mUserPets pets;
    auto* row = pets.add_petlist();
    row->set_upid(kNewUpid);
    row->set_piid(kTamed);
    row->set_state(2);
    row->set_name(name);
    row->set_exp(40);
    row->set_bdid(9);
    row->set_getway(3);
    row->set_quality("[1,2,3]");
    row->set_lovetime(55);
    row->set_masteryslots("[0,7,1]");
    row->set_learnmastery("[7]");
    return pets;
}

// Depth-first search of the node itself and its whole subtree for a label whose string matches
// exactly. A null node counts as not found, so callers may pass a button or pet that is absent.
// Visibility is not looked at.
bool hasText(engine::Node* node, const std::string& text) {
    if (node == nullptr) return false;
    if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString() == text) return true;
    for (engine::Node* child : node->getChildren()) {
        if (hasText(child, text)) return true;
    }
    return false;
}
template <class T>
int countOf(engine::Node* parent) {
    int count = 0;
    for (engine::Node* child : parent->getChildren()) count += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
    return count;
}
template <class T>
T* firstOf(engine::Node* parent) {
    // Looks at direct children only, in child order. That is what tells a candy lying on the map
    // from one attached to a pet. The parent must not be null.
    for (engine::Node* child : parent->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) return t;
    }
    return nullptr;
}

class FightTameTest : public battle_test::BattleEffectTest {
protected:
    void SetUp() override {
        BattleEffectTest::SetUp();
        // Must be set before startConnect below. Keys not listed are returned unchanged, so labels
        // show their text keys, and the tests can search for strings such as
        // TXT_TAME_FAILED_TITLE.
        NetGlobals::setLookup([](const std::string& key) -> std::string {
            if (key == "GLOBAL_SOCKET_CONNECT_TRYNUMBER") return "1";
            if (key == "GLOBAL_SOCKET_CONNECT_TIMEOUT") return "10";
            if (key == "GLOBAL_NETWORK_HEART_TIME" || key == "GLOBAL_NETWORK_HEART_SIM_MAXTIME") return "100";
            if (key == "GLOBAL_CLIENT_NO_TOUCH_TIMEOUT") return "1000";
            if (key == "GLOBAL_NETWORK_MESSAGE1_TIMEOUT") return "100";
            if (key == "GLOBAL_NETWORK_MESSAGE2_TIMEOUT") return "2";  // the tame request waits 32 s
            return key;
        });
        MsgError::clearRecords();
        // The candy's "idle" outlasts the walk, so it lies where it was dropped until it is eaten.
        fixtures().scene("res/all/ccbi/battle_pet_tame_candy.ccbi",
                         R"({ "sceneFile": 1, "root": { "class": "effectNode" }, "sequences": [)"
                         R"({ "name": "idle", "duration": 5.0 }, { "name": "eat", "duration": 0.5 } ] })");
        // Four movements that do not loop, so each one reports COMPLETE and the layer can start
        // the next. Their lengths add up to 0.5 + 0.4 + 0.3 + 0.2 = 1.4 s, the time in which the
        // tamed pet has to fade out.
        fixtures().armature(FightLayer::kEggArmature, R"({"armatureFile": 1, "armatures": [
          {"name": "pet_egg_effect", "size": [80, 90], "movements": [
            {"name": "become_egg", "duration": 0.5, "loop": false}, {"name": "falldown", "duration": 0.4, "loop": false},
            {"name": "idle_ready", "duration": 0.3, "loop": false},
            {"name": "explosion_battle", "duration": 0.2, "loop": false}]}]})");
        // The emitter runs for 0.8 s, which is the delay the candy-scene test expects between the
        // hearts and the egg.
        engine::ValueMap hearts;
        hearts["duration"] = engine::Value(0.8);
        hearts["particleLifespan"] = engine::Value(0.5);
        fixtures().plist("res/all/effect/particle_battle_tame_heart.plist", hearts);
        // The new-pet card.
        fixtures().sheet("res/ui/result-card.plist",
                         {{"icon_element_water.png", 16, 16}, {"icon_element_none.png", 16, 16}, {"icon_star.png", 16, 16}},
                         engine::Size(64, 16));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/result-card.plist");
        fixtures().png(BattleEndAction::kRibbonTexture, 8, 8);
        engine::ValueMap ribbon;
        ribbon["duration"] = engine::Value(0.5);
        ribbon["particleLifespan"] = engine::Value(0.5);
        fixtures().plist(BattleEndAction::kRibbonFile, ribbon);
        // The new-pet card shows breed 11, the breed of kTamed, so that breed needs a scene of its
        // own with a touch area and a looping idle.
        fixtures().scene("res/pets/petbreed_11/petbreed_11.ccbi", R"({ "sceneFile": 1,
          "root": { "class": "petNode", "children": [
            { "class": "Layer", "position": [-40, 0], "size": [80, 100], "member": { "name": "toucharea", "assign": "root" } } ] },
          "sequences": [ { "name": "idle_rb", "duration": 0.5, "next": "idle_rb" } ] })");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["battle_background,battle.mp3",
            "home_music,home.mp3","adventure_background,adventure.mp3","battle_defeat,defeat.mp3","battle_win,win.mp3","pet_get,get.mp3"],"guide":[]}})");
        // The settings are read again now that the music table above is written, and the sound
        // manager is dropped so that none built earlier stays in use. The egg test relies on this
        // to hear get.mp3.
        ScDataManager::getInstance()->loadSettingSc();
        PetSoundManager::destroyInstance();

        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // Waits for both ends: the client must report the connection and the server must have
        // accepted it, because reply() later addresses connection 0 directly.
        ASSERT_TRUE(until([&] { return connection->isConnect() && server.connections() == 1; }));
        // Created last. It records these two notifications, and tests call take() before paying so
        // that they count only what the tame itself posts.
        notes = std::make_unique<NoteLog>(std::vector<std::string>{"new_pet_add_scene", "airchangenum"});
    }

    void TearDown() override {
        // The listener goes first and the battle scene second, both before the base fixture tears
        // down what they depend on. A test that stopped at a failed ASSERT leaves its scene to be
        // released here.
        notes.reset();
        if (_scene != nullptr) {
            _scene->removeFromParent();
            _scene->release();
            _scene = nullptr;
        }
        BattleEffectTest::TearDown();
        frames().step();
        // The socket threads end in real time, not in stepped frames, so this sleeps a millisecond
        // at a time for up to about five seconds before checking that none is left.
        for (int i = 0; i < 5000 && SocketClient::liveThreads() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SocketClient::liveThreads(), 0);
        NetGlobals::setLookup(nullptr);
        MsgError::clearRecords();
    }

    template <class P>
    bool until(P pred, int maxFrames = 3000) {
        return frames().runUntil(pred, maxFrames, std::chrono::milliseconds(1));
    }

    /** A won battle of the adventure event kEventId whose result has opened (the map cleared, the taming window up). */
    FightLayer* wonBattle(std::vector<int> teamUpids = {1}) {
        team(0, teamUpids);
        // Enemies from an earlier case are dropped first; otherwise a test that loops over cases
        // would gather more than one.
        pets()->clearEnemyPet();
        enemy(10, kTamed, 1);
        _scene = FightScene::createScene(kEventId, "", FightTypeAdventure);
        if (_scene == nullptr) return nullptr;
        // An extra reference, so that the scene outlives its removal from the parent. endScene and
        // TearDown each give it back and set the pointer to null, so it is released once.
        _scene->retain();
        scene()->addChild(_scene);
        FightLayer* layer = _scene->getFightLayer();
        layer->startGame();
        // The model is marked dead before the layer is told, so the layer finds no living enemy
        // when petNodeDead is handled.
        foe(0)->setRoleState(RoleStateDead);
        PetNode* fallen = nullptr;
        for (PetNode* p : layer->getPetNodes()) {
            FightPetObj* pet = p->getFightPetObj();
            // 200 is the battle id of the first enemy. The player's own pets are numbered from
            // 100, as the carrier test shows.
            if (pet != nullptr && pet->getId() == 200) fallen = p;
        }
        layer->petNodeDead(fallen, 0);
        // Time for the fall and the opening of the result. The check below turns a result that did
        // not open into null.
        frames().runFor(2.6);
        return layer->getResultOpened() ? layer : nullptr;
    }
    // Ends the current battle so that a test can start another. It does nothing when there is
    // none, and the stepped frame lets the removal settle before the next battle is built.
    void endScene() {
        if (_scene == nullptr) return;
        _scene->removeFromParent();
        _scene->release();
        _scene = nullptr;
        frames().step();
    }

    /** The taming window pays: the callback it was handed. */
    /** The victory window's tame: its callback, then the window closes. */
    static void pay(FightLayer* layer, int hearts) {
        layer->victoryLayerTameButtonCallback(hearts, kTamed, 0);
        // On a second payment the window is already gone, so the loop finds nothing and only the
        // callback runs.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* victory = dynamic_cast<PetBattleVictory*>(child)) {
                victory->removeWindowFromParent();
                // Removing the window changes the child list being walked, so the loop must stop
                // at once.
                break;
            }
        }
    }

    // Valid only after pay(): the layer then holds two pet nodes, the enemy to be tamed at index 0
    // and the player's pet carrying the candy at index 1. Before that the list still holds the
    // nodes of the battle.
    static PetNode* chosen(FightLayer* layer) { return layer->getPetNodes().empty() ? nullptr : layer->getPetNodes()[0]; }
    static PetNode* carrier(FightLayer* layer) {
        return layer->getPetNodes().size() < 2 ? nullptr : layer->getPetNodes()[1];
    }
    // The hearts hang on the tamed pet itself, so they are looked for among its direct children.
    // Null means no successful outcome is showing, or there is no pet node.
    static engine::ParticleSystemQuad* heartsOn(FightLayer* layer) {
        PetNode* pet = chosen(layer);
        return pet != nullptr ? firstOf<engine::ParticleSystemQuad>(pet) : nullptr;
    }
    // Finds the candy only once it is attached to a pet to be eaten. The one dropped on the ground
    // is a child of the map and is found there by tag 990.
    static EffectNode* candyOn(PetNode* pet) { return pet != nullptr ? firstOf<EffectNode>(pet) : nullptr; }
    static int tamedToday() { return account()->getUserCount()->getLDailytamepets(); }
    // Null both when no window is open and when the top window is of another kind.
    static CommonDialog* topDialog() { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }

    // Sends the reply at a moment the test chooses, for outcomes that arrive after the candy scene
    // is over.
    void reply(const std::vector<uint8_t>& body) { server.reply(server.connection(0), kReply, body); }
    void answerAtOnce(const std::vector<uint8_t>& body) {
        // Set before the tame is paid for, this answers on the connection that asked. The reply
        // then arrives while the carrier is still walking. The body is captured by value because
        // the handler outlives this call.
        server.on(kRequest, [this, body](const engine::test::Frame&, FakeServer::Conn& c) { server.reply(c, kReply, body); });
    }

    // As a member it exists before SetUp runs, so its port is known when the client connects.
    FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    std::unique_ptr<NoteLog> notes;
    engine::test::Touches touches;

private:
    // Retained by wonBattle and null between battles.
    FightScene* _scene = nullptr;
};

TEST_F(FightTameTest, TheRequestCarriesThePlayerTheEventTheSpeciesAndTheHearts) {
    const struct {
        const char* name;
        int eventMode;  // -1: no current event
        // The expected second field of the request. With event mode 1 it is the user-event id 41;
        // with mode 0, or with no current event, it is the battle's own event id 4001.
        int field;
    } cases[] = {{"event by its user-event id", 1, 41}, {"event by its id", 0, kEventId}, {"no current event", -1, kEventId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the current event of the previous case, so that the last case really runs without
        // one.
        EventInfoManager::destroy();
        if (c.eventMode >= 0) {
            EventInfo* event = EventInfo::create();
            auto* row = new UserEvent();
            row->setUeid(41);
            event->setUserEvent(row);
            // Gives up the creating reference, leaving the row to the event it was set on.
            row->release();
            event->setEventMode(c.eventMode);
            EventInfoManager::getInstance()->setCurrentEvent(event);
        }
        // The server's log grows over all the cases, so each case compares with the count it
        // started from.
        const std::size_t before = server.received(kRequest).size();
        FightLayer* layer = wonBattle();
        ASSERT_NE(layer, nullptr);
        pay(layer, 23);
        EXPECT_TRUE(layer->getTameBusy());
        ASSERT_NE(layer->getTameRequest(), nullptr);
        EXPECT_TRUE(layer->getTameRequest()->isWaiting()) << "it waits for 392456";
        EXPECT_EQ(layer->getTameRequest()->getReceiveMesType(), kReply);
        ASSERT_TRUE(until([&] { return server.received(kRequest).size() == before + 1; }));
        // The whole body is compared, so both the order and the width of the fields count: player
        // id, event, form and hearts, four bytes each.
        EXPECT_EQ(server.received(kRequest).back().body,
                  BodyWriter().u32(static_cast<uint32_t>(account()->getUid())).i32(c.field).i32(kTamed).i32(23).take());
        // A second payment while the tame runs starts nothing.
        MessageRequest* request = layer->getTameRequest();
        // No answer is set up in this test, so the first request is still waiting here. The same
        // request pointer and the same two pet nodes show that the second call returned without
        // starting over.
        pay(layer, 23);
        EXPECT_EQ(layer->getTameRequest(), request);
        EXPECT_EQ(layer->getPetNodes().size(), 2u);
        // Gives a second request time to reach the server, so that the unchanged count means
        // something.
        frames().runFor(0.2);
        EXPECT_EQ(server.received(kRequest).size(), before + 1);
        endScene();
    }
}

TEST_F(FightTameTest, TheVictoryWindowOpensOnTheScreenWithItsPanelInside) {
    ASSERT_NE(wonBattle(), nullptr);
    PetBattleVictory* victory = nullptr;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* w = dynamic_cast<PetBattleVictory*>(child)) victory = w;
    }
    ASSERT_NE(victory, nullptr);
    ASSERT_NE(victory->getContent(), nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect screen(0, 0, win.width, win.height);
    engine::Node* content = victory->getContent();
    // Both corners are converted to world space, so the scale and anchor of the window and its
    // parents are included. For an upright panel, two opposite corners on the screen put the whole
    // panel on it.
    const engine::Vec2 low = content->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 high =
        content->convertToWorldSpace(engine::Vec2(content->getContentSize().width, content->getContentSize().height));
    EXPECT_TRUE(screen.containsPoint(low) && screen.containsPoint(high))
        << low.x << " " << low.y << " - " << high.x << " " << high.y;
    EXPECT_NEAR((low.x + high.x) / 2, win.width / 2, 1.f) << "centred";
    endScene();
}

TEST_F(FightTameTest, TheCandySceneRunsItsTimingsAndALaterReplyShowsTheNewPetAtOnce) {
    FightLayer* layer = wonBattle();
    ASSERT_NE(layer, nullptr);
    const int tamedBefore = tamedToday();
    // Throws away what the battle posted, so the counts below belong to the tame alone.
    notes->take();
    pay(layer, 10);
    EXPECT_FALSE(layer->getTopBar()->isVisible());
    EXPECT_FALSE(layer->getBottomBar()->isVisible());
    ASSERT_EQ(layer->getPetNodes().size(), 2u);
    PetNode* enemy = chosen(layer);
    PetNode* own = carrier(layer);
    ASSERT_TRUE(enemy != nullptr && own != nullptr);
    ASSERT_TRUE(enemy->getFightPetObj() != nullptr && own->getFightPetObj() != nullptr);
    EXPECT_EQ(enemy->getFightPetObj()->getPiid(), kTamed);
    // The enemy died in the battle, yet the node in the scene must stand at full health.
    EXPECT_EQ(enemy->getFightPetObj()->getNowHp(), enemy->getFightPetObj()->getTotalHp());
    EXPECT_EQ(own->getFightPetObj()->getPetNodeType(), PetNodeTypeOwn);
    EXPECT_EQ(own->getFightPetObj()->getNowHp(), own->getFightPetObj()->getTotalHp());
    EXPECT_EQ(enemy->getTag(), 2);
    EXPECT_EQ(own->getTag(), 2);
    EXPECT_FALSE(enemy->getNodeInfo() != nullptr && enemy->getNodeInfo()->isVisible());
    EXPECT_EQ(own->getAnimationManager()->getRunningSequenceName(), "walk_rt");
    const engine::Vec2 attackPos = enemy->getBAttackPos();
    // Where the carrier must be again at 4.0 s, worked out from its tile because its position
    // changes as soon as it walks.
    const engine::Vec2 home = layer->getPosByTiledPos(own->getTiledPos());
    // The scale before the walk. Its sign gives the direction, so the turn at 2.0 s is checked as
    // the negated value.
    const float facing = own->getScaleX();

    // Touches during the scene do nothing.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    touches.tap(engine::Vec2(win.width / 2, win.height / 2));
    EXPECT_FALSE(layer->isExited());

    // The schedule checked from here on: 2.0 s to reach the enemy and drop the candy, 1.0 s to
    // tile (2, 13), 1.0 s home while fading, then 0.5 s of "eat".
    frames().runFor(1.0);
    EXPECT_GT(own->getPosition().distance(attackPos), 1.f) << "still on the way at 1.0 s";
    EXPECT_EQ(layer->getMapNode()->getChildByTag(990), nullptr);
    frames().runFor(1.0);
    EXPECT_LT(own->getPosition().distance(attackPos), 0.01f) << "at the attack position at 2.0 s";
    engine::Node* dropped = layer->getMapNode()->getChildByTag(990);
    ASSERT_NE(dropped, nullptr);
    EXPECT_NE(dynamic_cast<EffectNode*>(dropped), nullptr);
    EXPECT_LT(dropped->getPosition().distance(attackPos + engine::Vec2(20, 20)), 0.01f);
    EXPECT_FLOAT_EQ(own->getScaleX(), -facing);
    EXPECT_EQ(own->getAnimationManager()->getRunningSequenceName(), "walk_rb");
    frames().runFor(1.0);
    EXPECT_LT(own->getPosition().distance(layer->getPosByTiledPos(engine::Vec2(2, 13))), 0.01f) << "tile (2, 13) at 3.0 s";
    // 250 instead of 255 allows for a frame of the fade having run already, as this is the moment
    // at which it begins.
    EXPECT_GE(own->getOpacity(), 250) << "the fade starts only with the walk home";
    frames().runFor(1.0);
    EXPECT_LT(own->getPosition().distance(home), 0.01f) << "home at 4.0 s";
    EXPECT_EQ(own->getOpacity(), 0) << "faded out on the way home";
    EXPECT_EQ(layer->getMapNode()->getChildByTag(990), nullptr) << "the dropped candy is taken away";
    EffectNode* eaten = candyOn(enemy);
    ASSERT_NE(eaten, nullptr);
    EXPECT_LT(eaten->getPosition().distance(enemy->touchLayerTopCenter()), 0.01f) << "at the head";
    EXPECT_FALSE(layer->getTameShown());
    // "eat" lasts 0.5 s in the fixture, so by 4.6 s the candy is finished. The request is still
    // unanswered, well inside its 32 s.
    frames().runFor(0.6);
    EXPECT_TRUE(layer->getTameShown()) << "the candy is eaten";
    frames().runFor(2.0);
    EXPECT_EQ(heartsOn(layer), nullptr) << "no outcome without the reply";
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_EQ(tamedToday(), tamedBefore);

    // The candy is already eaten, so the reply alone must bring on the outcome. The hearts are
    // expected as soon as the replied flag is seen.
    reply(replyBody(1, petBlock(onePet("Rex"))));
    ASSERT_TRUE(until([&] { return layer->getTameReplied(); }));
    engine::ParticleSystemQuad* hearts = heartsOn(layer);
    ASSERT_NE(hearts, nullptr) << "the outcome shows as the reply arrives";
    EXPECT_EQ(hearts->getLocalZOrder(), 10);
    EXPECT_EQ(hearts->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(hearts->getPositionType(), engine::ParticleSystemQuad::PositionType::GROUPED);
    EXPECT_EQ(tamedToday(), tamedBefore + 1);
    EXPECT_EQ(candyOn(enemy), nullptr) << "the eaten candy goes with the outcome";
    EXPECT_EQ(firstOf<engine::Armature>(layer->getMapNode()), nullptr);

    // The extra thousandth keeps rounding from ending the run just short of 0.8 s.
    frames().runFor(0.8 + 1e-3);
    engine::Armature* egg = firstOf<engine::Armature>(layer->getMapNode());
    ASSERT_NE(egg, nullptr) << "the egg 0.8 s after the hearts";
    EXPECT_EQ(egg->getLocalZOrder(), 99);
    EXPECT_FLOAT_EQ(egg->getScale(), 0.5f);
    EXPECT_EQ(egg->getPosition(), enemy->getPosition());
    EXPECT_EQ(egg->getAnimation()->getCurrentMovementID(), "become_egg");
    EXPECT_GT(enemy->getOpacity(), 0);
    auto* dark = firstOf<engine::LayerColor>(layer->getMapNode());
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->getLocalZOrder(), -1);
    EXPECT_EQ(dark->getOpacity(), 140);
    // Each movement starts when the one before completes.
    std::vector<std::pair<std::string, int>> movements;  // completed movement, frame
    // This takes the place of the layer's own callback on the egg, so each event has to be passed
    // on to animationEvent, or the chain would stop after "become_egg". The completion is recorded
    // first, because the layer reacts to it by starting the next movement or removing the egg.
    egg->getAnimation()->setMovementEventCallFunc([&, layer](engine::Armature* a, engine::MovementEventType type,
                                                             const std::string& name) {
        if (type == engine::MovementEventType::COMPLETE) movements.emplace_back(name, frames().framesStepped());
        layer->animationEvent(a, type, name);
    });
    // The layer takes the egg off the map at the end, and the test still reads its parent after
    // that.
    egg->retain();
    const int eggFrame = frames().framesStepped();
    ASSERT_TRUE(until([&] { return egg->getAnimation()->getCurrentMovementID() == "falldown"; }));
    const engine::Size map = layer->getMapNode()->getContentSize();
    EXPECT_EQ(egg->getPosition(), engine::Vec2(map.width / 2, map.height / 2));
    // Dividing by the map's scale cancels it, since the egg is a child of the map. On screen the
    // egg therefore has the plain ScaleFactor size.
    EXPECT_FLOAT_EQ(egg->getScale(), ScaleFactor::getInstance()->scale / layer->getMapScale());
    ASSERT_TRUE(until([&] { return egg->getAnimation()->getCurrentMovementID() == "idle_ready"; }));
    ASSERT_TRUE(until([&] { return egg->getAnimation()->getCurrentMovementID() == "explosion_battle"; }));
    EXPECT_TRUE(lastSound("playEffect").ends_with("get.mp3"));
    EXPECT_EQ(layer->getResultCard(), nullptr);
    // A tap in the middle of the explosion must neither leave the battle nor skip ahead to the
    // card.
    touches.tap(engine::Vec2(win.width / 2, win.height / 2));
    EXPECT_FALSE(layer->isExited());
    ASSERT_TRUE(until([&] { return layer->getResultCard() != nullptr; }));
    ASSERT_EQ(movements.size(), 4u);
    const char* order[] = {"become_egg", "falldown", "idle_ready", "explosion_battle"};
    const float lengths[] = {0.5f, 0.4f, 0.3f, 0.2f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(movements[i].first, order[i]);
        // Each movement is timed from the completion of the one before: "falldown" must complete
        // 0.4 s after "become_egg" did. The first has no predecessor and is timed from the frame
        // where the egg was found, which is why it gets the wider tolerance of 3.5 frames.
        const int startFrame = i == 0 ? eggFrame : movements[i - 1].second;
        // The egg was found a frame or two after it began.
        EXPECT_NEAR((movements[i].second - startFrame) * frames().dt(), lengths[i], (i == 0 ? 3.5f : 1.5f) * frames().dt())
            << order[i];
    }
    EXPECT_EQ(egg->getParent(), nullptr) << "the egg leaves the map";
    egg->release();
    ASSERT_NE(layer->getResultCard(), nullptr);
    EXPECT_NE(dynamic_cast<BattleEndAction*>(layer->getResultCard()), nullptr);
    EXPECT_EQ(layer->getResultCard()->getParent(), layer);
    EXPECT_EQ(layer->getResultCard()->getLocalZOrder(), 99);
    EXPECT_EQ(notes->count(n("new_pet_add_scene", kNewUpid)), 1);
    // The card is up but does not take touches yet. getEggShown turns true 0.1 s later, and only
    // from then on does a tap leave the battle.
    EXPECT_FALSE(layer->getEggShown());
    touches.tap(engine::Vec2(10, 10));
    EXPECT_FALSE(layer->isExited()) << "no touch before 0.1 s";
    const int cardFrame = frames().framesStepped();
    ASSERT_TRUE(until([&] { return layer->getEggShown(); }));
    EXPECT_NEAR((frames().framesStepped() - cardFrame) * frames().dt(), 0.1, 1.5 * frames().dt());
    EXPECT_EQ(enemy->getOpacity(), 0) << "the tamed pet faded out in 1.4 s";
    // Leaving must resume the adventure exactly once, so the count is taken just before the tap.
    const int moves = adventureResumes();
    touches.tap(engine::Vec2(10, 10));
    EXPECT_TRUE(layer->isExited()) << "one touch anywhere leaves the battle";
    EXPECT_EQ(adventureResumes(), moves + 1);
    EXPECT_EQ(tamedToday(), tamedBefore + 1);
    EXPECT_EQ(notes->count(n("new_pet_add_scene", kNewUpid)), 1);
}

TEST_F(FightTameTest, AReplyBeforeTheCandyIsEatenShowsTheNewPetWhenEatEndsOnceWithItsRecord) {
    const struct {
        const char* sent;
        const char* shown;
        // Whether the pet must be flagged as renamed: "Rex" is kept as sent and sets the flag.
        bool changedFlag;
    } names[] = {{"", "Drip", false}, {"Rex", "Rex", true}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.sent);
        // The player needs a running event with the battle's event id, because the new pet's id is
        // written into that event when the reply is handled.
        FUNCTION::mUserEvent list;
        auto* row = list.add_eventlist();
        row->set_ueid(41);
        row->set_eiid(kEventId);
        row->set_qiid(1001);
        account()->getPuserEventManager()->initData(list, false);
        answerAtOnce(replyBody(1, petBlock(onePet(c.sent))));
        FightLayer* layer = wonBattle();
        ASSERT_NE(layer, nullptr);
        const int tamedBefore = tamedToday();
        notes->take();
        pay(layer, 10);
        // The reply comes long before the candy is eaten at about 4.5 s. Everything down to the
        // next wait is therefore checked with the pet already stored but nothing shown.
        ASSERT_TRUE(until([&] { return layer->getTameReplied(); }));
        EXPECT_TRUE(layer->getTameSucceeded());
        EXPECT_EQ(layer->getTameRequest(), nullptr) << "the request is gone with its reply";
        EXPECT_EQ(heartsOn(layer), nullptr) << "nothing shows before the candy is eaten";
        // The day's count rises with the outcome and not with the reply, so it has not changed
        // yet.
        EXPECT_EQ(tamedToday(), tamedBefore);

        ZQMyPetBreedInfo* pet = layer->getTamedPet();
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(kNewUpid), pet) << "joins the player's pets";
        ASSERT_NE(pet->getPetInfo(), nullptr);
        EXPECT_EQ(pet->getPetInfo()->getPiid(), kTamed);
        EXPECT_EQ(pet->getState(), 2);
        EXPECT_EQ(pet->getNewstate(), 1);
        EXPECT_EQ(pet->getName(), c.shown);
        EXPECT_EQ(pet->getIsChangeName(), c.changedFlag);
        EXPECT_EQ(pet->getExp(), 40);
        EXPECT_EQ(pet->getBdid(), 9);
        EXPECT_EQ(pet->getGetway(), 3);
        // The reply's row sets neither this nor the creation time, so the values 1 and 0 come from
        // the client.
        EXPECT_EQ(pet->getRevivetime(), 1);
        EXPECT_EQ(pet->getCreattime(), 0);
        EXPECT_EQ(pet->getQuality(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(pet->getLovetime(), 55);
        EXPECT_EQ(pet->getMasteryslots(), (std::vector<int>{0, 7, 1}));
        // Derived from the slots: {0, 7, 1} gives {7, 1}, as the zero entry is left out and the
        // order is kept.
        EXPECT_EQ(pet->getBattlemasteryIds(), (std::vector<int>{7, 1}));
        EXPECT_EQ(pet->getLearnmasteryIds(), (std::vector<int>{7}));
        UserEvent* event = account()->getPuserEventManager()->getUserEventByEiid(kEventId);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getPiid(), kNewUpid) << "the event records the new pet";
        // Posted when the reply is handled, before anything shows. The same count after the card
        // proves that the outcome does not post it again.
        EXPECT_EQ(notes->count(n("airchangenum", 4000)), 1);

        ASSERT_TRUE(until([&] { return layer->getTameShown(); }));
        EXPECT_NE(heartsOn(layer), nullptr) << "the outcome shows when \"eat\" ends";
        EXPECT_EQ(tamedToday(), tamedBefore + 1);
        // Covers the rest of the scene: 0.8 s of hearts and 1.4 s of egg make 2.2 s, so the card
        // must be up by now.
        frames().runFor(3.0);
        EXPECT_NE(layer->getResultCard(), nullptr);
        EXPECT_EQ(tamedToday(), tamedBefore + 1) << "shown once";
        EXPECT_EQ(notes->count(n("new_pet_add_scene", kNewUpid)), 1);
        EXPECT_EQ(notes->count(n("airchangenum", 4000)), 1);
        endScene();
        // The next case gets the same pet id, so the pet must go before it starts.
        pets()->removeMyPetBreedInfoForUpId(kNewUpid);
    }
}

TEST_F(FightTameTest, ARefusalTurnsThePetBackSaysSoAndItsDialogLeavesTheBattle) {
    // The lengths fit the six bytes that follow, so this passes a size check and fails only in the
    // parser: bytes of 0xff all carry the continuation bit, and the first number never ends.
    std::vector<uint8_t> garbage = BodyWriter().u32(6).u32(6).raw({0xff, 0xff, 0xff, 0xff, 0xff, 0xff}).take();
    const struct {
        const char* name;
        std::vector<uint8_t> body;
    } cases[] = {
        {"count 0", replyBody(0, {})},
        {"count 1 and an empty list", replyBody(1, petBlock(LOADING::mUserPets()))},
        {"a block that does not fit", replyBody(2, BodyWriter().u32(500).u32(500).raw({1, 2, 3}).take())},
        {"a block that does not parse", replyBody(1, garbage)},
        {"no block at all", BodyWriter().u32(0).u32(1).take()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerAtOnce(c.body);
        FightLayer* layer = wonBattle();
        ASSERT_NE(layer, nullptr);
        const int tamedBefore = tamedToday();
        const int owned = pets()->getAllPetNumber();
        notes->take();
        pay(layer, 10);
        // A refusal also waits for the candy, so both flags are needed. The reply alone arrives
        // seconds earlier.
        ASSERT_TRUE(until([&] { return layer->getTameShown() && layer->getTameReplied(); }));
        EXPECT_FALSE(layer->getTameSucceeded());
        PetNode* enemy = chosen(layer);
        ASSERT_NE(enemy, nullptr);
        EXPECT_FLOAT_EQ(enemy->getScaleX(), 1.f) << "turned back";
        EXPECT_EQ(enemy->getAnimationManager()->getRunningSequenceName(), "idle_rt");
        EXPECT_TRUE(hasText(enemy, "TXT_TAME_NOT_LIKE_YOU"));
        EXPECT_EQ(heartsOn(layer), nullptr);
        EXPECT_EQ(candyOn(enemy), nullptr);
        // The pet stands for 1.5 s and then fades for 1.0 s, so the dialog is due at 2.5 s. The
        // three steps look at 1.4 s, 2.4 s and 2.6 s, just before and just after the changes.
        frames().runFor(1.4);
        EXPECT_EQ(enemy->getOpacity(), 255) << "waits 1.5 s";
        frames().runFor(1.0);
        EXPECT_EQ(topDialog(), nullptr) << "the fade takes 1.0 s";
        frames().runFor(0.2);
        CommonDialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(hasText(dialog, "TXT_TAME_FAILED_TITLE"));
        EXPECT_TRUE(hasText(dialog, "TXT_TAME_FAILED_CONTENT"));
        ASSERT_NE(dialog->getLeftButton(), nullptr);
        EXPECT_EQ(dialog->getRightButton(), nullptr) << "one button";
        EXPECT_TRUE(hasText(dialog->getLeftButton(), "TXT_BASE_OK"));
        EXPECT_EQ(tamedToday(), tamedBefore);
        EXPECT_EQ(pets()->getAllPetNumber(), owned) << "no pet";
        EXPECT_EQ(notes->count(n("new_pet_add_scene", kNewUpid)), 0);
        EXPECT_EQ(notes->count(n("airchangenum", 4000)), 0);
        // Taken before the button is pressed, so the resume counted below is the one its press
        // causes.
        const int moves = adventureResumes();
        frames().runFor(0.5);
        touches.tap(engine::test::Touches::centreOf(dialog->getLeftButton()));
        frames().step();
        EXPECT_TRUE(layer->isExited()) << "its button leaves the battle";
        EXPECT_EQ(adventureResumes(), moves + 1);
        EXPECT_EQ(topDialog(), nullptr);
        endScene();
    }
}

TEST_F(FightTameTest, WithoutAReplyTheRequestTimesOutIntoTheLostConnectionDialogAndNoOutcomeShows) {
    FightLayer* layer = wonBattle();
    ASSERT_NE(layer, nullptr);
    pay(layer, 10);
    MessageRequest* request = layer->getTameRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_FLOAT_EQ(request->getTimeout(), 32.f);
    // Stops half a second short of the 32 s limit. The candy scene is long over, but the request
    // must still be waiting with the layer as its delegate. The next second crosses the limit.
    frames().runFor(31.5);
    EXPECT_TRUE(layer->getTameShown());
    EXPECT_TRUE(MsgError::records().empty());
    EXPECT_EQ(request->getDelegate(), layer);
    frames().runFor(1.0);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectTimeout);
    // With no delegate left, the request can no longer call into the battle after the failure.
    EXPECT_EQ(request->getDelegate(), nullptr) << "the request drops the battle";
    // Closing the connection involves the socket threads, so it is waited for and not checked at
    // once.
    EXPECT_TRUE(until([&] { return !connection->isConnect(); })) << "the connection is closed";
    frames().runFor(1.0);
    CommonDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasText(dialog, "TXT_NETWORK_ERROR_TITLE"));
    EXPECT_EQ(heartsOn(layer), nullptr);
    EXPECT_FALSE(hasText(chosen(layer), "TXT_TAME_NOT_LIKE_YOU"));
    EXPECT_FALSE(layer->getTameReplied());
}

TEST_F(FightTameTest, TheNewPetMovesTheTutorialOnAndIsCountedForItsStage) {
    const struct {
        // The player's tutorial stage. Stages 5 and 10 log an event of their own, only stage 5
        // also moves the script on to step 100490, and stage 200 does neither.
        int stage;
        const char* event;  // "" none
        bool step;
    } cases[] = {{5, "Newuser_5_Tame_OK", true}, {10, "Newuser_10_Tame_OK", false}, {200, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        account()->setNewuser(c.stage, false, false);
        answerAtOnce(replyBody(1, petBlock(onePet("Rex"))));
        FightLayer* layer = wonBattle();
        ASSERT_NE(layer, nullptr);
        // The script is parked on a known step once the battle is won, so a change in its value
        // can only come from the tame.
        engine::test::guide::holdSteps(*account()->getPNoviceScriptManager(), {100490});
        // Calls made while the battle ran are dropped, so only those of the tame are counted.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        pay(layer, 10);
        ASSERT_TRUE(until([&] { return layer->getResultCard() != nullptr; }));
        EXPECT_EQ(account()->getPNoviceScriptManager()->getScriptValue(),
                  c.step ? 100490 : engine::test::guide::kParkedStep);
        int logged = 0;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) {
            logged += m.params.find("Tame_OK") != std::string::npos ? 1 : 0;
            if (c.event[0] != '\0') {
                // For stages 5 and 10 each logged call has to name the expected event. Together
                // with the count of one below, this allows a single call and no other.
                EXPECT_NE(m.params.find(c.event), std::string::npos) << m.params;
            }
        }
        EXPECT_EQ(logged, c.event[0] != '\0' ? 1 : 0);
        endScene();
        pets()->removeMyPetBreedInfoForUpId(kNewUpid);
    }
}

TEST_F(FightTameTest, WithoutTheCandyOrTheEggsArtTheNewPetIsStillShown) {
    for (const bool noCandy : {true, false}) {
        SCOPED_TRACE(noCandy ? "no candy file" : "no egg armature");
        if (noCandy) {
            // The file is there but cannot be read as a scene, so creating the candy fails. The
            // tame must then go on without waiting for an "eat" that will not end.
            fixtures().file("res/all/ccbi/battle_pet_tame_candy.ccbi", "not a scene file");
        } else {
            // The armature file stays valid but holds only another name, so the egg cannot be
            // built from it. With no movement events to wait for, the card still has to come up.
            fixtures().armature(FightLayer::kEggArmature, R"({"armatureFile": 1, "armatures": [{"name": "other"}]})");
        }
        answerAtOnce(replyBody(1, petBlock(onePet("Rex"))));
        FightLayer* layer = wonBattle();
        ASSERT_NE(layer, nullptr);
        notes->take();
        pay(layer, 10);
        ASSERT_TRUE(until([&] { return layer->getResultCard() != nullptr; }));
        EXPECT_TRUE(layer->getTameShown());
        EXPECT_EQ(notes->count(n("new_pet_add_scene", kNewUpid)), 1);
        // The 0.1 s wait before touches count applies here as well, so the tap has to come after
        // it.
        ASSERT_TRUE(until([&] { return layer->getEggShown(); }));
        touches.tap(engine::Vec2(10, 10));
        EXPECT_TRUE(layer->isExited());
        endScene();
        pets()->removeMyPetBreedInfoForUpId(kNewUpid);
    }
}

TEST_F(FightTameTest, TheCarrierIsTheEnginesSeededDraw) {
    // Plays one battle with three pets and gives the battle id of the pet that carries the candy,
    // or -1 when there is none. The range check below would then fail on that value.
    auto carrierFor = [&](uint32_t seed) {
        FightLayer* layer = wonBattle({1, 2, 3});
        if (layer == nullptr) return -1;
        // Seeded right before the payment, so random numbers drawn while the battle ran cannot
        // shift the result.
        engine::random::seed(seed);
        pay(layer, 5);
        PetNode* drawn = carrier(layer);
        FightPetObj* pet = drawn != nullptr ? drawn->getFightPetObj() : nullptr;
        // Read before endScene, which releases the nodes and the battle they belong to.
        const int id = pet != nullptr ? pet->getId() : -1;
        endScene();
        return id;
    };
    std::vector<int> first;
    for (uint32_t seed = 1; seed <= 6; ++seed) first.push_back(carrierFor(seed));
    // The second round replays the six seeds in the same order. Seeds start at 1 and the vector at
    // 0, so seed 3 is compared with first[2].
    for (uint32_t seed = 1; seed <= 6; ++seed) EXPECT_EQ(carrierFor(seed), first[seed - 1]) << "seed " << seed;
    // The three pets have the battle ids 100, 101 and 102.
    for (int id : first) EXPECT_TRUE(id >= 100 && id <= 102) << id;
    // A carrier that was always the same would pass the repeat check as well, so at least two
    // different pets must turn up among the six draws. The seeds are fixed, so this does not
    // depend on luck from run to run.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u) << "the draw varies with the seed";
}

}  // namespace
