// The pet catalogue's records: forms, classes, breeds with their lines, skills with their effects, feeding curves, cool-down rules, breeding rows and masteries.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Foundation/GameDataPets.h"
#include "Model/ModelProperty.h"
#include "Model/SkillEffect.h"
#include "engine/base/Ref.h"

/**
 * Counts the changes to the records an owned pet's level is worked out from besides its
 * experience (a feeding curve's thresholds, a form's top level): a pet keeps its last walk of
 * the curve only for the count it was made under.
 */
namespace pet_level_rules {
inline std::atomic<std::uint64_t> revision{1};
inline void changed() { revision.fetch_add(1, std::memory_order_relaxed); }
inline std::uint64_t current() { return revision.load(std::memory_order_relaxed); }
}  // namespace pet_level_rules

/**
 * One pet form (a row of "petsInfo"). Per-level lists are indexed by level - 1; battle values are stored x 100.
 * Final, so a walk over a thousand pets reads its fields directly rather than through a table of calls.
 */
class ZQPetInfo final : public engine::Ref {
public:
    /** A new record (count 1) with the row's values; the keys "rstrike" and "pqid" are not taken. */
    static ZQPetInfo* fromRow(const GameData::s_petsInfo::PetsInfo& row);

    PI_PROPERTY(int, Piid, piid, 0)
    PI_PROPERTY(int, Pbid, pbid, 0)
    PI_PROPERTY(int, Petno, petno, 0)
    PI_PROPERTY(int, Prepiid, prepiid, 0)
    PI_PROPERTY(int, Nextpiid, nextpiid, 0)
    PI_PROPERTY(std::string, Name, name, {})
    PI_PROPERTY(int, Star, star, 0)
    PI_PROPERTY(int, Excel, excel, 0)
    PI_PROPERTY(int, Tameiiid, tameiiid, 0)
    PI_PROPERTY(int, Tamevalue, tamevalue, 0)
    PI_PROPERTY(int, Heartmin, heartmin, 0)
    PI_PROPERTY(int, Heartmax, heartmax, 0)
    PI_PROPERTY(int, Trait, trait, 0)
    PI_PROPERTY(int, Psid, psid, 0)
    PI_PROPERTY(int, Evolveiiid, evolveiiid, 0)
    PI_PROPERTY(int, Evolvevalue, evolvevalue, 0)
public:
    virtual int getMaxlevel() const { return _maxlevel; }
    virtual void setMaxlevel(int value) {
        _maxlevel = value;
        pet_level_rules::changed();
    }

protected:
    int _maxlevel = 0;

public:
    PI_PROPERTY(std::vector<int>, Health, health, {})
    PI_PROPERTY(std::vector<int>, Attack, attack, {})
    PI_PROPERTY(std::vector<int>, Attackwait, attackwait, {})
    PI_PROPERTY(int, Work, work, 0)
public:
    // Borrowed views for the per-pet formulas, which read these lists many times per pet.
    const std::vector<int>& healthList() const { return _health; }
    const std::vector<int>& attackList() const { return _attack; }
    const std::vector<int>& attackwaitList() const { return _attackwait; }

    PI_PROPERTY(int, Speed, speed, 0)
    PI_PROPERTY(std::vector<std::string>, Changecolor, changecolor, {})
    PI_PROPERTY(std::vector<int>, Where, where, {})
    PI_PROPERTY(std::string, Rsphoto, rsphoto, {})
    PI_PROPERTY(std::string, Rsbullet, rsbullet, {})
    PI_PROPERTY(std::string, Rshit, rshit, {})
    PI_PROPERTY(std::string, Rsicon, rsicon, {})
    PI_PROPERTY(std::string, Intro, intro, {})
    PI_PROPERTY(std::vector<std::string>, Skilllocation, skilllocation, {})
    PI_PROPERTY(std::string, Skillintro, skillintro, {})
    PI_PROPERTY(std::string, Rsskillbulleteffect, rsskillbulleteffect, {})
    PI_PROPERTY(std::vector<std::string>, Rsskilltargeteffect, rsskilltargeteffect, {})
    PI_PROPERTY(int, Skillpoint, skillpoint, 0)
    PI_PROPERTY(int, EffectLocation, effectLocation, 0)
    PI_PROPERTY(int, PsidLevel, psidLevel, 0)
    PI_PROPERTY(int, Cantame, cantame, 0)
    PI_PROPERTY(std::vector<int>, Foundqiid, foundqiid, {})
    PI_PROPERTY(std::vector<int>, Foundcpid, foundcpid, {})
};

/** A class of breeds (a row of "petsClass"). */
class ZQPetsClass : public engine::Ref {
public:
    static ZQPetsClass* fromRow(const GameData::s_petsClass::PetsClass& row);

    PI_PROPERTY(int, Pcid, pcid, 0)
    PI_PROPERTY(int, Sort, sort, 0)
    PI_PROPERTY(std::string, Name, name, {})
    PI_PROPERTY(std::string, Intro, intro, {})
};

/** The five text keys a pet of a breed says. */
struct Say {
    std::string tameNotHappy;
    std::string homeNoHouse;
    std::string homeFreeing;
    std::string homeLiveHouse;
    std::string tameHappy;
};

/** A breed: the forms of one species with their feeding, cool-down and fusion rules (a row of "petsBreed"); final, as the form is. */
class ZQPetsBreed final : public engine::Ref {
public:
    static ZQPetsBreed* fromRow(const GameData::s_petsBreed::PetsBreed& row);

    PI_PROPERTY(int, Pbid, pbid, 0)
    PI_PROPERTY(int, Pcid, pcid, 0)
    PI_PROPERTY(int, Pcdid, pcdid, 0)
    PI_PROPERTY(int, Cdlevel, cdlevel, 0)
    PI_PROPERTY(int, Pfid, pfid, 0)
    PI_PROPERTY(int, Fusioniiid, fusioniiid, 0)
    PI_PROPERTY(int, Fusionvalue, fusionvalue, 0)
    /** The level at which a pet's second mastery slot opens. */
    PI_PROPERTY(int, Slot1value, slot1value, 0)
    PI_PROPERTY(int, Slot2value, slot2value, 0)
    PI_PROPERTY(int, Slot3value, slot3value, 0)
    PI_PROPERTY(int, Slot4value, slot4value, 0)
    PI_PROPERTY(std::vector<int>, Nowalk, nowalk, {})
    PI_PROPERTY(int, Lovelevel, lovelevel, 0)
    PI_PROPERTY(Say, Say, say, {})
    PI_PROPERTY(std::string, Rsbase, rsbase, {})
};

/** A skill (a row of "petsSkill"); it owns its effects. */
class ZQPetSkill : public engine::Ref {
public:
    static ZQPetSkill* fromRow(const GameData::s_petsSkill::PetsSkill& row);

    PI_PROPERTY(int, Psid, psid, 0)
    PI_PROPERTY(int, Cooldown, cooldown, 0)
    PI_PROPERTY(std::vector<SkillEffect>, SkillEffect, skillEffect, {})
    PI_PROPERTY(std::string, Icon, icon, {})
};

/** A feeding curve: per level the food of one feeding, the feedings allowed and the experience threshold. */
class ZQPetsFeed : public engine::Ref {
public:
    static ZQPetsFeed* fromRow(const GameData::s_petsFeed::PetsFeed& row);

    PI_PROPERTY(int, Pfid, pfid, 0)
    PI_PROPERTY(std::vector<int>, Food, food, {})
    PI_PROPERTY(std::vector<int>, Num, num, {})
public:
    virtual std::vector<int> getExp() const { return _exp; }
    virtual void setExp(std::vector<int> value) {
        _exp = std::move(value);
        pet_level_rules::changed();
    }

protected:
    std::vector<int> _exp = {};

public:
    /** A borrowed view of the thresholds, for the level walk. */
    const std::vector<int>& expList() const { return _exp; }
};

/** A feeding cool-down rule: seconds after a feeding, indexed by level - the breed's cdlevel. */
class ZQPetsFeedCd : public engine::Ref {
public:
    static ZQPetsFeedCd* fromRow(const GameData::s_petsFeedcd::PetsFeedcd& row);

    PI_PROPERTY(int, Pcdid, pcdid, 0)
    PI_PROPERTY(std::vector<int>, Rules, rules, {})
    PI_PROPERTY(int, Type, type, 0)
public:
    const std::vector<int>& rulesList() const { return _rules; }
};

/** The breeding row of a breed: partner breeds and, by the same index, the breed that hatches. */
class ZQPetsLove : public engine::Ref {
public:
    static ZQPetsLove* fromRow(const GameData::s_petsLove::PetsLove& row);

    PI_PROPERTY(int, Pbid, pbid, 0)
    PI_PROPERTY(std::vector<int>, Target, target, {})
    PI_PROPERTY(std::vector<int>, Hatch, hatch, {})
    PI_PROPERTY(std::vector<int>, Rate, rate, {})
    PI_PROPERTY(int, Paymode, paymode, 0)
    PI_PROPERTY(int, Price, price, 0)
    PI_PROPERTY(int, Time, time, 0)
    PI_PROPERTY(int, Cooldown, cooldown, 0)
};

/** A mastery: health and damage in ten-thousandths, attack wait in ten-thousandths, skill cool-down in thousandths. */
class ZQPetsMastery : public engine::Ref {
public:
    static ZQPetsMastery* fromRow(const GameData::s_petsMastery::PetsMastery& row);

    PI_PROPERTY(int, Pmid, pmid, 0)
    PI_PROPERTY(int, Star, star, 0)
    PI_PROPERTY(int, Learnlevel, learnlevel, 0)
    PI_PROPERTY(int, Learniiid, learniiid, 0)
    PI_PROPERTY(int, Learnvalue, learnvalue, 0)
    PI_PROPERTY(int, Paymode, paymode, 0)
    PI_PROPERTY(int, Price, price, 0)
    PI_PROPERTY(int, Health, health, 0)
    PI_PROPERTY(int, Damage, damage, 0)
    PI_PROPERTY(int, Attackwait, attackwait, 0)
    PI_PROPERTY(int, Skillcd, skillcd, 0)
    PI_PROPERTY(std::string, Icon, icon, {})
};
