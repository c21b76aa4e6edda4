// GetActivityReward: the dimmed chest that reveals a claimed goal's rewards one by one in rows of five, then offers OK.
#pragma once

#include <optional>
#include <vector>

#include "Features/Shop/ActivityRewards.h"
#include "engine/scene/Layer.h"

class BaseButton;
class ButtonNormal;
class PromptBox;

/**
 * Full-window and swallowing every touch while shown (its listener at priority -9999), so
 * nothing beneath reacts. The grid place of a reward is its entry's: an entry that gives no
 * icon leaves a gap and at most 15 are shown. The rewards were credited by the claim's answer;
 * the chest only shows them. A goal without any icon offers OK at once. Main thread only.
 */
class GetActivityReward : public engine::LayerColor {
public:
    static constexpr int kListenerPriority = -9999;
    /** A new autoreleased layer for that goal; null when set-up fails. */
    static GetActivityReward* createGetActivityReward(int agid);
    ~GetActivityReward() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    virtual int getAgid() const { return _agid; }
    virtual void setAgid(int agid) { _agid = agid; }

    void onEnter() override;
    void openChest();
    BaseButton* createItemButton();
    void openChestAction(engine::Node* node);
    void touchEquButtonBangen(engine::Ref* sender);
    void touchEquButtonEnd(engine::Ref* sender);
    void touchOkey(engine::Ref* sender);

    const std::vector<BaseButton*>& getRewardButtons() const { return _buttons; }
    ButtonNormal* getOkButton() const { return _ok; }
    PromptBox* getTooltip() const { return _tooltip; }

protected:
    GetActivityReward() = default;

private:
    int _agid = 0;
    std::optional<activity_rewards::List> _rewards;
    std::vector<BaseButton*> _buttons;
    int _rewardCount = 0;
    int _nextEntry = 0;
    int _revealed = 0;
    PromptBox* _tooltip = nullptr;
    ButtonNormal* _ok = nullptr;
    bool _opened = false;
};
