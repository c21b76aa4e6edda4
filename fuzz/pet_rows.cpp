// Fuzz target: arbitrary bytes as a server pet row, filled into the player's pets over a small pet catalogue.
#include <cstddef>
#include <cstdint>

#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "QuietProtobuf.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "user_loading.pb.h"

namespace {

// Two chained forms and one alone, with what linking a form needs.
void writeCatalogue() {
    // Rows refer to each other by id, so an id changed here must change in each table that names
    // it. Form 1001 names breed 10 and skill 1; breed 10 in turn names class 1, pfid 100 and pcdid
    // 200.
    fuzz_files::write("res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1,"name":"C","intro":"I"}]}})");
    fuzz_files::write("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[
        {"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"slot1value":2},
        {"pbid":20,"pcid":1,"pfid":100}]}})");
    fuzz_files::write("res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"icon":"s"}]}})");
    fuzz_files::write("res/sc/petsFeed.sc",
                      R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100,300],"food":[1,2,3],"num":[1,1,1]}}]}})");
    fuzz_files::write("res/sc/petsFeedcd.sc", R"({"s_petsFeedcd":{"petsFeedcd":[{"pcdid":200,"rules":[60,120,5],"type":1}]}})");
    fuzz_files::write("res/sc/petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[
        {"pmid":1,"star":1,"health":5000,"damage":0,"attackwait":0,"skillcd":0,"learniiid":3031},
        {"pmid":7,"star":2,"health":1000,"damage":2000,"attackwait":500,"skillcd":300,"learniiid":3030}]}})");
    // Forms 1001 and 1002 point at each other through nextpiid and prepiid, while 2001 has 0 in
    // both. 2001 also leaves out maxlevel and has one value per list where the others have three.
    fuzz_files::write("res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
        {"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":1002,"star":1,"trait":1,"psid":1,
         "attack":[10,20,30],"health":[50,60,70],"attackwait":[1000,900,800],"maxlevel":3},
        {"piid":1002,"pbid":10,"petno":2,"prepiid":1001,"nextpiid":0,"star":2,"trait":1,"psid":1,
         "attack":[10,20,30],"health":[50,60,70],"attackwait":[1000,900,800],"maxlevel":3},
        {"piid":2001,"pbid":20,"petno":3,"prepiid":0,"nextpiid":0,"star":1,"trait":2,"psid":1,
         "attack":[1],"health":[1],"attackwait":[0]}]}})");
    // The tables are reloaded from the files written above, so the writes must come first.
    ScDataManager::getInstance()->freeData();
    ScDataManager::getInstance()->loadLoadingSC();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    // The static initialiser runs once per process, and the comma operator keeps its order:
    // root(), the catalogue, then the account manager.
    static const bool ready = (fuzz_files::root(), writeCatalogue(), AccountManager::getInstance(), true);
    (void)ready;
    if (myAccount == nullptr) return 0;
    LOADING::mUserPets_userPets row;
    // Partial parsing accepts a message that lacks required fields; bytes that are not valid wire
    // format end the run here.
    if (!row.ParsePartialFromArray(data, static_cast<int>(size))) return 0;
    // The forms the catalogue has, and a few owned pets, so rows also update pets in place.
    static const int kForms[] = {1001, 1002, 2001, 9999};
    // The unsigned cast keeps the index in 0 to 3 for negative ids: -1 becomes 4294967295,
    // remainder 3, which picks 9999, a form the catalogue lacks.
    row.set_piid(kForms[static_cast<uint32_t>(row.piid()) % 4]);
    row.set_upid(static_cast<int>(static_cast<uint32_t>(row.upid()) % 8));
    PetsManager* pets = myAccount->getPetsManager();
    pets->addMyPetBreedInfoForUserPets(row);
    // The results are dropped: the getters are called only to run them on whatever the row left in
    // the pet.
    if (ZQMyPetBreedInfo* pet = pets->getMyPetBreedInfoForUpid(row.upid())) {
        pet->getFighting();
        pet->getBattlemasteryVector();
        pet->getMasteryslotsVector();
        pet->getLearnmasteryVector();
    }
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
    engine::AutoreleasePool::current().clear();
    return 0;
}
