// The headless view: show-all viewport, point conversions and the recorded scissor state.
#include "engine/scene/GLView.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {
// Fits the design area whole into the frame with one scale for both axes, and maps points between
// the two. The constructor and both size setters end in updateViewport(), whose scale and viewport
// the conversions read, so a size changed without it would leave them stale. The scissor calls
// clip nothing here: they store the state and pass it to the Director's renderer.
Size g_defaultFrame{1024.f, 768.f};
} // namespace

void GLView::setDefaultFrameSize(const Size& size) {
    if (size.width > 0 && size.height > 0) g_defaultFrame = size;
}

Size GLView::getDefaultFrameSize() { return g_defaultFrame; }

GLView::GLView(std::string name, const Size& frame) : _name(std::move(name)), _frameSize(frame), _designSize(frame) {
    updateViewport();
}

GLView* GLView::create(const std::string& name) {
    auto* view = new GLView(name, g_defaultFrame);
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor) {
    // A zero or negative zoom counts as 1. The rectangle's origin is not used.
    const float zoom = frameZoomFactor > 0.f ? frameZoomFactor : 1.f;
    auto* view = new GLView(name, Size(rect.size.width * zoom, rect.size.height * zoom));
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("GLView: frame size %gx%g refused", double(width), double(height));
        return;
    }
    _frameSize = Size(width, height);
    updateViewport();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("GLView: design size %gx%g refused", double(width), double(height));
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateViewport();
}

void GLView::updateViewport() {
    // Guards the divisions below; the earlier scale and viewport then stay.
    if (_designSize.width <= 0 || _designSize.height <= 0) return;
    // The smaller ratio lets both sides fit: frame 1024 x 768 with design 960 x 640 gives
    // min(1.067, 1.2) = 1.067.
    const float scale = std::min(_frameSize.width / _designSize.width, _frameSize.height / _designSize.height);
    _scaleX = _scaleY = scale;
    const float w = _designSize.width * scale;
    const float h = _designSize.height * scale;
    // Spare space is halved on each side: in that example the area is 682.67 high and starts at y
    // = 42.67.
    _viewport = Rect((_frameSize.width - w) / 2.f, (_frameSize.height - h) / 2.f, w, h);
}

Vec2 GLView::convertToGL(const Vec2& v) const {
    // The border comes off before scaling, then y flips: view point (512, 384) becomes (480, 320)
    // in the same example.
    return {(v.x - _viewport.origin.x) / _scaleX, _designSize.height - (v.y - _viewport.origin.y) / _scaleY};
}

Vec2 GLView::convertToUI(const Vec2& p) const {
    return {p.x * _scaleX + _viewport.origin.x, (_designSize.height - p.y) * _scaleY + _viewport.origin.y};
}

namespace {
// The log keeps views of these: a clipped view logs three changes a frame.
constexpr std::string_view kSetOp = "set";
constexpr std::string_view kEnableOp = "enable";
constexpr std::string_view kDisableOp = "disable";
} // namespace

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    assertMainThread("GLView::setScissorInPoints");
    _scissor = Rect(x, y, w, h);
    Director::getInstance()->getRenderer().recordScissor(kSetOp, _scissor);
}

void GLView::enableScissor(bool on) {
    assertMainThread("GLView::enableScissor");
    _scissorEnabled = on;
    // The entry carries the last rectangle set, so Node::visitClippedTo(), which enables first,
    // logs the old one before its own.
    Director::getInstance()->getRenderer().recordScissor(on ? kEnableOp : kDisableOp, _scissor);
}

} // namespace engine
