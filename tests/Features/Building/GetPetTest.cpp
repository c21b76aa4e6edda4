// Tests of the egg layer: the cover, the egg's movements, the claim at the fake game server and its reply, the card and closing, and the tutorial stage.
#include "LoveFixture.h"

#include "Features/Building/GetPetUi.h"
#include "UI/ButtonNormal.h"
#include "engine/effects/Armature.h"
#include "engine/scene/Layer.h"
#include "support/guide/GuideSteps.h"
#include "support/net/QueuedFrames.h"

#include "user_loading.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace love_test {
namespace {

using engine::test::BodyWriter;

class GetPetTest : public LoveTest {
protected:
    void SetUp() override {
        LoveTest::SetUp();
        connectTo(server);
        pet(1, 1001, 4, kNow - 10);
        pets().setUpid(1);
    }
    GetPetUi* open() {
        GetPetUi* layer = GetPetUi::createGetUi();
        EXPECT_NE(layer, nullptr);
        if (layer != nullptr) scene()->addChild(layer);
        frames().step();
        return layer;
    }
    /** The claim's answer: the parent, then the new pets (upid, form) as one block. */
    static std::vector<uint8_t> answer(int parent, const std::vector<std::pair<int, int>>& newPets) {
        LOADING::mUserPets list;
        for (const auto& [upid, piid] : newPets) {
            LOADING::mUserPets_userPets* row = list.add_petlist();
            row->set_upid(upid);
            row->set_piid(piid);
        }
        return BodyWriter().i32(parent).block(list.SerializeAsString()).take();
    }
    void answerWith(std::vector<uint8_t> body) {
        server.on(GetPetUi::kClaimId, [this, body](const engine::test::Frame&, engine::test::FakeServer::Conn& conn) {
            server.reply(conn, GetPetUi::kReplyId, body);
        });
    }
    void tapEgg(const GetPetUi* layer) {
        ASSERT_NE(layer->getEgg(), nullptr);
        const engine::Vec2 inside = layer->getEgg()->getPosition() - engine::Vec2(s(50), s(50));
        touches.tap(layer->convertToWorldSpace(inside));
        frames().step();
    }
    /** The layer opened with the server answering `body`, after a tap on the egg and the reply;
     *  null when it did not open or no reply came. */
    GetPetUi* claimedWith(std::vector<uint8_t> body) {
        answerWith(std::move(body));
        GetPetUi* layer = open();
        if (layer == nullptr) return nullptr;
        tapEgg(layer);
        return until([&] { return layer->isReplyReceived(); }) ? layer : nullptr;
    }
    void tapBeside(const GetPetUi* layer) {
        touches.tap(layer->convertToWorldSpace(engine::Vec2(s(5), s(5))));
        frames().step();
    }
    /** Whether the layer is still on the scene; a closed layer is not touched, it may be gone. */
    bool onScene() const { return scene()->getChildByName(GetPetUi::kName) != nullptr; }
    static std::string movement(const GetPetUi* layer) {
        return layer->getEgg() != nullptr ? layer->getEgg()->getAnimation()->getCurrentMovementID() : "<gone>";
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
};

TEST_F(GetPetTest, TheLayerCoversTheSceneSwallowsTouchesAndTheEggIdlesUntilThePetComes) {
    int pressed = 0;
    ButtonNormal* below = ButtonNormal::create(DataDef::ButtonShapeTrape, engine::Size(s(60), s(40)), kIdle, "", -1);
    ASSERT_NE(below, nullptr);
    below->setPosition(s(40), s(40));
    below->addTouchEndedListener([&pressed](engine::Ref*, TouchType type) { pressed += type == TouchReleased ? 1 : 0; });
    scene()->addChild(below);
    GetPetUi* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getDim(), nullptr);
    EXPECT_EQ(layer->getDim()->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(layer->getDim()->getOpacity(), 180);
    EXPECT_EQ(layer->getDim()->getContentSize(), scene()->getContentSize());
    EXPECT_EQ(movement(layer), "falldown");
    touches.tap(engine::test::Touches::centreOf(below));
    frames().step();
    EXPECT_EQ(pressed, 0) << "the layer swallows every touch";
    frames().runFor(2.0);
    EXPECT_EQ(movement(layer), "idle_ready") << "idles while no pet came";
    EXPECT_EQ(layer->getEgg()->getLocalZOrder(), 99);
}

TEST_F(GetPetTest, TapsOnTheEggSendOneClaimAndTapsBesideDoNothingBeforeThePet) {
    GetPetUi* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 3; ++i) {
        frames().clock().advance(1);
        tapEgg(layer);
    }
    tapBeside(layer);
    EXPECT_TRUE(onScene());
    EXPECT_EQ(bodiesAt(server, GetPetUi::kClaimId, 1), (std::vector<std::vector<uint8_t>>{body({1})}));
    EXPECT_FALSE(layer->isReplyReceived());
}

TEST_F(GetPetTest, AnAnswerAddsEveryNewPetShowsTheLastAndEndsTheBreeding) {
    GetPetUi* layer = claimedWith(answer(1, {{50, 1002}, {51, 2001}}));
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(pets().getMyPetBreedInfoForUpid(50), nullptr);
    EXPECT_NE(pets().getMyPetBreedInfoForUpid(51), nullptr);
    EXPECT_EQ(layer->getNewPetUpid(), 51);
    EXPECT_EQ(pets().getUpid(), 0);
    EXPECT_EQ(pets().getMyPetBreedInfoForUpid(1)->getLovetime(), now() + 900) << "the parent rests its cool-down";
    frames().runFor(3.0);
    EXPECT_EQ(layer->getEgg(), nullptr) << "exploded";
    ASSERT_NE(layer->getCard(), nullptr);
    EXPECT_EQ(layer->getCard()->getLocalZOrder(), 99);
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "pet_get.mp3"), played.end()) << ::testing::PrintToString(played);
    tapBeside(layer);
    EXPECT_FALSE(onScene());
}

// A last row of a form this client lacks adds nothing: the pet shown is the one an earlier row brought.
TEST_F(GetPetTest, APetOfAnUnknownFormAfterTheNewOneLeavesTheNewOneShown) {
    GetPetUi* layer = claimedWith(answer(1, {{50, 1002}, {52, 987654}}));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(pets().getMyPetBreedInfoForUpid(50), nullptr);
    EXPECT_EQ(pets().getMyPetBreedInfoForUpid(52), nullptr);
    EXPECT_TRUE(layer->isPetObtained());
    EXPECT_EQ(layer->getNewPetUpid(), 50);
    frames().runFor(3.0);
    EXPECT_EQ(layer->getEgg(), nullptr) << "exploded";
    EXPECT_NE(layer->getCard(), nullptr) << "the card of pet 50";
}

TEST_F(GetPetTest, AnAnswerWithoutAPetOrWithABrokenBlockLetsATapBesideClose) {
    const struct {
        const char* what;
        std::vector<uint8_t> body;
    } cases[] = {{"no pet", answer(1, {})},
                 {"block past the end", BodyWriter().i32(1).u32(1000).u32(1000).u32(7).take()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pets().setUpid(1);
        answerWith(c.body);
        GetPetUi* layer = open();
        ASSERT_NE(layer, nullptr);
        frames().clock().advance(1);
        tapEgg(layer);
        ASSERT_TRUE(until([&] { return layer->isReplyReceived(); }));
        EXPECT_FALSE(layer->isPetObtained());
        EXPECT_EQ(pets().getAllPetNumber(), 1);
        EXPECT_EQ(pets().getUpid(), 0);
        tapBeside(layer);
        EXPECT_FALSE(onScene());
    }
}

TEST_F(GetPetTest, AtStage109TheHandPointsBesideTheEggAndTheCardReportsTheStep) {
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::awaitSteps(*novice, {101920});
    myAccount->setNewuser(109, false, false);
    answerWith(answer(1, {{50, 1002}}));
    GetPetUi* layer = GetPetUi::createGetUi();
    ASSERT_NE(layer, nullptr);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getParent(), layer->getDim());
    EXPECT_EQ(hand->getHand()->getPosition(), layer->getEgg()->getPosition() + engine::Vec2(s(100), s(200)))
        << "before its tap loop moves it";
    EXPECT_EQ(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getMask(), nullptr);
    scene()->addChild(layer);
    frames().step();
    tapEgg(layer);
    ASSERT_TRUE(until([&] { return layer->isReplyReceived(); }));
    EXPECT_EQ(myAccount->getNewuser(), 110);
    frames().runFor(3.0);
    ASSERT_NE(layer->getCard(), nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), (std::vector<int>{101920}));
}

}  // namespace
}  // namespace love_test
