// AdventureData and AdventureData_IsLand: the singletons.
#include "Features/WorldMap/AdventureData.h"

// Creates each of the two settings objects on its first request and never deletes it, so pointers
// stay valid.
AdventureData* AdventureData::getInstance() {
    static AdventureData* instance = new AdventureData();
    return instance;
}

AdventureData_IsLand* AdventureData_IsLand::getInstance() {
    static AdventureData_IsLand* instance = new AdventureData_IsLand();
    return instance;
}
