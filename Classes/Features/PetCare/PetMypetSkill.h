// PetMypetSkill: the masteries page of one owned pet: its values with the bonuses of its equipped masteries, its
// slots, and every mastery it can ever learn by grade, with equipping, unloading and slot unlocking.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/PetButton.h"
#include "UI/ScrollViewPet.h"

class LabelEx;
class PromptBox;
class ZQMyPetBreedInfo;
class ZQPetsMastery;

/**
 * Built for an owned pet; every model change goes through the protocol logic's mastery requests, which apply it
 * locally at once. The pet is retained while the window lives. Main thread only.
 */
class PetMypetSkill : public BaseWindow, public DialogDelegate, public ScrollViewPetDelegate {
public:
    static constexpr const char* kName = "PetMypetSkill";
    static constexpr int kTag = 3010;
    static constexpr int kGuideMasteryTag = 7501;
    static constexpr int kGrades = 4;
    static constexpr int kRowButtons = 5;

    /** A new autoreleased window for `pet`, or null when `pet` is null or the window cannot be made. */
    static PetMypetSkill* createPetMypetSkill(ZQMyPetBreedInfo* pet);
    /** The highest level the pet can reach: the top of its last form, following at most 10 next forms. */
    static int ceilingLevel(const ZQMyPetBreedInfo* pet);
    /** For each grade listed, in order, its masteries within the ceiling; the first grade out of reach ends it. */
    static std::vector<std::vector<ZQPetsMastery*>> shownGrades(const ZQMyPetBreedInfo* pet);
    /** A mastery's bonuses as its tooltip tells them. */
    static std::string masteryTips(const ZQPetsMastery* mastery);
    /** The gems slot `slot` (from 1) costs to unlock: slots 3 to 5 by the breed, any later one nothing. */
    static int slotPrice(const ZQMyPetBreedInfo* pet, int slot);

    ZQMyPetBreedInfo* getPet() const { return _pet; }
    /** Runs once, when the window is destroyed. */
    void setCloseCallback(std::function<void()> fn) { _onClose = std::move(fn); }

    /** After a learn: the list button of the mastery last opened for learning takes `state` and `grade`. */
    void upuadaButtonState(EquipDeblock state, SkillGrade grade);
    void updateLearnPetskill();
    /** Rewrites the bonus labels from the pet's equipped masteries. */
    void upuata();
    /** The first slot open and empty, or null. */
    EquipButton* getEquiSkill() const;
    void allSkill(engine::Ref* sender);
    void eqiueSkill(engine::Ref* sender);
    void addPetTalentArrow(engine::Ref* sender);

    const std::vector<EquipButton*>& getSlots() const { return _slots; }
    /** The list button of a mastery, or null. */
    EquipButton* getListButton(int pmid) const;
    LabelEx* getValueLabel(int row) const { return row >= 0 && row < kRows ? _values[row] : nullptr; }
    LabelEx* getBonusLabel(int row) const { return row >= 0 && row < kRows ? _bonuses[row] : nullptr; }
    const std::vector<LabelEx*>& getGradeCounts() const { return _gradeCounts; }
    ScrollViewPet* getList() const { return _list; }
    PromptBox* getTooltip() const { return _tooltip; }
    int getLearnPmid() const { return _learnPmid; }

    // Rows of the left panel.
    enum Row { kLevelRow, kDamageRow, kHealthRow, kSpeedRow, kWorkRow, kCooldownRow, kRows };

    void onEnter() override;
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override {}
    void GemsBuyBtnClick(CommonDialog*) override {}
    void scrollViewDidScroll(ScrollViewPet*) override { closeTooltip(); }

protected:
    PetMypetSkill() = default;
    ~PetMypetSkill() override;

private:
    bool initWithsize(ZQMyPetBreedInfo* pet);
    void createleft();
    void createSlots(float y);
    void createright();
    void listenForTips(EquipButton* button);
    void showTooltip(EquipButton* button);
    void closeTooltip();
    void equip(EquipButton* listButton, const ZQPetsMastery* mastery);
    void unload(EquipButton* slot);
    void unlockSlot(EquipButton* slot);
    void tellDetailPage();
    EquipButton* slotHolding(int pmid) const;

    ZQMyPetBreedInfo* _pet = nullptr;
    int _upid = 0;
    std::vector<EquipButton*> _slots;
    std::map<int, EquipButton*> _listButtons;
    LabelEx* _values[kRows] = {};
    LabelEx* _bonuses[kRows] = {};
    std::vector<LabelEx*> _gradeCounts;
    ScrollViewPet* _list = nullptr;
    PromptBox* _tooltip = nullptr;  // retained: it lives in the running scene
    int _learnPmid = 0;
    std::function<void()> _onClose;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/** What the masteries page and its learning dialog write with. */
namespace mastery_pages {
/** A label of the bitmap font at size 17, anchored at its left middle at (x, y) in `parent`; null when it cannot be made. */
LabelEx* label(engine::Node* parent, const std::string& shown, const engine::Color3B& colour, float x, float y);
/** `v` with at most two decimals, trailing zeros dropped. */
std::string two(float v);
/** How many of the item the player holds; 0 without an account or the item. */
int ownedItems(int iiid);
}  // namespace mastery_pages
