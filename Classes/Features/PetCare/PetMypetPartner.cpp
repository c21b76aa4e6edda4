// PetMypetPartner: opening, recommended pets and arrows, tabs, closing, the entry steps and the tutorial cues.
#include "Features/PetCare/PetMypetPartner.h"

#include <algorithm>

#include "Features/PetCare/ArenaListUI.h"
#include "Features/PetCare/DaelPetAttack.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/PulldownMenu.h"
#include "UI/TameButton.h"
#include "UI/UiShorthands.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

namespace {

// Layout, in reference units.
constexpr float kTabRise = 11;
// The list's top stands 222 under the adventure node's top. With the list's height of 130 its
// bottom is at 222 + 130 = 352, the value kListBottomFromTop holds for placing the panel, so a
// change here needs the same change there.
constexpr float kListTop = 222;
const engine::Size kListSize(715, 130);

const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kOrange(242, 146, 40);
// Compared with the account's getState(); the team step of the tutorial is tested through
// getNewuser() against kTutorialAddStage instead, so the two are not interchangeable.
constexpr int kTutorialState = 9;

// Step ids of the machines the window reports to or moves.
constexpr int kStepEntered = 100920;
// reportEntry moves the guide from the first of these to the second, and from the third to the
// fourth once the team's queue test passes.
constexpr int kGuideAtPartner = 1091030;
constexpr int kGuideAfterPartner = 1091040;
constexpr int kGuideChooseTeam = 1050030;
constexpr int kGuideTeamHasIdle = 1050050;

PetsManager* petsManager() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }
// Returns a copy, so a result kept at opening can be compared with a later one after the record
// has been edited. No account, no manager and no record all give an empty list.
std::vector<int> entriesOf(int type) {
    PetsManager* manager = petsManager();
    const ZQPetPartner* team = manager != nullptr ? manager->getPetPartnerForType(type) : nullptr;
    return team != nullptr ? team->getPets() : std::vector<int>();
}
/** A team that cannot take a first pet (no record, or no pet owned) never holds the window. */
bool lacksFirstPet(int type) {
    PetsManager* manager = petsManager();
    // Without a pet to put in, a refusal could not be satisfied and the window could not be
    // closed, so this case passes.
    if (manager == nullptr || manager->getAllPetNumber() == 0) return false;
    const std::vector<int> entries = entriesOf(type);
    // entriesOf gives an empty list both for a missing record and for an empty one, so the record
    // is asked for again to tell them apart. Entries {0, 12} lack a first pet although the second
    // slot is filled; {12, 0} do not.
    return manager->getPetPartnerForType(type) != nullptr && (entries.empty() || entries.front() == 0);
}

}  // namespace

// On a failed layout the release gives up the one reference that new made; on success autorelease
// hands it to the pool, so a caller must add the window to a scene or retain it.
PetMypetPartner* PetMypetPartner::createPartner(bool arena) {
    auto* window = new PetMypetPartner();
    if (!window->initwithPatner(arena)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetMypetPartner::~PetMypetPartner() {
    // The observers were registered with this window as target; left in place, a later cue would
    // call into a destroyed object.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

bool PetMypetPartner::initwithPatner(bool arena) {
    // The steps below place their nodes in the content and measure against its size, so nothing
    // can be built without it.
    if (!initWindow(DataDef::middleNormalWindow, true) || getContent() == nullptr) return false;
    setName(kName);
    createTabBar();
    delegate = this;
    setIsFirstColse(true);

    const engine::Size area = getContent()->getContentSize();
    _arenaList = ArenaListUI::cretaArenaUI(area);
    if (_arenaList != nullptr) {
        _arenaList->setVisible(false);
        getContent()->addChild(_arenaList);
    }
    _adventureNode = engine::Node::create();
    _adventureNode->setContentSize(area);
    getContent()->addChild(_adventureNode);

    if (!buildTab(_adventureNode)) return false;
    _arenaOpeningEntries = entriesOf(kArenaTab);  // the arena list stored its repair
    // cellFilled and delePetUI compare pets with _recommended, so it is worked out before the list
    // that shows them is built.
    dealPetUpOrDwon();
    // With no pet to show, the panel is not built: _itemButton stays null and getPanelNode finds
    // nothing, which the later users of both allow for.
    if (!getShownPets().empty()) createTouchIdx(getShownPets().at(0));
    createParnerPet();
    // The list is fixed in place during the tutorial state, so the cell a guide hand points at
    // cannot be scrolled away. Without an account it can be dragged.
    const bool draggable = myAccount == nullptr || myAccount->getState() != kTutorialState;
    // Centred across, measured down from the top. In an area of 800 by 600 at a scale of 1 this
    // gives x = (800 - 715) / 2 = 42.5 and y = 600 - 222 - 130 = 248.
    const engine::Vec2 at((area.width - s(kListSize.width)) / 2, area.height - s(kListTop) - s(kListSize.height));
    if (!buildListView(ScaleFactor::getIphoneIpadSize(kListSize), at, draggable)) return false;
    // Registered after the slots, panel and list exist, because the cue handlers look up buttons
    // in all three.
    observeCues();

    // The adventure tab is built in full even when the arena is shown first, since the player can
    // switch to it and closing compares its team as well. Visibility is set here directly, without
    // the refusals of changeTab.
    if (arena) {
        if (_tabBar != nullptr) _tabBar->setDefaultSelectIndex(kArenaTab);
        _adventureNode->setVisible(false);
        if (getSortMenu() != nullptr) getSortMenu()->setVisible(false);
        if (_arenaList != nullptr) _arenaList->setVisible(true);
    }
    return true;
}

void PetMypetPartner::createTabBar() {
    _tabBar = TableUi::createTabelUi({text("TXT_BASE_ADVENTURE"), text("TXT_BASE_ARENA")}, 0.f);
    if (_tabBar == nullptr) return;
    const engine::Size area = getContent()->getContentSize();
    // The bar's top centre stands 11 scaled above the content's top centre.
    const engine::Size bar = _tabBar->getContentSize();
    // For a bar of 400 by 50 in an area of 800 by 600 at a scale of 1 the position is x = 200, y =
    // 600 + 11 - 50 = 561.
    _tabBar->setPosition(area.width / 2 - bar.width / 2, area.height + s(kTabRise) - bar.height);
    _tabBar->setTableUiDelegate(this);
    _tabBar->setDefaultSelectIndex(kAdventureTab);
    getContent()->addChild(_tabBar);
}

// --- recommended pets and arrows ---------------------------------------------------------------

void PetMypetPartner::dealPetUpOrDwon() {
    // The count comes from the entries at opening, not the current ones, so the recommendation
    // stays the same while the player edits. An entry of 0 counts and one of -1 does not: {12, 0,
    // 30, -1, -1} gives 3, and the first three pets of maxFiveMyPetBreedInfo are kept.
    const std::vector<int> entries = getOpeningEntries();
    const auto n = static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](int e) { return e != -1; }));
    PetsManager* manager = petsManager();
    std::vector<ZQMyPetBreedInfo*> strongest = manager != nullptr ? manager->maxFiveMyPetBreedInfo
                                                                  : std::vector<ZQMyPetBreedInfo*>();
    // Cut down only, because resizing a shorter list up to n would fill it with null pets.
    if (strongest.size() > n) strongest.resize(n);
    _recommended = PetMypetTableView::hold(strongest);
}

void PetMypetPartner::delePetUI() {
    const std::vector<ZQMyPetBreedInfo*> recommended = PetMypetTableView::plain(_recommended);
    PetsManager* manager = petsManager();
    for (int i = 0; i < PartnerTeamTab::kSlotCount; ++i) {
        const Slot& slot = getSlot(i);
        if (slot.button == nullptr) continue;
        // Runs again after every slot change, so the old mark goes first; otherwise a slot could
        // keep the mark of the pet it held before.
        slot.button->deleteUpOrDowm();
        // A slot without a positive upid holds no pet to look up, so it is just cleared.
        const ZQMyPetBreedInfo* pet = manager != nullptr && slot.upid > 0 ? manager->getMyPetBreedInfoForUpid(slot.upid)
                                                                          : nullptr;
        if (pet != nullptr && DaelPetAttack::ishave(recommended, pet)) slot.button->attackDown();
    }
}

void PetMypetPartner::cellFilled(TameButton* button, const ZQMyPetBreedInfo* pet) {
    if (!DaelPetAttack::ishave(PetMypetTableView::plain(_recommended), pet) && !isquement(pet->getUpid())) {
        button->attackUp();
    }
    // In the tutorial's team step only the step's own report may take the hand away.
    button->setIsDismissArrow(myAccount == nullptr || myAccount->getNewuser() != kTutorialAddStage);
}

void PetMypetPartner::slotsChanged() { delePetUI(); }

void PetMypetPartner::petAdded() {
    // The stage test keeps pets added outside the tutorial's team step from moving the account's
    // stage.
    if (myAccount != nullptr && myAccount->getNewuser() == kTutorialAddStage) myAccount->setNewuser(9, true, true);
}

// --- tabs ----------------------------------------------------------------------------------

bool PetMypetPartner::ownsArenaBuilding() const {
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    return buildings != nullptr && buildings->getAllUserBuildForBtid(kArenaBuildingType) != nullptr;
}

bool PetMypetPartner::changeTab(int tab) {
    // Both directions test before touching any visibility, so a refused change leaves the shown
    // tab as it was.
    if (tab != kAdventureTab) {
        if (!ownsArenaBuilding()) {
            GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
            const ZQUserGameFunction* record =
                functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_ARENA") : nullptr;
            const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
            // The notice text is named by the function's catalogue row. Without a record or row
            // the touch is still refused, but silently.
            if (row != nullptr) toast(text(row->getTarget()), kOrange);
            return false;
        }
        // The team checked is the one being left, here the adventure team and further down the
        // arena team, so a player cannot walk away from a team without a first pet.
        if (lacksFirstPet(kAdventureTab)) {
            toast(text("TXT_BATTLE_PARTNER_NOBODY_TIPS"), kRed);
            return false;
        }
        if (_arenaList != nullptr) {
            _arenaList->setVisible(true);
            if (TableViewPet* list = _arenaList->getListView()) list->setContentOffset(engine::Vec2::ZERO);
        }
        _adventureNode->setVisible(false);
        // The sort menu serves the adventure list and is switched by its own call next to the
        // adventure node's; a new way of changing tabs has to set both.
        if (getSortMenu() != nullptr) getSortMenu()->setVisible(false);
        return true;
    }
    if (lacksFirstPet(kArenaTab)) {
        toast(text("TXT_BATTLE_PARTNER_NOBODY_TIPS"), kRed);
        return false;
    }
    _adventureNode->setVisible(true);
    if (getSortMenu() != nullptr) getSortMenu()->setVisible(true);
    if (_arenaList != nullptr) _arenaList->setVisible(false);
    if (getListView() != nullptr) getListView()->setContentOffset(engine::Vec2::ZERO);
    return true;
}

void PetMypetPartner::tableIndex(TableUi* bar) {
    // The bar has already moved its index to the touched tab; a refusal puts it back.
    const int touched = bar->getTouchIndex();
    // With two tabs the one shown before the touch is the other one: touching 1 and being refused
    // puts the index back to 0. A third tab would need the previous index remembered.
    const int shown = touched == kAdventureTab ? kArenaTab : kAdventureTab;
    const bool accepted = changeTab(touched);
    bar->setIsFristChangeState(accepted);
    if (!accepted) bar->setTouchIndex(shown);
}

void PetMypetPartner::onceSelected(TableUi* bar) {
    const int touched = bar->getTouchIndex();
    const bool accepted = changeTab(touched);
    bar->setIsFristChangeState(accepted);
    // Unlike tableIndex, this sets the index itself on acceptance and has nothing to put back on
    // refusal.
    if (accepted) bar->setDefaultSelectIndex(touched);
}

// --- closing -------------------------------------------------------------------------------

void PetMypetPartner::windowCloseByCallback(BaseWindow* window) {
    // The battle items chooser also has this window as its delegate, so its close attempts can
    // arrive here and must not close the team window.
    if (window != this) return;
    if (lacksFirstPet(kAdventureTab)) {
        toast(text("TXT_BATTLE_PARTNER_NOBODY_TIPS"), kRed);
        return;
    }
    // The comparison covers order as well as content: {5, 8} changed to {8, 5} is sent, while a
    // pet taken out and put back in the same slot is not.
    if (entriesOf(kAdventureTab) != getOpeningEntries()) OperationSceneServerLogic::requestChangeUserPartr(0);
    // Without the arena building the arena team is neither checked nor sent, as its tab cannot be
    // reached through changeTab to repair it.
    if (ownsArenaBuilding()) {
        if (lacksFirstPet(kArenaTab)) {
            toast(text("TXT_BATTLE_PARTNER_NOBODY_TIPS"), kRed);
            return;
        }
        if (entriesOf(kArenaTab) != _arenaOpeningEntries) OperationSceneServerLogic::requestChangeUserPartr(1);
    }
    removeThisByTimer(0.f);
}

// --- entering, the slide-in and the cues --------------------------------------------------------

void PetMypetPartner::onEnter() {
    BaseWindow::onEnter();
    reportEntry();
}

void PetMypetPartner::reportEntry() {
    if (myAccount == nullptr) return;
    if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) {
        // When the novice script takes the entry, the guide script is left alone, so a single
        // entry does not move both.
        if (novice->runScript(kStepEntered)) return;
    }
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    if (guide == nullptr || !guide->isRunScript()) return;
    const int step = guide->getScriptCount();
    PetsManager* manager = petsManager();
    if (step == kGuideAtPartner) {
        guide->setScriptIndex(kGuideAfterPartner);
    } else if (manager != nullptr && manager->isPetInQueue(team())) {
        // A queued team moves the guide from 1050030 to 1050050; at any other step the guide stays
        // where it is.
        if (step == kGuideChooseTeam) guide->setScriptIndex(kGuideTeamHasIdle);
    } else {
        // Reached when the queue test fails or there is no manager: the guide is sent to the team
        // choosing step whatever its current step.
        guide->runScript(kGuideChooseTeam);
    }
}

void PetMypetPartner::windowMoveOver() {
    if (!_isEquitScript) return;
    // Cleared before the call, so one setIsEquitScript(true) leads to one report even if the
    // window moves again.
    _isEquitScript = false;
    if (ScriptManager* task = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr) task->parinerChooseItem();
}

void PetMypetPartner::pointAt(const engine::Node* target) { pointHandAt(getContent(), target); }

void PetMypetPartner::observeCues() {
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetPartner::arrowToIdlePet), "NOVICE_ARROW_PARENER_PET", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::showCloseButtonArrow),
                        "NOVICE_ARROW_PARENER_CLOSE_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetPartner::arrowToSlot3), "GUIDE_PARTNER_CANCEL_NEW", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetPartner::arrowToSlot5), "GUIDE_PARTNER_UNLOCK_FIVE", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetPartner::arrowToStrongest), "GUIDE_PARTNER_ARROW_PET_NEW",
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetPartner::arrowToItem), "PARTNER_CHOOSE_ITEM", nullptr);
}

void PetMypetPartner::arrowToIdlePet(engine::Ref* /*sender*/) {
    PetsManager* manager = petsManager();
    const ZQMyPetBreedInfo* idle = manager != nullptr ? manager->getNoPartnerForMypetPartner() : nullptr;
    if (idle == nullptr) return;
    // Falls back to the first cell when the idle pet is not among the shown ones. The match goes
    // by upid, as the shown list has its own order.
    ssize_t index = 0;
    for (ssize_t i = 0; i < getShownPets().size(); ++i) {
        if (getShownPets().at(i)->getUpid() == idle->getUpid()) {
            index = i;
            break;
        }
    }
    pointAt(listButtonAt(index));
}

// Slots count from 0, so the third slot is 2 and the fifth is 4.
void PetMypetPartner::arrowToSlot3(engine::Ref* /*sender*/) { pointAt(getSlot(2).button); }
void PetMypetPartner::arrowToSlot5(engine::Ref* /*sender*/) { pointAt(getSlot(4).button); }
void PetMypetPartner::arrowToStrongest(engine::Ref* /*sender*/) { pointAt(strongestOutsideButton()); }
// _itemButton is whichever of the add and change buttons is in use, or null without a panel, in
// which case no hand appears.
void PetMypetPartner::arrowToItem(engine::Ref* /*sender*/) { pointAt(_itemButton); }
