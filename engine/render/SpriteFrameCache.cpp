// Sheet loading for the frame cache: the four property-list formats and per-sheet bookkeeping.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SheetReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Loads sprite sheets into a map from frame name to frame and records which names each sheet
// added. addSpriteFramesWithFile tries the quick reader, then the full property list; both fill a
// FrameSpec, and the frames made from it reach the map through addFrame and put. Each map entry
// holds one frame reference and the path of its sheet, which lets a sheet's removal spare names
// that were since replaced. g_revision rises with each change to the map, so a saved value tells
// whether earlier lookups may be stale.
SpriteFrameCache* g_instance = nullptr;
// Process-wide, not per instance: a cache made after a destroyed one must not repeat its values.
unsigned long long g_revision = 0;

// A missing key gives the shared Value::Null, so callers need no test of their own. Otherwise the
// reference points into `map` and must not outlive it.
const Value& field(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

float number(const ValueMap& map, const std::string& key) { return field(map, key).asFloat(); }

struct FrameSpec {
    Rect rect;
    Vec2 offset;
    Size originalSize;
    bool rotated = false;
    // Filled by format 3 only.
    std::vector<std::string> aliases;
};

// Zero sides pass. A source size with either side at or below zero is replaced as a whole: a 30 by
// 20 rectangle with source size 0 by 40 ends up with 30 by 20.
bool checkFrame(FrameSpec& out) {
    if (!(out.rect.size.width >= 0) || !(out.rect.size.height >= 0)) return false;  // negative or NaN
    // Untrimmed frames may leave the source size out.
    if (out.originalSize.width <= 0 || out.originalSize.height <= 0) out.originalSize = out.rect.size;
    return true;
}

// Formats 1 and 2, from the fields whichever read of the sheet found.
bool readFrameFields(const std::string& frame, const std::string& offset, const std::string& sourceSize, bool rotated,
                     int format, FrameSpec& out) {
    out.rect = RectFromString(frame);
    out.offset = PointFromString(offset);
    out.originalSize = SizeFromString(sourceSize);
    // Format 1 ignores the flag, so such a frame stays unrotated even when its sheet says
    // otherwise.
    out.rotated = format == 2 && rotated;
    return checkFrame(out);
}

SpriteFrame* makeFrame(Texture2D* texture, const FrameSpec& spec) {
    return SpriteFrame::createWithTexture(texture, spec.rect, spec.rotated, spec.offset, spec.originalSize);
}

// A malformed frame gives false and is skipped: a rectangle with a negative side cannot be drawn.
bool readFrame(const ValueMap& d, int format, FrameSpec& out) {
    switch (format) {
        case 0:
            out.rect = Rect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
            out.offset = Vec2(number(d, "offsetX"), number(d, "offsetY"));
            out.originalSize = Size(number(d, "originalWidth"), number(d, "originalHeight"));
            break;
        case 1:
        case 2:
            return readFrameFields(field(d, "frame").asString(), field(d, "offset").asString(),
                                   field(d, "sourceSize").asString(), field(d, "rotated").asBool(), format, out);
        case 3: {
            const Size spriteSize = SizeFromString(field(d, "spriteSize").asString());
            const Rect textureRect = RectFromString(field(d, "textureRect").asString());
            // Only the origin of textureRect is used. With an origin of (2, 3), a textureRect size
            // of 40 by 50 and a spriteSize of 40 by 48, the result is 40 by 48 at (2, 3).
            out.rect = Rect(textureRect.origin, spriteSize);
            out.offset = PointFromString(field(d, "spriteOffset").asString());
            out.originalSize = SizeFromString(field(d, "spriteSourceSize").asString());
            out.rotated = field(d, "textureRotated").asBool();
            for (const Value& alias : field(d, "aliases").asValueVector()) {
                if (alias.getType() == Value::Type::STRING) out.aliases.push_back(alias.asString());
            }
            break;
        }
        default: return false;
    }
    return checkFrame(out);
}

std::string withPngExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/sheet" becomes "a.b/sheet.png",
    // while "ui/sheet.plist" becomes "ui/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) {
        g_instance = new SpriteFrameCache();
        ++g_revision;
    }
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
    // Counted on top of the clearing done by the destructor, so a revision saved before the
    // destruction does not match afterwards.
    ++g_revision;
}

unsigned long long SpriteFrameCache::revision() { return g_revision; }

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    assertMainThread("SpriteFrameCache::addSpriteFramesWithFile");
    FileUtils* files = FileUtils::getInstance();
    // Read before the path is resolved, so the remembered path is filed under the generation it
    // was looked up in.
    const uint64_t generation = files->searchGeneration();
    // A remembered path alone is not enough: after removeSpriteFramesFromFile the path may still
    // be known while _loads has no entry, and the sheet has to be read again.
    if (const std::string* seen = _resolvedSheets.find(plist, generation); seen && _loads.count(*seen)) return true;
    const std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: sheet not found: %s", plist.c_str());
        return false;
    }
    // Two spellings of one sheet can resolve to the same full path; the second is only remembered,
    // not loaded again.
    if (_loads.count(full)) {
        _resolvedSheets.remember(plist, generation, full);
        return true;
    }
    {
        // The sheets the game ships read without the property list's tree; any other goes the
        // full way below, which also gives their log lines.
        const Data data = files->getDataFromFile(full);
        sheet::PlainSheet plain;
        if (sheet::readPlainSheet(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), plain)) {
            Texture2D* texture = sheetTexture(full, plain.textureFileName, plain.size, textureFile);
            // The lookup creates the entry, so a sheet without frames counts as loaded on this
            // path too.
            std::set<std::string>& added = _loads[full];
            for (const sheet::RawFrame& raw : plain.frames) {
                FrameSpec spec;
                if (!readFrameFields(raw.frame, raw.offset, raw.sourceSize, raw.rotated, plain.format, spec)) {
                    log("SpriteFrameCache: malformed frame %s in %s", raw.name.c_str(), full.c_str());
                    // One bad frame costs only itself; the rest are still added and the load
                    // succeeds.
                    continue;
                }
                addFrame(raw.name, makeFrame(texture, spec), spec.aliases, full, added);
            }
            _resolvedSheets.remember(plist, generation, full);
            return true;
        }
    }
    const ValueMap root = files->getValueMapFromFile(full);
    const Value& frames = field(root, "frames");
    // A missing "frames" key arrives here as Value::Null and is refused the same way.
    if (frames.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: not a sprite sheet: %s", full.c_str());
        return false;
    }
    const ValueMap& metadata = field(root, "metadata").asValueMap();
    const int format = field(metadata, "format").asInt();
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: unsupported sheet format %d: %s", format, full.c_str());
        return false;
    }
    Texture2D* texture = sheetTexture(full, field(metadata, "textureFileName").asString(),
                                      field(metadata, "size").asString(), textureFile);
    _loads[full];  // a sheet without frames still counts as loaded
    addFrames(full, frames.asValueMap(), format, texture);
    _resolvedSheets.remember(plist, generation, full);
    return true;
}

Texture2D* SpriteFrameCache::sheetTexture(const std::string& fullPlist, const std::string& named,
                                          const std::string& size, const std::string& textureFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path;
    if (!textureFile.empty()) {
        path = files->fullPathForFilename(textureFile);
        // The caller's texture name is tried on the search paths first, then relative to the
        // sheet.
        if (path.empty()) path = files->fullPathFromRelativeFile(textureFile, fullPlist);
    } else {
        // Without a caller's choice, the name in the sheet is taken relative to the sheet; without
        // that either, the sheet's own path with a .png extension.
        path = named.empty() ? withPngExtension(fullPlist) : files->fullPathFromRelativeFile(named, fullPlist);
    }
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (files->isFileExist(path)) {
        if (Texture2D* texture = cache->addImage(path)) return texture;
    }
    // Reached both when the file is missing and when it exists but fails to load. The placeholder
    // takes the size the sheet states, so the frames can still be made.
    return cache->addPlaceholder(path, SizeFromString(size));
}

void SpriteFrameCache::addFrames(const std::string& fullPlist, const ValueMap& frames, int format,
                                 Texture2D* texture) {
    std::set<std::string>& added = _loads[fullPlist];
    for (const auto& [name, value] : frames) {
        FrameSpec spec;
        if (value.getType() != Value::Type::MAP || !readFrame(value.asValueMap(), format, spec)) {
            log("SpriteFrameCache: malformed frame %s in %s", name.c_str(), fullPlist.c_str());
            continue;
        }
        addFrame(name, makeFrame(texture, spec), spec.aliases, fullPlist, added);
    }
}

void SpriteFrameCache::addFrame(const std::string& name, SpriteFrame* frame, const std::vector<std::string>& aliases,
                                const std::string& fullPlist, std::set<std::string>& added) {
    // makeFrame gives null for a null texture; the name is then neither stored nor listed for the
    // sheet.
    if (!frame) return;
    put(name, frame, fullPlist);
    added.insert(name);
    for (const std::string& alias : aliases) {
        // Aliases share the frame object, and each name takes its own reference: a frame with two
        // aliases holds three cache references.
        put(alias, frame, fullPlist);
        added.insert(alias);
    }
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& sheet) {
    ++g_revision;
    // Taken before the old entry is released, because the same frame may be stored again under its
    // own name.
    frame->retain();
    auto [it, inserted] = _frames.try_emplace(name);
    if (!inserted && it->second.frame) it->second.frame->release();
    it->second.frame = frame;
    // The last writer owns the name. If sheets A and B both define "hero" and B loads second, the
    // entry names B, although A's list still contains "hero".
    it->second.sheet = sheet;
}

void SpriteFrameCache::erase(std::map<std::string, Entry>::iterator it) {
    ++g_revision;
    // Copied out first, since erasing the entry destroys the pointer stored in it.
    SpriteFrame* frame = it->second.frame;
    _frames.erase(it);
    if (frame) frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    assertMainThread("SpriteFrameCache::removeSpriteFramesFromFile");
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) return;
    const auto load = _loads.find(full);
    if (load == _loads.end()) return;
    // Moved out because erasing the load destroys the set, while the loop below still needs the
    // names.
    const std::set<std::string> names = std::move(load->second);
    _loads.erase(load);
    for (const std::string& name : names) {
        const auto it = _frames.find(name);
        // The sheet test spares names taken over since: with "hero" replaced by sheet B, removing
        // sheet A leaves B's frame in place.
        if (it != _frames.end() && it->second.sheet == full) erase(it);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return !full.empty() && _loads.count(full) != 0;
}

const std::set<std::string>* SpriteFrameCache::frameNamesOfSheet(const std::string& plist) const {
    FileUtils* files = FileUtils::getInstance();
    const std::string* seen = _resolvedSheets.find(plist, files->searchGeneration());
    const std::string full = seen ? *seen : files->fullPathForFilename(plist);
    const auto load = full.empty() ? _loads.end() : _loads.find(full);
    // The pointer leads into _loads, so it must not be used after this sheet is removed or the
    // cache is cleared.
    return load == _loads.end() ? nullptr : &load->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = _frames.find(name);
    // No reference is added for the caller; a frame kept beyond its cache entry must be retained.
    return it == _frames.end() ? nullptr : it->second.frame;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    put(name, frame, "");
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto it = _frames.find(name);
    if (it != _frames.end()) erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame listed under several names (aliases) holds one cache reference per name.
    std::map<const SpriteFrame*, unsigned> cacheRefs;
    // Counted in full before anything is erased, as the test below needs the total for each frame.
    for (const auto& entry : _frames) ++cacheRefs[entry.second.frame];
    for (auto it = _frames.begin(); it != _frames.end();) {
        // Fetched before the erase, which invalidates `it`.
        const auto next = std::next(it);
        // The tally is not lowered as names go. A frame under three names with no other holder is
        // tested as 3 <= 3, 2 <= 3 and 1 <= 3, so all three go; one more holder makes it 4 <= 3,
        // and all three stay.
        if (it->second.frame->getReferenceCount() <= cacheRefs[it->second.frame]) erase(it);
        it = next;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    ++g_revision;
    auto frames = std::move(_frames);
    // A moved-from map has no guaranteed contents, so it is cleared explicitly.
    _frames.clear();
    _loads.clear();
    _resolvedSheets.clear();
    // Released last, once the members are empty. The loop runs per name, which matches the one
    // reference per name taken in put.
    for (auto& entry : frames) entry.second.frame->release();
}

}  // namespace engine
