// LoveHatchUi: building the hatching page, its result nodes, the boost and finish-now dialogs, the countdown and the tutorial hooks.
#include "Features/Building/LoveHatchUi.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Features/Building/FinishNowDialog.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Building/LovePieces.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/ProgressSprite.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/effects/Armature.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using love::s;
using love::text;

namespace {

// Layout, in reference units.
constexpr float kBarW = 120.f;
constexpr float kBarH = 20.f;
constexpr float kBoostW = 44.f;
constexpr float kBoostH = 40.f;
constexpr float kGap = 6.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
constexpr float kButtonBottom = 24.f;
constexpr float kClockSide = 24.f;
constexpr float kHandRise = 60.f;
constexpr int kFont = 17;
// Above the default order of the page's other children, so the result nodes, which are added after
// the egg, do not cover it.
constexpr int kEggZ = 99;
constexpr float kTick = 1.0f;
// How near to 1 a share must lie to count as certain. Weights of 1, 0 and 99999 give 0.99999 for
// the last, which is 0.00001 away and passes; a share of 0.999 does not.
constexpr float kOne = 0.0001f;
constexpr engine::Color3B kShareColour{102, 102, 102};
constexpr const char* kEggFile = "res/all/ccbi/pet_egg_effect.ExportJson";
constexpr const char* kEggArmature = "pet_egg_effect";
constexpr const char* kEggFall = "falldown";
constexpr const char* kButtonFrame = "button_style_revtrape_small.png";
constexpr const char* kHeartIcon = "icon_heart.png";
// The resource id of hearts, used both to read the balance and to tell the buying layer what is
// short.
constexpr int kHearts = 1004;

// Tutorial.
constexpr int kTutorialStage = 109;
constexpr int kEnterStep = 101880;
constexpr int kBoostDialogStep = 101890;
constexpr int kBoostStep = 101900;
constexpr int kFinishDialogStep = 101910;

/** Where the result nodes sit, as parts of the page: own species, offspring, partner species. */
constexpr engine::Vec2 kResultAt[LoveHatchUi::kResults] = {{0.22f, 0.68f}, {0.78f, 0.5f}, {0.22f, 0.32f}};

// Turns a share from 0 to 1 into a percentage with one decimal: 0.345 becomes "34.5 %", 1 becomes
// "100.0 %" and 0 becomes "0.0 %".
std::string shareText(float share) {
    char out[32];
    std::snprintf(out, sizeof out, "%2.1f %%", static_cast<double>(share) * 100.0);
    return out;
}
// Replaces the first occurrence of the mark only, so a text that uses a mark twice keeps the
// second. A text without the mark comes back unchanged, which lets translations leave one out.
std::string replaced(std::string line, const char* mark, const std::string& with) {
    if (const std::size_t at = line.find(mark); at != std::string::npos) line.replace(at, std::char_traits<char>::length(mark), with);
    return line;
}
// Hangs the egg layer on the running scene and not on the page, so it stays when the love window
// closes. It uses nothing of the page and may therefore run after the page is gone.
void showEggLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    if (GetPetUi* egg = GetPetUi::createGetUi()) scene->addChild(egg);
}
/** The breeding of that pet is still running: nothing has ended it, and its time is not over. */
bool breedingRuns(int upid) {
    // The upid must match as well as the time, so a dialog opened for one pet cannot act on a
    // breeding started later with another. A finish time equal to now already counts as over.
    const PetsManager* pets = love::pets();
    return pets != nullptr && upid > 0 && pets->getUpid() == upid && pets->getFinishtime() > love::now();
}
void closeLoveWindow() {
    if (LoveMainUi::m_instance != nullptr) LoveMainUi::m_instance->removeWindowFromParent();
}
/** The hand above a node's top edge, shielding its size, on the running scene. */
void handAbove(const engine::Node* target) {
    // The target's centre is taken to world space first, because the target may sit deep inside
    // the page or a dialog. With a height of 80 and a scaled rise of 60, the hand stands 40 + 60 =
    // 100 above that centre.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (target == nullptr || scene == nullptr) return;
    const engine::Size size = target->getContentSize();
    const engine::Vec2 centre = target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene, centre + engine::Vec2(0.f, size.height / 2 + s(kHandRise)), 0,
                                                       false, size, centre);
}

}  // namespace

LoveHatchUi::~LoveHatchUi() {
    // Still whole here: the dialogs that have this page as their delegate forget it.
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->postNotification(BaseWindow::kRemoveNotification, this);
    // Undoes the registrations of initUi and observeCues in one call; a cue posted later would
    // otherwise be delivered to a destroyed page.
    centre->removeAllObservers(this);
}

LoveHatchUi* LoveHatchUi::createByHaveData(const engine::Size& size) {
    auto* page = new LoveHatchUi();
    return love::finish(page, page->initByHaveData(size));
}

// The order matters: the records and shares are stored first because initUi draws from them, and
// the certain result is applied last because it changes nodes that initUi has made. Only a missing
// manager, a failed init or a wrong number of weights refuses the page; whatever initUi leaves out
// still gives a valid one.
bool LoveHatchUi::initByHaveData(const engine::Size& size) {
    PetsManager* pets = love::pets();
    if (pets == nullptr || !init()) return false;
    const std::vector<int> rate = pets->getRate();
    if (rate.size() != static_cast<std::size_t>(kResults)) return false;
    setContentSize(size);
    setName(kName);
    _pet = pets->getMyPetBreedInfoForUpid(pets->getUpid());
    _partner = pets->getPetBreedInfoForPiid(pets->getTargetpiid());
    // Widened before adding, so three large int weights cannot overflow the sum.
    const long long sum = static_cast<long long>(rate[0]) + rate[1] + rate[2];
    for (int i = 0; i < kResults; ++i) {
        // Weights of 30, 50 and 20 sum to 100 and give 0.3, 0.5 and 0.2. The test on the sum also
        // keeps the division away from zero.
        _shares[static_cast<std::size_t>(i)] = sum > 0 ? static_cast<float>(rate[static_cast<std::size_t>(i)]) / static_cast<float>(sum) : 0.f;
    }
    initUi();
    for (int i = 0; i < kResults; ++i) {
        // Weights such as 0, 100, 0 mean that one result is already certain, for instance when the
        // page is opened again after a boost. The page then looks as it does right after boosting:
        // one full bar and no boost buttons.
        if (std::fabs(_shares[static_cast<std::size_t>(i)] - 1.f) < kOne) {
            changePercentbtnVisible(i);
            break;
        }
    }
    return true;
}

// Builds in stages and stops at the first missing piece, keeping what is already there. Nothing is
// reported to the caller, so later code has to accept that nodes, button and countdown may be
// absent.
void LoveHatchUi::initUi() {
    PetsManager* pets = love::pets();
    if (_pet == nullptr || _partner == nullptr || _pet->getPetInfo() == nullptr || _partner->getPetInfo() == nullptr) return;
    // Registered before the offspring is looked up, so a page that stays empty for lack of an
    // offspring still closes when the breeding ends.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHatchUi::timeFinishNow),
                                                           "petLoveOver", nullptr);
    _offspring = pets->getLovePetRear(_pet->getPetInfo()->getPiid(), _partner->getPetInfo()->getPiid());
    if (_offspring == nullptr) return;
    const engine::Size size = getContentSize();
    // The armature's data must be loaded from its file before create can find it by name.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kEggFile);
    if (engine::Armature* egg = engine::Armature::create(kEggArmature)) {
        egg->getAnimation()->play(kEggFall);
        egg->setScale(ScaleFactor::getInstance()->scale);
        egg->setPosition(size.width / 2, size.height / 2);
        egg->setName(kEggName);
        addChild(egg, kEggZ);
    }
    // The pet's own love row only decides whether results are shown. The shares drawn come from
    // the manager's weights, which initByHaveData has already turned into _shares.
    const ZQPetsLove* row = _pet->getPetLove();
    if (row == nullptr || row->getRate().size() != static_cast<std::size_t>(kResults)) return;
    for (int i = 0; i < kResults; ++i) createEachPetNode(i, _shares[static_cast<std::size_t>(i)]);
    if (ButtonNormal* info = ButtonNormal::createWithFrameName(kButtonFrame, engine::Size(s(kBoostW), s(kBoostH)),
                                                               love::kCardIdle, "icon_info.png", true)) {
        info->setAnchorPoint(engine::Vec2(1.f, 0.f));
        info->setPosition(size.width, 0.f);
        addChild(info);
    }
    // May be 0 or negative when the time has just run out. It is passed on as it is, and the first
    // tick of the countdown then ends the page.
    const int remaining = pets->getFinishtime() - love::now();
    initDownBtn(finishPrice(remaining), remaining);
    observeCues();
}

// This order is shared by kResultAt, _shares, _nodes, the boost buttons' tags and the index sent
// to the server, so a change here must be made in all of them. The null for other values is how
// addPercentBtnCallBack turns away a foreign tag.
const ZQPetBreedInfo* LoveHatchUi::recordOf(int index) const {
    switch (index) {
    case 0: return _pet;
    case 1: return _offspring;
    case 2: return _partner;
    default: return nullptr;
    }
}

// The first display, each tick and the tap on the button all take their price from here, so they
// follow the same rule for a free finish.
int LoveHatchUi::finishPrice(int remaining) const { return love::freeLove() ? 0 : UiUtil::getGemsForTime(remaining); }

// Null also stands for a result whose species was missing or whose node was never built, so
// callers must test it even for a valid index.
engine::Node* LoveHatchUi::getResultNode(int index) const {
    return index >= 0 && index < kResults ? _nodes[static_cast<std::size_t>(index)] : nullptr;
}

// The share as it was when the page was built. A boost redraws the bars but leaves this value
// alone.
float LoveHatchUi::getShare(int index) const {
    return index >= 0 && index < kResults ? _shares[static_cast<std::size_t>(index)] : 0.f;
}

// --- result nodes ------------------------------------------------------------------------------

void LoveHatchUi::createEachPetNode(int index, float share) {
    const ZQPetBreedInfo* record = recordOf(index);
    const ZQPetInfo* species = record != nullptr ? record->getPetInfo() : nullptr;
    // The entry in _nodes stays null, which changeEachNode accepts.
    if (species == nullptr) return;
    auto* node = engine::Node::create();
    const engine::Size size = getContentSize();
    // On a page of 600 by 400, index 0 stands at 0.22 * 600 = 132 and 0.68 * 400 = 272.
    node->setPosition(size.width * kResultAt[index].x, size.height * kResultAt[index].y);
    addChild(node);
    _nodes[static_cast<std::size_t>(index)] = node;
    const int petno = species->getPetno();
    if (TameButton* card = love::detailsCard(*species)) {
        card->setName(kCardName);
        node->addChild(card);
        if (engine::Label* number = love::plainLabel("No." + std::to_string(petno), kFont, kShareColour)) {
            number->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            // The label hangs by its top edge from the card's lower edge, half the card's height
            // below the node's origin. It depends on the card's size, so it is made only when
            // there is a card.
            number->setPosition(0.f, -card->getContentSize().height / 2);
            number->setName("numLb");
            node->addChild(number);
        }
    }
    if (engine::Node* group = createProgressNode(index, share)) {
        // Half the bar's width to the left centres the bar under the card, not the whole group. In
        // reference units the bar spans -60 to 60 and the boost button follows from 66 to 110.
        group->setPosition(-s(kBarW) / 2, -s(kButtonH) * 1.5f);
        node->addChild(group);
    }
}

// Builds the bar, its label and the boost button under fixed names. changeEachNode and the
// tutorial hand find them again by these names and by this nesting, the label being a child of the
// bar, so both must be kept.
engine::Node* LoveHatchUi::createProgressNode(int index, float share) {
    auto* group = engine::Node::create();
    group->setName(kProgressGroupName);
    group->setContentSize(engine::Size(s(kBarW) + s(kGap) + s(kBoostW), s(kBoostH)));
    if (ProgressSprite* bar = ProgressSprite::createProgressSprite(engine::Size(s(kBarW), s(kBarH)), ProgressOriginLeft,
                                                                   love::kCardIdle, false)) {
        bar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        bar->setPosition(0.f, s(kBoostH) / 2);
        bar->setProgress(share);
        bar->setName(kBarName);
        if (engine::Label* label = love::plainLabel(shareText(share), kFont, kShareColour)) {
            label->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
            label->setName(kShareName);
            bar->addChild(label);
        }
        group->addChild(bar);
    }
    if (ButtonNormal* boostButton = ButtonNormal::createWithFrameName(kButtonFrame, engine::Size(s(kBoostW), s(kBoostH)),
                                                                      love::kCardIdle, "icon_add.png", true)) {
        boostButton->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        boostButton->setPosition(s(kBarW) + s(kGap), s(kBoostH) / 2);
        // The tag carries the result index to addPercentBtnCallBack, which has nothing else to
        // tell the three buttons apart.
        boostButton->setTag(index);
        boostButton->setName(kBoostName);
        // Other touch types, such as a cancelled touch, also reach this listener and must not open
        // the dialog.
        boostButton->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) addPercentBtnCallBack(sender);
        });
        group->addChild(boostButton);
    }
    return group;
}

// Every bar goes to 0 first and then the chosen one to 1; the other way round the chosen bar would
// be wiped. Each call also hides the boost buttons, so no second result can be boosted from this
// page.
void LoveHatchUi::changePercentbtnVisible(int index) {
    for (engine::Node* node : _nodes) changeEachNode(node, 0.f);
    changeEachNode(getResultNode(index), 1.f);
}

void LoveHatchUi::changeEachNode(engine::Node* node, float share) {
    engine::Node* group = node != nullptr ? node->getChildByName(kProgressGroupName) : nullptr;
    if (group == nullptr) return;
    if (auto* bar = dynamic_cast<ProgressSprite*>(group->getChildByName(kBarName))) {
        bar->setProgress(share);
        // With the button hidden, the bar moves to the middle of the group: (170 - 120) / 2 = 25
        // in reference units. This relies on the bar's anchor being at its left edge.
        bar->setPositionX((group->getContentSize().width - bar->getContentSize().width) / 2);
        if (auto* label = dynamic_cast<engine::Label*>(bar->getChildByName(kShareName))) label->setString(shareText(share));
    }
    if (engine::Node* boostButton = group->getChildByName(kBoostName)) boostButton->setVisible(false);
}

// --- finish now and the countdown --------------------------------------------------------------

void LoveHatchUi::initDownBtn(int price, int remaining) {
    const engine::Size size = getContentSize();
    ButtonWithResTopright* finish = love::finishButton(engine::Size(s(kButtonW), s(kButtonH)), price,
                                                       [this](engine::Ref* sender) { downBtnCallBack(sender); });
    // Without the button the clock and the countdown are left out too, since both follow below.
    // Such a page ends only through "petLoveOver".
    if (finish == nullptr) return;
    finish->setPosition(size.width / 2, s(kButtonBottom) + s(kButtonH) / 2);
    finish->setTag(price);
    const int gems = myAccount != nullptr ? myAccount->getGems() : 0;
    // Having exactly the price is enough. Without an account the gems count as 0, so any price
    // above 0 is shown as refused.
    finish->setNumberColor(gems < price ? love::kRefusal : engine::Color3B::WHITE);
    addChild(finish);
    auto* group = engine::Node::create();
    group->setName(kTimeGroupName);
    group->setPosition(size.width / 2, s(kButtonBottom) + s(kButtonH) + s(kClockSide));
    addChild(group);
    if (engine::Sprite* clock = love::sizedIcon("icon_clock.png", kClockSide)) {
        clock->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        clock->setName(kClockName);
        group->addChild(clock);
    }
    if (engine::Label* time = love::shadowLabel(UiUtil::timeStringFromSecond(remaining, 1), kFont, engine::Color3B::WHITE)) {
        time->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        time->setPosition(s(kGap), 0.f);
        // The label's tag is the countdown's only store of the seconds left; timeUpdate reads it,
        // lowers it and writes it back.
        time->setTag(remaining);
        time->setName(kTimeName);
        group->addChild(time);
    }
    schedule(ENGINE_SEL_SCHEDULE(LoveHatchUi::timeUpdate), kTick);
}

// Counts the label's tag down by one a tick. From a tag of 2, the first two ticks show 1 and 0 and
// the third reaches -1 and ends the page, so the zero stays visible for one second.
void LoveHatchUi::timeUpdate(float /*dt*/) {
    engine::Node* group = getChildByName(kTimeGroupName);
    auto* time = group != nullptr ? dynamic_cast<engine::Label*>(group->getChildByName(kTimeName)) : nullptr;
    if (time == nullptr) return;
    const int remaining = time->getTag() - 1;
    if (remaining < 0) {
        group->setVisible(false);
        // Closing the window can destroy this page before the call returns, so nothing of it may
        // be used afterwards.
        timeFinishNow(nullptr);
        return;
    }
    // The price is worked out again for each second left, and its colour with it, because a
    // sinking price can come within the player's gems while the page is open.
    const int price = finishPrice(remaining);
    time->setString(UiUtil::timeStringFromSecond(remaining, 1));
    time->setTag(remaining);
    if (auto* finish = dynamic_cast<ButtonWithResTopright*>(getChildByName(kFinishName))) {
        finish->setNumber(price);
        const int gems = myAccount != nullptr ? myAccount->getGems() : 0;
        finish->setNumberColor(gems >= price ? engine::Color3B::WHITE : love::kRefusal);
        finish->setTag(price);
    }
}

// Reached from the last tick and from the "petLoveOver" notification. It closes the open dialogs,
// then the window, then shows the egg; the page holds a reference to itself meanwhile because the
// steps in between still use it.
void LoveHatchUi::timeFinishNow(engine::Ref* /*sender*/) {
    if (_finished) return;  // the countdown and "petLoveOver" may both come before the window is gone
    _finished = true;
    unschedule(ENGINE_SEL_SCHEDULE(LoveHatchUi::timeUpdate));
    retain();  // closing the window may take this page along
    // Their breeding is over: a finish or boost confirmed now would pay for nothing and hatch a second egg.
    for (CommonDialog* dialog : {_finishDialog, _boostDialog}) {
        // The list holds copies of both pointers, so a closeCallBack that clears the member during
        // the loop does not disturb it.
        if (dialog != nullptr) dialog->removeWindowFromParent();
    }
    _finishDialog = nullptr;
    _boostDialog = nullptr;
    closeLoveWindow();
    showEggLayer();
    // Must stay the last statement, as it may drop the final reference and destroy the page.
    release();
}

void LoveHatchUi::downBtnCallBack(engine::Ref* /*sender*/) {
    PetsManager* pets = love::pets();
    if (pets == nullptr || myAccount == nullptr || _pet == nullptr) return;
    // Taken from the manager's finish time and not from the label's tag, so the price asked does
    // not depend on ticks that came late.
    const int remaining = pets->getFinishtime() - love::now();
    const int price = finishPrice(remaining);
    if (myAccount->getGems() < price) {
        if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
        return;
    }
    CommonDialog* dialog = finishNowDialog(price, remaining, myAccount->getGems(), love::freeLove());
    if (dialog == nullptr) return;
    // Makes windowMoveOver run for this dialog, which the tutorial step needs. The destructor's
    // notification ends this link when the page goes first.
    static_cast<BaseWindow*>(dialog)->delegate = this;
    // The dialog hangs on the scene and can outlive the page. The weak pointer expires together
    // with the page, so each callback tests it before it touches a member.
    const std::weak_ptr<int> life = _life;
    dialog->closeCallBack = [life, this](BaseWindow*) {
        if (!life.expired()) _finishDialog = nullptr;
    };
    const int upid = _pet->getUpid();
    dialog->btnCallBack = [life, this, dialog, upid, price](const std::string&, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        // The time may have run out while the dialog was open; then nothing is sent and no gems
        // are offered.
        if (!breedingRuns(upid)) return;
        // The price goes out as a negative change, so 12 gems are sent as -12. The final 0 belongs
        // to a running breeding; LoveHouseLoveUi sends the same message with 1 for a resting pet.
        OperationSceneServerLogic::requestPetLoveOverMessage(upid, -price, 0);
        if (!life.expired()) {
            _finishDialog = nullptr;
            // A "petLoveOver" that arrives afterwards finds this set and returns at once, so the
            // egg layer is not shown a second time.
            _finished = true;
            unschedule(ENGINE_SEL_SCHEDULE(LoveHatchUi::timeUpdate));
        }
        showEggLayer();
        closeLoveWindow();
    };
    // Stored before the dialog is shown, because windowMoveOver tells the two dialogs apart by
    // which member is set.
    _finishDialog = dialog;
    dialog->addAtSceneCenter(true, true);
}

// --- boost ---------------------------------------------------------------------------------

void LoveHatchUi::addPercentBtnCallBack(engine::Ref* sender) {
    const auto* button = dynamic_cast<engine::Node*>(sender);
    const ZQPetBreedInfo* record = button != nullptr ? recordOf(button->getTag()) : nullptr;
    if (record == nullptr || record->getPetInfo() == nullptr || myAccount == nullptr || _pet == nullptr) return;
    const int index = button->getTag();
    const ZQPetInfo* species = record->getPetInfo();
    // The price depends on the species of the chosen result, so the three buttons can ask for
    // different amounts.
    const int price = love::freeLove() ? 0 : species->getHeartmax();
    ButtonType cancel;
    cancel.caption = text("TXT_BASE_CANCEL");
    cancel.setBtnColorBlue();
    ButtonType ok;
    ok.kind = 2;
    ok.buttonColor = love::kGreen;
    ok.iconName = kHeartIcon;
    ok.number = price;
    ok.caption = text("TXT_BASE_OK");
    // The text carries three marks, filled in turn with the price, the word for hearts and the
    // species number. The marks are literal and must match those in the translated texts.
    std::string body = replaced(text("TXT_PETS_HOUSE_IMPROVE_RATE_CONTENT"), "<$1>", std::to_string(price));
    body = replaced(body, "<$2>", text("TXT_BASE_HEARTS"));
    body = replaced(body, "<$3>", std::to_string(species->getPetno()));
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogNoTitleNoClose, text("TXT_PETS_HOUSE_IMPROVE_RATE_TITLE"), body, 2,
                                                &cancel, &ok);
    if (dialog == nullptr) return;
    dialog->setName(kBoostDialogName);
    // Read once when the dialog opens. The number's colour and the choice between boosting and
    // buying both work from this value.
    const int hearts = myAccount->getResourceValue(kHearts);
    if (auto* right = dynamic_cast<ButtonWithResTopright*>(dialog->getRightButton()); right != nullptr && hearts < price) {
        right->setNumberColor(love::kRefusal);
    }
    static_cast<BaseWindow*>(dialog)->delegate = this;
    const std::weak_ptr<int> life = _life;
    dialog->closeCallBack = [life, this](BaseWindow*) {
        if (!life.expired()) _boostDialog = nullptr;
    };
    dialog->leftBtnCallBack = [dialog](const std::string&, BaseButton*, TouchType) { dialog->removeWindowFromParent(); };
    const int upid = _pet->getUpid();
    dialog->rightBtnCallBack = [life, this, dialog, hearts, price, index, upid](const std::string&, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        // Unlike the finish dialog, a boost needs the page itself to redraw the bars, so a page
        // that has gone ends the matter here.
        if (life.expired() || !breedingRuns(upid)) return;
        if (hearts >= price) {
            boost(index, price);
            return;
        }
        // Only the shortfall is offered: with a price of 50 and 30 hearts, the layer is opened for
        // 20.
        BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(kHearts, price - hearts);
        if (buy == nullptr) return;
        buy->btnCallBack = [life, this, index, price, upid](const std::string&, BaseButton*, TouchType) {
            // The buying layer can stay open for a while, so page and breeding are checked once
            // more. The boost then asks for the full price, not just for the part bought.
            if (!life.expired() && breedingRuns(upid)) boost(index, price);
        };
        buy->addAtSceneCenter(true, true);
    };
    _boostDialog = dialog;
    dialog->addAtSceneCenter(true, true);
}

// Shows the result as certain at once and sends the request after it, without waiting for an
// answer. Callers must have checked the hearts and the running breeding, as nothing is checked
// here but the pet.
void LoveHatchUi::boost(int index, int price) {
    changePercentbtnVisible(index);
    if (_pet != nullptr) OperationSceneServerLogic::requestMakePet100Message(_pet->getUpid(), index, price);
    if (love::atStage(kTutorialStage)) love::runTutorialStep(kBoostStep);
}

// --- tutorial ------------------------------------------------------------------------------

void LoveHatchUi::windowMoveOver() {
    if (!love::atStage(kTutorialStage)) return;
    // Which dialog has slid in is known only from the member that is set, so both must be cleared
    // when their dialog closes.
    if (_boostDialog != nullptr) love::runTutorialStep(kBoostDialogStep);
    if (_finishDialog != nullptr) love::runTutorialStep(kFinishDialogStep);
}

void LoveHatchUi::onEnter() {
    engine::Node::onEnter();
    if (!love::atStage(kTutorialStage)) return;
    // Only sets the position in the script, whereas the other steps on this page are run directly.
    if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->setScriptIndex(kEnterStep);
}

// Called at the very end of initUi, so a page without results never reacts to these cues. The
// names must match the posted ones exactly.
void LoveHatchUi::observeCues() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHatchUi::handAtBoost), "GUIDE_PET_LOVE_ADD_PROBABILITY", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHatchUi::handAtBoostConfirm), "GUIDE_PET_LOVE_ADD_PROBABILITY_CONFIRM",
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHatchUi::handAtFinish), "GUIDE_PET_LOVE_ADD_PROBABILITY_HATCH", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(LoveHatchUi::handAtFinishConfirm),
                        "GUIDE_PET_LOVE_ADD_PROBABILITY_HATCH_CONFIRM", nullptr);
}

void LoveHatchUi::handAtBoost(engine::Ref* /*cue*/) {
    // Index 1 is the offspring, the result the tutorial has the player boost. Any missing piece on
    // the way ends in a null, which handAbove ignores.
    engine::Node* node = getResultNode(1);
    engine::Node* group = node != nullptr ? node->getChildByName(kProgressGroupName) : nullptr;
    handAbove(group != nullptr ? group->getChildByName(kBoostName) : nullptr);
}

void LoveHatchUi::handAtBoostConfirm(engine::Ref* /*cue*/) {
    BaseButton* right = _boostDialog != nullptr ? _boostDialog->getRightButton() : nullptr;
    if (right == nullptr) return;
    const engine::Size size = right->getContentSize();
    const engine::Vec2 at = right->getPosition();
    // Here the hand is placed inside the dialog's content and the button's position is used
    // without conversion, so the button has to be positioned in that same node's space.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(_boostDialog->getContent(), at + engine::Vec2(0.f, size.height / 2 + s(kHandRise)),
                                                       0, false, size, at);
}

void LoveHatchUi::handAtFinish(engine::Ref* /*cue*/) { handAbove(getChildByName(kFinishName)); }

void LoveHatchUi::handAtFinishConfirm(engine::Ref* /*cue*/) {
    // The finish dialog is confirmed with its left button, the boost dialog with its right one.
    if (_finishDialog != nullptr) handAbove(_finishDialog->getLeftButton());
}
