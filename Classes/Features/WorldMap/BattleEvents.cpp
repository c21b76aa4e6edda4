// The battle events: the enemies' approach on the route, the hero's fright, the NPC's challenge, and the hand-over to the battle.
#include "Features/WorldMap/BattleEvents.h"

#include <cmath>

#include "Features/WorldMap/ExploreWindow.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/EventInfo.h"
#include "Model/UserEventManager.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace {

// Plays the map events that end in a battle and leads each from its opening animation through a
// story to the fight. The events start themselves: their constructors call initEvent, which
// continues only when the base accepted the event. Enemies then walk in, drop from above or play a
// "trigger" timeline, and the named end or cue of each animation starts the next step. Where the
// animation cannot run, the same handlers are called directly, so the story and battle still
// follow. The hostile NPC differs by asking first, and refusing ends the event without a fight.
constexpr float kStrikeGap = 130.f;
constexpr int kSayStart = 1;

}  // namespace

// --- the sneak attacks ----------------------------------------------------------------------------

float SneakEvent::approachTime() const {
    // Each leg takes half of moveTime less 0.3 seconds: a moveTime of 4 gives 1.7. A result of
    // zero or below is replaced by 0.1, so a moveTime of 0.4, which gives -0.1, still yields a
    // forward move.
    const double t = static_cast<double>(moveTime) / 2.0 - 0.3;
    return t <= 0.0 ? 0.1f : static_cast<float>(t);
}

engine::Node* SneakEvent::takeNode() {
    enemy = eventNode();
    // Callers must treat null as having no enemy to move and go straight to the story; enemy
    // itself may be set even then, when only the window is missing.
    if (enemy == nullptr || exploreWindow == nullptr) return nullptr;
    bindNode(enemy, nullptr, nullptr);
    playNode(enemy, "walk", nullptr);
    enemy->setVisible(true);
    // Has to be read before the callers move the node to the edge of the view, because the final
    // run is aimed relative to this place.
    startPosition = enemy->getPositionX();
    // The locations are percentages of the route, so this is the time needed to cover the stretch
    // between them. At 0.01 seconds per pixel, a difference of 20 on a route of 2000 gives 0.01 *
    // 20 * 2000 / 100 = 4 seconds.
    moveTime = exploreWindow->getOnePxTime() * static_cast<float>(eventInfo->getItemLocation() - eventInfo->getLocation()) *
               exploreWindow->getRouteLength() / 100.f;
    return enemy;
}

void SneakEvent::approach(float x, std::function<void()> then) {
    // The move is horizontal only, and the continuation runs once it has ended.
    enemy->runAction(engine::Sequence::create(engine::MoveTo::create(approachTime(), engine::Vec2(x, enemy->getPositionY())),
                                              engine::CallFunc::create(guard(std::move(then)))));
}

void SneakEvent::strike(bool mirror) {
    // The battle hangs on this callback: onStruck reacts to the end of "trigger" and ignores other
    // names.
    const NameCallback struck = [this](const std::string& name) { onStruck(name); };
    bindNode(enemy, struck, nullptr);
    playNode(enemy, "trigger", struck);
    playFace("adventure_scare_big", nullptr, mirror);
}

void SneakEvent::onStruck(const std::string& name) {
    // Also called directly by the events when there is no enemy node, which is why it does not use
    // enemy.
    if (name == "trigger") sayThen(eventInfo->getStid(0), 0, [this]() { handOverToBattle(); });
}

// During construction a virtual call runs this class's own initEvent, not an override further
// down. Its result is dropped here, so a refused event simply does not start.
Event6506::Event6506(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6506::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (ok) onCollide();
    return ok;
}

void Event6506::onCollide() {
    if (takeNode() == nullptr) {
        // No enemy to show: the story and the battle all the same.
        if (eventInfo != nullptr) onStruck("trigger");
        return;
    }
    // The near background's x offset, without sign and fraction, serves as the left edge of the
    // view in route coordinates: -350.7 becomes 350.
    const float leftEdge = std::trunc(std::fabs(exploreWindow->getNearBgNodePosition().x));
    enemy->setPositionX(leftEdge);
    // The first stop is a fifth of the window in from the edge. The width is divided by the layer
    // scale to turn it into route units: a width of 1000 at scale 2 adds 100, so 350 leads to 450.
    const float target = leftEdge + exploreWindow->getWindowContentSize().width / 5.f / exploreWindow->getLayerScale();
    approach(target, [this]() {
        const NameCallback found = [this](const std::string& name) { onFound_CompletedEvent(name); };
        bindNode(enemy, found, nullptr);
        playNode(enemy, "found", found);
    });
}

void Event6506::onFound_CompletedEvent(const std::string& name) {
    if (name != "found") return;
    playNode(enemy, "run", nullptr);
    // The enemy comes from the left, so it stops 130 short of its original place: from 1200 that
    // is 1070.
    approach(startPosition - kStrikeGap, [this]() { strike(true); });
}

Event6507::Event6507(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6507::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (ok) onCollide();
    return ok;
}

void Event6507::onCollide() {
    if (takeNode() == nullptr) {
        if (eventInfo != nullptr) onStruck("trigger");
        return;
    }
    // The mirror case of Event6506: the enemy enters at the right edge, found by adding the
    // visible width in route units to the left edge.
    const float rightEdge = std::trunc(std::fabs(exploreWindow->getNearBgNodePosition().x)) +
                            exploreWindow->getLandscapeSize().width / exploreWindow->getLayerScale();
    const double placed = static_cast<double>(exploreWindow->getRouteLength()) * eventInfo->getItemLocation() / 100.0;
    // The first stop lies halfway between the edge and the item's place on the route. With the
    // edge at 1500, a route of 2000 and a location of 60, the place is 1200, half the gap is 150
    // and the enemy walks to 1350.
    const float halfGap = static_cast<float>(static_cast<double>(rightEdge) - placed) / 2.f;
    enemy->setPositionX(rightEdge);
    approach(rightEdge - halfGap, [this]() {
        const NameCallback found = [this](const std::string& name) { onCompletedEvent(name); };
        bindNode(enemy, found, nullptr);
        playNode(enemy, "found", found);
    });
}

void Event6507::onCompletedEvent(const std::string& name) {
    if (name != "found") return;
    playNode(enemy, "run", nullptr);
    // An enemy already closer than 130 strikes where it stands, since running to the strike
    // position would take it back to the right. At 1350 with a start of 1250 it strikes at once;
    // with a start of 1200 it first runs to 1330.
    if (enemy->getPositionX() - startPosition < kStrikeGap) {
        strike(false);
        return;
    }
    approach(startPosition + kStrikeGap, [this]() { strike(false); });
}

// --- the enemies from the top ---------------------------------------------------------------------

Event6508::Event6508(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6508::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (ok) petsDown();
    return ok;
}

void Event6508::petsDown() {
    // A drop that never gives its cue (no node, no timeline) frightens the hero as it ends.
    const NameCallback completed = [this](const std::string& name) {
        if (name == "trigger" && !_stopped) onSceneFileFrameEvent("stopHeroMove");
    };
    // False means the timeline did not start, so its end is reported by hand and the fright
    // follows immediately.
    if (!runTrigger(eventNode(), completed, [this](const std::string& name) { onSceneFileFrameEvent(name); })) completed("trigger");
}

void Event6508::onSceneFileFrameEvent(const std::string& name) {
    if (name != "stopHeroMove" || _stopped) return;
    // Set before anything else happens, so that the cue and the end of the drop, which both lead
    // here, cause one fright and one battle.
    _stopped = true;
    if (exploreWindow != nullptr) exploreWindow->setEventing(true);
    playFace("adventure_scare_big", guard([this]() { onCompletedEvent(); }), false);
}

void Event6508::onCompletedEvent() {
    // The story waits half a second after the fright, and the battle follows only when the story
    // is over.
    runLater(0.5f, [this]() { sayThen(eventInfo->getStid(0), 0, [this]() { handOverToBattle(); }); });
}

// --- the events that react to their "trigger" once ------------------------------------------------

void TriggerOnceEvent::onSceneFileCompletedEvent(const std::string& name) {
    // The flag lets the end of "trigger" count a single time, so a repeated report cannot open a
    // second story or battle.
    if (name != "trigger" || once) return;
    once = true;
    sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() { handOverToBattle(); });
}

Event6509::Event6509(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6509::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (!ok) return ok;
    const NameCallback completed = [this](const std::string& name) { onSceneFileCompletedEvent(name); };
    if (!runTrigger(eventNode(), completed, nullptr)) completed("trigger");
    playFace("adventure_scare_big", nullptr, false);
    return ok;
}

bool KidnapBattleEvent::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (!ok) return ok;
    const NameCallback completed = [this](const std::string& name) { onSceneFileCompletedEvent(name); };
    if (!runTrigger(eventNode(), completed, [this](const std::string& name) { onSceneFileFrameEvent(name); })) {
        // Without a timeline both reports are made by hand in their usual order: first the cue
        // that stops the hero and shows the fright, then the end that leads to the battle.
        onSceneFileFrameEvent("stopHeroMove");
        completed("trigger");
    }
    return ok;
}

void KidnapBattleEvent::onSceneFileFrameEvent(const std::string& name) {
    if (name != "stopHeroMove") return;
    if (exploreWindow != nullptr) exploreWindow->setEventing(true);
    // No callback is given, because the battle waits for the end of "trigger" and not for this
    // face.
    playFace("adventure_scare_big", nullptr, false);
}

Event6511::Event6511(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

Event6512::Event6512(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

// --- the hostile NPC ------------------------------------------------------------------------------

Event6510::Event6510(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

Event6510::~Event6510() {
    // The dialog may outlive the event, so its pointer back here is cleared. The cast selects the
    // delegate member of BaseWindow, the same one that onSayEndCallBack sets.
    if (dialog != nullptr) static_cast<BaseWindow*>(dialog)->delegate = nullptr;
}

bool Event6510::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    // The question face comes first, then the story, and the choice dialog opens only at the end
    // of the story.
    if (ok) playFace("adventure_question", guard([this]() { onCompletedEvent("adventure_question"); }), false);
    return ok;
}

void Event6510::onCompletedEvent(const std::string& name) {
    if (name == "adventure_question") sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, kSayStart, [this]() { onSayEndCallBack(); });
}

void Event6510::onSayEndCallBack() {
    ButtonType left;
    ButtonType right;
    EventBase::cancelAndYes(left, right);
    // Replaces the colour that cancelAndYes chose for the right button, the one that accepts the
    // fight.
    right.buttonColor = engine::Color3B(126, 210, 34);
    CommonDialog* shown = CommonDialog::CreateWaringDlg(text("TXT_ADVENTURE_NPC_BATTLE_TITLE"), text("TXT_ADVENTURE_NPC_BATTLE_CONTENT"),
                                                        text("TXT_ADVENTURE_NPC_BATTLE_TIPS"), &left, &right, false);
    if (shown == nullptr) {
        // The player cannot be asked: the NPC is met in battle, as without a choice.
        isFight = true;
        gotoFight();
        return;
    }
    keepDialog(shown);
    // The callback lives in the dialog, so it holds only a weak token and checks it before using
    // this event. The comparison with dialog also drops presses from a window that is no longer
    // the current one.
    const std::weak_ptr<int> life = lifeToken();
    shown->btnCallBack = [life, this, shown](const std::string& button, BaseButton*, TouchType) {
        if (!life.expired() && dialog == shown) onButton(button);
    };
    static_cast<BaseWindow*>(shown)->delegate = this;
    shown->addAtSceneCenter(true, true);
}

void Event6510::onButton(const std::string& name) {
    if (name == CommonDialog::kRightName) {
        closeDialog();
        isFight = true;
        gotoFight();
        return;
    }
    // Every name other than the right button counts as a refusal: the story still on the window is
    // removed and the request is sent with 0.
    if (exploreWindow != nullptr) {
        if (engine::Node* story = exploreWindow->getChildByTag(kSayTag)) story->removeFromParentAndCleanup(true);
    }
    sendOpenBox(0);
}

void Event6510::sendOpenBox(int use) {
    // Comes before the request, because a failure is answered with dialogResumes in failMessage.
    dialogWaits();
    openBoxUse = use;
    sendOpenBoxRequest(use);
    closeDialog();
    if (eventInfo->getUserEvent() != nullptr) eventInfo->getUserEvent()->setState(4);
    removeBox();
}

void Event6510::removeBox() { fadeNodeAndEnd(); }

// Nothing is left for a successful reply: sendOpenBox has already closed the dialog, set the
// event's state and started the fade when it sent the request.
void Event6510::finishMessage(MessageRequest* /*request*/) {}

void Event6510::failMessage(MessageRequest* /*request*/) { dialogResumes(); }

void Event6510::windowMoveOver() { tutorialHandOnDialog(); }
