// BattleEndDefeat: the defeat panel with its grey badge, the three get-stronger shortcuts and the after-defeat feeding guide.
#pragma once

#include <string>

#include "UI/BaseButton.h"
#include "engine/scene/Node.h"

class ButtonNormal;

/**
 * A full-screen panel. Its OK button ends the adventure battle by default (goBack); creators
 * of other battles replace that action. Destroying it hides the battle-result banner and,
 * after a lost world-map chapter quest, offers the interstitial. Main thread only.
 */
class BattleEndDefeat : public engine::Node {
public:
    static constexpr const char* kLoseGuideKey = "GLOBAL_ISLAND_PVE_LOSE_GUIDE";
    static constexpr const char* kFeedGroupName = "petFeedShowMe";
    static constexpr const char* kShowMeName = "showMe";
    static constexpr const char* kFailArrowNotification = "NOVICE_ARROW_TWO_EXPLORE_FAIL_BUTTON";
    static constexpr const char* kFeedArrowNotification = "GUIDE_LOSE_FEED_BUTTON";

    static BattleEndDefeat* createBattleDefeat();

    virtual int getFightType() const { return fightType; }
    virtual void setFightType(int type) { fightType = type; }
    void addButtonTouchListener(const BaseButton::Listener& fn);
    void goBack(engine::Ref* sender);
    void button_01_Click(engine::Ref* sender);
    void button_02_Click(engine::Ref* sender);
    void button_03_Click(engine::Ref* sender);
    void addFailButtonArrow(engine::Ref* sender);
    void addShowMePeedArrow(engine::Ref* sender);
    /** Sprites get the grey program with "u_alpha" = opacity / 255; other nodes pass it on. */
    static void garyColor(engine::Node* node);

    ButtonNormal* getOkButton() const { return okButton; }
    engine::Node* getBadge() const { return badge; }
    /** The shortcut group of a tip key. */
    engine::Node* getGroup(const std::string& tipKey) const;

    void onEnter() override;

protected:
    BattleEndDefeat() = default;
    ~BattleEndDefeat() override;
    bool initWithBattle();

private:
    void createLabel();
    engine::Node* createButton(const std::string& tipKey, const std::string& buttonKey,
                               void (BattleEndDefeat::*action)(engine::Ref*));
    void leaveBattle();

    ButtonNormal* okButton = nullptr;
    int fightType = 0;
    engine::Node* badge = nullptr;
};
