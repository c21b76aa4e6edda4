// The scene-file node loaders of the battle's own node classes.
#include "Scene/FightScene/FightNodeLoaders.h"

#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "engine/scenefile/NodeLoader.h"

// Ties four class names used in the battle's scene files to loaders for the battle's own node
// classes, and has to run before such a file is read.
void registerFightNodeLoaders() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // The string is the lookup key, so it must match the class name in the scene file exactly.
    library->registerNodeLoader("petNode", engine::SimpleNodeLoader<PetNode>::loader());
    library->registerNodeLoader("effectNode", engine::SimpleNodeLoader<EffectNode>::loader());
    library->registerNodeLoader("petInfoLayout", engine::SimpleNodeLoader<PetNodeInfo>::loader());
    library->registerNodeLoader("petSkillButton", engine::SimpleNodeLoader<PetSkillButton>::loader());
}
