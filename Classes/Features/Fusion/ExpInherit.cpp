// ExpInherit: the cards and their choosers, the transfer and its costs, the boxes, the payment and the result.
#include "Features/Fusion/ExpInherit.h"

#include <algorithm>
#include <cstdint>

#include <rapidjson/document.h>

#include "Features/Fusion/FusionKit.h"
#include "Features/Fusion/SelectPet.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/SceneFileFactory.h"
#include "UI/TameButton.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

using namespace fusion_kit;

namespace {

// Layout, in reference units.
const engine::Size kCardSize(104, 104);
// Measured from the left edge for the transmitter and from the right edge for the receiver, so the
// pair stays symmetric at any tab width.
constexpr float kCardX = 240;
constexpr float kCardY = 400;
constexpr float kCardScale = 1.2f;
constexpr float kLabelBelow = 20;
const engine::Vec2 kPerfectBoxPos(10, 10);
const engine::Vec2 kNormalBoxPos(10, 150);
const engine::Size kBoxSize(734, 132);
const engine::Size kBoxButton(168, 66);
constexpr float kBoxButtonLeft = 20;
constexpr float kBoxButtonRise = 12;
constexpr float kCostIcon = 24;
constexpr float kCostBottom = 16;
constexpr float kRowGap = 10;
constexpr float kOldLevelX = 430;
constexpr float kArrowX = 465;
constexpr float kNewLevelX = 500;
const engine::Vec2 kRateFromBottomRight(20, 12);
// Cards lie above the effect and below the particles. kResultZ is not part of this order, because
// the result card is added to the scene and not to the tab.
constexpr int kCardZ = 3;
constexpr int kEffectZ = 2;
constexpr int kBoxButtonZ = 2;
constexpr int kParticleZ = 10;
constexpr int kResultZ = 99;
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kOrange(242, 146, 41);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kIdle(183, 184, 174);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBoxColor(241, 206, 141);
const engine::Color3B kNameColor(102, 102, 102);
const engine::Color3B kValueColor(51, 51, 51);
const engine::Color3B kShort(173, 51, 51);
const engine::Color3B kLockedToast(170, 249, 255);
const char* const kParticle = "res/all/effect/particle_mysterytree_box_explosion.plist";
const char* const kLabelKeys[] = {"TXT_EXP_TRANSMITTER", "TXT_EXP_RECEIVER"};

// Any kind other than kPerfect gets the normal percent. The value is looked up at each call, so a
// changed table takes effect with the next box.
int percentOf(int kind) {
    return ScDataManager::getGlobalValueByKeyForInt(kind == ExpInherit::kPerfect ? "GLOBAL_EXP_RECEIVER_PERCENT_PERFECT"
                                                                                 : "GLOBAL_EXP_RECEIVER_PERCENT_NORMAL");
}

/** The receiver's experience at its species' top level, or -1 when its tables do not say. */
int maxExpOf(const ZQMyPetBreedInfo* pet) {
    const ZQPetInfo* form = pet->getPetInfo();
    const ZQPetsFeed* feed = pet->getPetsFeed();
    if (form == nullptr || feed == nullptr) return -1;
    // Levels count from 1 and the list from 0: a top level of 30 reads entry 29.
    const int index = form->getMaxlevel() - 1;
    const std::vector<int>& exp = feed->expList();
    // A list too short for the top level gives -1, which transferPossible takes as a reason to
    // show no boxes.
    return index >= 0 && index < static_cast<int>(exp.size()) ? exp[static_cast<size_t>(index)] : -1;
}

ButtonType buttonOf(const char* key, const engine::Color3B& colour) {
    ButtonType type;
    type.caption = text(key);
    type.buttonColor = colour;
    return type;
}

/** A warning dialog at the scene centre whose left button closes it and whose right one runs `right`, then closes it. */
void confirm(const std::string& body, const char* rightKey, const engine::Color3B& rightColour, std::function<void()> right) {
    ButtonType left = buttonOf("TXT_BASE_CANCEL", kBlue);
    ButtonType ok = buttonOf(rightKey, rightColour);
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_EXP_TRANSFER_CONFIRM_TITLE"), body, "", &left, &ok, false);
    if (dialog == nullptr) return;
    dialog->leftBtnCallBack = [dialog](const std::string&, BaseButton*, TouchType) { dialog->removeWindowFromParent(); };
    dialog->rightBtnCallBack = [dialog, right = std::move(right)](const std::string&, BaseButton*, TouchType) {
        // Runs before the dialog is removed: this function is stored in the dialog, and removal
        // may destroy it together with its captures.
        right();
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

// The timeline is attached to the loaded root as its user object. A missing root, or one with
// another kind of object, gives null.
engine::AnimationManager* timelineOf(engine::Node* root) {
    return root != nullptr ? dynamic_cast<engine::AnimationManager*>(root->getUserObject()) : nullptr;
}

}  // namespace

// --- the arithmetic ---------------------------------------------------------------------------

ExpInherit::Transfer ExpInherit::compute(int transmitterExp, int receiverExp, int maxExp, int percent) {
    Transfer t;
    // The experience the transmitter must give up to fill the receiver. With 900 of 1000 at 50
    // percent it is 100 * 100 / 50 = 200. The product is formed in 64 bits because a difference
    // above about 21 million times 100 would overflow an int.
    const int64_t need = (int64_t{maxExp} - receiverExp) * 100 / percent;
    // Continuing with a need of 200: a transmitter holding 500 keeps 300 and the receiver stops at
    // 1000. One holding 150 falls to the other branch, keeps 0 and brings the receiver to 975. A
    // receiver already at the maximum needs 0, so the transmitter keeps everything.
    if (need < transmitterExp) {
        t.transmitterKeeps = static_cast<int>(transmitterExp - need);
        t.receiverExp = maxExp;
    } else {
        t.transmitterKeeps = 0;
        // The division drops the fraction: 151 at 50 percent adds 75. An exact need also lands
        // here and gives the maximum, 900 + 200 * 50 / 100 = 1000.
        t.receiverExp = static_cast<int>(receiverExp + int64_t{transmitterExp} * percent / 100);
    }
    // Taken and added differ unless the percent is 100: in the capped case above 200 are taken and
    // 100 added. The confirmation names the first, the price is based on the second.
    t.transferred = transmitterExp - t.transmitterKeeps;
    t.gained = t.receiverExp - receiverExp;
    return t;
}

// Whole units only, rounded down: 5000 gained at 100 per unit costs 50, while 950 gives 9 and is
// raised to a minimum of 20.
int ExpInherit::cost(int gained, int perUnit, int minimum) { return std::max(gained / perUnit, minimum); }

std::vector<int> ExpInherit::readCostTable() {
    const std::string key = "GLOBAL_EXP_TRANSFER_COST";
    rapidjson::Document doc;
    const std::string value = ScDataManager::getInstance()->getGlobalValueByKey(key);
    // This document serves only to check the text; the numbers come from getPayRes, which is given
    // the key and not the parsed result. The iterative flag keeps deeply nested text from
    // exhausting the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(value.c_str(), value.size());
    if (doc.HasParseError()) {
        engine::logLine(kBadCostTable);
        // An empty table makes transferPossible fail, so the tab still opens and the pets can be
        // chosen, but no box appears.
        return {};
    }
    return UiUtil::getPayRes(key);
}

// --- set-up -----------------------------------------------------------------------------------

ExpInherit* ExpInherit::createInherit(const engine::Size& size) {
    auto* tab = new ExpInherit();
    if (!tab->initInherit(size)) {
        // Not yet autoreleased at this point, so the tab is deleted directly.
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// Callbacks hold copies of the shared slot, which can outlive the tab. Emptying it makes live()
// return null for them, and the loop then gives back the references held on the pets.
ExpInherit::~ExpInherit() {
    *_self = nullptr;
    for (int side = 0; side < 2; ++side) setPet(side, nullptr);
}

bool ExpInherit::initInherit(const engine::Size& size) {
    if (!init()) return false;
    _costTable = readCostTable();
    // The size has to be set before createConent and the first changeNodeTimeLine, which both
    // place their nodes by it.
    setContentSize(size);
    createConent();
    // This first call also loads the effect node.
    changeNodeTimeLine("idle");
    return true;
}

void ExpInherit::createConent() {
    const engine::Size size = getContentSize();
    for (int side = 0; side < 2; ++side) {
        TameButton* card = TameButton::createFousion(s(kCardSize), "", kBlue);
        if (card == nullptr) continue;
        card->setPosition(side == 0 ? s(kCardX) : size.width - s(kCardX), s(kCardY));
        card->setScale(kCardScale);
        // Tags are side + 1, and closeSelectWindow turns them back into an index with tag - 1.
        // Both have to change together.
        card->setTag(side == 0 ? kTransmitterTag : kReceiverTag);
        addIcon(card);
        card->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) touchbutton(static_cast<TameButton*>(sender));
        });
        addChild(card, kCardZ);
        _cards[static_cast<size_t>(side)] = card;
        engine::Label* label = UiUtil::createTTF(text(kLabelKeys[side]), static_cast<float>(UiUtil::getSystemSize(17)), kWhite);
        if (label == nullptr) continue;
        label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        // The content size does not include the scale, so it is multiplied in: a card 100 high at
        // 1.2 reaches 60 below its centre, and the label starts kLabelBelow under that.
        label->setPosition(card->getPositionX(), card->getPositionY() - card->getContentSize().height * kCardScale / 2 - s(kLabelBelow));
        addChild(label);
        _labels[static_cast<size_t>(side)] = label;
    }
}

void ExpInherit::setPet(int side, ZQMyPetBreedInfo* pet) {
    ZQMyPetBreedInfo*& held = _pets[static_cast<size_t>(side)];
    // Retained before the old one is released: choosing the same pet again could otherwise free it
    // in between.
    if (pet != nullptr) pet->retain();
    if (held != nullptr) held->release();
    held = pet;
}

// --- choosing ---------------------------------------------------------------------------------

void ExpInherit::touchbutton(TameButton* card) {
    const int tag = card->getTag();
    // Both chosen ids go along, with 0 standing for a side that has no pet yet.
    SelectPet* chooser = SelectPet::createSelect({_upids[0], _upids[1]}, 0);
    if (chooser == nullptr) return;
    // The tag of the pressed card travels on the chooser and tells closeSelectWindow which side
    // the answer belongs to.
    chooser->setTag(tag);
    const bool transmitter = tag == kTransmitterTag;
    chooser->setTitle(text(transmitter ? "TXT_CHOOSE_EXP_TRANSFER_TITLE" : "TXT_CHOOSE_EXP_RECEIVER_TITLE"));
    chooser->setLabelString(text(transmitter ? "TXT_CHOOSE_EXP_TRANSFER_TIPS" : "TXT_CHOOSE_EXP_RECEIVER_TIPS"));
    chooser->addAtSceneCenter(true, true);
    // The callback holds the slot and not the tab, because the chooser sits on the scene and may
    // close after the tab is gone.
    chooser->closeCallBack = [self = _self](BaseWindow* closed) {
        if (ExpInherit* tab = live(self)) tab->closeSelectWindow(static_cast<SelectPet*>(closed));
    };
}

void ExpInherit::closeSelectWindow(SelectPet* chooser) {
    ZQMyPetBreedInfo* pet = chooser != nullptr ? chooser->getChosenPet() : nullptr;
    const int tag = chooser != nullptr ? chooser->getTag() : 0;
    // A null chooser leaves pet null, so the first test ends the condition before the chooser is
    // used. Closing without a choice keeps the side as it was.
    if (pet == nullptr || !chooser->getIsSelectPet() || (tag != kTransmitterTag && tag != kReceiverTag)) return;
    const int side = tag - 1;
    _upids[static_cast<size_t>(side)] = pet->getUpid();
    fillCard(_cards[static_cast<size_t>(side)], pet, kOrange);
    if (engine::Label* label = _labels[static_cast<size_t>(side)]) {
        label->setString(petName(pet));
        label->setVisible(true);
    }
    setPet(side, pet);
    // Remembered now because the request changes the player's pets, and the result card shown
    // after the effect still needs the level from before.
    if (tag == kReceiverTag) _levelAtChoice = pet->getLevel();
    if (_upids[0] <= 0 || _upids[1] <= 0) return;
    // Each new choice changes the numbers of both boxes, so they are rebuilt. They go before the
    // check below, so a pair that allows no transfer does not keep the boxes of the previous pair.
    removeBoxes();
    if (!transferPossible()) return;
    const std::pair<int, engine::Vec2> boxes[] = {{kPerfect, kPerfectBoxPos}, {kNormal, kNormalBoxPos}};
    for (const auto& [kind, at] : boxes) {
        engine::Node* box = createbBoxEnd(kind);
        if (box == nullptr) continue;
        box->setPosition(s(at.x, at.y));
        addChild(box);
        _boxes[kind == kPerfect ? 0 : 1] = box;
        // Only the first boxes of a pair fade in. Swapping one pet afterwards replaces them at
        // full strength, until sendMessage or changeTable resets the flag.
        if (!_boxesShown) {
            // Read before it is set to 0, so the fade ends at the box's own opacity. Cascading
            // makes the button and texts fade along with the background.
            const uint8_t shown = box->getOpacity();
            box->setCascadeOpacityEnabled(true);
            box->setOpacity(0);
            box->runAction(engine::FadeTo::create(kFadeSeconds, shown));
        }
    }
    _boxesShown = true;
    changeNodeTimeLine("move");
}

// The gate for createbBoxEnd, which uses both pets, divides by the percent and by cost entries 0
// and 2, and indexes up to entry 3 without checks of its own. Whatever is relaxed here must be
// handled there.
bool ExpInherit::transferPossible() const {
    if (_pets[0] == nullptr || _pets[1] == nullptr || maxExpOf(_pets[1]) < 0) return false;
    // Both divisors and the fixed positions of the cost table come from a downloaded table.
    return _costTable.size() >= 4 && _costTable[0] > 0 && _costTable[2] > 0 && percentOf(kPerfect) > 0 && percentOf(kNormal) > 0;
}

void ExpInherit::removeBoxes() {
    for (engine::Node*& box : _boxes) {
        if (box != nullptr) box->removeFromParent();
        // getBox hands out these pointers, so none may stay behind after its node is removed.
        box = nullptr;
    }
}

// --- the boxes ----------------------------------------------------------------------------------

ButtonNormal* ExpInherit::getBoxButton(int kind) const {
    engine::Node* box = getBox(kind);
    if (box == nullptr) return nullptr;
    // The button is found by its type, so a second ButtonNormal in the box would make the result
    // depend on child order.
    for (engine::Node* child : box->getChildren()) {
        if (auto* button = dynamic_cast<ButtonNormal*>(child)) return button;
    }
    return nullptr;
}

// Computes one kind of transfer, stores its amount and price in the tab for the later confirmation
// and payment, then builds the view. The stored values are set even when the box itself cannot be
// created.
engine::Node* ExpInherit::createbBoxEnd(int kind) {
    ZQMyPetBreedInfo* giver = _pets[0];
    ZQMyPetBreedInfo* receiver = _pets[1];
    const Transfer t = compute(giver->getExp(), receiver->getExp(), maxExpOf(receiver), percentOf(kind));
    // With an argument, getLevel tells the level that this experience would give; without one it
    // is the pet's present level. Nothing is changed on either pet here.
    const int giverLevel = giver->getLevel(t.transmitterKeeps);
    const int receiverLevel = receiver->getLevel(t.receiverExp);
    const bool perfect = kind == kPerfect;
    _transferred[perfect ? 0 : 1] = t.transferred;
    // The table holds pairs of unit and minimum, coins first and gems second. With {100, 20, 500,
    // 5} a gain of 5000 costs 50 coins or 10 gems, and a gain of 1000 falls to the minimums, 20
    // coins or 5 gems.
    const int price = perfect ? cost(t.gained, _costTable[2], _costTable[3]) : cost(t.gained, _costTable[0], _costTable[1]);
    (perfect ? _gemCost : _coinCost) = price;

    engine::Node* box = UiUtil::createShadowBg(kBoxColor, s(kBoxSize), 0, 6, 7, 6, 8, 4, true);
    if (box == nullptr) return nullptr;
    const engine::Size size = box->getContentSize();
    const engine::Size buttonSize = s(kBoxButton);
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, kBlue,
                                                text(perfect ? "TXT_EXP_PERFECT_TRANSFER" : "TXT_EXP_NORMAL_TRANSFER"), -1);
    const char* icon = perfect ? "icon_gems.png" : "icon_gcoin.png";
    if (button != nullptr) {
        button->setPosition(s(kBoxButtonLeft) + buttonSize.width / 2, size.height / 2 + s(kBoxButtonRise));
        // The button carries what touchInherit needs: the receiver's level after the transfer as
        // tag, the currency icon as name and the kind as index.
        button->setTag(receiverLevel);
        // touchInherit compares this name with "icon_gems.png" to pick the currency, so a renamed
        // icon has to be changed there too.
        button->setName(icon);
        button->setButtonIndex(kind);
        // Only the colour changes: the button keeps taking touches so that touchInherit can answer
        // with the unlock hint.
        if (perfect && functionLocked(kPerfectFunction)) button->setColor(kIdle);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) touchInherit(static_cast<ButtonNormal*>(sender));
        });
        box->addChild(button, kBoxButtonZ);
    }
    if (engine::Node* costNode = UiUtil::createLabelAndImage(price, icon, static_cast<int>(s(kCostIcon)))) {
        costNode->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        costNode->setPosition(s(kBoxButtonLeft) + buttonSize.width / 2, s(kCostBottom));
        const int held = myAccount != nullptr ? myAccount->getResourceValue(perfect ? kGems : kCoins) : 0;
        // Colours the number only; whether the transfer can be paid is decided in changeOver.
        // Without an account the held amount counts as 0.
        if (engine::Node* number = costNode->getChildByTag(kCostNumberTag); number != nullptr && held < price) number->setColor(kShort);
        box->addChild(costNode);
    }
    // The two rows hang around the middle of the box: the transmitter's stands on its line, the
    // receiver's hangs from its own. In a box 132 units high the lines are at 76 and 56, which
    // leaves a gap of 20.
    const struct {
        ZQMyPetBreedInfo* pet;
        int newLevel;
        float y;
        float anchorY;
        const char* arrow;
    } rows[] = {{giver, giverLevel, size.height / 2 + s(kRowGap), 0.f, "icon_arrow_level_down.png"},
                {receiver, receiverLevel, size.height / 2 - s(kRowGap), 1.f, "icon_arrow_level_up.png"}};
    for (const auto& row : rows) {
        // A node that could not be created is skipped, so a missing picture leaves a hole in the
        // row and the rest still shows.
        const auto place = [&](engine::Node* node, const engine::Vec2& anchor, float x) {
            if (node == nullptr) return;
            node->setAnchorPoint(anchor);
            node->setPosition(x, row.y);
            box->addChild(node);
        };
        // Anchors keep the columns apart whatever the text length: name and old level end at their
        // x, the arrow is centred on its x, and the new level starts at its x.
        place(UiUtil::createTTF(petName(row.pet) + ":", static_cast<float>(UiUtil::getSystemSize(17)), kNameColor),
              engine::Vec2(1, row.anchorY), size.width / 2);
        place(UiUtil::createWithBMFont("Lv." + std::to_string(row.pet->getLevel()), 17, kValueColor), engine::Vec2(1, row.anchorY),
              s(kOldLevelX));
        place(engine::Sprite::createWithSpriteFrameName(row.arrow), engine::Vec2(0.5f, row.anchorY), s(kArrowX));
        place(UiUtil::createWithBMFont("Lv." + std::to_string(row.newLevel), 17, kValueColor), engine::Vec2(0, row.anchorY),
              s(kNewLevelX));
    }
    engine::Label* rate = UiUtil::createWithBMFont(text(perfect ? "TXT_EXP_PERFECT_PERCENT" : "TXT_EXP_NORMAL_PERCENT"), 20,
                                                   perfect ? kShort : kValueColor);
    if (rate != nullptr) {
        rate->setAnchorPoint(engine::Vec2(1, 0));
        rate->setPosition(size.width - s(kRateFromBottomRight.x), s(kRateFromBottomRight.y));
        box->addChild(rate);
    }
    return box;
}

// --- paying and sending -------------------------------------------------------------------------

void ExpInherit::touchInherit(ButtonNormal* button) {
    ZQMyPetBreedInfo* receiver = _pets[1];
    // The button can only work on a complete pair, as later steps read both names and ids.
    if (receiver == nullptr || _pets[0] == nullptr) return;
    const bool perfect = button->getButtonIndex() == kPerfect;
    if (perfect && functionLocked(kPerfectFunction)) {
        toast(functionTarget(kPerfectFunction), kLockedToast);
        return;
    }
    const bool gems = button->getName() == "icon_gems.png";
    const int resource = gems ? kGems : kCoins;
    const int price = gems ? _gemCost : _coinCost;
    const int newLevel = button->getTag();
    // A transfer that changes the receiver's level goes on to the usual confirmation. When the
    // level would stay the same, the code below first separates a receiver at its top level from
    // one that merely gains too little.
    if (newLevel != receiver->getLevel()) {
        changeOver(perfect, newLevel, resource, price, true);
        return;
    }
    const ZQPetInfo* form = receiver->getPetInfo();
    if (form != nullptr && receiver->getLevel() >= form->getMaxlevel()) {
        // A receiver at its top level is never charged.
        const bool evolves = form->getNextpiid() > 0;
        const std::string body = UiUtil::stringByReplacingOccurrencesOfString(
            text(evolves ? "TXT_EXP_RECEIVER_CURRENT_MAXLEVEL" : "TXT_EXP_RECEIVER_ALL_MAXLEVEL"), "<$1>", petName(receiver).c_str());
        // Copied out because the dialog can be answered after the tab has released the pet.
        const int upid = receiver->getUpid();
        confirm(body, evolves ? "TXT_BASE_EVOLVE" : "TXT_BASE_OK", kGreen, [evolves, upid] {
            if (!evolves) return;
            if (PetMypets* myPets = PetMypets::createPets(upid)) myPets->addAtSceneCenter(true, true);
            if (ScriptManager* script = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr) script->evolveMyPetScript();
        });
        return;
    }
    // This question already serves as the confirmation, so changeOver is called with false and
    // does not ask a second time.
    confirm(text("TXT_EXP_NO_CHANGE"), "TXT_BASE_OK", kOrange, [self = _self, perfect, newLevel, resource, price] {
        if (ExpInherit* tab = live(self)) tab->changeOver(perfect, newLevel, resource, price, false);
    });
}

void ExpInherit::changeOver(bool perfect, int newLevel, int resource, int price, bool withConfirmation) {
    if (myAccount == nullptr) return;
    const int kind = perfect ? kPerfect : kNormal;
    // Checked before any confirmation, and again at every re-entry from a dialog, because the
    // balance may have changed in between.
    if (myAccount->getResourceValue(resource) < price) {
        if (resource == kGems) {
            // Closing all windows may destroy this tab too, so nothing of it is used from here on.
            WindowManager::getInstance()->closeAllWindow();
            if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
            return;
        }
        // The purchase window is given the full price, not the missing part.
        BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{kCoins}, std::vector<int>{price});
        if (buy == nullptr) return;
        buy->setName("buyThing");
        buy->btnCallBack = [self = _self, perfect, newLevel, resource, price](const std::string&, BaseButton*, TouchType) {
            // Goes through changeOver again instead of straight to pay, so a purchase that did not
            // cover the price leads back to the purchase window.
            if (ExpInherit* tab = live(self)) tab->changeOver(perfect, newLevel, resource, price, false);
        };
        buy->addAtSceneCenter(true, true);
        return;
    }
    if (!withConfirmation) {
        pay(kind, resource, price);
        return;
    }
    std::string body = text("TXT_EXP_TRANSFER_CONFIRM_CONTENT");
    body = UiUtil::stringByReplacingOccurrencesOfString(body, "<$1>", petName(_pets[0]).c_str());
    // Each kind has its own amount, because both boxes exist at once and their transfers can take
    // different amounts.
    body = UiUtil::stringByReplacingOccurrencesOfString(body, "<$2>", std::to_string(getTransferred(kind)).c_str());
    body = UiUtil::stringByReplacingOccurrencesOfString(body, "<$3>", petName(_pets[1]).c_str());
    confirm(body, "TXT_BASE_OK", kOrange, [self = _self, kind, resource, price] {
        if (ExpInherit* tab = live(self)) tab->pay(kind, resource, price);
    });
}

void ExpInherit::pay(int kind, int resource, int price) {
    // The confirmation may be answered after changeTable has cleared the pair; then nothing is
    // charged or sent.
    if (myAccount == nullptr || _pets[0] == nullptr || _pets[1] == nullptr) return;
    // The price is taken from the local account right away, without waiting for an answer to the
    // request.
    myAccount->removeResourceValue(resource, price);
    sendMessage(kind);
}

void ExpInherit::sendMessage(int kind) {
    // The receiver's id comes first and the transmitter's second, the reverse of their order in
    // _pets.
    OperationSceneServerLogic::requestPetInheritExp(_pets[1]->getUpid(), _pets[0]->getUpid(), kind == kPerfect ? 1 : 0);
    // Only the ids are cleared. The pets stay retained, since the result card needs the receiver
    // when the effect ends.
    _upids = {0, 0};
    removeBoxes();
    _boxesShown = false;
    // The cards keep the sent pair until the effect ends; a choice made meanwhile would be shown the result and then wiped.
    setCardsEnabled(false);
    // The end of this sequence leads to onSceneFileCompletedEvent, which shows the result and
    // frees the cards again.
    changeNodeTimeLine("heti");
}

void ExpInherit::setCardsEnabled(bool on) {
    for (TameButton* card : _cards) {
        if (card != nullptr) card->setEnabled(on);
    }
}

void ExpInherit::changeNodeTimeLine(const std::string& name) {
    // Loaded on first use. After a failed load the pointer stays null, so the next call tries
    // again.
    if (_effect == nullptr) {
        _effect = SceneFileFactory::createNode(kEffectFile);
        if (_effect != nullptr) {
            const float scale = ScaleFactor::getInstance()->scale;
            _effect->setScale(scale);
            _effect->setPosition(getContentSize().width / 2, s(kCardY) - _effect->getContentSize().height * scale / 2);
            addChild(_effect, kEffectZ);
            if (engine::AnimationManager* timeline = timelineOf(_effect)) {
                // Set once, when the node is loaded, and called for every sequence; the handler
                // sorts them out by name.
                timeline->setAnimationCompletedCallback([self = _self](engine::Node*, const std::string& done) {
                    if (ExpInherit* tab = live(self)) tab->onSceneFileCompletedEvent(done);
                });
            }
        }
    }
    engine::AnimationManager* timeline = timelineOf(_effect);
    // A negative id means the file has no sequence of that name. A missing "idle" or "move" is
    // simply not played.
    if (timeline != nullptr && timeline->getSequenceId(name) >= 0) {
        timeline->runAnimationsForSequenceNamed(name);
    } else if (name == "heti") {
        // Without the effect the result must not wait for it.
        onSceneFileCompletedEvent(name);
    }
}

void ExpInherit::onSceneFileCompletedEvent(const std::string& name) {
    // Finished "idle" and "move" sequences arrive here too and must not trigger a result.
    if (name != "heti") return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene != nullptr && _pets[1] != nullptr) {
        // Has to run before resetCards, which releases the receiver and sets its slot to null.
        if (BattleEndAction* card = BattleEndAction::createAction(_pets[1], ActionStateExperience, _levelAtChoice)) scene->addChild(card, kResultZ);
    }
    for (TameButton* card : _cards) {
        if (card == nullptr) continue;
        if (auto* particle = engine::ParticleSystemQuad::create(kParticle)) {
            particle->setPosition(card->getPosition());
            particle->setScale(ScaleFactor::getInstance()->scale);
            particle->setAutoRemoveOnFinish(true);
            addChild(particle, kParticleZ);
        }
    }
    // The ids and boxes were already cleared in sendMessage, so only the cards, labels and pets
    // are left to reset.
    resetCards();
    setCardsEnabled(true);
    changeNodeTimeLine("idle");
}

void ExpInherit::resetCards() {
    for (int side = 0; side < 2; ++side) {
        TameButton* card = _cards[static_cast<size_t>(side)];
        clearCard(card, false);
        // closeSelectWindow had turned the chosen card orange; an empty one is blue.
        if (card != nullptr) card->setColor(kBlue);
        addIcon(card);
        if (engine::Label* label = _labels[static_cast<size_t>(side)]) label->setString(text(kLabelKeys[side]));
        setPet(side, nullptr);
    }
}

void ExpInherit::changeTable() {
    resetCards();
    // The tab may be chosen again while the effect of a sent transfer runs. The cards are disabled
    // then, and starting "idle" below may keep the end of that effect from arriving to enable
    // them.
    setCardsEnabled(true);
    _upids = {0, 0};
    removeBoxes();
    // Lets the boxes of the next pair fade in again.
    _boxesShown = false;
    changeNodeTimeLine("idle");
}
