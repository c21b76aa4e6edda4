// Director: scenes, view, sizes and the seven-part frame step.
#include "engine/scene/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

// Drives the program frame by frame and owns a reference to the running scene, the waiting scene
// and the view. A scene request only parks the scene; the frame step swaps it in after the
// scheduler has run and before drawing. Ending is likewise a request, honoured at the close of a
// frame, after which further steps do nothing until a reset.
Director* Director::getInstance() {
    // Any thread may reach the queue through here; the first caller is the main thread.
    static Director* instance = [] {
        claimMainThread();
        return new Director();
    }();
    return instance;
}

Director::Director() : _scheduler(new Scheduler()) {}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    assertMainThread("Director::replaceScene");
    if (!scene) {
        logLine("Director: a null scene is ignored");
        return;
    }
    // Retaining before releasing keeps the scene alive when it is the one already waiting. A later
    // request replaces an earlier one, whose scene is then never entered.
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setOpenGLView(GLView* view) {
    assertMainThread("Director::setOpenGLView");
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

// With no view set, sizes and origin are zero and the two conversions return the point unchanged.
Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& viewPoint) const { return _view ? _view->convertToGL(viewPoint) : viewPoint; }

Vec2 Director::convertToUI(const Vec2& glPoint) const { return _view ? _view->convertToUI(glPoint) : glPoint; }

void Director::setContentScaleFactor(float scale) {
    // Zero, negative and NaN are ignored and the old scale stays, since content sizes are divided
    // by it.
    if (scale > 0.f) _contentScale = scale;
}

void Director::setAnimationInterval(double interval) {
    if (interval > 0.0) _animationInterval = interval;
    else log("Director: animation interval %g refused", interval);
}

void Director::end() { _endRequested = true; }

void Director::exitRunningScene() {
    Scene* old = _runningScene;
    if (!old) return;
    runGuarded("scene exit", [&] {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    });
    // The pointer is cleared after the exit calls but before the release, so it never refers to a
    // destroyed scene.
    _runningScene = nullptr;
    old->release();
}

void Director::applySceneSwitch() {
    if (!_nextScene) return;
    Scene* next = _nextScene;
    // Emptied before any scene callback runs, so a scene requested from an exit or enter callback
    // waits for the next frame instead of being lost.
    _nextScene = nullptr;
    // The new scene is already retained; switching to the running scene itself re-enters it.
    exitRunningScene();
    // The reference taken by replaceScene passes to this member; exitRunningScene releases it
    // later.
    _runningScene = next;
    runGuarded("scene enter", [&] {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    });
}

void Director::mainLoop(float dt) {
    assertMainThread("Director::mainLoop");
    // The last test turns away a nested call made from a callback during the frame.
    if (_ended || _animationStopped || _inFrame) return;
    _inFrame = true;
    _deltaTime = dt;
    _scheduler->runMainThreadQueue();
    _scheduler->update(dt);
    // A switch requested by queued or scheduled work above is therefore entered and drawn in this
    // same frame.
    applySceneSwitch();
    _renderer.beginFrame();
    if (_runningScene) runGuarded("render pass", [&] { _runningScene->visit(_renderer); });
    // Emptied after drawing, so objects autoreleased earlier in the frame last through the render
    // pass.
    AutoreleasePool::bottom().clear();
    ++_totalFrames;
    if (_endRequested) {
        _endRequested = false;
        exitRunningScene();
        // Checked after the exit, because exit callbacks may themselves have requested a scene.
        if (_nextScene) {
            _nextScene->release();
            _nextScene = nullptr;
        }
        _ended = true;
    }
    _inFrame = false;
}

void Director::reset() {
    assertMainThread("Director::reset");
    // Comes first so that exit callbacks still find the view and the scheduler in place.
    exitRunningScene();
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    setOpenGLView(nullptr);
    _scheduler->clear();
    _renderer.reset();
    _contentScale = 1.f;
    _animationInterval = 1.0 / 60.0;
    _animationStopped = false;
    _endRequested = false;
    _ended = false;
    _inFrame = false;
    _alphaBlending = false;
    _deltaTime = 0.f;
    _totalFrames = 0;
}

} // namespace engine
