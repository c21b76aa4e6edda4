// VisitLoadingPicture: the picture both visit loading screens show, with the player's character.
#pragma once

#include <set>
#include <string>

namespace engine {
class Node;
}

namespace visit {

constexpr const char* kLoadingSceneFile = "res/all/ccbi/visit_loading_scene.ccbi";
constexpr int kBackgroundTag = 8080;
constexpr int kCharacterHolderTag = 7777;
constexpr int kCharacterTag = 8888;

/** The character picture of a player's character id; empty for an id that keeps the file's own. */
std::string characterPicture(int ppid);

/**
 * Builds the scene file into `layer` (z-order 13), adds the sheets it loaded to `sheets`, swaps
 * in myAccount's character and fits the background to the window height. A missing file or
 * part leaves that part out.
 */
void addLoadingPicture(engine::Node* layer, std::set<std::string>& sheets);

/** Unloads every sheet once and empties the set. */
void unloadSheets(std::set<std::string>& sheets);

/** What a loading screen does when it goes: its children removed, then its sheets unloaded. */
void clearScreen(engine::Node* layer, std::set<std::string>& sheets);

/** Stops a loading logic the screen still holds and lets it go; the pointer is cleared first,
 *  so a callback running meanwhile finds none. */
template <class Logic>
void disposeLogic(Logic*& logic) {
    if (logic == nullptr) return;
    Logic* held = logic;
    logic = nullptr;
    held->clearData();
    held->release();
}

}  // namespace visit
