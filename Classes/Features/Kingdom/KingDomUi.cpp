// KingDomUi: building the window, its requests and replies, the tabs and the donation hint.
#include "Features/Kingdom/KingDomUi.h"

#include "Features/Kingdom/EditKingDomNode.h"
#include "Features/Kingdom/GuildLogsNode.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/GuildMembersNode.h"
#include "Features/Kingdom/KingdomNode.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/CMessage.h"
#include "UI/LoadingSprite.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

#include "user_guild.pb.h"

using kingdom::text;

// Set in initUi() and cleared by the destructor only while it still names the dying window, so a
// newer window that has taken the place keeps it.
KingDomUi* KingDomUi::m_instance = nullptr;

namespace {
constexpr float kTabsAboveTop = 11;
constexpr float kRetryX = 338, kRetryY = 300, kRetryFont = 20;
constexpr int kRetryZ = 100;
const engine::Color3B kRetryColor(173, 51, 51);

// Null until there is an account, so callers test the result before use.
GuildInfoManager* guilds() { return myAccount ? myAccount->getPGuildInfoManager() : nullptr; }
}  // namespace

// The window joins the autorelease pool only after initUi() succeeds; a failed one is deleted
// here. Failure can only come from initWindow(), before the record is retained or m_instance is
// set.
KingDomUi* KingDomUi::createKingDomUi(ZQGuildInfo* record) {
    auto* window = new KingDomUi();
    if (!window->initUi(record)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

KingDomUi::~KingDomUi() {
    if (m_instance == this) m_instance = nullptr;
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    kingdom::releaseRequest(_detailsRequest);
    kingdom::releaseRequest(_membersRequest);
    // The store's details are this window's, which go now.
    if (GuildMembersData* store = GuildMembersData::getInstce(); store->getUserguild() == _details.get()) {
        // Reached only if the store still points at this window's message; details that another
        // window has put there stay.
        store->setUserguild(nullptr);
    }
    if (_record) _record->release();
}

bool KingDomUi::initUi(ZQGuildInfo* record) {
    if (!initWindow(DataDef::bigNormalWindow, "", true)) return false;
    m_instance = this;
    setName(kName);
    // The guild manager may replace its record while the window is open.
    if (record) record->retain();
    _record = record;
    // The id is copied once, and the requests, retries included, use this copy whatever later
    // happens to the record.
    _guid = record ? record->getGuid() : 0;
    setTag(kTag);
    initUpshowMenu();
    GuildInfoManager* manager = guilds();
    if (manager) manager->clearApplyGuids();
    // A first value for the role, taken from the manager's own record and not from the one passed
    // in. readRole() replaces it once the member list is here.
    if (ZQGuildInfo* held = manager ? manager->getGuildInfo() : nullptr) {
        _king = held->getUserType() == 1;
        _duke = held->getUserType() == 2;
    }
    delegate = this;
    return true;
}

// Without a tab bar the observer is not registered either, since donateHint() has nothing to
// switch then.
void KingDomUi::initUpshowMenu() {
    _tabs = TableUi::createTabelUi({text("TXT_BASE_KINGDOM"), text("TXT_BASE_MEMBERS"), text("TXT_BASE_LOGS")}, 0);
    if (!_tabs) return;
    _tabs->setTableUiDelegate(this);
    const engine::Size content = getWindowContentSize();
    const engine::Size bar = _tabs->getContentSize();
    // Equal margins left and right: a content 800 wide and a bar 600 wide give x = 100. The bar's
    // top stands 11 scaled units above the content's top.
    _tabs->setPosition((content.width - bar.width) / 2, content.height + s(kTabsAboveTop) - bar.height);
    getContent()->addChild(_tabs);
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(KingDomUi::donateHint), kDonateHint,
                                                           nullptr);
}

void KingDomUi::windowMoveOver() { createQuest(); }

void KingDomUi::dropRequests() {
    kingdom::releaseRequest(_detailsRequest);
    kingdom::releaseRequest(_membersRequest);
}

void KingDomUi::showWait() {
    const engine::Size size = getWindowContentSize();
    kingdom::showWait(getContent(), engine::Vec2(size.width / 2, size.height / 2), _spinner, _waitLabel);
}

void KingDomUi::hideWait() { kingdom::removeWait(_spinner, _waitLabel); }

// Starts a whole new round. The old requests go and the count returns to 0 before anything is
// sent, because dealMessage() relies on two answers of the same round.
void KingDomUi::createQuest() {
    dropRequests();
    hideWait();
    _answers = 0;
    _detailsRequest = kingdom::sendRequest(this, kDetailsRequest, kDetailsReply, {_guid});
    _membersRequest = kingdom::sendRequest(this, kMembersRequest, kMembersReply, {_guid});
    showWait();
}

// The two replies may come in either order: each adds one to the count, and whichever brings it to
// 2 leads to dealMessage(). A message with another id returns before that test, so it cannot set
// off the decision a second time.
void KingDomUi::finishMessage(MessageRequest* request) {
    CMessage reply = kingdom::replyOf(request);
    if (reply.getMsgId() == kDetailsReply) {
        // Parsed in place: the pages and the store keep pointing at the one message.
        if (!_details) _details = std::make_unique<GUILD::mViewGuildInfo>();
        kingdom::readBlock(reply, *_details);
        ++_answers;
        kingdom::dropRequest(_detailsRequest);
        GuildMembersData::getInstce()->setUserguild(_details.get());
    } else if (reply.getMsgId() == kMembersReply) {
        GUILD::mGuildMemberList list;
        kingdom::readBlock(reply, list);
        GuildMembersData* store = GuildMembersData::getInstce();
        // Emptied first, so the new list replaces the members held instead of adding to them.
        store->clearData();
        store->addGuildMenber(&list);
        ++_answers;
        kingdom::dropRequest(_membersRequest);
    } else {
        return;
    }
    if (_answers == 2) dealMessage();
}

// Decides what the window becomes once both answers are in. Without details the whole round is
// asked again. A player missing from the new member list has the held kingdom record cleared, and
// GuildMainUi takes this window's place. Otherwise the role is read and the kingdom page built.
void KingDomUi::dealMessage() {
    hideWait();
    if (!_details) {
        createQuest();
        return;
    }
    GuildMembersData* store = GuildMembersData::getInstce();
    const int uid = kingdom::ownUid();
    if (!store->IsInGuild(uid)) {
        if (GuildInfoManager* manager = guilds()) {
            manager->setSaveJoinGuid(false);
            manager->setGuildInfo(nullptr);
        }
        // Closing may end this window; it stays whole until this call is over.
        retain();
        removeWindowFromParent();
        store->clearData();
        if (GuildMainUi* other = GuildMainUi::createGuildUi()) other->addAtSceneCenter(true, true);
        // Balances the retain() above, but only when the pool drains, because finishMessage() is
        // still on the stack as the caller.
        autorelease();
        return;
    }
    // Must come before the page is built, which takes the king flag at creation.
    readRole();
    if (!_kingdom) buildKingdomPage();
    // The player may have moved to another tab while waiting; the page is then built hidden, and
    // choosing tab 0 shows it.
    if (_kingdom && _tab != 0) _kingdom->setVisible(false);
}

void KingDomUi::readRole() {
    // Roles change while the window is open (a crown handed over, a duke appointed or dismissed).
    const int role = GuildMembersData::getInstce()->getSelfIdentity(kingdom::ownUid());
    _king = role == 1;
    _duke = role == 2;
}

// The page receives a bare pointer to the details, so callers make sure that _details exists
// first.
void KingDomUi::buildKingdomPage() {
    _kingdom = KingdomNode::createKingNode(getWindowContentSize(), _details.get(), _king);
    if (_kingdom) getContent()->addChild(_kingdom);
}

// Pages hide each other here, and _tab records the one chosen. A null bar counts as the current
// tab, so it changes nothing, as does choosing the same tab again.
void KingDomUi::tableIndex(TableUi* bar) {
    const int i = bar ? bar->getTouchIndex() : _tab;
    if (i == _tab) return;
    _tab = i;
    if (_logs) _logs->dissMissRequest();
    if (_kingdom) _kingdom->dissMissRequest();
    auto hide = [](engine::Node* page) {
        if (page) page->setVisible(false);
    };
    switch (i) {
        case 1:
            // Only the waiting display goes. The window's two requests keep running, and their
            // answers still reach finishMessage().
            hideWait();
            if (_members) {
                _members->setVisible(true);
                _members->OnceShow();
            } else if ((_members = GuildMembersNode::createMembersNode(getWindowContentSize()))) {
                getContent()->addChild(_members);
            }
            hide(_kingdom), hide(_settings), hide(_logs);
            break;
        case 2:
            hideWait();
            if (_logs) {
                _logs->setVisible(true);
                _logs->OnceShow();
            } else {
                // Read again just before creation, as the logs page is handed both flags then.
                readRole();
                if ((_logs = GuildLogsNode::createLogs(getWindowContentSize(), _king, _duke))) getContent()->addChild(_logs);
            }
            hide(_kingdom), hide(_members), hide(_settings);
            break;
        case 0:
            // Details can be here without a page when they came before the member list. Going from
            // tab 0 to 1 and back in that time builds the page now, and dealMessage() later finds
            // it and builds no second one.
            if (_details && !_kingdom) {
                buildKingdomPage();
            } else if (_details && _kingdom) {
                _kingdom->setVisible(true);
                _kingdom->OnceShow();
            }
            hide(_members), hide(_settings), hide(_logs);
            // Nothing to show yet, so the round starts afresh, which also brings back the waiting
            // display that the other tabs removed.
            if (!_details) createQuest();
            break;
        default: break;
    }
}

// The settings page is no tab: _tab does not change here, and tableIndex() hides the page when
// another tab is chosen. It is built when first shown; a call to hide it before that touches only
// the kingdom page.
void KingDomUi::setFirst1Show(bool show) {
    if (_kingdom) {
        if (!show) _kingdom->updataSys();
        _kingdom->setVisible(!show);
    }
    if (_settings) {
        _settings->setVisible(show);
        _settings->onceShow();
    } else if (show && (_settings = EditKingDomNode::createEditNode(getWindowContentSize()))) {
        getContent()->addChild(_settings);
        _settings->setVisible(true);
    }
}

// Puts up a label that asks for the details again when pressed. The answer count is left alone: if
// the members have already come it stands at 1, and the details from the retry bring it to 2.
void KingDomUi::failMessage(MessageRequest* request) {
    if (!request || request->getSendMsgType() != kDetailsRequest) return;
    hideWait();
    engine::Label* retry = kingdom::bmLabel(text("TXT_GET_DATA_FAILED"), kRetryFont, kRetryColor);
    retry->setName(kRetryName);
    retry->setPosition(s(kRetryX), s(kRetryY));
    addChild(retry, kRetryZ);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The handler acts as the touch begins and returns false in all cases, so the touch also goes
    // on to whatever else listens.
    listener->setSwallowTouches(false);
    // The label belongs to this window, so the listener never outlives what it names.
    listener->onTouchBegan = [this, retry](engine::Touch* touch, engine::Event*) {
        // A pressed label is hidden at once but removed a little later; this test refuses a second
        // press in between, which would send the request twice.
        if (!retry->isVisible() || !retry->getParent()) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space and not the label's own.
        if (!retry->getBoundingBox().containsPoint(retry->getParent()->convertToNodeSpace(touch->getLocation()))) return false;
        if (_detailsRequest) {
            _detailsRequest->sendMessage(kingdom::frame(kDetailsRequest, {_guid}), true);
        } else {
            _detailsRequest = kingdom::sendRequest(this, kDetailsRequest, kDetailsReply, {_guid});
        }
        showWait();
        retry->setVisible(false);
        // Removal is left to an action, which runs after this handler, as the handler belongs to
        // the label and still uses it.
        retry->runAction(engine::RemoveSelf::create(true));
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, retry);
}

// tableIndex() reads the choice from the bar, so the index is set before the call. The
// notification goes out last, when the switch to tab 0 has been made.
void KingDomUi::donateHint(engine::Ref* /*unused*/) {
    if (!_tabs) return;
    _tabs->setDefaultSelectIndex(0);
    _tabs->setTouchIndex(0);
    tableIndex(_tabs);
    engine::NotificationCenter::getInstance()->postNotification(kDonateHintShown);
}
