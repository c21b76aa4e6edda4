// Shared by the town frame benchmarks: the island with its walking pets they run on, and a shown frame measured against the same scene's empty one.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "support/harness/FixtureTree.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include "user_loading.pb.h"

namespace town_bench {

constexpr int kPets = 100;
constexpr int kW = 40;
constexpr int kH = 80;
constexpr int kFramesPerRound = 30;
constexpr int kSwitchFrames = 2;
constexpr float kFrameMs = 16.7f;

inline void openWindow() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768)));
    }
}

/** The pets' tables and art, the map halves and a walled island map that makes the searches work. */
inline void writeIslandFiles(engine::test::FixtureTree& tree) {
    auto rows = [&tree](const std::string& file, const std::string& name, const std::string& list) {
        tree.json("res/sc/" + file, R"({"s_)" + name + R"(":{")" + name + R"(":[)" + list + "]}}");
    };
    rows("petsClass.sc", "petsClass", R"({"pcid":1,"sort":1,"name":"C1","intro":"I1"})");
    rows("petsBreed.sc", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"rsbase":"petbreed_10.ccbi"})");
    rows("petsSkill.sc", "petsSkill", R"({"psid":1,"cooldown":5000,"icon":"s1","effect":[]})");
    rows("petsInfo.sc", "petsInfo",
         R"({"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,"speed":100,
             "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2})");
    tree.json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
    town_test::writePetArt(tree, "petbreed_10",
                           {{"idle_rb", 4}, {"idle_rt", 4}, {"walk_rb", 4}, {"walk_rt", 4}, {"walk_b", 4}, {"walk_t", 4}});
    tree.sheet("user_map_left.plist", {{"user_map_left.png", 1400, 1300}}, engine::Size(1400, 1300));
    tree.sheet("user_map_right.plist", {{"user_map_right.png", 1200, 1300}}, engine::Size(1200, 1300));
    std::vector<town_test::GidMark> walls;
    for (int y = 5; y < kH - 5; y += 7) {
        for (int x = 3; x < kW - 3; ++x) {
            if (x % 9 != 0) walls.push_back({x, y, 0});
        }
    }
    tree.tmx("user_map.tmx", town_test::staggeredMap(kW, kH, town_test::gidRows(kW, kH, 101, walls)));
}

inline void addPets(ZQAccount* account) {
    for (int upid = 1; upid <= kPets; ++upid) {
        LOADING::mUserPets_userPets row;
        row.set_upid(upid);
        row.set_piid(1001);
        account->getPetsManager()->addMyPetBreedInfoForUserPets(row);
    }
}

/**
 * Waits until every path search asked so far has its answer: the worker done and no finder
 * waiting. A frame may be quicker than a search; without this, pets would stand waiting for
 * their paths and the frame would walk only some of them.
 */
inline void settleSearches() {
    FindPathManager* searches = FindPathManager::getInstance();
    while (searches->getRunningSize() + searches->getWaitingSize() > 0) {
        searches->checkOperationExcute();
        std::this_thread::yield();
    }
}

/** Counts the pets whose figure moved since the last call; `last` keeps their positions. */
inline int movedPets(const engine::Vector<SoldierDisplayObject*>& pets, std::vector<engine::Vec2>& last) {
    last.resize(static_cast<size_t>(pets.size()));
    int moved = 0;
    for (size_t i = 0; i < last.size(); ++i) {
        const SoldierSprite* figure = pets.at(static_cast<ssize_t>(i))->getFigureSprite();
        const engine::Vec2 now = figure ? figure->getPosition() : engine::Vec2();
        if (now.x != last[i].x || now.y != last[i].y) ++moved;
        last[i] = now;
    }
    return moved;
}

/**
 * Both kinds of frame in the same iterations, alternating which goes first; `show(bool)` switches
 * the measured part on or off and `frame()` steps one frame; after a switch kSwitchFrames frames go
 * unmeasured. Before each frame, untimed, the path
 * searches settle, and in each shown frame the pets that walked are counted. Sets
 * "<name>_frame_ms", "empty_frame_ms", "difference_ms", the goal and the fewest and mean pets
 * walking in a shown frame.
 */
template <class Show, class Frame>
void measureAgainstEmpty(benchmark::State& state, const std::string& name,
                         const engine::Vector<SoldierDisplayObject*>& pets, Show show, Frame frame) {
    using Clock = std::chrono::steady_clock;
    Clock::duration shown{}, empty{};
    bool shownFirst = true;
    std::vector<engine::Vec2> positions;
    int fewestWalking = kPets;
    double walking = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool on = shownFirst == (pass == 0);
            show(on);
            // The switch itself is no frame of the game: its first frames, which start the
            // pets' updates again, are stepped unmeasured.
            for (int i = 0; i < kSwitchFrames; ++i) {
                settleSearches();
                frame();
            }
            movedPets(pets, positions);
            for (int i = 0; i < kFramesPerRound; ++i) {
                settleSearches();
                const auto start = Clock::now();
                frame();
                (on ? shown : empty) += Clock::now() - start;
                if (on) {
                    const int moved = movedPets(pets, positions);
                    fewestWalking = std::min(fewestWalking, moved);
                    walking += moved;
                }
            }
        }
        shownFirst = !shownFirst;
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    const double shownMs = std::chrono::duration<double, std::milli>(shown).count() / frames;
    const double emptyMs = std::chrono::duration<double, std::milli>(empty).count() / frames;
    state.counters[name + "_frame_ms"] = shownMs;
    state.counters["empty_frame_ms"] = emptyMs;
    state.counters["difference_ms"] = shownMs - emptyMs;
    state.counters["goal_max_ms"] = 0.05 * kFrameMs;
    // Goal: every pet walks in every shown frame.
    state.counters["fewest_walking_pets"] = fewestWalking;
    state.counters["mean_walking_pets"] = walking / frames;
}

}  // namespace town_bench
