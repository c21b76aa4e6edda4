// PetControlSlider: a progress bar with an optional draggable thumb and a lower limit, telling a delegate of each move.
#pragma once

#include "UI/ProgressSprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}
class PetControlSlider;

/** Hears every move of the thumb. */
class PetControlSliderDelege {
public:
    virtual ~PetControlSliderDelege() = default;
    virtual void sliderUpuata(PetControlSlider* /*slider*/) {}
};

/**
 * Without a thumb a plain bar the program sets. With one, dragging moves the thumb between its
 * lowest x and the bar width + 2 and sets the fill to the share; it never goes below
 * minPercentage. setSilder does not tell the delegate. Main thread only.
 */
class PetControlSlider : public ProgressSprite {
public:
    static constexpr const char* kThumbFrame = "button_style_revtrape_small.png";

    static PetControlSlider* create(const engine::Size& size, bool withThumb);
    static PetControlSlider* create(const engine::Size& size, ProgressOriginType origin, const engine::Color3B& color,
                                    bool flag);
    bool initWithSlider(const engine::Size& size, ProgressOriginType origin, const engine::Color3B& color, bool flag,
                        bool withThumb);
    /** The fill (capped at 1) and, with a thumb, its place. */
    void setSilder(float share);

    engine::Sprite* getThumb() const { return thumb; }
    float getLowestX() const { return lowestX; }

    float minPercentage = 0;
    PetControlSliderDelege* delegate = nullptr;

    ~PetControlSlider() override;

protected:
    PetControlSlider() = default;

private:
    void createSilder();

    engine::Sprite* thumb = nullptr;
    engine::EventListenerTouchOneByOne* thumbListener = nullptr;
    float touchStartX = 0;
    float thumbStartX = 0;
    float lowestX = 0;
};
