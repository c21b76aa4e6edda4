// Filling the pet catalogue's records from their table rows.
#include "Model/ZQPetCatalogue.h"

#include <span>

namespace {

// Copies the row's view into a vector the record owns, so the record does not depend on the row's
// storage afterwards. An empty view gives an empty list.
std::vector<int> ints(std::span<const int32_t> v) { return {v.begin(), v.end()}; }
std::vector<std::string> texts(std::span<const std::string> v) { return {v.begin(), v.end()}; }

}  // namespace

// The caller owns the returned record's one reference and must release it; a pet or breed info
// that links the record retains its own.
ZQPetInfo* ZQPetInfo::fromRow(const GameData::s_petsInfo::PetsInfo& row) {
    auto* r = new ZQPetInfo();
    r->_piid = row.piid;
    r->_pbid = row.pbid;
    r->_petno = row.petno;
    r->_prepiid = row.prepiid;
    r->_nextpiid = row.nextpiid;
    r->_name = row.name;
    r->_star = row.star;
    r->_excel = row.excel;
    r->_tameiiid = row.tameiiid;
    r->_tamevalue = row.tamevalue;
    r->_heartmin = row.heartmin;
    r->_heartmax = row.heartmax;
    r->_trait = row.trait;
    r->_psid = row.psid;
    r->_evolveiiid = row.evolveiiid;
    r->_evolvevalue = row.evolvevalue;
    // Written straight to the field, without the revision bump of setMaxlevel: no pet can link a
    // record still being built, and setPetInfo clears a pet's remembered level. Changes made later
    // need the setter.
    r->_maxlevel = row.maxlevel;
    // The three battle lists stay in table units and order: level 3 reads index 2, and a health of
    // 12550 there means 125.5, shown as 126.
    r->_health = ints(row.health);
    r->_attack = ints(row.attack);
    r->_attackwait = ints(row.attackwait);
    r->_work = row.work;
    r->_speed = row.speed;
    r->_changecolor = texts(row.changecolor);
    r->_where = ints(row.where);
    r->_rsphoto = row.rsphoto;
    r->_rsbullet = row.rsbullet;
    r->_rshit = row.rshit;
    r->_rsicon = row.rsicon;
    r->_intro = row.intro;
    r->_skilllocation = texts(row.skilllocation);
    r->_skillintro = row.skillintro;
    r->_rsskillbulleteffect = row.rsskillbulleteffect;
    r->_rsskilltargeteffect = texts(row.rsskilltargeteffect);
    r->_skillpoint = row.skillpoint;
    r->_effectLocation = row.effectlocation;
    r->_psidLevel = row.psidlevel;
    r->_cantame = row.cantame;
    r->_foundqiid = ints(row.foundqiid);
    r->_foundcpid = ints(row.foundcpid);
    return r;
}

ZQPetsClass* ZQPetsClass::fromRow(const GameData::s_petsClass::PetsClass& row) {
    auto* r = new ZQPetsClass();
    r->_pcid = row.pcid;
    r->_sort = row.sort;
    r->_name = row.name;
    r->_intro = row.intro;
    return r;
}

ZQPetsBreed* ZQPetsBreed::fromRow(const GameData::s_petsBreed::PetsBreed& row) {
    auto* r = new ZQPetsBreed();
    r->_pbid = row.pbid;
    r->_pcid = row.pcid;
    r->_pcdid = row.pcdid;
    // First level with a cool-down rule: with cdlevel 5, a pet at level 7 after feeding reads
    // entry 2 of the linked rules.
    r->_cdlevel = row.cdlevel;
    r->_pfid = row.pfid;
    r->_fusioniiid = row.fusioniiid;
    r->_fusionvalue = row.fusionvalue;
    r->_slot1value = row.slot1value;
    r->_slot2value = row.slot2value;
    r->_slot3value = row.slot3value;
    r->_slot4value = row.slot4value;
    r->_nowalk = ints(row.nowalk);
    r->_lovelevel = row.lovelevel;
    // The phrases are paired by name. All are strings, so a swapped pair would still compile and
    // only show up as the wrong text.
    r->_say.tameNotHappy = row.say.PET_SAY_TAME_NOTHAPPY;
    r->_say.homeNoHouse = row.say.PET_SAY_HOME_NO_HOUSE;
    r->_say.homeFreeing = row.say.PET_SAY_HOME_FREEING;
    r->_say.homeLiveHouse = row.say.PET_SAY_HOME_LIVE_HOUSE;
    r->_say.tameHappy = row.say.PET_SAY_TAME_HAPPY;
    r->_rsbase = row.rsbase;
    return r;
}

ZQPetSkill* ZQPetSkill::fromRow(const GameData::s_petsSkill::PetsSkill& row) {
    auto* r = new ZQPetSkill();
    r->_psid = row.psid;
    r->_cooldown = row.cooldown;
    for (const auto& e : row.effect) {
        // The braces fill the effect by position, so this order must match what SkillEffect
        // expects; several neighbours look alike to the compiler.
        r->_skillEffect.push_back({e.unkey, e.type, e.target, e.mode1, ints(e.value1), e.mode2, ints(e.value2)});
    }
    r->_icon = row.icon;
    return r;
}

ZQPetsFeed* ZQPetsFeed::fromRow(const GameData::s_petsFeed::PetsFeed& row) {
    auto* r = new ZQPetsFeed();
    r->_pfid = row.pfid;
    r->_food = ints(row.rules.food);
    r->_num = ints(row.rules.num);
    // Thresholds for the level walk, which skips zeros: with 0, 10, 30, experience 5 gives level 1
    // and 10 gives level 2. As with maxlevel, no revision bump is needed before the curve is
    // linked.
    r->_exp = ints(row.rules.exp);
    return r;
}

ZQPetsFeedCd* ZQPetsFeedCd::fromRow(const GameData::s_petsFeedcd::PetsFeedcd& row) {
    auto* r = new ZQPetsFeedCd();
    r->_pcdid = row.pcdid;
    r->_rules = ints(row.rules);
    r->_type = row.type;
    return r;
}

ZQPetsLove* ZQPetsLove::fromRow(const GameData::s_petsLove::PetsLove& row) {
    auto* r = new ZQPetsLove();
    r->_pbid = row.pbid;
    // Target and hatch are read by the same index, so both keep the row's order.
    r->_target = ints(row.target);
    r->_hatch = ints(row.hatch);
    r->_rate = ints(row.rate);
    r->_paymode = row.paymode;
    r->_price = row.price;
    r->_time = row.time;
    r->_cooldown = row.cooldown;
    return r;
}

ZQPetsMastery* ZQPetsMastery::fromRow(const GameData::s_petsMastery::PetsMastery& row) {
    auto* r = new ZQPetsMastery();
    r->_pmid = row.pmid;
    r->_star = row.star;
    r->_learnlevel = row.learnlevel;
    r->_learniiid = row.learniiid;
    r->_learnvalue = row.learnvalue;
    r->_paymode = row.paymode;
    r->_price = row.price;
    // Bonuses are copied unscaled, and their units differ: 500 is 5% for health, damage and
    // attackwait, but 50% for skillcd.
    r->_health = row.health;
    r->_damage = row.damage;
    r->_attackwait = row.attackwait;
    r->_skillcd = row.skillcd;
    r->_icon = row.icon;
    return r;
}
