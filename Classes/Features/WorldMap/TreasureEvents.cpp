// The treasure events: the item dialog with its buy path and open-box request, the opening box, the falling bag and the box on the ground.
#include "Features/WorldMap/TreasureEvents.h"

#include "Features/Shop/BuyResourceLayer.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Model/EventInfo.h"
#include "Model/ItemManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/CMessage.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "engine/scenefile/AnimationManager.h"
#include "user_function.pb.h"

namespace {

// Plays events in which a box or bag opens and its items are shown before onEnd(). ItemBoxEvent
// puts a dialog between the story line and the opening: onButton() declines, uses or buys,
// sendOpenBox() sends the choice, and finishMessage() or failMessage() takes up the answer. Its
// subclasses supply the item and text keys and replace hooks; Event6502 leads to a battle instead
// of items. Event6505 and Event6517 have no dialog and send the end themselves. Faces and nodes
// report back by name, such as "trigger", and the callbacks compare that name to pick the next
// step.
const engine::Color3B kMissingColour(173, 51, 51);
const engine::Color3B kOwnedColour(255, 255, 255);
constexpr const char* kBuyName = "buy";

ItemManager* items() { return myAccount != nullptr ? myAccount->getItemManager() : nullptr; }

bool hasTimeline(engine::Node* node, const std::string& name) {
    // A missing node, a missing user object and one of another type all give null here and count
    // as having no timeline.
    auto* timeline = node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
    return timeline != nullptr && timeline->getSequenceId(name) >= 0;
}

}  // namespace

// --- the item boxes -------------------------------------------------------------------------------

bool ItemBoxEvent::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (ok) playFace("adventure_question", guard([this]() { onFaceCompletedEvent("adventure_question"); }), false);
    return ok;
}

void ItemBoxEvent::onFaceCompletedEvent(const std::string& name) {
    if (name == "adventure_question") sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() { showUseDialog(); });
    // Runs for whichever face completed, including the question face just after its line was
    // requested, so a subclass can choose the next face.
    afterFace(name);
}

void ItemBoxEvent::checkOwnership() {
    ZQUserItem* held = items() != nullptr ? items()->getUserItemForItemVector(itemId) : nullptr;
    // The flag is raised here but not lowered, so showUseDialog() clears it before the first
    // check. An item held with value 0 counts as missing: the flag stays as it was, and on a new
    // dialog the number gets the missing colour.
    if (held != nullptr && held->getValue() > 0) ownsItem = true;
    if (auto* right = dialog != nullptr ? dynamic_cast<ButtonWithResTopright*>(dialog->getRightButton()) : nullptr) {
        right->setNumberColor(ownsItem ? kOwnedColour : kMissingColour);
    }
}

void ItemBoxEvent::showUseDialog() {
    itemId = ScDataManager::getGlobalValueByKeyForInt(_itemKey);
    ZQItemInfo* item = items() != nullptr ? items()->getItemInfoForIiid(itemId) : nullptr;
    ButtonType left;
    ButtonType right;
    cancelAndYes(left, right);
    right.iconName = item != nullptr ? item->getIcon() : std::string();
    right.number = 1;
    CommonDialog* shown = CommonDialog::Create(DataDef::DialogTitleNoClose, text("TXT_TREASURE_OPEN_THE_CHEST"), text(_textKey), 2, &left, &right);
    // The dialog is tested before any state is tied to it; the item id is already set by then.
    if (shown == nullptr) {
        // Without a dialog the player cannot be asked: the box stays shut.
        sendOpenBox(0);
        return;
    }
    keepDialog(shown);
    ownsItem = false;
    checkOwnership();
    // The callback belongs to the dialog, so it tests the life token before it touches this event.
    // Comparing with dialog then drops a press from a dialog that is no longer the current one.
    const std::weak_ptr<int> life = lifeToken();
    shown->btnCallBack = [life, this, shown](const std::string& button, BaseButton*, TouchType) {
        if (!life.expired() && dialog == shown) onButton(button);
    };
    // The hook comes before the dialog is added to the scene, so a delegate set in it is in place
    // by then.
    dialogShown();
    shown->addAtSceneCenter(true, true);
}

void ItemBoxEvent::onButton(const std::string& name) {
    // Every name other than the right button's counts as declining.
    if (name != CommonDialog::kRightName) {
        sendOpenBox(0);
        return;
    }
    if (ownsItem) {
        sendOpenBox(1);
        return;
    }
    itemId = ScDataManager::getGlobalValueByKeyForInt(_itemKey);
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(itemId, itemCount);
    // Without a buy layer nothing is sent, and the item dialog stays open for another press.
    if (buy == nullptr) return;
    // After a purchase the use request goes out directly, without a second press on the item
    // dialog. If that dialog has closed in the meantime, nothing is sent.
    const std::function<void()> bought = guard([this]() {
        if (dialogOpen()) sendOpenBox(1);
    });
    buy->btnCallBack = [bought](const std::string&, BaseButton*, TouchType) { bought(); };
    buy->addNoti("closeExploreWindow");
    buy->setName(kBuyName);
    buy->addAtSceneCenter(true, true);
}

// With use 1 the method returns after the request and the event stays open until finishMessage()
// or failMessage(). With use 0 it closes the dialog, sets state 4 and ends the event without
// waiting.
void ItemBoxEvent::sendOpenBox(int use) {
    dialogWaits();
    // Stored before the request goes out, because finishMessage() tests it: the answer to a
    // declined box finds 0 and is ignored.
    openBoxUse = use;
    sendOpenBoxRequest(use);
    if (use == 1) return;  // the answer or the failure decides
    closeDialog();
    if (eventInfo != nullptr && eventInfo->getUserEvent() != nullptr) eventInfo->getUserEvent()->setState(4);
    onEnd();
}

void ItemBoxEvent::finishMessage(MessageRequest* request) {
    if (openBoxUse != 1 || !dialogOpen()) return;
    openWithAnswer(request);
}

void ItemBoxEvent::openWithAnswer(MessageRequest* request) {
    // The charge does not depend on what the reply contains; it is made before the reply is read.
    if (myAccount != nullptr) myAccount->chargeAccepted(itemId, itemCount);
    CMessage* stored = request != nullptr ? request->getReceiveMes() : nullptr;
    if (stored != nullptr) {
        CMessage reply(*stored);
        int eiid = 0;
        FUNCTION::mUserEvent_userEvent row;
        UserEventManager* events = myAccount != nullptr ? myAccount->getPuserEventManager() : nullptr;
        UserEvent* target = nullptr;
        // target stays null when the reply cannot be read or there is no event manager. The
        // event's fields and eventEed() are then skipped, but the box below still opens.
        if (readOpenBoxReply(reply, eiid, row) && events != nullptr) target = events->getUserEventByEiid(eiid);
        if (target != nullptr) {
            target->setQiid(row.qiid());
            target->setUeid(row.ueid());
            target->setState(row.state());
            target->setEnemy(row.enemy());
            target->setEnemyitem(row.enemyitem());
            target->setGet1type(row.get1type());
            target->setGet1id(row.get1id());
            target->setGet1value(row.get1value());
            target->setGet2type(row.get2type());
            target->setGet2id(row.get2id());
            target->setGet2value(row.get2value());
            target->setGet3type(row.get3type());
            target->setGet3id(row.get3id());
            target->setGet3value(row.get3value());
            target->setStarttime(row.starttime());
            target->setFinishtime(row.finishtime());
            // Called after the last field is copied, so it works on the complete new state of the
            // event.
            eventEed();
        }
    }
    const NameCallback completed = [this](const std::string& name) { onCompletedEvent(name); };
    // When no trigger runs, "trigger" is reported by hand; otherwise onCompletedEvent() would not
    // be reached and the event would not end.
    if (!runTrigger(eventNode(), completed, [this](const std::string& name) { onSceneFileFrameEvent(name); })) completed("trigger");
    closeDialog();
}

void ItemBoxEvent::failMessage(MessageRequest* /*request*/) {
    if (!dialogOpen()) return;
    dialogResumes();
    // The items are counted again because one bought just before the failed request may be held by
    // now. The next press on the right button then uses it instead of opening the buy layer.
    checkOwnership();
}

void ItemBoxEvent::onCompletedEvent(const std::string& name) {
    if (name != "trigger") return;
    // The event ends in the callback of the item display, not when the box animation completes.
    showEventItem(eventNode(), [this](engine::Node*, int) { onEnd(); });
}

void ItemBoxEvent::onSceneFileFrameEvent(const std::string& name) {
    if (name == "heroBecomeHappy") playFace("adventure_happy", nullptr, false);
}

Event6501::Event6501(EventInfo* info, ExploreWindow* window) : ItemBoxEvent("GLOBAL_ADVENTURE_TREASURE_BURY_ITEM", "TXT_TREASURE_USE_SPADE_CONTENT") {
    // Called here rather than in the ItemBoxEvent constructor, where virtual calls would still
    // reach the base versions of afterFace() and dialogShown().
    initEvent(info, window);
}

Event6501::~Event6501() {
    // The delegate is a plain pointer to this event, so a dialog that outlives the event would be
    // left with a dangling one.
    if (dialog != nullptr) static_cast<BaseWindow*>(dialog)->delegate = nullptr;
}

void Event6501::afterFace(const std::string& name) {
    // The idle face gets no callback, so it does not lead back here. After the happy face nothing
    // new is played.
    if (name != "adventure_happy") playFace("adventure_idle", nullptr, false);
}

void Event6501::dialogShown() { static_cast<BaseWindow*>(dialog)->delegate = this; }

void Event6501::onButton(const std::string& name) {
    ItemBoxEvent::onButton(name);
    // Done for a press on the right button whether the base handler sent the use request or opened
    // the buy layer.
    if (name == CommonDialog::kRightName) ArrowsSprite::getInstance()->dismissArrowsSprite();
}

void Event6501::windowMoveOver() { tutorialHandOnDialog(); }

Event6502::Event6502(EventInfo* info, ExploreWindow* window) : ItemBoxEvent("GLOBAL_ADVENTURE_TREASURE_BURY_ITEM", "TXT_TREASURE_USE_SPADE_CONTENT") {
    initEvent(info, window);
}

void Event6502::afterFace(const std::string& name) {
    // The flag matters when playFace() calls back before it returns: the nested call finds it true
    // and stops, where it would otherwise recurse without end. When the callback comes later, the
    // flag is false again and the idle face is played once more.
    if (name == "adventure_happy" || _repeatingIdle) return;
    // The idle face repeats until another face replaces it; a hero without it does not loop.
    _repeatingIdle = true;
    playFace("adventure_idle", guard([this]() { onFaceCompletedEvent("adventure_idle"); }), false);
    _repeatingIdle = false;
}

// Replaces the base version entirely: the reply is not copied into the event, and the dialog
// closes before the charge and the animation. After "trigger" come a story line and the battle,
// with no item display here.
void Event6502::openWithAnswer(MessageRequest* /*request*/) {
    closeDialog();
    if (myAccount != nullptr) myAccount->chargeAccepted(itemId, itemCount);
    const NameCallback completed = [this](const std::string& name) { onSceneFileCompletedEvent(name); };
    const NameCallback frame = [this](const std::string& name) {
        if (name == "heroBecomeScare") playFace("adventure_scare_big", nullptr, false);
    };
    if (!runTrigger(eventNode(), completed, frame)) completed("trigger");
}

void Event6502::onSceneFileCompletedEvent(const std::string& name) {
    if (name != "trigger") return;
    sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() { handOverToBattle(); });
}

Event6503::Event6503(EventInfo* info, ExploreWindow* window) : ItemBoxEvent("GLOBAL_ADVENTURE_TREASURE_SILVERBOX_ITEM", "TXT_TREASURE_USE_SILVER_KEY_CONTENT") {
    // Just the two keys differ from the other boxes; the dialog, the request and the opening are
    // those of ItemBoxEvent.
    initEvent(info, window);
}

Event6504::Event6504(EventInfo* info, ExploreWindow* window) : ItemBoxEvent("GLOBAL_ADVENTURE_TREASURE_GOLDBOX_ITEM", "TXT_TREASURE_USE_GOLDEN_KEY_CONTENT") {
    initEvent(info, window);
}

// --- the falling bag ------------------------------------------------------------------------------

Event6505::Event6505(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6505::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (!ok) return ok;
    boxDown();
    // Sent once the drop has been started, without waiting for the bag to land or open.
    sendEndEvent();
    return ok;
}

void Event6505::boxDown() {
    _bag = eventNode();
    const NameCallback completed = [this](const std::string& name) { onSceneFileCompletedEvent(name); };
    if (runTrigger(_bag, completed, [this](const std::string& name) { onSceneFileFrameEvent(name); })) return;
    // No bag to watch: the hero stops and the rewards are credited.
    if (exploreWindow != nullptr) exploreWindow->setEventing(true);
    // boxDown() runs inside the constructor, so the step is deferred instead of called directly,
    // which would show the items before the object is built and the end sent. The name "open"
    // passes the test in onSceneFileCompletedEvent() whatever timelines the bag has.
    runLater(0.f, [this]() { onSceneFileCompletedEvent("open"); });
}

// Names placed on the bag's timeline steer the hero: "stopHeroMove" halts the walk and starts the
// question face, whose completion opens the story line.
void Event6505::onSceneFileFrameEvent(const std::string& name) {
    if (name == "stopHeroMove") {
        if (exploreWindow != nullptr) exploreWindow->setEventing(true);
        playFace("adventure_question", guard([this]() { onCompletedEvent("adventure_question"); }), false);
    } else if (name == "heroBecomeHappy") {
        playFace("adventure_happy", guard([this]() { onCompletedEvent("adventure_happy"); }), false);
    }
}

void Event6505::onCompletedEvent(const std::string& name) {
    if (name != "adventure_question") return;
    // No callback goes with "idle"; the items wait for onSceneFileCompletedEvent() to accept a
    // name.
    sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() { playNode(_bag, "idle", nullptr); });
}

void Event6505::onSceneFileCompletedEvent(const std::string& name) {
    // A bag whose file has no "open" opens as its drop ends.
    const bool open = name == "open" || (name == "trigger" && !hasTimeline(_bag, "open"));
    if (open) showEventItem(_bag, [this](engine::Node*, int) { onEnd(); });
}

// --- the box on the ground ------------------------------------------------------------------------

Event6517::Event6517(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6517::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (ok) playFace("adventure_question", guard([this]() { onCompletedEvent("adventure_question"); }), false);
    return ok;
}

// Serves both the hero's face and the box: the question face leads to the line and the opening,
// and the box's "trigger" leads to the items and the end of the event.
void Event6517::onCompletedEvent(const std::string& name) {
    if (name == "adventure_question") {
        sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() {
            // If no trigger runs, openBox() enters the "trigger" branch before it returns, so the
            // item display is requested before the end is sent.
            openBox();
            sendEndEvent();
        });
    } else if (name == "trigger") {
        showEventItem(eventNode(), [this](engine::Node*, int) { onEnd(); });
    }
}

void Event6517::openBox() {
    const NameCallback completed = [this](const std::string& name) { onCompletedEvent(name); };
    if (!runTrigger(eventNode(), completed, [this](const std::string& name) { onSceneFileFrameEvent(name); })) completed("trigger");
}

void Event6517::onSceneFileFrameEvent(const std::string& name) {
    // The happy face reports back to onCompletedEvent(), which has no branch for that name, so
    // nothing follows from it.
    if (name == "heroBecomeHappy") playFace("adventure_happy", guard([this]() { onCompletedEvent("adventure_happy"); }), false);
}
