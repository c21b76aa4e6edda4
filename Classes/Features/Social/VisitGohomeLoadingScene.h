// VisitGohomeLoadingScene: the way home from a visit: a fresh login on the open connection, then the rebuilt town after a warm-up.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class GameServerLoadingLogic;

/**
 * The scene of the way home. Once the login has finished it holds the prepared town (retained)
 * and steps its own-town layer every frame for the warm-up, then shows it. Main thread only.
 */
class VisitGohomeLoadingScene : public engine::Scene {
public:
    /** Seconds between the end of the login and showing the town. */
    static constexpr float kWarmUp = 2.0f;

    ENGINE_CREATE_FUNC(VisitGohomeLoadingScene)

    /** A new autoreleased scene holding one VisitGohomeLoadingLayer, or null. */
    static VisitGohomeLoadingScene* createScene();

    /** Rebuilds the guide script, drops the badge singleton and the notification centre,
     *  prepares the town and schedules the warm-up and the hand-over. */
    void goHomeScene();
    void updateRun(float dt);
    void runOperationScene(float dt);

    /** The prepared town scene, until it is shown. */
    engine::Scene* getPreparedScene() const { return _town; }

protected:
    VisitGohomeLoadingScene() = default;
    ~VisitGohomeLoadingScene() override;

private:
    engine::Scene* _town = nullptr;
};

/**
 * The layer of the way home: on stage it destroys both accounts and logs in again; the first
 * "SUC" line hands over to its scene once. It owns its login logic until that line (or until
 * it is destroyed) and the sheets of its picture until it is destroyed. Main thread only.
 */
class VisitGohomeLoadingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(VisitGohomeLoadingLayer)

    bool init() override;
    void onEnter() override;
    /** A progress line of the login logic. */
    void operationSceneCallback(const std::string& line);
    /** The login has finished: the scene prepares the town, once. */
    void gameLoginLogicCallback();

    GameServerLoadingLogic* getLogic() const { return _logic; }
    bool isDone() const { return _done; }
    const std::set<std::string>& getLoadedSheets() const { return _sheets; }

protected:
    VisitGohomeLoadingLayer() = default;
    ~VisitGohomeLoadingLayer() override;

private:
    std::set<std::string> _sheets;
    GameServerLoadingLogic* _logic = nullptr;
    bool _done = false;
    std::shared_ptr<VisitGohomeLoadingLayer*> _alive = std::make_shared<VisitGohomeLoadingLayer*>(this);
};
