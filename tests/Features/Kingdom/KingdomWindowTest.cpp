// The no-kingdom window against the fake game server: its pages, the kingdom list and search, the preview and joining.
#include "KingdomServerFixture.h"

#include "Features/Kingdom/GuildJoinInfoUi.h"
#include "Features/Kingdom/GuildJoinUi.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Foundation/ZBase64.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQGuildInfo.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/LoadTouchDevour.h"
#include "UI/ProgressSprite.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"

#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "platform/FakeJavaSide.h"
#include "support/ui/WindowFixture.h"

#include "user_guild.pb.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using protocol_test::kUid;
using protocol_test::Note;
using protocol_test::Notes;
using kingdom_test::b64;
using kingdom_test::wordsOf;

using Entry = GUILD::mGuildInfoList_guildInfo;

// Builds one row of a kingdom list. The name goes in as base64, so the list has to decode it
// before showing it. With the defaults a row is joinable by anyone and reads 0 of 30 members,
// figures the row takes from here and not from the level table.
Entry entry(int guid, const std::string& name, int jointype = 0, int membernum = 0, int maxmember = 30) {
    Entry e;
    e.set_guid(guid);
    e.set_name(b64(name));
    e.set_jointype(jointype);
    e.set_exp(150);
    e.set_membernum(membernum);
    e.set_maxmember(maxmember);
    return e;
}

// Wraps the entries in the given order, which is the order touchRow and cellAtIndex count in: the
// first entry is row 0.
GUILD::mGuildInfoList listOf(const std::vector<Entry>& entries) {
    GUILD::mGuildInfoList list;
    for (const Entry& e : entries) *list.add_guildlist() = e;
    return list;
}

// The details a test varies; the rest are fixed in viewOf. Cases fill it by position, so the field
// order matters: {2, 150, 20, 3} is join type 2, 150 exp, 20 members and a required level of 3,
// with power and description left at their defaults. Adding a field in the middle would shift
// every such row.
struct Viewed {
    int jointype = 0;
    int exp = 150;
    int membernum = 3;
    int required = 0;
    int gpower = 1234;
    std::string description = "Hello";
};

// Builds the details answer for a preview. The name is Oak whatever the guid, and name and
// description are base64 like the names in the list.
GUILD::mViewGuildInfo viewOf(int guid, const Viewed& v) {
    GUILD::mViewGuildInfo view;
    view.set_guid(guid);
    view.set_name(b64("Oak"));
    view.set_jointype(v.jointype);
    view.set_exp(v.exp);
    view.set_required(v.required);
    view.set_membernum(v.membernum);
    view.set_gpower(v.gpower);
    view.set_helppoint(12);
    view.set_activity(40);
    view.set_description(b64(v.description));
    return view;
}

// Each pair is a uid and a user type. The uid also makes the name, so uid 11 becomes m11 and a
// test can tell from a row's text which member it shows.
GUILD::mGuildMemberList membersOf(const std::vector<std::pair<int, int>>& uidAndType) {
    GUILD::mGuildMemberList list;
    for (const auto& [uid, type] : uidAndType) {
        auto* m = list.add_memberlist();
        m->set_uid(uid);
        m->set_username(b64("m" + std::to_string(uid)));
        m->set_usertype(type);
        m->set_userexp(uid);
    }
    return list;
}

std::string labelText(engine::Node* parent, const char* name) {
    auto* label = parent ? dynamic_cast<engine::Label*>(parent->getChildByName(name)) : nullptr;
    return label ? label->getString() : "<none>";
}

class KingdomWindowTest : public kingdom_test::KingdomServerTest {
protected:
    // The wait overlay lives in a singleton that outlasts a window, so it is destroyed here, ahead
    // of the base fixture's own teardown. Otherwise an overlay left up by one test could be seen
    // by the overlay checks of the next.
    void TearDown() override {
        LoadTouchDevour::destroyInstance();
        KingdomServerTest::TearDown();
    }

    /** The kingdom lists the server answers 327432 with, by kind; other kinds get `other` (kind 5). */
    void serveLists(const GUILD::mGuildInfoList& global, const GUILD::mGuildInfoList& local, bool kindFive = false) {
        FakeServer& s = server();
        // The handler runs long after this call returns and callers pass temporaries, so both
        // lists are captured by copy; only the server is held by reference.
        s.on(327432, [&s, global, local, kindFive](const engine::test::Frame& f, FakeServer::Conn& c) {
            const std::vector<int32_t> w = wordsOf(f.body);
            // The request body is the uid followed by the wanted kind, so the kind is word 1, and
            // a body too short to hold it counts as kind 0. With kindFive set the answer is
            // labelled 5 whatever was asked for.
            const int kind = kindFive ? 5 : (w.size() > 1 ? w[1] : 0);
            // Only kind 1 picks the local list. Kind 0 and the forced kind 5 both carry the global
            // one, so a test of the odd kind puts its entries in the first argument.
            const std::string bytes = (kind == 1 ? local : global).SerializeAsString();
            s.reply(c, 392712, BodyWriter().i32(kind).block(bytes).take());
        });
    }
    // Answers every search with the same list, whatever the keyword; a test that cares about the
    // keyword reads it from the recorded request. Calling it again in a test changes the answer
    // for later searches.
    void serveSearch(const GUILD::mGuildInfoList& found) {
        FakeServer& s = server();
        const std::string bytes = found.SerializeAsString();
        s.on(327436, [&s, bytes](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392716, BodyWriter().block(bytes).take()); });
    }
    // A preview sends two requests, one for the details and one for the members, and is laid out
    // only when both are answered. That is why the two handlers are set together; with one of them
    // missing, openPreview would wait in vain.
    void servePreview(const GUILD::mViewGuildInfo& view, const GUILD::mGuildMemberList& members) {
        FakeServer& s = server();
        const std::string v = view.SerializeAsString();
        const std::string m = members.SerializeAsString();
        s.on(327435, [&s, v](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392715, BodyWriter().block(v).take()); });
        s.on(327443, [&s, m](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392723, BodyWriter().block(m).take()); });
    }
    // The answer is a single result code. The tests below use 0, which joins, and 3, which is
    // refused with the level message. Tests that expect no answer leave this out or set a silent
    // handler.
    void serveJoin(int result) {
        FakeServer& s = server();
        s.on(327429, [&s, result](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392709, BodyWriter().i32(result).take()); });
    }

    // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    // The window may therefore come back null, and the step after adding it gives the scene one
    // frame before the test looks at it.
    GuildMainUi* openWindow() {
        GuildMainUi* window = GuildMainUi::createGuildUi();
        EXPECT_NE(window, nullptr);
        if (window) window->addAtSceneCenter(true, true);
        frames().step();
        return window;
    }
    // Both page getters cast dynamically, so they give null for a page that doesn't exist as well
    // as for one of another type. The result changes as pages open and close, so fetch it again
    // after a switch.
    static GuildJoinUi* joinPage(GuildMainUi* w) { return dynamic_cast<GuildJoinUi*>(w->getJoinPage()); }
    static GuildJoinInfoUi* preview(GuildMainUi* w) { return dynamic_cast<GuildJoinInfoUi*>(w->getPreviewPage()); }
    static std::string title(BaseWindow* w) { return w->getTitleNode() ? w->getTitleNode()->getTitle() : "<none>"; }

    /** The join page with its global list in. */
    GuildJoinUi* openList(GuildMainUi* window) {
        // The left button opens the join page, and its first opening sends the request for the
        // global list. The server's answer must therefore be set with serveLists before this is
        // called.
        window->leftBtnCallBack();
        GuildJoinUi* page = joinPage(window);
        EXPECT_NE(page, nullptr);
        // A failed EXPECT doesn't stop the helper, so the lambda checks page again before using
        // it. A null page then ends as a failed wait and a null return, not as a crash.
        EXPECT_TRUE(until([&] { return page && !page->isWaiting(); }));
        return page;
    }
    /** Touches row i of the list. */
    static void touchRow(GuildJoinUi* page, int i) {
        // An ASSERT in a helper leaves only the helper, not the test that called it. Callers
        // therefore check afterwards that a preview really exists.
        ASSERT_NE(page->getTable(), nullptr);
        engine::TableViewCell* cell = page->getTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        // Calls the table's touch handler directly with the real cell, so the row's index comes
        // from the cell and no touch position has to be worked out.
        page->tableCellTouched(page->getTable(), cell);
    }
    /** A window on the preview of kingdom 77, laid out. */
    GuildJoinInfoUi* openPreview(GuildMainUi* window) {
        // Which kingdom is shown follows from row 0 of the served list, so that list needs at
        // least one entry, and servePreview or handlers of the test's own must be in place by now.
        GuildJoinUi* page = openList(window);
        if (!page) return nullptr;
        touchRow(page, 0);
        GuildJoinInfoUi* shown = preview(window);
        EXPECT_NE(shown, nullptr);
        // Being laid out means both answers have arrived. Before that the labels and table rows
        // can't be relied on, so tests that read them go through this wait.
        EXPECT_TRUE(until([&] { return shown && shown->isLaidOut(); }));
        return shown;
    }
};

// The colours tell the outcomes apart: orange for toasts about a join, red for search errors and a
// timed-out wait, blue for a join button that can be used, and grey for one whose kingdom is full,
// closed or already applied to.
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kBlue(90, 170, 197);

// --- the window's pages -------------------------------------------------------------------------

TEST_F(KingdomWindowTest, PagesSwitchInPlace) {
    // Two rows are needed, since the test later touches row 1 while the preview of row 0 is still
    // open. The local list is left empty because nothing here asks for it.
    serveLists(listOf({entry(77, "Oak"), entry(78, "Elm")}), {});
    servePreview(viewOf(77, {}), membersOf({{1, 1}}));
    GuildMainUi* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTag(), 201);
    EXPECT_EQ(title(window), "TXT_BASE_KINGDOMS");
    EXPECT_TRUE(window->getHomePage()->isVisible());

    GuildJoinUi* page = openList(window);
    ASSERT_NE(page, nullptr);
    engine::Node* back = window->getContent()->getChildByName("backBtn");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(title(window), "TXT_JOIN_KINGDOM");
    EXPECT_FALSE(window->getHomePage()->isVisible());

    // Going back hides the join page without destroying it, so the page pointer stays good and is
    // used again below.
    window->backButtonCallback();
    EXPECT_EQ(title(window), "TXT_BASE_KINGDOMS");
    EXPECT_TRUE(window->getHomePage()->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(back->isVisible());

    // The second visit must show the same page object with the list it already holds. Settling
    // first gives a mistaken second request time to reach the server, so the count of one means
    // something.
    window->leftBtnCallBack();
    settle();
    EXPECT_EQ(joinPage(window), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(sent(327432).size(), 1u);

    // A second row touch while a preview is open does nothing; back twice goes home.
    touchRow(page, 0);
    GuildJoinInfoUi* first = preview(window);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(page->isVisible());
    // Row 1 is kingdom 78. The open preview must stay the same object and still show 77, otherwise
    // a quick double touch could swap the kingdom under the player.
    touchRow(page, 1);
    EXPECT_EQ(preview(window), first);
    EXPECT_EQ(first->getGuid(), 77);
    // Closing a preview removes it, unlike the join page, which is only hidden. After this call
    // the first pointer must not be followed.
    window->backButtonCallback();
    EXPECT_EQ(preview(window), nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(title(window), "TXT_JOIN_KINGDOM");
    window->backButtonCallback();
    EXPECT_TRUE(window->getHomePage()->isVisible());

    // The create page is made when the right button is pressed. It has to match the window's
    // content size, and the shared back button stays hidden on it.
    window->rightBtnCallBack();
    ASSERT_NE(window->getCreatePage(), nullptr);
    EXPECT_TRUE(window->getCreatePage()->isVisible());
    EXPECT_EQ(window->getCreatePage()->getContentSize(), window->getWindowContentSize());
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(title(window), "TXT_CREATE_KINGDOM");

    window->removeWindowFromParent();
    // The instance pointer is cleared only after the removal has gone through, so the test runs
    // frames until it is null before opening another window.
    ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));
    GuildMainUi* again = openWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getHomePage()->isVisible());
    // Nothing of the page state carries over: a new window starts at home, and its create page is
    // null until asked for.
    EXPECT_EQ(again->getCreatePage(), nullptr);
    EXPECT_EQ(title(again), "TXT_BASE_KINGDOMS");
}

TEST_F(KingdomWindowTest, HelpAndJoinTypeTexts) {
    GuildMainUi* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Drops calls made to the Java side while the window opened, so the single HelpshiftCall
    // counted below can only come from the tip button.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    window->rightTipBtnCallBack();
    const auto calls = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, R"({"showSingleFAQ":"33"})");

    // Types 0 to 2 have a text. The values just outside, 3 and -1, must give an empty string,
    // since the type comes from the server and may be anything.
    const std::pair<int, const char*> types[] = {{0, "TXT_ANY_ONE_CAN_JOIN"}, {1, "TXT_KINGDOM_JOIN_NEED_VERIFY"},
                                                 {2, "TXT_KINGDOM_CLOSED"}, {3, ""}, {-1, ""}};
    for (const auto& [type, shown] : types) EXPECT_EQ(GuildMainUi::getShowJoinType(type), shown) << type;
}

// --- the list and the search --------------------------------------------------------------------

TEST_F(KingdomWindowTest, ListsAreFetchedOnceEachAndRowsShowTheirKingdom) {
    // The name holds a two-byte UTF-8 letter, which shows that the base64 round trip keeps bytes
    // above 127 intact. The two lists differ in length, 1 and 2, so the size alone tells which one
    // is shown.
    serveLists(listOf({entry(77, "Oak \xc3\xa9", 1, 0, 30)}), listOf({entry(90, "Pine"), entry(91, "Fir")}));
    GuildMainUi* window = openWindow();
    GuildJoinUi* page = openList(window);
    ASSERT_NE(page, nullptr);
    // One request with kind 0: opening the page asks for the global list only, and the local list
    // waits for its button.
    EXPECT_EQ(sent(327432), (std::vector<std::vector<int32_t>>{{kUid, 0}}));
    ASSERT_EQ(page->getShownList().guildlist_size(), 1);

    engine::TableViewCell* cell = page->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    engine::Node* row = cell->getChildByName("myNode");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelText(row, "nameLb"), "Oak \xc3\xa9");
    EXPECT_EQ(labelText(row, "numLb"), "0/30");
    EXPECT_EQ(labelText(row, "joinTypeLb"), "TXT_KINGDOM_JOIN_NEED_VERIFY");
    engine::Node* gauge = row->getChildByName("activtyNode");
    EXPECT_NE(gauge, nullptr);

    // The first press on local has to ask the server, hence the wait. The later switches are
    // checked with no frame in between, so they can only be served from the lists the page has
    // kept.
    page->localBtnCallBack();
    ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
    EXPECT_EQ(page->getShownList().guildlist_size(), 2);
    page->golbalBtnCallBack();
    EXPECT_FALSE(page->isWaiting());
    EXPECT_EQ(page->getShownList().guildlist_size(), 1);
    page->localBtnCallBack();
    EXPECT_EQ(page->getShownList().guildlist_size(), 2);
    settle();
    // Four showings but two requests, one for each kind. The settle before it lets any surplus
    // request arrive and spoil the count.
    EXPECT_EQ(sent(327432), (std::vector<std::vector<int32_t>>{{kUid, 0}, {kUid, 1}}));
}

TEST_F(KingdomWindowTest, EmptyAnswersAndAnUnknownKind) {
    serveLists({}, {});
    serveSearch({});
    GuildMainUi* window = openWindow();
    GuildJoinUi* page = openList(window);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getEmptyLabel(), nullptr);
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
    EXPECT_EQ(page->getEmptyLabel()->getString(), "TXT_KINGDOM_JOIN_NONE_TIPS");

    // The empty label is shared by the list and the search. It must vanish while a search is under
    // way and come back with the search's own text, or the player would read "none found" before
    // the answer is in.
    page->getSearchBox()->typeText("Oak");
    page->serachBtnCallBack();
    EXPECT_FALSE(page->getEmptyLabel()->isVisible());
    ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
    EXPECT_EQ(page->getEmptyLabel()->getString(), "TXT_KINGDOM_SEARCH_NONE_TIPS");

    // A found kingdom, then an answer whose counts run past the frame: read as an empty list.
    serveSearch(listOf({entry(50, "Found")}));
    page->serachBtnCallBack();
    ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
    // Showing one kingdom first matters: the bad answer that follows must replace it, and the drop
    // from 1 to 0 proves that the old result isn't left standing.
    EXPECT_EQ(page->getShownList().guildlist_size(), 1);
    FakeServer& s = server();
    s.on(327436, [&s](const engine::test::Frame&, FakeServer::Conn& c) {
        // Both counts are the largest signed 32-bit value with only three bytes behind them. A
        // reader has to compare them with what is left in the frame before using them, and in
        // signed 32-bit arithmetic adding even 1 would overflow.
        s.reply(c, 392716, BodyWriter().u32(0x7fffffff).u32(0x7fffffff).raw({1, 2, 3}).take());
    });
    page->serachBtnCallBack();
    ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
    EXPECT_EQ(page->getShownList().guildlist_size(), 0);
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
    EXPECT_FALSE(page->getTable()->isVisible());

    // A kind the page does not know is shown, but the local list is still fetched later.
    serveLists(listOf({entry(5, "Odd")}), {}, true);
    page->localBtnCallBack();
    // Waits for the row itself instead of isWaiting, because what is being shown here is that an
    // answer marked with kind 5 still reaches the table.
    ASSERT_TRUE(until([&] { return page->getShownList().guildlist_size() == 1; }));
    serveLists({}, listOf({entry(6, "Real")}));
    // Checked without waiting for the server. An empty answer counts as fetched, so no new request
    // is needed, and the count of 0 also shows that the kind 5 answer, which held one entry,
    // didn't overwrite the kept global list.
    page->golbalBtnCallBack();
    EXPECT_EQ(page->getShownList().guildlist_size(), 0);  // the kept global list, still empty
}

TEST_F(KingdomWindowTest, KeywordLengthsDecideTheSearch) {
    serveLists({}, listOf({entry(90, "Pine")}));
    serveSearch(listOf({entry(50, "Found")}));
    GuildMainUi* window = openWindow();
    GuildJoinUi* page = openList(window);
    ASSERT_NE(page, nullptr);
    // The limits are in bytes, not characters: 3 to 18 bytes are searched. Two-byte letters are
    // the way to get past 18 bytes while staying inside the box's character limit, here 9 x 2 + 1
    // = 19.
    const std::string twoByte = "\xc3\xa9";
    std::string nineteen;
    for (int i = 0; i < 9; ++i) nineteen += twoByte;
    nineteen += "a";  // 10 characters, within the box's 18, but 19 bytes
    const struct Case {
        const char* name;
        std::string typed;
        const char* toast;  // null: searched
    } cases[] = {
        {"empty", "", "TXT_KINGDOM_SEARCH_NO_KEYWORDS_TIPS"},
        {"2 bytes", "ab", "TXT_CHANGE_NICKNAME_NOTE_ERROR"},
        {"19 bytes", nineteen, "TXT_CHANGE_NICKNAME_NOTE_ERROR"},
        {"3 bytes", "abc", nullptr},
        {"18 bytes", "abcdefghijklmnopqr", nullptr},
        {"20 typed, cut to 18", "abcdefghijklmnopqrst", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        // The server's record runs on through all the cases, so each case compares with the count
        // it started from. The settle before it makes sure nothing from the previous case is still
        // on its way.
        const std::size_t before = server().received(327436).size();
        page->getSearchBox()->typeText(c.typed);
        page->serachBtnCallBack();
        settle();
        const auto searches = server().received(327436);
        if (c.toast) {
            // Reading the toasts also empties them, so each case sees only its own. An empty
            // keyword has its own message; too short and too long share one.
            EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{c.toast, kRed}}));
            EXPECT_EQ(searches.size(), before);
            continue;
        }
        EXPECT_TRUE(toasts().empty());
        ASSERT_EQ(searches.size(), before + 1);
        // The keyword is read back from the box and not taken from the case, since the box may
        // have cut it: 20 typed letters leave 18, and those 18 are what must be sent.
        const std::string keyword = page->getSearchBox()->getText();
        const std::string encoded = b64(keyword);
        EXPECT_EQ(searches.back().body, BodyWriter().i32(kUid).text(encoded).take());
        ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
        EXPECT_EQ(page->getShownList().guildlist(0).guid(), 50);
    }
    // The search left the local list unfetched, so the local button asks for it.
    page->localBtnCallBack();
    settle();
    EXPECT_EQ(sent(327432).back(), (std::vector<int32_t>{kUid, 1}));
    ASSERT_TRUE(until([&] { return !page->isWaiting(); }));
    EXPECT_EQ(page->getShownList().guildlist(0).guid(), 90);
}

// --- the preview --------------------------------------------------------------------------------

TEST_F(KingdomWindowTest, PreviewWaitsForBothAnswersInEitherOrder) {
    serveLists(listOf({entry(77, "Oak")}), {});
    const GUILD::mViewGuildInfo view = viewOf(77, {});
    // One member for each way a user type is shown: 1 and 2 are named roles, 0 is a blank but
    // visible label, and 7 stands for a type the client doesn't know.
    const GUILD::mGuildMemberList members = membersOf({{11, 1}, {12, 2}, {13, 0}, {14, 7}});
    for (bool membersFirst : {true, false}) {
        SCOPED_TRACE(membersFirst ? "members first" : "details first");
        // Unanswered, so the test sends the two answers itself in the order of the row.
        server().on(327435, [](const engine::test::Frame&, FakeServer::Conn&) {});
        server().on(327443, [](const engine::test::Frame&, FakeServer::Conn&) {});
        // Requests from the first pass are still in the record on the second, so the wait below
        // looks for one more than before.
        const std::size_t before = server().received(327443).size();
        GuildMainUi* window = openWindow();
        GuildJoinUi* page = openList(window);
        ASSERT_NE(page, nullptr);
        // Starts listening before the touch, so a note posted at any time from the request to the
        // answer is counted.
        Notes notes({"Ref_Guild_Info"});
        touchRow(page, 0);
        GuildJoinInfoUi* shown = preview(window);
        ASSERT_NE(shown, nullptr);
        // The member request is the later of the two, so once it has arrived the details request
        // has too, and the last two frames in the record are the pair to check.
        ASSERT_TRUE(until([&] { return server().received(327443).size() == before + 1; }));
        const auto all = server().received();
        std::vector<uint32_t> order;
        for (auto it = all.end() - 2; it != all.end(); ++it) order.push_back(it->id);
        EXPECT_EQ(order, (std::vector<uint32_t>{327435, 327443}));
        EXPECT_EQ(wordsOf(all.back().body), (std::vector<int32_t>{kUid, 77}));
        EXPECT_EQ(wordsOf((all.end() - 2)->body), (std::vector<int32_t>{kUid, 77}));

        FakeServer::Conn& conn = server().connection(0);
        const auto pushMembers = [&] { server().push(conn, 392723, BodyWriter().block(members.SerializeAsString()).take()); };
        const auto pushDetails = [&] { server().push(conn, 392715, BodyWriter().block(view.SerializeAsString()).take()); };
        if (membersFirst) {
            pushMembers();
            ASSERT_TRUE(until([] { return GuildMembersData::getInstce()->getMemberNum() == 4; }));
            // The members go into the shared store and are announced exactly once, even though the
            // preview is still waiting for its details.
            EXPECT_EQ(notes.take(), std::vector<Note>{Note("Ref_Guild_Info")});
        } else {
            pushDetails();
            ASSERT_TRUE(until([&] { return shown->getViewed().guid() == 77; }));
        }
        // Gives the preview several frames in which it could lay itself out too early. Checking
        // right after the first answer could pass merely because nothing had run yet.
        for (int i = 0; i < 5; ++i) frames().step();
        EXPECT_FALSE(shown->isLaidOut());
        membersFirst ? pushDetails() : pushMembers();
        ASSERT_TRUE(until([&] { return shown->isLaidOut(); }));
        EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 4);

        // Row 3 on are the members, their role column as a table.
        const std::pair<int, std::pair<const char*, bool>> roles[] = {
            {3, {"TXT_BASE_KING", true}}, {4, {"TXT_BASE_DUKE", true}}, {5, {" ", true}}, {6, {"", false}}};
        for (const auto& [row, role] : roles) {
            engine::TableViewCell* cell = shown->getTable()->cellAtIndex(row);
            ASSERT_NE(cell, nullptr) << row;
            engine::Node* item = cell->getChildByName("member");
            ASSERT_NE(item, nullptr) << row;
            auto* label = dynamic_cast<engine::Label*>(item->getChildByTag(GuildInfoItemCell::kRoleTag));
            ASSERT_NE(label, nullptr) << row;
            EXPECT_EQ(label->getString(), role.first) << row;
            EXPECT_EQ(label->isVisible(), role.second) << row;
            // The uids start at 11 in row 3, so row 6 must read m14, as 11 + 6 - 3 = 14. This ties
            // each role to the right member and shows that the server's order is kept.
            EXPECT_EQ(labelText(item, "userName"), "m" + std::to_string(11 + row - 3)) << row;
        }
        window->removeWindowFromParent();
        ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));
    }
}

TEST_F(KingdomWindowTest, PreviewShowsTheKingdom) {
    serveLists(listOf({entry(77, "Oak")}), {});
    // Total exp is turned into progress within a level. 150 is level 2: 100 went on level 1,
    // leaving 50 of 200, or 25%. 5000 is the top level: past the 300 needed to reach it are 4700,
    // shown against itself as a full bar. Power is divided by ten and cut toward zero, so 1234
    // gives 123, -15 gives -1 and 9 gives 0.
    const struct Case {
        const char* name;
        Viewed viewed;
        std::string exp, members, power;
        float fill;
        const char* level;
    } cases[] = {
        {"mid level", {0, 150, 3, 0, 1234, "Hello"}, "50 /200(25.0%)", "3 /20", "123", 0.25f, "2"},
        {"top level", {0, 5000, 30, 0, -15, ""}, "4700 /4700(100.0%)", "30 /30", "-1", 1.f, "3"},
        {"level 1", {0, 0, 0, 0, 9, "x"}, "0 /100(0.0%)", "0 /10", "0", 0.f, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servePreview(viewOf(77, c.viewed), membersOf({{1, 1}}));
        GuildMainUi* window = openWindow();
        GuildJoinInfoUi* shown = openPreview(window);
        ASSERT_NE(shown, nullptr);
        engine::Node* left = shown->getLeft();
        EXPECT_EQ(labelText(left, "expLb"), c.exp);
        auto* bar = dynamic_cast<ProgressSprite*>(left->getChildByName("expBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getProgress(), c.fill);
        // The limit is the one for the kingdom's level, 10, 20 or 30 here, and not a figure from
        // the answer: the details carry only the current member count.
        EXPECT_EQ(labelText(left, "memberLb"), "TXT_BASE_MEMBERS:" + c.members);
        EXPECT_EQ(labelText(left, "powerLb"), "TXT_BASE_POWER:" + c.power);
        EXPECT_EQ(labelText(left, "nameLb"), "Oak");
        EXPECT_EQ(labelText(left, "joinTypeLb"), "TXT_JOIN_TYPE:TXT_ANY_ONE_CAN_JOIN");
        EXPECT_EQ(labelText(left->getChildByName("levelNode"), "LevelLB"), c.level);
        // The description row is there even when the text is empty.
        EXPECT_EQ(shown->numberOfCellsInTableView(shown->getTable()), 4);
        engine::TableViewCell* description = shown->getTable()->cellAtIndex(1);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(labelText(description, "description"), c.viewed.description);
        window->removeWindowFromParent();
        ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));
    }
}

TEST_F(KingdomWindowTest, UnreadableAnswersShowZerosAndEmptyTheStore) {
    serveLists(listOf({entry(77, "Oak")}), {});
    FakeServer& s = server();
    GUILD::mGuildMemberList old = membersOf({{1, 1}});
    // Puts one member in the store beforehand, so that finding 0 later proves the unreadable
    // answer emptied it and didn't just leave it alone.
    GuildMembersData::getInstce()->addGuildMenber(&old);
    // A count past the frame, and a block that does not parse.
    s.on(327435, [&s](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392715, BodyWriter().u32(5000).u32(5000).take()); });
    // Every 0xff byte says that another byte of the number follows, so the protobuf data ends
    // inside its first tag and parsing fails. The length is given so that exactly these three
    // bytes are sent.
    s.on(327443, [&s](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392723, BodyWriter().block(std::string("\xff\xff\xff", 3)).take()); });
    GuildMainUi* window = openWindow();
    GuildJoinInfoUi* shown = openPreview(window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 0);
    // Unreadable answers still count as answers: the preview is laid out instead of waiting for
    // ever, with the values of a kingdom at 0 exp, which is level 1 with 100 exp to go and room
    // for 10.
    EXPECT_EQ(labelText(shown->getLeft(), "expLb"), "0 /100(0.0%)");
    EXPECT_EQ(labelText(shown->getLeft(), "memberLb"), "TXT_BASE_MEMBERS:0 /10");
    // Only the three fixed rows remain, with no member row below them.
    EXPECT_EQ(shown->numberOfCellsInTableView(shown->getTable()), 3);
}

// --- joining ------------------------------------------------------------------------------------

TEST_F(KingdomWindowTest, JoinChecksInTheirOrder) {
    serveLists(listOf({entry(77, "Oak")}), {});
    // Each case breaks its own rule and also the ones checked after it, so the toast shows which
    // check came first. The full kingdom is also closed and asks for level 3; the closed one has
    // room, 3 of 20, but asks for level 3 too.
    const struct Case {
        const char* name;
        Viewed viewed;
        int playerExp;
        bool greyAtStart;
        const char* toast;
    } cases[] = {
        // Level 2 allows 20 members: full is refused before closed and level.
        {"full", {2, 150, 20, 3}, 0, true, "TXT_JOIN_KINGDOM_MEMBER_FULL_TIPS"},
        {"closed", {2, 150, 3, 3}, 0, true, "TXT_JOIN_KINGDOM_CLOSED_TIPS"},
        {"level", {1, 150, 3, 3}, 150, false, "TXT_JOIN_KINGDOM_NEED_LEVEL_TIPS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myAccount->setExp(c.playerExp);
        servePreview(viewOf(77, c.viewed), membersOf({{1, 1}}));
        GuildMainUi* window = openWindow();
        GuildJoinInfoUi* shown = openPreview(window);
        ASSERT_NE(shown, nullptr);
        // Full and closed are visible on the button from the start. A level that is too low is
        // not: that button is blue and refuses only when pressed.
        EXPECT_EQ(shown->getJoinButton()->getColor(), c.greyAtStart ? kGrey : kBlue);
        toasts();
        shown->joinBtnCallBack();
        EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{c.toast, kOrange}}));
        settle();
        // All three refusals are decided by the client. The settle gives a request time to arrive,
        // so an empty record shows that none was sent.
        EXPECT_TRUE(server().received(327429).empty());
        window->removeWindowFromParent();
        ASSERT_TRUE(until([] { return GuildMainUi::getInstance() == nullptr; }));
    }
}

TEST_F(KingdomWindowTest, AShortGuildLevelTableGivesAFullBarAndAFullKingdom) {
    // The table names two levels but has a member limit for the first only. 150 exp is level 2,
    // the last, so its 50 exp past 100 are shown as 50 of 50. The limit missing for level 2 reads
    // as 0, and 0 members against a limit of 0 already counts as full.
    fixtures().json("res/sc/guildLevel.sc", R"({"s_guildLevel":{"exp":[0,100],"member":[10],"max":2}})");
    // The fixture has loaded its own level table before, so the data is loaded again after the
    // file is replaced. Both loads must come before the window opens, or the preview would use the
    // old figures.
    loadGlobals(baseGlobals());
    ScDataManager::getInstance()->loadLogoSC();
    serveLists(listOf({entry(77, "Oak")}), {});
    servePreview(viewOf(77, {0, 150, 0, 0}), membersOf({}));
    GuildMainUi* window = openWindow();
    GuildJoinInfoUi* shown = openPreview(window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(labelText(shown->getLeft(), "expLb"), "50 /50(100.0%)");
    EXPECT_EQ(labelText(shown->getLeft(), "memberLb"), "TXT_BASE_MEMBERS:0 /0");
    toasts();
    shown->joinBtnCallBack();
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_JOIN_KINGDOM_MEMBER_FULL_TIPS", kOrange}}));
}

TEST_F(KingdomWindowTest, AKingdomNeedingApprovalIsAppliedToOnce) {
    serveLists(listOf({entry(77, "Oak", 1)}), {});
    // Join type 1 with no required level and 3 of 20 members passes every check, so the press goes
    // on to an application. No join answer is served, so everything checked below has to happen
    // without one.
    servePreview(viewOf(77, {1, 150, 3, 0}), membersOf({{1, 1}}));
    GuildMainUi* window = openWindow();
    GuildJoinInfoUi* shown = openPreview(window);
    ASSERT_NE(shown, nullptr);
    GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
    // Set to false first, so that finding it true afterwards shows the press did it.
    guilds->setSaveJoinGuid(false);
    toasts();
    shown->joinBtnCallBack();
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_JOIN_KINGDOM_NEED_VERIFY_TIPS", kOrange}}));
    EXPECT_TRUE(guilds->getSaveJoinGuid());
    EXPECT_TRUE(guilds->isApplyGuid(77));
    EXPECT_EQ(shown->getJoinButton()->getColor(), kGrey);
    // An application doesn't block the screen: its message, the stored guid and the grey button
    // all come at once, whereas joining an open kingdom puts up the wait overlay.
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    ASSERT_TRUE(until([&] { return server().received(327429).size() == 1; }));
    EXPECT_EQ(sent(327429).front(), (std::vector<int32_t>{kUid, 77}));

    // The stored guid stops the second press in the client. The player is told it is a repeat, and
    // the server's count stays at one.
    shown->joinBtnCallBack();
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_KINGDOM_JOIN_REPEAT_TIPS", kOrange}}));
    settle();
    EXPECT_EQ(server().received(327429).size(), 1u);

    // Opened again later, the preview starts grey.
    window->backButtonCallback();
    // The old preview is gone after going back, so this is a new object that must wait for its own
    // answers. Its grey button can only come from the stored application.
    touchRow(joinPage(window), 0);
    GuildJoinInfoUi* again = preview(window);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(until([&] { return again->isLaidOut(); }));
    EXPECT_EQ(again->getJoinButton()->getColor(), kGrey);
}

TEST_F(KingdomWindowTest, AnOpenKingdomIsJoinedAtOnce) {
    serveLists(listOf({entry(77, "Oak")}), {});
    servePreview(viewOf(77, {}), membersOf({{1, 1}}));
    serveJoin(0);
    // An application to another kingdom is pending. A successful join has to clear it along with
    // all the others, which the checks on 40 and 77 confirm.
    myAccount->getPGuildInfoManager()->addApplyGuid(40);
    GuildMainUi* window = openWindow();
    GuildJoinInfoUi* shown = openPreview(window);
    ASSERT_NE(shown, nullptr);
    // Made only after the preview is laid out, because the member answer posts this same note.
    // Listening earlier would count two instead of the one posted by the join.
    Notes notes({"Ref_Guild_Info"});
    toasts();
    shown->joinBtnCallBack();
    // The overlay must be up as soon as the press returns, before any frame runs, so that a second
    // touch can't send another request.
    ASSERT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getLabel()->getString(), "TXT_SENDING_DATA_WAIT_TIPS");
    ASSERT_TRUE(until([] { return WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag) != nullptr; }));
    // The two windows change places over some frames, so each is waited for by itself. The count
    // of one open window below then holds for the new kingdom window alone.
    ASSERT_TRUE(until([] { return WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag) == nullptr; }));

    GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
    EXPECT_TRUE(guilds->isJoinGuild());
    EXPECT_EQ(guilds->getGuildInfo()->getGuid(), 77);
    EXPECT_FALSE(guilds->isApplyGuid(40));
    EXPECT_FALSE(guilds->isApplyGuid(77));
    auto* kingdomWindow = dynamic_cast<KingDomUi*>(WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag));
    ASSERT_NE(kingdomWindow, nullptr);
    // Compares pointers: the window shows the very object the manager holds, so later changes to
    // the guild info reach it without copying.
    EXPECT_EQ(kingdomWindow->getGuildInfo(), guilds->getGuildInfo());
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1);
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_JOIN_KINGDOM_OK_TIPS", engine::Color3B(170, 249, 255)}}));
    EXPECT_EQ(notes.take(), std::vector<Note>{Note("Ref_Guild_Info")});
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    // Closes the kingdom window and waits until the window manager is empty, so that the next test
    // starts with no window open.
    kingdomWindow->removeWindowFromParent();
    ASSERT_TRUE(until([] { return WindowManager::getInstance()->getOpenWindowCount() == 0; }));
}

TEST_F(KingdomWindowTest, ARefusedInstantJoinMayBeTriedAgain) {
    serveLists(listOf({entry(77, "Oak")}), {});
    servePreview(viewOf(77, {}), membersOf({{1, 1}}));
    serveJoin(3);
    myAccount->getPGuildInfoManager()->addApplyGuid(40);  // an earlier application, which stays
    GuildMainUi* window = openWindow();
    GuildJoinInfoUi* shown = openPreview(window);
    ASSERT_NE(shown, nullptr);
    toasts();
    shown->joinBtnCallBack();
    // The overlay going away marks the end of the join attempt, whether it worked or not, which
    // makes it the signal to wait for when no new window is expected.
    ASSERT_TRUE(until([] { return LoadTouchDevour::getInstace()->getOverlay() == nullptr; }));
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_JOIN_KINGDOM_NEED_LEVEL_TIPS", kOrange}}));
    GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
    // A refusal must not leave 77 stored as applied to. If it did, the next press would be stopped
    // as a repeat and the button would be grey.
    EXPECT_FALSE(guilds->isApplyGuid(77));
    EXPECT_TRUE(guilds->isApplyGuid(40));
    EXPECT_FALSE(guilds->isJoinGuild());
    EXPECT_EQ(shown->getJoinButton()->getColor(), kBlue);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag), window);

    // The second press must reach the server again, which is why two requests are expected. It is
    // refused once more, so there may be toasts, but none of them may be the repeat message.
    shown->joinBtnCallBack();
    ASSERT_TRUE(until([&] { return server().received(327429).size() == 2; }));
    ASSERT_TRUE(until([] { return LoadTouchDevour::getInstace()->getOverlay() == nullptr; }));
    for (const auto& [text, colour] : toasts()) EXPECT_NE(text, "TXT_KINGDOM_JOIN_REPEAT_TIPS");
}

}  // namespace

namespace {

TEST_F(KingdomWindowTest, AnUnansweredInstantJoinGivesTheButtonBackAndALateAnswerStillJoins) {
    // Sets the network time-out to 5 seconds for this test. It is given as text, like the other
    // globals, and has to be in place before the join request starts its wait.
    net_test::ConnectionTest::globals["GLOBAL_NETWORK_MESSAGE2_TIMEOUT"] = "5";
    serveLists(listOf({entry(77, "Oak")}), {});
    servePreview(viewOf(77, {}), membersOf({{1, 1}}));
    server().on(327429, [](const engine::test::Frame&, FakeServer::Conn&) {});  // the server stays silent
    GuildMainUi* window = openWindow();
    GuildJoinInfoUi* shown = openPreview(window);
    ASSERT_NE(shown, nullptr);
    toasts();
    shown->joinBtnCallBack();
    ASSERT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    // 4.5 seconds is just short of the time-out and the further 1.0 brings it to 5.5, so the two
    // checks pin the end of the wait between those points.
    frames().runFor(4.5);
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr) << "the wait lasts the network time-out";
    frames().runFor(1.0);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_GET_DATA_FAILED", kRed}}));
    EXPECT_EQ(shown->getJoinButton()->getColor(), kBlue);
    // As after a refusal, nothing is stored as applied to and the button is blue again. Without
    // that the second try below would be turned away as a repeat.
    EXPECT_FALSE(myAccount->getPGuildInfoManager()->isApplyGuid(77));

    // Tried again: the second request goes out under a new wait.
    shown->joinBtnCallBack();
    ASSERT_TRUE(until([&] { return server().received(327429).size() == 2; }));
    EXPECT_TRUE(shown->isJoinWaiting());

    // The first answer, late: the join happens as it would have, once.
    server().reply(server().connection(server().connections() - 1), 392709, BodyWriter().i32(0).take());
    ASSERT_TRUE(until([] { return WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag) != nullptr; }));
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildInfo()->getGuid(), 77);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag), nullptr);
    WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag)->removeWindowFromParent();
    ASSERT_TRUE(until([] { return WindowManager::getInstance()->getOpenWindowCount() == 0; }));
}

}  // namespace
