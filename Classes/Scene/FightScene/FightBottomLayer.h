// FightBottomLayer: the battle's bottom bar: item, auto, speed and escape buttons, and the skill buttons.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class ButtonNormal;
class PetPropsButton;

/**
 * Built by the battle layer (init, then createFightItem, then the two callbacks). Auto fight
 * and the battle speed are remembered per adventure kind; the speed drives the scheduler's
 * time scale. The escape asks first, then reports the flight and opens the defeat panel.
 * Main thread only.
 */
class FightBottomLayer : public engine::Node {
public:
    static constexpr int kLabelTag = 110;

    ENGINE_CREATE_FUNC(FightBottomLayer)
    bool init() override;
    void createFightItem();

    void propsButtonCallBack(engine::Ref* sender);
    void skillButtonCallBack(engine::Ref* sender);
    void speedUpCall(engine::Ref* sender);
    void autoFightButtonCall(engine::Ref* sender);
    void escapeButtonCall(engine::Ref* sender);
    void setLeftButtonVisible(bool on);
    void setButtonNodeVisible(bool on);

    std::function<void(engine::Ref*)> propsCallback;
    std::function<void(engine::Ref*)> skillCallback;

    PetPropsButton* getPropsButton() const { return _propsButton; }
    ButtonNormal* getAutoButton() const { return _autoButton; }
    ButtonNormal* getEscapeButton() const { return _escapeButton; }
    ButtonNormal* getSpeedButton() const { return _speedButton; }
    engine::Node* getSkillButtonNode() const { return _skillButtonNode; }

protected:
    FightBottomLayer() = default;

private:
    void showAuto(bool on);
    void showSpeed(int speed);
    static void escapeConfirmed();

    PetPropsButton* _propsButton = nullptr;
    ButtonNormal* _autoButton = nullptr;
    ButtonNormal* _escapeButton = nullptr;
    ButtonNormal* _speedButton = nullptr;
    engine::Node* _skillButtonNode = nullptr;
};
