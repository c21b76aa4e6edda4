// FousionSelect: the fusion window: a main pet, up to three vice pets whose qualities merge into it, the fusion item,
// the flying cards and the fusion request; its second tab holds the experience transfer.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/TableUi.h"

namespace engine {
class Label;
class Sprite;
}
class ButtonNormal;
class ExpInherit;
class FousionAction;
class ImageAndNumNode;
class SelectPet;
class TameButton;
class ZQMyPetBreedInfo;

/**
 * Opened from the fusion house with no pet, or from a pet's detail page with that pet as the
 * main pet; while the player's starting pet has one quality the quality guide runs instead and
 * the window opens without a main pet. The main pet is retained while it is shown. The fusion
 * is applied to the player model by the request function and is not awaited. Callbacks of the
 * choosers, dialogs, actions and timelines reach the window only through its liveness slot, so
 * none runs on a window that is gone. Main thread only.
 */
class FousionSelect : public BaseWindow, public DialogDelegate, public TableDelegate {
public:
    static constexpr const char* kName = "FousionSelect";
    static constexpr int kSlots = 3;
    static constexpr int kMainChooserTag = 102;
    static constexpr int kAddIconTag = 1000;  // as the fusion kit's cards
    static constexpr int kLockIconTag = 1001;
    static constexpr int kHintTag = 1;
    static constexpr int kMainBadgeTag = 101;
    static constexpr int kMergedBadgeTag = 102;
    static constexpr int kBadgeArrowTag = 103;
    static constexpr int kFusionHouseType = 2023;
    static constexpr float kFlySeconds = 0.5f;
    static constexpr const char* kSecondSlotsFunction = "FUNCTION_FUSION2";
    static inline const engine::Color3B kIdleColor{183, 184, 174};
    static inline const engine::Color3B kOpenColor{90, 170, 197};
    static inline const engine::Color3B kMainColor{242, 146, 41};
    static inline const engine::Color3B kStartColor{155, 155, 155};
    static inline const engine::Color3B kLightColor{254, 224, 131};

    /** A new autoreleased window with `pet` as the main pet (null: none chosen yet), or null. */
    static FousionSelect* createFousion(ZQMyPetBreedInfo* pet);

    // --- delegates -------------------------------------------------------------------------
    /** The missing fusion items were bought: the fusion starts. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;
    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;
    /** Tab 0 rebuilds the fusion tab without a main pet; tab 1 refreshes and shows the transfer. */
    void tableIndex(TableUi* bar) override;
    engine::Node* getThisContent() const { return _fusionTab; }

    // --- what the player does -------------------------------------------------------------------
    void touchMainButton();
    void touchSelect(TameButton* card);
    /** A chooser closed: its confirmed pet becomes the main pet (tag 102) or the vice pet of slot `tag`. */
    void coloseSelectCallBack(SelectPet* chooser);
    void touchFousion();
    /** The fusion item check: starts the fusion, or asks to buy what is missing. */
    void createqualityIng();
    /** The flying cards; the first to arrive sends the fusion. */
    void createMoveButton();
    void sendMessage();
    /** Touches of the fusion tab's buttons, the tab bar and the window's close on or off. */
    void setTouchLister(bool on);

    void onEnter() override;

    // --- state ------------------------------------------------------------------------------------
    ZQMyPetBreedInfo* getMainPet() const { return _mainPet; }
    ButtonNormal* getFusionButton() const { return _fusionButton; }
    TameButton* getMainCard() const { return _mainCard; }
    TameButton* getSlot(int i) const { return i >= 0 && i < static_cast<int>(_slots.size()) ? _slots[static_cast<size_t>(i)] : nullptr; }
    int getSlotUpid(int i) const { return i >= 0 && i < kSlots ? _slotUpids[static_cast<size_t>(i)] : 0; }
    const std::vector<int>& getChosenUpids() const { return _chosenUpids; }
    const std::vector<int>& getMerged() const { return _merged; }
    const std::vector<int>& getNewQualities() const { return _newQualities; }
    const std::vector<int>& getSharedQualities() const { return _sharedQualities; }
    const std::vector<int>& getGained() const { return _gained; }
    /** The quality bonus of the merge: the gain x GLOBAL_PET_QUALITY_EACH, or GLOBAL_PET_QUALITY_MAX for twelve. */
    int getQualityPercent() const;
    ImageAndNumNode* getItemNode() const { return _itemNode; }
    engine::Node* getRightPanel() const { return _rightPanel; }
    /** A panel label by name ("namelabel", "LavelTitle", "damageNum", "damagelast", "healthNum", "healthLast"), or null. */
    engine::Label* getPanelLabel(const std::string& name) const;
    FousionAction* getLights() const { return _lights; }
    const std::map<int, engine::Sprite*>& getQualitySprites() const { return _sceneSprites; }
    const std::map<int, engine::Sprite*>& getLetterSprites() const { return _letterSprites; }
    TableUi* getTabBar() const { return _tabBar; }
    ExpInherit* getTransferTab() const { return _transfer; }
    const engine::Vec2& getCentre() const { return _centre; }

protected:
    FousionSelect() = default;
    ~FousionSelect() override;

    bool initWithWindow(ZQMyPetBreedInfo* pet);

private:
    using Slot = std::shared_ptr<FousionSelect*>;
    /** The window, while it lives, for a callback holding its slot. */
    static FousionSelect* live(const Slot& slot) { return slot != nullptr ? *slot : nullptr; }

    void setMainPet(ZQMyPetBreedInfo* pet);
    bool inQualityGuide() const;
    void observeCues();
    void pointAt(engine::Node* node);
    void addHeroArrow(engine::Ref* sender);
    void addVicePetArrow(engine::Ref* sender);
    void addFusionArrow(engine::Ref* sender);

    // building (FousionSelect.cpp)
    void buildFusionTab();
    void createSelectPet();
    void createInfoButton();
    void createRightCotent();
    void createSceneFile();
    void changeItem();
    void openSelect(int tag);
    void closeSlot(TameButton* card);
    void takeMainPet(ZQMyPetBreedInfo* pet);
    void openMoreSlots();
    void changeTable(int index);

    // merging and fusing (FousionSelectFusion.cpp)
    ZQMyPetBreedInfo* vicePet(int slot) const;
    void placeInSlot(int slot, int upid, const std::vector<int>& qualities);
    void dealQuality(const std::vector<int>& added);
    std::vector<int> getRmoveQualityByVector(int slot) const;
    void changeGray();
    void firstChoosePet(int flag);
    void fillPanelFirstTime(const std::string& gain);
    engine::Label* panelLabel(const std::string& name, const std::string& value, float size, const engine::Color3B& color,
                              const engine::Vec2& anchor, const engine::Vec2& at, bool systemFont = false);
    /** False when no card could fly. */
    bool flyCard(const ZQMyPetBreedInfo* pet, int slot);
    void showbg();
    void showAir(const std::string& file, const std::string& sequence, int holderTag);
    void blinkValues();
    void refreshMyPets();
    void clearSlotsAfterFusion();

    ZQMyPetBreedInfo* _mainPet = nullptr;  // retained
    ButtonNormal* _fusionButton = nullptr;
    int _houseLevel = 0;
    std::vector<TameButton*> _slots;
    std::array<int, kSlots> _slotUpids{};
    std::vector<int> _chosenUpids;
    std::map<int, engine::Sprite*> _sceneSprites;
    std::map<std::string, engine::Label*> _panelLabels;
    std::vector<int> _merged;
    std::map<int, engine::Sprite*> _letterSprites;
    std::vector<int> _newQualities;
    std::vector<int> _sharedQualities;
    TameButton* _mainCard = nullptr;
    engine::Sprite* _mainAddIcon = nullptr;
    ImageAndNumNode* _itemNode = nullptr;
    engine::Node* _rightPanel = nullptr;
    engine::Vec2 _centre;
    std::vector<int> _gained;
    float _effectScale = 1.25f;
    FousionAction* _lights = nullptr;
    TableUi* _tabBar = nullptr;
    ExpInherit* _transfer = nullptr;
    engine::Node* _fusionTab = nullptr;
    /** The qualities of the pet placed in each slot, copied when it was placed (the guide's preview pet is owned by no list). */
    std::array<std::vector<int>, kSlots> _slotQualities;
    Slot _self = std::make_shared<FousionSelect*>(this);
};
