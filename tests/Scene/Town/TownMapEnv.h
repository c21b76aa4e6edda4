// Fixture of the town map tests: a fresh walk map, map state and search queue per test, maps from gid rows.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Scene/Town/Map/ExitPointPath.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/harness/EngineEnv.h"
#include "support/town/TownMaps.h"

namespace town_test {

class TownMapEnv : public engine::test::EngineEnv {
protected:
    void TearDown() override {
        // Searches still queued end here; running ones and the exit paths' finders are let go
        // only once their workers are done, so frames run until no deletion is pending.
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        SoldierFindPathManager::destroyInstance();
        EXPECT_TRUE(frames().runUntil([] { return scheduler()->timerCount() == 0; }, kFrameBudget,
                                      std::chrono::milliseconds(1)))
            << "a finder was never deleted";
        FindPathManager::destroyInstance();
        PathInfo::destroyInstance();
        EngineEnv::TearDown();
    }

    /** Writes the map as "user_map.tmx" and hands it to MapManager::initWithTMX. */
    engine::TMXTiledMap* loadMap(const engine::test::TmxFixture& fixture) {
        engine::TMXTiledMap* map = engine::TMXTiledMap::create(fixtures().tmx("user_map.tmx", fixture));
        EXPECT_NE(map, nullptr);
        MapManager::getInstance()->initWithTMX(map);
        return map;
    }
    engine::TMXTiledMap* loadMap(int w, int h, uint32_t fill, const std::vector<GidMark>& marks = {}) {
        return loadMap(staggeredMap(w, h, gidRows(w, h, fill, marks)));
    }

    static PathInfo* walkMap() { return PathInfo::getInstance(); }
    static engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

    /** Frames (with a short real pause each, for the workers) until `pred` holds; false at the budget's end. */
    bool runUntil(const std::function<bool()>& pred) {
        return frames().runUntil(pred, kFrameBudget, std::chrono::milliseconds(1));
    }
    /** Waits without frames until `pred` holds, for at most a generous deadline. */
    static bool waitFor(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static constexpr int kFrameBudget = 120000;
};

inline engine::Vec2 tile(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

} // namespace town_test
