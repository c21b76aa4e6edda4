// TMXTiledMap: loading through the file utilities and building layers and groups.
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <list>
#include <new>

namespace engine {
namespace {

// Maps read lately, by their exact text: a start reads the town map once for the loading
// scene and again for the town. Only maps that name no external tileset are kept, so the text
// alone decides the result; any change of the file changes the text and misses.
struct KeptMap {
    std::string text;
    TMXMapInfo info;
};
// Bounds the list: once four maps are held, storing a fifth drops the one at the back, which is
// the least recently used.
constexpr size_t kKeptMaps = 4;
std::list<KeptMap>& keptMaps() {
    static std::list<KeptMap> maps;
    return maps;
}

// Compares whole texts from front to back. The returned pointer refers to the entry inside the
// list, so it is good until keep() pushes that entry out.
const TMXMapInfo* findKept(const std::string& text) {
    std::list<KeptMap>& maps = keptMaps();
    const auto it = std::find_if(maps.begin(), maps.end(), [&](const KeptMap& m) { return m.text == text; });
    if (it == maps.end()) return nullptr;
    // Relinks the entry at the front without copying it, which keeps the list ordered by last use
    // and makes the back the right one to drop.
    maps.splice(maps.begin(), maps, it);
    return &maps.front().info;
}

// Expects a text that findKept has just missed; it does not look for duplicates itself. Text and
// info are copied into the list.
void keep(const std::string& text, const TMXMapInfo& info) {
    const bool external = std::any_of(info.tilesets.begin(), info.tilesets.end(),
                                      [](const TMXTilesetInfo& t) { return !t.source.empty(); });
    if (external) return;
    std::list<KeptMap>& maps = keptMaps();
    maps.push_front(KeptMap{text, info});
    if (maps.size() > kKeptMaps) maps.pop_back();
}

} // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(tmxFile);
    if (full.empty()) {
        log("TMXTiledMap: cannot load \"%s\": file not found", tmxFile.c_str());
        return nullptr;
    }
    // Tileset paths resolve against the full path of the map, so a map in a subfolder finds the
    // tilesets beside it. Returning false makes the parse fail.
    const TMXTilesetLoader loader = [files, full](const std::string& source, std::string& text) {
        const std::string path = files->fullPathFromRelativeFile(source, full);
        if (!files->isFileExist(path)) return false;
        text = files->getStringFromFile(path);
        return true;
    };
    return fromText(files->getStringFromFile(full), tmxFile, loader);
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    FileUtils* files = FileUtils::getInstance();
    std::string folder = resourcePath;
    // The folder is joined to the source by plain concatenation, so "maps" must become "maps/". An
    // empty folder stays empty, which the loader tests below.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const TMXTilesetLoader loader = [files, folder](const std::string& source, std::string& text) {
        const std::string path = files->isAbsolutePath(source) ? source : folder + source;
        // Without a folder a relative source has nothing to resolve against and is refused; an
        // absolute one is still read.
        if (folder.empty() && !files->isAbsolutePath(source)) return false;
        if (!files->isFileExist(path)) return false;
        text = files->getStringFromFile(path);
        return true;
    };
    return fromText(tmxString, "(text)", loader);
}

// A kept map skips both the parser and the loader. A failed parse is not kept, so the same bad
// text is parsed and logged again on the next call. The label serves the log line alone.
TMXTiledMap* TMXTiledMap::fromText(const std::string& text, const std::string& label, const TMXTilesetLoader& loader) {
    assertMainThread("TMXTiledMap::create");
    if (const TMXMapInfo* kept = findKept(text)) return createWithInfo(*kept);
    TMXMapInfo info;
    std::string error;
    if (!parseTMX(text, loader, info, error)) {
        log("TMXTiledMap: cannot load \"%s\": %s", label.c_str(), error.c_str());
        return nullptr;
    }
    keep(text, info);
    return createWithInfo(info);
}

TMXTiledMap* TMXTiledMap::createWithInfo(const TMXMapInfo& info) {
    auto* map = new (std::nothrow) TMXTiledMap();
    if (!map || !map->init()) return static_cast<TMXTiledMap*>(detail::discardFailedObject(map));
    // Building needs an initialised node, because it sets the content size and adds children.
    map->build(info);
    map->autorelease();
    return map;
}

void TMXTiledMap::build(const TMXMapInfo& info) {
    _mapSize = Size(static_cast<float>(info.width), static_cast<float>(info.height));
    _tileSize = Size(static_cast<float>(info.tileWidth), static_cast<float>(info.tileHeight));
    _orientation = info.orientation;
    _staggerAxis = info.staggerAxis;
    _staggerIndex = info.staggerIndex;
    _properties = info.properties;
    _tilesets = info.tilesets;
    // The product is the same for every orientation: 30 × 20 tiles of 32 × 32 give 960 × 640, also
    // for an isometric map.
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    int index = 0;
    for (const TMXLayerInfo& layerInfo : info.layers) {
        if (TMXLayer* layer = TMXLayer::create(layerInfo, info)) addChild(layer, index, index);
        // Advances even when a layer could not be created, so tags keep matching positions in
        // info.layers: if layer 1 fails, the third layer still gets z and tag 2.
        ++index;
    }
    for (const TMXObjectGroupInfo& groupInfo : info.objectGroups) {
        if (TMXObjectGroup* group = TMXObjectGroup::create(groupInfo)) _objectGroups.pushBack(group);
    }
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    const auto it = _properties.find(name);
    // An unknown name gives a default Value, which a caller cannot tell from a property stored as
    // one.
    return it == _properties.end() ? Value() : it->second;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* child : _children) {
        // Other nodes may have been added as children of the map, so anything that is not a
        // TMXLayer is passed over.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* group : _objectGroups) {
        if (group->getGroupName() == name) return group;
    }
    return nullptr;
}

} // namespace engine
