// FousionSelect: merging the qualities, the right panel, the fusion's checks, its flying cards, effects and request.
#include <algorithm>

#include "App/Bridges/PluginFlurryManager.h"
#include "Features/Fusion/FousionAction.h"
#include "Features/Fusion/FousionSelect.h"
#include "Features/Fusion/FusionKit.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

using namespace fusion_kit;

namespace {

// Layout of the right panel, in reference units.
constexpr float kNameBelowTop = 50;
constexpr float kBadgeBelowTop = 100;
// Distance of each quality badge from the panel's middle, so the two badges stand 80 units apart
// before scaling, with the arrow halfway between them.
constexpr float kBadgeSpread = 40;
const engine::Vec2 kAfterPos(16, 162);
constexpr float kLevelRowBelow = 20;
constexpr float kRowStep = 40;
constexpr float kCaptionX = 16;
// Values are anchored at their right edge and gains at their left, so a number ends at 180 and its
// gain starts at 210; longer numbers grow leftwards and never push into the gain.
constexpr float kValueX = 180;
constexpr float kGainX = 210;
constexpr float kParticleScale = 2;
constexpr int kFlyZ = 3;
constexpr int kParticleZ = 10;
constexpr int kEffectZ = 1;
constexpr int kBlinks = 5;
// One blink is tint, hold, tint back, hold: 0.1 + 0.2 + 0.1 + 0.2 = 0.6 s, so kBlinks of 5 gives 3
// s in blinkValues.
constexpr float kTintSeconds = 0.1f;
constexpr float kHoldSeconds = 0.2f;
constexpr int kFusionSentStep = 1090100;
const engine::Color3B kValueColor(51, 51, 51);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlinkColor(61, 146, 173);
const engine::Color3B kCancelColor(90, 170, 197);
const engine::Color3B kConfirmColor(242, 146, 41);
const char* const kParticle = "res/all/effect/particle_mysterytree_box_explosion.plist";
const char* const kBgLight = "res/all/ccbi/pet_fusion_effect_main_heti_bglight.ccbi";
const char* const kLightMove = "res/all/ccbi/pet_fusion_effect_main_lightmove.ccbi";
const char* const kBoxEnd = "res/all/ccbi/pet_fusion_effect_main_heti_shanshuo.ccbi";
const char* const kBgSequence = "BG_guang";
const char* const kMoveSequence = "guangdian_move";
// The order carries meaning: showAir numbers the sparks while it walks this list, so the copy
// turned by 90 holds qualities 1 to 3, 180 holds 4 to 6, 270 holds 7 to 9 and 0 holds 10 to 12.
// Reordering the angles would light the wrong sparks.
constexpr float kAirRotations[] = {90, 180, 270, 0};
// Tells showAir that the sparks are direct children of the scene file's root; another value is the
// tag of the child that holds them.
constexpr int kNoHolder = -1;
constexpr int kBoxEndHolder = 8080;

// Takes its list by value, so the caller's list stays as it was. std::unique drops only
// neighbouring repeats, which is why the sort has to come first: {5, 1, 5} becomes {1, 5}.
std::vector<int> sortedUnique(std::vector<int> list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

bool contains(const std::vector<int>& list, int q) { return std::find(list.begin(), list.end(), q) != list.end(); }

// The scene file's animation manager is read from the root's user object. The result is null for a
// null root and for a user object of another type, so callers need a single test before they play
// anything.
engine::AnimationManager* timelineOf(engine::Node* root) {
    return root != nullptr ? dynamic_cast<engine::AnimationManager*>(root->getUserObject()) : nullptr;
}

// Patterns are applied one after the other, each on the text the previous one left, so the order
// of the pairs can matter.
std::string replaced(std::string text, const std::vector<std::pair<const char*, std::string>>& values) {
    for (const auto& [pattern, value] : values) text = UiUtil::stringByReplacingOccurrencesOfString(text, pattern, value.c_str());
    return text;
}

/** Keeps the window's buy dialog told of a purchase only while the window lives. */
class PurchaseRelay : public DialogDelegate {
public:
    explicit PurchaseRelay(std::function<void(CommonDialog*)> bought) : _bought(std::move(bought)) {}
    // Plain button clicks are dropped here; the purchase is the one event passed on to the window.
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override {}
    void GemsBuyBtnClick(CommonDialog* dialog) override { _bought(dialog); }

private:
    // Called with the dialog on a purchase. The function must check for itself that the window
    // still lives, as createqualityIng's does through live().
    std::function<void(CommonDialog*)> _bought;
};

}  // namespace

// --- merging --------------------------------------------------------------------------------

ZQMyPetBreedInfo* FousionSelect::vicePet(int slot) const {
    // The slot keeps an upid and the pet is looked up afresh on each call, so no pet pointer is
    // stored here. An upid of 0 or less is an empty slot and gives null, as does a missing
    // account.
    const int upid = getSlotUpid(slot);
    PetsManager* manager = pets();
    return upid > 0 && manager != nullptr ? manager->getMyPetBreedInfoForUpid(upid) : nullptr;
}

// Rebuilds _merged as the sorted union of the slots' and the main pet's qualities. Outside the
// guide `added` is not read: _slotQualities must already be up to date when this runs. With slots
// {1, 2} and {2, 5} and a main pet of {1}, _merged becomes {1, 2, 5}. The new and shared lists are
// left empty until changeGray fills them.
void FousionSelect::dealQuality(const std::vector<int>& added) {
    _newQualities.clear();
    _sharedQualities.clear();
    // In the guide _merged is not cleared first, so the given qualities join those already there;
    // sortedUnique below removes the repeats.
    if (inQualityGuide()) {
        // The preview pet is owned by no list: its qualities come as given.
        _merged.insert(_merged.end(), added.begin(), added.end());
    } else {
        _merged.clear();
        for (const std::vector<int>& qualities : _slotQualities) _merged.insert(_merged.end(), qualities.begin(), qualities.end());
    }
    if (_mainPet != nullptr) {
        const std::vector<int> own = _mainPet->getQuality();
        _merged.insert(_merged.end(), own.begin(), own.end());
    }
    _merged = sortedUnique(_merged);
}

// Works out what would stay merged if `slot` were emptied: the main pet's qualities plus those of
// the other slots. With a main pet of {1}, slot 0 at {2, 3} and slot 1 at {3, 4}, asking for slot
// 0 gives {1, 3, 4}; 3 stays because slot 1 also brings it. Nothing in the window is changed.
std::vector<int> FousionSelect::getRmoveQualityByVector(int slot) const {
    std::vector<int> out = _mainPet != nullptr ? _mainPet->getQuality() : std::vector<int>();
    for (int i = 0; i < kSlots; ++i) {
        if (i == slot) continue;
        const std::vector<int>& qualities = _slotQualities[static_cast<size_t>(i)];
        out.insert(out.end(), qualities.begin(), qualities.end());
    }
    return sortedUnique(out);
}

// Brings the art in line with _merged, so dealQuality has to run before it. The slots' qualities
// are then split by whether the main pet already has them: with own {1, 2} and a slot of {2, 6}, 2
// is shared and 6 is new. Two slots with the same quality put it into a list twice.
void FousionSelect::changeGray() {
    colourOnly(_sceneSprites, _merged);
    colourOnly(_letterSprites, _merged);
    const std::vector<int> own = _mainPet != nullptr ? _mainPet->getQuality() : std::vector<int>();
    _newQualities.clear();
    _sharedQualities.clear();
    for (const std::vector<int>& qualities : _slotQualities) {
        for (const int q : qualities) (contains(own, q) ? _sharedQualities : _newQualities).push_back(q);
    }
    if (_lights == nullptr) return;
    // The empty list goes in before the size test, so the lights are also told when the fusion
    // adds nothing. Flashing is asked for again only when _merged differs in size from the main
    // pet's own list.
    _lights->flashingByVector({});
    if (_merged.size() != own.size()) _lights->flashingByVector(_newQualities);
    _lights->waitByVector(_sharedQualities);
}

// The bonus grows with the number of qualities gained, not with the total: own 3 and merged 5
// count as 2 times the EACH value. The MAX value applies just when all 12 are gained, which needs
// a main pet without any. A merged list shorter than the pet's own counts as 0, never as a
// negative percentage.
int FousionSelect::getQualityPercent() const {
    const int own = _mainPet != nullptr ? static_cast<int>(_mainPet->getQuality().size()) : 0;
    const int gain = std::max(0, static_cast<int>(_merged.size()) - own);
    if (gain == kQualities) return UiUtil::getGlobalValue("GLOBAL_PET_QUALITY_MAX");
    return gain * UiUtil::getGlobalValue("GLOBAL_PET_QUALITY_EACH");
}

// --- the right panel --------------------------------------------------------------------------

engine::Label* FousionSelect::getPanelLabel(const std::string& name) const {
    // Uses find rather than operator[], which would insert a null entry for each unknown name. A
    // null result is also how firstChoosePet learns that the panel has not been filled yet.
    const auto it = _panelLabels.find(name);
    return it != _panelLabels.end() ? it->second : nullptr;
}

engine::Label* FousionSelect::panelLabel(const std::string& name, const std::string& value, float size,
                                         const engine::Color3B& color, const engine::Vec2& anchor, const engine::Vec2& at,
                                         bool systemFont) {
    // Creates a label and hangs it on _rightPanel, which the caller must have checked for null. A
    // non-empty name also enters it in _panelLabels so that its text can be changed later;
    // captions pass "" because they stay as they are. The system size conversion applies to the
    // system font alone.
    engine::Label* label = systemFont ? UiUtil::createTTF(value, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(size))), color)
                                      : UiUtil::createWithBMFont(value, size, color);
    if (label == nullptr) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    _rightPanel->addChild(label);
    if (!name.empty()) _panelLabels[name] = label;
    return label;
}

void FousionSelect::fillPanelFirstTime(const std::string& gain) {
    // Builds the parts that stay for good, with most texts empty: firstChoosePet writes them right
    // after this returns. It relies on that caller for a non-null panel and main pet, and must run
    // once, since another run would add a second set of labels.
    const engine::Size size = _rightPanel->getContentSize();
    panelLabel("namelabel", "", 20, kWhite, engine::Vec2(0.5f, 0.5f), engine::Vec2(size.width / 2, size.height - s(kNameBelowTop)), true);
    if (engine::Node* badge = UiUtil::createQuality(static_cast<int>(_mainPet->getQuality().size()))) {
        badge->setPosition(size.width / 2, size.height - s(kBadgeBelowTop));
        badge->setTag(kMainBadgeTag);
        _rightPanel->addChild(badge);
    }
    panelLabel("", text("TXT_AFTER_THE_FUSION"), 20, kValueColor, engine::Vec2(0, 0), s(kAfterPos.x, kAfterPos.y));
    const struct {
        const char* caption;
        const char* value;
        const char* gain;
    } rows[] = {{"TXT_BASE_LEVEL", "LavelTitle", nullptr},
                {"TXT_BASE_DAMAGE", "damageNum", "damagelast"},
                {"TXT_BASE_HEALTH", "healthNum", "healthLast"}};
    // Rows hang from their top edge (anchor y of 1): the first starts at 162 - 20 = 142 units
    // above the panel's bottom, the next ones at 102 and 62, all scaled.
    float top = s(kAfterPos.y) - s(kLevelRowBelow);
    for (const auto& row : rows) {
        panelLabel("", text(row.caption), 20, kValueColor, engine::Vec2(0, 1), engine::Vec2(s(kCaptionX), top));
        panelLabel(row.value, "", 20, kValueColor, engine::Vec2(1, 1), engine::Vec2(s(kValueX), top));
        // The level row has no gain label, as a fusion's percentage is shown for damage and
        // health.
        if (row.gain != nullptr) panelLabel(row.gain, gain, 20, kOpenColor, engine::Vec2(0, 1), engine::Vec2(s(kGainX), top));
        top -= s(kRowStep);
    }
}

void FousionSelect::firstChoosePet(int flag) {
    // Fills the right panel on its first run and refreshes it on later ones. The first run ends
    // after the texts, with one badge in the middle; the merged badge and the arrow are made by
    // the next run and from then on found again by their tags.
    if (_rightPanel == nullptr || _mainPet == nullptr) return;
    _rightPanel->removeChildByTag(kHintTag);
    const int value = getQualityPercent();
    // Flag 1 hides a gain of zero: value 0 gives "" with flag 1 but "+0%" with another flag, and
    // value 10 gives "+10%" with either.
    const std::string gain = flag == 1 && value == 0 ? std::string() : "+" + std::to_string(value) + "%";
    // Has to be read before fillPanelFirstTime, which registers "damagelast" and would make the
    // answer false.
    const bool first = getPanelLabel("damagelast") == nullptr;
    if (first) fillPanelFirstTime(gain);
    const std::pair<const char*, std::string> values[] = {
        {"namelabel", petName(_mainPet)},
        {"LavelTitle", "Lv." + std::to_string(_mainPet->getLevel())},
        {"damageNum", UiUtil::getStrRemoveZero(_mainPet->getAttackAddQualityAttack(), 1)},
        {"healthNum", UiUtil::getStrRemoveZero(_mainPet->getHealthAddQualityHealth(), 1)},
        {"damagelast", gain},
        {"healthLast", gain}};
    for (const auto& [name, text] : values) {
        if (engine::Label* label = getPanelLabel(name)) label->setString(text);
    }
    if (first) return;
    const engine::Size size = _rightPanel->getContentSize();
    const float y = size.height - s(kBadgeBelowTop);
    const int own = static_cast<int>(_mainPet->getQuality().size());
    engine::Node* mine = _rightPanel->getChildByTag(kMainBadgeTag);
    if (mine != nullptr) UiUtil::updataQualityNode(mine, own);
    engine::Node* merged = _rightPanel->getChildByTag(kMergedBadgeTag);
    if (merged == nullptr) {
        merged = UiUtil::createQuality(static_cast<int>(_merged.size()));
        if (merged != nullptr) {
            merged->setPosition(size.width / 2 + s(kBadgeSpread), y);
            merged->setTag(kMergedBadgeTag);
            _rightPanel->addChild(merged);
        }
        if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("element_up.png")) {
            arrow->setPosition(size.width / 2, y);
            arrow->setRotation(90);
            arrow->setTag(kBadgeArrowTag);
            _rightPanel->addChild(arrow);
        }
    } else {
        UiUtil::updataQualityNode(merged, static_cast<int>(_merged.size()));
    }
    // With flag 1 and nothing gained, say own 4 and merged 4, one centred badge tells it all, so
    // the merged badge and the arrow are hidden. In the other cases the own badge moves left to
    // make room. The hidden nodes are kept for the next refresh.
    const bool single = flag == 1 && static_cast<int>(_merged.size()) == own;
    if (mine != nullptr) mine->setPosition(size.width / 2 - (single ? 0.f : s(kBadgeSpread)), y);
    for (const int tag : {kMergedBadgeTag, kBadgeArrowTag}) {
        if (engine::Node* node = _rightPanel->getChildByTag(tag)) node->setVisible(!single);
    }
}

// --- fusing -----------------------------------------------------------------------------------

void FousionSelect::DialogBtnClick(CommonDialog*, BaseButton*, TouchType) {}

// Carries on with the fusion after a purchase. It is reached through the PurchaseRelay and goes
// straight to the flying cards, without passing the item count of createqualityIng again.
void FousionSelect::GemsBuyBtnClick(CommonDialog*) { createMoveButton(); }

// Entry of the fusion. The path is: these checks, the confirmation, createqualityIng for the
// needed item, createMoveButton for the flying cards, and sendMessage once a card arrives.
void FousionSelect::touchFousion() {
    if (_mainPet == nullptr) {
        refusal(text("TXT_FUSION_NO_MAIN_PET_TIPS"));
        return;
    }
    // _chosenUpids counts the main pet too, so 2 means a main pet and at least one other.
    // sendMessage cuts the list back to the main pet.
    if (_chosenUpids.size() < 2) {
        refusal(text("TXT_FUSION_NO_VICE_PET_TIPS"));
        return;
    }
    // The guide skips the confirmation dialog, and createqualityIng then asks for no item.
    if (inQualityGuide()) {
        createqualityIng();
        return;
    }
    // The dialog's text has room for one name and level, taken from the first slot in order that
    // yields a pet.
    const ZQMyPetBreedInfo* vice = nullptr;
    for (int i = 0; i < kSlots && vice == nullptr; ++i) vice = vicePet(i);
    if (vice == nullptr) return;
    const std::string viceName = petName(vice);
    const std::string viceLevel = std::to_string(vice->getLevel());
    const std::string body = replaced(text("TXT_FUSION_CONFIRM_CONTENT"),
                                      {{"<$1>", viceName}, {"<$2>", viceLevel}, {"<$3>", petName(_mainPet)},
                                       {"<$4>", std::to_string(_mainPet->getLevel())}});
    const std::string caution = replaced(text("TXT_FUSION_CONFIRM_CAUTION"), {{"<$1>", viceName}, {"<$2>", viceLevel}});
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = kCancelColor;
    ButtonType right;
    right.caption = text("TXT_BASE_OK");
    right.buttonColor = kConfirmColor;
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_FUSION_CONFIRM_TITLE"), body, caution, &left, &right, false);
    if (dialog == nullptr) return;
    dialog->leftBtnCallBack = [dialog](const std::string&, BaseButton*, TouchType) { dialog->removeWindowFromParent(); };
    // The window may close while the dialog is open, so it is reached through _self and live() and
    // not by a bare `this`. The dialog is removed last because it owns this closure, and removing
    // it may free the captures still in use.
    dialog->rightBtnCallBack = [dialog, self = _self](const std::string&, BaseButton*, TouchType) {
        if (FousionSelect* window = live(self)) window->createqualityIng();
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

void FousionSelect::createqualityIng() {
    const ZQPetsBreed* breed = _mainPet != nullptr ? _mainPet->getPetsBreed() : nullptr;
    if (breed == nullptr) return;
    const int id = breed->getFusioniiid();
    // A guided fusion costs nothing: a count of 0 leads straight to the flying cards.
    const int count = inQualityGuide() ? 0 : breed->getFusionvalue();
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQUserItem* owned = items != nullptr ? items->getUserItemForItemVector(id) : nullptr;
    // No record of the item counts as holding none.
    const int held = owned != nullptr ? owned->getValue() : 0;
    // Nothing needed is nothing to buy, with or without a pocket record of the item.
    if (count <= 0 || held >= count) {
        createMoveButton();
        return;
    }
    // Offers just the shortfall: 5 needed and 2 held asks for 3. The test above guarantees that
    // this is at least 1.
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{id}, std::vector<int>{count - held});
    if (buy == nullptr) return;
    auto relay = std::make_shared<PurchaseRelay>([self = _self](CommonDialog* dialog) {
        if (FousionSelect* window = live(self)) window->GemsBuyBtnClick(dialog);
    });
    // get() hands over a bare pointer that adds no owner, and the local `relay` ends with this
    // function. The capture below is therefore what stops the delegate from dangling.
    buy->delegate = relay.get();
    // The dialog's own callback keeps the relay alive exactly as long as the dialog.
    buy->btnCallBack = [relay](const std::string&, BaseButton*, TouchType) {};
    buy->addAtSceneCenter(true, true);
}

// Sends a card from each filled slot to the centre. In the guide the manager's preview pet flies
// from slot 0 instead, since it does not sit in a slot.
void FousionSelect::createMoveButton() {
    PetsManager* manager = pets();
    bool flying = false;
    if (inQualityGuide()) {
        if (const ZQMyPetBreedInfo* preview = manager != nullptr ? manager->addQualityMypetPartner() : nullptr) flying = flyCard(preview, 0);
    } else {
        for (int i = 0; i < kSlots; ++i) {
            // flyCard stands on the left of || on purpose: the other way round, the first card to
            // fly would make the test true and the remaining cards would never be launched.
            if (const ZQMyPetBreedInfo* pet = vicePet(i)) flying = flyCard(pet, i) || flying;
        }
    }
    // Only a card that arrives sends the fusion and brings the touches back.
    if (flying) setTouchLister(false);
}

// Returns true only when a card is really on its way, and createMoveButton switches the touches
// off on that answer alone. `pet` must not be null; both callers check it.
bool FousionSelect::flyCard(const ZQMyPetBreedInfo* pet, int slot) {
    const ZQPetInfo* form = pet->getPetInfo();
    TameButton* from = getSlot(slot);
    if (form == nullptr || from == nullptr || _fusionTab == nullptr) return false;
    TameButton* card = TameButton::createTameButton(form->getRsicon(), form->getTrait(), 0);
    if (card == nullptr) return false;
    card->setEnabled(false);
    card->setPosition(from->getPosition());
    _fusionTab->addChild(card, kFlyZ);
    // The burst and the request run when the card lands, by which time the window may be gone, so
    // both closures go through live(self).
    auto* burst = engine::CallFunc::create([self = _self] {
        FousionSelect* window = live(self);
        if (window == nullptr || window->_fusionTab == nullptr) return;
        if (auto* particle = engine::ParticleSystemQuad::create(kParticle)) {
            particle->setPosition(window->_centre);
            particle->setScale(kParticleScale * ScaleFactor::getInstance()->scale);
            particle->setAutoRemoveOnFinish(true);
            window->_fusionTab->addChild(particle, kParticleZ);
        }
    });
    auto* send = engine::CallFunc::create([self = _self] {
        if (FousionSelect* window = live(self)) window->sendMessage();
    });
    // The order counts: the card moves, the burst shows, the request goes out, and RemoveSelf
    // comes last because the sequence runs on the card itself. Each card carries its own send
    // step; sendMessage lets just the first of them through.
    card->runAction(engine::Sequence::create(engine::MoveTo::create(kFlySeconds, _centre), burst, send, engine::RemoveSelf::create()));
    return true;
}

void FousionSelect::sendMessage() {
    // The button's colour doubles as the "already sent" mark. With three cards landing, the first
    // finds another colour and sends, and the other two find kIdleColor and return here, so one
    // fusion makes one request.
    if (_fusionButton == nullptr || _mainPet == nullptr || _fusionButton->getColor() == kIdleColor) return;
    _fusionButton->setColor(kIdleColor);  // the later cards find the fusion sent
    const std::vector<int> own = _mainPet->getQuality();
    // _gained is what the fusion adds, for example own {1, 2} and merged {1, 2, 7} give {7}. It
    // has to be ready before the showAir calls below, which light just these sparks.
    _gained.clear();
    std::copy_if(_merged.begin(), _merged.end(), std::back_inserter(_gained), [&](int q) { return !contains(own, q); });
    showbg();
    showAir(kLightMove, kMoveSequence, kNoHolder);
    showAir(kBoxEnd, kBgSequence, kBoxEndHolder);
    if (inQualityGuide()) {
        OperationSceneServerLogic::requestUserPetSyntheticGuide();
    } else {
        // The slots' upids are read here, so the request must come before clearSlotsAfterFusion
        // sets them to 0.
        OperationSceneServerLogic::requestUserPetSynthetic(_mainPet->getUpid(), getSlotUpid(0), getSlotUpid(1), getSlotUpid(2));
    }
    const int piid = _mainPet->getPetInfo() != nullptr ? _mainPet->getPetInfo()->getPiid() : 0;
    PluginFlurryManager::getInstance()->logEvent("FusionPets", std::map<std::string, std::string>{{"piid", std::to_string(piid)}});
    clearSlotsAfterFusion();
    if (_lights != nullptr) _lights->stopAllAction();
    // Back to the main pet alone, so touchFousion refuses a further fusion until another pet is
    // chosen.
    _chosenUpids = {_mainPet->getUpid()};
    if (_mainCard != nullptr) _mainCard->setQualityNum(static_cast<int>(_mainPet->getQuality().size()));
    firstChoosePet(1);
    refreshMyPets();
    blinkValues();
    changeItem();
    if (GuideScriptManager* guide = runningGuide()) guide->runScript(kFusionSentStep);
}

// Empties the data of all slots, then resets the look of those in use. While the further slots are
// locked, just slot 0 gets its add icon back and the others keep their look. Once unlocked, a card
// is reset if it has an add icon, which counts even when hidden under a pet.
void FousionSelect::clearSlotsAfterFusion() {
    const bool locked = functionLocked(kSecondSlotsFunction);
    for (int i = 0; i < kSlots; ++i) {
        TameButton* card = getSlot(i);
        placeInSlot(i, 0, {});
        if (card == nullptr || (locked && i > 0) || (!locked && !hasAddIcon(card))) continue;
        clearCard(card, false);
        addIcon(card);
    }
}

void FousionSelect::refreshMyPets() {
    // The pets window need not be open: dynamic_cast of a null window gives null, and the refresh
    // is skipped.
    auto* myPets = dynamic_cast<PetMypets*>(WindowManager::getInstance()->getWindowByTag(PetMypets::kTag));
    if (myPets != nullptr && myPets->getGrid() != nullptr) myPets->getGrid()->updataFosion(this);
}

void FousionSelect::blinkValues() {
    for (const char* name : {"damageNum", "healthNum"}) {
        engine::Label* label = getPanelLabel(name);
        if (label == nullptr) continue;
        // Each round ends on kValueColor, so the numbers are back in their normal colour when the
        // last one is done.
        auto* once = engine::Sequence::create(engine::TintTo::create(kTintSeconds, kBlinkColor.r, kBlinkColor.g, kBlinkColor.b),
                                              engine::DelayTime::create(kHoldSeconds),
                                              engine::TintTo::create(kTintSeconds, kValueColor.r, kValueColor.g, kValueColor.b),
                                              engine::DelayTime::create(kHoldSeconds));
        label->runAction(engine::Repeat::create(once, kBlinks));
    }
}

void FousionSelect::showbg() {
    // Plays the light at the centre. Its end is what gives the touches back after createMoveButton
    // took them away, so each way out of this method must lead to setTouchLister(true).
    engine::Node* root = _fusionTab != nullptr ? createSceneFileNode(kBgLight) : nullptr;
    engine::AnimationManager* timeline = timelineOf(root);
    if (timeline == nullptr || timeline->getSequenceId(kBgSequence) < 0) {
        // Without the light nothing would switch the touches back on.
        setTouchLister(true);
        return;
    }
    root->setPosition(_centre);
    root->setScale(_effectScale * ScaleFactor::getInstance()->scale);
    _fusionTab->addChild(root, kEffectZ);
    // The callback is set before the sequence starts, so its end cannot be missed. The light
    // removes itself even when the window is gone; just the touches depend on live(self).
    timeline->setAnimationCompletedCallback([self = _self](engine::Node* light, const std::string&) {
        if (auto* manager = timelineOf(light)) manager->stop();
        light->removeFromParent();
        if (FousionSelect* window = live(self)) window->setTouchLister(true);
    });
    timeline->runAnimationsForSequenceNamed(kBgSequence);
}

// Places four turned copies of one scene file around the centre, each with three sparks, which
// makes the 12 qualities. A spark is shown when its quality is in _gained: for quality 5 that is
// tag 2 in the copy turned by 180.
void FousionSelect::showAir(const std::string& file, const std::string& sequence, int holderTag) {
    if (_fusionTab == nullptr) return;
    int quality = 0;
    for (const float rotation : kAirRotations) {
        engine::Node* root = createSceneFileNode(file);
        if (root == nullptr) {
            // A copy that fails to load still uses up its three numbers. If the second one is
            // missing, the third still starts at 7.
            quality += 3;
            continue;
        }
        root->setPosition(_centre);
        root->setScale(_effectScale * ScaleFactor::getInstance()->scale);
        root->setRotation(rotation);
        engine::Node* holder = holderTag == kNoHolder ? root : root->getChildByTag(holderTag);
        for (int tag = 1; tag <= 3; ++tag) {
            // Counted before the spark is looked up, so a missing spark or holder does not shift
            // the numbers of those after it.
            ++quality;
            if (engine::Node* spark = holder != nullptr ? holder->getChildByTag(tag) : nullptr) {
                spark->setVisible(contains(_gained, quality));
            }
        }
        _fusionTab->addChild(root, kEffectZ);
        if (engine::AnimationManager* timeline = timelineOf(root)) {
            // Each copy takes itself away when its sequence ends. The closure captures nothing, so
            // it does not matter whether the window still lives.
            timeline->setAnimationCompletedCallback([](engine::Node* copy, const std::string&) { copy->removeFromParent(); });
            timeline->runAnimationsForSequenceNamed(sequence);
        }
    }
}

void FousionSelect::setTouchLister(bool on) {
    // The list names BaseButton* outright because its entries have different button types, from
    // which no common element type could be deduced.
    for (BaseButton* button : std::initializer_list<BaseButton*>{_fusionButton, _mainCard, getCloseButton()}) {
        if (button != nullptr) button->setEnabled(on);
    }
    for (TameButton* slot : _slots) slot->setEnabled(on);
    // A tab change would drop the flying cards and the light that bring the touches back.
    if (_tabBar != nullptr) _tabBar->setTabsEnabled(on);
    setTouchColse(on);
}
