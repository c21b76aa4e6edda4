// ExpInherit: making the tab.
#include "Features/Fusion/ExpInherit.h"

ExpInherit* ExpInherit::createInherit(const engine::Size& size) {
    auto* tab = new ExpInherit();
    if (!tab->init()) {
        delete tab;
        return nullptr;
    }
    tab->setContentSize(size);
    tab->autorelease();
    return tab;
}
