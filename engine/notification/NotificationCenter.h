// NotificationCenter: named, synchronous, re-entrant notifications, destroyed and recreated on reset.
#pragma once

#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/**
 * Main thread only. Rules:
 *  1. a post reaches every observer of the name in registration order; an observer with a
 *     filter object gets only posts of that exact object;
 *  2. a second addObserver with the same target, name and filter is ignored (even with
 *     another selector);
 *  3. a post delivers over a snapshot taken when it starts: an entry removed during the post
 *     is skipped, observers added during it are not called for it; posts may nest;
 *  4. the posted object is passed as it is, neither retained nor released;
 *  5. destroyInstance() drops every registration; a post in progress on the old centre
 *     delivers nothing more and the old centre is freed when its outermost post returns;
 *  6. targets are not retained; a target destroyed while registered is unhooked by the Ref
 *     safety net (with a log line).
 */
class NotificationCenter : public Ref {
public:
    static NotificationCenter* getInstance();
    static void destroyInstance();
    /** The current centre without creating one (null after destroyInstance). */
    static NotificationCenter* peekInstance();

    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object);
    /** Removes the target's observers of `name` (whatever their filter). */
    void removeObserver(Ref* target, const std::string& name);
    /** Returns how many were removed. */
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

    /** Observers of the name (or of every name when empty), for tests and diagnostics. */
    int observerCount(const std::string& name = "") const;

    ~NotificationCenter() override;

private:
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* object;
        bool alive = true;
    };

    NotificationCenter() = default;
    bool forget(Ref* target);

    std::vector<std::shared_ptr<Observer>> _observers;
    // Observers per target: every registered object's death asks the centre, and most have none.
    std::unordered_map<const Ref*, int> _countByTarget;
    int _postDepth = 0;
    bool _destroyed = false;
};

} // namespace engine
