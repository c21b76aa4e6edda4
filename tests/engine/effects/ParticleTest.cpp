// Particles: reading the list, the active span, auto-removal timing, pausing, textures and batch holders.
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "EffectsFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Writes a particle list to a file, creates a system from it and counts frames until it turns
// inactive or leaves the scene. A system is active for its duration, then waits for lifespan plus
// variance before an automatic removal. Both spans advance with scaled scheduler time at 1/30 s a
// frame. The tests step to one frame before a change and then once more, which pins the exact
// frame.
class ParticleTest : public EffectsTest {
protected:
    // Reuses one path, so a second call in a test replaces the list of the first. The texture key
    // is left out when no name is given.
    ParticleSystemQuad* make(float duration, float life, float lifeVar, const char* texture = nullptr) {
        ValueMap map{{"duration", Value(duration)},
                     {"particleLifespan", Value(life)},
                     {"particleLifespanVariance", Value(lifeVar)}};
        if (texture) map["textureFileName"] = Value(texture);
        fixtures().plist("res/all/effect/p.plist", map);
        return ParticleSystemQuad::create("res/all/effect/p.plist");
    }
};

TEST_F(ParticleTest, ReadsItsListAndIsActiveFromCreation) {
    fixtures().png("res/all/effect/star.png", 8, 8);
    // The name has no folder, and the image lies in the folder of the list itself.
    ParticleSystemQuad* p = make(2.f, 0.5f, 0.25f, "star.png");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isActive());
    EXPECT_FLOAT_EQ(p->getDuration(), 2.f);
    EXPECT_FLOAT_EQ(p->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(p->getLifeVar(), 0.25f);
    EXPECT_EQ(p->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getReferenceCount(), 2u);  // the cache's and the system's
    EXPECT_EQ(p->getPositionType(), ParticleSystemQuad::PositionType::FREE);
    p->setPositionType(ParticleSystemQuad::PositionType::GROUPED);
    EXPECT_EQ(p->getPositionType(), ParticleSystemQuad::PositionType::GROUPED);

    EXPECT_EQ(ParticleSystemQuad::create("res/all/effect/none.plist"), nullptr);
    // A list cut off in the middle gives null, like a missing one.
    fixtures().file("res/all/effect/junk.plist", "<plist><dict><key>duration");
    EXPECT_EQ(ParticleSystemQuad::create("res/all/effect/junk.plist"), nullptr);
    // A texture that is missing is allowed.
    ParticleSystemQuad* bare = make(1.f, 0.f, 0.f, "none.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
}

TEST_F(ParticleTest, TurnsInactiveAfterItsDurationAndRemovesItselfAfterTheLifespan) {
    bool gone = false;
    ParticleSystemQuad* p = make(1.f, 0.4f, 0.1f);
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    frames().run(29);
    EXPECT_TRUE(p->isActive());
    frames().step();  // 1 s at 1/30 s
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene);
    // The scene's reference goes away with the automatic removal. This one keeps p valid for the
    // getParent calls after it.
    p->retain();
    // Removal waits for 0.4 + 0.1 = 0.5 s, which is 15 frames: 14 here and the last one below.
    frames().run(14);
    EXPECT_EQ(p->getParent(), scene);
    frames().step();  // 0.5 s later
    gone = p->getParent() == nullptr;
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    p->release();
}

TEST_F(ParticleTest, EndlessSystemsRunUntilStoppedAndStoppingStartsTheRemovalCount) {
    ParticleSystemQuad* p = make(-1.f, 0.2f, 0.f);
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // Ten seconds pass without an end, since a duration of -1 means no limit.
    frames().run(300);
    EXPECT_TRUE(p->isActive());
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // The removal count starts at the stop: 0.2 s is 6 frames, and 5 of them run here.
    frames().run(5);
    EXPECT_EQ(p->getParent(), scene);
    frames().step();
    // Asks the scene and not p, because the test holds no reference and p may be gone by now.
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ParticleTest, WaitsOffStageAndWhilePausedAndFollowsTheTimeScale) {
    ParticleSystemQuad* p = make(0.5f, 0.f, 0.f);
    ASSERT_NE(p, nullptr);
    // Nothing else is sure to keep a parentless system alive across frames, so the test holds it
    // until the scene does.
    p->retain();
    frames().run(30);  // off stage
    EXPECT_TRUE(p->isActive());
    scene->addChild(p);
    p->release();
    p->pause();
    frames().run(30);
    EXPECT_TRUE(p->isActive());
    p->resume();
    Director::getInstance()->getScheduler()->setTimeScale(3.f);
    // Unscaled, 0.5 s would take 15 frames. At three times the speed, 4 frames make 0.4 s and the
    // fifth reaches the end.
    frames().run(4);
    EXPECT_TRUE(p->isActive());
    frames().step();  // 5 frames x 3 = 0.5 s
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene) << "no auto-remove unless asked";
    // A finished system that is still on the scene can be started again.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleTest, BatchNodeRecordsItsTexture) {
    fixtures().png("res/all/particle.png", 16, 16);
    ParticleBatchNode* batch = ParticleBatchNode::create("res/all/particle.png", 20);
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getTexture()->getPixelsWide(), 16);
    EXPECT_EQ(batch->getCapacity(), 20);
    EXPECT_EQ(batch->getAnchorPoint(), Vec2(0, 0));
    // A missing texture still gives a usable node, unlike a missing particle list, which gives
    // null.
    ParticleBatchNode* empty = ParticleBatchNode::create("res/all/none.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    ParticleBatchNode* byTexture = ParticleBatchNode::createWithTexture(batch->getTexture());
    EXPECT_EQ(byTexture->getTexture(), batch->getTexture());
    // The cache and the two batch nodes that use the texture hold one reference each.
    EXPECT_EQ(batch->getTexture()->getReferenceCount(), 3u);
}

} // namespace
} // namespace engine::test
