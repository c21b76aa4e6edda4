// BuildButton: the two-sided building card of the inventory, turned over with a slide; its side lives in the item's `back` flag.
#pragma once

#include "UI/BaseButton.h"

class ButtonNormal;
class ZQUserItem;
namespace engine {
class Label;
class Layer;
class Sprite;
}

/**
 * The front shows the building's scene file, its name and the count; the info button turns the
 * card to the back, where the description is, and a tap on the back turns it again. The item
 * is not owned: the inventory keeps the records alive while its list shows them. While the
 * front-click flag is clear (from a release on the back until the turn to the front ends) the
 * inventory ignores clicks on the card. Main thread only.
 */
class BuildButton : public BaseButton {
public:
    static constexpr int kNameTag = 100;
    static constexpr int kCountTag = 100;
    static constexpr int kIntroTag = 100;
    static constexpr int kClipTag = 147;
    static constexpr const char* kGlowName = "downSp";

    static BuildButton* createBuild(ZQUserItem* item);

    /** true: the front up at once; false: the back up at once. */
    void setBack(bool front);
    void createNewAir();
    void setAirState(bool shown);
    bool airNodeVisble() const;

    bool isFrontClickable() const { return _frontClick; }
    bool isAnimationFree() const { return _animationFree; }
    ButtonNormal* getInfoButton() const { return _info; }
    engine::Layer* getFront() const { return _front; }
    engine::Layer* getBackSide() const { return _backSide; }
    engine::Sprite* getGlow() const { return _glow; }
    ZQUserItem* getItem() const { return _item; }
    /** The turn to the back, as the info button's click runs it. */
    void touchInfo();

protected:
    BuildButton() = default;
    ~BuildButton() override = default;
    bool initWithbuild(ZQUserItem* item);

private:
    void showBuild(const std::string& icon, int count);
    void showBackbuild(const std::string& intro);
    bool backTouchBegan(engine::Touch* touch);
    void backTouchEnded(engine::Touch* touch);
    bool insideBack(engine::Touch* touch) const;
    /** Runs a scale of the card in 0.1 s with the animation-free flag clear meanwhile. */
    void pressTo(float scale);

    engine::Sprite* _glow = nullptr;
    ButtonNormal* _info = nullptr;
    engine::Label* _name = nullptr;
    engine::Layer* _front = nullptr;
    engine::Layer* _backSide = nullptr;
    float _heightBasis = 0;
    bool _animationFree = true;
    ZQUserItem* _item = nullptr;
    engine::Sprite* _air = nullptr;
    bool _frontClick = true;
};
