// AssignWindow: building the villa window, its tip and resident panel, and moving a chosen pet in.
#include "Features/Building/AssignWindow.h"

#include <string>

#include "Features/Building/ChooseLivePet.h"
#include "Features/Building/LovePieces.h"
#include "Features/PetCare/PetMypets.h"
#include "Foundation/ScaleFactor.h"
#include "Model/BuildingManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

using love::s;
using love::text;

namespace {

// Layout, in reference units.
constexpr float kTipInset = 24.f;
constexpr float kTipH = 110.f;
constexpr float kTipAt = 14.f;
constexpr float kTipTextLeft = 20.f;
constexpr float kTipTextTop = 18.f;
// The wrap width is the panel's width less 46: 20 units on the left for kTipTextLeft and 26 on the
// right.
constexpr float kTipTextWrap = 46.f;
constexpr float kPanelW = 444.f;
constexpr float kPanelH = 362.f;
constexpr float kPanelRight = 12.f;
constexpr float kHeadingTop = 24.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
constexpr float kButtonBottom = 20.f;
constexpr int kTipFont = 18;
constexpr int kHeadingFont = 17;
constexpr int kNoPetFont = 20;
// Lower than kTipZ, so the tip panel is drawn over the keeper's face where they overlap.
constexpr int kFaceZ = 8;
constexpr int kTipZ = 10;
constexpr int kPanelZ = 10;
constexpr engine::Color3B kTipColour{242, 207, 137};
constexpr engine::Color3B kTipText{51, 51, 51};
constexpr engine::Color3B kPanelColour{66, 158, 189};
constexpr engine::Color3B kNoPetColour{102, 102, 102};

// Ids of 0 or below mean no resident and are never looked up. The result is also null when the
// player's pets are unavailable.
ZQMyPetBreedInfo* ownedPet(int upid) {
    PetsManager* pets = love::pets();
    return upid > 0 && pets != nullptr ? pets->getMyPetBreedInfoForUpid(upid) : nullptr;
}

/** The card of an owned pet: picture, element, level and stars; null without its species record. */
MyPetsButton* residentCard(const ZQMyPetBreedInfo* pet) {
    const ZQPetInfo* species = pet != nullptr ? pet->getPetInfo() : nullptr;
    if (species == nullptr) return nullptr;
    MyPetsButton* card = MyPetsButton::creareButton(species->getRsicon(), species->getTrait(), 0);
    if (card == nullptr) return nullptr;
    card->createNum(pet->getLevel());
    card->setColor(love::kCardIdle);
    card->createStart(species->getStar());
    // The card keeps its touches to itself, so a tap on it does not reach what lies beneath.
    card->setSwallowTouchbutton(true);
    return card;
}

}  // namespace

// The villa is kept as a plain pointer and read again at every tap and move, so it must outlive
// the window.
AssignWindow* AssignWindow::createAssign(ZQUserBuilding* villa) {
    if (villa == nullptr) return nullptr;
    auto* window = new AssignWindow();
    if (!window->initWithAssign(villa)) {
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

// The order matters: initWindow comes first because content is checked and used after it, and
// _villa must be set before the two builders, which both read it without a null check.
bool AssignWindow::initWithAssign(ZQUserBuilding* villa) {
    if (!initWindow(DataDef::middleNormalWindow, love::buildingTitle(villa).c_str(), true) || content == nullptr) return false;
    _villa = villa;
    creartePomelo();
    createWindow();
    return true;
}

void AssignWindow::creartePomelo() {
    const engine::Size area = content->getContentSize();
    const engine::Size size(area.width - s(kTipInset), s(kTipH));
    engine::Node* panel = UiUtil::createShadowBg(kTipColour, size, 0, s(4), s(4), s(4), s(4), s(3), false);
    if (panel == nullptr) return;
    panel->setContentSize(size);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    panel->setPosition(area.width / 2, s(kTipAt));
    content->addChild(panel, kTipZ);
    const ZQBuilding* row = _villa->getBuilding();
    // A villa without a building record asks for the line of keeper 0.
    const love::KeeperLine line = love::keeperLine(row != nullptr ? row->getPpid() : 0);
    // The villa's tip is its type's introduction; the keeper's line only decides whether there is one.
    const ZQBuildingType* type = _villa->getBuildingType();
    // The introduction is used only if the keeper has something to say and the type is known.
    // Otherwise the key stays empty, and the label is still created, but blank.
    const std::string key = !line.say.empty() && type != nullptr ? type->getIntro() : std::string();
    love::addKeeperFace(content, line, kFaceZ);
    engine::Label* tip = UiUtil::createTTforBMFont(key.empty() ? std::string() : text(key), kTipFont, kTipText,
                                                   engine::Size(size.width - s(kTipTextWrap), 0.f));
    if (tip == nullptr) return;
    tip->setAlignment(engine::TextHAlignment::LEFT);
    // Anchored at its top left corner, so a longer text grows downwards from a fixed first line.
    tip->setAnchorPoint(engine::Vec2(0.f, 1.f));
    tip->setPosition(s(kTipTextLeft), size.height - s(kTipTextTop));
    tip->setName(kTipName);
    panel->addChild(tip);
}

void AssignWindow::createWindow() {
    const engine::Size area = content->getContentSize();
    const engine::Size size(s(kPanelW), s(kPanelH));
    // Kept in a field because moveIn later puts the new resident's card into this same panel.
    _panel = UiUtil::createShadowBg(kPanelColour, size, 0, s(4), s(4), s(4), s(4), s(3), false);
    if (_panel == nullptr) return;
    _panel->setContentSize(size);
    // Anchored at its top right corner, 12 units in from the content's top and right edges.
    _panel->setAnchorPoint(engine::Vec2(1.f, 1.f));
    _panel->setPosition(area.width - s(kPanelRight), area.height - s(kPanelRight));
    content->addChild(_panel, kPanelZ);
    if (engine::Label* heading = love::plainLabel(text("TXT_PETS_VILLA_CURRENTLY_LIVE"), kHeadingFont, engine::Color3B::WHITE)) {
        heading->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        heading->setPosition(size.width / 2, size.height - s(kHeadingTop));
        _panel->addChild(heading);
    }
    // Comes before the button, so the resident is shown even if the button cannot be made.
    showResident(_panel);
    ButtonNormal* assign = ButtonNormal::create(DataDef::ButtonShapeTrape, engine::Size(s(kButtonW), s(kButtonH)),
                                                love::kCardIdle, text("TXT_BASE_ASSIGN"), -1);
    if (assign == nullptr) return;
    assign->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    assign->setPosition(size.width / 2, s(kButtonBottom));
    assign->setName(kAssignName);
    assign->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) touchAssign(sender);
    });
    _panel->addChild(assign);
}

// Adds either a card or the "no pets" label, never both. moveIn relies on this when it decides
// whether to update the card or replace the label.
void AssignWindow::showResident(engine::Node* panel) {
    const engine::Vec2 centre(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    // Null not only for an empty villa but also when the resident is not among the player's pets
    // or has no species record; the label is shown in those cases too.
    _card = residentCard(ownedPet(_villa->getVillaPet()));
    if (_card != nullptr) {
        // Makes this window the receiver of the card's SavetagCallback, which opens the resident's
        // page.
        _card->delegate = this;
        _card->setName(kCardName);
        _card->setPosition(centre);
        panel->addChild(_card);
        return;
    }
    _noPet = love::plainLabel(text("TXT_PETS_VILLA_NO_PETS_LIVE"), kNoPetFont, kNoPetColour);
    if (_noPet == nullptr) return;
    _noPet->setAlignment(engine::TextHAlignment::CENTER);
    _noPet->setPosition(centre);
    _noPet->setName(kNoPetName);
    panel->addChild(_noPet);
}

// Takes the resident from the villa at the moment of the tap, not from the card. A card that
// moveIn has updated in place therefore opens the new pet without being wired again.
void AssignWindow::SavetagCallback(MyPetsButton* /*card*/) {
    if (PetMypets* pets = PetMypets::createPets(_villa->getVillaPet())) pets->addAtSceneCenter(true, true);
}

// The chooser starts from the current resident. Its result comes back through windowClose, for
// which this window has to be the delegate.
void AssignWindow::touchAssign(engine::Ref* /*sender*/) {
    ChooseLivePet* chooser = ChooseLivePet::createLivePet(_villa->getVillaPet());
    if (chooser == nullptr) return;
    chooser->delegate = this;
    chooser->addAtSceneCenter(true, true);
}

// Acts only on a ChooseLivePet closed with its OK tag; any other window or way of closing changes
// nothing. Choosing the pet that already lives here ends before moveIn, so no request is sent.
void AssignWindow::windowClose(BaseWindow* window) {
    const auto* chooser = dynamic_cast<ChooseLivePet*>(window);
    if (chooser == nullptr || chooser->getTag() != ChooseLivePet::kOkTag) return;
    const int upid = chooser->getSelectedUpid();
    // No pet chosen (a villa whose resident field is below 0 and nothing picked) moves nobody in.
    if (upid <= 0 || upid == _villa->getVillaPet()) return;
    moveIn(upid);
}

// Updates the villas first, then sends the request, updates the pets, notifies listeners and
// finally redraws. The local changes do not wait for the server's answer.
void AssignWindow::moveIn(int upid) {
    if (BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr) {
        for (ZQUserBuilding* building : buildings->getAllUserBuilds()) {
            // Empties the villa the pet is leaving, so that it lives in one place only. This must
            // precede setting _villa, which may be in the same list: run afterwards, the loop
            // would clear the new resident as well.
            if (building->getVillaPet() == upid) building->setVillaPet(0);
        }
    }
    _villa->setVillaPet(upid);
    const int bdid = _villa->getBdid();
    OperationSceneServerLogic::requestPetGotoVilla(bdid, upid);
    if (PetsManager* pets = love::pets()) {
        for (ZQMyPetBreedInfo* pet : pets->myPetBreedInfoAllVector) {
            // If pet 30 replaces pet 12 in building 7, pet 30 gets building 7 and the new-home
            // flag, pet 12 gets 0, and pets of other buildings are left alone.
            if (pet->getUpid() == upid) {
                pet->setBdid(bdid);
                pet->setIsNewBdid(true);
            } else if (pet->getBdid() == bdid) {
                pet->setBdid(0);
            }
        }
    }
    // Posted once villas and pets agree, so observers that read the models find the finished move.
    // The pet's id travels as a boxed integer.
    engine::NotificationCenter::getInstance()->postNotification(kNotification, engine::Integer::create(upid));
    const ZQMyPetBreedInfo* pet = ownedPet(upid);
    // Ends only the redraw; the move itself has already been made and announced.
    if (pet == nullptr || pet->getPetInfo() == nullptr || _panel == nullptr) return;
    const ZQPetInfo* species = pet->getPetInfo();
    // An existing card is refilled in place and so keeps its position, name and delegate.
    if (_card != nullptr) {
        _card->createNum(pet->getLevel());
        _card->updateStart(species->getStar());
        _card->updateUnder(species->getTrait());
        _card->updateContent(species->getRsicon());
        return;
    }
    if (_noPet != nullptr) {
        _noPet->removeFromParent();
        // Cleared because the panel may have held the last reference to the label. showResident
        // then adds a card, as the villa now names a pet whose species was checked above.
        _noPet = nullptr;
    }
    showResident(_panel);
}
