// Fuzz target: arbitrary bodies of the friends' breeding offers into a partner choice page, and of the hatched pet's claim answer into an egg layer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFrames.h"
#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/GetPetUi.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kBreedingPet = 1;

/** The breeding pet of the fixture account, owned and in the love state. */
ZQMyPetBreedInfo* breedingPet() {
    PetsManager* pets = myAccount->getPetsManager();
    ZQMyPetBreedInfo* pet = pets->getMyPetBreedInfoForUpid(kBreedingPet);
    if (pet == nullptr) {
        pet = new ZQMyPetBreedInfo();
        pet->setUpid(kBreedingPet);
        pets->addMyPetBreedInfoForPet(pet);
        pet->release();
    }
    pets->setUpid(kBreedingPet);
    return pet;
}

CMessage received(int id, const uint8_t* body, std::size_t size) {
    const std::vector<char> bytes = fuzz::frame(id, body, size);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    return message;
}

/** The offers are read: received, and never more forms than the body could name. */
void checkOffers(const uint8_t* body, std::size_t size) {
    DoPetLoveUi* page = DoPetLoveUi::createUi(engine::Size(800, 600), breedingPet());
    if (page == nullptr) std::abort();
    page->retain();
    CMessage message = received(DoPetLoveUi::kOffersReplyId, body, size);
    page->readOffers(&message);
    if (!page->offersReceived() || page->getOffers().size() > size) std::abort();
    page->release();
}

/** The claim answer ends the love state, and a pet counts as obtained only when it is owned. */
void checkClaim(const uint8_t* body, std::size_t size) {
    breedingPet();
    GetPetUi* layer = GetPetUi::createGetUi();
    if (layer == nullptr) std::abort();
    layer->retain();
    CMessage message = received(GetPetUi::kReplyId, body, size);
    layer->readReply(&message);
    PetsManager* pets = myAccount->getPetsManager();
    if (!layer->isReplyReceived() || pets->getUpid() != 0) std::abort();
    if (layer->isPetObtained() && pets->getMyPetBreedInfoForUpid(layer->getNewPetUpid()) == nullptr) std::abort();
    layer->release();
}

}  // namespace

// The first byte chooses the reader by its parity: the offers (391971) or the claim answer (391975).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    AccountManager::getInstance();
    if (data[0] % 2 == 0) {
        checkOffers(data + 1, size - 1);
    } else {
        checkClaim(data + 1, size - 1);
    }
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    return 0;
}
