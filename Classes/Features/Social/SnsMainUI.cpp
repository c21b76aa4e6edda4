// SnsMainUI: making the window.
#include "Features/Social/SnsMainUI.h"

SnsMainUI* SnsMainUI::createWindow(int tab) {
    auto* window = new SnsMainUI();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_tab = tab;
    window->setName(kName);
    window->autorelease();
    return window;
}
