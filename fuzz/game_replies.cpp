// Fuzz target: arbitrary bodies for the user lists of the game-server and visit loading and for every answer the protocol logic routes.
#include "QuietProtobuf.h"
#include "FuzzFrames.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/GameServerLoadingLogic.h"
#include "Net/OperationSceneServerLogic.h"
#include "Net/VisitLoadingLogic.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A small catalogue, so that rows find their records and the apply paths run.
const char* const kTables[][2] = {
    {"res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_GEMS_TREE_RIID":8111,
        "GLOBAL_GEMS_TREE_ITEM_ID":3106,"GLOBAL_GEMS_TREE_BTID":2034,"GLOBAL_SHOP_FUNCTION_ID":6001}})"},
    {"res/sc/building.sc", R"({"s_building":{"building":[{"buildingid":1001,"btid":2021,"level":1},
        {"buildingid":1401,"btid":2034,"level":1},{"buildingid":1451,"btid":2033,"level":1},
        {"buildingid":2183,"btid":2004,"level":1}]}})"},
    {"res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2021},{"btid":2033},{"btid":2034},{"btid":2004}]}})"},
    {"res/sc/researchType.sc", R"({"s_researchType":{"researchType":[{"rtid":8001,"prertid":0}]}})"},
    {"res/sc/researchInfo.sc", R"({"s_researchInfo":{"researchInfo":[{"riid":8106,"rtid":8001},{"riid":8111,"rtid":8001}]}})"},
    {"res/sc/researchLevel.sc", R"({"s_researchLevel":{"researchLevel":[{"rlid":81061,"riid":8106,"level":1},
        {"rlid":81111,"riid":8111,"level":1}]}})"},
    {"res/sc/itemType.sc", R"({"s_itemType":{"itemType":[{"itid":3006,"preitid":0}]}})"},
    {"res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[{"iiid":3100,"itid":3006},{"iiid":3106,"itid":3006}]}})"},
    {"res/sc/achievement.sc", R"({"s_achievement":{"achievement":[{"acid":1,"counttype":9501}]}})"},
    {"res/sc/task.sc", R"({"s_task":{"task":[{"tkid":101,"everday":1,"unkey":"TASK_DAILY_ARENA","targetvalue":1}]}})"},
    {"res/sc/chapter.sc", R"({"s_chapter":{"island":[{"cpid":101,"type":0}],"kingdom":[]}})"},
    {"res/sc/quest.sc", R"({"s_quest":{"quest":[{"qiid":1001,"cpid":101}]}})"},
    {"res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[{"gfid":6001,"unkey":"FUNCTION_SHOP"}]}})"},
    {"res/sc/goodsClass.sc", R"({"s_goodsClass":{"goodsClass":[{"gcid":1501,"sort":1}]}})"},
    {"res/sc/goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[{"goodsid":100,"gcid":1501,"cooldown":0},
        {"goodsid":101,"gcid":1501,"cooldown":900000}]}})"},
    {"res/sc/sayInfo.sc", R"({"s_sayInfo":{"sayInfo":[{"sayid":1,"unkey":"U1","sort":1}]}})"},
    {"res/sc/activity.sc", R"({"s_activity":{"activity":[{"actid":4,"state":0,"starttime":0,"endtime":2147483647,"hassumcharge":1}]}})"},
    {"res/sc/activityGoals.sc", R"({"s_activityGoals":{"activityGoals":[{"agid":11,"actid":4,"requirecharge":100}]}})"},
    {"res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1}]}})"},
    {"res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1}]}})"},
    {"res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})"},
    {"res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}}]}})"},
    {"res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[{"piid":1001,"pbid":10,"psid":1,"star":2,
        "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2}]}})"},
};

// Writes each table of kTables as a file below a throw-away folder, makes that folder a search
// path and has the keeper load everything from it. The entry point runs it through a static, so
// the loaded catalogue is shared by the inputs of one process.
void setUpOnce() {
    engine::setLogToStderr(false);
    // The process id keeps fuzz processes running side by side apart; with one shared name, the
    // removal below could take away files another process is still loading.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pi-fuzz-game-replies-" + std::to_string(getpid()));
    for (const auto& table : kTables) {
        const std::filesystem::path file = root / table[0];
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the keeper reads it.
        std::ofstream(file, std::ios::binary) << table[1];
    }
    engine::FileUtils::getInstance()->addSearchPath(root.string() + "/", true);
    ScDataManager::getInstance()->reLoadALLSC();
    // Everything is read now; leave nothing behind.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// Merges the ids the three handlers declare into one sorted list without repeats. The binary
// search in the entry point needs the order, and dropping repeats keeps an id shared by two
// handlers from being picked more often by remainder.
std::vector<int> candidateIds() {
    std::vector<int> ids = GameServerLoadingLogic::handledIds();
    for (int id : VisitLoadingLogic::handledIds()) ids.push_back(id);
    for (int id : OperationSceneServerLogic::handledIds()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    // unique only drops equal neighbours, hence the sort first: 7, 3, 7 becomes 3, 7, 7 and then
    // 3, 7.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

using fuzz::frame;

}  // namespace

// The first four bytes (little-endian) choose the id: a handled id as it stands, any other value
// one of the handled ids by its remainder, so seeds stay valid as the table grows. The rest is the
// body, leading word included.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    // The comma expression runs the setup while the static is initialised, so on the first call
    // only, and even when that input is too short to be used.
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    static const std::vector<int> ids = candidateIds();
    if (size < 4) return 0;
    // Widening each byte before the shift keeps a high top byte from being shifted into the sign
    // of an int. Bytes 02 01 00 00 give 0x0102, which is 258. The top byte does double duty: 0xFF
    // there also asks for the fresh account further down.
    const uint32_t pick = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                          static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    const bool handled = std::binary_search(ids.begin(), ids.end(), static_cast<int>(pick));
    // The remainder is taken unsigned, so the index stays within the list, which must not be
    // empty: with 10 ids, an unhandled 258 takes ids[8].
    const int id = handled ? static_cast<int>(pick) : ids[pick % ids.size()];
    const std::vector<char> bytes = frame(id, data + 4, size - 4);

    AccountManager::getInstance()->resetVisitAccout();
    auto* loading = new GameServerLoadingLogic();
    loading->init([](const std::string&) {}, 555);
    auto* visit = new VisitLoadingLogic();
    auto* protocol = new OperationSceneServerLogic();
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    // The three handlers get the same message one after another, whichever of them declares the
    // id. Reading moves the message's position, so it is rewound in between; otherwise a later
    // handler would start where the one before it stopped.
    loading->dispatchMsg(&message);
    message.rewindToBody();
    visit->dispatchMsg(&message);
    message.rewindToBody();
    protocol->dispatchMsg(&message);
    // One frame is run while the handlers are still alive, so work they put off to the main loop
    // can run before their release.
    engine::Director::getInstance()->mainLoop(0.1f);
    loading->release();
    visit->release();
    protocol->release();
    DispatchMessageManager::destroy_dmm();
    // A fresh account now and then, so one input's state does not hide the next one's faults.
    if (data[3] == 0xFF) AccountManager::clearAccountManager();
    TimeManager::clearTimeManager();
    // A second frame after the teardown lets deferred work finish inside this input rather than in
    // the next one.
    engine::Director::getInstance()->mainLoop(0.1f);
    return 0;
}
