// MysteriousTree: the doors, the free-draw timer, the confirmation and the draw.
#include "Features/Shop/MysteriousTree.h"

#include <new>

#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/LotteryDraw.h"
#include "Features/Shop/ParticleButton.h"
#include "Features/Shop/TreasureUI.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/LoadTouchDevour.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// ---- layout (reference units; door places are on the background picture) ----
constexpr float kHeight = 440.f;
constexpr const char* kBackground = "mysterytree_choose_background.png";
// The door tables share one index, which is also the door's tag and its row in the lottery type
// table.
constexpr const char* kDoorPrefixes[MysteriousTree::kDoorCount] = {"mysterytree_door1_", "mysterytree_door2_",
                                                                   "mysterytree_door3_"};
constexpr const char* kDoorNames[MysteriousTree::kDoorCount] = {"TXT_LOTTERY_TYPE1_NAME", "TXT_LOTTERY_TYPE2_NAME",
                                                                "TXT_LOTTERY_TYPE3_NAME"};
const engine::Vec2 kDoorPlaces[MysteriousTree::kDoorCount] = {{376, 146}, {568, 240}, {806, 316}};
// How far each name hangs below the middle of its door: for door 0 the name sits at 146 - 80 = 66.
constexpr float kNameDrops[MysteriousTree::kDoorCount] = {80, 50, 72};
const engine::Size kDoorSize(50, 100);
constexpr int kNameZ = 10;
constexpr float kNameScale = 0.7f;
const engine::Vec2 kFreePlace(376, 34);
const engine::Color3B kFreeColor(170, 249, 255);
constexpr float kFreeScale = 0.5f;
constexpr float kFontSize = 34.f;
// ---- the confirmation ----
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kShortCaption(255, 0, 0);
const engine::Color3B kWaiting(183, 184, 174);
const engine::Color3B kTargetColor(173, 51, 51);
constexpr float kTargetSize = 17.f;
constexpr float kTargetInset = 24.f;
constexpr float kTargetY = 50.f;
// ---- the tutorial hand ----
constexpr float kHandRise = 60.f;

ZQUserCount* counts() { return myAccount != nullptr ? myAccount->getUserCount() : nullptr; }
// Without a user count this is 0, which lies in the past, so createFree shows the draw as free.
int freeTime() {
    const ZQUserCount* c = counts();
    return c != nullptr ? c->getLotteryfreetime() : 0;
}
int typeTwoDraws() {
    const ZQUserCount* c = counts();
    return c != nullptr ? c->getbuylottery2() : 0;
}

// Drawn at size 34 and scaled down by the users of the label: 34 x 0.7 = 23.8 for door names and
// 34 x 0.5 = 17 for the free label, before the background's own scale.
LabelEx* shadowLabel(const std::string& text) {
    return LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), text, kFontSize,
                                     engine::Color3B::WHITE);
}

/** The game function row that still locks a door, or null when the door is open. */
const ZQUserGameFunction* lockOf(const lottery::TypeRow& row) {
    const GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    // A row without a function id, or an account without a function manager, leaves the door open.
    if (row.unlockgfid <= 0 || functions == nullptr) return nullptr;
    const ZQUserGameFunction* record = functions->getUserGameFunctionForGfid(row.unlockgfid);
    if (record == nullptr || record->getState() == 0) return nullptr;
    // Enough draws open the door even while the record's state is still non-zero.
    return typeTwoDraws() < MysteriousTree::kUnlockDraws ? record : nullptr;
}

}  // namespace

MysteriousTree* MysteriousTree::createWindow() {
    auto* window = new (std::nothrow) MysteriousTree();
    if (window == nullptr) return nullptr;
    // On failure the reference from `new` is released here, so the destructor also runs for a
    // window that was only partly set up. Autorelease is reached only on success.
    if (!window->init() || !window->initWthWindow()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

MysteriousTree::~MysteriousTree() {
    *_alive = false;
    unschedule(ENGINE_SEL_SCHEDULE(MysteriousTree::updataTime));
    // The request reports to this window as its delegate, so it must go before the window does.
    MessageRequest::drop(_request);
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

bool MysteriousTree::initWthWindow() {
    const float width = engine::Director::getInstance()->getWinSize().width;
    // The content node is used right below, so a window without one counts as failed.
    if (!initWindow(engine::Size(width, s(kHeight)), true, lottery::text("TXT_BASE_MYSTERIOUS_TREE").c_str(), true,
                    engine::Vec2::ZERO, true) ||
        content == nullptr) {
        return false;
    }
    // The sheet must be loaded before the frame lookup below, or the background would not be
    // found.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    addRemovePlist(kSheet);
    const engine::Size c = content->getContentSize();
    // Without its picture the tree still offers its doors on a bare node of the content's size.
    engine::Node* background = nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBackground) != nullptr) {
        background = engine::Sprite::createWithSpriteFrameName(kBackground);
    }
    if (background == nullptr) {
        background = engine::Node::create();
        background->setContentSize(c);
    }
    // With its anchor at the corner, the scaled background starts at the content's origin and
    // covers it.
    background->setAnchorPoint(engine::Vec2::ZERO);
    _background = background;
    for (int i = 0; i < kDoorCount; ++i) {
        ParticleButton* door = ParticleButton::create(kDoorPrefixes[i], kDoorSize);
        if (door == nullptr) return false;
        door->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        door->setPosition(kDoorPlaces[i]);
        // touchButton reads the door index back from this tag.
        door->setTag(i);
        door->addTouchEndedListener([this](ParticleButton* sender) { touchButton(sender); });
        background->addChild(door);
        _doors.push_back(door);
        LabelEx* name = shadowLabel(lottery::text(kDoorNames[i]));
        name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        name->setPosition(kDoorPlaces[i].x, kDoorPlaces[i].y - kNameDrops[i]);
        background->addChild(name, kNameZ);
        _doorNames.push_back(name);
    }
    // Needs _background to be set, and must run before the scaling below, which looks the free
    // label up again.
    createFree();
    const engine::Size b = background->getContentSize();
    // Each axis is stretched on its own to fill the content, and the doors and labels move along
    // as children. A 1000 x 400 picture in a 500 x 440 content gets 0.5 and 1.1. The test avoids
    // dividing by a zero size.
    if (b.width > 0 && b.height > 0) {
        background->setScaleX(c.width / b.width);
        background->setScaleY(c.height / b.height);
    }
    for (engine::Label* name : _doorNames) name->setScale(kNameScale);
    if (engine::Node* free = getFreeLabel()) free->setScale(kFreeScale);
    content->addChild(background);
    // The destructor's removeAllObservers is the counterpart of this registration.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(MysteriousTree::guideDoor),
                                                           kGuideNotice, nullptr);
    return true;
}

ParticleButton* MysteriousTree::getDoor(int index) const {
    // Any index outside the list gives null, which matters for guideDoor, whose index comes from a
    // notification.
    return index >= 0 && static_cast<size_t>(index) < _doors.size() ? _doors[static_cast<size_t>(index)] : nullptr;
}

engine::Label* MysteriousTree::getDoorName(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _doorNames.size() ? _doorNames[static_cast<size_t>(index)] : nullptr;
}

engine::Label* MysteriousTree::getFreeLabel() const {
    // Null until createFree has added the label, which is how createFree knows whether to build
    // it.
    return _background != nullptr ? dynamic_cast<engine::Label*>(_background->getChildByTag(kFreeLabelTag)) : nullptr;
}

// ---- the free-draw label and its timer ----

void MysteriousTree::createFree() {
    const int remaining = freeTime() - now();
    const auto tick = ENGINE_SEL_SCHEDULE(MysteriousTree::updataTime);
    // The isScheduled test keeps the ticks, which come through here too, from scheduling the timer
    // again.
    if (remaining > 0 && !isScheduled(tick)) schedule(tick, 1.0f);
    engine::Label* label = getFreeLabel();
    if (label == nullptr && _background != nullptr) {
        LabelEx* made = shadowLabel("");
        made->setColor(kFreeColor);
        made->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        made->setPosition(kFreePlace);
        made->setScale(kFreeScale);
        _background->addChild(made, kNameZ, kFreeLabelTag);
        label = made;
    }
    const std::string free = lottery::text("TXT_BASE_FREE");
    if (remaining < 1) {
        unschedule(tick);
        if (label != nullptr) label->setString(free);
        return;
    }
    if (label != nullptr) label->setString(free + ": " + UiUtil::timeStringFromSecond(remaining, 1));
}

// The remaining time is worked out from the clock on every tick and not counted down, so a late or
// lost tick causes no drift.
void MysteriousTree::updataTime(float /*dt*/) { createFree(); }

// ---- the doors and the confirmation ----

void MysteriousTree::touchButton(ParticleButton* door) {
    if (door == nullptr) return;
    const int index = door->getTag();
    // Only door 0 can be free, once its time has passed. The choice is made here and travels with
    // the dialog; the button press does not decide it again.
    createChest(index, index == 0 && freeTime() < now());
}

void MysteriousTree::createChest(int index, bool free) {
    const lottery::TypeRow* row = lottery::typeRow(index);
    if (row == nullptr) return;
    // The answer does not say which door was drawn, so dataOver relies on this index.
    _chosenDoor = index;
    ButtonType button;
    button.buttonColor = kGreen;
    if (free) {
        button.kind = 0;
        button.caption = lottery::text("TXT_BASE_FREE");
    } else {
        button.kind = 1;
        button.iconName = UiUtil::getResourceIconName(row->paymode);
        button.caption = std::to_string(row->price);
        // The red price is only a hint; the button still works, and drawButton tests the balance
        // for itself.
        if (lottery::isShort(row->paymode, row->price)) button.captionColor = kShortCaption;
    }
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, lottery::text("TXT_TREASURE_HUNT"),
                                                lottery::text(row->intro), 1, &button, nullptr);
    if (dialog == nullptr) return;
    // Set on the BaseWindow part, so that this window hears of the dialog through windowCreateOver
    // and windowClose.
    static_cast<BaseWindow*>(dialog)->delegate = this;
    dialog->setIsOneByOneTouchLister(true);
    // The name records whether the draw is free; windowCreateOver reads it to decide if the
    // tutorial hand appears.
    dialog->setName(free ? "1" : "0");
    _chestDialog = dialog;
    if (const ZQUserGameFunction* lock = lockOf(*row)) {
        const ZQGameFunction* function = lock->getGameFunction();
        const int made = typeTwoDraws();
        // Puts the number of draws still missing into the text: with 10 needed and 7 made, "<$1>"
        // becomes 3. It is at least 1, since lockOf gives a record only while the count is below
        // kUnlockDraws.
        const std::string target = UiUtil::stringByReplacingOccurrencesOfString(
            lottery::text(function != nullptr ? function->getTarget() : ""), "<$1>", std::to_string(kUnlockDraws - made).c_str());
        if (engine::Node* box = dialog->getContent()) {
            const float width = box->getContentSize().width;
            // The last argument is the label's width, the box less an inset, so the text keeps
            // clear of the edges.
            engine::Label* label = UiUtil::createWithBMFont(target, ResourceManager::getInstance()->getBMFontFileName(),
                                                            kTargetSize, kTargetColor, engine::TextHAlignment::CENTER,
                                                            static_cast<int>(width - s(kTargetInset)));
            label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            label->setPosition(width / 2, s(kTargetY));
            box->addChild(label);
        }
        // A locked door gets no draw callback and its left button is hidden, so this dialog cannot
        // start a draw.
        if (BaseButton* left = dialog->getLeftButton()) left->setVisible(false);
    } else {
        // The dialog is a window of its own and may outlast the tree. The callback checks this
        // weak pointer before it touches `this`.
        const std::weak_ptr<bool> alive = _alive;
        dialog->leftBtnCallBack = [this, alive, index, free](const std::string&, BaseButton* pressed, TouchType) {
            if (alive.expired()) return;
            drawButton(pressed, index, free);
        };
    }
    dialog->addAtSceneCenter(true, true);
}

void MysteriousTree::drawButton(BaseButton* button, int index, bool free) {
    // The waiting colour doubles as the mark of a button already pressed, so a second press
    // neither pays nor sends again. The colour is not put back here; a new draw starts from a new
    // dialog.
    if (button == nullptr || button->getColor() == kWaiting) return;
    button->setColor(kWaiting);
    const lottery::TypeRow* row = lottery::typeRow(index);
    if (row == nullptr) return;
    if (free) {
        // A free draw takes nothing from the player and is logged with 0 gems.
        requestData(row->ltid, true);
        lottery::logDraw(index, 0);
        return;
    }
    // Tested at the press, as the balance can have changed since the dialog opened. When this is
    // false myAccount is known to be set, so the payment below can use it directly. A price of 50
    // with 50 held goes through and leaves 0.
    if (lottery::isShort(row->paymode, row->price)) {
        if (GotoShopLayer* prompt = GotoShopLayer::createGotoShopLayer(false)) {
            // When the prompt closes, windowClose takes the confirmation dialog away too.
            static_cast<BaseWindow*>(prompt)->delegate = this;
            prompt->addAtSceneCenter(true, true);
        }
        return;
    }
    // Spent before the answer, as every optimistic request of the game does.
    myAccount->removeResourceValue(row->paymode, row->price);
    requestData(row->ltid, false);
    lottery::logDraw(index, row->price);
}

void MysteriousTree::requestData(int ltid, bool free) {
    // The window holds one request at a time; letting the old one go first means a single answer
    // can arrive.
    MessageRequest::drop(_request);
    _request = lottery::sendDraw(this, ltid, free);
}

// ---- the answer ----

void MysteriousTree::finishMessage(MessageRequest* request) {
    GUEST::mUserLottery results;
    // takeAnswer clears _request when it is the one that finished, so the destructor does not drop
    // it again. The effects on the windows follow only when the answer was applied.
    if (lottery::takeAnswer(request, _request, results)) dataOver(results);
}

void MysteriousTree::dataOver(const GUEST::mUserLottery& results) {
    lottery::postBadges();
    // The pointer is cleared straight after the removal, since the dialog may be freed once it has
    // left its parent.
    if (_chestDialog != nullptr) _chestDialog->removeWindowFromParent();
    _chestDialog = nullptr;
    const lottery::TypeRow* row = lottery::typeRow(_chosenDoor);
    if (row == nullptr) return;
    // The hunt is sized by the rows that were kept, so results missing from the catalogue are not
    // counted.
    if (TreasureUI* hunt = TreasureUI::create(results.lotterylist_size(), lottery::text(row->name), _chosenDoor)) {
        hunt->setUserlottery(results);
        hunt->setIndx(row->ltid);
        hunt->setSettag(_chosenDoor);
        hunt->delegate = this;
        hunt->addAtSceneCenter(false, true);
    }
    ZQUserCount* c = counts();
    // With the clock at 5000 and a wait of 3600, the next free draw is due at 8600. The label
    // catches up when the hunt closes, because windowClose then calls createFree, which starts the
    // timer again.
    if (_chosenDoor == 0 && c != nullptr) c->setLotteryfreetime(now() + row->freetime);
}

// Tells windows apart by type, as the shop prompt, the confirmation and the hunt all report here.
void MysteriousTree::windowClose(BaseWindow* window) {
    if (dynamic_cast<GotoShopLayer*>(window) != nullptr) {
        // The confirmation behind the shop prompt goes as well, so the player has to touch a door
        // again, which builds a fresh dialog with the current balance.
        if (_chestDialog != nullptr && _chestDialog != window) _chestDialog->removeWindowFromParent();
        _chestDialog = nullptr;
    }
    // A finished hunt may have moved the free time, so the label and its timer are brought up to
    // date.
    if (dynamic_cast<TreasureUI*>(window) != nullptr) createFree();
    if (window == _chestDialog || dynamic_cast<CommonDialog*>(window) != nullptr) _chestDialog = nullptr;
}

// ---- the tutorial ----

void MysteriousTree::onEnter() {
    BaseWindow::onEnter();
    // Outside the tutorial stage, entering does nothing beyond the base class.
    if (myAccount == nullptr || myAccount->getNewuser() != kTutorialStage) return;
    if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(kTutorialStep);
    myAccount->setIsShowMapButton(true);
}

void MysteriousTree::windowCreateOver(BaseWindow* window) {
    if (myAccount == nullptr || myAccount->getNewuser() != kTutorialStage) return;
    auto* dialog = dynamic_cast<CommonDialog*>(window);
    // The name "1" marks the free confirmation, so a dialog that asks for a price gets no hand.
    if (dialog == nullptr || dialog->getName() != "1") return;
    pointAt(dialog->getLeftButton());
}

void MysteriousTree::guideDoor(engine::Ref* boxedIndex) {
    // The cast gives null for a missing or differently typed object, and the notice is then
    // ignored. An index without a door ends in pointAt, which accepts null.
    auto* index = dynamic_cast<engine::Integer*>(boxedIndex);
    if (index != nullptr) pointAt(getDoor(index->getValue()));
}

void MysteriousTree::pointAt(const engine::Node* target) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (target == nullptr || running == nullptr || target->getParent() == nullptr) return;
    // The bounding box is in the parent's coordinates, so the parent does the conversion. Its
    // middle is the target's centre whatever the anchor.
    const engine::Rect box = target->getBoundingBox();
    const engine::Vec2 centre = target->getParent()->convertToWorldSpace(
        engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    const engine::Size size = target->getContentSize();
    // The hand sits above the centre by half the target's unscaled height plus the rise: 50 + 60 =
    // 110 for a target 100 high when s() leaves units unchanged.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(running, centre + engine::Vec2(0, size.height / 2 + s(kHandRise)), 0,
                                                       false, size, centre);
}
