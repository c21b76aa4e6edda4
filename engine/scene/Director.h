// Director: the singleton that owns the running scene, the view, the scheduler and the frame step.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Renderer.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

/**
 * Main thread only; the first thread that calls getInstance() becomes the main thread.
 *
 * Frame step (mainLoop(dt)):
 *  1. nothing when the director has ended or the animation is stopped;
 *  2. the main-thread queue as taken now;
 *  3. one scheduler pass with dt × time scale;
 *  4. a pending scene switch: the old scene exits, is cleaned up and released, then the
 *     new one enters;
 *  5. the render pass over the running scene (the scissor log starts empty);
 *  6. the bottom autorelease pool is drained;
 *  7. the frame is counted, and a requested end() is applied.
 */
class Director {
public:
    static Director* getInstance();

    // ---- scenes ----
    /** Retains the scene; it becomes running at the end of the frame step (the last request
     *  in a frame wins). Until then getRunningScene() returns the old scene. Null is ignored. */
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    /** The scene waiting for the end of the frame, or null. */
    Scene* getPendingScene() const { return _nextScene; }

    // ---- views and sizes ----
    /** Retains the view. */
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    /** The design size; (0, 0) without a view. */
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /** View point to GL point through the view; unchanged without a view. */
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return _contentScale; }

    // ---- the loop ----
    /** Default 1/60 s. Non-positive values are refused. */
    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation() { _animationStopped = true; }
    void startAnimation() { _animationStopped = false; }
    bool isAnimationStopped() const { return _animationStopped; }
    /** Ends at the end of the current frame step (or the next one, between frames). */
    void end();
    bool hasEnded() const { return _ended; }
    void mainLoop(float dt);
    unsigned long long getTotalFrames() const { return _totalFrames; }
    /** The dt of the last frame step. */
    float getDeltaTime() const { return _deltaTime; }
    bool isInFrameStep() const { return _inFrame; }

    void setAlphaBlending(bool on) { _alphaBlending = on; }
    bool isAlphaBlending() const { return _alphaBlending; }

    Scheduler* getScheduler() const { return _scheduler; }
    Renderer& getRenderer() { return _renderer; }
    /** Defined by the actions module. */
    ActionManager* getActionManager();
    /** Defined by the events module. */
    EventDispatcher* getEventDispatcher();
    /** Defined by the render module. */
    TextureCache* getTextureCache();

    /**
     * Back to the start state (tests): the running scene exits and is cleaned up, scenes
     * and the view are released, the scheduler is cleared (system steps stay), the time
     * scale is 1, counters and flags are reset. The pool is not drained here.
     */
    void reset();

private:
    Director();
    void applySceneSwitch();
    void exitRunningScene();

    Scheduler* _scheduler = nullptr;
    Renderer _renderer;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    GLView* _view = nullptr;
    float _contentScale = 1.f;
    double _animationInterval = 1.0 / 60.0;
    bool _animationStopped = false;
    bool _endRequested = false;
    bool _ended = false;
    bool _inFrame = false;
    bool _alphaBlending = false;
    float _deltaTime = 0.f;
    unsigned long long _totalFrames = 0;

    // Kept for the modules that define the getters above; the director never reads them.
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
};

} // namespace engine
