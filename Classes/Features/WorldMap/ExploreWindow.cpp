// ExploreWindow: building the window.
#include "Features/WorldMap/ExploreWindow.h"

#include "Features/WorldMap/EventInfoManager.h"

ExploreWindow* ExploreWindow::create(int type) {
    auto* window = new ExploreWindow();
    if (!window->initWindow(DataDef::bigNormalWindow)) {
        window->release();
        return nullptr;
    }
    window->_type = type;
    window->setName(kName);
    EventInfoManager::getInstance()->setExplorewindow(window);
    window->autorelease();
    return window;
}

ExploreWindow::~ExploreWindow() {
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    if (adventure != nullptr && adventure->getExplorewindow() == this) adventure->setExplorewindow(nullptr);
}
