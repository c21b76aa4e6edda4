// ArenaListUI: building the arena tab, its power and advice, its entry step and its guide cue.
#include "Features/PetCare/ArenaListUI.h"

#include <algorithm>
#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/GuideScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/LabelEx.h"
#include "UI/TameButton.h"
#include "engine/notification/NotificationCenter.h"

namespace {

// Layout, in reference units.
constexpr float kListTop = 222;
const engine::Size kListSize(715, 130);
constexpr float kPowerRight = 85;
constexpr float kPowerDrop = 90;
constexpr float kPowerNumberDrop = 42;
constexpr float kTipsRise = 100;
constexpr float kTipsMargin = 24;
const engine::Color3B kGrey(102, 102, 102);

std::string font() { return ResourceManager::getInstance()->getBMFontFileName(); }

}  // namespace

// The new node holds one reference. Releasing it on failure destroys the half-built tab, and the
// destructor then takes back whatever observer was already added.
ArenaListUI* ArenaListUI::cretaArenaUI(const engine::Size& size) {
    auto* node = new ArenaListUI();
    if (!node->init() || !node->initwithArenaUI(size)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The null check lets the tab be destroyed when there is no notification centre.
ArenaListUI::~ArenaListUI() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

// The content size is set first because createPower() places its labels from it. A tab or list
// that cannot be built fails the whole node, while a missing tips label is tolerated.
bool ArenaListUI::initwithArenaUI(const engine::Size& size) {
    setContentSize(size);
    if (!buildTab(this)) return false;
    createParnerPet();
    createPower(arenaPower());
    sortPet(0.0002f);
    // Centred across the tab. Down from the top edge it subtracts the list's top and its height,
    // 222 + 130 = 352 units, which gives the list's lower edge.
    const engine::Vec2 at((size.width - s(kListSize.width)) / 2, size.height - s(kListTop) - s(kListSize.height));
    if (!buildListView(ScaleFactor::getIphoneIpadSize(kListSize), at, true)) return false;
    // The line width is 24 units less than the tab, so the centred text keeps 12 units free on
    // either side.
    _tips = LabelEx::createWithBMFont(font(), text("TXT_BATTLE_PARTNER_ARENA_TIPS"), engine::TextHAlignment::CENTER,
                                      static_cast<int>(size.width - s(kTipsMargin)), engine::Vec2::ZERO);
    if (_tips != nullptr) {
        static_cast<LabelEx*>(_tips)->setFontSize(18);
        _tips->setColor(kGrey);
        _tips->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _tips->setPosition(size.width / 2, s(kTipsRise));
        addChild(_tips);
    }
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(ArenaListUI::arrowToStrongest),
                                                           "GUIDE_PARTNER_ARROW_PET", nullptr);
    return true;
}

// Sums afresh on every call. A placed upid without a pet record adds nothing: pets of 300 and 450
// plus one unknown upid give 750.
int ArenaListUI::arenaPower() const {
    PetsManager* manager = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (manager == nullptr) return 0;
    int power = 0;
    for (int upid : getPlacedUpids()) {
        if (const ZQMyPetBreedInfo* pet = manager->getMyPetBreedInfoForUpid(upid)) power += pet->getFighting();
    }
    return power;
}

// The title decides which path runs: without it both labels are made and placed, with it only the
// number's text changes.
void ArenaListUI::createPower(int power) {
    const engine::Size size = getContentSize();
    if (_powerTitle == nullptr) {
        _powerTitle = LabelEx::createWithBMFont(font(), text("TXT_BASE_POWER"), 17, engine::Color3B::WHITE);
        if (_powerTitle == nullptr) return;
        _powerTitle->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        _powerTitle->setPosition(size.width - s(kPowerRight), size.height - s(kPowerDrop));
        addChild(_powerTitle);
        _powerNumber = LabelEx::createWithBMFont(font(), std::to_string(power), 17, kGrey);
        if (_powerNumber == nullptr) return;
        _powerNumber->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        // The title hangs from its top edge and the number stands on its bottom edge, so the
        // number's foot is 42 units below the title's top, or 132 below the tab's top.
        _powerNumber->setPosition(_powerTitle->getPositionX(), _powerTitle->getPositionY() - s(kPowerNumberDrop));
        addChild(_powerNumber);
        return;
    }
    // The number can be null even when the title exists, because its label may have failed to be
    // made.
    if (_powerNumber != nullptr) _powerNumber->setString(std::to_string(power));
}

// The list button becomes usable again in either case; only a pet that is still shown also gets
// the translucent, selected look.
void ArenaListUI::flightArrived(TameButton* listButton, bool stillShown) {
    if (listButton == nullptr) return;
    listButton->setEnabled(true);
    if (stillShown) {
        listButton->setTranslucent(true);
        listButton->selectedSperite(true);
    }
}

// Both hooks recount the whole team instead of adding or subtracting one pet, so the figure is
// right only if the placed pets have changed before the hook runs.
void ArenaListUI::petAdded() { createPower(arenaPower()); }
void ArenaListUI::petRemoved() { createPower(arenaPower()); }

void ArenaListUI::onEnter() {
    engine::Node::onEnter();
    GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    // The step is reported only while a guide script is running; without an account there is no
    // guide to ask.
    if (guide != nullptr && guide->isRunScript()) guide->runScript(kStepOnEnter);
}

// The button is looked up when the cue arrives, so the hand follows the pets as they are then, not
// as they were when the tab was built.
void ArenaListUI::arrowToStrongest(engine::Ref* /*sender*/) { pointHandAt(this, strongestOutsideButton()); }
