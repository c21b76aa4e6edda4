// PropsButton: the small item button: a picture (sprite frame or scene file), a caption, the count, the new-item bubble and the tick.
#pragma once

#include <string>

#include "UI/BaseButton.h"

class GreySprite;
namespace engine {
class Sprite;
}

/**
 * The inventory's item button, also used with its own size by the battle windows' item slots.
 * Children by tag: kPictureTag the picture, kCaptionTag the caption, kCountTag the count text.
 * The picture text is a frame name containing ".png", "file,sequence" of a scene file, or a
 * scene file name; any other form (three or more comma parts) shows no picture and no count.
 * Main thread only.
 */
class PropsButton : public BaseButton {
public:
    static constexpr int kPictureTag = 1;
    static constexpr int kCaptionTag = 100;
    static constexpr int kCountTag = 101;
    static constexpr int kTickTag = 4;
    static constexpr engine::Color3B kPlainColor{195, 230, 226};
    static constexpr engine::Color3B kEmptyColor{183, 184, 174};

    /** The standard inventory button: 164 x (H - 206) / 4, grey when the count is 0; null on failure. */
    static PropsButton* createBuild(const std::string& picture, const std::string& caption, int count);
    /** A button of that size, in the plain colour whatever the count, its count at the lower right. */
    static PropsButton* createBuild(const std::string& picture, const std::string& caption, int count,
                                    const engine::Size& size);

    /** Shows another item on the button (a recycled list cell) in the plain colour. */
    void updateButton(const std::string& picture, const std::string& caption, int count);
    /** "x" and the count; shown from 1 up, a lower count leaves the visibility as it was. */
    void upuadanNum(int count);
    /** Shows or hides the selection tick (made on first use). */
    void createImage(bool show);
    /** Adds the new-item bubble. */
    void createNewAir();
    void setAirState(bool shown);
    bool airNodeVisble() const;

    const std::string& getImage() const { return _image; }
    bool isStandardLayout() const { return _standardLayout; }

protected:
    PropsButton() = default;
    ~PropsButton() override = default;
    bool initBuild(const std::string& picture, const std::string& caption, int count, const engine::Size& size,
                   bool standard);

private:
    void showBuild(const std::string& picture, const std::string& caption, int count);
    /** Adds the picture; false when the text has a form that shows nothing at all. */
    bool addPicture(const std::string& picture);

    GreySprite* _tick = nullptr;
    engine::Sprite* _air = nullptr;
    bool _standardLayout = true;
    std::string _image;
};
