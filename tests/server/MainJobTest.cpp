// The whole start in process against the demo server on ephemeral ports: application start to the town shown, stepped by the frame driver.
#include "DemoRunFixture.h"

#include "Features/Social/ChatDataInfo.h"
#include "Model/BuildingManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/UserEventManager.h"
#include "Model/AnnounceManager.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/OperationScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/Entries.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::test::FakeServer;

std::vector<uint32_t> ids(const std::vector<FakeServer::Received>& received) {
    std::vector<uint32_t> out;
    for (const auto& r : received) out.push_back(r.id);
    return out;
}

class MainJobTest : public demo_test::DemoRunEnv {
protected:
    /** The lines of the start up to the town shown, with its map, buildings and pets. */
    std::vector<std::string> startLines() {
        std::vector<std::string> out;
        for (const std::string& line : logs().lines()) {
            out.push_back(line);
            if (line.rfind("stage: town shown, ", 0) == 0) break;
        }
        return out;
    }
};

TEST_F(MainJobTest, TheStartReachesTheTownWithTheDemoAccountAndEveryDownload) {
    ASSERT_TRUE(engine::platform::start());
    ASSERT_TRUE(untilTown(3000)) << ::testing::PrintToString(logs().lines());

    ASSERT_NE(myAccount, nullptr);
    ZQAccount& me = *myAccount;
    EXPECT_EQ(me.getUsername(), demo::DemoServer::kName);
    EXPECT_EQ(me.getGems(), 50);
    EXPECT_EQ(me.getGcoin(), 5000);
    EXPECT_EQ(me.getFood(), 3000);
    EXPECT_EQ(me.getHeart(), 200);
    const ZQUserBuilding* factory = me.getPBuildManager()->getUserBuildingForBdid(demo::DemoData::kFactoryBdid);
    ASSERT_NE(factory, nullptr);
    EXPECT_GE(factory->getProductResource(), 50);  // its row's cancollect
    ASSERT_NE(me.getPBuildManager()->getUserBuildingForBdid(demo::DemoData::kAcademyBdid), nullptr);
    const auto teams = me.getPetsManager()->getMyPetPartnerList();
    // The adventure team and the arena team, of the same pets.
    ASSERT_EQ(teams.size(), 2u);
    for (const auto* team : teams) EXPECT_EQ(team->getPets(), (std::vector<int>{21, 22, 23}));
    for (int upid : demo::DemoData::kTeam) EXPECT_NE(me.getPetsManager()->getMyPetBreedInfoForUpid(upid), nullptr) << upid;
    EXPECT_NE(me.getItemManager()->getUserItemForItemVector(demo::DemoData::kBattleItem), nullptr);
    EXPECT_NE(me.getPuserEventManager()->getUserEventByEiid(demo::DemoData::kFightEvent, false), nullptr);
    // None of the town's start windows is due: today's login reward is taken, no announcement runs.
    const ZQUserCount* count = me.getUserCount();
    EXPECT_NE(count->getLogindaymonthdataValue(count->getlogindaymonth() - 1), 0);
    EXPECT_TRUE(me.getPAnnounceManager()->getAnnounceScVector().empty());

    // The wire order of the handshake and the game login, and the three packs fetched. The chat-address
    // question waits for the send pump and the pets check for the scene pack: those two race, each sent once.
    const std::vector<uint32_t> login = ids(server->login().received());
    ASSERT_EQ(login.size(), 6u) << ::testing::PrintToString(login);
    EXPECT_EQ(std::vector<uint32_t>(login.begin(), login.begin() + 4), (std::vector<uint32_t>{65281, 65283, 65282, 65285}))
        << ::testing::PrintToString(login);
    const std::vector<uint32_t> racing(login.begin() + 4, login.end());
    EXPECT_TRUE(std::is_permutation(racing.begin(), racing.end(), std::vector<uint32_t>{65286, 65284}.begin()))
        << ::testing::PrintToString(login);
    const std::vector<uint32_t> game = ids(server->game().received());
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game.front(), 326401u);
    std::vector<std::string> fetched;
    for (const auto& r : server->http().requests()) {
        if (r.target.rfind("/packs/", 0) == 0) fetched.push_back(r.target);
    }
    EXPECT_EQ(fetched, (std::vector<std::string>{"/packs/tables.7z", "/packs/en.7z", "/packs/scene-0-1.7z"}));

    for (const char* event : {"stage: version check answered, status 2", "stage: expansion file unpacked",
                              "stage: user lists loaded, ", "stage: town entry after ",
                              "stage: town shown, 8 buildings, 3 pets"}) {
        EXPECT_TRUE(logs().contains(event)) << event;
    }
    const std::vector<std::string> start = startLines();
    for (const char* bad : {"ERROR", "not found", "missing", "unknown sprite frame", "cannot"}) {
        EXPECT_FALSE(anyHas(start, bad)) << bad << "\n" << ::testing::PrintToString(start);
    }

    // The town's display made the chat model, which logs in to the demo chat server.
    EXPECT_NE(ChatDataInfo::peekInstance(), nullptr);
    EXPECT_TRUE(frames().runUntil([&] { return !server->chat().received(783361).empty(); }, 3000,
                                  std::chrono::milliseconds(1)));

    // The player's face is looked up on the demo server, never under a name sent to an outside resolver.
    const std::string lookup = "/photo?uid=1001&key=";
    EXPECT_TRUE(frames().runUntil(
        [&] {
            const auto requests = server->http().requests();
            return std::any_of(requests.begin(), requests.end(),
                               [&](const auto& r) { return r.target.rfind(lookup, 0) == 0; });
        },
        3000, std::chrono::milliseconds(1)));
}

TEST_F(MainJobTest, WithNoLoginServerTheErrorDialogsButtonRestartsAtTheLogoAndReachesTheTown) {
    server->login().refuse(true);
    ASSERT_TRUE(engine::platform::start());
    const std::string dialog = "stage: dialog \"Network error\" \"The server is out of reach. Check the connection and try again.\" "
                               "button \"Try again\" at ";
    ASSERT_TRUE(frames().runUntil([&] { return logs().contains(dialog); }, 3000, std::chrono::milliseconds(1)))
        << ::testing::PrintToString(logs().lines());
    // The frames go on with the dialog up.
    frames().run(30);
    EXPECT_EQ(dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    int x = -1;
    int y = -1;
    for (const std::string& line : logs().lines()) {
        if (line.rfind(dialog, 0) == 0) std::sscanf(line.c_str() + dialog.size(), "%d %d", &x, &y);
    }
    ASSERT_GE(x, 0);
    EXPECT_EQ(logs().count("stage: logo scene"), 1);
    // The loading scene's dialog is in the report too, with its texts and its button at the same point.
    const std::string report = sceneReport();
    EXPECT_NE(report.find("scene: window title \"Network error\"\n"), std::string::npos) << report;
    EXPECT_NE(report.find("scene: dialog text \"The server is out of reach. Check the connection and try again.\"\n"),
              std::string::npos)
        << report;
    const std::optional<engine::Vec2> button = reportedPoint(report, "window button name leftBtn ");
    ASSERT_TRUE(button.has_value()) << report;
    EXPECT_TRUE(reportLine(report, "window button name leftBtn ").ends_with(" text \"Try again\"")) << report;
    EXPECT_NEAR(button->x, static_cast<float>(x), 1.f);
    EXPECT_NEAR(button->y, static_cast<float>(y), 1.f);

    server->login().refuse(false);
    engine::test::Touches().tap(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    ASSERT_TRUE(untilTown(3000)) << ::testing::PrintToString(logs().lines());
    EXPECT_EQ(logs().count("stage: logo scene"), 2);
    EXPECT_EQ(logs().count("stage: town entry after"), 1);
    ASSERT_NE(myAccount, nullptr);
    EXPECT_EQ(myAccount->getUsername(), demo::DemoServer::kName);
    const std::vector<std::string> start = startLines();
    for (const char* bad : {"unknown sprite frame", "no sprite frame", "not found", "missing"}) {
        EXPECT_FALSE(anyHas(start, bad)) << bad << "\n" << ::testing::PrintToString(start);
    }
}

}  // namespace
