// Texture cache: what holds a texture, removal of unused ones, pixel formats and the key look-up rule.
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// The exact counts in these tests start from one rule: a texture just loaded has a single
// reference, the cache's. Whatever a count shows above that belongs to a sprite or a frame made by
// the test.
class TextureCacheTest : public EngineEnv {
protected:
    TextureCache* cache() { return Director::getInstance()->getTextureCache(); }
};

TEST_F(TextureCacheTest, SpritesAndFramesRetainTheirTextureLabelsDoNot) {
    fixtures().png("res/ui/button.png", 8, 4);
    Texture2D* texture = cache()->addImage("res/ui/button.png");
    ASSERT_NE(texture, nullptr);
    // Loading the same path again returns the same object and adds no reference.
    EXPECT_EQ(cache()->addImage("res/ui/button.png"), texture);
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // held by the cache alone

    Sprite* sprite = Sprite::create("res/ui/button.png");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4));
    frame->retain();
    // One reference each for the cache, the sprite and the frame. The test's own retains are on
    // the sprite and the frame, not on the texture, so they do not show in this count.
    EXPECT_EQ(texture->getReferenceCount(), 3u);
    Label* label = Label::createWithBMFont("res/fonts/none.fnt", "text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 3u);

    // At a count of 3 the texture is in use and stays. Once the sprite and the frame are gone the
    // count is back to 1, and the same call drops it.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("res/ui/button.png"), texture);
    sprite->release();
    frame->release();
    frames().step();  // the pool's references from creation go at the end of the frame
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("res/ui/button.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovingKeepsTexturesStillInUseAlive) {
    fixtures().png("a.png", 2, 2);
    fixtures().png("b.png", 3, 3);
    Texture2D* a = cache()->addImage("a.png");
    Texture2D* b = cache()->addImage("b.png");
    Sprite* user = Sprite::createWithTexture(b);
    user->retain();

    // The cache held the only reference, so this destroys the texture and the pointer must not be
    // read afterwards.
    cache()->removeTextureForKey("a.png");
    EXPECT_EQ(cache()->getTextureForKey("a.png"), nullptr);
    cache()->removeTexture(b);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    // The sprite's reference keeps the removed texture usable.
    EXPECT_EQ(user->getTexture(), b);
    EXPECT_EQ(b->getPixelsWide(), 3);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // Loading again makes a new texture rather than reviving the removed one.
    Texture2D* again = cache()->addImage("b.png");
    EXPECT_NE(again, nullptr);
    // This count is the cache's. The sprite goes on using the removed texture, so two textures
    // loaded from one file exist side by side until it is released.
    EXPECT_EQ(again->getReferenceCount(), 1u);
    user->release();
    (void)a;
}

TEST_F(TextureCacheTest, PixelFormatIsTheDefaultInForceAtLoadingAndSizesFollowContentScale) {
    fixtures().png("p/one.png", 64, 32);
    fixtures().png("p/two.png", 64, 32);
    // The numbers themselves are fixed here, because a format can also be given as a plain
    // integer: the cast of 10 below has to mean PVRTC4.
    EXPECT_EQ(static_cast<int>(Texture2D::PixelFormat::BGRA8888), 1);
    EXPECT_EQ(static_cast<int>(Texture2D::PixelFormat::PVRTC4), 10);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    Texture2D* one = cache()->addImage("p/one.png");
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    Texture2D* two = cache()->addImage("p/two.png");
    Texture2D::setDefaultAlphaPixelFormat(static_cast<Texture2D::PixelFormat>(10));
    // The default is read once, when the image is loaded. The first texture was loaded before the
    // change to RGBA4444 and the second before the change to PVRTC4, so neither follows the later
    // setting.
    EXPECT_EQ(one->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(two->getPixelFormat(), Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::PVRTC4);

    Texture2D::TexParams params{GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE};
    one->setTexParameters(params);
    EXPECT_EQ(one->getTexParameters().minFilter, static_cast<unsigned>(GL_NEAREST));
    EXPECT_EQ(one->getTexParameters().wrapS, static_cast<unsigned>(GL_REPEAT));

    Director::getInstance()->setContentScaleFactor(2.f);
    // The factor was set after loading and still applies: 64 / 2 gives 32 and 32 / 2 gives 16,
    // while the pixel size stays 64.
    EXPECT_EQ(one->getContentSize(), Size(32, 16));
    EXPECT_EQ(one->getPixelsWide(), 64);
}

TEST_F(TextureCacheTest, KeyLookupTriesEverySearchPathWithoutLoading) {
    FileUtils* files = FileUtils::getInstance();
    const std::string packaged = fixtures().png("res/all/icon.png", 4, 4);
    fixtures().png("res/all/unloaded.png", 4, 4);
    files->setSearchPaths({fixtures().writablePath(), "res/"});
    Texture2D* icon = cache()->addImage("res/all/icon.png");
    ASSERT_NE(icon, nullptr);

    EXPECT_EQ(cache()->getTextureForKey(packaged), icon);            // the key as cached
    EXPECT_EQ(cache()->getTextureForKey("res/all/icon.png"), icon);  // packaged root + key
    EXPECT_EQ(cache()->getTextureForKey("all/icon.png"), icon);      // "res/" entry + key
    // Look-up joins each search entry with the whole name and compares full keys. A bare file
    // name, or another absolute path that merely ends the same way, does not match.
    EXPECT_EQ(cache()->getTextureForKey("icon.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("/elsewhere/res/all/icon.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey(""), nullptr);
    // The file exists but was not loaded. A look-up must not load it, which the unchanged count of
    // 1 below confirms.
    EXPECT_EQ(cache()->getTextureForKey("res/all/unloaded.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    // A sheet without its image leaves a placeholder that the computed relative path finds,
    // although no file exists under any search path.
    fixtures().sheet("res/ui/ui-all.plist", {{"btn.png", 10, 10}}, Size(128, 64));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui-all.plist");
    Texture2D* placeholder = cache()->getTextureForKey("res/ui/ui-all.png");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isPlaceholder());
    // The placeholder takes its size from the sheet's stated 128x64, as there is no image to
    // measure.
    EXPECT_EQ(placeholder->getPixelsWide(), 128);
    EXPECT_EQ(placeholder->getPixelsHigh(), 64);
}

TEST_F(TextureCacheTest, WritableCopyWinsForNewLoadsOnly) {
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({fixtures().writablePath()});
    fixtures().png("res/pets/p.png", 4, 4);
    // No writable copy exists yet, so this load falls through the search path to the packaged
    // file.
    Texture2D* packaged = cache()->addImage("res/pets/p.png");
    fixtures().png("res/pets/p.png", 8, 8, Where::Writable);
    Texture2D* downloaded = cache()->addImage("res/pets/p.png");
    ASSERT_NE(downloaded, nullptr);
    // The same relative name now resolves to the writable file, whose key differs, so the cached
    // packaged texture is not returned. That one stays cached too, which keeps the older pointer
    // valid for this comparison.
    EXPECT_NE(downloaded, packaged);
    EXPECT_EQ(downloaded->getPixelsWide(), 8);
    // The search order decides which of the two cached keys a relative look-up finds.
    EXPECT_EQ(cache()->getTextureForKey("res/pets/p.png"), downloaded);
}

}  // namespace
}  // namespace engine::test
