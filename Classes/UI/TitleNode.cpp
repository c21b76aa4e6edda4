// TitleNode: window title bars.
#include "UI/TitleNode.h"

#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {
// Layout of the bar, in reference-screen units.
constexpr float kDefaultWidth = 434.f;
constexpr float kDefaultHeight = 54.f;
constexpr float kDefaultInset = 8.f;
// The starting size handed to getWidthFontSize, which picks the size for the width available.
constexpr int kCaptionFontSize = 24;
// Taken off the bar's width once, so a centred caption keeps half of it free on either side.
constexpr float kCaptionMargin = 16.f;
// Above the bar, which is added at the default z order.
constexpr int kCaptionZ = 2;
} // namespace

// These scaled defaults serve create() without arguments; the other create overwrites both with
// its own values, which it uses as given, without scaling.
TitleNode::TitleNode()
    : _titleSize(ScaleFactor::getIphoneIpadSize(kDefaultWidth, kDefaultHeight)),
      _materialInset(ScaleFactor::getIphoneIpadValue(kDefaultInset)) {}

TitleNode* TitleNode::create(const char* bgFrame, const char* material, const engine::Size& size,
                             const std::string& title, float materialInset) {
    auto* node = new (std::nothrow) TitleNode();
    if (node == nullptr) return nullptr;
    // A std::string must not be assigned a null pointer, so null keeps the member's default name.
    if (bgFrame != nullptr) node->_bgFrameName = bgFrame;
    if (material != nullptr) node->_materialName = material;
    node->_titleSize = size;
    node->_title = title;
    node->_materialInset = materialInset;
    // initTitle reads the members, so they all have to be set before this call.
    if (!node->init() || !node->initTitle()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

TitleNode* TitleNode::create() {
    auto* node = new (std::nothrow) TitleNode();
    if (node == nullptr) return nullptr;
    if (!node->init() || !node->initTitle()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A missing frame or caption does not count as failure: the method returns true either way, and
// the node keeps its content size.
bool TitleNode::initTitle() {
    // Lets a fade of the whole title reach the bar and the caption.
    setCascadeOpacityEnabled(true);
    setContentSize(_titleSize);

    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(_bgFrameName);
    if (frame == nullptr) {
        engine::log("TitleNode: no sprite frame \"%s\"; the bar is left out", _bgFrameName.c_str());
    } else {
        const engine::Size frameSize = frame->getOriginalSize();
        // Only the middle column stretches, so the rounded ends keep their shape.
        const engine::Rect insets((frameSize.width - 1) / 2, 0, 1, frameSize.height);
        _titleBg = engine::Scale9Sprite::createWithSpriteFrame(frame, insets);
        if (_titleBg != nullptr) {
            _titleBg->setPreferredSize(_titleSize);
            _titleBg->setPosition(engine::Vec2::ZERO);
            addChild(_titleBg);
            // Starts where the frame's left end stops and leaves the rounded ends out: a frame 41
            // wide on a 434 x 54 bar with inset 8 gives x 20, y 8, width 393 and height 46.
            const engine::Rect strip((frameSize.width - 1) / 2, _materialInset, _titleSize.width - frameSize.width,
                                     _titleSize.height - _materialInset);
            MaterialUtil::getInstance()->addMaterial(_titleBg, strip, _materialName.c_str());
        }
    }

    // At a scale of 1 the default bar leaves 434 - 16 = 418 for the caption.
    const float captionWidth = _titleSize.width - ScaleFactor::getIphoneIpadValue(kCaptionMargin);
    const int fontSize = UiUtil::getWidthFontSize(_title, kCaptionFontSize, captionWidth);
    _titleLabel = UiUtil::createWithBMFont(_title, static_cast<float>(fontSize), engine::Color3B::WHITE,
                                           engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    if (_titleLabel != nullptr) {
        _titleLabel->setPosition(engine::Vec2::ZERO);
        addChild(_titleLabel, kCaptionZ);
    }
    return true;
}

// The font size chosen in initTitle is kept for the new text; setTitleSize changes it.
void TitleNode::setTitle(const std::string& title) {
    _title = title;
    if (_titleLabel != nullptr) _titleLabel->setString(title);
}

// The label comes first, so text set on it directly through getTitleLabel is reported too.
std::string TitleNode::getTitle() const { return _titleLabel != nullptr ? _titleLabel->getString() : _title; }

void TitleNode::setTitleSize(float size) { ScaleFactor::setBMFontScaleNumber(_titleLabel, size); }
