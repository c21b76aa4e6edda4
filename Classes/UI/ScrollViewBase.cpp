// ScrollViewBase: the container, the offsets, the clipped visit and the press bookkeeping of the scroll views.
#include "UI/ScrollViewBase.h"

#include "UI/ScrollClip.h"
#include "UI/TouchListener.h"
#include "engine/events/EventListener.h"

// Keeps a clipped window over one container whose position is the scroll offset, and a record of
// the fingers on it. A subclass must see takeContainer succeed before it calls attachContainer,
// which uses the container untested. Afterwards placeContainer sets offsets and visitNode draws,
// while notePress turns the tracked touches into the start of a drag or a pinch.
ScrollViewBase::~ScrollViewBase() { TouchListener::drop(_touchListener); }

void ScrollViewBase::setViewSize(const engine::Size& size) {
    _viewSize = size;
    // Named on Node, so that a subclass's setContentSize, which may resize the container instead,
    // is not called.
    engine::Node::setContentSize(size);
}

const engine::Size& ScrollViewBase::getContentSize() const {
    return _container != nullptr ? _container->getContentSize() : engine::Size::ZERO;
}

engine::Vec2 ScrollViewBase::getContentOffset() const {
    return _container != nullptr ? _container->getPosition() : engine::Vec2::ZERO;
}

engine::Vec2 ScrollViewBase::minContainerOffset() const { return ScrollClip::minContainerOffset(_container, _viewSize); }

engine::Rect ScrollViewBase::getViewRect() const { return ScrollClip::viewRect(this, _viewSize); }

void ScrollViewBase::addChild(engine::Node* child, int localZOrder, int tag) {
    ScrollClip::addChild(this, _container, child, localZOrder, tag);
}

void ScrollViewBase::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    ScrollClip::addChild(this, _container, child, localZOrder, name);
}

void ScrollViewBase::visitNode(engine::Renderer& renderer) {
    ScrollClip::visitView(this, renderer, _clipToBounds, _viewSize);
}

bool ScrollViewBase::takeContainer(engine::Node* container) {
    if (!engine::Layer::init()) return false;
    _container = container != nullptr ? container : ScrollClip::makeContainer();
    return _container != nullptr;
}

void ScrollViewBase::attachContainer() {
    _bounce = true;
    _clipToBounds = true;
    _direction = kDirectionBoth;
    _container->setPosition(engine::Vec2::ZERO);
    _touchLength = 0.f;
    engine::Node::addChild(_container, _container->getLocalZOrder(), _container->getName());
}

bool ScrollViewBase::placeContainer(const engine::Vec2& offset) {
    if (_container == nullptr) return false;
    const engine::Vec2 lo = minContainerOffset();
    const engine::Vec2 hi = maxContainerOffset();
    // Bouncing lets the offset through unclamped, so the container can pass its edges until
    // something brings it back.
    _container->setPosition(_bounce ? offset : ScrollClip::clampOffset(offset, lo, hi));
    return true;
}

void ScrollViewBase::notePress() {
    if (_touches.size() == 1) {
        _touchPoint = convertToNodeSpace(_touches.at(0)->getLocation());
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = engine::Vec2::ZERO;
        _touchLength = 0.f;
        // _touchPoint is free to follow the finger later; _pressPoint keeps the start, so the
        // total travel can be measured from it.
        _pressPoint = _touchPoint;
    } else if (_touches.size() == 2) {
        _touchPoint = ScrollClip::midpointOfTwo(this, _touches);
        // The span is taken in the container's own space, unlike the midpoint, so it already
        // allows for the scale at the press.
        _touchLength = ScrollClip::distanceOfTwo(_container, _touches);
        _dragging = false;
    }
}
