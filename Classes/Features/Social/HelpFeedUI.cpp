// HelpFeedUI: making the window.
#include "Features/Social/HelpFeedUI.h"

HelpFeedUI* HelpFeedUI::createHelpUI(ZQAccount* visited, int relation) {
    auto* window = new HelpFeedUI();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->_visited = visited;
    window->_relation = relation;
    window->setName(kName);
    window->autorelease();
    return window;
}
