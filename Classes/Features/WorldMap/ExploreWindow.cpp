// ExploreWindow: building the window.
#include "Features/WorldMap/ExploreWindow.h"

ExploreWindow* ExploreWindow::create(int type) {
    auto* window = new ExploreWindow();
    if (!window->initWindow(DataDef::bigNormalWindow)) {
        window->release();
        return nullptr;
    }
    window->_type = type;
    window->setName(kName);
    window->autorelease();
    return window;
}
