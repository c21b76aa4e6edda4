// OperationScene: the town scene: the world map, the heads-up display and the own-island layer, and the visits that leave it.
#pragma once

#include "engine/scene/Scene.h"

class OperationLayer;
class OperationUILayer;
class WorldLayer;

/**
 * The town. It observes the visits and the store's bridge message for as long as it lives; the
 * layers are its children. Main thread only.
 */
class OperationScene : public engine::Scene {
public:
    static constexpr int kWorldTag = 100000;
    static constexpr int kUiTag = 100001;
    static constexpr int kTownTag = 22325;

    ENGINE_CREATE_FUNC(OperationScene)

    /** The town with its three layers, autoreleased; null when the scene cannot be set up. */
    static OperationScene* createScene(int openNodeType = 0);
    /** The same with the tutorial's town layer in place of the ordinary one. */
    static OperationScene* createScene_NoviceGuide(int openNodeType = 0);

    void regNotice();
    void unRegNotice();
    void visitPartnerHome(engine::Ref* sender);
    void visitPartnerHomeActivity(engine::Ref* sender);
    /** The store's bridge message: the purchase is reported to the town as a paid one. */
    void noticeRun(engine::Node* node, engine::Ref* params);
    void setVisibleUI(engine::Ref* /*sender*/) {}

    /** Whether the scene was made for the tutorial (its town layer is the tutorial's). */
    bool isNoviceGuide() const { return _noviceGuide; }
    WorldLayer* getWorldLayer() const { return _worldLayer; }
    OperationUILayer* getUILayer() const { return _uiLayer; }
    OperationLayer* getOperationLayer() const { return _operationLayer; }

protected:
    OperationScene() = default;
    ~OperationScene() override;

private:
    static OperationScene* build(OperationLayer* town, bool tagTownOnly);
    void startVisit(engine::Ref* sender, int kind);

    WorldLayer* _worldLayer = nullptr;
    OperationUILayer* _uiLayer = nullptr;
    OperationLayer* _operationLayer = nullptr;
    bool _noviceGuide = false;
};
