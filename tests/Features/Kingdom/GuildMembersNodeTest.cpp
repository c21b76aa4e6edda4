// The members tab against the fake game server: the list and its sorting, the role menu, its actions, appointments and kicks.
#include "KingdomServerFixture.h"

#include "Features/Kingdom/GuildMembersNode.h"
#include "Features/Kingdom/KingdomNode.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQGuildInfo.h"
#include "UI/CommonDialog.h"
#include "UI/MenuList.h"
#include "UI/WindowManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "support/harness/Touches.h"

#include "user_guild.pb.h"

#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using kingdom_test::b64;
using kingdom_test::Toasts;
using protocol_test::kUid;
using protocol_test::Note;
using protocol_test::Notes;

// The guild id set on the account's record. The member-list request carries it after the player's
// uid, so a test can compare the whole body with {kUid, kGuid}.
constexpr int kGuid = 77;
// Toast colours the tests compare along with the text: light blue for an action that went through,
// orange for a locked function, red for a limit that was reached.
const engine::Color3B kLightBlue(170, 249, 255);
const engine::Color3B kOrange(242, 146, 40);
const engine::Color3B kRed(255, 0, 0);

// One row of the served list. The type is 0 for a civilian, 1 for the king and 2 for a duke. The
// numbers after it default to 0, so {9, 0, 50} is a civilian with 50 experience.
struct Member {
    int uid;
    int type;
    int exp = 0;
    int donated = 0;
    int powers = 0;
    int help = 0;
};

// Builds the protobuf block the server answers with. Names are base64 encoded as on the wire, so
// uid 9 shows as "m9" once decoded. Powers go out times ten, 30 as 300, which leaves their order
// unchanged.
GUILD::mGuildMemberList membersOf(const std::vector<Member>& members) {
    GUILD::mGuildMemberList list;
    for (const Member& m : members) {
        auto* entry = list.add_memberlist();
        entry->set_uid(m.uid);
        entry->set_username(b64("m" + std::to_string(m.uid)));
        entry->set_usertype(m.type);
        entry->set_userexp(m.exp);
        entry->set_donated(m.donated);
        entry->set_powers(m.powers * 10);
        entry->set_helppoint(m.help);
    }
    return list;
}

// Reduces the rows to their uids in display order, so one comparison checks both which members are
// shown and how they are sorted.
std::vector<int> uidsOf(const std::vector<GuildMemberData>& rows) {
    std::vector<int> out;
    for (const GuildMemberData& r : rows) out.push_back(r.getuid());
    return out;
}

// A null menu gives an empty list, so a menu that did not open fails the comparison of labels
// instead of crashing the test.
std::vector<std::string> labelsOf(const MenuList* menu) {
    std::vector<std::string> out;
    if (menu) {
        for (const engine::Label* l : menu->getLabels()) out.push_back(l->getString());
    }
    return out;
}

class GuildMembersNodeTest : public kingdom_test::KingdomServerTest {
protected:
    std::string globals() const override {
        // Begins with a comma because it continues the fields of baseGlobals(). The duke limit of
        // 2 is what the cap test counts against, and the friend limit of 1 lets a single
        // addFriend() fill the list.
        return baseGlobals() + R"(,"GLOBAL_KINGDOMS_DUKE_MAX":2,"GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":1)";
    }
    // The function table and the texts are in place before newAccount() makes the account. The
    // guild record comes last because it is stored on that account, so a test that calls
    // newAccount() again has to set the record again too.
    void SetUp() override {
        KingdomServerTest::SetUp();
        // State 0 is the open state and 1 the locked one. The target names the text shown for a
        // locked function, here "Friends later". The friend test changes state and show on the
        // loaded function instead of writing this table again.
        fixtures().json("res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[
            {"gfid":7004,"state":0,"unkey":"FUNCTION_ADD_FRIENDS","target":"TXT_ADD_LOCKED","show":1,"viptips":""}]}})");
        // The placeholders <$1> and <$2> are filled by the code under test: with a limit of 2 the
        // cap text becomes "At most 2 dukes".
        texts(R"("TXT_VISIT_ISLAND":"Visit","TXT_BASE_DETAIL":"Detail","TXT_BASE_GUESTBOOK":"Book","TXT_ADD_TO_FRIEND":"Befriend",)"
              R"("TXT_KINGDOM_MENU_APPOINTED_DUKE":"Make duke","TXT_KINGDOM_MENU_APPOINTED_CIVILIAN":"Make civilian",)"
              R"("TXT_KINGDOM_MENU_APPOINTED_KING":"Crown","TXT_KINGDOM_MENU_KICK":"Kick",)"
              R"("TXT_KINGDOM_DUKE_MAX_TIPS":"At most <$1> dukes","TXT_KINGDOM_APPOINTED_SUCCESS":"<$1> is now <$2>",)"
              R"("TXT_BASE_DUKE":"Duke","TXT_BASE_KING":"King","TXT_BASE_CIVILIAN":"Civilian",)"
              R"("TXT_KINGDOM_KICKED_OUT_SUCCESS":"<$1> left","TXT_ADD_FRIEND_TIPS":"Request sent","TXT_ADD_LOCKED":"Friends later",)"
              R"("TXT_ADD_FRIEND_MY_MAX":"Too many friends")");
        newAccount();
        // The helpers add their nodes to getRunningScene(), so a scene has to be running, with one
        // frame stepped, before a test body starts.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        myAccount->getPGuildInfoManager()->setGuildInfo(record);
    }

    /** The server answers every member-list request with `members`. */
    void serve(const GUILD::mGuildMemberList& members) {
        FakeServer& s = server();
        // The answer is serialized here and captured by value, since the handler runs long after
        // this call has returned. Serving again replaces the answer, which lets one test open
        // several tabs with different lists.
        const std::string m = members.SerializeAsString();
        s.on(327443, [&s, m](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392723, BodyWriter().block(m).take()); });
    }
    /** A tab on the scene showing `members`, with the player first in the list. */
    GuildMembersNode* open(const std::vector<Member>& members) {
        // The answer has to be set up before the tab is created, because creation itself sends the
        // request.
        serve(membersOf(members));
        GuildMembersNode* tab = GuildMembersNode::createMembersNode(tabSize());
        // EXPECT with a plain return is used because the ASSERT macros work only in functions that
        // return void. A caller therefore checks the result for null itself.
        EXPECT_NE(tab, nullptr);
        if (!tab) return nullptr;
        engine::Director::getInstance()->getRunningScene()->addChild(tab);
        // The rows exist only once the answer has been handled, so the tab is handed out after
        // loading has ended.
        EXPECT_TRUE(until([&] { return !tab->isLoading(); }));
        return tab;
    }
    /** Touches the row of `uid` the way the list does. */
    static void touchRow(GuildMembersNode* tab, int uid) {
        // The table's cell index equals the position in getRows(), so the uid is looked up in the
        // current sort order. A failure in here ends this helper but not the test that called it.
        const auto& rows = tab->getRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].getuid() != uid) continue;
            engine::TableViewCell* cell = tab->getTable()->cellAtIndex(static_cast<ssize_t>(i));
            ASSERT_NE(cell, nullptr);
            tab->tableCellTouched(tab->getTable(), cell);
            return;
        }
        FAIL() << "no row for " << uid;
    }
    // Chooses a menu entry without a touch by setting the index and calling the tab's callback.
    // Entries 0 to 2 are visit, detail and befriend or guestbook. What stands at 3 and above
    // depends on the two roles, as the cases of the role test list.
    static void pick(GuildMembersNode* tab, int index) {
        MenuList* menu = tab->getMenu();
        ASSERT_NE(menu, nullptr);
        menu->setMenuCurrIndex(index);
        tab->menuListIndex(menu);
    }
    // Null both when no window is open and when the top window is of another type, so it also
    // serves to check that no dialog appeared.
    static CommonDialog* topDialog() { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }
    static void confirm() {
        CommonDialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr);
        // The right button confirms and the left one cancels. The callback acts as for a finished
        // touch, hence TouchReleased.
        dialog->btnCallBack(CommonDialog::kRightName, nullptr, TouchReleased);
    }
    /** Room for five rows under the header bar. */
    static engine::Size tabSize() { return engine::Size(kingdom::s(900), kingdom::s(700)); }
    // A running total that includes the request made when the tab was created, so tests take the
    // number before a step and compare with it afterwards.
    std::size_t listRequests() { return server().received(327443).size(); }
};

// --- the list -----------------------------------------------------------------------------------------------

TEST_F(GuildMembersNodeTest, AsksOnCreationAndReplacesTheStoreOnlyWithMembers) {
    // Experience 10, 300 and 100 must come out as 9, 10, kUid: the list starts sorted by level,
    // highest first, and not in the order it was served.
    serve(membersOf({{kUid, 1, 10}, {9, 2, 300}, {10, 0, 100}}));
    GuildMembersNode* tab = GuildMembersNode::createMembersNode(tabSize());
    ASSERT_NE(tab, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(tab);
    EXPECT_TRUE(tab->isLoading());
    ASSERT_TRUE(until([&] { return !tab->isLoading(); }));
    // Comparing the whole list of requests also proves that creation asked exactly once.
    EXPECT_EQ(sent(327443), (std::vector<std::vector<int32_t>>{{kUid, kGuid}}));
    EXPECT_EQ(uidsOf(tab->getRows()), (std::vector<int>{9, 10, kUid}));
    // Follows from the type 1 of the player's own row in the answer, not from the guild record, on
    // which this test sets nothing but the id.
    EXPECT_TRUE(tab->isKing());
    EXPECT_TRUE(tab->getTable()->isVisible());
    EXPECT_TRUE(tab->getHeaderBar()->isVisible());

    // No members in the answer: the store and the rows stay as they were.
    serve(membersOf({}));
    // Showing the tab again starts a new request and hides the header bar until the answer is in.
    tab->OnceShow();
    EXPECT_TRUE(tab->isLoading());
    EXPECT_FALSE(tab->getHeaderBar()->isVisible());
    ASSERT_TRUE(until([&] { return !tab->isLoading(); }));
    EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 3);
    EXPECT_EQ(uidsOf(tab->getRows()), (std::vector<int>{9, 10, kUid}));

    // The request layer never fails a request; the tab's own failure path asks again.
    const std::size_t before = listRequests();
    // Without a request to repeat, the failure path just ends the loading. With one it asks again,
    // and the count of before + 1 shows that the two calls together led to a single request.
    tab->failMessage(nullptr);
    EXPECT_FALSE(tab->isLoading());
    auto* request = new MessageRequest();
    tab->failMessage(request);
    request->release();
    EXPECT_TRUE(tab->isLoading());
    EXPECT_TRUE(until([&] { return listRequests() == before + 1 && !tab->isLoading(); }));
}

TEST_F(GuildMembersNodeTest, HeadersSortByTheirColumnAndANewListGoesBackToLevel) {
    // The values per row are experience, donations, powers and help. Experience 50, 10, 30 and
    // powers 30, 10, 20 give the same order on purpose, while donations 5, 9, 1 and help 1, 2, 3
    // each give another one.
    GuildMembersNode* tab = open({{kUid, 1, 50, 5, 30, 1}, {9, 0, 10, 9, 10, 2}, {10, 0, 30, 1, 20, 3}});
    ASSERT_NE(tab, nullptr);
    const engine::Color3B selected(51, 51, 51), plain(102, 102, 102);
    struct Case {
        int kind;
        std::vector<int> order;
    };
    // Column 0 comes last, so the tap on the power header below starts from the level column and
    // its colour change is a real change.
    for (const Case& c : {Case{1, {9, kUid, 10}}, Case{2, {kUid, 10, 9}}, Case{3, {10, 9, kUid}}, Case{0, {kUid, 10, 9}}}) {
        SCOPED_TRACE(c.kind);
        tab->touchLabelButton(tab->getHeader(c.kind));
        EXPECT_EQ(uidsOf(tab->getRows()), c.order);
        for (int k = 0; k < GuildMembersNode::kColumns; ++k) {
            // Checks every header, so the one selected before must also have gone back to the
            // plain colour.
            EXPECT_EQ(tab->getHeader(k)->getCaption()->getColor(), k == c.kind ? selected : plain) << k;
        }
    }
    // A release on a header, through the touch path, sorts too.
    LabelButton* power = tab->getHeader(2);
    engine::test::Touches touches;
    // The point lies just right of and below the header's origin, which puts the tap inside it.
    touches.tap(power->convertToWorldSpace(engine::Vec2(kingdom::s(4), -kingdom::s(4))));
    EXPECT_EQ(uidsOf(tab->getRows()), (std::vector<int>{kUid, 10, 9}));
    EXPECT_EQ(power->getCaption()->getColor(), selected);

    // The order by level equals the order by powers for these members, so the caption colours are
    // what proves that the new list went back to the level column.
    tab->OnceShow();
    ASSERT_TRUE(until([&] { return !tab->isLoading(); }));
    EXPECT_EQ(uidsOf(tab->getRows()), (std::vector<int>{kUid, 10, 9}));
    EXPECT_EQ(tab->getHeader(0)->getCaption()->getColor(), selected);
    EXPECT_EQ(tab->getHeader(2)->getCaption()->getColor(), plain);
}

// --- the menu ------------------------------------------------------------------------------------------------

TEST_F(GuildMembersNodeTest, TheMenuFollowsTheViewersRole) {
    struct Case {
        int viewer;
        int member;
        std::vector<std::string> entries;
    };
    // These three entries appear whatever the two roles are. The third reads "Befriend" because
    // uid 9 is not on the friend list.
    const std::vector<std::string> base = {"Visit", "Detail", "Befriend"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> out = base;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // A duke can kick civilians but not dukes or the king. A king gets three more entries, and the
    // first of them offers the rank the member does not hold: duke for a civilian, civilian for a
    // duke.
    const Case cases[] = {
        {0, 0, base},
        {0, 1, base},
        {2, 0, with({"Kick"})},
        {2, 1, base},
        {2, 2, base},
        {1, 0, with({"Make duke", "Crown", "Kick"})},
        {1, 2, with({"Make civilian", "Crown", "Kick"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewer " << c.viewer << " member " << c.member);
        // Member 10 is king when the viewer is not, so the list has a king in each case.
        // Experience 100, 50 and 10 puts uid 9 in row 1, the row expected to be highlighted.
        GuildMembersNode* tab = open({{kUid, c.viewer, 100}, {9, c.member, 50}, {10, c.viewer == 1 ? 0 : 1, 10}});
        ASSERT_NE(tab, nullptr);
        touchRow(tab, 9);
        EXPECT_EQ(labelsOf(tab->getMenu()), c.entries);
        EXPECT_EQ(tab->getChosenUid(), 9);
        EXPECT_EQ(tab->getHighlighted(), 1);
        tab->removeFromParent();
    }
}

TEST_F(GuildMembersNodeTest, TheOwnRowIsHighlightedWithoutAMenuAndLowRowsOpenUpward) {
    GuildMembersNode* tab = open({{kUid, 1, 100}, {9, 0, 50}});
    ASSERT_NE(tab, nullptr);
    touchRow(tab, kUid);
    EXPECT_EQ(tab->getMenu(), nullptr);
    EXPECT_EQ(tab->getHighlighted(), 0);
    // The own row's cell is kept across the next touch, so the same layer can be checked first in
    // the highlight colour and then in the normal one.
    engine::TableViewCell* own = tab->getTable()->cellAtIndex(0);
    auto* ownRow = own->getChildByName<GuildMembersCell*>(GuildMembersCell::kName);
    EXPECT_EQ(ownRow->getLayer()->getColor(), engine::Color3B(249, 233, 202));

    touchRow(tab, 9);
    ASSERT_NE(tab->getMenu(), nullptr);
    EXPECT_EQ(ownRow->getLayer()->getColor(), engine::Color3B(255, 251, 239)) << "the earlier row gets its colour back";
    EXPECT_EQ(tab->getMenu()->getAnchorPoint(), engine::Vec2(0, 1)) << "a top row's menu hangs down";
    // Calls the handler directly with a chosen point, since a list of two rows has none near the
    // bottom. The menu then stands s(20) left of the point and s(76) below it.
    tab->touchcell(9, engine::Vec2(300, kingdom::s(60)));
    EXPECT_EQ(tab->getMenu()->getAnchorPoint(), engine::Vec2(0, 0)) << "near the bottom it opens upward";
    EXPECT_EQ(tab->getMenu()->getPosition(), engine::Vec2(300 - kingdom::s(20), kingdom::s(60) - kingdom::s(76)));
}

TEST_F(GuildMembersNodeTest, VisitDetailAndGuestBookEntries) {
    // Done before the list is opened. Being a friend changes the third entry of uid 10 from
    // "Befriend" to "Book".
    addFriend(10, 0, 0, 0);
    GuildMembersNode* tab = open({{kUid, 0, 100}, {9, 0, 50}, {10, 0, 10}});
    ASSERT_NE(tab, nullptr);
    Notes notes({MenuList::kVisitNotification});
    touchRow(tab, 9);
    ASSERT_NE(tab->getMenu(), nullptr);
    engine::test::Touches touches;
    // This entry goes through a real touch to cover the path from the menu to the notification.
    // The other entries use pick().
    touches.tap(engine::test::Touches::centreOf(tab->getMenu()->getMenuListFotIndex(0)));
    EXPECT_EQ(notes.take(), (std::vector<Note>{Note(MenuList::kVisitNotification, 9)}));

    touchRow(tab, 9);
    pick(tab, 1);
    auto* detail = dynamic_cast<PetPartnerManeger*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getUid(), 9);

    touchRow(tab, 10);
    EXPECT_EQ(labelsOf(tab->getMenu())[2], "Book");
    pick(tab, 2);
    auto* book = dynamic_cast<PlayerGuestbook*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getUid(), 10);
}

TEST_F(GuildMembersNodeTest, AddingAFriendFollowsTheFunctionAndTheLimit) {
    // The record field tells whether the account holds the function at all, and full whether the
    // friend list is at its limit. The last field tells whether a request has to reach the server.
    struct Case {
        const char* name;
        bool record;
        int state;
        int show;
        bool full;
        Toasts toasts;
        bool sent;
    };
    const Case cases[] = {
        {"no record", false, 0, 1, false, {}, false},
        {"locked and hidden", true, 1, 0, false, {}, false},
        {"locked and shown", true, 1, 1, false, {{"Friends later", kOrange}}, false},
        {"friend list full", true, 0, 1, true, {{"Too many friends", kRed}}, false},
        {"open", true, 0, 1, false, {{"Request sent", kLightBlue}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh account per case, because a friend added for the full list and a changed
        // function state would otherwise carry over into the next one.
        newAccount();
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        myAccount->getPGuildInfoManager()->setGuildInfo(record);
        GameFunctionManager* functions = myAccount->getPGameFunctionManager();
        if (!c.record) {
            functions->setUserGameFunctionVector({});
        } else {
            ZQUserGameFunction* f = functions->getUserGameFunctionForUnkey("FUNCTION_ADD_FRIENDS");
            ASSERT_NE(f, nullptr);
            // State and show are both set in each case that has the function, so no case depends
            // on what an earlier one left behind.
            f->setState(c.state);
            f->getGameFunction()->setShow(c.show);
        }
        if (c.full) addFriend(20, 0, 0, 0);
        GuildMembersNode* tab = open({{kUid, 0, 100}, {9, 0, 50}});
        ASSERT_NE(tab, nullptr);
        const std::size_t before = server().received(326913).size();
        // Reading the toasts also empties them, so the comparison below sees just those of this
        // pick.
        toasts();
        touchRow(tab, 9);
        pick(tab, 2);
        EXPECT_EQ(toasts(), c.toasts);
        if (c.sent) {
            ASSERT_TRUE(until([&] { return server().received(326913).size() == before + 1; }));
            EXPECT_EQ(sent(326913).back(), (std::vector<int32_t>{kUid, 9}));
        } else {
            // A request that must not go out gives nothing to wait for, so the test lets traffic
            // settle before it compares the count.
            settle();
            EXPECT_EQ(server().received(326913).size(), before);
        }
        tab->removeFromParent();
    }
}

// --- appointments and kicks ---------------------------------------------------------------------------------

TEST_F(GuildMembersNodeTest, TheDukeCapBlocksOnlyAtEquality) {
    struct Case {
        int dukes;
        bool dialog;
    };
    // With a limit of 2, the cases of one and three dukes open the dialog and the case of exactly
    // two shows the toast. Changing the comparison to "at least" would break the case of three.
    for (const Case& c : {Case{2, false}, Case{3, true}, Case{1, true}}) {
        SCOPED_TRACE(c.dukes);
        std::vector<Member> members = {{kUid, 1, 100}, {9, 0, 50}};
        // Experience 10 keeps the dukes below uid 9. With three of them the list has five rows, as
        // many as the tab has room for, so the touched row has a cell.
        for (int d = 0; d < c.dukes; ++d) members.push_back({30 + d, 2, 10});
        GuildMembersNode* tab = open(members);
        ASSERT_NE(tab, nullptr);
        toasts();
        touchRow(tab, 9);
        pick(tab, 3);
        EXPECT_EQ(topDialog() != nullptr, c.dialog);
        const Toasts capped = {{"At most 2 dukes", kRed}};
        EXPECT_EQ(toasts(), c.dialog ? Toasts() : capped);
        if (CommonDialog* d = topDialog()) d->btnCallBack(CommonDialog::kLeftName, nullptr, TouchReleased);
        // Gives the cancelled dialog a few frames to go away before the next case looks at the top
        // window.
        for (int i = 0; i < 3; ++i) frames().step();
        EXPECT_EQ(topDialog(), nullptr);
        tab->removeFromParent();
    }
}

TEST_F(GuildMembersNodeTest, AConfirmedAppointmentSendsToastsAndReloadsSortedByLevel) {
    struct Case {
        int memberType;
        int entry;
        int role;
        const char* toast;
    };
    // Entry 3 makes a civilian a duke and a duke a civilian, and entry 4 hands over the crown. The
    // role is the third number of the request: 2, 0 or 1.
    const Case cases[] = {{0, 3, 2, "m9 is now Duke"}, {2, 3, 0, "m9 is now Civilian"}, {0, 4, 1, "m9 is now King"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        GuildMembersNode* tab = open({{kUid, 1, 100, 1}, {9, c.memberType, 50, 9}, {10, 0, 10, 5}});
        ASSERT_NE(tab, nullptr);
        // Donations 1, 9 and 5 give 9, 10, kUid, while levels give kUid, 9, 10. Leaving the level
        // column first makes the reset after the reload visible in the rows.
        tab->touchLabelButton(tab->getHeader(1));
        ASSERT_EQ(uidsOf(tab->getRows()), (std::vector<int>{9, 10, kUid}));
        touchRow(tab, 9);
        pick(tab, c.entry);
        const std::size_t before = listRequests();
        const std::size_t appointments = server().received(327437).size();
        toasts();
        confirm();
        // Checked before any frame runs, so the toast comes with the confirmation and does not
        // wait for the server.
        EXPECT_EQ(toasts(), (Toasts{{c.toast, kLightBlue}}));
        EXPECT_TRUE(tab->isLoading());
        ASSERT_TRUE(until([&] { return server().received(327437).size() == appointments + 1 && !tab->isLoading(); }));
        EXPECT_EQ(sent(327437).back(), (std::vector<int32_t>{kUid, 9, c.role}));
        EXPECT_EQ(listRequests(), before + 1);
        EXPECT_EQ(uidsOf(tab->getRows()), (std::vector<int>{kUid, 9, 10}));
        tab->removeFromParent();
    }
}

TEST_F(GuildMembersNodeTest, AKickSlidesTheRowOutBeforeAskingAgain) {
    GuildMembersNode* tab = open({{kUid, 2, 100}, {9, 0, 50}});
    ASSERT_NE(tab, nullptr);
    // The information tab beside it asks for the kingdom's details again.
    GUILD::mViewGuildInfo details;
    details.set_guid(kGuid);
    KingdomNode* info = KingdomNode::createKingNode(tabSize(), &details, false);
    ASSERT_NE(info, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(info);
    // The baseline is read after the information tab was created, so a request made by creating it
    // is not counted as an effect of the kick.
    const std::size_t detailsAsked = server().received(327435).size();
    Notes notes({GuildMembersNode::kUpdateNotification});
    touchRow(tab, 9);
    pick(tab, 3);
    // Row 1 is uid 9, since 50 experience is less than the player's 100. The cell is fetched
    // before the confirmation so its starting position can be recorded.
    engine::TableViewCell* cell = tab->getTable()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    const float x = cell->getPositionX();
    toasts();
    confirm();
    EXPECT_EQ(toasts(), (Toasts{{"m9 left", kLightBlue}}));
    EXPECT_EQ(notes.take(), (std::vector<Note>{Note(GuildMembersNode::kUpdateNotification, 100)}));
    // After 0.2 seconds the row is still moving. The next step brings the total to 0.35, by which
    // time it must have stopped s(1000) to the right and the list request must have started.
    frames().step(0.2f);
    EXPECT_FALSE(tab->isLoading()) << "the list is asked for only once the row is out";
    EXPECT_GT(cell->getPositionX(), x);
    frames().step(0.15f);
    EXPECT_FLOAT_EQ(cell->getPositionX(), x + kingdom::s(1000));
    EXPECT_TRUE(tab->isLoading());
    // Two list requests in all: the one from opening the tab and the one after the slide.
    ASSERT_TRUE(until([&] { return server().received(327438).size() == 1 && server().received(327443).size() == 2; }));
    EXPECT_EQ(sent(327438).back(), (std::vector<int32_t>{kUid, 9}));
    EXPECT_TRUE(until([&] { return server().received(327435).size() == detailsAsked + 1; }));
    info->removeFromParent();
}

TEST_F(GuildMembersNodeTest, ADialogOutlivingItsTabStillSendsAndNothingElse) {
    GuildMembersNode* tab = open({{kUid, 1, 100}, {9, 0, 50}});
    ASSERT_NE(tab, nullptr);
    touchRow(tab, 9);
    // For a king looking at a civilian, entry 3 is the duke appointment, 4 the crown and 5 the
    // kick.
    pick(tab, 5);
    // The dialog stays open while its tab leaves the scene, and the frames let that removal
    // finish. The confirmation then has to send the kick without relying on the tab.
    tab->removeFromParent();
    for (int i = 0; i < 3; ++i) frames().step();
    confirm();
    ASSERT_TRUE(until([&] { return server().received(327438).size() == 1; }));
}

}  // namespace
