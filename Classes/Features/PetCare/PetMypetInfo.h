// PetMypetInfo: the chosen pet's detail page of the my-pets window: its values, stars, quality, and the buttons acting
// on it (masteries, species information, breeding permission, fusion).
#pragma once

#include <memory>
#include <set>
#include <string>

#include "UI/BaseButton.h"
#include "UI/CommonDialog.h"
#include "engine/scene/Layer.h"

class ButtonNormal;
class ClickStraight;
class ImageAndNumNode;
class InputDialog;
class PromptBox;
class SceneFileButton;
class LabelEx;
class PetMypetTableView;
class PetNode;
class TimeProgress;
class ZQMyPetBreedInfo;
class ZQUserGameFunction;

/**
 * One owned pet's page, kept while the my-pets window is open; the grid makes it show whichever pet is chosen. The pet
 * is retained, so a released pet stays readable while the page lives. Buttons whose game function is missing, or
 * locked and not shown while locked, are left hidden. Main thread only.
 */
class PetMypetInfo : public engine::Layer, public DialogDelegate {
public:
    static constexpr int kBadgeTag = 1002;
    static constexpr int kQualityNumberTag = 101;

    /** A new autoreleased page for `pet` (null allowed: an empty page); null when it fails. */
    static PetMypetInfo* createpetInfo(ZQMyPetBreedInfo* pet);
    /** Shows `pet` from now on. */
    void updadePetInfo(ZQMyPetBreedInfo* pet);
    /** Refreshes the level, the values, the quality and the learnable badge. */
    void updateInfo();
    /** Refreshes the mastery bonuses after the pet's masteries changed. */
    void upuateEqui(engine::Ref* sender);
    void changeQuality(ZQMyPetBreedInfo* pet);
    /** Blinks the value rows of the stats whose saved value differs from `after`'s; the saved stats stay. */
    void createUpAction(ZQMyPetBreedInfo* before, ZQMyPetBreedInfo* after);
    /** Masteries `pet` could learn now; shows the masteries badge when above 0, removes it at 0. */
    int getSkillLearnNum(ZQMyPetBreedInfo* pet);

    void onEnter() override;
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override {}
    /** After food was bought for a feed (dialog tag 1230): feeds once when the feed area allows it. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;

    static constexpr int kBuyFoodTag = 1230;
    /** The progress text of `done` feeds of `perLevel`: at most one decimal and "%"; "0%" without feeds per level. */
    static std::string feedPercent(int done, int perLevel);

    // The feed area.
    void touchOnceFeed(engine::Ref* sender);
    void touchContinuousFeed(engine::Ref* sender);
    void touchFeedOrEvolution(engine::Ref* sender);
    /** Observer of "NOVICE_MYPET_FEED_BUTTON": the guide hand over the feed or action button. */
    void addArrowFeedButton(engine::Ref* sender);
    void updataTime(float dt);
    ClickStraight* getFeedButton() const { return _feedButton; }
    TimeProgress* getFeedProgress() const { return _bar; }
    ButtonNormal* getActionButton() const { return _actionButton; }
    bool isActionFeedingNow() const { return _actionFeedingNow; }
    engine::Node* getClock() const { return _clock; }
    LabelEx* getClockLabel() const { return _clockLabel; }

    ZQMyPetBreedInfo* getPet() const { return _pet; }
    engine::Node* getPanel() const { return _panel; }
    LabelEx* getNameLabel() const { return _name; }
    LabelEx* getSpecialtyLabel() const { return _specialty; }
    LabelEx* getLevelLabel() const { return _level; }
    LabelEx* getDamageLabel() const { return _damage; }
    LabelEx* getDamageBonusLabel() const { return _damageBonus; }
    LabelEx* getHealthLabel() const { return _health; }
    LabelEx* getHealthBonusLabel() const { return _healthBonus; }
    LabelEx* getSpeedLabel() const { return _speed; }
    LabelEx* getSpeedBonusLabel() const { return _speedBonus; }
    LabelEx* getWorkLabel() const { return _work; }
    engine::Node* getStar(int i) const { return i >= 0 && i < kStars ? _stars[i] : nullptr; }
    ButtonNormal* getQualityButton() const { return _qualityButton; }
    engine::Node* getQualityTips() const { return _qualityTips; }
    ButtonNormal* getFusionButton() const { return _fusionButton; }
    ButtonNormal* getSkillButton() const { return _masteriesButton; }
    ButtonNormal* getPetInfoButton() const { return _petInfoButton; }
    ButtonNormal* getLoveButton() const { return _loveButton; }
    SceneFileButton* getPetSkillButton() const { return _skillButton; }
    PromptBox* getSkillPrompt() const { return _skillPrompt; }
    /** The skill button's listener: the skill's tooltip while it is pressed. */
    void touchSkillBangen(engine::Ref* sender, int type);

    // The pet's figure and the effects around it.
    static constexpr int kPetZ = 12;
    static constexpr int kLevelUpZ = 13;
    static constexpr int kFeedbackZ = 90;
    static constexpr const char* kLevelUpFile = "pet_level_up_effect.ccbi";
    /** The scene file of a species' figure. */
    static std::string petSceneFile(int pbid);
    PetNode* getPetAnimation() const { return _petAnimation; }
    /** True once a sequence of the current figure has completed and no tap has started another since. */
    bool isPetReady() const { return _petReady; }
    engine::Node* getLevelUpEffect() const { return _levelUpEffect; }
    /** The sprite sheets the figures have loaded so far; released when the page goes. */
    const std::set<std::string>& getLoadedSheets() const { return _loadedSheets; }
    /** Plays the level-up effect over the figure, replacing a running one. */
    void upLevelAnimation();
    void evolutionAnimationOver();
    /** The food one feed takes, floating up from the feed button; nothing when food is short. */
    void createAction();
    /** Observer of "GUIDE_ARROW_PET_SKILL_BUTTON": the guide hand over the masteries button. */
    void addPetSkillArrow(engine::Ref* sender);

    // Evolving, renaming and releasing.
    static constexpr int kBuyNicknameTag = 1231;
    static constexpr int kRenameDialogTag = 981;
    static constexpr int kSpinnerTag = 982;
    static constexpr int kEvolveCardZ = 2147483647;
    static constexpr const char* kBuyEvolveName = "buyThing";
    /** Whether a new name fits: 3 to 18 bytes. */
    static bool nameLengthFits(const std::string& name);
    /** In the evolve state the evolve item with its counts, or the top-level note for a final form; else neither. */
    void evolutionState(bool show);
    void EvolutionPet();
    /** The evolution card's listener: the page shows the new form. */
    void createEvolveEnd(engine::Ref* sender);
    void changeName(engine::Ref* sender);
    void questChangePetName(engine::Ref* sender);
    /** Observer of "changePetName" with the server's result code boxed. */
    void delChangePetNameMeassage(engine::Ref* result);
    void Freeingpet(engine::Ref* sender);
    ImageAndNumNode* getEvolveItem() const { return _evolveItem; }
    LabelEx* getMaxLevelNote() const { return _maxLevelNote; }
    /** The open rename dialog, found by its tag: the page holds no pointer to a window that may close. */
    InputDialog* getRenameDialog() const;
    ButtonNormal* getRenameButton() const { return _renameButton; }
    ButtonNormal* getReleaseButton() const { return _releaseButton; }

protected:
    PetMypetInfo() = default;
    ~PetMypetInfo() override;

private:
    static constexpr int kStars = 7;
    enum class FeedArea { Evolve, FeedingNow, Feed };

    /** The state the shown pet calls for. */
    FeedArea feedAreaFor() const;
    bool initWithinfo(ZQMyPetBreedInfo* pet);
    void createBg();
    void createStar();
    void createConetent();
    void createSkillButton();
    void createPetInfoButton();
    void createPetLoveSetting();
    void createPetSkillButton();
    void removeSkillPrompt();
    void createFusionButton();
    void createSceneFileAction();
    /** Routes the figure's completions to the page; the figure claims them when it first enters. */
    void hookPetAnimation();
    void sceneFileActionEnd(const std::string& name);
    void touchPet();
    /** "cheer_rb", unless it was the last to complete; `later` queues it to the next frame. */
    void cheer(bool later);
    void noticeClose(engine::Ref*) {}
    void createRenameButton();
    void createFreePetButton();
    /** Grey for a pet that may not go: the starting pet, a team member, a breeding pet. */
    void colourReleaseButton();
    void placeNameButtons();
    void sendNewName(const std::string& name);
    void removeRenameSpinner();
    void showEvolveCard();
    PetMypetTableView* grid() const;
    void createQualityButton(float x, float y);
    void showQualityTips();
    void removeQualityTips();
    void showStars();
    void showName();
    void setValues();
    void setBonuses();
    void setLoveVisibility();
    void openMasteries();
    void openPetPages();
    void touchFusion();
    /** Applies the unlock rule of `key` to `button`: true when the button works. */
    bool gate(ButtonNormal* button, const std::string& key);
    void setFeedArea();
    void placeInFeedArea(engine::Node* button);
    void createFeedButton();
    void feedPetUpdateProgressUI();
    void feedPetUpdateUI();
    void judgePetState();
    void updateFeedState();
    /** Puts the area into feeding-now (true) or evolve (false), making the action button when needed. */
    void updateFeedOrEvolution(bool feedingNow);
    void clockCreate(bool visible);
    void sendMessage(int count);
    void filshFeedPet();
    void takePet(ZQMyPetBreedInfo* pet);
    void saveStats();
    void refreshCard();
    LabelEx* row(const std::string& key, float y);
    LabelEx* bonusLabel(LabelEx* value);

    ZQMyPetBreedInfo* _pet = nullptr;
    engine::Node* _panel = nullptr;
    LabelEx* _name = nullptr;
    LabelEx* _specialty = nullptr;
    LabelEx* _level = nullptr;
    LabelEx* _damage = nullptr;
    LabelEx* _damageBonus = nullptr;
    LabelEx* _health = nullptr;
    LabelEx* _healthBonus = nullptr;
    LabelEx* _speed = nullptr;
    LabelEx* _speedBonus = nullptr;
    LabelEx* _work = nullptr;
    engine::Node* _stars[kStars] = {};
    engine::Node* _element = nullptr;
    ButtonNormal* _qualityButton = nullptr;
    engine::Node* _qualityTips = nullptr;
    ButtonNormal* _fusionButton = nullptr;
    ButtonNormal* _masteriesButton = nullptr;
    ButtonNormal* _petInfoButton = nullptr;
    ButtonNormal* _loveButton = nullptr;
    SceneFileButton* _skillButton = nullptr;
    PromptBox* _skillPrompt = nullptr;  // retained: it lives in the running scene, not in the page
    ClickStraight* _feedButton = nullptr;
    TimeProgress* _bar = nullptr;
    ButtonNormal* _actionButton = nullptr;
    bool _actionFeedingNow = false;
    engine::Node* _clock = nullptr;
    LabelEx* _clockLabel = nullptr;
    int _savedFeedingTime = 0;
    PetNode* _petAnimation = nullptr;
    int _tapCount = 0;
    int _walkCount = 0;
    bool _petReady = false;
    engine::Node* _levelUpEffect = nullptr;
    std::set<std::string> _loadedSheets;
    ImageAndNumNode* _evolveItem = nullptr;
    LabelEx* _maxLevelNote = nullptr;
    ButtonNormal* _renameButton = nullptr;
    ButtonNormal* _releaseButton = nullptr;
    // Health, attack and attack speed when last taken: what the stat blink compares against.
    float _savedHealth = 0;
    float _savedAttack = 0;
    float _savedAttackwait = 0;
    // Listeners and the masteries window hold it weakly to tell whether the page still lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
