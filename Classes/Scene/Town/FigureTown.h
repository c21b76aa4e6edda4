// What the walking figures read of the town layer that holds them: its buildings and its walking pets.
#pragma once

#include <functional>
#include <vector>

class BaseLayer;
class BuildDisplayObject;
class SoldierDisplayObject;

namespace town {

/**
 * The town layer answers these for the figures it holds; without an answer the lists are empty.
 * Main thread only.
 */
struct FigureTownAccess {
    std::function<std::vector<BuildDisplayObject*>(BaseLayer*)> buildings;
    std::function<std::vector<SoldierDisplayObject*>(BaseLayer*)> walkingPets;
};

FigureTownAccess& figureTownAccess();

inline std::vector<BuildDisplayObject*> townBuildings(BaseLayer* layer) {
    const FigureTownAccess& access = figureTownAccess();
    return access.buildings ? access.buildings(layer) : std::vector<BuildDisplayObject*>{};
}

inline std::vector<SoldierDisplayObject*> townWalkingPets(BaseLayer* layer) {
    const FigureTownAccess& access = figureTownAccess();
    return access.walkingPets ? access.walkingPets(layer) : std::vector<SoldierDisplayObject*>{};
}

}  // namespace town
