// The notification centre: snapshot delivery, duplicate suppression, destroy during a post.
#include "engine/notification/NotificationCenter.h"

#include "engine/base/MainThread.h"

#include <algorithm>

namespace engine {

namespace {

NotificationCenter* g_instance = nullptr;

// One forgetter for whichever centre is current; registered once, never removed.
void ensureForgetter();

} // namespace

NotificationCenter* NotificationCenter::getInstance() {
    assertMainThread("NotificationCenter::getInstance");
    if (!g_instance) {
        ensureForgetter();
        g_instance = new NotificationCenter();
    }
    return g_instance;
}

NotificationCenter* NotificationCenter::peekInstance() { return g_instance; }

void NotificationCenter::destroyInstance() {
    assertMainThread("NotificationCenter::destroyInstance");
    NotificationCenter* old = g_instance;
    if (!old) return;
    g_instance = nullptr;
    old->_destroyed = true;
    for (auto& o : old->_observers) o->alive = false;
    old->_observers.clear();
    old->_countByTarget.clear();
    // A post in progress still runs on the old centre: it frees it when the outermost returns.
    if (old->_postDepth == 0) old->release();
}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object) {
    assertMainThread("NotificationCenter::addObserver");
    if (!target || !selector || _destroyed) return;
    int& count = _countByTarget[target];
    // Only a target already observing can repeat a registration.
    if (count > 0) {
        for (const auto& o : _observers)
            if (o->target == target && o->name == name && o->object == object) return;
    }
    target->markRegistered();
    _observers.push_back(std::make_shared<Observer>(Observer{target, selector, name, object}));
    ++count;
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    assertMainThread("NotificationCenter::removeObserver");
    const auto count = _countByTarget.find(target);
    if (count == _countByTarget.end()) return;
    std::erase_if(_observers, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        o->alive = false;
        --count->second;
        return true;
    });
    if (count->second <= 0) _countByTarget.erase(count);
}

int NotificationCenter::removeAllObservers(Ref* target) {
    assertMainThread("NotificationCenter::removeAllObservers");
    const auto count = _countByTarget.find(target);
    if (count == _countByTarget.end()) return 0;
    _countByTarget.erase(count);
    int removed = 0;
    std::erase_if(_observers, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->alive = false;
        ++removed;
        return true;
    });
    return removed;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    assertMainThread("NotificationCenter::postNotification");
    if (_destroyed) return;
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : _observers)
        if (o->name == name && (!o->object || o->object == object)) snapshot.push_back(o);

    // Keeps the depth right (and a destroyed centre freed) even when a handler throws.
    struct Depth {
        NotificationCenter* centre;
        explicit Depth(NotificationCenter* c) : centre(c) { ++centre->_postDepth; }
        ~Depth() {
            if (--centre->_postDepth == 0 && centre->_destroyed) centre->release();
        }
    } depth(this);

    for (const auto& o : snapshot) {
        if (_destroyed) break;
        if (!o->alive) continue;
        (o->target->*(o->selector))(object);
    }
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(_observers.begin(), _observers.end(), [&](const auto& o) {
        return name.empty() || o->name == name;
    }));
}

bool NotificationCenter::forget(Ref* target) { return removeAllObservers(target) > 0; }

namespace {

void ensureForgetter() {
    static const bool registered = [] {
        RefRegistry::addForgetter("notification centre", [](Ref* r) {
            NotificationCenter* centre = NotificationCenter::peekInstance();
            return centre ? centre->removeAllObservers(r) > 0 : false;
        });
        return true;
    }();
    (void)registered;
}

} // namespace

} // namespace engine
