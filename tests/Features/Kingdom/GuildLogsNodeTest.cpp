// The logs tab and its applications page against the fake game server: filters, pages and the pull for more, the sentences, answering applications and the rows sliding out.
#include "KingdomServerFixture.h"

#include "Features/Kingdom/GuildLogManagerNode.h"
#include "Features/Kingdom/GuildLogsNode.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQGuildInfo.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtilGame.h"
#include "UI/WindowManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "support/harness/Touches.h"

#include "user_guild.pb.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using kingdom_test::b64;
using protocol_test::kUid;
using protocol_test::Note;
using protocol_test::Notes;

// One guild id shared by the account's guild record and each entry pageOf() builds, so the entries
// count as belonging to the player's own guild.
constexpr int kGuid = 77;
// The colour expected on the selected filter's button; the other buttons are expected in kBlue.
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kBlue(90, 170, 197);

// Tests fill this by position, so the order of the fields matters: {3, 17005, 7, 8} sets id, type,
// value1 and value2 and leaves both names and the time at their defaults.
struct Entry {
    int id;
    int type = 17001;
    int value1 = 0;
    int value2 = 0;
    std::string actor = "Ann";
    std::string concerned = "Bob";
    int creattime = 0;
};

// Turns the short entries into the protobuf message the server would send. The two uids are
// derived from the id (entry 5 gets 1005 and 2005), and both names go through b64() because the
// code under test reads them in that encoded form.
GUILD::mGuildLogsList pageOf(const std::vector<Entry>& entries) {
    GUILD::mGuildLogsList page;
    for (const Entry& e : entries) {
        auto* info = page.add_logslist();
        info->set_id(e.id);
        info->set_guid(kGuid);
        info->set_type(e.type);
        info->set_uid1(1000 + e.id);
        info->set_uid2(2000 + e.id);
        info->set_value1(e.value1);
        info->set_value2(e.value2);
        info->set_creattime(e.creattime);
        info->set_username1(b64(e.actor));
        info->set_username2(b64(e.concerned));
    }
    return page;
}

// Gives consecutive ids, so a test can tell from the ids alone which page a row came from:
// numbered(101, 5) yields 101 to 105.
std::vector<Entry> numbered(int from, int count, int type = 17001) {
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) out.push_back({from + i, type});
    return out;
}

/** The body the server sends (it adds the leading word itself). */
std::vector<uint8_t> serverAnswer(int echo, const GUILD::mGuildLogsList& page) {
    // The echo is the filter the page claims to answer; the tab compares it with the filter it is
    // waiting for.
    return BodyWriter().i32(echo).block(page.SerializeAsString()).take();
}
/** The same with the leading word, as a stored reply. */
std::vector<uint8_t> storedAnswer(int echo, const GUILD::mGuildLogsList& page) {
    // Meant for kingdom_test::deliver(), which hands the body to the tab directly, so the leading
    // zero has to be written here.
    return BodyWriter().i32(0).i32(echo).block(page.SerializeAsString()).take();
}

// Keeps the order of the entries, so comparing the result checks their sequence as well as their
// number.
std::vector<int> idsOf(const std::vector<GuildLogData*>& entries) {
    std::vector<int> out;
    for (const GuildLogData* e : entries) out.push_back(e->getid());
    return out;
}

// Gives each test an account in guild kGuid, a running scene and a scripted log server. A test
// first calls serve() or serveFirst(), then open(), because opening the tab already asks for the
// first page of filter 0; answered() then runs the frames until the reply has been handled.
class GuildLogsNodeTest : public kingdom_test::KingdomServerTest {
protected:
    using Pages = std::function<std::vector<std::vector<uint8_t>>(int filter, int from)>;

    void SetUp() override {
        // The base fixture comes first, since the texts, the account and the frames used below
        // rely on what it sets up.
        KingdomServerTest::SetUp();
        texts(R"("TXT_KINGDOM_LOGS_CREATE":"founded","TXT_KINGDOM_LOGS_JOINED":"<$1> joined",)"
              R"("TXT_KINGDOM_LOGS_DONATE":"gave <$3> of <$4>","TXT_KINGDOM_LOGS_FEEDING_PET":"<$2> fed <$3> and <$4>",)"
              R"("TXT_KINGDOM_LOGS_WATERING":"<$2> watered <$3> and <$4>","TXT_KINGDOM_LOGS_WAS_KICKED":"was kicked",)"
              R"("TXT_KINGDOM_LOGS_NONE_TIPS":"No logs","TXT_KINGDOM_MANAGE_LOGS_NONE_TIPS":"No applications",)"
              R"("TXT_REFRESH_NEW_DATA_NOTE":"Pull for more","TXT_BASE_AGO":"ago")");
        newAccount();
        // open() adds the tab to the running scene, so one has to be in place, and a frame is
        // stepped so that the director has actually switched to it.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        // The member limit test depends on this: 29 members leave room for one more, 30 leave
        // none.
        record->setExp(300);  // room for 30
        myAccount->getPGuildInfoManager()->setGuildInfo(record);
    }

    /** Every log request is answered with the bodies `pages` gives for its filter and offset. */
    void serve(Pages pages) {
        FakeServer& s = server();
        // The handler runs long after serve() has returned, so it holds its own copy of `pages`;
        // only the server, which belongs to the fixture, is taken by reference.
        s.on(327434, [&s, pages](const engine::test::Frame& f, FakeServer::Conn& c) {
            // The words of a request are the player's uid, the filter, the first position and the
            // end position, so w[1] and w[2] choose the answer.
            const std::vector<int32_t> w = kingdom_test::wordsOf(f.body);
            if (w.size() < 3) return;
            // Replies go out in the order of the returned list. An empty list leaves the request
            // unanswered, which is how a test keeps the tab waiting.
            for (const auto& body : pages(w[1], w[2])) s.reply(c, 392714, body);
        });
    }
    /** Answers each filter's first page with `entries` (a next page with nothing). */
    void serveFirst(const std::vector<Entry>& entries) {
        const GUILD::mGuildLogsList page = pageOf(entries);
        // The page is captured by value because the local one is gone by the time a request
        // arrives.
        serve([page](int filter, int from) {
            return std::vector<std::vector<uint8_t>>{serverAnswer(filter, from == 0 ? page : GUILD::mGuildLogsList())};
        });
    }
    // Returns null, with a failed expectation, if the tab could not be created, so callers check
    // the pointer before using it. `king` and `duke` are the roles the tab is told at creation.
    GuildLogsNode* open(bool king = false, bool duke = false) {
        GuildLogsNode* tab = GuildLogsNode::createLogs(tabSize(), king, duke);
        EXPECT_NE(tab, nullptr);
        if (tab) engine::Director::getInstance()->getRunningScene()->addChild(tab);
        return tab;
    }
    bool answered(GuildLogsNode* tab) {
        // Both flags have to clear: isLoading() covers a first page, while a next page shows in
        // isWaitingForAnswer(). The result is false if that doesn't happen in time, hence the
        // ASSERT_TRUE around the calls.
        return until([&] { return !tab->isLoading() && !tab->isWaitingForAnswer(); });
    }
    static engine::Size tabSize() { return engine::Size(kingdom::s(900), kingdom::s(700)); }
    std::vector<std::vector<int32_t>> logRequests() { return sent(327434); }
    /** Pulls the list `by` past its end with a touch that began inside the tab, then lets go. */
    void pull(GuildLogsNode* tab, ScrollViewPet* view, float by) {
        engine::test::Touches touches;
        // The finger has to be down before the offset changes, as the pull only counts during a
        // touch that started inside the tab.
        const int id = touches.down(engine::test::Touches::centreOf(tab));
        const float view_h = view->getViewSize().height, content_h = view->getContentSize().height;
        // The offset at which the list rests at its end. Content taller than the view ends at 0;
        // shorter content sits at the top, so with a view of 700 and content of 300 the end is
        // 400, and a pull by 100 sets the offset to 500.
        const float end = content_h < view_h ? view_h - content_h : 0.f;
        view->setContentOffset(engine::Vec2(0, end + by));
        // Read before the release, because letting go takes the hint away. Either the tab's own
        // list or the applications page may be the one showing it.
        pulledHint = tab->getPull().getHint() != nullptr || managerHint(tab);
        touches.up(id);
    }
    // The applications page may not exist yet, in which case there is no hint to find.
    static bool managerHint(GuildLogsNode* tab) { return tab->getManagerPage() && tab->getManagerPage()->getPull().getHint(); }
    // Advances the game in steps of 0.05 s, so actions and timers see many small frames instead of
    // one long jump: settleFor(0.35f) runs about seven.
    void settleFor(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) frames().step(0.05f);
    }
    static GuildApplyCell* applyRow(GuildLogManagerNode* page, int index) {
        // The table has no cell for an index past the end or for a row that isn't currently built;
        // the result is then null, as it is when the cell holds no application row.
        engine::TableViewCell* cell = page->getTable()->cellAtIndex(index);
        return cell ? dynamic_cast<GuildApplyCell*>(cell->getChildByTag(GuildApplyCell::kTag)) : nullptr;
    }
    /** The king's tab showing these applications under the manage filter. */
    GuildLogManagerNode* applications(GuildLogsNode*& tab, const std::vector<Entry>& entries) {
        // Has to come before open(). The same entries answer every filter, so the tab first
        // receives them for filter 0 and then again for the manage filter.
        serveFirst(entries);
        // `tab` is set even when null is returned further down.
        tab = open(true, false);
        if (!tab || !answered(tab)) return nullptr;
        tab->chooseFilter(guild_logs::kManageFilter);
        if (!answered(tab)) return nullptr;
        return tab->getManagerPage();
    }
    void members(int count) {
        GUILD::mGuildMemberList list;
        // The player is the first member, the others get uids 101, 102 and so on. `count` must be
        // at least 1, because the next line changes the entry at index 0.
        for (int i = 0; i < count; ++i) list.add_memberlist()->set_uid(i == 0 ? kUid : 100 + i);
        list.mutable_memberlist(0)->set_usertype(1);
        // Cleared first so that members from an earlier case of the same test don't add to the
        // count.
        GuildMembersData::getInstce()->clearData();
        GuildMembersData::getInstce()->addGuildMenber(&list);
    }

    // Whether a hint was showing while the finger was still down; written by pull() and read by
    // the test afterwards.
    bool pulledHint = false;
};

// --- the logs ---------------------------------------------------------------------------------------------------

TEST_F(GuildLogsNodeTest, FirstPageAndFilterButtons) {
    serveFirst(numbered(1, 3));
    GuildLogsNode* tab = open();
    ASSERT_NE(tab, nullptr);
    // Checked before any frame runs: opening alone puts the tab into the loading state.
    EXPECT_TRUE(tab->isLoading());
    ASSERT_TRUE(answered(tab));
    // Uid, filter 0, and the range from 0 to 20; the next page asks for 20 to 40.
    EXPECT_EQ(logRequests(), (std::vector<std::vector<int32_t>>{{kUid, 0, 0, 20}}));
    EXPECT_EQ(idsOf(tab->getEntries()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(tab->getTable()->isVisible());
    EXPECT_FALSE(tab->getFilterButton(4)->isVisible()) << "a civilian has no manage button";

    tab->chooseFilter(0);
    settle();
    EXPECT_EQ(logRequests().size(), 1u) << "the selected filter asks nothing";

    tab->chooseFilter(2);
    // The old rows disappear as soon as the filter changes, before the answer is in, so they can't
    // be mistaken for rows of the new filter.
    EXPECT_FALSE(tab->getTable()->isVisible());
    for (int f = 0; f < guild_logs::kFilters; ++f) EXPECT_EQ(tab->getFilterButton(f)->getColor(), f == 2 ? kGreen : kBlue) << f;
    ASSERT_TRUE(answered(tab));
    EXPECT_EQ(logRequests().back(), (std::vector<int32_t>{kUid, 2, 0, 20}));
    EXPECT_TRUE(tab->getTable()->isVisible());
    EXPECT_EQ(tab->getFilter(), 2);
}

TEST_F(GuildLogsNodeTest, HiddenEntriesCountForThePagingAndThePullAddsAPage) {
    std::vector<Entry> first = numbered(1, 20);
    // Entries of this type get no row, so three of the twenty are left out of the list.
    for (int i : {2, 9, 15}) first[static_cast<std::size_t>(i)].type = 17102;
    const GUILD::mGuildLogsList firstPage = pageOf(first), secondPage = pageOf(numbered(101, 5));
    serve([=](int filter, int from) {
        return std::vector<std::vector<uint8_t>>{serverAnswer(filter, from == 0 ? firstPage : secondPage)};
    });
    GuildLogsNode* tab = open();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(answered(tab));
    // 20 received minus 3 hidden gives 17 rows, yet getReceived() stays at 20. Paging has to use
    // the received count: starting the next page at 17 would fetch three entries twice.
    ASSERT_EQ(tab->getEntries().size(), 17u);
    EXPECT_EQ(tab->getReceived(), 20);

    TableViewPet* list = tab->getTable();
    list->setContentOffset(engine::Vec2(0, 0));  // the end of the list
    // Just past the distance of 100 at which a pull counts.
    pull(tab, list, kingdom::s(100) + 1);
    EXPECT_TRUE(pulledHint);
    EXPECT_EQ(tab->getPull().getHint(), nullptr) << "the release takes the hint away";
    // The 17 rows plus the loading row appended on release.
    ASSERT_EQ(tab->getEntries().size(), 18u);
    EXPECT_TRUE(tab->getEntries().back()->isLoadingRow());
    // Index 16 is the last real row, directly above the loading row.
    engine::TableViewCell* last = list->cellAtIndex(16);
    ASSERT_NE(last, nullptr);
    // Taken in world coordinates, because the content grows when the page arrives and a position
    // inside the list would change even if the row stays still on screen.
    const float lastY = last->convertToWorldSpace(engine::Vec2::ZERO).y;
    ASSERT_TRUE(until([&] { return logRequests().size() == 2; }));
    // Starts at 20, the entries received, and not at 17, the rows shown.
    EXPECT_EQ(logRequests().back(), (std::vector<int32_t>{kUid, 0, 20, 40}));
    ASSERT_TRUE(until([&] { return !tab->isWaitingForAnswer(); }));
    // The loading row is replaced by the five new entries: 17 + 5 = 22, while the received count
    // becomes 20 + 5 = 25.
    EXPECT_EQ(tab->getEntries().size(), 22u);
    EXPECT_FALSE(tab->getEntries().back()->isLoadingRow());
    EXPECT_EQ(tab->getReceived(), 25);
    engine::TableViewCell* same = list->cellAtIndex(16);
    ASSERT_NE(same, nullptr);
    EXPECT_FLOAT_EQ(same->convertToWorldSpace(engine::Vec2::ZERO).y, lastY) << "the rows above stay where they were";
}

TEST_F(GuildLogsNodeTest, ThePullNeedsAFullPageAndAFarEnoughPull) {
    struct Case {
        int received;
        float by;
        bool hint;
    };
    // 19 entries are less than a full page, so there is nothing more to ask for however far the
    // pull goes. With a full page the distance decides: 99 falls short of 100, 101 passes it.
    for (const Case& c : {Case{19, 1000, false}, Case{20, 99, false}, Case{20, 101, true}}) {
        SCOPED_TRACE(testing::Message() << c.received << " pulled " << c.by);
        serveFirst(numbered(1, c.received));
        GuildLogsNode* tab = open();
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(answered(tab));
        // The server keeps the requests of all cases, so each case compares with the count before
        // its own pull.
        const std::size_t before = logRequests().size();
        tab->getTable()->setContentOffset(engine::Vec2(0, 0));
        pull(tab, tab->getTable(), kingdom::s(c.by));
        EXPECT_EQ(pulledHint, c.hint);
        EXPECT_EQ(tab->getEntries().back()->isLoadingRow(), c.hint);
        settle();
        EXPECT_EQ(logRequests().size(), before + (c.hint ? 1 : 0));
        // Takes this tab out of the scene so that the next case works with its own tab only.
        tab->removeFromParent();
    }
}

TEST_F(GuildLogsNodeTest, AnswersForAnotherFilterAreDropped) {
    // The list starts empty, so any entry that shows up later must come from a delivered answer.
    serveFirst({});
    GuildLogsNode* tab = open();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(answered(tab));
    // Puts the tab into the state of waiting for filter 1.
    tab->createRequestLogs(1, 0, 20);
    // The filter shown before, another filter, and two numbers just outside 0 to 4. Each is
    // dropped without ending the wait, so the loading state must survive.
    for (int echo : {0, 2, 5, -1}) {
        SCOPED_TRACE(echo);
        kingdom_test::deliver(tab, 392714, storedAnswer(echo, pageOf(numbered(1, 4))));
        EXPECT_TRUE(tab->getEntries().empty());
        EXPECT_TRUE(tab->isLoading());
    }
    // The same entries with the expected echo are accepted, which shows that the echo alone caused
    // the earlier ones to be dropped.
    kingdom_test::deliver(tab, 392714, storedAnswer(1, pageOf(numbered(1, 4))));
    EXPECT_EQ(tab->getEntries().size(), 4u);
}

TEST_F(GuildLogsNodeTest, AFilterSwitchDuringANextPageIgnoresTheLatePage) {
    // The id ranges tell the pages apart: 1 to 20 is the first page, 201 to 220 the late one, and
    // 301 and 302 belong to filter 2.
    const GUILD::mGuildLogsList full = pageOf(numbered(1, 20)), late = pageOf(numbered(201, 20)), helps = pageOf(numbered(301, 2));
    // The next page of filter 0 is answered only together with filter 2's first page, and first.
    serve([=](int filter, int from) {
        std::vector<std::vector<uint8_t>> out;
        // A request of filter 0 from 20 on matches neither condition and gets no reply, so the
        // next page is still outstanding when the filter changes.
        if (filter == 0 && from == 0) out.push_back(serverAnswer(0, full));
        if (filter == 2) out = {serverAnswer(0, late), serverAnswer(2, helps)};
        return out;
    });
    GuildLogsNode* tab = open();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(answered(tab));
    tab->getTable()->setContentOffset(engine::Vec2(0, 0));
    pull(tab, tab->getTable(), kingdom::s(150));
    // The request for the next page must have reached the server before the switch, otherwise no
    // late page would be pending.
    ASSERT_TRUE(until([&] { return logRequests().size() == 2; }));
    EXPECT_TRUE(tab->getEntries().back()->isLoadingRow());
    tab->chooseFilter(2);
    ASSERT_TRUE(answered(tab));
    // Had the late page been taken, ids from 201 on would appear here. The loading-more state of
    // the old filter must be gone as well, or later pulls would be blocked.
    EXPECT_EQ(idsOf(tab->getEntries()), (std::vector<int>{301, 302}));
    EXPECT_FALSE(tab->getPull().isLoadingMore());
    EXPECT_TRUE(tab->getTable()->isVisible());
}

TEST_F(GuildLogsNodeTest, EmptyListsSayWhichListIsEmpty) {
    serveFirst({});
    // Opened as king, since filter 4 is the manage filter.
    GuildLogsNode* tab = open(true, false);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(answered(tab));
    ASSERT_NE(tab->getEmptyLabel(), nullptr);
    EXPECT_TRUE(tab->getEmptyLabel()->isVisible());
    EXPECT_EQ(tab->getEmptyLabel()->getString(), "No logs");
    tab->chooseFilter(4);
    // Checked right after the switch, before a frame can bring the answer; "No logs" would
    // otherwise stand under the wrong filter.
    EXPECT_FALSE(tab->getEmptyLabel()->isVisible()) << "hidden while asking";
    ASSERT_TRUE(answered(tab));
    EXPECT_TRUE(tab->getEmptyLabel()->isVisible());
    EXPECT_EQ(tab->getEmptyLabel()->getString(), "No applications");
}

TEST_F(GuildLogsNodeTest, SentencesOperatorsAndIconsByType) {
    struct Case {
        Entry entry;
        std::string sentence;
        std::string right;
    };
    const std::string gems = UiUtilGame::getResourceIconForId(1001), food = UiUtilGame::getResourceIconForId(1003),
                      hearts = UiUtilGame::getResourceIconForId(1004);
    // Makes sure the icon lookups give real file names. If they came back empty, the comparisons
    // below could pass without any icon.
    for (const std::string& icon : {gems, food, hearts}) EXPECT_NE(icon.find(".png"), std::string::npos) << icon;
    // Which value fills a placeholder depends on the type. With 7 and 8, type 17005 puts value1
    // into <$3> ("gave 7 of 8"), but 17006 and 17007 put value2 there ("fed 8 and 7"). The name
    // also varies: <$1> is the second username, <$2> the first. A type without a sentence gives
    // empty strings. In the last case, replacing placeholders one after another over the whole
    // text would turn the name "<$4>" into 1.
    const Case cases[] = {
        {{1, 17001}, "founded", ""},
        {{2, 17003}, "Bob joined", "Ann"},
        {{3, 17005, 7, 8}, "gave 7 of 8", gems},
        {{4, 17006, 7, 8}, "Ann fed 8 and 7", food},
        {{5, 17007, 7, 8}, "Ann watered 8 and 7", hearts},
        {{6, 17103}, "was kicked", "Ann"},
        {{7, 17999}, "", ""},
        // A name that looks like a placeholder stays a name.
        {{8, 17006, 1, 2, "<$4>"}, "<$4> fed 2 and 1", food},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.type);
        GuildLogData entry;
        entry.settype(c.entry.type);
        entry.setvalue1(c.entry.value1);
        entry.setvalue2(c.entry.value2);
        entry.setusername1(b64(c.entry.actor));
        entry.setusername2(b64(c.entry.concerned));
        EXPECT_EQ(guild_logs::sentence(entry), c.sentence);
        EXPECT_EQ(guild_logs::rightInfo(entry), c.right);
    }
}

TEST_F(GuildLogsNodeTest, RowsShowTheirSentenceOperatorAndAnAgeThatTicks) {
    const int now = serverNow();
    // Five seconds old, so the row has an age to show from the start.
    serveFirst({{1, 17003, 0, 0, "Ann", "Bob", now - 5}});
    GuildLogsNode* tab = open();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(answered(tab));
    engine::TableViewCell* cell = tab->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    auto* row = cell->getChildByName<GuildLogCell*>(GuildLogCell::kName);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getSentence()->getString(), "Bob joined");
    auto* name = row->getRightInfo()->getChildByName<engine::Label*>("operatorName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Ann");
    const std::string age = row->getAge()->getString();
    EXPECT_NE(age.find("ago"), std::string::npos) << age;
    // Long enough for the age, counted in seconds, to move on at least once.
    settleFor(2.1f);
    EXPECT_NE(row->getAge()->getString(), age);
}

// The flags given at creation only decide the first showing; OnceShow() reads the role from the
// member list again and overrides them.
TEST_F(GuildLogsNodeTest, TheManageButtonFollowsTheRoleReadOnEveryShowing) {
    serveFirst({});
    struct Case {
        bool king, duke;
        int role;
        bool shown;
        bool shownAgain;
    };
    // The first case opens without a role and gains the button once the list says role 2. The
    // second opens as king and loses it with role 0. The third keeps it.
    for (const Case& c : {Case{false, false, 2, false, true}, Case{true, false, 0, true, false}, Case{false, true, 2, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.king << c.duke << c.role);
        GuildLogsNode* tab = open(c.king, c.duke);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getFilterButton(4)->isVisible(), c.shown);
        GUILD::mGuildMemberList list;
        list.add_memberlist()->set_uid(kUid);
        list.mutable_memberlist(0)->set_usertype(c.role);
        // Replaced after open(), so the difference between the two visibility checks can only come
        // from OnceShow().
        GuildMembersData::getInstce()->clearData();
        GuildMembersData::getInstce()->addGuildMenber(&list);
        tab->OnceShow();
        EXPECT_EQ(tab->getFilterButton(4)->isVisible(), c.shownAgain);
        EXPECT_EQ(tab->getFilterButton(0)->getColor(), kGreen);
        ASSERT_TRUE(answered(tab));
        // A new showing starts over with the first page of filter 0.
        EXPECT_EQ(logRequests().back(), (std::vector<int32_t>{kUid, 0, 0, 20}));
        tab->removeFromParent();
    }
}

// --- applications ---------------------------------------------------------------------------------------------

TEST_F(GuildLogsNodeTest, AcceptingStaysWithinTheMemberLimitAndRefusingIsNeverLimited) {
    struct Case {
        int members;
        int answer;
        bool sent;
        bool dialog;
    };
    // The limit is 30, from the guild's exp of 300. Accepting with 29 members goes out, accepting
    // with 30 opens a dialog instead, and refusing with 30 goes out because it adds nobody.
    for (const Case& c : {Case{29, 1, true, false}, Case{30, 1, false, true}, Case{30, 0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.members << " answer " << c.answer);
        // Listens before the row is answered, so no notification of this case is missed.
        Notes notes({GuildLogManagerNode::kUpdateNotification, GuildLogManagerNode::kDonateHint});
        members(c.members);
        GuildLogsNode* tab = nullptr;
        GuildLogManagerNode* page = applications(tab, numbered(501, 3, 17101));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_FALSE(tab->getTable()->isVisible());
        // Counted per case, as the server's record runs through all three.
        const std::size_t before = server().received(327430).size();
        // Row 1 of 501 to 503 is application 502, the id expected in the request.
        GuildApplyCell* row = applyRow(page, 1);
        ASSERT_NE(row, nullptr);
        row->yesOrNoBtnCallBack(c.answer);
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        EXPECT_EQ(dialog != nullptr, c.dialog);
        if (c.sent) {
            ASSERT_TRUE(until([&] { return server().received(327430).size() == before + 1; }));
            EXPECT_EQ(sent(327430).back(), (std::vector<int32_t>{kUid, 502, c.answer}));
            EXPECT_TRUE(page->isRemoving());
        } else {
            // Gives a request that shouldn't exist the time to arrive before the count is
            // compared.
            settle();
            EXPECT_EQ(server().received(327430).size(), before);
            EXPECT_FALSE(page->isRemoving());
        }
        if (dialog) {
            // Opening the dialog posts nothing; the donate hint comes only once its right button
            // is released.
            EXPECT_EQ(notes.take(), std::vector<Note>{});
            dialog->btnCallBack(CommonDialog::kRightName, nullptr, TouchReleased);
            EXPECT_EQ(notes.take(), (std::vector<Note>{Note(GuildLogManagerNode::kDonateHint)}));
        } else {
            // Accepting announces an update with the value 200, refusing announces nothing.
            const std::vector<Note> expected = c.answer == 1 ? std::vector<Note>{Note(GuildLogManagerNode::kUpdateNotification, 200)}
                                                             : std::vector<Note>{};
            EXPECT_EQ(notes.take(), expected);
        }
        // Longer than the whole removal, in which the row slides out and the rows below then move
        // up.
        settleFor(0.7f);
        EXPECT_EQ(page->getEntries().size(), c.sent ? 2u : 3u);
        tab->removeFromParent();
        for (int i = 0; i < 3; ++i) frames().step();
    }
}

TEST_F(GuildLogsNodeTest, TheApplicationsPageAsksItsTabForTheNextPage) {
    members(5);
    const GUILD::mGuildLogsList first = pageOf(numbered(501, 20, 17101)), next = pageOf(numbered(601, 2, 17101));
    serve([=](int filter, int from) { return std::vector<std::vector<uint8_t>>{serverAnswer(filter, from == 0 ? first : next)}; });
    GuildLogsNode* tab = open(true, false);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(answered(tab));
    tab->chooseFilter(guild_logs::kManageFilter);
    ASSERT_TRUE(answered(tab));
    GuildLogManagerNode* page = tab->getManagerPage();
    ASSERT_NE(page, nullptr);
    page->getTable()->setContentOffset(engine::Vec2(0, 0));
    // The touch begins on the tab while the list being pulled is the one on the applications page;
    // the hint and the request still have to work.
    pull(tab, page->getTable(), kingdom::s(120));
    EXPECT_TRUE(pulledHint);
    // The first page of filter 0, the first page of the manage filter, and now its next page.
    ASSERT_TRUE(until([&] { return logRequests().size() == 3; }));
    EXPECT_EQ(logRequests().back(), (std::vector<int32_t>{kUid, 4, 20, 40}));
    ASSERT_TRUE(until([&] { return !tab->isWaitingForAnswer(); }));
    // 20 + 2 entries, ending with 602, the last of the second page.
    EXPECT_EQ(page->getEntries().size(), 22u);
    EXPECT_EQ(page->getEntries().back()->getid(), 602);
    EXPECT_FALSE(page->getPull().isLoadingMore());
}

TEST_F(GuildLogsNodeTest, AnsweredRowsSlideOutAndTheirEntryGoesAfterTheRowsBelowMoved) {
    members(5);
    struct Case {
        int count;
        int answered;
        float gone;  // seconds until the entry is gone
    };
    // The last row, the first row and the only row. With other rows left, the entry goes only
    // after a second phase; the only row has nothing to wait for and is gone after the slide
    // itself.
    for (const Case& c : {Case{3, 2, 0.6f}, Case{3, 0, 0.6f}, Case{1, 0, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.answered << " of " << c.count);
        Notes notes({GuildLogsNode::kLastApplication});
        GuildLogsNode* tab = nullptr;
        GuildLogManagerNode* page = applications(tab, numbered(501, c.count, 17101));
        ASSERT_NE(page, nullptr);
        engine::TableViewCell* cell = page->getTable()->cellAtIndex(c.answered);
        // Null when the answered row is the last one, so the checks on it are skipped there.
        engine::TableViewCell* below = page->getTable()->cellAtIndex(c.answered + 1);
        ASSERT_NE(cell, nullptr);
        // Remembered before the answer, as the slide changes the cell's position.
        const engine::Vec2 at = cell->getPosition();
        const float belowY = below ? below->getPositionY() : 0.f;
        applyRow(page, c.answered)->yesOrNoBtnCallBack(0);
        // Lies between the two times in the table: the slide of 0.3 s is over, the removal at 0.6
        // s is still to come.
        settleFor(0.35f);
        EXPECT_FLOAT_EQ(cell->getPositionX(), at.x + kingdom::s(1000));
        if (c.gone > 0.35f) {
            EXPECT_EQ(page->getEntries().size(), static_cast<std::size_t>(c.count)) << "the entry waits for the rows below";
            if (below) {
                // The y axis points up, so a row moving up gets a larger y.
                EXPECT_GT(below->getPositionY(), belowY) << "the row below moves up";
            }
            settleFor(0.35f);
        }
        // The ids that should remain, in order: answering row 0 of three leaves 502 and 503.
        std::vector<int> left;
        for (int i = 0; i < c.count; ++i) {
            if (i != c.answered) left.push_back(501 + i);
        }
        EXPECT_EQ(idsOf(page->getEntries()), left);
        // The tab and its page must agree, otherwise one of them would still hold an entry that
        // has been removed.
        EXPECT_EQ(idsOf(tab->getEntries()), left);
        const bool last = left.empty();
        // Posted only when the last application has gone; the empty label then appears without
        // another request.
        EXPECT_EQ(notes.take(), last ? std::vector<Note>{Note(GuildLogsNode::kLastApplication)} : std::vector<Note>{});
        if (last) {
            EXPECT_TRUE(tab->getEmptyLabel()->isVisible());
            EXPECT_EQ(tab->getEmptyLabel()->getString(), "No applications");
        }
        tab->removeFromParent();
        for (int i = 0; i < 3; ++i) frames().step();
    }
}

TEST_F(GuildLogsNodeTest, NoRowReadsAnEntryFreedWhileItsRowSlides) {
    members(5);
    GuildLogsNode* tab = nullptr;
    GuildLogManagerNode* page = applications(tab, numbered(501, 3, 17101));
    ASSERT_NE(page, nullptr);
    applyRow(page, 0)->yesOrNoBtnCallBack(0);
    // Ignored because row 0 is still being removed; the count of one request below confirms it.
    applyRow(page, 1)->yesOrNoBtnCallBack(0);  // one answer at a time
    // Well inside the slide, so the removal is still pending when the filter changes.
    settleFor(0.1f);
    tab->chooseFilter(0);  // the entries are replaced mid-slide
    ASSERT_TRUE(answered(tab));
    // Runs past the time at which the removal would have finished, so a leftover action would get
    // its chance to touch the replaced entries.
    settleFor(1.2f);
    EXPECT_FALSE(page->isRemoving());
    ASSERT_TRUE(until([&] { return server().received(327430).size() == 1; }));
    // Leaves time for a second request, so that the unchanged count really shows the second answer
    // was not sent.
    settle();
    EXPECT_EQ(server().received(327430).size(), 1u);

    tab->chooseFilter(4);
    ASSERT_TRUE(answered(tab));
    applyRow(page, 2)->yesOrNoBtnCallBack(0);
    tab->removeFromParent();  // the tab and its page go mid-slide
    // Nothing is checked afterwards: the frames only have to run through without a pending action
    // reaching the removed tab, its page or their entries.
    settleFor(1.0f);
}

}  // namespace
