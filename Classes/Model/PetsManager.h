// PetsManager: the pet catalogue and one account's pets (owned pets, teams, enemies, breeding, the strongest five).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Model/ModelProperty.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "engine/base/Ref.h"

namespace LOADING {
class mUserPets;
class mUserPets_userPets;
}

/** The orders of PetsManager::sortMyPet. */
enum petSortType {
    PET_SORT_LEVEL = 0,
    PET_SORT_STAR = 1,
    PET_SORT_QUALITY = 2,
    PET_SORT_FIGHT = 3,
    PET_SORT_WORK = 4,
};

/** One battle team: type 0 the adventure team, 1 the player-battle team. */
class ZQPetPartner : public engine::Ref {
public:
    /** A new team, autoreleased. */
    static ZQPetPartner* create();

    PI_PROPERTY(int, Ubpid, ubpid, 0)
    PI_PROPERTY(int, Type, type, 0)
    PI_PROPERTY(int, Uid, uid, 0)
    /** Pet upid per team position; 0 or less is an empty position. */
    PI_PROPERTY(std::vector<int>, Pets, pets, {})
    PI_PROPERTY(int, Item1, item1, 0)
    PI_PROPERTY(int, Item2, item2, 0)
    PI_PROPERTY(int, Help, help, 0)
    PI_PROPERTY(int, PartnerCreattime, partnerCreattime, 0)
public:
    /** Puts `upid` at position i when i is inside the list, else nothing. */
    void setPartnerForIndex(int i, int upid);
    /** The team's pets owned by the player's own account, in position order; others skipped. */
    std::vector<ZQMyPetBreedInfo*> getPetPartner() const;
};

/**
 * One per account, made and owned by it (further ones may be made to hold another player's
 * pets). Building one reads the eight pet tables of the data keeper; it owns the catalogue.
 *
 * Ownership: every list holds one reference on each of its records, and every getter of a
 * list returns a copy without references. Operations that make a new record return it
 * autoreleased (like the engine's factories): keep it by retaining it or by adding it to a
 * list. A record taken out of a list is autoreleased, so it lives at least to the end of the
 * frame. Main thread only. Nothing throws; unknown ids give null, 0 or an empty list, and
 * every walk along a chain of forms is bounded by its table, so cyclic data ends it.
 */
class PetsManager : public engine::Ref {
public:
    PetsManager();
    ~PetsManager() override;
    PetsManager(const PetsManager&) = delete;
    PetsManager& operator=(const PetsManager&) = delete;

    PI_PROPERTY(int, PartnerType, partnerType, 0)
    /** Breeding: the own pet in the love house; 0 or less: no breeding. */
    PI_PROPERTY(int, Upid, upid, 0)
    PI_PROPERTY(int, Targetuid, targetuid, 0)
    PI_PROPERTY(int, Targetpiid, targetpiid, 0)
    PI_PROPERTY(int, Hatchpiid, hatchpiid, 0)
    PI_PROPERTY(std::vector<int>, Rate, rate, {})
    /** Breeding: the server time at which it ends; 0 when over. */
    PI_PROPERTY(int, Finishtime, finishtime, 0)
public:
    virtual std::vector<ZQMyPetBreedInfo*> getOtherPetBreedInfoAllVector() const { return _otherPets; }
    virtual void setOtherPetBreedInfoAllVector(std::vector<ZQMyPetBreedInfo*> list);
    virtual std::vector<ZQPetBreedInfo*> getPetBreedInfoAllVector() const { return _forms; }
    virtual void setPetBreedInfoAllVector(std::vector<ZQPetBreedInfo*> list);
    virtual std::vector<ZQPetPartner*> getMyPetPartnerList() const { return _partners; }
    virtual void setMyPetPartnerList(std::vector<ZQPetPartner*> list);
    virtual std::vector<ZQEnemyPetBreedInfo*> getEnemyPetPartner() const { return _enemies; }
    virtual void setEnemyPetPartner(std::vector<ZQEnemyPetBreedInfo*> list);
    virtual std::vector<ZQMyPetBreedInfo*> getMyPetPartner() const { return _testTeam; }
    virtual void setMyPetPartner(std::vector<ZQMyPetBreedInfo*> list);
    PI_PROPERTY(int, ItemId, itemId, 0)
    PI_PROPERTY(int, ItemNum, itemNum, 0)
public:
    /** The owned pets (read directly by the town). Replace it only with changeMyPetBreedInfoAllVector. */
    std::vector<ZQMyPetBreedInfo*> myPetBreedInfoAllVector;
    /** At most five owned pets, each retained; not sorted. Read directly by the battle-team screen. */
    std::vector<ZQMyPetBreedInfo*> maxFiveMyPetBreedInfo;

    // --- catalogue lookups: first match in list order, or null -----------------------------
    ZQPetsClass* getZQPetsClass(int pcid) const;
    ZQPetsBreed* getZQPetsBreed(int pbid) const;
    ZQPetsLove* getPetsLove(int pbid) const;
    ZQPetsFeed* getPetsFeed(int pfid) const;
    ZQPetsFeedCd* getPetsFeedCd(int pcdid) const;
    ZQPetSkill* getPetSkillForPsid(int psid) const;
    ZQPetsMastery* getPetsMasteryForPmid(int pmid) const;
    ZQPetsMastery* getPetsMasteryForiiid(int iiid) const;
    ZQPetInfo* getZQPetInfo(int piid) const;
    ZQPetBreedInfo* getPetBreedInfoForPiid(int piid) const;

    // --- catalogue lists and walks -------------------------------------------------------
    std::vector<ZQPetsClass*> getPetsClassAllVector() const { return _classes; }
    std::vector<ZQPetsMastery*> getPetsMasteryForStar(int star) const;
    std::vector<ZQPetBreedInfo*> getPetBreedInfoForPbid(int pbid) const;
    /** The first pet info of the chain of `piid` (along prepiid); null when a row is missing or the chain loops. */
    ZQPetInfo* getPetInfoForPre(int piid) const;
    /** The same walk over form records. */
    ZQPetBreedInfo* getInitialForPetBreedInfo(int piid) const;
    /** The form to show on the world map: the first along nextpiid, then back along prepiid, that names a chapter. */
    ZQPetBreedInfo* getMapDistributionForPetBreedInfo(int piid) const;
    /** New linked form records (autoreleased) of a class, or of every class when `all`; sorted by petno. */
    std::vector<ZQPetBreedInfo*> getZQPetBreedInfoForPcid(int pcid, bool all) const;
    std::vector<ZQPetBreedInfo*> getZQPetBreedInfoForPcidAddTrait(const std::vector<ZQPetBreedInfo*>& list, int trait,
                                                                 bool all) const;
    /** Mode 0 by petno; mode 1 by star, highest first, then petno; other modes leave the list. */
    static void sortPet(std::vector<ZQPetBreedInfo*>& list, int mode);

    // --- breeding rules ---------------------------------------------------------------------
    /** The trait of a child of parents with traits a and b (0 when they do not combine). */
    static int getTrait(int a, int b);
    /** Every form of every breed the form can breed with, in target order. */
    std::vector<ZQPetBreedInfo*> getLovePetBreedInfoListForPiid(int piid) const;
    /** The form that hatches when A breeds with B; null when they cannot, or the love row's lists do not pair. */
    ZQPetBreedInfo* getLovePetRear(int piidA, int piidB) const;

    // --- owned pets -----------------------------------------------------------------------
    ZQMyPetBreedInfo* getMyPetBreedInfoForUpid(int upid) const;
    /** The first owned pet the player started with, or null. */
    ZQMyPetBreedInfo* getMyPetBreedInfoForInit() const;
    /** Whether `pet` is one the player started with. */
    static bool isStartingPet(const ZQMyPetBreedInfo* pet) { return pet->getGetway() == 1; }
    ZQMyPetBreedInfo* getDefaultMypetPartner() const { return getMyPetBreedInfoForInit(); }
    ZQMyPetBreedInfo* getCaptureMypetPartner() const;
    int getAllPetNumber() const { return static_cast<int>(myPetBreedInfoAllVector.size()); }
    /**
     * The owned pet of `upid`, relinked to form `piid`, or else a new record (autoreleased) with
     * that upid; not added to the owned list. Null when the form lacks a breed, class or skill
     * (an owned pet is then left as it was).
     */
    ZQMyPetBreedInfo* createMyPetBreedInfoForUpid(int upid, int piid);
    /** Always a new record (autoreleased), or null for an incomplete form. */
    ZQMyPetBreedInfo* createNewPet(int upid, int piid) const;
    /** Relinks `pet` to form `piid`; nothing when the form is incomplete or pet is null. */
    void setMyPetBreedInfEvolveForNextpiid(ZQMyPetBreedInfo* pet, int piid) const;
    /** Lists the pet (once), offers it to the strongest five and posts "ALL_PET_ATTACK_UP" at once. */
    void addMyPetBreedInfoForPet(ZQMyPetBreedInfo* pet);
    /** Adds or updates an owned pet from a server row; a row of an incomplete form is skipped. */
    void addMyPetBreedInfoForUserPets(const LOADING::mUserPets_userPets& row);
    /** What a tame reply's row sets on the new pet: the login list's row fill, with the name as it
     *  arrives and the new-pet flag set. */
    static void fillTamedFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row);
    /** addMyPetBreedInfoForUserPets for every row of the list, in order. */
    void addMyPetBreedInfoForUserPetsList(const LOADING::mUserPets& list);
    /** Takes the first pet of `upid` out of the owned list and out of the strongest five. */
    void removeMyPetBreedInfoForUpId(int upid);
    /** Replaces the owned list and empties the strongest five (the loaders refill it row by row). */
    void changeMyPetBreedInfoAllVector(const std::vector<ZQMyPetBreedInfo*>& list);
    /**
     * A reference (the caller owes its release) that keeps every pet owned now alive until it is
     * released, whatever becomes of the owned list meanwhile: a window over a thousand pets takes
     * one reference, where retaining and releasing each pet cost two atomic steps a pet. While the
     * list is unchanged the manager's own references stand for it; a change that lets go of owned
     * pets first gives it references of its own to the pets listed then. Main thread only.
     */
    engine::Ref* holdOwnedPets();
    /** Lists the pet when there is room, or in place of the first weaker one; a listed upid changes nothing. */
    void addMaxFiveMyPetBreedInfoForPet(ZQMyPetBreedInfo* pet);
    bool isHavePetsMastery(const ZQMyPetBreedInfo* pet, const ZQPetsMastery* mastery) const;

    // --- filters and counts -----------------------------------------------------------------
    std::vector<ZQMyPetBreedInfo*> getMyPetBreedInfoForPiid(int piid) const;
    std::vector<ZQMyPetBreedInfo*> getZQMyPetBreedInfoForPcid(int pcid, bool all) const;
    std::vector<ZQMyPetBreedInfo*> getZQMyPetBreedInfoForPcidAddTrait(const std::vector<ZQMyPetBreedInfo*>& list,
                                                                     int trait, bool all) const;
    std::vector<ZQMyPetBreedInfo*> getAllMyPetBreedInfoForPbid(int pbid) const;
    ZQMyPetBreedInfo* getMyPetBreedInfoForPbid0(int pbid) const;
    std::vector<ZQMyPetBreedInfo*> getMyPetLoveList() const;
    int getMypetBreedInfoTypeSize() const;
    /** Sorts by a petSortType; other modes leave the list unchanged. */
    static void sortMyPet(std::vector<ZQMyPetBreedInfo*>& list, int mode);

    /**
     * A pet beside its rank in one order, its upid and its form's fields, for a long list that is filtered
     * and sorted again and again: those passes then read this small array, not a thousand pets
     * scattered through memory.
     */
    struct RankedPet {
        std::uint64_t rank = 0;
        ZQMyPetBreedInfo* pet = nullptr;
        int upid = 0;
        /** The form's element and stars (0 without a form). */
        int trait = 0;
        int star = 0;
        bool hasForm = false;

        /** The form fields from `form`, the pet's form now. */
        void takeForm(const ZQPetInfo* form) {
            trait = form ? form->getTrait() : 0;
            star = form ? form->getStar() : 0;
            hasForm = form != nullptr;
        }
    };
    /** The entry for `pet` (not null) ranked by `mode`, a petSortType (rank 0 for other modes), with its upid. */
    static RankedPet rankedPet(ZQMyPetBreedInfo* pet, int mode);
    /** Orders the entries by their ranks exactly as sortMyPet orders pets of those ranks, ties included. */
    static void sortRanked(std::vector<RankedPet>& list);
    /**
     * rankedPet(pet, mode) for each of `pets` (none null), in their order, then sortRanked. With
     * `retainEach`, each pet is retained in the same walk: the caller owes a release per entry.
     */
    static std::vector<RankedPet> rankAndSort(const std::vector<ZQMyPetBreedInfo*>& pets, int mode,
                                              bool retainEach = false);
    /** The same into `out`, emptied first and its room kept: a window that keeps its arrays takes no new block. */
    static void rankAndSort(const std::vector<ZQMyPetBreedInfo*>& pets, int mode, std::vector<RankedPet>& out);
    /**
     * The entry for `pet` (not null) of form `form` (its form now, or null) with rank 0. Inline: the
     * choosers' walks over a thousand pets make one each, in other files.
     */
    static RankedPet unranked(ZQMyPetBreedInfo* pet, const ZQPetInfo* form) {
        RankedPet out;
        out.pet = pet;
        out.upid = pet->getUpid();
        out.takeForm(form);
        return out;
    }
    /**
     * Re-ranks every entry by `mode` from its pet, reading its form's fields again in the same
     * pass, and sorts as sortMyPet does; other modes leave the list unchanged.
     */
    static void sortMyPet(std::vector<RankedPet>& list, int mode);

    // --- teams --------------------------------------------------------------------------------
    ZQPetPartner* getPetPartnerForType(int type) const;
    bool isHaveMypetPartnerForUpid(int upid) const;
    ZQMyPetBreedInfo* getNoPartnerForMypetPartner() const;
    /** The team has pets and at least one owned pet is not among them. */
    bool isPetInQueue(const ZQPetPartner* team) const;
    bool isPetInWarQueue(const ZQPetPartner* team, int upid) const;

    // --- previews (new records, autoreleased) ---------------------------------------------------
    bool isQualityGuide() const { return guidesQuality(getMyPetBreedInfoForInit()); }
    /** Whether the quality guide runs for the starting pet `start` (or null). */
    static bool guidesQuality(const ZQMyPetBreedInfo* start) { return start && start->getQuality().size() == 1; }
    ZQMyPetBreedInfo* addQualityMypetPartner() const;
    /** Null also when the chain of next forms loops. */
    ZQMyPetBreedInfo* getMaxNextpiidForMyPetBreedInfo(const ZQMyPetBreedInfo* pet) const;

    // --- enemies and the test battle ----------------------------------------------------------
    /** A new enemy of form `piid` added to the enemy list and returned; null for an incomplete form. */
    ZQEnemyPetBreedInfo* createEnemyPetBreedInfoForEpid(int epid, int piid);
    void clearEnemyPet();
    /** Enemies from the first three forms, the test team from the rest. */
    void createDeBugFightData(const std::vector<int>& piids);

    // --- another player's pets ------------------------------------------------------------------
    void addOtherMyPetBreedInfoForUserPets(const LOADING::mUserPets_userPets& row);

    /** The account's one-second update, with the server time of the tick. */
    void updatePetsManager(int now);

private:
    /** The seven links of form `piid`, or false when its breed, class or skill is missing. */
    bool linkForm(int piid, ZQPetBreedInfo* into) const;
    /** Steps 2 to 4, 6 and 7 of loading a row, shared by own and other players' pets. */
    static void fillFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row);
    /** The fields every row fill sets alike, with the name as given (the species' name when empty). */
    static void fillCommonFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row, const std::string& name);
    /** The feeding cool-down left of an owned pet, from the row's feeding time. */
    static void fillFeedingFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row);
    /** Steps 6 and 7: qualities, breeding time, slots with the second slot's unlock, both mastery lists. */
    static void fillMasteriesFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row);
    /** Relinks an owned pet to form `piid`; null, and the pet untouched, when the form is incomplete. */
    ZQMyPetBreedInfo* relinkOwned(ZQMyPetBreedInfo* owned, int piid) const;
    /** Everything a server row sets on an owned pet, before it is listed. */
    static void fillOwnedFromRow(ZQMyPetBreedInfo* pet, const LOADING::mUserPets_userPets& row);
    /** Autoreleases the list's records and empties it. */
    template <class T>
    static void giveUp(std::vector<T*>& list);
    class OwnedHold;
    /**
     * Before the owned list lets go of pets: a hold taken by others gets `old` (the list as it
     * was, whose references the caller hands over) or else its own references to the pets listed
     * now; the manager drops the hold either way. Answers whether `old` was taken.
     */
    bool releaseOwnedHold(std::vector<ZQMyPetBreedInfo*>* old);

    std::vector<ZQPetInfo*> _petInfos;
    std::vector<ZQPetsClass*> _classes;
    std::vector<ZQPetsBreed*> _breeds;
    std::vector<ZQPetSkill*> _skills;
    std::vector<ZQPetsLove*> _loves;
    std::vector<ZQPetsFeed*> _feeds;
    std::vector<ZQPetsFeedCd*> _feedCds;
    std::vector<ZQPetsMastery*> _masteries;
    std::vector<ZQPetBreedInfo*> _forms;
    // The first form of each piid in _forms, made on first use and dropped when _forms changes:
    // a window asks for one form per card, and a scan of a big catalogue grew with it.
    mutable std::unordered_map<int, ZQPetBreedInfo*> _formByPiid;
    mutable bool _formIndexMade = false;

    std::vector<ZQMyPetBreedInfo*> _otherPets;
    std::vector<ZQPetPartner*> _partners;
    std::vector<ZQEnemyPetBreedInfo*> _enemies;
    std::vector<ZQMyPetBreedInfo*> _testTeam;
    /** The hold of holdOwnedPets, while the owned list is as it was when it was made; null then. */
    OwnedHold* _ownedHold = nullptr;
};
