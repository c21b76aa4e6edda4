// ColorButtonSmall: the academy's small research card: title, middle picture or animation, count, red point, countdown
// bar and the turning glow.
#pragma once

#include <string>

#include "UI/BaseColorBG.h"

namespace engine {
class Sprite;
}

/**
 * A small BaseColorBG. Its parts are found again by the names below, so a part made once is
 * later only changed, hidden or (the picture and the red point) replaced. A picture frame or
 * scene file that cannot be had leaves the middle empty. No touch behaviour of its own: the
 * owner sets the base's listeners. Main thread only.
 */
class ColorButtonSmall : public BaseColorBG {
  public:
    static constexpr const char* kGlowName = "downSp";
    static constexpr const char* kImageName = "image";
    static constexpr const char* kCountName = "leftNumber";
    static constexpr const char* kRedPointName = "redPtName";
    static constexpr const char* kTimeBarName = "timeBar";

    /** Null when the card cannot be set up. */
    static ColorButtonSmall* create(const std::string& title, const std::string& image, int count,
                                    const engine::Color3B& color);

    /** The glow on the first call; then title, middle picture and count. Returns true. */
    bool InitMySelf(const std::string& title, const std::string& image, int count);
    /** "X <count>" for a count of 0 or more; a negative count adds nothing. */
    void InitLeftNumber(int count);
    /** The count label's text ("" for a negative count); nothing without the label. */
    void setLeftNum(int count);
    void setTitle(const std::string& title);
    /**
     * A picture name (holding ".png" or ".PNG") shows that frame at 64 x 64; "file,timeline"
     * plays that timeline of the scene file; any other name is a scene file shown smaller and
     * lower. False only for a name with a comma that does not split into exactly two parts.
     */
    bool InitMiddleImage(const std::string& name);
    /** Replaces the middle picture. */
    void setImage(const std::string& name);
    /** Shows the red point (making a new one when there is none), or removes it. */
    void setRightUpRedPoint(bool on);
    /** Shows and updates the countdown bar (made on the first show), or hides it. */
    void setTimeProgress(int current, int total, bool show);
    /** The glow is shown exactly for the gem-tree research id. */
    void setGlowBackSpriteVisible(int id);
    /** For the gem-tree research id restarts the glow's turn; then setGlowBackSpriteVisible. */
    void runActionGlowBackSprite(int id);
    /** Title, picture, colour and red point, in that order. */
    void updateColorButton(const std::string& title, const std::string& image, const engine::Color3B& color,
                           bool redPoint);

    int getGlowIndex() const { return _glowIndex; }
    engine::Sprite* getGlowSprite() const { return _glow; }

    ~ColorButtonSmall() override = default;

  protected:
    ColorButtonSmall() = default;

  private:
    void turnGlow();

    int _glowIndex = 0;
    engine::Sprite* _glow = nullptr;
};
