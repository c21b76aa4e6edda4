// Benchmark: applying a 2,000-pet list and a 500-building list to the player's account against parsing the same bodies alone.
#include "Foundation/ScDataManager.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/GameServerLoadingLogic.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"

#include "user_loading.pb.h"

#include <benchmark/benchmark.h>

#include "BenchTables.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPets = 2000;
constexpr int kBuildings = 500;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Loads the static rows that the two lists point at. Each id sent in a frame needs its row here: a
// pet's piid 1001 leads to breed 10 and skill 1, breed 10 to class 1 and feed row 100, and
// building 1101 to type 2027.
void writeCatalogue() {
    const std::vector<std::pair<const char*, const char*>> tables = {
        {"res/sc/building.sc", R"({"s_building":{"building":[{"buildingid":1101,"btid":2027,"level":1},
            {"buildingid":2183,"btid":2004,"level":1}]}})"},
        {"res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2027},{"btid":2004}]}})"},
        {"res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1}]}})"},
        {"res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1}]}})"},
        {"res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})"},
        {"res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}}]}})"},
        {"res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[{"piid":1001,"pbid":10,"psid":1,"star":2,
            "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2}]}})"},
    };
    bench::loadTables(tables, "account-lists");
}

// A received frame: [length][id][leading word][the blocks].
std::vector<char> frame(int id, const std::vector<std::string>& blocks) {
    CMessage m(id);
    // The leading word, which parseOnly takes off with GetLong before it reads a block.
    m.Add(0);
    for (const std::string& b : blocks) {
        // Block sizes differ, so each block's byte count goes in ahead of its bytes.
        m.Add(static_cast<int>(b.size()));
        m.AddEx(b.data(), static_cast<int>(b.size()));
    }
    m.FormatMsg();
    // Copies the bytes up to the cursor, so the frame outlives the local message.
    return std::vector<char>(m.getData(), m.getData() + m.getCursor());
}

std::vector<char> petsFrame() {
    LOADING::mUserPets pets;
    for (int i = 0; i < kPets; ++i) {
        auto* row = pets.add_petlist();
        // Each pet has its own upid, 10000 to 11999, while all share one catalogue row.
        row->set_upid(10000 + i);
        row->set_piid(1001);
        row->set_name("UGV0");
        row->set_quality("[10,20,30]");
        row->set_masteryslots("[0,0,0]");
        row->set_learnmastery("[]");
        row->set_helps("[1,2,0]");
        // Runs from 0 to 1999, on both sides of the 100 in the feed row's exp list.
        row->set_exp(i);
    }
    return frame(391691, {MessageCodec::encode(pets)});
}

std::vector<char> buildingsFrame() {
    LOADING::mUserIsland islands;
    islands.add_landlist()->set_iid(1);
    LOADING::mUserBuilding buildings;
    for (int i = 0; i < kBuildings; ++i) {
        auto* row = buildings.add_buildlist();
        row->set_bdid(20000 + i);
        row->set_buildingid(1101);
        // Lays the buildings out 40 to a row so that no two share a cell: i = 499 gives x 19, y
        // 12.
        row->set_x(i % 40);
        row->set_y(i / 40);
        row->set_help("[5,6,7]");
    }
    // The island goes first; parseOnly reads the blocks in this same order.
    return frame(391690, {MessageCodec::encode(islands), MessageCodec::encode(buildings)});
}

// The reference: the same bodies taken as received and parsed with the message classes.
void parseOnly(const std::vector<char>& pets, const std::vector<char>& buildings) {
    CMessage p;
    p.SetMsg(pets.data(), static_cast<int>(pets.size()));
    // Moves past the leading word, so that GetProto starts at the first block.
    p.GetLong();
    LOADING::mUserPets petList;
    p.GetProto(petList);
    // Uses the parsed result, so the compiler cannot drop the parse as dead work.
    benchmark::DoNotOptimize(petList.petlist_size());
    CMessage b;
    b.SetMsg(buildings.data(), static_cast<int>(buildings.size()));
    b.GetLong();
    LOADING::mUserIsland islands;
    b.GetProto(islands);
    LOADING::mUserBuilding buildList;
    b.GetProto(buildList);
    benchmark::DoNotOptimize(buildList.buildlist_size());
}

// Wraps the bytes in a new message for each call, as parseOnly does, so both sides of the ratio
// carry that cost.
void apply(GameServerLoadingLogic& logic, const std::vector<char>& bytes) {
    CMessage m;
    m.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    logic.dispatchMsg(&m);
}

void BM_ApplyPetAndBuildingLists(benchmark::State& state) {
    engine::setLogToStderr(false);
    writeCatalogue();
    const std::vector<char> pets = petsFrame();
    const std::vector<char> buildings = buildingsFrame();
    // One handler serves all rounds; release() after the loop gives up the reference that new
    // handed out.
    auto* logic = new GameServerLoadingLogic();
    // Summed by hand over the rounds, because the library's own time covers the whole loop body,
    // account setup included.
    double parseSeconds = 0, petSeconds = 0, buildingSeconds = 0;
    for (auto _ : state) {
        // A fresh account each round, made outside the timing.
        AccountManager::clearAccountManager();
        AccountManager::getInstance();
        // Steps one frame with no time passing before the first clock reading, so work left for
        // that frame stays out of the sums.
        engine::Director::getInstance()->mainLoop(0.f);
        auto t0 = Clock::now();
        parseOnly(pets, buildings);
        parseSeconds += since(t0);
        t0 = Clock::now();
        apply(*logic, pets);
        petSeconds += since(t0);
        t0 = Clock::now();
        // Goes to the account that already holds this round's pets.
        apply(*logic, buildings);
        buildingSeconds += since(t0);
        engine::Director::getInstance()->mainLoop(0.f);
    }
    logic->release();
    AccountManager::clearAccountManager();
    // How many times the parse alone applying the lists costs (goal: at most 3).
    state.counters["ratio_vs_parse"] = parseSeconds > 0 ? (petSeconds + buildingSeconds) / parseSeconds : 0;
    // Reported beside the ratio for the reader; nothing here fails when it is exceeded.
    state.counters["goal_max_ratio"] = 3;
    // The two lists' shares of the applying time.
    const double applySeconds = petSeconds + buildingSeconds;
    // With 3 ms for pets and 1 ms for buildings the shares are 0.75 and 0.25; the zero check
    // avoids a division by zero.
    state.counters["pets_share"] = applySeconds > 0 ? petSeconds / applySeconds : 0;
    state.counters["buildings_share"] = applySeconds > 0 ? buildingSeconds / applySeconds : 0;
}
BENCHMARK(BM_ApplyPetAndBuildingLists)->Unit(benchmark::kMillisecond);

}  // namespace
