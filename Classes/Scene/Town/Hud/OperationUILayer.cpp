// OperationUILayer: layout, set-up and life, the player block, the six bars, the level-up animation and the town/world-map switch.
#include "Scene/Town/Hud/OperationUILayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "App/Bridges/HelpshiftBridge.h"
#include "App/Bridges/PetSoundManager.h"
#include "Features/Social/ChatDataInfo.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AchievementManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadSprite.h"
#include "UI/LabelProgressLayer.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

// Sizes of elements go through this helper and single lengths through s(), so the literals in this
// file are design units, not pixels.
engine::Size S(float w, float h) { return ScaleFactor::getIphoneIpadSize(w, h); }

const engine::Color3B kBlue{90, 170, 197};
const engine::Color3B kEnergyFill{244, 210, 150};
const engine::Color3B kLevelBase{0, 168, 230};
const engine::Color3B kLevelFill{24, 227, 255};

// The player block, in the block node's space.
constexpr float kHeadSide = 76.f;
// Inset of the head button from the left and top window edges; the rest of the player block is
// measured from it.
constexpr float kBlockInset = 12.f;
// The level badge and the name share one line, whose centre lies this far below the top of the
// window.
constexpr float kBlockLineDown = 35.f;
constexpr float kBadgeGap = 6.f;
constexpr float kBadgeWidth = 48.f;
constexpr float kVipW = 89.f;
constexpr float kVipH = 24.f;
// Measured down from the centre of the badge and name line to the centre of the VIP button.
constexpr float kVipDown = 30.f;
constexpr float kAvatarSide = 64.f;
constexpr float kNameSize = 18.f;
// An account whose getNewuser() is below this value counts as still in the tutorial: 99 does, 100
// does not.
constexpr int kTutorialEnd = 100;

// The energy timer.
constexpr float kTimerInset = 6.f;
// Measured from the centre of the energy bar. The bar is 34 high, so its lower edge is 17 down and
// the timer's centre hangs 6 below that edge.
constexpr float kTimerDown = 23.f;
constexpr float kTimerFontSize = 14.f;

// The z order of the level-up effect among the children of the running scene, not among those of
// this layer.
constexpr int kLevelUpZ = 13;

// Indexes into _bars, in the order that getBar documents to callers. kBarCount bounds the index
// check there and has to agree with the array's length of 6, so a new bar needs a change in both
// places.
enum Bar { kFood, kCoins, kHearts, kEnergy, kGems, kWork, kBarCount };

// Text such as "3/5" for the energy and work-queue bars. Two ints of at most 11 characters each,
// the slash and the terminator take 24 bytes, so the buffer cannot cut the text short.
std::string ratio(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", a, b);
    return text;
}

// Gives null both for a null node and for a node that is not a label, so the result of a child
// lookup can be passed in without a check of its own.
engine::Label* labelIn(engine::Node* node) { return dynamic_cast<engine::Label*>(node); }

}  // namespace

// --- layout -------------------------------------------------------------------------------

HudLayout HudLayout::compute(const engine::Size& window) {
    // Boxes are chained: most are placed from a neighbour already computed, so the order of the
    // assignments matters. The examples below take a 960 x 640 window and a scale of 1, where m is
    // 8. The origin is the bottom left corner and y grows upwards.
    const float W = window.width;
    const float H = window.height;
    const float m = s(8);
    const engine::Size A = S(68, 64), B = S(110, 110), C = S(110, 64), D = S(150, 34), E = S(174, 34),
                       F = S(106, 34), G(s(64), s(64));
    HudLayout l;
    // The first slot has its lower edge 164 below the top of the window: its centre is (8 + 34,
    // 640 - 164 + 32) = (42, 508). The others follow downwards in steps of 64 + 8, at y 436, 364
    // and 292.
    l.leftSlot[0] = {{m + A.width / 2, H - s(164) + A.height / 2}, A};
    for (int i = 1; i < 4; ++i) {
        l.leftSlot[i] = {{l.leftSlot[0].centre.x, l.leftSlot[i - 1].centre.y - A.height - m}, A};
    }
    // The bottom left corner grows out of the pocket at (63, 63): my pets sits above it at y 63 +
    // 55 + 8 + 32 = 158, and the academy to its right at x 63 + 55 + 8 + 34 = 160, aligned to the
    // bottom margin rather than to the pocket's centre.
    l.pocket = {{m + B.width / 2, m + B.height / 2}, B};
    l.myPets = {{l.pocket.centre.x, l.pocket.centre.y + B.height / 2 + m + C.height / 2}, C};
    l.academy = {{l.pocket.centre.x + B.width / 2 + m + A.width / 2, m + A.height / 2}, A};
    // The bottom right corner mirrors the left one: map at (897, 63), setting to its left at (800,
    // 40), arena above it at (897, 158).
    l.map = {{W - m - B.width / 2, m + B.height / 2}, B};
    l.setting = {{l.map.centre.x - B.width / 2 - m - A.width / 2, m + A.height / 2}, A};
    l.arena = {{W - m - C.width / 2, l.map.centre.y + B.height / 2 + m + C.height / 2}, C};
    // The top row is built from right to left, all on the centre line of the hearts bar (y 615):
    // hearts at x 877, coins at 707, food at 525.
    l.hearts = {{W - m - D.width / 2, H - m - D.height / 2}, D};
    l.coins = {{l.hearts.centre.x - D.width / 2 - m - E.width / 2, l.hearts.centre.y}, E};
    l.food = {{l.coins.centre.x - E.width - m, l.hearts.centre.y}, E};
    // The chat box is 56 wide but is spaced as if it were 48, so it ends 4 from the food bar
    // instead of the full margin of 8: centre 406, right edge 434, food's left edge 438.
    l.chat = {{l.food.centre.x - E.width / 2 - m - s(48) / 2, l.hearts.centre.y}, engine::Size(s(56), s(56))};
    // The right column goes down from the hearts: energy at y 566, gems at 509, work queue at 460.
    // The gap under energy is 23 instead of 15, and the energy timer hangs in that gap.
    l.energy = {{l.hearts.centre.x, l.hearts.centre.y - D.height - s(15)}, D};
    l.gems = {{l.hearts.centre.x, l.energy.centre.y - D.height - s(23)}, D};
    l.workQueue = {{W - m - F.width / 2, l.gems.centre.y - D.height - s(15)}, F};
    // From the work queue down the column is aligned by its right edges, not its centres, because
    // the boxes differ in width. repeatButtonPoint later moves the bulletin onto the shield
    // rectangle.
    l.shield = {{W - m - G.width / 2, l.workQueue.centre.y - F.height / 2 - m - G.height / 2}, G};
    l.bulletin = {{l.shield.centre.x, l.shield.centre.y - G.height - m}, G};
    return l;
}

// --- set-up and life ----------------------------------------------------------------------

OperationUILayer* OperationUILayer::createOperationUILayer() {
    // The layer is not yet in the autorelease pool when init fails, so it is deleted directly. The
    // destructor therefore also runs on a layer with no children built, and has to cope with null
    // fields.
    auto* layer = new OperationUILayer();
    HelpShiftManager::getInstance()->setUserInfo();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool OperationUILayer::init() {
    // This is the one failure that init reports. A missing account does not fail it: the player
    // block and the bars then return early and stay unbuilt until their builders are called again
    // with an account.
    if (!engine::Layer::init()) return false;
    if (myAccount != nullptr) TimeManager::getInstance()->startSchedule();
    // Has to run before the builders, because they hand their buttons to the badge manager, as the
    // player block does with the head button; clearing afterwards would drop those entries.
    AirBubblesManager::getInstance()->clearData();
    ChatDataInfo::getInstate();
    // The builders below read _layout and _plusSize, so both are set before the first of them
    // runs.
    _layout = HudLayout::compute(engine::Director::getInstance()->getWinSize());
    _plusSize = S(44, 40);
    registerObservers();

    createUpdataNameLevelWithAccount(nullptr);
    createRankButton();
    createFriendButton();
    createPocketButton();
    createMyPetsButton();
    createSettingButton();
    createMapButton();
    createAllPetsButton();
    createTaskButton();
    createAcadmyButton();
    createArenaButton();
    createFoodsLayer();
    createGcoinsLayer();
    createHeartLayer();
    createEnergyLayer();
    createGemsLayer();
    createWorkerLayer();
    createBulletinButton();
    createChatButton();
    createFreeGemsButton();
    // Needs the energy bar to exist: its timer is created hidden, and this call shows it if the
    // energy is below its maximum.
    updataFoodsTimeLabel(nullptr);
    createAutoFarmButton();
    repeatButtonPoint();
    createActivityButton();
    examinePetUp(nullptr);
    PetSoundManager::getInstance()->playBGMusic("home_music", true);
    createNewEmailButton();
    return true;
}

void OperationUILayer::forgetBadgeButtons() {
    // peekInstance may give null, in which case there is no registry and nothing to forget. This
    // matters because the function also runs from the destructor.
    AirBubblesManager* badges = AirBubblesManager::peekInstance();
    if (badges == nullptr) return;
    for (const engine::Node* button : std::initializer_list<const engine::Node*>{
             _headButton, _friendButton, _taskButton, _pocketButton, _myPetsButton, _acadmyButton, _arenaButton}) {
        if (button != nullptr) badges->forgetButton(button);
    }
}

void OperationUILayer::onExit() {
    // The badge registry does not own its buttons: none of this display's may stay listed.
    forgetBadgeButtons();
    // Clearing the flag tells the destructor that the observers are already gone. The destructor
    // repeats the step for a layer that is destroyed without having left a scene.
    if (_observing) {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
        _observing = false;
    }
    unscheduleAllCallbacks();
    engine::Layer::onExit();
}

OperationUILayer::~OperationUILayer() {
    forgetBadgeButtons();
    if (_observing) {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    unscheduleAllCallbacks();
    HeadSpriteCache::getInstance()->noticeCenterRemove(this);
    _activityButtons.clear();
    _leftColumn.clear();
}

// Null has two meanings here: an index outside 0 to 5, or a bar that has not been built. Callers
// need to check the result in either case.
LabelProgressLayer* OperationUILayer::getBar(int index) const {
    return index >= 0 && index < kBarCount ? _bars[index] : nullptr;
}

HudBarValues OperationUILayer::getBarValues() const {
    // Reads back the count last given to the bar, not the account, so the two can differ until the
    // bar is refreshed.
    auto shown = [this](int i) { return _bars[i] != nullptr ? _bars[i]->getCurrentCount() : -1; };
    HudBarValues v;
    v.food = shown(kFood);
    v.gcoin = shown(kCoins);
    v.heart = shown(kHearts);
    v.energy = shown(kEnergy);
    v.gems = shown(kGems);
    v.workQueue = shown(kWork);
    return v;
}

int OperationUILayer::freeWorkQueues() const {
    if (myAccount == nullptr) return 0;
    // In 64 bits: two server numbers far apart must not wrap around.
    const long long free = static_cast<long long>(myAccount->getWorkqueue()) - myAccount->getCurrentWork();
    // The clamp keeps the cast in range: 2000000000 queues minus -2000000000 busy is 4000000000,
    // which becomes INT_MAX. Ordinary negative results pass through, so 2 queues with 3 busy give
    // -1.
    return static_cast<int>(std::clamp<long long>(free, INT_MIN, INT_MAX));
}

// --- the player block -----------------------------------------------------------------------

void OperationUILayer::createUpdataNameLevelWithAccount(engine::Ref* /*ignored*/) {
    if (myAccount == nullptr) return;
    _playerLevel = myAccount->getLevel();
    // An existing _nameLevelAccount marks the block as built. The method then only rewrites the
    // level number, the name and the VIP badge, and leaves the positions, the avatar and the new
    // mark alone. This is what lets it serve as both builder and refresh.
    if (_nameLevelAccount != nullptr) {
        if (_levelLabel != nullptr) {
            if (engine::Label* number = labelIn(_levelLabel->getChildByName("LevelLB"))) {
                number->setString(std::to_string(_playerLevel));
            }
        }
        if (_nameLabel != nullptr) _nameLabel->setString(myAccount->getUsername());
        if (_vipButton != nullptr) UiUtil::UpdateVipNode(_vipButton, myAccount->getVip());
        return;
    }
    const float H = engine::Director::getInstance()->getWinSize().height;
    _nameLevelAccount = engine::Node::create();
    addChild(_nameLevelAccount);
    // Taken once, while the block is built; the refresh path above does not look at the tutorial
    // state again.
    const bool tutorial = myAccount->getNewuser() < kTutorialEnd;

    const engine::Size head = S(kHeadSide, kHeadSide);
    _headButton = ButtonNormal::createWithFrameName("itembutton_small.png", head, kBlue, "", false);
    if (_headButton != nullptr) {
        _headButton->setPosition(s(kBlockInset) + head.width / 2, H - s(kBlockInset) - head.height / 2);
        _headButton->addTouchEndedListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) touchHeadButton();
        });
        if (tutorial) _headButton->setIsDismissArrow(false);
        if (auto* mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png")) {
            mark->setPosition(head.width - s(2), head.height - s(2));
            ScaleFactor::setScaleNumber(mark, s(16));
            mark->setTag(kNewMarkTag);
            mark->setVisible(myAccount->getPAchievementManager() != nullptr &&
                             myAccount->getPAchievementManager()->isReceive());
            // The mark is added before the panel and the avatar, so it needs a z order above
            // theirs to stay visible over them.
            _headButton->addChild(mark, 5);
        }
        if (engine::Node* panel =
                UiUtil::createShadowBg(kBlue, head, 0, s(6), s(6), s(6), s(6), s(4), true)) {
            _headButton->addChild(panel);
        }
        if (HeadSprite* avatar = HeadSprite::createUid(std::to_string(myAccount->getUid()), s(kAvatarSide))) {
            avatar->setPosition(head.width / 2, head.height / 2);
            avatar->setTag(kAvatarTag);
            _headButton->addChild(avatar);
        }
        _nameLevelAccount->addChild(_headButton);
        AirBubblesManager::getInstance()->showScript(AirShowHead, _headButton);
    }
    // Recomputed from the constants rather than read from _headButton, so the badge, name and VIP
    // button keep their places even if the head button could not be created. At a scale of 1,
    // headX is 12 + 38 = 50 and badgeX is 50 + 38 + 6 + 24 = 118.
    const float headX = s(kBlockInset) + head.width / 2;
    const float badgeX = headX + head.width / 2 + s(kBadgeGap) + s(kBadgeWidth) / 2;
    const float lineY = H - s(kBlockLineDown);
    _levelLabel = UiUtil::createLevelNode(myAccount->getExp(), true, kLevelBase, kLevelFill);
    if (_levelLabel != nullptr) {
        // Makes the position refer to the node's centre, which badgeX and lineY are computed for.
        _levelLabel->ignoreAnchorPointForPosition(false);
        _levelLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _levelLabel->setPosition(badgeX, lineY);
        _nameLevelAccount->addChild(_levelLabel);
    }
    // Continues the example: 118 + 24 + 6 = 148, the left edge shared by the name and the VIP
    // button.
    const float nameX = badgeX + s(kBadgeWidth) / 2 + s(kBadgeGap);
    _nameLabel = UiUtil::createWithTTF(myAccount->getUsername(), static_cast<float>(UiUtil::getSystemSize(kNameSize)),
                                       engine::Color3B::WHITE);
    if (_nameLabel != nullptr) {
        // Anchored at the middle of its left edge, so a name of any length starts at nameX and
        // grows to the right, clear of the level badge.
        _nameLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _nameLabel->setPosition(nameX, lineY);
        _nameLevelAccount->addChild(_nameLabel);
    }
    const engine::Size vip = S(kVipW, kVipH);
    _vipButton = ButtonNormal::createWithFrameName("", vip, kBlue, "", false);
    if (_vipButton != nullptr) {
        // The button is placed by its centre, so half its width is added to line its left edge up
        // with the name: 148 + 44.5 = 192.5.
        _vipButton->setPosition(nameX + vip.width / 2, lineY - s(kVipDown));
        _vipButton->addTouchEndedListener([this](engine::Ref*, TouchType t) {
            if (t == TouchReleased) touchVipButton();
        });
        if (tutorial) _vipButton->setIsDismissArrow(false);
        if (engine::Node* badge = UiUtil::createVipNode(myAccount->getVip())) {
            badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            badge->setPosition(vip.width / 2, vip.height / 2);
            _vipButton->addChild(badge);
        }
        _nameLevelAccount->addChild(_vipButton);
    }
}

// --- the bars ---------------------------------------------------------------------------------

LabelProgressLayer* OperationUILayer::makeBar(const std::string& text, const std::string& icon,
                                              const HudLayout::Box& box) {
    // Callers store the result in their _bars slot. A null leaves the slot empty, so a later call
    // of the same builder tries again instead of returning early. The layer owns the bar as its
    // child.
    LabelProgressLayer* bar = LabelProgressLayer::createLabelWithTitle(text, icon, kBlue, box.size);
    if (bar == nullptr) return nullptr;
    bar->setPosition(box.centre);
    addChild(bar);
    return bar;
}

// The bar must not be null; callers check it first. The handler is the one the bar itself uses, so
// a touch on the "+" and a touch on the bar do the same thing.
void OperationUILayer::addPlusButton(LabelProgressLayer* bar, void (OperationUILayer::*handler)()) {
    ButtonNormal* plus =
        ButtonNormal::createWithFrameName("button_style_revtrape_small.png", _plusSize, kBlue, "icon_add.png", false);
    if (plus == nullptr) return;
    // setTouchAllButton and setAllProgressLayer find the button by this tag, since no field keeps
    // it.
    plus->setTag(kPlusTag);
    // In the bar's space x 0 is its centre. For a bar 150 wide and a button 44 wide this gives -22
    // - 75 = -97, so the button's right edge meets the bar's left edge.
    plus->setPosition(-_plusSize.width / 2 - bar->getContentSize().width / 2, 0);
    plus->addTouchEndedListener([this, handler](engine::Ref*, TouchType t) {
        if (t == TouchReleased) (this->*handler)();
    });
    bar->addChild(plus);
}

void OperationUILayer::createFoodsLayer() {
    if (_bars[kFood] != nullptr || myAccount == nullptr) return;
    _bars[kFood] = makeBar(UiUtil::getNumberSpace(myAccount->getFood()), UiUtil::getResourceIconForId(1003), _layout.food);
    if (_bars[kFood] == nullptr) return;
    // Food, coins and hearts are plain amounts without an upper limit to show, so they pass 0
    // here. Energy passes its real maximum.
    _bars[kFood]->setMaxCount(0);
    // The count and the body text are set separately and have to be kept in step: getBarValues
    // reports the count, while the player sees the text.
    _bars[kFood]->setCurrentCount(myAccount->getFood());
    _bars[kFood]->setBodyText(UiUtil::getNumberSpace(myAccount->getFood()));
    _bars[kFood]->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchFoodBar();
    });
}

void OperationUILayer::createGcoinsLayer() {
    if (_bars[kCoins] != nullptr || myAccount == nullptr) return;
    _bars[kCoins] =
        makeBar(UiUtil::getNumberSpace(myAccount->getGcoin()), UiUtil::getResourceIconForId(1002), _layout.coins);
    if (_bars[kCoins] == nullptr) return;
    _bars[kCoins]->setMaxCount(0);
    _bars[kCoins]->setCurrentCount(myAccount->getGcoin());
    _bars[kCoins]->setBodyText(UiUtil::getNumberSpace(myAccount->getGcoin()));
    _bars[kCoins]->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchCoinsBar();
    });
}

void OperationUILayer::createHeartLayer() {
    if (_bars[kHearts] != nullptr || myAccount == nullptr) return;
    _bars[kHearts] =
        makeBar(UiUtil::getNumberSpace(myAccount->getHeart()), UiUtil::getResourceIconForId(1004), _layout.hearts);
    if (_bars[kHearts] == nullptr) return;
    _bars[kHearts]->setMaxCount(0);
    _bars[kHearts]->setCurrentCount(myAccount->getHeart());
    _bars[kHearts]->setBodyText(UiUtil::getNumberSpace(myAccount->getHeart()));
    _bars[kHearts]->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchHeartBar();
    });
}

void OperationUILayer::createEnergyLayer() {
    if (_bars[kEnergy] != nullptr || myAccount == nullptr) return;
    // The account calls energy "chicken"; both numbers here belong to the energy bar, not to food.
    const int energy = myAccount->getChicken();
    const int maximum = myAccount->getMaxChicken();
    LabelProgressLayer* bar = makeBar(ratio(energy, maximum), UiUtil::getResourceIconForId(1005), _layout.energy);
    _bars[kEnergy] = bar;
    if (bar == nullptr) return;
    bar->setPrgressColor(kEnergyFill);
    bar->setMaxCount(maximum);
    bar->setCurrentCount(energy);
    bar->resetProgress();
    bar->setBodyText(ratio(energy, maximum));
    bar->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchEnergyBar();
    });
    addPlusButton(bar, &OperationUILayer::touchEnergyBar);

    const float barWidth = bar->getContentSize().width;
    _energyTimerBack = engine::Sprite::createWithSpriteFrameName("energy_timer_back.png");
    // Stays 0 if the background sprite is missing. The timer label is still created then, only
    // further to the left.
    float backHalf = 0.f;
    if (_energyTimerBack != nullptr) {
        _energyTimerBack->setScale(ScaleFactor::getInstance()->scale);
        // The content size does not include the node's own scale, so it is multiplied in to get
        // the width on screen.
        backHalf = _energyTimerBack->getContentSize().width * _energyTimerBack->getScale() / 2;
    }
    // Puts the background's left edge 6 inside the bar's left edge. With a bar 150 wide and a
    // background 60 wide on screen, x is -75 + 30 + 6 = -39. Label and background share this
    // centre.
    const engine::Vec2 at(-barWidth / 2 + backHalf + s(kTimerInset), -s(kTimerDown));
    if (_energyTimerBack != nullptr) {
        _energyTimerBack->setPosition(at);
        _energyTimerBack->setVisible(false);
        bar->addChild(_energyTimerBack);
    }
    _energyTimerLabel = UiUtil::createWithBMFont(UiUtil::timeStringFromSecond(myAccount->getFoodTime(), 2),
                                                 ResourceManager::getInstance()->getBMFontFileName(), kTimerFontSize,
                                                 engine::Color3B::WHITE);
    if (_energyTimerLabel != nullptr) {
        _energyTimerLabel->setPosition(at);
        // Label and background both start hidden; updataFoodsTimeLabel decides when they show.
        _energyTimerLabel->setVisible(false);
        bar->addChild(_energyTimerLabel);
    }
}

void OperationUILayer::createGemsLayer() {
    if (_bars[kGems] != nullptr || myAccount == nullptr) return;
    _bars[kGems] = makeBar(UiUtil::getNumberSpace(myAccount->getGems()), UiUtil::getResourceIconForId(1001), _layout.gems);
    if (_bars[kGems] == nullptr) return;
    _bars[kGems]->setCurrentCount(myAccount->getGems());
    _bars[kGems]->setBodyText(UiUtil::getNumberSpace(myAccount->getGems()));
    _bars[kGems]->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchGemsBar();
    });
    addPlusButton(_bars[kGems], &OperationUILayer::touchGemsBar);
}

void OperationUILayer::createWorkerLayer() {
    if (_bars[kWork] != nullptr || myAccount == nullptr) return;
    // The bar counts idle queues, not busy ones: with 2 queues and 1 at work it reads "1/2" and
    // its count is 1.
    const int free = freeWorkQueues();
    _bars[kWork] = makeBar(ratio(free, myAccount->getWorkqueue()), "icon_work_queue.png", _layout.workQueue);
    if (_bars[kWork] == nullptr) return;
    _bars[kWork]->setCurrentCount(free);
    _bars[kWork]->setBodyText(ratio(free, myAccount->getWorkqueue()));
    _bars[kWork]->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchWorkerBar();
    });
    addPlusButton(_bars[kWork], &OperationUILayer::touchWorkerBar);
}

// Despite its name this drives the timer under the energy bar. The timer shows while energy is
// below its maximum: at 49 of 50 it is visible, at 50 of 50 or above it is hidden.
void OperationUILayer::updataFoodsTimeLabel(engine::Ref* /*ignored*/) {
    if (myAccount == nullptr) return;
    const bool regenerating = myAccount->getChicken() < myAccount->getMaxChicken();
    if (_energyTimerLabel != nullptr) {
        _energyTimerLabel->setString(UiUtil::timeStringFromSecond(myAccount->getFoodTime(), 2));
        _energyTimerLabel->setVisible(regenerating);
    }
    if (_energyTimerBack != nullptr) _energyTimerBack->setVisible(regenerating);
}

// --- display-wide switches --------------------------------------------------------------------

void OperationUILayer::setHideButtonAll() {
    // The head and VIP buttons are not listed because they are children of _nameLevelAccount and
    // vanish with it. The level and name labels are its children too but are also hidden
    // themselves, so showing the parent again does not bring them back.
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{_nameLevelAccount, _levelLabel, _nameLabel, _rankButton, _friendButton,
                                              _allPetsButton, _taskButton, _pocketButton, _myPetsButton,
                                              _settingButton, _mapButton, _arenaButton, _bulletinButton, _chatButton,
                                              _acadmyButton, _newEmail}) {
        if (node != nullptr) node->setVisible(false);
    }
    for (LabelProgressLayer* bar : _bars) {
        if (bar != nullptr) bar->setVisible(false);
    }
}

// Changes whether controls respond, not whether they are seen.
void OperationUILayer::setTouchAllButton(bool on) {
    for (BaseButton* button : std::initializer_list<BaseButton*>{
             _headButton, _vipButton, _taskButton, _rankButton, _friendButton, _pocketButton, _myPetsButton,
             _settingButton, _mapButton, _allPetsButton, _arenaButton, _bulletinButton, _chatButton, _acadmyButton}) {
        if (button != nullptr) button->setEnabled(on);
    }
    for (LabelProgressLayer* bar : _bars) {
        if (bar == nullptr) continue;
        bar->setTouchEnabled(on);
        // The "+" has its own touch listener, so it is switched separately from the bar that holds
        // it.
        if (auto* plus = dynamic_cast<BaseButton*>(bar->getChildByTag(kPlusTag))) plus->setEnabled(on);
    }
}

void OperationUILayer::setAllProgressLayer(bool on) {
    for (LabelProgressLayer* bar : _bars) {
        if (bar == nullptr) continue;
        // Bars are shown whatever the argument is: passing false gives visible bars that do not
        // respond. This also undoes the part of setHideButtonAll that concerns the bars.
        bar->setVisible(true);
        bar->setTouchEnabled(on);
        if (auto* plus = dynamic_cast<BaseButton*>(bar->getChildByTag(kPlusTag))) plus->setEnabled(on);
    }
}

// --- level-up -----------------------------------------------------------------------------------

void OperationUILayer::upLevelAnimation() {
    PetSoundManager::getInstance()->playEffect("level_up");
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* effect = SceneFileFactory::createNode("user_level_up_effect.ccbi");
    if (scene == nullptr || effect == nullptr) return;
    effect->ignoreAnchorPointForPosition(false);
    effect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    effect->setScale(s(1));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    effect->setPosition(win.width / 2, win.height / 2);
    // The effect becomes a child of the scene, not of this layer, so the scene owns it and hiding
    // this layer does not hide it. The fields only refer to it.
    scene->addChild(effect, kLevelUpZ);
    _levelUpEffect = effect;
    const std::string level = std::to_string(myAccount != nullptr ? myAccount->getLevel() : 0);
    // The number sits two levels down, and the holder and the label inside it carry the same tag,
    // hence the two lookups.
    engine::Node* holder = effect->getChildByTag(kLevelUpTag);
    _levelUpLabel = holder != nullptr ? holder->getChildByTag(kLevelUpTag) : nullptr;
    if (engine::Label* label = labelIn(_levelUpLabel)) label->setString(level);
    auto* manager = dynamic_cast<engine::AnimationManager*>(effect->getUserObject());
    if (manager == nullptr) return;
    // The scene file fires this event at the frame where the number changes. The level is read
    // from the account at that moment, not captured when the animation began.
    manager->setFrameEventCallback([this](engine::Node*, const std::string& event) {
        if (event != "changeNumber" || myAccount == nullptr) return;
        if (engine::Label* label = labelIn(_levelUpLabel)) label->setString(std::to_string(myAccount->getLevel()));
    });
    manager->setAnimationCompletedCallback([this](engine::Node* root, const std::string&) {
        if (root != nullptr) root->removeAllChildrenWithCleanup(true);
        // A second level-up may have replaced the fields before the first animation ends. The
        // comparison keeps the end of the older effect from clearing the references to the newer
        // one.
        if (root == _levelUpEffect) {
            _levelUpEffect = nullptr;
            _levelUpLabel = nullptr;
        }
    });
    // A scene file may start a sequence by itself when loaded. The first one is started here only
    // if none is running, after both callbacks are in place, so its events are not missed.
    if (manager->getRunningSequenceName().empty()) {
        const std::vector<std::string> names = manager->getSequenceNames();
        if (!names.empty()) manager->runAnimationsForSequenceNamed(names.front());
    }
}

// --- town and world map -------------------------------------------------------------------------

void OperationUILayer::onSwitchLayer(engine::Ref* /*ignored*/) {
    auto setShown = [](engine::Node* node, bool shown) {
        if (node != nullptr) node->setVisible(shown);
    };
    // Each call flips between the two views and the argument has no say, so the notification must
    // arrive exactly once per switch. Going out hides nine feature buttons; the map button stays,
    // as it is the way back.
    if (!_inWorldMap) {
        for (engine::Node* n : std::initializer_list<engine::Node*>{_taskButton, _rankButton, _friendButton,
                                                                      _pocketButton, _myPetsButton, _acadmyButton,
                                                                      _settingButton, _allPetsButton, _arenaButton}) {
            setShown(n, false);
        }
        if (_mapCaption != nullptr) {
            // Caption and icon of the map button name the place it leads to, not the current one:
            // home while on the world map, sailing while in town.
            _mapCaption->setString(ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_HOME"));
        }
        _inWorldMap = true;
        if (myAccount != nullptr) myAccount->setIsInBigMap(true);
        if (_mapButton != nullptr) _mapButton->setIconName("icon_returnhome.png");
        return;
    }
    // These buttons return unconditionally. The five below are gated by a game function, so each
    // is asked again, and one that is not available to the player stays hidden after the return.
    for (engine::Node* n :
         std::initializer_list<engine::Node*>{_taskButton, _pocketButton, _myPetsButton, _settingButton, _bulletinButton}) {
        setShown(n, true);
    }
    _inWorldMap = false;
    if (myAccount != nullptr) myAccount->setIsInBigMap(false);
    const auto shownFunction = [](const std::string& key) {
        return GameFunctionManager::isFunctionVisible(GameFunctionManager::gameFunction(key));
    };
    setShown(_rankButton, shownFunction("FUNCTION_RANKING"));
    setShown(_friendButton, shownFunction("FUNCTION_SNS"));
    setShown(_acadmyButton, shownFunction("FUNCTION_ACADEMY"));
    setShown(_allPetsButton, shownFunction("FUNCTION_PETS_DETAILS"));
    setShown(_arenaButton, shownFunction("FUNCTION_ARENA"));
    if (_mapCaption != nullptr) {
        _mapCaption->setString(ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_SAILING"));
    }
    if (_mapButton != nullptr) _mapButton->setIconName("icon_world.png");
}
