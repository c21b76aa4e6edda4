// Notification centre delivery order, duplicate suppression and re-entrancy.
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string>* g_trace = nullptr;

// An observer whose handler runs an optional action, to change the centre mid-post.
struct Watcher : Ref {
    explicit Watcher(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void(Ref*)> action;
    void onNote(Ref* obj) {
        g_trace->push_back(name);
        if (action) action(obj);
    }
    void onOther(Ref*) { g_trace->push_back(name + "-other"); }
};

class NotificationTest : public test::EngineEnv {
protected:
    void SetUp() override {
        test::EngineEnv::SetUp();
        g_trace = &trace;
        for (const char* n : {"a", "b", "c"}) watchers.push_back(new Watcher(n));
    }
    void TearDown() override {
        NotificationCenter::destroyInstance();
        for (Watcher* w : watchers) w->release();
        g_trace = nullptr;
        test::EngineEnv::TearDown();
    }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    void observe(Watcher* w, const std::string& name, Ref* filter = nullptr) {
        nc()->addObserver(w, ENGINE_SEL_CALLFUNC_O(Watcher::onNote), name, filter);
    }

    std::vector<std::string> trace;
    std::vector<Watcher*> watchers;
};

TEST_F(NotificationTest, DeliversInRegistrationOrderWithFilterAndObjectAsIs) {
    Ref* expected = Integer::create(4);
    Ref* got = nullptr;
    watchers[1]->action = [&](Ref* o) { got = o; };
    observe(watchers[1], "n");
    observe(watchers[0], "n");
    observe(watchers[2], "n", watchers[2]); // filter: only posts of that object
    const unsigned before = expected->getReferenceCount();
    nc()->postNotification("n", expected);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(expected->getReferenceCount(), before);
    trace.clear();
    nc()->postNotification("n", watchers[2]);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(NotificationTest, ASecondRegistrationIsIgnoredEvenWithAnotherSelector) {
    observe(watchers[0], "n");
    observe(watchers[0], "n");
    nc()->addObserver(watchers[0], ENGINE_SEL_CALLFUNC_O(Watcher::onOther), "n", nullptr);
    EXPECT_EQ(nc()->observerCount("n"), 1);
    nc()->postNotification("n");
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(NotificationTest, RemovalDuringAPostSkipsAndAdditionsWaitForTheNextPost) {
    watchers[0]->action = [&](Ref*) {
        nc()->removeObserver(watchers[1], "n");
        observe(watchers[2], "n");
    };
    observe(watchers[0], "n");
    observe(watchers[1], "n");
    nc()->postNotification("n");
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    trace.clear();
    nc()->postNotification("n");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationTest, AHandlerMayRemoveItselfAndPostsMayNest) {
    watchers[0]->action = [&](Ref*) {
        nc()->removeAllObservers(watchers[0]);
        nc()->postNotification("inner");
    };
    observe(watchers[0], "outer");
    observe(watchers[1], "outer");
    observe(watchers[2], "inner");
    nc()->postNotification("outer");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "c", "b"}));
    trace.clear();
    nc()->postNotification("outer");
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

TEST_F(NotificationTest, AHandlerMayDestroyAnotherObserver) {
    auto* doomed = new Watcher("doomed");
    watchers[0]->action = [&](Ref*) {
        doomed->release(); // a window closing during the post
        doomed = nullptr;
    };
    observe(watchers[0], "n");
    observe(doomed, "n");
    observe(watchers[1], "n");
    nc()->postNotification("n");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(logs().count("still registered with: notification centre"), 1);
}

TEST_F(NotificationTest, DestroyInstanceDuringAPostStopsDeliveryAndStartsAfresh) {
    watchers[0]->action = [&](Ref*) {
        NotificationCenter::destroyInstance();
        // The new centre is empty; removals of old registrations are harmless.
        EXPECT_EQ(NotificationCenter::getInstance()->observerCount(), 0);
        NotificationCenter::getInstance()->removeAllObservers(watchers[1]);
    };
    observe(watchers[0], "n");
    observe(watchers[1], "n");
    NotificationCenter* old = nc();
    nc()->postNotification("n");
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    EXPECT_NE(NotificationCenter::peekInstance(), nullptr);
    (void)old; // freed when the post returned; the sanitizer build checks it is not touched
    trace.clear();
    observe(watchers[1], "n");
    nc()->postNotification("n");
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

// Removals of part of a target's observers, in every order, must leave exactly the rest: a
// target wrongly taken for one without observers would keep being called, or one wrongly
// kept would be called after it went.
TEST_F(NotificationTest, PartialRemovalsLeaveExactlyTheRestOfATargetsObservers) {
    Watcher* a = watchers[0];
    observe(a, "x");
    observe(a, "y");
    observe(a, "y", watchers[1]);
    observe(watchers[1], "y");
    nc()->removeObserver(a, "x");
    nc()->removeObserver(a, "missing");
    nc()->postNotification("y", watchers[1]);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b"}));

    EXPECT_EQ(nc()->removeAllObservers(a), 2);
    EXPECT_EQ(nc()->removeAllObservers(a), 0);
    trace.clear();
    nc()->postNotification("y", watchers[1]);
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));

    // Registered again after every removal, it is removed again.
    observe(a, "x");
    nc()->removeObserver(a, "x");
    observe(a, "x");
    trace.clear();
    nc()->postNotification("x");
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    EXPECT_EQ(nc()->removeAllObservers(a), 1);
    EXPECT_EQ(nc()->observerCount(), 1);

    // A centre made afresh knows none of the old registrations.
    observe(a, "x");
    NotificationCenter::destroyInstance();
    EXPECT_EQ(nc()->removeAllObservers(a), 0);
    observe(a, "x");
    EXPECT_EQ(nc()->removeAllObservers(a), 1);
}

} // namespace
} // namespace engine
