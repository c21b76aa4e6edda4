// GreySprite: grey, silhouette and grey-to-colour drawing through programs and blend functions.
#include "UI/GreySprite.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {
constexpr const char* kGreyProgram = "myShader";
constexpr const char* kGreyToColourProgram = "graytocolor";
constexpr const char* kForegroundNote = "event_come_to_foreground";
// Frames per 0.1 step of the grey-to-colour animation.
constexpr int kTicksPerStep = 6;

// Only a grey sprite on the scene has work each frame, so only then is its update scheduled.
// Most are not grey (a battle's buttons and the town below it hold dozens), and each update
// on the list costs the scheduler's pass a read of its entry and of its node every frame.
void followGrey(GreySprite* sprite, bool gray) {
    if (gray && sprite->isRunning()) {
        sprite->scheduleUpdate();
    } else {
        sprite->unscheduleUpdate();
    }
}
} // namespace

GreySprite* GreySprite::finish(GreySprite* sprite, bool ok, bool gray) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->_gray = gray;
    sprite->autorelease();
    return sprite;
}

GreySprite* GreySprite::createWithTexture(engine::Texture2D* texture, bool gray) {
    if (texture == nullptr) return nullptr;
    const engine::Size size = texture->getContentSize();
    return createWithTexture(texture, engine::Rect(0, 0, size.width, size.height), false, gray);
}

GreySprite* GreySprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                                          bool gray) {
    if (texture == nullptr) return nullptr;
    auto* sprite = new (std::nothrow) GreySprite();
    if (sprite == nullptr) return nullptr;
    return finish(sprite, sprite->initWithTexture(texture, rect, rotated), gray);
}

GreySprite* GreySprite::create(const std::string& file, bool gray) {
    return createWithTexture(engine::Director::getInstance()->getTextureCache()->addImage(file), gray);
}

GreySprite* GreySprite::create(const std::string& file, const engine::Rect& rect, bool gray) {
    return createWithTexture(engine::Director::getInstance()->getTextureCache()->addImage(file), rect, false, gray);
}

GreySprite* GreySprite::createWithSpriteFrame(engine::SpriteFrame* frame, bool gray) {
    if (frame == nullptr) return nullptr;
    auto* sprite = new (std::nothrow) GreySprite();
    if (sprite == nullptr) return nullptr;
    return finish(sprite, sprite->initWithSpriteFrame(frame), gray);
}

GreySprite* GreySprite::createWithSpriteFrameName(const std::string& name, bool gray) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) {
        engine::log("GreySprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, gray);
}

GreySprite::~GreySprite() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeObserver(this, kForegroundNote);
    unscheduleAllCallbacks();
}

void GreySprite::useProgram(const char* name) {
    engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram(name);
    if (program == nullptr) {
        engine::log("GreySprite: no shader program \"%s\"", name);
        return;
    }
    setGLProgram(program);
}

void GreySprite::setGray(bool gray) {
    _gray = gray;
    useProgram(gray ? kGreyProgram : engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    followGrey(this, _gray);
}

void GreySprite::setBlack(bool black) {
    _black = black;
    if (black) {
        setBlendFunc(engine::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
        setOpacity(128);
    } else {
        setBlendFunc(engine::BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
        setOpacity(255);
    }
}

void GreySprite::setAnimation(bool animate) {
    _isAnimating = animate;
    if (!animate) return;
    _gray = false;
    followGrey(this, _gray);
    useProgram(kGreyToColourProgram);
    schedule(ENGINE_SEL_SCHEDULE(GreySprite::upuadaColor));
}

void GreySprite::upuadaColor(float /*dt*/) {
    if (++_animTicks >= kTicksPerStep) {
        _animTime -= 0.1f;
        _animTicks = 0;
    }
    if (!_isAnimating) return;
    if (_animTime < 0.f) {
        useProgram(engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        unschedule(ENGINE_SEL_SCHEDULE(GreySprite::upuadaColor));
        _isAnimating = false;
    } else if (auto* state = getGLProgramState()) {
        state->setUniformFloat("uTime", _animTime);
    }
}

void GreySprite::listenBackToForeground(engine::Ref* /*sender*/) { setGray(_gray); }

void GreySprite::onEnter() {
    engine::Sprite::onEnter();
    setGray(_gray);
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(GreySprite::listenBackToForeground), kForegroundNote, nullptr);
}

void GreySprite::update(float /*dt*/) {
    if (!_gray) return;
    if (auto* state = getGLProgramState()) {
        state->setUniformFloat("u_alpha", static_cast<float>(getDisplayedOpacity()) / 255.0f);
    }
}
