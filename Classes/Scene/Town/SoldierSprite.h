// SoldierSprite: a figure drawn on the town map: frame animations by action and direction, shadow, bubbles, tips and touch box.
#pragma once

#include <string>
#include <vector>

#include "Scene/Town/SoldierFrameManager.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Layer;
class MoveTo;
class Sprite;
class Touch;
}
class BaseLayer;
class MenuBg;
class ZQMyPetBreedInfo;

/**
 * One walking figure. Its owner drives `updateFrame` once per frame. Art is downloadable: a
 * missing frame keeps the frame shown, an animation without frames never advances, and a scene
 * file without the pet node or the reference box leaves body and shadow at (0, 0) and no touch
 * box. Main thread only.
 */
class SoldierSprite : public engine::Node {
public:
    static constexpr int kMoveActionTag = 1110;
    static constexpr float kFirstInterval = 2.f / 15.f;
    static constexpr float kIdleInterval = 0.14f;
    static constexpr float kOtherInterval = 0.1f;

    ENGINE_CREATE_FUNC(SoldierSprite)
    ~SoldierSprite() override;

    virtual engine::Vec2 getLeftTopTile() const { return _leftTopTile; }
    virtual void setLeftTopTile(const engine::Vec2& tile) { _leftTopTile = tile; }
    virtual bool getIsPet() const { return _isPet; }
    virtual void setIsPet(bool on) { _isPet = on; }
    virtual ZQMyPetBreedInfo* getSoldierData() const { return _soldierData; }
    /** Retained: the figure reads the record until its destructor has run. */
    virtual void setSoldierData(ZQMyPetBreedInfo* data);
    virtual const std::string& getPlist() const { return _plist; }
    virtual void setPlist(const std::string& plist) { _plist = plist; }
    virtual BaseLayer* getBaselayer() const { return _baseLayer; }
    virtual void setBaselayer(BaseLayer* layer) { _baseLayer = layer; }
    virtual int getPpid() const { return _ppid; }
    virtual void setPpid(int ppid) { _ppid = ppid; }
    virtual int getRiid() const { return _riid; }
    virtual void setRiid(int riid) { _riid = riid; }
    virtual int getUpgradeBdid() const { return _upgradeBdid; }
    virtual void setUpgradeBdid(int bdid) { _upgradeBdid = bdid; }
    virtual int getPutDownItemid() const { return _putDownItemid; }
    virtual void setPutDownItemid(int id) { _putDownItemid = id; }

    // --- building and art --------------------------------------------------------------
    bool initWithParam(SoldierFrameObj* frameObj);
    /** Retained, so that a registry cleared first leaves the figure's boxes readable. */
    void setFrameObj(SoldierFrameObj* frameObj);
    SoldierFrameObj* getFrameObj() const { return _frameObj; }
    void resetChirdPosition();
    void resetNPCChirdPosition();

    // --- placement and walking ---------------------------------------------------------
    void setTilePosition(const engine::Vec2& tile);
    void changeToPoint(const engine::Vec2& tile);
    void changeToMiniPoint(const engine::Vec2& mini);
    /** Seconds to the tile's centre, or -1 when it cannot be walked on (nothing changes then). */
    float moveToTilePoint(const engine::Vec2& tile, float speed);
    float moveToPoint(const engine::Vec2& mini, float speed);
    void stopMove();
    void refreshFaceByNewPoint(const engine::Vec2& tile);
    void refreshFaceByNewMiniPoint(const engine::Vec2& mini);
    void getNextTileFaceType() {}
    engine::Vec2 getMiniTilePosition(const engine::Vec2& tile, int column, int row) const;
    int zOrder() const;
    void resortZOder();

    // --- animation -----------------------------------------------------------------------
    void startAnimation(int type);
    int getAnimationType() const { return _animationType; }
    void startCheer();
    void startSelect();
    void stopCheer();
    bool isCheerOver() const { return !_cheering; }
    void startTurnFace(int face);
    int getFace() const { return _face; }
    void refreshSprite();
    void updateFrame(float dt);
    void updateHSV(float dt);
    void changePetColor(const std::vector<std::string>& colors);
    bool isColorShifted() const { return _colorShifted; }
    int getFrameIndex() const { return _frameIndex; }
    int getFrameCount() const { return _frameCount; }
    float getFrameInterval() const { return _frameInterval; }

    // --- things above the figure ---------------------------------------------------------
    void petSay(const std::string& key);
    void stopPetSay(float seconds);
    void removeSelf(float seconds);
    void showSelf();
    void addWorkMaterial(const std::string& frameName);
    void removeWorkMaterial();
    bool isTouchArea(const engine::Touch* touch) const;
    void addExpFont(int amount);
    static engine::Node* getSubNodeByTag(int tag, engine::Node* node);

    engine::Node* getHolder() const { return _holder; }
    engine::Sprite* getBody() const { return _body; }
    engine::Sprite* getShadow() const { return _shadow; }
    engine::Sprite* getWorkMaterial() const { return _workMaterial; }
    engine::Node* getSpeechBubble() const { return _speechBubble; }
    engine::Layer* getTouchBox() const { return _touchBox; }
    /** The reference box's position and height, (0, 0) without it. */
    engine::Vec2 boxPosition() const;
    float boxHeight() const;

    // --- tip bubbles ----------------------------------------------------------------------
    int isCreateHelp() const;
    void createHelpUI();
    void showTips(int uid);
    void dismissTips();
    bool TouchBangen(const engine::Touch* touch);
    void showUpgradeBuildTips();
    void dismissUpgradeBuildTips();
    bool upgradeBuildTouchBangen(const engine::Touch* touch) const;
    void showPutdownBuildTips();
    void dismissPutdownBuildTips();
    bool pudownBuildTouchBangen(const engine::Touch* touch) const;
    void showResearchTips();
    void dismissResearchTips();
    bool researchTouchBangen(const engine::Touch* touch) const;
    static engine::Node* createIconNode(const std::string& name);
    /** The riid the research search picks now (0 for none); showResearchTips keeps it. */
    static int findResearchTipRiid();

    MenuBg* getHelpTip() const { return _helpTip; }
    MenuBg* getUpgradeTip() const { return _upgradeTip; }
    MenuBg* getPutDownTip() const { return _putDownTip; }
    MenuBg* getResearchTip() const { return _researchTip; }

protected:
    SoldierSprite() = default;

private:
    MenuBg* newTip();
    bool tipHit(const MenuBg* tip, const engine::Touch* touch) const;
    void removeTip(MenuBg*& tip);
    void placeChildrenFrom(engine::Node* root, bool npc);
    engine::Vec2 walkTarget(const engine::Vec2& target, float speed, float& duration);

    SoldierFrameObj* _frameObj = nullptr;
    int _animationType = 0;
    int _previousAnimationType = 0;
    int _face = 0;
    int _savedFace = 0;
    engine::Sprite* _body = nullptr;
    engine::Sprite* _shadow = nullptr;
    engine::Sprite* _workMaterial = nullptr;
    engine::Node* _holder = nullptr;
    engine::Node* _speechBubble = nullptr;
    engine::Layer* _touchBox = nullptr;
    bool _colorShifted = false;
    int _frameIndex = 0;
    int _frameCount = 0;
    float _elapsed = 0.f;
    float _frameInterval = kFirstInterval;
    MenuBg* _helpTip = nullptr;
    bool _cheering = false;
    engine::Vec2 _leftTopTile;
    bool _isPet = true;
    ZQMyPetBreedInfo* _soldierData = nullptr;
    std::string _plist;
    BaseLayer* _baseLayer = nullptr;
    int _ppid = 0;
    int _riid = 0;
    int _upgradeBdid = 0;
    int _putDownItemid = 0;
    MenuBg* _researchTip = nullptr;
    MenuBg* _upgradeTip = nullptr;
    MenuBg* _putDownTip = nullptr;
    /** The walk action, aimed anew at each step; only this figure holds it between steps. */
    engine::MoveTo* _walk = nullptr;
};
