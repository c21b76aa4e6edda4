// UiUtilPanels: panels, shapes and the shader effects of sprites.
#include "UI/UiUtilPanels.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "Foundation/NineSlicePanel.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/SpriteProgram.h"
#include "Foundation/StringHelper.h"
#include "UI/LabelEx.h"
#include "UI/MaterialUtil.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"

namespace {

// Builds panels, lines, the dialogue frame and the activity gauge out of sprite frames, and swaps
// shader programs on sprites. The builders return a new node and leave out a picture that cannot
// be made, so a missing frame gives a plainer node instead of a failure. Parts that are needed
// later carry tags or names: UpdateActivityNode finds the dots and the number of
// createActivityNode through them. The colour effects install a program of their own on a sprite,
// and removeGray and restoreNodeTransparency put the standard one back.
constexpr const char* kShadowFrames[] = {
    "9sprites_allcorner_background.png",       "9sprites_topcorner_background.png",
    "9sprites_bottocorner_background.png",     "9sprites_allcorner_background_small.png",
    "9sprites_window01_backgroud_01.png",
};
// The frames are indexed by ShadowType, so the order must match, and ShadowWindow must stay the
// last value because createShadowBg uses it as the upper bound.
static_assert(std::size(kShadowFrames) == ShadowWindow + 1, "one frame per ShadowType");

constexpr const char* kDashFrame = "dash_backgournd.png";
constexpr const char* kDialogueFrame = "9sprites_character_dialogue.png";
constexpr const char* kActivityDotFrame = "guild_active_point_back.png";
constexpr const char* kButtonMaterial = "meterial_button_backgroud_01.png";
constexpr const char* kHueShaderFile = "res/shader/hsv.glsl";

const engine::Color3B kShadowColour(51, 51, 51);
constexpr uint8_t kShadowOpacity = 50;
constexpr uint8_t kPanelOpacity = 100;
const engine::Color3B kInnerColour(255, 251, 239);

// Dashes and gauge, in reference-screen units.
constexpr float kDashLength = 11.f;
constexpr float kDashThickness = 2.f;
constexpr float kGaugeWidth = 220.f;
constexpr float kGaugeHeight = 25.f;
constexpr float kDotSide = 24.f;
constexpr float kDotOverlap = 4.f;
constexpr float kNumberGap = 11.f;
constexpr float kDialogueMaterialMargin = 20.f;
// The dots are tagged 1 to kDots, and both the builder and the update loop over this count.
constexpr int kDots = 10;
constexpr float kNumberFontSize = 18.f;
const engine::Color3B kNumberColour(51, 51, 51);
const engine::Color3B kDotOff(143, 143, 143);

// The grey conversion with the NTSC weights.
constexpr const char* kGreyFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

// Used as a divisor in createShadowBg, so zero, a negative value or NaN is replaced by 1.
float halfScale() {
    const float half = ScaleFactor::getInstance()->halfScale;
    return half > 0.f ? half : 1.f;
}

// The program comes from the shared cache, so unlike the ones from newSpriteProgram it is not
// released here.
void useStandardProgram(engine::GLProgramHolder* holder) {
    holder->setGLProgram(engine::GLProgramCache::getInstance()->getGLProgram(
        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
}

// Cuts the tenth toward zero, while activityCount rounds it: an activity of 47 shows the number
// "4" next to 5 lit dots. NaN, infinity and tenths beyond 2e9 show "0".
std::string activityText(float activity) {
    const double tenth = static_cast<double>(activity) / 10.0;
    if (!std::isfinite(tenth) || std::fabs(tenth) > 2e9) return "0";
    return std::to_string(static_cast<long long>(tenth));
}

// strtod reads the leading number and gives 0 when there is none, so "12abc" is 12 and an empty
// part is 0.
float readNumber(const std::string& part) { return static_cast<float>(std::strtod(part.c_str(), nullptr)); }

} // namespace

engine::LayerColor* UiUtilPanels::createLine(const engine::Color3B& color, const engine::Size& size) {
    return engine::LayerColor::create(engine::Color4B(color, 255), size.width, size.height);
}

// Sets whole dashes one dash length apart from x = 0 and leaves the rest of the length empty: a
// length of 100 with dashes of 11 gives 9 dashes, covering 99. The returned node gets no content
// size.
engine::Node* UiUtilPanels::createDottedLine(float length) {
    engine::Node* line = engine::Node::create();
    const float d = s(kDashLength);
    const float t = s(kDashThickness);
    // A dash length of 0 would divide by zero; it counts as no dashes instead.
    const double fit = d > 0.f ? static_cast<double>(length) / d : 0.0;
    // A length from a layout can be anything; only a finite, positive count is drawn.
    const int n = std::isfinite(fit) && fit >= 1.0 && fit < 1e6 ? static_cast<int>(fit) : 0;
    for (int i = 0; i < n; ++i) {
        engine::Sprite* dash = engine::Sprite::createWithSpriteFrameName(kDashFrame);
        // The same frame is used for each dash, so there is no point in trying the rest once it
        // cannot be made.
        if (dash == nullptr) break;
        ScaleFactor::setScaleNumber(dash, d, t);
        dash->setAnchorPoint(engine::Vec2::ZERO);
        dash->setPosition(engine::Vec2(static_cast<float>(i) * d, 0));
        line->addChild(dash);
    }
    return line;
}

// Makes the single unit in the middle of the frame the stretching part, so the borders and corners
// keep their shape. A frame of 100 by 60 gives the rectangle (49.5, 29.5, 1, 1). Null when the
// frame is not in the cache.
engine::Scale9Sprite* UiUtilPanels::getScale9SpriteForFrameName(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) return nullptr;
    const engine::Size size = frame->getOriginalSize();
    return engine::Scale9Sprite::createWithSpriteFrame(frame,
                                                       engine::Rect((size.width - 1) / 2, (size.height - 1) / 2, 1, 1));
}

// Stacks up to three children in drawing order: shadow, body, inner area. The margins describe the
// inner area, but bottom also decides the shape of the shadow, even when inner is false.
engine::Node* UiUtilPanels::createShadowBg(const engine::Color3B& color, const engine::Size& size, int type, float top,
                                           float right, float bottom, float left, float offset, bool inner) {
    // A type outside the enum falls back to the all-corner frame, which also keeps the index
    // inside the table.
    const char* frame = type >= 0 && type <= ShadowWindow ? kShadowFrames[type] : kShadowFrames[ShadowAllCorner];
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setOpacity(kPanelOpacity);

    const engine::Vec2 bodyPos(size.width / 2, size.height / 2);
    const float half = halfScale();
    if (engine::Scale9Sprite* shadow = getScale9SpriteForFrameName(frame)) {
        // The panel is laid out larger by 1 / half and scaled back down below: with half at 0.5, a
        // size of 200 by 100 is laid out as 400 by 200 and shown as 200 by 100.
        engine::Size shadowSize(size.width / half, size.height / half);
        engine::Vec2 shadowPos = bodyPos - engine::Vec2(offset, offset);
        if (bottom == 0) {
            // Without a bottom margin the shadow must not peek out below the body.
            shadowSize.height -= offset / half;
            shadowPos = bodyPos - engine::Vec2(offset, offset / 2);
        }
        shadow->setContentSize(shadowSize);
        shadow->setPosition(shadowPos);
        ScaleFactor::setScaleNumber(shadow, shadowSize.width * half, shadowSize.height * half);
        shadow->setTag(kPanelShadowTag);
        shadow->setColor(kShadowColour);
        shadow->setOpacity(kShadowOpacity);
        node->addChild(shadow);
    }
    if (engine::Scale9Sprite* body = makeHalfScalePanel(frame, size)) {
        body->setPosition(bodyPos);
        body->setColor(color);
        body->setTag(kPanelBodyTag);
        node->addChild(body);
    }
    if (inner) {
        // A size of 200 by 100 with margins of 10 leaves an area of 180 by 80 at (10, 10). Margins
        // larger than the size are not caught here.
        engine::LayerColor* area = engine::LayerColor::create(engine::Color4B(kInnerColour, 255),
                                                              size.width - left - right, size.height - top - bottom);
        area->setPosition(engine::Vec2(left, bottom));
        area->setTag(kPanelInnerTag);
        node->addChild(area);
        MaterialUtil::getInstance()->addMaterial(area, kButtonMaterial);
    }
    return node;
}

// Puts the dialogue frame at full size and a material on the node that is smaller by one margin in
// width and in height. The material is added even when the frame picture is missing.
engine::Node* UiUtilPanels::sayDialogNode(const engine::Size& size, const engine::Color3B& /*color*/) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setOpacity(kPanelOpacity);
    if (engine::Scale9Sprite* frame = makeHalfScalePanel(kDialogueFrame, size)) {
        frame->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        frame->setTag(kDialogueFrameTag);
        node->addChild(frame);
    }
    const float margin = s(kDialogueMaterialMargin);
    MaterialUtil::getInstance()->addMaterial(node, engine::Size(size.width - margin, size.height - margin));
    return node;
}

// Adds 0.5 and cuts, which rounds positive values to the nearest ten: 44 gives 4 and 45 gives 5.
// The result is not limited to the ten dots; 130 gives 13, which lights them all, and a negative
// activity lights none.
int UiUtilPanels::activityCount(float activity) {
    const double count = static_cast<double>(activity) / 10.0 + 0.5;
    // The bound stays below the largest int, so the cast that follows is defined; NaN and infinity
    // give 0.
    if (!std::isfinite(count) || std::fabs(count) > 2e9) return 0;
    return static_cast<int>(count);
}

// Three bands: up to 3, including 0 and negative counts, then 4 to 6, then 7 and more.
engine::Color3B UiUtilPanels::activityColor(int count) {
    if (count >= 4 && count <= 6) return engine::Color3B(90, 170, 197);
    if (count > 6) return engine::Color3B(126, 210, 34);
    return engine::Color3B(242, 207, 137);
}

// Dots overlap, so the step is the side less the overlap: with 24 and 4, ten dots move x to 200,
// and the number starts at 211 with a gap of 11. UpdateActivityNode relies on the tags and the
// name set here.
engine::Node* UiUtilPanels::createActivityNode(float activity, bool showNumber) {
    engine::Node* gauge = engine::Node::create();
    gauge->setContentSize(ScaleFactor::getIphoneIpadSize(kGaugeWidth, kGaugeHeight));
    const int count = activityCount(activity);
    const engine::Color3B lit = activityColor(count);
    const float side = s(kDotSide);
    float x = 0.f;
    for (int i = 1; i <= kDots; ++i) {
        engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName(kActivityDotFrame);
        // A dot that cannot be made takes no space, because x advances only after a dot was
        // placed.
        if (dot == nullptr) continue;
        dot->setOpacity(255);
        ScaleFactor::setScaleNumber(dot, side, side);
        dot->setTag(i);
        dot->setPosition(engine::Vec2(x + side / 2, side / 2));
        // Dot i is lit when i is at most count: a count of 5 lights dots 1 to 5.
        dot->setColor(count < i ? kDotOff : lit);
        x += side - s(kDotOverlap);
        gauge->addChild(dot);
    }
    if (showNumber) {
        LabelEx* number = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                                    activityText(activity), kNumberFontSize, kNumberColour);
        if (number != nullptr) {
            number->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            number->setName(kActivityNumberName);
            number->setPosition(engine::Vec2(x + s(kNumberGap), gauge->getContentSize().height / 2));
            gauge->addChild(number);
        }
    }
    return gauge;
}

// Changes colours and text in place and moves nothing. Children that are not found are skipped, so
// a gauge built without the number works too.
void UiUtilPanels::UpdateActivityNode(engine::Node* gauge, float activity) {
    if (gauge == nullptr) return;
    const int count = activityCount(activity);
    const engine::Color3B lit = activityColor(count);
    for (int i = 1; i <= kDots; ++i) {
        if (auto* dot = gauge->getChildByTag<engine::Sprite*>(i)) dot->setColor(count < i ? kDotOff : lit);
    }
    if (auto* number = gauge->getChildByName<engine::Label*>(kActivityNumberName)) number->setString(activityText(activity));
}

void UiUtilPanels::addGray(engine::Sprite* sprite) {
    if (sprite == nullptr) return;
    engine::GLProgram* program = newSpriteProgram(kGreyFragment);
    sprite->setGLProgram(program);
    // Drops the reference that newSpriteProgram handed over; the sprite holds its own, so the
    // program lives as long as the sprite uses it.
    program->release();
}

// Sets the standard program instead of the one used before addGray, so a hue effect from
// changeColor is lost as well.
void UiUtilPanels::removeGray(engine::Sprite* sprite) {
    if (sprite != nullptr) useStandardProgram(sprite);
}

// Each spec is five numbers split by commas: the two ends of a range, then three values for that
// range. Sprites keep their look when there is no spec or no shader file.
void UiUtilPanels::changeColor(engine::Sprite* sprite, const std::vector<std::string>& specs) {
    if (sprite == nullptr || specs.empty()) return;
    std::vector<engine::Vec2> ranges;
    std::vector<engine::Vec3> colours;
    for (const std::string& spec : specs) {
        std::vector<std::string> parts;
        StringHelper::split(parts, spec, ",");
        // A spec with another number of parts is dropped and leaves no gap; the next valid one
        // takes its place.
        if (parts.size() != 5) continue;
        ranges.emplace_back(readNumber(parts[0]), readNumber(parts[1]));
        // The fourth number is turned from 0 to 100 into 0 to 255: "0,60,30,50,10" gives the range
        // (0, 60) and the values (30, 127.5, 10).
        colours.emplace_back(readNumber(parts[2]), readNumber(parts[3]) * 255.f / 100.f, readNumber(parts[4]));
    }
    const std::string fragment = engine::FileUtils::getInstance()->getStringFromFile(kHueShaderFile);
    // Checked before the program is replaced, so a failed read leaves the sprite as it was.
    if (fragment.empty()) {
        engine::log("UiUtil::changeColor: no hue shader \"%s\"; the sprite keeps its colours", kHueShaderFile);
        return;
    }
    engine::GLProgram* program = newSpriteProgram(fragment);
    sprite->setGLProgram(program);
    program->release();

    engine::Vec2 range[3];
    engine::Vec3 hsl[3];
    // The shader has three slots. With no valid spec, or more than three, nothing is copied and
    // the slots keep their default values.
    if (!ranges.empty() && ranges.size() <= 3) {
        for (size_t i = 0; i < ranges.size(); ++i) {
            range[i] = ranges[i];
            hsl[i] = colours[i];
        }
    }
    // Fetched after setGLProgram, because the uniforms must go to the state of the new program.
    engine::GLProgramState* state = sprite->getGLProgramState();
    if (state == nullptr) return;
    static const char* const kRangeNames[] = {"range0", "range1", "range2"};
    static const char* const kHslNames[] = {"hsl0", "hsl1", "hsl2"};
    // All three slots are written, including the unused ones, so their content does not depend on
    // what the uniforms held before.
    for (int i = 0; i < 3; ++i) {
        state->setUniformVec2(kRangeNames[i], range[i]);
        state->setUniformVec3(kHslNames[i], hsl[i]);
    }
    state->setUniformFloat("ualpha", 1.0f);
}

// Puts the standard program back on the sprites up to two levels below the node. A child that is a
// sprite ends the search on its branch, so sprites under it are not touched. The node itself is
// reset only when no sprite was found and it can hold a program.
void UiUtilPanels::restoreNodeTransparency(engine::Node* node) {
    if (node == nullptr) return;
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            sprites.push_back(sprite);
            continue;
        }
        for (engine::Node* grandchild : child->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(grandchild)) sprites.push_back(sprite);
        }
    }
    for (engine::Sprite* sprite : sprites) useStandardProgram(sprite);
    if (sprites.empty()) {
        if (auto* holder = dynamic_cast<engine::GLProgramHolder*>(node)) useStandardProgram(holder);
    }
}

// Looks at the ancestors, not at the node's own flag: a hidden node under visible parents gives
// true, and so does a node without a parent.
bool UiUtilPanels::hasVisibleParents(const engine::Node* node) {
    if (node == nullptr) return false;
    for (const engine::Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}
