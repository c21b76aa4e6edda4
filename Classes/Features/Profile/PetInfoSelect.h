// PetInfoSelect: the picker of the built-in default avatars.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

class SelectButton;

/**
 * One button per non-negative entry of GLOBAL_USER_DEFAULT_PHOTO, numbered from 0; a pick marks
 * the button, becomes the saved photo and closes the picker, which tells its window delegate.
 * Main thread only.
 */
class PetInfoSelect : public BaseWindow {
public:
    static constexpr const char* kName = "PetInfoSelect";
    static constexpr engine::Color3B kPickedColor{242, 146, 41};

    /** A new autoreleased picker; null when the default list is empty or the window cannot be set up. */
    static PetInfoSelect* createSelect();
    /** The number of built-in avatars: the non-negative entries of GLOBAL_USER_DEFAULT_PHOTO. */
    static int defaultCount();

    virtual int getSavePhoto() const { return _savePhoto; }
    virtual void setSavePhoto(int photo) { _savePhoto = photo; }

    /** A button was released: it becomes the pick and the picker closes. */
    void touchbutton(engine::Ref* sender);
    const std::vector<SelectButton*>& getButtons() const { return _buttons; }

protected:
    PetInfoSelect() = default;

private:
    static std::vector<int> readDefaults();
    bool initWithchange();
    bool initHeadData();
    void createcontent();
    void touchok();

    std::vector<SelectButton*> _buttons;  // children of the content
    std::vector<int> _defaults;
    int _savePhoto = 0;
};
