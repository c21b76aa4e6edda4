// NPCAndHeroObject and its logics: the town's people and the player's hero, strolling, going home, sleeping and coming out.
#pragma once

#include <string>

#include "Scene/Town/SoldierLogic.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}
class BuildDisplayObject;
class SoldierSprite;

/** Strolls from one round place to the next; the hero sometimes decides to sleep. */
class NPCIdleLogic : public SoldierBaseLogic {
public:
    explicit NPCIdleLogic(bool isNPC) : _isNPC(isNPC) {}
    void updateLogic(float dt) override;
    virtual BuildDisplayObject* getHomeBuild() const { return _homeBuild; }
    virtual void setHomeBuild(BuildDisplayObject* build) { _homeBuild = build; }
    bool needSleep() const { return _phase == 4; }
    void setHeld(bool held) { _held = held; }
    int getPhase() const { return _phase; }

private:
    int _phase = 0;
    bool _isNPC;
    bool _held = false;
    BuildDisplayObject* _homeBuild = nullptr;
};

/** The pets' walk home, to the people house of the building type. */
class NPCGohomeLogic : public SoldierGohomeLogic {
public:
    explicit NPCGohomeLogic(int btid) : SoldierGohomeLogic(btid) {}

protected:
    engine::Vec2 homeTarget() const override;
    void sayOnTheWay() override {}
    void sayAtWalkEnd() override;
};

/** 30 to 59 seconds in the house. */
class NPCInHomeLogic : public SoldierBaseLogic {
public:
    void updateLogic(float dt) override;
    virtual bool getIsOver() const { return _isOver; }
    virtual void setIsOver(bool on) { _isOver = on; }
    float getTimeLeft() const { return _timeLeft; }

private:
    float _timeLeft = 0.f;
    int _phase = 0;
    bool _isOver = false;
};

class NPCOutFromHomeLogic : public SoldierOutFromHomeLogic {
public:
    explicit NPCOutFromHomeLogic(const engine::Vec2& tile) : SoldierOutFromHomeLogic(tile) {}
};

/** The select pose of a tapped figure, once. */
class NPCCheerLogic : public SoldierCheerLogic {
public:
    void updateLogic(float dt) override;
};

/**
 * One person on the island: an NPC figure (strolls only) or the hero (also sleeps in the people
 * house). Owns its figure's logics; the figure belongs to the tile map. Main thread only.
 */
class NPCAndHeroObject : public engine::Ref {
public:
    static constexpr const char* kUpgradeTipsNotice = "NPC_UPGRADE_BUILD_TIPS";
    static constexpr int kFigureZ = 2147483647;

    NPCAndHeroObject(const std::string& rsbase, bool isNPC);
    ~NPCAndHeroObject() override;

    virtual bool gethasHouse() const { return _hasHouse; }
    virtual void sethasHouse(bool on) { _hasHouse = on; }
    virtual int getBtid() const { return _btid; }
    virtual void setBtid(int btid) { _btid = btid; }
    virtual bool getIsNPC() const { return _isNPC; }
    virtual void setIsNPC(bool on) { _isNPC = on; }
    virtual float getMoveSpeed() const { return _moveSpeed; }
    virtual void setMoveSpeed(float speed) { _moveSpeed = speed; }
    virtual bool getIsSelect() const { return _isSelect; }
    virtual void setIsSelect(bool on) { _isSelect = on; }
    virtual SoldierSprite* getFigureSprite() const { return _figure; }
    virtual void setFigureSprite(SoldierSprite* figure) { _figure = figure; }
    // The stroll logic sits under the "cheer" accessor pair and the select logic under the "idle" pair.
    virtual NPCIdleLogic* getCheerLogic() const { return _strollLogic; }
    virtual void setCheerLogic(NPCIdleLogic* logic);
    virtual NPCCheerLogic* getIdleLogic() const { return _selectLogic; }
    virtual void setIdleLogic(NPCCheerLogic* logic);
    virtual NPCGohomeLogic* getGoHomeLogic() const { return _goHomeLogic; }
    virtual void setGoHomeLogic(NPCGohomeLogic* logic);
    virtual NPCOutFromHomeLogic* getOutHomeLogic() const { return _outHomeLogic; }
    virtual void setOutHomeLogic(NPCOutFromHomeLogic* logic);
    virtual NPCInHomeLogic* getinHomeLogic() const { return _inHomeLogic; }
    virtual void setinHomeLogic(NPCInHomeLogic* logic);
    virtual const std::string& getRsbase() const { return _rsbase; }
    virtual void setRsbase(const std::string& rsbase) { _rsbase = rsbase; }
    virtual const std::string& getSay() const { return _say; }
    virtual void setSay(const std::string& key) { _say = key; }
    virtual BuildDisplayObject* getHomeBuild() const { return _homeBuild; }
    virtual void setHomeBuild(BuildDisplayObject* build) { _homeBuild = build; }
    int getPpid() const { return _ppid; }
    void setPpid(int ppid) { _ppid = ppid; }

    /** Makes the figure on the tile map (null: no figure). */
    void createSprite(engine::Node* tileMap);
    void removeSprite();
    void switchState();
    void updateLogic(float dt);
    void dealComputeState() {}
    int resetZOrder();
    void setIdle(bool held);

    int getState() const { return _state; }
    int getNextState() const { return _nextState; }
    const engine::Vec2& getHousePoint() const { return _housePoint; }

private:
    engine::Vec2 _housePoint{-1.f, -1.f};
    engine::Node* _tileMap = nullptr;
    int _state = 0;
    int _nextState = 1;
    bool _hasHouse = false;
    int _btid = -1;
    bool _isNPC;
    float _moveSpeed = 60.f;
    bool _isSelect = false;
    SoldierSprite* _figure = nullptr;
    NPCIdleLogic* _strollLogic = nullptr;
    NPCCheerLogic* _selectLogic = nullptr;
    NPCGohomeLogic* _goHomeLogic = nullptr;
    NPCOutFromHomeLogic* _outHomeLogic = nullptr;
    NPCInHomeLogic* _inHomeLogic = nullptr;
    std::string _rsbase;
    std::string _say;
    BuildDisplayObject* _homeBuild = nullptr;
    int _ppid = -1;
    bool _held = false;
};
