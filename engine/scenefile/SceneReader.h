// SceneReader: builds node trees from the project's JSON scene files through the loader library.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class AnimationManager;
class NodeLoaderLibrary;
class SceneMemberAssigner;
class SceneNodeLoadedListener;
class SceneSelectorResolver;

/**
 * Reads the JSON scene format (documented in engine/README.md). Main thread only.
 *
 * The whole file, with its sub-files, is checked before any node is made. A missing file, a
 * file that is not this JSON form, another `sceneFile` version, an unknown class or key, a
 * value of the wrong kind or out of range, a sub-file that includes itself or nests deeper
 * than 16 files, or nodes nested deeper than 256 give a null root and exactly one log line
 * naming the file and the node path (a JSON path such as "root.children[1]"). Nothing is
 * handed to an owner or loaded then. A sprite frame that cannot be found, a member nobody
 * takes or a refused custom property only log; the rest loads. A loader that makes no node,
 * or one not of its base class, ends the read with a null root (its log line names the node).
 *
 * Build order, depth first with parents before children in array order: the loader makes the
 * node; base then class properties; its member, then its custom properties; its children;
 * then onNodeLoaded when the node implements SceneNodeLoadedListener. A file with sequences
 * gives its root an AnimationManager as user object right after the root is made; `autoPlay`
 * starts once the whole file is built, and the reader's own listener is then told of the
 * file's root (sub-files included).
 */
class SceneReader : public Ref {
public:
    /** None of the arguments is retained; they must outlive the reads. A null library means
     *  NodeLoaderLibrary::getInstance(). Count 1, owned by the creator. */
    explicit SceneReader(NodeLoaderLibrary* library, SceneMemberAssigner* assigner = nullptr,
                         SceneSelectorResolver* resolver = nullptr, SceneNodeLoadedListener* listener = nullptr);
    ~SceneReader() override;

    void setFileName(const std::string& name) { _fileName = name; }
    /** The file named last, by setFileName or a read. */
    const std::string& getFileName() const { return _fileName; }

    /** Resolves `path` through the search paths; the root autoreleased, or null. A file read
     *  before is not checked again while it, its sub-files and the loader library stay the
     *  same (a replaced file, or one newly found earlier in the search paths, is read anew).
     *  Whether they stayed the same is looked at again only once the file service's search
     *  generation moved (its writes, extractions, search-path changes, filesChanged()). */
    Node* readNodeGraphFromFile(const std::string& path, Ref* owner = nullptr);
    /** The same for bytes already read; `fileName` names them in log lines and anchors nothing
     *  (sub-files still resolve through the search paths). */
    Node* readNodeGraphFromData(std::string_view bytes, const std::string& fileName, Ref* owner = nullptr);

    /** The sheets that frames of the last read loaded (as the file names them), sub-files
     *  included, also those already loaded before. Empty after a failed read. */
    const std::set<std::string>& getLoadedSpriteSheets() const { return _sheets; }
    /** The manager of the last root read, or null (no sequences, or a failed read). */
    AnimationManager* getAnimationManager() const { return _animationManager; }
    Ref* getOwner() const { return _owner; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _library; }

    struct Document;

private:
    Node* finishRead(std::shared_ptr<const Document> document, Ref* owner);

    NodeLoaderLibrary* _library;
    SceneMemberAssigner* _assigner;
    SceneSelectorResolver* _resolver;
    SceneNodeLoadedListener* _listener;
    std::string _fileName;
    std::set<std::string> _sheets;
    AnimationManager* _animationManager = nullptr;
    Ref* _owner = nullptr;
};

} // namespace engine
