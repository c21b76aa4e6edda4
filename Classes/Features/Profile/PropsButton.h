// PropsButton: the item button of a picture, a label and a count, as the completed-adventure window's research row needs it.
#pragma once

#include <string>

#include "UI/BaseButton.h"

/**
 * A button of the given size whose picture is its child with tag kPictureTag, centred; the
 * label and the count (shown above 0) sit below it. Only what the battle's windows and the
 * battle items chooser use of the inventory's item button is built: no item frame or grade
 * colour. Main thread only.
 */
class PropsButton : public BaseButton {
public:
    static constexpr int kPictureTag = 1;
    static constexpr int kLabelTag = 2;
    static constexpr int kCountTag = 3;
    static constexpr int kTickTag = 4;
    static constexpr engine::Color3B kPlainColor{195, 230, 226};

    /** An item button of that picture frame (an empty holder when the frame is missing); null on failure. */
    static PropsButton* createBuild(const std::string& image, const std::string& label, int count,
                                    const engine::Size& size);

    /** Shows another item on the button (a recycled list cell) in the plain colour. */
    void updateButton(const std::string& image, const std::string& label, int count);
    /** Shows or hides the chosen tick (made on first use). */
    void createImage(bool show);

    const std::string& getImage() const { return _image; }
    int getCount() const { return _count; }

protected:
    PropsButton() = default;
    bool initBuild(const std::string& image, const std::string& label, int count, const engine::Size& size);

private:
    void placeContent(const std::string& image, const std::string& label, int count);

    std::string _image;
    int _count = 0;
};
