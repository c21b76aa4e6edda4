// The loader library with the standard classes' loaders, and the interfaces' refusing defaults.
#include "engine/scenefile/NodeLoader.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneInterfaces.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace engine {

// Keeps the map from scene-file class names to loaders, and fills it with loaders for the standard
// classes. The base versions of the assigner and resolver methods refuse what they are offered, so
// a game class overrides just those it serves. The library owns one count of each loader it holds:
// registering takes it, and replacing, unregistering or clearing gives it back. Each such change
// also raises the revision, by which a reader knows that a document checked earlier no longer
// matches the library.
bool SceneMemberAssigner::onAssignMember(Ref* /*target*/, const std::string& /*name*/, Node* /*node*/) { return false; }

bool SceneMemberAssigner::onAssignCustomProperty(Ref* /*target*/, const std::string& /*name*/, const Value& /*value*/) {
    return false;
}

std::function<void(Node*)> SceneSelectorResolver::resolveTimelineCallback(Ref* /*target*/, const std::string& /*name*/) {
    return {};
}

namespace {

// A nine-slice sprite starts without a frame: the file's `frame` key gives it one.
class EmptyScale9Sprite final : public Scale9Sprite {
public:
    static Scale9Sprite* create() {
        auto* s = new EmptyScale9Sprite();
        s->init();
        s->autorelease();
        return s;
    }
};

// Every lambda has its own type, so each standard class gets its own instance of this template.
// The base name is kept as a bare pointer and must outlive the loader; the callers pass literals.
template <class Make>
class StandardLoader final : public NodeLoader {
public:
    StandardLoader(const char* base, Make make) : _base(base), _make(make) {}
    Node* createNode(Node* /*parent*/, SceneReader* /*reader*/) override { return _make(); }
    const char* baseClass() const override { return _base; }

private:
    const char* _base;
    Make _make;
};

// Count 1, owned by the caller: the library is made before any pool may exist.
template <class Make>
NodeLoader* standardLoader(const char* base, Make make) {
    return new StandardLoader<Make>(base, make);
}

} // namespace

const std::vector<std::string>& NodeLoaderLibrary::standardClasses() {
    // These names must agree with registerStandard, which supplies their loaders, and with
    // classKeys in the reader, which lists the keys of those that take more than the common ones.
    static const std::vector<std::string> names = {"Node",         "Layer",       "LayerColor",
                                                   "Sprite",       "Scale9Sprite", "LabelBMFont",
                                                   "LabelTTF",     "ParticleSystemQuad", "SceneFile"};
    return names;
}

// Asks the fixed list, not the map: a standard name stays standard after its loader is
// unregistered or replaced by a game's own.
bool NodeLoaderLibrary::isStandardClass(const std::string& className) {
    const auto& names = standardClasses();
    return std::find(names.begin(), names.end(), className) != names.end();
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // Never destroyed: loaders are Refs and must not be released after the engine's statics.
    static NodeLoaderLibrary* library = new NodeLoaderLibrary();
    return library;
}

NodeLoaderLibrary::NodeLoaderLibrary() { registerStandard(); }

NodeLoaderLibrary::~NodeLoaderLibrary() { clear(); }

void NodeLoaderLibrary::registerStandard() {
    // A fresh loader comes with count 1 and registering makes it 2; the release leaves the library
    // as its one holder.
    const auto add = [this](const char* name, NodeLoader* fresh) {
        registerNodeLoader(name, fresh);
        fresh->release();
    };
    add("Node", standardLoader("Node", [] { return Node::create(); }));
    add("Layer", standardLoader("Layer", []() -> Node* { return Layer::create(); }));
    add("LayerColor", standardLoader("LayerColor", []() -> Node* { return LayerColor::create(); }));
    add("Sprite", standardLoader("Sprite", []() -> Node* { return Sprite::create(); }));
    add("Scale9Sprite", standardLoader("Scale9Sprite", []() -> Node* { return EmptyScale9Sprite::create(); }));
    add("LabelBMFont", standardLoader("LabelBMFont", []() -> Node* { return Label::create(); }));
    add("LabelTTF", standardLoader("LabelTTF", []() -> Node* { return Label::create(); }));
    add("ParticleSystemQuad",
        standardLoader("ParticleSystemQuad", []() -> Node* { return ParticleSystemQuad::create(); }));
    // The reader puts the sub-file's root in this node's place.
    add("SceneFile", standardLoader("SceneFile", [] { return Node::create(); }));
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    assertMainThread("NodeLoaderLibrary::registerNodeLoader");
    if (className.empty() || !loader) {
        log("NodeLoaderLibrary: register without %s ignored", loader ? "a class name" : "a loader");
        return;
    }
    // Retained before the old one is released, so registering the same loader again under its name
    // cannot destroy it in between.
    loader->retain();
    ++_revision;
    auto it = _loaders.find(className);
    if (it != _loaders.end()) {
        it->second->release();
        it->second = loader;
    } else {
        _loaders.emplace(className, loader);
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    assertMainThread("NodeLoaderLibrary::unregisterNodeLoader");
    auto it = _loaders.find(className);
    if (it == _loaders.end()) return;
    NodeLoader* loader = it->second;
    // The entry goes before the release, so a loader destroyed by it is no longer to be found in
    // the map.
    _loaders.erase(it);
    ++_revision;
    loader->release();
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = _loaders.find(className);
    return it == _loaders.end() ? nullptr : it->second;
}

void NodeLoaderLibrary::clear() {
    // The loaders are moved out first, so the map is already empty while they are released. The
    // clear that follows is needed because a moved-from map has no promised content.
    auto loaders = std::move(_loaders);
    _loaders.clear();
    ++_revision;
    for (auto& [name, loader] : loaders) loader->release();
}

void NodeLoaderLibrary::reset() {
    assertMainThread("NodeLoaderLibrary::reset");
    clear();
    registerStandard();
}

} // namespace engine
