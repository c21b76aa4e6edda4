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
#include "Scene/Town/Map/AStarPathFinder.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierLogic.h"
#include "Scene/Town/SoldierSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/tilemap/TMXTiledMap.h"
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

/** What the loading scene does before a town is built: the walk map and the island's exit
 *  points read once from "user_map.tmx". False when the map cannot be read. */
inline bool readTownMap() {
    MapManager* maps = MapManager::getInstance();
    if (maps->getIsCreate()) return true;
    PathInfo::getInstance()->setMaxGid(1000);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("user_map.tmx");
    if (map == nullptr) return false;
    maps->initWithTMX(map);
    maps->setIsCreate(true);
    maps->computeExitPointForIsland();
    return true;
}

/** Of a few of the game's own stroll targets, the one farthest from the figure: a walk there
 *  crosses the walls' rows. */
inline engine::Vec2 farTarget(const SoldierSprite* figure) {
    engine::Vec2 best;
    float bestDistance = -1.f;
    for (int i = 0; i < 32; ++i) {
        const engine::Vec2 tile = PathInfo::getInstance()->getRoundPosition();
        const float d = MapManager::getInstance()->getTilePosition(tile).distance(figure->getPosition());
        if (d > bestDistance) {
            bestDistance = d;
            best = tile;
        }
    }
    return best;
}

// A walking pet with fewer path points left than this is sent on a new far walk before a
// shown round, so that no walk ends (and no rest begins) inside the measured frames.
constexpr ssize_t kMinPointsLeft = 60;

/**
 * Sends the pet on a walk across the map when it is about to search (the new target is taken
 * instead) or walking (the new path replaces its list at once); with `onlyIfShort` a walking pet
 * only when its walk is nearly done. True when the pet walks or will walk far.
 */
inline bool sendFar(SoldierDisplayObject* pet, bool onlyIfShort) {
    SoldierIdleLogic* stroll = pet->getIdleLogic();
    const SoldierSprite* figure = pet->getFigureSprite();
    if (stroll == nullptr || figure == nullptr) return false;
    const int phase = stroll->getPhase();
    if (phase != 1 && phase != 2) return false;
    if (phase == 2 && onlyIfShort && stroll->getPathList() != nullptr &&
        stroll->getPathList()->count() >= kMinPointsLeft)
        return true;
    stroll->findPath(farTarget(figure));
    if (phase == 1) return true;
    settleSearches();
    const AStarPathFinder* search = stroll->getFinder();
    if (search == nullptr || !search->isFinished() || stroll->getPathList() == nullptr) return false;
    stroll->getPathList()->removeAll();
    stroll->addFindPathPoints(search->getResultPoints());
    return true;
}

/**
 * Sends every pet on a walk across the map. A resting pet (the game rests each one a second
 * after every walk) is sent when its rest ends, so frames are stepped until each has been.
 * False when some pet was not sent within the frames.
 */
template <class Frame>
bool sendAllFar(const engine::Vector<SoldierDisplayObject*>& pets, Frame frame) {
    std::vector<bool> sent(static_cast<size_t>(pets.size()), false);
    ssize_t left = pets.size();
    for (int f = 0; f < 600 && left > 0; ++f) {
        for (ssize_t i = 0; i < pets.size(); ++i) {
            if (sent[static_cast<size_t>(i)] || !sendFar(pets.at(i), false)) continue;
            sent[static_cast<size_t>(i)] = true;
            --left;
        }
        settleSearches();
        frame();
    }
    return left == 0;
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
 * Unmeasured frames until one walks all the pets: while the island's step was stopped their
 * figures finished their steps at different times, so some stand until their next one. Pets
 * whose walk is nearly done are first sent on a new far walk. False when no such frame came.
 */
template <class Frame>
bool untilAllWalk(const engine::Vector<SoldierDisplayObject*>& pets, std::vector<engine::Vec2>& positions, Frame frame) {
    for (ssize_t i = 0; i < pets.size(); ++i) {
        if (!sendFar(pets.at(i), true)) return false;
    }
    for (int f = 0; f < 240; ++f) {
        settleSearches();
        frame();
        if (movedPets(pets, positions) == kPets) return true;
    }
    return false;
}

/**
 * Both kinds of frame in the same iterations, alternating which goes first; `show(bool)` switches
 * the measured part on or off and `frame()` steps one frame; after a switch kSwitchFrames frames go
 * unmeasured. First every pet is sent on a walk across the map, and shown frames are measured
 * from a frame that walked them all (untilAllWalk); before each frame, untimed, the path
 * searches settle, and each shown frame must have moved all the pets, or the benchmark stops
 * with an error. Sets "<name>_frame_ms", "empty_frame_ms",
 * "difference_ms", the goal and the fewest and mean pets walking in a shown frame.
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
    show(true);
    if (pets.size() != kPets || !sendAllFar(pets, frame)) {
        state.SkipWithError("not every pet could be sent on a far walk");
        return;
    }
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
            if (on && !untilAllWalk(pets, positions, frame)) {
                state.SkipWithError("the pets did not all walk again after the switch");
                return;
            }
            for (int i = 0; i < kFramesPerRound; ++i) {
                settleSearches();
                const auto start = Clock::now();
                frame();
                (on ? shown : empty) += Clock::now() - start;
                if (on) {
                    const int moved = movedPets(pets, positions);
                    fewestWalking = std::min(fewestWalking, moved);
                    walking += moved;
                    if (moved != kPets) {
                        state.SkipWithError("a measured frame did not walk all the pets");
                        return;
                    }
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
    state.counters["goal_max_ms"] = 0.02 * kFrameMs;
    // Every shown frame walked all the pets (checked above); kept as figures for the report.
    state.counters["fewest_walking_pets"] = fewestWalking;
    state.counters["mean_walking_pets"] = walking / frames;
}

}  // namespace town_bench
