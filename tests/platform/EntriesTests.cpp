// The engine's entries: start, background and foreground with their announcements, end, photo picker.
#include "platform/Application.h"
#include "platform/Entries.h"
#include "platform/TouchEntries.h"

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Calls the platform entries and records who is told, and in which order, by letting the
// application, an observer and event listeners each append a word to one vector. The vector
// belongs to the running fixture; this pointer lets TracingApp and Observer reach it, since
// neither knows the fixture. SetUp sets the pointer and TearDown clears it as its last step. Pause
// and resume are checked as soon as the entry returns, while a requested end shows only after a
// frame.
std::vector<std::string>* g_trace = nullptr;

// Becomes the application the entries find merely by being constructed, so each test decides when
// one exists. The overrides use g_trace unchecked and may run only between SetUp and TearDown.
class TracingApp : public Application {
public:
    void initGLContextAttrs() override { g_trace->push_back("init"); }
    bool applicationDidFinishLaunching() override {
        g_trace->push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { g_trace->push_back("background"); }
    void applicationWillEnterForeground() override { g_trace->push_back("foreground"); }
};

class Observer : public Ref {
public:
    void onNotice(Ref*) { g_trace->push_back("notice"); }
};

class EntriesTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // The observer is a member and dies with the fixture, so the notification centre has to
        // forget it first.
        NotificationCenter::getInstance()->removeAllObservers(&observer);
        EngineEnv::TearDown();
        // Cleared after the engine's own teardown, so that a callback made during it can still
        // write to the trace.
        g_trace = nullptr;
    }
    // Listens for one name on two separate channels. The notification centre leads to "notice" and
    // the event dispatcher to "event", so the trace shows whether an entry used both and which
    // came first.
    void watch(const std::string& name) {
        NotificationCenter::getInstance()->addObserver(&observer, ENGINE_SEL_CALLFUNC_O(Observer::onNotice), name, nullptr);
        Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this](EventCustom*) { trace.push_back("event"); });
    }
    std::vector<std::string> trace;
    Observer observer;
};

TEST_F(EntriesTest, StartInitialisesThenLaunches) {
    // Must run before TracingApp is constructed, since the failure depends on there being no
    // application instance.
    EXPECT_FALSE(platform::start()) << "no application object yet";
    TracingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(platform::start());
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "launch"}));
}

TEST_F(EntriesTest, PauseCancelsTouchesThenTellsAppObserversAndListeners) {
    TracingApp app;
    auto* scene = Scene::create();
    auto* layer = Layer::create();
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    frames().step();
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; a listener that declines it at the start is not told of its
    // cancellation.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchCancelled = [this](Touch*, Event*) { trace.push_back("touch cancelled"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // Touch 3 is begun and never ended, so it is still active when the pause comes.
    platform::touchesBegin({3}, {Vec2(100, 100)});
    watch("event_come_to_background");

    platform::onPause();
    EXPECT_EQ(trace, (std::vector<std::string>{"touch cancelled", "background", "notice", "event"}));
    EXPECT_TRUE(platform::getActiveTouchIds().empty());

    // Drops the pause entries so that the next comparison sees the resume alone. The background
    // listeners stay registered, but under another name, so they add nothing.
    trace.clear();
    watch("event_come_to_foreground");
    platform::onResume();
    EXPECT_EQ(trace, (std::vector<std::string>{"foreground", "notice", "event"}));
}

TEST_F(EntriesTest, OpenUrlIsRecordedAndEndComesAtTheFrameEnd) {
    TracingApp app;
    EXPECT_TRUE(app.openURL("https://store.example/app"));
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://store.example/app"}));

    platform::requestEnd();
    // The request alone changes nothing visible; the director reports the end only after the next
    // frame step.
    EXPECT_FALSE(Director::getInstance()->hasEnded());
    frames().step();
    EXPECT_TRUE(Director::getInstance()->hasEnded());
}

TEST_F(EntriesTest, ImagePickedCarriesThePathOrNothing) {
    std::vector<std::string> paths;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener("ImagePickerEvent", [&](EventCustom* e) {
        const auto* path = static_cast<const char*>(e->getUserData());
        // The user data is null when no image was picked, and a std::string must not be built from
        // null. The text is copied here, so the list does not depend on how long the event's
        // pointer stays valid.
        paths.push_back(path ? path : "<none>");
    });
    platform::raiseImagePicked("/sandbox/files/photo.jpg");
    platform::raiseImagePicked(nullptr);
    EXPECT_EQ(paths, (std::vector<std::string>{"/sandbox/files/photo.jpg", "<none>"}));
}

}  // namespace
}  // namespace engine::test
