// OperationPetMenu: the single feed button raised for the selected pet, with the pet's name and level.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}
class BaseLayer;
class ButtonNormal;
class SoldierDisplayObject;

/**
 * Owned by the town layer. The feed button and the title are children of the layer, retained by
 * the menu while shown. The pet and the layer are not owned: the layer clears the pet
 * (setSolderobject(nullptr)) or removes the row before the pet goes. Main thread only.
 */
class OperationPetMenu : public engine::Ref {
public:
    static constexpr const char* kFeedNotification = "PetMenuStr";

    OperationPetMenu() = default;
    ~OperationPetMenu() override;
    OperationPetMenu(const OperationPetMenu&) = delete;
    OperationPetMenu& operator=(const OperationPetMenu&) = delete;

    virtual SoldierDisplayObject* getSolderobject() const { return _solderobject; }
    virtual void setSolderobject(SoldierDisplayObject* pet) { _solderobject = pet; }

    /** Shows the row of the pet on the layer; nothing without a pet or its pet record. */
    void addPetMenu(SoldierDisplayObject* pet, BaseLayer* layer);
    /** Posts "PetMenuStr" with the pet, then slides the row out. */
    void touchFeed(engine::Ref* sender);
    /** Slides the row out and drops it. */
    void dissMissPetMenu();
    /** Drops the row at once. */
    void removeOperationButtonsMust();
    /** Empties one button (the sender) and takes it off its parent. */
    void removePetButton(engine::Ref* sender);
    /** After a window closed: the row again, while the pet and layer are set and the pet has its record. */
    void onceAgainShow();

    const std::vector<ButtonNormal*>& getButtons() const { return _buttons; }
    engine::Node* getTitleLabel() const { return _titleLabel; }
    BaseLayer* getLayer() const { return _layer; }

private:
    void dropButtons(bool animated);
    void dropTitle();

    std::vector<ButtonNormal*> _buttons;
    SoldierDisplayObject* _solderobject = nullptr;
    BaseLayer* _layer = nullptr;
    engine::Node* _titleLabel = nullptr;
};
