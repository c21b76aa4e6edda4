// PageUpdataView: sliding, recycling and the touch band.
#include "Features/Profile/PageUpdataView.h"

#include <algorithm>

#include "Features/Profile/PetInfoWindowObject.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/TouchListener.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace {

// Moves a layer holding three pages sideways by one screen width at a time. A drag past the
// threshold, addLvel and recLvel all end in slide, which starts the move, puts the page left
// behind at the other end and has the delegate refill it; upuadaIdx moves the same way but fills
// the pages itself. While the layer moves by itself _busy is set and the touch listener is
// dropped, and the closing action restores both. The layer is not moved back after a slide: its
// position shifts by one width and the recycled page follows.
float winW() { return engine::Director::getInstance()->getWinSize().width; }

void refill(engine::Node* page, ZQPetBreedInfo* form) {
    if (auto* object = dynamic_cast<PetInfoWindowObject*>(page)) object->setinfocell(form, 0);
}

}  // namespace

PageUpdataView* PageUpdataView::createPage(const std::vector<engine::Node*>& pages, int /*unused*/) {
    auto* pager = new PageUpdataView();
    if (!pager->initWithPage(pages)) {
        pager->release();
        return nullptr;
    }
    pager->autorelease();
    return pager;
}

PageUpdataView::~PageUpdataView() {
    TouchListener::drop(_listener);
}

bool PageUpdataView::initWithPage(const std::vector<engine::Node*>& pages) {
    if (!init() || pages.size() != 3) return false;
    for (engine::Node* page : pages) {
        if (page == nullptr) return false;
    }
    _layer = engine::Node::create();
    _layer->setContentSize(engine::Size(winW(), s(kBandHeight)));
    addChild(_layer);
    // The layer starts one screen to the left, so the page at x = one width is in view. Page
    // positions are not set here: the caller must have placed them at 0, 1 and 2 widths.
    _layer->setPosition(engine::Vec2(-winW(), 0));
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setTag(static_cast<int>(i));
        _layer->addChild(pages[i]);
    }
    _pages = pages;
    _layerAtTouch = _layer->getPosition();
    setTouchEnabledPageUpdata(true, false);
    return true;
}

void PageUpdataView::setTouchEnabledPageUpdata(bool enable, bool /*unused*/) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Dropped even when enabling, so repeated calls leave one listener, not two.
    TouchListener::drop(_listener);
    if (!enable || _layer == nullptr) return;
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(_listener, _layer);
}

void PageUpdataView::showAll() {
    if (!_first) return;
    _first = false;
    for (engine::Node* page : _pages) page->setVisible(true);
}

bool PageUpdataView::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (_busy || _dragging) return false;
    const float winH = engine::Director::getInstance()->getWinSize().height;
    // On a screen 960 high with a band of 470 the margin is 245, so only touches between 245 and
    // 715 are taken.
    const float margin = (winH - s(kBandHeight)) / 2;
    const float y = touch->getLocation().y;
    if (!(y > margin && y < winH - margin)) return false;
    showAll();
    _layerAtTouch = _layer->getPosition();
    _touchStart = touch->getLocation();
    _dragging = true;
    return true;
}

void PageUpdataView::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    _moved = true;
    if (!_dragging) return;
    _layer->setPosition(engine::Vec2(_layerAtTouch.x + (touch->getLocation().x - _touchStart.x), _layerAtTouch.y));
}

void PageUpdataView::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const float d = _touchStart.x - touch->getLocation().x;
    if (_dragging) {
        // d is positive for a finger moving left, which brings the next page. With a threshold of
        // 100, a drag from 500 to 350 slides on, and one from 500 to 450 snaps back.
        if (d > _threshold) {
            addLvel();
        } else if (d < -_threshold) {
            recLvel();
        } else {
            setTouchEnabledPageUpdata(false, false);
            _busy = true;
            _layer->runAction(engine::Sequence::create(engine::MoveTo::create(kSnapSeconds, _layerAtTouch),
                                                       engine::CallFunc::create([this] { slideEnded(); }),
                                                       nullptr));
        }
    }
    // The next drag starts from where this one left the layer, also mid-slide.
    _layerAtTouch = _layer->getPosition();
    _dragging = false;
    // Cleared only now, because a slide started above reads it through baseX.
    _moved = false;
}

// After a drag the layer is already off its place, so the target counts from where the touch found
// it. With a width of 640, a layer dragged from -640 to -790 slides on to -1280, not to -1430.
float PageUpdataView::baseX() const { return _moved ? _layerAtTouch.x : _layer->getPositionX(); }

// Forward sorts left to right, backward right to left, so the page to move comes first. Going
// forward, pages at 0, 640 and 1280 end up at 1920, 640 and 1280 in _pages, which is why its order
// must not be read as left to right.
engine::Node* PageUpdataView::recycle(bool forward) {
    std::sort(_pages.begin(), _pages.end(), [forward](engine::Node* a, engine::Node* b) {
        return forward ? a->getPositionX() < b->getPositionX() : a->getPositionX() > b->getPositionX();
    });
    engine::Node* far = _pages.front();
    far->setPosition(engine::Vec2(_pages.back()->getPositionX() + (forward ? winW() : -winW()), 0));
    return far;
}

void PageUpdataView::slideEnded() {
    _busy = false;
    // A slide started by a direct call during a drag has dropped the listener, so the end of that
    // touch cannot be relied on to clear this.
    _dragging = false;
    setTouchEnabledPageUpdata(true, false);
}

void PageUpdataView::addLvel() { slide(true); }

void PageUpdataView::recLvel() { slide(false); }

void PageUpdataView::slide(bool forward) {
    showAll();
    if (_busy) return;
    const float target = baseX() + (forward ? -winW() : winW());
    _busy = true;
    setTouchEnabledPageUpdata(false, false);
    _layer->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(target, 0)),
                                               engine::CallFunc::create([this] { slideEnded(); }),
                                               nullptr));
    // The far page is already off screen and the slide carries it further away, so it can be moved
    // and refilled while the slide still runs.
    engine::Node* far = recycle(forward);
    if (_delegate != nullptr) _delegate->upDataViewCell(this, far, forward);
}

void PageUpdataView::upuadaIdx(const std::vector<ZQPetBreedInfo*>& forms, int /*unused*/, bool forward) {
    showAll();
    if (_busy || forms.size() != 3 || std::count(forms.begin(), forms.end(), nullptr) != 0) return;
    const float target = baseX() + (forward ? -winW() : winW());
    _busy = true;
    setTouchEnabledPageUpdata(false, false);
    // Sorted in the slide's direction: [far page, near page, incoming page].
    std::vector<engine::Node*> sorted = _pages;
    std::sort(sorted.begin(), sorted.end(), [forward](engine::Node* a, engine::Node* b) {
        return forward ? a->getPositionX() < b->getPositionX() : a->getPositionX() > b->getPositionX();
    });
    refill(sorted.back(), forms[1]);
    // Held by the action: the window may swap its list before the slide ends.
    const engine::Vector<ZQPetBreedInfo*> later{forward ? forms[0] : forms[2], forward ? forms[2] : forms[0]};
    _layer->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(target, 0)),
                                               engine::DelayTime::create(kJumpSettleSeconds),
                                               engine::CallFunc::create([this, sorted, later] {
                                                   _busy = false;
                                                   _dragging = false;
                                                   setTouchEnabledPageUpdata(true, false);
                                                   // This page was in view when the slide began, so its
                                                   // refill waits until now. Going forward it ends up
                                                   // behind and takes forms[0], while the recycled page
                                                   // lies ahead and takes forms[2]; going back, the two
                                                   // records swap.
                                                   refill(sorted[1], later.at(0));
                                                   refill(sorted[0], later.at(1));
                                               }),
                                               nullptr));
    engine::Node* far = recycle(forward);
    if (_delegate != nullptr) _delegate->upDataViewCell(nullptr, far, forward);
}
