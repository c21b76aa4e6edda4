// KingdomForm: what the founding and settings pages share: captions, arrow pairs and their steps, the description box, badge texts and the keyboard lift.
#pragma once

#include "engine/base/Types.h"
#include "engine/text/EditBox.h"

#include <functional>
#include <string>
#include <vector>

class KeyboardShield;
class ZQGuildInfo;
namespace engine {
class Label;
class Node;
class Ref;
}  // namespace engine

namespace kingdom::form {

constexpr int kLeftTag = 5;
constexpr int kRightTag = 10;
constexpr int kJoinTypes = 3;
constexpr int kMinTextBytes = 3;
constexpr int kMaxIntroBytes = 240;
constexpr const char* kTypeLabelName = "middleTypeLb";
constexpr const char* kLevelLabelName = "middleLevelLb";
constexpr const char* kBadgePicked = "savePhoto";

/** Both pages' rows: each row's centre below the page's top, in reference-screen units. */
constexpr float kNameRow = 50, kBadgeRow = 118, kIntroRow = 222, kTypeRow = 322, kLevelRow = 382;
/** Both pages' button at the bottom (create, save). */
constexpr float kBottomW = 166, kBottomH = 64, kBottomAbove = 20;

/** The right edge of the captions and where their control starts, in points of this screen. */
float captionRight();
float controlLeft();

/** "key:" in the shadowed font, right-aligned at the caption edge, centred on `y`. */
void addCaption(engine::Node* page, const char* key, float y);
/** Two arrow buttons (tags 5 and 10) at the control column around the named label; `onPress`
 *  gets the pressed button. Returns the label. */
engine::Label* addArrows(engine::Node* page, float y, const char* labelName, const std::function<void(engine::Ref*)>& onPress);
/** The badge of `icon` at the control column, centred on `y`, and the "TXT_BASE_MORE" button to its right; returns the badge. */
engine::Node* addBadgeRow(engine::Node* page, float y, const std::string& icon, const std::function<void()>& onMore);
/** The badge shown anew for `icon`, in the old one's place; the old one goes. Returns the new badge. */
engine::Node* replaceBadge(engine::Node* badge, const std::string& icon);
/** The join-type and least-level rows with their captions and arrows, showing `type` and the entry at `index`. */
void addChoiceRows(engine::Node* page, int type, const std::vector<int>& levels, int index,
                   const std::function<void(engine::Ref*)>& onType, const std::function<void(engine::Ref*)>& onLevel);
/** The description box, 560 x 120 scaled, at most 240 characters of free input, left edge at the control column. */
engine::EditBox* addIntroBox(engine::Node* page, float y, engine::EditBoxDelegate* delegate);
/** A box on the edit frame in the pages' font and colour. */
engine::EditBox* makeBox(const engine::Size& size, int maxChars, engine::EditBox::InputMode mode, engine::EditBoxDelegate* delegate);

/** The tag of a pressed arrow, -1 for anything else. */
int arrowTag(engine::Ref* sender);
/** The page's join-type label shows `type`; its level label the entry at `index`. */
void showJoinType(engine::Node* page, int type);
void showLevel(engine::Node* page, const std::vector<int>& levels, int index);
/** The player's kingdom record, or null. */
ZQGuildInfo* ownRecord();

/** The join type after the arrow `tag`: 5 steps back, 10 forward, both wrapping over 0..2. */
int stepJoinType(int type, int tag);
/** The level index after the arrow `tag`, held within [0, count - 1] (0 for an empty list). */
int stepLevelIndex(int index, int tag, std::size_t count);
/** The list's entry at `index`, 0 when there is none. */
int levelAt(const std::vector<int>& levels, int index);
/** The entry as the level label shows it; empty when there is none. */
std::string levelText(const std::vector<int>& levels, int index);
/** The join levels of GLOBAL_KINGDOM_JOIN_NEED_LEVEL. */
std::vector<int> joinLevels();

/** The bytes of `text` up to its first zero byte are within [min, max]. */
bool bytesWithin(const std::string& text, std::size_t min, std::size_t max);
/** Base64 of `text`. */
std::string encoded(const std::string& text);

/** The two picture names of a badge text; false, with `out` cleared, unless it is a JSON array whose first two elements are texts. */
bool badgePictures(const std::string& icon, std::vector<std::string>& out);
/** The symbol id of the first badge row whose icon text is `icon` exactly; -1 when none is, or the text is not a badge's. */
int symbolForIcon(const std::string& icon);

/** The text of a picked badge carried by "savePhoto", empty for anything else. */
std::string pickedIcon(engine::Ref* boxed);

/** While a box is edited: the window raised by `lift` when the keyboard is up, and the shield. */
void keyboardUp(engine::EditBox* box, engine::Node* window, float lift, KeyboardShield& shield);
/** When editing ends: the window back in the centre, the box's keyboard height 0, the shield lowered. */
void keyboardDown(engine::EditBox* box, engine::Node* window, KeyboardShield& shield);

}  // namespace kingdom::form
