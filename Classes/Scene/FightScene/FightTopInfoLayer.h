// FightTopInfoLayer: the battle's top bar: both fighters' headers, the reserve cards and the battle timer.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}
class FightTopInfo;
class PetAvater;

/**
 * Built by the battle layer; the timer counts battle seconds from the start notice and, run
 * out, ends the battle as lost. Leaves the battle notices and stops its timer when
 * destroyed. Main thread only.
 */
class FightTopInfoLayer : public engine::Node {
public:
    ENGINE_CREATE_FUNC(FightTopInfoLayer)
    ~FightTopInfoLayer() override;
    bool init() override;

    void createLeftInfo();
    void createCenterInfo();
    void createRightInfo();
    void updateRightUserInfo(const std::string& name, int vip, int uid, int exp);
    /** A reserve pet of that side came in: its card leaves. */
    void removeFightItemButton_left();
    void removeFightItemButton_right();
    void removeItemButton_left(PetAvater* card);
    void removeItemButton_right(PetAvater* card);
    void setVisibleAll_left(bool on);
    void setVisibleAll_right(bool on);
    void setVisibleHead_right(bool on);
    void setVisibleName_right(bool on);
    void setVisibleVIP_right(bool on);

    void noticeStartGame();
    void noticePauseGame();
    void noticeResumeGame();
    void updateTime(float dt);

    FightTopInfo* getLeftInfo() const { return _leftInfo; }
    FightTopInfo* getRightInfo() const { return _rightInfo; }
    const std::vector<PetAvater*>& getLeftCards() const { return _leftCards; }
    const std::vector<PetAvater*>& getRightCards() const { return _rightCards; }
    engine::Sprite* getLeftCardBack() const { return _leftCardBack; }
    engine::Sprite* getRightCardBack() const { return _rightCardBack; }
    engine::Label* getTimerLabel() const { return _timerLabel; }
    int getSecondsLeft() const { return _secondsLeft; }
    bool isPaused() const { return _paused; }

protected:
    FightTopInfoLayer();

private:
    void removeTopCard(std::vector<PetAvater*>& cards, engine::Sprite*& back, float direction);

    FightTopInfo* _leftInfo = nullptr;
    FightTopInfo* _rightInfo = nullptr;
    std::vector<PetAvater*> _leftCards;
    std::vector<PetAvater*> _rightCards;
    engine::Sprite* _leftCardBack = nullptr;
    engine::Sprite* _rightCardBack = nullptr;
    engine::Label* _timerLabel = nullptr;
    int _secondsLeft = 0;
    bool _paused = false;
    int _ticks = 0;
};
