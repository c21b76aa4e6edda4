// PetBattleVictory: the pet row, the tame section, the hearts and rate, payment or purchase, giving up, the tutorial hooks.
#include "Scene/FightScene/PetBattleVictory.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "App/Bridges/PluginFlurryManager.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/EventInfo.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/FightScene/FightManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/MenuBg.h"
#include "UI/MyPetsButton.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Shows the beaten pets after a won battle and lets the player tame one or give up. Picking a card
// in the table runs touchCellSender, which refills the tame section and sets the selected pet, the
// item and heart costs and how much of each is missing. The slider then changes only the heart
// cost and the rate. The tame button uses those stored numbers to refuse, to offer a purchase or
// to pay, and both ways out share the closing flag, so the window is left only once. In the
// tutorial the same steps also report to the script manager and place arrows.
const engine::Color3B kSelectedColor(242, 146, 41);
const engine::Color3B kNormalColor(90, 170, 197);
const engine::Color3B kEnoughColor(51, 51, 51);
const engine::Color3B kMissingColor(173, 51, 51);
const engine::Color3B kRefusalColor(255, 0, 0);
const engine::Color3B kInfoPanelColor(242, 207, 137);
constexpr int kTutorialState = 9;
constexpr int kButtonTag = 300;
constexpr int kButtonZ = 4;
constexpr int kAmountLabelTag = 10;  // the amount label of UiUtil::createGemsLable
// Width of the pet table and of the tame section alike; the costs are right-aligned to it.
constexpr float kSectionWidth = 448;
constexpr float kSectionHeight = 196;
constexpr float kCardSide = 84;

using battle::account;
bool inTutorial() {
    ZQAccount* a = account();
    return a != nullptr && a->getState() == kTutorialState;
}
int tutorialStage() {
    ZQAccount* a = account();
    return a != nullptr ? a->getNewuser() : 0;
}
// Does nothing without an account or a script manager, so callers need no check of their own.
void reportStep(int step) {
    ZQAccount* a = account();
    if (a != nullptr && a->getPNoviceScriptManager() != nullptr) a->getPNoviceScriptManager()->runScript(step);
}
void refuse(const std::string& key) { ClewFont::getInstance()->addClewFont(text(key), kRefusalColor, 3.f, 17); }

LabelEx* makeLabel(const std::string& str, float size, const engine::Color3B& color) {
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), str, size, color);
    // Anchored at the top left, so a label's y is its upper edge. Code that wants its middle line
    // subtracts half the shown height.
    label->setAnchorPoint(engine::Vec2(0, 1));
    return label;
}

// Content size leaves the node's own scale out; these two give the size as drawn.
float shownWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float shownHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

/** The node's anchor point in `space`'s coordinates. */
engine::Vec2 positionIn(const engine::Node* node, const engine::Node* space) {
    const engine::Node* parent = node->getParent();
    if (parent == nullptr) return node->getPosition();
    // Goes through world coordinates because a card sits in a cell of a scrolling table, so its
    // own position says nothing about where it is on the panel.
    return space->convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

void fitToSide(engine::Node* card, float side) {
    // Works from the unscaled width, so repeated calls do not add up: a card 120 wide fitted to 84
    // gets 0.7 each time. A width of 0 keeps its scale rather than being divided by.
    const float width = card->getContentSize().width;
    if (width > 0) card->setScale(side / width);
}

}  // namespace

PetBattleVictory* PetBattleVictory::createVictory(int kind, const std::vector<ZQEnemyPetBreedInfo*>& pets) {
    auto* window = new PetBattleVictory();
    const int stage = tutorialStage();
    // Logged before the window is built, so the win counts even if building fails.
    if (stage == 5) PluginFlurryManager::getInstance()->logEvent("Newuser_5_Battle_Win");
    if (stage == 10) PluginFlurryManager::getInstance()->logEvent("Newuser_10_Battle_Win");
    if (!window->initWithVictory(kind, pets)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The listener's handler holds a bare pointer to this window, so it must leave the dispatcher
// before the window is gone. The release gives back the reference taken when it was made.
PetBattleVictory::~PetBattleVictory() {
    if (outsideListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(outsideListener);
        outsideListener->release();
    }
}

// The parent of whatever is laid out here; positions from positionIn are meant for the same node.
engine::Node* PetBattleVictory::panel() const {
    if (battleContent != nullptr) return battleContent;
    return getContent();
}

// Null before a pet is picked and also when the pet has no species data; callers have to handle
// both.
const ZQPetInfo* PetBattleVictory::selectedSpecies() const {
    return selectedPet != nullptr ? selectedPet->getPetInfo() : nullptr;
}

bool PetBattleVictory::initWithVictory(int kind, const std::vector<ZQEnemyPetBreedInfo*>& pets) {
    if (!initWithBattle(kind, text("TXT_BASE_VICTORY"))) return false;
    engine::Node* content = panel();
    const engine::Size area = content->getContentSize();

    LabelEx* heading = makeLabel(text("TXT_SELECT_PET_TO_TAME"), 17, engine::Color3B::WHITE);
    heading->setPosition(s(20), area.height - s(25));
    content->addChild(heading);

    // The cards are listed only once the table faces its own way: listed before, the table
    // would first build them laid out in its default direction, for the reload to throw away.
    enemyPets.clear();
    petTable = PetTableView::create(this, engine::Size(s(kSectionWidth), s(kCardSide)), ScrollViewPet::kDirectionHorizontal);
    for (ZQEnemyPetBreedInfo* pet : pets) {
        // Null entries are dropped here, which lets the other methods use the list's pets
        // unchecked. Cell indexes therefore count the kept pets, not the ones passed in.
        if (pet != nullptr) enemyPets.push_back(pet);
    }
    if (petTable != nullptr) {
        petTable->setTableDelegate(this);
        petTable->setPosition(s(20), s(390));
        // The table is held still in the tutorial, where an arrow points at one of its cards.
        if (inTutorial()) petTable->setIsMove(false);
        petTable->reloadData();
        content->addChild(petTable);
    }

    createTwoButton();

    // An empty node of the window's size that only gives the touch listener its place in the scene
    // graph.
    outsideLayer = engine::Node::create();
    outsideLayer->setContentSize(getContentSize());
    addChild(outsideLayer);
    outsideListener = engine::EventListenerTouchOneByOne::create();
    outsideListener->retain();
    // The listener merely watches: it swallows nothing and its handler returns false each time, so
    // buttons and cards still get the touch that closes the info panel.
    outsideListener->setSwallowTouches(false);
    outsideListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (tameInfoPanel == nullptr || !tameInfoPanel->isVisible()) return false;
        engine::Node* body = tameInfoPanel->getBody() != nullptr ? tameInfoPanel->getBody() : tameInfoPanel;
        const engine::Vec2 at = body->convertToNodeSpace(touch->getLocation());
        const engine::Size box = body->getContentSize();
        // The touch was converted into the body's own space, where the body starts at 0, 0. A
        // touch inside leaves the panel open, so its card can still be pressed.
        if (!engine::Rect(0, 0, box.width, box.height).containsPoint(at)) tameInfoPanel->setVisible(false);
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(outsideListener,
                                                                                                  outsideLayer);

    if (!enemyPets.empty()) {
        // Builds the info panel hidden, then fills the tame section with the first pet, so a pet
        // is selected before the player touches anything.
        showPetInitInfo(enemyPets.front(), nullptr, false);
        touchCellSender(enemyPets.front());
    }

    auto* centre = engine::NotificationCenter::getInstance();
    // These names are posted by the tutorial to have an arrow placed; onExit takes the observers
    // off again.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetBattleVictory::noviceShowMaxButtonArrow), kMaxArrowNotification,
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetBattleVictory::noviceShowChoosePetArrow),
                        kChooseArrowNotification, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetBattleVictory::noviceShowDocileButtonArrow),
                        kDocileArrowNotification, nullptr);
    return true;
}

void PetBattleVictory::createTwoButton() {
    engine::Node* content = panel();
    const engine::Size area = content->getContentSize();
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    giveUpButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kSelectedColor, text("TXT_BASE_ABANDOM"), -1);
    tameButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kNormalColor, text("TXT_BASE_TAME"), -1);
    if (giveUpButton != nullptr) {
        giveUpButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        giveUpButton->setPosition(area.width / 2 - s(12) - size.width / 2, s(45) + size.height / 2);
        giveUpButton->setTag(kButtonTag);
        giveUpButton->addTouchEndedListener([this](engine::Ref* sender, TouchType type) { giveUpButtonTouch(sender, type); });
        content->addChild(giveUpButton, kButtonZ);
    }
    if (tameButton != nullptr) {
        tameButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tameButton->setPosition(area.width / 2 + s(12) + size.width / 2, s(45) + size.height / 2);
        tameButton->setTag(kButtonTag);
        tameButton->addTouchEndedListener([this](engine::Ref* sender, TouchType type) { tameButtonTouch(sender, type); });
        // Gray from the start when there is no room for another pet. touchCellSender does not
        // touch the state in that case, so the button stays gray whichever pet is picked.
        if (!checkPetNumberBuilding()) tameButton->setGrayToTouch(true);
        content->addChild(tameButton, kButtonZ);
    }
}

// --- cards ------------------------------------------------------------------------------

engine::Size PetBattleVictory::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    // A cell is 8 wider than its card, which makes the gap between neighbours.
    return engine::Size(s(92), s(kCardSide));
}

ssize_t PetBattleVictory::numberOfCellsInTableView(TableViewPet* /*table*/) {
    return static_cast<ssize_t>(enemyPets.size());
}

void PetBattleVictory::fillCard(MyPetsButton* card, const ZQMyPetBreedInfo* pet) const {
    const ZQPetInfo* species = pet != nullptr ? pet->getPetInfo() : nullptr;
    // Without species data the card keeps what it showed before.
    if (species == nullptr) return;
    card->updateContent(species->getRsicon());
    card->updateUnder(species->getTrait());
    card->updateStart(species->getStar());
}

// Colour and frame are changed together, so a card cannot show one without the other.
void PetBattleVictory::drawCard(MyPetsButton* card, bool selected) const {
    if (card == nullptr) return;
    card->setColor(selected ? kSelectedColor : kNormalColor);
    card->selectedSperite(selected);
}

// Cells are reused while scrolling, so a dequeued one still shows another pet and has to be
// refilled. The selection is likewise drawn from selectedIndex on each call, not remembered by the
// card.
engine::TableViewCell* PetBattleVictory::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= enemyPets.size()) return nullptr;
    ZQEnemyPetBreedInfo* pet = enemyPets[static_cast<size_t>(index)];
    const ZQPetInfo* species = pet->getPetInfo();
    engine::TableViewCell* cell = table->dequeueCell();
    MyPetsButton* card = nullptr;
    if (cell != nullptr) {
        card = dynamic_cast<MyPetsButton*>(cell->getChildByTag(kCardTag));
        if (card != nullptr) {
            fillCard(card, pet);
            if (card->getScale() < 0.8f) fitToSide(card, s(kCardSide));
        }
    } else {
        cell = engine::TableViewCell::create();
        card = MyPetsButton::creareButton(species != nullptr ? species->getRsicon() : std::string(),
                                          species != nullptr ? species->getTrait() : 0, 0);
        if (card != nullptr) {
            card->setTag(kCardTag);
            // The table has to see the touch as well, or tableCellTouched would not be reached
            // through the card.
            card->setSwallowTouchbutton(false);
            card->createStart(species != nullptr ? species->getStar() : 0);
            fitToSide(card, s(kCardSide));
            // The anchor is the card's middle, so it is placed at the middle of the 92 by 84 cell.
            card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            card->setPosition(s(92) / 2, s(kCardSide) / 2);
            cell->addChild(card);
        }
    }
    // -1 stands for no choice yet; the first cell built turns it into the first pet, the one
    // initWithVictory fills the section with.
    if (selectedIndex == -1) selectedIndex = 0;
    const bool selected = index == selectedIndex;
    drawCard(card, selected);
    // The index may now be drawn by another card object, so the pointer follows it.
    if (selected) selectedCard = card;
    return cell;
}

// Null when the table has no cell for the index at the moment; pointAt then shows no arrow.
MyPetsButton* PetBattleVictory::cardAt(ssize_t index) const {
    if (petTable == nullptr) return nullptr;
    engine::TableViewCell* cell = petTable->cellAtIndex(index);
    return cell != nullptr ? dynamic_cast<MyPetsButton*>(cell->getChildByTag(kCardTag)) : nullptr;
}

void PetBattleVictory::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PetBattleVictory::scrollViewDidZoom(ScrollViewPet* /*view*/) {}

void PetBattleVictory::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    // Once paying or giving up has begun, the selection must stay as it is.
    if (cell == nullptr || closing) return;
    const ssize_t index = cell->getIdx();
    if (index < 0 || static_cast<size_t>(index) >= enemyPets.size()) return;
    ZQEnemyPetBreedInfo* pet = enemyPets[static_cast<size_t>(index)];
    auto* card = dynamic_cast<MyPetsButton*>(cell->getChildByTag(kCardTag));
    const ZQPetInfo* species = pet->getPetInfo();
    const bool tameable = species != nullptr && species->getCantame() == 0;
    // Done before the check for the same index, so pressing the selected card again reopens its
    // panel. For a pet that cannot be tamed, and throughout the tutorial, the call only leaves a
    // hidden panel.
    showPetInitInfo(pet, card, !inTutorial() && tameable);
    if (index == selectedIndex) return;
    if (card != nullptr && card->getSelectionFrame() != nullptr && card->getSelectionFrame()->isVisible()) {
        drawCard(card, false);
        return;
    }
    // The old card is reset first, while selectedCard still points to it.
    drawCard(selectedCard, false);
    drawCard(card, true);
    selectedCard = card;
    selectedIndex = static_cast<int>(index);
    touchCellSender(pet);
    // Index 1 is the second pet, the one noviceShowChoosePetArrow points at.
    if (inTutorial() && tutorialStage() == 10 && index == 1) reportStep(101070);
}

// --- the info panel ----------------------------------------------------------------------

void PetBattleVictory::showPetInitInfo(ZQMyPetBreedInfo* pet, BaseButton* card, bool show) {
    engine::Node* content = panel();
    // Showing reuses a panel that is already there. Not showing drops the old panel and builds a
    // hidden one, which is also how the panel gets hidden when another pet is picked.
    if (!show || tameInfoPanel == nullptr) {
        if (tameInfoPanel != nullptr) tameInfoPanel->removeFromParent();
        tameInfoPanel = MenuBg::createMenuBg(engine::Size(s(240), s(125)), ArrowsSmall, ArrowBottom, s(30),
                                             kInfoPanelColor, false);
        // The old card went with its panel, so the pointer is cleared before the early return
        // below can leave it behind.
        tameInfoCard = nullptr;
        if (tameInfoPanel == nullptr) return;
        content->addChild(tameInfoPanel, 322);
        LabelEx* title = makeLabel(text("TXT_SUCCESSFUL_TAME_GET"), 18, engine::Color3B::WHITE);
        title->setAnchorPoint(engine::Vec2(0.5f, 1));
        title->setPosition(s(120), s(125) - s(8));
        tameInfoPanel->addChild(title);
        tameInfoTitle = title;
        tameInfoCard = TameButton::createTameButton("", 0, 0);
        if (tameInfoCard != nullptr) {
            fitToSide(tameInfoCard, s(kCardSide));
            tameInfoCard->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            tameInfoCard->setPosition(s(120), (s(125) - s(30)) / 2);
            tameInfoCard->addTouchEndedListener([this](engine::Ref* sender, TouchType) { gotoTujian(sender); });
            tameInfoPanel->addChild(tameInfoCard);
        }
        tameInfoPanel->setVisible(false);
        if (!show) return;
    }
    if (card == nullptr || pet == nullptr) return;
    const engine::Vec2 at = positionIn(card, content);
    // Measured from the card's middle: for a card 84 high the panel is set 84 + 15 = 99 above it,
    // which is 57 above the card's top edge.
    tameInfoPanel->setPosition(at.x, at.y + shownHeight(card) + s(15));
    PetsManager* manager = account() != nullptr ? account()->getPetsManager() : nullptr;
    const ZQPetInfo* species = pet->getPetInfo();
    // The panel shows what taming yields, the initial breed of the species, not the beaten pet
    // itself. If the lookup finds nothing, the card keeps its former contents.
    ZQPetBreedInfo* first = manager != nullptr && species != nullptr ? manager->getInitialForPetBreedInfo(species->getPiid())
                                                                     : nullptr;
    const ZQPetInfo* firstSpecies = first != nullptr ? first->getPetInfo() : nullptr;
    if (tameInfoCard != nullptr && firstSpecies != nullptr) {
        tameInfoCard->updateContent(firstSpecies->getRsicon());
        tameInfoCard->updateUnder(firstSpecies->getTrait());
        tameInfoCard->updateStart(firstSpecies->getStar());
        // gotoTujian reads this number back to open the right species.
        tameInfoCard->setTag(firstSpecies->getPetno());
        tameInfoCard->createNum(0);
    }
    tameInfoPanel->setVisible(true);
}

void PetBattleVictory::gotoTujian(engine::Ref* sender) {
    auto* card = dynamic_cast<engine::Node*>(sender);
    ZQAccount* a = account();
    if (card == nullptr || a == nullptr || a->getPetsManager() == nullptr) return;
    // The pager is an optional hook; without it the touch has no effect.
    if (const auto& open = seams().openSpeciesPager) {
        open(a->getPetsManager()->getZQPetBreedInfoForPcid(1, true), card->getTag());
    }
}

// --- the tame section ----------------------------------------------------------------------

void PetBattleVictory::createTameSection() {
    // Built on the first pick and kept; later picks only change texts and costs.
    if (tameSection != nullptr) return;
    const float w = s(kSectionWidth);
    const float h = s(kSectionHeight);
    // Fully transparent, just a frame. The controls sit in tameContent and the refusal text beside
    // it, so either can be hidden without the other.
    tameSection = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    tameSection->setPosition(s(20), s(189));
    panel()->addChild(tameSection, 2);
    tameContent = engine::Node::create();
    tameContent->setContentSize(engine::Size(w, h));
    tameSection->addChild(tameContent);

    conditionLabel = makeLabel("", 17, engine::Color3B::WHITE);
    conditionLabel->setPosition(0, h);
    tameContent->addChild(conditionLabel);

    tameItemLabel = makeLabel("", 17, kEnoughColor);
    tameItemLabel->setPosition(0, h - s(32));
    tameContent->addChild(tameItemLabel);

    heartsLabel = makeLabel(text("TXT_BASE_HEARTS"), 17, kEnoughColor);
    heartsLabel->setPosition(0, h - s(64));
    tameContent->addChild(heartsLabel);

    rateTitleLabel = makeLabel(text("TXT_SUCCESS_RATE") + ":", 17, kEnoughColor);
    rateTitleLabel->setPosition(0, h - s(108));
    tameContent->addChild(rateTitleLabel);
    rateLabel = makeLabel("", 17, kEnoughColor);
    // Starts where the title ends; the leading space in the rate's text keeps them apart.
    rateLabel->setPosition(shownWidth(rateTitleLabel), h - s(108));
    tameContent->addChild(rateLabel);

    heartSlider = PetControlSlider::create(engine::Size(s(293), s(35)), ProgressOriginLeft, kNormalColor, false);
    if (heartSlider != nullptr) {
        heartSlider->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The slider and the MAX button share the middle line at 196 - 108 - 75 = 13 above the
        // section's bottom.
        heartSlider->setPosition(0, h - s(108) - s(75));
        heartSlider->delegate = this;
        tameContent->addChild(heartSlider);
    }

    maxButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScDataManager::getInstance()->getButtonSize_138X47(),
                                     kNormalColor, text("TXT_BASE_MAX"), -1);
    if (maxButton != nullptr) {
        maxButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        maxButton->setPosition(w - maxButton->getContentSize().width / 2, h - s(108) - s(75));
        maxButton->setTag(kButtonTag);
        if (inTutorial()) {
            const int stage = tutorialStage();
            if (stage == 5) maxButton->setButtonType(100470);
            if (stage == 10) maxButton->setButtonType(101080);
        }
        maxButton->addTouchEndedListener([this](engine::Ref*, TouchType) {
            if (heartSlider == nullptr) return;
            heartSlider->setSilder(1);
            // Called by hand so that rate and heart cost follow the jump to full.
            sliderUpuata(heartSlider);
        });
        tameContent->addChild(maxButton, kButtonZ);
    }

    cannotTameLabel = makeLabel(text("TXT_PET_CAN_NOT_TAME"), 17, kMissingColor);
    cannotTameLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    const float scale = cannotTameLabel->getScaleX();
    // The limit applies before scaling: a label scaled to 0.5 needs 800 to wrap at 400 on screen.
    cannotTameLabel->setMaxLineWidth(scale > 0 ? s(400) / scale : s(400));
    cannotTameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cannotTameLabel->setPosition(w / 2, h / 2);
    tameSection->addChild(cannotTameLabel);
}

// Makes the pet the selected one and recomputes everything that depends on it: button state, item
// cost, heart cost, rate and slider. tameButtonTouch and deductRes trust these stored values, so
// each change of selection has to come through here.
void PetBattleVictory::touchCellSender(ZQMyPetBreedInfo* pet) {
    selectedPet = pet;
    const ZQPetInfo* species = selectedSpecies();
    selectedPiid = species != nullptr ? species->getPiid() : 0;
    const bool cannotTame = species != nullptr && species->getCantame() == 1;
    // Only looked at while there is room. With none, the gray set by createTwoButton must not be
    // lifted by a tameable pet.
    if (tameButton != nullptr && checkPetNumberBuilding()) tameButton->setGrayToTouch(cannotTame);
    createTameSection();

    conditionLabel->setString(text("TXT_TAME_CONDITION") + ": " + text(species != nullptr ? species->getName() : ""));

    ZQAccount* a = account();
    ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
    const int itemId = species != nullptr ? species->getTameiiid() : 0;
    const ZQItemInfo* item = items != nullptr && itemId > 0 ? items->getItemInfoForIiid(itemId) : nullptr;
    // The cost label is made for one icon and amount, so it is replaced on each pick; the pointer
    // is cleared because the next pet may need no item.
    if (tameItemCostLabel != nullptr) {
        tameItemCostLabel->removeFromParent();
        tameItemCostLabel = nullptr;
    }
    if (item != nullptr) {
        tameItemLabel->setString(text(item->getName()));
        // An item is found only for an id above 0, and that id comes from the species, so species
        // is not null here.
        tameItemValue = species->getTamevalue();
        tameItemId = itemId;
        tameItemCostLabel = UiUtil::createGemsLable(item->getIcon(), tameItemValue, false);
        tameItemCostLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        tameItemCostLabel->setPosition(s(kSectionWidth), tameItemLabel->getPositionY() - shownHeight(tameItemLabel) / 2);
        tameContent->addChild(tameItemCostLabel);
        const ZQUserItem* held = items->getUserItemForItemVector(itemId);
        const int count = held != nullptr ? held->getValue() : 0;
        // What is still missing, never below 0: needing 5 and holding 3 gives 2, holding 8 gives
        // 0. An item the player has never had counts as 0 held.
        itemShortage = count >= tameItemValue ? 0 : tameItemValue - count;
        if (engine::Node* amount = tameItemCostLabel->getChildByTag(kAmountLabelTag)) {
            amount->setColor(itemShortage == 0 ? kEnoughColor : kMissingColor);
        }
    } else {
        tameItemLabel->setString("");
        // -1 marks a pet that needs no item. deductRes takes an item only for values above 0, and
        // the shortage of 0 keeps it out of the purchase.
        tameItemValue = -1;
        tameItemId = -1;
        itemShortage = 0;
    }

    const int heartMin = species != nullptr ? species->getHeartmin() : 0;
    const int heartMax = species != nullptr ? species->getHeartmax() : 0;
    heartResourceId = kHeartId;
    updateHeart(heartMin);

    // A maximum of 0 or less gives no rate rather than a division by it.
    const int rate = heartMin > 0 && heartMax > 0 ? static_cast<int>(int64_t{heartMin} * 100 / heartMax) : 0;
    rateLabel->setString(" " + std::to_string(rate) + "%");
    if (heartSlider != nullptr) {
        heartSlider->setSilder(static_cast<float>(rate) / 100.f);
        // The slider starts at the rate the minimum heart cost buys and gets the same share as its
        // minPercentage.
        heartSlider->minPercentage = static_cast<float>(rate) / 100.f;
    }

    tameContent->setVisible(!cannotTame);
    cannotTameLabel->setVisible(cannotTame);
}

// Stores the cost that deductRes will take, works out the shortage and redraws the amount. The
// nodes are made on the first call and reused, as this runs for each slider change.
void PetBattleVictory::updateHeart(int cost) {
    heartCost = cost;
    if (heartCostNode == nullptr && tameContent != nullptr) {
        heartCostNode = engine::Node::create();
        heartCostNode->setAnchorPoint(engine::Vec2(1, 0.5f));
        tameContent->addChild(heartCostNode);
        heartIcon = engine::Sprite::createWithSpriteFrameName("icon_heart.png");
        // An empty sprite stands in when the frame is not loaded, so the layout below has an icon
        // to place. Its width is 0, hence the check before dividing.
        if (heartIcon == nullptr) heartIcon = engine::Sprite::create();
        const float side = heartIcon->getContentSize().width;
        if (side > 0) heartIcon->setScale(s(24) / side);
        heartIcon->setAnchorPoint(engine::Vec2(1, 0.5f));
        heartCostNode->addChild(heartIcon);
        heartCostLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), "", 17,
                                                   kEnoughColor);
        heartCostLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        heartCostNode->addChild(heartCostLabel);
    }
    ZQAccount* a = account();
    const int hearts = a != nullptr ? a->getHeart() : 0;
    engine::Color3B color = kEnoughColor;
    // Without hearts the whole cost is missing, so a negative count cannot push the shortage above
    // the cost. With 12 hearts and a cost of 30 the shortage is 18.
    if (hearts < 1) {
        color = kMissingColor;
        heartShortage = cost;
    } else if (hearts < cost) {
        color = kMissingColor;
        heartShortage = cost - hearts;
    } else {
        heartShortage = 0;
    }
    if (heartCostLabel == nullptr) return;
    heartCostLabel->setString(std::to_string(cost));
    heartCostLabel->setColor(color);
    const float iconWidth = s(24);
    const float height = std::max(s(24), shownHeight(heartCostLabel));
    const float width = iconWidth + s(4) + shownWidth(heartCostLabel);
    // The node is anchored at its right edge, so its size has to be set anew whenever the text
    // changes or the amount would drift from the margin.
    heartCostNode->setContentSize(engine::Size(width, height));
    heartIcon->setPosition(width, height / 2);
    // Laid out from the right: with a number 30 wide the node is 58 wide, the icon ends at 58 and
    // the number at 58 - 24 - 4 = 30.
    heartCostLabel->setPosition(width - iconWidth - s(4), height / 2);
    heartCostNode->setPosition(s(kSectionWidth), heartsLabel != nullptr
                                                     ? heartsLabel->getPositionY() - shownHeight(heartsLabel) / 2
                                                     : 0);
}

// Turns the slider's share into rate and hearts, both rounded down: half of a maximum of 75 shows
// 50% and costs 37 hearts.
void PetBattleVictory::sliderUpuata(PetControlSlider* slider) {
    if (slider == nullptr) return;
    const float share = slider->getProgress();
    const ZQPetInfo* species = selectedSpecies();
    const int heartMax = species != nullptr ? species->getHeartmax() : 0;
    if (rateLabel != nullptr) rateLabel->setString(" " + std::to_string(static_cast<int>(share * 100)) + "%");
    updateHeart(static_cast<int>(static_cast<float>(heartMax) * share));
}

// --- paying and leaving ------------------------------------------------------------------------

bool PetBattleVictory::checkPetNumberBuilding() const {
    ZQAccount* a = account();
    // A missing manager counts as no room, so taming is refused rather than let through.
    if (a == nullptr || a->getPetsManager() == nullptr || a->getPBuildManager() == nullptr) return false;
    // Strictly less, since the tamed pet needs a place of its own: 9 of 10 passes, 10 of 10 does
    // not.
    return a->getPetsManager()->getAllPetNumber() < a->getPBuildManager()->getAllPetBuildingPetNumber();
}

// Checks in order the species, the room and then the resources, so nobody is offered a purchase
// for a pet that could not be taken anyway. A gray button can still arrive here, and the first two
// checks give the reason as a message.
void PetBattleVictory::tameButtonTouch(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased || closing || selectedPet == nullptr) return;
    const ZQPetInfo* species = selectedSpecies();
    if (species != nullptr && species->getCantame() == 1) {
        refuse("TXT_PET_CAN_NOT_TAME");
        return;
    }
    if (!checkPetNumberBuilding()) {
        refuse("TXT_ADVENTURE_NO_POPULATION_TIPS");
        return;
    }
    // Two parallel lists: amounts[i] belongs to ids[i]. They hold only what is missing, not the
    // full cost.
    std::vector<int> ids;
    std::vector<int> amounts;
    if (itemShortage >= 1) {
        ids.push_back(tameItemId);
        amounts.push_back(itemShortage);
    }
    if (heartShortage > 0) {
        ids.push_back(kHeartId);
        amounts.push_back(heartShortage);
    }
    if (ids.empty()) {
        deductRes();
        return;
    }
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    const auto& make = seams().makeBuyResources;
    CommonDialog* buy = make ? make(ids, amounts, kBuyNotification) : nullptr;
    // No dialog means nothing is bought or paid, and the window stays open for another try.
    if (buy == nullptr) return;
    buy->setName(kBuyName);
    // The purchase may end after this window has gone; it pays only while the window is shown.
    buy->btnCallBack = [keep = battle::hold(this)](const std::string&, BaseButton*, TouchType) {
        if (keep->getParent() != nullptr) keep->deductRes();
    };
    buy->addAtSceneCenter(true, true);
}

// Pays the full item and heart cost and hands the result to the tame callback. It checks no
// holdings, so it may run only when nothing is missing or after the purchase.
void PetBattleVictory::deductRes() {
    if (closing) return;
    // Set before anything is taken, so a second touch or a late purchase callback cannot pay
    // twice.
    closing = true;
    retain();
    // Without a callback nobody would receive the pet, so nothing is taken and the window simply
    // closes.
    if (tameCallback) {
        ZQAccount* a = account();
        if (a != nullptr) {
            if (tameItemId > 0 && tameItemValue > 0) a->removeResourceValue(tameItemId, tameItemValue);
            a->removeResourceValue(kHeartId, heartCost);
        }
        // Called through a copy, so the function stays alive even if the callback replaces or
        // clears the member.
        const TameCallback callback = tameCallback;
        callback(heartCost, selectedPiid, selectedPet != nullptr ? selectedPet->getUpid() : 0);
    }
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    removeWindowFromParent();
    // Last line on purpose: once the window is off its parent this reference may be the last one.
    release();
}

// Leaves without paying. The window goes before the fight scene beneath it, and only then does the
// adventure move on; the retain keeps the object valid until the end.
void PetBattleVictory::giveUpButtonTouch(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased || closing) return;
    closing = true;
    retain();
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    setVisible(false);
    removeWindowFromParent();
    FightManager::getInstance()->removeFightScene();
    EventInfoManager::getInstance()->goOnMove();
    release();
}

// --- tutorial and the scene ----------------------------------------------------------------------

void PetBattleVictory::pointAt(engine::Node* target) {
    if (target == nullptr) return;
    engine::Node* content = panel();
    const engine::Vec2 at = positionIn(target, content);
    const engine::Size size(shownWidth(target), shownHeight(target));
    // The hand points from 60 above the target's top edge, using drawn sizes because cards are
    // scaled.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(content, engine::Vec2(at.x, at.y + size.height / 2 + s(60)), 0,
                                                       false, size, at);
}

// The second card, the pet the stage 10 steps are about.
void PetBattleVictory::noviceShowChoosePetArrow(engine::Ref* /*sender*/) { pointAt(cardAt(1)); }
void PetBattleVictory::noviceShowMaxButtonArrow(engine::Ref* /*sender*/) { pointAt(maxButton); }
void PetBattleVictory::noviceShowDocileButtonArrow(engine::Ref* /*sender*/) { pointAt(tameButton); }

void PetBattleVictory::onEnter() {
    PetBbattleResults::onEnter();
    if (!inTutorial()) return;
    const int stage = tutorialStage();
    if (stage == 5) reportStep(100451);
    if (stage != 10) return;
    // With fewer than two pets, or no species data, no name is set, but the step below is still
    // reported.
    const ZQPetInfo* second = enemyPets.size() > 1 ? enemyPets[1]->getPetInfo() : nullptr;
    ZQAccount* a = account();
    // inTutorial has already proved that there is an account, so a is not checked again.
    if (second != nullptr && a->getPNoviceScriptManager() != nullptr) {
        // The name has to be in place before reportStep runs the script for this stage.
        a->getPNoviceScriptManager()->setPetName(text(second->getName()));
    }
    reportStep(101053);
}

void PetBattleVictory::onExit() {
    // Undoes the observers added in initWithVictory, so that no tutorial arrow is asked of a
    // window that has left the scene.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Peeked, because leaving the scene must not create a new adventure when the old one is
    // already gone.
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    EventInfo* event = adventure != nullptr ? adventure->getCurrentEvent() : nullptr;
    if (event != nullptr && event->getEventUnkey() == "ADVENTURE_BATTLE_PEOPLE_MEET") adventure->setIsVF(1);
    PetBbattleResults::onExit();
}
