// BattleResultPanel: building the shared parts of the result panels.
#include "Scene/FightScene/BattleResultPanel.h"

#include <cmath>

#include "App/Bridges/AdvertManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/SceneFileFactory.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"

namespace BattleResultPanel {

// Sizes the panel to the window, which the other builders rely on, then adds both halves so that
// they meet on the centre line.
void createBg(engine::Node* panel, const std::string& picture) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    panel->setContentSize(screen);
    for (int half = 0; half < 2; ++half) {
        engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName(picture);
        // A missing frame is replaced by an empty sprite, so the named lower half still exists for
        // showBanner. The size tests below then avoid a division by zero.
        if (bg == nullptr) bg = engine::Sprite::create();
        const engine::Size size = bg->getContentSize();
        if (size.width > 0) bg->setScaleX(screen.width / size.width);
        if (size.height > 0) bg->setScaleY(s(228) / size.height);
        bg->setPosition(screen.width / 2, screen.height / 2);
        if (half == 0) {
            // Anchored at its bottom edge, this half grows upwards from the centre; the other is
            // anchored at its top and grows downwards.
            bg->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        } else {
            bg->setFlippedY(true);
            bg->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            bg->setName("background_defeat");
        }
        panel->addChild(bg);
    }
}

engine::Node* createBadge(engine::Node* panel) {
    const engine::Size screen = panel->getContentSize();
    engine::Node* badge = SceneFileFactory::createNode("res/all/ccbi/battle_result_badge.ccbi");
    if (badge == nullptr) return nullptr;
    badge->setScale(ScaleFactor::getInstance()->scale);
    badge->setPosition(screen.width / 2, screen.height / 2 + s(200));
    panel->addChild(badge);
    // The timeline is taken from the node's user object. If that is not an animation manager, the
    // badge is still returned, without its animation.
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(badge->getUserObject())) {
        timeline->runAnimationsForSequenceIdTweenDuration(0, 0);
    }
    return badge;
}

void labelBadge(engine::Node* badge, const std::string& key, const engine::Color3B& color) {
    if (badge == nullptr) return;
    const float global = ScaleFactor::getInstance()->scale;
    for (engine::Node* child : badge->getChildren()) {
        engine::Node* holder = child->getChildByTag(8888);
        if (holder == nullptr) continue;
        // The badge is already scaled by the global factor, so the font size is divided by it to
        // cancel out: at 1.5, size 20 is drawn as 30. A factor of 0 or less falls back to a plain
        // 30.
        LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                                   ResourceManager::getInstance()->getLocalizedStringWithKey(key),
                                                   global > 0 ? 30 / global : 30, color);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        holder->addChild(label);
    }
}

void showBanner(engine::Node* panel) {
    // The name set by createBg serves as the marker; a panel without it leaves the advert state
    // untouched.
    if (panel->getChildByName("background_defeat") == nullptr) return;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    AdvertManager::getInstance()->hideAds(AdvertBattleResult, false);
    // The y is s(48) below the upper half's top edge, cut to a whole number. If s leaves values
    // unchanged, a height of 641 gives 320.5 + 228 - 48 = 500.5, so 500.
    AdvertManager::getInstance()->setAdverPoint(AdvertBattleResult, 0,
                                                std::trunc(screen.height / 2 + s(228) - s(48)));
}

// Needs the panel's content size to be set already. Callers must accept null, in which case
// nothing was added.
ButtonNormal* createOkButton(engine::Node* panel) {
    const engine::Size screen = panel->getContentSize();
    ButtonNormal* ok = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScDataManager::getInstance()->getButtonSize_166X64(),
                                            engine::Color3B(90, 170, 197),
                                            ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_OK"), -1);
    if (ok == nullptr) return nullptr;
    ok->setPosition(screen.width / 2, screen.height / 2 - s(130));
    panel->addChild(ok, 10);
    return ok;
}

}  // namespace BattleResultPanel
