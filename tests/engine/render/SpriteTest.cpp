// Sprites and nine-slice sprites: creation paths, class defaults, frame switching and flips.
#include "engine/render/GLProgramCache.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class SpriteTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        fixtures().sheet("res/pets/pet.plist", {{"idle_0.png", 20, 30}, {"idle_1.png", 24, 36}, {"btn.png", 9, 7}},
                         Size(64, 64));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/pets/pet.plist");
        frames().step();  // the frames' creation references leave the pool
    }
};

TEST_F(SpriteTest, CreationPathsAndSizes) {
    fixtures().png("res/all/bg.png", 40, 10);
    const Vec2 centre(0.5f, 0.5f);

    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getAnchorPoint(), centre);

    Sprite* fromFile = Sprite::create("res/all/bg.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(40, 10));
    EXPECT_EQ(fromFile->getAnchorPoint(), centre);
    Sprite* part = Sprite::create("res/all/bg.png", Rect(5, 0, 10, 10));
    EXPECT_EQ(part->getContentSize(), Size(10, 10));
    EXPECT_EQ(part->getTextureRect(), Rect(5, 0, 10, 10));

    Sprite* named = Sprite::createWithSpriteFrameName("idle_1.png");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getContentSize(), Size(24, 36));
    // The frame starts at x 20 because idle_0.png, listed before it in the sheet, takes the first
    // 20 pixels of the row.
    EXPECT_EQ(named->getTextureRect(), Rect(20, 0, 24, 36));

    // A creation that fails gives null, whether the file, the frame name, the frame or the texture
    // is at fault. Only the form without arguments gives a sprite that has no texture.
    EXPECT_EQ(Sprite::create("res/all/none.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, SetSpriteFrameSwitchesAndUnknownNamesKeepTheFrame) {
    Sprite* s = Sprite::createWithSpriteFrameName("idle_0.png");
    ASSERT_NE(s, nullptr);
    // A borrowed pointer. It stays valid after the sprite switches to the second frame because the
    // frame cache still holds it.
    SpriteFrame* first = s->getSpriteFrame();
    SpriteFrame* second = SpriteFrameCache::getInstance()->getSpriteFrameByName("idle_1.png");
    s->setSpriteFrame(second);
    EXPECT_EQ(s->getSpriteFrame(), second);
    EXPECT_EQ(s->getContentSize(), Size(24, 36));
    EXPECT_TRUE(s->isFrameDisplayed(second));
    EXPECT_FALSE(s->isFrameDisplayed(first));

    // An unknown name is logged once and leaves the sprite as it was, with no fall-back to an
    // empty frame.
    s->setSpriteFrame("missing.png");
    EXPECT_EQ(s->getSpriteFrame(), second);
    EXPECT_EQ(logs().count("missing.png"), 1);
    s->setSpriteFrame("idle_0.png");
    EXPECT_EQ(s->getSpriteFrame(), first);
    EXPECT_EQ(s->getContentSize(), Size(20, 30));

    // Setting again the frame the sprite alone holds must not free it on the way.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/pets/pet.plist");
    // The count is down to the sprite's own reference, so a setter that released the old frame
    // before retaining the new one would destroy it here. The second frame is held by neither
    // sprite nor cache now and must not be read any more.
    ASSERT_EQ(first->getReferenceCount(), 1u);
    s->setSpriteFrame(first);
    EXPECT_EQ(s->getSpriteFrame(), first);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(first->getRect(), Rect(0, 0, 20, 30));

    // A rectangle larger than the texture is allowed (repeating materials).
    s->setTextureRect(Rect(0, 0, 500, 70));
    EXPECT_EQ(s->getContentSize(), Size(500, 70));
    ASSERT_NE(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getSpriteFrame()->getRect(), Rect(0, 0, 500, 70));
}

TEST_F(SpriteTest, DefaultsFlipsBlendAndProgram) {
    Sprite* s = Sprite::createWithSpriteFrameName("idle_0.png");
    EXPECT_FALSE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(s->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    s->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(s->getGLProgram(),
              GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    ASSERT_NE(s->getGLProgramState(), nullptr);
}

TEST_F(SpriteTest, Scale9SpriteInsetsAndSizes) {
    Scale9Sprite* s9 = Scale9Sprite::createWithSpriteFrameName("btn.png");
    ASSERT_NE(s9, nullptr);
    EXPECT_EQ(s9->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s9->getContentSize(), Size(9, 7));
    EXPECT_EQ(s9->getOriginalSize(), Size(9, 7));
    // Without given insets the stretchable centre is one pixel: 4 + 1 + 4 makes the width of 9 and
    // 3 + 1 + 3 the height of 7. A zero rectangle, set further down, brings this default back.
    EXPECT_EQ(s9->getCapInsets(), Rect(4, 3, 1, 1));
    s9->setPreferredSize(Size(200, 50));
    EXPECT_EQ(s9->getContentSize(), Size(200, 50));
    EXPECT_EQ(s9->getOriginalSize(), Size(9, 7));
    s9->setCapInsets(Rect(2, 2, 5, 3));
    EXPECT_EQ(s9->getCapInsets(), Rect(2, 2, 5, 3));
    s9->setCapInsets(Rect::ZERO);
    EXPECT_EQ(s9->getCapInsets(), Rect(4, 3, 1, 1));

    Scale9Sprite* withInsets = Scale9Sprite::createWithSpriteFrameName("idle_0.png", Rect(1, 1, 2, 2));
    ASSERT_NE(withInsets, nullptr);
    EXPECT_EQ(withInsets->getCapInsets(), Rect(1, 1, 2, 2));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);

    // It holds its frame, and so the frame's texture.
    Texture2D* texture = s9->getSpriteFrame()->getTexture();
    const unsigned before = texture->getReferenceCount();
    s9->retain();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/pets/pet.plist");
    EXPECT_EQ(s9->getOriginalSize(), Size(9, 7));
    // The removal frees the frame of idle_1.png, which no sprite here uses, so the texture's count
    // must drop. It cannot fall to the cache's reference alone while the frame held by s9 still
    // counts.
    EXPECT_LT(texture->getReferenceCount(), before);
    EXPECT_GE(texture->getReferenceCount(), 2u);
    s9->release();
}

}  // namespace
}  // namespace engine::test
