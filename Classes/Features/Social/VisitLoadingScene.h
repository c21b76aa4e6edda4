// VisitLoadingScene: the loading screen of a visit; so far a scene that records whom it visits and how.
#pragma once

#include "engine/scene/Scene.h"

/**
 * Loading the visited island and moving on to it belong to the visit's own work; this body keeps
 * the visited uid and the kind (0 a friend's island, 1 from an activity). Main thread only.
 */
class VisitLoadingScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(VisitLoadingScene)

    /** A new autoreleased loading scene for that player. */
    static VisitLoadingScene* scene(int uid, int kind) {
        VisitLoadingScene* s = create();
        if (s != nullptr) {
            s->_uid = uid;
            s->_kind = kind;
        }
        return s;
    }
    int getUid() const { return _uid; }
    int getKind() const { return _kind; }

protected:
    VisitLoadingScene() = default;

private:
    int _uid = 0;
    int _kind = 0;
};
