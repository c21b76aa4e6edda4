// OperationBuildMenu: the row of action buttons raised for the selected building, with OperationBuildButtonType.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
}
class BaseLayer;
class BuildDisplayObject;
class ButtonNormal;
class ZQUserBuilding;

/** The operation of an action button, also the button's tag and the number tutorial steps name. */
enum OperationBuildButtonType : int {
    OperationBuildGems = 0,
    OperationBuildInfo = 1,
    OperationBuildUpgrade = 2,
    OperationBuildCancelUpgrade = 3,
    OperationBuildCollectCoins = 4,
    OperationBuildCollectFood = 5,
    OperationBuildFinishNow = 6,
    OperationBuildRipeNow = 7,
    OperationBuildResearch = 8,
    OperationBuildReskin = 9,
    OperationBuildPet = 10,
    OperationBuildFusion = 11,
    OperationBuildLove = 12,
    OperationBuildReceive = 13,
    OperationBuildRemove = 14,
    OperationBuildSell = 15,
    OperationBuildSeed = 16,
    OperationBuildHarvest = 17,
    OperationBuildCollectHearts = 18,
    OperationBuildCollectGems = 19,
    OperationBuildEnter = 20,
    OperationBuildAssign = 21,
    OperationBuildButtonTypeCount = 22,
};

/**
 * Owned by the town layer, which shows at most one row at a time through it. The buttons are
 * children of the layer and retained by the menu while shown; each reports its click to the
 * layer's clickOperationButton with itself as sender (seed and harvest also report finger moves
 * to longClickOperationButton). Prices and produced amounts come from the user building's
 * catalogue rows and the player's own account (myAccount); a missing row or account leaves out
 * the part that needs it. The user building is not owned: the layer removes the row before the
 * building goes. While a row is shown a one-second timer refreshes its numbers. Main thread only.
 */
class OperationBuildMenu : public engine::Ref {
public:
    static constexpr int kNumberTag = 100;

    OperationBuildMenu() = default;
    ~OperationBuildMenu() override;
    OperationBuildMenu(const OperationBuildMenu&) = delete;
    OperationBuildMenu& operator=(const OperationBuildMenu&) = delete;

    /** Shows the row of the building on the layer: 0 without a building or user building, else 1. */
    int addOperationButtonsForBuild(BuildDisplayObject* building, BaseLayer* layer);
    /** One button of the row, not yet placed; null when its frame cannot make a button. */
    ButtonNormal* buttonForType(OperationBuildButtonType type, BaseLayer* layer, ZQUserBuilding* building);
    /** The picture of the type; types beyond the table show the information picture. */
    static std::string getOpeationImage(int type);
    /** The localized title of the type; "" for a type without one. */
    static std::string getOpeationTitle(int type);
    /** The text key of that title; "" for a type without one. */
    static std::string getOpeationTitleKey(int type);

    /** The once-a-second refresh of finish-now and ripen-now prices and collect amounts. */
    void updateMenus(float dt);
    /** Slides the row out and drops it. */
    void removeOperationButtons();
    /** Drops the row at once. */
    void removeOperationButtonsMust();
    /** Takes one button (the sender) off its parent. */
    void removeOperationButtonsItem(engine::Ref* sender);

    /** The shown button with that tag, or null. */
    ButtonNormal* getButtonForMenu(int type) const;
    /** That button's position raised by two button sizes; (0, 0) when it is not shown. */
    engine::Vec2 getButtonPoint(int type) const;

    // Nothing in the game calls these.
    int getOperationTypeForBuild() const { return 0; }
    void removeTitleFont() {}
    void updateFinishButton() {}

    /** The shown buttons from left to right; empty while no row is shown. */
    const engine::Vector<ButtonNormal*>& getButtons() const { return _buttons; }
    engine::Node* getTitleLabel() const { return _titleLabel; }
    ZQUserBuilding* getBuilding() const { return _building; }
    float getShowDelayStep() const { return _showDelayStep; }

private:
    void placeButtons();
    void addTitle();
    void dropTitle();

    engine::Vector<ButtonNormal*> _buttons;
    float _fadeSeconds = 0.1f;
    float _moveSeconds = 0.1f;
    float _settleSeconds = 0.01f;
    float _showDelayStep = 0.03f;
    float _hideDelayStep = 0.01f;
    BaseLayer* _layer = nullptr;
    engine::Node* _titleLabel = nullptr;
    ZQUserBuilding* _building = nullptr;
};
