// ChooseHeroButton: the tutorial's role or pet card that lights up and cheers when chosen.
#pragma once

#include <string>

#include "UI/BaseButton.h"

class GreySprite;
class ZQPeopleInfo;
class ZQPetInfo;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

/**
 * A card for a person row or a pet species row: a coloured panel with the character's idle
 * animation over a background picture. Selecting colours the panel, shows the check mark and
 * plays the cheer, after which the idle animation comes back. A pet's picture starts grey and
 * turns coloured on its first selection only. The card holds a reference to its row from its
 * creation to its destruction, so the setters may replace it. Missing scene files and frames
 * leave those parts out. Touches, sound and the click report are the button base's; there is
 * no press animation. Main thread only.
 */
class ChooseHeroButton : public BaseButton {
  public:
    static constexpr int kPanelFrontTag = 321;
    static constexpr int kPanelInnerTag = 322;

    /** A pet card; null for a null row. */
    static ChooseHeroButton* create(ZQPetInfo* pet, const engine::Size& size);
    /** A person card; null for a null row. */
    static ChooseHeroButton* create(ZQPeopleInfo* person, const engine::Size& size);

    ~ChooseHeroButton() override;

    virtual ZQPeopleInfo* getPeopleInfo() const { return _peopleInfo; }
    /** Retains the new row and releases the old one. */
    virtual void setPeopleInfo(ZQPeopleInfo* info);
    virtual ZQPetInfo* getPetInfo() const { return _petInfo; }
    /** Retains the new row and releases the old one. */
    virtual void setPetInfo(ZQPetInfo* info);

    void setSelected(bool selected);
    bool getSelected() const { return _selected; }
    /** Greys or ungreys the grey background. */
    void setgrey(bool grey);

    /** The end of a sequence of either animation: after the cheer the idle one comes back. */
    void runccBiAction(engine::Node* root, const std::string& name);

    engine::Node* getPanel() const { return _panel; }
    GreySprite* getGreyBackground() const { return _greyBg; }
    engine::Sprite* getSelectedBackground() const { return _selectedBg; }
    engine::Sprite* getSelectedLight() const { return _selectedLight; }
    engine::Sprite* getCheckMark() const { return _checkMark; }
    engine::Node* getPersonAnimation() const { return _personAnim; }
    engine::Node* getPetAnimation() const { return _petAnim; }

  protected:
    ChooseHeroButton() = default;

  private:
    bool initCard(ZQPeopleInfo* person, ZQPetInfo* pet, const engine::Size& size);
    /** Adds the scene file playing `sequence` to the inner panel; null when it cannot be read. */
    engine::Node* addAnimation(engine::Node* inner, const std::string& file, const std::string& sequence);
    void addBackgrounds(engine::Node* inner, GreySprite* grey);
    static void play(engine::Node* root, const std::string& sequence);

    GreySprite* _greyBg = nullptr;
    engine::Sprite* _selectedBg = nullptr;
    engine::Sprite* _selectedLight = nullptr;
    engine::Sprite* _checkMark = nullptr;
    engine::Node* _panel = nullptr;
    bool _selected = false;
    bool _isPerson = false;
    ZQPeopleInfo* _peopleInfo = nullptr;
    ZQPetInfo* _petInfo = nullptr;
    engine::Node* _personAnim = nullptr;
    engine::Node* _petAnim = nullptr;
};
