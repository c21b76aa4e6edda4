// SceneFileFactory: readers over the shared node loaders, made and released around each read.
#include "UI/SceneFileFactory.h"

#include "engine/scene/Node.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"

// Builds node trees by making a reader for one read, running it over the scene file and releasing
// it, so no reader carries state from one read to the next; the root comes back untested and may
// be null.
engine::SceneReader* SceneFileFactory::newReader(const std::string& file) {
    auto* reader = new engine::SceneReader(engine::NodeLoaderLibrary::getInstance());
    reader->setFileName(file);
    return reader;
}

engine::Node* SceneFileFactory::createNode(const std::string& file) { return createNodeWithOwner(file, nullptr); }

engine::Node* SceneFileFactory::createNodeWithOwner(const std::string& file, engine::Ref* owner) {
    engine::SceneReader* reader = newReader(file);
    engine::Node* root = reader->readNodeGraphFromFile(file, owner);
    reader->release();
    return root;
}

engine::Node* SceneFileFactory::createNodeAndSheets(const std::string& file, std::set<std::string>& sheets) {
    engine::SceneReader* reader = newReader(file);
    engine::Node* root = reader->readNodeGraphFromFile(file);
    // Taken before the release, which gives up the one count the reader was made with.
    sheets = reader->getLoadedSpriteSheets();
    reader->release();
    return root;
}
