// Tests of the grey sprite: grey on entering, after the foreground, the silhouette and the grey-to-colour change.
#include <gtest/gtest.h>

#include "UI/GreySprite.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/GLProgramCache.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

// Drives one GreySprite at a time through its shader changes and checks which cached program it
// uses after each step. SetUp writes two fragment shaders and loads them, so tests can compare the
// sprite's program with a cache entry by pointer. A sprite then enters the scene, gets a
// foreground notice, runs its colour change, turns into a silhouette or is destroyed, with frames
// stepped by hand. The program cache and the notification centre are singletons, so a destroyed
// sprite must leave no observer behind.
class GreySpriteTest : public UiTest {
protected:
    // Both files are written before loadShaderFile runs, so that the load can find them. Their
    // bodies are stubs, since the tests compare programs and uniform values, not pixels.
    void SetUp() override {
        UiTest::SetUp();
        fixtures().file("res/shader/gray.fsh", "void main() { /* grey */ }");
        fixtures().file("res/shader/graytocolor.fsh", "void main() { /* grey to colour */ }");
        ScDataManager::getInstance()->loadShaderFile();
    }
    static engine::GLProgram* program(const char* name) {
        return engine::GLProgramCache::getInstance()->getGLProgram(name);
    }
    static engine::GLProgram* standard() { return program(engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP); }
};

TEST_F(GreySpriteTest, GreyComesOnEnteringTheSceneAndFollowsTheShownOpacity) {
    GreySprite* sprite = GreySprite::createWithSpriteFrameName("icon_tutorial_hand.png", true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isGray());
    EXPECT_EQ(sprite->getGLProgram(), standard()) << "not grey before it is on the scene";

    // The opacity is set before the sprite enters the scene, so the shader has to pick up a value
    // that was already there: 51 of 255 gives 0.2 in u_alpha.
    sprite->setOpacity(51);
    scene()->addChild(sprite);
    // A null program here would make the comparison on the next line meaningless, so this stops
    // the test first.
    ASSERT_NE(program("myShader"), nullptr);
    EXPECT_EQ(sprite->getGLProgram(), program("myShader"));
    frames().step();
    const engine::UniformValue* alpha = sprite->getGLProgramState()->getUniformValue("u_alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_FLOAT_EQ(alpha->v[0], 0.2f);
}

TEST_F(GreySpriteTest, ComingBackToTheForegroundMakesItGreyAgain) {
    GreySprite* sprite = GreySprite::createWithSpriteFrameName("icon_tutorial_hand.png", true);
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);
    sprite->setGLProgram(standard());  // as a lost context leaves it
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    EXPECT_EQ(sprite->getGLProgram(), program("myShader"));

    sprite->setGray(false);
    EXPECT_EQ(sprite->getGLProgram(), standard());
    // The same notice must not bring grey back once it was switched off; the handler has to depend
    // on the flag and not just reapply the shader.
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    EXPECT_EQ(sprite->getGLProgram(), standard());
}

TEST_F(GreySpriteTest, DestroyedSpriteStopsObservingTheForeground) {
    {
        GreySprite* sprite = GreySprite::createWithSpriteFrameName("icon_tutorial_hand.png", true);
        ASSERT_NE(sprite, nullptr);
        scene()->addChild(sprite);
        EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount("event_come_to_foreground"), 1);
        sprite->removeFromParent();
    }
    // The frame is stepped before counting, so the sprite's removal is complete. The post that
    // follows would reach a dead sprite if its observer had stayed registered.
    frames().step();
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount("event_come_to_foreground"), 0);
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

TEST_F(GreySpriteTest, GreyToColourClearsGreyStepsTimeEverySixthFrameAndEnds) {
    GreySprite* sprite = GreySprite::createWithSpriteFrameName("icon_tutorial_hand.png", true);
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);
    sprite->setAnimation(true);
    EXPECT_FALSE(sprite->isGray());
    EXPECT_TRUE(sprite->isAnimation());
    EXPECT_EQ(sprite->getGLProgram(), program("graytocolor"));

    // The time starts at 1.0 and is unchanged after five frames; the sixth takes off 0.1, and the
    // uTime uniform carries the same 0.9.
    frames().run(5);
    EXPECT_FLOAT_EQ(sprite->getAnimTime(), 1.0f);
    frames().step();
    EXPECT_NEAR(sprite->getAnimTime(), 0.9f, 1e-5);
    const engine::UniformValue* time = sprite->getGLProgramState()->getUniformValue("uTime");
    ASSERT_NE(time, nullptr);
    EXPECT_NEAR(time->v[0], 0.9f, 1e-5);

    // Six frames have already run above. The limit of 200 ends the loop if the animation never
    // finishes.
    int framesRun = 6;
    while (sprite->isAnimation() && framesRun < 200) {
        frames().step();
        ++framesRun;
    }
    // Ten steps of 0.1, one every six frames, bring 1.0 down to zero at frame 60. The upper bound
    // allows one more step, because repeated subtraction of 0.1 in floating point can leave a tiny
    // remainder.
    EXPECT_GE(framesRun, 60);
    EXPECT_LE(framesRun, 66);
    EXPECT_FALSE(sprite->isAnimation());
    EXPECT_EQ(sprite->getGLProgram(), standard());
}

TEST_F(GreySpriteTest, SilhouetteBlendsAndOffRestoresFullOpacity) {
    GreySprite* sprite = GreySprite::createWithSpriteFrameName("icon_tutorial_hand.png", false);
    ASSERT_NE(sprite, nullptr);
    sprite->setBlack(true);
    EXPECT_TRUE(sprite->isBlack());
    EXPECT_EQ(sprite->getBlendFunc(), (engine::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(sprite->getOpacity(), 128);
    // An opacity set during the silhouette is not kept: switching off gives 255, neither this 10
    // nor the 128 of the silhouette.
    sprite->setOpacity(10);
    sprite->setBlack(false);
    EXPECT_EQ(sprite->getBlendFunc(), (engine::BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(GreySpriteTest, CreatorsGiveNullForMissingSources) {
    EXPECT_EQ(GreySprite::createWithSpriteFrameName("no_such_frame.png", true), nullptr);
    EXPECT_TRUE(logs().contains("no_such_frame.png"));
    EXPECT_EQ(GreySprite::createWithSpriteFrame(nullptr, true), nullptr);
    EXPECT_EQ(GreySprite::createWithTexture(nullptr, false), nullptr);
    EXPECT_EQ(GreySprite::create("res/none.png", false), nullptr);

    // The 8 by 6 picture exists only from here on, and its size shows that the sprite took its
    // content from the file.
    fixtures().png("res/pets/pet.png", 8, 6);
    GreySprite* fromFile = GreySprite::create("res/pets/pet.png", true);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_TRUE(fromFile->isGray());
    EXPECT_EQ(fromFile->getContentSize(), engine::Size(8, 6));
}

} // namespace
} // namespace ui_test
