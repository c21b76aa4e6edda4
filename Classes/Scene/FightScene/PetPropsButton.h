// PetPropsButton: the battle's item button: icon, count, the cool-down mask and one use of the item per accepted click.
#pragma once

#include <functional>
#include <string>

#include "Net/MsgManagerListener.h"
#include "UI/BaseButton.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class Label;
class LayerColor;
class ProgressTimer;
class Sprite;
}
class GreySprite;
class PercentAction;
class ZQItemInfo;

/**
 * Built from "res/all/ccbi/battle_pet_item_button.ccbi" for the battle's one item kind. The
 * mask fills over the item's cool-down (battle time), clicks count only on a full mask, and
 * each use takes one item from the inventory at once and tells the game server. Listens on
 * the game connection and to the battle notices; leaves both when destroyed. Main thread only.
 */
class PetPropsButton : public BaseButton, public DispatchMessageListener, public engine::SceneMemberAssigner {
public:
    static constexpr const char* kButtonFile = "res/all/ccbi/battle_pet_item_button.ccbi";
    static constexpr int kUseItemId = 327180;
    static constexpr int kUseItemReplyId = 392460;

    /** The plain node the scene-file loader makes. */
    static PetPropsButton* create();
    /** The button file's root, set up; null when the root is not a PetPropsButton. */
    static PetPropsButton* createButton();

    ~PetPropsButton() override;

    bool onAssignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void dispatchMsg(CMessage* message) override;

    void initCreate();
    /** One use of the item, after the battle applied it. */
    void resetTime();
    void noticeStartGame();
    void noticePauseGame();
    void noticeResumeGame();
    void updatePercentage();
    void updateMask(float fraction);
    /** The click rule of the button's listener. */
    void onClick();

    std::function<void(engine::Ref* sender)> clickCallback;

    engine::LayerColor* getLayerColorBG() const { return _layerColorBG; }
    engine::Sprite* getIconBG() const { return _iconBG; }
    GreySprite* getItemIcon() const { return _itemIcon; }
    engine::Label* getCountLabel() const { return _countLabel; }
    engine::ProgressTimer* getMask() const { return _mask; }
    int getItemCount() const { return _itemCount; }
    float getCoolDownSeconds() const { return _coolDownSeconds; }
    PercentAction* getPercentTimer() const { return _percentTimer; }

protected:
    PetPropsButton();

private:
    void reqUseItem();
    void exhaust();

    engine::LayerColor* _layerColorBG = nullptr;
    engine::Sprite* _iconBG = nullptr;
    GreySprite* _itemIcon = nullptr;
    engine::Label* _countLabel = nullptr;
    int _itemCount = 0;
    float _coolDownMs = 0.f;
    float _coolDownSeconds = 0.f;
    engine::ProgressTimer* _mask = nullptr;
    PercentAction* _percentTimer = nullptr;
    ZQItemInfo* _item = nullptr;
};
