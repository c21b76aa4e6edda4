// PetScrollView: the species page's vertical scroll view, which takes touches only while its content overflows.
#pragma once

#include "UI/ScrollViewPet.h"

class PetScrollView : public ScrollViewPet {
public:
    /** An autoreleased view over `container`; null when set-up fails. */
    static PetScrollView* create(const engine::Size& viewSize, engine::Node* container);

    void setScrolling(bool on) { _scrolling = on; }
    bool isScrolling() const { return _scrolling; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    PetScrollView() = default;

private:
    bool _scrolling = true;
};
