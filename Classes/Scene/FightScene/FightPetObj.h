// FightPetObj: one pet's fighting values for the length of one battle, filled once from its pet record.
#pragma once

#include <string>
#include <vector>

#include "Model/SkillEffect.h"

class ZQMyPetBreedInfo;

/** Where a battle pet stands in its side's line-up. A dead pet never leaves 3. */
enum RoleState {
    RoleStateOnMap = 0,   // placed on the map at the start
    RoleStateComing = 1,  // a reserve brought in for a dead pet
    RoleStateWaiting = 2, // waiting in reserve
    RoleStateDead = 3,
};

enum AttackType {
    AttackTypeNear = 0,     // walks to its target
    AttackTypeFar = 1,      // fires a bullet
    AttackTypeUnknown = 3,  // not filled yet
};

/** The side of a battle pet. */
enum PetNodeType {
    PetNodeTypeOwn = 0,
    PetNodeTypeEnemy = 1,
};

/** One effect of a pet skill as the battle uses it: the table's effect and the battle's own state. */
struct SkillType : SkillEffect {
    int casterAttack = 0;
    int levelIndex = 0;

    /** Element `index` of a value list; outside the list its first element, and 0 for an empty list. */
    static int valueAt(const std::vector<int>& list, int index);
    int getValue1() const { return valueAt(value1, levelIndex); }
    int getValue2() const { return valueAt(value2, levelIndex); }
};

/**
 * Attack and hit points are stored x 100, times in milliseconds. Owns its two skill effects.
 * Only the battle changes it after filling (hit points, attack clock, role state, slot).
 */
class FightPetObj {
public:
    FightPetObj() = default;
    FightPetObj(const FightPetObj&) = delete;
    FightPetObj& operator=(const FightPetObj&) = delete;

    /**
     * Fills every value from `record` (not owned, kept). The side must be set first: it chooses
     * the level (an enemy's stored level, an own pet's computed one). A null record, or one
     * without its species row, fills nothing from what is missing.
     */
    void setMyPetBreedInfo(ZQMyPetBreedInfo* record);
    ZQMyPetBreedInfo* getMyPetBreedInfo() const { return _myPetBreedInfo; }

    int getId() const { return _id; }
    void setId(int id) { _id = id; }
    int getUpid() const { return _upid; }
    void setUpid(int upid) { _upid = upid; }
    int getLevel() const { return _level; }
    int getAttack() const { return _attack; }
    int getTotalHp() const { return _totalHp; }
    int getNowHp() const { return _nowHp; }
    void setNowHp(int hp) { _nowHp = hp; }
    int getAttackCDTime() const { return _attackCDTime; }
    int getNowAttackCDTime() const { return _nowAttackCDTime; }
    void setNowAttackCDTime(int t) { _nowAttackCDTime = t; }
    int getSkillCDTime() const { return _skillCDTime; }
    int getSkillpoint() const { return _skillpoint; }
    int getTrait() const { return _trait; }
    int getPbid() const { return _pbid; }
    int getPiid() const { return _piid; }
    int getEffectLocation() const { return _effectLocation; }
    /** The stored skill level minus 1: the index into a skill's value lists. */
    int getPsidLevel() const { return _psidLevel - 1; }
    int getStations() const { return _stations; }
    void setStations(int s) { _stations = s; }
    std::string getName() const { return _name; }
    std::string getRshit() const { return _rshit; }
    std::string getRsbullet() const { return _rsbullet; }
    std::string getRsskillbulleteffect() const { return _rsskillbulleteffect; }
    std::string getRsicon() const { return _rsicon; }
    std::string getSkillIcon() const { return _skillIcon; }
    std::vector<std::string> getChangeColor() const { return _changeColor; }
    std::vector<std::string> getSkilllocation() const { return _skilllocation; }
    std::vector<std::string> getRsskilltargeteffect() const { return _rsskilltargeteffect; }
    RoleState getRoleState() const { return _roleState; }
    void setRoleState(RoleState s) { _roleState = s; }
    AttackType getAttackType() const { return _attackType; }
    void setAttackType(AttackType t) { _attackType = t; }
    PetNodeType getPetNodeType() const { return _petNodeType; }
    void setPetNodeType(PetNodeType t) { _petNodeType = t; }

    /** 0 the first skill effect, 1 the second; any other index null. */
    SkillType* getSkillTypeByIndex(int index);

private:
    int _id = -1;
    int _upid = -1;
    int _level = -1;
    int _attack = -1;
    int _totalHp = -1;
    int _nowHp = -1;
    int _attackCDTime = -1;
    int _nowAttackCDTime = -1;
    int _skillCDTime = -1;
    int _skillpoint = -1;
    int _trait = -1;
    int _pbid = -1;
    int _piid = -1;
    int _effectLocation = 0;
    int _psidLevel = 0;
    int _stations = -1;
    std::string _name;
    std::string _rshit;
    std::string _rsbullet;
    std::string _rsskillbulleteffect;
    std::string _rsicon;
    std::string _skillIcon;
    std::vector<std::string> _changeColor;
    std::vector<std::string> _skilllocation;
    std::vector<std::string> _rsskilltargeteffect;
    RoleState _roleState = RoleStateWaiting;
    AttackType _attackType = AttackTypeUnknown;
    PetNodeType _petNodeType = PetNodeTypeOwn;
    ZQMyPetBreedInfo* _myPetBreedInfo = nullptr;
    SkillType _skill1;
    SkillType _skill2;
};
