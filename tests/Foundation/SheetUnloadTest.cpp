// Sheet unloading: shared sheets kept, textures in use never freed, and the retry set as it grows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/TextsFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {


// Checks how unloading a sheet by its plist path empties the sprite-frame cache and the texture
// cache, both shared by the whole engine. loadSheet() fills the two caches,
// removeTexture2DByPlist() tries to clear them, and removeTexture2D() later tries again for the
// paths held in the retry set. A texture that a sprite still shows must survive until a retry
// finds it unused. The tests use their own ResourceManager, so the retry set starts empty each
// time.
class SheetUnload : public texts_test::TextsEnv {
protected:
    engine::SpriteFrameCache* frameCache() { return engine::SpriteFrameCache::getInstance(); }
    engine::TextureCache* textures() { return engine::Director::getInstance()->getTextureCache(); }

    /** A sheet with one frame, its image written, loaded, and the load's autoreleases drained. */
    void loadSheet(const std::string& plist, const std::string& frame) {
        fixtures().sheet(plist, {{frame, 8, 8}}, engine::Size(16, 16), true);
        frameCache()->addSpriteFramesWithFile(plist);
        // Without this step the load's pending autoreleases would still hold the texture, and it
        // would look as if it were in use.
        frames().step();
    }
    bool cached(const std::string& texture) { return textures()->getTextureForKey(texture) != nullptr; }

    ResourceManager rm;  // its own retry set, apart from the game's instance
};

// Sheets are recognised as shared by their file name, whatever the folder: "common.plist" is kept
// both in res/town and with no folder. The call returns true here as well, so true does not mean
// that something was unloaded.
TEST_F(SheetUnload, SharedSheetsAndEmptyPathsAreNeverTouched) {
    loadSheet("res/ui/ui-all.plist", "ui.png");
    loadSheet("res/town/common.plist", "common.png");
    loadSheet("common.plist", "bare-common.png");
    for (const std::string path : {"res/ui/ui-all.plist", "res/town/common.plist", "common.plist", "", "///"}) {
        EXPECT_TRUE(rm.removeTexture2DByPlist(path)) << path;
    }
    EXPECT_NE(frameCache()->getSpriteFrameByName("ui.png"), nullptr);
    EXPECT_NE(frameCache()->getSpriteFrameByName("common.png"), nullptr);
    EXPECT_NE(frameCache()->getSpriteFrameByName("bare-common.png"), nullptr);
    EXPECT_TRUE(cached("res/ui/ui-all.png"));
    EXPECT_TRUE(rm.getRetrySet().empty());
}

TEST_F(SheetUnload, UnusedSheetLeavesBothCachesAndIsNotRemembered) {
    loadSheet("res/battle/fx.plist", "fx.png");
    ASSERT_TRUE(cached("res/battle/fx.png"));
    EXPECT_TRUE(rm.removeTexture2DByPlist("res/battle/fx.plist"));
    EXPECT_EQ(frameCache()->getSpriteFrameByName("fx.png"), nullptr);
    EXPECT_FALSE(cached("res/battle/fx.png"));
    EXPECT_TRUE(rm.getRetrySet().empty());
}

TEST_F(SheetUnload, TextureShownBySpriteStaysAndIsRetriedUntilFree) {
    loadSheet("res/town/pets.plist", "cat.png");
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("cat.png");
    ASSERT_NE(sprite, nullptr);
    // Keeps the sprite alive over the coming frame steps, and with it the use of the texture.
    sprite->retain();
    engine::Texture2D* texture = sprite->getTexture();

    EXPECT_TRUE(rm.removeTexture2DByPlist("res/town/pets.plist"));
    EXPECT_TRUE(cached("res/town/pets.png"));
    EXPECT_EQ(textures()->getTextureForKey("res/town/pets.png"), texture);
    // Frame names the living sprite uses keep resolving.
    EXPECT_NE(frameCache()->getSpriteFrameByName("cat.png"), nullptr);
    // The set holds the plist path, not the texture's, because a retry starts from the plist
    // again.
    EXPECT_EQ(rm.getRetrySet().count("res/town/pets.plist"), 1u);

    // Drains the autorelease from creating the sprite. The retain above is then the only
    // reference, and release() below destroys the sprite.
    frames().step();
    rm.removeTexture2D();
    EXPECT_TRUE(cached("res/town/pets.png")) << "still shown";

    sprite->release();
    frames().step();
    rm.removeTexture2D();
    EXPECT_FALSE(cached("res/town/pets.png"));
    EXPECT_EQ(frameCache()->getSpriteFrameByName("cat.png"), nullptr);
    // Freed sheets stay remembered; the next retry finds no texture and keeps them.
    ASSERT_EQ(rm.getRetrySet().size(), 1u);
    rm.removeTexture2D();
    EXPECT_EQ(rm.getRetrySet().size(), 1u);
}

// A sheet that is not in the caches yet is remembered too, so asking to unload it early has a
// lasting effect: once it is loaded and unused, the next removeTexture2D() frees it.
TEST_F(SheetUnload, NeverLoadedSheetIsRememberedAndFreedByALaterRetry) {
    fixtures().sheet("res/world/map.plist", {{"island.png", 8, 8}}, engine::Size(16, 16), true);
    rm.removeTexture2DByPlist("res/world/map.plist");
    EXPECT_EQ(rm.getRetrySet().count("res/world/map.plist"), 1u);

    frameCache()->addSpriteFramesWithFile("res/world/map.plist");
    frames().step();
    ASSERT_TRUE(cached("res/world/map.png"));
    rm.removeTexture2D();
    EXPECT_FALSE(cached("res/world/map.png"));
    EXPECT_EQ(frameCache()->getSpriteFrameByName("island.png"), nullptr);
}

// No file exists for these paths, and they are remembered all the same. Each path is stored as
// both key and value, and the walk follows the sorted keys, not the order in which they were added
// (c, a, b).
TEST_F(SheetUnload, RetriesWalkTheSetInAscendingOrder) {
    for (const std::string path : {"res/c.plist", "res/a.plist", "res/b.plist"}) rm.removeTexture2DByPlist(path);
    std::vector<std::string> keys;
    for (const auto& [key, value] : rm.getRetrySet()) {
        keys.push_back(key);
        EXPECT_EQ(key, value);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"res/a.plist", "res/b.plist", "res/c.plist"}));
}

// The texture name in the metadata is taken relative to the plist's folder and wins over the
// plist's own name. Both pictures are cached, so unloading by the plist's name would remove
// named.png and leave pics.png.
TEST_F(SheetUnload, MetadataNamesTheTextureBesideThePlist) {
    fixtures().png("res/ui/art/pics.png", 16, 16);
    fixtures().png("res/ui/art/named.png", 16, 16);  // the same-name file, which must stay
    engine::ValueMap frame{{"frame", engine::Value("{{0,0},{8,8}}")},
                           {"offset", engine::Value("{0,0}")},
                           {"rotated", engine::Value(false)},
                           {"sourceColorRect", engine::Value("{{0,0},{8,8}}")},
                           {"sourceSize", engine::Value("{8,8}")}};
    engine::ValueMap root{{"frames", engine::Value(engine::ValueMap{{"p.png", engine::Value(frame)}})},
                          {"metadata", engine::Value(engine::ValueMap{{"format", engine::Value(2)},
                                                                      {"textureFileName", engine::Value("pics.png")},
                                                                      {"size", engine::Value("{16,16}")}})}};
    fixtures().plist("res/ui/art/named.plist", root);
    frameCache()->addSpriteFramesWithFile("res/ui/art/named.plist");
    textures()->addImage("res/ui/art/named.png");
    // Lets go of the autoreleased references, so that neither picture counts as used.
    frames().step();
    ASSERT_TRUE(cached("res/ui/art/pics.png"));

    rm.removeTexture2DByPlist("res/ui/art/named.plist");
    EXPECT_FALSE(cached("res/ui/art/pics.png"));
    EXPECT_TRUE(cached("res/ui/art/named.png"));
}

// A path without a folder must not match the frames of every other sheet: the frame from res/other
// has to stay.
TEST_F(SheetUnload, BareFileNameRemovesOnlyItsOwnFramesBeforeTheTextureStep) {
    loadSheet("bare.plist", "bare.png");
    loadSheet("res/other/keep.plist", "keep.png");
    rm.removeTexture2DByPlist("bare.plist");
    EXPECT_EQ(frameCache()->getSpriteFrameByName("bare.png"), nullptr);
    EXPECT_NE(frameCache()->getSpriteFrameByName("keep.png"), nullptr);
    EXPECT_FALSE(cached("bare.png"));
}

TEST_F(SheetUnload, WithoutMetadataTheSameNameWithPngIsUnloaded) {
    fixtures().plist("res/ui/plain.plist", engine::ValueMap{{"frames", engine::Value(engine::ValueMap{})}});
    fixtures().png("res/ui/plain.png", 4, 4);
    // The plist has no frames that would bring the picture in, so it is cached by hand.
    textures()->addImage("res/ui/plain.png");
    ASSERT_TRUE(cached("res/ui/plain.png"));
    rm.removeTexture2DByPlist("res/ui/plain.plist");
    EXPECT_FALSE(cached("res/ui/plain.png"));
    EXPECT_TRUE(rm.getRetrySet().empty());
}

// Without an extension no texture can be derived from the path, so there is nothing to retry. A
// plist path whose texture is merely not loaded is remembered instead.
TEST_F(SheetUnload, PathWithoutTextureIsNotRemembered) {
    rm.removeTexture2DByPlist("res/noext");
    EXPECT_TRUE(rm.getRetrySet().empty());
}

TEST_F(SheetUnload, TujianListStartsEmptyAndRemovesNothing) {
    loadSheet("res/book/book.plist", "page.png");
    // The count is taken with a sheet loaded, so an unwanted removal would show.
    const std::size_t before = textures()->getTextureCount();
    rm.removeAllTujian();
    EXPECT_EQ(textures()->getTextureCount(), before);
}

}  // namespace
