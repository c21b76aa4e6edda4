// PetMypets: the my-pets window with its class column, element row, sort menu, battle-team button and pet grid.
#pragma once

#include <vector>

#include "Features/PetCare/PetMypetTableView.h"
#include "UI/BaseWindow.h"

class ButtonNormal;
namespace engine {
class Sprite;
}
class PetsManager;
class PulldownMenu;

/**
 * The full-screen list of the player's pets (node tag 963). The class column and the element
 * row filter the pets, the sort menu orders them, the grid shows them and picks the pet of the
 * detail page, and the battle-team button opens the team window, with a mark while idle pets
 * would strengthen the adventure team. On entering the scene it reports to the step machines
 * by the account's new-user stage. Main thread only.
 */
class PetMypets : public BaseWindow {
public:
    static constexpr const char* kName = "PetMypets";
    static constexpr int kTag = 963;
    static constexpr int kAllClassesTag = 0;
    static constexpr int kAllElementsTag = 9;
    static constexpr int kFirstElementTag = 10;

    /** The window choosing the pet of `upid` first (-1: the first pet); null when its set-up fails. */
    static PetMypets* createPets(int upid);

    virtual bool getIsAernaClose() const { return _isAernaClose; }
    virtual void setIsAernaClose(bool close) { _isAernaClose = close; }

    void onEnter() override;

    /** The close callback of the battle-team window it opens. */
    void closePetMyPet(engine::Ref* sender);
    /** The grid's pets after a fusion or a release become the class pets and the shown pets. */
    void petsReloaded(const PetList& pets);

    PetMypetTableView* getGrid() const { return _grid; }
    const std::vector<ButtonNormal*>& getClassButtons() const { return _classButtons; }
    const std::vector<ButtonNormal*>& getElementButtons() const { return _elementButtons; }
    PulldownMenu* getSortMenu() const { return _sortMenu; }
    ButtonNormal* getPartnerButton() const { return _partnerButton; }
    /** Null until the mark was first needed. */
    engine::Sprite* getAttackUpMark() const { return _attackUpMark; }
    int getSelectedClass() const { return _selectedClass; }
    const PetList& getClassPets() const { return _classPets; }
    const PetList& getShownPets() const { return _shownPets; }

protected:
    PetMypets() = default;
    ~PetMypets() override = default;

private:
    bool initPets(int upid);
    void createClassColumn();
    void createElementRow();
    void createSortMenu();
    void createPartnerButton();
    void buttoncalback(engine::Ref* sender);
    void buttoninfoback(engine::Ref* sender);
    void sortPicked();
    /**
     * `pets`, owned pets as the pets manager's filters give them, sharing one hold of every
     * owned pet: the one the class list shares while the owned list is still the one it holds,
     * else a new one. Switching classes then retains and releases no pet.
     */
    PetList ownedPets(const PetsManager& manager, std::vector<ZQMyPetBreedInfo*> pets) const;
    void createPartner();
    void examinePetUp(engine::Ref* sender);
    void addPartnerArrow(engine::Ref* sender);
    void reportEntry();
    static void highlight(const std::vector<ButtonNormal*>& buttons, const BaseButton* chosen);

    std::vector<ButtonNormal*> _classButtons;
    std::vector<ButtonNormal*> _elementButtons;
    int _selectedClass = kAllClassesTag;
    PetList _classPets;
    PetList _shownPets;
    PulldownMenu* _sortMenu = nullptr;
    ButtonNormal* _partnerButton = nullptr;
    engine::Sprite* _attackUpMark = nullptr;
    PetMypetTableView* _grid = nullptr;
    bool _isAernaClose = false;
};
