// Tests of the inventory's item button: the forms of its picture text, its colour by count and size, the count text,
// the in-place refresh, the new-item bubble and the tick.
#include <string>

#include <gtest/gtest.h>

#include "UI/PropsButton.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

namespace {

using engine::Size;
using engine::Vec2;

class PropsButtonTest : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixtures().sheet(
            "res/ui/pocket.plist",
            {{"itembutton_small.png", 82, 72}, {"item_1.png", 32, 16}, {"icon_new_add_item.png", 8, 8},
             {"icon_skill_selected.png", 24, 19}},
            Size(256, 128)));
        fixtures().scene("res/item.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "size": [40, 30] },
            "sequences": [ { "name": "idle", "duration": 1.0 }, { "name": "spin", "duration": 1.0 } ] })");
    }
    static float height() { return engine::Director::getInstance()->getVisibleSize().height; }
    static engine::Label* count(const PropsButton* b) { return dynamic_cast<engine::Label*>(b->getChildByTag(PropsButton::kCountTag)); }
};

TEST_F(PropsButtonTest, ThePictureTextChoosesAFrameASequenceOrAPlainSceneFile) {
    struct Case {
        std::string text;
        bool picture;
        bool countText;
        float scale;  // of a scene file; 0 for a frame
        bool centred;  // else at (width / 2, 50)
        std::string sequence;
    };
    const Case cases[] = {
        {"item_1.png", true, true, 0, true, ""},
        {"ITEM_MISSING.PNG", false, true, 0, true, ""},
        {"res/item.ccbi,spin", true, true, 1.f, true, "spin"},
        {"res/item.ccbi", true, true, 0.8f, false, ""},
        {"res/item.ccbi,spin,again", false, false, 0, true, ""},
        {"res/missing.ccbi", false, true, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PropsButton* b = PropsButton::createBuild(c.text, "Cap", 3);
        ASSERT_NE(b, nullptr);
        const Size size = b->getContentSize();
        EXPECT_EQ(size, Size(164, (height() - 206) / 4));
        engine::Node* picture = b->getChildByTag(PropsButton::kPictureTag);
        ASSERT_EQ(picture != nullptr, c.picture);
        EXPECT_EQ(count(b) != nullptr, c.countText);
        if (picture == nullptr) continue;
        EXPECT_EQ(picture->getLocalZOrder(), 2);
        EXPECT_EQ(picture->getPosition(), c.centred ? Vec2(size.width / 2, size.height / 2) : Vec2(size.width / 2, 50));
        if (c.scale == 0) {
            EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScaleX(), 64);
            EXPECT_FLOAT_EQ(picture->getContentSize().height * picture->getScaleY(), 64);
            continue;
        }
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale);
        EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
        if (!c.sequence.empty()) {
            auto* timeline = dynamic_cast<engine::AnimationManager*>(picture->getUserObject());
            ASSERT_NE(timeline, nullptr);
            EXPECT_EQ(timeline->getRunningSequenceName(), c.sequence);
        }
    }
}

TEST_F(PropsButtonTest, TheStandardButtonGreysAtZeroAndTheSizedOneKeepsItsColourAndCountCorner) {
    struct Case {
        const char* why;
        bool sized;
        int n;
        engine::Color3B colour;
        bool countShown;
    };
    const Case cases[] = {
        {"standard, none owned", false, 0, {183, 184, 174}, false},
        {"standard, owned", false, 2, {195, 230, 226}, true},
        {"sized, none owned", true, 0, {195, 230, 226}, false},
        {"sized, owned", true, 5, {195, 230, 226}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PropsButton* b = c.sized ? PropsButton::createBuild("item_1.png", "", c.n, Size(80, 80))
                                 : PropsButton::createBuild("item_1.png", "", c.n);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getColor(), c.colour);
        engine::Label* n = count(b);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getString(), "x" + std::to_string(c.n));
        EXPECT_EQ(n->isVisible(), c.countShown);
        if (c.sized) {
            EXPECT_EQ(n->getAnchorPoint(), Vec2(1, 0));
            EXPECT_EQ(n->getPosition(), Vec2(80 - 12, 10));
            EXPECT_EQ(n->getColor(), engine::Color3B::WHITE);
        } else {
            EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
            EXPECT_EQ(n->getPosition(), Vec2(16, 17));
            EXPECT_EQ(n->getColor(), (engine::Color3B{170, 249, 255}));
        }
    }
}

TEST_F(PropsButtonTest, TheCountShowsFromOneAndALowerCountKeepsItsVisibility) {
    PropsButton* b = PropsButton::createBuild("item_1.png", "", 0);
    ASSERT_NE(b, nullptr);
    b->upuadanNum(0);
    EXPECT_FALSE(count(b)->isVisible()) << "hidden stays hidden";
    b->upuadanNum(4);
    EXPECT_TRUE(count(b)->isVisible());
    EXPECT_EQ(count(b)->getString(), "x4");
    b->upuadanNum(0);
    EXPECT_TRUE(count(b)->isVisible()) << "shown stays shown";
    EXPECT_EQ(count(b)->getString(), "x0");
}

TEST_F(PropsButtonTest, TheRefreshReplacesPictureCaptionAndCountInThePlainColour) {
    PropsButton* b = PropsButton::createBuild("item_1.png", "Old", 0);
    ASSERT_NE(b, nullptr);
    b->setScale(0.8f);
    b->updateButton("res/item.ccbi,idle", "New", 7);
    EXPECT_EQ(b->getScale(), 1.f);
    EXPECT_EQ(b->getColor(), PropsButton::kPlainColor);
    auto* caption = dynamic_cast<engine::Label*>(b->getChildByTag(PropsButton::kCaptionTag));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "New");
    EXPECT_EQ(caption->getPosition(), Vec2(b->getContentSize().width / 2 + 3, b->getContentSize().height - 10));
    engine::Node* picture = b->getChildByTag(PropsButton::kPictureTag);
    ASSERT_NE(picture, nullptr);
    auto* timeline = dynamic_cast<engine::AnimationManager*>(picture->getUserObject());
    ASSERT_NE(timeline, nullptr) << "the frame gave way to the scene file";
    EXPECT_EQ(timeline->getRunningSequenceName(), "idle");
    EXPECT_TRUE(count(b)->isVisible());
    EXPECT_EQ(count(b)->getString(), "x7");
}

TEST_F(PropsButtonTest, TheBubbleAndTheTickAreMadeOnceAndThenOnlyShownOrHidden) {
    PropsButton* b = PropsButton::createBuild("item_1.png", "", 1);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->airNodeVisble());
    b->setAirState(true);
    EXPECT_FALSE(b->airNodeVisble()) << "no bubble yet";
    b->createNewAir();
    EXPECT_TRUE(b->airNodeVisble());
    b->setAirState(false);
    EXPECT_FALSE(b->airNodeVisble());

    EXPECT_EQ(b->getChildByTag(PropsButton::kTickTag), nullptr);
    b->createImage(true);
    engine::Node* tick = b->getChildByTag(PropsButton::kTickTag);
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isVisible());
    EXPECT_EQ(tick->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(tick->getPosition(), Vec2(3, b->getContentSize().height + 6));
    b->createImage(false);
    EXPECT_EQ(b->getChildByTag(PropsButton::kTickTag), tick);
    EXPECT_FALSE(tick->isVisible());
}

}  // namespace
