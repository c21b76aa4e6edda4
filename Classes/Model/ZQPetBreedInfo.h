// Pet records and their formulas: a catalogue form at a level, an owned pet, and an enemy pet.
#pragma once

#include <string>
#include <vector>

#include "Model/ModelProperty.h"
#include "Model/ZQPetCatalogue.h"
#include "engine/base/Ref.h"

/** The three entries of a pet's (or a user building's) help record. */
enum PetHelpType {
    PET_HELP_UID = 0,
    PET_HELP_TIME = 1,
    PET_HELP_UNSEEN = 2,  // cleared once the player has seen the help
};

// A link accessor pair whose setter retains the new record and releases the old one.
#define PI_LINK(Type, Name, member)                                          \
public:                                                                      \
    virtual Type* get##Name() const { return _##member; }                    \
    virtual void set##Name(Type* value) { model_refs::assign(_##member, value); } \
                                                                             \
protected:                                                                   \
    Type* _##member = nullptr;                                               \
                                                                             \
public:

/**
 * A catalogue form at a level. Each link retains the record it points at, so a record that
 * outlives its catalogue stays readable. Feed, cool-down and love links may be null. Every
 * list index taken from the level is bounded: outside the list the value is 0.
 */
class ZQPetBreedInfo : public engine::Ref {
public:
    ZQPetBreedInfo() = default;
    ~ZQPetBreedInfo() override;
    ZQPetBreedInfo(const ZQPetBreedInfo&) = delete;
    ZQPetBreedInfo& operator=(const ZQPetBreedInfo&) = delete;

protected:
    // The fields a pet list reads for every pet (the level and its walk, the form) come first:
    // the level fills the end of the Ref header's line.
    int _level = 1;

public:
    PI_LINK(ZQPetInfo, PetInfo, petInfo)
    PI_LINK(ZQPetsFeed, PetsFeed, petsFeed)
    PI_LINK(ZQPetsBreed, PetsBreed, petsBreed)
    PI_LINK(ZQPetsClass, PetsClass, petsClass)
    PI_LINK(ZQPetSkill, PetSkill, petSkill)
    PI_LINK(ZQPetsFeedCd, PetsFeedCd, petsFeedCd)
    PI_LINK(ZQPetsLove, PetLove, petLove)

    /** Copies the seven links of `other` (null copies nothing). */
    void copyLinks(const ZQPetBreedInfo* other);

    /** The stored level (1 when made). Owned pets compute theirs from experience. */
    virtual int getLevel() const { return _level; }
    void setLevel(int level) { _level = level; }

    // --- stats at the stored level (stored values x 100) -----------------------------
    int getRealAttack() const;
    int getRealAttackWait() const;
    int getRealHealth() const;
    float getAttack() const;
    /** Attacks per second; 0 when the real attack wait is 0 or less. */
    float getAttackwait() const;
    /** Real health / 100, rounded half up. */
    int getHealth() const;
    float getNextAttack() const;
    int getNextHealth() const;

protected:
    /** Element `i` of the form's per-level list, or 0 when there is no form or i is outside. */
    static int at(const std::vector<int>& list, int i);
};

/**
 * A pet a player owns. Masteries are looked up in the player's own account's catalogue (none
 * while that account does not exist) and retained. Slot entries: -1 locked, 0 open and empty,
 * else the pmid of the mastery placed there.
 */
class alignas(64) ZQMyPetBreedInfo : public ZQPetBreedInfo {
public:
    ZQMyPetBreedInfo() = default;
    ~ZQMyPetBreedInfo() override;

    // A list of a thousand pets is ranked, filtered and sorted by walking them all: started on a
    // cache line, with these fields first, each pet's walk reads two lines, not four. The getters
    // of the upid, experience and way obtained are plain, as nothing overrides them: each walk
    // asks them of every pet, and a virtual call's check of the table cost more than the read.
    int getUpid() const { return _upid; }
    virtual void setUpid(int value) { _upid = value; }
    int getExp() const { return _exp; }
    virtual void setExp(int value) { _exp = value; }
    int getGetway() const { return _getway; }
    virtual void setGetway(int value) { _getway = value; }
protected:
    int _upid = 0;
    int _exp = 0;
    int _getway = 0;
public:
    PI_PROPERTY(int, State, state, 0)
    PI_PROPERTY(int, Bdid, bdid, 0)
protected:
    // The last walk of the feeding curve (the experience, the rules' count then, the level found):
    // a long list asks every pet's level on each sort and filter, and the walk costs more than the
    // rest of a pet's rank. A new form or curve forgets it (revision 0 is never current).
    mutable std::uint64_t _walkedRevision = 0;
    mutable int _walkedExp = 0;
    mutable int _walkedLevel = 0;
    /** Walks the curve for the experience now and remembers it under `revision`. */
    void walkLevel(std::uint64_t revision) const;

public:
    // Final, as the level is: a long list reads them of every pet, through no table of calls.
    ZQPetInfo* getPetInfo() const final { return _petInfo; }
    ZQPetsBreed* getPetsBreed() const final { return _petsBreed; }
    void setPetInfo(ZQPetInfo* value) override {
        ZQPetBreedInfo::setPetInfo(value);
        _walkedRevision = 0;
    }
    void setPetsFeed(ZQPetsFeed* value) override {
        ZQPetBreedInfo::setPetsFeed(value);
        _walkedRevision = 0;
    }
    PI_PROPERTY(std::string, Name, name, {})
    PI_PROPERTY(std::vector<int>, Quality, quality, {})
    PI_PROPERTY(int, Revivetime, revivetime, 0)
    PI_PROPERTY(int, Creattime, creattime, 0)
    PI_PROPERTY(int, Lovetime, lovetime, 0)
    PI_PROPERTY(int, Belove, belove, 1)
    PI_PROPERTY(int, Newstate, newstate, 0)
    PI_PROPERTY(std::vector<int>, Helps, helps, {})
    PI_PROPERTY(bool, IsChangeName, isChangeName, false)
    PI_PROPERTY(int, NextExp, nextExp, 0)
    PI_PROPERTY(int, AddAttack, addAttack, 0)
    PI_PROPERTY(int, Feedingtime, feedingtime, 0)
    PI_PROPERTY(std::vector<int>, Masteryslots, masteryslots, {})
public:
    virtual std::vector<ZQPetsMastery*> getLearnmasteryVector() const { return _learnmasteryVector; }
    /** Replaces the list, retaining the new entries. */
    virtual void setLearnmasteryVector(std::vector<ZQPetsMastery*> list);
    virtual std::vector<ZQPetsMastery*> getBattlemasteryVector() const { return _battlemasteryVector; }
    virtual void setBattlemasteryVector(std::vector<ZQPetsMastery*> list);
    PI_PROPERTY(bool, IsNewBdid, isNewBdid, false)
public:
    std::vector<int> getLearnmasteryIds() const { return _learnmasteryIds; }
    std::vector<int> getBattlemasteryIds() const { return _battlemasteryIds; }

    // --- small operations -------------------------------------------------------------
    bool isInVilla() const { return _bdid > 0; }
    int getAllQuality() const;
    bool isHaveQuality(int q) const;
    void addQuality(int q);
    /** Slot entry i, or -1 outside the list. */
    int getMasteryslotsForSort(int i) const;
    /** Sets entry i when it is inside the list, else nothing. */
    void setMasteryslotsForSort(int i, int value);
    /** Help entry `type`, or 0 outside the list. */
    int getHelpForValue(int type) const;
    void setHelpForValue(int type, int value);
    /** Replace the id list; the mastery list keeps only the ids the catalogue has. */
    void setLearnmastery(const std::vector<int>& ids);
    void setBattlemastery(const std::vector<int>& ids);
    /** Append the id and its mastery when the catalogue has it; else nothing. */
    void addLearnmastery(int pmid);
    void addBattlemastery(int pmid);
    /** The masteries of the slot entries above 1, in slot order; unknown ids skipped. */
    std::vector<ZQPetsMastery*> getMasteryslotsVector() const;
    /** Opens the second slot (-1 to 0) once the level reaches the breed's slot1value. */
    void setunLockMasterysGroove();
    /** Sets exp to the feed table's threshold of level n; unchanged when n - 1 is outside it or there is none. */
    void setEvolveExp(int n);

    // --- level and feeding --------------------------------------------------------------
    /**
     * A stored level above 1 wins. Else the first index whose threshold is above the
     * experience and not 0. Past the last threshold: the number of thresholds, capped at the
     * form's maxlevel when that is lower (and 1 or more). Without a feed table or thresholds: 1.
     */
    int getLevel() const final {
        if (_level > 1) return _level;
        const std::uint64_t revision = pet_level_rules::current();
        if (_walkedRevision != revision || _walkedExp != _exp) walkLevel(revision);
        return _walkedLevel;
    }
    /** The same walk for experience `e`, ignoring the stored level. */
    int getLevel(int e) const;
    int getFoodCount() const;
    int getPetsFeedFoodNumber() const;
    int getFoodNum() const;
    /** Feedings made within the level; 0 at level 1, past the thresholds, or when that level's food is 0 or less. */
    int getPetsFeedCount() const;
    /**
     * The cool-down a feeding starts when the pet is at `level` afterwards: rules[level -
     * cdlevel] when that index is 0 or more, inside the rules and below the value itself; else 0.
     */
    int getFeedCooldownForLevel(int level) const;

    // --- base stats at the computed level, or at level n ------------------------------
    int getMyRealAttack() const { return getMyRealAttack(getLevel()); }
    int getMyRealAttack(int n) const;
    int getMyRealAttackWait() const { return getMyRealAttackWait(getLevel()); }
    int getMyRealAttackWait(int n) const;
    int getMyRealHealth() const { return getMyRealHealth(getLevel()); }
    int getMyRealHealth(int n) const;
    float getMyAttack() const;
    /** Attacks per second; 0 when the real attack wait is 0 or less. */
    float getMyAttackwait() const;
    int getMyHealth() const;
    float getMyNextAttack() const;
    int getMyNextHealth() const;

    // --- quality bonus ----------------------------------------------------------------
    int getQualityPercent() const;
    int getQualityRealAttack() const;
    int getQualityRealHealth() const;
    float getQualityRealAttackwait() const;
    float getQualityAttack() const;
    int getQualityHealth() const;
    float getAttackAddQualityAttack() const;
    float getHealthAddQualityHealth() const;

    // --- mastery bonuses over the slot masteries -----------------------------------------
    float getEquipMasteryHealthPercent() const;
    float getEquipMasteryDamagePercent() const;
    float getEquipMasteryAttackwaitPercent() const;
    float getEquipMasterySkillcdPercent() const;

    // --- totals at the computed level ---------------------------------------------------
    int getEquipMasteryRealHealth() const;
    int getRealHealth() const;
    int getHealth() const;
    int getEquipMasteryHealth() const;
    float getEquipMasteryRealAttack() const;
    int getRealAttack() const;
    int getAttack() const;
    float getEquipMasteryAttack() const;
    int getEquipMasteryRealAttackwait() const;
    int getRealAttackwait() const;
    int getEquipMasteryAttackwait() const;
    /** Attacks per second; 0 when the real attack wait is 0 or less, so the fighting value is 0 too. */
    float getAttackwait() const;
    int getRealFighting() const;
    int getFighting() const;
    /** The skill's cool-down less the slot masteries' skillcd; 0 without a skill. */
    int getSkillCooldown() const;

    // --- totals at level n --------------------------------------------------------------
    int getRealAttackByLevel(int n) const;
    int getRealHealthByLevel(int n) const;
    int getRealAttackWaitByLevel(int n) const;

private:
    static std::vector<ZQPetsMastery*> lookUp(const std::vector<int>& ids);

    std::vector<ZQPetsMastery*> _learnmasteryVector;
    std::vector<ZQPetsMastery*> _battlemasteryVector;
    std::vector<int> _learnmasteryIds;
    std::vector<int> _battlemasteryIds;
};

/** A pet of an enemy team; its builder sets its level with setLevel. */
class ZQEnemyPetBreedInfo : public ZQMyPetBreedInfo {
public:
    PI_PROPERTY(int, Epid, epid, 0)
    PI_PROPERTY(int, EnemyZoom, enemyZoom, 0)
    PI_PROPERTY(int, AddHeart, addHeart, 0)
public:
    int getEnemyLevel() const { return _level; }
};
