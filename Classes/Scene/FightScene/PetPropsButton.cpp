// PetPropsButton: set-up from the item row, the click rule, the cool-down mask and the item-use request.
#include "Scene/FightScene/PetPropsButton.h"
#include "Scene/FightScene/BattleSupport.h"

#include "Foundation/PercentAction.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightManager.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/SceneFileFactory.h"
#include "engine/base/Log.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace {

constexpr const char* kSourceName = "Classes/Scene/FightScene/PetPropsButton";
constexpr float kIconSide = 64.f;
constexpr float kMaskSide = 108.f;

// Converts a PetPropsButton member pointer to the engine's base-class callback type. Such a
// pointer may only be called on an object that really is a PetPropsButton, which is why each
// registration passes this as its target.
template <class F>
engine::SEL_CallFunc notice(F f) {
    return static_cast<engine::SEL_CallFunc>(f);
}
using battle::account;
std::string countText(int n) { return "x" + std::to_string(n); }

} // namespace

// Listening starts at construction, so a button that never gets as far as initCreate is registered
// too; the destructor undoes it for both.
PetPropsButton::PetPropsButton() { DispatchMessageManager::getInstance()->addDispatchListener(this); }

PetPropsButton* PetPropsButton::create() {
    auto* button = new PetPropsButton();
    if (!button->init()) {
        // The object still has its single initial reference here, so release destroys it and the
        // destructor takes it off the connection again.
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

PetPropsButton* PetPropsButton::createButton() {
    // The layout's members must be assigned before initCreate runs, because it hangs the mask,
    // icon and count on _layerColorBG and _iconBG.
    auto* button = dynamic_cast<PetPropsButton*>(SceneFileFactory::createNode(kButtonFile));
    if (button == nullptr) return nullptr;
    button->initCreate();
    return button;
}

PetPropsButton::~PetPropsButton() {
    // Both singletons are only peeked at and may be null, so the button can be destroyed after
    // either of them is gone.
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
    }
    if (FightManager* manager = FightManager::peekInstance()) manager->noticeCenterRemove(this);
    if (_percentTimer != nullptr) {
        // The callback captures this as a raw pointer. It is cleared before anything else so that
        // a timer still referenced elsewhere cannot call into a destroyed button.
        _percentTimer->callback = nullptr;
        _percentTimer->stop();
        _percentTimer->release();
    }
}

// Returns true only when the node was taken. A known name with the wrong node type is logged and
// leaves the member null, which the later code checks for.
bool PetPropsButton::onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    if (name == "layerColorBG") {
        _layerColorBG = dynamic_cast<engine::LayerColor*>(node);
        if (_layerColorBG == nullptr) engine::log("%s:%d: member \"layerColorBG\" is not a colour layer", kSourceName, __LINE__);
        return _layerColorBG != nullptr;
    }
    if (name == "iconBG") {
        _iconBG = dynamic_cast<engine::Sprite*>(node);
        if (_iconBG == nullptr) engine::log("%s:%d: member \"iconBG\" is not a sprite", kSourceName, __LINE__);
        return _iconBG != nullptr;
    }
    return false;
}

void PetPropsButton::initCreate() {
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterRegister(RegisterTypeStart, this, notice(&PetPropsButton::noticeStartGame));
    manager->noticeCenterRegister(RegisterTypePause, this, notice(&PetPropsButton::noticePauseGame));
    manager->noticeCenterRegister(RegisterTypeResume, this, notice(&PetPropsButton::noticeResumeGame));

    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("battle_item_back2.png")) {
        back->setColor(engine::Color3B(126, 210, 34));
        _mask = engine::ProgressTimer::create(back);
        _mask->setType(engine::ProgressTimer::Type::RADIAL);
        _mask->setMidpoint(engine::Vec2(0.5f, 0.5f));
        _mask->setPercentage(0.f);
        const float width = back->getContentSize().width;
        // Scales the ring to a width of 108 whatever the picture's size: a picture 54 wide gets
        // scale 2. An empty picture keeps its scale, which avoids a division by zero.
        if (width > 0.f) _mask->setScale(kMaskSide / width);
        if (_layerColorBG != nullptr) {
            const engine::Size size = _layerColorBG->getContentSize();
            _mask->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            _layerColorBG->addChild(_mask);
        } else {
            addChild(_mask);
        }
    }

    // A null at any step of this lookup leaves _item null. The button then has no icon, no count
    // label and no touch listener, its count stays 0 and its cool-down is 0 seconds.
    ZQAccount* a = account();
    ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
    _item = items != nullptr ? items->getItemInfoForIiid(manager->getItemId()) : nullptr;
    if (_item != nullptr) {
        _itemIcon = GreySprite::createWithSpriteFrameName(_item->getIcon(), false);
        if (_itemIcon != nullptr && _iconBG != nullptr) {
            ScaleFactor::setScaleNumber(_itemIcon, kIconSide);
            const engine::Size size = _iconBG->getContentSize();
            _itemIcon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            _iconBG->addChild(_itemIcon);
        }
        _coolDownMs = static_cast<float>(_item->getCooldown());
        _itemCount = manager->getItemNum();
        _countLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                countText(_itemCount), 20.f / ScaleFactor::getInstance()->scale,
                                                engine::Color3B::WHITE);
        if (_countLabel != nullptr && _iconBG != nullptr) {
            // Anchored by its lower right corner, the label grows to the left, so "x10" ends at
            // the same edge as "x9".
            _countLabel->setAnchorPoint(engine::Vec2(1.f, 0.f));
            _countLabel->setPosition(engine::Vec2(_iconBG->getContentSize().width, 0.f));
            _iconBG->addChild(_countLabel);
        }
        addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) onClick();
        });
    }
    // Whole milliseconds become seconds, so 1500 gives 1.5. This stands outside the item branch so
    // that the timer exists after set-up even without an item.
    _coolDownSeconds = static_cast<float>(static_cast<int>(_coolDownMs)) / 1000.f;
    _percentTimer = PercentAction::create(_coolDownSeconds, false);
    // The timer reports its progress as a fraction, and updateMask turns that into the ring.
    // Nothing runs yet: noticeStartGame starts the first cool-down.
    _percentTimer->callback = [this](float p) { updateMask(p); };
}

void PetPropsButton::onClick() {
    FightManager* manager = FightManager::getInstance();
    // The mask doubles as the ready state, so without a mask no click is ever accepted. The test
    // relies on updateMask setting exactly 100 at the end.
    const bool full = _mask != nullptr && _mask->getPercentage() >= 100.f;
    // An accepted click only calls the callback; the item is taken later, in resetTime. With items
    // left but the ring not full, a click does nothing, while an empty stock shows the tip.
    if (clickCallback && _itemCount > 0 && full && !manager->getGameOver()) {
        clickCallback(this);
    } else if (_itemCount < 1) {
        ClewFont::getInstance()->addClewFont(
            ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BATTLE_ITEM_NONE_TIPS"),
            engine::Color3B(242, 146, 40), 3.f, 17);
    }
}

// Empties the ring before restarting the timer, so clicks are refused from this moment and not
// just from the timer's next tick.
void PetPropsButton::updatePercentage() {
    if (_mask != nullptr) _mask->setPercentage(0.f);
    _coolDownSeconds = static_cast<float>(static_cast<int>(_coolDownMs)) / 1000.f;
    if (_percentTimer != nullptr) _percentTimer->start(_coolDownSeconds);
}

void PetPropsButton::updateMask(float fraction) {
    // Stopping the timer here ends the ticks, so the notification goes out once per cool-down. An
    // overshoot such as 1.02 is cut to 1, giving a percentage of 100; a fraction of 0.25 gives 25.
    if (fraction >= 1.f) {
        if (_percentTimer != nullptr) _percentTimer->stop();
        engine::NotificationCenter::getInstance()->postNotification("FIGHT_ITEM_USER", this);
        fraction = 1.f;
    }
    if (_mask != nullptr) _mask->setPercentage(fraction * 100.f);
}

// The timer is stopped first, as a further tick would fill the ring again. The empty ring and the
// grey icon then stay as they are.
void PetPropsButton::exhaust() {
    if (_percentTimer != nullptr) _percentTimer->stop();
    if (_itemIcon != nullptr) _itemIcon->setGray(true);
    if (_mask != nullptr) _mask->setPercentage(0.f);
}

// The battle opens with a full cool-down, so the item cannot be used right at the start.
void PetPropsButton::noticeStartGame() {
    if (_itemCount > 0) {
        updatePercentage();
    } else {
        exhaust();
    }
}

void PetPropsButton::noticePauseGame() {
    // The ring moves only through the timer's callback, so holding the timer freezes it where it
    // stands.
    if (_percentTimer != nullptr) _percentTimer->pause();
}

void PetPropsButton::noticeResumeGame() {
    if (_percentTimer != nullptr) _percentTimer->resume();
}

void PetPropsButton::resetTime() {
    if (_itemCount > 0) {
        // The cool-down restarts before the count drops. With one item left, the label becomes
        // "x0", the count 0, the request is sent, and exhaust below stops the timer just started.
        // Called with no items, only exhaust runs and nothing is sent.
        updatePercentage();
        if (_countLabel != nullptr) _countLabel->setString(countText(_itemCount - 1));
        _itemCount -= 1;
        reqUseItem();
    }
    if (_itemCount <= 0) exhaust();
}

void PetPropsButton::reqUseItem() {
    if (_item == nullptr) return;
    ZQAccount* a = account();
    // The local inventory is reduced before the request goes out and does not wait for the reply.
    if (a != nullptr && a->getItemManager() != nullptr) a->getItemManager()->removeUserItem(_item->getIiid(), 1);
    auto* message = new CMessage(kUseItemId);
    message->Add(a != nullptr ? a->getUid() : 0);
    message->Add(_item->getIiid());
    message->Add(0);
    DispatchMessageManager::getInstance()->sendMessageNow(message, true);
}

void PetPropsButton::dispatchMsg(CMessage* message) {
    // The reply carries nothing the battle needs: the inventory changed when the item was used.
    if (message == nullptr || message->getMsgId() != kUseItemReplyId) return;
}
