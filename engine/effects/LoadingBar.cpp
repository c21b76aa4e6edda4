// LoadingBar: texture loading from files or frames, nine-slice sizing and the clamped percent.
#include "engine/effects/LoadingBar.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Holds the state of a progress bar: a texture from an image file or a sprite frame, its size, and
// a percentage. Loading looks the texture up by type, swaps the retained references through one
// helper and, unless nine-slicing is on, resizes the node.
LoadingBar::LoadingBar() { _anchorPoint = Vec2(0.5f, 0.5f); }

LoadingBar::~LoadingBar() { hold(nullptr, nullptr); }

LoadingBar* LoadingBar::create() {
    assertMainThread("LoadingBar::create");
    auto* bar = new LoadingBar();
    bar->init();
    bar->autorelease();
    return bar;
}

// A texture that cannot be loaded still gives a bar, with the percentage set.
LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(textureName, type);
    bar->setPercent(percent);
    return bar;
}

// New references are taken before old ones are dropped, so loading the texture already held cannot
// free it in between.
void LoadingBar::hold(Texture2D* texture, SpriteFrame* frame) {
    if (texture) texture->retain();
    if (frame) frame->retain();
    if (_texture) _texture->release();
    if (_frame) _frame->release();
    _texture = texture;
    _frame = frame;
}

bool LoadingBar::loadTexture(const std::string& textureName, TextureResType type) {
    // Recorded before the lookup, so the getters report the last request even when it fails.
    _textureName = textureName;
    _type = type;
    Texture2D* texture = nullptr;
    SpriteFrame* frame = nullptr;
    Size size;
    if (type == TextureResType::PLIST) {
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(textureName);
        if (frame) {
            texture = frame->getTexture();
            size = frame->getOriginalSize();
        }
    } else if (!textureName.empty()) {
        texture = Director::getInstance()->getTextureCache()->addImage(textureName);
        if (texture) size = texture->getContentSize();
    }
    // Also catches a frame that was found but has no texture; the frame is then not held either.
    if (!texture) {
        log("LoadingBar: texture \"%s\" not found", textureName.c_str());
        hold(nullptr, nullptr);
        _textureSize = Size::ZERO;
        return false;
    }
    hold(texture, frame);
    _textureSize = size;
    if (!_scale9) setContentSize(size);
    return true;
}

void LoadingBar::setScale9Enabled(bool on) {
    _scale9 = on;
    // Restores the texture's own size, discarding any size set for nine-slicing.
    if (!on && _texture) setContentSize(_textureSize);
}

void LoadingBar::setPercent(float percent) {
    // NaN is tested first because std::clamp would pass it through; 130 becomes 100 and -5 becomes
    // 0.
    _percent = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

} // namespace engine
