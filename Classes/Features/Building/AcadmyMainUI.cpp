// AcadmyMainUI: making the window.
#include "Features/Building/AcadmyMainUI.h"

AcadmyMainUI* AcadmyMainUI::create(int riid) {
    auto* window = new AcadmyMainUI();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_riid = riid;
    window->setName(kName);
    window->autorelease();
    return window;
}
