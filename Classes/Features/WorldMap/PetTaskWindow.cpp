// PetTaskWindow: making the window.
#include "Features/WorldMap/PetTaskWindow.h"

PetTaskWindow* PetTaskWindow::createTask() {
    auto* window = new PetTaskWindow();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
