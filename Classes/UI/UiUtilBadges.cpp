// UiUtil's badge helpers: VIP, level and guild level with their gauges, rank, quality, helper rank, head icon and guild
// emblem.
#include "UI/UiUtil.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQAccount.h"
#include "UI/GreySprite.h"
#include "UI/HeadSprite.h"
#include "UI/LabelEx.h"

#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>

namespace {

// VIP.
constexpr int kVipTag = 145;
constexpr const char* kVipRootName = "vipNodeMy";
constexpr const char* kVipPictureName = "vipNode";
constexpr float kVipWidth = 94.f;
constexpr float kVipHeight = 24.f;
// Level gauges and badges.
constexpr const char* kExpFrame = "icon_exp.png";
// The inner pictures are smaller than the base, which leaves a rim in the base colour: on a frame
// 100 wide they take 95.
constexpr float kGaugeInnerScale = 0.95f;
const engine::Color3B kGaugeTopColor{128, 239, 255};
const engine::Color3B kGaugeBase{0, 168, 230};
const engine::Color3B kGaugeFill{24, 227, 255};
// gauge() sets this name and refillGauge() checks it to recognise a gauge with fill, so both must
// use the same one.
constexpr const char* kClipName = "cliper";
constexpr const char* kLevelRootName = "levelNode";
// updateLevelBadge() finds the gauge and the number by these names, whichever function built the
// badge.
constexpr const char* kGaugeName = "UpdateLevel";
constexpr const char* kLevelLabelName = "LevelLB";
constexpr float kLevelSide = 48.f;
constexpr float kLevelFont = 17.f;
constexpr int kLevelLabelZ = 2;
// Rank.
constexpr const char* kRankArrowFrame = "icon_rank_rise.png";
const engine::Color3B kRankText{51, 51, 51};
const engine::Color3B kRankRise{126, 210, 34};
const engine::Color3B kRankFall{173, 51, 51};
constexpr float kRankFont = 20.f;
// Quality.
constexpr int kQualityPictureTag = 101;
// updataQualityNode() finds the children by these tags, so they must stay distinct within the
// badge.
constexpr int kQualityLabelTag = 102;
// Helper rank.
constexpr const char* kHelpRootName = "rankNode";
constexpr const char* kHelpPictureName = "rankBgImage";
constexpr const char* kHelpLabelName = "rankLB";
// Head icon.
constexpr const char* kHeadRootName = "leftIcon";
constexpr const char* kAvatarName = "iconImage";
constexpr const char* kSexName = "sexIcon";
constexpr float kHeadSide = 76.f;
constexpr float kAvatarSide = 64.f;
constexpr float kSexSide = 24.f;
// Emblem.
constexpr int kEmblemBackTag = 1;
// The first name of a guild photo goes with the back tag and the second with the front tag, both
// when building and when updating.
constexpr int kEmblemFrontTag = 2;
constexpr float kEmblemSide = 64.f;

const engine::Color3B kWhite{255, 255, 255};

// Copied into a plain vector so that the player and guild tables, which come from different data
// types, can share the same gauge and badge code.
std::vector<int> userThresholds() {
    const auto& list = ScDataManager::getInstance()->getuserLevel().userLevel;
    return {list.begin(), list.end()};
}

std::vector<int> guildThresholds() {
    const auto& list = ScDataManager::getInstance()->getGuildLevel().exp;
    return {list.begin(), list.end()};
}

// Limits the level to those that have a picture range, 0 to the maximum. With a maximum of 10,
// both 11 and -1 become 0. Without an account or its settings the maximum is 0, so every level is
// shown as 0.
int vipShown(int vip) {
    const VipSettingManager* vips = myAccount != nullptr ? myAccount->getPVipSettingManager() : nullptr;
    const int max = vips != nullptr ? vips->getVipMax() : 0;
    return vip >= 0 && vip <= max ? vip : 0;
}

std::string vipFrame(int vip) {
    return "icon_vip_" + std::to_string(vipShown(vip)) + ".png";
}

/** The stencil showing `fill` of the top picture, from the bottom up. */
void drawFill(engine::DrawNode* stencil, const engine::Size& top, float fill) {
    const float w = top.width * kGaugeInnerScale;
    // Only the height follows the fill: a picture 100 by 100 at fill 0.5 gives a rectangle 95 wide
    // and 47.5 high.
    const float h = fill * top.height * kGaugeInnerScale;
    const engine::Vec2 quad[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const engine::Color4F white(1, 1, 1, 1);
    // A draw node keeps adding shapes. Without clearing, a refill to a lower level would leave the
    // taller rectangle in place and the gauge would never go down.
    stencil->clear();
    stencil->drawPolygon(quad, 4, white, 2, white);
}

/** The gauge over `thresholds`: the base picture, and with fill the clipped top picture. */
engine::Node* gauge(const std::vector<int>& thresholds, int exp, bool withFill, const engine::Color3B& baseColor,
                    const engine::Color3B& fillColor) {
    engine::Node* root = engine::Node::create();
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName(kExpFrame);
    if (base == nullptr) return root;  // a missing gauge frame leaves an empty gauge
    base->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    base->setPosition(engine::Vec2::ZERO);
    base->setColor(baseColor);
    // The order in which children are added matters: refillGauge() reads base, middle and clip by
    // index 0, 1 and 2.
    root->addChild(base);
    root->setContentSize(base->getContentSize());
    // A gauge without fill ends here with one child, which is how refillGauge() tells it from a
    // filled one.
    if (!withFill) return root;

    const float fill = UiUtil::levelFill(thresholds, exp).fill;
    // Shows behind the clipped top picture, so the part of the gauge that is not filled has the
    // fill colour and the filled part has kGaugeTopColor.
    engine::Sprite* middle = engine::Sprite::createWithSpriteFrameName(kExpFrame);
    middle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    middle->setScale(kGaugeInnerScale);
    middle->setColor(fillColor);
    root->addChild(middle);

    engine::Sprite* top = engine::Sprite::createWithSpriteFrameName(kExpFrame);
    const engine::Size size = top->getContentSize();
    top->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    top->setPosition(size.width / 2, size.height / 2);
    top->setColor(kGaugeTopColor);
    top->setScale(kGaugeInnerScale);

    // The stencil belongs to the clipping node but is not among its children; refillGauge()
    // fetches it with getStencil() and expects the top picture as the only child.
    engine::DrawNode* stencil = engine::DrawNode::create();
    drawFill(stencil, size, fill);

    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setName(kClipName);
    clip->ignoreAnchorPointForPosition(false);
    const engine::Size baseSize = base->getContentSize();
    // The top picture is centred at half its size inside the clip, because the stencil is drawn
    // from the corner. Moving the clip back by half the base puts that centre on the root's
    // origin, in line with base and middle: for a size of 100, -50 + 50 = 0.
    clip->setPosition(-baseSize.width / 2 * base->getScale(), -baseSize.height / 2 * base->getScale());
    root->addChild(clip);
    clip->addChild(top);
    return root;
}

// Used for a new badge and for a replaced gauge, so both get the same name, size and place. The
// gauge's pictures are centred on its origin, hence the position at half the side. Order 0 keeps a
// gauge added later below the number, which has kLevelLabelZ.
void placeGauge(engine::Node* badge, engine::Node* g) {
    g->setName(kGaugeName);
    ScaleFactor::setScaleNumber(g, s(kLevelSide), s(kLevelSide));
    g->setPosition(s(kLevelSide / 2), s(kLevelSide / 2));
    badge->addChild(g, 0);
}

// Puts a finished gauge and, if asked, the level number into a square root. The caller must have
// built g from the same thresholds and exp, or the number and the fill would disagree.
engine::Node* levelBadge(const std::vector<int>& thresholds, engine::Node* g, int exp, bool withNumber) {
    engine::Node* root = engine::Node::create();
    root->setName(kLevelRootName);
    root->setContentSize(engine::Size(s(kLevelSide), s(kLevelSide)));
    placeGauge(root, g);
    if (withNumber) {
        LabelEx* label =
            LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                      UiUtil::IntToSting(UiUtil::levelFill(thresholds, exp).level), kLevelFont, kWhite);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setAlignment(engine::TextHAlignment::CENTER);
        label->setPosition(s(kLevelSide / 2), s(kLevelSide / 2));
        label->setName(kLevelLabelName);
        root->addChild(label, kLevelLabelZ);
    }
    return root;
}

/**
 * Gives a filled gauge made by gauge() the colours and the fill an update's new gauge would have;
 * false, changing nothing, for any other shape (one without fill, or a missing frame's empty one).
 * A list's reused row updates its badge every time it shows another player: refilling costs a
 * fraction of building the six nodes again.
 */
bool refillGauge(engine::Node* g, const UiUtil::LevelFill& level) {
    // Three children means a filled gauge; one is a gauge without fill and none is the empty one
    // of a missing frame. All shape checks come before the first change, so a false result leaves
    // the node as it was.
    if (g->getChildrenCount() != 3) return false;
    auto* base = dynamic_cast<engine::Sprite*>(g->getChildren().at(0));
    auto* middle = dynamic_cast<engine::Sprite*>(g->getChildren().at(1));
    auto* clip = dynamic_cast<engine::ClippingNode*>(g->getChildren().at(2));
    if (base == nullptr || middle == nullptr || clip == nullptr || clip->getName() != kClipName) return false;
    auto* stencil = dynamic_cast<engine::DrawNode*>(clip->getStencil());
    if (stencil == nullptr || clip->getChildrenCount() != 1) return false;
    auto* top = dynamic_cast<engine::Sprite*>(clip->getChildren().at(0));
    if (top == nullptr) return false;
    // The colours are set as well as the fill, since the badge may have been created with others.
    // An update thus ends with the standard colours whether the gauge is refilled or rebuilt.
    base->setColor(kGaugeBase);
    middle->setColor(kGaugeFill);
    drawFill(stencil, top->getContentSize(), level.fill);
    return true;
}

// Refills the existing gauge when its shape allows, otherwise replaces it. The result is false
// only for a null badge; a badge lacking a number or gauge still counts as updated.
bool updateLevelBadge(engine::Node* badge, const std::vector<int>& thresholds, int exp) {
    if (badge == nullptr) return false;
    const UiUtil::LevelFill level = UiUtil::levelFill(thresholds, exp);
    engine::Node* old = badge->getChildByName(kGaugeName);
    const bool refilled = old != nullptr && refillGauge(old, level);
    // The old gauge has to go before the new one is placed, or two children would carry the same
    // name and the next lookup could find the outdated one.
    if (old != nullptr && !refilled) {
        old->removeAllChildren();
        old->removeFromParent();
    }
    // A badge created without a number does not gain one here; only an existing label is changed.
    if (auto* label = badge->getChildByName<engine::Label*>(kLevelLabelName)) {
        label->setString(UiUtil::IntToSting(level.level));
        label->setPosition(s(kLevelSide / 2), s(kLevelSide / 2));
    }
    // The new gauge is always a filled one, so a badge created without fill gets it on its first
    // update and can be refilled on later ones.
    if (!refilled) placeGauge(badge, gauge(thresholds, exp, true, kGaugeBase, kGaugeFill));
    return true;
}

// Anchored at the middle of the left edge, so createRank() can line up its parts by their left
// edges.
engine::Label* rankLabel(int n) {
    engine::Label* label =
        engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), std::to_string(n),
                                        engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    ScaleFactor::setBMFontScaleNumber(label, kRankFont);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setColor(kRankText);
    return label;
}

// Only 2 selects the female picture; any other value gives the male one. The callers handle 0,
// which means no icon, before they get here.
engine::Sprite* sexIcon(int sex) {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(sex == 2 ? "icon_female.png" : "icon_male.png");
    if (icon == nullptr) return nullptr;
    ScaleFactor::setScaleNumber(icon, s(kSexSide), s(kSexSide));
    icon->setName(kSexName);
    return icon;
}

void placeSexIcon(engine::Node* root, engine::Sprite* icon) {
    // Top left corner: a margin of 8 plus 12, half of the icon's side of 24. In a root 76 high, at
    // scale 1, the centre is at (20, 56). It needs the root's content size to be set already.
    icon->setPosition(s(8) + s(12), root->getContentSize().height - s(12) - s(8));
    root->addChild(icon);
}

// Both layers are anchored at the bottom left and scaled to the same square, so they lie exactly
// over each other. Null if the frame is missing.
engine::Sprite* emblemPicture(const std::string& frame, int tag) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    if (picture == nullptr) return nullptr;
    picture->setAnchorPoint(engine::Vec2::ZERO);
    ScaleFactor::setScaleNumber(picture, s(kEmblemSide), s(kEmblemSide));
    picture->setTag(tag);
    return picture;
}

}  // namespace

// Qualities 1 to 10 share a picture in pairs, 11 and 12 have their own: 5 and 6 both give
// "icon_quality_back_5-6.png", 11 gives "icon_quality_back_11.png". Anything outside 1 to 12 gives
// an empty name.
std::string UiUtil::getQualityIcon(int quality) {
    if (quality < 1 || quality > 12) return {};
    if (quality >= 11) return "icon_quality_back_" + std::to_string(quality) + ".png";
    const int low = quality % 2 == 1 ? quality : quality - 1;
    return "icon_quality_back_" + std::to_string(low) + "-" + std::to_string(low + 1) + ".png";
}

// The level is the position, counted from 1, of the last threshold strictly below x; the fill is
// the way from there to the next one. With {0, 100, 300}, 150 gives level 2 and fill (150 - 100) /
// 200 = 0.25. Exactly 100 is still level 1, with fill 1. If no threshold is below x, or the table
// is empty, the level is 1.
UiUtil::LevelFill UiUtil::levelFill(const std::vector<int>& thresholds, int x) {
    LevelFill out;
    std::size_t idx = 0;
    bool below = false;
    // Runs through the whole table without stopping at the first larger entry, so it does not
    // depend on the table being sorted.
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] < x) {
            idx = i;
            below = true;
        }
    }
    out.level = below ? static_cast<int>(idx) + 1 : 1;
    // At the last threshold, or in a table with fewer than two, there is no next level to measure
    // against; fill keeps the value LevelFill starts with.
    if (idx + 1 >= thresholds.size()) return out;
    // Taken as double before subtracting, so that distant int thresholds cannot overflow.
    const double from = thresholds[idx];
    const double to = thresholds[idx + 1];
    const double span = to - from;
    // A table may hold equal or falling thresholds: no division then.
    const double fill = span <= 0 ? (x >= to ? 1.0 : 0.0) : (static_cast<double>(x) - from) / span;
    // The lower bound matters when x lies under the first threshold: with {100, 300} and 50 the
    // quotient is -0.25, which becomes 0.
    out.fill = static_cast<float>(std::clamp(fill, 0.0, 1.0));
    return out;
}

// --- VIP ---------------------------------------------------------------------------------------

engine::Node* UiUtil::createVipNode(int vip) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(vipFrame(vip));
    // Unlike the level and rank helpers, this one returns null when its picture is missing, so
    // check before adding the result to a parent.
    if (picture == nullptr) return nullptr;
    engine::Node* root = engine::Node::create();
    root->setTag(kVipTag);
    root->setName(kVipRootName);
    ScaleFactor::setScaleNumber(picture, s(kVipWidth), s(kVipHeight));
    picture->setAnchorPoint(engine::Vec2::ZERO);
    picture->setName(kVipPictureName);
    root->addChild(picture);
    root->setContentSize(engine::Size(s(kVipWidth), s(kVipHeight)));
    return root;
}

// Takes the node that holds the badge, not the badge itself, and finds it by tag among the direct
// children. False means there is no badge and the caller may have to create one; true does not
// promise that the picture changed.
bool UiUtil::UpdateVipNode(engine::Node* holder, int vip) {
    engine::Node* badge = holder != nullptr ? holder->getChildByTag(kVipTag) : nullptr;
    if (badge == nullptr) return false;
    auto* picture = badge->getChildByName<engine::Sprite*>(kVipPictureName);
    if (picture == nullptr) return true;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(vipFrame(vip));
    if (frame == nullptr) return true;  // a missing frame keeps the picture it had
    picture->setSpriteFrame(frame);
    // The new frame may differ in size from the old one, so the scale is worked out again to keep
    // the badge at its fixed size.
    ScaleFactor::setScaleNumber(picture, s(kVipWidth), s(kVipHeight));
    return true;
}

// --- level gauges and badges ---------------------------------------------------------------------

engine::Node* UiUtil::createLevel(int exp, bool withFill, const engine::Color3B& base, const engine::Color3B& fill) {
    return gauge(userThresholds(), exp, withFill, base, fill);
}

engine::Node* UiUtil::createGuildLevel(int exp) {
    return gauge(guildThresholds(), exp, true, kGaugeBase, kGaugeFill);
}

// withNumber decides both the number and the fill. Without it the badge is just the base picture,
// and the `fill` colour has no effect.
engine::Node* UiUtil::createLevelNode(int exp, bool withNumber, const engine::Color3B& base,
                                      const engine::Color3B& fill) {
    return levelBadge(userThresholds(), createLevel(exp, withNumber, base, fill), exp, withNumber);
}

// Takes the badge itself, unlike UpdateVipNode(), and leaves it in the standard gauge colours
// whatever it was created with.
bool UiUtil::UpdateLevelNode(engine::Node* badge, int exp) {
    return updateLevelBadge(badge, userThresholds(), exp);
}

engine::Node* UiUtil::createGuildLevelNode(int exp) {
    return levelBadge(guildThresholds(), createGuildLevel(exp), exp, true);
}

// For badges from createGuildLevelNode(). The two kinds have the same structure, so using the
// wrong update would go unnoticed and show a level from the other table.
bool UiUtil::UpdateGuildLevelNode(engine::Node* badge, int exp) {
    return updateLevelBadge(badge, guildThresholds(), exp);
}

// --- rank, quality, helper rank ------------------------------------------------------------------

engine::Node* UiUtil::createRank(int rank, int previous) {
    engine::Node* root = engine::Node::create();
    engine::Label* number = rankLabel(rank);
    number->setPosition(engine::Vec2::ZERO);
    root->addChild(number);
    const float side = s(24);
    const float numberWidth = number->getContentSize().width * number->getScale();
    // 0 stands for no earlier rank: only the number is shown, without arrow or difference.
    if (previous == 0) {
        root->setContentSize(engine::Size(numberWidth, side));
        return root;
    }
    // The gap is cut to a whole number, so 7.5 becomes 7.
    const float g = static_cast<float>(static_cast<int>(s(6)));
    // From left to right: number, two gaps, arrow, one gap, difference. With a number 20 wide, a
    // gap of 6 and a side of 24, the arrow's centre is at 20 + 12 + 12 = 44 and the difference
    // starts at 44 + 12 + 6 = 62. The root's width below adds up the same parts.
    const float arrowX = number->getPositionX() + numberWidth + 2 * g + side / 2;
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(kRankArrowFrame)) {
        arrow->setPosition(arrowX, 0);
        ScaleFactor::setScaleNumber(arrow, side, side);
        arrow->setColor(kRankRise);
        // A larger rank number is a worse place. Going from 3 to 5 turns the arrow upside down in
        // the falling colour, and the difference reads 2 without a sign.
        if (rank > previous) {
            arrow->setFlippedY(true);
            arrow->setColor(kRankFall);
        }
        root->addChild(arrow);
    }
    engine::Label* difference = rankLabel(std::abs(previous - rank));
    difference->setPosition(arrowX + side / 2 + g, 0);
    root->addChild(difference);
    root->setContentSize(
        engine::Size(numberWidth + side + 3 * g + difference->getContentSize().width * difference->getScale(), side));
    return root;
}

// The number is drawn above the picture by its higher order, 13 over 12. If the picture cannot be
// made, the number stands alone in a root of the same size.
engine::Node* UiUtil::createQuality(int quality) {
    engine::Node* root = engine::Node::create();
    const engine::Size size(s(36), s(26));
    root->setContentSize(size);
    if (GreySprite* picture = GreySprite::createWithSpriteFrameName(getQualityIcon(quality), false)) {
        ScaleFactor::setScaleNumber(picture, size.width, size.height);
        picture->setPosition(size.width / 2, size.height / 2);
        root->addChild(picture, 12, kQualityPictureTag);
    }
    engine::Label* label =
        createWithBMFont(std::to_string(quality), ResourceManager::getInstance()->getBMFontFileName(), 18, kWhite);
    label->setPosition(size.width / 2, size.height / 2);
    label->setAlignment(engine::TextHAlignment::CENTER);
    root->addChild(label, 13, kQualityLabelTag);
    return root;
}

// Picture and number are updated independently: when the new frame is missing the old picture
// stays, but the number still changes.
void UiUtil::updataQualityNode(engine::Node* badge, int quality) {
    if (badge == nullptr) return;
    if (auto* picture = dynamic_cast<GreySprite*>(badge->getChildByTag(kQualityPictureTag))) {
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(getQualityIcon(quality))) {
            picture->setSpriteFrame(frame);
        }
    }
    if (auto* label = dynamic_cast<engine::Label*>(badge->getChildByTag(kQualityLabelTag))) {
        label->setString(std::to_string(quality));
    }
}

engine::Node* UiUtil::createGoodHelpRank(int n) {
    engine::Node* root = engine::Node::create();
    root->setName(kHelpRootName);
    const engine::Size size(s(kLevelSide), s(kLevelSide));
    root->setContentSize(size);
    // The picture is only a background; if its frame is missing the node still shows the number.
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("icon_clock.png")) {
        ScaleFactor::setScaleNumber(picture, size.width, size.height);
        picture->setAnchorPoint(engine::Vec2::ZERO);
        picture->setName(kHelpPictureName);
        root->addChild(picture);
    }
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                               std::to_string(n), kLevelFont, kWhite);
    label->setPosition(size.width / 2, size.height / 2);
    label->setName(kHelpLabelName);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->addChild(label);
    return root;
}

// Expects the parent of the node made by createGoodHelpRank() and looks the badge up by name.
// False is returned only for a null holder; a holder without a badge gives true and stays
// unchanged.
bool UiUtil::UpdateGoodHelpRank(engine::Node* holder, int n) {
    if (holder == nullptr) return false;
    engine::Node* badge = holder->getChildByName(kHelpRootName);
    auto* label = badge != nullptr ? badge->getChildByName<engine::Label*>(kHelpLabelName) : nullptr;
    if (label == nullptr) return true;
    label->setString(std::to_string(n));
    label->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    return true;
}

// --- head icon ---------------------------------------------------------------------------------

engine::Node* UiUtil::createHeadIconNode(int uid, int sex, bool withPanel) {
    const engine::Size size(s(kHeadSide), s(kHeadSide));
    engine::Node* root =
        withPanel ? createShadowBg(engine::Color3B{90, 170, 197}, size, 0, s(6), s(6), s(6), s(6), s(4), true)
                  : nullptr;
    // Reached without a panel, and also when the panel could not be made, so the rest can rely on
    // a root of the right size.
    if (root == nullptr) {
        root = engine::Node::create();
        root->setContentSize(size);
    }
    root->setName(kHeadRootName);
    if (HeadSprite* avatar = HeadSprite::createUid(std::to_string(uid), s(kAvatarSide))) {
        // An avatar without width or height gives no ratio to scale by, so it keeps its own scale.
        if (avatar->getContentSize().width > 0 && avatar->getContentSize().height > 0) {
            ScaleFactor::setScaleNumber(avatar, s(kAvatarSide), s(kAvatarSide));
        }
        avatar->setName(kAvatarName);
        avatar->setPosition(root->getContentSize().width / 2, root->getContentSize().height / 2);
        root->addChild(avatar);
    }
    // 0 means unknown or not to be shown: no icon is created, and UpdateHeadIconNode() adds one
    // when a later value needs it.
    if (sex != 0) {
        if (engine::Sprite* icon = sexIcon(sex)) placeSexIcon(root, icon);
    }
    return root;
}

// Reuses an icon from createHeadIconNode() for another player. The photo argument is not read; the
// avatar is refreshed from the uid alone. False is returned only for a null icon.
bool UiUtil::UpdateHeadIconNode(engine::Node* icon, int uid, int sex, const std::string& /*photo*/) {
    if (icon == nullptr) return false;
    if (auto* avatar = icon->getChildByName<HeadSprite*>(kAvatarName)) avatar->updateHeadByUid(std::to_string(uid), "");
    auto* sexSprite = icon->getChildByName<engine::Sprite*>(kSexName);
    if (sexSprite != nullptr && sex == 0) {
        // Hidden instead of removed, so the next update with a known value can use the same sprite
        // again.
        sexSprite->setVisible(false);
    } else if (sexSprite != nullptr) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                sex == 2 ? "icon_female.png" : "icon_male.png")) {
            sexSprite->setSpriteFrame(frame);
            ScaleFactor::setScaleNumber(sexSprite, s(kSexSide), s(kSexSide));
        }
        // Needed because an earlier update with 0 may have hidden the sprite. It is shown even if
        // the frame was missing, then with its former picture.
        sexSprite->setVisible(true);
    } else if (sex != 0) {
        if (engine::Sprite* made = sexIcon(sex)) placeSexIcon(icon, made);
    }
    return true;
}

// --- guild emblem ------------------------------------------------------------------------------

std::vector<std::string> UiUtil::parseGuildPhoto(const std::string& text) {
    std::vector<std::string> names;
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested text cannot exhaust the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        engine::logLine("json 出错");
        return names;
    }
    // Valid JSON of another kind, such as an object or a bare string, also gives an empty list,
    // but without a log line.
    if (!doc.IsArray()) return names;
    // Only the first two entries are looked at, so the result never holds more than two names; the
    // callers index their two-element tag arrays relying on that.
    for (rapidjson::SizeType i = 0; i < doc.Size() && i < 2; ++i) {
        if (doc[i].IsString()) names.emplace_back(doc[i].GetString(), doc[i].GetStringLength());
    }
    return names;
}

engine::Node* UiUtil::GuildPhoto(const std::string& text) {
    const std::vector<std::string> names = parseGuildPhoto(text);
    engine::Node* root = engine::Node::create();
    root->setContentSize(engine::Size(s(kEmblemSide), s(kEmblemSide)));
    const int tags[2] = {kEmblemBackTag, kEmblemFrontTag};
    // The back picture is added first, so the front one is drawn over it. A layer whose frame is
    // missing is left out, and text that does not parse gives an empty node of the normal size.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (engine::Sprite* picture = emblemPicture(names[i], tags[i])) root->addChild(picture);
    }
    return root;
}

// Changes only the layers that exist already. A layer with no name in the new text, or whose new
// frame is missing, keeps its old picture, and a layer left out by GuildPhoto() is not added.
void UiUtil::updataGuildPhoto(engine::Node* emblem, const std::string& text) {
    if (emblem == nullptr) return;
    const std::vector<std::string> names = parseGuildPhoto(text);
    const int tags[2] = {kEmblemBackTag, kEmblemFrontTag};
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* picture = dynamic_cast<engine::Sprite*>(emblem->getChildByTag(tags[i]));
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(names[i]);
        if (picture != nullptr && frame != nullptr) picture->setSpriteFrame(frame);
    }
}
