// BaseLayer: the engine layer that shows one island; so far only the two hooks the building action menu calls.
#pragma once

#include <set>
#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

namespace engine {
class TMXTiledMap;
}
class ZQAccount;

/**
 * The island layer. The map, its camera, the buildings, pets and figures and the per-frame step
 * belong to the town map layer's own work; this body holds the two hooks the building action
 * menu reports its buttons to. Both do nothing here: the town layer overrides them. The sender
 * is the pressed button (its tag is the operation). Main thread only.
 */
class BaseLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BaseLayer)

    /** A button of the action menu was clicked. */
    virtual void clickOperationButton(engine::Ref* /*sender*/) {}
    /** A seed or harvest button of the action menu is being dragged. */
    virtual void longClickOperationButton(engine::Ref* /*sender*/) {}

    // ---- chapter clouds (BaseLayerClouds.cpp) ----
    /** Rebuilds every cloud, the adventure marker and the gift box. */
    void dealClouds();
    /** The cloud of a chapter on the tile map; null below 102 or without its scene file. */
    engine::Node* addCloud(int cpid);
    void createCloudsSender(engine::Node* cloud, int cpid);
    void createCloudsChest(engine::Node* cloud, int cpid);
    /** Unlocks the chapter's followers, finishes it, tells the server and rebuilds the clouds. */
    virtual void unlockChapter(int cpid);
    bool canUnlockChapter(int cpid) const;
    bool canExploreChapter(int cpid) const;
    void setCloudsNodeState(bool visible);
    /** Colours every sprite under the node; other nodes pass it on to their children. */
    static void modifyCloudColor(float r, float g, float b, float a, engine::Node* node);
    void cloudFadeOver(engine::Ref* sender);
    void onSceneFileCompleted(engine::Node* sender, const std::string& name);
    void onSceneFileFrameEvent(engine::Node* sender, const std::string& event);
    /** The cloud's 9999 point in tile-map space, or (-1, -1). */
    engine::Vec2 cloudAnchorInMap(int cpid) const;
    engine::Node* getCloudForCpid(int cpid) const;
    const engine::Vector<engine::Node*>& getClouds() const { return _clouds; }
    engine::Node* getSenderNode() const { return _senderNode; }
    engine::Node* getSenderLabel() const { return _senderLabel; }
    engine::Node* getGiftBox() const { return _giftBox; }
    int getCurrentChapterId() const { return _currentChapter; }
    virtual int getCloudCpidD() const { return _cloudCpidD; }
    virtual void setCloudCpidD(int cpid) { _cloudCpidD = cpid; }
    // ---- end of chapter clouds ----

    // ---- until the map layer's own members land: what the clouds and the town layer read of it ----
    virtual ZQAccount* getCurrentAccount() const { return _currentAccount; }
    virtual void setCurrentAccount(ZQAccount* account) { _currentAccount = account; }
    virtual bool getVisitParner() const { return _visitParner; }
    virtual void setVisitParner(bool visiting) { _visitParner = visiting; }
    /** The island's tile map node; the walk map's display copy. */
    virtual engine::TMXTiledMap* getCloudTileMap() const;
    // ---- end ----

protected:
    BaseLayer() = default;

    // ---- chapter clouds ----
    engine::Vector<engine::Node*> _clouds;
    int _currentChapter = 0;
    engine::Node* _senderNode = nullptr;
    engine::Node* _senderLabel = nullptr;
    engine::Node* _senderPet = nullptr;
    engine::Node* _giftBox = nullptr;
    int _cloudCpidD = 0;
    std::set<std::string> _cloudSheets;
    // ---- end of chapter clouds ----

private:
    ZQAccount* _currentAccount = nullptr;
    bool _visitParner = false;
};
