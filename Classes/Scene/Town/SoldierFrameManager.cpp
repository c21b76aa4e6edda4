// SoldierFrameManager and SoldierFrameObj: sheet registration per art base, frame lookups and the scene file's boxes.
#include "Scene/Town/SoldierFrameManager.h"

#include <cstdio>
#include <set>

#include "Foundation/ResourceManager.h"
#include "UI/SceneFileFactory.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"

namespace {

// Registers the sprite sheets of each art base and answers frame and layout lookups for the
// figures drawn with it. The manager splits a sheet list, loads every piece into the shared
// sprite-frame cache, notes the frame names and makes one frame object, which records the boxes of
// the base's scene file. Figures then ask that object for pictures and counts; it builds the frame
// names and goes back to the manager only when its kept answer is out of date. Two revision
// numbers, one for the noted names and one for the frame cache, decide that, so code that changes
// the names must raise the first.
std::string formatFrameName(const std::string& rsbase, const std::string& animation, int index) {
    return rsbase + "_" + animation + "_" + std::to_string(index) + ".png";
}

}  // namespace

// --- SoldierFrameObj ---------------------------------------------------------------------

SoldierFrameObj::~SoldierFrameObj() { clearBoxes(); }

// Each box carries the single reference it got from new, so it is released here before the map
// forgets the pointer.
void SoldierFrameObj::clearBoxes() {
    for (auto& [key, box] : _boxes) box->release();
    _boxes.clear();
}

// The arguments come tag first, but the parent is written first: keyForTag(8080, 0) gives
// "0-8080".
std::string SoldierFrameObj::keyForTag(int tag, int parentTag) {
    return std::to_string(parentTag) + "-" + std::to_string(tag);
}

const char* SoldierFrameObj::soliderAnimationNameBySoldierType(int type) {
    switch (type) {
        case 1: return "idle";
        case 2: return "skill";
        case 3: return "cheer";
        case 4: return "select";
        case 5: return "walk";
        case 6: return "attack";
        case 7: return "beattack";
        case 8: return "unique";
        default: return "";
    }
}

// Several directions share one drawn picture set; isSoldierXRotate singles out 4, 5 and 6 among
// them. For an unlisted face the empty name leaves a frame name that ends its action with a bare
// underscore.
const char* SoldierFrameObj::soliderAnimationNameByFaceType(int face) {
    switch (face) {
        case -1: case 0: case 1: case 5: case 6: case 7: return "rb";
        case 2: case 3: case 4: return "rt";
        case 8: return "b";
        default: return "";
    }
}

// Type 5 with face 2 gives "walk_rt". The frame lookups put the base in front and the index
// behind, so the full name is "<rsbase>_walk_rt_0.png" for the first picture.
std::string SoldierFrameObj::soliderAnimationName(int type, int face) {
    return std::string(soliderAnimationNameBySoldierType(type)) + "_" + soliderAnimationNameByFaceType(face);
}

void SoldierFrameObj::initData() { initDataNPC(_rsbase); }

void SoldierFrameObj::initDataNPC(const std::string& sceneBase) {
    engine::Node* root = SceneFileFactory::createNodeWithOwner(sceneBase + ".ccbi", this);
    if (root) setPositionForNode(root);
}

void SoldierFrameObj::setPositionForNode(engine::Node* root) {
    if (root) record(root, engine::Vec2(), 0);
}

// Walks the tree depth first and stores one box per node. Only positions add up on the way down: a
// child at (10, 5) below a node recorded at (100, 40) is stored at (110, 45), while its scale
// stays the node's own.
void SoldierFrameObj::record(engine::Node* node, const engine::Vec2& ancestors, int parentTag) {
    auto* box = new ShadowDisplayObject();
    box->scaleX = node->getScaleX();
    box->scaleY = node->getScaleY();
    box->position = node->getPosition() + ancestors;
    box->contentSize = node->getContentSize();
    const std::string key = keyForTag(node->getTag(), parentTag);
    auto it = _boxes.find(key);
    // Two nodes with the same tag under equally tagged parents share a key. The later one wins,
    // and the earlier box is released because the map held its only reference.
    if (it != _boxes.end()) {
        it->second->release();
        it->second = box;
    } else {
        _boxes.emplace(key, box);
    }
    // An untagged node carries -1, which is also the key's mark of an untagged parent.
    for (engine::Node* child : node->getChildren()) record(child, box->position, node->getTag());
}

ShadowDisplayObject* SoldierFrameObj::getShadowDisplayObjectForTag(int tag, int parentTag) const {
    auto it = _boxes.find(keyForTag(tag, parentTag));
    return it == _boxes.end() ? nullptr : it->second;
}

// A missing box gives the default position, which can't be told from a box that really lies there;
// getShadowDisplayObjectForTag returns null instead.
engine::Vec2 SoldierFrameObj::getPositionForTag(int tag, int parentTag) const {
    const ShadowDisplayObject* box = getShadowDisplayObjectForTag(tag, parentTag);
    return box ? box->position : engine::Vec2();
}

engine::Size SoldierFrameObj::getContentSizeForTag(int tag, int parentTag) const {
    const ShadowDisplayObject* box = getShadowDisplayObjectForTag(tag, parentTag);
    return box ? box->contentSize : engine::Size();
}

engine::SpriteFrame* SoldierFrameObj::getFaceFrame(const std::string& animationName, int index) const {
    return SoldierFrameManager::shareInstance()->getSoldierFaceFrame(_rsbase, animationName, index);
}

// The returned reference points into a vector, so it holds only until the next call that adds an
// entry or until _known is cleared. Callers finish with it before asking for another action.
SoldierFrameObj::KnownAction& SoldierFrameObj::known(int type, int face) const {
    for (KnownAction& entry : _known) {
        if (entry.type == type && entry.face == face) return entry;
    }
    KnownAction& entry = _known.emplace_back();
    entry.type = type;
    entry.face = face;
    return entry;
}

engine::SpriteFrame* SoldierFrameObj::getFaceFrame(int type, int face, int index) const {
    // Frame indices run from 0 up to an action's count; one far outside is asked, not kept.
    constexpr int kKeptIndices = 256;
    // An index outside 0 to 255 goes straight to the cache by name, so a stray value can't make
    // the picture list grow without bound.
    if (index < 0 || index >= kKeptIndices) return getFaceFrame(soliderAnimationName(type, face), index);
    const unsigned long long frames = engine::SpriteFrameCache::revision();
    std::vector<KnownFrame>& pictures = known(type, face).pictures;
    // Asking for index 5 first makes six slots; slots 0 to 4 stay marked as not found and are
    // filled when they are asked for.
    if (static_cast<size_t>(index) >= pictures.size()) pictures.resize(static_cast<size_t>(index) + 1);
    KnownFrame& picture = pictures[static_cast<size_t>(index)];
    // A separate flag is tested rather than the pointer, so a picture the cache lacks is
    // remembered as null and not searched for again until the cache changes.
    if (!picture.found || picture.frames != frames) {
        picture.frame = getFaceFrame(soliderAnimationName(type, face), index);
        picture.frames = frames;
        picture.found = true;
    }
    return picture.frame;
}

int SoldierFrameObj::getCountFrame(int type, int face) const {
    SoldierFrameManager* manager = SoldierFrameManager::shareInstance();
    const unsigned long long names = manager->namesRevision();
    const unsigned long long frames = engine::SpriteFrameCache::revision();
    KnownCount& count = known(type, face).count;
    // A count depends on both the noted names and the frames in the cache, so a change of either
    // revision forces a recount.
    if (!count.counted || count.names != names || count.frames != frames) {
        count.count =
            static_cast<int>(manager->getSoldierAnimationFrames(_rsbase, soliderAnimationName(type, face)).size());
        count.counted = true;
        count.names = names;
        count.frames = frames;
    }
    return count.count;
}

void SoldierFrameObj::setAllValueByFrameObj(const SoldierFrameObj* other) {
    // Copying from itself is refused because clearBoxes would destroy the very boxes about to be
    // copied.
    if (!other || other == this) return;
    clearBoxes();
    _rsbase = other->_rsbase;
    // Kept pictures and counts were looked up under the previous base name and mean nothing under
    // the new one.
    _known.clear();
    for (const auto& [key, box] : other->_boxes) {
        // Boxes are copied one by one, not shared, so each object can release its own.
        auto* copy = new ShadowDisplayObject();
        copy->scaleX = box->scaleX;
        copy->scaleY = box->scaleY;
        copy->position = box->position;
        copy->contentSize = box->contentSize;
        _boxes.emplace(key, copy);
    }
}

// --- SoldierFrameManager -----------------------------------------------------------------

SoldierFrameManager* SoldierFrameManager::shareInstance() {
    static SoldierFrameManager* instance = new SoldierFrameManager();
    return instance;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece. An
// empty separator returns the whole text as one piece, since searching for it would never move
// forward.
void SoldierFrameManager::splitString(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        out.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    out.push_back(text.substr(from));
}

// For the pieces "a" and "b" an ordinary base loads "a.plist" and "b.plist", an NPC base
// "a_rsbase.plist" and "b_rsbase.plist". A sheet that can't be loaded adds no names, but the base
// still counts as registered.
bool SoldierFrameManager::registerSheets(const std::string& rsbase, const std::vector<std::string>& pieces, bool npc) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string sheet = pieces[i] + (npc ? "_rsbase.plist" : ".plist");
        _loadedSheets.push_back(sheet);
        std::vector<std::string>& names = _frameNames[rsbase];
        ++_namesRevision;
        // The frame cache has just read the sheet (or holds it from an earlier load of the same
        // file): its names are the sheet's, with no second read of the plist.
        if (cache->addSpriteFramesWithFile(sheet)) {
            if (const std::set<std::string>* listed = cache->frameNamesOfSheet(sheet)) {
                names.insert(names.end(), listed->begin(), listed->end());
            }
        }
        // One frame object serves the whole base, made with the first piece; later pieces only add
        // frame names.
        if (i == 0 && _frameObjs.find(rsbase) == _frameObjs.end()) {
            auto* obj = new SoldierFrameObj();
            obj->setRsbase(rsbase);
            _frameObjs.emplace(rsbase, obj);
            if (npc) {
                // The NPC's key may be a list of several names, so the scene file is taken from
                // the first piece and not from the key.
                obj->initDataNPC(pieces[i] + "_rsbase");
            } else {
                obj->initData();
            }
        }
    }
    return true;
}

bool SoldierFrameManager::addPlistForCache(const std::string& sheets, const std::string& rsbase) {
    if (rsbase.empty()) return false;
    // A known base returns at once and its sheet list isn't looked at; to register it with other
    // sheets, remove it first.
    if (_frameObjs.count(rsbase)) return true;
    std::vector<std::string> pieces;
    splitString(sheets, ",", pieces);
    return registerSheets(rsbase, pieces, false);
}

bool SoldierFrameManager::addPlistNPCForCache(const std::string& names) {
    if (names.empty()) return false;
    // For NPCs the unsplit list itself is the key, so the same names in another order make a
    // separate base.
    if (_frameObjs.count(names)) return true;
    std::vector<std::string> pieces;
    splitString(names, ",", pieces);
    return registerSheets(names, pieces, true);
}

SoldierFrameObj* SoldierFrameManager::getSoldierFrameObj(const std::string& rsbase) const {
    auto it = _frameObjs.find(rsbase);
    return it == _frameObjs.end() ? nullptr : it->second;
}

std::vector<engine::SpriteFrame*> SoldierFrameManager::getSoldierAnimationFrames(const std::string& rsbase,
                                                                             const std::string& animationName) const {
    std::vector<engine::SpriteFrame*> frames;
    auto it = _frameNames.find(rsbase);
    if (it == _frameNames.end()) return frames;
    // Matching names are only counted; the frames are then fetched by number from 0. Names
    // numbered 0, 1 and 3 give a count of 3, so 0, 1 and 2 are tried and frame 3 is left out: the
    // numbering has to start at 0 without gaps.
    const std::string prefix = rsbase + "_" + animationName + "_";
    int count = 0;
    for (const std::string& name : it->second) {
        if (name.find(prefix) != std::string::npos) ++count;
    }
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int n = 0; n < count; ++n) {
        if (engine::SpriteFrame* f = cache->getSpriteFrameByName(prefix + std::to_string(n) + ".png")) frames.push_back(f);
    }
    return frames;
}

engine::SpriteFrame* SoldierFrameManager::getSoldierFaceFrame(const std::string& rsbase, const std::string& animationName,
                                                             int index) const {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(formatFrameName(rsbase, animationName, index));
}

// Gives up the manager's reference and the noted names, after which the base can be registered
// again. The sheets stay listed, and their textures are freed only by clearAllCache.
void SoldierFrameManager::removeSoldierFrameObj(const std::string& rsbase) {
    auto it = _frameObjs.find(rsbase);
    if (it != _frameObjs.end()) {
        it->second->release();
        _frameObjs.erase(it);
    }
    _frameNames.erase(rsbase);
    ++_namesRevision;
}

void SoldierFrameManager::clearAllCache() {
    for (auto& [key, obj] : _frameObjs) obj->release();
    _frameObjs.clear();
    _frameNames.clear();
    // Raised so that a frame object still held elsewhere recounts instead of using its kept count.
    ++_namesRevision;
    for (const std::string& sheet : _loadedSheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    _loadedSheets.clear();
}
