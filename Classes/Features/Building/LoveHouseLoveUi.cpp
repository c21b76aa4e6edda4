// LoveHouseLoveUi: building page 1, its pet cards, the state of the selected pet, Next, Finish now and the tutorial cues.
#include "Features/Building/LoveHouseLoveUi.h"

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Building/FinishNowDialog.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Building/LovePieces.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using love::s;
using love::loveLevelOf;
using love::text;

namespace {

// Layout, in reference units.
constexpr float kMargin = 12.f;
constexpr float kPanelW = 553.f;
constexpr float kPanelH = 395.f;
constexpr float kSpeechInset = 24.f;
constexpr float kSpeechH = 110.f;
constexpr float kSpeechText = 20.f;
constexpr float kInfoW = 44.f;
constexpr float kInfoH = 40.f;
constexpr float kTipsAt = 16.f;
constexpr float kListW = 519.f;
constexpr float kListH = 105.f;
constexpr float kListTop = 48.f;
constexpr float kStateBelowList = 30.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
// Next and Finish now both stand at this height in the middle of the panel; createBtnByShow lets
// only one of them be seen.
constexpr float kButtonsAt = 56.f;
constexpr float kCellW = 116.f;
constexpr float kCellH = 104.f;
constexpr float kClockSide = 32.f;
constexpr float kGap = 6.f;
constexpr int kFont = 17;
constexpr int kSpeechFont = 18;
// Lower than the panel and the speech box, so the keeper's face stays behind both.
constexpr int kFaceZ = 1;
constexpr int kPanelZ = 5;
constexpr float kTick = 1.0f;

constexpr engine::Color3B kPanelColour{66, 158, 189};
constexpr engine::Color3B kSpeechColour{242, 207, 137};
constexpr engine::Color3B kSpeechColourText{51, 51, 51};
constexpr engine::Color3B kNoPetColour{102, 102, 102};
constexpr engine::Color3B kBlocked{173, 51, 51};
constexpr engine::Color3B kRestColour{102, 102, 102};
// The colour of a Next button that refuses. The colour is also the button's state: nextBtnCallBack
// goes on only when it finds love::kCardIdle.
constexpr engine::Color3B kGrey{153, 153, 153};
constexpr const char* kInfoFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoIcon = "icon_info.png";
constexpr const char* kClockFrame = "icon_clock.png";

// Tutorial.
constexpr int kTutorialStage = 108;
constexpr int kEnterStep = 101820;
constexpr int kSelectStep = 101830;
constexpr const char* kPetCue = "GUIDE_CHOOSE_PET_LOVE";
constexpr const char* kNextCue = "GUIDE_CHOOSE_PET_NEXT";

// The pet must not be null. Without a species record it counts as 0 stars, which the star limit
// does not hold back.
int starsOf(const ZQMyPetBreedInfo* pet) { return pet->getPetInfo() != nullptr ? pet->getPetInfo()->getStar() : 0; }

}  // namespace

LoveHouseLoveUi::~LoveHouseLoveUi() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Gives back the references taken in initLoveUi, one for each entry, so the list must not be
    // changed in between without retaining and releasing to match.
    for (ZQMyPetBreedInfo* pet : _pets) pet->release();
}

LoveHouseLoveUi* LoveHouseLoveUi::createLove(const engine::Size& size, ZQUserBuilding* building) {
    auto* page = new LoveHouseLoveUi();
    return love::finish(page, page->initLoveUi(size, building));
}

// The building is stored before the two build steps because the first reads it, and the panel from
// the first is where the second puts everything. A refusal comes before any pet is retained, so
// the destructor then has nothing to release.
bool LoveHouseLoveUi::initLoveUi(const engine::Size& size, ZQUserBuilding* building) {
    if (building == nullptr || !init()) return false;
    setContentSize(size);
    setName(kName);
    if (PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr) _pets = pets->getMyPetLoveList();
    // The page keeps these pets for as long as it lives, so they stay valid even if the manager
    // drops one while the page is open.
    for (ZQMyPetBreedInfo* pet : _pets) pet->retain();
    _building = building;
    initthisOtherShow();
    initshowMainNode();
    return true;
}

// A building without a catalogue row counts as level 0, so every pet with at least one star is
// then blocked.
int LoveHouseLoveUi::houseLevel() const { return _building->getBuilding() != nullptr ? _building->getBuilding()->getLevel() : 0; }

void LoveHouseLoveUi::initthisOtherShow() {
    const engine::Size size = getContentSize();
    const engine::Size panelSize(s(kPanelW), s(kPanelH));
    _panel = UiUtil::createShadowBg(kPanelColour, panelSize, 0, s(4), s(4), s(4), s(4), s(3), false);
    if (_panel != nullptr) {
        _panel->setContentSize(panelSize);
        _panel->setAnchorPoint(engine::Vec2(0.f, 0.f));
        // Puts the panel in the upper right corner, one margin in from both edges. At scale 1, a
        // page of 800 by 600 gives 800 - 12 - 553 = 235 and 600 - 12 - 395 = 193.
        _panel->setPosition(size.width - s(kMargin) - panelSize.width, size.height - s(kMargin) - panelSize.height);
        _panel->setName(kPanelName);
        addChild(_panel, kPanelZ);
    }
    // Without a catalogue row the keeper is looked up with 0, and the line that comes back still
    // decides face and speech.
    const love::KeeperLine line = love::keeperLine(_building->getBuilding() != nullptr ? _building->getBuilding()->getPpid() : 0);
    love::addKeeperFace(this, line, kFaceZ);
    const engine::Size speechSize(size.width - s(kSpeechInset), s(kSpeechH));
    if (engine::Node* box = UiUtil::createShadowBg(kSpeechColour, speechSize, 0, s(4), s(4), s(4), s(4), s(3), false)) {
        box->setContentSize(speechSize);
        box->setAnchorPoint(engine::Vec2(0.f, 0.f));
        // The box is one inset narrower than the page, so half an inset on the left centres it.
        box->setPosition(s(kSpeechInset) / 2, s(kMargin));
        addChild(box, kPanelZ);
        const std::string said = line.say.empty() ? std::string() : text(line.say);
        // The text keeps the same distance from both sides: on a page 800 wide at scale 1 the box
        // is 776 and the text wraps at 736. The height of 0 leaves the number of lines open.
        const float wrap = speechSize.width - 2 * s(kSpeechText);
        if (engine::Label* speech = UiUtil::createTTforBMFont(said, kSpeechFont, kSpeechColourText, engine::Size(wrap, 0.f))) {
            // Held by its top left corner, so longer speeches grow downwards.
            speech->setAnchorPoint(engine::Vec2(0.f, 1.f));
            speech->setPosition(s(kSpeechText), speechSize.height - s(kSpeechText));
            speech->setName(kSpeechName);
            box->addChild(speech);
        }
    }
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHouseLoveUi::addPetArrow), kPetCue, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHouseLoveUi::addNextButtonArrow), kNextCue, nullptr);
}

void LoveHouseLoveUi::initshowMainNode() {
    if (_panel == nullptr) return;
    const engine::Size panel = _panel->getContentSize();
    if (ButtonNormal* info = ButtonNormal::createWithFrameName(kInfoFrame, engine::Size(s(kInfoW), s(kInfoH)),
                                                               love::kCardIdle, kInfoIcon, true)) {
        // The bottom left corner: the window's close button covers the top right one.
        info->setAnchorPoint(engine::Vec2(0.f, 0.f));
        info->setPosition(0.f, 0.f);
        info->setName(kInfoName);
        info->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) rightBtnCallBack(sender);
        });
        _panel->addChild(info);
    }
    // Without pets the page ends here with a hint. The list and both buttons are never made, which
    // is why later methods test them for null.
    if (_pets.empty()) {
        if (engine::Label* none = love::plainLabel(text("TXT_LOVE_HOUSE_DO_NOT_HAVE_TIPS"), kFont, kNoPetColour)) {
            none->setPosition(panel.width / 2, panel.height / 2);
            none->setName(kNoPetName);
            _panel->addChild(none);
        }
        return;
    }
    if (engine::Label* tips = love::shadowLabel(text("TXT_LOVE_HOUSE_CAN_LOVE_TIPS"), kFont, engine::Color3B::WHITE)) {
        tips->setAnchorPoint(engine::Vec2(0.f, 1.f));
        tips->setPosition(s(kTipsAt), panel.height - s(kTipsAt));
        tips->setName(kTipsName);
        _panel->addChild(tips);
    }
    _table = TableViewPet::create(this, engine::Size(s(kListW), s(kListH)), ScrollViewPet::kDirectionHorizontal);
    if (_table != nullptr) {
        _table->setTableDelegate(this);
    // Made vertical by the factory: laid out again along the row.
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    // Loads the cells only after the delegate and the fill order are set, since the layout depends
    // on the order.
    _table->reloadData();
        _table->setName(kTableName);
        // Centred across the panel and hung from its top: at scale 1 that is (553 - 519) / 2 = 17
        // and 395 - 48 - 105 = 242.
        _table->setPosition((panel.width - s(kListW)) / 2, panel.height - s(kListTop) - s(kListH));
        _panel->addChild(_table);
    }
    const engine::Size buttonSize(s(kButtonW), s(kButtonH));
    const engine::Vec2 at(panel.width / 2, s(kButtonsAt));
    // Starts grey because no pet is chosen yet; a tap then only tells the player to choose one.
    _next = ButtonNormal::create(DataDef::ButtonShapeTrape, buttonSize, kGrey, text("TXT_BASE_NEXT"), -1);
    if (_next != nullptr) {
        _next->setPosition(at);
        _next->setName(kNextName);
        _next->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) nextBtnCallBack(sender);
        });
        _panel->addChild(_next);
    }
    // The 1 is just a first number. The button stays hidden until createBtnByShow sets the real
    // price, caption and colour.
    _finish = love::finishButton(buttonSize, 1, [this](engine::Ref* sender) { finishBtnCallBack(sender); });
    if (_finish != nullptr) {
        _finish->setPosition(at);
        _finish->setVisible(false);
        _panel->addChild(_finish);
    }
}

// --- the list ------------------------------------------------------------------------------

ssize_t LoveHouseLoveUi::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_pets.size()); }

engine::Size LoveHouseLoveUi::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kCellW), s(kCellH));
}

TameButton* LoveHouseLoveUi::cardOf(engine::Node* cell) { return love::cardIn(cell, kCardName); }

// Cells are reused while the row scrolls, so everything that depends on the pet, its tag and its
// mark included, has to be set on each call. A card left as it was would show and select the
// cell's former pet.
engine::TableViewCell* LoveHouseLoveUi::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    if (cell == nullptr || index < 0 || index >= static_cast<ssize_t>(_pets.size())) return cell;
    const ZQMyPetBreedInfo* pet = _pets[static_cast<std::size_t>(index)];
    const ZQPetInfo* species = pet->getPetInfo();
    if (species == nullptr) {  // no species record: this pet shows no card
        // A reused cell may still hold another pet's card, which must not be seen or tapped here.
        if (TameButton* card = cardOf(cell)) card->setVisible(false);
        return cell;
    }
    TameButton* card = love::speciesCard(cell, kCardName, *species, [this](engine::Ref* sender) { btnClickCallBack(sender); });
    if (card == nullptr) return cell;
    card->setPosition(s(kCellW) / 2, s(kCellH) / 2);
    card->setQualityNum(static_cast<int>(pet->getQuality().size()));
    card->createNum(pet->getLevel());
    // The tag leads from the tapped card back to its place in _pets; btnClickCallBack relies on
    // it.
    card->setTag(static_cast<int>(index));
    love::markCard(card, index == _selected);
    return cell;
}

// A tap on the card that is already chosen does nothing, so neither the state nor the tutorial
// step is run twice for it.
void LoveHouseLoveUi::btnClickCallBack(engine::Ref* sender) {
    auto* card = dynamic_cast<TameButton*>(sender);
    if (card == nullptr) return;
    const int index = card->getTag();
    if (index < 0 || index == _selected || index >= static_cast<int>(_pets.size())) return;
    // Set before the state is redrawn, because showBtnDownText finds its pet through this index.
    // Cells filled later also take their mark from it.
    _selected = index;
    love::selectOnly(_table, kCardName, card);
    showBtnDownText();
    if (love::atStage(kTutorialStage)) love::runTutorialStep(kSelectStep);
}

// Stops at the first pet with that pbid, even when its card cannot be seen and a second such pet
// further on could be. The table has cells only for the part of the row in view, so a pet scrolled
// away gives null.
TameButton* LoveHouseLoveUi::getTameButtonForPbid(int pbid) const {
    if (_table == nullptr) return nullptr;
    for (std::size_t i = 0; i < _pets.size(); ++i) {
        const ZQPetInfo* species = _pets[i]->getPetInfo();
        if (species != nullptr && species->getPbid() == pbid) {
            TameButton* card = cardOf(_table->cellAtIndex(static_cast<ssize_t>(i)));
            return card != nullptr && card->isVisible() ? card : nullptr;
        }
    }
    return nullptr;
}

// --- the selected pet's state --------------------------------------------------------------

ZQMyPetBreedInfo* LoveHouseLoveUi::selectedPet() const {
    return _selected >= 0 && _selected < static_cast<int>(_pets.size()) ? _pets[static_cast<std::size_t>(_selected)]
                                                                        : nullptr;
}

// The star limit comes before the pet's level: a pet of 4 stars in a house of level 3 gets the
// star text even if its level is too low as well. Equal values pass. No selection also gives an
// empty text, so callers must test the pet themselves.
std::string LoveHouseLoveUi::blockingText() const {
    const ZQMyPetBreedInfo* pet = selectedPet();
    if (pet == nullptr) return {};
    if (starsOf(pet) > houseLevel()) return love::withNumber("TXT_PETS_HOUSE_LEVEL_LIMITED", starsOf(pet));
    if (pet->getLevel() < loveLevelOf(pet)) return love::levelNeededText(pet);
    return {};
}

// Makes the label on first use and finds it by name afterwards, so the shadow choice counts only
// the first time. The anchor at the left edge is what placeStateLabels builds its row on.
engine::Label* LoveHouseLoveUi::stateLabel(const char* name, bool shadow) {
    if (_panel == nullptr) return nullptr;
    if (auto* label = dynamic_cast<engine::Label*>(_panel->getChildByName(name))) return label;
    engine::Label* label = shadow ? love::shadowLabel("", kFont, engine::Color3B::WHITE)
                                  : love::plainLabel("", kFont, engine::Color3B::WHITE);
    if (label == nullptr) return nullptr;
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setName(name);
    _panel->addChild(label);
    return label;
}

// Lines up both labels and the clock from left to right, each starting one gap after the right
// edge of the one before. The texts must be set first, since their widths decide the places: a
// first label 100 wide at 16 ends at 116, and the second starts at 122. The caller must have
// checked the panel.
void LoveHouseLoveUi::placeStateLabels() {
    engine::Label* first = stateLabel(kFirstLabelName, true);
    engine::Label* second = stateLabel(kSecondLabelName, false);
    // At scale 1 this is 242 - 30 = 212 below the list, or 56 * 2 = 112 if there is no list.
    const float y = _table != nullptr ? _table->getPositionY() - s(kStateBelowList) : s(kButtonsAt) * 2;
    float x = s(kTipsAt);
    if (first != nullptr) {
        first->setPosition(x, y);
        x = first->getBoundingBox().getMaxX() + s(kGap);
    }
    if (second != nullptr) {
        second->setPosition(x, y);
        x = second->getBoundingBox().getMaxX() + s(kGap);
    }
    engine::Node* clock = _panel->getChildByName(kClockName);
    if (clock == nullptr) {
        clock = love::sizedIcon(kClockFrame, kClockSide);
        if (clock == nullptr) return;
        clock->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        clock->setName(kClockName);
        // Made hidden, as a blocked pet also passes through here and shows no clock; the callers
        // decide when it is seen.
        clock->setVisible(false);
        _panel->addChild(clock);
    }
    clock->setPosition(x, y);
}

// Puts the chosen pet into one of three states: blocked with its reason, resting with a countdown
// and a price, or ready. Blocked comes first, so a pet that is both blocked and resting gets no
// offer to end its rest.
void LoveHouseLoveUi::showBtnDownText() {
    ZQMyPetBreedInfo* pet = selectedPet();
    if (pet == nullptr || _panel == nullptr) return;
    // Stops the countdown of the pet chosen before; only the resting state starts it again.
    unschedule(ENGINE_SEL_SCHEDULE(LoveHouseLoveUi::timeUpdateText));
    engine::Label* first = stateLabel(kFirstLabelName, true);
    engine::Label* second = stateLabel(kSecondLabelName, false);
    if (first == nullptr || second == nullptr) return;
    const std::string blocked = blockingText();
    const int remaining = pet->getLovetime() - love::now();
    bool clockShown = false;
    if (!blocked.empty()) {
        first->setString(text("TXT_BASE_PREREQUISITES") + ":");
        second->setString(blocked);
        second->setColor(kBlocked);
        createBtnByShow("TXT_BASE_NEXT", kGrey, -1);
    } else if (remaining > 0) {
        first->setString(text("TXT_LOVE_COOLDOWN") + ":");
        second->setString(UiUtil::timeStringFromSecond(remaining, 1));
        second->setColor(kRestColour);
        clockShown = true;
        createBtnByShow("TXT_BASE_FINISH_NOW", love::kGreen, UiUtil::getGemsForTime(remaining));
        // From here on timeUpdateText keeps the time current once a second, until the rest ends or
        // another pet is chosen.
        schedule(ENGINE_SEL_SCHEDULE(LoveHouseLoveUi::timeUpdateText), kTick);
    } else {
        first->setVisible(false);
        second->setVisible(false);
        if (engine::Node* clock = _panel->getChildByName(kClockName)) clock->setVisible(false);
        createBtnByShow("TXT_BASE_NEXT", love::kCardIdle, -1);
        return;
    }
    first->setVisible(true);
    second->setVisible(true);
    placeStateLabels();
    // Looked up only now, because placeStateLabels may have just made the clock.
    if (engine::Node* clock = _panel->getChildByName(kClockName)) clock->setVisible(clockShown);
}

// A count of -1 asks for Next; any other number, 0 included, asks for Finish now with that price.
// The button not asked for is hidden, as both share one place.
void LoveHouseLoveUi::createBtnByShow(const std::string& key, const engine::Color3B& colour, int count) {
    if (count == -1) {
        if (_next != nullptr) {
            _next->setText(text(key));
            _next->setColor(colour);
            _next->setVisible(true);
        }
        if (_finish != nullptr) _finish->setVisible(false);
        return;
    }
    if (_finish != nullptr) {
        _finish->setText(text(key));
        _finish->setNumber(count);
        _finish->setColor(colour);
        _finish->setVisible(true);
    }
    if (_next != nullptr) _next->setVisible(false);
}

void LoveHouseLoveUi::timeUpdateText(float /*dt*/) {
    if (_panel == nullptr) return;
    engine::Node* first = _panel->getChildByName(kFirstLabelName);
    auto* second = dynamic_cast<engine::Label*>(_panel->getChildByName(kSecondLabelName));
    engine::Node* clock = _panel->getChildByName(kClockName);
    // Everything is hidden first and shown again only if the rest still runs, so the end of the
    // rest needs no clearing of its own.
    for (engine::Node* part : {first, static_cast<engine::Node*>(second), clock}) {
        if (part != nullptr) part->setVisible(false);
    }
    const ZQMyPetBreedInfo* pet = selectedPet();
    // Read from the pet on every tick rather than counted down, so late ticks do not make it drift
    // and a changed rest time shows at the next one.
    const int remaining = pet != nullptr ? pet->getLovetime() - love::now() : 0;
    if (remaining > 0) {
        if (second != nullptr) second->setString(UiUtil::timeStringFromSecond(remaining, 1));
        // The new time may be wider or narrower than the last one, so the clock after it has to be
        // moved.
        placeStateLabels();
        for (engine::Node* part : {first, static_cast<engine::Node*>(second), clock}) {
            if (part != nullptr) part->setVisible(true);
        }
        return;
    }
    unschedule(ENGINE_SEL_SCHEDULE(LoveHouseLoveUi::timeUpdateText));
    // The rest is over and Next opens at once. No further test is needed, as the countdown only
    // ever starts for a pet that is not blocked.
    createBtnByShow("TXT_BASE_NEXT", love::kCardIdle, -1);
}

// --- buttons -------------------------------------------------------------------------------

void LoveHouseLoveUi::nextBtnCallBack(engine::Ref* /*sender*/) {
    ZQMyPetBreedInfo* pet = selectedPet();
    if (pet == nullptr) {
        love::refuse(text("TXT_PETS_HOUSE_NO_CHOOSE"));
        return;
    }
    // The button's colour decides, not a fresh check of the pet, so whoever recolours this button
    // also opens or closes the way to page 2.
    if (_next != nullptr && _next->getColor() == love::kCardIdle) {
        if (LoveMainUi::m_instance != nullptr) LoveMainUi::m_instance->updateUi(2, pet);
        return;
    }
    // A grey button explains itself with the same text that stands under the list.
    const std::string blocked = blockingText();
    if (!blocked.empty()) love::refuse(blocked);
}

void LoveHouseLoveUi::finishBtnCallBack(engine::Ref* /*sender*/) {
    const ZQMyPetBreedInfo* pet = selectedPet();
    const int remaining = pet != nullptr ? pet->getLovetime() - love::now() : 0;
    // The rest may have ended between the last tick and the tap; there is then nothing to pay for.
    if (remaining <= 0 || myAccount == nullptr) return;
    // Worked out from the time left at the tap and passed on to the callback, so the player pays
    // the price the dialog shows.
    const int price = UiUtil::getGemsForTime(remaining);
    const int gems = myAccount->getGems();
    CommonDialog* dialog = finishNowDialog(price, remaining, gems, false);
    if (dialog == nullptr) return;
    const std::weak_ptr<int> life = _life;
    const int upid = pet->getUpid();
    dialog->btnCallBack = [life, this, dialog, gems, price, upid](const std::string&, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        // Comes before the check on the page, because opening the shop needs nothing from it.
        if (gems < price) {
            if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
            return;
        }
        if (life.expired()) return;  // the page went while the dialog was open
        // The pet is looked up again rather than captured, and its upid is compared, so a
        // selection that has changed in the meantime is not charged for the former pet.
        ZQMyPetBreedInfo* chosen = selectedPet();
        // A rest that ended while the dialog was open is not paid off.
        if (chosen == nullptr || chosen->getUpid() != upid || chosen->getLovetime() <= love::now()) return;
        // The price is sent as a negative change, so 5 gems go out as -5. The final 1 marks the
        // rest of a pet, where LoveHatchUi sends 0 for a running breeding.
        OperationSceneServerLogic::requestPetLoveOverMessage(upid, -price, 1);
        showBtnDownText();
        // Ends the rest in the local record without waiting for the server, so the page opened
        // next finds no time left on this pet.
        chosen->setLovetime(love::now());
        if (LoveMainUi::m_instance != nullptr) LoveMainUi::m_instance->updateUi(2, chosen);
    };
    dialog->addAtSceneCenter(true, true);
}

void LoveHouseLoveUi::rightBtnCallBack(engine::Ref* /*sender*/) { HelpshiftBridge::showSingleFAQ(kFaq); }

// --- tutorial ------------------------------------------------------------------------------

void LoveHouseLoveUi::addPetArrow(engine::Ref* cue) {
    // The cue must bring the wanted pbid as a boxed integer; a cue with nothing or with another
    // type is ignored.
    const auto* pbid = dynamic_cast<engine::Integer*>(cue);
    if (pbid == nullptr) return;
    love::pointHandAt(getTameButtonForPbid(pbid->getValue()));
    if (_table != nullptr) _table->setIsMove(false);
}

void LoveHouseLoveUi::addNextButtonArrow(engine::Ref* /*cue*/) { love::pointHandAt(_next); }

void LoveHouseLoveUi::onEnter() {
    engine::Node::onEnter();
    // Unlike the hatching page, which only sets its script position on entering, this page runs
    // its step straight away.
    if (love::atStage(kTutorialStage)) love::runTutorialStep(kEnterStep);
}
