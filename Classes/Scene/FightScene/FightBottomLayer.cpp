// FightBottomLayer: the left buttons, the skill-button row, speed and auto settings, and the escape flow.
#include "Scene/FightScene/FightBottomLayer.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"

#include "App/Bridges/PetSoundManager.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/AdventureData.h"
#include "Model/EventInfo.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/UiShorthands.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"

namespace {

// Builds the battle's bottom bar and turns its taps into changes on FightManager, which holds the
// live auto, speed and escape state. init lays out the left buttons from the account's functions
// and the kind of battle; createFightItem adds the skill row separately, since it needs the
// manager's own pets. Auto and speed choices are also written to both adventure stores, and a
// later init restores them from the store that matches the adventure type. Escaping marks and
// pauses the battle, asks for confirmation, and then either resumes it or runs escapeConfirmed,
// which ends in the defeat panel.
constexpr int kSpeed2 = 120;
constexpr int kSpeed3 = 150;
constexpr int kAdventureEscapeId = 327175;
constexpr int kArenaEscapeId = 327682;
constexpr int kNoviceEscapeStage = 12;
constexpr const char* kPeopleMeet = "ADVENTURE_BATTLE_PEOPLE_MEET";
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kOn(255, 208, 68);
const engine::Color3B kOff(153, 153, 153);
const engine::Color3B kRed(255, 0, 0);

float screen() { return ScaleFactor::getInstance()->scale; }
using battle::account;
// Null when any link is absent: the account, its function manager or the entry for the key.
// Callers must check before reading the state.
ZQUserGameFunction* function(const std::string& key) {
    ZQAccount* a = account();
    GameFunctionManager* functions = a != nullptr ? a->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}
// State 0 means open; an absent function counts as closed, so a missing account locks the feature
// instead of failing.
bool isOpen(const std::string& key) {
    ZQUserGameFunction* f = function(key);
    return f != nullptr && f->getState() == 0;
}
bool playerBattle() { return FightManager::getInstance()->getkFightType() == FightTypePlayer; }
bool chapterAdventure() { return AdventureData::getInstance()->getAdventrueType() != 0; }
// Peeks at the manager instead of relying on it, so the result is null both without an instance
// and without a current event.
EventInfo* currentEvent() {
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    return adventure != nullptr ? adventure->getCurrentEvent() : nullptr;
}
bool peopleMeet() {
    EventInfo* event = currentEvent();
    return event != nullptr && event->getEventUnkey() == kPeopleMeet;
}
// Speeds are percentages: 120 becomes a factor of 1.2 and 150 becomes 1.5. The factor goes to the
// Director's scheduler, so it is not confined to this layer's own nodes.
void setTimeScale(int speed) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(static_cast<float>(speed) / 100.f);
}
ButtonNormal* squareButton(const std::string& body, float side, const std::string& icon) {
    return ButtonNormal::createWithFrameName(body, engine::Size(s(side), s(side)), kBlue, icon, false);
}
// The label starts in the grey off colour and is found again through kLabelTag, so showAuto and
// showSpeed can recolour it without keeping a pointer. If the font label cannot be made, the
// button simply stays without one.
void addLabel(ButtonNormal* button, const std::string& caption, float size) {
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), caption, size,
                                               kOff);
    if (label == nullptr) return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size2 = button->getContentSize();
    label->setPosition(engine::Vec2(size2.width / 2, size2.height / 2));
    button->addChild(label, 1, FightBottomLayer::kLabelTag);
}
// Gives null for a missing button, for one without a tagged child, or when that child is not a
// Label, so callers test the result before use.
engine::Label* labelOf(ButtonNormal* button) {
    return button != nullptr ? dynamic_cast<engine::Label*>(button->getChildByTag(FightBottomLayer::kLabelTag)) : nullptr;
}
// Assumes a node anchored at its left edge, as the bar's buttons are. The width is multiplied by
// the node's scale because the content size is unscaled: x 10, width 100 and scale 0.5 give 60.
float rightEdge(const engine::Node* node) {
    return node != nullptr ? node->getPositionX() + node->getContentSize().width * node->getScaleX() : s(11);
}

} // namespace

// Fails only when the base node fails. A button that is not wanted or cannot be created is
// skipped, which is why the other methods test the button pointers before using them.
bool FightBottomLayer::init() {
    if (!engine::Node::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    FightManager* manager = FightManager::getInstance();
    const bool player = playerBattle();
    ZQAccount* a = account();

    // The item button needs an open partner-item function, a battle that is not against a player,
    // and an owned entry for the manager's item id. That id must therefore be set before init, as
    // the choice is not made again later.
    ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
    if (function("FUNCTION_PARTNER_ITEM") != nullptr && !player && isOpen("FUNCTION_PARTNER_ITEM") &&
        items != nullptr && items->getItemInfoForIiid(manager->getItemId()) != nullptr) {
        _propsButton = PetPropsButton::createButton();
        if (_propsButton != nullptr) {
            _propsButton->setScale(screen());
            _propsButton->setAnchorPoint(engine::Vec2::ZERO);
            _propsButton->setPosition(engine::Vec2(s(11), s(6)));
            _propsButton->clickCallback = [this](engine::Ref* sender) { propsButtonCallBack(sender); };
            addChild(_propsButton);
        }
    }

    // x is the running left edge for the auto and speed buttons. Without the item button they
    // start at the margin, leaving no hole.
    float x = _propsButton != nullptr ? rightEdge(_propsButton) + s(6) : s(11);
    ZQUserGameFunction* autoFunction = function("FUNCTION_BATTLE_AUTO");
    // Only the show flag decides whether the button appears. A function that is shown but not open
    // still gets its button, and autoFightButtonCall answers the tap with a message.
    if (autoFunction != nullptr && autoFunction->getGameFunction() != nullptr &&
        autoFunction->getGameFunction()->getShow() == 1) {
        _autoButton = squareButton("", 76, player ? "battle_auto_on.png" : "battle_auto_off.png");
        if (_autoButton != nullptr) {
            addLabel(_autoButton, text("TXT_BASE_AUTO"), 18);
            _autoButton->setAnchorPoint(engine::Vec2::ZERO);
            _autoButton->setPosition(engine::Vec2(x, s(6)));
            _autoButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { autoFightButtonCall(sender); });
            addChild(_autoButton);
            // Advances only after a button was really made; otherwise the speed button takes this
            // place.
            x = rightEdge(_autoButton) + s(6);
            // Against a player the auto icon is drawn as on with a lock above the label, matching
            // autoFightButtonCall, which refuses to toggle there.
            if (player) {
                if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("battle_ui_lock_icon.png")) {
                    ScaleFactor::setScaleNumber(lock, s(40));
                    const engine::Size size = _autoButton->getContentSize();
                    lock->setPosition(engine::Vec2(size.width - s(10), size.height - s(10)));
                    _autoButton->addChild(lock, 2);
                }
            }
            // A non-zero adventure type reads AdventureData, zero reads AdventureData_IsLand. The
            // toggle writes both, so the choice carries over between the two kinds.
            const bool remembered = chapterAdventure() ? AdventureData::getInstance()->getIsAutoFire()
                                                       : AdventureData_IsLand::getInstance()->getIsAutoFire();
            if (remembered) {
                manager->setAutoFire(true);
                if (chapterAdventure()) {
                    AdventureData::getInstance()->setIsAutoFire(true);
                } else {
                    AdventureData_IsLand::getInstance()->setIsAutoFire(true);
                }
                showAuto(true);
            }
        }
    }

    if (!player) {
        _speedButton = squareButton("", 76, "battle_auto_off.png");
        if (_speedButton != nullptr) {
            addLabel(_speedButton, "x2", 20);
            _speedButton->setAnchorPoint(engine::Vec2::ZERO);
            _speedButton->setPosition(engine::Vec2(x, s(6)));
            _speedButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { speedUpCall(sender); });
            addChild(_speedButton);
            const int remembered = chapterAdventure() ? AdventureData::getInstance()->getFightSpeed()
                                                      : AdventureData_IsLand::getInstance()->getFightSpeed();
            // Only the two fast steps above the default are restored to the button and the
            // manager. With a default of 100, a remembered 120 lights the button, while 100 leaves
            // it grey.
            if (defaultBattleSpeed() < remembered && (remembered == kSpeed2 || remembered == kSpeed3)) {
                showSpeed(remembered);
                manager->setFightSpeed(remembered);
            }
            setTimeScale(remembered);
        }
    }

    _escapeButton = squareButton("battle_auto_off.png", 52, "battle_ui_runaway.png");
    if (_escapeButton != nullptr) {
        _escapeButton->setAnchorPoint(engine::Vec2::ZERO);
        // Sits above the lower row: the 6 margin, the 76 button side and a 12 gap put its bottom
        // edge 94 units up, before scaling.
        _escapeButton->setPosition(engine::Vec2(s(11), s(6) + s(76) + s(12)));
        _escapeButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { escapeButtonCall(sender); });
        addChild(_escapeButton);
        // A missing account is treated like a new user. Stage 12 still hides the button and stage
        // 13 shows it, unless the current event is the people-meet one.
        const bool tutorial = a == nullptr || a->getNewuser() <= kNoviceEscapeStage;
        _escapeButton->setVisible(!tutorial && !peopleMeet());
    }
    return true;
}

// Shows at most the first three own pets and registers each button with the manager under its
// pet's id. Without own pets no row is created, so setButtonNodeVisible has nothing to act on.
void FightBottomLayer::createFightItem() {
    FightManager* manager = FightManager::getInstance();
    const std::vector<FightPetObj*> own = manager->getFightPetObjByPetNodeType(PetNodeTypeOwn);
    if (own.empty()) return;
    _skillButtonNode = engine::Node::create();
    float x = 0.f;
    float height = 0.f;
    for (std::size_t i = 0; i < own.size() && i < 3; ++i) {
        PetSkillButton* button = PetSkillButton::createButton();
        if (button == nullptr) continue;
        button->setScale(screen());
        button->setAnchorPoint(engine::Vec2::ZERO);
        // The gap is added only once a button has been placed, so a button that could not be
        // created leaves no space. Three buttons of scaled width 100 with a gap of 12 end at 324.
        if (x > 0.f) x += s(12);
        button->setPosition(engine::Vec2(x, 0.f));
        button->setFightPetObj(own[i]);
        button->setClickListener([this](engine::Ref* sender) { skillButtonCallBack(sender); });
        manager->addFightItemButtonToMap(own[i]->getId(), button);
        _skillButtonNode->addChild(button);
        x += button->getContentSize().width * screen();
        height = std::max(height, button->getContentSize().height * screen());
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _skillButtonNode->setContentSize(engine::Size(x, height));
    // x is now the total width of the row, so this offset aligns its right end with the window
    // edge.
    _skillButtonNode->setPosition(engine::Vec2(win.width - x, 0.f));
    addChild(_skillButtonNode);
}

// The tap is only passed on; nothing happens until an owner has set propsCallback. The skill
// buttons work the same way through skillCallback.
void FightBottomLayer::propsButtonCallBack(engine::Ref* sender) {
    if (propsCallback) propsCallback(sender);
}

void FightBottomLayer::skillButtonCallBack(engine::Ref* sender) {
    if (skillCallback) skillCallback(sender);
}

// The escape button is left out on purpose of this switch, so its visibility stays as init
// decided.
void FightBottomLayer::setLeftButtonVisible(bool on) {
    if (_propsButton != nullptr) _propsButton->setVisible(on);
    if (_speedButton != nullptr) _speedButton->setVisible(on);
    if (_autoButton != nullptr) _autoButton->setVisible(on);
}

void FightBottomLayer::setButtonNodeVisible(bool on) {
    if (_skillButtonNode != nullptr) _skillButtonNode->setVisible(on);
}

// Changes only the look; the auto flag itself lives in the manager and has to be set by the
// caller.
void FightBottomLayer::showAuto(bool on) {
    if (_autoButton == nullptr) return;
    _autoButton->setIconName(on ? "battle_auto_on.png" : "battle_auto_off.png");
    if (engine::Label* label = labelOf(_autoButton)) label->setColor(on ? kOn : kOff);
}

// Anything other than the two fast steps is drawn as off, yet keeps the caption x2, the step the
// next tap would try. So 120 gives a lit x2, 150 a lit x3, and the default a grey x2.
void FightBottomLayer::showSpeed(int speed) {
    if (_speedButton == nullptr) return;
    const bool fast = speed == kSpeed2 || speed == kSpeed3;
    _speedButton->setIconName(fast ? "battle_auto_on.png" : "battle_auto_off.png");
    if (engine::Label* label = labelOf(_speedButton)) {
        label->setString(speed == kSpeed3 ? "x3" : "x2");
        label->setColor(fast ? kOn : kOff);
    }
}

// Cycles default, 120, 150 and back to default, each fast step needing its own open function. Taps
// are ignored against a player and while the game is paused.
void FightBottomLayer::speedUpCall(engine::Ref* /*sender*/) {
    FightManager* manager = FightManager::getInstance();
    if (playerBattle() || manager->getPauseGame()) return;
    const int current = manager->getFightSpeed();
    const int base = defaultBattleSpeed();
    int next = current;
    if (current == base) {
        if (isOpen("FUNCTION_BATTLE_SPEED1")) {
            next = kSpeed2;
        } else {
            // next still equals current here, so a locked first step shows the message and stores
            // nothing.
            toastKey("TXT_VIP_BATTLE_SPEED_UP1", kRed);
        }
    } else if (current == kSpeed2) {
        if (isOpen("FUNCTION_BATTLE_SPEED2")) {
            next = kSpeed3;
        } else {
            toastKey("TXT_VIP_BATTLE_SPEED_UP2", kRed);
            // A locked second step falls back to the default, so the player can still leave 120
            // and is not stuck there.
            next = base;
        }
    } else if (current == kSpeed3) {
        next = base;
    }
    if (next != current) {
        showSpeed(next);
        manager->setFightSpeed(next);
        // Both stores are written because init reads just one of them, depending on the adventure
        // type of that battle.
        AdventureData_IsLand::getInstance()->setFightSpeed(next);
        AdventureData::getInstance()->setFightSpeed(next);
    }
    setTimeScale(manager->getFightSpeed());
}

void FightBottomLayer::autoFightButtonCall(engine::Ref* /*sender*/) {
    if (playerBattle()) {
        toastKey("TXT_BATTLE_PVP_AUTO_TIPS", kRed);
        return;
    }
    ZQUserGameFunction* autoFunction = function("FUNCTION_BATTLE_AUTO");
    // A function that exists but is locked explains itself with its own target text as the message
    // key; a missing one passes an empty key.
    if (autoFunction == nullptr || autoFunction->getState() != 0) {
        ZQGameFunction* row = autoFunction != nullptr ? autoFunction->getGameFunction() : nullptr;
        toastKey(row != nullptr ? row->getTarget() : std::string(), kRed);
        return;
    }
    FightManager* manager = FightManager::getInstance();
    const bool on = !manager->getAutoFire();
    manager->setAutoFire(on);
    AdventureData::getInstance()->setIsAutoFire(on);
    AdventureData_IsLand::getInstance()->setIsAutoFire(on);
    showAuto(on);
    ZQAccount* a = account();
    // Posted only while a guide script runs, and after the flag and the button have changed, so a
    // listener sees the new state.
    if (a != nullptr && a->getPGuideScriptManager() != nullptr && a->getPGuideScriptManager()->isRunScript()) {
        engine::NotificationCenter::getInstance()->postNotification("FIGHT_AUTO_USER");
    }
}

void FightBottomLayer::escapeButtonCall(engine::Ref* /*sender*/) {
    FightManager* manager = FightManager::getInstance();
    FightLayer* layer = manager->getFightScene();
    // A battle already decided (also by its clock) has its own ending under way.
    if (layer == nullptr || manager->getGameOver() || layer->isFinished() || manager->checkGameOver() || peopleMeet()) {
        return;
    }
    // Flag and pause are set before the dialog exists, so both must be undone on each path that
    // does not escape: a dialog that cannot be created, and any answer other than the right
    // button.
    manager->setEscaping(true);
    layer->pauseGame();
    const bool player = playerBattle();
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = kBlue;
    ButtonType right;
    right.caption = text("TXT_BASE_YES");
    right.buttonColor = engine::Color3B(242, 146, 41);
    CommonDialog* dialog =
        player ? CommonDialog::CreateWaringDlg(text("TXT_EXIT_BATTLE_NAME"), text("TXT_EXIT_BATTLE_CONTENT"), "", &left,
                                               &right, false)
               : CommonDialog::CreateWaringDlg(text("TXT_EXIT_ADVENTURE_TITLE"), text("TXT_EXIT_ADVENTURE_CONTENT"),
                                               text("TXT_EXIT_ADVENTURE_CAUTION"), &left, &right, false);
    if (dialog == nullptr) {
        manager->setEscaping(false);
        layer->resumeGame();
        return;
    }
    // The dialog may outlive the bar; the answer reaches the battle through the manager.
    dialog->btnCallBack = [dialog](const std::string& name, BaseButton*, TouchType) {
        if (name == CommonDialog::kRightName) {
            escapeConfirmed();
        } else {
            FightManager* m = FightManager::getInstance();
            m->setEscaping(false);
            if (FightLayer* l = m->getFightScene()) l->resumeGame();
        }
        // Removal comes last because it can free the dialog, and with it this callback and its
        // captured pointer.
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

// Works from singletons alone, so it needs no living bar. Without a fight layer the battle is
// handled as an adventure with event id 0, unless a current event supplies one.
void FightBottomLayer::escapeConfirmed() {
    FightManager* manager = FightManager::getInstance();
    FightLayer* layer = manager->getFightScene();
    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    sound->playBGMusic("home_music", true);
    ZQAccount* a = account();
    const int uid = a != nullptr ? a->getUid() : 0;
    const FightType type = layer != nullptr ? layer->getFightType() : FightTypeAdventure;
    if (type == FightTypeAdventure) {
        EventInfo* event = currentEvent();
        // The current event wins over the layer's id. Event mode 1 is reported by its ueid, other
        // modes by their eiid.
        const int id = event == nullptr ? (layer != nullptr ? layer->getEventId() : 0)
                                        : (event->getEventMode() == 1 ? event->getUeid() : event->getEiid());
        auto* message = new CMessage(kAdventureEscapeId);
        message->Add(uid);
        message->Add(id);
        message->Add(0);
        DispatchMessageManager::getInstance()->sendMessageNow(message, true);
    } else if (layer != nullptr && (layer->getFightData() == nullptr || layer->getFightData()->fromVisit == 0)) {
        auto* message = new CMessage(kArenaEscapeId);
        message->Add(uid);
        message->Add(layer->getOpponentId());
        message->Add(0);
        DispatchMessageManager::getInstance()->sendMessageNow(message, true);
    }
    if (layer != nullptr) layer->clearPetNode();
    sound->playEffect("battle_defeat");
    BattleEndDefeat* defeat = BattleEndDefeat::createBattleDefeat();
    if (defeat != nullptr) {
        defeat->setFightType(type);
        defeat->addButtonTouchListener([defeat](engine::Ref*, TouchType) {
            // Removing the panel from its parent could drop its last reference and destroy this
            // listener while it runs, so an extra reference is held until the cleanup is done.
            defeat->retain();
            defeat->removeFromParent();
            FightManager* m = FightManager::getInstance();
            m->clearEffectNodes();
            m->removeFightScene();
            WindowManager::getInstance()->closeAllWindow();
            defeat->release();
        });
    }
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    // The local loss count rises by one only for an adventure with chapter type 0, for example
    // from 4 to 5.
    if (type == FightTypeAdventure && adventure != nullptr && adventure->getChapterType() == 0 && a != nullptr &&
        a->getUserCount() != nullptr) {
        a->getUserCount()->setPvelose(a->getUserCount()->getPvelose() + 1);
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (defeat != nullptr && running != nullptr) running->addChild(defeat);
}
