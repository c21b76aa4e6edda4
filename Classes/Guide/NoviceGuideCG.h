// NoviceGuideCG: the tutorial's intro cartoon; so far an empty scene that keeps its page.
#pragma once

#include "engine/scene/Scene.h"

/** The cartoon's pictures and its way on belong to the tutorial's own work. Main thread only. */
class NoviceGuideCG : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(NoviceGuideCG)

    /** A new autoreleased cartoon scene at `page`. */
    static NoviceGuideCG* createNoviceGuideCGScene(int page) {
        NoviceGuideCG* scene = create();
        if (scene) scene->_page = page;
        return scene;
    }
    int getPage() const { return _page; }

protected:
    NoviceGuideCG() = default;

private:
    int _page = -1;
};
