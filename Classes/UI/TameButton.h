// TameButton: the square pet card with picture, element icon, stars, number, quality badge, marks, and its grey and
// faded states.
#pragma once

#include <string>
#include <vector>

#include "UI/PetButton.h"

namespace engine {
class Label;
}

/** Non-zero: a card whose stars and element icon are made grey. */
using TamePet = int;
/** Kept for the callers; it changes nothing. */
using TameDirection = int;

/**
 * A PetButton of 104 x 104 (or any size for the fusion card). Every picture is grey-capable
 * and made on first use; later calls change, show or hide it. An unknown element falls back
 * as the element table says, a quality without a badge picture leaves the badge out, and a
 * star count beyond 7 draws seven. The card installs an empty click handler; owners set
 * their own listeners on the base. Main thread only.
 */
class TameButton : public PetButton {
  public:
    static constexpr int kPictureTag = 321;
    static constexpr int kStarTagBase = 100;
    static constexpr int kMaxStars = 7;

    /** The full card; null when it cannot be set up. */
    static TameButton* createTameButton(const std::string& picture, int element, TamePet variant);
    /** The plain card of the fusion screens, without element icon, number or selection frame. */
    static TameButton* createFousion(const engine::Size& size, const std::string& picture,
                                     const engine::Color3B& color);
    bool initWithTamebutton(const std::string& picture, int element, TamePet variant);
    bool initWithTamebutton(const engine::Size& size, const std::string& picture, const engine::Color3B& color);
    /**
     * Makes a full card (from createTameButton) what createTameButton(picture, element, variant)
     * would make, keeping the parts it can: a list refills its cards rather than building new ones.
     * Its actions, timers, listeners, press state, marks, numbers and foreign children go; its
     * place in its parent stays. False, and nothing changed, for a card of another kind.
     */
    bool reuseAs(const std::string& picture, int element, TamePet variant);

    // --- picture -------------------------------------------------------------------------
    /** A name shows the picture (made when missing); the empty name hides it. */
    void createContent(const std::string& frame);
    /** Replaces the picture's frame and puts it back in place (made when missing). */
    void updateContent(const std::string& frame);
    /** The picture centred; reductionPoint puts it back on the bottom. */
    void changePoint();
    void reductionPoint();

    // --- element icon ----------------------------------------------------------------------
    /** A new element icon (an unknown element shows fire). */
    void createUnder(int element);
    /** Changes the icon (made when missing); an unknown element hides it. */
    void updateUnder(int element);
    void setUnderDirction(TameDirection direction);

    // --- numbers and marks -----------------------------------------------------------------
    /** n > 0 in decimal, else no text; the label is made when missing. */
    void createNum(int n);
    /** q > 0: stores it and shows the badge and its number (none when the badge picture is missing); q <= 0 hides them
     *  and keeps the quality. */
    void setQualityNum(int q);
    void createStart(int n);
    /** Removes every star, then createStart. */
    void updateStart(int n);
    void createLoveSprite(bool show);
    void attackUp();
    void attackDown();
    void deleteUpOrDowm();
    bool isupordown() const;
    /** Nothing on a card without selection frame. */
    void selectedSperite(bool show);
    virtual int getQuality() const { return _quality; }
    virtual void setQuality(int quality) { _quality = quality; }

    // --- states ------------------------------------------------------------------------------
    void setgeayButton(bool grey);
    void setTranslucent(bool on);

    /** The first star's x before scaling for a count of 1 to 7; 0 otherwise. */
    static float firstStarX(int count);

    GreySprite* getPicture() const { return _picture; }
    GreySprite* getElementIcon() const { return _elementIcon; }
    GreySprite* getSelectionFrame() const { return _selectionFrame; }
    engine::Label* getNumberLabel() const { return _numberLabel; }
    const std::vector<GreySprite*>& getStars() const { return _stars; }
    GreySprite* getLoveMark() const { return _loveMark; }
    GreySprite* getArrow() const { return _arrow; }
    GreySprite* getQualityBadge() const { return _qualityBadge; }
    engine::Label* getQualityLabel() const { return _qualityLabel; }
    int getStarCount() const { return _starCount; }
    bool getIsGrey() const { return _isGrey; }
    bool getIsTranslucent() const { return _isTranslucent; }
    bool getIsVariant() const { return _isVariant; }

    ~TameButton() override = default;

  protected:
    TameButton() = default;

  private:
    void buttonTouch(engine::Ref* sender, TouchType type);
    void makeNumberLabel();
    void placeElement(int element);
    void placeArrow(const std::string& frame, float fromRight, float fromTop);
    void placePicture();
    /** Back to the button a new card starts as: every field, slot and look its set-up gives. */
    void resetButton();
    bool isOwnPart(const engine::Node* child) const;

    GreySprite* _selectionFrame = nullptr;
    GreySprite* _elementIcon = nullptr;
    GreySprite* _picture = nullptr;
    engine::Label* _numberLabel = nullptr;
    int _starCount = 0;
    bool _isTranslucent = false;
    std::vector<GreySprite*> _stars;
    GreySprite* _loveMark = nullptr;
    GreySprite* _arrow = nullptr;
    bool _isGrey = false;
    GreySprite* _qualityBadge = nullptr;
    engine::Label* _qualityLabel = nullptr;
    int _quality = 0;
    bool _isVariant = false;
    bool _isFullCard = false;
};
