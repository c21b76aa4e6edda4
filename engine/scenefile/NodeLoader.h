// Node loaders and the shared library that maps a scene file's class names to them.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SceneReader;

/**
 * Makes the node for one class name of a scene file. createNode returns an autoreleased,
 * default-constructed node, or null (the read then fails). baseClass() names the standard
 * class whose keys the node accepts; the node must be of that class (a "Sprite" base must
 * make a Sprite).
 */
class NodeLoader : public Ref {
public:
    virtual Node* createNode(Node* parent, SceneReader* reader) = 0;
    /** One of the standard class names; "Node" by default. */
    virtual const char* baseClass() const { return "Node"; }

protected:
    NodeLoader() = default;
};

/** A loader that makes `T::create()`; `Base` names the class whose keys T accepts. */
template <class T>
class SimpleNodeLoader : public NodeLoader {
public:
    /** `base` must outlive the loader (a literal). Count 1, not autoreleased. */
    explicit SimpleNodeLoader(const char* base = "Node") : _base(base) {}
    /** The same, autoreleased. */
    static SimpleNodeLoader* loader(const char* base = "Node") {
        auto* l = new SimpleNodeLoader(base);
        l->autorelease();
        return l;
    }
    Node* createNode(Node* /*parent*/, SceneReader* /*reader*/) override { return T::create(); }
    const char* baseClass() const override { return _base; }

private:
    const char* _base;
};

/**
 * The shared library of loaders, keyed by class name. It starts with the standard classes
 * ("Node", "Layer", "LayerColor", "Sprite", "Scale9Sprite", "LabelBMFont", "LabelTTF",
 * "ParticleSystemQuad", "SceneFile"). Main thread only.
 */
class NodeLoaderLibrary {
public:
    static NodeLoaderLibrary* getInstance();

    /** Retains the loader and replaces any loader of that name; an empty name or null loader is ignored (logged). */
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    /** Releases the loader of that name, if any. Standard classes may be unregistered too. */
    void unregisterNodeLoader(const std::string& className);
    /** Null when no loader has that name. */
    NodeLoader* getNodeLoader(const std::string& className) const;
    /** Back to the standard classes only (the test harness between tests). */
    void reset();

    /** Whether `className` is one of the standard classes (custom properties are for the others). */
    static bool isStandardClass(const std::string& className);
    static const std::vector<std::string>& standardClasses();

    /** Changes whenever a loader is registered, replaced or removed: what a reader checked
     *  against the library before still holds while this stays the same. */
    unsigned long revision() const { return _revision; }

    NodeLoaderLibrary(const NodeLoaderLibrary&) = delete;
    NodeLoaderLibrary& operator=(const NodeLoaderLibrary&) = delete;

private:
    NodeLoaderLibrary();
    ~NodeLoaderLibrary();
    void clear();
    void registerStandard();

    std::map<std::string, NodeLoader*> _loaders;
    unsigned long _revision = 0;
};

} // namespace engine
