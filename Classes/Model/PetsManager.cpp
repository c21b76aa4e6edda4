// PetsManager: building the catalogue, its lookups and breeding rules, and one account's pets, teams, enemies and breeding state.
#include "Model/PetsManager.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include <boost/sort/pdqsort/pdqsort.hpp>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtilText.h"
#include "Foundation/ZBase64.h"
#include "Model/ModelNotify.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "user_loading.pb.h"

namespace {

// Loads the pet tables into records, links them into catalogue forms, and keeps one account's
// pets, teams, enemies and breeding countdown on top of them. linkForm joins the rows of a form
// and serves the catalogue, owned pets, enemies and previews alike. A server row is linked, then
// filled, then listed, in that order, since the fills read the linked form. The lists hold counted
// references, so a pet that leaves one is released, handed to the autorelease pool, or passed to
// the hold that a window may still have. Orders of owned pets are sorted by one integer rank per
// pet.
template <class T, class Pred>
T* firstOf(const std::vector<T*>& list, Pred pred) {
    for (T* e : list) {
        if (e && pred(e)) return e;
    }
    return nullptr;
}

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

template <class T>
void autoreleaseNew(T* record) {
    record->autorelease();
}

}  // namespace

// --- ZQPetPartner -------------------------------------------------------------------------

ZQPetPartner* ZQPetPartner::create() {
    auto* team = new ZQPetPartner();
    team->autorelease();
    return team;
}

void ZQPetPartner::setPartnerForIndex(int i, int upid) {
    if (i >= 0 && static_cast<size_t>(i) < _pets.size()) _pets[static_cast<size_t>(i)] = upid;
}

// Resolves the slot ids against the current account's owned pets at each call. Ids of 0 or less
// and ids not owned are left out, so positions need not match the slots: {12, 0, 15} with both
// pets owned gives two pets, 15 at position 1. The pets are borrowed, not retained.
std::vector<ZQMyPetBreedInfo*> ZQPetPartner::getPetPartner() const {
    std::vector<ZQMyPetBreedInfo*> out;
    PetsManager* owner = myAccount ? myAccount->getPetsManager() : nullptr;
    if (!owner) return out;
    for (int upid : _pets) {
        if (upid <= 0) continue;
        if (ZQMyPetBreedInfo* pet = owner->getMyPetBreedInfoForUpid(upid)) out.push_back(pet);
    }
    return out;
}

// --- building and tearing down ----------------------------------------------------------

PetsManager::PetsManager() {
    // The rows must be loaded before the forms are linked below: linkForm looks up breed, class,
    // skill, feed, cooldown and love in these lists, and a row not loaded yet would count as
    // missing.
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& row : data->getPetsClassAll().petsClass) _classes.push_back(ZQPetsClass::fromRow(row));
    for (const auto& row : data->getPetsBreedAll().petsBreed) _breeds.push_back(ZQPetsBreed::fromRow(row));
    for (const auto& row : data->getPetsInfoAll().petsInfo) _petInfos.push_back(ZQPetInfo::fromRow(row));
    for (const auto& row : data->getPetsSkill().petsSkill) _skills.push_back(ZQPetSkill::fromRow(row));
    for (const auto& row : data->getPetsFeed().petsFeed) _feeds.push_back(ZQPetsFeed::fromRow(row));
    for (const auto& row : data->getPetsFeedCD().petsFeedcd) _feedCds.push_back(ZQPetsFeedCd::fromRow(row));
    for (const auto& row : data->getPetsMastery().petsMastery) _masteries.push_back(ZQPetsMastery::fromRow(row));
    for (const auto& row : data->getPetsLove().petsLove) _loves.push_back(ZQPetsLove::fromRow(row));

    for (const ZQPetInfo* info : _petInfos) {
        auto* form = new ZQPetBreedInfo();
        // A row whose breed, class or skill is missing yields no catalogue form; its record is
        // released because nothing else holds it.
        if (linkForm(info->getPiid(), form)) {
            _forms.push_back(form);
        } else {
            form->release();
        }
    }
    sortPet(_forms, 0);
    _formIndexMade = false;
}

// The hold must be settled before the owned list is released: while a window still has it, it
// takes over the list's references and leaves the list empty, so the release of the owned pets
// below finds nothing to drop.
PetsManager::~PetsManager() {
    releaseOwnedHold(&myPetBreedInfoAllVector);  // a window still open keeps its pets
    model_refs::releaseAll(maxFiveMyPetBreedInfo);
    model_refs::releaseAll(myPetBreedInfoAllVector);
    model_refs::releaseAll(_otherPets);
    model_refs::releaseAll(_partners);
    model_refs::releaseAll(_enemies);
    model_refs::releaseAll(_testTeam);
    model_refs::releaseAll(_forms);
    model_refs::releaseAll(_loves);
    model_refs::releaseAll(_masteries);
    model_refs::releaseAll(_feedCds);
    model_refs::releaseAll(_feeds);
    model_refs::releaseAll(_skills);
    model_refs::releaseAll(_petInfos);
    model_refs::releaseAll(_breeds);
    model_refs::releaseAll(_classes);
}

/** A reference on pets that holds none of its own until the owned list lets go of them. */
class PetsManager::OwnedHold final : public engine::Ref {
public:
    std::vector<ZQMyPetBreedInfo*> pets;  // each held by this once it has them

    ~OwnedHold() override { model_refs::releaseAll(pets); }
};

// Gives the caller a counted reference it must release. The hold stays empty while the owned list
// keeps the pets, so taking one costs no walk over them. The manager has one reference itself, so
// a count above 1 tells releaseOwnedHold that someone still needs the pets.
engine::Ref* PetsManager::holdOwnedPets() {
    if (_ownedHold == nullptr) _ownedHold = new OwnedHold();  // the manager's reference
    _ownedHold->retain();
    return _ownedHold;
}

// Ends the current hold before the owned list drops pets. With `old` the list's references move
// into a hold still in use, the answer is true, and the caller must not release them again. With
// null the hold copies the owned list and retains the pets itself, so the list stays as it was.
// When nobody outside has the hold, `old` is untouched and the answer is false.
bool PetsManager::releaseOwnedHold(std::vector<ZQMyPetBreedInfo*>* old) {
    if (_ownedHold == nullptr) return false;
    // The member is cleared first, so the next holdOwnedPets makes a fresh hold for the list as it
    // is then.
    OwnedHold* hold = std::exchange(_ownedHold, nullptr);
    bool taken = false;
    if (hold->getReferenceCount() > 1) {
        if (old != nullptr) {
            hold->pets = std::move(*old);
            old->clear();
            taken = true;
        } else {
            hold->pets = myPetBreedInfoAllVector;
            model_refs::retainAll(hold->pets);
        }
    }
    hold->release();
    return taken;
}

// Empties the list before handing its references to the autorelease pool, so pointers taken from
// it stay usable until the pool is next drained.
template <class T>
void PetsManager::giveUp(std::vector<T*>& list) {
    std::vector<T*> old = std::exchange(list, {});
    for (T* e : old) {
        if (e) e->autorelease();
    }
}

void PetsManager::setOtherPetBreedInfoAllVector(std::vector<ZQMyPetBreedInfo*> list) { model_refs::assign(_otherPets, list); }
void PetsManager::setPetBreedInfoAllVector(std::vector<ZQPetBreedInfo*> list) {
    model_refs::assign(_forms, list);
    // The index may point to forms just released, so it is cleared here and rebuilt at the next
    // lookup.
    _formByPiid.clear();
    _formIndexMade = false;
}
void PetsManager::setMyPetPartnerList(std::vector<ZQPetPartner*> list) { model_refs::assign(_partners, list); }
void PetsManager::setEnemyPetPartner(std::vector<ZQEnemyPetBreedInfo*> list) { model_refs::assign(_enemies, list); }
void PetsManager::setMyPetPartner(std::vector<ZQMyPetBreedInfo*> list) { model_refs::assign(_testTeam, list); }

// Info, breed, class and skill are required and looked up before the first setter, so a false
// answer means that nothing was written. Feed, cooldown and love may be missing and are then
// linked as null, which is why getLovePetBreedInfoListForPiid tests getPetLove.
bool PetsManager::linkForm(int piid, ZQPetBreedInfo* into) const {
    ZQPetInfo* info = getZQPetInfo(piid);
    ZQPetsBreed* breed = info ? getZQPetsBreed(info->getPbid()) : nullptr;
    if (!breed) return false;
    ZQPetsClass* cls = getZQPetsClass(breed->getPcid());
    ZQPetSkill* skill = getPetSkillForPsid(info->getPsid());
    if (!cls || !skill) return false;
    into->setPetInfo(info);
    into->setPetsBreed(breed);
    into->setPetsClass(cls);
    into->setPetSkill(skill);
    into->setPetsFeed(getPetsFeed(breed->getPfid()));
    into->setPetsFeedCd(getPetsFeedCd(breed->getPcdid()));
    into->setPetLove(getPetsLove(info->getPbid()));
    return true;
}

// --- lookups ------------------------------------------------------------------------------

ZQPetsClass* PetsManager::getZQPetsClass(int pcid) const {
    return firstOf(_classes, [&](const ZQPetsClass* r) { return r->getPcid() == pcid; });
}
ZQPetsBreed* PetsManager::getZQPetsBreed(int pbid) const {
    return firstOf(_breeds, [&](const ZQPetsBreed* r) { return r->getPbid() == pbid; });
}
ZQPetsLove* PetsManager::getPetsLove(int pbid) const {
    return firstOf(_loves, [&](const ZQPetsLove* r) { return r->getPbid() == pbid; });
}
ZQPetsFeed* PetsManager::getPetsFeed(int pfid) const {
    return firstOf(_feeds, [&](const ZQPetsFeed* r) { return r->getPfid() == pfid; });
}
ZQPetsFeedCd* PetsManager::getPetsFeedCd(int pcdid) const {
    return firstOf(_feedCds, [&](const ZQPetsFeedCd* r) { return r->getPcdid() == pcdid; });
}
ZQPetSkill* PetsManager::getPetSkillForPsid(int psid) const {
    return firstOf(_skills, [&](const ZQPetSkill* r) { return r->getPsid() == psid; });
}
ZQPetsMastery* PetsManager::getPetsMasteryForPmid(int pmid) const {
    return firstOf(_masteries, [&](const ZQPetsMastery* r) { return r->getPmid() == pmid; });
}
ZQPetsMastery* PetsManager::getPetsMasteryForiiid(int iiid) const {
    return firstOf(_masteries, [&](const ZQPetsMastery* r) { return r->getLearniiid() == iiid; });
}
ZQPetInfo* PetsManager::getZQPetInfo(int piid) const {
    return firstOf(_petInfos, [&](const ZQPetInfo* r) { return r->getPiid() == piid; });
}
ZQPetBreedInfo* PetsManager::getPetBreedInfoForPiid(int piid) const {
    // The index is built at the first lookup. try_emplace keeps the first form of a piid, the one
    // the scan would find, so a duplicate gives the same answer on either path. A form returned
    // here has its pet info, which the chain walks and getLovePetRear rely on when they read it
    // untested.
    if (!_formIndexMade) {
        _formByPiid.clear();
        for (ZQPetBreedInfo* f : _forms) {
            if (f && f->getPetInfo()) _formByPiid.try_emplace(f->getPetInfo()->getPiid(), f);
        }
        _formIndexMade = true;
    }
    // A hit is checked against the form itself; a miss, or a form re-linked since, takes the scan.
    if (const auto it = _formByPiid.find(piid); it != _formByPiid.end()) {
        const ZQPetInfo* info = it->second->getPetInfo();
        if (info && info->getPiid() == piid) return it->second;
    }
    return firstOf(_forms, [&](const ZQPetBreedInfo* r) { return r->getPetInfo() && r->getPetInfo()->getPiid() == piid; });
}

// --- lists and walks ------------------------------------------------------------------------

std::vector<ZQPetsMastery*> PetsManager::getPetsMasteryForStar(int star) const {
    std::vector<ZQPetsMastery*> out;
    for (ZQPetsMastery* m : _masteries) {
        if (m->getStar() == star) out.push_back(m);
    }
    return out;
}

std::vector<ZQPetBreedInfo*> PetsManager::getPetBreedInfoForPbid(int pbid) const {
    std::vector<ZQPetBreedInfo*> out;
    for (ZQPetBreedInfo* f : _forms) {
        if (f->getPetInfo() && f->getPetInfo()->getPbid() == pbid) out.push_back(f);
    }
    return out;
}

// Follows prepiid back to the first row of the chain; a row without one is its own answer. Null
// when the piid or a predecessor is not in the table.
ZQPetInfo* PetsManager::getPetInfoForPre(int piid) const {
    ZQPetInfo* info = getZQPetInfo(piid);
    for (size_t steps = 0; info && info->getPrepiid() > 0; ++steps) {
        // With 3 rows a chain without a repeat ends after 2 moves; a row that still has a
        // predecessor after 3 moves must have come up before.
        if (steps >= _petInfos.size()) return nullptr;  // a cycle
        info = getZQPetInfo(info->getPrepiid());
    }
    return info;
}

ZQPetBreedInfo* PetsManager::getInitialForPetBreedInfo(int piid) const {
    ZQPetBreedInfo* form = getPetBreedInfoForPiid(piid);
    for (size_t steps = 0; form && form->getPetInfo()->getPrepiid() >= 1; ++steps) {
        if (steps >= _forms.size()) return nullptr;
        form = getPetBreedInfoForPiid(form->getPetInfo()->getPrepiid());
    }
    return form;
}

// Looks for a form with foundcpid, forward through nextpiid first, then back from where that walk
// ended. In a chain 1, 2, 3 with ids on 1 alone, a call for 2 goes on to 3, finds none, and walks
// back over 2 to 1. With no ids in the chain the answer is its first form, so the caller still has
// to test foundcpid.
ZQPetBreedInfo* PetsManager::getMapDistributionForPetBreedInfo(int piid) const {
    ZQPetBreedInfo* form = getPetBreedInfoForPiid(piid);
    if (!form) return nullptr;
    for (size_t steps = 0; form->getPetInfo()->getFoundcpid().empty(); ++steps) {
        const int next = form->getPetInfo()->getNextpiid();
        if (next < 1) break;
        if (steps >= _forms.size()) return nullptr;
        form = getPetBreedInfoForPiid(next);
        if (!form) return nullptr;
    }
    for (size_t steps = 0; form->getPetInfo()->getFoundcpid().empty(); ++steps) {
        const int pre = form->getPetInfo()->getPrepiid();
        if (pre < 1) break;
        if (steps >= _forms.size()) return nullptr;
        form = getPetBreedInfoForPiid(pre);
        if (!form) return nullptr;
    }
    return form;
}

// Builds fresh forms at each call, unlike getPetBreedInfoForPbid, which returns the catalogue's
// own. They belong to the autorelease pool, so a caller that keeps them must retain them. With
// `all` set pcid is ignored, but a row without a breed is still left out.
std::vector<ZQPetBreedInfo*> PetsManager::getZQPetBreedInfoForPcid(int pcid, bool all) const {
    std::vector<ZQPetBreedInfo*> out;
    for (const ZQPetInfo* info : _petInfos) {
        const ZQPetsBreed* breed = getZQPetsBreed(info->getPbid());
        if (!breed || (!all && breed->getPcid() != pcid)) continue;
        auto* form = new ZQPetBreedInfo();
        autoreleaseNew(form);
        if (linkForm(info->getPiid(), form)) out.push_back(form);
    }
    sortPet(out, 0);
    return out;
}

std::vector<ZQPetBreedInfo*> PetsManager::getZQPetBreedInfoForPcidAddTrait(const std::vector<ZQPetBreedInfo*>& list,
                                                                           int trait, bool all) const {
    if (all) return list;
    std::vector<ZQPetBreedInfo*> out;
    for (ZQPetBreedInfo* f : list) {
        if (f && f->getPetInfo() && f->getPetInfo()->getTrait() == trait) out.push_back(f);
    }
    return out;
}

// Mode 0 orders by pet number upwards; mode 1 puts high stars first, so star 5 number 30 comes
// before star 4 number 2. Another mode leaves the list alone. Entries need their pet info, since
// the comparisons read it untested.
void PetsManager::sortPet(std::vector<ZQPetBreedInfo*>& list, int mode) {
    if (mode == 0) {
        std::sort(list.begin(), list.end(), [](const ZQPetBreedInfo* a, const ZQPetBreedInfo* b) {
            return a->getPetInfo()->getPetno() < b->getPetInfo()->getPetno();
        });
    } else if (mode == 1) {
        std::sort(list.begin(), list.end(), [](const ZQPetBreedInfo* a, const ZQPetBreedInfo* b) {
            const ZQPetInfo* x = a->getPetInfo();
            const ZQPetInfo* y = b->getPetInfo();
            if (x->getStar() != y->getStar()) return x->getStar() > y->getStar();
            return x->getPetno() < y->getPetno();
        });
    }
}

// --- breeding rules ---------------------------------------------------------------------------

int PetsManager::getTrait(int a, int b) {
    // Equal traits pass on as they are, and 0 yields to the other trait. Past these two tests both
    // are nonzero and different, which the sum below needs.
    if (a == b || a == 0) return b;
    if (b == 0) return a;
    const bool known = a >= 1 && a <= 3 && b >= 1 && b <= 3;
    // The traits 1 to 3 add up to 6, so two different ones leave the third: 1 and 3 give 6 - 1 - 3
    // = 2. A value outside that range gives 0.
    return known ? 6 - a - b : 0;
}

std::vector<ZQPetBreedInfo*> PetsManager::getLovePetBreedInfoListForPiid(int piid) const {
    std::vector<ZQPetBreedInfo*> out;
    const ZQPetBreedInfo* form = getPetBreedInfoForPiid(piid);
    if (!form || !form->getPetLove()) return out;
    for (int pbid : form->getPetLove()->getTarget()) {
        const std::vector<ZQPetBreedInfo*> partners = getPetBreedInfoForPbid(pbid);
        out.insert(out.end(), partners.begin(), partners.end());
    }
    return out;
}

// The love row of `piidA` pairs its target and hatch lists by position: with target {7, 9} and
// hatch {20, 21}, a partner of breed 9 gives breed 21. Within that breed the form with the trait
// from getTrait is chosen. The love row of `piidB` is not consulted, so swapping the arguments can
// change the answer. Null without a pairing or a form of that trait.
ZQPetBreedInfo* PetsManager::getLovePetRear(int piidA, int piidB) const {
    const ZQPetBreedInfo* a = getPetBreedInfoForPiid(piidA);
    const ZQPetBreedInfo* b = getPetBreedInfoForPiid(piidB);
    if (!a || !b || !a->getPetLove()) return nullptr;
    const std::vector<int> target = a->getPetLove()->getTarget();
    const std::vector<int> hatch = a->getPetLove()->getHatch();
    const auto it = std::find(target.begin(), target.end(), b->getPetInfo()->getPbid());
    if (it == target.end()) return nullptr;
    const auto c = static_cast<size_t>(it - target.begin());
    if (c >= hatch.size()) return nullptr;  // the data's lists do not pair up
    const int wanted = getTrait(a->getPetInfo()->getTrait(), b->getPetInfo()->getTrait());
    for (ZQPetBreedInfo* f : getPetBreedInfoForPbid(hatch[c])) {
        if (f->getPetInfo()->getTrait() == wanted) return f;
    }
    return nullptr;
}

// --- owned pets -------------------------------------------------------------------------------

ZQMyPetBreedInfo* PetsManager::getMyPetBreedInfoForUpid(int upid) const {
    return firstOf(myPetBreedInfoAllVector, [&](const ZQMyPetBreedInfo* p) { return p->getUpid() == upid; });
}

ZQMyPetBreedInfo* PetsManager::getMyPetBreedInfoForInit() const {
    return firstOf(myPetBreedInfoAllVector, isStartingPet);
}

ZQMyPetBreedInfo* PetsManager::getCaptureMypetPartner() const {
    return firstOf(myPetBreedInfoAllVector, [](const ZQMyPetBreedInfo* p) { return p->getGetway() == 2; });
}

// An owned upid is re-linked in place, so pointers to that pet elsewhere see the new form. An
// unknown one gives a new autoreleased record that is not in the owned list until
// addMyPetBreedInfoForPet adds it. Null in both cases when piid does not link.
ZQMyPetBreedInfo* PetsManager::createMyPetBreedInfoForUpid(int upid, int piid) {
    if (ZQMyPetBreedInfo* owned = getMyPetBreedInfoForUpid(upid)) return relinkOwned(owned, piid);
    return createNewPet(upid, piid);
}

ZQMyPetBreedInfo* PetsManager::relinkOwned(ZQMyPetBreedInfo* owned, int piid) const {
    // Link a scratch record first, so an incomplete form leaves the owned pet untouched.
    ZQPetBreedInfo scratch;
    if (!linkForm(piid, &scratch)) return nullptr;
    owned->copyLinks(&scratch);
    return owned;
}

ZQMyPetBreedInfo* PetsManager::createNewPet(int upid, int piid) const {
    auto* pet = new ZQMyPetBreedInfo();
    if (!linkForm(piid, pet)) {
        pet->release();
        return nullptr;
    }
    pet->setUpid(upid);
    pet->autorelease();
    return pet;
}

void PetsManager::setMyPetBreedInfEvolveForNextpiid(ZQMyPetBreedInfo* pet, int piid) const {
    if (!pet) return;
    ZQPetBreedInfo scratch;
    if (linkForm(piid, &scratch)) pet->copyLinks(&scratch);
}

// The duplicate test compares pointers, not upids, so pass the record that
// createMyPetBreedInfoForUpid returns. The recommendations and the notice follow even when the pet
// was listed already, since a re-filled pet may have changed.
void PetsManager::addMyPetBreedInfoForPet(ZQMyPetBreedInfo* pet) {
    if (!pet) return;
    if (std::find(myPetBreedInfoAllVector.begin(), myPetBreedInfoAllVector.end(), pet) == myPetBreedInfoAllVector.end()) {
        pet->retain();
        myPetBreedInfoAllVector.push_back(pet);
    }
    addMaxFiveMyPetBreedInfoForPet(pet);
    ModelNotify::postNow("ALL_PET_ATTACK_UP");
}

// The pet must already be linked: an empty name falls back to the localized name of its form, and
// isChangeName is then false. The name comes as an argument because fillFromRow decodes it first,
// while fillTamedFromRow passes it as it is.
void PetsManager::fillCommonFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row,
                                    const std::string& name) {
    pet->setState(row.state());
    pet->setName(name);
    pet->setExp(row.exp());
    pet->setBdid(row.bdid());
    pet->setRevivetime(1);
    pet->setGetway(row.getway());
    pet->setCreattime(0);
    pet->setAddAttack(0);
    pet->setIsChangeName(true);
    if (pet->getName().empty()) {
        const ZQPetInfo* info = pet->getPetInfo();
        pet->setName(ResourceManager::getInstance()->getLocalizedStringWithKey(info ? info->getName() : std::string()));
        pet->setIsChangeName(false);
    }
}

void PetsManager::fillFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row) {
    int decoded = 0;
    const std::string& encoded = row.name();
    // In these rows the name arrives in Base64, unlike those fillTamedFromRow reads.
    fillCommonFromRow(pet, row, ZBase64().Decode(encoded.data(), static_cast<int>(encoded.size()), decoded));
    pet->setBelove(row.belove());
    pet->setNewstate(row.newstate());
    std::vector<int> helps = UiUtilText::getJsonForArray(row.helps());
    // An absent or empty list becomes three zeros; a shorter list from the row is kept as it is.
    if (helps.empty()) helps = {0, 0, 0};
    pet->setHelps(helps);
}

void PetsManager::fillTamedFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row) {
    if (pet == nullptr) return;
    fillCommonFromRow(pet, row, row.name());
    pet->setNewstate(1);
    fillFeedingFromRow(pet, row);
    fillMasteriesFromRow(pet, row);
}

// Turns the row's feeding time into a countdown that updatePetsManager lowers. With a cooldown of
// 600 s and a feeding 200 s ago, 600 - 200 = 400 is stored. A level without a cooldown, a row
// without a feeding time, or a wait already over stores nothing.
void PetsManager::fillFeedingFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row) {
    const int cooldown = pet->getFeedCooldownForLevel(pet->getLevel());
    if (cooldown > 0 && row.feedingtime() > 0) {
        const int remaining = cooldown - (TimeManager::getInstance()->getCurrentTime() - row.feedingtime());
        if (remaining > 0) pet->setFeedingtime(remaining);
    }
}

void PetsManager::fillMasteriesFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row) {
    pet->setQuality(UiUtilText::getJsonForArray(row.quality()));
    pet->setLovetime(row.lovetime());
    const std::vector<int> slots = UiUtilText::getJsonForArray(row.masteryslots());
    pet->setMasteryslots(slots);
    pet->setunLockMasterysGroove();
    // Battle masteries are the filled slots in their order: {0, 301, -1, 205} gives {301, 205}.
    std::vector<int> battle;
    for (int slot : slots) {
        if (slot > 0) battle.push_back(slot);  // above 0 here, unlike the bonuses' above 1
    }
    pet->setBattlemastery(battle);
    pet->setLearnmastery(UiUtilText::getJsonForArray(row.learnmastery()));
}

// Filling comes before adding, because the recommendations compare the pet's fighting and the
// notice's listeners may read the pet straight away.
void PetsManager::addMyPetBreedInfoForUserPets(const LOADING::mUserPets_userPets& row) {
    ZQMyPetBreedInfo* pet = createMyPetBreedInfoForUpid(row.upid(), row.piid());
    if (!pet) return;
    fillOwnedFromRow(pet, row);
    addMyPetBreedInfoForPet(pet);
}

void PetsManager::addMyPetBreedInfoForUserPetsList(const LOADING::mUserPets& list) {
    // The first owned pet of each upid, as getMyPetBreedInfoForUpid finds it; a whole account's
    // list would otherwise scan the owned pets twice per row.
    std::unordered_map<int, ZQMyPetBreedInfo*> byUpid;
    const auto index = [&] {
        byUpid.clear();
        for (ZQMyPetBreedInfo* p : myPetBreedInfoAllVector) {
            if (p) byUpid.emplace(p->getUpid(), p);
        }
    };
    index();
    for (const auto& row : list.petlist()) {
        // A row whose upid came earlier in the same list finds the pet just added and updates it
        // instead of adding a second.
        const auto found = byUpid.find(row.upid());
        ZQMyPetBreedInfo* owned = found == byUpid.end() ? nullptr : found->second;
        ZQMyPetBreedInfo* pet = owned ? relinkOwned(owned, row.piid()) : createNewPet(row.upid(), row.piid());
        if (!pet) continue;
        fillOwnedFromRow(pet, row);
        if (!owned) {
            // A new record cannot be listed yet.
            pet->retain();
            myPetBreedInfoAllVector.push_back(pet);
            byUpid.emplace(pet->getUpid(), pet);
        }
        // Taken after the row's own push, so a different size below can come from the notice's
        // listeners alone.
        const size_t listed = myPetBreedInfoAllVector.size();
        addMaxFiveMyPetBreedInfoForPet(pet);
        ModelNotify::postNow("ALL_PET_ATTACK_UP");
        // Whoever hears the notice may change the owned list; index it afresh then.
        if (myPetBreedInfoAllVector.size() != listed) index();
    }
}

// The order counts: fillFromRow stores the exp, and the feeding step then asks the pet for its
// level and that level's cooldown.
void PetsManager::fillOwnedFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row) {
    fillFromRow(pet, row);
    fillFeedingFromRow(pet, row);
    fillMasteriesFromRow(pet, row);
}

void PetsManager::removeMyPetBreedInfoForUpId(int upid) {
    const auto it = std::find_if(myPetBreedInfoAllVector.begin(), myPetBreedInfoAllVector.end(),
                                 [&](const ZQMyPetBreedInfo* p) { return p && p->getUpid() == upid; });
    if (it == myPetBreedInfoAllVector.end()) return;
    // Done before the erase, so a hold still in use copies and retains the list with this pet in
    // it. The null argument also leaves the list itself in place, which keeps `it` valid.
    releaseOwnedHold(nullptr);
    ZQMyPetBreedInfo* pet = *it;
    myPetBreedInfoAllVector.erase(it);
    // A released or fused pet must not stay among the battle-team recommendations.
    const auto five = std::find(maxFiveMyPetBreedInfo.begin(), maxFiveMyPetBreedInfo.end(), pet);
    if (five != maxFiveMyPetBreedInfo.end()) {
        maxFiveMyPetBreedInfo.erase(five);
        pet->release();
    }
    // Gives back the owned list's reference through the pool, so a caller with the plain pointer
    // can finish with the pet; the recommendations' reference was a separate one.
    pet->autorelease();
}

// The new pets are retained before the old references go, so a pet in both lists stays alive
// throughout. The recommendations are let go too and fill again through
// addMaxFiveMyPetBreedInfoForPet; no notice is posted here.
void PetsManager::changeMyPetBreedInfoAllVector(const std::vector<ZQMyPetBreedInfo*>& list) {
    model_refs::retainAll(list);
    std::vector<ZQMyPetBreedInfo*> old = std::exchange(myPetBreedInfoAllVector, list);
    model_refs::releaseAll(maxFiveMyPetBreedInfo);
    // The old list's references go to a hold still held, or else to the autorelease pool.
    if (!releaseOwnedHold(&old)) giveUp(old);
}

// Keeps up to five pets, one per upid. A sixth takes the place of the first entry with a lower
// fighting and goes to the end. With fightings 50, 40, 40, 60, 70 a pet at 45 replaces the first
// 40, while a pet at 40 finds none lower and changes nothing.
void PetsManager::addMaxFiveMyPetBreedInfoForPet(ZQMyPetBreedInfo* pet) {
    if (!pet) return;
    const int upid = pet->getUpid();
    if (firstOf(maxFiveMyPetBreedInfo, [&](const ZQMyPetBreedInfo* p) { return p->getUpid() == upid; })) return;
    if (maxFiveMyPetBreedInfo.size() < 5) {
        pet->retain();
        maxFiveMyPetBreedInfo.push_back(pet);
        return;
    }
    const int fighting = pet->getFighting();
    const auto weaker = std::find_if(maxFiveMyPetBreedInfo.begin(), maxFiveMyPetBreedInfo.end(),
                                     [&](const ZQMyPetBreedInfo* p) { return p->getFighting() < fighting; });
    if (weaker == maxFiveMyPetBreedInfo.end()) return;
    ZQMyPetBreedInfo* out = *weaker;
    maxFiveMyPetBreedInfo.erase(weaker);
    pet->retain();
    maxFiveMyPetBreedInfo.push_back(pet);
    out->release();
}

bool PetsManager::isHavePetsMastery(const ZQMyPetBreedInfo* pet, const ZQPetsMastery* mastery) const {
    if (!pet || !mastery) return false;
    for (const ZQPetsMastery* m : pet->getLearnmasteryVector()) {
        if (m->getPmid() == mastery->getPmid()) return true;
    }
    return false;
}

// --- filters and counts -----------------------------------------------------------------------

std::vector<ZQMyPetBreedInfo*> PetsManager::getMyPetBreedInfoForPiid(int piid) const {
    std::vector<ZQMyPetBreedInfo*> out;
    for (ZQMyPetBreedInfo* p : myPetBreedInfoAllVector) {
        if (p->getPetInfo() && p->getPetInfo()->getPiid() == piid) out.push_back(p);
    }
    sortMyPet(out, PET_SORT_LEVEL);
    return out;
}

std::vector<ZQMyPetBreedInfo*> PetsManager::getZQMyPetBreedInfoForPcidAddTrait(
    const std::vector<ZQMyPetBreedInfo*>& list, int trait, bool all) const {
    if (all) return list;
    std::vector<ZQMyPetBreedInfo*> out;
    for (ZQMyPetBreedInfo* p : list) {
        if (p && p->getPetInfo() && p->getPetInfo()->getTrait() == trait) out.push_back(p);
    }
    return out;
}

std::vector<ZQMyPetBreedInfo*> PetsManager::getAllMyPetBreedInfoForPbid(int pbid) const {
    std::vector<ZQMyPetBreedInfo*> out;
    for (ZQMyPetBreedInfo* p : myPetBreedInfoAllVector) {
        if (p->getPetInfo() && p->getPetInfo()->getPbid() == pbid) out.push_back(p);
    }
    return out;
}

// The owned order is kept, so this is the pet listed first, not the one with the highest level.
ZQMyPetBreedInfo* PetsManager::getMyPetBreedInfoForPbid0(int pbid) const {
    const std::vector<ZQMyPetBreedInfo*> all = getAllMyPetBreedInfoForPbid(pbid);
    return all.empty() ? nullptr : all.front();
}

std::vector<ZQMyPetBreedInfo*> PetsManager::getMyPetLoveList() const {
    std::vector<ZQMyPetBreedInfo*> out;
    for (ZQMyPetBreedInfo* p : myPetBreedInfoAllVector) {
        if (p->getPetLove()) out.push_back(p);
    }
    return out;
}

int PetsManager::getMypetBreedInfoTypeSize() const {
    // A set of piids counts forms, not pets: owned piids 5, 5 and 8 give 2.
    std::set<int> forms;
    for (const ZQMyPetBreedInfo* p : myPetBreedInfoAllVector) {
        if (p->getPetInfo()) forms.insert(p->getPetInfo()->getPiid());
    }
    return static_cast<int>(forms.size());
}

namespace {

// Each rank reads the pet's form once, handed in beside the pet.
int starOf(const ZQPetInfo* form) { return form ? form->getStar() : 0; }
int workOf(const ZQPetInfo* form) { return form ? form->getWork() : 0; }

/** An unsigned rank that keeps `v`'s order, or reverses it for highest first. */
constexpr std::uint32_t rankOf(int v, bool highestFirst) {
    // Flipping the sign bit lets unsigned comparison follow signed order: -1 becomes 0x7fffffff
    // and 0 becomes 0x80000000. The complement reverses it, so highest first 5 gives 0x7ffffffa
    // and 3 gives 0x7ffffffc, and 5 sorts ahead.
    const std::uint32_t r = static_cast<std::uint32_t>(v) ^ 0x80000000u;
    return highestFirst ? ~r : r;
}

/** Two keys in one rank: `first` decides, `second` breaks its ties. */
constexpr std::uint64_t rankOf(int first, bool firstHighest, int second, bool secondHighest) {
    // The first key fills the upper 32 bits, so the second matters on a tie alone: at equal
    // levels, star 5 comes before star 3. The widening to 64 bits has to come before the shift,
    // since shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t{rankOf(first, firstHighest)} << 32) | rankOf(second, secondHighest);
}

/** Orders entries by the rank `rankIn` reads from each; the one sort every pet order goes through, so ties fall alike. */
template <class Entry, class RankIn>
void sortKeyed(Entry* first, Entry* last, RankIn rankIn) {
    // pdqsort does not keep the incoming order of equal ranks, so pets that tie in both keys may
    // change places.
    boost::sort::pdqsort_branchless(first, last, [&](const Entry& a, const Entry& b) { return rankIn(a) < rankIn(b); });
}
template <class Entry, class RankIn>
void sortKeyed(std::vector<Entry>& list, RankIn rankIn) {
    sortKeyed(list.data(), list.data() + list.size(), rankIn);
}

/** Orders by `first` highest first, then by the level (highest first unless `levelLowFirst`). */
template <class Key>
auto thenByLevel(Key first, bool levelLowFirst) {
    return [first, levelLowFirst](const ZQMyPetBreedInfo* p, const ZQPetInfo* form) {
        return rankOf(first(p, form), true, p->getLevel(), !levelLowFirst);
    };
}

/**
 * Calls `use` with the rank function of `mode` and answers true, or answers false for an unknown
 * mode. A pet's level walks the experience table, far too dear to repeat in every comparison of
 * a long list, and one integer compared without branches sorts a shuffled list far faster than a
 * pair of keys: so every order ranks each pet once, then sorts the ranks.
 */
template <class Use>
bool withRankOf(int mode, Use use) {
    // Each case hands `use` a function of its own type, so `use` has to be a generic callable; the
    // mode is then tested once for a list, not once per pet.
    switch (mode) {
    case PET_SORT_LEVEL:
        use([](const ZQMyPetBreedInfo* p, const ZQPetInfo* form) {
            return rankOf(p->getLevel(), true, starOf(form), true);
        });
        return true;
    case PET_SORT_STAR:
        use(thenByLevel([](const ZQMyPetBreedInfo*, const ZQPetInfo* form) { return starOf(form); }, false));
        return true;
    case PET_SORT_QUALITY:
        use(thenByLevel(
            [](const ZQMyPetBreedInfo* p, const ZQPetInfo*) {
                return static_cast<int>(std::min<std::size_t>(p->getQuality().size(), INT_MAX));
            },
            false));
        return true;
    case PET_SORT_FIGHT:
        // This order reads getRealFighting, while addMaxFiveMyPetBreedInfoForPet compares
        // getFighting, so the two need not agree.
        use(thenByLevel([](const ZQMyPetBreedInfo* p, const ZQPetInfo*) { return p->getRealFighting(); }, false));
        return true;
    case PET_SORT_WORK:
        // The one order with low levels first on a tie: of two pets with work 4, the one at level
        // 10 comes before the one at level 30.
        use(thenByLevel([](const ZQMyPetBreedInfo*, const ZQPetInfo* form) { return workOf(form); }, true));
        return true;
    default:
        return false;
    }
}

}  // namespace

// Ranks into a scratch array, sorts that, and writes the pointers back; reference counts are
// untouched, and an unknown mode leaves the list as it was. Entries must not be null.
void PetsManager::sortMyPet(std::vector<ZQMyPetBreedInfo*>& list, int mode) {
    withRankOf(mode, [&](auto rank) {
        // Kept from one sort to the next on each thread, grown to the longest list and never
        // shrunk (a long list's new block cost the allocator more than the ranking), and written
        // through a plain pointer (an emplace_back stores the thread's vector end for every pet).
        thread_local std::vector<std::pair<std::uint64_t, ZQMyPetBreedInfo*>> keyed;
        const std::size_t n = list.size();
        if (keyed.size() < n) keyed.resize(n);
        std::pair<std::uint64_t, ZQMyPetBreedInfo*>* const first = keyed.data();
        std::pair<std::uint64_t, ZQMyPetBreedInfo*>* e = first;
        for (ZQMyPetBreedInfo* p : list) *e++ = {rank(p, p->getPetInfo()), p};
        // Sorts up to `e`, not to the end of `keyed`, where entries of an earlier, longer list may
        // remain and may point to pets that are gone.
        sortKeyed(first, e, [](const auto& k) { return k.first; });
        for (std::size_t i = 0; i < n; ++i) list[i] = first[i].second;
    });
}

std::vector<ZQMyPetBreedInfo*> PetsManager::getZQMyPetBreedInfoForPcid(int pcid, bool all) const {
    std::vector<ZQMyPetBreedInfo*> out;
    // The pets of the class picked and ranked in one walk, then sorted as sortMyPet sorts by
    // level: the same ranks in the same order give the same list, and a long list of pets,
    // which does not stay in the cache, is read once rather than twice.
    withRankOf(PET_SORT_LEVEL, [&](auto rank) {
        std::vector<std::pair<std::uint64_t, ZQMyPetBreedInfo*>> keyed;
        keyed.reserve(myPetBreedInfoAllVector.size());
        for (ZQMyPetBreedInfo* p : myPetBreedInfoAllVector) {
            if (all || (p->getPetsBreed() && p->getPetsBreed()->getPcid() == pcid)) {
                keyed.emplace_back(rank(p, p->getPetInfo()), p);
            }
        }
        sortKeyed(keyed, [](const auto& e) { return e.first; });
        out.reserve(keyed.size());
        for (const auto& e : keyed) out.push_back(e.second);
    });
    return out;
}

// Makes the entry for one pet, to be ordered by sortRanked beside others ranked with the same
// mode; ranks of different modes do not compare. An unknown mode leaves the rank that unranked
// gave.
PetsManager::RankedPet PetsManager::rankedPet(ZQMyPetBreedInfo* pet, int mode) {
    const ZQPetInfo* form = pet->getPetInfo();
    RankedPet out = unranked(pet, form);
    withRankOf(mode, [&](auto rank) { out.rank = rank(pet, form); });
    return out;
}

void PetsManager::sortRanked(std::vector<RankedPet>& list) {
    sortKeyed(list, [](const RankedPet& e) { return e.rank; });
}

namespace {

// Clearing keeps the vector's capacity, so a caller passing the same one again can spare the
// allocation. With `retainEach` every entry stands for a reference that someone must release
// later.
void rankAndSortInto(const std::vector<ZQMyPetBreedInfo*>& pets, int mode, bool retainEach,
                     std::vector<PetsManager::RankedPet>& out) {
    using RankedPet = PetsManager::RankedPet;
    out.clear();
    out.reserve(pets.size());
    // The order's rank chosen once for the whole list, not once a pet.
    const auto fill = [&](auto rank) {
        for (ZQMyPetBreedInfo* pet : pets) {
            const ZQPetInfo* form = pet->getPetInfo();
            // Each field stored straight into the entry: a whole entry built aside is copied in.
            RankedPet& e = out.emplace_back();
            e.rank = rank(pet, form);
            e.pet = pet;
            e.upid = pet->getUpid();
            e.takeForm(form);
            // In this walk, while the pet is at hand, and in the list's order rather than the sorted one.
            if (retainEach) pet->retain();
        }
    };
    // An unknown mode still has to fill the entries, so each gets rank 0 and the sort finds them
    // equal.
    if (!withRankOf(mode, fill)) fill([](const ZQMyPetBreedInfo*, const ZQPetInfo*) { return std::uint64_t{0}; });
    PetsManager::sortRanked(out);
}

}  // namespace

std::vector<PetsManager::RankedPet> PetsManager::rankAndSort(const std::vector<ZQMyPetBreedInfo*>& pets, int mode,
                                                             bool retainEach) {
    std::vector<RankedPet> out;
    rankAndSortInto(pets, mode, retainEach, out);
    return out;
}

void PetsManager::rankAndSort(const std::vector<ZQMyPetBreedInfo*>& pets, int mode, std::vector<RankedPet>& out) {
    rankAndSortInto(pets, mode, false, out);
}

// Re-ranks existing entries for another mode. The form is read again from the pet, because the pet
// may have been re-linked since the entry was made. An unknown mode keeps both the ranks and the
// order.
void PetsManager::sortMyPet(std::vector<RankedPet>& list, int mode) {
    withRankOf(mode, [&](auto rank) {
        for (RankedPet& e : list) {
            const ZQPetInfo* form = e.pet->getPetInfo();
            e.rank = rank(e.pet, form);
            e.takeForm(form);
        }
        sortRanked(list);
    });
}

// --- teams ----------------------------------------------------------------------------------

ZQPetPartner* PetsManager::getPetPartnerForType(int type) const {
    return firstOf(_partners, [&](const ZQPetPartner* t) { return t->getType() == type; });
}

bool PetsManager::isHaveMypetPartnerForUpid(int upid) const {
    for (int type : {0, 1}) {
        const ZQPetPartner* team = getPetPartnerForType(type);
        if (team && contains(team->getPets(), upid)) return true;
    }
    return false;
}

ZQMyPetBreedInfo* PetsManager::getNoPartnerForMypetPartner() const {
    return firstOf(myPetBreedInfoAllVector,
                   [&](const ZQMyPetBreedInfo* p) { return !isHaveMypetPartnerForUpid(p->getUpid()); });
}

// True when at least one owned pet is outside the team. A team {4, 7, 0} with owned upids 4 and 7
// gives false, and owning 9 as well gives true. A null team or one without slots gives false.
bool PetsManager::isPetInQueue(const ZQPetPartner* team) const {
    if (!team) return false;
    const std::vector<int> pets = team->getPets();
    if (pets.empty()) return false;
    return firstOf(myPetBreedInfoAllVector, [&](const ZQMyPetBreedInfo* p) { return !contains(pets, p->getUpid()); }) !=
           nullptr;
}

// Goes through getPetPartner, so a upid still written in a slot but no longer owned gives false.
bool PetsManager::isPetInWarQueue(const ZQPetPartner* team, int upid) const {
    if (!team) return false;
    return firstOf(team->getPetPartner(), [&](const ZQMyPetBreedInfo* p) { return p->getUpid() == upid; }) != nullptr;
}

// --- previews ----------------------------------------------------------------------------------

ZQMyPetBreedInfo* PetsManager::addQualityMypetPartner() const {
    const ZQMyPetBreedInfo* start = getMyPetBreedInfoForInit();
    if (!start || !start->getPetInfo()) return nullptr;
    ZQPetInfo* first = getPetInfoForPre(start->getPetInfo()->getPiid());
    ZQPetsBreed* breed = first ? getZQPetsBreed(first->getPbid()) : nullptr;
    if (!breed) return nullptr;

    auto* preview = new ZQMyPetBreedInfo();
    preview->autorelease();
    // The links are copied first and info and breed overwritten after; in the reverse order the
    // copy would put the starting pet's own form back.
    preview->copyLinks(start);
    preview->setPetInfo(first);
    preview->setPetsBreed(breed);
    std::vector<int> qualities;
    // Picks the two lowest of 1 to 12 that the starting pet lacks: with 1 and 3 present it gives
    // {2, 4}. Fewer come out when fewer are missing.
    for (int q = 1; q <= 12 && qualities.size() < 2; ++q) {
        if (!start->isHaveQuality(q)) qualities.push_back(q);
    }
    preview->setQuality(qualities);
    return preview;
}

// Previews the pet at the last form of its chain, at that form's top level and with qualities 1 to
// 12. A nextpiid without a row ends the chain there. The preview carries the real pet's upid but
// is not listed, so a lookup by upid still returns the real one.
ZQMyPetBreedInfo* PetsManager::getMaxNextpiidForMyPetBreedInfo(const ZQMyPetBreedInfo* pet) const {
    if (!pet || !pet->getPetInfo()) return nullptr;
    ZQPetInfo* last = pet->getPetInfo();
    for (size_t steps = 0; last->getNextpiid() > 0; ++steps) {
        ZQPetInfo* next = getZQPetInfo(last->getNextpiid());
        if (!next) break;
        if (steps >= _petInfos.size()) return nullptr;  // a cycle has no final form
        last = next;
    }

    auto* preview = new ZQMyPetBreedInfo();
    preview->autorelease();
    preview->setLevel(last->getMaxlevel());
    preview->setUpid(pet->getUpid());
    preview->setBdid(pet->getBdid());
    preview->setState(pet->getState());
    preview->setName(pet->getName());
    preview->setExp(pet->getExp());
    preview->setRevivetime(pet->getRevivetime());
    preview->setGetway(pet->getGetway());
    preview->setCreattime(pet->getCreattime());
    preview->setLovetime(pet->getLovetime());
    preview->setIsChangeName(pet->getIsChangeName());
    preview->setNewstate(pet->getNewstate());
    preview->setNextExp(pet->getNextExp());
    preview->setAddAttack(pet->getAddAttack());
    preview->setFeedingtime(pet->getFeedingtime());
    preview->setMasteryslots(pet->getMasteryslots());
    preview->setLearnmastery(pet->getLearnmasteryIds());
    preview->setBattlemastery(pet->getBattlemasteryIds());
    preview->setQuality({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // Set before the linking, so a last form that does not link fully still leaves the preview
    // with its pet info.
    preview->setPetInfo(last);
    ZQPetBreedInfo scratch;
    if (linkForm(last->getPiid(), &scratch)) {
        preview->copyLinks(&scratch);
    }
    return preview;
}

// --- enemies and the test battle ------------------------------------------------------------

ZQEnemyPetBreedInfo* PetsManager::createEnemyPetBreedInfoForEpid(int epid, int piid) {
    // The list takes over the creating reference, so the returned enemy is borrowed and must be
    // retained to outlast clearEnemyPet or setEnemyPetPartner. A piid that does not link adds
    // nothing.
    auto* enemy = new ZQEnemyPetBreedInfo();
    if (!linkForm(piid, enemy)) {
        enemy->release();
        return nullptr;
    }
    enemy->setEpid(epid);
    enemy->setName(enemy->getPetInfo()->getName());
    _enemies.push_back(enemy);  // the list adopts the new record's reference
    return enemy;
}

void PetsManager::clearEnemyPet() { model_refs::releaseAll(_enemies); }

// The first three piids become enemies, the rest the test team. Upids come from the position: with
// five piids the enemies get 50, 51 and 52 and the team 13 and 14. A piid that does not link
// leaves its number unused instead of shifting the others.
void PetsManager::createDeBugFightData(const std::vector<int>& piids) {
    clearEnemyPet();
    for (size_t i = 0; i < 3 && i < piids.size(); ++i) {
        if (ZQEnemyPetBreedInfo* enemy = createEnemyPetBreedInfoForEpid(0, piids[i])) {
            enemy->setLevel(1);
            enemy->setUpid(50 + static_cast<int>(i));
        }
    }
    model_refs::releaseAll(_testTeam);
    for (size_t j = 3; j < piids.size(); ++j) {
        auto* pet = new ZQMyPetBreedInfo();
        if (!linkForm(piids[j], pet)) {
            pet->release();
            continue;
        }
        pet->setUpid(static_cast<int>(j) + 10);
        pet->setLevel(1);
        _testTeam.push_back(pet);
    }
}

// --- another player's pets --------------------------------------------------------------------

void PetsManager::addOtherMyPetBreedInfoForUserPets(const LOADING::mUserPets_userPets& row) {
    const ZQPetBreedInfo* form = getPetBreedInfoForPiid(row.piid());
    if (!form) return;
    auto* pet = new ZQMyPetBreedInfo();
    pet->copyLinks(form);
    pet->setUpid(row.upid());
    fillFromRow(pet, row);
    // fillFeedingFromRow is not called here, so another player's pet gets no feeding countdown
    // from its row.
    fillMasteriesFromRow(pet, row);
    _otherPets.push_back(pet);  // adopts the new record's reference
}

// --- per second ---------------------------------------------------------------------------------

void PetsManager::updatePetsManager(int now) {
    // Lowers the countdowns by 1 a call, down to 0, so it has to be called once a second for them
    // to stay in seconds.
    for (ZQMyPetBreedInfo* pet : myPetBreedInfoAllVector) {
        const int left = pet->getFeedingtime() - 1;
        pet->setFeedingtime(left < 1 ? 0 : left);
    }
    // Due once `now` reaches the finish time: with a finish of 1000, 999 leaves 1 and waits, 1000
    // leaves 0 and fires.
    if (_upid > 0 && _finishtime != 0 && _finishtime - now < 1) {
        // Cleared before the notice, so the event goes out once and a finish time set by a
        // listener is not wiped.
        _finishtime = 0;
        ModelNotify::postNow("petLoveOver");
    }
}
