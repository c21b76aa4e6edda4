// FriendsKit: the shared pieces of the friends tab, its rows and the player menu.
#include "Features/Social/FriendsKit.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GameFunctionManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace friends {

namespace {

// Builds the widgets and runs the checks that the friends interface shares, as free functions that
// keep no state of their own. The pointers to the wait marks belong to the caller, who passes the
// same ones to showWaiting and clearWaiting. An add-friend choice goes from the unlock record
// through the friend-limit check to the server request, and stops at the first step that refuses.
// The buttons of the meet-friends panel close the social window before a guide starts, while the
// retry text and the row movement report back through a callback.
constexpr float kPanelWidth = 643.f;
constexpr float kPanelHeight = 124.f;
constexpr float kInviteFromTop = 20.f;
constexpr float kOrAboveBottom = 48.f;
constexpr float kButtonGap = 12.f;
constexpr float kButtonY = 47.f;
constexpr float kWaitSpinnerSize = 40.f;
constexpr float kWaitBelowSpinner = 34.f;
constexpr float kWaitFont = 17.f;

/** Closes the social window, if open, and starts a task guide. */
void leaveForGuide(void (ScriptManager::*guide)()) {
    // The button that led here can go away with the window, so what follows uses only the account
    // and not the panel.
    if (BaseWindow* social = WindowManager::getInstance()->getWindowByTag(kSocialWindowTag)) social->removeWindowFromParent();
    if (myAccount != nullptr && myAccount->getPScriptManager() != nullptr) (myAccount->getPScriptManager()->*guide)();
}

// The record is read again at the touch, so a function that opened after the panel was built works
// although its button keeps the locked colour. State 0 means open; a null record falls through to
// lockedToast, which then shows nothing.
void travel() {
    ZQUserGameFunction* visit = functionRecord("FUNCTION_VISIT_TOWN");
    if (visit != nullptr && visit->getState() == 0) {
        leaveForGuide(&ScriptManager::tameUserScript);
        return;
    }
    lockedToast(visit);
}

}  // namespace

engine::Label* plainLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), size, colour);
}

// The pointers are the caller's and are filled in by reference, so a repeated call adds no second
// mark. A call without the label followed by one with it adds just the label.
void showWaiting(engine::Node* tab, engine::Node*& spinner, engine::Label*& label, bool withLabel, int z) {
    const engine::Size size = tab->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (spinner == nullptr) {
        spinner = LoadingSprite::createLoading(static_cast<int>(s(kWaitSpinnerSize)), centre);
        if (spinner != nullptr) tab->addChild(spinner, z);
    }
    if (withLabel && label == nullptr) {
        label = plainLabel(text("TXT_GET_DATA_WAIT_TIPS"), kWaitFont, engine::Color3B::WHITE);
        label->setPosition(centre.x, centre.y - kWaitBelowSpinner);
        tab->addChild(label, z);
    }
}

void clearWaiting(engine::Node*& spinner, engine::Label*& label) {
    if (spinner != nullptr) spinner->removeFromParent();
    if (label != nullptr) label->removeFromParent();
    // Null pointers are what lets showWaiting build the marks again; a stale one would look like a
    // mark still on screen.
    spinner = nullptr;
    label = nullptr;
}

ZQUserGameFunction* functionRecord(const std::string& key) { return GameFunctionManager::gameFunction(key); }

void lockedToast(const ZQUserGameFunction* record) {
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    if (row != nullptr) toast(text(row->getTarget()), kOrange);
}

// False covers cases the caller cannot tell apart: no record, a locked function, and the friend
// limit.
bool befriend(int uid) {
    const ZQUserGameFunction* record = functionRecord("FUNCTION_ADD_FRIENDS");
    if (record == nullptr) return false;
    if (record->getState() != 0) {
        const ZQGameFunction* row = record->getGameFunction();
        if (row != nullptr && row->getShow() == 1) lockedToast(record);
        return false;
    }
    return sendFriendRequest(uid);
}

bool sendFriendRequest(int uid) {
    // At the limit the check itself tells the player.
    if (!UiUtil::isFriendsNumMax()) return false;
    OperationSceneServerLogic::requestUserAddPlayerFriend(uid);
    toast(text("TXT_ADD_FRIEND_TIPS"), kSent);
    return true;
}

engine::Node* createMeetFriendsPanel() {
    auto* panel = engine::Node::create();
    const engine::Size size(s(kPanelWidth), s(kPanelHeight));
    panel->setContentSize(size);
    engine::Label* invite = plainLabel(text("TXT_MEET_NEW_FRIENDS"), 17.f, engine::Color3B::WHITE);
    invite->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    invite->setPosition(size.width / 2, size.height - s(kInviteFromTop));
    panel->addChild(invite);
    engine::Label* orText = plainLabel(text("TXT_BASE_OR"), 17.f, engine::Color3B::WHITE);
    orText->setPosition(size.width / 2, s(kOrAboveBottom));
    panel->addChild(orText);

    const engine::Size buttonSize = ScDataManager::getInstance()->getButtonSize_138X47();
    // Half the width of the word plus a gap, from the panel's middle to the near edge of each
    // button. With a word 30 wide, a scaled gap of 12 and buttons 138 wide, half is 27 and the
    // button centres lie 27 + 69 = 96 to either side.
    const float half = orText->getBoundingBox().size.width / 2 + s(kButtonGap);
    if (ButtonNormal* chat = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, kBlue, text("TXT_BASE_CHATROOM"), -1)) {
        chat->setName("chatBtn");
        chat->setPosition(size.width / 2 - half - chat->getContentSize().width / 2, s(kButtonY));
        chat->addTouchListener([](engine::Ref*, TouchType t) {
            if (t == TouchReleased) leaveForGuide(&ScriptManager::chatArrow);
        });
        panel->addChild(chat);
    }
    ZQUserGameFunction* visit = functionRecord("FUNCTION_VISIT_TOWN");
    // The colour is fixed when the panel is built; a missing record counts as locked.
    const engine::Color3B travelColour = visit != nullptr && visit->getState() == 0 ? kBlue : kLocked;
    if (ButtonNormal* go = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, travelColour, text("TXT_BASE_TRAVEL"), -1)) {
        go->setName("travelBtn");
        go->setPosition(size.width / 2 + half + go->getContentSize().width / 2, s(kButtonY));
        go->addTouchListener([](engine::Ref*, TouchType t) {
            if (t == TouchReleased) travel();
        });
        panel->addChild(go);
    }
    return panel;
}

}  // namespace friends

namespace friends {

engine::Label* addRetryText(engine::Node* parent, const engine::Vec2& at, int z, std::function<void()> retry) {
    engine::Label* label = plainLabel(text("TXT_GET_DATA_FAILED"), 17.f, engine::Color3B(173, 51, 51));
    label->setPosition(at);
    parent->addChild(label, z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // Every path returns false, so the touch is never claimed and the retry fires as the finger
    // goes down. The label is taken from the event's target, and its box is in its parent's space,
    // so the touch point is converted to that space before the test.
    listener->onTouchBegan = [retry = std::move(retry)](engine::Touch* touch, engine::Event* event) {
        engine::Node* shown = event != nullptr ? event->getCurrentTarget() : nullptr;
        if (touch == nullptr || shown == nullptr || shown->getParent() == nullptr) return false;
        if (!shown->getBoundingBox().containsPoint(shown->getParent()->convertToNodeSpace(touch->getLocation()))) return false;
        retry();
        shown->removeFromParent();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, label);
    return label;
}

void moveRowsThen(engine::Node* owner, const std::vector<engine::Node*>& rows, float seconds, const engine::Vec2& by,
                  std::function<void()> done) {
    if (rows.empty()) {
        // Here done runs before this method returns, so a caller must have its state ready before
        // the call.
        done();
        return;
    }
    for (engine::Node* row : rows) row->runAction(engine::MoveBy::create(seconds, by));
    // One delay as long as the moves stands in for all of them: ten rows moving for 0.3 seconds
    // still give a single call of done.
    owner->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(seconds),
                                                            engine::CallFunc::create(std::move(done))));
}

}  // namespace friends
