// GuildCreateUi: making the empty founding page.
#include "Features/Kingdom/GuildCreateUi.h"

GuildCreateUi* GuildCreateUi::createCreateUi(const engine::Size& size) {
    auto* page = new GuildCreateUi();
    page->init();
    page->setContentSize(size);
    page->setName(kName);
    page->autorelease();
    return page;
}
