// ChatClewFont: building, placing, clipping and timing out the chat ticker.
#include "Features/Social/ChatClewFont.h"

#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "UI/JigsawSprite.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

namespace {
// Reference-screen layout of the bar.
constexpr float kFontSize = 17.f;
constexpr float kGap = 6.f;
constexpr float kBarHeight = 33.f;
constexpr float kBarPadding = 24.f;
constexpr float kBarMaxWidth = 546.f;
constexpr float kClipWidth = 524.f;
constexpr float kClipExtraHeight = 2.f;
// Compared with the bar's width including its padding, not with the text alone.
constexpr float kRightAnchoredAbove = 362.f;  // a wider bar is anchored by its right end
constexpr float kRightEndFromEdge = 218.f;
constexpr float kLeftX = 438.f;
constexpr float kTopOffset = 87.f;
constexpr float kVisitTopOffset = 54.f;
constexpr float kVisitRightOffset = 66.f;
constexpr int kDefaultShowSeconds = 3;
const engine::Color3B kNameColor{170, 249, 255};
const engine::Color3B kBarColor{51, 51, 51};

// Name and text side by side from the lower left corner. With a name 80 wide and a text 200 wide,
// the text starts at 86 and the content is 286 wide at scale 1.
engine::Node* contentOf(const std::string& name, const std::string& text) {
    engine::Node* content = engine::Node::create();
    content->setName(ChatClewFont::kContentName);
    engine::Label* nameLabel = UiUtil::createTTF(name, s(kFontSize), kNameColor);
    engine::Label* textLabel = UiUtil::createTTF(text, s(kFontSize), engine::Color3B::WHITE);
    nameLabel->setName("name");
    textLabel->setName("text");
    nameLabel->setAnchorPoint(engine::Vec2::ZERO);
    textLabel->setAnchorPoint(engine::Vec2::ZERO);
    const float nameWidth = nameLabel->getContentSize().width;
    textLabel->setPosition(nameWidth + s(kGap), 0.f);
    content->addChild(nameLabel);
    content->addChild(textLabel);
    const float height = std::max(nameLabel->getContentSize().height, textLabel->getContentSize().height);
    // A plain node doesn't grow with its children, so its size is set by hand; showChatFont
    // derives the bar's width and the clipping from it.
    content->setContentSize(engine::Size(nameWidth + s(kGap) + textLabel->getContentSize().width, height));
    return content;
}

/** The bar, or a bare node of its size when the sheet lacks its frames. */
engine::Node* barOf(const engine::Size& size) {
    engine::Node* bar = JigsawSprite::createSpriteImageNames("toptips2_left.png", "toptips2_center.png",
                                                             "toptips2_right.png", size, kBarColor, false, false,
                                                             false);
    if (bar == nullptr) {
        bar = engine::Node::create();
        bar->setContentSize(size);
    }
    // Lets a fade of the bar reach the name and text inside it.
    bar->setCascadeOpacityEnabled(true);
    return bar;
}
}  // namespace

ChatClewFont* ChatClewFont::getInstance() {
    // Each call makes a new autoreleased helper, so callers must not keep the pointer without
    // retaining it.
    auto* helper = new ChatClewFont();
    helper->autorelease();
    return helper;
}

// Builds the bar and sets only its x; createChatFont sets the height on screen and adds it to a
// parent.
engine::Node* ChatClewFont::showChatFont(const std::string& name, const std::string& text) {
    engine::Node* content = contentOf(name, text);
    const engine::Size inner = content->getContentSize();
    // Content 286 wide gives a bar of 286 + 24 = 310, which is placed by its left end; 400 gives
    // 424, placed by its right end; 600 would need 624 and is held at 546.
    const engine::Size barSize(std::min(inner.width + s(kBarPadding), s(kBarMaxWidth)), s(kBarHeight));
    engine::Node* bar = barOf(barSize);
    bar->setName(kTickerName);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (barSize.width > s(kRightAnchoredAbove)) {
        bar->setAnchorPoint(engine::Vec2(1.f, 0.f));
        bar->setPositionX(visible.width - s(kRightEndFromEdge));
    } else {
        bar->setAnchorPoint(engine::Vec2::ZERO);
        bar->setPositionX(s(kLeftX));
    }
    engine::Node* shown = content;
    // Content above 524 always meets a bar already at its full 546, since 524 + 24 exceeds that.
    // The clip then leaves (546 - 524) / 2 = 11 on either side.
    if (inner.width > s(kClipWidth)) {
        engine::ScrollView* clip =
            engine::ScrollView::create(engine::Size(s(kClipWidth), inner.height + s(kClipExtraHeight)), content);
        clip->setName(kClipName);
        // The view serves only to cut off what doesn't fit; the player can't scroll it.
        clip->setTouchEnabled(false);
        clip->setClippingToBounds(true);
        shown = clip;
    }
    const engine::Size shownSize = shown == content ? inner : engine::Size(s(kClipWidth), inner.height + s(kClipExtraHeight));
    shown->setAnchorPoint(engine::Vec2::ZERO);
    shown->setPosition((barSize.width - shownSize.width) / 2, (barSize.height - shownSize.height) / 2);
    bar->addChild(shown);
    return bar;
}

engine::Node* ChatClewFont::createChatFont(const std::string& name, const std::string& text, engine::Node* parent,
                                           bool onVisit) {
    // Tested before anything is built, so a missing parent costs nothing and gives null.
    if (parent == nullptr) return nullptr;
    engine::Node* ticker = showChatFont(name, text);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ticker->setPositionY(visible.height - s(kTopOffset));
    if (onVisit) {
        // While visiting, the bar hangs from its right end whatever its width, so the x and y set
        // before are both replaced. The vertical anchor is kept, as the y here also means the
        // bar's lower edge.
        ticker->setAnchorPoint(engine::Vec2(1.f, ticker->getAnchorPoint().y));
        ticker->setPosition(visible.width - s(kVisitRightOffset), visible.height - s(kVisitTopOffset));
    }
    parent->addChild(ticker);
    int seconds = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHATROOM_GET_NEW_SHOW_TIME");
    // A missing or unusable setting must not make the ticker vanish at once, so zero and negative
    // values become 3 seconds.
    if (seconds <= 0) seconds = kDefaultShowSeconds;
    // The action belongs to the ticker, so it can only run while the ticker lives.
    ticker->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(seconds)),
                                               engine::CallFuncN::create([](engine::Node* node) { removeChatFont(node); }),
                                               nullptr));
    return ticker;
}

void ChatClewFont::removeChatFont(engine::Ref* node) {
    // A null or an object that isn't a node is ignored. Cleanup also stops the ticker's pending
    // timer when it is removed early.
    if (auto* ticker = dynamic_cast<engine::Node*>(node)) ticker->removeFromParentAndCleanup(true);
}
