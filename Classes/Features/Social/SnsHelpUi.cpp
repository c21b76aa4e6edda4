// SnsHelpUi: the log request, the wait and failure texts, and the list or its empty text.
#include "Features/Social/SnsHelpUi.h"

#include <new>

#include "Features/Social/FriendsKit.h"
#include "Features/Social/NewHelpCell.h"
#include "Features/Social/SnsMainUI.h"
#include "Model/HelpLogManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "engine/text/Label.h"

using friends::text;

namespace {

// Fetches the help log for one tab of the social window and shows it as a list, as a grey text
// when there are no entries, or as a retry text when the request fails. Init draws at once if the
// log was already loaded in this window, and otherwise sends a request through createQuest. The
// reply arrives in finishMessage, which hands it to the account and draws through the same
// InitDownScrollNode, so the view is built from the account's log on both paths.
constexpr float kEmptyFont = 20.f;
constexpr float kEmptyY = 123.f;
constexpr int kEmptyZ = 10;
constexpr float kFailX = 338.f;
constexpr float kFailY = 300.f;
constexpr int kFailZ = 100;

}  // namespace

SnsHelpUi* SnsHelpUi::createUi(const engine::Size& size, engine::Node* socialWindow, bool alreadyLoaded) {
    auto* tab = new (std::nothrow) SnsHelpUi();
    if (tab == nullptr) return nullptr;
    if (!tab->Init(size, socialWindow, alreadyLoaded)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// Emptying the shared cell makes a retry callback that still holds it find null instead of a
// destroyed tab.
SnsHelpUi::~SnsHelpUi() {
    *_alive = nullptr;
    MessageRequest::drop(_request);
}

bool SnsHelpUi::Init(const engine::Size& size, engine::Node* socialWindow, bool alreadyLoaded) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    _socialWindow = socialWindow;
    _alreadyLoaded = alreadyLoaded;
    if (alreadyLoaded) {
        InitDownScrollNode();
    } else {
        createQuest();
    }
    return true;
}

void SnsHelpUi::createQuest() {
    MessageRequest::drop(_request);
    if (_spinner != nullptr) return;
    auto* frame = new CMessage(kRequestId);
    // The fields go out in this order: uid (0 without an account), 0, then the page size of 20.
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(0);
    frame->Add(kPageSize);
    _request = MessageRequest::sendQueued(this, frame, kReplyId);
    friends::showWaiting(this, _spinner, _waitLabel, true, 0);
}

void SnsHelpUi::clearWaiting() { friends::clearWaiting(_spinner, _waitLabel); }

void SnsHelpUi::finishMessage(MessageRequest* request) {
    // A reply counts only if it comes from the request held now, not from one that createQuest has
    // replaced.
    if (request == nullptr || request != _request) return;
    const CMessage* received = request->getReceiveMes();
    if (received == nullptr || received->getMsgId() != kReplyId) return;
    clearWaiting();
    SnsMainUI* window = SnsMainUI::instance;
    // When the flag is already set, the reply is not applied again and the tab just draws what the
    // account holds.
    if (window != nullptr && !window->isHelpLogLoaded && myAccount != nullptr) {
        window->isHelpLogLoaded = true;
        CMessage reply(*received);
        myAccount->dealMessageHelpLogList(&reply);
    }
    InitDownScrollNode();
    // Released with the tab: this call runs inside the request.
    request->setDelegate(nullptr);
}

void SnsHelpUi::InitDownScrollNode() {
    // Either view may be left from an earlier call, so both are removed before one is built.
    if (engine::Node* old = getListNode()) old->removeFromParent();
    if (engine::Node* empty = getChildByTag(kEmptyTag)) empty->removeFromParent();
    HelpLogManager* logs = myAccount != nullptr ? myAccount->getPHelpLogManager() : nullptr;
    const engine::Size size = getContentSize();
    if (logs != nullptr && !logs->getUserHelpLogVector().empty()) {
        engine::Node* holder = engine::Node::create();
        holder->setContentSize(size);
        if (NewHelpCellObject* list = NewHelpCellObject::createObject(size, _socialWindow)) holder->addChild(list);
        // The holder is added even if the list could not be created, so getListNode then returns
        // an empty container.
        addChild(holder, 0, kListName);
        return;
    }
    engine::Label* none = friends::plainLabel(text("TXT_SNS_HELP_LOGS_NONE_TIPS"), kEmptyFont, engine::Color3B(102, 102, 102));
    none->setPosition(size.width / 2, s(kEmptyY));
    addChild(none, kEmptyZ, kEmptyTag);
}

void SnsHelpUi::failMessage(MessageRequest* /*request*/) {
    clearWaiting();
    if (_failLabel != nullptr) return;
    const std::shared_ptr<SnsHelpUi*> alive = _alive;
    // The callback captures the cell, not the tab, because the touch may come after the tab is
    // gone.
    _failLabel = friends::addRetryText(this, engine::Vec2(s(kFailX), s(kFailY)), kFailZ, [alive] {
        if (SnsHelpUi* tab = *alive) {
            // Must be reset before asking again: failMessage returns early while it is set, so a
            // second failure would show no retry text.
            tab->_failLabel = nullptr;
            tab->createQuest();
        }
    });
}
