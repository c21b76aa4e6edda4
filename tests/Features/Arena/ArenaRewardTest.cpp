// Ranking rewards tests: the reward tables, the period texts, the rows, and the window's requests, lists, failure text, taking a reward and closing against the fake game server.
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/RewardCell.h"
#include "Features/Arena/RewardData.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/ModelTestEnv.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/ConnectionFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ResAction.h"
#include "UI/WindowManager.h"
#include "engine/base/Clock.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "platform/FakeJavaSide.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/ScopedTimeZone.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

#include "user_function.pb.h"
#include "user_guild.pb.h"

namespace arena_test {
namespace {

using engine::Color3B;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using model_test::Note;

// The player's id, which is the first word of every request body the tests compare.
constexpr int kUid = 555;
// Green marks the chosen period button and blue the one not chosen.
const Color3B kGreen(126, 210, 34);
const Color3B kBlue(90, 170, 197);
// Used for a rank beyond the reward table and for the failure text; a rank within reach has
// kRankBlue.
const Color3B kRed(173, 51, 51);
const Color3B kRankBlue(61, 146, 173);
// The row's background while its rank is within the reward table; kGreyBg takes its place beyond
// it.
const Color3B kOpenBg(249, 230, 194);
const Color3B kGreyBg(183, 184, 174);

/** The reward tables every test starts from: three tiers for each ranking. */
constexpr const char* kTables =
    R"("GLOBAL_RANKING_ARENA_DAY_REWARDS":"[\"1,1001,100\",\"10,1001,50\",\"50,1002,2000\"]",)"
    R"("GLOBAL_RANKING_HELPER_DAY_REWARDS":"[\"1,1001,100\",\"10,1001,50\",\"50,1002,2000\"]",)"
    R"("GLOBAL_RANKING_HELPER_WEEK_REWARDS":"[\"5,1002,900\"]",)"
    R"("GLOBAL_RANKING_KINGDOMS_HELPER_REWARDS":"[\"1,1001,100\",\"10,1001,50\",\"50,1002,2000\"]",)"
    R"("GLOBAL_RANKING_KINGDOMS_HELPER_REWARDS_LIMIT":20)";
/** Helper lists long enough for every test but the one about the caps. */
constexpr const char* kSaveTimes = R"(,"GLOBAL_RANKING_HELPER_DAY_SAVE_TIME":7,"GLOBAL_RANKING_HELPER_WEEK_SAVE_TIME":30)";

// One place in a ranking list, shared by the three body builders. Each writes only the fields its
// message has, so a value set for the wrong kind is silently left out.
struct Row {
    std::string time;
    int rank = 0;     // rsort
    int receive = 0;
    int value = 0;    // rvalue
    // Only kingdomBody writes this; it is the rank a kingdom list goes by, in place of rsort.
    int usersort = 0;
};

// An arena reply is a single block with the encoded message; value and usersort are not sent.
std::vector<uint8_t> arenaBody(const std::vector<Row>& rows) {
    GUILD::mArenaRankingRewards m;
    for (const Row& r : rows) {
        auto* row = m.add_rewardslist();
        row->set_timestr(r.time);
        row->set_rsort(r.rank);
        row->set_receive(r.receive);
    }
    return BodyWriter().block(MessageCodec::encode(m)).take();
}
// A helper reply starts with the period, 0 for daily and 1 for weekly, before the block. The other
// two kinds have no such word.
std::vector<uint8_t> helperBody(int period, const std::vector<Row>& rows) {
    FUNCTION::mHelperRankingRewards m;
    for (const Row& r : rows) {
        auto* row = m.add_rewardslist();
        row->set_timestr(r.time);
        row->set_rsort(r.rank);
        row->set_rvalue(r.value);
        row->set_receive(r.receive);
    }
    return BodyWriter().u32(static_cast<uint32_t>(period)).block(MessageCodec::encode(m)).take();
}
// Writes both ranks, so a test can give them different values and see which one the window uses.
std::vector<uint8_t> kingdomBody(const std::vector<Row>& rows) {
    GUILD::mGuildHelperRanking m;
    for (const Row& r : rows) {
        auto* row = m.add_rewardslist();
        row->set_timestr(r.time);
        row->set_rsort(r.rank);
        row->set_rvalue(r.value);
        row->set_usersort(r.usersort);
        row->set_receive(r.receive);
    }
    return BodyWriter().block(MessageCodec::encode(m)).take();
}
// A body made of plain 32-bit words, such as the helper request {uid, period}.
std::vector<uint8_t> words(const std::vector<uint32_t>& values) {
    BodyWriter w;
    for (uint32_t v : values) w.u32(v);
    return w.take();
}

// Gives {rank threshold, type, amount}, for example {10, 1001, 50}, or an empty vector for a place
// without a reward. With several resources the last one wins.
std::vector<int> tierOf(const RewardData* place) {
    std::vector<int> out;
    for (const ResourceData* r : place->getResourceVector()) out = {r->getRunking(), r->gettype(), r->getNumber()};
    return out;
}

// Joins the connection kit with the tables, sprites and account the reward window needs. The fake
// server starts on first use, so the tests of tables, texts and rows open no connection.
class ArenaRewardTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        globals = steadyNetworkGlobals();
        // At scale 1 the positions expected in the window tests are the plain layout numbers.
        useScale(1.f);
        fixtures().sheet("res/ui/arena.plist",
                         {{"panel.png", 30, 30}, {"title_bg.png", 30, 30}, {"title_shadow.png", 31, 30},
                          {"button_base_cancel.png", 30, 27}, {"button_tips.png", 13, 13},
                          {"button_style_paralle_left.png", 20, 64}, {"button_style_paralle_center.png", 20, 64},
                          {"button_style_paralle_right.png", 20, 64}, {"button_style_revtrape_left.png", 20, 64},
                          {"button_style_revtrape_center.png", 20, 64}, {"button_style_revtrape_right.png", 20, 64},
                          {"button_style_revtrape_small.png", 44, 40}, {"icon_info.png", 16, 16},
                          {"icon_gems.png", 64, 64}, {"icon_gcoin.png", 64, 64}, {"icon_loading_windmill.png", 40, 40}},
                         engine::Size(1024, 128));
        // The file written above is not enough: rows and windows take their frames from the cache
        // by name.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/arena.plist");
        load(std::string(kTables) + kSaveTimes);
        // A fresh account for each test, created after the tables are loaded, so badges and
        // resources of an earlier test are gone.
        AccountManager::clearAccountManager();
        AccountManager::getInstance();
        myAccount->setUid(kUid);
        // Starts from an empty badge record; setBadge() then adds the single counts a test needs.
        myAccount->getUserCount()->setNewBubbleData("{}");
    }
    // Windows go first, with one frame to finish closing, while the account and connection they
    // use still exist. The server is freed last, after the base class has ended the connection.
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        ConnectionTest::TearDown();
        _server.reset();
    }

    static void useScale(float scale) {
        // Both values have to change together, because layout code may read either one.
        ScaleFactor::getInstance()->scale = scale;
        ScaleFactor::getInstance()->halfScale = scale / 2;
    }
    /** The globals (members of "s_globals") and texts (members of "s_text") the keeper serves. */
    void load(const std::string& globalMembers, const std::string& textMembers = "") {
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/sc/globals.sc", "{\"s_globals\":{" + globalMembers + "}}");
        // Both tables are replaced as a whole. Without textMembers no text is defined and the
        // keeper gives the key back, which is why most tests expect keys such as
        // TXT_GET_DATA_FAILED.
        fixtures().json("res/language/en.lproj/text.sc", "{\"s_text\":{" + textMembers + "}}");
        // The old keeper is destroyed so that nothing from the tables read before survives into
        // the new ones.
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
    }

    // Creates the server and connects to it on the first call, and waits until the connection
    // stands; later calls give the same one. A request sent before the first call would have no
    // server to reach.
    FakeServer& server() {
        if (!_server) {
            _server = std::make_unique<FakeServer>(engine::test::Kind::Game);
            DispatchMessageManager* c = DispatchMessageManager::getInstance();
            c->startConnect("127.0.0.1", _server->port());
            EXPECT_TRUE(until([&] { return c->isConnect(); }));
        }
        return *_server;
    }
    /** Requests of this id are answered with `body` after the server's leading word. */
    void answer(uint32_t request, std::vector<uint8_t> body) {
        FakeServer& s = server();
        // The handler keeps its own copy of the body, so it can answer any number of requests
        // after this function returns. The server is held by reference, as it owns the handler.
        s.on(request, [&s, request, body](const engine::test::Frame&, FakeServer::Conn& conn) {
            s.reply(conn, FakeServer::replyIdFor(request), body);
        });
    }
    /** Requests of this id are answered by the body `make` gives for the request's body. */
    void answerBy(uint32_t request, std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> make) {
        FakeServer& s = server();
        // The body is built anew for each request, which lets one handler answer the daily and the
        // weekly question differently.
        s.on(request, [&s, request, make](const engine::test::Frame& f, FakeServer::Conn& conn) {
            s.reply(conn, FakeServer::replyIdFor(request), make(f.body));
        });
    }
    /** Helper lists as asked: the daily one holds rank 1, the weekly one ranks 2 and 3. */
    void answerHelperByPeriod() {
        answerBy(327440, [](const std::vector<uint8_t>& body) {
            // The request is two 32-bit words, the player's id and the period, low byte first.
            // Byte 4 is therefore the period's low byte: 0 for daily and 1 for weekly. The size is
            // checked first so that a short body counts as daily instead of being read past its
            // end.
            const bool weekly = body.size() >= 8 && body[4] != 0;
            return weekly ? helperBody(1, {{"2024W9", 2}, {"2024W8", 3}}) : helperBody(0, {{"20240101", 1}});
        });
    }
    // Counts all requests of this id since the server started, so a second request is waited for
    // with count 2, not 1.
    bool received(uint32_t id, size_t count) {
        return until([&] { return server().received(id).size() >= count; });
    }
    // An index beyond the list gives an empty body, so the comparison in the test fails instead of
    // reading out of range.
    std::vector<uint8_t> bodyOf(uint32_t id, size_t index) {
        const auto all = server().received(id);
        return index < all.size() ? all[index].body : std::vector<uint8_t>{};
    }

    /** A window of that type, slid in (its first request sent). */
    ArenaRewardLayer* open(int type) {
        // The connection has to stand before the window slides in, because the window sends its
        // first request at that point.
        server();
        ArenaRewardLayer* w = ArenaRewardLayer::createArenaRewardLayer(type);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        // Waits for the slide-in only, not for the answer; tests call replied() when they need the
        // list.
        EXPECT_TRUE(until([&] { return w->getIsMoveOver(); }));
        return w;
    }
    bool replied(ArenaRewardLayer* w) {
        // The window clears its request once the answer is handled. The pointer is also null
        // before anything was asked, so this only means something after open() or a switch.
        return until([&] { return w->getRequest() == nullptr; });
    }
    // Null when there is no table, no cell at the index or no reward row in the cell, so callers
    // assert before they use it.
    static RewardCell* row(ArenaRewardLayer* w, ssize_t index) {
        engine::TableViewCell* cell = w->getTable() != nullptr ? w->getTable()->cellAtIndex(index) : nullptr;
        return cell != nullptr ? dynamic_cast<RewardCell*>(cell->getChildByTag(ArenaRewardLayer::kRowTag)) : nullptr;
    }
    // The places in list order, by rank. The table may show fewer rows than this list has.
    static std::vector<int> ranksShown(ArenaRewardLayer* w) {
        std::vector<int> out;
        for (const RewardData* p : w->getShownPlaces()) out.push_back(p->getRanking());
        return out;
    }
    // The count kept under a key such as "ranka", which taking a reward lowers.
    static int badge(const char* key) { return myAccount->getUserCount()->getNewBubbleData(key); }
    static void setBadge(const char* key, int n) { myAccount->getUserCount()->setNewBubbleData(key, n); }

    engine::test::Touches touches;

private:
    // Kept in the fixture because the handlers refer to it for as long as it can receive requests.
    std::unique_ptr<FakeServer> _server;
};

// --- reward tables -------------------------------------------------------------------------

TEST_F(ArenaRewardTest, RewardTablesGiveTiersSortedByRank) {
    // Thresholds 1, 10 and 50, each with a type and an amount. Several differently written tables
    // below must all give exactly this.
    const std::vector<RewardTier> three = {{1, 1001, 100}, {10, 1001, 50}, {50, 1002, 2000}};
    struct Case {
        const char* what;
        std::string table;
        std::vector<RewardTier> tiers;
        // True when the text is no readable JSON and one error line is expected. A JSON value that
        // is merely not an array gives no tiers and no line.
        bool logged;
    };
    // The numbers of all strings form one run that is cut in threes: "1,1001", "100,10,1001,50,50"
    // and "1002,2000" still give three tiers, and a rest such as "70,1001" is dropped. A piece
    // that is no number counts as 0, so "x,1001,5" gives {0, 1001, 5}, and 99999999999 is held at
    // 2147483647. The 100000 open brackets must end in an error line, not in an exhausted stack.
    const Case cases[] = {
        {"one triple per string", R"(["1,1001,100","10,1001,50","50,1002,2000"])", three, false},
        {"two strings, thresholds descending", R"(["50,1002,2000,10,1001,50","1,1001,100"])", three, false},
        {"a triple split across strings", R"(["1,1001","100,10,1001,50,50","1002,2000"])", three, false},
        {"a last incomplete triple", R"(["1,1001,100","10,1001,50","50,1002,2000","70,1001"])", three, false},
        {"elements of other kinds", R"([7,"1,1001,100",null,{"a":1},["x"],"10,1001,50",true,"50,1002,2000"])", three,
         false},
        {"pieces that are no number", R"(["x,1001,5"," 3 ,abc,-2"])", {{0, 1001, 5}, {3, 0, -2}}, false},
        {"a number beyond int", R"(["99999999999,1001,1"])", {{2147483647, 1001, 1}}, false},
        {"no array", R"({"a":"1,1001,100"})", {}, false},
        {"an empty text", "", {}, true},
        {"a missing key as the keeper gives it", "GLOBAL_RANKING_ARENA_DAY_REWARDS", {}, true},
        {"a text that stops", R"(["1,1001,100")", {}, true},
        {"deep nesting", std::string(100000, '['), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the count below is this table's own.
        logs().clear();
        EXPECT_EQ(ArenaRewardLayer::readRewardTiers(c.table), c.tiers);
        EXPECT_EQ(logs().count("json 出错"), c.logged ? 1 : 0);
    }
}

// --- period texts --------------------------------------------------------------------------

int localTime(int year, int month, int day, int hour) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // A negative value lets mktime find out whether daylight saving time applies on that date.
    t.tm_isdst = -1;
    // The result depends on the zone in force, so callers pin the zone before they call this.
    return static_cast<int>(std::mktime(&t));
}

TEST_F(ArenaRewardTest, PeriodTextsCountLocalDaysAndWeeksEastAndWestOfUtc) {
    // Days are counted on the calendar: from 31 December 2023 to 6 March 2024 it is 31 + 29 + 6 =
    // 66. Weeks are counted by number, 10 - 7 = 3, and a week of another year gives the last-week
    // text whatever its number. A weekly time without a W gives no text, and percent signs in a
    // time are ordinary characters.
    struct Case {
        int period;
        const char* time;
        const char* text;
    };
    // Wednesday 6 March 2024, in week 10 (weeks starting on Monday).
    const Case cases[] = {
        {0, "20240305", "TXT_BASE_YESTERDAY"},    {0, "20240304", "2TXT_BASE_DAYS_AGO"},
        {0, "20240306", "0TXT_BASE_DAYS_AGO"},    {0, "20231231", "66TXT_BASE_DAYS_AGO"},
        {1, "2024W9", "TXT_BASE_LAST_WEEK"},      {1, "2024W09", "TXT_BASE_LAST_WEEK"},
        {1, "2024W7", "3TXT_BASE_WEEK_AGO"},      {1, "2024W10", "0TXT_BASE_WEEK_AGO"},
        {1, "2023W52", "TXT_BASE_LAST_WEEK"},     {1, "2023W9", "TXT_BASE_LAST_WEEK"},
        {1, "202409", ""},                        {1, "", ""},
        {1, "%s%n%W", "TXT_BASE_LAST_WEEK"},
    };
    // In this notation the sign is reversed: "JST-9" lies nine hours east of UTC and "EST5EDT"
    // five hours west.
    for (const char* zone : {"JST-9", "EST5EDT,M3.2.0,M11.1.0", "UTC0"}) {
        engine::test::ScopedTimeZone pinned(zone);
        // Half a minute past local midnight, where counting in UTC would go wrong: in the eastern
        // zone it is still 5 March in UTC, and "20240305" would come out as today instead of
        // yesterday.
        const int now = localTime(2024, 3, 6, 0) + 30;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.period) + " " + c.time);
            EXPECT_EQ(RewardCell::periodText(c.period, c.time, now), c.text);
        }
        // The last minute of the day is still the same day.
        EXPECT_EQ(RewardCell::periodText(0, "20240305", localTime(2024, 3, 6, 23) + 3599), "TXT_BASE_YESTERDAY");
    }
}

TEST_F(ArenaRewardTest, ADailyTimeThatIsNoDateGivesNoPeriodTextAndAnErrorLine) {
    engine::test::ScopedTimeZone pinned("UTC0");
    // "2024W9" is a good weekly time but no daily one, and "%d%m%Y" looks like a format yet must
    // be treated as plain text.
    for (const char* time : {"yesterday", "", "2024W9", "%d%m%Y"}) {
        SCOPED_TRACE(time);
        testing::internal::CaptureStderr();
        const std::string text = RewardCell::periodText(0, time, localTime(2024, 3, 6, 12));
        // The capture is ended inside the loop, since only one can be active when the next turn
        // starts its own.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text, "");
        // The exact match also rules out a second line.
        EXPECT_EQ(err, "error\n");
    }
}

// --- rows ----------------------------------------------------------------------------------

RewardData* place(const std::string& time, int rank, int receive, std::vector<int> tier = {}) {
    auto* p = new RewardData();
    // The caller does not own the result. What needs it after the current frame has to retain it,
    // as a row does with its place.
    p->autorelease();
    p->setTime(time);
    p->setRanking(rank);
    p->setReceive(receive);
    // Without a full triple the place has no reward, as for a rank beyond the table.
    if (tier.size() == 3) {
        // The tier is written as {threshold, type, amount}, while the constructor takes type,
        // amount and then threshold.
        auto* r = new ResourceData(tier[1], tier[2], tier[0]);
        p->setResourceVector({r});
        // Gives up the reference from `new`; the place's list holds its own.
        r->release();
    }
    return p;
}

Color3B backgroundOf(RewardCell* cell) {
    engine::Node* body = cell->getBackground()->getChildByTag(RewardCell::kBackgroundBodyTag);
    // A row without the tagged body gives a default colour, so a missing part shows as a failed
    // comparison and not as a crash.
    return body != nullptr ? body->getColor() : Color3B();
}

TEST_F(ArenaRewardTest, RowsShowThePlaceTheRewardAndTheButtonOrAStatus) {
    // At scale 2 the expected offsets are doubled, which would show a length that was left
    // unscaled.
    useScale(2.f);
    // Only this text is defined, because it has a number to be put in; the others come back as
    // their keys.
    load(std::string(kTables) + kSaveTimes, R"("TXT_KINGDOMS_HELP_RANKING_RECEIVE_LIMIT":"Only the first <$1>")");
    engine::test::ScopedTimeZone pinned("UTC0");
    // Fixed at noon on 6 March 2024, so that "20240305" reads as yesterday whenever the test runs.
    engine::clock::set(localTime(2024, 3, 6, 12));
    struct Case {
        const char* what;
        // The last value is the highest rank with a reward. For kingdoms there is a limit of 20
        // besides, set in kTables: rank 30 with a last rank of 50 is past the limit only and keeps
        // its number, while rank 15 with a last rank of 10 is past the table only and shows ">10".
        int type, rank, receive, last;
        const char* rankText;
        Color3B rankColour;
        const char* status;  // shown instead of the button; null: the button shows
        Color3B background;
        bool tier;  // the place has a reward (a window gives none beyond its table)
        bool icons;
    };
    const Case cases[] = {
        {"arena beyond the table", 0, 60, 0, 50, ">50", kRed, "TXT_RANKING_REWARDS_REQUIREMENTS_TIPS", kGreyBg, false, false},
        {"helper beyond the table", 1, 60, 0, 50, ">50", kRed, "TXT_RANKING_REWARDS_REQUIREMENTS_TIPS", kGreyBg, false, false},
        {"kingdom beyond the limit", 2, 30, 0, 50, "30", kRankBlue, "Only the first 20", kOpenBg, true, true},
        {"kingdom beyond the table only", 2, 15, 0, 10, ">10", kRed, nullptr, kGreyBg, false, false},
        {"open", 0, 7, 0, 50, "7", kRankBlue, nullptr, kOpenBg, true, true},
        {"taken", 1, 7, 1, 50, "7", kRankBlue, "TXT_YOU_HAVE_RECEIVED_REWARDS", kOpenBg, true, false},
    };
    const engine::Size size(976, 182);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A place beyond the table gets no tier, as the window itself would leave it.
        RewardData* shown = place("20240305", c.rank, c.receive, c.tier ? std::vector<int>{10, 1001, 50} : std::vector<int>{});
        RewardCell* cell = RewardCell::createRewardCell(shown, size, 0, c.last, c.type);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTimeLabel()->getString(), "TXT_BASE_YESTERDAY, TXT_BASE_RANKING");
        EXPECT_EQ(cell->getTimeLabel()->getPosition(), engine::Vec2(40, 182 - 58));
        EXPECT_EQ(cell->getRankLabel()->getString(), c.rankText);
        EXPECT_EQ(cell->getRankLabel()->getColor(), c.rankColour);
        const engine::Label* time = cell->getTimeLabel();
        // The rank follows the time text, whose width depends on the string and on the label's own
        // scale: left edge 40, the scaled width, then a gap of 8.
        EXPECT_FLOAT_EQ(cell->getRankLabel()->getPositionX(),
                        40 + time->getContentSize().width * time->getScaleX() + 8);
        EXPECT_EQ(cell->getReceiveButton()->isVisible(), c.status == nullptr);
        EXPECT_EQ(cell->getStatusLabel()->isVisible(), c.status != nullptr);
        if (c.status != nullptr) {
            EXPECT_EQ(cell->getStatusLabel()->getString(), c.status);
        }
        EXPECT_EQ(cell->getStatusLabel()->getPosition(), engine::Vec2(976 - 48, 52));
        // 976 - 48 - 138 = 790 across, and 91 is half of the row's height of 182.
        EXPECT_EQ(cell->getReceiveButton()->getPosition(), engine::Vec2(976 - 48 - 138, 91));
        EXPECT_EQ(backgroundOf(cell), c.background);
        engine::Node* icons = cell->getResourceNode();
        // Either no icon node or an empty one counts as showing no reward.
        ASSERT_EQ(icons != nullptr && !icons->getChildren().empty(), c.icons);
        if (c.icons) {
            ASSERT_EQ(icons->getChildren().size(), 1u);
            engine::Node* amount = icons->getChildren().at(0);
            EXPECT_EQ(amount->getPosition(), engine::Vec2(40, 64));
            // Tag 10 is the number label inside an amount.
            auto* number = dynamic_cast<engine::Label*>(amount->getChildByTag(10));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getString(), "50");
        }
    }
}

TEST_F(ArenaRewardTest, ARecycledRowShowsTheNewPlaceAndNothingOfTheOld) {
    engine::test::ScopedTimeZone pinned("UTC0");
    engine::clock::set(localTime(2024, 3, 6, 12));
    // Rank 7 within a last rank of 50, with a reward and not taken, so the row starts with button,
    // icon and open background, all of which the next place has to undo.
    RewardCell* cell = RewardCell::createRewardCell(place("20240305", 7, 0, {10, 1001, 50}), engine::Size(488, 91), 0, 50, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->getResourceNode()->getChildren().size(), 1u);
    // Remembered to show that an update changes the existing parts and does not stack new ones on
    // them.
    const size_t children = cell->getChildren().size();

    // The opposite of the first place in each respect: rank 60 is beyond 50, and there is no
    // reward.
    RewardData* next = place("20240304", 60, 0);
    cell->updataRewardCell(next, 0, 50);
    EXPECT_EQ(cell->getPlace(), next);
    EXPECT_EQ(cell->getTimeLabel()->getString(), "2TXT_BASE_DAYS_AGO, TXT_BASE_RANKING");
    EXPECT_EQ(cell->getRankLabel()->getString(), ">50");
    EXPECT_FALSE(cell->getReceiveButton()->isVisible());
    EXPECT_EQ(cell->getStatusLabel()->getString(), "TXT_RANKING_REWARDS_REQUIREMENTS_TIPS");
    EXPECT_EQ(backgroundOf(cell), kGreyBg);
    EXPECT_TRUE(cell->getResourceNode()->getChildren().empty());
    EXPECT_EQ(cell->getChildren().size(), children) << "parts are reused, not added again";

    // Back to an open place, so that the grey background, the status text and the hidden button of
    // the update before are shown to be undone as well.
    cell->updataRewardCell(place("20240306", 3, 0, {5, 1002, 9}), 0, 50);
    EXPECT_EQ(cell->getRankLabel()->getString(), "3");
    EXPECT_EQ(cell->getRankLabel()->getColor(), kRankBlue);
    EXPECT_TRUE(cell->getReceiveButton()->isVisible());
    EXPECT_FALSE(cell->getStatusLabel()->isVisible());
    EXPECT_EQ(backgroundOf(cell), kOpenBg);
    ASSERT_EQ(cell->getResourceNode()->getChildren().size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(cell->getResourceNode()->getChildren().at(0)->getChildByTag(10))->getString(), "9");
}

// --- the window against the server ---------------------------------------------------------

TEST_F(ArenaRewardTest, EachKindAsksForItsListOnceSlidInWithItsButtonsHeadingAndHelpPage) {
    // The helper request carries a second word for the period, the others only the player's id.
    // Arena lists are daily and kingdom lists weekly, so just the helper window shows both
    // buttons.
    struct Case {
        int type;
        uint32_t request;
        std::vector<uint8_t> body;
        std::vector<uint8_t> emptyReply;
        const char* heading;
        const char* faq;
        bool daily, week;
        Color3B weekColour;
    };
    const Case cases[] = {
        {0, 327685, words({kUid}), arenaBody({}), "TXT_ARENA_RANKING_REWARDS", "38", true, false, kBlue},
        {1, 327440, words({kUid, 0}), helperBody(0, {}), "TXT_GOOD_HELP_RANKING_REWARDS", "35", true, true, kBlue},
        {2, 327689, words({kUid}), kingdomBody({}), "TXT_KINGDOMS_HELPER_RANKING_REWARDS", "39", false, true, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        answer(c.request, c.emptyReply);
        // The answer is kept back so that the waiting state, spinner and text, can be looked at
        // before the list arrives.
        server().holdReplies(true);
        ArenaRewardLayer* w = ArenaRewardLayer::createArenaRewardLayer(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getRequest(), nullptr) << "nothing is asked before the slide-in";
        w->addAtSceneCenter(true, true);
        ASSERT_TRUE(until([&] { return w->getIsMoveOver(); }));
        ASSERT_TRUE(received(c.request, 1));
        EXPECT_EQ(bodyOf(c.request, 0), c.body);
        ASSERT_NE(w->getSpinner(), nullptr);
        ASSERT_NE(w->getWaitText(), nullptr);
        EXPECT_EQ(w->getWaitText()->getString(), "TXT_GET_DATA_WAIT_TIPS");
        server().releaseReplies();
        ASSERT_TRUE(replied(w));
        // Both parts are removed on an answer, while a failure only hides them.
        EXPECT_EQ(w->getSpinner(), nullptr);
        EXPECT_EQ(w->getWaitText(), nullptr);
        ASSERT_NE(w->getRequirements(), nullptr);
        EXPECT_TRUE(w->getRequirements()->isVisible()) << "an empty list";
        EXPECT_EQ(w->getRequirements()->getString(), "TXT_RANKING_REWARDS_REQUIREMENTS_TIPS");
        // The kingdom window has only the weekly period and starts on it; the other two start on
        // the daily one.
        EXPECT_EQ(w->getPeriod(), c.type == 2 ? 1 : 0);

        const engine::Size content = w->getWindowContentSize();
        // The button's centre: 8 from the left plus 69, half of its width of 138.
        const engine::Vec2 first(8 + 69, content.height - 54 - 23.5f);
        EXPECT_EQ(w->getHeading()->getString(), c.heading);
        EXPECT_EQ(w->getHeading()->getPosition(), engine::Vec2(8, content.height - 26));
        EXPECT_EQ(w->getDailyButton()->isVisible(), c.daily);
        EXPECT_EQ(w->getWeekButton()->isVisible(), c.week);
        EXPECT_EQ(w->getWeekButton()->getColor(), c.weekColour);
        EXPECT_EQ(w->getDailyButton()->getPosition(), first);
        // The week button stands 144 to the right of the daily one, or in its place when that one
        // is hidden.
        EXPECT_EQ(w->getWeekButton()->getPosition(), c.daily ? first + engine::Vec2(144, 0) : first);
        // 54 right of where the week button would stand beside the daily one, less its width when one is hidden.
        const float infoX = first.x + 144 + 69 + 54 - (c.type == 1 ? 0 : 138);
        // For the helper window 77 + 144 + 69 + 54 = 344. With one button hidden its width of 138
        // goes, which leaves 206.
        EXPECT_EQ(w->getInfoButton()->getPosition(), engine::Vec2(infoX, first.y));

        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        w->infoTouch();
        const auto sent = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].params, std::string(R"({"showSingleFAQ":")") + c.faq + R"("})");
        w->removeWindowFromParent();
        // One frame to finish the removal before the next kind opens its window.
        frames().step();
    }
}

TEST_F(ArenaRewardTest, HelperButtonsAskAgainOnEverySwitchAndShowThatPeriodsPlaces) {
    engine::test::ScopedTimeZone pinned("UTC0");
    engine::clock::set(localTime(2024, 3, 6, 12));
    answerHelperByPeriod();
    ArenaRewardLayer* w = open(ArenaRewardLayer::kHelper);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(replied(w));
    EXPECT_EQ(ranksShown(w), std::vector<int>{1});

    // Held back from here, so the checks after the tap see the window while it waits.
    server().holdReplies(true);
    touches.tap(engine::test::Touches::centreOf(w->getWeekButton()));
    ASSERT_TRUE(received(327440, 2));
    // Index 1 is the second request, after the one the window sent when it slid in; its period
    // word is now 1.
    EXPECT_EQ(bodyOf(327440, 1), words({kUid, 1}));
    EXPECT_EQ(w->getWeekButton()->getColor(), kGreen);
    EXPECT_EQ(w->getDailyButton()->getColor(), kBlue);
    EXPECT_FALSE(w->getTable()->isVisible()) << "hidden while it waits";
    EXPECT_FALSE(w->getRequirements()->isVisible());
    server().releaseReplies();
    ASSERT_TRUE(replied(w));
    EXPECT_EQ(w->getPeriod(), 1);
    EXPECT_EQ(ranksShown(w), (std::vector<int>{2, 3}));
    EXPECT_TRUE(w->getTable()->isVisible());
    ASSERT_NE(row(w, 0), nullptr);
    // The clock stands in week 10, so "2024W9" is the week before.
    EXPECT_EQ(row(w, 0)->getTimeLabel()->getString(), "TXT_BASE_LAST_WEEK, TXT_BASE_RANKING");

    touches.tap(engine::test::Touches::centreOf(w->getWeekButton()));
    EXPECT_EQ(w->getRequest(), nullptr) << "a press on the chosen button asks nothing";

    touches.tap(engine::test::Touches::centreOf(w->getDailyButton()));
    ASSERT_TRUE(received(327440, 3));
    // The daily list is asked for again although it was shown before: a switch does not bring back
    // the old list.
    EXPECT_EQ(bodyOf(327440, 2), words({kUid, 0}));
    ASSERT_TRUE(replied(w));
    EXPECT_EQ(ranksShown(w), std::vector<int>{1});
    // Three in all: the opening one, the switch to weekly and the switch back. The press on the
    // chosen button added none.
    EXPECT_EQ(server().received(327440).size(), 3u);
}

TEST_F(ArenaRewardTest, ASwitchBeforeTheFirstListCameShowsTheListOfThePeriodAskedForLast) {
    engine::test::ScopedTimeZone pinned("UTC0");
    engine::clock::set(localTime(2024, 3, 6, 12));
    answerHelperByPeriod();
    // Held before the window opens, so the first request is still unanswered when the second one
    // is sent.
    server().holdReplies(true);
    ArenaRewardLayer* w = open(ArenaRewardLayer::kHelper);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(received(327440, 1));
    touches.tap(engine::test::Touches::centreOf(w->getWeekButton()));
    ASSERT_TRUE(received(327440, 2));
    server().releaseReplies();  // the daily list first, then the weekly one
    // True only once the request sent last is answered. The answer to the first one must neither
    // clear it nor fill the list.
    ASSERT_TRUE(replied(w));
    EXPECT_EQ(w->getPeriod(), 1);
    EXPECT_EQ(ranksShown(w), (std::vector<int>{2, 3})) << "the weekly places, not the daily list that came first";
}

TEST_F(ArenaRewardTest, PlacesGetTheFirstTierNotBelowTheirRankAndKingdomsRankByUsersort) {
    // Around the thresholds 1, 10 and 50: rank 1 takes the first tier, 7 the tier up to 10, 50
    // still the last one, and 51 none.
    answer(327685, arenaBody({{"20240101", 1}, {"20240102", 7}, {"20240103", 50}, {"20240104", 51}}));
    ArenaRewardLayer* arena = open(ArenaRewardLayer::kArena);
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(replied(arena));
    ASSERT_EQ(arena->getShownPlaces().size(), 4u);
    EXPECT_EQ(tierOf(arena->getShownPlaces()[0]), (std::vector<int>{1, 1001, 100}));
    EXPECT_EQ(tierOf(arena->getShownPlaces()[1]), (std::vector<int>{10, 1001, 50}));
    EXPECT_EQ(tierOf(arena->getShownPlaces()[2]), (std::vector<int>{50, 1002, 2000}));
    EXPECT_TRUE(tierOf(arena->getShownPlaces()[3]).empty());
    EXPECT_EQ(arena->getLastRewardedRank(), 50);
    EXPECT_FALSE(arena->getRequirements()->isVisible());
    EXPECT_EQ(arena->numberOfCellsInTableView(arena->getTable()), 4);
    const engine::Size content = arena->getWindowContentSize();
    EXPECT_EQ(arena->getTable()->getPosition(), engine::Vec2(8, 0));
    // The table fills the width and leaves 112 at the top for the heading and the buttons.
    EXPECT_EQ(arena->getTable()->getViewSize(), engine::Size(content.width, content.height - 112));
    EXPECT_EQ(arena->getTable()->getVerticalFillOrder(), TableViewPet::kFillTopDown);
    ASSERT_NE(row(arena, 3), nullptr);
    // A rank beyond the table shows the last rewarded rank, not its own number 51.
    EXPECT_EQ(row(arena, 3)->getRankLabel()->getString(), ">50");
    arena->removeWindowFromParent();
    frames().step();

    // rsort is 99, beyond every tier, and usersort is 7. Only by usersort does the place get the
    // tier up to 10.
    answer(327689, kingdomBody({{"2024W9", 99, 0, 99, 7}}));
    ArenaRewardLayer* kingdom = open(ArenaRewardLayer::kKingdom);
    ASSERT_NE(kingdom, nullptr);
    ASSERT_TRUE(replied(kingdom));
    ASSERT_EQ(kingdom->getShownPlaces().size(), 1u);
    const RewardData* p = kingdom->getShownPlaces()[0];
    EXPECT_EQ(p->getRanking(), 7);
    EXPECT_EQ(p->getValue(), 99);
    EXPECT_EQ(tierOf(p), (std::vector<int>{10, 1001, 50}));
    ASSERT_NE(row(kingdom, 0), nullptr);
    EXPECT_TRUE(row(kingdom, 0)->getReceiveButton()->isVisible());
}

TEST_F(ArenaRewardTest, UnrankedPlacesTakeNoTierAndOfferNothingToTake) {
    struct Case {
        int type;
        uint32_t request;
        std::vector<uint8_t> reply;
        // The id of the message that claims a reward for this kind; none may arrive.
        uint32_t told;
    };
    const Case cases[] = {
        {ArenaRewardLayer::kArena, 327685, arenaBody({{"20240101", 0}, {"20240102", -3}}), 327683},
        {ArenaRewardLayer::kKingdom, 327689, kingdomBody({{"2024W9", 99, 0, 99, 0}, {"2024W8", 99, 0, 99, -1}}),
         327690},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Type 1001 is what the first tier would pay, so an unchanged amount shows that nothing
        // was given.
        const int gems = myAccount->getResourceValue(1001);
        answer(c.request, c.reply);
        ArenaRewardLayer* w = open(c.type);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(replied(w));
        ASSERT_EQ(w->getShownPlaces().size(), 2u);
        for (ssize_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            RewardCell* r = row(w, i);
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(tierOf(r->getPlace()).empty()) << "not the first tier";
            EXPECT_FALSE(r->getReceiveButton()->isVisible());
            EXPECT_TRUE(r->getStatusLabel()->isVisible());
            EXPECT_EQ(r->getStatusLabel()->getString(), "TXT_RANKING_REWARDS_REQUIREMENTS_TIPS");
            // Taps the place where the hidden button stands: being invisible must also mean not
            // answering touches.
            touches.tap(engine::test::Touches::centreOf(r->getReceiveButton()));
            frames().step();
        }
        // Leaves time for a wrongly sent claim to reach the server before the check that there is
        // none.
        frames().runFor(0.5);
        EXPECT_EQ(myAccount->getResourceValue(1001), gems);
        EXPECT_TRUE(server().received(c.told).empty()) << "nothing is claimed";
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(ArenaRewardTest, WithoutAnyTierNoRowOffersAReward) {
    // A readable but empty list, unlike a missing table, which would be an error.
    load(R"("GLOBAL_RANKING_ARENA_DAY_REWARDS":"[]")");
    answer(327685, arenaBody({{"20240101", 1}, {"20240102", 7}}));
    ArenaRewardLayer* w = open(ArenaRewardLayer::kArena);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(replied(w));
    // With no tier the last rewarded rank is 0, so rank 1 is already beyond it and shows ">0".
    EXPECT_EQ(w->getLastRewardedRank(), 0);
    for (ssize_t i = 0; i < 2; ++i) {
        RewardCell* r = row(w, i);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(tierOf(r->getPlace()).empty());
        EXPECT_FALSE(r->getReceiveButton()->isVisible());
        EXPECT_EQ(r->getRankLabel()->getString(), ">0");
    }
}

TEST_F(ArenaRewardTest, HelperRowsAreCappedByTheSmallerSaveTimeOnBothPeriods) {
    // The smaller of 7 and 4 counts for both periods, so the daily list too stops at 4 rows.
    load(std::string(kTables) + R"(,"GLOBAL_RANKING_HELPER_DAY_SAVE_TIME":7,"GLOBAL_RANKING_HELPER_WEEK_SAVE_TIME":4)");
    std::vector<Row> thirty;
    for (int i = 1; i <= 30; ++i) thirty.push_back({"20240101", i});
    answerBy(327440, [thirty](const std::vector<uint8_t>& body) {
        // Sends back the period that was asked for, so the answer fits the request on both lists.
        return helperBody(body.size() >= 8 ? body[4] : 0, thirty);
    });
    ArenaRewardLayer* w = open(ArenaRewardLayer::kHelper);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(replied(w));
    // All 30 places stay in the list; the cap works on the number of table rows alone.
    EXPECT_EQ(w->getShownPlaces().size(), 30u);
    EXPECT_EQ(w->numberOfCellsInTableView(w->getTable()), 4);
    w->weekTouch();
    ASSERT_TRUE(replied(w));
    EXPECT_EQ(w->numberOfCellsInTableView(w->getTable()), 4);
}

TEST_F(ArenaRewardTest, TheHelperFailureTextResendsTheRequestOnceOnATouchInsideIt) {
    ArenaRewardLayer* w = open(ArenaRewardLayer::kHelper);  // the server records and never answers
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(received(327440, 1));
    MessageRequest* first = w->getRequest();
    ASSERT_NE(first, nullptr);
    first->retain();  // kept alive, so a new request cannot take its address
    // Called directly, so the test need not wait for the request to run out of time.
    w->failMessage(first);
    engine::Label* fail = w->getFailText();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getString(), "TXT_GET_DATA_FAILED");
    EXPECT_EQ(fail->getColor(), kRed);
    EXPECT_EQ(fail->getPosition(), engine::Vec2(338, 300));
    EXPECT_EQ(fail->getLocalZOrder(), 100);
    // The parts are hidden but kept, because the resend shows the same ones again.
    EXPECT_FALSE(w->getSpinner()->isVisible());
    EXPECT_FALSE(w->getWaitText()->isVisible());

    const engine::Vec2 inside = engine::test::Touches::centreOf(fail);
    // 200 above the text's centre, well outside it.
    touches.tap(inside + engine::Vec2(0, 200));
    EXPECT_EQ(w->getRequest(), first) << "a touch outside the text sends nothing";

    touches.tap(inside);
    MessageRequest* second = w->getRequest();
    ASSERT_NE(second, nullptr);
    // Held like the first, so that the pointer comparison after the last tap cannot be misled by a
    // reused address.
    second->retain();
    EXPECT_NE(second, first);
    EXPECT_EQ(w->getFailText(), nullptr);
    EXPECT_TRUE(w->getSpinner()->isVisible());
    EXPECT_TRUE(w->getWaitText()->isVisible());
    ASSERT_TRUE(received(327440, 2));
    // The resend asks for the same period as the request that failed.
    EXPECT_EQ(bodyOf(327440, 1), words({kUid, 0}));

    // The text is gone, so a tap on its old place must not replace the request that is now under
    // way.
    touches.tap(inside);
    frames().step();
    EXPECT_EQ(w->getRequest(), second) << "the text answers once";
    first->release();
    second->release();

    // The other kinds show no failure.
    ArenaRewardLayer* arena = open(ArenaRewardLayer::kArena);
    ASSERT_NE(arena, nullptr);
    // For an arena window a failure changes nothing on screen: no text, and the spinner keeps
    // turning.
    arena->failMessage(arena->getRequest());
    EXPECT_EQ(arena->getFailText(), nullptr);
    EXPECT_TRUE(arena->getSpinner()->isVisible());
}

TEST_F(ArenaRewardTest, TakingARewardPaysAtOnceTellsTheServerLowersTheBadgeAndPostsBoth) {
    engine::test::ScopedTimeZone pinned("UTC0");
    engine::clock::set(localTime(2024, 3, 6, 12));
    struct Case {
        int type;
        uint32_t request;
        std::vector<uint8_t> reply;
        const char* key;
        // The claim's body: the player's id and the place's time text, with the period between
        // them for helper lists only.
        std::vector<uint8_t> told;
    };
    const Case cases[] = {
        {0, 327685, arenaBody({{"20240305", 7}}), "ranka", BodyWriter().u32(kUid).text("20240305").take()},
        {1, 327440, helperBody(0, {{"20240305", 7}}), "rankh", BodyWriter().u32(kUid).u32(0).text("20240305").take()},
        {2, 327689, kingdomBody({{"2024W9", 1, 0, 0, 7}}), "rankk", BodyWriter().u32(kUid).text("2024W9").take()},
    };
    // Indexed by the window's type, so the order must be arena, helper, kingdom.
    const uint32_t told[] = {327683, 327441, 327690};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setBadge(c.key, 1);
        const int gems = myAccount->getResourceValue(1001);
        answer(c.request, c.reply);
        ArenaRewardLayer* w = open(c.type);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(replied(w));
        RewardCell* r = row(w, 0);
        ASSERT_NE(r, nullptr);
        ButtonNormal* button = r->getReceiveButton();
        ASSERT_TRUE(button->isVisible());
        // The middle of the button's upper edge in scene coordinates. Taken before the tap,
        // because the button is hidden afterwards.
        const engine::Vec2 top = button->getParent()->convertToWorldSpace(
            button->getPosition() + engine::Vec2(0, button->getContentSize().height / 2));

        // Has to exist before the tap, since it records only what is posted while it lives.
        model_test::NoteLog notes({RewardCell::kUpdateNotification, RewardCell::kCountNotification});
        touches.tap(engine::test::Touches::centreOf(button));
        // Rank 7 falls into the tier up to 10, which pays 50 of type 1001. It is paid at once,
        // without waiting for the server.
        EXPECT_EQ(myAccount->getResourceValue(1001), gems + 50);
        EXPECT_EQ(badge(c.key), 0);
        // The order counts: the update of the rows is posted before the count.
        EXPECT_EQ(notes.notes(), (std::vector<Note>{{"addNotiUpdataRunking"}, {"notifiRunkNum"}}));
        std::vector<engine::Node*> popups;
        for (engine::Node* n : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            // Popups are children of the scene itself and are known by their z order.
            if (n->getLocalZOrder() == ResAction::kPopupZ) popups.push_back(n);
        }
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->getPosition(), top);
        EXPECT_FALSE(button->isVisible());
        EXPECT_TRUE(r->getStatusLabel()->isVisible());
        EXPECT_EQ(r->getStatusLabel()->getString(), "TXT_YOU_HAVE_RECEIVED_REWARDS");
        EXPECT_TRUE(r->getResourceNode() == nullptr || r->getResourceNode()->getChildren().empty());
        // Marked on the window's own place too, so a row rebuilt from it later shows the reward as
        // taken.
        EXPECT_EQ(w->getShownPlaces()[0]->getReceive(), 1);
        ASSERT_TRUE(received(told[c.type], 1));
        EXPECT_EQ(bodyOf(told[c.type], 0), c.told);

        // Taken: a second call pays nothing more.
        r->receiveTouch();
        EXPECT_EQ(myAccount->getResourceValue(1001), gems + 50);
        w->removeWindowFromParent();
        // Long enough for the popup to end, since the next case expects exactly one in the scene.
        frames().runFor(2.5);
    }

    // A badge already at 0 stays there.
    setBadge("ranka", 0);
    // The place can still be taken although the badge count is 0, so lowering the count has to
    // stop there and not reach -1.
    answer(327685, arenaBody({{"20240305", 7}}));
    ArenaRewardLayer* w = open(ArenaRewardLayer::kArena);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(replied(w));
    ASSERT_NE(row(w, 0), nullptr);
    row(w, 0)->receiveTouch();
    EXPECT_EQ(badge("ranka"), 0);
}

TEST_F(ArenaRewardTest, ClosingDropsThePendingRequestAndThePlacesBeforeTheCallback) {
    answerBy(327440, [](const std::vector<uint8_t>& body) {
        return helperBody(body.size() >= 8 ? body[4] : 0, {{"20240101", 1}});
    });
    ArenaRewardLayer* w = open(ArenaRewardLayer::kHelper);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(replied(w));
    ASSERT_EQ(w->getShownPlaces().size(), 1u);

    // Keeps the weekly answer back, so the window closes with a request still pending.
    server().holdReplies(true);
    w->weekTouch();
    ASSERT_TRUE(received(327440, 2));
    ASSERT_NE(w->getRequest(), nullptr);
    bool called = false;
    // The callback gets the closing window itself, and by then its request and places must be
    // gone, so the code called here cannot reach either.
    w->closeCallBack = [&](BaseWindow* closing) {
        auto* self = dynamic_cast<ArenaRewardLayer*>(closing);
        ASSERT_NE(self, nullptr);
        called = true;
        EXPECT_EQ(self->getRequest(), nullptr);
        EXPECT_TRUE(self->getShownPlaces().empty());
    };
    w->removeWindowFromParent();
    // The callback runs during the removal, before any further frame.
    EXPECT_TRUE(called);
    // Lets the removed window go before the late answer is sent.
    frames().step();

    // The late answer reaches the connection and nothing else.
    struct Seen : DispatchMessageListener {
        // Stays true once the message was seen, whatever arrives after it.
        void dispatchMsg(CMessage* m) override { got = got || m->getMsgId() == 392720; }
        bool got = false;
    } seen;
    // Added before the answers are released, or the message could pass unseen.
    DispatchMessageManager::getInstance()->addDispatchListener(&seen);
    server().releaseReplies();
    // Shows that the answer really came through the dispatcher after the window had closed, so the
    // absence of a crash means something.
    EXPECT_TRUE(until([&] { return seen.got; }));
    // The listener lives on the stack and must leave the dispatcher before the test returns.
    DispatchMessageManager::getInstance()->removeDispatchListener(&seen);
}

}  // namespace
}  // namespace arena_test
