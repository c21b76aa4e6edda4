// PetMypets: building the window, the class, element and sort choices, the battle-team button and the entry hooks.
#include "Features/PetCare/PetMypets.h"

#include <memory>
#include <string>

#include "Features/PetCare/AttackUpMark.h"
#include "Features/PetCare/ElementFilterRow.h"
#include "Features/PetCare/PetMypetPartner.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/PulldownMenu.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace {

// Layout of the window, in reference units, measured from the content layer's top left.
constexpr float kColumnX = 80;
constexpr float kColumnTop = 100;
constexpr float kColumnStep = 60;
constexpr float kSeparatorX = 160;
constexpr float kRowTop = 100;
constexpr float kAllElementsX = 250;
constexpr float kFirstElementX = 360;
constexpr float kSortX = 720;
const engine::Size kSortSize(207, 36);
constexpr float kPartnerRight = 100;
const engine::Size kPartnerSize(138, 64);
constexpr float kGridX = 180;
// With the grid's origin at its bottom left, the grid starts 270 reference units below the
// content's top and fills the space above that point.
constexpr float kGridTop = 140 + 130;  // the grid's origin is its bottom left
constexpr float kArrowRise = 60;

// highlight() gives this colour to the picked button of a row and kNormalColor to its neighbours.
const engine::Color3B kChosenColor(126, 210, 34);
const engine::Color3B kNormalColor(90, 170, 197);
// sortPicked() passes the menu's index straight to PetsManager::sortMyPet, so the order here has
// to agree with the order of that function's criteria. Moving a key changes which sort its caption
// stands for.
constexpr const char* kSortKeys[] = {"TXT_BASE_LEVEL", "TXT_BASE_STAR", "TXT_BASE_QUALITY", "TXT_BASE_POWER",
                                     "TXT_BASE_WORK"};

// Step ids the window reports when it opens and when the battle-team window closes.
constexpr int kTutorialState = 9;
constexpr int kStepStartAtMax = 100300;
constexpr int kStepStartBelowMax = 100320;
constexpr int kStepStage7 = 100910;
constexpr int kStepPartnerClosed = 100940;
// Guide steps that reportEntry() may run. The guide must already stand at one of them; opening the
// window does not move it there.
constexpr int kGuideStepsOnOpen[] = {1050020, 1091020};
constexpr int kTaskStepOnOpen = 60001;

// Null while no account is set. Callers test the result and go on with an empty list or fewer
// buttons.
PetsManager* petsManager() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

}  // namespace

// The checks run left to right and stop at the first failure, which matters because initPets()
// needs the content layer to exist. A failed window gives up the reference from new at once; a
// finished one passes it to the autorelease pool, so a caller that keeps the window must retain it
// or add it to a parent.
PetMypets* PetMypets::createPets(int upid) {
    auto* window = new PetMypets();
    if (!window->init() || !window->initFullWindow(text("TXT_BASE_MY_PETS").c_str(), true) ||
        !window->initPets(upid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// A missing content layer or grid fails the set-up, while a missing separator, sort menu or team
// button is tolerated and tested for later. The observers are registered last, after the final
// failure exit, so a window that failed has not subscribed to anything.
bool PetMypets::initPets(int upid) {
    setName(kName);
    setTag(kTag);
    if (getContent() == nullptr) return false;
    createClassColumn();
    if (auto* separator = engine::Sprite::createWithSpriteFrameName("separator_background01.png")) {
        separator->setPosition(s(kSeparatorX), getContent()->getContentSize().height / 2);
        getContent()->addChild(separator);
    }
    createElementRow();
    createSortMenu();
    createPartnerButton();

    // Class 0 together with true asks for every class, which agrees with the initial
    // _selectedClass. Without a manager the list stays empty and the grid is built from that.
    if (PetsManager* manager = petsManager()) _classPets = ownedPets(*manager, manager->getZQMyPetBreedInfoForPcid(0, true));
    // No element is picked yet, so the shown pets start as the whole class list.
    _shownPets = _classPets;
    _grid = PetMypetTableView::createObject(_shownPets, upid);
    if (_grid == nullptr) return false;
    _grid->setPosition(s(kGridX), getContent()->getContentSize().height - s(kGridTop));
    getContent()->addChild(_grid);

    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypets::examinePetUp), "CHANGE_PET_Attack_UP", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::showCloseButtonArrow), "NOVICE_MYPET_CLOSE_BUTTON",
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypets::addPartnerArrow), "NOVICE_ARROW_PARENER_BUTTON",
                        nullptr);
    return true;
}

// --- set-up -----------------------------------------------------------------------------

void PetMypets::createClassColumn() {
    const float top = getContent()->getContentSize().height - s(kColumnTop);
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_138X47();
    // The number of buttons already stored sets the place of the next one, so the push at the end
    // must follow the positioning. The third button, for example, lies 100 + 2 * 60 = 220 units
    // below the top. A button that could not be created is not counted and leaves no gap.
    auto add = [&](const std::string& caption, int tag, const engine::Color3B& colour) {
        ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeTrape, size, colour, caption, -1);
        if (button == nullptr) return;
        // The tag carries the class id; buttoncalback() reads it back as the new selected class.
        button->setTag(tag);
        button->setPosition(s(kColumnX), top - s(kColumnStep) * static_cast<float>(_classButtons.size()));
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { buttoncalback(sender); });
        getContent()->addChild(button);
        _classButtons.push_back(button);
    };
    // Drawn as chosen because _selectedClass starts at kAllClassesTag.
    add(text("TXT_BASE_ALL"), kAllClassesTag, kChosenColor);
    if (PetsManager* manager = petsManager()) {
        for (const ZQPetsClass* petClass : manager->getPetsClassAllVector()) {
            if (petClass != nullptr) add(text(petClass->getName()), petClass->getPcid(), kNormalColor);
        }
    }
}

void PetMypets::createElementRow() {
    const float y = getContent()->getContentSize().height - s(kRowTop);
    // The row fills _elementButtons. buttoncalback() takes the first entry for the all-elements
    // button when it resets the row, so that order must hold.
    element_filter::addRow(getContent(), {y, kAllElementsX, kFirstElementX}, kAllElementsTag, kFirstElementTag,
                           _elementButtons, [this](engine::Ref* sender) { buttoninfoback(sender); });
}

void PetMypets::createSortMenu() {
    std::vector<std::string> entries;
    for (const char* key : kSortKeys) entries.push_back(text("TXT_BASE_SORT_BY") + ": " + text(key));
    _sortMenu = PulldownMenu::createPulldownMenu(MenuTypeList, "", entries, s(kSortSize));
    if (_sortMenu == nullptr) return;
    _sortMenu->setMenuSelected(0);
    _sortMenu->setPosition(s(kSortX), getContent()->getContentSize().height - s(kRowTop));
    _sortMenu->addTouchEndedListener([this](engine::Ref*, TouchType) { sortPicked(); });
    getContent()->addChild(_sortMenu);
}

void PetMypets::createPartnerButton() {
    _partnerButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, s(kPartnerSize), kNormalColor,
                                          text("TXT_BASE_BATTLE_PARTNER"), -1);
    if (_partnerButton == nullptr) return;
    _partnerButton->setIconName("icon_battlepartner.png");
    _partnerButton->setSwallowTouchbutton(true);
    const engine::Size content = getContent()->getContentSize();
    _partnerButton->setPosition(content.width - s(kPartnerRight), content.height - s(kRowTop));
    _partnerButton->addTouchEndedListener([this](engine::Ref*, TouchType) { createPartner(); });
    getContent()->addChild(_partnerButton);
    // Sets the mark for the first time; later changes arrive through the CHANGE_PET_Attack_UP
    // notification.
    examinePetUp(nullptr);
}

// --- choices ----------------------------------------------------------------------------

void PetMypets::highlight(const std::vector<ButtonNormal*>& buttons, const BaseButton* chosen) {
    // Compares by address, so a null `chosen` puts the whole row in the normal colour.
    for (ButtonNormal* button : buttons) button->setColor(button == chosen ? kChosenColor : kNormalColor);
}

void PetMypets::buttoncalback(engine::Ref* sender) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // A tap on the class already selected changes nothing, so the element and sort choices survive
    // it.
    if (button == nullptr || button->getTag() == _selectedClass) return;
    highlight(_classButtons, button);
    // Must be set before the list is fetched, since both filter arguments below are read from it.
    _selectedClass = button->getTag();
    PetsManager* manager = petsManager();
    // ownedPets() reads the old _classPets before the assignment replaces it, which is how the
    // hold on the pets passes from one class to the next.
    _classPets = manager != nullptr ? ownedPets(*manager, manager->getZQMyPetBreedInfoForPcid(
                                                          _selectedClass, _selectedClass == kAllClassesTag))
                                    : PetList();
    if (_grid != nullptr) _grid->UpadeCell(_classPets, _selectedClass);
    _shownPets = _classPets;
    // The new list is the whole class, so the element row goes back to its first button and the
    // sort menu to its first entry.
    highlight(_elementButtons, _elementButtons.empty() ? nullptr : _elementButtons.front());
    if (_sortMenu != nullptr) _sortMenu->setMenuSelected(0);
}

void PetMypets::buttoninfoback(engine::Ref* sender) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (button == nullptr) return;
    highlight(_elementButtons, button);
    PetsManager* manager = petsManager();
    // Filters _classPets and not _shownPets, so going from one element to another starts afresh
    // and does not narrow the previous result. Tag 12, for example, asks for element 12 - 10 = 2,
    // while tag 9 restores the whole class.
    if (button->getTag() != kAllElementsTag && manager != nullptr) {
        _shownPets = PetList(_classPets, manager->getZQMyPetBreedInfoForPcidAddTrait(PetMypetTableView::plain(_classPets),
                                                                                   button->getTag() - kFirstElementTag, false));
    } else {
        _shownPets = _classPets;
    }
    if (_grid != nullptr) _grid->UpadeCell(_shownPets, _selectedClass);
}

void PetMypets::sortPicked() {
    if (_sortMenu == nullptr) return;
    // Sorts a separate list of pointers taken from the shown pets, so an element filter stays in
    // force and _classPets keeps its own order.
    std::vector<ZQMyPetBreedInfo*> list = PetMypetTableView::plain(_shownPets);
    PetsManager::sortMyPet(list, _sortMenu->getMenuCurrIndex());
    _shownPets = PetList(_shownPets, std::move(list));
    if (_grid != nullptr) _grid->UpadeCell(_shownPets, _selectedClass);
}

PetList PetMypets::ownedPets(const PetsManager& manager, std::vector<ZQMyPetBreedInfo*> pets) const {
    // On the first call _classPets is still empty, so a player with pets gets a new hold. Later
    // calls reuse it until the manager's owned list differs from what it holds.
    PetList owned = _classPets.holder();
    if (!owned.holdsExactly(manager.myPetBreedInfoAllVector)) owned = PetList(manager.myPetBreedInfoAllVector);
    return PetList(owned, std::move(pets));
}

// Replaces the two lists without updating the grid, which is where these pets come from.
void PetMypets::petsReloaded(const PetList& pets) {
    _classPets = pets;
    _shownPets = _classPets;
}

// --- the battle-team button -----------------------------------------------------------------

void PetMypets::examinePetUp(engine::Ref* /*sender*/) {
    // The returned mark is stored and passed in again next time, so a mark that exists can be
    // reused.
    _attackUpMark = refreshAttackUpMark(_partnerButton, _attackUpMark);
}

void PetMypets::createPartner() {
    PetMypetPartner* partner = PetMypetPartner::createPartner(false);
    if (partner == nullptr) return;
    // The team window may outlive this one; it holds this window until it goes.
    retain();
    // The deleter gives back the retain above. Copies of the callback share one count, so the
    // release runs once, when the last copy is destroyed.
    std::shared_ptr<PetMypets> self(this, [](PetMypets* window) { window->release(); });
    partner->closeCallBack = [self](BaseWindow*) { self->closePetMyPet(nullptr); };
    partner->addAtSceneCenter(true, true);
}

// The script step belongs to the tutorial state, but the grid is refreshed in any state because
// the team may have changed.
void PetMypets::closePetMyPet(engine::Ref* /*sender*/) {
    if (myAccount != nullptr && myAccount->getState() == kTutorialState) {
        if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(kStepPartnerClosed);
    }
    if (_grid != nullptr) _grid->updataTableView();
}

void PetMypets::addPartnerArrow(engine::Ref* /*sender*/) {
    if (_partnerButton == nullptr) return;
    _partnerButton->setButtonType(1);
    const engine::Size size = _partnerButton->getContentSize();
    const engine::Vec2 at = _partnerButton->getPosition();
    // Points are in the content layer's space, where the button's own position lies. For a button
    // 64 units high the arrow's point is 60 + 32 = 92 units above its centre.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(getContent(), at + engine::Vec2(0, s(kArrowRise) + size.height / 2),
                                                       0, false, size, at);
}

// --- entering the scene ------------------------------------------------------------------------

void PetMypets::onEnter() {
    BaseWindow::onEnter();
    reportEntry();
    GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    // This script needs a detail page on show in addition to the flag.
    if (_isAernaClose && _grid != nullptr && _grid->getDetailPage() != nullptr && guide != nullptr) {
        guide->initLosefeedMyPetScript();
    }
}

void PetMypets::reportEntry() {
    if (myAccount == nullptr) return;
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    ScriptManager* task = myAccount->getPScriptManager();
    // The new-user stage comes first: stages 4, 5, 7 and 9 return from here, so guide and task
    // steps are left to the other stages.
    switch (myAccount->getNewuser()) {
        case 4: {
            PetsManager* manager = petsManager();
            const ZQMyPetBreedInfo* start = manager != nullptr ? manager->getDefaultMypetPartner() : nullptr;
            const ZQPetInfo* species = start != nullptr ? start->getPetInfo() : nullptr;
            if (species != nullptr && novice != nullptr) {
                // A default partner at level 30 of 30 gives 100300, one at 29 of 30 gives 100320.
                // Without a partner or its species no step is run.
                novice->runScript(start->getLevel() == species->getMaxlevel() ? kStepStartAtMax : kStepStartBelowMax);
            }
            return;
        }
        case 5: return;
        case 7:
            if (novice != nullptr) novice->runScript(kStepStage7);
            return;
        case 9:
            if (novice != nullptr) novice->runScript(kStepStartAtMax);
            return;
        default: break;
    }
    if (guide != nullptr && guide->isRunScript()) {
        // Read once before the loop, so a script that advances the count cannot cause a second
        // match.
        const int step = guide->getScriptCount();
        for (int wanted : kGuideStepsOnOpen) {
            if (step == wanted) guide->runScript(step);
        }
        // A running guide keeps the task script from starting, even when its step is not one of
        // those wanted.
        return;
    }
    if (task != nullptr && task->isRunScript() && task->getScriptCount() == kTaskStepOnOpen) {
        task->runScript(kTaskStepOnOpen);
    }
}
