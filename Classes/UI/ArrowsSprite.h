// ArrowsSprite: the tutorial hand, with the touch shield that lets through only its target and the spotlight mask.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Touch;
}

/**
 * A transparent rectangle laid over the hand's target. From the moment it enters the stage it
 * claims and swallows every touch that begins outside its box, so only the target beneath can
 * be touched; a box of width or height 0 claims nothing. Main thread only.
 */
class ArrowShieldNode : public engine::LayerColor {
public:
    /** A black layer of opacity 0 and `size`, autoreleased; null when it cannot be made. */
    static ArrowShieldNode* createArrowShieldNode(const engine::Size& size);

    /** The touch in the parent's space (world space without a parent) against the bounding box. */
    bool isTouchInside(engine::Touch* touch) const;
    void setSwallowTouchbutton(bool swallow) { _swallow = swallow; }
    bool isSwallowTouchbutton() const { return _swallow; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    ~ArrowShieldNode() override;

protected:
    ArrowShieldNode() = default;

private:
    void dropListener();

    bool _swallow = true;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};

/**
 * The spotlight: a layer of size 0 x 0 put into the running scene, told the target's centre in
 * world space and a radius. It draws nothing; the values are kept for whoever draws one.
 */
class MaskNode : public engine::Layer {
public:
    /** Autoreleased; the flag is not used. */
    static MaskNode* create(bool flag);
    /** Into the running scene at z-order 2; nothing without a running scene. */
    void addToScene();
    /** Out of its parent, with clean-up. */
    void remove();
    void setPos(const engine::Vec2& worldCentre) { _centre = worldCentre; }
    void setRadius(float radius) { _radius = radius; }
    const engine::Vec2& getPos() const { return _centre; }
    float getRadius() const { return _radius; }
    ~MaskNode() override = default;

protected:
    MaskNode() = default;

private:
    engine::Vec2 _centre;
    float _radius = 0.f;
};

/**
 * The process-wide tutorial hand, made on first use and never destroyed. At most one hand
 * exists: every show dismisses what is there first. The singleton holds a reference to the
 * hand holder, the shield and the mask while it shows them, so a parent destroyed without a
 * dismissal leaves no dangling pointer here (the nodes simply leave the screen with it).
 * Main thread only.
 */
class ArrowsSprite {
public:
    /** Tag of the hand picture inside the holder. */
    static constexpr int kHandTag = 10;

    static ArrowsSprite* getInstance();

    /**
     * Points the hand: holder at `handPos` in `parent` (highest z-order) with the tap loop of
     * `type`; a shield of `shieldSize` centred on `shieldCentre` over it; a mask in the running
     * scene at the shield's centre in world space with radius 2 x shield width (300 x screen
     * scale for width 0). `unscaled` fits the hand to 120 without the screen scale. A null
     * parent shows nothing (logged). A missing hand frame leaves the holder empty (logged): the
     * shield still guards the target.
     */
    void showArrowsSpritePoint(engine::Node* parent, const engine::Vec2& handPos, int type, bool unscaled,
                               const engine::Size& shieldSize, const engine::Vec2& shieldCentre);
    /** The drag demonstration from `start` to `end`, repeated, with no shield and no mask. */
    void showArrowsSeed(engine::Node* parent, const engine::Vec2& start, const engine::Vec2& end);
    /** Takes hand, shield and mask away; nothing shown is fine. */
    void dismissArrowsSprite();
    void removeArrowShieldNode();
    void removeMaskNode();
    /** True while both a hand and a shield exist. */
    bool isShowArrow() const { return _hand != nullptr && _shield != nullptr; }
    /** Shows or hides the hand holder only; the shield stays in force. */
    void setVisible(bool visible);
    /** Stores the direction and, for 0 to 4, sets the holder's rotation. */
    void setType(int type);
    int getType() const { return _type; }
    /** Restarts the tap loop of the stored direction on the holder. */
    void arrowRunAction();
    /** Puts the holder back to the drag demonstration's start of pass. */
    void setArrowPoint();
    /** Makes an unattached shield centred on `centre` when there is none. */
    void createArrowShieldNode(const engine::Size& size, const engine::Vec2& centre);

    engine::Node* getHand() const { return _hand; }
    ArrowShieldNode* getShield() const { return _shield; }
    MaskNode* getMask() const { return _mask; }

    virtual int getIsMap() { return _isMap; }
    virtual void setIsMap(int isMap) { _isMap = isMap; }
    virtual ~ArrowsSprite() = default;

    /** The tap offset of a direction: (0, n), (n, n), (n, n), (-n, n), (0, -n), else (0, 0),
     *  with n = (int)(24 x screen scale). */
    static engine::Vec2 tapOffset(int type);

private:
    ArrowsSprite() = default;
    /** A new holder with the fitted hand picture, retained here. */
    void makeHand(float side);

    int _type = 0;
    engine::Node* _hand = nullptr;
    ArrowShieldNode* _shield = nullptr;
    MaskNode* _mask = nullptr;
    int _isMap = 0;
};
