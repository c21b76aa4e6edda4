// SoldierFrameManager, SoldierFrameObj and ShadowDisplayObject: the figures' sheets, frame names and scene-file boxes per art base.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class SpriteFrame;
}

/** SoldierAnimationType: the action of a drawn figure. */
enum SoldierAnimationType : int {
    SoldierAnimationIdle = 1,
    SoldierAnimationSkill = 2,
    SoldierAnimationCheer = 3,
    SoldierAnimationSelect = 4,
    SoldierAnimationWalk = 5,
    SoldierAnimationAttack = 6,
    SoldierAnimationBeattack = 7,
    SoldierAnimationUnique = 8,
};

/** Face_Type: 0 down the screen, 2 up the screen, 8 the select pose. */
enum Face_Type : int {
    FaceDown = 0,
    FaceUp = 2,
    FaceSelect = 8,
};

/** One box of a figure's scene file: scale, position summed over the ancestors, content size. */
class ShadowDisplayObject : public engine::Ref {
public:
    float scaleX = 1.f;
    float scaleY = 1.f;
    engine::Vec2 position;
    engine::Size contentSize;
};

/** The boxes of one art base's scene file; kept by the manager, shared by all figures of the base. */
class SoldierFrameObj : public engine::Ref {
public:
    static constexpr int kReferenceBoxTag = 8080;

    SoldierFrameObj() = default;
    ~SoldierFrameObj() override;

    virtual const std::string& getRsbase() const { return _rsbase; }
    virtual void setRsbase(const std::string& rsbase) {
        _rsbase = rsbase;
        _known.clear();
    }

    /** "%d-%d" of the parent tag and the tag: 0 for a root's parent, -1 for an untagged parent. */
    static std::string keyForTag(int tag, int parentTag);
    static std::string soliderAnimationName(int type, int face);
    static const char* soliderAnimationNameBySoldierType(int type);
    static const char* soliderAnimationNameByFaceType(int face);
    static bool isSoldierXRotate(int face) { return face == 4 || face == 5 || face == 6; }

    /** Reads "<rsbase>.ccbi" and records its boxes; a missing file records none. */
    void initData();
    void initDataNPC(const std::string& sceneBase);
    void setPositionForNode(engine::Node* root);
    engine::Vec2 getPositionForTag(int tag, int parentTag) const;
    engine::Size getContentSizeForTag(int tag, int parentTag) const;
    ShadowDisplayObject* getShadowDisplayObjectForTag(int tag, int parentTag) const;
    engine::SpriteFrame* getFaceFrame(const std::string& animationName, int index) const;
    /** The picture of an action and direction (soliderAnimationName) at a frame index; kept while
     *  the frame cache is unchanged, so a figure stepping its frames builds no name. */
    engine::SpriteFrame* getFaceFrame(int type, int face, int index) const;
    int getCountFrame(int type, int face) const;
    void setAllValueByFrameObj(const SoldierFrameObj* other);
    size_t boxCount() const { return _boxes.size(); }

private:
    void record(engine::Node* node, const engine::Vec2& ancestors, int parentTag);
    void clearBoxes();

    /** A frame count with the registry's and the frame cache's revisions it was counted at. */
    struct KnownCount {
        bool counted = false;
        unsigned long long names = 0;
        unsigned long long frames = 0;
        int count = 0;
    };
    /** A looked-up picture (null when the cache has none) with the frame cache's revision it was
     *  found at: the cache holds a reference to every frame it lists and any change raises it. */
    struct KnownFrame {
        bool found = false;
        unsigned long long frames = 0;
        engine::SpriteFrame* frame = nullptr;
    };
    /** What is kept for one action and direction: its count and its pictures by frame index. */
    struct KnownAction {
        int type = 0;
        int face = 0;
        KnownCount count;
        std::vector<KnownFrame> pictures;
    };
    /** The kept entry of an action and direction, made on first use. */
    KnownAction& known(int type, int face) const;

    std::string _rsbase;
    std::map<std::string, ShadowDisplayObject*> _boxes;
    // Walking figures ask for a count at every step and for a picture at every frame; counting
    // scans every frame name of the base. A figure uses a handful of actions and directions, so
    // a short list walked in order finds them faster than a tree.
    mutable std::vector<KnownAction> _known;
};

/** The process-wide registry of figure art; never destroyed. Main thread only. */
class SoldierFrameManager {
public:
    static SoldierFrameManager* shareInstance();

    bool addPlistForCache(const std::string& sheets, const std::string& rsbase);
    bool addPlistNPCForCache(const std::string& names);
    SoldierFrameObj* getSoldierFrameObj(const std::string& rsbase) const;
    /** The frames of one animation that the sprite-frame cache holds; empty for an unknown base. */
    std::vector<engine::SpriteFrame*> getSoldierAnimationFrames(const std::string& rsbase, const std::string& animationName) const;
    engine::SpriteFrame* getSoldierFaceFrame(const std::string& rsbase, const std::string& animationName, int index) const;
    void removeSoldierFrameObj(const std::string& rsbase);
    void clearAllCache();
    static void splitString(const std::string& text, const std::string& separator, std::vector<std::string>& out);

    const std::vector<std::string>& getLoadedSheets() const { return _loadedSheets; }
    /** Changes whenever the frame names of any base change. */
    unsigned long long namesRevision() const { return _namesRevision; }

private:
    SoldierFrameManager() = default;
    bool registerSheets(const std::string& rsbase, const std::vector<std::string>& pieces, bool npc);

    std::vector<std::string> _loadedSheets;
    std::map<std::string, std::vector<std::string>> _frameNames;
    std::map<std::string, SoldierFrameObj*> _frameObjs;
    unsigned long long _namesRevision = 0;
};
