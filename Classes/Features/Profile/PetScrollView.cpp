// PetScrollView: the scrolling gate.
#include "Features/Profile/PetScrollView.h"

// Builds an autoreleased scroll view and drops a touch at its start while scrolling is switched
// off, so the base class does not see it.
PetScrollView* PetScrollView::create(const engine::Size& viewSize, engine::Node* container) {
    auto* view = new PetScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool PetScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    return _scrolling && ScrollViewPet::onTouchBegan(touch, event);
}
