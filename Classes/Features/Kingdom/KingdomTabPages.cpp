// The members and logs pages of the kingdom window: their construction.
#include "Features/Kingdom/GuildLogsNode.h"
#include "Features/Kingdom/GuildMembersNode.h"

namespace {
// Takes ownership of a freshly constructed page. On failure it is deleted outright, as nobody else
// holds it yet; on success it comes back autoreleased.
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

GuildMembersNode* GuildMembersNode::createMembersNode(const engine::Size& size) { return sized(new GuildMembersNode(), size); }

// The flags are set after init() has run, so init() cannot depend on them.
GuildLogsNode* GuildLogsNode::createLogs(const engine::Size& size, bool king, bool duke) {
    GuildLogsNode* page = sized(new GuildLogsNode(), size);
    if (page) {
        page->_king = king;
        page->_duke = duke;
    }
    return page;
}
