// Fuzz target: the server texts the adventure reads; so far the enemy text of an event of 392449, turned into the enemy team for its battle.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Features/WorldMap/EventBase.h"
#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "engine/base/AutoreleasePool.h"

namespace {

// One enemy form; any other piid names no form.
void writeCatalogue() {
    fuzz_files::write("res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1,"name":"C","intro":"I"}]}})");
    fuzz_files::write("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100}]}})");
    fuzz_files::write("res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"icon":"s"}]}})");
    fuzz_files::write("res/sc/petsFeed.sc",
                      R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100],"food":[1,2],"num":[1,1]}}]}})");
    fuzz_files::write("res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
        {"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,
         "attack":[10,20],"health":[50,60],"attackwait":[1000,900],"maxlevel":2}]}})");
    ScDataManager::getInstance()->freeData();
    ScDataManager::getInstance()->loadLoadingSC();
}

bool isInt(const rapidjson::Value& object, const char* key) {
    const auto m = object.FindMember(key);
    return m != object.MemberEnd() && m->value.IsInt();
}

/** The enemies a well-formed element may make, read independently of the game's reader. */
std::vector<int> expectedEpids(const std::string& text) {
    std::vector<int> out;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject() || !isInt(e, "epid") || !isInt(e, "piid") || e["piid"].GetInt() != 1001) continue;
        out.push_back(e["epid"].GetInt());
    }
    return out;
}

void enemyText(const std::string& text) {
    const int made = EventBase::createEnemies(text);
    const std::vector<ZQEnemyPetBreedInfo*> enemies = myAccount->getPetsManager()->getEnemyPetPartner();
    const std::vector<int> expected = expectedEpids(text);
    if (made != static_cast<int>(enemies.size()) || enemies.size() != expected.size()) std::abort();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        if (enemies[i]->getEpid() != expected[i]) std::abort();
    }
}

}  // namespace

// The first byte chooses the reader (by its value modulo the number of readers: so far only the
// enemy text); the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_files::root(), writeCatalogue(), AccountManager::getInstance(), true);
    (void)ready;
    if (size < 1 || size > (1u << 16) || myAccount == nullptr) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    enemyText(text);
    engine::AutoreleasePool::current().clear();
    return 0;
}
