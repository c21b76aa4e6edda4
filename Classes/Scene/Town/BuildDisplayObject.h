// BuildDisplayObject and FarmlandBuildLogic: one building's logic on the town lattice: placement, drag, timers, collection and farm plots.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
class Sprite;
class Touch;
}  // namespace engine

class BuildSprite;
class BuildDisplayObject;
class ZQUserBuilding;

/** The timeline of a building's scene file; the names are in BuildDisplayObject::timelineName. */
enum BuildTimeLine : int {
    BuildTimeLineIdle = 0,
    BuildTimeLineProduce = 1,
    BuildTimeLineBuilding = 2,
    BuildTimeLineDestroy = 3,
    BuildTimeLineUpdate = 4,
    BuildTimeLineNeedRipping = 5,
    BuildTimeLineSeeding = 6,
    BuildTimeLineCrop1 = 7,
    BuildTimeLineCrop2 = 8,
    BuildTimeLineCrop3 = 9,
    BuildTimeLineRipe = 10,
    BuildTimeLineDestroy2 = 11,
};

/** Advances a farm plot's growth stage one step per call. */
class FarmlandBuildLogic : public engine::Ref {
public:
    FarmlandBuildLogic() = default;
    ~FarmlandBuildLogic() override = default;

    virtual BuildDisplayObject* getBuildDisplay() const { return _buildDisplay; }
    virtual void setBuildDisplay(BuildDisplayObject* owner) { _buildDisplay = owner; }

    /** Takes the catalogue row's ripening time. */
    void initData();
    void updataLogic(float dt);
    float getRipeSeconds() const { return _ripeSeconds; }

private:
    BuildDisplayObject* _buildDisplay = nullptr;
    float _ripeSeconds = 0.f;
};

/**
 * The logic of one placed building. Without a drawn building almost every operation does
 * nothing; catalogue rows come from downloadable tables, so a zero ripening or build time is
 * never divided by (the stage counts as ripe, the upgrade as done). Main thread only.
 */
class BuildDisplayObject : public engine::Ref {
public:
    static constexpr int kMovedOrder = 2147483548;
    static constexpr int kMovedTurfOrder = 2147483547;

    /** A new autoreleased object for the drawn building, the turf (may be none) and the record. */
    static BuildDisplayObject* create(BuildSprite* sprite, engine::Sprite* turf, ZQUserBuilding* building);
    static const char* timelineName(int line);

    BuildDisplayObject();
    ~BuildDisplayObject() override;

    virtual int getCurrentTimeLine() const { return _currentTimeLine; }
    virtual void setCurrentTimeLine(int line) { _currentTimeLine = line; }
    virtual bool getSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }
    virtual bool getMoved() const { return _moved; }
    virtual void setMoved(bool moved) { _moved = moved; }
    virtual bool getIsNew() const { return _isNew; }
    virtual void setIsNew(bool isNew) { _isNew = isNew; }
    virtual bool getIsNormalTurf() const { return _isNormalTurf; }
    virtual void setIsNormalTurf(bool normal) { _isNormalTurf = normal; }
    virtual engine::Size getMapSize() const { return _mapSize; }
    virtual void setMapSize(const engine::Size& size) { _mapSize = size; }
    virtual engine::Vec2 getLeftTopTile() const { return _leftTopTile; }
    virtual void setLeftTopTile(const engine::Vec2& tile) { _leftTopTile = tile; }
    virtual engine::Vec2 getTouchBeginPoint() const { return _touchBeginPoint; }
    virtual void setTouchBeginPoint(const engine::Vec2& p) { _touchBeginPoint = p; }
    virtual engine::Vec2 getTouchBeginTilePoint() const { return _touchBeginTilePoint; }
    virtual void setTouchBeginTilePoint(const engine::Vec2& p) { _touchBeginTilePoint = p; }
    virtual engine::Sprite* getTurfSprite() const { return _turfSprite; }
    virtual void setTurfSprite(engine::Sprite* turf) { _turfSprite = turf; }
    virtual BuildSprite* getBuildSprite() const { return _buildSprite; }
    virtual void setBuildSprite(BuildSprite* sprite) { _buildSprite = sprite; }
    virtual int getBuildDisBdid() const { return _buildDisBdid; }
    virtual void setBuildDisBdid(int bdid) { _buildDisBdid = bdid; }

    ZQUserBuilding* getUserBuilding() const { return _building; }
    void setUserBuilding(ZQUserBuilding* building) { _building = building; }
    int btid() const;
    engine::Vec2 getMapPosition() const { return _mapPosition; }
    engine::Vec2 getRestoreTile() const { return _restoreTile; }
    bool isUpgrading() const { return _upgrading; }
    FarmlandBuildLogic* getFarmLogic() const { return _farmLogic; }
    const engine::Vector<engine::Sprite*>& getSelectTurfs() const { return _selectTurfs; }

    // Placement and drawing order.
    void setTilePosition(const engine::Vec2& tile);
    void changeBuildByTile(const engine::Vec2& delta);
    int zOrder() const;
    int resetZOrder();
    bool isSelectBuild(const engine::Vec2& tile) const;
    bool isTouchArea(const engine::Touch* touch) const;
    bool needDisplayTurf() const;
    void talkUpBuild();

    // Pick-up, drag and put-down.
    void pickup();
    void moveTurf(const engine::Vec2& point);
    void stopMoveTurf();
    void endMove();
    void putDown();
    void placeBuild();
    bool isMoveBuild() const;
    bool canRequestMoveBuild() const;
    /** One placement tile per footprint tile, green, added to the tile map. */
    void addNormalSelectTurf(engine::Node* tileMap);
    void addTurf(engine::Node* tileMap, const engine::Vec2& tile, const std::string& frame);
    void removeSelectTurf();
    void addNewBuildMenu();
    void removeNewBuildMenu();

    // Timelines.
    void changeBuildTimeline(int line);
    /** The farm stage from the remaining ripening time: 7, 8, 9 or ripe (10). */
    int growthStage() const;
    void newBuildPlayTimeLine();
    void finishNewBuildTimeLine();
    void initBuildState(bool visiting);

    // Upgrade.
    void upgradeBuild(float remainingSeconds);
    void finishUpgrade();
    void cancelUpgradeBuild();
    bool isUpgradingBuild() const;
    int getUpgradeNeedSec() const;

    /** Brings the status pictures (tips, labels, bars) up to the model's state, as each seen step does. */
    void refreshStatus();
    /** The frame step; `shown` false leaves alone the status pictures nothing but the eye reads. */
    bool updateLogic(float dt, bool shown = true);

    // Collection.
    void addColletNoti();
    void collectSender(engine::Ref* sender);
    void collectResource(int resource);
    void finishCollect();
    bool isFullForResource() const;
    /**
     * The resource a coin (1002) or food (1003) factory gives once its stock has reached the
     * least amount worth collecting; 0 for any other building or a smaller stock.
     */
    int collectableResource() const;

    // Farmland.
    bool isFarmBuild() const;
    bool farmIsSeeded() const;
    bool needGemsForFarm() const;
    void initFarm();
    void digFarm();
    void finishRipe();
    void gainFarm();
    void touchFrom();

    // Removal.
    void removeBuild();
    void removeBuildAndGetExp();
    void removeBuildAndGetGB();
    void removeturfMap();

    void showPetIcon(const std::string& frame, bool show);

private:
    void floatAndRemove(int amount, int resource);
    void occupyFootprint();
    int remainingRipe() const;

    FarmlandBuildLogic* _farmLogic = nullptr;
    engine::Vec2 _restoreTile;
    engine::Vec2 _mapPosition;
    int _upgradeTotalSeconds = 0;
    float _upgradeElapsedSeconds = 0.f;
    float _secondAccumulator = 0.f;
    engine::Vector<engine::Sprite*> _selectTurfs;
    bool _petIconShown = false;
    std::string _petIconText;
    bool _visiting = false;
    bool _upgrading = false;
    bool _moving = false;
    bool _turfBounceReady = true;
    int _currentTimeLine = BuildTimeLineIdle;
    bool _selected = false;
    bool _moved = false;
    bool _isNew = false;
    bool _isNormalTurf = false;
    engine::Size _mapSize;
    engine::Vec2 _leftTopTile{-1.f, -1.f};
    engine::Vec2 _touchBeginPoint{-1.f, -1.f};
    engine::Vec2 _touchBeginTilePoint;
    engine::Sprite* _turfSprite = nullptr;
    BuildSprite* _buildSprite = nullptr;
    ZQUserBuilding* _building = nullptr;
    int _buildDisBdid = 0;
    bool _observing = false;
};
