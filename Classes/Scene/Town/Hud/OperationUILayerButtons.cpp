// OperationUILayer: the feature buttons: their looks and places, the game-function gate, the left column and what each release opens.
#include "Scene/Town/Hud/OperationUILayer.h"

#include "App/Bridges/PluginFlurryManager.h"
#include "Features/Arena/ArenaLayer.h"
#include "Features/Arena/TableWindow.h"
#include "Features/Building/AcadmyMainUI.h"
#include "Features/PetCare/AttackUpMark.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/PetCare/SceneFileButton.h"
#include "Features/Profile/PetInfoManegers.h"
#include "Features/Profile/PetPocket.h"
#include "Features/Profile/TuJianWindow.h"
#include "Features/Shop/FreeGems.h"
#include "Features/Shop/PetAnnounce.h"
#include "Features/Shop/VipUi.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/WorldMap/PetTaskWindow.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/ShowEitdBox.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/ShowEitdBox.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Builds the feature buttons of the town HUD, decides which are shown or locked, and opens the
// matching window on release. The create methods make a button once and may be called again; for
// gated features a repeat call applies the current game-function record afresh. applyGate covers
// most gated buttons, while the map and arena handlers check the lock themselves at the tap. The
// left column is packed again whenever one of its buttons is made or gated. Most handlers tell the
// delegate first and then pass their window to openWindow, and some attach a close callback that
// continues the tutorial scripts.
const engine::Color3B kBlue{90, 170, 197};
const engine::Color3B kLockedToast{242, 146, 40};
constexpr const char* kEdgeFrame = "button_style_revtrape_small.png";
constexpr const char* kTileFrame = "itembutton_small.png";
// The icon sides and offsets below are in design units and pass through s() where they are used;
// kCaptionSize is handed to the label as it stands.
constexpr float kTileIconSide = 64.f;
constexpr float kTileIconY = 69.f;
constexpr float kCaptionY = 22.f;
constexpr float kCaptionSize = 20.f;
constexpr float kCentreIconSide = 48.f;
constexpr float kTaskIconW = 68.f;
constexpr float kTaskIconH = 80.f;
constexpr float kTaskDrop = 10.f;
constexpr float kAutoFarmDrop = 200.f;  // not scaled
constexpr int kArenaType = 2026;
constexpr int kArenaItem = 3106;
constexpr int kArenaResearch = 8108;

// The message is the target text of the feature's own row, so each locked feature explains itself.
// Without a record or a row nothing is shown.
void lockedToast(const std::string& key) {
    ZQUserGameFunction* function = GameFunctionManager::gameFunction(key);
    ZQGameFunction* row = function != nullptr ? function->getGameFunction() : nullptr;
    if (row == nullptr) return;
    toast(text(row->getTarget()), kLockedToast);
}

// Prefers the id in the static row and falls back to the one in the user record. The function
// pointer must not be null.
int gfidOf(const ZQUserGameFunction* function) {
    const ZQGameFunction* row = function->getGameFunction();
    return row != nullptr ? row->getGfid() : function->getGfid();
}

bool hasBuilding(int btid) {
    return myAccount != nullptr && myAccount->getPBuildManager() != nullptr &&
           myAccount->getPBuildManager()->getAllUserBuildForBtid(btid) != nullptr;
}

bool inTutorialState() { return myAccount != nullptr && myAccount->getState() == OperationUILayer::kTutorialState; }

void onRelease(BaseButton* button, std::function<void()> fn) {
    // The listener is told the touch type, and only TouchReleased runs the action, so other
    // endings of a touch open nothing. The action is moved into the listener, which then owns it.
    button->addTouchEndedListener([fn = std::move(fn)](engine::Ref*, TouchType t) {
        if (t == TouchReleased) fn();
    });
}

}  // namespace

// --- the gate -----------------------------------------------------------------------------------

void OperationUILayer::addNewMark(engine::Node* button) {
    // The tag test makes repeat calls harmless: a button that is gated several times still carries
    // one mark.
    if (button == nullptr || button->getChildByTag(kNewMarkTag) != nullptr) return;
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
    if (mark == nullptr) return;
    const engine::Size size = button->getContentSize();
    // Centres the mark 2 scaled units in from the top right corner: on a 100 x 80 button at scale
    // 1 that is (98, 78).
    mark->setPosition(size.width - s(2), size.height - s(2));
    ScaleFactor::setScaleNumber(mark, s(16));
    mark->setTag(kNewMarkTag);
    button->addChild(mark, 5);
}

void OperationUILayer::applyGate(ButtonNormal* button, const std::string& key, bool acknowledgeFirst,
                                 void (OperationUILayer::*open)()) {
    // Three outcomes follow: hidden without a listener, shown but answering with the locked toast,
    // or shown and opening the window. Each call sets the visibility again, so a button hidden
    // earlier can come back.
    ZQUserGameFunction* function = GameFunctionManager::gameFunction(key);
    const bool visible = GameFunctionManager::isFunctionVisible(function);
    button->setVisible(visible);
    if (!visible) {
        button->addTouchEndedListener(nullptr);
        return;
    }
    // From here on the record is used without a null test, which relies on isFunctionVisible being
    // false for a null record.
    if (function->getNew() == 1) addNewMark(button);
    // Any state other than 0 counts as locked. The button stays visible so that the tap can say
    // why.
    if (function->getState() != 0) {
        onRelease(button, [key] { lockedToast(key); });
        return;
    }
    onRelease(button, [this, button, key, acknowledgeFirst, open] {
        // Looked up again: the login list may have replaced the record since the button was built.
        ZQUserGameFunction* now = GameFunctionManager::gameFunction(key);
        // The new flag and the id are read before the window opens, so the script runs for the
        // state at the moment of the tap whichever side of open() it is on.
        const bool acknowledge = now != nullptr && now->getNew() == 1;
        const int gfid = now != nullptr ? gfidOf(now) : 0;
        // acknowledgeFirst chooses whether the bubble script runs before or after the window
        // opens. The ranking button passes true, the other gated buttons false.
        if (acknowledge && acknowledgeFirst) AirBubblesManager::getInstance()->runScript(AirGameFunction, gfid, button);
        (this->*open)();
        if (acknowledge && !acknowledgeFirst) AirBubblesManager::getInstance()->runScript(AirGameFunction, gfid, button);
    });
}

ButtonNormal* OperationUILayer::makeEdgeButton(const std::string& frame, const std::string& icon,
                                               const HudLayout::Box& box, bool tint) {
    ButtonNormal* button = ButtonNormal::createWithFrameName(frame, box.size, kBlue, icon, tint);
    // On failure the caller's member stays null, so the next create call tries again.
    if (button == nullptr) return nullptr;
    button->setPosition(box.centre);
    addChild(button);
    return button;
}

void OperationUILayer::addCaption(ButtonNormal* button, const std::string& key, const engine::Vec2& at) {
    engine::Label* caption = UiUtil::createWithBMFont(text(key), ResourceManager::getInstance()->getBMFontFileName(),
                                                      kCaptionSize, engine::Color3B::WHITE);
    if (caption == nullptr) return;
    caption->setPosition(at);
    button->addChild(caption, 2);
    // Works only because createMapButton stores _mapButton before it asks for the caption. The
    // position is in the button's own coordinates, not the layer's.
    if (button == _mapButton) _mapCaption = caption;
}

void OperationUILayer::openWindow(BaseWindow* window, bool slide, bool dim) {
    // Accepting null lets the handlers pass a factory result straight in without a test of their
    // own.
    if (window == nullptr) return;
    window->delegate = _delegate;
    window->addAtSceneCenter(slide, dim);
}

// --- the left column ---------------------------------------------------------------------------

void OperationUILayer::createRankButton() {
    // Only the building is skipped on a repeat call. Gate, badge and column layout run each time,
    // so calling this again brings the button up to date.
    if (_rankButton == nullptr) {
        _rankButton = makeEdgeButton(kEdgeFrame, "icon_rank.png", _layout.leftSlot[0], true);
        if (_rankButton == nullptr) return;
    }
    applyGate(_rankButton, "FUNCTION_RANKING", true, &OperationUILayer::touchRankButton);
    refreshRankBadge();
    // The gate may just have hidden or shown the button, so the column has to close or open the
    // place.
    repeatButtonPoint();
}

void OperationUILayer::createFriendButton() {
    if (_friendButton == nullptr) {
        _friendButton = makeEdgeButton(kEdgeFrame, "icon_sns.png", _layout.leftSlot[1], true);
        if (_friendButton == nullptr) return;
        // Sits inside the creation branch, so a later call that only renews the gate does not
        // register the button again.
        AirBubblesManager::getInstance()->showScript(AirShowFriends, _friendButton);
    }
    applyGate(_friendButton, "FUNCTION_SNS", false, &OperationUILayer::touchFriendButton);
    repeatButtonPoint();
}

void OperationUILayer::createAllPetsButton() {
    if (_allPetsButton == nullptr) {
        _allPetsButton = makeEdgeButton(kEdgeFrame, "icon_all_pets.png", _layout.leftSlot[2], true);
        if (_allPetsButton == nullptr) return;
    }
    applyGate(_allPetsButton, "FUNCTION_PETS_DETAILS", false, &OperationUILayer::touchAllPetsButton);
    repeatButtonPoint();
}

void OperationUILayer::createTaskButton() {
    // This button has no gate, so a repeat call has nothing to renew and can leave at once.
    if (_taskButton != nullptr) return;
    _taskButton = makeEdgeButton(kEdgeFrame, "icon_quest.png", _layout.leftSlot[3], true);
    if (_taskButton == nullptr) return;
    _taskButton->setName("taskButton");
    if (engine::Sprite* icon = _taskButton->getIconSprite()) {
        // With anchor and position both at zero the icon starts at the button's lower left corner
        // and fills 68 x 80 scaled units from there.
        icon->setAnchorPoint(engine::Vec2::ZERO);
        icon->setPosition(engine::Vec2::ZERO);
        ScaleFactor::setScaleNumber(icon, s(kTaskIconW), s(kTaskIconH));
    }
    onRelease(_taskButton, [this] { touchTaskButton(); });
    AirBubblesManager::getInstance()->showScript(AirShowTask, _taskButton);
    repeatButtonPoint();
}

void OperationUILayer::repeatButtonPoint() {
    // Rebuilt in a fixed order, so the column reads rank, friends, all pets, task no matter which
    // button was created first.
    _leftColumn.clear();
    for (ButtonNormal* b : {_rankButton, _friendButton, _allPetsButton, _taskButton}) {
        if (b != nullptr) _leftColumn.push_back(b);
    }
    int slot = 0;
    for (ButtonNormal* button : _leftColumn) {
        // A hidden button uses up no slot. With friends hidden, rank takes slot 0, all pets slot 1
        // and task slot 2. The bound keeps the index within 0 to 3.
        if (!button->isVisible() || slot >= 4) continue;
        engine::Vec2 at = _layout.leftSlot[slot++].centre;
        // Moves the task button 10 scaled units below the centre of whichever slot it was given.
        if (button == _taskButton) at.y -= s(kTaskDrop);
        button->setPosition(at);
    }
    // Creation puts the bulletin button at its own box; each column layout moves it to the
    // shield's centre.
    if (_bulletinButton != nullptr) _bulletinButton->setPosition(_layout.shield.centre);
}

// --- the bottom edge ------------------------------------------------------------------------

void OperationUILayer::createPocketButton() {
    if (_pocketButton != nullptr) return;
    _pocketButton = makeEdgeButton(kTileFrame, "icon_my_pocket.png", _layout.pocket, true);
    if (_pocketButton == nullptr) return;
    const float w = _pocketButton->getContentSize().width;
    // The icon and the caption share the tile's middle line, with the icon at 69 and the caption
    // at 22 scaled units above the bottom.
    if (engine::Sprite* icon = _pocketButton->getIconSprite()) {
        ScaleFactor::setScaleNumber(icon, s(kTileIconSide), s(kTileIconSide));
        icon->setPosition(w / 2, s(kTileIconY));
    }
    addCaption(_pocketButton, "TXT_BASE_POCKET", engine::Vec2(w / 2, s(kCaptionY)));
    onRelease(_pocketButton, [this] { touchPocketButton(); });
    AirBubblesManager::getInstance()->showScript(AirShowBag, _pocketButton);
}

void OperationUILayer::createMyPetsButton() {
    if (_myPetsButton != nullptr) return;
    _myPetsButton = ButtonNormal::create(static_cast<DataDef::ButtonShape>(0), _layout.myPets.size, kBlue, "", -1);
    if (_myPetsButton == nullptr) return;
    _myPetsButton->setPosition(_layout.myPets.centre);
    addChild(_myPetsButton);
    // The icon is a separate child here, placed at the middle of the box and not taken from
    // getIconSprite as on the tiles.
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_my_pets.png")) {
        ScaleFactor::setScaleNumber(icon, s(kCentreIconSide), s(kCentreIconSide));
        icon->setPosition(_layout.myPets.size.width / 2, _layout.myPets.size.height / 2);
        _myPetsButton->addChild(icon, 1);
    }
    onRelease(_myPetsButton, [this] { touchMyPetsButton(); });
    AirBubblesManager::getInstance()->showScript(AirShowPets, _myPetsButton);
}

void OperationUILayer::createAcadmyButton() {
    // Gated like the left column buttons but placed at a box of its own, so no column layout
    // follows.
    if (_acadmyButton == nullptr) {
        _acadmyButton = makeEdgeButton(kEdgeFrame, "icon_academy.png", _layout.academy, true);
        if (_acadmyButton == nullptr) return;
        AirBubblesManager::getInstance()->showScript(AirShowAcademy, _acadmyButton);
    }
    applyGate(_acadmyButton, "FUNCTION_ACADEMY", false, &OperationUILayer::touchAcadmyButton);
}

void OperationUILayer::createSettingButton() {
    if (_settingButton != nullptr) return;
    _settingButton = makeEdgeButton(kEdgeFrame, "icon_setting.png", _layout.setting, true);
    if (_settingButton == nullptr) return;
    onRelease(_settingButton, [this] { touchSettingButton(); });
}

void OperationUILayer::createMapButton() {
    if (_mapButton == nullptr) {
        _mapButton = makeEdgeButton(kTileFrame, "icon_world.png", _layout.map, true);
        if (_mapButton == nullptr) return;
        const float w = _mapButton->getContentSize().width;
        if (engine::Sprite* icon = _mapButton->getIconSprite()) {
            ScaleFactor::setScaleNumber(icon, s(kTileIconSide), s(kTileIconSide));
            icon->setPosition(w / 2, s(kTileIconY));
        }
        addCaption(_mapButton, "TXT_BASE_SAILING", engine::Vec2(w / 2, s(kCaptionY)));
        onRelease(_mapButton, [this] { touchMapButton(); });
    }
    // Runs on each call, so a changed FUNCTION_KINGDOM record takes effect although the button is
    // built only once.
    showMapButtonByRule();
}

void OperationUILayer::showMapButtonByRule() {
    // _mapButton must exist before this is called, as it is used without a test. The lock is not
    // looked at here; touchMapButton does that.
    ZQUserGameFunction* function = GameFunctionManager::gameFunction("FUNCTION_KINGDOM");
    if (GameFunctionManager::isFunctionVisible(function)) {
        _mapButton->setVisible(true);
        _mapButton->setPosition(_layout.map.centre);
        if (_settingButton != nullptr) _settingButton->setPosition(_layout.setting.centre);
        if (function->getNew() == 1) addNewMark(_mapButton);
        return;
    }
    _mapButton->setVisible(false);
    // With the map hidden the settings button moves right by one and a half of its widths plus 8
    // scaled units: at scale 1 and width 80 that is 80 + 40 + 8 = 128. Only a button that already
    // exists is moved, so settings must be created before this runs.
    if (_settingButton != nullptr) {
        const float w = _layout.setting.size.width;
        _settingButton->setPosition(_layout.setting.centre + engine::Vec2(w + w / 2 + s(8), 0));
    }
}

void OperationUILayer::createArenaButton() {
    if (_arenaButton == nullptr) {
        _arenaButton = ButtonNormal::create(static_cast<DataDef::ButtonShape>(0), _layout.arena.size, kBlue, "", -1);
        if (_arenaButton == nullptr) return;
        _arenaButton->setPosition(_layout.arena.centre);
        addChild(_arenaButton);
        const engine::Vec2 centre(_layout.arena.size.width / 2, _layout.arena.size.height / 2);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_arena.png")) {
            ScaleFactor::setScaleNumber(icon, s(kCentreIconSide), s(kCentreIconSide));
            icon->setPosition(centre);
            _arenaButton->addChild(icon, 1);
        }
        // Shares its centre with the icon. addCaption adds it at order 2 and the icon has order 1,
        // so the text is drawn over the picture.
        addCaption(_arenaButton, "TXT_BASE_ARENA", centre);
    }
    ZQUserGameFunction* function = GameFunctionManager::gameFunction("FUNCTION_ARENA");
    if (!GameFunctionManager::isFunctionVisible(function)) {
        _arenaButton->setVisible(false);
        _arenaButton->addTouchEndedListener(nullptr);
        return;
    }
    _arenaButton->setVisible(true);
    if (function->getNew() == 1) {
        // The button is handed over for the AirShowArena script only while the feature is still
        // new.
        AirBubblesManager::getInstance()->saveButton(AirShowArena, _arenaButton);
        addNewMark(_arenaButton);
    }
    // Set even for a locked arena, because touchArenaButton picks the fitting hint itself.
    onRelease(_arenaButton, [this] { touchArenaButton(); });
}

void OperationUILayer::createBulletinButton() {
    if (_bulletinButton != nullptr) return;
    // The picture is the button's own frame here, with no separate icon and no tint, unlike the
    // other edge buttons.
    _bulletinButton = makeEdgeButton("icon_bulletin.png", "", _layout.bulletin, false);
    if (_bulletinButton == nullptr) return;
    onRelease(_bulletinButton, [this] { touchBulletinButton(); });
}

void OperationUILayer::createChatButton() {
    if (_chatButton != nullptr) return;
    _chatButton = makeEdgeButton("icon_chat_room.png", "", _layout.chat, false);
    if (_chatButton == nullptr) return;
    onRelease(_chatButton, [this] { touchChatButton(); });
}

void OperationUILayer::createFreeGemsButton() {
    if (_freeGemsButton != nullptr) return;
    _freeGemsButton = SceneFileButton::create("icon_free_gems.ccbi", false);
    if (_freeGemsButton == nullptr) return;
    _freeGemsButton->setPosition(_layout.bulletin.centre + engine::Vec2(s(4), -s(8)));
    _freeGemsButton->runTimeline("idle");
    // Hidden if the button is made during the tutorial state. A repeat call leaves at the first
    // test and does not look at the state again.
    _freeGemsButton->setVisible(!inTutorialState());
    _freeGemsButton->addSceneTouchListener([](engine::Ref*, int type) {
        // Touch types other than 1 are ignored, so a single touch does not open the window more
        // than once through its other events.
        if (type != 1) return;
        if (FreeGems* window = FreeGems::createFreeGems()) window->addAtSceneCenter(true, true);
    });
    addChild(_freeGemsButton);
}

void OperationUILayer::createAutoFarmButton() {
    // Without an account that has isauto set no button is made, and a later call can still add it
    // once the flag is on.
    if (_autoFarmButton != nullptr || myAccount == nullptr || !myAccount->getIsauto()) return;
    // Borrows the size of a left slot and sits 200 raw units below the shield's centre, so this
    // distance does not grow with the screen scale.
    HudLayout::Box box{_layout.shield.centre - engine::Vec2(0, kAutoFarmDrop), _layout.leftSlot[0].size};
    _autoFarmButton = makeEdgeButton(kEdgeFrame, "icon_all_pets.png", box, true);
    if (_autoFarmButton == nullptr) return;
    onRelease(_autoFarmButton, [] { engine::NotificationCenter::getInstance()->postNotification("AUTO_FARM"); });
}

void OperationUILayer::createNewEmailButton() {
    if (myAccount == nullptr || !myAccount->getIsShowNewEmail()) return;
    // A tap only hides the button, so the same one is shown again for the next message and no
    // second one is built.
    if (_newEmail != nullptr) {
        _newEmail->setVisible(true);
        return;
    }
    engine::Node* root = SceneFileFactory::createNode("res/all/ccbi/icon_new_message.ccbi");
    // The cast gives null both when the scene file yields no node and when its root is not a
    // button.
    auto* button = dynamic_cast<BaseButton*>(root);
    if (button == nullptr) return;
    button->setIsScaleTouchTwo(true);
    button->setScale(ScaleFactor::getInstance()->scale * 0.75f);
    button->setPosition(_layout.chat.centre.x - _layout.chat.size.width - s(20), _layout.chat.centre.y);
    onRelease(button, [this] {
        // The button is reached through the member, which is set at the end of this method, well
        // before a tap can arrive.
        if (_newEmail != nullptr) _newEmail->setVisible(false);
        if (SnsMainUI* window = SnsMainUI::createWindow(2)) window->addAtSceneCenter(true, true);
    });
    addChild(button);
    _newEmail = button;
}

void OperationUILayer::examinePetUp(engine::Ref* /*ignored*/) {
    // The earlier mark goes in and the returned one is kept, so the next call works on the current
    // mark.
    _attackUpMark = refreshAttackUpMark(_myPetsButton, _attackUpMark);
}

// --- releases --------------------------------------------------------------------------------

void OperationUILayer::touchHeadButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(PetInfoManegers::createInfo());
}

void OperationUILayer::touchVipButton() {
    // Taps are ignored at tutorial stages below 100, so the window first opens at stage 100.
    if (tutorialStage() < 100) return;
    if (VipUi* window = VipUi::createVipUi(-1, true, false)) window->addAtSceneCenter(true, true);
}

void OperationUILayer::touchRankButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    TableWindow* window = TableWindow::create();
    if (window == nullptr) return;
    // The badge is worked out again when the window closes, as the ranking data may have changed
    // while it was open.
    window->closeCallBack = [this](BaseWindow*) { refreshRankBadge(); };
    openWindow(window);
}

void OperationUILayer::touchFriendButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(SnsMainUI::createWindow(0));
}

void OperationUILayer::touchAllPetsButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(TuJianWindow::create(0));
}

void OperationUILayer::touchTaskButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    PetTaskWindow* window = PetTaskWindow::createTask();
    if (window == nullptr) return;
    // The callback is attached only when the window is opened in the tutorial state; at other
    // times closing it runs no script.
    if (inTutorialState()) window->closeCallBack = [](BaseWindow*) { taskClosed(); };
    openWindow(window);
}

void OperationUILayer::taskClosed() {
    if (myAccount == nullptr || myAccount->getPNoviceScriptManager() == nullptr) return;
    // Only stage 15 continues here. Closing the window at another stage leaves the tutorial where
    // it is.
    if (tutorialStage() == 15) myAccount->getPNoviceScriptManager()->runScript(101580);
}

void OperationUILayer::touchPocketButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(PetPocket::createPocket());
}

void OperationUILayer::touchMyPetsButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    NoviceScriptManager* novice = myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr;
    PetMypets* window = nullptr;
    // Only at this exact tutorial step does the window open on the default partner; the script
    // value is tested as well because a stage alone does not fix the step.
    if (tutorialStage() == 111 && novice != nullptr && novice->getScriptValue() == 200110 &&
        myAccount->getPetsManager() != nullptr) {
        if (ZQMyPetBreedInfo* partner = myAccount->getPetsManager()->getDefaultMypetPartner()) {
            window = PetMypets::createPets(partner->getUpid());
        }
    }
    // Catches the ordinary case as well as a missing partner or a failed first creation; -1 takes
    // the place of a pet's upid.
    if (window == nullptr) window = PetMypets::createPets(-1);
    if (window == nullptr) return;
    window->closeCallBack = [](BaseWindow*) { myPetsClosed(); };
    openWindow(window);
}

void OperationUILayer::myPetsClosed() {
    NoviceScriptManager* novice = myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr;
    if (novice == nullptr) return;
    // The stage is read at closing time, not when the window was opened. Stage 5 also logs an
    // event, stage 10 only runs its script, and other stages do nothing.
    if (tutorialStage() == 5) {
        novice->runScript(100360);
        PluginFlurryManager::getInstance()->logEvent("Newuser_5_CloseWindow");
    } else if (tutorialStage() == 10) {
        novice->runScript(100950);
    }
}

void OperationUILayer::touchAcadmyButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    AcadmyMainUI* window = AcadmyMainUI::create(0);
    if (window == nullptr) return;
    // Has to happen before openWindow adds the window to the scene only in the sense that the
    // window is at hand here; a window without a close button is accepted.
    if (BaseButton* close = window->getCloseButton()) close->setButtonType(1);
    window->closeCallBack = [](BaseWindow*) { academyClosed(); };
    // The only call in these handlers that turns off both the slide and the dim.
    openWindow(window, false, false);
}

void OperationUILayer::academyClosed() {
    if (myAccount == nullptr) return;
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    if (inTutorialState()) {
        if (novice != nullptr) novice->runScript(101350);
        // In the tutorial state one script is enough; the stage tests and the guide script below
        // are for players past it.
        return;
    }
    // The stage is read afresh for each of the two tests, so the second one sees any change made
    // by the first script.
    if (novice != nullptr && tutorialStage() == 107) novice->runScript(101660);
    if (novice != nullptr && tutorialStage() == 104) novice->runScript(102070);
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    // Runs in addition to a stage script, but only while the guide reports that it is running.
    if (guide != nullptr && guide->isRunScript()) guide->runScript(1020060);
}

void OperationUILayer::touchSettingButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    // The settings window comes from a replaceable factory; if none is set, the tap opens nothing.
    if (const auto& make = seams().makeSettingsWindow) openWindow(make());
}

void OperationUILayer::touchMapButton() {
    // Clears the tip left by createbox before anything else, so it goes even when the tap leads
    // nowhere.
    if (engine::Node* box = getChildByName(kShowBoxName)) box->removeFromParentAndCleanup(true);
    ZQUserGameFunction* function = GameFunctionManager::gameFunction("FUNCTION_KINGDOM");
    if (function == nullptr) return;
    const ZQGameFunction* row = function->getGameFunction();
    const bool locked = function->getState() != 0;
    // A locked feature that is not marked to be shown gives no answer at all. With show at 1 it
    // goes on to the toast, and an unlocked one passes whatever show says.
    if ((row == nullptr || row->getShow() != 1) && locked) return;
    // Runs before the lock test, so a tap on a locked map also acknowledges the new mark.
    if (function->getNew() == 1) AirBubblesManager::getInstance()->runScript(AirGameFunction, gfidOf(function), _mapButton);
    if (locked) {
        lockedToast("FUNCTION_KINGDOM");
        return;
    }
    // The map is not a window: the change of layer is left to whoever listens for this
    // notification.
    engine::NotificationCenter::getInstance()->postNotification("switch_layer");
}

void OperationUILayer::touchArenaButton() {
    ZQUserGameFunction* function = GameFunctionManager::gameFunction("FUNCTION_ARENA");
    if (function == nullptr || myAccount == nullptr) return;
    const ZQGameFunction* row = function->getGameFunction();
    const bool locked = function->getState() != 0;
    if ((row == nullptr || row->getShow() != 1) && locked) return;
    if (_arenaButton != nullptr) _arenaButton->setVisible(true);
    const bool ownsArena = hasBuilding(kArenaType);
    // The arena opens only if the feature is unlocked and the building stands. If either is
    // missing, the tap goes on to the hints below.
    if (!locked && ownsArena) {
        if (_delegate != nullptr) _delegate->windowOpen();
        openWindow(ArenaLayer::createArenaLayer());
        return;
    }
    ResearchManager* research = myAccount->getPResearchManager();
    ScriptManager* guide = myAccount->getPScriptManager();
    const ZQUserItem* item =
        myAccount->getItemManager() != nullptr ? myAccount->getItemManager()->getUserItemForItemVector(kArenaItem) : nullptr;
    // The first match wins: research, then an owned building that is still locked, then at least
    // one arena item. Only when none applies does the locked text appear. For example, an item
    // count of 0 with no building and no research ends in the toast.
    if (research != nullptr && research->isArenaResearch()) {
        if (guide != nullptr) guide->researchFinish(kArenaResearch);
    } else if (ownsArena) {
        if (guide != nullptr) guide->arenaAttack();
    } else if (item != nullptr && item->getValue() > 0) {
        if (guide != nullptr) guide->arenaMapAttack();
    } else {
        lockedToast("FUNCTION_ARENA");
    }
}

void OperationUILayer::touchBulletinButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    openWindow(PetAnnounce::createObject());
}

void OperationUILayer::touchChatButton() {
    if (_delegate != nullptr) _delegate->windowOpen();
    // Added to the scene directly, so unlike windows sent through openWindow it is not given the
    // layer's delegate.
    if (ChatLayer* window = ChatLayer::createChat()) window->addAtSceneCenter(true, true);
}

void OperationUILayer::createbox(const engine::Vec2& point) {
    // The name acts as a lock: while one tip is on the layer, further calls do nothing.
    // touchMapButton removes the tip by the same name.
    if (getChildByName(kShowBoxName) != nullptr) return;
    ShowEitdBox* box = ShowEitdBox::createBox(text("TXT_TASK_UNFINISH_TIPS"), false, false);
    if (box == nullptr) return;
    box->setName(kShowBoxName);
    // Shifts the tip 44 scaled units to the right of the given point, which is in this layer's
    // coordinates.
    box->setPosition(point + engine::Vec2(s(44), 0));
    addChild(box);
    box->deletebox(5);
    box->addTouchDelete();
}
