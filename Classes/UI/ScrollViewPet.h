// ScrollViewPet: the kit's clipped one-finger scroll panel with its drag threshold and per-frame settling.
#pragma once

#include <string>

#include "UI/ScrollViewBase.h"

class ScrollViewPet;

/** Told of scrolling; both operations do nothing by default. Never owned by the view. */
class ScrollViewPetDelegate {
public:
    virtual ~ScrollViewPetDelegate() = default;
    /** After every change of the content offset (every frame of an animated one). */
    virtual void scrollViewDidScroll(ScrollViewPet* view) { (void)view; }
    /** Never called by this view, which does not zoom. */
    virtual void scrollViewDidZoom(ScrollViewPet* view) { (void)view; }
};

/**
 * A clipped view of `viewSize` through which its container (a child of the view, whose position
 * is the content offset) is dragged with one finger. The view's own node size is the view size,
 * so its bounding box is the visible rectangle; ScrollViewPet::setContentSize / getContentSize
 * speak of the container (through a plain Node pointer they read the view size).
 *
 * The content follows the finger only once it is more than 20·s from where it was pressed
 * (`movedBeyond` remembers that for the rest of the touch). A horizontal or vertical view settles
 * every frame while on stage: a decaying glide, or a spring-back by a twelfth of the remaining
 * distance when pulled past an edge. A both-ways view never settles. Main thread only.
 */
class ScrollViewPet : public ScrollViewBase {
public:
    /** An autoreleased view over `container` (null: a new layer); null when set-up fails. */
    static ScrollViewPet* create(const engine::Size& viewSize, engine::Node* container = nullptr);
    /** A 200 × 200 view over a new layer. */
    static ScrollViewPet* create();

    bool init() override;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr);

    /** Does nothing: the kit's panel has no zoom. */
    void updateTweenAction(float value, const std::string& key) override;

    /** The container's size (nothing without a container). */
    void setContentSize(const engine::Size& size) override;

    /**
     * Animated: setContentOffsetInDuration(offset, 0.15). Otherwise the offset is clamped to
     * [minContainerOffset, maxContainerOffset] unless bouncing, set at once and reported.
     */
    void setContentOffset(const engine::Vec2& offset, bool animated = false);
    /** A move-to of the container, reported every frame (until a drag starts) and once at its end. */
    void setContentOffsetInDuration(const engine::Vec2& offset, float duration);

    void setDelegate(ScrollViewPetDelegate* delegate) { _delegate = delegate; }
    ScrollViewPetDelegate* getDelegate() const { return _delegate; }

    /**
     * Removes the current listener, ends any drag, forgets the touches and stores `enabled`;
     * enabling registers a new one-by-one listener that swallows when asked to.
     */
    void setTouchEnabled(bool enabled, bool swallow = false);
    /** Off: the listener stays but every press is declined and moves are ignored. */
    void setMEnabled(bool enabled) { _enabled = enabled; }
    bool getMEnabled() const { return _enabled; }
    /** Off: no dragging and no settling. */
    void setIsMove(bool isMove) { _isMove = isMove; }
    bool getIsMove() const { return _isMove; }
    /** Puts the content at its start and holds it there (no glide) until the next release. */
    void stopScroll();
    /** Holds the content as stopScroll does, with its top edge at the view's top whatever the direction. */
    void scrollToTop();

    /** The finger went farther than 20·s from the press during the current touch. */
    bool getMovedBeyond() const { return _movedBeyond; }
    float getVelocity() const { return _velocity; }
    int getSettleState() const { return _settleState; }

    void onEnter() override;
    void onExit() override;
    /** The per-frame settling step. */
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /** Forgets the touches and the first-move mark; dragging keeps its value until a release. */
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    ScrollViewPet() = default;

    bool isHorizontal() const { return _direction == kDirectionHorizontal; }
    bool isVertical() const { return _direction == kDirectionVertical; }

private:
    void settle();
    void stopAnimatedScroll();
    void finishAnimatedScroll();
    void reportScroll();

    ScrollViewPetDelegate* _delegate = nullptr;
    bool _enabled = true;
    int _settleState = 0;
    bool _isMove = true;
    float _velocity = 0.f;
    float _lastAxisPosition = 0.f;
    bool _movedBeyond = false;
    bool _animating = false;
};
