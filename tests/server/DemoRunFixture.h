// DemoRunEnv: the whole game in process against the demo server on ephemeral ports, with a data set generated for them.
#pragma once

#include "demo/DemoServer.h"

#include "App/AppStartFixture.h"
#include "App/GameApplication.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/FootprintWalk.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "Scene/Town/TownReport.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneReport.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "UI/WindowManager.h"
#include "engine/text/Label.h"
#include "platform/Entries.h"
#include "platform/FakeStore.h"
#include "platform/JavaSide.h"
#include "support/fakes/FakeServer.h"
#include "support/fakes/HttpFakes.h"
#include "support/harness/SceneLineKinds.h"
#include "support/harness/Touches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace demo_test {

// Log fragments that mark a missing file, frame, sequence or table, or a failure.
constexpr const char* kErrorFragments[] = {"ERROR", "not found", "missing", "unknown sprite frame", "no sprite frame",
                                           "cannot", "no property list", "not read", "no sequence", "no sound", "fault:",
                                           "json"};

/** A request body as its 32-bit words. */
inline std::vector<uint32_t> words(const engine::test::FakeServer::Received& r) {
    std::vector<uint32_t> out(r.body.size() / 4);
    std::memcpy(out.data(), r.body.data(), out.size() * 4);
    return out;
}

/** Whether a label under the node shows that text. */
inline bool showsText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString().find(text) != std::string::npos) return true;
    for (engine::Node* child : node->getChildren()) {
        if (showsText(child, text)) return true;
    }
    return false;
}

template <class T>
T* topWindow() {
    return dynamic_cast<T*>(WindowManager::getInstance()->getTopWindow());
}

class DemoRunEnv : public app_test::AppStartEnv {
protected:
    static constexpr const char* kMarket = "com/tarnwick/pets/ggplay/MarketDownload";
    // Seconds of the data set's answer and heartbeat time-outs: frames stepped without a real pause
    // move the game clock far ahead of the servers' real time, so a battle run must not see a lost connection.
    static constexpr int kAnswerTimeout = 3600;
    /** The answer time-out the data set is written with; a run that keeps game and real time together may take a short one. */
    virtual int answerTimeout() const { return kAnswerTimeout; }

    void SetUp() override {
        AppStartEnv::SetUp();
        // The store answers as the app's Java side does; the harness reset removes it again.
        engine::platform::FakeStore::install();
        engine::test::useCurlTransport();
        data = fixtures().root() + "demo/";
        // The data set is written for the ports the server bound, so every check of the start passes.
        server = std::make_unique<demo::DemoServer>(
            data + "server", demo::DemoPorts{0, 0, 0, 0}, [](const std::string&) {},
            [this](const demo::DemoPorts& ports) {
                const std::string command = std::string(RESOURCE_GENERATOR) + " " + data + "root " + data + "server " +
                                            std::to_string(ports.http) + " " + std::to_string(ports.login) + " " +
                                            std::to_string(answerTimeout());
                generated = std::system(command.c_str()) == 0;
            });
        ASSERT_TRUE(generated);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(data + "root/");
        const std::string xapk = data + "server/expansion.zip";
        auto& java = engine::platform::JavaSide::getInstance();
        java.registerStatic(kMarket, "isHaveXAPKZip", "()Z",
                            [](const std::vector<engine::platform::JArg>&) { return engine::platform::JResult(false); });
        java.registerStatic(kMarket, "getXAPKPath", "()Ljava/lang/String;",
                            [xapk](const std::vector<engine::platform::JArg>&) { return engine::platform::JResult(xapk); });
    }
    void TearDown() override {
        // The town the run reached is left first, so its walkers' searches end before the singletons go.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        frames().step();
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        SoldierFindPathManager::destroyInstance();
        server.reset();
        engine::platform::JavaSide::getInstance().unregisterStatic(kMarket, "isHaveXAPKZip", "()Z");
        engine::platform::JavaSide::getInstance().unregisterStatic(kMarket, "getXAPKPath", "()Ljava/lang/String;");
        engine::UserDefault::destroyInstance();
        AppStartEnv::TearDown();
    }

    static bool townRuns() {
        return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    }
    bool untilTown(int maxFrames) {
        // Real threads (sockets, downloads, the login worker) work between the frames.
        return frames().runUntil([] { return townRuns(); }, maxFrames, std::chrono::milliseconds(1));
    }

    static bool anyHas(const std::vector<std::string>& lines, const std::string& fragment) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }

    /** The lines logged that mark a fault. */
    std::vector<std::string> errorLines() {
        std::vector<std::string> out;
        for (const std::string& line : logs().lines()) {
            // A toast is the game's word to the player ("This pet cannot be tamed."), not a fault, unless
            // it shows a bare text key: the data set lacks its text.
            if (line.rfind("stage: toast ", 0) == 0) {
                if (line.rfind("stage: toast \"TXT_", 0) == 0) out.push_back(line);
                continue;
            }
            for (const char* bad : kErrorFragments) {
                if (line.find(bad) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }

    /** The host's "scene" report of the running scene; a line of a kind the report does not list fails the test. */
    std::string sceneReport() {
        std::string out;
        engine::reportScene(engine::Director::getInstance()->getRunningScene(), out);
        const std::vector<std::string> unknown = lineChecker.unknown(out);
        EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
        return out;
    }
    /** The first line of the report that starts with "scene: " + `start`, or "" without one. */
    static std::string reportLine(const std::string& report, const std::string& start) {
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("scene: " + start, 0) == 0) return line;
        }
        return std::string();
    }
    /** The " at <x> <y>" point of the first report line that starts with "scene: " + `start`. */
    static std::optional<engine::Vec2> reportedPoint(const std::string& report, const std::string& start) {
        const std::string line = reportLine(report, start);
        const std::size_t at = line.find(" at ");
        float x = 0;
        float y = 0;
        if (at == std::string::npos || std::sscanf(line.c_str() + at, " at %f %f", &x, &y) != 2) return std::nullopt;
        return engine::Vec2(x, y);
    }

    /** The world point of the middle tile of the building's footprint (taps reach a building by its tiles). */
    static std::optional<engine::Vec2> buildingPoint(OperationLayer* layer, int bdid) {
        for (BuildDisplayObject* b : layer->getBuildArr()) {
            if (b->getBuildDisBdid() != bdid) continue;
            std::vector<engine::Vec2> tiles;
            town::footprintWalk(static_cast<int>(b->getLeftTopTile().x), static_cast<int>(b->getLeftTopTile().y),
                                static_cast<int>(b->getMapSize().width), static_cast<int>(b->getMapSize().height),
                                [&](int x, int y, int, int) {
                                    tiles.emplace_back(static_cast<float>(x), static_cast<float>(y));
                                    return true;
                                });
            if (tiles.empty()) return std::nullopt;
            const engine::Vec2 middle = MapManager::getInstance()->getTilePosition(tiles[tiles.size() / 2]);
            return layer->getTileMap()->convertToWorldSpace(middle);
        }
        return std::nullopt;
    }

    /** Drags the map (in steps of at most 200 points) until the building is near the window's
     *  centre, taps it, and gives the building of the action menu then shown; null when none. */
    ZQUserBuilding* tapBuilding(int bdid) {
        auto* town = dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene());
        OperationLayer* layer = town != nullptr ? town->getOperationLayer() : nullptr;
        if (layer == nullptr) return nullptr;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const engine::Vec2 centre(win.width / 2, win.height / 2);
        for (int i = 0; i < 12; ++i) {
            const std::optional<engine::Vec2> at = buildingPoint(layer, bdid);
            if (!at) return nullptr;
            if (std::abs(at->x - centre.x) < win.width / 4 && std::abs(at->y - centre.y) < win.height / 4) break;
            engine::Vec2 step = centre - *at;
            if (step.length() > 200.f) step = step * (200.f / step.length());
            touches.drag(centre - step * 0.5f, centre + step * 0.5f, 8, frames());
            frames().run(30);
        }
        const std::optional<engine::Vec2> at = buildingPoint(layer, bdid);
        if (!at) return nullptr;
        // A pet or figure walking in front of the building would take the tap: it walks on first.
        const auto& builds = layer->getBuildArr();
        const auto target = std::find_if(builds.begin(), builds.end(), [bdid](const BuildDisplayObject* b) {
            return b->getBuildDisBdid() == bdid;
        });
        if (target == builds.end()) return nullptr;
        engine::Touch probe;
        probe.setTouchInfo(0, engine::Director::getInstance()->convertToUI(*at), *at);
        if (!frames().runUntil([&] { return !layer->tapTakenInFront(*target, &probe); }, 2000)) return nullptr;
        touches.tap(*at);
        frames().run(10);
        return layer->getBuildMenu() != nullptr && !layer->getBuildMenu()->getButtons().empty()
                   ? layer->getBuildMenu()->getBuilding()
                   : nullptr;
    }

    /** Taps a node once it has come to rest (a window's buttons slide in); `onTap` sees the game
     *  right after the touch, before the next frame may bring an answer. */
    void tapSettled(engine::Node* node, const std::function<void()>& onTap = {}) {
        // At rest: the same screen point over ten frames (a slide may start a frame after the window opens).
        engine::Vec2 last = engine::test::Touches::centreOf(node);
        int still = 0;
        ASSERT_TRUE(frames().runUntil(
            [&] {
                const engine::Vec2 now = engine::test::Touches::centreOf(node);
                still = now == last ? still + 1 : 0;
                last = now;
                return still >= 10;
            },
            600));
        touches.tap(last);
        if (onTap) onTap();
        frames().step();
    }

    /** Starts the game and steps to the town shown and settled; the town, or null (with a failure) when it is not reached. */
    OperationScene* startInTown() {
        const bool shown = engine::platform::start() && untilTown(3000) &&
                           frames().runUntil([&] { return logs().contains("stage: town shown, "); }, 300);
        EXPECT_TRUE(shown) << ::testing::PrintToString(logs().lines());
        if (!shown) return nullptr;
        frames().run(30);
        return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene());
    }

    /** Steps frames until the demo server has the request that often (the game sends on its frames). */
    bool untilReceived(uint32_t id, std::size_t count = 1) {
        return frames().runUntil([&] { return server->game().received(id).size() >= count; }, 3000,
                                 std::chrono::milliseconds(1));
    }

    engine::test::SceneLineChecker lineChecker{std::vector<std::string>(TownReport::lineKinds().begin(), TownReport::lineKinds().end())};
    std::string data;
    bool generated = false;
    std::unique_ptr<demo::DemoServer> server;
    GameApplication app;
    engine::test::Touches touches;
};

}  // namespace demo_test
