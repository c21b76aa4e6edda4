// Fuzz target: the server texts the adventure reads: the enemy text of an event of 392449, turned into the enemy team for its battle, and the box handlers' open-box answer 392450.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Features/WorldMap/EventBase.h"
#include "FuzzFrames.h"
#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/CMessage.h"
#include "user_function.pb.h"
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

uint32_t word(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The answer as a received frame: a row only when both counts agree, the block fits what is left
// of the frame, it parses and it holds a row, which is then the block's first.
void openBoxAnswer(const uint8_t* body, std::size_t size) {
    const std::vector<char> bytes = fuzz::frame(EventBase::kOpenBoxReply, body, size);
    CMessage reply;
    reply.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    int eiid = 0;
    FUNCTION::mUserEvent_userEvent row;
    const bool read = EventBase::readOpenBoxReply(reply, eiid, row);
    if (!read) return;
    if (size < 16) std::abort();
    const uint32_t n = word(body + 8);
    if (n != word(body + 12) || n > size - 16 || static_cast<int>(word(body + 4)) != eiid) std::abort();
    FUNCTION::mUserEvent list;
    if (!list.ParsePartialFromArray(body + 16, static_cast<int>(n)) || list.eventlist_size() < 1) std::abort();
    if (list.eventlist(0).SerializePartialAsString() != row.SerializePartialAsString()) std::abort();
}

}  // namespace

// The first byte chooses the reader by its value modulo 2: 0 the enemy text, 1 the open-box
// answer's body after the frame's header; the rest is the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_files::root(), writeCatalogue(), AccountManager::getInstance(), true);
    (void)ready;
    if (size < 1 || size > (1u << 16) || myAccount == nullptr) return 0;
    if (data[0] % 2 == 1) {
        openBoxAnswer(data + 1, size - 1);
    } else {
        enemyText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    engine::AutoreleasePool::current().clear();
    return 0;
}
