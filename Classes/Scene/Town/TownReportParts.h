// TownReportParts: what the scene report's families share: how a line's point and texts read, and each family's writer.
#pragma once

#include <set>
#include <string>

#include "Foundation/Shorthands.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class OperationScene;
class ZQUserBuilding;

/** The pieces of the "scene" report, one file per family; main thread only. */
namespace townreport {

/** "<x> <y>", one decimal each. */
std::string point(const engine::Vec2& p);
/** " at <x> <y>". */
std::string at(const engine::Vec2& p);
/** The text in double quotes, as the player reads it. */
std::string quoted(const std::string& text);
/** The screen point of a node's middle, whatever its anchor. */
engine::Vec2 middleOnScreen(const engine::Node* node);
/** On screen: the node is on the running scene, it and all its ancestors are visible, and nothing drawn
 *  after them covers the window. */
bool shown(const engine::Node* node);
/** The point lies in the window, where a tap can reach it. */
bool onScreen(const engine::Vec2& p);
/** The node's class as the code names it. */
std::string className(const engine::Node& node);
/** The text keys whose text is `text` (none for an empty text): a script finds a control by its key. */
std::set<std::string> keysOfText(const std::string& text);
/** The shared shorthands, also by this namespace's name. */
using ::text;
/** " name <key> "<text>"" of the building's kind (the building type table's name key and its text); "" without one. */
std::string buildingName(const ZQUserBuilding* record);

// The families, in the order the report writes them.
/** The own town: its buildings, bars, the building row's buttons and the count-downs it runs. */
void describeTown(OperationScene& scene, std::string& out);
/** Every open window: its buttons, captions, texts, edit boxes, cards and count-downs; then the toasts. */
void describeWindows(std::string& out);
/** "caption <key> at <x> <y> text "<text>"[ grey]" per shown captioned button below the node. */
void captionsBelow(const engine::Node* node, std::string& out);
/** The hatching layer's egg and card. */
void describeHatch(const engine::Scene& scene, std::string& out);
/** The display's buttons, the world map, the adventure, a battle and its result. */
void describeRoad(OperationScene& scene, std::string& out);
/** A button of a display: "hud button <what> at <x> <y>" when shown. */
void hudButton(const char* what, const engine::Node* button, std::string& out);
/** A display's chat ticker. */
void describeTicker(const engine::Node* display, std::string& out);
/** A visited town. */
void describeVisit(engine::Scene& scene, std::string& out);
/** The friends tab and its player menu. */
void describeFriends(std::string& out);
/** The chat window. */
void describeChat(std::string& out);
/** The tutorial's cartoon, choices, hand, dialogue and stage. */
void describeTutorial(engine::Scene& scene, std::string& out);

}  // namespace townreport
