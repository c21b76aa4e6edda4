// FusionKit: what the fusion window and the pet chooser share: texts, toasts, the guide, the quality art and the hand.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Foundation/Shorthands.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}
class GuideScriptManager;
class PetsManager;
class TameButton;
class ZQMyPetBreedInfo;
class ZQUserGameFunction;

namespace fusion_kit {

constexpr int kQualities = 12;
constexpr float kHandRise = 60;
const engine::Color3B kRefusalColor(255, 0, 0);

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;
engine::Vec2 s(float x, float y);
/** The pet's name as the detail page shows it: a name the player gave stands as typed, never as a text key. */
std::string petName(const ZQMyPetBreedInfo* pet);
/** A red toast of 3 s at size 17. */
void refusal(const std::string& message);
/** The player's pets, or null before there is an account. */
PetsManager* pets();
/** The feature guide while one is loaded, else null. */
GuideScriptManager* runningGuide();
/** The player's record of a game function, or null. */
ZQUserGameFunction* functionRecord(const std::string& key);
/** The record exists and is locked (state -1). */
bool functionLocked(const std::string& key);
/** The record exists and is open (state 0). */
bool functionOpen(const std::string& key);
/** The localized target text of a function's catalogue row, or "". */
std::string functionTarget(const std::string& key);

/**
 * The quality sprites of a fusion scene file: within its children tagged 104, 103, 102 and 101,
 * the sprites tagged 1 to 3 stand for qualities 1 to 12 in that order (104/1 is 1, 101/3 is 12).
 * A missing child leaves its id out; the others keep theirs.
 */
void mapQualitySprites(engine::Node* root, std::map<int, engine::Sprite*>& into);
/** The letters "pet_quality_char_a.png" to "..._l.png" added to `root` at z 2 as ids 1 to 12; missing frames are left out. */
void addLetterSprites(engine::Node* root, std::map<int, engine::Sprite*>& into);
/** Every sprite of the map grey, those of `coloured` in colour. */
void colourOnly(const std::map<int, engine::Sprite*>& sprites, const std::vector<int>& coloured);
/** Capital letters of the qualities ("A" for 1, "L" for 12) joined by ", ". */
std::string letters(const std::vector<int>& qualities);

/**
 * The guide hand at the node's world centre raised by half its height and 60 scaled, with a
 * shield of the node's size on it; the hand goes on the running scene. Nothing for a null node
 * or without a scene.
 */
void pointHand(engine::Node* node);

// --- the fusion cards ------------------------------------------------------------------------
constexpr int kAddIconTag = 1000;
constexpr int kLockIconTag = 1001;
/** A sprite of `frame` at the card's centre plus `offset` scaled, in (174, 173, 167), fitted to `size` scaled, z 12. */
engine::Sprite* iconOn(TameButton* card, const char* frame, int tag, const engine::Size& size, const engine::Vec2& offset);
/** Shows the card's add icon, made on first use. */
void addIcon(TameButton* card);
void hideAddIcon(TameButton* card);
bool hasAddIcon(const TameButton* card);
/** The pet's picture, quality count, stars, element and level, not grey, in `color`, the add icon hidden. */
void fillCard(TameButton* card, const ZQMyPetBreedInfo* pet, const engine::Color3B& color);
/** No picture, counts 0, element 5, no stars; grey when asked. */
void clearCard(TameButton* card, bool grey);

}  // namespace fusion_kit
