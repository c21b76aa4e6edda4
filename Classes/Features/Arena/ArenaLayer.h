// ArenaLayer: the arena window: rank, battles left today, the keeper's line, and the way to the opponent list, team, logs, rewards and rankings.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

class ButtonNormal;
class ChoosePlayer;

/**
 * Two pages in one window: the main page and the opponent list, which the start button opens
 * (made at the first start, kept and asked for a fresh list at each later one). What it shows
 * comes from the player model and is fixed when the window is built; a battle's end replaces
 * the window by a new one. Main thread only.
 */
class ArenaLayer : public BaseWindow {
public:
    static constexpr const char* kName = "ArenaLayer";
    static constexpr int kTag = 8006;
    static constexpr int kArenaBuilding = 2026;
    static constexpr const char* kFaceName = "image";

    /** A new autoreleased arena window, or null. */
    static ArenaLayer* createArenaLayer();

    void onEnter() override;

    void infoTouch();
    void attackTouch();
    void partnerTouch();
    void logsTouch();
    void rankingTouch();
    void rewardsTouch();
    void touchBack();
    void addPartnerArrow(engine::Ref* sender);
    void attackButtonArrow(engine::Ref* sender);

    int getBattlesLeft() const { return _battlesLeft; }
    ButtonNormal* getStartButton() const { return _start; }
    ButtonNormal* getPartnerButton() const { return _partner; }
    ButtonNormal* getLogsButton() const { return _logs; }
    ButtonNormal* getRewardsButton() const { return _rewards; }
    ButtonNormal* getRankingButton() const { return _ranking; }
    ButtonNormal* getInfoButton() const { return _info; }
    ButtonNormal* getBackButton() const { return _back; }
    ChoosePlayer* getChoosePlayer() const { return _choose; }
    engine::Node* getRankNode() const { return _rankNode; }
    engine::Node* getSayBg() const { return _sayBg; }
    engine::Node* getFace() const { return _face; }
    const std::vector<engine::Node*>& getMainNodes() const { return _mainNodes; }

protected:
    ArenaLayer() = default;
    ~ArenaLayer() override;
    bool initData();
    void createButtonBg();
    void createSayBg(const std::string& key);

private:
    void createKeeper();
    void pointAt(ButtonNormal* button);

    ButtonNormal* _partner = nullptr;
    ButtonNormal* _start = nullptr;
    ButtonNormal* _logs = nullptr;
    ButtonNormal* _rewards = nullptr;
    ButtonNormal* _ranking = nullptr;
    ButtonNormal* _info = nullptr;
    ButtonNormal* _back = nullptr;
    ChoosePlayer* _choose = nullptr;  // a child of the content layer once made
    engine::Node* _rankNode = nullptr;
    engine::Node* _sayBg = nullptr;
    engine::Node* _face = nullptr;
    std::vector<engine::Node*> _mainNodes;  // children of the content layer
    int _battlesLeft = 0;
};
