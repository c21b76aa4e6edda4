// VisitScene: the visited player's island: the town layer in visit mode with its display, further visits, the way home and the visit tutorial.
#pragma once

#include <memory>

#include "Scene/Town/BaseLayer.h"
#include "engine/scene/Scene.h"

class VisitUI;

/**
 * The town layer over visitAccount in visit mode, with the heads-up display on top. It leaves
 * only through its three leaving handlers, each of which replaces the running scene. Main
 * thread only.
 */
class VisitScene : public BaseLayer {
public:
    /** The tag of the layer inside its scene. */
    static constexpr int kTag = 213545;

    ENGINE_CREATE_FUNC(VisitScene)

    /** A new autoreleased scene holding a new layer tagged kTag with its display; null when the
     *  scene cannot be made. */
    static engine::Scene* createScene();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    /** Builds the display once; a second call does nothing. */
    void addUI();
    /** Observers off, watches off, per-frame update stopped: the first step of every leaving. */
    void stopTimer();

    void visitPartnerHome(engine::Ref* uid);
    void visitPartnerHomeActivity(engine::Ref* uid);
    void gotoOperationScene(engine::Ref* sender);
    void noviceDialogue(engine::Ref* sayId);
    void endDig(engine::Ref* sender, int sayId);
    void createArrowUiButton(engine::Ref* number);
    void addArrowWateringMap(engine::Ref* btid);
    void setInitTouch(engine::Ref* sender);

    VisitUI* getVisitUI() const { return _ui; }
    bool getVisitedIsFriend() const { return _visitedIsFriend; }
    bool getSameKingdom() const { return _sameKingdom; }
    bool getMapFree() const { return _mapMovable; }

protected:
    VisitScene() = default;
    ~VisitScene() override;

private:
    void leaveFor(engine::Scene* next);
    void visitAgain(engine::Ref* uid, int activityId);

    VisitUI* _ui = nullptr;
    bool _visitedIsFriend = false;
    bool _sameKingdom = false;
    std::shared_ptr<VisitScene*> _alive = std::make_shared<VisitScene*>(this);
};
