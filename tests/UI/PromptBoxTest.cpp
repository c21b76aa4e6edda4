// Tests of the tooltip bubble: its size from the label metrics of the fixture fonts, the wrap of a long body, its
// place on top of the running scene, and the slot placement the battle windows use.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "UI/PromptBox.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

namespace {

using engine::Vec2;

float shownWidth(const engine::Label* label) { return label->getContentSize().width * label->getScaleX(); }
float shownHeight(const engine::Label* label) { return label->getContentSize().height * label->getScaleY(); }

class PromptBoxTest : public ui_test::WindowKitTest {};

// The fixture fonts draw 10 points per character at size 17, one line 20 high.
TEST_F(PromptBoxTest, TheBubbleIsAsLargeAsItsTextsAndTheirMargins) {
    struct Case {
        const char* why;
        std::string body;
        std::string title;
        float width;
        float height;
    };
    const Case cases[] = {
        {"body wider than the title", "Body text", "Title", 90 + 30, 20 + 60},
        {"no title: 20 shorter, body alone", "Body text", "", 90 + 30, 20 + 40},
        {"never narrower than its title", "ab", "A much longer title", 190 + 30, 20 + 60},
    };
    for (const Case& c : cases) {
        PromptBox* box = PromptBox::create(Vec2(5, 7), c.body, c.title);
        ASSERT_NE(box, nullptr) << c.why;
        EXPECT_EQ(box->getContentSize().width, c.width) << c.why;
        EXPECT_EQ(box->getContentSize().height, c.height) << c.why;
        EXPECT_EQ(box->getPanel()->getContentSize(), box->getContentSize()) << c.why;
        EXPECT_EQ(box->getBodyLabel()->getString(), c.body) << c.why;
        EXPECT_EQ(box->getBodyLabel()->getPosition(), Vec2(14, 20)) << c.why;
        EXPECT_EQ(box->getBodyLabel()->getColor(), (engine::Color3B{102, 102, 102})) << c.why;
        if (c.title.empty()) {
            EXPECT_EQ(box->getTitleLabel(), nullptr) << c.why;
        } else {
            ASSERT_NE(box->getTitleLabel(), nullptr) << c.why;
            EXPECT_EQ(box->getTitleLabel()->getString(), c.title) << c.why;
            EXPECT_EQ(box->getTitleLabel()->getPosition(), Vec2(14, c.height - 34)) << c.why;
        }
        box->removeFromParent();
    }
}

TEST_F(PromptBoxTest, ALongBodyWrapsAtThreeHundredFortyTwoOnScreen) {
    std::string body;
    for (int i = 0; i < 12; ++i) body += "word ";  // 60 characters: 600 on one line
    PromptBox* box = PromptBox::create(Vec2(0, 0), body, "T");
    ASSERT_NE(box, nullptr);
    const engine::Label* label = box->getBodyLabel();
    EXPECT_LE(shownWidth(label), 342.f);
    EXPECT_GE(shownHeight(label), 2 * 20.f) << "the text runs over more than one line";
    EXPECT_EQ(box->getContentSize().width, shownWidth(label) + 30);
    EXPECT_EQ(box->getContentSize().height, shownHeight(label) + 60);
    box->removeFromParent();
}

TEST_F(PromptBoxTest, BubblesSitAtTheirPointOnTopOfTheRunningSceneAndTwoBothShow) {
    PromptBox* first = PromptBox::create(Vec2(30, 40), "One", "");
    PromptBox* second = PromptBox::create(Vec2(60, 80), "Two", "Title");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (const PromptBox* box : {first, second}) {
        EXPECT_EQ(box->getParent(), scene);
        EXPECT_EQ(box->getLocalZOrder(), INT_MAX);
        EXPECT_EQ(box->getAnchorPoint(), Vec2(0, 0));
        EXPECT_TRUE(box->isVisible());
    }
    EXPECT_EQ(first->getPosition(), Vec2(30, 40));
    EXPECT_EQ(second->getPosition(), Vec2(60, 80));
    first->removeFromParent();
    second->removeFromParent();
}

TEST_F(PromptBoxTest, OverASlotTheBubbleStartsAtItsTopLeftOrEndsThereNearTheRightEdge) {
    const float screen = engine::Director::getInstance()->getWinSize().width;
    struct Case {
        const char* why;
        float slotX;
        std::string body;
        float anchorX;
    };
    const Case cases[] = {
        {"room on the right", 100, "Tip", 0},
        {"past the right edge", screen - 20, "Tip", 1},
    };
    for (const Case& c : cases) {
        auto* slot = engine::Node::create();
        slot->setContentSize(engine::Size(40, 40));
        slot->setPosition(c.slotX, 100);
        scene->addChild(slot);
        PromptBox* tip = PromptBox::createOverSlot(slot, c.body, "");
        ASSERT_NE(tip, nullptr) << c.why;
        EXPECT_EQ(tip->getPoint(), Vec2(c.slotX, 140)) << c.why;
        EXPECT_EQ(tip->getAnchorPoint().x, c.anchorX) << c.why;
        tip->removeFromParent();
        slot->removeFromParent();
    }
    EXPECT_EQ(PromptBox::createOverSlot(nullptr, "Tip", ""), nullptr);
}

}  // namespace
