// FousionSelect: building the window and its fusion tab, the tabs, the slots and the choosers.
#include "Features/Fusion/FousionSelect.h"

#include <algorithm>

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Fusion/ExpInherit.h"
#include "Features/Fusion/FousionAction.h"
#include "Features/Fusion/FusionKit.h"
#include "Features/Fusion/ImageAndNumNode.h"
#include "Features/Fusion/SelectPet.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/BuildingManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ButtonNormal.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using namespace fusion_kit;

namespace {

// Layout, in reference units.
const engine::Size kCardSize(104, 104);
constexpr float kSlotLeft = 100;
constexpr float kSlotGap = 10;
constexpr float kSlotY = 110;
const engine::Size kLockIconSize(48, 48);
const engine::Vec2 kLockOffset(2, 3);
const engine::Size kHelpSize(44, 40);
constexpr float kHelpInset = 10;
constexpr float kFusionButtonX = 446;
constexpr float kFusionButtonY = 130;
const engine::Size kPanelSize(282, 306);
const engine::Vec2 kPanelPos(446, 200);
constexpr float kHintInset = 20;
const engine::Vec2 kScenePos(220, 354);
// Added to _effectScale, not multiplied: 1.25 + 0.21 gives the lights 1.46 times the screen scale,
// against 1.25 for the scene behind them.
constexpr float kLightsExtraScale = 0.21f;
constexpr float kItemGap = 20;
constexpr float kTabBarRise = 11;
constexpr int kSlotZ = 3;
constexpr int kHelpZ = 20;
constexpr int kButtonZ = 3;
constexpr int kPanelZ = 2;
constexpr int kSceneZ = 1;
constexpr int kLightsZ = 1;
constexpr int kMainCardZ = 3;
constexpr int kItemZ = 12;
constexpr int kTabZ = 1;
const engine::Color3B kHintColor(51, 51, 51);
const char* const kMainScene = "res/all/ccbi/pet_fusion_effect_main.ccbi";
const char* const kHelpFaq = "27";

// Null without an account or a building manager; initWithWindow then leaves the house level at 0.
ZQUserBuilding* fusionHouse() {
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    return buildings != nullptr ? buildings->getAllUserBuildForBtid(FousionSelect::kFusionHouseType) : nullptr;
}

}  // namespace

FousionSelect* FousionSelect::createFousion(ZQMyPetBreedInfo* pet) {
    auto* window = new FousionSelect();
    if (!window->initWithWindow(pet)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The shared slot is emptied before anything else, so a chooser callback that outlives the window
// gets null from live(). The observers go even when initWithWindow failed, because it registers
// them before its failing exit. Clearing the main pet drops the window's retain.
FousionSelect::~FousionSelect() {
    *_self = nullptr;
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    setMainPet(nullptr);
}

void FousionSelect::setMainPet(ZQMyPetBreedInfo* pet) {
    // Retain comes before release so that passing the pet already held cannot drop its last
    // reference in between.
    if (pet != nullptr) pet->retain();
    if (_mainPet != nullptr) _mainPet->release();
    _mainPet = pet;
}

bool FousionSelect::inQualityGuide() const {
    const PetsManager* manager = pets();
    return manager != nullptr && manager->isQualityGuide();
}

// The cards must exist before takeMainPet fills them, so a given pet is taken last. During the
// quality guide it is ignored and the player picks one. The house level is read here once and
// handed to each chooser by openSelect.
bool FousionSelect::initWithWindow(ZQMyPetBreedInfo* pet) {
    observeCues();
    if (const ZQUserBuilding* house = fusionHouse(); house != nullptr && house->getBuilding() != nullptr) {
        _houseLevel = house->getBuilding()->getLevel();
    }
    if (!initWindow(DataDef::middleNormalWindow, true)) return false;
    setName(kName);
    engine::Node* content = getContent();
    const engine::Size size = content->getContentSize();
    _tabBar = TableUi::createTabelUi(TableTypeTitle, {text("TXT_BASE_FUSION_HOUSE"), text("TXT_EXP_TRANSFER_CONFIRM_TITLE")}, 0);
    if (_tabBar != nullptr) {
        _tabBar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        _tabBar->setPosition(size.width / 2, size.height + s(kTabBarRise));
        _tabBar->setTableUiDelegate(this);
        _tabBar->setDefaultSelectIndex(0);
        content->addChild(_tabBar);
    }
    // The tab's nodes sit under a container of their own, so changeTable can remove them all
    // without touching the tab bar or the transfer page, which are children of the content.
    _fusionTab = engine::Node::create();
    _fusionTab->setContentSize(size);
    content->addChild(_fusionTab, kTabZ);
    _transfer = ExpInherit::createInherit(size);
    if (_transfer != nullptr) {
        _transfer->setVisible(false);
        content->addChild(_transfer, kTabZ);
    }
    buildFusionTab();
    if (pet != nullptr && !inQualityGuide()) takeMainPet(pet);
    return true;
}

void FousionSelect::onEnter() {
    BaseWindow::onEnter();
    // Outside the quality guide nothing more happens on entering. The cue observers were
    // registered in initWithWindow, so cues posted from here on find them.
    if (!inQualityGuide() || myAccount == nullptr) return;
    if (GuideScriptManager* guide = myAccount->getPGuideScriptManager()) guide->initFusionPet();
}

// Runs at opening and again from changeTable, so it expects an empty _fusionTab and cleared
// members. The fusion button made here is what changeItem later measures from to place the item.
void FousionSelect::buildFusionTab() {
    createSelectPet();
    createInfoButton();
    createRightCotent();
    createSceneFile();
}

// --- guide cues -----------------------------------------------------------------------------

void FousionSelect::observeCues() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FousionSelect::addHeroArrow), "GUIDE_FUSION_ADD_HERO_PET_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FousionSelect::addVicePetArrow), "GUIDE_FUSION_PET_FUSION_ADD_PET", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(FousionSelect::addFusionArrow), "GUIDE_FUSION_PET_FUSION_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::showCloseButtonArrow), "GUIDE_PETS_FUSION_CLOSE_BUTTON", nullptr);
}

void FousionSelect::pointAt(engine::Node* node) {
    if (auto* button = dynamic_cast<BaseButton*>(node)) button->setButtonType(1);
    pointHand(node);
}

void FousionSelect::addHeroArrow(engine::Ref*) { pointAt(_mainCard); }
void FousionSelect::addVicePetArrow(engine::Ref*) { pointAt(getSlot(0)); }
void FousionSelect::addFusionArrow(engine::Ref*) { pointAt(_fusionButton); }

// --- tabs -----------------------------------------------------------------------------------

void FousionSelect::tableIndex(TableUi* bar) {
    if (bar == nullptr) return;
    // Both pages are hidden before one is shown, so two are not visible at once; an index other
    // than 0 or 1 leaves both hidden.
    if (_fusionTab != nullptr) _fusionTab->setVisible(false);
    if (_transfer != nullptr) _transfer->setVisible(false);
    if (bar->getTouchIndex() == 0) {
        changeTable(0);
        if (_fusionTab != nullptr) _fusionTab->setVisible(true);
    } else if (bar->getTouchIndex() == 1 && _transfer != nullptr) {
        _transfer->changeTable();
        _transfer->setVisible(true);
    }
}

void FousionSelect::changeTable(int index) {
    if (index != 0 || _fusionTab == nullptr) return;
    // The members reset below are plain pointers to nodes this call removes, or values that
    // describe them. They must be cleared before buildFusionTab: a stale _itemNode, for example,
    // would make changeItem update a removed node instead of creating one. A new member that
    // points into the tab needs its reset here too.
    _fusionTab->removeAllChildren();
    // The main pet goes before the rebuild, because createRightCotent adds its hint, and
    // createSceneFile its add icon, only when there is none.
    setMainPet(nullptr);
    _fusionButton = nullptr;
    _slots.clear();
    _slotUpids = {};
    _slotQualities = {};
    _chosenUpids.clear();
    _sceneSprites.clear();
    _panelLabels.clear();
    _merged.clear();
    _letterSprites.clear();
    _newQualities.clear();
    _sharedQualities.clear();
    _mainCard = nullptr;
    _mainAddIcon = nullptr;
    _itemNode = nullptr;
    _rightPanel = nullptr;
    _centre = engine::Vec2::ZERO;
    _gained.clear();
    _lights = nullptr;
    buildFusionTab();
}

// --- building the fusion tab ----------------------------------------------------------------

void FousionSelect::createSelectPet() {
    const bool locked = functionLocked(kSecondSlotsFunction);
    for (int i = 0; i < kSlots; ++i) {
        const engine::Color3B colour = i == 0 && _mainPet != nullptr ? kOpenColor : kIdleColor;
        TameButton* card = TameButton::createFousion(s(kCardSize), "", colour);
        if (card == nullptr) continue;
        // With cards 104 wide the three x values are 100, 214 and 328 in reference units. The
        // width read from the card is already scaled, so only the left edge and the gap go through
        // s().
        card->setPosition(s(kSlotLeft) + static_cast<float>(i) * (card->getContentSize().width + s(kSlotGap)), s(kSlotY));
        // The tag is the slot number, which touchSelect reads back as its index. Locked cards get
        // the listener too, so that a tap on one can explain the lock.
        card->setTag(i);
        card->setgeayButton(true);
        card->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) touchSelect(static_cast<TameButton*>(sender));
        });
        if (locked && i > 0) iconOn(card, "icon_skill_locked.png", kLockIconTag, kLockIconSize, kLockOffset);
        _fusionTab->addChild(card, kSlotZ);
        _slots.push_back(card);
    }
}

void FousionSelect::createInfoButton() {
    const engine::Size contentSize = _fusionTab->getContentSize();
    ButtonNormal* help = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", s(kHelpSize), kOpenColor,
                                                           "icon_info.png", true);
    if (help != nullptr) {
        // Half the button's size is added to the inset, which puts its position 32 units from the
        // right edge and 30 from the bottom.
        help->setPosition(contentSize.width - s(kHelpInset) - s(kHelpSize.width) / 2, s(kHelpInset) + s(kHelpSize.height) / 2);
        help->setSwallowTouchbutton(true);
        help->addTouchEndedListener([](engine::Ref*, TouchType type) {
            if (type == TouchReleased) HelpshiftBridge::showSingleFAQ(kHelpFaq);
        });
        _fusionTab->addChild(help, kHelpZ);
    }
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    _fusionButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kStartColor, text("TXT_BASE_FUSION"), -1);
    if (_fusionButton == nullptr) return;
    _fusionButton->setPosition(s(kFusionButtonX) + size.width / 2, s(kFusionButtonY));
    _fusionButton->setSwallowTouchbutton(true);
    _fusionButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) touchFousion();
    });
    _fusionTab->addChild(_fusionButton, kButtonZ);
}

void FousionSelect::createRightCotent() {
    _rightPanel = UiUtil::createShadowBg(kOpenColor, s(kPanelSize), 0, 8, 8, 8, 8, 4, true);
    if (_rightPanel == nullptr) return;
    _rightPanel->setPosition(s(kPanelPos.x, kPanelPos.y));
    _fusionTab->addChild(_rightPanel, kPanelZ);
    // With no main pet the panel holds just a hint, wrapped at 282 - 20 = 262 reference units and
    // tagged so that it can be looked up later.
    if (_mainPet != nullptr) return;
    const engine::Size size = _rightPanel->getContentSize();
    engine::Label* hint = UiUtil::createWithBMFont(text("TXT_FUSION_SELECT_MAIN_PET_TIPS"), 17, kHintColor,
                                                   engine::TextHAlignment::CENTER, static_cast<int>(size.width - s(kHintInset)));
    if (hint == nullptr) return;
    hint->setPosition(size.width / 2, size.height / 2);
    hint->setTag(kHintTag);
    _rightPanel->addChild(hint);
}

void FousionSelect::createSceneFile() {
    const float screen = ScaleFactor::getInstance()->scale;
    _centre = s(kScenePos.x, kScenePos.y);
    engine::Node* root = createSceneFileNode(kMainScene);
    // When the scene can't be loaded, both sprite maps stay empty, while the lights and the main
    // card are still built.
    if (root != nullptr) {
        root->setScale(_effectScale * screen);
        root->setPosition(_centre);
        _fusionTab->addChild(root, kSceneZ);
        mapQualitySprites(root, _sceneSprites);
        addLetterSprites(root, _letterSprites);
        colourOnly(_sceneSprites, {});
        colourOnly(_letterSprites, {});
    }
    _lights = FousionAction::created(kLightColor);
    if (_lights != nullptr) {
        _lights->setPosition(_centre);
        _lights->setScale((_effectScale + kLightsExtraScale) * screen);
        _fusionTab->addChild(_lights, kLightsZ);
    }
    const std::string picture = _mainPet != nullptr && _mainPet->getPetInfo() != nullptr ? _mainPet->getPetInfo()->getRsicon() : "";
    _mainCard = TameButton::createFousion(s(kCardSize), picture, kMainColor);
    if (_mainCard == nullptr) return;
    // The card's size already went through s(), so only the effect scale is applied: 104 x 1.25 =
    // 130 reference units. The scene and the lights need the screen factor as well.
    _mainCard->setScale(_effectScale);
    _mainCard->setPosition(_centre);
    _mainCard->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) touchMainButton();
    });
    if (_mainPet == nullptr) {
        addIcon(_mainCard);
        _mainAddIcon = static_cast<engine::Sprite*>(_mainCard->getChildByTag(kAddIconTag));
    }
    _fusionTab->addChild(_mainCard, kMainCardZ);
}

void FousionSelect::changeItem() {
    const ZQPetsBreed* breed = _mainPet != nullptr ? _mainPet->getPetsBreed() : nullptr;
    if (breed == nullptr) return;
    const int id = breed->getFusioniiid();
    // The quality guide shows a count of 0, whatever the breed's own value is.
    const int count = inQualityGuide() ? 0 : breed->getFusionvalue();
    // The node is created for the first main pet and reused for later ones until changeTable
    // forgets it.
    if (_itemNode != nullptr) {
        _itemNode->updataContent(id, count);
        return;
    }
    _itemNode = ImageAndNumNode::create(id, count);
    if (_itemNode == nullptr || _fusionButton == nullptr) return;
    const float width = _itemNode->getContentSize().width;
    // The item goes to the right of the button. For a button 166 wide placed at 529, the right
    // edge is 612, so the item begins at 632 after the gap of 20.
    _itemNode->setPosition(_fusionButton->getPositionX() + _fusionButton->getContentSize().width / 2 + s(kItemGap) + width / 2,
                           _fusionButton->getPositionY());
    _fusionTab->addChild(_itemNode, kItemZ);
}

// --- card looks -----------------------------------------------------------------------------

void FousionSelect::closeSlot(TameButton* card) {
    // Undoes what opening a slot did: the card is cleared and its add icon hidden. touchSelect
    // ignores cards without that icon, and takeMainPet gives it back.
    clearCard(card, true);
    hideAddIcon(card);
}

// --- choosing -------------------------------------------------------------------------------

void FousionSelect::takeMainPet(ZQMyPetBreedInfo* pet) {
    setMainPet(pet);
    if (_mainCard != nullptr) {
        fillCard(_mainCard, pet, kMainColor);
        _mainCard->setgeayButton(false);
    }
    if (TameButton* first = getSlot(0)) {
        addIcon(first);
        first->setColor(kOpenColor);
    }
    changeItem();
    // Idle until a vice pet is placed; coloseSelectCallBack then switches the button to
    // kOpenColor.
    if (_fusionButton != nullptr) _fusionButton->setColor(kIdleColor);
    // Qualities merged for an earlier main pet must be gone before this pet's own are dealt in, or
    // they would carry over.
    _merged.clear();
    dealQuality(pet->getQuality());
    changeGray();
    firstChoosePet(0);
    // The main pet's upid becomes the first entry of _chosenUpids. A list that isn't empty is how
    // coloseSelectCallBack knows that the next pick is a vice pet.
    _chosenUpids.push_back(pet->getUpid());
    openMoreSlots();
}

void FousionSelect::openMoreSlots() {
    // Handles the slots after the first, which takeMainPet opens itself. While the function is
    // closed they stay as createSelectPet made them.
    if (!functionOpen(kSecondSlotsFunction)) return;
    for (int i = 1; i < kSlots; ++i) {
        if (TameButton* card = getSlot(i)) {
            addIcon(card);
            card->setColor(kOpenColor);
        }
    }
}

void FousionSelect::openSelect(int tag) {
    // The chooser for the main pet gets no chosen upids, since a new main pet starts the selection
    // over; a slot's chooser gets the main pet and the vice pets picked so far.
    SelectPet* chooser = SelectPet::createSelect(tag == kMainChooserTag ? std::vector<int>() : _chosenUpids, _houseLevel);
    if (chooser == nullptr) return;
    // The tag brings the target back to coloseSelectCallBack: 0 to 2 for a slot, or 102, which no
    // slot number can equal.
    chooser->setTag(tag);
    chooser->addAtSceneCenter(true, true);
    // The chooser is added to the scene, not to this window, and may close after the window is
    // gone. The callback therefore holds a copy of the slot instead of the window's pointer.
    chooser->closeCallBack = [self = _self](BaseWindow* closed) {
        if (FousionSelect* window = live(self)) window->coloseSelectCallBack(static_cast<SelectPet*>(closed));
    };
}

void FousionSelect::touchMainButton() { openSelect(kMainChooserTag); }

void FousionSelect::touchSelect(TameButton* card) {
    const int i = card->getTag();
    if (i < 0 || i >= kSlots) return;
    // The lock is tested before the main pet, so a tap on a locked slot names what unlocks it even
    // when no main pet is chosen.
    if (i > 0 && functionLocked(kSecondSlotsFunction)) {
        refusal(functionTarget(kSecondSlotsFunction));
        return;
    }
    if (_mainPet == nullptr) {
        refusal(text("TXT_FUSION_SELECT_MAIN_PET_TIPS"));
        return;
    }
    if (!hasAddIcon(card)) return;
    const auto at = static_cast<size_t>(i);
    // A upid above 0 means the slot is taken. Such a tap takes the pet out and leaves the slot
    // open; a second tap then opens the chooser.
    if (_slotUpids[at] > 0) {
        clearCard(card, true);
        card->setColor(kOpenColor);
        addIcon(card);
        // Must run before placeInSlot sets the slot's upid to 0, since that upid is the search
        // key. With chosen upids 5, 8 and 9 and pet 8 in this slot, 5 and 9 remain.
        const auto chosen = std::find(_chosenUpids.begin(), _chosenUpids.end(), _slotUpids[at]);
        if (chosen != _chosenUpids.end()) _chosenUpids.erase(chosen);
        _merged = getRmoveQualityByVector(i);
        placeInSlot(i, 0, {});
        dealQuality(_merged);
        changeGray();
        firstChoosePet(1);
        return;
    }
    openSelect(i);
}

// Writes upid and qualities together so that the two arrays stay in step; a upid of 0 with an
// empty list frees the slot. A slot number out of range is ignored.
void FousionSelect::placeInSlot(int slot, int upid, const std::vector<int>& qualities) {
    if (slot < 0 || slot >= kSlots) return;
    _slotUpids[static_cast<size_t>(slot)] = upid;
    _slotQualities[static_cast<size_t>(slot)] = qualities;
}

void FousionSelect::coloseSelectCallBack(SelectPet* chooser) {
    ZQMyPetBreedInfo* pet = chooser != nullptr ? chooser->getChosenPet() : nullptr;
    // Closing the chooser without a confirmed pet leaves the whole selection as it was.
    if (pet == nullptr || !chooser->getIsSelectPet()) return;
    const int t = chooser->getTag();
    if (t == kMainChooserTag) {
        // Emptying the list sends this pick into the takeMainPet branch below. The opened slots
        // are closed and freed first, so no vice pet of the former main pet is left in them.
        _chosenUpids.clear();
        for (int i = 0; i < kSlots; ++i) {
            TameButton* card = getSlot(i);
            if (!hasAddIcon(card)) continue;
            closeSlot(card);
            placeInSlot(i, 0, {});
        }
    }
    if (_chosenUpids.empty()) {
        takeMainPet(pet);
        return;
    }
    TameButton* card = getSlot(t);
    if (card == nullptr) return;
    fillCard(card, pet, kOpenColor);
    // No earlier pet has to be taken out here, because touchSelect opens a chooser only for a slot
    // without one. The upid joins _chosenUpids at the end, so with main pet 5 a pick of 8 gives 5,
    // 8.
    placeInSlot(t, pet->getUpid(), pet->getQuality());
    if (_fusionButton != nullptr) _fusionButton->setColor(kOpenColor);
    dealQuality(pet->getQuality());
    changeGray();
    firstChoosePet(0);
    _chosenUpids.push_back(pet->getUpid());
}
