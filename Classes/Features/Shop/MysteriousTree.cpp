// MysteriousTree: making the window.
#include "Features/Shop/MysteriousTree.h"

MysteriousTree* MysteriousTree::createWindow() {
    auto* window = new MysteriousTree();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}
