// KingdomForm: the shared rows, steps, badge texts and keyboard handling of the founding and settings pages.
#include "Features/Kingdom/KingdomForm.h"

#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KeyboardShield.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/UiUtil.h"

#include "engine/base/Boxed.h"
#include "engine/text/Label.h"

#include <cstring>
#include <tuple>

namespace kingdom::form {

namespace {
// Layout, in reference-screen units.
constexpr float kCaptionRight = 238, kControlGap = 12, kCaptionFont = 20;
// The span runs from the centre of one arrow to the centre of the other, not between their edges.
constexpr float kArrowW = 44, kArrowH = 40, kArrowSpan = 266, kArrowLabelFont = 18;
constexpr float kIntroW = 560, kIntroH = 120, kBoxSystemFont = 20, kBoxFontSize = 22;
// Both arrows use one picture, turned by this angle to the left or to the right.
constexpr float kArrowTurn = 90;
constexpr float kMoreW = 138, kMoreH = 47, kMoreGap = 20;
constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";
constexpr const char* kBoxFontName = "Arial-BoldMT";

// A button without an icon sprite is still returned, just with nothing to turn.
ButtonNormal* arrow(int tag, float turn) {
    ButtonNormal* button = ButtonNormal::createWithFrameName("button_style_revtrape_small.png",
                                                             ScaleFactor::getIphoneIpadSize(kArrowW, kArrowH), kBlue,
                                                             "icon_arrowup.png", true);
    button->setTag(tag);
    if (button->getIconSprite()) button->getIconSprite()->setRotation(turn);
    return button;
}
}  // namespace

float captionRight() { return s(kCaptionRight); }
// In reference units the controls start at 238 + 12 = 250.
float controlLeft() { return s(kCaptionRight + kControlGap); }

void addCaption(engine::Node* page, const char* key, float y) {
    engine::Label* caption = UiUtil::createWithBMFont(text(key) + ":", kCaptionFont, engine::Color3B::WHITE);
    caption->setAnchorPoint(engine::Vec2(1, 0.5f));
    caption->setPosition(captionRight(), y);
    page->addChild(caption);
}

// In reference units the left arrow's centre is at 250 + 22 = 272, the right one's at 272 + 266 =
// 538, and the label sits midway at 405. The label starts empty; showJoinType() or showLevel()
// finds it later by its name among the page's direct children.
engine::Label* addArrows(engine::Node* page, float y, const char* labelName, const std::function<void(engine::Ref*)>& onPress) {
    const float half = s(kArrowW) / 2;
    const float left = controlLeft() + half;
    const float right = left + s(kArrowSpan);
    for (const auto& [tag, turn, x] : {std::tuple{kLeftTag, -kArrowTurn, left}, std::tuple{kRightTag, kArrowTurn, right}}) {
        ButtonNormal* button = arrow(tag, turn);
        button->setPosition(x, y);
        // Each button keeps its own copy of the callback, so the caller's function object need not
        // outlive this call. The handler tells the arrows apart by the sender's tag.
        button->addTouchEndedListener([onPress](engine::Ref* sender, TouchType) { onPress(sender); });
        page->addChild(button);
    }
    engine::Label* shown = bmLabel("", kArrowLabelFont, kDarkText);
    shown->setName(labelName);
    shown->setPosition((left + right) / 2, y);
    page->addChild(shown);
    return shown;
}

namespace {
// A text that does not give two pictures is swapped for an empty one before the badge is made. The
// anchor at the left middle lets callers place the badge straight at the control column.
engine::Node* badgeOf(const std::string& icon) {
    std::vector<std::string> pictures;
    engine::Node* badge = UiUtil::GuildPhoto(badgePictures(icon, pictures) ? icon : std::string());
    badge->setName("badge");
    badge->setAnchorPoint(engine::Vec2(0, 0.5f));
    return badge;
}
}  // namespace

// Rows are measured down from the page's top, so the page needs its final height before this call:
// with 600 units the join type lands at 600 - 322 = 278.
void addChoiceRows(engine::Node* page, int type, const std::vector<int>& levels, int index,
                   const std::function<void(engine::Ref*)>& onType, const std::function<void(engine::Ref*)>& onLevel) {
    const float top = page->getContentSize().height;
    addCaption(page, "TXT_JOIN_TYPE", top - s(kTypeRow));
    addArrows(page, top - s(kTypeRow), kTypeLabelName, onType);
    addCaption(page, "TXT_MINIMUM_LEVEL", top - s(kLevelRow));
    addArrows(page, top - s(kLevelRow), kLevelLabelName, onLevel);
    // The values are filled in last, because both calls look up labels that addArrows() has only
    // just added.
    showJoinType(page, type);
    showLevel(page, levels, index);
}

engine::Node* addBadgeRow(engine::Node* page, float y, const std::string& icon, const std::function<void()>& onMore) {
    engine::Node* badge = badgeOf(icon);
    badge->setPosition(controlLeft(), y);
    page->addChild(badge);
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kMoreW, kMoreH);
    ButtonNormal* more = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_MORE"), -1);
    more->setName("moreBtn");
    // The button follows the badge's actual width. With a badge 80 wide at scale 1, its centre is
    // at 250 + 80 + 20 + 69 = 419.
    more->setPosition(controlLeft() + badge->getContentSize().width + s(kMoreGap) + size.width / 2, y);
    more->addTouchEndedListener([onMore](engine::Ref*, TouchType) { onMore(); });
    page->addChild(more);
    return badge;
}

// Callers must keep the returned pointer, since the old badge may be gone afterwards. A null
// badge, or one without a parent, comes back unchanged.
engine::Node* replaceBadge(engine::Node* badge, const std::string& icon) {
    engine::Node* parent = badge ? badge->getParent() : nullptr;
    if (!parent) return badge;
    engine::Node* shown = badgeOf(icon);
    // Copied before the old badge is removed, as the removal can free it.
    shown->setPosition(badge->getPosition());
    badge->removeFromParent();
    parent->addChild(shown);
    return shown;
}

// Returns null when the edit box cannot be created, so callers test the result before placing it.
engine::EditBox* makeBox(const engine::Size& size, int maxChars, engine::EditBox::InputMode mode, engine::EditBoxDelegate* delegate) {
    engine::EditBox* box = engine::EditBox::create(size, UiUtil::getScale9SpriteForFrameName(kBoxFrame));
    if (!box) return nullptr;
    box->setFont(kBoxFontName, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kBoxSystemFont))));
    box->setFontSize(static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kBoxFontSize))));
    box->setFontColor(kDarkText);
    box->setMaxLength(maxChars);
    box->setInputMode(mode);
    box->setDelegate(delegate);
    return box;
}

engine::EditBox* addIntroBox(engine::Node* page, float y, engine::EditBoxDelegate* delegate) {
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kIntroW, kIntroH);
    // The box takes 240 as a count of characters, while bytesWithin() counts bytes: 100 characters
    // of three bytes each fit the box but make 300 bytes.
    engine::EditBox* box = makeBox(size, kMaxIntroBytes, engine::EditBox::InputMode::ANY, delegate);
    if (!box) return nullptr;
    // The box is placed by its centre, so half its width is added to bring its left edge to the
    // control column: 250 + 280 = 530 in reference units.
    box->setPosition(controlLeft() + size.width / 2, y);
    page->addChild(box);
    return box;
}

// The -1 matches neither arrow, so the step functions below take no step for it.
int arrowTag(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    return button ? button->getTag() : -1;
}

// Does nothing if the page has no such label among its direct children.
void showJoinType(engine::Node* page, int type) {
    if (auto* shown = dynamic_cast<engine::Label*>(page->getChildByName(kTypeLabelName))) {
        shown->setString(GuildMainUi::getShowJoinType(type));
    }
}

void showLevel(engine::Node* page, const std::vector<int>& levels, int index) {
    if (auto* shown = dynamic_cast<engine::Label*>(page->getChildByName(kLevelLabelName))) shown->setString(levelText(levels, index));
}

// Null if the account, its guild manager or the record is absent.
ZQGuildInfo* ownRecord() {
    GuildInfoManager* manager = myAccount ? myAccount->getPGuildInfoManager() : nullptr;
    return manager ? manager->getGuildInfo() : nullptr;
}

// From 0 the left arrow gives 2, and from 2 the right arrow gives 0. Any other tag returns the
// type as it came.
int stepJoinType(int type, int tag) {
    if (tag == kLeftTag) return type <= 0 ? kJoinTypes - 1 : type - 1;
    if (tag == kRightTag) return type >= kJoinTypes - 1 ? 0 : type + 1;
    return type;
}

// The limits apply after the step and for any tag. In a list of five, index 4 stays 4 on the right
// arrow, and a stale index 9 becomes 4 even without an arrow.
int stepLevelIndex(int index, int tag, std::size_t count) {
    const int last = count == 0 ? 0 : static_cast<int>(count) - 1;
    if (tag == kLeftTag) --index;
    if (tag == kRightTag) ++index;
    return index < 0 ? 0 : (index > last ? last : index);
}

// The 0 for a missing entry looks the same as a real entry of 0; levelText() keeps the two apart
// by returning an empty text.
int levelAt(const std::vector<int>& levels, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < levels.size() ? levels[static_cast<std::size_t>(index)] : 0;
}

std::string levelText(const std::vector<int>& levels, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < levels.size() ? std::to_string(levels[static_cast<std::size_t>(index)])
                                                                         : std::string();
}

std::vector<int> joinLevels() { return ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_KINGDOM_JOIN_NEED_LEVEL"); }

// Both limits are inclusive and count bytes, not characters: in UTF-8 one character of three bytes
// already meets a minimum of 3.
bool bytesWithin(const std::string& text, std::size_t min, std::size_t max) {
    const std::size_t bytes = std::strlen(text.c_str());
    return bytes >= min && bytes <= max;
}

// Encodes the full length of the string, including anything after a zero byte, where bytesWithin()
// would stop counting.
std::string encoded(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// Only exactly two names count as a badge. Otherwise `out` is emptied, so a caller never sees a
// partial result.
bool badgePictures(const std::string& icon, std::vector<std::string>& out) {
    out = UiUtil::parseGuildPhoto(icon);
    if (out.size() == 2) return true;
    out.clear();
    return false;
}

// Compares the whole text and not the parsed pictures, so the same two names written with
// different spacing do not match. With duplicate rows the first one wins.
int symbolForIcon(const std::string& icon) {
    std::vector<std::string> pictures;
    if (!badgePictures(icon, pictures)) return -1;
    for (const auto& row : ScDataManager::getInstance()->getSymbol().symbol) {
        if (row.icon == icon) return row.symbol;
    }
    return -1;
}

// The cast also turns a null argument into the empty result.
std::string pickedIcon(engine::Ref* boxed) {
    auto* picked = dynamic_cast<engine::String*>(boxed);
    return picked ? picked->str() : std::string();
}

// A keyboard height of 0 leaves the window where it is, but the shield goes up either way.
void keyboardUp(engine::EditBox* box, engine::Node* window, float lift, KeyboardShield& shield) {
    if (box->getKeyboardHight() != 0) KeyboardShield::centreWindow(window, lift);
    shield.raise();
}

void keyboardDown(engine::EditBox* box, engine::Node* window, KeyboardShield& shield) {
    KeyboardShield::centreWindow(window, 0);
    // Cleared so that the next keyboardUp() lifts the window only if a new height has been set by
    // then.
    box->setKeyboardHight(0);
    shield.lower();
}

}  // namespace kingdom::form
