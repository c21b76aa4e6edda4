// FarmlandWindows: the tutorial window playing the farmland's ripening with the starting pet, then offering OK to go on.
#pragma once

#include <string>

#include "UI/BaseWindow.h"

class ButtonNormal;
namespace engine {
class Node;
class Ref;
}

/**
 * The animation is the timeline named by the starting pet's breed id in
 * "farmland_ripping_tutorial.ccbi"; without a starting pet the file's own timeline plays. The
 * OK button stays hidden until a timeline of the file completes; a missing file or timeline
 * leaves it hidden and the tutorial step waiting. Main thread only.
 */
class FarmlandWindows : public BaseWindow {
public:
    static constexpr const char* kSceneFile = "farmland_ripping_tutorial.ccbi";
    static constexpr int kOkStep = 101500;

    /** The window, for the caller to show with addAtSceneCenter(true, true); null on failure. */
    static FarmlandWindows* createFarmlandWindows();

    /** The end of the animation: OK appears. */
    void onCompletedEvent(engine::Node* root, const std::string& name);
    /** OK: the tutorial's step, then the window closes. */
    void buttonCallback(engine::Ref* sender);

    engine::Node* getAnimation() const { return _animation; }
    ButtonNormal* getOkButton() const { return _ok; }

protected:
    FarmlandWindows() = default;
    // The animation's timeline, and with it its callback, goes with the animation, a node of this window.
    ~FarmlandWindows() override = default;
    bool initData();

private:
    engine::Node* _animation = nullptr;
    ButtonNormal* _ok = nullptr;
};
