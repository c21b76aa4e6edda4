// LogoScene: the first scene of every start and restart: drops the session, reloads the static data, asks for the device report and hands over to the loading scene.
#pragma once

#include "App/Bridges/Observer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/**
 * Built, it forgets the wait overlay, deletes the server clock and the game connection,
 * reloads every static table (keeping the device ids), stops the music and fades the logo in
 * over 1 s; 0.5 s later it asks the Java side for the device report ("CtoJava" with
 * "to_be_called" = "osCall"). The answer, or one without data, clears the whole session (the
 * chat model and connection, the accounts, the windows, the notification centre) and replaces
 * the scene by the loading scene. Without an answer the logo stays. Destroyed, it drops the
 * logo texture and the "HelloWorldSelectors" selectors. Main thread only.
 */
class LogoScene : public engine::LayerColor, public Observer {
public:
    /** The logo picture, its tag, and the times of the fade and of the wait after it. */
    static constexpr const char* kLogoFile = "res/all/tarnwick_logo.png";
    static constexpr int kLogoTag = 1;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kHoldSeconds = 0.5f;

    /** A new autoreleased scene holding one new logo layer (an empty scene when it cannot be built). */
    static engine::Scene* scene();

    /** The building steps; true. */
    bool initCreate();
    /** The end of the logo's fade and wait: asks for the device report. */
    void gotoGameLoadingScene();
    /**
     * The device report (also called with two nulls): with both present the report is stored
     * in OSInfo, UniqueID_Data and the data keeper; in every case the session is cleared and
     * the loading scene replaces the running one.
     */
    void osCall(engine::Node* sender, engine::Ref* data);
    /** The social-network results are of no interest here. */
    void OnNotify(int, int) override {}

    bool getDeviceInfoReceived() const { return _deviceInfoReceived; }

    ~LogoScene() override;

protected:
    LogoScene() = default;

private:
    bool _deviceInfoReceived = false;
};
