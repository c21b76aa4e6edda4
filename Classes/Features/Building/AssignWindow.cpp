// AssignWindow: making the window.
#include "Features/Building/AssignWindow.h"

AssignWindow* AssignWindow::createAssign(ZQUserBuilding* villa) {
    if (villa == nullptr) return nullptr;
    auto* window = new AssignWindow();
    if (!window->initWindow(DataDef::middleNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_villa = villa;
    window->setName(kName);
    window->autorelease();
    return window;
}
