// LoadingSprite: the windmill and its endless turn.
#include "UI/LoadingSprite.h"

#include <new>

#include "Foundation/ScaleFactor.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"

namespace {
// Builds a layer holding one windmill sprite and keeps it turning: createLoading runs init, then
// initLoading, which fits and places the sprite and leaves the turn to playerAction.
constexpr const char* kWindmillFrame = "icon_loading_windmill.png";
constexpr float kTurn = 360.f;
} // namespace

LoadingSprite* LoadingSprite::createLoading(int size, const engine::Vec2& point) {
    auto* spinner = new (std::nothrow) LoadingSprite();
    if (spinner == nullptr) return nullptr;
    if (!spinner->init() || !spinner->initLoading(size, point)) {
        delete spinner;
        return nullptr;
    }
    spinner->autorelease();
    return spinner;
}

bool LoadingSprite::initLoading(int size, const engine::Vec2& point) {
    _point = point;
    _windmill = engine::Sprite::createWithSpriteFrameName(kWindmillFrame);
    // A missing frame still counts as success: the layer stays empty, playerAction does nothing
    // and getLoadingPoint falls back to the stored point.
    if (_windmill == nullptr) return true;
    ScaleFactor::setScaleNumber(_windmill, static_cast<float>(size));
    _windmill->setPosition(point);
    addChild(_windmill, kWindmillZ, kWindmillTag);
    playerAction();
    return true;
}

void LoadingSprite::playerAction() {
    if (_windmill == nullptr) return;
    // Clearing the old action first keeps repeated calls from piling up endless turns on the
    // sprite.
    _windmill->stopAllActions();
    _windmill->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, kTurn)));
}

engine::Vec2 LoadingSprite::getLoadingPoint() const { return _windmill != nullptr ? _windmill->getPosition() : _point; }
