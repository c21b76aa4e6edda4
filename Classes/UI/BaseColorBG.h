// BaseColorBG: the tinted card background of the card buttons in three sizes, with its title and content offset.
#pragma once

#include <string>

#include "UI/BaseButton.h"

/**
 * A BaseButton whose body is one card frame stretched to the size of its kind and tinted.
 * Derived cards lay their content over it and find the title again by its name. An unknown
 * kind gives a card without body and of size zero, never a failure. Main thread only.
 */
class BaseColorBG : public BaseButton {
  public:
    enum BGTYPE : int {
        BG_SMALL = 0,   // "itembutton_small.png", 164 x 144 scaled; a release that drifted is no click
        BG_MEDIUM = 1,  // "itembutton_medium.png", 297 x 197 scaled
        BG_BIG = 2,     // "itembutton_big.png", 220 x 302 scaled
    };

    static constexpr const char* kTitleName = "titleName";
    static constexpr int kTitleZOrder = 100;

    /** A card, autoreleased; null only when the node cannot be set up. */
    static BaseColorBG* create(BGTYPE type, const engine::Color3B& color);

    /** Builds the body and the content offset; returns true. */
    bool Init(BGTYPE type, const engine::Color3B& color);
    /** Adds the title label named kTitleName; returns true. */
    bool InitTitle(const std::string& title);

    virtual engine::Vec2 getSkewingPoint() const { return _skewingPoint; }
    virtual void setSkewingPoint(const engine::Vec2& point) { _skewingPoint = point; }

    /** The frame and unscaled size of a kind; an empty name and zero for an unknown kind. */
    static const char* frameOf(int type);
    static engine::Size sizeOf(int type);

    ~BaseColorBG() override = default;

  protected:
    BaseColorBG() = default;

  private:
    engine::Vec2 _skewingPoint;
};
