// ClewFont: building a notice (bar, icon, text), putting it on the scene, stacking, fading and removing.
#include "UI/ClewFont.h"

#include <algorithm>
#include <utility>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/JigsawSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

// The notices' layout numbers, reference-screen units (scaled where used).
constexpr float kDefaultWidth = 700.f;
constexpr float kIconGap = 10.f;
constexpr float kIconSize = 32.f;
constexpr float kPaddingX = 12.f;
constexpr float kPaddingY = 10.f;
constexpr float kPaddingYWithIcon = 20.f;
constexpr float kStackGap = 12.f;
constexpr float kSceneIconScale = 0.4f;
constexpr float kFadeTime = 1.0f;
constexpr int kNoticeZ = 9999999;
const engine::Color3B kBarTint{51, 51, 51};

// The row is the style picked in createLabelBg: 0 and 1 alternate for one-line notices, 2 is for
// wrapped text. The columns are the left, centre and right pieces.
const char* const kBarFrames[3][3] = {
    {"toptips1_left.png", "toptips1_center.png", "toptips1_right.png"},
    {"toptips2_left.png", "toptips2_center.png", "toptips2_right.png"},
    {"toptips3_left.png", "toptips3_center.png", "toptips3_right.png"},
};
// Indexed by ClewFontType, so the order must follow the enum. Slot 0 only keeps the positions
// aligned; createLabelBg looks up just the house and the pet.
const char* const kBuiltInIcons[] = {"", "icon_house_solid.png", "icon_pet_solid.png"};

// A function-local static is built on first use, so an observer can be set before anything else
// here has run.
ClewFont::ShownObserver& shownObserver() {
    static ClewFont::ShownObserver observer;
    return observer;
}

} // namespace

void ClewFont::setShownObserver(ShownObserver observer) { shownObserver() = std::move(observer); }

// Never deleted, which keeps the `this` captured by each notice's removal callback valid for as
// long as a notice can run.
ClewFont* ClewFont::getInstance() {
    static ClewFont* instance = new ClewFont();
    return instance;
}

void ClewFont::reset() {
    // Detaching a notice leaves shownNotices unchanged, so the loop may go on; the list is emptied
    // afterwards. The cleanup also ends the notice's pending fade, so no removal callback follows.
    for (engine::Node* notice : shownNotices) notice->removeFromParentAndCleanup(true);
    shownNotices.clear();
    useSecondStyle = false;
}

void ClewFont::addClewFont(const std::string& text, const engine::Color3B& color, float seconds, int fontSize,
                           ClewFontType kind, float width, const std::string& icon, int systemFont) {
    // The kind and the measures go into members that createLabelBg reads, so they must be set
    // before doMessage. Each call overwrites them all.
    iconKind = kind;
    // A non-zero width is taken as it is, without scaling: 500 stays 500, while 0 becomes s(700).
    maxWidth = width == 0.f ? s(kDefaultWidth) : width;
    paddingX = s(kPaddingX);
    paddingY = s(kPaddingY);
    iconGap = s(kIconGap);
    iconSize = s(kIconSize);
    // Must come after the plain padding is set. It looks at the icon string only, so the built-in
    // house and pet keep the smaller padding.
    if (!icon.empty()) paddingY = s(kPaddingYWithIcon);
    InfoStruct info;
    info.text = text;
    info.color = color;
    info.seconds = seconds;
    info.fontSize = fontSize;
    info.icon = icon;
    info.systemFont = systemFont;
    doMessage(info);
}

void ClewFont::addClewFontIcon(const std::string& icon, const std::string& text, const engine::Color3B& color) {
    addClewFont(text, color, 3.f, 17, ClewFontNoIcon, 0.f, icon, 0);
}

void ClewFont::doMessage(const InfoStruct& info) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Leaves before the notice is built, so a dropped notice does not advance the alternating bar
    // style.
    if (scene == nullptr) return;
    engine::Node* notice = createLabelBg(info);
    // Has to follow createLabelBg, as it reaches only the children present at the time. The fade
    // runs on the notice node and shows on bar, icon and text through this flag.
    setCascadeOpacityNode(notice);
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // Half the bar's width is taken off the screen's middle: a 700 wide bar on a 1000 wide screen
    // starts at x = 150.
    notice->setPosition(screen.width / 2 - notice->getContentSize().width / 2, screen.height / 2);
    scene->addChild(notice, kNoticeZ);
    // The newest notice goes to the end of the list, where the restacking on the next line starts,
    // so the append has to come first.
    shownNotices.pushBack(notice);
    moveMsgLabelsPoistion();
    if (const ShownObserver& observer = shownObserver()) observer(info.text);
    notice->runAction(engine::Sequence::create(
        engine::DelayTime::create(info.seconds), engine::FadeOut::create(kFadeTime),
        engine::CallFuncN::create([this](engine::Node* n) { callRemoveLabel(n); }), nullptr));
}

engine::Node* ClewFont::createLabelBg(const InfoStruct& info) {
    const bool hasIcon = iconKind == ClewFontHouse || iconKind == ClewFontPet || !info.icon.empty();
    // Room left for the text. With unscaled measures and the default width it is 700 - 24 = 676,
    // or 676 - 42 = 634 beside an icon.
    const float w = maxWidth - 2 * paddingX - (hasIcon ? iconSize + iconGap : 0.f);

    engine::Label* label = nullptr;
    if (info.systemFont == 1) {
        label = UiUtil::createWithTTF(info.text, static_cast<float>(UiUtil::getSystemSize(info.fontSize)), info.color,
                                      engine::Size(w, 0), engine::TextHAlignment::CENTER);
    } else {
        label = UiUtil::createWithBMFont(info.text, static_cast<float>(info.fontSize), info.color,
                                         engine::TextHAlignment::CENTER, 0, engine::Vec2::ZERO);
    }
    // An empty label stands in when the factory gives none, since everything below uses the label
    // unchecked.
    if (label == nullptr) label = engine::Label::create();
    const float labelScale = label->getScaleX();
    const float natural = label->getContentSize().width * labelScale;
    // The on-screen text width used for centring, cut to whole units and capped at the room
    // available: with w = 634, 120.7 becomes 120 and 812.6 becomes 634. It comes from the width
    // measured before the line limit is set.
    const float t = std::min(static_cast<float>(static_cast<int>(natural)), w);
    // The limit is an on-screen width; the label measures in its own, unscaled units.
    label->setMaxLineWidth(labelScale > 0 ? w / labelScale : w);
    // Read after the line limit is set, so wrapped lines count towards the bar's height.
    const float textHeight = label->getContentSize().height * label->getScaleY();

    int style = 2;
    // Only one-line notices flip the flag. After a reset, a short, a long and another short notice
    // get styles 0, 2 and 1.
    if (label->getStringNumLines() <= 1) {
        style = useSecondStyle ? 1 : 0;
        useSecondStyle = !useSecondStyle;
    }
    const engine::Size barSize(maxWidth, textHeight + 2 * paddingY);
    auto* notice = engine::Node::create();
    notice->setContentSize(barSize);
    notice->setCascadeOpacityEnabled(true);
    if (auto* bar = JigsawSprite::createSpriteImageNames(kBarFrames[style][0], kBarFrames[style][1],
                                                         kBarFrames[style][2], barSize, kBarTint, false, true, false)) {
        bar->setName(kBarName);
        notice->addChild(bar);
    }

    engine::Node* icon = nullptr;
    // A built-in kind wins over the icon string; when both are given, the string only affects the
    // padding.
    if (iconKind == ClewFontHouse || iconKind == ClewFontPet) {
        icon = engine::Sprite::createWithSpriteFrameName(kBuiltInIcons[iconKind]);
        if (icon != nullptr) ScaleFactor::setScaleNumber(icon, iconSize);
    } else if (!info.icon.empty()) {
        icon = createSceneFileNode(info.icon);
    }
    label->setName(kTextName);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    if (hasIcon) {
        // Icon, gap and text are centred as one group. With width 700, icon 32, gap 10 and t =
        // 200, left is 229, the icon's centre 245 and the text's centre 371; the text ends at 471,
        // again 229 from the edge. The icon's place stays reserved even when its art is missing.
        const float left = (maxWidth - iconSize - iconGap - t) / 2;
        if (icon != nullptr) {
            icon->setName(kIconName);
            icon->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            icon->setPosition(left + iconSize / 2, barSize.height / 2);
            notice->addChild(icon);
        }
        label->setPosition(left + iconSize + iconGap + t / 2, barSize.height / 2);
    } else {
        label->setPosition(barSize.width / 2, barSize.height / 2);
    }
    notice->addChild(label);
    return notice;
}

engine::Node* ClewFont::createSceneFileNode(const std::string& icon) {
    if (UiUtil::isPngImageUrl(icon)) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon);
        if (picture != nullptr) ScaleFactor::setScaleNumber(picture, s(kIconSize), s(kIconSize));
        return picture;
    }
    const size_t comma = icon.find(',');
    // The string is split at the first comma: "a.ccbi,open" loads "a.ccbi" and plays "open_small"
    // if the file has it, else "open". Without a comma no sequence is started here.
    const std::string file = comma == std::string::npos ? icon : icon.substr(0, comma);
    const std::string animation = comma == std::string::npos ? std::string() : icon.substr(comma + 1);
    engine::Node* node = SceneFileFactory::createNode(file);
    if (node == nullptr) return nullptr;
    node->setScale(s(kSceneIconScale));
    setCascadeOpacityNode(node);
    if (!animation.empty()) {
        if (auto* manager = dynamic_cast<engine::AnimationManager*>(node->getUserObject())) {
            const std::vector<std::string> names = manager->getSequenceNames();
            const std::string small = animation + "_small";
            const bool hasSmall = std::find(names.begin(), names.end(), small) != names.end();
            manager->runAnimationsForSequenceNamed(hasSmall ? small : animation);
        }
    }
    return node;
}

void ClewFont::callRemoveLabel(engine::Node* notice) {
    if (notice == nullptr) return;
    // The scene and the list may hold the last references, so this extra one keeps the node alive
    // until both have let go.
    notice->retain();
    notice->removeFromParentAndCleanup(true);
    shownNotices.eraseObject(notice);
    notice->release();
}

void ClewFont::moveMsgLabelsPoistion() {
    float y = engine::Director::getInstance()->getWinSize().height / 2;
    // Runs from the newest, at the end of the list, to the oldest. On a screen 1000 high with a
    // gap of 12, heights of 50, 70 and 40 from newest to oldest give y = 500, 562 and 644. The
    // signed index ends the loop at once for an empty list.
    for (ssize_t i = shownNotices.size() - 1; i >= 0; --i) {
        engine::Node* notice = shownNotices.at(i);
        notice->setPosition(notice->getPositionX(), y);
        y += notice->getContentSize().height + s(kStackGap);
    }
}

// Opacity passes down one level at a time, so a single node without the flag would keep its whole
// subtree from fading; hence the recursion.
void ClewFont::setCascadeOpacityNode(engine::Node* node) {
    if (node == nullptr) return;
    node->setCascadeOpacityEnabled(true);
    for (engine::Node* child : node->getChildren()) setCascadeOpacityNode(child);
}
