// The chat ticker: its bar, anchoring and clipping by line width, the home and visit places, and its timed removal.
#include "Features/Social/ChatClewFont.h"

#include "Foundation/ScDataManager.h"
#include "UI/JigsawSprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "support/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Size;
using engine::Vec2;

// Builds chat ticker bars with ChatClewFont::createChatFont on a plain node in the running scene
// and checks their geometry, children and lifetime. SetUp loads the bar's sprite frames and the
// globals, then puts the shared screen node into the scene. The tests find the bar's parts by name
// and compare sizes worked out from the character count. The last test steps the frames past the
// show time of 5 and takes the screen out of the scene, so the screen pointer must not be used
// after it is set to null.
class ChatTickerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fixtures().sheet("res/ui/toptips.plist",
                         {{"toptips2_left.png", 8, 33}, {"toptips2_center.png", 4, 33}, {"toptips2_right.png", 8, 33}},
                         Size(64, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/toptips.plist");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHATROOM_GET_NEW_SHOW_TIME":5}})");
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
        visible = engine::Director::getInstance()->getVisibleSize();
        screen = engine::Node::create();
        scene()->addChild(screen);
    }
    // Adds one for each direct child with the ticker's name, since the comparison counts as 0 or
    // 1. It reads the screen pointer unchecked, so it needs a screen still in place.
    int tickers() const {
        int n = 0;
        for (const engine::Node* child : screen->getChildren()) n += child->getName() == ChatClewFont::kTickerName;
        return n;
    }

    Size visible;
    engine::Node* screen = nullptr;
};

// Scale 2: a character of the system font at size 34 advances 17; the gap is 12, the padding 48.
TEST_F(ChatTickerTest, TheBarFollowsTheLineWidthAndALongLineIsCutAtTheRight) {
    // The content is 17 for each character plus 12, and the bar is 48 wider. With 37 characters
    // after the name that is 17 * 39 + 12 = 675 and a bar of 723. With 59 the content is 1049 and
    // the bar would be 1097, so it stops at 1092.
    const struct {
        int textChars;  // after the two of "A:"
        float barWidth;
        bool rightAnchored;
        bool clipped;
    } cases[] = {
        {2, 128, false, false},    // content 80
        {37, 723, false, false},   // bar 723: still left
        {38, 740, true, false},    // bar 740: past 724
        {58, 1080, true, false},   // content 1032
        {59, 1092, true, true},    // content 1049: past 1048, bar at its 1092 limit
        {98, 1092, true, true},
    };
    for (const auto& c : cases) {
        const std::string text(static_cast<std::size_t>(c.textChars), 'x');
        engine::Node* bar = ChatClewFont::getInstance()->createChatFont("A:", text, screen, false);
        ASSERT_NE(bar, nullptr);
        SCOPED_TRACE(c.textChars);
        EXPECT_NE(dynamic_cast<JigsawSprite*>(bar), nullptr);
        EXPECT_TRUE(bar->isCascadeOpacityEnabled());
        EXPECT_EQ(bar->getContentSize(), Size(c.barWidth, 66));
        EXPECT_EQ(bar->getAnchorPoint(), c.rightAnchored ? Vec2(1, 0) : Vec2(0, 0));
        EXPECT_FLOAT_EQ(bar->getPositionX(), c.rightAnchored ? visible.width - 436 : 876);
        EXPECT_FLOAT_EQ(bar->getPositionY(), visible.height - 174);

        auto* clip = dynamic_cast<engine::ScrollView*>(bar->getChildByName(ChatClewFont::kClipName));
        // The content sits inside the scroll view's container when the line is clipped and
        // directly on the bar otherwise, so the later checks work on either.
        engine::Node* content = clip != nullptr ? clip->getContainer() : bar->getChildByName(ChatClewFont::kContentName);
        ASSERT_NE(content, nullptr);
        const float contentWidth = 17.f * static_cast<float>(2 + c.textChars) + 12;
        EXPECT_FLOAT_EQ(content->getContentSize().width, contentWidth);
        EXPECT_EQ(clip != nullptr, c.clipped);
        if (clip != nullptr) {
            EXPECT_EQ(clip->getViewSize(), Size(1048, 42.5f + 4));
            EXPECT_FALSE(clip->isTouchEnabled());
            EXPECT_TRUE(clip->isClippingToBounds());
            // At the limit the view is centred in the bar: (1092 - 1048) / 2 = 22 from the left
            // and (66 - 46.5) / 2 = 9.75 from the bottom.
            EXPECT_EQ(clip->getPosition(), Vec2((c.barWidth - 1048) / 2, (66 - 46.5f) / 2));
        } else {
            EXPECT_EQ(content->getPosition(), Vec2((c.barWidth - contentWidth) / 2, (66 - 42.5f) / 2));
        }
        auto* name = dynamic_cast<engine::Label*>(content->getChildByName("name"));
        auto* line = dynamic_cast<engine::Label*>(content->getChildByName("text"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(name->getColor(), engine::Color3B(170, 249, 255));
        EXPECT_EQ(line->getColor(), engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(name->getSystemFontSize(), 34);
        EXPECT_FLOAT_EQ(line->getPositionX(), 34 + 12);
        EXPECT_EQ(line->getString(), text);
        bar->removeFromParent();
    }
}

TEST_F(ChatTickerTest, OnTheVisitScreenTheTickerHangsFromItsRightEndUnderTheTop) {
    // One short line and one clipped line share the same anchor and place, as the width does not
    // choose the side on the visit screen.
    for (const int chars : {2, 59}) {
        engine::Node* bar =
            ChatClewFont::getInstance()->createChatFont("A:", std::string(static_cast<std::size_t>(chars), 'x'), screen, true);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getAnchorPoint(), Vec2(1, 0)) << chars;
        EXPECT_EQ(bar->getPosition(), Vec2(visible.width - 132, visible.height - 108)) << chars;
        bar->removeFromParent();
    }
    EXPECT_EQ(ChatClewFont::getInstance()->createChatFont("A:", "x", nullptr, true), nullptr);
}

TEST_F(ChatTickerTest, TickersOverlapAndEachLeavesAfterTheShowTimeOrWithItsScreen) {
    ChatClewFont::getInstance()->createChatFont("A:", "one", screen, false);
    frames().runFor(1.0);
    ChatClewFont::getInstance()->createChatFont("B:", "two", screen, false);
    EXPECT_EQ(tickers(), 2);
    // The first ticker is now 4.9 old and the second 3.9. The next 0.2 takes the first past 5, and
    // another 1.0 takes the second to 5.1.
    frames().runFor(3.9);
    EXPECT_EQ(tickers(), 2);
    frames().runFor(0.2);
    EXPECT_EQ(tickers(), 1);
    frames().runFor(1.0);
    EXPECT_EQ(tickers(), 0);

    // The screen goes first: the ticker goes with it and its timer never fires on it.
    engine::Node* bar = ChatClewFont::getInstance()->createChatFont("C:", "three", screen, false);
    // This reference keeps the bar alive after its screen has gone. The count of 1 at the end
    // shows that it is the last one left.
    bar->retain();
    screen->removeFromParent();
    screen = nullptr;
    frames().step();
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0);
    frames().runFor(6.0);
    EXPECT_EQ(bar->getReferenceCount(), 1u);
    bar->release();
}

}  // namespace
