// The pet records' formulas: stats, level from experience, feeding, quality, masteries, fighting and work values.
#include "Model/ZQPetBreedInfo.h"

#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"

// --- ZQPetBreedInfo -------------------------------------------------------------------

ZQPetBreedInfo::~ZQPetBreedInfo() {
    // A bare nullptr carries no record type, so each one is cast to the type of the link it
    // clears.
    model_refs::assign(_petInfo, static_cast<ZQPetInfo*>(nullptr));
    model_refs::assign(_petsBreed, static_cast<ZQPetsBreed*>(nullptr));
    model_refs::assign(_petsClass, static_cast<ZQPetsClass*>(nullptr));
    model_refs::assign(_petSkill, static_cast<ZQPetSkill*>(nullptr));
    model_refs::assign(_petsFeed, static_cast<ZQPetsFeed*>(nullptr));
    model_refs::assign(_petsFeedCd, static_cast<ZQPetsFeedCd*>(nullptr));
    model_refs::assign(_petLove, static_cast<ZQPetsLove*>(nullptr));
}

// Copies the links to catalogue rows and nothing else, such as the level. A link that is null in
// the other record becomes null here too; a null record changes nothing.
void ZQPetBreedInfo::copyLinks(const ZQPetBreedInfo* other) {
    if (!other) return;
    setPetInfo(other->getPetInfo());
    setPetsBreed(other->getPetsBreed());
    setPetsClass(other->getPetsClass());
    setPetSkill(other->getPetSkill());
    setPetsFeed(other->getPetsFeed());
    setPetsFeedCd(other->getPetsFeedCd());
    setPetLove(other->getPetLove());
}

// Bounds-checked read that gives 0 outside the list. The stat getters rely on it: level 0 asks for
// index -1 and reads 0.
int ZQPetBreedInfo::at(const std::vector<int>& list, int i) {
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return 0;
    return list[static_cast<size_t>(i)];
}

namespace {

// For callers that must tell a missing entry from a stored 0, or that are about to write.
bool inside(const std::vector<int>& list, int i) { return i >= 0 && static_cast<size_t>(i) < list.size(); }

// The functions below return references, so the empty case needs a list that outlives the call.
const std::vector<int> kNone;

const std::vector<int>& attackOf(const ZQPetInfo* info) { return info ? info->attackList() : kNone; }
const std::vector<int>& healthOf(const ZQPetInfo* info) { return info ? info->healthList() : kNone; }
const std::vector<int>& waitOf(const ZQPetInfo* info) { return info ? info->attackwaitList() : kNone; }

/** (int)(x / 100 as float, widened to double, + 0.5). */
int roundedHundredth(int x) { return static_cast<int>(static_cast<double>(static_cast<float>(x) / 100.0f) + 0.5); }

}  // namespace

// Levels count from 1 and list entries from 0, so level 1 reads entry 0. These raw values are in
// hundredths of a point, apart from the wait.
int ZQPetBreedInfo::getRealAttack() const { return at(attackOf(_petInfo), _level - 1); }
int ZQPetBreedInfo::getRealAttackWait() const { return at(waitOf(_petInfo), _level - 1); }
int ZQPetBreedInfo::getRealHealth() const { return at(healthOf(_petInfo), _level - 1); }
float ZQPetBreedInfo::getAttack() const { return static_cast<float>(getRealAttack()) / 100.0f; }

// Turns the wait between attacks into attacks per second: a wait of 2000 gives 0.5. A wait of 0 or
// less gives 0 instead of a division by zero.
float ZQPetBreedInfo::getAttackwait() const {
    const int wait = getRealAttackWait();
    return wait > 0 ? 1000.0f / static_cast<float>(wait) : 0.0f;
}

// Rounds to the nearest point, so 1250 gives 13.
int ZQPetBreedInfo::getHealth() const { return roundedHundredth(getRealHealth()); }

// Gain from the next level. Because entries count from 0, index _level is already the next level:
// at level 3 with 100, 150, 210, 280 it is (280 - 210) / 100 = 0.7. At the end of the list there
// is no next entry and the gain is 0.
float ZQPetBreedInfo::getNextAttack() const {
    const std::vector<int>& attack = attackOf(_petInfo);
    if (!inside(attack, _level)) return 0.0f;
    return static_cast<float>(attack[static_cast<size_t>(_level)] - getRealAttack()) / 100.0f;
}

int ZQPetBreedInfo::getNextHealth() const {
    const std::vector<int>& health = healthOf(_petInfo);
    if (!inside(health, _level)) return 0;
    return roundedHundredth(health[static_cast<size_t>(_level)] - getRealHealth());
}

// --- ZQMyPetBreedInfo: lists and small operations ---------------------------------------

ZQMyPetBreedInfo::~ZQMyPetBreedInfo() {
    // Each list holds one reference per entry, such as the one addLearnmastery takes, and gives it
    // back here.
    model_refs::releaseAll(_learnmasteryVector);
    model_refs::releaseAll(_battlemasteryVector);
}

// Callers pass pointers they haven't retained, as lookUp returns them. Replace the list through
// this helper, not by plain assignment, because the destructor later releases every entry.
void ZQMyPetBreedInfo::setLearnmasteryVector(std::vector<ZQPetsMastery*> list) {
    model_refs::assign(_learnmasteryVector, list);
}

void ZQMyPetBreedInfo::setBattlemasteryVector(std::vector<ZQPetsMastery*> list) {
    model_refs::assign(_battlemasteryVector, list);
}

// Sums the quality values themselves; getQualityPercent goes by how many there are.
int ZQMyPetBreedInfo::getAllQuality() const {
    int sum = 0;
    for (int q : _quality) sum += q;
    return sum;
}

bool ZQMyPetBreedInfo::isHaveQuality(int q) const {
    return std::find(_quality.begin(), _quality.end(), q) != _quality.end();
}

// A repeated quality is ignored. A duplicate would raise the count and with it the percentage from
// getQualityPercent.
void ZQMyPetBreedInfo::addQuality(int q) {
    if (!isHaveQuality(q)) _quality.push_back(q);
}

// A slot that doesn't exist reads as -1, the same value setunLockMasterysGroove looks for in a
// slot still to be opened.
int ZQMyPetBreedInfo::getMasteryslotsForSort(int i) const {
    return inside(_masteryslots, i) ? _masteryslots[static_cast<size_t>(i)] : -1;
}

// Never grows the list: a write to a slot that doesn't exist is dropped.
void ZQMyPetBreedInfo::setMasteryslotsForSort(int i, int value) {
    if (inside(_masteryslots, i)) _masteryslots[static_cast<size_t>(i)] = value;
}

// The type is used directly as the index. An unknown type reads 0, and setHelpForValue ignores it.
int ZQMyPetBreedInfo::getHelpForValue(int type) const { return at(_helps, type); }

void ZQMyPetBreedInfo::setHelpForValue(int type, int value) {
    if (inside(_helps, type)) _helps[static_cast<size_t>(type)] = value;
}

namespace {

// Null if the account, its pet catalogue or the row is missing. The pointer is not retained, so a
// caller that keeps it must retain it.
ZQPetsMastery* masteryOf(int pmid) {
    PetsManager* catalogue = myAccount ? myAccount->getPetsManager() : nullptr;
    return catalogue ? catalogue->getPetsMasteryForPmid(pmid) : nullptr;
}

}  // namespace

// Ids without a catalogue row are skipped, so positions in the result need not match positions in
// the id list.
std::vector<ZQPetsMastery*> ZQMyPetBreedInfo::lookUp(const std::vector<int>& ids) {
    std::vector<ZQPetsMastery*> out;
    for (int id : ids) {
        if (ZQPetsMastery* m = masteryOf(id)) out.push_back(m);
    }
    return out;
}

// Keeps the ids as given, even those that find no row. With ids 5 and 999 and no row for 999, the
// id list has two entries and the record list one.
void ZQMyPetBreedInfo::setLearnmastery(const std::vector<int>& ids) {
    _learnmasteryIds = ids;
    setLearnmasteryVector(lookUp(ids));
}

void ZQMyPetBreedInfo::setBattlemastery(const std::vector<int>& ids) {
    _battlemasteryIds = ids;
    setBattlemasteryVector(lookUp(ids));
}

// Unlike setLearnmastery, an id without a row is left out of both lists. Repeats are not filtered.
void ZQMyPetBreedInfo::addLearnmastery(int pmid) {
    ZQPetsMastery* m = masteryOf(pmid);
    if (!m) return;
    _learnmasteryIds.push_back(pmid);
    // This reference belongs to the list and is released with it.
    m->retain();
    _learnmasteryVector.push_back(m);
}

// Same rules as addLearnmastery: both lists grow together or neither does, and the record is
// retained for its list.
void ZQMyPetBreedInfo::addBattlemastery(int pmid) {
    ZQPetsMastery* m = masteryOf(pmid);
    if (!m) return;
    _battlemasteryIds.push_back(pmid);
    m->retain();
    _battlemasteryVector.push_back(m);
}

// Looks the slots up again on each call, in slot order. The records are not retained, so the
// result is for immediate use.
std::vector<ZQPetsMastery*> ZQMyPetBreedInfo::getMasteryslotsVector() const {
    std::vector<ZQPetsMastery*> out;
    for (int slot : _masteryslots) {
        if (slot <= 1) continue;  // above 1, unlike setBattlemastery's above 0: both as the game has them
        if (ZQPetsMastery* m = masteryOf(slot)) out.push_back(m);
    }
    return out;
}

// Opens the second slot, index 1, once the pet's level reaches the breed's slot1value. Only -1 is
// replaced, so calling it again can't wipe a mastery already placed there.
void ZQMyPetBreedInfo::setunLockMasterysGroove() {
    if (_masteryslots.size() < 2 || _masteryslots[1] != -1 || !_petsBreed) return;
    if (getLevel() >= _petsBreed->getSlot1value()) _masteryslots[1] = 0;
}

// Sets the experience to the start of level n. With thresholds 0, 100, 300 and n = 2 it becomes
// 100, for which getLevel(100) returns 2. An n outside the list leaves the experience alone.
void ZQMyPetBreedInfo::setEvolveExp(int n) {
    if (!_petsFeed) return;
    const std::vector<int>& exp = _petsFeed->expList();
    if (inside(exp, n - 1)) _exp = exp[static_cast<size_t>(n - 1)];
}

// --- level and feeding ------------------------------------------------------------------

void ZQMyPetBreedInfo::walkLevel(std::uint64_t revision) const {
    // The level holds only for this experience and this revision, so the three values have to be
    // stored together.
    _walkedLevel = getLevel(_exp);
    _walkedExp = _exp;
    _walkedRevision = revision;
}

// The index of the first threshold above the experience is the level, since entry k - 1 is where
// level k starts. With thresholds 0, 100, 300, an experience of 150 stops at index 2 and gives
// level 2. Without a feed row the level is 1.
int ZQMyPetBreedInfo::getLevel(int e) const {
    if (!_petsFeed) return 1;
    const std::vector<int>& exp = _petsFeed->expList();
    bool anyThreshold = false;
    for (size_t i = 0; i < exp.size(); ++i) {
        // Zeros don't count as thresholds; a list holding nothing else gives level 1 instead of
        // the top level.
        if (exp[i] == 0) continue;
        anyThreshold = true;
        if (e < exp[i]) return static_cast<int>(i);
    }
    if (!anyThreshold) return 1;
    // Past every threshold the pet stands at the top level, not back at 1.
    int top = static_cast<int>(exp.size());
    // With thresholds 0, 100, 300, an experience of 500 gives level 3, or 2 if the pet's maxlevel
    // is 2. A maxlevel below 1 sets no cap.
    const int maxlevel = _petInfo ? _petInfo->getMaxlevel() : 0;
    if (maxlevel >= 1 && maxlevel < top) top = maxlevel;
    return top;
}

// Uses the level itself as the index, without the - 1 of the stat lookups; past the end of the
// list it gives 0.
int ZQMyPetBreedInfo::getFoodCount() const { return _petsFeed ? at(_petsFeed->getFood(), getLevel()) : 0; }
int ZQMyPetBreedInfo::getPetsFeedFoodNumber() const { return getFoodCount(); }
int ZQMyPetBreedInfo::getFoodNum() const { return _petsFeed ? at(_petsFeed->getNum(), getLevel()) : 0; }

// Counts the whole feedings since the current level began. With thresholds 0, 100, 300, experience
// 150 and 20 per feeding at level 2, it is (150 - 100) / 20 = 2. Level 1 and the top of the list
// give 0.
int ZQMyPetBreedInfo::getPetsFeedCount() const {
    if (!_petsFeed) return 0;
    const int level = getLevel();
    const std::vector<int>& exp = _petsFeed->expList();
    if (level <= 1 || !inside(exp, level)) return 0;
    const int food = at(_petsFeed->getFood(), level - 1);
    // Also guards the division below against a zero.
    if (food <= 0) return 0;
    return (_exp - exp[static_cast<size_t>(level - 1)]) / food;
}

// The rules start at the breed's cdlevel: with cdlevel 5, level 7 reads entry 2, and an entry of
// 600 is returned as it is. Levels below cdlevel have no cooldown.
int ZQMyPetBreedInfo::getFeedCooldownForLevel(int level) const {
    if (!_petsFeedCd || !_petsBreed) return 0;
    const std::vector<int>& rules = _petsFeedCd->rulesList();
    const int i = level - _petsBreed->getCdlevel();
    if (!inside(rules, i)) return 0;
    const int seconds = rules[static_cast<size_t>(i)];
    return i < seconds ? seconds : 0;  // the index against the element's value, as the game has it
}

// --- base stats -------------------------------------------------------------------------

int ZQMyPetBreedInfo::getMyRealAttack(int n) const { return at(attackOf(_petInfo), n - 1); }
// Base value at level n, counted from 1, before quality and masteries; a level outside the list
// gives 0.
int ZQMyPetBreedInfo::getMyRealAttackWait(int n) const { return at(waitOf(_petInfo), n - 1); }
int ZQMyPetBreedInfo::getMyRealHealth(int n) const { return at(healthOf(_petInfo), n - 1); }
float ZQMyPetBreedInfo::getMyAttack() const { return static_cast<float>(getMyRealAttack()) / 100.0f; }

float ZQMyPetBreedInfo::getMyAttackwait() const {
    const int wait = getMyRealAttackWait();
    return wait > 0 ? 1000.0f / static_cast<float>(wait) : 0.0f;
}

// Cuts the fraction off: 1250 gives 12, where ZQPetBreedInfo::getHealth would round it to 13.
int ZQMyPetBreedInfo::getMyHealth() const { return getMyRealHealth() / 100; }

// Takes the level from getLevel(), then works as ZQPetBreedInfo::getNextAttack does: that index is
// already the next level's entry.
float ZQMyPetBreedInfo::getMyNextAttack() const {
    const int level = getLevel();
    const std::vector<int>& attack = attackOf(_petInfo);
    if (!inside(attack, level)) return 0.0f;
    return static_cast<float>(attack[static_cast<size_t>(level)] - getMyRealAttack()) / 100.0f;
}

// The gain is rounded although getMyHealth truncates: a raw gain of 160 gives 2.
int ZQMyPetBreedInfo::getMyNextHealth() const {
    const int level = getLevel();
    const std::vector<int>& health = healthOf(_petInfo);
    if (!inside(health, level)) return 0;
    return roundedHundredth(health[static_cast<size_t>(level)] - getMyRealHealth());
}

// --- quality ----------------------------------------------------------------------------

int ZQMyPetBreedInfo::getQualityPercent() const {
    // Every fighting value asks for it: a whole pet list's worth at each account load.
    static const ScDataManager::CachedGlobalInt top("GLOBAL_PET_QUALITY_MAX");
    // Function statics, so all pets share one instance of each cached value.
    static const ScDataManager::CachedGlobalInt each("GLOBAL_PET_QUALITY_EACH");
    // A full set of 12 has its own percentage instead of the count times the single one. With 5
    // for each and 100 for the set, 11 qualities give 55 and 12 give 100.
    if (_quality.size() == 12) return top.get();
    return static_cast<int>(_quality.size()) * each.get();
}

// Multiplies before dividing, because percent / 100 would be 0 in integers: 1250 at 15 percent
// gives 187. The product is an int and has to fit in one.
int ZQMyPetBreedInfo::getQualityRealAttack() const { return getMyRealAttack() * getQualityPercent() / 100; }
int ZQMyPetBreedInfo::getQualityRealHealth() const { return getMyRealHealth() * getQualityPercent() / 100; }

// Not part of getRealAttackwait, which subtracts only the mastery share.
float ZQMyPetBreedInfo::getQualityRealAttackwait() const {
    return static_cast<float>(static_cast<double>(getMyRealAttackWait() * getQualityPercent()) / 100.0);
}

float ZQMyPetBreedInfo::getQualityAttack() const { return static_cast<float>(getQualityRealAttack()) / 100.0f; }
int ZQMyPetBreedInfo::getQualityHealth() const {
    return static_cast<int>(static_cast<float>(getQualityRealHealth()) / 100.0f);
}

// Base plus quality, without masteries: 1250 + 187 gives 14.37.
float ZQMyPetBreedInfo::getAttackAddQualityAttack() const {
    return static_cast<float>((getMyRealAttack() + getQualityRealAttack()) / 100.0);
}

float ZQMyPetBreedInfo::getHealthAddQualityHealth() const {
    return static_cast<float>((getMyRealHealth() + getQualityRealHealth()) / 100.0);
}

// --- masteries --------------------------------------------------------------------------

float ZQMyPetBreedInfo::getEquipMasteryHealthPercent() const {
    // Mastery values are in ten-thousandths, so 500 adds 0.05. Several masteries add up; they
    // don't compound.
    float sum = 0.0f;
    for (const ZQPetsMastery* m : getMasteryslotsVector()) sum += static_cast<float>(m->getHealth()) / 10000.0f;
    return sum;
}

float ZQMyPetBreedInfo::getEquipMasteryDamagePercent() const {
    float sum = 0.0f;
    for (const ZQPetsMastery* m : getMasteryslotsVector()) sum += static_cast<float>(m->getDamage()) / 10000.0f;
    return sum;
}

float ZQMyPetBreedInfo::getEquipMasteryAttackwaitPercent() const {
    float sum = 0.0f;
    // Summed unscaled, because getEquipMasteryRealAttackwait divides by 10000 itself.
    for (const ZQPetsMastery* m : getMasteryslotsVector()) sum += static_cast<float>(m->getAttackwait());
    return sum;
}

float ZQMyPetBreedInfo::getEquipMasterySkillcdPercent() const {
    float sum = 0.0f;
    // Scaled by 1000 here, while getSkillCooldown sums the raw values.
    for (const ZQPetsMastery* m : getMasteryslotsVector()) sum += static_cast<float>(m->getSkillcd()) / 1000.0f;
    return sum;
}

// --- totals -----------------------------------------------------------------------------

int ZQMyPetBreedInfo::getEquipMasteryRealHealth() const {
    // The mastery share applies to base and quality together: (1000 + 100) * 0.05 gives 55, and
    // getRealHealth then totals 1155.
    return static_cast<int>(static_cast<float>(getMyRealHealth() + getQualityRealHealth()) *
                            getEquipMasteryHealthPercent());
}

int ZQMyPetBreedInfo::getRealHealth() const {
    return getMyRealHealth() + getQualityRealHealth() + getEquipMasteryRealHealth();
}

int ZQMyPetBreedInfo::getHealth() const { return getRealHealth() / 100; }
int ZQMyPetBreedInfo::getEquipMasteryHealth() const { return getEquipMasteryRealHealth() / 100; }

// Stays a float so that getEquipMasteryAttack keeps the fraction; getRealAttack truncates it
// before adding.
float ZQMyPetBreedInfo::getEquipMasteryRealAttack() const {
    return static_cast<float>(getMyRealAttack() + getQualityRealAttack()) * getEquipMasteryDamagePercent();
}

int ZQMyPetBreedInfo::getRealAttack() const {
    return getMyRealAttack() + getQualityRealAttack() + static_cast<int>(getEquipMasteryRealAttack());
}

// Whole points only: 1437 gives 14.
int ZQMyPetBreedInfo::getAttack() const { return getRealAttack() / 100; }
float ZQMyPetBreedInfo::getEquipMasteryAttack() const { return getEquipMasteryRealAttack() / 100.0f; }

// A wait of 2000 with masteries summing to 1000 gives 2000 * 1000 / 10000 = 200, which
// getRealAttackwait subtracts to leave 1800.
int ZQMyPetBreedInfo::getEquipMasteryRealAttackwait() const {
    return static_cast<int>(static_cast<float>(getMyRealAttackWait()) * getEquipMasteryAttackwaitPercent() / 10000.0f);
}

int ZQMyPetBreedInfo::getRealAttackwait() const { return getMyRealAttackWait() - getEquipMasteryRealAttackwait(); }
int ZQMyPetBreedInfo::getEquipMasteryAttackwait() const { return getEquipMasteryRealAttackwait() / 100; }

float ZQMyPetBreedInfo::getAttackwait() const {
    // Masteries that use up the whole wait make this 0 or less, and the rate is then 0.
    const int wait = getRealAttackwait();
    return wait > 0 ? 1000.0f / static_cast<float>(wait) : 0.0f;
}

// Repeats the arithmetic of the single getters, so a change to a stat formula has to be made in
// both places or the fighting value drifts from the stats.
int ZQMyPetBreedInfo::getRealFighting() const {
    // getRealAttack, getRealHealth and getAttackwait folded into one pass: the level, the quality
    // and the slot masteries are read once, with the same arithmetic in the same order.
    const int level = getLevel();
    const int myAttack = at(attackOf(_petInfo), level - 1);
    const int myHealth = at(healthOf(_petInfo), level - 1);
    const int myWait = at(waitOf(_petInfo), level - 1);
    const int quality = getQualityPercent();
    float damagePercent = 0.0f;
    float healthPercent = 0.0f;
    float waitPercent = 0.0f;
    for (int slot : _masteryslots) {
        // The same slot filter as in getMasteryslotsVector.
        if (slot <= 1) continue;
        const ZQPetsMastery* m = masteryOf(slot);
        if (!m) continue;
        damagePercent += static_cast<float>(m->getDamage()) / 10000.0f;
        healthPercent += static_cast<float>(m->getHealth()) / 10000.0f;
        waitPercent += static_cast<float>(m->getAttackwait());
    }
    const int qualityAttack = myAttack * quality / 100;
    const int qualityHealth = myHealth * quality / 100;
    const int realAttack =
        myAttack + qualityAttack + static_cast<int>(static_cast<float>(myAttack + qualityAttack) * damagePercent);
    const int realHealth =
        myHealth + qualityHealth + static_cast<int>(static_cast<float>(myHealth + qualityHealth) * healthPercent);
    const int realWait = myWait - static_cast<int>(static_cast<float>(myWait) * waitPercent / 10000.0f);
    const float attacksPerSecond = realWait > 0 ? 1000.0f / static_cast<float>(realWait) : 0.0f;
    const float attack = static_cast<float>(realAttack) / 100.0f;
    // Attack points times health points times attacks per second: raw attack 1437, raw health 1155
    // and wait 1800 give 14.37 * 11.55 * 0.556, about 92.2, cut to 92. getFighting then returns 9.
    return static_cast<int>(((attack * static_cast<float>(realHealth)) / 100.0f) * attacksPerSecond);
}

int ZQMyPetBreedInfo::getFighting() const { return getRealFighting() / 10; }

// Both values are used in their raw table units: a cooldown of 8000 with masteries of 500 and 300
// leaves 7200. A pet without a skill gives 0.
int ZQMyPetBreedInfo::getSkillCooldown() const {
    if (!_petSkill) return 0;
    int sum = 0;
    for (const ZQPetsMastery* m : getMasteryslotsVector()) sum += m->getSkillcd();
    return _petSkill->getCooldown() - sum;
}

// Attack the pet would have at level n with its present qualities and masteries: 1000 with 10
// percent quality and a 0.05 mastery share gives 1100 + 55 = 1155. The sum is truncated once, at
// the end.
int ZQMyPetBreedInfo::getRealAttackByLevel(int n) const {
    const int a = getMyRealAttack(n);
    const float t = static_cast<float>(a + a * getQualityPercent() / 100);
    return static_cast<int>(t + t * getEquipMasteryDamagePercent());
}

int ZQMyPetBreedInfo::getRealHealthByLevel(int n) const {
    const int h = getMyRealHealth(n);
    const float t = static_cast<float>(h + h * getQualityPercent() / 100);
    return static_cast<int>(t + t * getEquipMasteryHealthPercent());
}

// Quality plays no part in the wait; only masteries shorten it.
int ZQMyPetBreedInfo::getRealAttackWaitByLevel(int n) const {
    const int w = getMyRealAttackWait(n);
    return w - static_cast<int>(static_cast<float>(w) * getEquipMasteryAttackwaitPercent() / 10000.0f);
}
