// OperationUILayer: the town's heads-up display: the player block, six resource bars, the feature buttons and their notices.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}
class BaseButton;
class BaseWindow;
class ButtonNormal;
class LabelProgressLayer;
class SceneFileButton;
class WinddowDelegate;

/**
 * Every rectangle of the display, from the window size and the screen scale alone: each is the
 * centre of its element and its size.
 */
struct HudLayout {
    struct Box {
        engine::Vec2 centre;
        engine::Size size;
    };
    Box leftSlot[4];
    Box pocket, myPets, academy, map, setting, arena;
    Box hearts, coins, food, chat, energy, gems, workQueue, shield, bulletin;

    static HudLayout compute(const engine::Size& window);
};

/** The shown values of the six bars, for tools that print the display's state; -1 for a bar
 *  that does not exist. */
struct HudBarValues {
    int food = -1;
    int gcoin = -1;
    int heart = -1;
    int energy = -1;
    int gems = -1;
    int workQueue = -1;
};

/**
 * The display is built once by createOperationUILayer and keeps itself current through its
 * notification observers, registered at set-up and removed when it leaves the scene. Every
 * builder returns early once its element exists, so an observer may call it again to refresh
 * a button's visibility. Feature buttons gated by a game function follow one visibility rule
 * (a record exists, and its row's show is 1 or the function is open); a missing record hides
 * the button. Windows it opens tell its window delegate windowOpen first and take it as their
 * delegate. All children belong to the node; the fields only refer to them. Main thread only.
 */
class OperationUILayer : public engine::Layer {
public:
    static constexpr int kPlusTag = 99;
    static constexpr int kNewMarkTag = 1002;
    static constexpr int kAvatarTag = 91;
    static constexpr int kLevelUpTag = 8888;
    static constexpr int kActivityTimeTag = 5656;
    static constexpr int kInviteWindowTag = 1002;
    static constexpr int kTutorialState = 9;
    static constexpr const char* kActivityRefreshKey = "activityRefresh";
    static constexpr const char* kShowBoxName = "m_showBox";

    /** The display, set up; null when the node cannot be set up. */
    static OperationUILayer* createOperationUILayer();
    /** The notifications the display observes, in the order it registers them. */
    static const std::vector<const char*>& observedNotifications();

    virtual int getPlayerLevel() const { return _playerLevel; }
    virtual void setPlayerLevel(int level) { _playerLevel = level; }
    virtual engine::Node* getNameLevelAccount() const { return _nameLevelAccount; }
    virtual void setNameLevelAccount(engine::Node* node) { _nameLevelAccount = node; }
    virtual engine::Node* getLevelLabel() const { return _levelLabel; }
    virtual void setLevelLabel(engine::Node* node) { _levelLabel = node; }
    virtual engine::Label* getNameLabel() const { return _nameLabel; }
    virtual void setNameLabel(engine::Label* label) { _nameLabel = label; }
    virtual ButtonNormal* getVipButton() const { return _vipButton; }
    virtual void setVipButton(ButtonNormal* button) { _vipButton = button; }
    virtual ButtonNormal* getPocketButton() const { return _pocketButton; }
    virtual void setPocketButton(ButtonNormal* button) { _pocketButton = button; }
    virtual ButtonNormal* getMyPetsButton() const { return _myPetsButton; }
    virtual void setMyPetsButton(ButtonNormal* button) { _myPetsButton = button; }
    virtual ButtonNormal* getAcadmyButton() const { return _acadmyButton; }
    virtual void setAcadmyButton(ButtonNormal* button) { _acadmyButton = button; }
    virtual ButtonNormal* getTaskButton() const { return _taskButton; }
    virtual void setTaskButton(ButtonNormal* button) { _taskButton = button; }
    virtual ButtonNormal* getMapButton() const { return _mapButton; }
    virtual void setMapButton(ButtonNormal* button) { _mapButton = button; }
    virtual ButtonNormal* getArenaButton() const { return _arenaButton; }
    virtual void setArenaButton(ButtonNormal* button) { _arenaButton = button; }
    virtual ButtonNormal* getChatButton() const { return _chatButton; }
    virtual void setChatButton(ButtonNormal* button) { _chatButton = button; }
    virtual BaseButton* getNewEmail() const { return _newEmail; }
    virtual void setNewEmail(BaseButton* button) { _newEmail = button; }
    virtual WinddowDelegate* getWDelegate() const { return _delegate; }
    virtual void setWDelegate(WinddowDelegate* delegate) { _delegate = delegate; }
    virtual void windowMoveOver() {}

    // --- the rest of the display -----------------------------------------------------------
    ButtonNormal* getHeadButton() const { return _headButton; }
    ButtonNormal* getRankButton() const { return _rankButton; }
    ButtonNormal* getFriendButton() const { return _friendButton; }
    ButtonNormal* getSettingButton() const { return _settingButton; }
    ButtonNormal* getAllPetsButton() const { return _allPetsButton; }
    ButtonNormal* getBulletinButton() const { return _bulletinButton; }
    ButtonNormal* getAutoFarmButton() const { return _autoFarmButton; }
    SceneFileButton* getFreeGemsButton() const { return _freeGemsButton; }
    engine::Label* getMapCaption() const { return _mapCaption; }
    engine::Label* getEnergyTimerLabel() const { return _energyTimerLabel; }
    engine::Sprite* getEnergyTimerBack() const { return _energyTimerBack; }
    engine::Sprite* getAttackUpMark() const { return _attackUpMark; }
    engine::Node* getLevelUpEffect() const { return _levelUpEffect; }
    const std::vector<BaseButton*>& getActivityButtons() const { return _activityButtons; }
    const std::vector<ButtonNormal*>& getLeftColumn() const { return _leftColumn; }
    bool isInWorldMap() const { return _inWorldMap; }
    const HudLayout& getLayout() const { return _layout; }
    /** The bars in their order: food, gold coins, hearts, energy, gems, work queues. */
    LabelProgressLayer* getBar(int index) const;
    /** The counts the six bars show now. */
    HudBarValues getBarValues() const;

    // --- operations the town and the tutorial call -----------------------------------------
    /** The my-pets window's close hook: what the display does when that window closes. */
    static void closePetMyPet() { myPetsClosed(); }
    void setHideButtonAll();
    void setTouchAllButton(bool on);
    void setAllProgressLayer(bool on);
    /** The task-not-finished bubble beside the point; made once while it lives. */
    void createbox(const engine::Vec2& point);
    void createUpdataNameLevelWithAccount(engine::Ref* ignored);
    void createFoodsLayer();
    void createGcoinsLayer();
    void createHeartLayer();
    void createEnergyLayer();
    void createGemsLayer();
    void createWorkerLayer();
    /** Arranges the left column and moves the bulletin onto the shield rectangle. */
    void repeatButtonPoint();
    void createActivityButton();
    void updateActivityButton(engine::Ref* ignored);
    void upLevelAnimation();
    void updataFoodsTimeLabel(engine::Ref* ignored);
    void examinePetUp(engine::Ref* ignored);

    // --- feature buttons (each a no-op refresh of its visibility once built) ----------------
    void createRankButton();
    void createFriendButton();
    void createPocketButton();
    void createMyPetsButton();
    void createSettingButton();
    void createMapButton();
    void createAllPetsButton();
    void createTaskButton();
    void createAcadmyButton();
    void createArenaButton();
    void createBulletinButton();
    void createChatButton();
    void createFreeGemsButton();
    void createAutoFarmButton();
    void createNewEmailButton();

    // --- what the buttons do -------------------------------------------------------------
    void touchHeadButton();
    void touchVipButton();
    void touchRankButton();
    void touchFriendButton();
    void touchAllPetsButton();
    void touchTaskButton();
    void touchPocketButton();
    void touchMyPetsButton();
    void touchAcadmyButton();
    void touchSettingButton();
    void touchMapButton();
    void touchArenaButton();
    void touchBulletinButton();
    void touchChatButton();
    void touchFoodBar();
    void touchCoinsBar();
    void touchHeartBar();
    void touchEnergyBar();
    void touchGemsBar();
    /** The work-queue purchase: its bar and its "+" button. */
    void touchWorkerBar();

    void onExit() override;
    ~OperationUILayer() override;

protected:
    OperationUILayer() = default;
    bool init() override;

private:
    // observers
    void registerObservers();
    void onAccountGems(engine::Ref* ignored);
    void onAccountFood(engine::Ref* ignored);
    void onAccountEnergy(engine::Ref* ignored);
    void onAccountHeart(engine::Ref* ignored);
    void onAccountGcoin(engine::Ref* ignored);
    void onAccountShield(engine::Ref* ignored);
    void onAccountUserName(engine::Ref* ignored);
    void onAccountWorkqueue(engine::Ref* ignored);
    void onQuestInvite(engine::Ref* value);
    void upUaDaSay(engine::Ref* line);
    void onGameFunction(engine::Ref* gfid);
    void onAcademeWindow(engine::Ref* riid);
    void onChangePhoto(engine::Ref* ignored);
    void onUpdateExp(engine::Ref* ignored);
    void onSwitchLayer(engine::Ref* ignored);
    void onUpdateVip(engine::Ref* ignored);
    void onResearchOk(engine::Ref* record);
    void onOpenTask(engine::Ref* ignored);
    void onOpenMyPet(engine::Ref* ignored);
    void onOpenFriend(engine::Ref* ignored);
    void onOpenLoveTree(engine::Ref* ignored);
    void onOpenArena(engine::Ref* ignored);
    void onOpenPocket(engine::Ref* ignored);
    void onUpdateRanking(engine::Ref* ignored);

    // building blocks
    ButtonNormal* makeEdgeButton(const std::string& frame, const std::string& icon, const HudLayout::Box& box,
                                 bool tint);
    /** Visibility, new mark and release listener of a gated button, from its record. */
    void applyGate(ButtonNormal* button, const std::string& key, bool acknowledgeFirst, void (OperationUILayer::*open)());
    void addNewMark(engine::Node* button);
    void addCaption(ButtonNormal* button, const std::string& key, const engine::Vec2& at);
    LabelProgressLayer* makeBar(const std::string& text, const std::string& icon, const HudLayout::Box& box);
    void addPlusButton(LabelProgressLayer* bar, void (OperationUILayer::*handler)());
    void showInfoPopup(int kind, int helpId, const engine::Vec2& at);
    /** The common start of a window the display opens; then shows it at the scene centre. */
    void openWindow(BaseWindow* window, bool slide = true, bool dim = true);
    void refreshRankBadge();
    void refreshActivityTimes(float dt);
    void showMapButtonByRule();
    int freeWorkQueues() const;
    void forgetBadgeButtons();
    static void taskClosed();
    static void myPetsClosed();
    static void academyClosed();

    std::vector<BaseButton*> _activityButtons;
    ButtonNormal* _headButton = nullptr;
    ButtonNormal* _rankButton = nullptr;
    ButtonNormal* _friendButton = nullptr;
    int _playerLevel = 0;
    engine::Node* _nameLevelAccount = nullptr;
    engine::Node* _levelLabel = nullptr;
    engine::Label* _nameLabel = nullptr;
    ButtonNormal* _vipButton = nullptr;
    ButtonNormal* _pocketButton = nullptr;
    ButtonNormal* _myPetsButton = nullptr;
    ButtonNormal* _acadmyButton = nullptr;
    ButtonNormal* _taskButton = nullptr;
    ButtonNormal* _mapButton = nullptr;
    ButtonNormal* _arenaButton = nullptr;
    ButtonNormal* _chatButton = nullptr;
    BaseButton* _newEmail = nullptr;
    engine::Node* _levelUpEffect = nullptr;
    ButtonNormal* _settingButton = nullptr;
    ButtonNormal* _allPetsButton = nullptr;
    ButtonNormal* _shieldButton = nullptr;
    ButtonNormal* _bulletinButton = nullptr;
    WinddowDelegate* _delegate = nullptr;
    engine::Label* _mapCaption = nullptr;
    engine::Label* _energyTimerLabel = nullptr;
    engine::Sprite* _energyTimerBack = nullptr;
    LabelProgressLayer* _bars[6] = {};
    engine::Size _plusSize;
    HudLayout _layout;
    engine::Sprite* _attackUpMark = nullptr;
    std::vector<ButtonNormal*> _leftColumn;
    engine::Node* _levelUpLabel = nullptr;
    bool _inWorldMap = false;
    ButtonNormal* _autoFarmButton = nullptr;
    SceneFileButton* _freeGemsButton = nullptr;
    bool _observing = false;
};
