// SceneFileFactory: the one place that builds node trees from scene files, always with the shared node loaders.
#pragma once

#include <set>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
class SceneReader;
}

/**
 * Static operations only. Every read goes through a reader over the engine's shared
 * NodeLoaderLibrary, into which the application registers the game's loaders at start, so any
 * custom node type may appear in any file. File names resolve through the search paths. A
 * file that cannot be read (missing, malformed, unknown class) gives a null root with the
 * reader's one log line; callers must test the root. Returned roots are autoreleased and have
 * no parent; a file with timelines has its animation manager as the root's user object.
 * Main thread only.
 */
class SceneFileFactory : public engine::Ref {
public:
    /** A new reader over the shared loaders, with no listener, assigner or resolver, and `file`
     *  recorded in it. Count 1: the caller owns it and must release it. */
    static engine::SceneReader* newReader(const std::string& file);
    /** The tree of `file`, read with no owner; null when it cannot be read. */
    static engine::Node* createNode(const std::string& file);
    /** The same, with `owner` taking the file's owner members and callbacks (null: no owner). */
    static engine::Node* createNodeWithOwner(const std::string& file, engine::Ref* owner);
    /** The same as createNode, and `sheets` replaced by the sprite sheets the read loaded
     *  (emptied when the read fails). */
    static engine::Node* createNodeAndSheets(const std::string& file, std::set<std::string>& sheets);

private:
    SceneFileFactory() = default;
};
