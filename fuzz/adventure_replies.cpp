// Fuzz target: the server texts the adventure reads: the enemy text of an event of 392449, turned into the enemy team for its battle, the box handlers' open-box answer 392450, the quest list's start answer 392449 and the world map's member answer 392723.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Features/WorldMap/EventBase.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Features/WorldMap/WorldQuestUI.h"
#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"
#include "FuzzFrames.h"
#include "Model/AccountManager.h"
#include "Model/GuildMembersData.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "engine/base/AutoreleasePool.h"
#include "user_function.pb.h"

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

/** A request holding `body` as its stored answer of that id, the way a window is told of it. */
MessageRequest* answered(int id, const uint8_t* body, std::size_t size) {
    const std::vector<char> bytes = fuzz::frame(id, body, size);
    auto* stored = new CMessage();
    stored->SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    auto* request = new MessageRequest();
    request->setReceiveMesType(id);
    request->setReceiveMes(stored);
    request->autorelease();
    return request;
}

/** Whether the body's block [skip][n][n][n bytes] fits: only then may rows be applied. */
bool blockFits(const uint8_t* body, std::size_t size) {
    if (size < 12) return false;
    const uint32_t n = word(body + 4);
    return n == word(body + 8) && n <= size - 12;
}

// Every answer to a start that waits clears the start's request flag, whatever it holds.
void questListAnswer(const uint8_t* body, std::size_t size) {
    WorldQuestUI* list = WorldQuestUI::createUI(0);
    if (list == nullptr) std::abort();
    myAccount->setIsReqQuest(false);
    list->gotoAdventure();
    if (!myAccount->getIsReqQuest()) std::abort();
    list->finishMessage(answered(WorldQuestUI::kStartReply, body, size));
    if (myAccount->getIsReqQuest()) std::abort();
}

// The member list holds rows only from a block that fits the frame.
void memberAnswer(const uint8_t* body, std::size_t size) {
    static WorldLayer* map = [] {
        WorldLayer* layer = WorldLayer::create();
        if (layer != nullptr) layer->retain();
        return layer;
    }();
    if (map == nullptr) std::abort();
    GuildMembersData::getInstce()->clearData();
    map->finishMessage(answered(WorldLayer::kMemberReply, body, size));
    if (!blockFits(body, size) && GuildMembersData::getInstce()->getMemberNum() != 0) std::abort();
}

}  // namespace

// The first byte chooses the reader by its value modulo 4: 0 the enemy text, 1 the open-box
// answer's body after the frame's header, 2 the quest list's start answer, 3 the world map's
// member answer; the rest is the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_files::root(), writeCatalogue(), AccountManager::getInstance(), true);
    (void)ready;
    if (size < 1 || size > (1u << 16) || myAccount == nullptr) return 0;
    switch (data[0] % 4) {
        case 1: openBoxAnswer(data + 1, size - 1); break;
        case 2: questListAnswer(data + 1, size - 1); break;
        case 3: memberAnswer(data + 1, size - 1); break;
        default: enemyText(std::string(reinterpret_cast<const char*>(data + 1), size - 1)); break;
    }
    engine::AutoreleasePool::current().clear();
    return 0;
}
