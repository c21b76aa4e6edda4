// EventBase: the shared handler operations: requests, story boxes, reward display and crediting, the battle hand-over.
#include "Features/WorldMap/EventBase.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>

#include "App/Bridges/StageReporter.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/EventInfo.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/Seams.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/CMessage.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/SayDialog.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "user_function.pb.h"

namespace {

// Account state in which gotoFight leaves the battle to the tutorial factory in seams() and makes
// no FightScene of its own.
constexpr int kTutorialState = 9;
// gotoFight sets the script index below only when the account's getNewuser() equals this value
// exactly, in chapter type 0 and with the partner item function open.
constexpr int kPartnerItemStage = 112;
constexpr int kPartnerItemScript = 200200;
constexpr float kIconSize = 40.f;
constexpr float kColumnOffset = 34.f;
constexpr float kColumnRise = 100.f;
// Inclusive limit: tutorialHandOnDialog still acts at 110 and does nothing from 111 on.
constexpr int kLastTutorialStage = 110;
constexpr float kHandRaise = 120.f;
constexpr float kWindmillSize = 40.f;
// The node name is the only link between dialogWaits, which adds the windmill, and dialogResumes,
// which looks it up to remove it.
constexpr const char* kWindmillName = "loadingSprite";

// All or nothing: one element that is not an int discards the whole array, so [3, 4, "x"] gives an
// empty vector, just as a missing key does. The value passed in must be a JSON object, because
// FindMember requires one; createEnemies checks that first.
std::vector<int> intArray(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray() || member->value.Empty()) return {};
    std::vector<int> out;
    for (const auto& v : member->value.GetArray()) {
        if (!v.IsInt()) return {};
        out.push_back(v.GetInt());
    }
    return out;
}

// Leaves out untouched when it returns false, so a caller must not read out without testing the
// result.
bool intMember(const rapidjson::Value& object, const char* key, int& out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) return false;
    out = member->value.GetInt();
    return true;
}

// Accepts either a sprite frame name or a scene file with an optional timeline after a comma:
// "box.ccbi,normal_small" loads box.ccbi and plays normal_small, while any other suffix, or none,
// plays normal. Returns null when the node can't be made.
engine::Node* iconNode(const std::string& icon) {
    const std::size_t comma = icon.find(',');
    const std::string name = icon.substr(0, comma);
    const std::string timeline = comma == std::string::npos ? std::string() : icon.substr(comma + 1);
    engine::Node* node = nullptr;
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".ccbi") == 0) {
        node = SceneFileFactory::createNode(name);
        if (auto* manager = node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr) {
            manager->runAnimationsForSequenceNamed(timeline == "normal_small" ? "normal_small" : "normal");
        }
    } else {
        node = engine::Sprite::createWithSpriteFrameName(name);
    }
    if (node == nullptr) return nullptr;
    const engine::Size size = node->getContentSize();
    const float longest = std::max(size.width, size.height);
    // Scales by the longer side so that the icon fits a square and keeps its proportions: if
    // s(kIconSize) is 40, an 80 by 60 icon gets 0.5 and shows as 40 by 30. The test avoids
    // dividing by zero for nodes without a content size.
    if (longest > 0.f) node->setScale(s(kIconSize) / longest);
    return node;
}

}  // namespace

EventBase::~EventBase() {
    // Cleared first, so that nothing triggered by the teardown below can report the end of the
    // event through a half-destroyed handler.
    endCallback = nullptr;
    if (dialog != nullptr) {
        // A dialog left open without its handler would have buttons that do nothing and no way out.
        dialog->btnCallBack = nullptr;
        closeDialog();
    }
    if (request != nullptr) {
        // The request is reference counted and may outlive this handler; without this a late reply
        // would be delivered to a deleted delegate.
        request->setDelegate(nullptr);
        request->release();
    }
    if (eventInfo != nullptr) {
        // Posted before the release below, because the id is read from eventInfo.
        if (auto* centre = engine::NotificationCenter::peekInstance()) {
            centre->postNotification("EventEnd", engine::Integer::create(eventInfo->getEiid()));
        }
        eventInfo->release();
    }
}

bool EventBase::initEvent(EventInfo* info, ExploreWindow* window) {
    // Retained before the old one is released, so passing the info already held can't destroy it
    // in between. The window is stored as a plain pointer and is not retained.
    if (info != nullptr) info->retain();
    if (eventInfo != nullptr) eventInfo->release();
    eventInfo = info;
    exploreWindow = window;
    return true;
}

void EventBase::finishMessage(MessageRequest* /*request*/) {}

// Undoes the state 2 that sendEndEvent sets before any answer has come. Failures of requests
// waiting for another reply id are ignored here.
void EventBase::failMessage(MessageRequest* failed) {
    if (failed == nullptr || failed->getReceiveMesType() != kEndEventReply) return;
    if (eventInfo != nullptr && eventInfo->getUserEvent() != nullptr) eventInfo->getUserEvent()->setState(0);
}

// With a callback set, the event ends at once and nothing here touches the handler after the call.
// Without one, a single later attempt is scheduled, which gives the creator time to set the
// callback when the event ends during its own start. _endDeferred keeps repeated calls from
// scheduling more attempts.
void EventBase::onEnd() {
    if (endCallback) {
        endCallback(eventInfo, this);
        return;
    }
    if (_endDeferred || exploreWindow == nullptr) return;
    _endDeferred = true;
    runLater(0.f, [this]() {
        if (endCallback) endCallback(eventInfo, this);
    });
}

void EventBase::playFace(const std::string& name, std::function<void()> callback, bool mirror) {
    if (exploreWindow != nullptr) exploreWindow->playHeroSceneFileByName(name, std::move(callback), mirror);
}

// Returns false when no box could be opened; the callback is then never called and the caller has
// to continue by itself. The close callback is stored as given, without a life check, which is why
// sayThen wraps its own in guard().
bool EventBase::showSayDialog(SayCallback callback, int sayId, bool flag, int sayType) {
    if (exploreWindow == nullptr) return false;
    SayDialog* say = SayDialog::create(sayId, flag, false);
    if (say == nullptr) return false;
    say->setCloseCallback(std::move(callback));
    const std::weak_ptr<int> life = lifeToken();
    // The box belongs to the window and can outlive the handler, so the life token is tested
    // before this is used; afterwards the text is shown unchanged.
    say->setTextCallback([life, this](int id, int line, const std::string& text) {
        return life.expired() ? text : sayStringCall(id, line, text);
    });
    say->setNpcFightSay(sayType);
    exploreWindow->addChild(say, kSayZ, kSayTag);
    return true;
}

std::string EventBase::sayStringCall(int /*sayId*/, int /*line*/, const std::string& text) const {
    return eventInfo != nullptr ? eventInfo->withResearchName(text) : text;
}

// An empty result means that there is nothing to draw: showEventItem and createItemColumn both
// skip such entries. Types other than 1000 and 3000 end up there, as do items the account doesn't
// know.
std::string EventBase::itemIcon(int id, int type) {
    if (type == 1000) return UiUtil::getResourceIconForId(id);
    if (type != 3000) return {};
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(id) : nullptr;
    return item != nullptr ? item->getIcon() : std::string();
}

// Rebuilds the member list on each call, so repeated calls don't pile up entries. With an event
// there are exactly three entries, unused ones included; readers must check the icon and value
// themselves, and showEventItem derives its fade time from this count.
std::vector<EventItem> EventBase::getEventItemVec() {
    eventItems.clear();
    if (eventInfo != nullptr) {
        eventItems.push_back({itemIcon(eventInfo->get1Id(), eventInfo->get1Type()), eventInfo->get1Value(), eventInfo->get1Id()});
        eventItems.push_back({itemIcon(eventInfo->get2Id(), eventInfo->get2Type()), eventInfo->get2Value(), eventInfo->get2Id()});
        eventItems.push_back({itemIcon(eventInfo->get3Id(), eventInfo->get3Type()), eventInfo->get3Value(), eventInfo->get3Id()});
    }
    return eventItems;
}

engine::Node* EventBase::createItemColumn(const std::vector<EventItem>& items) {
    engine::Node* column = engine::Node::create();
    // Opacity has to cascade through the column and each row, otherwise the fade in floatColumn
    // would not reach the icons and labels.
    column->setCascadeOpacityEnabled(true);
    float y = 0.f;
    for (const EventItem& item : items) {
        if (item.icon.empty() || item.value <= 0) continue;
        engine::Node* row = engine::Node::create();
        row->setCascadeOpacityEnabled(true);
        if (engine::Node* icon = iconNode(item.icon)) row->addChild(icon);
        char text[32];
        std::snprintf(text, sizeof text, " x%d", item.value);
        engine::Label* amount = UiUtil::createWithBMFont(text, 24, engine::Color3B::WHITE);
        amount->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        amount->setPosition(engine::Vec2(s(kIconSize) / 2, 0.f));
        row->addChild(amount);
        row->setPosition(engine::Vec2(0.f, y));
        column->addChild(row);
        // Moves down only after a row was added, so skipped entries leave no gap: if the second of
        // three is empty, the third sits one icon height below the first.
        y -= s(kIconSize);
    }
    return column;
}

// The column becomes a child of the window, not of the node, so it doesn't fade or vanish with the
// node. Its start point therefore goes through world space: from the anchor child, or the node's
// own origin if there is none, into window coordinates. Node and window must not be null.
void EventBase::floatColumn(engine::Node* column, engine::Node* node, engine::Node* window) {
    engine::Node* anchor = node->getChildByTag(kRewardAnchorTag);
    const engine::Vec2 world = anchor != nullptr ? anchor->convertToWorldSpace(engine::Vec2::ZERO) : node->convertToWorldSpace(engine::Vec2::ZERO);
    column->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    column->setPosition(window->convertToNodeSpace(world) - engine::Vec2(s(kColumnOffset), 0.f));
    window->addChild(column);
    // Rise and fade run together for one second, then the column removes itself; no one else has
    // to keep track of it.
    column->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.f, engine::Vec2(0.f, s(kColumnRise))), engine::FadeOut::create(1.f)),
        engine::RemoveSelf::create()));
}

// Credits the rewards before any animation, so the account has them even if the window closes
// midway. Then it floats the column, fades the node and goes on to the story box. The callback
// runs only when that box closes; without a story, or if the box can't open, the event ends
// through onEnd instead.
void EventBase::showEventItem(engine::Node* node, SayCallback callback) {
    getEventItemVec();
    if (myAccount != nullptr) {
        for (const EventItem& item : eventItems) {
            if (!item.icon.empty() && item.value > 0) myAccount->setChangeResourceValue(item.id, item.value);
        }
    }
    auto after = [this, callback]() {
        const int story = eventInfo != nullptr ? eventInfo->getStid(1) : 0;
        if (story == 0 || !showSayDialog(callback, story, true, 0)) onEnd();
    };
    if (node == nullptr || exploreWindow == nullptr) {
        // Nothing to show the rewards over: credited, and the event goes on.
        after();
        return;
    }
    // With cascading off, the fade changes only the node's own opacity; its children stay as they
    // are until Hide takes the whole node away.
    node->setCascadeOpacityEnabled(false);
    floatColumn(createItemColumn(eventItems), node, exploreWindow);
    // Three entries give a fade of 3 - 1 = 2 seconds, one second longer than the column's flight.
    node->runAction(engine::Sequence::create(engine::FadeOut::create(static_cast<float>(eventItems.size()) - 1.f),
                                             engine::Hide::create(), engine::CallFunc::create(guard(after))));
}

// Wraps a function so that it does nothing once the handler is gone. Actions and dialogs hold
// their callbacks longer than the handler may live, so a lambda that captures this should pass
// through here or test lifeToken() itself.
std::function<void()> EventBase::guard(std::function<void()> fn) const {
    const std::weak_ptr<int> life = lifeToken();
    return [life, fn = std::move(fn)]() {
        if (!life.expired() && fn) fn();
    };
}

// Scene nodes are looked up by the location as decimal text, so location 12 is found under "12". A
// non-null result also proves that eventInfo is set, which fadeNodeAndEnd relies on.
engine::Node* EventBase::eventNode() const {
    if (exploreWindow == nullptr || eventInfo == nullptr) return nullptr;
    return exploreWindow->getSceneNodeByUnkey(std::to_string(eventInfo->getLocation()));
}

// Takes one of two paths: next runs when the box closes, or immediately if the id is 0 or no box
// could be opened. guard() receives a copy, so next is still intact for the second path.
void EventBase::sayThen(int sayId, int sayType, std::function<void()> next) {
    if (sayId != 0) {
        const std::function<void()> later = guard(next);
        if (showSayDialog([later](engine::Node*, int) { later(); }, sayId, true, sayType)) return;
    }
    if (next) next();
}

// Replaces both callbacks of the node's timeline. The completed callback fires for whichever
// animation ends, so it has to check the name it is given. A node without an animation manager is
// left alone and nothing is called.
void EventBase::bindNode(engine::Node* node, NameCallback completed, NameCallback frame) {
    auto* timeline = node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
    if (timeline == nullptr) return;
    const std::weak_ptr<int> life = lifeToken();
    timeline->setAnimationCompletedCallback([life, completed](engine::Node*, const std::string& name) {
        if (!life.expired() && completed) completed(name);
    });
    timeline->setFrameEventCallback([life, frame](engine::Node*, const std::string& name) {
        if (!life.expired() && frame) frame(name);
    });
}

// Calls completed itself only when there is nothing to play. When the animation does run, its end
// is reported by what bindNode attached, so a caller that waits for the end must bind before
// playing.
void EventBase::playNode(engine::Node* node, const std::string& name, const NameCallback& completed) {
    auto* timeline = node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
    if (timeline == nullptr || timeline->getSequenceId(name) < 0) {
        // Nothing to play: what waits for its end goes on at once.
        if (completed) completed(name);
        return;
    }
    timeline->runAnimationsForSequenceNamed(name);
}

// False means there was no node and completed has not been called, so the caller must go on by
// itself. Binding comes before playing so that the callbacks are in place for the whole animation.
bool EventBase::runTrigger(engine::Node* node, const NameCallback& completed, NameCallback frame) {
    if (node == nullptr) return false;
    node->setVisible(true);
    bindNode(node, completed, std::move(frame));
    playNode(node, "trigger", completed);
    return true;
}

// The delay is an action on the window, or on the running scene when there is no window. If that
// node is removed first, or neither exists, fn never runs; the guard covers the handler going
// first.
void EventBase::runLater(float seconds, std::function<void()> fn) {
    engine::Node* on = exploreWindow;
    if (on == nullptr) on = engine::Director::getInstance()->getRunningScene();
    if (on == nullptr) return;
    on->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(guard(std::move(fn)))));
}

void EventBase::handOverToBattle() {
    runLater(1.f, [this]() {
        // gotoFight returns early unless this is set.
        isFight = true;
        gotoFight();
    });
}

// Credits every entry of the list as it stands, without the icon and amount tests of
// showEventItem, and shows nothing.
void EventBase::creditRewards() {
    if (myAccount == nullptr) return;
    for (const EventItem& item : getEventItemVec()) myAccount->setChangeResourceValue(item.id, item.value);
}

void EventBase::fadeNodeAndEnd() {
    engine::Node* node = eventNode();
    if (node == nullptr) {
        onEnd();
        return;
    }
    // Read now, so the closure doesn't depend on eventInfo half a second later.
    const int location = eventInfo->getLocation();
    node->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::CallFunc::create(guard([this, node, location]() {
        if (exploreWindow != nullptr) exploreWindow->removeEventNode(location);
        node->removeFromParentAndCleanup(true);
        onEnd();
    }))));
}

// The order of the Add calls is the order in which the values are written to the message, so it
// must stay as it is.
void EventBase::sendOpenBoxRequest(int use) {
    auto* message = new CMessage(kOpenBoxRequest);
    message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    message->Add(eventKey());
    message->Add(use);
    onSend(message, kOpenBoxReply);
}

// Reads in message order: a first value that is skipped but must still be consumed, then the event
// id, then the list. On false, row is unchanged but eiid has already been overwritten. Only the
// first list entry is used.
bool EventBase::readOpenBoxReply(CMessage& reply, int& eiid, FUNCTION::mUserEvent_userEvent& row) {
    reply.GetLong();
    eiid = reply.GetLong();
    FUNCTION::mUserEvent list;
    if (reply.hasReadPastEnd() || !reply.GetProto(list) || list.eventlist_size() < 1) return false;
    row = list.eventlist(0);
    return true;
}

void EventBase::keepDialog(CommonDialog* held) {
    // Same order as in initEvent: keeping the dialog that is already held must not free it.
    if (held != nullptr) held->retain();
    if (dialog != nullptr) dialog->release();
    dialog = held;
}

void EventBase::closeDialog() {
    if (dialog == nullptr) return;
    CommonDialog* closing = dialog;
    // The member is cleared before the window is removed, so a nested closeDialog finds nothing to
    // do and can't release twice. The reference taken in keepDialog is given up last, which keeps
    // the dialog alive throughout the removal.
    dialog = nullptr;
    static_cast<BaseWindow*>(closing)->delegate = nullptr;
    closing->removeWindowFromParent();
    closing->release();
}

// The retained dialog can already have been taken off the screen, so a non-null pointer alone
// doesn't mean open.
bool EventBase::dialogOpen() const { return dialog != nullptr && dialog->getParent() != nullptr; }

// Hides both buttons so that no second choice can be made while an answer is pending, and puts a
// windmill in the middle at the right button's height. Calling it twice adds no second windmill.
// dialogResumes reverses it.
void EventBase::dialogWaits() {
    if (dialog == nullptr) return;
    for (BaseButton* button : {dialog->getLeftButton(), dialog->getRightButton()}) {
        if (button != nullptr) button->setVisible(false);
    }
    engine::Node* content = dialog->getContent();
    if (content == nullptr || content->getChildByName(kWindmillName) != nullptr) return;
    const float y = dialog->getRightButton() != nullptr ? dialog->getRightButton()->getPositionY() : 0.f;
    LoadingSprite* windmill = LoadingSprite::createLoading(static_cast<int>(s(kWindmillSize)), engine::Vec2(content->getContentSize().width / 2, y));
    if (windmill == nullptr) return;
    windmill->setName(kWindmillName);
    content->addChild(windmill);
}

void EventBase::dialogResumes() {
    if (!dialogOpen()) return;
    if (engine::Node* content = dialog->getContent()) {
        if (engine::Node* windmill = content->getChildByName(kWindmillName)) windmill->removeFromParentAndCleanup(true);
    }
    for (BaseButton* button : {dialog->getLeftButton(), dialog->getRightButton()}) {
        if (button != nullptr) button->setVisible(true);
    }
}

void EventBase::tutorialHandOnDialog() {
    if (dialog == nullptr || myAccount == nullptr || myAccount->getNewuser() > kLastTutorialStage) return;
    if (auto* cancel = dynamic_cast<ButtonNormal*>(dialog->getLeftButton())) cancel->setGray(true);
    BaseButton* right = dialog->getRightButton();
    if (right == nullptr) return;
    const engine::Vec2 at = right->getPosition();
    const engine::Size size = right->getContentSize();
    // The hand points above the right button: with a button height of 60 and s(kHandRaise) equal
    // to 120, it is placed 30 + 60 = 90 above the button's position.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(dialog->getContent(), at + engine::Vec2(0.f, size.height / 2 + s(kHandRaise) / 2),
                                                       0, false, size, at);
}

void EventBase::cancelAndYes(ButtonType& left, ButtonType& right) {
    ResourceManager* texts = ResourceManager::getInstance();
    left.kind = 0;
    left.caption = texts->getLocalizedStringWithKey("TXT_BASE_CANCEL");
    left.setBtnColorBlue();
    right.kind = 2;
    right.caption = texts->getLocalizedStringWithKey("TXT_BASE_YES");
    right.setBtnColorBlue();
}

// The id that the open-box, end and fight requests carry: ueid in event mode 1, eiid in the other
// modes, 0 without an event.
int EventBase::eventKey() const {
    if (eventInfo == nullptr) return 0;
    return eventInfo->getEventMode() == 1 ? eventInfo->getUeid() : eventInfo->getEiid();
}

// One request object is created on first use and reused until the destructor. Each send overwrites
// the expected reply id, and failMessage tests the latest one.
void EventBase::onSend(CMessage* message, long replyId) {
    if (request == nullptr) request = new MessageRequest();
    request->setDelegate(this);
    request->setReceiveMesType(replyId);
    request->sendMessage(message, true);
}

// Local state moves on without waiting for the reply: the event goes to state 2 and the quest
// advances. A failed request puts the event state back through failMessage.
void EventBase::sendEndEvent() {
    auto* message = new CMessage(kEndEventRequest);
    message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    message->Add(eventKey());
    onSend(message, kEndEventReply);
    if (eventInfo != nullptr && eventInfo->getUserEvent() != nullptr) eventInfo->getUserEvent()->setState(2);
    eventEed();
}

void EventBase::eventEed() {
    if (eventInfo == nullptr || myAccount == nullptr || myAccount->getPQuestManager() == nullptr) return;
    ZQUserQuest* quest = myAccount->getPQuestManager()->getUserQuestForQiid(eventInfo->getQiid());
    if (quest == nullptr) return;
    if (EventInfoManager::getInstance()->getChapterType() != 1) quest->setState(0);
    // Progress points to the location after this one: finishing location 4 stores 5.
    quest->setProgress(eventInfo->getLocation() + 1);
}

// Returns how many enemies were made. Example: [{"epid":5,"piid":7,"level":3},{"epid":6}] gives 1,
// because the second element has no piid and is skipped without stopping the rest. Level, zoom,
// mastery and quality are optional, and their setters are called only when valid values are
// present.
int EventBase::createEnemies(const std::string& text) {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (pets == nullptr) return 0;
    // Cleared before the text is examined, so empty or broken text leaves no enemies from the
    // previous battle.
    pets->clearEnemyPet();
    if (text.empty()) return 0;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return 0;
    int made = 0;
    for (const auto& element : doc.GetArray()) {
        if (!element.IsObject()) continue;
        int epid = 0;
        int piid = 0;
        if (!intMember(element, "epid", epid) || !intMember(element, "piid", piid)) continue;
        ZQEnemyPetBreedInfo* enemy = pets->createEnemyPetBreedInfoForEpid(epid, piid);
        if (enemy == nullptr) continue;
        ++made;
        int value = 0;
        if (intMember(element, "level", value)) enemy->setLevel(value);
        if (intMember(element, "zoom", value)) enemy->setEnemyZoom(value);
        if (std::vector<int> slots = intArray(element, "mastery"); !slots.empty()) enemy->setMasteryslots(slots);
        if (std::vector<int> qualities = intArray(element, "quality"); !qualities.empty()) enemy->setQuality(qualities);
    }
    return made;
}

void EventBase::gotoFight() {
    EventInfoManager* adventure = EventInfoManager::getInstance();
    // Nothing has been sent or changed at this point, so a paused adventure can be left here
    // without side effects.
    if (adventure->getIsPause() || !isFight || eventInfo == nullptr) return;
    if (eventInfo->getUserEvent() != nullptr) eventInfo->getUserEvent()->setState(1);
    auto* message = new CMessage(kFightRequest);
    message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    message->Add(eventKey());
    onSend(message, kFightReply);
    createEnemies(eventInfo->getEnemyStr());
    const std::string& kind = eventInfo->getEventUnkey();
    const bool side = kind == "ADVENTURE_BATTLE_PET_SNEAK_RIGHT" || kind == "ADVENTURE_BATTLE_PET_SNEAK_LEFT";
    // The two sneak events take their location from the item, all others from the event itself.
    // The location and current event are stored before the background is asked for and the scene
    // is made, so code running there finds this event.
    adventure->setLocation(side ? eventInfo->getItemLocation() : eventInfo->getLocation());
    adventure->setisGoFight(true);
    adventure->setCurrentEvent(eventInfo);
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* partnerItem = functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_PARTNER_ITEM") : nullptr;
    // partnerItem can only be non-null if myAccount is, so the account needs no test of its own
    // here.
    if (partnerItem != nullptr && partnerItem->isOpen() && myAccount->getNewuser() == kPartnerItemStage &&
        adventure->getChapterType() == 0 && myAccount->getPNoviceScriptManager() != nullptr) {
        myAccount->getPNoviceScriptManager()->setScriptIndex(kPartnerItemScript);
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    const int eiid = eventInfo->getEiid();
    const std::string background = adventure->getFightRsbg();
    if (myAccount != nullptr && myAccount->getState() == kTutorialState) {
        // The tutorial starts its guided battles itself.
        const auto& make = seams().makeTutorialBattle;
        // An empty factory or a null scene adds nothing, and the normal battle is not started in
        // its place.
        if (engine::Scene* tutorial = make ? make(eiid, background) : nullptr) running->addChild(tutorial);
        return;
    }
    FightScene* battle = FightScene::createScene(eiid, background);
    if (battle == nullptr) return;
    running->addChild(battle);
    // The battle is started only after it has been added to the running scene, and only if a
    // FightLayer is found under the layer tag.
    if (FightLayer* layer = dynamic_cast<FightLayer*>(battle->getChildByTag(FightScene::kLayerTag))) layer->startGame();
    StageReporter::report("adventure battle started, event " + std::to_string(eventKey()));
}
