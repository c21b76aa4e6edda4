// ScrollViewPet: the kit's scroll view; for now the engine's scroll view under the kit's name.
#pragma once

#include "engine/ui/ScrollView.h"

/**
 * The kit's own scroll view. Until its behaviour of its own is built it is the engine's
 * scroll view unchanged, so buttons can already find it among their ancestors and clip
 * against it. Main thread only.
 */
class ScrollViewPet : public engine::ScrollView {
public:
    /** An autoreleased view of `viewSize` over `container` (null: an empty node); null on failure. */
    static ScrollViewPet* create(const engine::Size& viewSize, engine::Node* container = nullptr) {
        auto* view = new ScrollViewPet();
        if (view->initWithViewSize(viewSize, container)) {
            view->autorelease();
            return view;
        }
        view->release();
        return nullptr;
    }

protected:
    ScrollViewPet() = default;
};
