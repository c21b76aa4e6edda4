// PetInfoWindowObject: one page of the species pager: the picture, the number, the map search and five open sections.
#pragma once

#include <string>
#include <vector>

#include "Features/Building/PetButtonScUi.h"
#include "engine/ui/TableViewCell.h"

namespace engine {
class Label;
class Texture2D;
}
class ButtonNormal;
class PetScrollView;
class PulldownMenu;
class TameButton;
class ZQPetBreedInfo;

/**
 * Shows one species and is refilled, never rebuilt, as the pager leafs on. A species of five or
 * more stars that no pet owned now belongs to is hidden: "?????" and black pictures. The record
 * is retained while shown. Main thread only.
 */
class PetInfoWindowObject : public engine::TableViewCell, public PetButtonScUidelegate {
public:
    static constexpr int kPanelTag = 321;
    static constexpr int kPictureTag = 1023;
    static constexpr int kNumberTag = 1024;
    static constexpr int kScrollTag = 147;
    static constexpr int kSpriteTag = 9898;
    static constexpr int kHiddenMarkTag = 8787;
    static constexpr int kCardNumberTag = 1000;
    static constexpr float kViewHeight = 410.f;
    static constexpr int kEvolveBackSteps = 6;
    static constexpr int kEvolveForwardSteps = 10;
    static constexpr const char* kHiddenName = "?????";

    /** Null when set-up fails. */
    static PetInfoWindowObject* createWindowObject(ZQPetBreedInfo* form);

    /** Shows another species; the int is unused. */
    void setinfocell(ZQPetBreedInfo* form, int unused);
    void setRevtrapeButtonVisible(bool visible);
    /** Shows the combination of this species with `partner`. */
    void petButtonClickBack(ZQPetBreedInfo* partner) override;
    /** Lays the sections out again and decides whether the view scrolls; the argument is unused. */
    void upuataPoint(engine::Ref* unused);
    /** The search button's release: a toast while the kingdom is locked, else the search dialog. */
    void revtrapeButtonTouch();

    ZQPetBreedInfo* getForm() const { return _form; }
    ButtonNormal* getSearchButton() const { return _searchButton; }
    engine::Node* getPanel() const { return _panel; }
    PetScrollView* getScrollView() const;
    const std::vector<PulldownMenu*>& getSections() const { return _sections; }
    engine::Node* getCombination() const { return _combination; }
    engine::Node* getBreedingLayer() const { return _loveLayer; }
    /** The species counts as hidden. */
    static bool isHidden(const ZQPetBreedInfo* form);

    ~PetInfoWindowObject() override;

protected:
    PetInfoWindowObject() = default;
    bool initWithObject(ZQPetBreedInfo* form);

private:
    void loadPicture();
    void dropPicture();
    void setshowNo();
    void createScroviewbg();
    engine::Node* createScroviewContent();
    engine::Node* createBasic();
    engine::Node* createSkill();
    engine::Node* createInfo();
    engine::Node* createvolve();
    engine::Node* createBaselayer(ZQPetBreedInfo* form);
    engine::Node* crearteLove();
    TameButton* card(ZQPetBreedInfo* form, bool ofPage);
    std::string nameLine() const;
    /** Makes the pager leaf to `target`; first over the whole catalogue for a combination card. */
    void jumpTo(int targetPetno, bool wholeCatalogue);

    ZQPetBreedInfo* _form = nullptr;
    ButtonNormal* _searchButton = nullptr;
    engine::Node* _panel = nullptr;
    engine::Label* _number = nullptr;
    std::vector<PulldownMenu*> _sections;
    engine::Node* _loveLayer = nullptr;
    engine::Node* _combination = nullptr;
    std::string _pictureTexture;
    /** Records of cards shown, held while their cards may be tapped. */
    engine::Vector<ZQPetBreedInfo*> _cardForms;
};
