// PetButton and EquipButton: the square slot on the item background, and the skill or reward slot with grade colour,
// locks, selection frame and caption.
#pragma once

#include <string>

#include "UI/BaseButton.h"

class GreySprite;
class LabelEx;
namespace engine {
class Sprite;
}

/**
 * The base of the pet, skill and equipment slots: the back frame stretched to the slot and
 * an inner content panel. A frame missing from the cache leaves that part out. Touches are
 * the base's. Main thread only.
 */
class PetButton : public BaseButton {
  public:
    static constexpr const char* kBackFrame = "item_background02_back.png";
    static constexpr const char* kContentFrame = "item_background02_content.png";

    /** The back frame at `size`, tinted unless the colour is black, press scaling on; then the panel. */
    bool initWithbutton(const engine::Size& size, const engine::Color3B& color);
    /** The content panel of `frame`, contentSize x contentSize scaled, a little right of and above the centre. */
    void setContent(const std::string& frame);

    engine::Sprite* getContentPanel() const { return _contentPanel; }
    int getContentSizeSide() const { return _contentSize; }

    ~PetButton() override = default;

  protected:
    PetButton() = default;

    engine::Sprite* _contentPanel = nullptr;
    int _contentSize = 172;
};

/** The lock states of a skill or reward slot (what a state shows is EquipButton's table). */
using EquipDeblock = int;
/** The grade of a skill slot; 0 to 4 have a colour. */
using SkillGrade = int;

/**
 * An 80 x 80 slot whose look follows its lock state and grade. The selection frame, the
 * locks and the caption are made on first use and later only shown, hidden or changed. The
 * grey tint of the locked states goes through the base's colour, so the grade colour stays
 * remembered as the button's own. Main thread only.
 */
class EquipButton : public PetButton {
  public:
    static constexpr int kCentreLockTag = 11;
    static constexpr const char* kLockFrame = "icon_skill_locked.png";
    static constexpr const char* kSelectedFrame = "icon_skill_selected.png";

    /** Null when the slot cannot be set up. */
    static EquipButton* createEquipButton(const std::string& picture, EquipDeblock state, SkillGrade grade);
    bool initwithEquip(const std::string& picture, EquipDeblock state, SkillGrade grade);

    /** Replaces the picture's frame, or makes the picture (grey when asked) at 48 x 48 in the centre. */
    void createContentsSprite(const std::string& frame, bool grey);
    /** The picture in colour; the state becomes 3 (the tint is left as it is). */
    void createContent(const std::string& frame);
    /** The picture removed; the state becomes 1 (the remembered mastery stays). */
    void removeContent();
    /** The mastery the button shows, or showed last. */
    int getPmid() const { return _pmid; }
    void setPmid(int pmid) { _pmid = pmid; }
    /** The small grey lock at the bottom left. */
    void createLock();
    /** The grey lock in the centre, tag kCentreLockTag. */
    void createAmongLock();
    /** Removes the centre lock; nothing without one. */
    void removeLock();
    /** Shows or hides the selection frame, made on first use. */
    void underSperite(bool show);
    /** Stores the state, applies the grade colour (none outside 0 to 4); state 1 greys, state 6 selects. */
    void updateButton(EquipDeblock state, SkillGrade grade);
    /** The caption: "X" + text when `withX`, else the text; one label, made on first use. */
    void setTextNum(const std::string& text, bool withX);

    /** The colour of a grade; false (and black) for a grade without one. */
    static bool gradeColor(SkillGrade grade, engine::Color3B& out);

    EquipDeblock getLockState() const { return _lockState; }
    GreySprite* getPicture() const { return _picture; }
    GreySprite* getSelectionFrame() const { return _selectionFrame; }
    GreySprite* getSmallLock() const { return _smallLock; }
    LabelEx* getCaption() const { return _caption; }

    ~EquipButton() override = default;

  protected:
    EquipButton() = default;

  private:
    GreySprite* _picture = nullptr;
    EquipDeblock _lockState = 0;
    GreySprite* _selectionFrame = nullptr;
    GreySprite* _smallLock = nullptr;
    LabelEx* _caption = nullptr;
    int _pmid = 0;
};
