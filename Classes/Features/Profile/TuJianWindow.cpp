// TuJianWindow: making the window.
#include "Features/Profile/TuJianWindow.h"

TuJianWindow* TuJianWindow::create(int tab) {
    auto* window = new TuJianWindow();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_tab = tab;
    window->setName(kName);
    window->autorelease();
    return window;
}
