// SnsMainUI: the tab bar, switching tabs and the badges.
#include "Features/Social/SnsMainUI.h"

#include "Features/Social/FriendsKit.h"
#include "Features/Social/SnsFriendUI.h"
#include "Features/Social/SnsHelpUi.h"
#include "Features/Social/SnsMessageUI.h"
#include "Model/FriendManager.h"
#include "Model/MessageManager.h"
#include "Model/ZQAccount.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

#include <new>

namespace {

// Runs the social window: a title bar with three tabs above a content area whose tab node is
// replaced on each switch. A touch on the bar reaches tableIndex, which passes the index to
// showView; that clears the badge of the tab being left, builds the new node and records which tab
// is shown. Badge numbers come from the account through noticationAir, which runs for each tab
// during Init and again on the "POST_ADD_Maill" notification. The static instance lets the help
// tab reach the window's loaded flag.
constexpr float kBarAboveContent = 11.f;
constexpr float kTabWidthLess = 24.f;
constexpr float kTabHeightLess = 70.f;
constexpr float kTabAboveBottom = 12.f;

MessageManager* mails() { return myAccount != nullptr ? myAccount->getPMessageManager() : nullptr; }

}  // namespace

SnsMainUI* SnsMainUI::instance = nullptr;

SnsMainUI::SnsMainUI() { instance = this; }

SnsMainUI::~SnsMainUI() {
    // Zeroed before "airchangenum" is posted, so an observer that reads the count during the post
    // gets 0.
    if (MessageManager* m = mails()) m->setMessageNotReadCount(0);
    if (auto* centre = engine::NotificationCenter::peekInstance()) {
        centre->postNotification("airchangenum", engine::Integer::create(0));
        // Init registered this window as an observer; left registered, a later post would call a
        // destroyed object.
        centre->removeAllObservers(this);
    }
    // A newer window may have put itself here in its constructor, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

SnsMainUI* SnsMainUI::createWindow(int tab) {
    auto* window = new (std::nothrow) SnsMainUI();
    if (window == nullptr) return nullptr;
    // Set before Init, because both InitUpButton and showView read it there.
    window->_tab = tab;
    if (!window->Init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool SnsMainUI::Init() {
    if (!initWindow(DataDef::bigNormalWindow, true)) return false;
    setName(kName);
    // The order must match the Tab values, since the touched index is used directly as the tab
    // number.
    InitUpButton({friends::text("TXT_BASE_FRIENDS"), friends::text("TXT_HELP_LOGS"), friends::text("TXT_BASE_MAILBOX")});
    setTag(kTag);
    showView(_tab);
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(SnsMainUI::noticationAir),
                                                           "POST_ADD_Maill", nullptr);
    // Runs after showView because _friendsShown starts out true: opening on the mailbox (2) first
    // clears the friends badge, and this loop then puts its real number back.
    for (int tab : {kFriends, kHelpLogs, kMailbox}) noticationAir(engine::Integer::create(tab));
    return true;
}

void SnsMainUI::InitUpButton(const std::vector<std::string>& titles) {
    engine::Node* content = getContent();
    if (content == nullptr) return;
    _tabBar = TableUi::createTabelUi(TableTypeTitle, titles, 0);
    if (_tabBar == nullptr) return;
    _tabBar->setTableUiDelegate(this);
    _tabBar->setDefaultSelectIndex(_tab);
    _tabBar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    const engine::Size size = content->getContentSize();
    _tabBar->setPosition(size.width / 2, size.height + s(kBarAboveContent));
    content->addChild(_tabBar);
}

void SnsMainUI::tableIndex(TableUi* bar) { showView(bar->getTouchIndex()); }

void SnsMainUI::noticationAir(engine::Ref* boxedTab) {
    // A null argument or one of another type gives null here and is ignored.
    auto* boxed = dynamic_cast<engine::Integer*>(boxedTab);
    if (_tabBar == nullptr || boxed == nullptr) return;
    const int tab = boxed->getValue();
    if (tab == kFriends) {
        FriendManager* manager = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
        const int n = manager != nullptr ? FriendManager::getNewCount(manager->getFriendApplyVector()) +
                                               FriendManager::getNewCount(manager->getFriendVector())
                                         : 0;
        _tabBar->setRightNum(kFriends, n);
    } else if (tab == kHelpLogs) {
        _tabBar->setRightNum(kHelpLogs, 0);
    } else if (tab == kMailbox) {
        MessageManager* m = mails();
        _tabBar->setRightNum(kMailbox, m != nullptr ? m->getMessageNotReadCount() : 0);
    }
}

// Changes only the number on the bar, not the account's counts; showView therefore zeroes the
// unread mails itself.
void SnsMainUI::clearBadge(int tab) {
    if (_tabBar != nullptr) _tabBar->setRightNum(tab, 0);
}

engine::Node* SnsMainUI::getTabNode() const {
    engine::Node* content = getContent();
    return content != nullptr ? content->getChildByName(kTabNodeName) : nullptr;
}

void SnsMainUI::showView(int tab) {
    engine::Node* content = getContent();
    if (content == nullptr) return;
    if (engine::Node* old = getTabNode()) old->removeFromParentAndCleanup(true);
    // Choosing the shown tab again rebuilds its node but keeps its badge, as the numbers are
    // equal.
    if (_friendsShown && tab != kFriends) clearBadge(kFriends);
    if (_helpLogsShown && tab != kHelpLogs) clearBadge(kHelpLogs);
    if (_mailboxShown && tab != kMailbox) {
        clearBadge(kMailbox);
        if (MessageManager* m = mails()) m->setMessageNotReadCount(0);
    }
    const engine::Size whole = content->getContentSize();
    const engine::Size size(whole.width - s(kTabWidthLess), whole.height - s(kTabHeightLess));
    engine::Node* node = nullptr;
    if (tab == kFriends) {
        node = SnsFriendUI::createFriendUI(content, 1);
    } else if (tab == kHelpLogs) {
        node = SnsHelpUi::createUi(size, this, isHelpLogLoaded);
    } else if (tab == kMailbox) {
        node = SnsMessageUI::createMessage(size, isMailLoaded);
    } else {
        // The old node is already gone here, while the three flags still name the previous tab.
        return;
    }
    // Set even when the node could not be built, so the next switch still treats this tab as the
    // one being left.
    _friendsShown = tab == kFriends;
    _helpLogsShown = tab == kHelpLogs;
    _mailboxShown = tab == kMailbox;
    if (node == nullptr) return;
    node->setName(kTabNodeName);
    content->addChild(node);
    node->setAnchorPoint(engine::Vec2::ZERO);
    // Centred by the node's own width: one that takes the given size has half of s(kTabWidthLess)
    // free on each side.
    node->setPosition((whole.width - node->getContentSize().width) / 2, s(kTabAboveBottom));
}
