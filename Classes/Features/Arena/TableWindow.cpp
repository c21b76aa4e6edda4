// TableWindow: making the window.
#include "Features/Arena/TableWindow.h"

TableWindow* TableWindow::create() {
    auto* window = new TableWindow();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
