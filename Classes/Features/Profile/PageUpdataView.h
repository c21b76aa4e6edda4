// PageUpdataView: a sideways pager over three recycled pages that wraps at both ends of its list.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine
class PageUpdataView;
class ZQPetBreedInfo;

class PageUpdataViewDelegate {
public:
    /**
     * `page` has just been moved to the far end; `forward` is a move to the next species.
     * `pager` is null for a jump, which has refilled the pages itself.
     */
    virtual void upDataViewCell(PageUpdataView* pager, engine::Node* page, bool forward) = 0;

protected:
    ~PageUpdataViewDelegate() = default;
};

/**
 * The middle of three pages is on screen; a slide moves the page that left the screen to the
 * other end and asks the delegate to refill it. Touches are taken only inside the 470-high band
 * centred on the screen. Main thread only.
 */
class PageUpdataView : public engine::Node {
public:
    static constexpr float kBandHeight = 470.f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kSnapSeconds = 0.15f;
    static constexpr float kJumpSettleSeconds = 0.1f;

    /** The pages go left to right; the int is unused. Null when set-up fails. */
    static PageUpdataView* createPage(const std::vector<engine::Node*>& pages, int unused);

    void setSlidingvalue(float threshold) { _threshold = threshold; }
    void setDelegate(PageUpdataViewDelegate* delegate) { _delegate = delegate; }
    /** Slides to the next species. */
    void addLvel();
    /** Slides to the previous species. */
    void recLvel();
    /** Slides one page and shows (previous, target, next) = `forms`; needs three records. */
    void upuadaIdx(const std::vector<ZQPetBreedInfo*>& forms, int unused, bool forward);
    /** Drops the touch listener and, when enabling, installs a fresh one. */
    void setTouchEnabledPageUpdata(bool enable, bool unused);

    engine::Node* getSlideLayer() const { return _layer; }
    const std::vector<engine::Node*>& getPages() const { return _pages; }
    bool isBusy() const { return _busy; }
    bool isFirstInteraction() const { return _first; }

    ~PageUpdataView() override;

protected:
    PageUpdataView() = default;
    bool initWithPage(const std::vector<engine::Node*>& pages);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    void showAll();
    void slide(bool forward);
    /** A slide or snap-back is over: touches come back. */
    void slideEnded();
    /** Sorts the pages, moves the far one to the other end and returns it. */
    engine::Node* recycle(bool forward);
    float baseX() const;

    std::vector<engine::Node*> _pages;
    engine::Node* _layer = nullptr;
    engine::Vec2 _touchStart;
    engine::Vec2 _layerAtTouch;
    bool _dragging = false;
    bool _busy = false;
    bool _moved = false;
    bool _first = true;
    PageUpdataViewDelegate* _delegate = nullptr;
    float _threshold = 0.f;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
