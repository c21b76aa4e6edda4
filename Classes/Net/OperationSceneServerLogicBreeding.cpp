// OperationSceneServerLogic: the love house's breeding requests and the answers to them.
#include "Net/OperationSceneServerLogic.h"

#include "App/Bridges/StageReporter.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Applies breeding actions to the account as predictions and queues the matching frames without
// waiting for a reply. The two functions that start a breeding fill one love state in PetsManager
// (pet, partner, rates, finish time); fixing the outcome rewrites its rates, and ending the
// hatching early zeroes its finish time. A missing account, manager, pet or love row skips only
// the local effect that needs it, and the frame is queued regardless. The answer handlers just
// consume their words, so nothing predicted here is corrected by them.
constexpr int kPetLove = 326693;
constexpr int kMakePet100 = 326694;
constexpr int kPetLoveOver = 326695;
constexpr int kPetLoveForSelf = 326702;
constexpr int kPetLoveState = 326708;

constexpr int kPetLoveAnswer = 391972;
constexpr int kMakePet100Answer = 391973;
constexpr int kPetLoveOverAnswer = 391974;

constexpr int kGems = 1001;
constexpr int kHearts = 1004;
constexpr int kInLove = 1;

int clampedInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The sum is formed in 64 bits and stops at INT_MAX instead of overflowing: 2147483000 plus 3600
// gives 2147483647.
int serverNowPlus(int seconds) {
    return clampedInt(static_cast<int64_t>(TimeManager::getInstance()->getCurrentTime()) + seconds);
}

PetsManager* pets() { return myAccount ? myAccount->getPetsManager() : nullptr; }

// Null without an account or a manager as well as for a pet the manager does not return, so
// callers test only this one result.
ZQMyPetBreedInfo* ownPet(int upid) {
    PetsManager* manager = pets();
    return manager ? manager->getMyPetBreedInfoForUpid(upid) : nullptr;
}

const ZQPetsLove* loveRow(const ZQMyPetBreedInfo* pet) { return pet ? pet->getPetLove() : nullptr; }

/** The pay mode is a resource (coins, gems, ...) or an item id; the account tells them apart. */
void payLovePrice(const ZQPetsLove* love) {
    // The account takes a signed change, so a price of 500 is passed as -500. Widening before the
    // negation keeps INT_MIN from overflowing.
    if (love && myAccount) myAccount->setChangeResourceValue(love->getPaymode(), clampedInt(-static_cast<int64_t>(love->getPrice())));
}

/** The love state of a breeding that started now; rates and end only with the first pet's love row. */
void startLoveState(PetsManager& manager, int upid, int targetuid, int targetpiid, int hatchpiid, const ZQPetsLove* love) {
    manager.setUpid(upid);
    manager.setTargetuid(targetuid);
    manager.setTargetpiid(targetpiid);
    manager.setHatchpiid(hatchpiid);
    // Without a row the four ids above are already replaced, while the rates and the finish time
    // keep whatever the previous breeding left.
    if (!love) return;
    manager.setRate(love->getRate());
    manager.setFinishtime(serverNowPlus(love->getTime()));
}

void reportStarted(int upid, const std::string& partner, const ZQPetsLove* love) {
    StageReporter::report("breeding started, pet " + std::to_string(upid) + " with " + partner + ", " +
                          std::to_string(love ? love->getTime() : 0) + " s");
}

}  // namespace

// --- requests --------------------------------------------------------------------------------

void OperationSceneServerLogic::requestPetLoveMessage(int upid, int targetuid, int targetpiid, int hatchpiid) {
    // The partner's species goes before its owner.
    Request(kPetLove).add(upid).add(targetpiid).add(targetuid).queue();
    ZQMyPetBreedInfo* pet = ownPet(upid);
    if (pet) pet->setState(kInLove);
    // The initiating pet's row sets the price; an unknown pet has no row and so costs nothing,
    // although its frame is already queued.
    payLovePrice(loveRow(pet));
    if (PetsManager* manager = pets()) startLoveState(*manager, upid, targetuid, targetpiid, hatchpiid, loveRow(pet));
    reportStarted(upid, "the form " + std::to_string(targetpiid) + " of player " + std::to_string(targetuid), loveRow(pet));
}

void OperationSceneServerLogic::requestPetLoveForSelfMessage(int upid, int upid2, int hatchpiid) {
    ZQMyPetBreedInfo* first = ownPet(upid);
    ZQMyPetBreedInfo* second = ownPet(upid2);
    if (first) first->setState(kInLove);
    if (second) {
        // The cool-down length comes from the second pet's own row, whereas price, rates and
        // duration below come from the first pet's row.
        if (const ZQPetsLove* own = loveRow(second)) second->setLovetime(serverNowPlus(own->getCooldown()));
        second->setState(kInLove);
    }
    const NoviceScriptManager* script = myAccount ? myAccount->getPNoviceScriptManager() : nullptr;
    // A missing script counts as not free, so the price is paid unless the script explicitly
    // waives it.
    if (!(script && script->isFreeLoveItem())) payLovePrice(loveRow(first));
    Request(kPetLoveForSelf).add(upid).add(upid2).queue();
    const ZQPetInfo* species = second ? second->getPetInfo() : nullptr;
    if (PetsManager* manager = pets()) {
        startLoveState(*manager, upid, upid, species ? species->getPiid() : 0, hatchpiid, loveRow(first));
    }
    reportStarted(upid, "pet " + std::to_string(upid2), loveRow(first));
}

void OperationSceneServerLogic::requestMakePet100Message(int upid, int index, int hearts) {
    if (PetsManager* manager = pets()) {
        // Works on a copy and stores it back whole. Rates {30, 50, 20} with index 1 become {0, 1,
        // 0}; an index outside the list leaves only zeros.
        std::vector<int> rate = manager->getRate();
        for (std::size_t i = 0; i < rate.size(); ++i) rate[i] = static_cast<int>(i) == index ? 1 : 0;
        manager->setRate(rate);
    }
    if (myAccount) {
        const NoviceScriptManager* script = myAccount->getPNoviceScriptManager();
        // Both conditions must hold for the hearts to be waived; with either one missing, or no
        // script, the full amount is removed.
        const bool tutorialFree = myAccount->getNewuser() == 109 && script && script->getScriptValue() == 101900;
        if (!tutorialFree) myAccount->removeResourceValue(kHearts, hearts);
    }
    // The hearts are not part of the frame; it names only the pet and the chosen entry.
    Request(kMakePet100).add(upid).add(index).queue();
}

void OperationSceneServerLogic::requestPetLoveOverMessage(int upid, int gemsDelta, int own) {
    if (myAccount) myAccount->setChangeResourceValue(kGems, gemsDelta);
    // The choice rests on `own` alone: a non-zero value with an unknown pet clears nothing and
    // does not fall through to the hatching timer.
    if (own != 0) {
        if (ZQMyPetBreedInfo* pet = ownPet(upid)) pet->setLovetime(0);
    } else if (PetsManager* manager = pets()) {
        manager->setFinishtime(0);
    }
    Request(kPetLoveOver).add(upid).add(own).queue();
}

void OperationSceneServerLogic::requestUserPetLoveState(int upid, int state) { Request(kPetLoveState).add(upid).add(state).queue(); }

// --- answers ---------------------------------------------------------------------------------

void OperationSceneServerLogic::addBreedingRoutes(RouteTable& table) {
    // Assignment by key means that a later family registering the same id would replace the
    // handler set here.
    table[kPetLoveAnswer] = &OperationSceneServerLogic::dealMessagePetLove;
    table[kMakePet100Answer] = &OperationSceneServerLogic::dealMessageMakePet100;
    table[kPetLoveOverAnswer] = &OperationSceneServerLogic::dealMessagePetLoveOverMessage;
}

void OperationSceneServerLogic::dealMessagePetLove(CMessage* message) {
    message->GetLong();
    message->GetLong();
}

void OperationSceneServerLogic::dealMessageMakePet100(CMessage* message) { message->GetLong(); }

void OperationSceneServerLogic::dealMessagePetLoveOverMessage(CMessage* message) {
    message->GetLong();
    message->GetLong();
}
