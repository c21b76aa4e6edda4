// Fixture of the friends tab tests: the player 555 connected to the fake game server with the protocol logic, the tab's tables and art, and friend records made to order.
#pragma once

#include "Net/IslandRequestsFixture.h"

#include "Features/Social/FriendCell.h"
#include "Features/Social/SnsFriendUI.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MsgError.h"
#include "Net/OperationSceneServerLogic.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/LoadTouchDevour.h"
#include "UI/ResAction.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/ui/ToastText.h"
#include "support/ui/AccountRows.h"
#include "support/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace friends_test {

using engine::test::FakeServer;
using engine::test::Kind;

constexpr int kCooldown = 86400;
constexpr int kMaxFriends = 3;
constexpr int kPublicFriend = 777;

/** One friend or application record for `make`. */
struct Who {
    int fuid;
    int exp = 0;
    int newflag = 0;
    int chickentime = 0;  // seconds before now when the last gift went
    std::string name = "Bo";
};

/**
 * Globals: cool-down 86400 s, gift reward 5 hearts, friend limit 3, challenge price 3 energy,
 * public friend 777. Functions 7001 visit, 7004 befriending, 7005 send-all (new), 7006 guest
 * book, each open unless a test changes it. The tab is made on a 924 x 600 content node in the
 * running scene at screen scale 1.
 */
class FriendsTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        std::vector<engine::test::FixtureTree::SheetFrame> art = {
            {"button_style_revtrape_left.png", 20, 47}, {"button_style_revtrape_center.png", 20, 47},
            {"button_style_revtrape_right.png", 20, 47}, {"button_style_revtrape_small.png", 40, 40},
            {"button_tips.png", 13, 13}, {"icon_user_info.png", 24, 24}, {"icon_new_add_item.png", 16, 16},
            {"icon_clock.png", 24, 24}, {"icon_energy.png", 32, 32}, {"icon_cross_mark.png", 24, 24},
            {"icon_check_mark.png", 24, 24}, {"icon_loading_windmill.png", 40, 40}, {"icon_vip_0.png", 40, 20}};
        fixtures().sheet("res/ui/friends.plist", art, engine::Size(512, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/friends.plist");
        ui_test::loadWindowConf(fixtures());
        writeTables(kCooldown);
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, protocol));
        MsgError::clearRecords();
        ClewFont::getInstance()->reset();
    }
    void TearDown() override {
        if (_content != nullptr) _content->release();
        _content = nullptr;
        leaveForEmptyScene();
        closeAllWindows();
        LoadTouchDevour::destroyInstance();
        if (protocol != nullptr) protocol->release();
        ClewFont::getInstance()->reset();
        MsgError::clearRecords();
        IslandRequestsTest::TearDown();
    }

    /** The catalogue with that gift cool-down, and a fresh account with every function open. */
    void writeTables(int cooldown) {
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN":)" + std::to_string(cooldown) + R"(,
            "GLOBAL_GIFT_CHICKEN_REWARDS":"[\"1004,5\"]","GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":3,
            "GLOBAL_USER_CHALLENGE_CHICKEN_NUMBER":3,"GLOBAL_PUBLIC_FRIENDS_UID":777}})");
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7001,"unkey":"FUNCTION_VISIT_TOWN","show":1,"target":"TXT_VISIT_LOCKED"},
                {"gfid":7004,"unkey":"FUNCTION_ADD_FRIENDS","show":1,"target":"TXT_ADD_LOCKED"},
                {"gfid":7005,"unkey":"FUNCTION_SEND_CHICKEN_ALL","show":1,"target":"TXT_ALL_LOCKED"},
                {"gfid":7006,"unkey":"FUNCTION_GUESTBOOK","show":1,"target":"TXT_BOOK_LOCKED"})");
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->setNewuser(200, false, false);
        myAccount->setHasRecFriend(true);
        for (const char* key : {"FUNCTION_VISIT_TOWN", "FUNCTION_ADD_FRIENDS", "FUNCTION_SEND_CHICKEN_ALL", "FUNCTION_GUESTBOOK"}) {
            myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key)->setState(0);
        }
        engine::test::drainMainThreadQueue();
    }

    static int now() { return TimeManager::getInstance()->getCurrentTime(); }
    static FriendManager& manager() { return *myAccount->getPFriendManager(); }
    static ZQFriend* make(const Who& w) {
        auto* f = new ZQFriend();
        f->setFuid(w.fuid);
        f->setUserexp(w.exp);
        f->setNewflag(w.newflag);
        f->setUsername(w.name);
        f->setChickentime(now() - w.chickentime);
        f->setCreattime(now() - 60);
        return f;
    }
    static void befriend(const std::vector<Who>& list) {
        for (const Who& w : list) manager().addFriendForFriend(make(w));
    }
    static void applications(const std::vector<Who>& list) {
        for (const Who& w : list) manager().addFriendApplyForFriend(make(w));
    }
    static void setFunction(const std::string& key, int state, int show, int isNew) {
        ui_test::setFunction(key, state, show, isNew);
    }

    /** Takes the player's unlock record of a function away. */
    static void dropFunction(int gfid) {
        GameFunctionManager* functions = myAccount->getPGameFunctionManager();
        std::vector<ZQUserGameFunction*> kept;
        for (ZQUserGameFunction* f : functions->getUserGameFunctionVector()) {
            if (f->getGfid() != gfid) kept.push_back(f);
        }
        functions->setUserGameFunctionVector(kept);
    }

    /** The tab on a fresh content node in the running scene. */
    SnsFriendUI* openTab() {
        if (_content == nullptr) {
            _content = engine::Node::create();
            _content->retain();
            _content->setContentSize(engine::Size(924, 600));
            // Above any window a test opens, so taps reach the tab.
            engine::Director::getInstance()->getRunningScene()->addChild(_content, 5000);
        }
        SnsFriendUI* tab = SnsFriendUI::createFriendUI(_content, 0);
        EXPECT_NE(tab, nullptr);
        if (tab != nullptr) _content->addChild(tab);
        return tab;
    }
    void closeTab(SnsFriendUI* tab) {
        tab->removeFromParent();
        frames().step();
    }
    /** Requests of this id are answered with the reply id's body after the leading word. */
    void answer(uint32_t request, uint32_t reply, const std::vector<uint8_t>& body) {
        server.on(request, [this, reply, body](const engine::test::Frame&, FakeServer::Conn& conn) {
            server.reply(conn, reply, body);
        });
    }
    /** Requests of this id are read and never answered. */
    void silence(uint32_t request) {
        server.on(request, [](const engine::test::Frame&, FakeServer::Conn&) {});
    }
    /** The gift count comes as asked, `count` gifts waiting. */
    void giftCount(int count) {
        answer(SnsFriendUI::kGiftCountRequest, SnsFriendUI::kGiftCountReply, engine::test::BodyWriter().i32(count).take());
    }
    std::vector<std::vector<uint8_t>> sent(int id) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : server.received(id)) out.push_back(m.body);
        return out;
    }
    /**
     * Waits until the server has read every request queued so far: a marker request goes last
     * and the connection keeps the order.
     */
    void flush() {
        static constexpr int kMarker = 327999;
        const std::size_t seen = server.received(kMarker).size();
        connection->sendMessageNow(new CMessage(kMarker), true);
        EXPECT_TRUE(until([&] { return server.received(kMarker).size() > seen; }));
    }
    static FriendCell* friendRow(SnsFriendUI* tab, ssize_t i) { return dynamic_cast<FriendCell*>(tab->rowAt(i)); }
    static AddFriendCell* applicationRow(SnsFriendUI* tab, ssize_t i) { return dynamic_cast<AddFriendCell*>(tab->rowAt(i)); }
    static std::string labelText(const engine::Node* node) {
        auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string();
    }
    static std::string toast() { return ui_test::lastToastText(); }
    static engine::Color3B toastColour() {
        const auto& shown = ClewFont::getInstance()->getShownNotices();
        if (shown.empty()) return engine::Color3B::BLACK;
        const engine::Node* text = shown.back()->getChildByName(ClewFont::kTextName);
        return text != nullptr ? text->getColor() : engine::Color3B::BLACK;
    }
    static bool overlayShown() { return LoadTouchDevour::getInstace()->getOverlay() != nullptr; }

    FakeServer server{Kind::Game};
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* protocol = nullptr;
    engine::test::Touches touches;

private:
    engine::Node* _content = nullptr;
};

}  // namespace friends_test
