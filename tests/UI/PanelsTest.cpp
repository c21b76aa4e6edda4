// Tests of UiUtil's panels, shapes and shader effects.
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

using PanelsTest = UiTest;

// Builds panels, gauges, lines and dialogue boxes with UiUtilPanels and checks their geometry,
// then swaps shader programs on sprites and checks both the change and the way back. The shape
// tests read children by tag, name or position. The shader tests compare program pointers with the
// standard program from the cache returned here, which is what an untreated or restored sprite
// must carry. Colour changes are followed further, into the uniform values held by the sprite's
// program state. Expected sizes assume a screen scale of 2.
engine::GLProgram* standard() {
    return engine::GLProgramCache::getInstance()->getGLProgram(
        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

TEST_F(PanelsTest, DottedLineHoldsTheWholeDashesThatFit) {
    // A dash is 11 x 2 scaled: 22 x 4 at scale 2.
    struct Case {
        float length;
        ssize_t dashes;
    };
    // The count is the length divided by 22, rounded down: 55 / 22 = 2.5 gives 2. Negative,
    // infinite and NaN lengths must be caught before the conversion, since turning such a float
    // into an integer that cannot hold it is undefined in C++.
    for (const Case c : {Case{21.9f, 0}, Case{22.f, 1}, Case{55.f, 2}, Case{-5.f, 0},
                         Case{std::numeric_limits<float>::infinity(), 0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        engine::Node* line = UiUtilPanels::createDottedLine(c.length);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getChildrenCount(), c.dashes) << c.length;
    }
    engine::Node* line = UiUtilPanels::createDottedLine(55.f);
    auto* second = dynamic_cast<engine::Sprite*>(line->getChildren().at(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPosition(), engine::Vec2(22, 0));
    EXPECT_EQ(second->getAnchorPoint(), engine::Vec2::ZERO);
    // The 4 x 2 frame fitted to 22 x 4.
    EXPECT_FLOAT_EQ(second->getScaleX(), 5.5f);
    EXPECT_FLOAT_EQ(second->getScaleY(), 2.f);
}

TEST_F(PanelsTest, ShadowPanelLaysTheShadowBelowAndLeftOfTheBody) {
    const engine::Size size(200, 100);
    // halfScale is 1 at scale 2, so laid-out sizes equal the target sizes.
    engine::Node* panel = UiUtilPanels::createShadowBg(engine::Color3B(7, 8, 9), size, ShadowAllCorner, 10, 20, 30,
                                                       40, 6, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), size);
    EXPECT_EQ(panel->getOpacity(), 100);
    ASSERT_EQ(panel->getChildrenCount(), 3);
    // The shadow is the first child and the body the second, so that the body covers it.
    auto* shadow = dynamic_cast<engine::Scale9Sprite*>(panel->getChildren().at(0));
    auto* body = dynamic_cast<engine::Scale9Sprite*>(panel->getChildren().at(1));
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getTag(), UiUtilPanels::kPanelBodyTag);
    EXPECT_EQ(body->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(body->getColor(), engine::Color3B(7, 8, 9));
    EXPECT_EQ(body->getCapInsets(), engine::Rect(15, 15, 1, 1));
    EXPECT_EQ(shadow->getTag(), UiUtilPanels::kPanelShadowTag);
    // The body's centre (100, 50) less the offset of 6 in both directions. The shadow keeps its
    // full size here, so it reaches 6 below the panel.
    EXPECT_EQ(shadow->getPosition(), engine::Vec2(94, 44));
    EXPECT_EQ(shadow->getContentSize(), size);
    EXPECT_EQ(shadow->getColor(), engine::Color3B(51, 51, 51));
    EXPECT_EQ(shadow->getOpacity(), 50);

    auto* inner = dynamic_cast<engine::LayerColor*>(panel->getChildByTag(UiUtilPanels::kPanelInnerTag));
    ASSERT_NE(inner, nullptr);
    // The four margins are passed as top 10, right 20, bottom 30 and left 40. The inner layer is
    // therefore 140 x 60 and starts at the left and bottom margins, (40, 30).
    EXPECT_EQ(inner->getContentSize(), engine::Size(200 - 40 - 20, 100 - 10 - 30));
    EXPECT_EQ(inner->getPosition(), engine::Vec2(40, 30));
    EXPECT_EQ(inner->getColor(), engine::Color3B(255, 251, 239));
    EXPECT_NE(inner->getChildByTag(MaterialUtil::kMaterialTag), nullptr);
}

TEST_F(PanelsTest, ShadowWithoutBottomMarginIsOneOffsetShorterAndMovedDownByHalf) {
    // Must be set before the panel is built, because the factory uses the value for the layout.
    ScaleFactor::getInstance()->halfScale = 0.5f;  // laid out at twice the size, then halved
    engine::Node* panel =
        UiUtilPanels::createShadowBg(engine::Color3B::WHITE, engine::Size(200, 100), 99, 0, 0, 0, 0, 6, false);
    // Only the shadow and the body are present: with zero margins this call adds no inner layer.
    ASSERT_EQ(panel->getChildrenCount(), 2);
    auto* shadow = dynamic_cast<engine::Scale9Sprite*>(panel->getChildByTag(UiUtilPanels::kPanelShadowTag));
    ASSERT_NE(shadow, nullptr);
    // The layout is 1 / 0.5 = 2 times the target size, so the offset of 6 counts as 12 here.
    // Scaled back by 0.5, the shadow is shown 200 x 94.
    EXPECT_EQ(shadow->getContentSize(), engine::Size(400, 200 - 12));
    EXPECT_FLOAT_EQ(shadow->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(shadow->getScaleY(), 0.5f);
    // The y is 50 - 6 / 2 = 47. Shown 94 high, the shadow then runs from y 0 to 94 and does not
    // stick out below the panel, as it would when centred at 44.
    EXPECT_EQ(shadow->getPosition(), engine::Vec2(94, 47));
    // An unknown type takes the all-corner frame.
    EXPECT_EQ(shadow->getCapInsets(), engine::Rect(15, 15, 1, 1));
    auto* body = dynamic_cast<engine::Scale9Sprite*>(panel->getChildByTag(UiUtilPanels::kPanelBodyTag));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getContentSize(), engine::Size(400, 200));
    EXPECT_FLOAT_EQ(body->getScaleX(), 0.5f);
}

TEST_F(PanelsTest, DialogueBoxHasItsFrameAndACentredMaterial) {
    engine::Node* box = UiUtilPanels::sayDialogNode(engine::Size(300, 120), engine::Color3B::RED);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOpacity(), 100);
    auto* frame = box->getChildByTag<engine::Scale9Sprite*>(UiUtilPanels::kDialogueFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(150, 60));
    // The red passed to the factory does not tint the frame.
    EXPECT_EQ(frame->getColor(), engine::Color3B::WHITE);
    engine::Node* material = box->getChildByTag(MaterialUtil::kMaterialTag);
    ASSERT_NE(material, nullptr);
    // The material is inset by 20 on each side, which leaves 300 - 40 by 120 - 40.
    EXPECT_EQ(material->getBoundingBox(), engine::Rect(20, 20, 260, 80));
}

TEST_F(PanelsTest, ActivityGaugeLightsRoundedTenthsInTheirColours) {
    const engine::Color3B off(143, 143, 143);
    struct Case {
        float activity;
        int lit;
        engine::Color3B colour;
        const char* number;
    };
    // Dots and number treat the same value differently. An activity of 35 is 3.5 tenths: the dots
    // round it to 4, the number cuts it to 3. At 250 the dots stop at 10, but the number still
    // shows 25. The colour goes by the activity, with a change between 34 and 35 and another by
    // 65.
    const Case cases[] = {
        {35, 4, engine::Color3B(90, 170, 197), "3"},  {34, 3, engine::Color3B(242, 207, 137), "3"},
        {65, 7, engine::Color3B(126, 210, 34), "6"},  {100, 10, engine::Color3B(126, 210, 34), "10"},
        {250, 10, engine::Color3B(126, 210, 34), "25"}, {0, 0, engine::Color3B(242, 207, 137), "0"},
    };
    for (const Case& c : cases) {
        engine::Node* gauge = UiUtilPanels::createActivityNode(c.activity, true);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->getContentSize(), engine::Size(440, 50));
        for (int i = 1; i <= 10; ++i) {
            auto* dot = gauge->getChildByTag<engine::Sprite*>(i);
            ASSERT_NE(dot, nullptr);
            // The dots carry the tags 1 to 10, so a tag compares directly with the number of lit
            // dots.
            EXPECT_EQ(dot->getColor(), i <= c.lit ? c.colour : off) << c.activity << " dot " << i;
        }
        auto* number = gauge->getChildByName<engine::Label*>("showNum");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), c.number) << c.activity;
    }
}

TEST_F(PanelsTest, ActivityDotsStepBy20ScaledAndTheNumberFollows) {
    engine::Node* gauge = UiUtilPanels::createActivityNode(50, true);
    // Dots 48 wide, overlapping by 8.
    EXPECT_EQ(gauge->getChildByTag(1)->getPosition(), engine::Vec2(24, 24));
    // Each step is 48 - 8 = 40, which puts the second centre at 24 + 40 = 64.
    EXPECT_EQ(gauge->getChildByTag(2)->getPosition(), engine::Vec2(64, 24));
    engine::Node* number = gauge->getChildByName("showNum");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPosition(), engine::Vec2(400 + 22, 25));
    // Anchored at its left edge, the number grows to the right, away from the dots, when it gains
    // a digit.
    EXPECT_EQ(number->getAnchorPoint(), engine::Vec2(0.f, 0.5f));

    UiUtilPanels::UpdateActivityNode(gauge, 65);
    EXPECT_EQ(gauge->getChildByTag(7)->getColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(gauge->getChildByTag(8)->getColor(), engine::Color3B(143, 143, 143));
    // The label is looked up again by name, so the test does not depend on whether the update
    // reuses the old one or replaces it.
    auto* updated = gauge->getChildByName<engine::Label*>("showNum");
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->getString(), "6");
    UiUtilPanels::UpdateActivityNode(nullptr, 65);

    EXPECT_EQ(UiUtilPanels::createActivityNode(50, false)->getChildByName("showNum"), nullptr);
    // NaN passes through ordinary comparisons as false, so a plain clamp may let it through. It
    // has to end as 0 before it becomes an integer.
    EXPECT_EQ(UiUtilPanels::activityCount(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(PanelsTest, GreyProgramUsesTheNtscWeightsOnTheBuiltInVertexShader) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("icon_tutorial_hand.png");
    ASSERT_NE(sprite, nullptr);
    UiUtilPanels::addGray(sprite);
    engine::GLProgram* grey = sprite->getGLProgram();
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, standard());
    EXPECT_EQ(grey->getVertexSource(), engine::shaders::positionTextureColorNoMvpVert);
    // The weights add up to 1, so white stays white and the overall brightness does not shift.
    EXPECT_NE(grey->getFragmentSource().find("0.299, 0.587, 0.114"), std::string::npos);
    // GLSL ES gives fragment shaders no default precision for floats, so the source must declare
    // one to compile there.
    EXPECT_NE(grey->getFragmentSource().find("precision mediump float"), std::string::npos);
    EXPECT_TRUE(grey->isLinked());
    // Uniform locations exist only after linking, so the lookup belongs after that step, and once
    // is enough.
    EXPECT_EQ(grey->getUpdateUniformsCount(), 1);
    // Attribute slots take effect at link time and must match those the vertex data is sent to.
    // Swapped slots would still link but feed colours in as positions.
    EXPECT_EQ(grey->getAttribBindings().at("a_position"), 0);
    EXPECT_EQ(grey->getAttribBindings().at("a_color"), 1);
    EXPECT_EQ(grey->getAttribBindings().at("a_texCoord"), 2);
    UiUtilPanels::removeGray(sprite);
    // Removing the effect puts back the shared program itself, as the pointer comparison shows,
    // not an equal copy.
    EXPECT_EQ(sprite->getGLProgram(), standard());
}

class ChangeColorTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        // A stub is enough, because the tests compare the source text and the stored uniform
        // values and look at no rendered pixels.
        fixtures().file("res/shader/hsv.glsl", "uniform vec2 range0; void main() {}");
        sprite = engine::Sprite::createWithSpriteFrameName("icon_tutorial_hand.png");
    }
    // Reads back one slot's pair and checks that it was stored as a vec2, since numbers alone
    // would not show a wrong uniform type.
    engine::Vec2 range(int i) const {
        const auto* v = sprite->getGLProgramState()->getUniformValue("range" + std::to_string(i));
        EXPECT_NE(v, nullptr);
        EXPECT_EQ(v->kind, engine::UniformValue::Kind::Vec2);
        return v ? engine::Vec2(v->v[0], v->v[1]) : engine::Vec2(-1, -1);
    }
    std::array<float, 3> hsl(int i) const {
        const auto* v = sprite->getGLProgramState()->getUniformValue("hsl" + std::to_string(i));
        EXPECT_NE(v, nullptr);
        EXPECT_EQ(v->kind, engine::UniformValue::Kind::Vec3);
        return v ? std::array<float, 3>{v->v[0], v->v[1], v->v[2]} : std::array<float, 3>{-1, -1, -1};
    }
    engine::Sprite* sprite = nullptr;
};

TEST_F(ChangeColorTest, EntriesFillTheRangesInOrderAndTheRestStayZero) {
    // An entry has five fields: two for the range and three for the hsl value. The malformed
    // second entry uses up no slot, so the third one lands in slot 1.
    UiUtilPanels::changeColor(sprite, {"10,20,30,40,50", "bad,text", "1,2,3,x,5"});
    EXPECT_EQ(sprite->getGLProgram()->getFragmentSource(), "uniform vec2 range0; void main() {}");
    EXPECT_EQ(range(0), engine::Vec2(10, 20));
    // The fourth field is a percentage brought to the 0 to 255 range: 40 becomes 102. The other
    // fields are stored unchanged.
    EXPECT_EQ(hsl(0), (std::array<float, 3>{30, 40 * 255.f / 100, 50}));
    EXPECT_EQ(range(1), engine::Vec2(1, 2));
    // A field that is not a number counts as 0 and does not void its entry, as a wrong number of
    // fields does.
    EXPECT_EQ(hsl(1), (std::array<float, 3>{3, 0, 5}));
    EXPECT_EQ(range(2), engine::Vec2(0, 0));
    EXPECT_EQ(hsl(2), (std::array<float, 3>{0, 0, 0}));
    const auto* alpha = sprite->getGLProgramState()->getUniformValue("ualpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_FLOAT_EQ(alpha->v[0], 1.0f);
}

TEST_F(ChangeColorTest, FourEntriesOrNoneWellFormedSetEverythingToZero) {
    // There are three slots. Four valid entries are not cut down to the first three but dropped
    // together, and entries with four or six fields are dropped as malformed.
    for (const std::vector<std::string>& specs :
         {std::vector<std::string>{"1,2,3,4,5", "1,2,3,4,5", "1,2,3,4,5", "1,2,3,4,5"},
          std::vector<std::string>{"1,2,3,4", "1,2,3,4,5,6"}}) {
        UiUtilPanels::changeColor(sprite, specs);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(range(i), engine::Vec2(0, 0));
            EXPECT_EQ(hsl(i), (std::array<float, 3>{0, 0, 0}));
        }
    }
}

TEST_F(ChangeColorTest, EmptyListOrMissingShaderLeavesTheSprite) {
    // An empty list returns before the shader is touched. That differs from a list of malformed
    // entries, which still writes zeros to the uniforms.
    UiUtilPanels::changeColor(sprite, {});
    EXPECT_EQ(sprite->getGLProgram(), standard());
    // Overwriting the file with an empty one stands for a shader that cannot be read.
    fixtures().file("res/shader/hsv.glsl", "");
    UiUtilPanels::changeColor(sprite, {"1,2,3,4,5"});
    EXPECT_EQ(sprite->getGLProgram(), standard());
    // The single line belongs to the second call, so the empty list did not even try to load the
    // file.
    EXPECT_EQ(logs().count("hsv.glsl"), 1);
    UiUtilPanels::changeColor(nullptr, {"1,2,3,4,5"});
}

TEST_F(PanelsTest, RestoreTransparencyReachesOneLevelThroughPlainNodes) {
    engine::Node* root = engine::Node::create();
    engine::Node* plain = engine::Node::create();
    engine::Node* deeper = engine::Node::create();
    engine::Sprite* grandchild = engine::Sprite::createWithSpriteFrameName("icon_tutorial_hand.png");
    engine::Sprite* tooDeep = engine::Sprite::createWithSpriteFrameName("icon_tutorial_hand.png");
    root->addChild(plain);
    plain->addChild(grandchild);
    plain->addChild(deeper);
    deeper->addChild(tooDeep);
    UiUtilPanels::addGray(grandchild);
    UiUtilPanels::addGray(tooDeep);
    // The call passes through the plain child to its direct children and stops there. The sprite
    // below deeper is one step further down and stays grey.
    UiUtilPanels::restoreNodeTransparency(root);
    EXPECT_EQ(grandchild->getGLProgram(), standard());
    EXPECT_NE(tooDeep->getGLProgram(), standard());

    engine::Sprite* lone = engine::Sprite::createWithSpriteFrameName("icon_tutorial_hand.png");
    UiUtilPanels::addGray(lone);
    // A sprite passed in directly is restored itself, not only its descendants.
    UiUtilPanels::restoreNodeTransparency(lone);
    EXPECT_EQ(lone->getGLProgram(), standard());
    UiUtilPanels::restoreNodeTransparency(nullptr);
}

TEST_F(PanelsTest, VisibleParentsIgnoreTheNodeItself) {
    engine::Node* top = engine::Node::create();
    engine::Node* middle = engine::Node::create();
    engine::Node* leaf = engine::Node::create();
    top->addChild(middle);
    middle->addChild(leaf);
    leaf->setVisible(false);
    // The leaf's own hidden state does not count, so a caller that cares about it must check the
    // node separately.
    EXPECT_TRUE(UiUtilPanels::hasVisibleParents(leaf));
    top->setVisible(false);
    EXPECT_FALSE(UiUtilPanels::hasVisibleParents(leaf));
    // A node without a parent has no hidden ancestor and gives true even when hidden itself, while
    // a null node gives false.
    EXPECT_TRUE(UiUtilPanels::hasVisibleParents(top));
    EXPECT_FALSE(UiUtilPanels::hasVisibleParents(nullptr));
}

TEST_F(PanelsTest, LineIsAnOpaqueColourLayer) {
    // Reached as UiUtil's own, as every screen calls it.
    engine::LayerColor* line = UiUtil::createLine(engine::Color3B(1, 2, 3), engine::Size(50, 2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(line->getOpacity(), 255);
    EXPECT_EQ(line->getContentSize(), engine::Size(50, 2));
}

} // namespace
} // namespace ui_test
