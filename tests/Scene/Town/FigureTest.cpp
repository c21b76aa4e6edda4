// Tests of the drawn figure on fixture sheets and scene files: frame steps, cheers, turning, boxes, speech and shared art.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FigureEnv.h"
#include "Scene/Town/SoldierFrameManager.h"
#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace town_test {
namespace {

using FigureTest = FigureEnv;

// Time moves only through the hand-called updateFrame, so each expected index follows from the
// seconds passed in. The steps build on each other: idle, idle asked again, walk, idle restarted,
// then a full cheer.
TEST_F(FigureTest, FramesStepOncePerIntervalAndCheerEndsAfterOneCycle) {
    showMap(10, 10);
    writePetArt(fixtures(), kBase, {{"idle_rb", 2}, {"cheer_rb", 4}, {"walk_rb", 3}});
    SoldierSprite* f = figure(kBase, tile(4, 4));
    // The interval a new figure starts with is 2/15 s, about 0.133. It differs from the 0.14 s
    // that a later restart of idle gives, and the checks below use this difference to tell a
    // restart from a call that did nothing.
    EXPECT_FLOAT_EQ(f->getFrameInterval(), 2.f / 15.f) << "first interval";
    EXPECT_EQ(f->getFrameCount(), 2);
    EXPECT_TRUE(shows(f, std::string(kBase) + "_idle_rb_0.png"));

    // The running type again changes nothing, not even the index.
    f->updateFrame(0.14f);
    // 0.14 s is just over 2/15 s, so one step is due and the index goes from 0 to 1. This must
    // hold before the next call, because at index 0 a restart would look the same as no restart.
    ASSERT_EQ(f->getFrameIndex(), 1);
    f->startAnimation(SoldierAnimationIdle);
    EXPECT_EQ(f->getFrameIndex(), 1);
    EXPECT_FLOAT_EQ(f->getFrameInterval(), 2.f / 15.f);

    f->startAnimation(SoldierAnimationWalk);
    EXPECT_FLOAT_EQ(f->getFrameInterval(), 0.1f);
    EXPECT_EQ(f->getFrameCount(), 3);
    f->startAnimation(SoldierAnimationIdle);
    EXPECT_FLOAT_EQ(f->getFrameInterval(), 0.14f);

    f->startCheer();
    EXPECT_FALSE(f->isCheerOver());
    EXPECT_EQ(f->getFrameCount(), 4);
    // Both lists begin with the state before any step, so four updates give five entries.
    std::vector<int> seen{f->getFrameIndex()};
    std::vector<bool> over{f->isCheerOver()};
    for (int i = 0; i < 4; ++i) {
        f->updateFrame(10.f);  // far beyond the interval: still one frame per step
        seen.push_back(f->getFrameIndex());
        over.push_back(f->isCheerOver());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
    // The flag turns true only at the wrap from index 3 back to 0, not on reaching index 3, so the
    // last picture gets its own turn before the cheer counts as over.
    EXPECT_EQ(over, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(shows(f, std::string(kBase) + "_cheer_rb_0.png"));
    // A finished cheer does not leave by itself: the figure is still on cheer picture 0 here, and
    // it takes stopCheer to bring idle back.
    f->stopCheer();
    EXPECT_EQ(f->getAnimationType(), SoldierAnimationIdle);
}

// These are the two smallest frame counts. With one frame the cheer wraps from 0 to 0, so its end
// cannot be seen from the index, only from the flag. With none there is nothing to step through or
// to draw.
TEST_F(FigureTest, OneFrameCheerEndsAtTheNextStepAndFramelessAnimationsNeverAdvance) {
    showMap(10, 10);
    writePetArt(fixtures(), kBase, {{"idle_rb", 2}, {"cheer_rb", 1}});
    SoldierSprite* f = figure(kBase, tile(4, 4));
    f->startCheer();
    EXPECT_FALSE(f->isCheerOver());
    // Zero seconds are enough here: the single-frame cheer ends at the first update after its
    // start, whatever time that update brings.
    f->updateFrame(0.f);
    EXPECT_TRUE(f->isCheerOver());

    struct Case {
        int type;
        const char* why;
    } cases[] = {{SoldierAnimationSkill, "no skill frames in the sheet"}, {42, "an action outside the table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Going back to idle and stepping 0.2 s, more than either idle interval, leaves idle
        // picture 1 on the body. Picture 1 matters: had the figure fallen back to the first idle
        // picture instead of keeping the one shown, the last check would catch it.
        f->startAnimation(SoldierAnimationIdle);
        f->updateFrame(0.2f);
        f->startAnimation(c.type);
        EXPECT_EQ(f->getFrameCount(), 0);
        f->updateFrame(1.f);
        // The index is 0 while the body still shows idle picture 1, so index and picture do not
        // agree during an animation without frames. A full second of update time does not move the
        // index either.
        EXPECT_EQ(f->getFrameIndex(), 0);
        EXPECT_TRUE(shows(f, std::string(kBase) + "_idle_rb_1.png")) << "a missing frame keeps the frame shown";
    }
}

// moveToTilePoint answers in three ways: a positive number is the length of the walk in seconds, 0
// means the figure already stands there, and -1 means the tile cannot be walked on. Tile (7, 4) is
// the one marked as water.
TEST_F(FigureTest, TurningAndWalkingToTiles) {
    showMap(10, 10, {{7, 4, 0}});
    writePetArt(fixtures(), kBase, {{"idle_rb", 1}, {"idle_rt", 1}, {"walk_rt", 2}, {"walk_rb", 2}});
    SoldierSprite* f = figure(kBase, tile(4, 6));
    frames().step();

    // Straight up the screen: the same x, a smaller row.
    EXPECT_GT(f->moveToTilePoint(tile(4, 4), 64.f), 0.f);
    EXPECT_EQ(f->getFace(), FaceUp);
    EXPECT_FLOAT_EQ(f->getHolder()->getScaleX(), -1.f) << "vertical moves are mirrored too";
    EXPECT_EQ(f->getAnimationType(), SoldierAnimationWalk);
    // The logical tile changes as soon as the move starts. No frame has run since the call, so the
    // figure is still drawn at (4, 6) while it already counts as being on (4, 4).
    EXPECT_EQ(f->getLeftTopTile(), tile(4, 4));

    // This order replaces the first before any frame has run, so the figure really walks from (4,
    // 6) to (5, 6). That is sideways along one row, which uses the unmirrored down face.
    EXPECT_GT(f->moveToTilePoint(tile(5, 6), 64.f), 0.f);
    EXPECT_EQ(f->getFace(), FaceDown);
    EXPECT_FLOAT_EQ(f->getHolder()->getScaleX(), 1.f);

    EXPECT_FLOAT_EQ(f->moveToTilePoint(tile(7, 4), 64.f), -1.f) << "water";
    EXPECT_EQ(f->getLeftTopTile(), tile(5, 6)) << "an unwalkable target changes nothing";

    // One tile is 64 wide and the speed is 64 per second, so the walk takes about 1 s and 3 s is
    // ample. Arriving at (5, 6) also shows that the refused water target did not stop the walk in
    // progress.
    frames().runFor(3.0);
    EXPECT_EQ(f->getPosition(), MapManager::getInstance()->getTilePosition(tile(5, 6)));
    // A move to the tile already reached gives 0 rather than -1 and also puts the figure back to
    // idle, so a caller must not read 0 as a refusal.
    EXPECT_FLOAT_EQ(f->moveToTilePoint(tile(5, 6), 64.f), 0.f) << "already there";
    EXPECT_EQ(f->getAnimationType(), SoldierAnimationIdle);
    f->setLeftTopTile(tile(3, 3));
    // The draw order follows the tile that was set, with no move needed.
    EXPECT_EQ(f->zOrder(), 33);
}

// The rule checked here is that every step gets a move action of its own, timed from where the
// figure is drawn at that moment. Changing the earlier action in place would alter it for anyone
// still holding it.
TEST_F(FigureTest, EachStepStartsWhereTheFigureStandsAndLeavesAHeldMoveAlone) {
    showMap(10, 10);
    writePetArt(fixtures(), kBase, {{"idle_rb", 1}, {"idle_rt", 1}, {"walk_rt", 2}, {"walk_rb", 2}});
    SoldierSprite* f = figure(kBase, tile(4, 6));
    frames().step();
    MapManager* maps = MapManager::getInstance();
    const auto at = [&](int x, int y) { return maps->getTilePosition(tile(x, y)); };
    // Looks the move up again by its tag at each call, so it gives null once the step has ended
    // and a different pointer after a new step.
    const auto move = [&]() { return dynamic_cast<engine::ActionInterval*>(f->getActionByTag(SoldierSprite::kMoveActionTag)); };

    // A step walked to its end, then one cut short by the next: the next starts where it stopped.
    const float first = f->moveToTilePoint(tile(5, 6), 64.f);
    ASSERT_GT(first, 0.f);
    // The half second on top covers the rounding of the walk to whole frames. Without it the last
    // frame could fall just short of the target.
    frames().runFor(first + 0.5);
    EXPECT_EQ(f->getPosition(), at(5, 6));
    EXPECT_EQ(move(), nullptr) << "an ended step leaves no move running";
    ASSERT_GT(f->moveToTilePoint(tile(5, 4), 64.f), 0.f);
    // A single frame leaves the figure between the two tiles. The two asserts below insist on
    // that, since a stop exactly on a tile could not tell a start from the drawn position apart
    // from a start at a tile.
    frames().step();
    const engine::Vec2 stopped = f->getPosition();
    ASSERT_NE(stopped, at(5, 6));
    ASSERT_NE(stopped, at(5, 4));
    const float cut = f->moveToTilePoint(tile(4, 4), 64.f);
    // The length is the remaining distance divided by the speed of 64, measured from the point
    // where the figure stopped and not from (5, 6) or (5, 4).
    EXPECT_FLOAT_EQ(cut, stopped.distance(at(4, 4)) / 64.f);
    // If the old move were still running beside the new one, both would set the position on every
    // frame and the figure would be pulled towards two targets.
    EXPECT_EQ(f->getNumberOfRunningActions(), 1) << "the cut step is gone";
    frames().step();
    EXPECT_LT(f->getPosition().distance(at(4, 4)), stopped.distance(at(4, 4)));
    // Together with the check above this rules out a jump: after one frame the figure is nearer to
    // the goal, yet it has covered less than the whole way from its stopping point.
    EXPECT_LT(f->getPosition().distance(stopped), stopped.distance(at(4, 4)));

    // Someone still holds the running move when the next step comes: it keeps what it was.
    engine::ActionInterval* held = move();
    ASSERT_NE(held, nullptr);
    // The lookup only lends the action. The extra reference keeps it valid after the figure drops
    // it at the end of the walk, and the release at the end of the test pays it back.
    held->retain();
    const float heldDuration = held->getDuration();
    frames().runFor(cut + 0.5);
    EXPECT_EQ(f->getPosition(), at(4, 4));
    const float last = f->moveToTilePoint(tile(5, 6), 64.f);
    ASSERT_GT(last, 0.f);
    // The two lengths have to differ, or a held move overwritten with the new length would pass
    // the next check unnoticed.
    ASSERT_NE(last, heldDuration);
    EXPECT_FLOAT_EQ(held->getDuration(), heldDuration);
    EXPECT_NE(move(), held);
    frames().runFor(last + 0.5);
    EXPECT_EQ(f->getPosition(), at(5, 6));
    held->release();
}

// The map is moved and scaled while the figure is in it, and the tile chosen for a mini tile must
// agree with the one found through world space. No frame needs to run, because the tile is set
// when the move starts.
TEST_F(FigureTest, AStepToAMiniTileTakesTheTileUnderItWhereverTheMapStands) {
    showMap(10, 10, {{7, 4, 0}});
    writePetArt(fixtures(), kBase, {{"idle_rb", 1}, {"walk_rt", 2}, {"walk_rb", 2}});
    SoldierSprite* f = figure(kBase, tile(4, 6));
    MapManager* maps = MapManager::getInstance();
    // The tile under a mini tile's point as the world sees it, the map being wherever it is.
    const auto tileUnder = [&](const engine::Vec2& mini) {
        // The expected tile takes the long way round: mini tile to map point, map point to world
        // point, world point to tile. Each position or scale set below changes the world point, so
        // the lookup has to undo exactly that change.
        return maps->getTileByLayerPosition(map->convertToWorldSpace(maps->getTileMiniPosition(mini)));
    };
    // Fractional offsets bring out rounding at tile edges, and the last place checks that the
    // scales of parent and child combine: 1.37 * 0.83 is about 1.14.
    const struct {
        const char* why;
        engine::Vec2 position;
        float scale;
        float sceneScale;
    } places[] = {
        {"at the origin", {0.f, 0.f}, 1.f, 1.f},
        {"scrolled by a fraction", {-123.37f, 45.9f}, 1.f, 1.f},
        {"zoomed out and scrolled", {-311.1f, -77.25f}, 0.61f, 1.f},
        {"under a scaled scene", {17.5f, -3.3f}, 1.37f, 0.83f},
    };
    // Mini tiles on the left and right edges of their tiles, odd and even rows, and the water's.
    const engine::Vec2 minis[] = {tile(12, 18), tile(14, 19), tile(15, 20), tile(11, 13), tile(17, 17),
                                  tile(21, 12), tile(23, 14), tile(0, 29), tile(29, 0), tile(9, 9)};
    for (const auto& place : places) {
        SCOPED_TRACE(place.why);
        map->setPosition(place.position);
        map->setScale(place.scale);
        scene->setScale(place.sceneScale);
        for (const engine::Vec2& mini : minis) {
            // A negative answer means the mini tile lies on land that cannot be walked on, as
            // around the water at (7, 4). The figure then keeps its earlier tile, so there is
            // nothing to compare.
            if (f->moveToPoint(mini, 64.f) < 0.f) continue;
            EXPECT_EQ(f->getLeftTopTile(), tileUnder(mini)) << mini.x << "," << mini.y;
        }
    }
    // The map goes back to the origin at full size, so the last check can use plain numbers.
    scene->setScale(1.f);
    map->setScale(1.f);
    map->setPosition({0.f, 0.f});
    // The loop compares two results that both come through the map manager, while this check uses
    // a fixed tile. Three mini tiles span one tile: column 12 lies at 12 * 64 / 3 = 256, and row
    // 18, counted from the last row 29, at (29 - 18) * 16 / 3 = 176/3.
    ASSERT_GT(f->moveToPoint(tile(12, 18), 64.f), 0.f);
    EXPECT_EQ(f->getLeftTopTile(), tile(3, 5)) << "the point (256, 176/3): (256 - 32)/64 = 3.5, 9 - 11/3 = 5.33";
}

TEST_F(FigureTest, SceneFileBoxesPlaceBodyShadowAndTouchBox) {
    showMap(10, 10);
    writePetArt(fixtures(), kBase, {{"idle_rb", 1}});
    SoldierSprite* f = figure(kBase, tile(4, 4));
    const SoldierFrameObj* art = f->getFrameObj();
    // The key is the parent's tag, a hyphen, then the box's own tag, with -1 for a parent without
    // a tag. Two boxes share tag 8080 in this art, and only the parent part keeps them apart.
    EXPECT_EQ(SoldierFrameObj::keyForTag(8080, -1), "-1-8080");
    EXPECT_EQ(art->getPositionForTag(8080, -1), engine::Vec2(-20.f, 0.f));
    EXPECT_EQ(art->getContentSizeForTag(8080, -1), engine::Size(40.f, 60.f));
    EXPECT_EQ(art->getPositionForTag(8080, 7), engine::Vec2(101.f, 101.f)) << "the deeper box sums its ancestors";
    EXPECT_EQ(f->boxHeight(), 60.f) << "only the box under the untagged parent is the reference";

    // Body, shadow and touch box take their places from the scene file in this call, so the checks
    // on them come after it.
    f->resetChirdPosition();
    EXPECT_EQ(f->getBody()->getPosition(), engine::Vec2(3.f, 4.f));
    EXPECT_EQ(f->getShadow()->getPosition(), engine::Vec2(5.f, 6.f));
    EXPECT_FLOAT_EQ(f->getShadow()->getScaleY(), 3.f);
    ASSERT_NE(f->getTouchBox(), nullptr);
    EXPECT_EQ(f->getTouchBox()->getContentSize(), engine::Size(40.f, 60.f));

    struct Case {
        const char* base;
        const char* scene;
        const char* why;
    } cases[] = {
        {"petbreed_12", R"({"sceneFile": 1, "root": {"class": "Node", "children": [
            {"class": "Node", "tag": 8080, "size": [40, 60]}]}})", "the root is not the battle pet node"},
        {"petbreed_13", R"({"sceneFile": 1, "root": {"class": "petNode"}})", "no reference box"},
        {"petbreed_14", "", "no scene file at all"},
    };
    // Each case has its own art base, so nothing registered for one can serve another. All three
    // must end the same way: body and shadow at the origin and no touch box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writePetArt(fixtures(), c.base, {{"idle_rb", 1}}, c.scene);
        SoldierSprite* bare = figure(c.base, tile(4, 4));
        bare->resetChirdPosition();
        EXPECT_EQ(bare->getBody()->getPosition(), engine::Vec2());
        EXPECT_EQ(bare->getShadow()->getPosition(), engine::Vec2());
        EXPECT_EQ(bare->getTouchBox(), nullptr);
    }
}

TEST_F(FigureTest, SpeechWithTheSameTextKeepsItsBubble) {
    showMap(10, 10);
    writePetArt(fixtures(), kBase, {{"idle_rb", 1}});
    SoldierSprite* f = figure(kBase, tile(4, 4));
    f->petSay("");
    EXPECT_EQ(f->getSpeechBubble(), nullptr);
    f->petSay("HELLO");
    engine::Node* first = f->getSpeechBubble();
    ASSERT_NE(first, nullptr);
    // Repeating the text must return the very same node. A caller may therefore ask for the same
    // speech over and over without the bubble being rebuilt each time.
    f->petSay("HELLO");
    EXPECT_EQ(f->getSpeechBubble(), first);
    f->petSay("BYE");
    ASSERT_NE(f->getSpeechBubble(), nullptr);
    EXPECT_NE(f->getSpeechBubble(), first);
    EXPECT_EQ(first->getParent(), nullptr) << "the old bubble is gone";
    // With a delay of 0 the bubble goes within the call itself; no frame is run before the check.
    f->stopPetSay(0.f);
    EXPECT_EQ(f->getSpeechBubble(), nullptr);
}

TEST_F(FigureTest, SharedBreedArtStaysUntilTheLastFigureOfTheBreedGoes) {
    showMap(10, 10);
    writePetArt(fixtures(), kBase, {{"idle_rb", 1}});
    ZQMyPetBreedInfo* a = newPet(1, kBase, 11);
    ZQMyPetBreedInfo* b = newPet(2, kBase, 11);
    SoldierDisplayObject* walkerA = hold(SoldierDisplayObject::create(a));
    SoldierDisplayObject* walkerB = hold(SoldierDisplayObject::create(b));
    std::vector<SoldierDisplayObject*> onIsland{walkerA, walkerB};
    // The hook captures the list by reference, so the later assignment to onIsland changes what it
    // reports without installing it again.
    town::figureTownAccess().walkingPets = [&](BaseLayer*) { return onIsland; };

    SoldierSprite* fa = figure(kBase, tile(3, 3), a);
    SoldierSprite* fb = figure(kBase, tile(5, 5), b);
    SoldierFrameManager* manager = SoldierFrameManager::shareInstance();
    fa->removeFromParentAndCleanup(true);
    frames().step();  // the autorelease pool lets go of the figure
    EXPECT_NE(manager->getSoldierFrameObj(kBase), nullptr) << "another pet of the breed remains";
    // The remaining walker belongs to the very figure that is about to go. The art must still be
    // dropped, so a leaving figure's own pet does not count as another user of the breed.
    onIsland = {walkerB};
    fb->removeFromParentAndCleanup(true);
    frames().step();
    EXPECT_EQ(manager->getSoldierFrameObj(kBase), nullptr);
    a->release();
    b->release();
}

// A frame counts only if its name is registered for the base and the frame cache holds it. The
// test takes away one condition at a time and puts it back, always asking the same art object, so
// an answer remembered too long would show.
TEST_F(FigureTest, FrameCountsFollowTheRegisteredNamesTheFrameCacheAndTheArtBase) {
    writePetArt(fixtures(), kBase, {{"idle_rb", 2}, {"walk_rb", 3}, {"walk_rt", 1}});
    const std::string base = kBase;
    SoldierFrameManager* manager = SoldierFrameManager::shareInstance();
    ResourceManager::getInstance()->addSearchPath("res/pets/" + base);
    ASSERT_TRUE(manager->addPlistForCache("res/pets/" + base + "/" + base, base));
    // The reference is needed because the registry drops this object further down while the test
    // goes on asking it.
    SoldierFrameObj* art = hold(manager->getSoldierFrameObj(base));
    const auto walk = [&] { return art->getCountFrame(SoldierAnimationWalk, FaceDown); };
    ASSERT_EQ(walk(), 3);
    EXPECT_EQ(walk(), 3) << "asked again";
    EXPECT_EQ(art->getCountFrame(SoldierAnimationWalk, FaceUp), 1) << "each direction counts its own frames";

    // A frame leaves the frame cache, then comes back.
    auto* cache = engine::SpriteFrameCache::getInstance();
    const std::string last = base + "_walk_rb_2.png";
    // Held because the cache is about to let go of the frame, and the same frame is put back
    // afterwards.
    engine::SpriteFrame* frame = hold(cache->getSpriteFrameByName(last));
    cache->removeSpriteFrameByName(last);
    // Pictures 0 and 1 are left, so the count is 2.
    EXPECT_EQ(walk(), 2);
    cache->addSpriteFrame(frame, last);
    EXPECT_EQ(walk(), 3);

    // The frames stay in the cache, but the registry forgets the base's names.
    manager->removeSoldierFrameObj(base);
    EXPECT_EQ(walk(), 0);
    // The art object from before the removal counts again after the new registration, so it finds
    // the names by its base and keeps no list of its own.
    ASSERT_TRUE(manager->addPlistForCache("res/pets/" + base + "/" + base, base));
    EXPECT_EQ(walk(), 3);

    // Another base: its names, not the first one's.
    art->setRsbase("petbreed_unknown");
    EXPECT_EQ(walk(), 0);
}

TEST_F(FigureTest, RegisteredNamesAreThoseOfTheSheetsAsLoadedAtRegistration) {
    const std::string base = kBase;
    const std::string sheet = "res/pets/" + base + "/" + base;
    writePetArt(fixtures(), kBase, {{"walk_rb", 3}});
    // A second piece of the same base, named after the first in the list.
    fixtures().sheet("res/pets/extra.plist", {{base + "_walk_rt_0.png", 8, 8}, {base + "_walk_rt_1.png", 8, 8}},
                     engine::Size(16, 8));
    SoldierFrameManager* manager = SoldierFrameManager::shareInstance();
    ResourceManager::getInstance()->addSearchPath("res/pets/" + base);
    auto* cache = engine::SpriteFrameCache::getInstance();
    // Loaded by another owner first: the registry still learns the sheet's names.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet + ".plist"));
    // The first argument is a comma-separated list of sheets without their extension; all of them
    // add names to the one base.
    ASSERT_TRUE(manager->addPlistForCache(sheet + ",res/pets/extra", base));
    SoldierFrameObj* art = hold(manager->getSoldierFrameObj(base));
    EXPECT_EQ(art->getCountFrame(SoldierAnimationWalk, FaceDown), 3);
    EXPECT_EQ(art->getCountFrame(SoldierAnimationWalk, FaceUp), 2) << "the second piece's names count too";

    // The art is let go (its sheets with it) and the sheet is redrawn with more frames: the
    // next registration lists the new sheet, not the names it had before.
    frames().step();  // the pool lets go of the new frames: nothing but the cache holds the sheet
    manager->clearAllCache();
    // The test still holds the old art object, yet the sheet is gone, so holding the art does not
    // keep its sheet loaded. Without this the file rewritten below might never be read.
    ASSERT_FALSE(cache->isSpriteFramesWithFileLoaded(sheet + ".plist"));
    writePetArt(fixtures(), kBase, {{"walk_rb", 5}});
    ASSERT_TRUE(manager->addPlistForCache(sheet, base));
    SoldierFrameObj* again = hold(manager->getSoldierFrameObj(base));
    EXPECT_EQ(again->getCountFrame(SoldierAnimationWalk, FaceDown), 5);
    EXPECT_EQ(again->getCountFrame(SoldierAnimationWalk, FaceUp), 0) << "only the listed piece this time";

    // A piece that is no sheet adds no names and does not stop the others.
    manager->clearAllCache();
    fixtures().file("res/pets/broken.plist", "not a property list");
    // The broken piece comes first, so the good sheet is reached only if the failure does not end
    // the loop over the list.
    ASSERT_TRUE(manager->addPlistForCache("res/pets/broken," + sheet, base));
    EXPECT_EQ(hold(manager->getSoldierFrameObj(base))->getCountFrame(SoldierAnimationWalk, FaceDown), 5);
}

TEST_F(FigureTest, FacePicturesFollowTheFrameCacheAndTheArtBase) {
    writePetArt(fixtures(), kBase, {{"walk_rb", 2}, {"walk_rt", 1}});
    const std::string base = kBase;
    SoldierFrameManager* manager = SoldierFrameManager::shareInstance();
    ResourceManager::getInstance()->addSearchPath("res/pets/" + base);
    ASSERT_TRUE(manager->addPlistForCache("res/pets/" + base + "/" + base, base));
    SoldierFrameObj* art = hold(manager->getSoldierFrameObj(base));
    auto* cache = engine::SpriteFrameCache::getInstance();
    const auto byName = [&](const std::string& name) { return cache->getSpriteFrameByName(base + "_" + name); };
    const auto picture = [&](int face, int index) { return art->getFaceFrame(SoldierAnimationWalk, face, index); };

    struct Case {
        int face;
        int index;
        const char* name;  // null: the sheet has no such picture
    };
    // Besides the three pictures that exist, the cases ask for one index past the end, a direction
    // with no pictures in the sheet and a negative index. All three must give null.
    for (const Case& c : {Case{FaceDown, 0, "walk_rb_0.png"}, Case{FaceDown, 1, "walk_rb_1.png"},
                          Case{FaceUp, 0, "walk_rt_0.png"}, Case{FaceDown, 2, nullptr}, Case{FaceSelect, 0, nullptr},
                          Case{FaceDown, -1, nullptr}}) {
        for (int ask = 0; ask < 2; ++ask) {  // the second answer is the kept one
            SCOPED_TRACE(std::to_string(c.face) + "/" + std::to_string(c.index) + " ask " + std::to_string(ask));
            if (c.name) {
                // Makes sure the picture exists in the cache, since otherwise two nulls would
                // compare as equal.
                ASSERT_NE(byName(c.name), nullptr);
                EXPECT_EQ(picture(c.face, c.index), byName(c.name));
            } else {
                EXPECT_EQ(picture(c.face, c.index), nullptr);
            }
        }
    }

    // Another frame under a kept name, then the name gone, then a picture added where none was.
    const std::string first = base + "_walk_rb_0.png";
    engine::SpriteFrame* other = hold(byName("walk_rt_0.png"));
    // Adding a frame under a name already in use replaces the old one, so the answer kept from the
    // loop above is now out of date.
    cache->addSpriteFrame(other, first);
    EXPECT_EQ(picture(FaceDown, 0), other);
    cache->removeSpriteFrameByName(first);
    EXPECT_EQ(picture(FaceDown, 0), nullptr);
    // Index 2 was asked twice above and gave null both times. That kept null must not outlive the
    // arrival of a picture under the name.
    cache->addSpriteFrame(other, base + "_walk_rb_2.png");
    EXPECT_EQ(picture(FaceDown, 2), other);

    // Another base: its pictures, not the kept ones of the first.
    art->setRsbase("petbreed_unknown");
    // Indices 1 and 2 are the ones that had pictures under the old base. Index 0 already gave null
    // before the change, so it would prove nothing here.
    EXPECT_EQ(picture(FaceDown, 1), nullptr);
    EXPECT_EQ(picture(FaceDown, 2), nullptr);
}

TEST_F(FigureTest, SplitStringKeepsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,b", {"a", "b"}}, {"a", {"a"}}, {"", {""}}, {",a,,", {"", "a", "", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        // The number of pieces is one more than the number of separators: ",a,," has three commas
        // and gives four pieces, empty ones at both ends included.
        SoldierFrameManager::splitString(c.text, ",", out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

TEST_F(FigureTest, AnimationNamesByActionAndDirection) {
    struct Case {
        int type, face;
        const char* name;
    } cases[] = {{1, 0, "idle_rb"}, {5, 2, "walk_rt"}, {4, 8, "select_b"}, {8, 7, "unique_rb"}, {3, 4, "cheer_rt"},
                 {0, 0, "_rb"}, {1, 9, "idle_"}};
    // Several directions share one suffix: 0 and 7 both give "rb", 2 and 4 both give "rt". An
    // unknown action or direction leaves its own part empty and keeps the other, as in "_rb" and
    // "idle_".
    for (const Case& c : cases) EXPECT_EQ(SoldierFrameObj::soliderAnimationName(c.type, c.face), c.name);
}

}  // namespace
}  // namespace town_test
