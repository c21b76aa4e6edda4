// LovePieces: the shared pieces of the love-house and villa windows.
#include "Features/Building/LovePieces.h"

#include "Features/Profile/PetPageView.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Model/GameFunctionManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/CommonDialog.h"
#include "UI/SceneFileFactory.h"
#include "UI/TableViewPet.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

#include <string_view>

namespace love {

namespace {
// Supplies the labels, icons, pet cards, keeper lines and tutorial hand that the love windows are
// put together from, along with small lookups in the player's account. Nothing is cached here: the
// lookups start from the global myAccount on each call and give null, false or an empty result
// when it is absent. Cards are found again in their table cells by child name, so speciesCard,
// cardIn and selectOnly have to be given the same name for one table.
constexpr float kHandRise = 60.f;
constexpr std::size_t kTitleBytes = 255;  // what the title bar ever shows
constexpr const char* kDetails = "FUNCTION_PETS_DETAILS";
constexpr const char* kNewBadge = "icon_new_add_item.png";
constexpr float kBadgeSide = 16.f;
constexpr engine::Color3B kLockedToast{242, 146, 40};

const ZQUserGameFunction* detailsFunction() {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(kDetails) : nullptr;
}
}  // namespace

// Fills the first mark only; a text without one comes back unchanged. For example "Reach <$1>"
// with 5 becomes "Reach 5".
std::string withNumber(const std::string& key, int value) {
    static constexpr std::string_view kMark = "<$1>";
    std::string line = text(key);
    if (const std::size_t at = line.find(kMark); at != std::string::npos) line.replace(at, kMark.size(), std::to_string(value));
    return line;
}

// The pet itself must not be null; a pet without a breed record counts as level 0.
int loveLevelOf(const ZQMyPetBreedInfo* pet) { return pet->getPetsBreed() != nullptr ? pet->getPetsBreed()->getLovelevel() : 0; }

std::string levelNeededText(const ZQMyPetBreedInfo* pet) {
    return text("TXT_LEVEL_MUST_REACH") + " " + std::to_string(loveLevelOf(pet));
}

// Without an account this is false for every stage, 0 included.
bool atStage(int stage) { return myAccount != nullptr && myAccount->getNewuser() == stage; }

// A type shown as "House" at level 3 gives "House (Level 3)" when the level word is "Level". A
// null building still gives a title, with an empty name and level 0.
std::string buildingTitle(const ZQUserBuilding* building) {
    const ZQBuildingType* type = building != nullptr ? building->getBuildingType() : nullptr;
    const ZQBuilding* row = building != nullptr ? building->getBuilding() : nullptr;
    const std::string title = (type != nullptr ? text(type->getName()) : std::string()) + " (" + text("TXT_BASE_LEVEL") +
                              " " + std::to_string(row != nullptr ? row->getLevel() : 0) + ")";
    // The limit counts bytes of the joined title, so a long type name uses up the room for the
    // level.
    return StringHelper::truncateUtf8(title, kTitleBytes);
}

PetsManager* pets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

bool freeLove() {
    const NoviceScriptManager* novice = myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr;
    return novice != nullptr && novice->isFreeLoveItem();
}

// The parameter hides love::text here, so callers pass the finished wording and not a text key.
engine::Label* plainLabel(const std::string& text, int size, const engine::Color3B& color) {
    return UiUtil::createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileName(), static_cast<float>(size),
                                    color);
}

engine::Label* shadowLabel(const std::string& text, int size, const engine::Color3B& color) {
    return UiUtil::createWithBMFont(text, static_cast<float>(size), color);
}

// Width and height are scaled separately, so the icon fills the square even if its frame is not
// square. With s(side) equal to 16, a 32 by 64 frame gets the scales 0.5 and 0.25.
engine::Sprite* sizedIcon(const std::string& frame, float side) {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (icon == nullptr) return nullptr;
    const engine::Size size = icon->getContentSize();
    // An empty frame keeps its scale, which avoids a division by zero.
    if (size.width > 0 && size.height > 0) {
        icon->setScaleX(s(side) / size.width);
        icon->setScaleY(s(side) / size.height);
    }
    return icon;
}

void refuse(const std::string& shown) { toast(shown, kRefusal); }

// The price is only handed to the button; checking and spending the gems is left to onRelease.
ButtonWithResTopright* finishButton(const engine::Size& size, int price, std::function<void(engine::Ref*)> onRelease) {
    ButtonWithResTopright* finish = ButtonWithResTopright::create(DataDef::ButtonShapeTrape, size, kGreen,
                                                                  text("TXT_BASE_FINISH_NOW"), price, "icon_gems.png");
    if (finish == nullptr) return nullptr;
    // Has to stay equal to LoveHouseLoveUi::kFinishName for lookups by that name.
    finish->setName("finishBtn");
    finish->addTouchEndedListener([onRelease = std::move(onRelease)](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) onRelease(sender);
    });
    return finish;
}

void markCard(TameButton* card, bool selected) {
    if (card == nullptr) return;
    card->setColor(selected ? kCardSelected : kCardIdle);
    card->selectedSperite(selected);
}

// A child of another type also gives null, which markCard accepts, so the result can be passed
// straight on.
TameButton* cardIn(engine::Node* cell, const char* name) {
    return cell != nullptr ? dynamic_cast<TameButton*>(cell->getChildByName(name)) : nullptr;
}

// Makes the card on a cell's first use and refills it afterwards. The handler is attached only at
// creation: a reused card keeps its first onRelease, so the handler should work out the pet from
// the sender and not from a captured one. The cell must not be null. Colour and selection mark are
// not set here, so the caller follows up with markCard.
TameButton* speciesCard(engine::Node* cell, const char* name, const ZQPetInfo& species,
                        const std::function<void(engine::Ref*)>& onRelease) {
    TameButton* card = cardIn(cell, name);
    if (card == nullptr) {
        card = TameButton::createTameButton(species.getRsicon(), species.getTrait(), 0);
        if (card == nullptr) return nullptr;
        card->createStart(species.getStar());
        // Leaves touches that begin on a card available to the table around it, which needs them
        // for scrolling.
        card->setSwallowTouchbutton(false);
        card->setName(name);
        card->addTouchEndedListener([onRelease](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) onRelease(sender);
        });
        cell->addChild(card);
    } else {
        card->updateContent(species.getRsicon());
        card->updateUnder(species.getTrait());
        card->updateStart(species.getStar());
    }
    // A reused card may have been hidden for the cell's previous pet.
    card->setVisible(true);
    return card;
}

// The card comes back without a parent, and it may be invisible, so a non-null result does not
// mean that something shows. The handler copies the pet number, so the species record need not
// outlive the card.
TameButton* detailsCard(const ZQPetInfo& species) {
    TameButton* card = TameButton::createTameButton(species.getRsicon(), species.getTrait(), 0);
    if (card == nullptr) return nullptr;
    const int petno = species.getPetno();
    card->setTag(petno);
    card->createStart(species.getStar());
    const ZQUserGameFunction* details = detailsFunction();
    const ZQGameFunction* row = details != nullptr ? details->getGameFunction() : nullptr;
    // An open function shows the card. A closed one shows it only when its row has show at 1, and
    // a tap then toasts the row's target. Without a function record the card stays hidden.
    card->setVisible(details != nullptr && (details->isOpen() || (row != nullptr && row->getShow() == 1)));
    if (details != nullptr && details->getNew() == 1) {
        if (engine::Sprite* badge = sizedIcon(kNewBadge, kBadgeSide)) {
            // The badge is centred on the card's upper right corner, so part of it lies outside
            // the card.
            badge->setPosition(card->getContentSize().width, card->getContentSize().height);
            badge->setName("newBadge");
            card->addChild(badge);
        }
    }
    card->addTouchEndedListener([petno](engine::Ref*, TouchType type) {
        // Looked up again on release, so a function that opened after the card was made works
        // without rebuilding it. Other touch events yield null and end at the next check.
        const ZQUserGameFunction* function = type == TouchReleased ? detailsFunction() : nullptr;
        if (function == nullptr) return;
        if (!function->isOpen()) {
            if (const ZQGameFunction* locked = function->getGameFunction()) {
                toastKey(locked->getTarget(), kLockedToast);
            }
            return;
        }
        PetsManager* manager = pets();
        if (manager == nullptr) return;
        if (PetPageView* pager = PetPageView::createPage(manager->getZQPetBreedInfoForPcid(0, true), petno)) {
            pager->addAtSceneCenter(true, true);
        }
    });
    return card;
}

// Only the cells in use are cleared; a cell filled later needs its mark set by whoever fills it.
// Clearing comes first, because the chosen card is usually in one of these cells and would lose
// its mark again. A null card just clears the selection.
void selectOnly(const TableViewPet* table, const char* name, TameButton* card) {
    if (table != nullptr) {
        for (engine::TableViewCell* cell : table->getCellsUsed()) markCard(cardIn(cell, name), false);
    }
    markCard(card, true);
}

// Gives an entirely empty line when the person or the tip is missing, which addKeeperFace takes as
// nothing to draw.
KeeperLine keeperLine(int ppid) {
    KeeperLine line;
    PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    const ZQPeopleInfo* person = people != nullptr ? people->getPeopleInfoForPpid(ppid) : nullptr;
    if (person == nullptr) return line;
    const PeopleInfoSay say = person->getPeopleInfoSay();
    // Read once, so that words and face come from the same tip. With three tips, 0 to 2 are
    // accepted and 3 gives the empty line.
    const int index = person->getRandomIndex();
    if (index < 0 || index >= static_cast<int>(say.buildingTips.size())) return line;
    line.say = say.buildingTips[static_cast<std::size_t>(index)].say;
    line.face = say.buildingTips[static_cast<std::size_t>(index)].face;
    line.rsbase = person->getRsbase();
    return line;
}

// The rsbase picks the scene file and the face picks the animation in it: "keeper" loads
// "keeper_face.ccbi". The returned node belongs to the parent.
engine::Node* addKeeperFace(engine::Node* parent, const KeeperLine& line, int z) {
    if (parent == nullptr || line.rsbase.empty() || line.face.empty()) return nullptr;
    engine::Node* face = SceneFileFactory::createNode(line.rsbase + "_face.ccbi");
    if (face == nullptr) return nullptr;
    face->setAnchorPoint(engine::Vec2(0.f, 0.f));
    face->setPosition(0.f, 0.f);
    face->setScale(ScaleFactor::getInstance()->scale);
    face->setName("image");
    parent->addChild(face, z);
    // A scene without an animation manager is still shown, just not animated.
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(face->getUserObject())) {
        timeline->runAnimationsForSequenceNamed(line.face);
    }
    return face;
}

// The target should already be placed in the running scene, since its world position is taken now
// and not followed later.
void pointHandAt(const engine::Node* target) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (target == nullptr || scene == nullptr) return;
    const engine::Size size = target->getContentSize();
    const engine::Vec2 centre = target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The hand sits above the upper edge. For a target 40 high centred at y 300, with s(kHandRise)
    // equal to 60, it lands at 300 + 20 + 60 = 380.
    const engine::Vec2 hand = centre + engine::Vec2(0.f, size.height / 2 + s(kHandRise));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene, hand, 0, false, size, centre);
}

}  // namespace love
