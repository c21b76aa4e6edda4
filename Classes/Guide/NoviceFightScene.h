// NoviceFightScene: the tutorial's battle; so far a node that keeps the event and background it was made for.
#pragma once

#include <string>

#include "engine/scene/Node.h"

/** The scripted battle itself belongs to the tutorial's own work; this body shows nothing. Main thread only. */
class NoviceFightScene : public engine::Node {
public:
    ENGINE_CREATE_FUNC(NoviceFightScene)

    /** A new autoreleased battle node of that event and background; the caller adds it to the scene. */
    static NoviceFightScene* createScene(int eventId, const std::string& background) {
        NoviceFightScene* scene = create();
        if (scene) {
            scene->_eventId = eventId;
            scene->_background = background;
        }
        return scene;
    }
    int getEventId() const { return _eventId; }
    const std::string& getBackground() const { return _background; }

protected:
    NoviceFightScene() = default;

private:
    int _eventId = 0;
    std::string _background;
};
