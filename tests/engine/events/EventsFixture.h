// Shared fixture of the event tests: a running scene and listeners that log what they are told.
#pragma once

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Touches.h"

#include <string>
#include <vector>

namespace engine::test {

// Starts a scene and offers listeners that write what they receive into one shared log of text
// entries. A test creates a listener, registers it with the dispatcher, sends touches through the
// touch helper and compares the log. Because the log keeps call order across listeners, it shows
// who was told first as well as who was told. The listener makers do not register anything
// themselves.
class EventsTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // The new node is owned by its parent, so the returned pointer is good for as long as the node
    // stays there.
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    /** Logs "name:phase" for every call; claims when `claim`. */
    EventListenerTouchOneByOne* oneByOne(const std::string& name, bool claim = true, bool swallow = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // Name and claim are copied because the callback runs after this method has returned. The
        // fixture is captured by pointer, so listeners must not be called once the test is over.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    /** Logs "name:phase(count)". */
    EventListenerTouchAllAtOnce* allAtOnce(const std::string& name) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Makes one handler per phase. The phase pointer may be kept because the arguments are
        // string literals, which live as long as the program.
        auto record = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& t, Event*) {
                // Two fingers in one call give a single entry such as "a:began(2)".
                log.push_back(name + ":" + phase + "(" + std::to_string(t.size()) + ")");
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        return listener;
    }

    /** The log entries of one phase, in order. */
    std::vector<std::string> phase(const std::string& which) const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            // The first colon ends the name, so listener names must not contain one.
            const auto colon = entry.find(':');
            // Compares just the length of the wanted phase, so "began" matches both "a:began" and
            // "a:began(2)", and "a" is returned for either.
            if (entry.compare(colon + 1, which.size(), which) == 0) out.push_back(entry.substr(0, colon));
        }
        return out;
    }

    Scene* scene = nullptr;
    Touches touches;
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

} // namespace engine::test
