// OperationSceneServerLogic, pet care: feeding, masteries, evolution, names, teams, fusion, experience, the first pet.
#include "Net/OperationSceneServerLogic.h"

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Model/BuildingManager.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/ProtocolFamilyHelpers.h"

#include "user_loading.pb.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using namespace protocol_family;

namespace {

// Null while no account exists. A non-null result therefore proves myAccount too, and callers use
// the account afterwards without testing it again.
PetsManager* pets() {
    return myAccount ? myAccount->getPetsManager() : nullptr;
}

// Null covers a missing account, a missing manager and an unknown upid. A pet found here also
// means that myAccount and pets() are set.
ZQMyPetBreedInfo* petFor(int upid) {
    PetsManager* manager = pets();
    return manager ? manager->getMyPetBreedInfoForUpid(upid) : nullptr;
}

/** The pet leaves the player: it leaves the pets manager and no villa goes on naming it. */
void forgetPet(int upid) {
    if (PetsManager* manager = pets()) manager->removeMyPetBreedInfoForUpId(upid);
    BuildingManager* buildings = myAccount ? myAccount->getPBuildManager() : nullptr;
    if (!buildings) return;
    // All buildings are searched without stopping at the first match, so every villa naming the
    // pet is emptied. A villa pet of 0 stands for none.
    for (ZQUserBuilding* building : buildings->getAllUserBuilds()) {
        if (building && building->getVillaPet() == upid) building->setVillaPet(0);
    }
}

void removeItem(int iiid, int n) {
    if (myAccount) myAccount->getItemManager()->removeUserItem(iiid, n);
}

/** Entry i of a list, or nullptr outside it. */
const int* entry(const std::vector<int>& list, int64_t i) {
    // The index is 64 bits wide so that a caller can subtract 1 from any int level without
    // overflow. The result points into the list and must not outlive it.
    return i >= 0 && i < static_cast<int64_t>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

/** The experience a pet's feed table holds for level `level`; none outside the table. */
std::optional<int> feedExpAt(const ZQMyPetBreedInfo& pet, int level) {
    const ZQPetsFeed* feed = pet.getPetsFeed();
    if (!feed) return std::nullopt;
    // Held in a named local because the pointer from entry() leads into it. The value is copied
    // out before the list goes away.
    const std::vector<int> exp = feed->getExp();
    // Levels count from 1 and the table from 0: level 1 reads entry 0, and level 0 yields none.
    const int* value = entry(exp, int64_t{level} - 1);
    if (!value) return std::nullopt;
    return *value;
}

/** Rounds the pet's experience within its level down to whole feeds. */
void roundToWholeFeeds(ZQMyPetBreedInfo& pet) {
    const std::optional<int> base = feedExpAt(pet, pet.getLevel());
    const int perFeed = pet.getPetsFeedFoodNumber();
    // Also keeps the division below from dividing by zero.
    if (!base || perFeed <= 0) return;
    const int64_t within = int64_t{pet.getExp()} - *base;
    // Integer division drops the unfinished feed. With a base of 100, 30 per feed and 175
    // experience, 75 lies within the level, which makes 2 whole feeds, so the pet ends at 160.
    pet.setExp(clampedInt(*base + within / perFeed * perFeed));
}

/** A mastery slot numbered from 1 that lies inside the pet's list. */
bool slotInside(const ZQMyPetBreedInfo& pet, int slot) {
    // Slots count from 1 here and in the requests, while the pet's list counts from 0. Callers
    // must pass this test before they read slot - 1.
    return slot >= 1 && slot <= static_cast<int>(pet.getMasteryslots().size());
}

}  // namespace

// --- routes ----------------------------------------------------------------------------------

void OperationSceneServerLogic::addPetCareRoutes(RouteTable& table) {
    // Of the handlers routed here, only those for the pet's name and for the first pet change the
    // model. The others read past their answers because the request side has already applied the
    // change.
    table[391939] = &OperationSceneServerLogic::dealMessageUserPetsFeed;
    table[391940] = &OperationSceneServerLogic::dealMessageUserPetsRelease;
    table[391942] = &OperationSceneServerLogic::dealMessageLlearnMastery;
    table[391943] = &OperationSceneServerLogic::dealMessageEquipMastery;
    table[391944] = &OperationSceneServerLogic::dealMessageUnloadMastery;
    table[391945] = &OperationSceneServerLogic::dealMessageUnlockMastery;
    table[391950] = &OperationSceneServerLogic::dealMessageMyPetEvolve;
    table[391957] = &OperationSceneServerLogic::dealMessageChangePetName;
    table[391958] = &OperationSceneServerLogic::dealMessageChangeUserPartr;
    table[391968] = &OperationSceneServerLogic::dealMessageUserPetSynthetic;
    table[391979] = &OperationSceneServerLogic::dealMessageChoosePetMessage;
    table[392220] = &OperationSceneServerLogic::dealMessagePetInheritExp;
    table[392458] = &OperationSceneServerLogic::dealMessageChangeBattleItem;
}

// --- feeding ---------------------------------------------------------------------------------

void OperationSceneServerLogic::requestUserPetsFeed(int upid, int count) {
    // Only tells the server. The local side of feeding is subtractUserPetsFeed, which this does
    // not call.
    Request(326660).add(upid).add(count).queue();
}

void OperationSceneServerLogic::subtractUserPetsFeed(int upid, int count) {
    ZQMyPetBreedInfo* pet = petFor(upid);
    if (!pet) return;
    const int perFeed = pet->getPetsFeedFoodNumber();
    if (myAccount->getFood() < perFeed) return;
    const int fedInLevel = pet->getPetsFeedCount();
    // A level takes at most getFoodNum() feeds; once they are used up, nothing is charged or
    // counted.
    if (fedInLevel >= pet->getFoodNum()) return;
    // The cooldown blocks only the first feed of a level. A pet that has already been fed within
    // its level can go on while the time is still running.
    if (fedInLevel == 0 && pet->getFeedingtime() > 0) return;

    myAccount->setFood(add(myAccount->getFood(), -mul(count, perFeed)));
    // Read before the experience changes, because the level follows from the experience. The
    // comparison below would otherwise never see a level gained.
    const int levelBefore = pet->getLevel();
    pet->setExp(add(pet->getExp(), mul(count, pet->getFoodCount())));
    const int level = pet->getLevel();
    // The cooldown belongs to the level reached after feeding. A level without one leaves the
    // pet's present feeding time alone.
    if (const int cooldown = pet->getFeedCooldownForLevel(level); cooldown > 0) pet->setFeedingtime(cooldown);
    if (level > levelBefore) {
        PetSoundManager::getInstance()->playEffect("pet_upgrade");
        pet->setunLockMasterysGroove();
        // A tutorial step: the first level gained while newuser is 9 moves it to 10 and starts the
        // next script. At other values a level gain does not touch it.
        if (myAccount->getNewuser() == 9) {
            myAccount->setNewuser(10, true, true);
            myAccount->getPNoviceScriptManager()->runScript(100942);
        }
    }
    ZQUserCount* counts = myAccount->getUserCount();
    // Adds the number of feeds, not one per call: a call with a count of 3 raises the daily figure
    // by 3.
    counts->setLDailyfeedmypets(add(counts->getLDailyfeedmypets(), count));
}

void OperationSceneServerLogic::requestFinishUserPetsFeedCD(int upid, int gems) {
    Request(326668).add(upid).queue();
    if (!myAccount) return;
    myAccount->setGems(add(myAccount->getGems(), -gems));
    // With the time at 0, the first feed of the level passes the cooldown test in
    // subtractUserPetsFeed again.
    if (ZQMyPetBreedInfo* pet = petFor(upid)) pet->setFeedingtime(0);
}

void OperationSceneServerLogic::requestUserPetsRelease(int upid) {
    Request(326661).add(upid).queue();
    // Posted before the pet is forgotten, so a listener that runs at once can still look it up by
    // its upid.
    postNow("DELETE_PET", upid);
    forgetPet(upid);
}

// --- masteries -------------------------------------------------------------------------------

void OperationSceneServerLogic::requestLlearnMastery(int upid, int pmid) {
    Request(326663).add(upid).add(pmid).queue();
    PetsManager* manager = pets();
    if (!manager) return;
    // The mastery is added even if its row is unknown. In that case the function ends below and
    // neither item nor price is taken.
    if (ZQMyPetBreedInfo* pet = manager->getMyPetBreedInfoForUpid(upid)) pet->addLearnmastery(pmid);
    const ZQPetsMastery* row = manager->getPetsMasteryForPmid(pmid);
    if (!row) return;
    removeItem(row->getLearniiid(), row->getLearnvalue());
    // The tutorial's own mastery costs only the item.
    const bool tutorialMastery = myAccount->getNewuser() == 111 &&
                                 pmid == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_NEWUSER_LEARN_MASTERY_ID");
    // Paymode names the resource and the price is taken from it: mode 2 with a price of 50 changes
    // resource 2 by -50.
    if (!tutorialMastery) addResource(*myAccount, row->getPaymode(), -row->getPrice());
}

void OperationSceneServerLogic::requestEquipMastery(int upid, int pmid, int slot) {
    ZQMyPetBreedInfo* pet = petFor(upid);
    // A slot value of -1 is locked, 0 is open and empty, and 1 or more is the equipped mastery.
    // Only locked slots are refused here, so equipping over a filled slot replaces its mastery.
    // The range test has to come before the read of slot - 1.
    if (!pet || !slotInside(*pet, slot) || pet->getMasteryslotsForSort(slot - 1) < 0) return;
    pet->setMasteryslotsForSort(slot - 1, pmid);
    // The server is sent the slot as numbered from 1, not the list index used above.
    Request(326664).add(upid).add(pmid).add(slot).queue();
    if (myAccount->getNewuser() == 112) myAccount->getPNoviceScriptManager()->runScript(200150);
}

void OperationSceneServerLogic::requestUnloadMastery(int upid, int slot) {
    ZQMyPetBreedInfo* pet = petFor(upid);
    // Only a filled slot can be emptied. For a locked or already empty one nothing is sent.
    if (!pet || !slotInside(*pet, slot) || pet->getMasteryslotsForSort(slot - 1) < 1) return;
    pet->setMasteryslotsForSort(slot - 1, 0);
    Request(326665).add(upid).add(slot).queue();
}

void OperationSceneServerLogic::requestUnlockMastery(int upid, int slot, int gems) {
    ZQMyPetBreedInfo* pet = petFor(upid);
    // Slots 1 and 2 cannot be unlocked through this call, and a slot that is already open is
    // refused so that its gems are not taken twice.
    if (!pet || !slotInside(*pet, slot) || slot <= 2 || pet->getMasteryslotsForSort(slot - 1) != -1) return;
    // The slot goes from locked to open and empty, which is what lets requestEquipMastery accept
    // it.
    pet->setMasteryslotsForSort(slot - 1, 0);
    Request(326666).add(upid).add(gems).queue();
    myAccount->setGems(add(myAccount->getGems(), -gems));
}

// --- evolution and names ---------------------------------------------------------------------

void OperationSceneServerLogic::requestMyPetEvolve(int upid) {
    ZQMyPetBreedInfo* pet = petFor(upid);
    // A final form has nothing to become: relinking would point the pet at a missing form.
    if (pet != nullptr && pet->getPetInfo() != nullptr && pet->getPetInfo()->getNextpiid() < 1) return;
    Request(326671).add(upid).queue();
    if (pet != nullptr) {
        // Taken before the pet is relinked to its next form, since setEvolveExp below needs the
        // level the pet had until now.
        const int level = pet->getLevel();
        if (const ZQPetInfo* species = pet->getPetInfo()) {
            // The evolution item and its amount come from the old form, so they are read before
            // the relinking replaces it.
            removeItem(species->getEvolveiiid(), species->getEvolvevalue());
            pets()->setMyPetBreedInfEvolveForNextpiid(pet, species->getNextpiid());
        }
        pet->setEvolveExp(level);
        // getPetInfo() now gives the new form. A pet that was never renamed takes that form's
        // name, while a name chosen by the player is kept.
        if (!pet->getIsChangeName() && pet->getPetInfo()) pet->setName(text(pet->getPetInfo()->getName()));
    }
    PetSoundManager::getInstance()->playEffect("pet_evolve");
    postLater("UPGRADE_PET_NOT", upid);
}

void OperationSceneServerLogic::requestChangePetName(int upid, const std::string& name, int /*flag*/) {
    // The name travels as Base64 text. The pet keeps its old name until dealMessageChangePetName
    // brings a result of 0.
    const std::string text =
        ZBase64().Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    Request(326678).add(upid).text(text).queue();
}

// --- battle teams ----------------------------------------------------------------------------

void OperationSceneServerLogic::requestChangeUserPartr(int type) {
    PetsManager* manager = pets();
    // Any type other than 1 selects team 0 locally, but the request below carries the type as it
    // was given.
    const ZQPetPartner* team = manager ? manager->getPetPartnerForType(type == 1 ? 1 : 0) : nullptr;
    if (!team) return;
    const std::vector<int> ids = team->getPets();
    // A team without a pet in first place is not sent, and no attack update is posted for it.
    if (ids.empty() || ids.front() == 0) return;
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(ids[i]);
    }
    text += "]";
    text.push_back('\0');  // the server reads the text with its terminating zero
    // The length is taken after the zero was added and counts it. Pets 12, 7 and 0 make
    // "[12,7,0]", which is 8 characters, so 9 is sent ahead of the text.
    Request(326679).add(type).add(static_cast<int>(text.size())).text(text).queue();
    postNow("CHANGE_PET_Attack_UP");
    postNow("ALL_PET_ATTACK_UP");
}

void OperationSceneServerLogic::requestChangeBattleItem(int item) {
    Request(327178).add(item).queue();
    PetsManager* manager = pets();
    // Only the team in use locally takes the item. The request itself names no team.
    if (ZQPetPartner* team = manager ? manager->getPetPartnerForType(manager->getPartnerType()) : nullptr)
        team->setItem1(item);
}

// --- fusion ----------------------------------------------------------------------------------

void OperationSceneServerLogic::requestUserPetSynthetic(int mainUpid, int vice1, int vice2, int vice3) {
    ZQMyPetBreedInfo* mainPet = petFor(mainUpid);
    std::array<int, 3> vices = {vice1, vice2, vice3};
    for (const int vice : vices) {
        // Zero or less marks an unused place among the three.
        if (vice <= 0) continue;
        if (ZQMyPetBreedInfo* pet = petFor(vice)) {
            if (mainPet && pet != mainPet) {
                // The qualities must be handed over before forgetPet takes the vice away from the
                // player.
                for (const int q : pet->getQuality()) mainPet->addQuality(q);
            }
            forgetPet(vice);
        }
        postNow("relesePet", vice);
    }
    // Descending order moves the unused places to the end: 0, 15, 8 is sent as 15, 8, 0.
    std::sort(vices.begin(), vices.end(), std::greater<int>());
    if (mainPet && mainPet->getPetsBreed()) {
        // The fusion item is taken once per fusion, however many pets went into it.
        removeItem(mainPet->getPetsBreed()->getFusioniiid(), mainPet->getPetsBreed()->getFusionvalue());
    }
    Request(326689).add(mainUpid).add(vices[0]).add(vices[1]).add(vices[2]).queue();
    std::string fused;
    for (const int vice : vices) {
        if (vice > 0) fused += (fused.empty() ? "" : ", ") + std::to_string(vice);
    }
    // The quality count is read after the loop above, so it includes those just gained.
    StageReporter::report("fusion of pet " + fused + " into pet " + std::to_string(mainUpid) + ", " +
                          std::to_string(mainPet ? mainPet->getQuality().size() : 0) + " qualities");
}

void OperationSceneServerLogic::requestUserPetSyntheticGuide() {
    PetsManager* manager = pets();
    if (!manager) return;
    ZQMyPetBreedInfo* mainPet = manager->getDefaultMypetPartner();
    // The vice only lends its qualities here; unlike in requestUserPetSynthetic it is not removed
    // from the player.
    ZQMyPetBreedInfo* vice = manager->addQualityMypetPartner();
    if (!mainPet || !vice) return;
    Request request(326718);
    request.add(mainPet->getUpid());
    for (const int q : vice->getQuality()) {
        mainPet->addQuality(q);
        // The qualities themselves are sent, not the vice's upid, so the length of the request
        // depends on how many the vice has.
        request.add(q);
    }
    request.queue();
}

// --- experience transfer ---------------------------------------------------------------------

void OperationSceneServerLogic::requestPetInheritExp(int receiverUpid, int giverUpid, int perfect) {
    // Queued before the local checks, so the server is asked even when the transfer cannot be
    // predicted here.
    Request(326940).add(receiverUpid).add(giverUpid).add(perfect).queue();
    ZQMyPetBreedInfo* receiver = petFor(receiverUpid);
    ZQMyPetBreedInfo* giver = petFor(giverUpid);
    if (!receiver || !giver || !receiver->getPetInfo()) return;
    // The experience at the receiver's highest level is the most that the transfer may fill up to.
    const std::optional<int> top = feedExpAt(*receiver, receiver->getPetInfo()->getMaxlevel());
    if (!top) return;
    const int percent = ScDataManager::getGlobalValueByKeyForInt(perfect != 0 ? "GLOBAL_EXP_RECEIVER_PERCENT_PERFECT"
                                                                              : "GLOBAL_EXP_RECEIVER_PERCENT_NORMAL");
    // Guards the division below against a missing or zero percentage.
    if (percent <= 0) return;
    const int r = receiver->getExp();
    const int g = giver->getExp();
    // The giver's experience needed to fill the receiver. With a top of 1000, 400 held and 50
    // percent, that is 600 * 100 / 50 = 1200.
    const int64_t need = (int64_t{*top} - r) * 100 / percent;
    // Continuing those numbers, a giver with 1500 fills the receiver to 1000 and keeps 300. A
    // giver with 900 gives all of it: the receiver gains 450, reaches 850, and the giver drops to
    // 0.
    if (need < g) {
        receiver->setExp(*top);
        giver->setExp(clampedInt(g - need));
    } else {
        // 32-bit arithmetic as the server has it: the product wraps there, and here without overflow.
        const auto share = static_cast<int32_t>(int64_t{g} * percent);
        receiver->setExp(static_cast<int32_t>(int64_t{r} + share / 100));
        giver->setExp(0);
    }
    // Rounding comes after both values are set, because it works from the level that the new
    // experience gives.
    roundToWholeFeeds(*giver);
    roundToWholeFeeds(*receiver);
}

// --- the tutorial's first pet ----------------------------------------------------------------

void OperationSceneServerLogic::requestChoosePet(int choice) {
    Request(326701).add(choice).queue();
}

void OperationSceneServerLogic::dealMessageChoosePetMessage(CMessage* message) {
    LOADING::mUserPets list;
    PetsManager* manager = pets();
    // The body is read in full before the old pets are dropped, so an unreadable answer leaves the
    // player's pets unchanged.
    if (!manager || !readBody(*message, list)) return;
    // The answer replaces the whole collection and does not add to it.
    manager->changeMyPetBreedInfoAllVector({});
    ZQPetPartner* team = manager->getPetPartnerForType(manager->getPartnerType());
    for (const auto& row : list.petlist()) {
        manager->addMyPetBreedInfoForUserPets(row);
        // Each row goes to the team's first place, so with several rows the last one stays there.
        if (team) team->setPartnerForIndex(0, row.upid());
    }
    postNow("ALL_PET_ATTACK_UP");
    if (myAccount->getState() == 9) postLater("NOVICE_CHOOSE_PET_ACTION");
}

// --- answers ---------------------------------------------------------------------------------

void OperationSceneServerLogic::dealMessageChangePetName(CMessage* message) {
    const int upid = message->GetLong();
    const int result = message->GetLong();
    // Posted before the result is tested, so the screen hears of a refusal as well.
    postLater("changePetName", result);
    if (result != 0) return;
    // Skipped to reach the encoded name behind it. It is read only after a result of 0.
    message->GetLong();
    std::string encoded;
    if (!message->GetStr(encoded)) return;
    ZQMyPetBreedInfo* pet = petFor(upid);
    if (!pet) return;
    int count = 0;
    pet->setName(ZBase64().Decode(encoded.data(), static_cast<int>(encoded.size()), count));
    // The flag still shows the state before this rename, so it must be tested before it is set
    // below.
    if (pet->getIsChangeName()) {
        // The first rename is free; later ones take one renaming item.
        const std::string key = "GLOBAL_CHANGE_PET_NICKNAME_ITEM";
        const std::string item = ScDataManager::getInstance()->getGlobalValueByKey(key);
        // A lookup that returns the key itself is treated like an empty one: no item is
        // configured, and none is taken.
        if (!item.empty() && item != key) removeItem(ScDataManager::getGlobalValueByKeyForInt(key), 1);
    }
    // Besides making the next rename cost an item, this stops requestMyPetEvolve from replacing
    // the name with that of the new form.
    pet->setIsChangeName(true);
}

// Answers read and ignored: the prediction already holds.
void OperationSceneServerLogic::dealMessageUserPetsFeed(CMessage* message) {
    // The three numbers are consumed and dropped. subtractUserPetsFeed has already changed food,
    // experience and cooldown.
    message->GetLong();
    message->GetLong();
    message->GetLong();
}
void OperationSceneServerLogic::dealMessageUserPetsRelease(CMessage* message) {
    message->GetLong();
}
void OperationSceneServerLogic::dealMessageLlearnMastery(CMessage* message) {
    skipBlock(*message);
}
void OperationSceneServerLogic::dealMessageEquipMastery(CMessage* message) {
    skipBlock(*message);
}
void OperationSceneServerLogic::dealMessageUnloadMastery(CMessage* message) {
    skipBlock(*message);
}
void OperationSceneServerLogic::dealMessageUnlockMastery(CMessage* message) {
    skipBlock(*message);
}
// The form, level and name were already updated in requestMyPetEvolve, so the number is dropped.
void OperationSceneServerLogic::dealMessageMyPetEvolve(CMessage* message) {
    message->GetLong();
}
void OperationSceneServerLogic::dealMessageChangeUserPartr(CMessage* message) {
    skipBlock(*message);
}
void OperationSceneServerLogic::dealMessageUserPetSynthetic(CMessage* message) {
    skipBlock(*message);
}
// Both numbers are passed over; requestPetInheritExp has already set the experience of both pets.
void OperationSceneServerLogic::dealMessagePetInheritExp(CMessage* message) {
    message->GetLong();
    message->GetLong();
}
// Reads nothing at all, since requestChangeBattleItem has already put the item on the team.
void OperationSceneServerLogic::dealMessageChangeBattleItem(CMessage* /*message*/) {}
