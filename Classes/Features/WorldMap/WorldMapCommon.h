// WorldMapCommon: what the world map and the quest list share: texts, scaling, toasts, colours and the sought pet or item.
#pragma once

#include <string>
#include <vector>

#include "Foundation/Shorthands.h"
#include "engine/base/Types.h"

#include <map>

class TableViewPet;
class TableViewPetDataSource;
class TableViewPetDelegate;
class ZQPetInfo;
class ZQTaskInfo;
class ZQUserTask;
class ZQItemInfo;
namespace engine {
class Label;
class Node;
}

namespace worldmap {

inline const engine::Color3B kBlue(90, 170, 197);
inline const engine::Color3B kGreen(126, 210, 34);
inline const engine::Color3B kOrange(242, 146, 41);
inline const engine::Color3B kToastOrange(242, 146, 40);
inline const engine::Color3B kRed(255, 0, 0);
inline const engine::Color3B kShort(173, 51, 51);
inline const engine::Color3B kPanel(242, 207, 137);
inline const engine::Color3B kDarkText(51, 51, 51);
inline const engine::Color3B kPaleYellow(255, 255, 191);

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;
/** The screen scale itself (1 on the reference screen). */
float screenScale();
/** A label in the language's plain bitmap font. */
engine::Label* bmLabel(const std::string& shown, float size, const engine::Color3B& color);

/** The world-map form of the pet the player seeks, or null. */
ZQPetInfo* soughtPet();
/** The item the player seeks, or null. */
ZQItemInfo* soughtItem();
/** The quests that yield what the player seeks: the sought item's list when one is sought, else the pet's. */
std::vector<int> soughtQuests();
/** Whether that quest yields the sought pet or the sought item. */
bool isSoughtQuest(int qiid);

/** The task's catalogue id, 0 without a catalogue row. */
int tkidOf(const ZQUserTask* task);
/** A task's rewards with an amount above 0, id to amount (the first of two equal ids kept). */
std::map<int, int> taskRewards(const ZQTaskInfo* task);
/** The rewards as icon-and-amount nodes on `parent`, from `right` leftwards with gaps of 15 (scaled), centred on `y`. */
void placeRewards(engine::Node* parent, const ZQTaskInfo* task, float right, float y);
/** Flies the rewards from the top centre of `button`. */
void flyRewards(const std::map<int, int>& rewards, engine::Node* button);
/** A task tab's list: 742 wide and `height` high (scaled) at (8, 12), filled top down, z 2, tag 258, loaded; null on failure. */
TableViewPet* addTaskTable(engine::Node* tab, TableViewPetDataSource* source, TableViewPetDelegate* delegate, float height);
/** The guide hand (kind 2, on the running scene) at a task row's button, (-w/2 - 60, -h/2 - 60) from its centre. */
void pointAtTaskButton(engine::Node* button);
/** The world map (tag 100000 of the running scene) is shown. */
bool mapShown();

}  // namespace worldmap
