// SnsMessageUI: an empty node of the tab's size.
#include "Features/Social/SnsMessageUI.h"

#include <new>

SnsMessageUI* SnsMessageUI::createMessage(const engine::Size& size, bool) {
    auto* tab = new (std::nothrow) SnsMessageUI();
    if (tab == nullptr) return nullptr;
    if (!tab->init()) {
        delete tab;
        return nullptr;
    }
    tab->setContentSize(size);
    tab->autorelease();
    return tab;
}
