// Fixture writers for JSON scene and armature files, and the resets of their modules.
#include "support/harness/FixtureScenes.h"

#include "engine/effects/Armature.h"
#include "engine/scenefile/NodeLoader.h"
#include "support/harness/FixtureTree.h"

namespace engine::test {

std::string FixtureTree::scene(const std::string& relative, std::string_view jsonText, Where where) {
    return file(relative, jsonText, where);
}

std::string FixtureTree::armature(const std::string& relative, std::string_view jsonText, Where where) {
    return file(relative, jsonText, where);
}

void resetNodeLoaderLibrary() { NodeLoaderLibrary::getInstance()->reset(); }

void resetEffects() { ArmatureDataManager::destroyInstance(); }

} // namespace engine::test
