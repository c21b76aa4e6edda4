// The engine's native entries: application life cycle, end request and the photo picker's event.
#include "platform/Entries.h"

#include "platform/Application.h"
#include "platform/TouchEntries.h"

#include "engine/base/MainThread.h"
#include "engine/events/EventDispatcher.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace engine::platform {
namespace {

// Passes platform events on to the application object and the engine, each entry first asserting
// the main thread. Pause and resume call the application directly and then announce the change by
// name, to notification observers first and custom-event listeners second.
void announce(const char* name) {
    NotificationCenter::getInstance()->postNotification(name);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, nullptr);
}

} // namespace

bool start() {
    assertMainThread("platform::start");
    Application* app = Application::getInstance();
    if (!app) return false;
    app->initGLContextAttrs();
    return app->applicationDidFinishLaunching();
}

void onPause() {
    assertMainThread("platform::onPause");
    // Touches are cancelled before the application hears of the pause.
    cancelAllTouches();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    announce("event_come_to_background");
}

void onResume() {
    assertMainThread("platform::onResume");
    // Without an application object the announcement below still goes out.
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    announce("event_come_to_foreground");
}

void requestEnd() {
    assertMainThread("platform::requestEnd");
    Director::getInstance()->end();
}

void raiseImagePicked(const char* localPath) {
    assertMainThread("platform::raiseImagePicked");
    // The cast only drops const to fit the user-data parameter; listeners must treat the text as
    // read-only.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ImagePickerEvent",
                                                                        const_cast<char*>(localPath));
}

} // namespace engine::platform
