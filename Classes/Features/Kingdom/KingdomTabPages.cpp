// The settings page of the kingdom window: its construction.
#include "Features/Kingdom/EditKingDomNode.h"

namespace {
template <class Page>
Page* sized(Page* page, const engine::Size& size) {
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->setContentSize(size);
    page->autorelease();
    return page;
}
}  // namespace

EditKingDomNode* EditKingDomNode::createEditNode(const engine::Size& size) { return sized(new EditKingDomNode(), size); }
