// Arena tests against the fake game server: the opponent list and the battle logs asked for and answered over the game connection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Arena/ArenaLogs.h"
#include "Features/Arena/ChoosePlayer.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/ConnectionFixture.h"
#include "Net/DispatchMessageManager.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/fakes/FakeServer.h"
#include "support/ui/WindowFixture.h"

#include "user_guild.pb.h"

namespace arena_server_test {
namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;

constexpr int kUid = 555;

// Cuts a body into little-endian 32-bit words: the bytes 2B 02 00 00 become 0x22B, which is 555. A
// tail of fewer than four bytes is dropped.
std::vector<int32_t> wordsOf(const std::vector<uint8_t>& body) {
    std::vector<int32_t> out;
    // The sum i + 4 is compared, not size() - 4, which would wrap round to a huge unsigned number
    // for a body shorter than four bytes.
    for (std::size_t i = 0; i + 4 <= body.size(); i += 4) {
        out.push_back(static_cast<int32_t>(uint32_t{body[i]} | uint32_t{body[i + 1]} << 8 | uint32_t{body[i + 2]} << 16 |
                                           uint32_t{body[i + 3]} << 24));
    }
    return out;
}

// Plays the arena windows over a live connection to a fake server in the same process. A test
// registers its reply with answer() before it opens the window that asks for it.
class ArenaServerTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        globals = steadyNetworkGlobals();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        fixtures().sheet("res/ui/arena.plist",
                         {{"panel.png", 30, 30}, {"title_bg.png", 30, 30}, {"title_shadow.png", 31, 30},
                          {"button_base_cancel.png", 30, 27}, {"button_style_paralle_left.png", 20, 64},
                          {"button_style_paralle_center.png", 20, 64}, {"button_style_paralle_right.png", 20, 64},
                          {"button_style_revtrape_small.png", 44, 40}, {"icon_info.png", 16, 16},
                          {"icon_loading_windmill.png", 40, 40}},
                         engine::Size(1024, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/arena.plist");
        // The data files are in place before the manager is destroyed and made again, so the new
        // instance loads these small tables and keeps nothing from an earlier test.
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{}})");
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
        AccountManager::clearAccountManager();
        AccountManager::getInstance();
        myAccount->setUid(kUid);
        // The server has to exist first, because the connection needs its port number.
        _server = std::make_unique<FakeServer>(engine::test::Kind::Game);
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        c->startConnect("127.0.0.1", _server->port());
        // A failure here is fatal: the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(until([&] { return c->isConnect(); }));
    }
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        ConnectionTest::TearDown();
        _server.reset();
    }
    /** Requests of this id are answered with `body` after the server's leading word. */
    void answer(uint32_t request, std::vector<uint8_t> body) {
        // The server keeps the handler, which refers back to that same server and holds its own
        // copy of the body, so repeated requests get the same bytes.
        FakeServer& s = *_server;
        s.on(request, [&s, request, body](const engine::test::Frame&, FakeServer::Conn& conn) {
            s.reply(conn, FakeServer::replyIdFor(request), body);
        });
    }
    std::vector<std::vector<int32_t>> received(uint32_t id) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& f : _server->received(id)) out.push_back(wordsOf(f.body));
        return out;
    }

    std::unique_ptr<FakeServer> _server;
};

TEST_F(ArenaServerTest, TheOpponentListComesOverTheGameConnection) {
    GUILD::mArenaRankList list;
    // The ranks are deliberately out of order, so the row order checked below must come from the
    // page's own sorting.
    for (int rank : {7, 3, 12}) {
        auto* u = list.add_userlist();
        u->set_auid(100 + rank);
        u->set_userrank(rank);
    }
    // The reply carries the own rank, 40, as a plain word ahead of the encoded list.
    answer(ChoosePlayer::kListRequest, BodyWriter().u32(40).block(MessageCodec::encode(list)).take());
    ChoosePlayer* page = ChoosePlayer::createChoose(engine::Size(760, 540));
    ASSERT_NE(page, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(page);
    ASSERT_TRUE(until([&] { return page->getRequest() == nullptr; }));
    EXPECT_EQ(received(ChoosePlayer::kListRequest), std::vector<std::vector<int32_t>>{{kUid}});
    ASSERT_EQ(page->getRows().size(), 3u);
    EXPECT_EQ(page->getRows().back().rank, 3) << "the best ranked stands on top";
    EXPECT_EQ(page->getOwnRank(), 40);
    // The new account has no best rank yet, so the first own rank becomes the best one.
    EXPECT_EQ(myAccount->getUserCount()->getArenabestrank(), 40);
    page->removeFromParent();
}

TEST_F(ArenaServerTest, TheBattleLogsComeOverTheGameConnection) {
    GUILD::mUserArenaBattleLogs logs;
    auto* row = logs.add_arenalogs();
    row->set_alid(1);
    row->set_state(1);
    answer(ArenaLogs::kRequest, BodyWriter().block(MessageCodec::encode(logs)).take());
    ArenaLogs* w = ArenaLogs::createLogs();
    ASSERT_NE(w, nullptr);
    w->addAtSceneCenter(true, true);
    // A null request could also mean that nothing was asked yet, so the opening move has to be
    // over as well.
    ASSERT_TRUE(until([&] { return w->getIsMoveOver() && w->getRequest() == nullptr; }));
    // The second word, 0, asks for the defence list. The outer parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(received(ArenaLogs::kRequest), (std::vector<std::vector<int32_t>>{{kUid, 0, 0, 20}}));
    ASSERT_EQ(w->getShown().size(), 1u);
    EXPECT_EQ(w->getShown()[0].result, 1);
}

}  // namespace
}  // namespace arena_server_test
