// UiUtil's label builders: bitmap and system labels, the label on a panel, the speech bubble and the tip bar.
#include "UI/UiUtil.h"

#include "Foundation/NineSlicePanel.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQAccount.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace {

// The layout numbers of this file, in reference-screen units unless marked raw.
constexpr const char* kSystemFont = "Arial-BoldMT";
// Replaced by the player's name in createTTforBMFont; the size test there depends on the length of
// this text.
constexpr const char* kUsernamePlaceholder = "<$username>";
constexpr float kOutline = 1.2f;

constexpr const char* kLabelBgPanel = "9sprites_rounded_rect_background.png";
constexpr float kLabelBgExtraWidth = 24.f;
constexpr float kLabelBgHeight = 25.f;

constexpr const char* kBubblePanel = "9sprites_character_talk_background.png";
constexpr const char* kBubbleTail = "character_talk_background_triangle.png";
constexpr float kBubbleLabelScale = 34.f / 36.f;
constexpr float kBubblePadding = 16.f;
constexpr float kBubbleWidePadding = 36.f;
constexpr float kBubbleSystemWrap = 260.f;
// Compared with the shown width, after the label's scale, while the wrap width below is set in the
// label's own unscaled units. At a scale of 34/36 a wrap at 300 shows about 283 wide.
constexpr float kBubbleBitmapWrapAbove = 240.f;  // raw
constexpr float kBubbleBitmapWrap = 300.f;       // raw
constexpr float kBubbleTailOverlap = 3.f;
constexpr float kBubbleTailLeft = 30.f;
constexpr float kBubbleTextInset = 4.f;
// The tip label uses the same tag number; the two do not clash because they hang under different
// parents.
constexpr int kBubbleTailTag = 123;
constexpr int kBubbleTailZ = 123;
constexpr int kBubbleBodyZ = 1;
constexpr const char* kBubbleTextName = "Text";
constexpr engine::Color3B kBubbleTextColor{102, 102, 102};

constexpr const char* kTipBar = "town_operation_tips.png";
constexpr int kTipLabelTag = 123;
constexpr float kTipLabelRaise = 12.f;  // raw

/** The player's name; empty before the account exists. */
std::string playerName() { return myAccount ? myAccount->getUsername() : std::string(); }

// Counts the node's own scale but not that of its parents: a content width of 72 at scale 34/36
// gives 68. The scale must therefore be set before the size is measured.
engine::Size shownSize(const engine::Node* node) {
    const engine::Size& content = node->getContentSize();
    return engine::Size(content.width * node->getScaleX(), content.height * node->getScaleY());
}

}  // namespace

// Lays the text out on creation, then applies colour and scale. A maxLineWidth of 0 means no
// wrapping.
engine::Label* UiUtil::createWithBMFont(const std::string& text, const std::string& fontFile, float size,
                                        const engine::Color3B& color, engine::TextHAlignment align, int maxLineWidth,
                                        const engine::Vec2& imageOffset) {
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, align, maxLineWidth, imageOffset);
    label->setColor(color);
    ScaleFactor::setBMFontScaleNumber(label, size);
    // The creation laid the text out: the dimensions it already has would only repeat that
    // layout (most labels, those without a wrap width).
    const engine::Size dimensions(static_cast<float>(maxLineWidth), label->getDimensions().height);
    if (!(dimensions == label->getDimensions())) label->setDimensions(dimensions.width, dimensions.height);
    return label;
}

// Same label in the shadowed bitmap font that ResourceManager names; all the work is done by the
// overload above.
engine::Label* UiUtil::createWithBMFont(const std::string& text, float size, const engine::Color3B& color,
                                        engine::TextHAlignment align, int maxLineWidth,
                                        const engine::Vec2& imageOffset) {
    return createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileNameByShadow(), size, color, align,
                            maxLineWidth, imageOffset);
}

// Takes the size as given. Callers that start from a bitmap font size convert it with
// getSystemSize first, as createTTforBMFont does.
engine::Label* UiUtil::createTTF(const std::string& text, float size, const engine::Color3B& color,
                                 const engine::Size& dimensions, engine::TextHAlignment hAlign,
                                 engine::TextVAlignment vAlign) {
    engine::Label* label = engine::Label::createWithSystemFont(text, kSystemFont, size, dimensions, hAlign, vAlign);
    label->setColor(color);
    return label;
}

engine::Label* UiUtil::createWithTTF(const std::string& text, float size, const engine::Color3B& color,
                                     const engine::Size& dimensions, engine::TextHAlignment hAlign,
                                     engine::TextVAlignment vAlign) {
    engine::Label* label = createTTF(text, size, color, dimensions, hAlign, vAlign);
    const float o = s(kOutline);
    const engine::Color4B black(0, 0, 0, 255);
    // The outline width is cut to a whole number while the shadow keeps the fraction: if s() gives
    // 2.4, the outline is 2 and the shadow lies 2.4 lower, straight down and without blur.
    label->enableOutline(black, static_cast<int>(o));
    label->enableShadow(black, engine::Size(0.f, -o), 0);
    return label;
}

// Chooses the font by content: a text with the name placeholder becomes a system-font label with
// the name filled in, any other text a bitmap label. The height in dimensions counts for the
// system font alone; the bitmap label takes just the width, as its wrap width, cut to a whole
// number.
engine::Label* UiUtil::createTTforBMFont(const std::string& text, int size, const engine::Color3B& color,
                                         const engine::Size& dimensions) {
    // The placeholder is 11 characters long, so a shorter text cannot contain it and skips the
    // search.
    if (text.size() > 10 && text.find(kUsernamePlaceholder) != std::string::npos) {
        const std::string named =
            stringByReplacingOccurrencesOfString(text, kUsernamePlaceholder, playerName().c_str());
        return createTTF(named, static_cast<float>(getSystemSize(size)), color, dimensions,
                         engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    }
    return createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileName(), static_cast<float>(size),
                            color, engine::TextHAlignment::CENTER, static_cast<int>(dimensions.width),
                            engine::Vec2::ZERO);
}

// Sizes the node from the label: the width follows the text plus a fixed extra, the height is
// fixed. Text and panel are both centred on that box.
engine::Node* UiUtil::createBMFontLabelBg(const std::string& text, const std::string& fontFile, float size,
                                          const engine::Color3B& textColor, const engine::Color3B& bgColor,
                                          bool useBMFont) {
    engine::Node* node = engine::Node::create();
    engine::Label* label =
        useBMFont ? createWithBMFont(text, fontFile, size, textColor, engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO)
                  : engine::Label::createWithSystemFont(text, kSystemFont, size, engine::Size::ZERO,
                                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    ScaleFactor::setBMFontScaleNumber(label, 34.f);

    // Must come after the label has its final scale, because the shown width is used. A content
    // width of 100 at scale 0.5 with an extra of 24 gives a box 74 wide.
    const engine::Size box(s(kLabelBgExtraWidth) + shownSize(label).width, s(kLabelBgHeight));
    node->setContentSize(box);
    const engine::Vec2 centre(box.width / 2.f, box.height / 2.f);
    // Without its picture the panel is left out, and the node still has its size and its text. The
    // panel is added before the label so that the label is drawn over it.
    if (engine::Scale9Sprite* panel = makeHalfScalePanel(kLabelBgPanel, box)) {
        panel->setPosition(centre);
        panel->setColor(bgColor);
        node->addChild(panel);
    }
    label->setPosition(centre);
    node->addChild(label);
    return node;
}

// Builds the bubble around the node's origin: body and text are centred on (0, 0), not on the
// middle of the content size. The order matters: the label is scaled, measured, wrapped if too
// wide and measured again, and that size fixes the box, the tail and the final content size.
engine::Node* UiUtil::createPetSayNode(const std::string& text, bool useSystemFont) {
    engine::Node* bubble = engine::Node::create();
    // Lets a fade applied to the bubble reach its body, tail and text.
    bubble->setCascadeOpacityEnabled(true);
    // Horizontal padding only; the height uses kBubblePadding in all cases. The system font and a
    // wrapped bitmap text switch to the wider value.
    float padding = s(kBubblePadding);

    engine::Label* label = nullptr;
    if (useSystemFont) {
        label = engine::Label::createWithSystemFont(text, kSystemFont, static_cast<float>(getSystemSize(17)),
                                                    engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                                    engine::TextVAlignment::TOP);
        padding = s(kBubbleWidePadding);
    } else {
        label = engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text,
                                                engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    }
    // Gives the text a name by which it can be found again among the bubble's children.
    label->setName(kBubbleTextName);
    label->setColor(kBubbleTextColor);
    label->setScale(kBubbleLabelScale);

    // Measured on the unwrapped text, since both labels were created without a width; this decides
    // whether to wrap at all.
    const float shownWidth = shownSize(label).width;
    if (useSystemFont) {
        if (shownWidth > s(kBubbleSystemWrap)) {
            // The test uses the shown width but the wrap is set before scaling: with s() giving
            // 260, the wrapped text shows about 246 wide.
            label->setDimensions(s(kBubbleSystemWrap), label->getDimensions().height);
        }
    } else if (shownWidth > kBubbleBitmapWrapAbove) {
        label->setDimensions(kBubbleBitmapWrap, label->getDimensions().height);
        padding = s(kBubbleWidePadding);
    }

    // Wrapping changed the label's width and height, so the earlier measurement no longer holds
    // here.
    const engine::Size labelShown = shownSize(label);
    const engine::Size box(labelShown.width + padding, labelShown.height + s(kBubblePadding));
    // Without its picture the bubble keeps its size, so the tail and the text sit where they would.
    engine::Size bgShown = box;
    if (engine::Scale9Sprite* background = makeHalfScalePanel(kBubblePanel, box)) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(engine::Vec2::ZERO);
        bubble->addChild(background, kBubbleBodyZ);
        bgShown = shownSize(background);
    }

    // An exact comparison: any scale other than 1 keeps the 34/36 set above. The box was computed
    // before this step and does not change with it.
    if (ScaleFactor::getInstance()->scale == 1.0f) ScaleFactor::setBMFontScaleNumber(label, 34.f);

    float tailHeight = 0.f;
    engine::Sprite* tail = ResourceManager::getInstance()->getFrame(kBubbleTail);
    if (tail) {
        tail->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        // The tail hangs by its top edge from the bottom of the body, pushed in a little to hide
        // the seam. A body 60 high with an overlap of 3 puts it at y = -27.
        tail->setPosition(engine::Vec2(0.f, -bgShown.height / 2.f + s(kBubbleTailOverlap)));
        tail->setScale(ScaleFactor::getInstance()->scale);
        bubble->addChild(tail, kBubbleTailZ, kBubbleTailTag);
        tailHeight = shownSize(tail).height;
    }
    // The tail's height is added to the box, or 0 when its picture is missing.
    bubble->setContentSize(engine::Size(box.width, box.height + tailHeight));

    // The text shares the body's z-order and is added later, which is what draws it on top.
    label->setPosition(engine::Vec2::ZERO);
    bubble->addChild(label, kBubbleBodyZ);

    if (useSystemFont) {
        // The system-font bubble is a visitor's: its tail points up from the top left.
        if (tail) {
            // Turns the tail prepared above into an upward one: flipped, held by its bottom edge
            // and moved to the top edge of the body. For a body 200 wide and an offset of 30 its x
            // is -70. The content size stays as set before.
            tail->setFlippedY(true);
            tail->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            tail->setPosition(engine::Vec2(s(kBubbleTailLeft) - bgShown.width / 2.f,
                                           bgShown.height / 2.f - s(kBubbleTailOverlap)));
        }
        // Places the text from the left edge instead of the centre: a box 200 wide, an inset of 4
        // and a content width of 100 give x = -100 + 4 + 50 = -46.
        label->setPosition(
            engine::Vec2(-box.width / 2.f + s(kBubbleTextInset) + label->getContentSize().width / 2.f, 0.f));
    }
    return bubble;
}

// Builds a tip bar from one picture used twice, the second time mirrored, with a text over the
// middle. The bar sits in an outer node of the same size, and the label is a child of the outer
// node, not of the bar.
engine::Node* UiUtil::createGridlines(const std::string& text) {
    engine::Node* outer = engine::Node::create();
    engine::Node* bar = engine::Node::create();
    // Stays at its default if the picture is missing; the bar then has no halves, and the label is
    // placed from that size.
    engine::Size half;
    ResourceManager* resources = ResourceManager::getInstance();
    if (engine::Sprite* left = resources->getFrame(kTipBar)) {
        half = left->getContentSize();
        left->setAnchorPoint(engine::Vec2::ZERO);
        left->setPosition(engine::Vec2::ZERO);
        bar->addChild(left);
        if (engine::Sprite* right = resources->getFrame(kTipBar)) {
            right->setFlippedX(true);
            right->setAnchorPoint(engine::Vec2::ZERO);
            // Starts where the left half ends, so the mirrored pictures meet in the middle.
            right->setPosition(engine::Vec2(half.width, 0.f));
            bar->addChild(right);
        }
    }
    const engine::Size barSize(2.f * half.width, half.height);
    bar->setContentSize(barSize);
    outer->setContentSize(barSize);
    bar->setPosition(engine::Vec2::ZERO);
    outer->addChild(bar);

    engine::Label* label = engine::Label::createWithBMFont(resources->getBMFontFileNameByShadow(), text,
                                                           engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    label->setScale(kBubbleLabelScale);
    // For halves of 150 by 40 the bar is 300 by 40 and the label sits at (150, 32): the middle,
    // raised by 12.
    label->setPosition(engine::Vec2(barSize.width / 2.f * bar->getScaleX(),
                                    barSize.height / 2.f * bar->getScaleY() + kTipLabelRaise));
    // The tag lets a caller find the label on the returned node, for instance to change its text.
    outer->addChild(label, 0, kTipLabelTag);
    return outer;
}
