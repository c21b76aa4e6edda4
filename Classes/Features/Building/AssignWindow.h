// AssignWindow: the villa window: the keeper's tip, the pet that lives there and the button that opens the chooser; the move-in.
#pragma once

#include "UI/BaseWindow.h"
#include "UI/MyPetsButton.h"

namespace engine {
class Label;
}
class ZQUserBuilding;

/**
 * A resident the player does not own shows the no-resident label. When the chooser closes with
 * OK on another pet, the pet moves in at once: the buildings and pets of the player model
 * change, the server is told, "AssignPetToVillaNotiKey" is posted with the upid and the card is
 * refreshed in place. Main thread only.
 */
class AssignWindow : public BaseWindow, public WinddowDelegate, public MyPetsButtonDelegate {
public:
    static constexpr const char* kName = "AssignWindow";
    static constexpr const char* kNotification = "AssignPetToVillaNotiKey";
    static constexpr const char* kCardName = "residentCard";
    static constexpr const char* kNoPetName = "noPetLb";
    static constexpr const char* kAssignName = "assignBtn";
    static constexpr const char* kTipName = "tipLb";

    /** A new autoreleased window for that villa, or null (also for no villa). */
    static AssignWindow* createAssign(ZQUserBuilding* villa);
    ZQUserBuilding* getVilla() const { return _villa; }
    MyPetsButton* getResidentCard() const { return _card; }
    engine::Label* getNoPetLabel() const { return _noPet; }

    /** Opens the chooser with the resident preselected. */
    void touchAssign(engine::Ref* sender);
    /** The chooser closed: with OK on another pet, the move-in. */
    void windowClose(BaseWindow* window) override;
    /** The resident's card was pressed: the pet's page in the my-pets window. */
    void SavetagCallback(MyPetsButton* card) override;

protected:
    AssignWindow() = default;
    ~AssignWindow() override = default;
    bool initWithAssign(ZQUserBuilding* villa);

private:
    void creartePomelo();
    void createWindow();
    void moveIn(int upid);
    void showResident(engine::Node* panel);

    ZQUserBuilding* _villa = nullptr;  // not owned: the town keeps the record while the window is open
    engine::Node* _panel = nullptr;
    MyPetsButton* _card = nullptr;
    engine::Label* _noPet = nullptr;
};
