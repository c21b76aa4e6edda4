// BuildSprite: the drawn building on the town map: its scene node, name label, bars, floating texts and lifted look.
#pragma once

#include <functional>
#include <string>

#include "Scene/Town/CollectAnimation.h"
#include "UI/MenuBg.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Touch;
}  // namespace engine

class ButtonNormal;
class GreySprite;

class ProgressSprite;
class ZQUserBuilding;

/**
 * One building's picture. The scene node comes from downloadable scene files: without one
 * every operation that needs it does nothing; a missing tag-9999 child puts the info point at
 * the scene node's origin; a missing tag-8080 child makes no touch area.
 */
class BuildSprite : public engine::Node, public CollectAnimationDelegate {
public:
    static constexpr float kBarRise = 74.f;
    static constexpr int kTopOrder = 2147483647;
    static constexpr int kAnchorTag = 9999;
    static constexpr int kTouchAreaTag = 8080;

    ENGINE_CREATE_FUNC(BuildSprite)

    /** Builds or rebuilds the scene node, keeping the overlays; false when the scene cannot be built. */
    bool initWithParam(const std::string& sceneFile, int bdid, const engine::Size& size);

    /**
     * A picture from a research icon spec: a picture frame name ("….png") scaled to 64 device
     * units, else a scene file, optionally followed by "," and a timeline (its "_small"
     * variant preferred). None when the spec names nothing that can be built.
     */
    static engine::Node* createIconNode(const std::string& spec);

    void changeBuildState(const std::string& timeline);
    void playerAnimation(const std::string& timeline);
    /** The named timeline's duration; 0 without a scene node or such a timeline. */
    float getTimelineDuration(const std::string& timeline) const;
    /** The timeline running on the scene node, "" when none. */
    std::string getRunningTimeline() const;
    void changeBuildScale(float scale);
    float getBuildScale() const { return _buildScale; }
    void addBuildData(ZQUserBuilding* building) { _building = building; }
    ZQUserBuilding* getBuilding() const { return _building; }
    engine::Node* getSceneNode() const { return _sceneNode; }
    CollectAnimation* getCollectAnimation() const { return _collectAnimation; }

    /** The tag-9999 child's position raised by 12 device units. */
    engine::Vec2 getInfoPoint() const;

    /** An existing label is removed whatever `show` says; otherwise true makes it. */
    void showNameandLevel(bool show);
    void upuataLevel();
    engine::Node* getNameNode() const { return _nameNode; }

    void addProgress(float fraction, float seconds);
    void changeProgress(float fraction, float seconds);
    void removeProgress();
    ProgressSprite* getProgressBar() const { return _progressBar; }

    /** The second bar: a running research or breeding. */
    void addResearchProgress(float fraction, float seconds);
    void changeResearchProgress(float fraction, float seconds);
    void removeResearchProgress();
    ProgressSprite* getSecondBar() const { return _secondBar; }

    void touchFrom(float seconds, float fraction);
    void changeFromPro(float seconds, float fraction);
    void dissMissFrom();
    ProgressSprite* getFarmBar() const { return _farmBar; }

    /**
     * The amount with the resource's icon fading out while it rises in 1 s: 100 device units
     * from the info point, or 50 from the hidden scene node of a building being removed
     * (`onBuilding` false). A plot watered by a friend shows the watered variant instead.
     * The callback runs when the text has finished.
     */
    void addCollectFont(int amount, int resource, bool onBuilding, std::function<void()> callback);
    /** Removes a finished floating text. */
    void removeFont(engine::Node* sender);
    /** The last floating text was shown on the building. */
    virtual bool getDetaleAll() const { return _detaleAll; }
    virtual void setDetaleAll(bool on) { _detaleAll = on; }

    void pickup();
    void putdown();
    void moveTurf(bool valid);
    void addArrow();
    void removeArrowMust();
    engine::Node* getArrowNode() const { return _arrowNode; }
    /** The "bright" program on the scene node's sprites, two levels down, and back. */
    void pickupSpecialBuild();
    void putdownSpecialBuild();

    /** The scene node's descendant with the tag, down the first-child chain. */
    static engine::Node* getSubNodeByTag(int tag, engine::Node* node);
    engine::Size getAouchAreaSize() const;
    engine::Vec2 getAouchAreaPoint() const;
    bool isTouchArea(const engine::Touch* touch) const;

    void digFarm();
    /** The sleeping marks over a people's house at night. */
    void addSleepAnimation();
    void removeSleepAnimation();
    engine::Node* getSleepNode() const { return _sleepNode; }
    /** The guest book's new-message badge on or off. */
    void addGusetBookState(bool show);
    engine::Node* getGuestBookBadge() const { return _guestBookBadge; }

    /** The confirm and cancel buttons of a newly bought building; rebuilt only when `invalid` changes. */
    void addNewBuildMenu(bool invalid);
    void removeNewBuildMenu();
    /** Posts "BuildSpriteNewBuildConfirmNoti" once until the menu is rebuilt. */
    void actionNewConfirm();
    /** Posts "BuildSpriteNewBuildCancelNoti" with the building id. */
    void actionNewCancel();
    /** Cleared, the confirm button posts again (a confirmation that could not go through). */
    void setConfirmSent(bool sent) { _confirmSent = sent; }
    bool getConfirmSent() const { return _confirmSent; }
    ButtonNormal* getBuildOkButton() const { return _okButton; }
    ButtonNormal* getBuildCancelButton() const { return _cancelButton; }

    /** The status label and tip shown over the building; none until the indicators make them. */
    engine::Node* getStateLabel() const { return _stateLabel; }
    MenuBg* getTips() const { return _tips; }
    /** A tip bubble with that picture over the building; nothing while the upgrade bar is shown. */
    void showTips(const std::string& frame, bool large, bool avatar);
    void dismissTips();
    void deleteTips();
    /** Per-frame refresh of the status indicators on the own island. */
    void timeUpdata();
    void addState();
    /** The scene node shows one of the bars. */
    bool barShown() const;
    /** A press on the tip; collects a full factory. True when the press is inside the tip. */
    bool isTouchTipsBengen(const engine::Touch* touch);
    bool isTouchTipsMove(const engine::Touch* touch);
    bool isTouchTipsEnd(const engine::Touch* touch);
    void collectFood(engine::Ref* sender);
    void collectG(engine::Ref* sender);
    virtual bool getIstouch() const { return _istouch; }
    virtual void setIstouch(bool on) { _istouch = on; }
    virtual bool getDealLogic() const { return _dealLogic; }
    /** Per-frame refresh of a farm plot's watering state: the avatar tip of who watered it on the own island. */
    void visitFrame();
    void CreateWaterImage();
    /** A press on the visitor's watering can; true when inside it. */
    bool touchWaterBangen(const engine::Touch* touch);
    void touchWaterMove(const engine::Touch* touch);
    void touchWaterEnd(const engine::Touch* touch);
    void TouchWaterEndCallback();
    GreySprite* getWaterSprite() const { return _waterSprite; }
    /** The floating text of a watered plot: the amount, the bonus percentage and the icon, or for
     *  "TXT_FOOD_ADD" the localized text with the percentage. */
    void addCollectFrameRes(int resource, int amount, const std::string& key, const engine::Color3B& colour);
    /** The love house's breeding effect is shown. */
    bool hasBreedingEffect() const { return _breedingEffect != nullptr; }
    /** The academy's picture of the running research and the `riid` it shows (0 for none). */
    engine::Node* getResearchIcon() const { return _researchIcon; }
    int getShownResearch() const { return _shownResearch; }

    virtual bool getSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }
    virtual bool getSelectedSpecial() const { return _selectedSpecial; }
    virtual void setSelectedSpecial(bool on) { _selectedSpecial = on; }
    virtual bool getHasSeed() const { return _hasSeed; }
    virtual void setHasSeed(bool hasSeed) { _hasSeed = hasSeed; }
    /** The type of a fixed building drawn without a building object. */
    virtual int getbtid() const { return _btid; }
    virtual void setbtid(int btid) { _btid = btid; }
    virtual int getBdit() const { return _bdit; }
    virtual void setBdit(int bdid) { _bdit = bdid; }
    /** The scene node's position as built. */
    virtual engine::Vec2 getBulidCCbiNodePoint() const { return _sceneNodePoint; }
    virtual void setBulidCCbiNodePoint(const engine::Vec2& point) { _sceneNodePoint = point; }
    virtual engine::Vec2 getBuildOkButtonPoint() const { return _okButtonPoint; }
    virtual void setBuildOkButtonPoint(const engine::Vec2& point) { _okButtonPoint = point; }
    virtual void setDealLogic(bool on) { _dealLogic = on; }

    void finishAnimation(CollectAnimation*) override {}
    void createAnimation(CollectAnimation*) override {}

protected:
    BuildSprite() = default;
    ~BuildSprite() override;

private:
    ProgressSprite* makeBar(float fraction, float seconds, const char* labelName, const std::string& suffix);
    void setBarText(ProgressSprite* bar, const char* labelName, float seconds, const std::string& suffix);
    void placeName(float rise);
    void keep(engine::Node* node, int order);
    void addStateLabel(const std::string& key);
    void removeStateLabel();
    void factoryState(int resourceIcon);
    void loveState();
    void removeBreedingEffect();
    void treeState(int resourceIcon);
    bool insideTip(const engine::Touch* touch) const;
    bool insideWater(const engine::Touch* touch) const;
    void removeWaterSprite();
    void academyState();
    void removeResearchIcon();
    void floatFrameRes(int resource, int amount, const std::string& key, const engine::Color3B& colour,
                       std::function<void()> callback);
    void floatAway(engine::Node* node, engine::Node* parent, const engine::Vec2& start, float rise,
                   std::function<void()> callback);
    void newBuildCues();
    int produced() const;
    int canCollect() const;

    float _buildScale = 1.f;
    engine::Node* _sceneNode = nullptr;
    engine::Node* _shovelNode = nullptr;
    engine::Size _size;
    bool _selected = false;
    bool _selectedSpecial = false;
    bool _hasSeed = false;
    ZQUserBuilding* _building = nullptr;
    CollectAnimation* _collectAnimation = nullptr;
    engine::Node* _nameNode = nullptr;
    engine::Node* _stateLabel = nullptr;
    ProgressSprite* _secondBar = nullptr;
    ProgressSprite* _farmBar = nullptr;
    engine::Node* _arrowNode = nullptr;
    engine::Node* _researchIcon = nullptr;
    engine::Node* _guestBookBadge = nullptr;
    engine::Node* _sleepNode = nullptr;
    int _shownResearch = 0;
    int _btid = 0;
    int _bdit = 0;
    bool _detaleAll = true;
    engine::Vec2 _sceneNodePoint;
    MenuBg* _tips = nullptr;
    bool _istouch = true;
    bool _dealLogic = false;
    int _treeSeconds = 0;
    GreySprite* _waterSprite = nullptr;
    engine::Node* _wateringNode = nullptr;
    bool _waterAllowed = true;
    ProgressSprite* _progressBar = nullptr;
    engine::Node* _breedingEffect = nullptr;
    ButtonNormal* _okButton = nullptr;
    ButtonNormal* _cancelButton = nullptr;
    bool _confirmSent = false;
    engine::Vec2 _okButtonPoint;
};
