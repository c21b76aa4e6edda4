// FousionAction: building the light groups and switching them.
#include "Features/Fusion/FousionAction.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {

constexpr float kGroupSide = 140;
constexpr float kLightScale = 1.05f;
constexpr int kBlinkTag = 77;
struct LightSpec {
    const char* frame;
    float rotation;
};
// Each group adds its three entries in this order, so reordering either table moves qualities to
// other places. Quality 5 is entry 4: the second group (180) and its second light (-45), turned
// 135 degrees in all.
constexpr LightSpec kGroup[] = {
    {"pet_quality_light_2.png", -75}, {"pet_quality_light_1.png", -45}, {"pet_quality_light_2.png", -15}};
constexpr float kGroupRotations[] = {90, 180, 270, 0};
static_assert(std::size(kGroup) * std::size(kGroupRotations) == FousionAction::kLights);

}  // namespace

FousionAction* FousionAction::created(const engine::Color3B& color) {
    auto* node = new FousionAction();
    if (!node->initWithAction(color)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool FousionAction::initWithAction(const engine::Color3B& color) {
    if (!engine::Node::init()) return false;
    _color = color;
    setContentSize(engine::Director::getInstance()->getWinSize());
    for (const float rotation : kGroupRotations) createNode(rotation);
    return true;
}

void FousionAction::createNode(float rotation) {
    engine::Node* group = engine::Node::create();
    group->setContentSize(engine::Size(kGroupSide, kGroupSide));
    group->setRotation(rotation);
    addChild(group);
    for (const LightSpec& spec : kGroup) {
        engine::Sprite* light = engine::Sprite::createWithSpriteFrameName(spec.frame);
        if (light != nullptr) {
            // The anchor at the middle of the lower edge makes each light turn about its foot, so
            // the three fan out from one point of the group.
            light->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            light->setScale(kLightScale);
            light->setRotation(spec.rotation);
            light->setVisible(false);
            group->addChild(light);
        }
        // A null is stored too: getLight finds a light by position alone, and a skipped entry
        // would shift every later quality down by one.
        _lights.push_back(light);
    }
}

engine::Sprite* FousionAction::getLight(int quality) const {
    if (quality < 1 || quality > static_cast<int>(_lights.size())) return nullptr;
    return _lights[static_cast<size_t>(quality - 1)];
}

void FousionAction::stopAllAction() {
    for (engine::Sprite* light : _lights) {
        if (light == nullptr) continue;
        light->stopAllActions();
        // A fade may be cut off halfway; without full opacity the light could come back dim when
        // next shown.
        light->setOpacity(255);
        light->setVisible(false);
    }
}

void FousionAction::flashingByVector(const std::vector<int>& qualities) {
    stopAllAction();
    for (const int q : qualities) {
        engine::Sprite* light = getLight(q);
        // After stopAllAction no blink is left, so a tag found here comes from the same quality
        // earlier in the list; a repeated id gets one blink, not two.
        if (light == nullptr || light->getActionByTag(kBlinkTag) != nullptr) continue;
        light->setColor(_color);
        light->setVisible(true);
        auto* blink = engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(kBlinkSeconds), engine::FadeIn::create(kBlinkSeconds)));
        blink->setTag(kBlinkTag);
        light->runAction(blink);
    }
}

// Lights outside the list keep their state, blinking or not, and an empty list changes nothing;
// call stopAllAction first to show these alone.
void FousionAction::waitByVector(const std::vector<int>& qualities) {
    for (const int q : qualities) {
        engine::Sprite* light = getLight(q);
        if (light == nullptr) continue;
        light->stopAllActions();
        light->setOpacity(255);
        light->setColor(_color);
        light->setVisible(true);
    }
}
