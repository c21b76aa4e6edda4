// Texture cache keyed by full path, with the search-path look-up rule; also the director's accessor.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"
#include "engine/render/ImageProbe.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {
namespace {

// A sheet's metadata size is outside data: NaN, negative or huge values must not reach the
// float-to-int conversion, which is undefined for them.
int placeholderSide(float side) {
    constexpr float kMaxSide = 65536.f;
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    // Otherwise 100.7 gives 100, and 1e9 or infinity gives 65536.
    if (!(side > 0.f)) return 0;
    return static_cast<int>(std::min(side, kMaxSide));
}

}  // namespace

TextureCache* Director::getTextureCache() {
    // Lives as long as the director; the harness empties it between tests.
    if (!_textureCache) _textureCache = new TextureCache();
    return _textureCache;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    assertMainThread("TextureCache::addImage");
    FileUtils* files = FileUtils::getInstance();
    const uint64_t generation = files->searchGeneration();
    if (const std::string* seen = _resolved.find(path, generation)) {
        // The remembered name is only a shortcut to a key. The texture may have been removed
        // since, so the map is asked again, and a miss falls through to the full look-up.
        if (const auto cached = _textures.find(*seen); cached != _textures.end()) return cached->second;
    }
    const std::string full = files->fullPathForFilename(path);
    // An unresolved name is looked up as given, which still finds an entry stored under that very
    // key, such as a placeholder.
    const std::string& key = full.empty() ? path : full;
    const auto cached = _textures.find(key);
    if (cached != _textures.end()) {
        // Only names that resolved to a file are remembered; a hit on the raw name is looked up
        // afresh each time.
        if (!full.empty()) _resolved.remember(path, generation, full);
        return cached->second;
    }
    if (full.empty()) {
        log("TextureCache: image not found: %s", path.c_str());
        return nullptr;
    }
    const auto info = probeImageFile(full);
    if (!info) {
        log("TextureCache: not a loadable image: %s", full.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D(info->width, info->height, full);
    // The map takes over the count of 1 from the constructor, so there is no retain here; the
    // removal methods give it back with one release.
    _textures.emplace(full, texture);
    _resolved.remember(path, generation, full);
    return texture;
}

Texture2D* TextureCache::addPlaceholder(const std::string& key, const Size& size) {
    const auto cached = _textures.find(key);
    // Whatever is already under the key wins, and `size` is then ignored, even if it differs from
    // the first call's.
    if (cached != _textures.end()) return cached->second;
    auto* texture = new Texture2D(placeholderSide(size.width), placeholderSide(size.height), key);
    texture->setPlaceholder(true);
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    const auto direct = _textures.find(key);
    if (direct != _textures.end()) return direct->second;
    if (key.front() == '/') return nullptr;
    for (const std::string& searchPath : FileUtils::getInstance()->getSearchPaths()) {
        // Plain joining with no separator added: search path "res/" and key "a.png" look for
        // "res/a.png".
        const auto it = _textures.find(searchPath + key);
        if (it != _textures.end()) return it->second;
    }
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            // The entry goes before the release, so the map never holds a pointer to a destroyed
            // texture. Returning at once is enough, because both adding methods create a new
            // texture for each new key.
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { removeTexture(getTextureForKey(key)); }

void TextureCache::removeUnusedTextures() {
    assertMainThread("TextureCache::removeUnusedTextures");
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            Texture2D* texture = it->second;
            // Erasing hands back the next valid iterator; stepping from the erased one would be
            // undefined.
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The entries are moved out first, so the cache is already empty, and its remembered names
    // forgotten, by the time the releases destroy textures.
    auto textures = std::move(_textures);
    _textures.clear();
    _resolved.clear();
    for (auto& entry : textures) entry.second->release();
}

std::vector<std::string> TextureCache::getCachedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_textures.size());
    for (const auto& entry : _textures) keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
