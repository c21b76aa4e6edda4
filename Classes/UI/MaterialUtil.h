// MaterialUtil: lays the repeating material textures over panels, buttons and title bars, clipped to their shape.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Texture2D;
}

/**
 * A plain singleton made on first use and never destroyed; it holds nothing. Material names
 * of the three known materials map to their files under "res/all/"; any other name is used as
 * a file name. Textures come from the engine's texture cache, set to linear filtering and
 * repeat wrapping so a larger texture rectangle tiles. A null node, or a material texture that
 * does not load (one log line from the cache), adds nothing. Main thread only.
 */
class MaterialUtil {
public:
    /** Tag of the clipping view the whole-node and centred materials add. */
    static constexpr int kMaterialTag = 147;

    static MaterialUtil* getInstance();

    /** The file a material name stands for. */
    static std::string materialFile(const std::string& name);

    /** Covers the whole node, in a touch-less clipping view of the node's size at (0, 0). */
    void addMaterial(engine::Node* node, const char* name);
    /** Covers a rectangle of `size` centred on the node with the button material. */
    void addMaterial(engine::Node* node, const engine::Size& size);
    /** Covers `rect` of the node through a clipping-rectangle node; only while the node has a
     *  visible parent. */
    void addMaterial(engine::Node* node, const engine::Rect& rect, const char* name);
    /** Takes away the clipping view tagged 147, when there is one. */
    void removeMaterial(engine::Node* node);

private:
    MaterialUtil() = default;
    static engine::Texture2D* loadTexture(const std::string& name);
};
