// ResAction: building each reward pop-up, chaining the next one and ending them all together.
#include "UI/ResAction.h"

#include <new>
#include <string>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

constexpr float kTextSize = 17.f;
constexpr float kIconSide = 32.f;  // scaled
constexpr float kIconGap = 6.f;    // scaled
constexpr float kRise = 300.f;     // scaled
constexpr float kRiseTime = 2.0f;
constexpr float kPopTime = 0.35f;
constexpr float kPopScale = 1.2f;
constexpr float kFadeTime = 0.3f;
constexpr const char* kExpFrame = "icon_exp.png";
const engine::Color3B kExpTint(0, 168, 230);

/** The fade of one part of a pop-up, once the pop-up has grown. */
void fadeAfterPop(engine::Node* part) {
    part->runAction(
        engine::Sequence::create(engine::DelayTime::create(kPopTime), engine::FadeOut::create(kFadeTime), nullptr));
}

}  // namespace

ResAction* ResAction::createAction(const std::map<int, int>& rewards, const engine::Vec2& point) {
    auto* action = new (std::nothrow) ResAction();
    if (action == nullptr) return nullptr;
    if (!action->initAction(rewards, point)) {
        action->release();
        return nullptr;
    }
    // From here the actions of the pop-ups keep the object alive. If createResNode starts none,
    // because the reward is empty or no scene runs, nothing else holds it and the pool frees it.
    action->autorelease();
    action->createResNode();
    return action;
}

ResAction::~ResAction() = default;

bool ResAction::initAction(const std::map<int, int>& rewards, const engine::Vec2& point) {
    if (!init()) return false;
    _rewards = rewards;
    // The two queues are filled in step and popped in step, so their fronts belong to the same
    // entry.
    for (const auto& [id, amount] : _rewards) {
        _ids.push(id);
        _amounts.push(amount);
    }
    _start = point;
    return true;
}

void ResAction::createResNode() {
    if (_ids.empty() || _amounts.empty()) return;
    // Checked before the queues are popped, so an entry is not used up when there is no scene to
    // show it in.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    const int id = _ids.front();
    const int amount = _amounts.front();
    _ids.pop();
    _amounts.pop();

    engine::Node* holder = engine::Node::create();
    engine::Label* text = UiUtil::createWithBMFont("+" + std::to_string(amount), kTextSize, engine::Color3B::WHITE);
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Content size leaves out the node's own scale, so the drawn width is the product of the two.
    const float textWidth = text->getContentSize().width * text->getScaleX();
    text->setPosition(textWidth / 2, 0.f);
    holder->addChild(text);
    engine::Size size(textWidth, text->getContentSize().height);

    const std::string frame = UiUtil::getResourceIconName(id);
    engine::Sprite* icon = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    if (icon != nullptr) {
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        ScaleFactor::setScaleNumber(icon, s(kIconSide));
        const float iconWidth = icon->getContentSize().width * icon->getScaleX();
        // Both parts are placed by their centres. A text 40 wide has its centre at 20; with a gap
        // of 6 and an icon 32 wide, the icon's centre comes to 20 + 20 + 6 + 16 = 62.
        icon->setPosition(text->getPositionX() + textWidth / 2 + s(kIconGap) + iconWidth / 2, 0.f);
        if (frame == kExpFrame) icon->setColor(kExpTint);
        holder->addChild(icon);
        size.width += iconWidth;
    }
    holder->setContentSize(size);
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    holder->setPosition(_start);

    // The callback sits between growing and shrinking, so the next pop-up starts at the moment
    // this one is largest.
    auto* pop = engine::Sequence::create(engine::ScaleTo::create(kPopTime, kPopScale),
                                         engine::CallFunc::create(this, ENGINE_SEL_CALLFUNC(ResAction::SaleCallBack)),
                                         engine::ScaleTo::create(kPopTime, 1.0f), nullptr);
    auto* rise = engine::MoveTo::create(kRiseTime, _start + engine::Vec2(0.f, s(kRise)));
    // Rise and pop run side by side, and the rise of 2 s outlasts the pop of 0.7 s, so the rise
    // sets when ActionOver is called.
    holder->runAction(
        engine::Sequence::create(engine::Spawn::create(rise, pop, nullptr),
                                 engine::CallFunc::create(this, ENGINE_SEL_CALLFUNC(ResAction::ActionOver)), nullptr));
    // The parts carry the fade themselves, from 0.35 s to 0.65 s. A pop-up is thus invisible for
    // most of its rise, though its holder lives on.
    fadeAfterPop(text);
    if (icon != nullptr) fadeAfterPop(icon);

    _popups.pushBack(holder);
    scene->addChild(holder, kPopupZ);
}

void ResAction::SaleCallBack() {
    if (!_amounts.empty()) createResNode();
}

void ResAction::ActionOver() {
    // With seven entries the last starts at about 2.1 s. The first pop-up ends at 2 s, finds that
    // entry queued and does nothing; the second, at 2.35 s, ends the whole set.
    if (!_amounts.empty()) return;
    _rewards.clear();
    // Ending pop-ups stop their actions, whose calls hold this object: keep it for the walk.
    retain();
    // The walk uses a local list, so the member is already empty while the holders are being
    // removed.
    const engine::Vector<engine::Node*> popups = std::move(_popups);
    _popups.clear();
    for (engine::Node* holder : popups) {
        holder->removeAllChildren();
        holder->removeFromParent();
    }
    removeAllChildren();
    removeFromParent();
    // Balances the retain above, but later: the object outlasts the callback that is still running
    // on it.
    autorelease();
}
