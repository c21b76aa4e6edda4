// Scene-file reading: a full fixture played through its timelines, build order, properties, sub-files and bad files.
#include "engine/base/AutoreleasePool.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::test {
namespace {

// Two children bind their members to different places: the sprite goes to the root's "sprite", the
// label to the owner's "count". "idle" names itself as next and so loops, while "open" has no next
// and stops. The events of "open" stand out of time order, with "fire1" at 0.8 s, the very end of
// the sequence, so both the sorting and an event on the last frame are put to the test.
constexpr const char* kPetScene = R"({ "sceneFile": 1,
  "root": { "class": "petNode", "size": [120, 140],
    "custom": { "mytest": 3, "speed": 1.5, "shiny": true, "kind": "egg" },
    "children": [
      { "class": "Sprite", "name": "body", "tag": 8080, "position": [60, 70],
        "frame": { "sheet": "res/pets/pet3.plist", "name": "pet3_idle_0.png" },
        "member": { "name": "sprite", "assign": "root" } },
      { "class": "LabelBMFont", "tag": 8888, "font": "res/fonts/normal.fnt", "text": "12",
        "member": { "name": "count", "assign": "owner" } } ] },
  "sequences": [
    { "name": "idle", "duration": 1.2, "next": "idle" },
    { "name": "open", "duration": 0.8,
      "events": [ { "time": 0.8, "name": "fire1", "target": "owner" }, { "time": 0.3, "name": "playParticle" } ] } ],
  "autoPlay": "idle" })";

class SceneReaderTest : public SceneFileTest {
protected:
    // The base class goes first, since it sets up the engine environment and the running scene.
    // The sheets and the font are then put in place for the tests to name; a sheet still has to be
    // loaded, either by a frame that names it or by a direct call on the frame cache.
    void SetUp() override {
        SceneFileTest::SetUp();
        fixtures().sheet("res/pets/pet3.plist", {{"pet3_idle_0.png", 50, 60}, {"pet3_idle_1.png", 50, 60}}, Size(128, 64));
        fixtures().sheet("res/ui/ui.plist", {{"panel.png", 30, 20}}, Size(64, 64));
        fixtures().fnt("res/fonts/normal.fnt", 20, 10);
    }

    /** Steps frames 1..n, calling `each(frame)` after each. */
    template <class Fn>
    void stepFrames(int n, Fn each) {
        for (int f = 1; f <= n; ++f) {
            // Set before the step, so that a callback fired during the step records the number of
            // the frame it fires in. Counting starts at 1 again on each call, which makes recorded
            // frames relative to the latest stepFrames call.
            frame = f;
            frames().step();
            each(f);
        }
    }

    // The animation callbacks read this through the fixture to note when they fired; stepFrames is
    // what moves it.
    int frame = 0;
};

// Plain nodes and nodes of a class that listens for its load, mixed and read again: each
// listening node is told once per read, whatever class was built before it.
TEST_F(SceneReaderTest, EveryNodeOfAListeningClassIsToldItLoadedOnEachRead) {
    fixtures().scene("res/all/ccbi/mixed.ccbi", R"({ "sceneFile": 1,
      "root": { "class": "Node", "children": [
        { "class": "petNode", "children": [ { "class": "Node" } ] },
        { "class": "Sprite" },
        { "class": "petNode" } ] } })");
    // The second pass reads a file the reader has already read once, so the hook has to work both
    // on a first read and on a repeated one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Node* root = read("res/all/ccbi/mixed.ccbi");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildrenCount(), 3);
        // Indices 0 and 2 are the petNodes; the plain Sprite at index 1 stands between them, so
        // the second listening node is built right after one that does not listen.
        for (int i : {0, 2}) {
            auto* pet = dynamic_cast<PetNode*>(root->getChildren().at(i));
            ASSERT_NE(pet, nullptr);
            EXPECT_EQ(pet->loadedWith, pet);
            // The first petNode has one child and must see it already attached when its hook runs.
            // The second has none and must report 0, which differs from the -1 that
            // childrenWhenLoaded holds until the hook is called.
            EXPECT_EQ(pet->childrenWhenLoaded, i == 0 ? 1 : 0);
        }
    }
}

// Follows one file from reading to playing: first what the read hands over, then the manager's
// view of the sequences, then the frames at which things happen. At 1/30 s a frame, 0.3 s falls on
// frame 9, 0.8 s on frame 24 and 1.2 s on frame 36.
TEST_F(SceneReaderTest, PetFixtureBindsMembersAndPlaysSequencesAtTheFramesTheirDurationsSay) {
    fixtures().scene("res/all/ccbi/pet.ccbi", kPetScene);
    auto* root = dynamic_cast<PetNode*>(read("res/all/ccbi/pet.ccbi", owner));
    ASSERT_NE(root, nullptr);

    // Members, custom properties (in file order, with their kinds) and the loaded hook.
    ASSERT_EQ(root->getChildrenCount(), 2);
    auto* body = dynamic_cast<Sprite*>(root->getChildByName("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(root->sprite, body);
    // One entry is enough here because "body" is assigned to the root, which takes it itself;
    // SceneOwner also turns down any target other than itself.
    ASSERT_EQ(owner->members.size(), 1u);
    EXPECT_EQ(owner->members[0].first, "count");
    EXPECT_EQ(owner->members[0].second, root->getChildByTag(8888));
    ASSERT_EQ(root->custom.size(), 4u);
    EXPECT_EQ(root->custom[0], (std::pair<std::string, Value>("mytest", Value(3))));
    EXPECT_EQ(root->custom[1], (std::pair<std::string, Value>("speed", Value(1.5f))));
    EXPECT_EQ(root->custom[2], (std::pair<std::string, Value>("shiny", Value(true))));
    EXPECT_EQ(root->custom[3], (std::pair<std::string, Value>("kind", Value("egg"))));
    EXPECT_EQ(root->loadedWith, root);
    // Both children were attached before the root's own hook ran, so onNodeLoaded may rely on a
    // complete subtree.
    EXPECT_EQ(root->childrenWhenLoaded, 2);
    // "playParticle" has no target, so the owner is not asked to resolve it; "fire1" is targeted
    // at the owner and is looked up during the read, long before it fires.
    EXPECT_EQ(owner->resolved, std::vector<std::string>{"fire1"});
    EXPECT_EQ(reader->getLoadedSpriteSheets(), std::set<std::string>{"res/pets/pet3.plist"});

    // The manager travels with the tree as the root's user object, so it can be found again from
    // the node alone. The reader's getter gives the same object after this read.
    auto* manager = dynamic_cast<AnimationManager*>(root->getUserObject());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, reader->getAnimationManager());
    EXPECT_EQ(manager->getRootNode(), root);
    EXPECT_EQ(manager->getSequenceNames(), (std::vector<std::string>{"idle", "open"}));
    // Ids follow the order in the file, so "idle" is 0 and "open" is 1. A name that is not in the
    // file gives -1.
    EXPECT_EQ(manager->getSequenceId("open"), 1);
    EXPECT_EQ(manager->getSequenceId("open_small"), -1);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("idle"), 1.2f);
    // The autoPlay sequence counts as running as soon as the read returns, even though its time
    // does not advance until the root is on stage.
    EXPECT_EQ(manager->getRunningSequenceName(), "idle");

    std::vector<std::pair<std::string, int>> completed;
    std::vector<std::pair<std::string, int>> events;
    // Both callbacks capture locals of this test by reference, so they are meant for frames
    // stepped while the test body is running.
    manager->setAnimationCompletedCallback([&](Node* r, const std::string& name) {
        EXPECT_EQ(r, root);
        completed.emplace_back(name, frame);
    });
    manager->setFrameEventCallback([&](Node* r, const std::string& name) {
        EXPECT_EQ(r, root);
        events.emplace_back(name, frame);
    });

    // Off stage the auto-played sequence waits; on stage 1.2 s at 1/30 s ends at frame 36 and
    // `next` starts it again without carrying time over.
    root->retain();
    // The root has no parent yet, so the retain above is what keeps it alive across these frames.
    stepFrames(5, [](int) {});
    EXPECT_TRUE(completed.empty());
    scene->addChild(root);
    // The extra reference is given back after addChild, not before, so the root is held at every
    // moment of the handover.
    root->release();
    stepFrames(72, [](int) {});
    // The frame count began again at 1 after the five frames off stage. Had those five counted as
    // playing time, the first end would have come at frame 31 instead of 36. The second end at 72
    // shows a full 36 frames for the repeat.
    EXPECT_EQ(completed, (std::vector<std::pair<std::string, int>>{{"idle", 36}, {"idle", 72}}));
    EXPECT_EQ(manager->getRunningSequenceName(), "idle");

    // A new run replaces "idle" without telling its completion; events come in time order.
    completed.clear();
    manager->runAnimationsForSequenceNamed("open");
    // Six frames more than the 24 that "open" needs, which leaves room for a stray event, a second
    // completion or a return to "idle" to show up in the lists.
    stepFrames(30, [](int) {});
    // "fire1" reaches the frame event callback as well as the owner's resolved callback, checked
    // next. Its time equals the duration, so it must still fire in the frame in which the sequence
    // ends.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"playParticle", 9}, {"fire1", 24}}));
    EXPECT_EQ(owner->fired, std::vector<Node*>{root});
    EXPECT_EQ(completed, (std::vector<std::pair<std::string, int>>{{"open", 24}}));
    // "open" has no next, so nothing runs afterwards and the running name is empty, while the last
    // completed name stays available.
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "open");
}

TEST_F(SceneReaderTest, BuildsDepthFirstParentsBeforeChildrenAndEachReadIsNew) {
    fixtures().scene("res/all/ccbi/tree.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "name": "r",
      "children": [ { "class": "petNode", "name": "a", "children": [ { "class": "Node", "name": "a1" } ] },
                    { "class": "Node", "name": "b", "z": -1 }, { "class": "Node", "name": "c" } ] } })");
    Node* first = read("res/all/ccbi/tree.ccbi");
    ASSERT_NE(first, nullptr);
    const auto& kids = first->getChildren();
    ASSERT_EQ(kids.size(), 3);
    // Array order is arrival order; z sorts on top of it.
    EXPECT_EQ(kids.at(0)->getName(), "a");
    // "b" has z -1 yet is still second: the list keeps the file's order here, as reading by itself
    // does not sort it by z.
    EXPECT_EQ(kids.at(1)->getName(), "b");
    EXPECT_EQ(kids.at(1)->getLocalZOrder(), -1);
    EXPECT_LT(kids.at(0)->getOrderOfArrival(), kids.at(2)->getOrderOfArrival());
    auto* a = dynamic_cast<PetNode*>(kids.at(0));
    ASSERT_NE(a, nullptr);
    // "a1" was already under "a" when the hook of "a" ran, so a node's children are finished
    // before the node is told it has loaded.
    EXPECT_EQ(a->childrenWhenLoaded, 1);
    EXPECT_EQ(a->getChildByName("a1")->getParent(), a);
    // A file without sequences gets no manager at all, neither from the reader nor on the root, so
    // callers have to expect null here.
    EXPECT_EQ(reader->getAnimationManager(), nullptr);
    EXPECT_EQ(first->getUserObject(), nullptr);

    Node* second = read("res/all/ccbi/tree.ccbi");
    ASSERT_NE(second, nullptr);
    // Comparing pointers proves something only while the first tree is still alive, since a freed
    // node's address could be handed out again. No frame is stepped between the two reads.
    EXPECT_NE(second, first);
    EXPECT_NE(second->getChildByName("a"), a);
}

TEST_F(SceneReaderTest, AppliesBaseThenClassProperties) {
    // The frames in this file name no sheet, so "panel.png" can be found only if its sheet is in
    // the cache before the read.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui.plist");
    // Plain ASCII, and with an escape and a byte beyond ASCII, which a second JSON reader takes.
    for (const std::string id : {"for the author", "for the \\u00e9 author \xc3\xa9"}) {
        SCOPED_TRACE(id);
        // The length of the id keeps the two files apart: 14 bytes give props14.ccbi and 24 bytes
        // give props24.ccbi. No check below looks at the id itself; it is there to vary the bytes
        // of the file, and both variants must give the same tree.
        const std::string file = "res/all/ccbi/props" + std::to_string(id.size()) + ".ccbi";
        fixtures().scene(file, R"({ "sceneFile": 1, "root": { "class": "Layer", "anchor": [0, 0],
          "ignoreAnchor": false, "size": [300, 200], "children": [
            { "class": "Node", "position": [1.5, -2], "scale": [2, -1], "rotation": 90, "visible": false,
              "color": [10, 20, 30], "opacity": 128, "cascadeOpacity": true, "cascadeColor": true, "tag": 7, "z": 3,
              "id": ")" + id + R"(" },
            { "class": "Sprite", "size": [5, 5], "scale": 0.5, "frame": { "name": "panel.png" } },
            { "class": "Scale9Sprite", "size": [200, 50], "insets": [4, 4, 22, 12], "frame": { "name": "panel.png" } },
            { "class": "Scale9Sprite", "frame": { "name": "panel.png" } },
            { "class": "LayerColor", "color4": [255, 0, 0, 100], "size": [10, 20] },
            { "class": "LabelBMFont", "font": "res/fonts/normal.fnt", "text": "abc", "maxLineWidth": 25, "hAlign": "center" },
            { "class": "LabelTTF", "text": "hi", "fontName": "Arial", "fontSize": 20, "dimensions": [100, 30],
              "hAlign": "right", "vAlign": "bottom" },
            { "class": "LabelTTF", "text": "x" } ] } })");
        Node* root = read(file);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
        EXPECT_FALSE(root->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(root->getContentSize(), Size(300, 200));
        const auto& kids = root->getChildren();
        ASSERT_EQ(kids.size(), 8);

        // Looked up by tag because its z of 3 may move it away from the first place in the child
        // list.
        Node* plain = root->getChildByTag(7);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->getPosition(), Vec2(1.5f, -2.f));
        EXPECT_FLOAT_EQ(plain->getScaleX(), 2.f);
        EXPECT_FLOAT_EQ(plain->getScaleY(), -1.f);
        EXPECT_FLOAT_EQ(plain->getRotation(), 90.f);
        EXPECT_FALSE(plain->isVisible());
        EXPECT_EQ(plain->getColor(), Color3B(10, 20, 30));
        EXPECT_EQ(plain->getOpacity(), 128);
        EXPECT_TRUE(plain->isCascadeOpacityEnabled());
        EXPECT_TRUE(plain->isCascadeColorEnabled());
        EXPECT_EQ(plain->getLocalZOrder(), 3);

        // The sprite's frame comes after the base size, so the frame's size wins.
        std::vector<Node*> byArrival;
        // Sorting a copy by arrival brings back the order of the file whatever z has done to the
        // list: index 0 is the plain node with z 3, and indices 1 to 7 are the nodes that follow
        // it in the text.
        for (Node* k : kids) byArrival.push_back(k);
        std::sort(byArrival.begin(), byArrival.end(),
                  [](Node* x, Node* y) { return x->getOrderOfArrival() < y->getOrderOfArrival(); });
        auto* sprite = dynamic_cast<Sprite*>(byArrival[1]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
        // Scale is written here as a single number, which sets both axes; the plain node above
        // gives a pair, one value for each axis.
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
        // A nine-slice sprite keeps a given size as its preferred size, else the frame's.
        auto* nine = dynamic_cast<Scale9Sprite*>(byArrival[2]);
        ASSERT_NE(nine, nullptr);
        EXPECT_EQ(nine->getContentSize(), Size(200, 50));
        // The insets are a rectangle of x, y, width and height, not four margins. In the 30 by 20
        // frame, 4, 4, 22, 12 leaves a border of 4 on every side: 30 - 4 - 22 = 4 and 20 - 4 - 12
        // = 4.
        EXPECT_EQ(nine->getCapInsets(), Rect(4, 4, 22, 12));
        auto* nineDefault = dynamic_cast<Scale9Sprite*>(byArrival[3]);
        ASSERT_NE(nineDefault, nullptr);
        EXPECT_EQ(nineDefault->getContentSize(), Size(30, 20));
        // Without insets the stretchable part is a single unit at half the frame's size: 30 / 2 =
        // 15 and 20 / 2 = 10.
        EXPECT_EQ(nineDefault->getCapInsets(), Rect(15, 10, 1, 1));
        auto* colour = dynamic_cast<LayerColor*>(byArrival[4]);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->getColor(), Color3B(255, 0, 0));
        // The fourth number of color4 ends up as the node's opacity, while the first three make
        // its colour.
        EXPECT_EQ(colour->getOpacity(), 100);
        EXPECT_EQ(colour->getContentSize(), Size(10, 20));
        auto* bm = dynamic_cast<Label*>(byArrival[5]);
        ASSERT_NE(bm, nullptr);
        EXPECT_EQ(bm->getLabelType(), Label::Type::BMFONT);
        EXPECT_EQ(bm->getString(), "abc");
        EXPECT_EQ(bm->getStringNumLines(), 2);  // 10 per glyph, wrapped at 25
        EXPECT_EQ(bm->getHorizontalAlignment(), TextHAlignment::CENTER);
        auto* ttf = dynamic_cast<Label*>(byArrival[6]);
        ASSERT_NE(ttf, nullptr);
        // "LabelTTF" in a file becomes a Label of the system font type, so it is checked through
        // the system font getters.
        EXPECT_EQ(ttf->getLabelType(), Label::Type::SYSTEM);
        EXPECT_EQ(ttf->getSystemFontName(), "Arial");
        EXPECT_FLOAT_EQ(ttf->getSystemFontSize(), 20.f);
        EXPECT_EQ(ttf->getContentSize(), Size(100, 30));
        EXPECT_EQ(ttf->getHorizontalAlignment(), TextHAlignment::RIGHT);
        EXPECT_EQ(ttf->getVerticalAlignment(), TextVAlignment::BOTTOM);
        auto* ttfDefault = dynamic_cast<Label*>(byArrival[7]);
        ASSERT_NE(ttfDefault, nullptr);
        // A label that gives neither font name nor size falls back to these defaults; code that
        // changes them changes how such files look.
        EXPECT_EQ(ttfDefault->getSystemFontName(), "sans");
        EXPECT_FLOAT_EQ(ttfDefault->getSystemFontSize(), 12.f);
    }
}

TEST_F(SceneReaderTest, NumbersWithExponentsReadAsWrittenZeroWithAHugeExponentIncluded) {
    struct Case {
        const char* scale;
        const char* rotation;
        float wantScale, wantRotation;
    };
    // A zero with an exponent such as 39 is the delicate case: 10 to the 39th does not fit in a
    // float, so working out the power first and multiplying by zero would not give 0. At -400 the
    // power is too small even for a double. The other cases check plain arithmetic, 1.5e1 being 15
    // and 25e-1 being 2.5.
    for (const Case& c : {Case{"0e39", "-0.0E-400", 0.f, 0.f}, Case{"1.5e1", "25e-1", 15.f, 2.5f},
                          Case{"0.000e+30", "-0e-23", 0.f, 0.f}, Case{"1E0", "9e0", 1.f, 9.f}}) {
        SCOPED_TRACE(std::string(c.scale) + " " + c.rotation);
        // The scale text goes into the file name, so each case reads a file of its own and cannot
        // be answered by what an earlier case left behind.
        const std::string file = "res/all/ccbi/exp" + std::string(c.scale) + ".ccbi";
        fixtures().scene(file, std::string(R"({ "sceneFile": 1, "root": { "class": "Node", "scale": )") + c.scale +
                                   R"(, "rotation": )" + c.rotation + " } }");
        Node* root = read(file);
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getScaleX(), c.wantScale);
        EXPECT_FLOAT_EQ(root->getRotation(), c.wantRotation);
    }
}

TEST_F(SceneReaderTest, MissingFrameLeavesThatSpriteBareLogsAndLoadsTheRest) {
    // Three different situations: a sheet that exists but lacks the frame, a sheet and frame that
    // are both there, and a sheet that does not exist. None of them may fail the read as a whole.
    fixtures().scene("res/all/ccbi/frames.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [
        { "class": "Sprite", "name": "gone", "frame": { "sheet": "res/pets/pet3.plist", "name": "pet3_walk_9.png" } },
        { "class": "Sprite", "name": "here", "frame": { "sheet": "res/ui/ui.plist", "name": "panel.png" } },
        { "class": "Sprite", "name": "loose", "frame": { "sheet": "res/none/missing.plist", "name": "x.png" } } ] } })");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui.plist");  // already loaded still counts
    // Cleared just before the read, so the counts below cover the lines of this read alone.
    logs().clear();
    Node* root = read("res/all/ccbi/frames.ccbi");
    ASSERT_NE(root, nullptr);
    auto* gone = dynamic_cast<Sprite*>(root->getChildByName("gone"));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getTexture(), nullptr);
    EXPECT_EQ(gone->getContentSize(), Size::ZERO);
    EXPECT_EQ(logs().count("pet3_walk_9.png"), 1);
    // The line names the file and the path of the node within it; "gone" is the first child, hence
    // root.children[0].
    EXPECT_TRUE(logs().contains("res/all/ccbi/frames.ccbi: root.children[0]"));
    auto* here = dynamic_cast<Sprite*>(root->getChildByName("here"));
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->getContentSize(), Size(30, 20));
    ASSERT_NE(root->getChildByName("loose"), nullptr);
    // The set names the sheets frames asked for that are loaded, as the file names them.
    EXPECT_EQ(reader->getLoadedSpriteSheets(), (std::set<std::string>{"res/pets/pet3.plist", "res/ui/ui.plist"}));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/pets/pet3.plist"));
}

TEST_F(SceneReaderTest, SubFileTakesTheNodesPlaceWithItsBasePropertiesAndKeepsItsOwnManager) {
    // The sub-file brings its own position, scale, sequence and autoPlay, so the checks can tell
    // what the outer node overrides from what is kept.
    fixtures().scene("res/all/ccbi/arrow.ccbi", R"({ "sceneFile": 1,
      "root": { "class": "Sprite", "name": "arrow", "position": [5, 5], "scale": 3,
                "frame": { "sheet": "res/ui/ui.plist", "name": "panel.png" },
                "children": [ { "class": "Node", "name": "tip", "member": { "name": "tip", "assign": "owner" } } ] },
      "sequences": [ { "name": "bounce", "duration": 0.5, "next": "bounce" } ], "autoPlay": "bounce" })");
    fixtures().scene("res/all/ccbi/outer.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [
        { "class": "SceneFile", "file": "res/all/ccbi/arrow.ccbi", "position": [0, 10], "tag": 3,
          "member": { "name": "arrow", "assign": "owner" } } ] },
      "sequences": [ { "name": "show", "duration": 1 } ] })");
    Node* root = read("res/all/ccbi/outer.ccbi", owner);
    ASSERT_NE(root, nullptr);
    // Tag 3 is written in the outer file only, so finding the sub-file's root by it shows that the
    // outer node's properties landed on that root, with no wrapper node between.
    auto* arrow = dynamic_cast<Sprite*>(root->getChildByTag(3));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getName(), "arrow");
    EXPECT_EQ(arrow->getPosition(), Vec2(0, 10));  // the node's own position on top
    EXPECT_FLOAT_EQ(arrow->getScale(), 3.f);       // the sub-file's where the node says nothing
    auto* inner = dynamic_cast<AnimationManager*>(arrow->getUserObject());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getRunningSequenceName(), "bounce");
    EXPECT_EQ(inner->getRootNode(), arrow);
    ASSERT_NE(reader->getAnimationManager(), nullptr);
    // Each manager belongs to its own file's root. The reader gives out the outer one, and the
    // sub-file's can be reached only through the node.
    EXPECT_NE(reader->getAnimationManager(), inner);
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), root);
    // The owner passed for the outer file also serves the sub-file. "tip" comes first because the
    // sub-file is finished before the outer node that stands for it is handed over.
    ASSERT_EQ(owner->members.size(), 2u);
    EXPECT_EQ(owner->members[0], (std::pair<std::string, Node*>("tip", arrow->getChildByName("tip"))));
    EXPECT_EQ(owner->members[1], (std::pair<std::string, Node*>("arrow", arrow)));
    EXPECT_EQ(reader->getLoadedSpriteSheets(), std::set<std::string>{"res/ui/ui.plist"});
}

// Stands in for the assigner and the load listener given to a reader at construction. It notes
// each offer before answering, so refused members are recorded too.
class RecordingAssigner : public SceneMemberAssigner, public SceneNodeLoadedListener {
public:
    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        offers.push_back({target, name, node});
        return name != "nobody";
    }
    void onNodeLoaded(Node* node) override { loaded.push_back(node); }
    struct Offer {
        Ref* target;
        std::string name;
        Node* node;
    };
    std::vector<Offer> offers;
    std::vector<Node*> loaded;
};

TEST_F(SceneReaderTest, MembersNobodyTakesAndRefusedCustomPropertiesOnlyLog) {
    RecordingAssigner fallback;
    // The fallback is passed twice, once for members and once for load notices, with null between
    // them. It is declared first and so outlives the reader, which is destroyed before it.
    SceneReader own(NodeLoaderLibrary::getInstance(), &fallback, nullptr, &fallback);
    fixtures().scene("res/all/ccbi/members.ccbi", R"({ "sceneFile": 1, "root": { "class": "petNode",
      "custom": { "refused": 1 }, "children": [
        { "class": "Node", "name": "plain", "member": { "name": "sprite", "assign": "root" } },
        { "class": "Node", "name": "o", "member": { "name": "forOwner", "assign": "owner" } },
        { "class": "Node", "name": "n", "member": { "name": "nobody", "assign": "owner" } } ] } })");
    Ref* bare = Node::create();  // an owner without the interface is fine
    auto* root = dynamic_cast<PetNode*>(own.readNodeGraphFromFile("res/all/ccbi/members.ccbi", bare));
    ASSERT_NE(root, nullptr);
    // The root took its member, so the reader's assigner saw only the other two.
    EXPECT_EQ(root->sprite, root->getChildByName("plain"));
    ASSERT_EQ(fallback.offers.size(), 2u);
    // The fallback is offered the member with the original owner as target, not itself, so it can
    // tell for whom the member was meant.
    EXPECT_EQ(fallback.offers[0].target, bare);
    EXPECT_EQ(fallback.offers[0].name, "forOwner");
    EXPECT_EQ(fallback.offers[1].name, "nobody");
    EXPECT_EQ(logs().count("member \"nobody\" (owner) was taken by nobody"), 1);
    // PetNode answers false for "refused". The read goes on and the refusal shows up as one log
    // line, with nothing added to custom.
    EXPECT_EQ(logs().count("custom property \"refused\" was refused"), 1);
    EXPECT_TRUE(root->custom.empty());
    // The three children are plain Nodes and are not reported; the petNode root is.
    EXPECT_EQ(fallback.loaded, std::vector<Node*>{root});
    EXPECT_EQ(own.getFileName(), "res/all/ccbi/members.ccbi");
}

struct BadScene {
    // Becomes the name of the generated test, so it has to be unique in the table and made of
    // letters and digits, as GoogleTest requires of such names.
    const char* label;
    const char* text;     // null: no file at all
    const char* path;     // the node path the log line must name
    const char* reason;   // a fragment of the log line
};

// Nesting far beyond what either JSON reader goes into.
const char* deeplyNested() {
    // Static because the table stores a bare pointer that is read when the test runs, long after
    // this function has returned. Every bracket opened is closed again, so the text is well formed
    // and depth is the one reason to reject it.
    static const std::string text = R"({ "sceneFile": 1, "root": { "class": "petNode", "custom": { "a": )" +
                                     std::string(100000, '[') + std::string(100000, ']') + " } } }";
    return text.c_str();
}

// Built on SceneFileTest and not SceneReaderTest, so no sheets or fonts are prepared; the failing
// files must be turned down without them.
class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, GivesANullRootAndOneLineNamingTheFileAndNodePath) {
    const BadScene& c = GetParam();
    // These two helper files are written for every case, though just the sub-file cases refer to
    // them. One includes itself, the other has an unknown key at its root.
    fixtures().scene("res/all/ccbi/self.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [
        { "class": "SceneFile", "file": "res/all/ccbi/self.ccbi" } ] } })");
    fixtures().scene("res/all/ccbi/broken_sub.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "colour": 1 } })");
    const std::string file = "res/all/ccbi/bad.ccbi";
    if (c.text) fixtures().scene(file, c.text);
    logs().clear();
    EXPECT_EQ(read(file, owner), nullptr);
    EXPECT_TRUE(owner->members.empty()) << "nothing is handed over from a file that fails";
    EXPECT_EQ(reader->getAnimationManager(), nullptr);
    EXPECT_TRUE(reader->getLoadedSpriteSheets().empty());
    // For the case UnknownKey this gives "res/all/ccbi/bad.ccbi: root.children[1]: ". The
    // separator at the end keeps a longer path, such as one into that node's children, from
    // matching.
    const std::string where = file + ": " + c.path + ": ";
    // A failure is reported once, even when it arises inside a sub-file: the reader must not log
    // it for the inner file and again for the outer one.
    ASSERT_EQ(logs().count("SceneReader: "), 1) << ::testing::PrintToString(logs().lines());
    EXPECT_EQ(logs().count(where), 1) << ::testing::PrintToString(logs().lines());
    EXPECT_TRUE(logs().contains(c.reason)) << ::testing::PrintToString(logs().lines());
}

// A member entry comes first in each tree, so a failure later shows nothing was handed over.
#define MEMBER R"({ "class": "Node", "member": { "name": "m", "assign": "owner" } })"

// Where MEMBER fills the children list it takes index 0, so the faulty node is root.children[1];
// in DuplicateSequence it is the root itself. Several numbers sit just past a limit: 256 is one
// above the largest opacity, 4294967296 is 2 to the 32nd and too large for an int tag, and 1e300
// fits a double but not a float. Faults in the JSON text or the top-level keys are reported at
// "(file)", later ones at the node, sequence or event concerned.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"Missing", nullptr, "(file)", "not found"},
        BadScene{"Binary", "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", "(file)", "not a JSON scene file"},
        BadScene{"Truncated", R"({ "sceneFile": 1, "root": { "class": "Node", "childr)", "(file)", "not a JSON scene file"},
        BadScene{"TopArray", R"([1, 2])", "(file)", "not a JSON scene file"},
        // Texts both JSON readers the reader uses would take, but only one of them refuses.
        BadScene{"KeyTwice", R"({ "sceneFile": 1, "root": { "class": "Node", "tag": 1, "tag": 2 } })", "(file)",
                 "not a JSON scene file"},
        BadScene{"IntegerBeyondJson", R"({ "sceneFile": 1, "root": { "class": "Node", "tag": 18446744073709551615 } })",
                 "(file)", "not a JSON scene file"},
        BadScene{"ZeroCharacter", R"({ "sceneFile": 1, "root": { "class": "Node", "name": "a\u0000b" } })", "(file)",
                 "not a JSON scene file"},
        BadScene{"DeepNesting", deeplyNested(), "(file)", "not a JSON scene file"},
        BadScene{"LoneSurrogate", R"({ "sceneFile": 1, "root": { "class": "Node", "name": "\udc00" } })", "(file)",
                 "not a JSON scene file"},
        BadScene{"NoVersion", R"({ "root": { "class": "Node" } })", "sceneFile", "no sceneFile version"},
        BadScene{"OtherVersion", R"({ "sceneFile": 2, "root": { "class": "Node" } })", "sceneFile", "version"},
        BadScene{"VersionAsText", R"({ "sceneFile": "1", "root": { "class": "Node" } })", "sceneFile", "version"},
        BadScene{"UnknownTopKey", R"({ "sceneFile": 1, "root": { "class": "Node" }, "extra": 0 })", "(file)",
                 "unknown key \"extra\""},
        BadScene{"UnknownClass", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ )" MEMBER R"(,
                 { "class": "Node", "children": [ { "class": "petNodeX" } ] } ] } })",
                 "root.children[1].children[0]", "unknown class \"petNodeX\""},
        BadScene{"UnknownKey", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ )" MEMBER R"(,
                 { "class": "Sprite", "font": "a.fnt" } ] } })", "root.children[1]", "unknown key \"font\""},
        BadScene{"CustomOnStandardClass", R"({ "sceneFile": 1, "root": { "class": "Node", "custom": { "a": 1 } } })",
                 "root", "unknown key \"custom\""},
        BadScene{"WrongKind", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ )" MEMBER R"(,
                 { "class": "Node", "position": "1,2" } ] } })", "root.children[1]", "position"},
        BadScene{"OpacityOutOfRange", R"({ "sceneFile": 1, "root": { "class": "Node", "opacity": 256 } })", "root",
                 "opacity"},
        BadScene{"TagBeyondInt", R"({ "sceneFile": 1, "root": { "class": "Node", "tag": 4294967296 } })", "root", "tag"},
        BadScene{"HugeNumber", R"({ "sceneFile": 1, "root": { "class": "Node", "scale": 1e300 } })", "root", "scale"},
        BadScene{"NoClass", R"({ "sceneFile": 1, "root": { "name": "x" } })", "root", "no class"},
        BadScene{"BadMember", R"({ "sceneFile": 1, "root": { "class": "Node",
                 "member": { "name": "m", "assign": "parent" } } })", "root", "member"},
        BadScene{"CustomNested", R"({ "sceneFile": 1, "root": { "class": "petNode", "custom": { "a": [1] } } })",
                 "root", "custom \"a\""},
        BadScene{"DuplicateSequence", R"({ "sceneFile": 1, "root": )" MEMBER R"(,
                 "sequences": [ { "name": "a", "duration": 1 }, { "name": "a", "duration": 2 } ] })",
                 "sequences[1]", "used twice"},
        BadScene{"NegativeDuration", R"({ "sceneFile": 1, "root": { "class": "Node" },
                 "sequences": [ { "name": "a", "duration": -1 } ] })", "sequences[0]", "duration"},
        BadScene{"NextUnknown", R"({ "sceneFile": 1, "root": { "class": "Node" },
                 "sequences": [ { "name": "a", "duration": 1, "next": "b" } ] })", "sequences[0]", "next names no"},
        BadScene{"EventTarget", R"({ "sceneFile": 1, "root": { "class": "Node" }, "sequences": [ { "name": "a",
                 "duration": 1, "events": [ { "time": 0, "name": "e", "target": "parent" } ] } ] })",
                 "sequences[0].events[0]", "target"},
        BadScene{"AutoPlayUnknown", R"({ "sceneFile": 1, "root": { "class": "Node" }, "autoPlay": "x" })", "autoPlay",
                 "names no sequence"},
        BadScene{"SubFileMissing", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ )" MEMBER R"(,
                 { "class": "SceneFile", "file": "res/all/ccbi/none.ccbi" } ] } })", "root.children[1]",
                 "sub-file \"res/all/ccbi/none.ccbi\" not found"},
        BadScene{"SubFileIncludesItself", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ )" MEMBER R"(,
                 { "class": "SceneFile", "file": "res/all/ccbi/self.ccbi" } ] } })", "root.children[1]",
                 "includes itself"},
        BadScene{"SubFileBroken", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ )" MEMBER R"(,
                 { "class": "SceneFile", "file": "res/all/ccbi/broken_sub.ccbi" } ] } })", "root.children[1]",
                 "in sub-file res/all/ccbi/broken_sub.ccbi: root: unknown key \"colour\""}),
    [](const ::testing::TestParamInfo<BadScene>& p) { return std::string(p.param.label); });

#undef MEMBER

class NullLoader : public NodeLoader {
public:
    Node* createNode(Node*, SceneReader*) override { return nullptr; }
};

// Declares Sprite as its base class but makes a plain Node, so the reader has to compare the
// finished node with baseClass before it applies Sprite properties to it.
class LyingLoader : public NodeLoader {
public:
    Node* createNode(Node*, SceneReader*) override { return Node::create(); }
    const char* baseClass() const override { return "Sprite"; }
};

TEST_F(SceneReaderTest, LoadersThatMakeNoNodeOrTheWrongKindFailTheRead) {
    auto* none = new NullLoader();
    auto* lying = new LyingLoader();
    NodeLoaderLibrary::getInstance()->registerNodeLoader("none", none);
    NodeLoaderLibrary::getInstance()->registerNodeLoader("lying", lying);
    // Released only after registering: the library has taken its own reference by then, and
    // dropping ours earlier would destroy the loader before the library got it.
    none->release();
    lying->release();
    fixtures().scene("res/all/ccbi/none.ccbi", R"({ "sceneFile": 1, "root": { "class": "none" } })");
    fixtures().scene("res/all/ccbi/lying.ccbi",
                     R"({ "sceneFile": 1, "root": { "class": "Node", "children": [ { "class": "lying" } ] } })");
    EXPECT_EQ(read("res/all/ccbi/none.ccbi"), nullptr);
    EXPECT_EQ(logs().count("res/all/ccbi/none.ccbi: root: the loader of \"none\" made no node"), 1);
    EXPECT_EQ(read("res/all/ccbi/lying.ccbi"), nullptr);
    // Unlike the null case above, this message names the class that was promised, which tells the
    // two kinds of failure apart in the log.
    EXPECT_EQ(logs().count("res/all/ccbi/lying.ccbi: root.children[0]: the loader of \"lying\" made no Sprite"), 1);
}

// A missing particle list is treated like a missing frame, not like a missing sub-file: the node
// is still made and the rest of the tree loads, but the system stays inactive.
TEST_F(SceneReaderTest, ParticleNodesReadTheirListAndAMissingListOnlyLogs) {
    fixtures().plist("res/all/effect/gift.plist", ValueMap{{"duration", Value(0.5f)}, {"particleLifespan", Value(1)}});
    fixtures().scene("res/all/ccbi/fx.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [
        { "class": "ParticleSystemQuad", "tag": 2048, "plist": "res/all/effect/gift.plist" },
        { "class": "ParticleSystemQuad", "tag": 2049, "plist": "res/all/effect/none.plist" } ] } })");
    Node* root = read("res/all/ccbi/fx.ccbi");
    ASSERT_NE(root, nullptr);
    auto* gift = dynamic_cast<ParticleSystemQuad*>(root->getChildByTag(2048));
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->isActive());
    EXPECT_FLOAT_EQ(gift->getDuration(), 0.5f);
    auto* none = dynamic_cast<ParticleSystemQuad*>(root->getChildByTag(2049));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isActive());
    EXPECT_EQ(logs().count("particle list \"res/all/effect/none.plist\" cannot be read"), 1);
}

// A file read before is not checked again, so each way its answer could change must show.
TEST_F(SceneReaderTest, ReadsAgainWhatChangedSinceTheLastRead) {
    // Names of equal length give files of equal size, so "aaaa" and "bbbb" cannot be told apart by
    // size alone.
    const auto oneNode = [](const char* name) {
        return std::string(R"({ "sceneFile": 1, "root": { "class": "Node", "name": ")") + name + R"(" } })";
    };
    auto* files = FileUtils::getInstance();
    // Puts the writable folder ahead of the packaged files in the search order, which the later
    // steps with a copy in each place depend on.
    fixtures().installWritableFirst();
    const std::string top = fixtures().scene("res/all/ccbi/kept.ccbi", oneNode("aaaa"), Where::Writable);
    ASSERT_EQ(read("res/all/ccbi/kept.ccbi")->getName(), "aaaa");
    // Replaced as a download lands a file (renamed over it), with the same size.
    ASSERT_TRUE(files->writeStringToFile(oneNode("bbbb"), top));
    ASSERT_EQ(read("res/all/ccbi/kept.ccbi")->getName(), "bbbb");
    // Rewritten in place, longer.
    fixtures().scene("res/all/ccbi/kept.ccbi", oneNode("cccccc"), Where::Writable);
    EXPECT_EQ(read("res/all/ccbi/kept.ccbi")->getName(), "cccccc");
    // Removed: missing, not served from memory.
    ASSERT_TRUE(files->removeFile(top));
    EXPECT_EQ(read("res/all/ccbi/kept.ccbi"), nullptr);
    EXPECT_EQ(logs().count("res/all/ccbi/kept.ccbi: (file): not found"), 1);
    // A folder in the file's place is no scene file either, and a packaged copy further down
    // the search paths is not reached through it.
    fixtures().scene("res/all/ccbi/kept.ccbi", oneNode("packaged"));
    ASSERT_TRUE(files->createDirectory(top));
    EXPECT_EQ(read("res/all/ccbi/kept.ccbi"), nullptr);
    // The log is not cleared in this test, so this is the second such line, after the one for the
    // removed file.
    EXPECT_EQ(logs().count("res/all/ccbi/kept.ccbi: (file): not found"), 2);
    ASSERT_TRUE(files->removeDirectory(top));
    // With the folder out of the way the search gets as far as the packaged copy, so the earlier
    // failures must not be remembered as the answer for this name.
    EXPECT_EQ(read("res/all/ccbi/kept.ccbi")->getName(), "packaged");

    // The sub-file changes under an unchanged outer file: rewritten, then a copy appears
    // earlier in the search paths, then that copy is replaced by a rename.
    fixtures().scene("res/all/ccbi/inner.ccbi", oneNode("in-1"));
    fixtures().scene("res/all/ccbi/outer.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "children": [
        { "class": "SceneFile", "file": "res/all/ccbi/inner.ccbi", "tag": 4 } ] } })");
    // Every call reads the outer file again and looks at the sub-file's root by the tag the outer
    // node gives it, since the name is the very thing that changes.
    const auto innerName = [&] { return read("res/all/ccbi/outer.ccbi")->getChildByTag(4)->getName(); };
    ASSERT_EQ(innerName(), "in-1");
    fixtures().scene("res/all/ccbi/inner.ccbi", oneNode("in-22"));
    EXPECT_EQ(innerName(), "in-22");
    const std::string copy = fixtures().scene("res/all/ccbi/inner.ccbi", oneNode("in-3"), Where::Writable);
    EXPECT_EQ(innerName(), "in-3");
    // "in-3" and "in-4" have the same length, so once more the size gives no hint that the content
    // was replaced.
    ASSERT_TRUE(files->writeStringToFile(oneNode("in-4"), copy));
    EXPECT_EQ(innerName(), "in-4");
}

TEST_F(SceneReaderTest, AFileRewrittenPastTheFileServiceIsReadAnewOnceTheServiceIsTold) {
    const std::string full = fixtures().scene("res/all/ccbi/told.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "name": "old" } })");
    ASSERT_EQ(read("res/all/ccbi/told.ccbi")->getName(), "old");
    // The stream is a temporary and closes at the end of this statement, so the new text is on
    // disk before the next read. Writing through it bypasses FileUtils, which therefore does not
    // know of the change until filesChanged is called.
    std::ofstream(full, std::ios::trunc) << R"({ "sceneFile": 1, "root": { "class": "Node", "name": "newer" } })";
    EXPECT_EQ(read("res/all/ccbi/told.ccbi")->getName(), "old") << "not looked at again untold";
    FileUtils::getInstance()->filesChanged();
    EXPECT_EQ(read("res/all/ccbi/told.ccbi")->getName(), "newer");
}

TEST_F(SceneReaderTest, ALoaderChangedSinceTheLastReadIsTheOneUsed) {
    fixtures().scene("res/all/ccbi/pet.ccbi", R"({ "sceneFile": 1, "root": { "class": "petNode" } })");
    ASSERT_NE(dynamic_cast<PetNode*>(read("res/all/ccbi/pet.ccbi")), nullptr);
    auto* library = NodeLoaderLibrary::getInstance();
    // Registering under a name already in use replaces the loader. The file's text has not
    // changed, so a class looked up during the first read must not be kept for the second.
    library->registerNodeLoader("petNode", SimpleNodeLoader<Node>::loader());
    Node* plain = read("res/all/ccbi/pet.ccbi");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<PetNode*>(plain), nullptr);
    library->unregisterNodeLoader("petNode");
    // The file was accepted twice before, yet it must fail now: whether a class is known is
    // decided by the library as it stands at the time of the read.
    EXPECT_EQ(read("res/all/ccbi/pet.ccbi"), nullptr);
    EXPECT_EQ(logs().count("res/all/ccbi/pet.ccbi: root: unknown class \"petNode\""), 1);
}

TEST_F(SceneReaderTest, LibraryRegistersReplacesAndResets) {
    auto* library = NodeLoaderLibrary::getInstance();
    for (const std::string& name : NodeLoaderLibrary::standardClasses()) EXPECT_NE(library->getNodeLoader(name), nullptr) << name;
    NodeLoader* first = library->getNodeLoader("petNode");
    ASSERT_NE(first, nullptr);
    auto* second = SimpleNodeLoader<PetNode>::loader("Node");
    library->registerNodeLoader("petNode", second);
    EXPECT_EQ(library->getNodeLoader("petNode"), second);
    // The pool's reference also keeps the loader alive after it is unregistered below, so the same
    // pointer can be registered once more.
    EXPECT_EQ(second->getReferenceCount(), 2u);  // the pool's and the library's
    library->unregisterNodeLoader("petNode");
    EXPECT_EQ(library->getNodeLoader("petNode"), nullptr);
    // An empty name is ignored, so nothing can be found under it afterwards.
    library->registerNodeLoader("", second);
    EXPECT_EQ(library->getNodeLoader(""), nullptr);
    library->registerNodeLoader("petNode", second);
    // One standard class is removed and one custom class is present when reset is called, so the
    // two checks after it show both halves of its work: custom entries go and standard ones come
    // back.
    library->unregisterNodeLoader("Sprite");
    library->reset();
    EXPECT_EQ(library->getNodeLoader("petNode"), nullptr);
    EXPECT_NE(library->getNodeLoader("Sprite"), nullptr);
}

} // namespace
} // namespace engine::test
