// The texture cache: textures probed from image files, keyed by their resolved full path.
#pragma once

#include "engine/base/Types.h"
#include "engine/files/ResolvedNames.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/** Reached through Director::getTextureCache(). Main thread only. */
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /** Resolves `path` through the search paths and returns the texture cached under the full
     *  path, or probes the file and caches a new texture there (count 1, held by the cache).
     *  A missing file or one that is not a recognised image gives null and one log line.
     *  The returned texture is not autoreleased; retain it to keep it past a removal. */
    Texture2D* addImage(const std::string& path);

    /** Caches a stand-in texture of `size` pixels under `key` (a sheet whose image is
     *  missing), or returns the texture already cached there. */
    Texture2D* addPlaceholder(const std::string& key, const Size& size);

    /** The texture under `key` as given; for a relative key then under every search path +
     *  key, in search order, whether or not that file exists. Never loads; null when absent. */
    Texture2D* getTextureForKey(const std::string& key) const;

    /** Drops the cache's reference; a texture not cached is ignored. */
    void removeTexture(Texture2D* texture);
    /** Drops the texture getTextureForKey(key) finds, if any. */
    void removeTextureForKey(const std::string& key);
    /** Drops every texture held by nothing but the cache (reference count 1). */
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size(); }
    /** The keys cached now, in byte order. */
    std::vector<std::string> getCachedKeys() const;

private:
    std::map<std::string, Texture2D*> _textures;
    // Where a loaded image's name resolved: windows name their pictures by the dozen.
    ResolvedNames<std::string> _resolved;
};

}  // namespace engine
