// LovePieces: what the love-house pages and the villa windows share: scaled numbers, texts, labels, icons, the keeper's line and face, pet-card colours and the tutorial hand.
#pragma once

#include <functional>
#include <string>

#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"
#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
class Ref;
class Sprite;
}
class ButtonWithResTopright;
class PetsManager;
class TableViewPet;
class TameButton;
class ZQMyPetBreedInfo;
class ZQPetInfo;
class ZQUserBuilding;

namespace love {

inline constexpr engine::Color3B kCardIdle{90, 170, 197};
inline constexpr engine::Color3B kCardSelected{242, 146, 41};
inline constexpr engine::Color3B kRefusal{255, 0, 0};
inline constexpr engine::Color3B kGreen{126, 210, 34};

/** The end of a factory: `node` autoreleased when its set-up succeeded, else freed and null. */
template <class T>
T* finish(T* node, bool ok) {
    if (ok) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;
using ::now;
using ::runTutorialStep;
/** The text of `key` with its first "<$1>" replaced by `value`. */
std::string withNumber(const std::string& key, int value);
/** The level a pet must reach before it may breed; 0 without its breed record. */
int loveLevelOf(const ZQMyPetBreedInfo* pet);
/** "<level must reach> <level>": what a pet below its breeding level is told. */
std::string levelNeededText(const ZQMyPetBreedInfo* pet);
/** True while the tutorial is at that stage. */
bool atStage(int stage);

/** "<type name> (<level word> <level>)" of a placed building, cut at a character boundary to what a title shows. */
std::string buildingTitle(const ZQUserBuilding* building);

/** The player's pets manager, or null. */
PetsManager* pets();
/** Breeding costs nothing while the tutorial says so. */
bool freeLove();

/** A label in the normal bitmap font. */
engine::Label* plainLabel(const std::string& text, int size, const engine::Color3B& color);
/** A label in the shadowed bitmap font. */
engine::Label* shadowLabel(const std::string& text, int size, const engine::Color3B& color);
/** A picture of the frame fitted to side x side scaled; null when the frame is missing. */
engine::Sprite* sizedIcon(const std::string& frame, float side);
/** The red refusal toast of 3 s at size 17. */
void refuse(const std::string& text);
/**
 * The love pages' green "TXT_BASE_FINISH_NOW" gem button priced `price`, named "finishBtn",
 * calling `onRelease` when released; not yet added. Null when it cannot be made.
 */
ButtonWithResTopright* finishButton(const engine::Size& size, int price, std::function<void(engine::Ref*)> onRelease);

/** A card's selected or idle look: colour and selection frame. */
void markCard(TameButton* card, bool selected);

/** The card named `name` of a list cell, or null. */
TameButton* cardIn(engine::Node* cell, const char* name);
/** The cell's card of the species: made (letting touches through, its releases to `onRelease`) or given the
 *  species' picture, element and stars again; shown. Null when it cannot be made. */
TameButton* speciesCard(engine::Node* cell, const char* name, const ZQPetInfo& species,
                        const std::function<void(engine::Ref*)>& onRelease);
/**
 * A species card tagged with its pet number whose look follows the species-details function: hidden
 * without its record or while locked and not shown locked, with the new badge when new; a tap opens
 * the species pager at the pet number when open, else toasts the function's target text. Null when
 * it cannot be made.
 */
TameButton* detailsCard(const ZQPetInfo& species);
/** Every card of the table's cells in sight idle, then `card` selected. */
void selectOnly(const TableViewPet* table, const char* name, TameButton* card);

/** The keeper's line for a building's person: a tip picked by weight, or none. */
struct KeeperLine {
    std::string say;   // text key, empty for none
    std::string face;  // timeline sequence, empty for none
    std::string rsbase;
};
KeeperLine keeperLine(int ppid);
/** The keeper's face scene at the parent's origin, playing the line's face; null (nothing added) without one. */
engine::Node* addKeeperFace(engine::Node* parent, const KeeperLine& line, int z);

/** The tutorial hand over `target`: its world centre raised by half its height plus 60 scaled, with
 *  a shield of its size on it, on the running scene. Nothing without a target or a scene. */
void pointHandAt(const engine::Node* target);

}  // namespace love
