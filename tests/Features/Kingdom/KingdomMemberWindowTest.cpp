// The kingdom window of a member against the fake game server: its tabs, the information tab, the announcement editor, donating and the keyboard shield.
#include "KingdomServerFixture.h"

#include "Features/Kingdom/DonateGemUi.h"
#include "Features/Kingdom/EditAnnounUi.h"
#include "Features/Kingdom/EditKingDomNode.h"
#include "Features/Kingdom/GuildLogsNode.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/GuildMembersNode.h"
#include "Features/Kingdom/KeyboardShield.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomNode.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQGuildInfo.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "Net/MsgError.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/ProgressSprite.h"
#include "UI/WindowManager.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "platform/FakeJavaSide.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

#include "user_guild.pb.h"

#include <cstring>
#include <functional>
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
using kingdom_test::deliver;
using kingdom_test::Toasts;

// The one kingdom id of these tests: it goes into the served details and into the account's
// record, and the requests for details and members are expected to carry it after the player's
// uid.
constexpr int kGuid = 77;
// The colour expected of toasts that refuse an action.
const engine::Color3B kRed(255, 0, 0);
// The leave button's colour while a king with other members may not leave.
const engine::Color3B kGrey(183, 184, 174);
// In the donation window kBlue marks a button that can be used, and kOff below marks one at its
// limit or waiting for an answer.
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kOff(143, 143, 143);

// Name and description are Base64, as the window expects them from the server. The default 150
// experience lies between the thresholds 100 and 300, so the bar is neither empty nor full. The
// member limit of 25 differs from the level limits 10, 20 and 30, which lets a test tell which of
// them a label was built from. An empty announcement makes the tab show its default text.
GUILD::mViewGuildInfo details(int membernum = 3, int exp = 150, int gpower = 1234, const std::string& announcement = "") {
    GUILD::mViewGuildInfo view;
    view.set_guid(kGuid);
    view.set_name(b64("Oak"));
    view.set_jointype(1);
    view.set_exp(exp);
    view.set_required(7);
    view.set_symbol(4);
    view.set_membernum(membernum);
    view.set_maxmember(25);
    view.set_gpower(gpower);
    view.set_helppoint(12);
    view.set_activity(40);
    view.set_description(b64("Hello"));
    view.set_announcement(announcement.empty() ? "" : b64(announcement));
    return view;
}

// One row of a member list. Type 1 makes a king, 2 a duke and 3 an ordinary member; donated
// decides the place in the ranking.
struct Member {
    int uid;
    int type;
    int donated;
};

// Keeps the rows in the order given, so a sorted ranking in a test is the window's own work. The
// user name is derived from the uid: 9 becomes the Base64 of "m9".
GUILD::mGuildMemberList membersOf(const std::vector<Member>& members) {
    GUILD::mGuildMemberList list;
    for (const Member& m : members) {
        auto* entry = list.add_memberlist();
        entry->set_uid(m.uid);
        entry->set_username(b64("m" + std::to_string(m.uid)));
        entry->set_usertype(m.type);
        entry->set_donated(m.donated);
    }
    return list;
}

// The body that deliver() hands to a window or tab: a zero int first, then the message as a block.
// The replies in serve() are written without that leading int, so the two kinds of body can't be
// exchanged.
std::vector<uint8_t> answer(const google::protobuf::MessageLite& m) { return BodyWriter().i32(0).block(m.SerializeAsString()).take(); }

std::string labelText(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getString() : "<none>";
}

class KingdomMemberWindowTest : public kingdom_test::KingdomServerTest {
protected:
    // The text starts with a comma because it continues the members of the base globals. The
    // donation tests count on the 2: 10 gems give back 20 hearts, and a total of 6 shows 12
    // received.
    std::string globals() const override { return baseGlobals() + R"(,"GLOBAL_KINGDOM_DONATE_RETURN_HEARTS":2)"; }
    // Windows are centred in a running scene and shield() searches it, so the scene comes first,
    // with a frame to take it up. The record then makes the player a member of kGuid; without it
    // open() would have no kingdom to show. The manager takes the record over, as nothing here
    // deletes it.
    void SetUp() override {
        KingdomServerTest::SetUp();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        record->setName(b64("Oak"));
        myAccount->getPGuildInfoManager()->setGuildInfo(record);
    }
    // The keyboard height and the pointing hand live outside the fixture and would carry over into
    // the next test, so they are reset first. Windows are then removed from the top down, and the
    // frames that follow let the removals finish while the base fixture is still up.
    void TearDown() override {
        engine::Device::setKeyboardHeight(0);
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) WindowManager::getInstance()->removeWindow(w);
        for (int i = 0; i < 3; ++i) frames().step();
        KingdomServerTest::TearDown();
    }

    // Details are asked with 327435 and answered with 392715, members with 327443 and 392723. The
    // messages are serialized here and captured by value, because the handlers run later, when the
    // arguments may be gone. Every later request of the same kind gets the same answer, so a
    // change of roles has to be delivered by hand.
    void serve(const GUILD::mViewGuildInfo& view, const GUILD::mGuildMemberList& members) {
        FakeServer& s = server();
        const std::string v = view.SerializeAsString();
        const std::string m = members.SerializeAsString();
        s.on(327435, [&s, v](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392715, BodyWriter().block(v).take()); });
        s.on(327443, [&s, m](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392723, BodyWriter().block(m).take()); });
    }
    /** The details and member requests go unanswered, so the test hands over the answers itself. */
    void hold() {
        // The empty handlers send nothing back, yet the requests are still recorded, so tests can
        // go on counting them with received().
        for (uint32_t id : {327435u, 327443u}) server().on(id, [](const engine::test::Frame&, FakeServer::Conn&) {});
    }
    // The answer has an empty body. Whatever the donation window shows afterwards must therefore
    // come from its own reckoning and not from values sent by the server.
    void serveDonation() {
        FakeServer& s = server();
        s.on(327433, [&s](const engine::test::Frame&, FakeServer::Conn& c) { s.reply(c, 392713, BodyWriter().take()); });
    }

    // Returns while the window is still sliding in, before its requests have gone out, so callers
    // wait with until() before they count requests. A null window is recorded as a failure here,
    // but callers still need their own ASSERT to stop the test.
    KingDomUi* open() {
        KingDomUi* window = KingDomUi::createKingDomUi(myAccount->getPGuildInfoManager()->getGuildInfo());
        EXPECT_NE(window, nullptr);
        if (window) window->addAtSceneCenter(true, true);
        return window;
    }
    /** A window whose information tab is built from what the server answers. */
    KingDomUi* openBuilt(const GUILD::mViewGuildInfo& view, const GUILD::mGuildMemberList& members) {
        // The handlers have to be in place before the window opens and asks.
        serve(view, members);
        KingDomUi* window = open();
        // The page comes into being when the second of the two answers is read, so a page that
        // isn't null shows that both have arrived.
        EXPECT_TRUE(until([&] { return window && window->getKingdomPage() != nullptr; }));
        return window;
    }
    // Does what a tap on a tab leads to. The index is set first because the handler is given
    // nothing but the bar. Index 0 is the kingdom's information, 1 the members and 2 the logs.
    static void choose(KingDomUi* window, int tab) {
        window->getTabBar()->setDefaultSelectIndex(tab);
        window->tableIndex(window->getTabBar());
    }
    // The tag is read before the removal and the wait goes by tag, because the window may already
    // be freed while the frames run. The ASSERT leaves this helper alone and not the calling test.
    // The extra frames let what the closing set off come to an end.
    void closeAndWait(BaseWindow* window) {
        const int tag = window->getTag();
        window->removeWindowFromParent();
        ASSERT_TRUE(until([tag] { return WindowManager::getInstance()->getWindowByTag(tag) == nullptr; }));
        for (int i = 0; i < 3; ++i) frames().step();
    }
    // The shield is a child of the running scene and not of the window being edited, so it has to
    // be taken down separately from the window.
    static engine::Node* shield() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(KeyboardShield::kTag) : nullptr;
    }

    engine::test::Touches touches;
};

// --- the window ---------------------------------------------------------------------------------

TEST_F(KingdomMemberWindowTest, AsksOnceSlidInAndBuildsTheTabOnTheSecondAnswerWhicheverItIs) {
    // With the server silent the test decides which answer comes first, and the loop runs through
    // both orders.
    hold();
    // A pending application to another kingdom makes no sense for a member, and opening the window
    // is expected to drop it. The first round proves this; in the second the application is
    // already gone.
    myAccount->getPGuildInfoManager()->addApplyGuid(40);
    for (const bool membersFirst : {true, false}) {
        SCOPED_TRACE(membersFirst);
        KingDomUi* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getTag(), 612);
        EXPECT_EQ(KingDomUi::m_instance, window);
        EXPECT_FALSE(myAccount->getPGuildInfoManager()->isApplyGuid(40));
        // Requests add up over both rounds, since nothing clears the server's record: one after
        // the first opening, two after the second.
        ASSERT_TRUE(until([&] { return server().received(327443).size() == (membersFirst ? 1u : 2u); }));
        EXPECT_EQ(sent(327435).back(), (std::vector<int32_t>{kUid, kGuid}));
        EXPECT_EQ(sent(327443).back(), (std::vector<int32_t>{kUid, kGuid}));
        ASSERT_TRUE(window->isWaiting());
        bool waitText = false;
        for (engine::Node* child : window->getContent()->getChildren()) waitText |= labelText(child) == "TXT_GET_DATA_WAIT_TIPS";
        EXPECT_TRUE(waitText);

        const auto members = answer(membersOf({{kUid, 3, 0}}));
        const auto view = answer(details());
        // One answer alone must not build the tab, whichever it is: the page needs the kingdom's
        // values and the player's role together.
        deliver(window, membersFirst ? 392723 : 392715, membersFirst ? members : view);
        EXPECT_EQ(window->getKingdomPage(), nullptr);
        deliver(window, membersFirst ? 392715 : 392723, membersFirst ? view : members);
        ASSERT_NE(window->getKingdomPage(), nullptr);
        EXPECT_FALSE(window->isWaiting());
        // The store shares the window's details by pointer instead of holding a copy. Closing the
        // window must therefore set that pointer back to null, as checked below, or the store
        // would keep pointing at details that went with the window.
        EXPECT_EQ(GuildMembersData::getInstce()->getUserguild(), window->getDetails());
        closeAndWait(window);
        EXPECT_EQ(KingDomUi::m_instance, nullptr);
        EXPECT_EQ(GuildMembersData::getInstce()->getUserguild(), nullptr);
    }
}

// The window learns from the member list that the player has been put out of the kingdom. It then
// closes itself, clears the membership from the account and the store, and opens the window for
// players without a kingdom.
TEST_F(KingdomMemberWindowTest, APlayerNoLongerListedIsHandedToTheNoKingdomWindow) {
    // A list without the player, and one that does not parse (read as empty).
    const std::vector<uint8_t> bodies[] = {answer(membersOf({{1, 1, 0}, {2, 3, 0}})), BodyWriter().i32(0).u32(9).u32(9).take()};
    hold();
    for (const auto& members : bodies) {
        GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
        // Each round needs a new record, because the handover of the round before leaves the
        // manager without one.
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        guilds->setGuildInfo(record);
        // Set to true beforehand so that the false expected below can only come from the handover.
        guilds->setSaveJoinGuid(true);
        Notes notes({"Ref_Guild_Info"});
        KingDomUi* window = open();
        ASSERT_NE(window, nullptr);
        // The details come first, so it is the member list that completes the pair and starts the
        // handover.
        deliver(window, 392715, answer(details()));
        deliver(window, 392723, members);
        ASSERT_TRUE(until([] { return WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag) == nullptr; }));
        EXPECT_NE(WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag), nullptr);
        EXPECT_FALSE(guilds->getSaveJoinGuid());
        EXPECT_FALSE(guilds->isJoinGuild());
        EXPECT_EQ(guilds->getGuildInfo(), nullptr);
        EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 0);
        EXPECT_FALSE(notes.take().empty());
        // The next round looks for this window by its tag again, so the one opened here must be
        // gone by then.
        closeAndWait(WindowManager::getInstance()->getWindowByTag(GuildMainUi::kTag));
    }
}

// Follows the request counts to tell a first build from a refresh, and compares page pointers to
// show that a tab chosen again is shown and not built anew.
TEST_F(KingdomMemberWindowTest, TabsBuildOnFirstChoiceAndRefreshAfterwards) {
    hold();
    KingDomUi* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(until([&] { return server().received(327443).size() == 1; }));
    ASSERT_EQ(WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag), window);
    // Members then Kingdom before any answer: the members tab asks for its list, the window for a new
    // pair, and the tab is built once from it.
    choose(window, 1);
    // The members tab fetches its own list, so leaving the information tab also ends the window's
    // wait for its pair.
    EXPECT_FALSE(window->isWaiting());
    choose(window, 0);
    // Three member requests: one from the opening, one from the members tab and one from the
    // renewed pair. The details were asked for twice, at the opening and with the renewed pair.
    ASSERT_TRUE(until([&] { return server().received(327443).size() == 3; }));
    EXPECT_EQ(server().received(327435).size(), 2u);
    EXPECT_TRUE(window->isWaiting());
    deliver(window, 392715, answer(details()));
    deliver(window, 392723, answer(membersOf({{kUid, 2, 0}})));
    KingdomNode* page = window->getKingdomPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(window->isDuke());
    EXPECT_FALSE(window->isKing());

    // Choosing the tab that is already shown must send nothing and keep the page. Without settle()
    // a request still on its way would be missed.
    choose(window, 0);  // the current tab
    settle();
    EXPECT_EQ(server().received(327435).size(), 2u);
    EXPECT_EQ(window->getKingdomPage(), page);

    choose(window, 1);
    GuildMembersNode* members = window->getMembersPage();
    ASSERT_NE(members, nullptr);
    // Coming back to the members tab asks for the list again, the fourth time in all; the next
    // return makes it five. The page itself stays the same object.
    EXPECT_TRUE(until([&] { return server().received(327443).size() == 4; }));
    EXPECT_EQ(members->getContentSize(), window->getWindowContentSize());
    EXPECT_FALSE(page->isVisible());
    choose(window, 0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(members->isVisible());
    choose(window, 1);
    EXPECT_EQ(window->getMembersPage(), members);
    EXPECT_TRUE(until([&] { return server().received(327443).size() == 5; }));
    choose(window, 2);
    GuildLogsNode* logs = window->getLogsPage();
    ASSERT_NE(logs, nullptr);
    // The logs page is given the player's role from the window. The list delivered above said type
    // 2, hence a duke and not a king.
    EXPECT_TRUE(logs->isDuke());
    EXPECT_FALSE(logs->isKing());
    EXPECT_TRUE(logs->isWaitingForAnswer());
    choose(window, 0);
    // Leaving the logs tab ends its wait, though its request was never answered.
    EXPECT_FALSE(logs->isWaitingForAnswer());
    EXPECT_EQ(window->getKingdomPage(), page);
}

// The settings page belongs to the first tab: it is shown in place of the information page, and
// both stay alive while one of them is hidden.
TEST_F(KingdomMemberWindowTest, TheSettingsPageTakesTheTabsPlaceForTheKing) {
    KingDomUi* window = openBuilt(details(2), membersOf({{kUid, 1, 0}, {9, 3, 0}}));
    ASSERT_NE(window, nullptr);
    KingdomNode* page = window->getKingdomPage();
    ASSERT_TRUE(window->isKing());
    ASSERT_TRUE(page->getEditButton()->isVisible());
    page->editBtnCallBack();
    EditKingDomNode* settings = window->getSettingsPage();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(page->isVisible());
    // Asking for the settings a second time must reuse the page already built.
    window->setFirst1Show(true);
    EXPECT_EQ(window->getSettingsPage(), settings);

    // Going to another tab and back drops out of the settings: the first tab comes up with the
    // information page again.
    choose(window, 1);
    choose(window, 0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(settings->isVisible());

    window->setFirst1Show(true);
    // Counted after the settings are open, so the one request added below comes from leaving them.
    // Returning from the settings fetches the details anew, because they may have been changed
    // there.
    const std::size_t before = server().received(327435).size();
    window->setFirst1Show(false);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(settings->isVisible());
    ASSERT_TRUE(until([&] { return server().received(327435).size() == before + 1; }));
}

// The logs tab is chosen first, so the hint really has to switch tabs. It must move the window's
// current tab and the bar's highlight together, or the two would disagree.
TEST_F(KingdomMemberWindowTest, TheDonateHintSelectsTheKingdomTabAndPointsAtTheDonateButton) {
    KingDomUi* window = openBuilt(details(), membersOf({{kUid, 3, 0}}));
    ASSERT_NE(window, nullptr);
    choose(window, 2);
    // The listener has to exist before the hint is posted, since the window passes the second
    // notification on at once.
    Notes notes({"DanateGems_ArrowSprite"});
    engine::NotificationCenter::getInstance()->postNotification(KingDomUi::kDonateHint);
    EXPECT_EQ(window->getCurrentTab(), 0);
    EXPECT_EQ(window->getTabBar()->getTouchIndex(), 0);
    EXPECT_TRUE(window->getKingdomPage()->isVisible());
    EXPECT_EQ(notes.take(), std::vector<Note>{Note("DanateGems_ArrowSprite")});

    ArrowsSprite* hand = ArrowsSprite::getInstance();
    ASSERT_NE(hand->getHand(), nullptr);
    // With neither shield nor mask the hand just points, and the rest of the screen isn't covered.
    EXPECT_EQ(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getMask(), nullptr);
    ButtonNormal* donate = window->getKingdomPage()->getDonateButton();
    const engine::Vec2 corner = donate->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size button = ScDataManager::getInstance()->getButtonSize_166X64();
    // The hand's position is relative to its own parent, so both it and the button's corner are
    // turned into world coordinates before they are compared. The hand belongs at half the
    // button's width and 60 scaled units above its top edge.
    const engine::Vec2 at = hand->getHand()->getParent()->convertToWorldSpace(hand->getHand()->getPosition());
    EXPECT_NEAR(at.x, corner.x + button.width / 2, 0.5);
    EXPECT_NEAR(at.y, corner.y + button.height + ScaleFactor::getIphoneIpadValue(60), 0.5);
    EXPECT_TRUE(donate->getIsTouchBangenDissArrow());
}

// Calls failMessage() directly with requests made up for the purpose, which spares the test a wait
// for a real failure.
TEST_F(KingdomMemberWindowTest, AFailedDetailsRequestOffersATouchToAskAgain) {
    hold();
    KingDomUi* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(until([&] { return server().received(327435).size() == 1; }));
    MessageRequest failed;
    // A failed member request offers no retry; the label belongs to the details request. That is
    // why this id is tried first, while no label exists yet.
    failed.setSendMsgType(327443);
    window->failMessage(&failed);
    EXPECT_EQ(window->getChildByName(KingDomUi::kRetryName), nullptr);
    failed.setSendMsgType(327435);
    window->failMessage(&failed);
    auto* retry = dynamic_cast<engine::Label*>(window->getChildByName(KingDomUi::kRetryName));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getString(), "TXT_GET_DATA_FAILED");
    EXPECT_EQ(retry->getPosition(), engine::Vec2(ScaleFactor::getIphoneIpadValue(338), ScaleFactor::getIphoneIpadValue(300)));
    EXPECT_FALSE(window->isWaiting());
    // A real tap on the label, so its place and its touch handling are tested too. The touch has
    // to start the wait again and send the same uid and kingdom id as before.
    touches.tap(engine::test::Touches::centreOf(retry));
    EXPECT_TRUE(window->isWaiting());
    ASSERT_TRUE(until([&] { return server().received(327435).size() == 2; }));
    EXPECT_EQ(sent(327435).back(), (std::vector<int32_t>{kUid, kGuid}));
    // The label is looked for one frame after the tap, which gives its removal time to take
    // effect.
    frames().step();
    EXPECT_EQ(window->getChildByName(KingDomUi::kRetryName), nullptr);
}

TEST_F(KingdomMemberWindowTest, AnUnansweredPairEndsInTheLostConnectionDialog) {
    hold();
    KingDomUi* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(until([&] { return server().received(327443).size() == 1; }));
    // The message time-out is 30 here; the request waits 30 s more.
    frames().runFor(59.5);
    EXPECT_TRUE(MsgError::records().empty());
    frames().runFor(1);
    ASSERT_FALSE(MsgError::records().empty());
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
}

// --- the information tab ------------------------------------------------------------------------

TEST_F(KingdomMemberWindowTest, TheInformationTabShowsTheKingdomsValues) {
    // The first three fields go into the details, the others are the texts and the bar's fraction
    // expected from them.
    struct Case {
        int exp, gpower, membernum;
        const char* power;
        const char* members;
        const char* bar;
        float fill;
    };
    // Level limits 10/20/30 at 0/100/300; the top level has no next threshold.
    const Case cases[] = {
        {150, 1234, 3, "123", "3 /20", "50 /200(25.0%)", 0.25f},
        {150, -7, 3, "0", "3 /20", "50 /200(25.0%)", 0.25f},
        {400, 0, 99, "0", "99 /30", "100 /100(100.0%)", 1.f},
        {0, 10, 1, "1", "1 /10", "0 /100(0.0%)", 0.f},
    };
    GuildMembersData* store = GuildMembersData::getInstce();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp * 1000 + c.gpower);
        // The store is shared by the whole process and adds to what it holds, so it is emptied
        // before each case.
        store->clearData();
        const GUILD::mGuildMemberList list = membersOf({{kUid, 3, 5}, {8, 3, 40}, {9, 3, 12}});
        store->addGuildMenber(&list);
        GUILD::mViewGuildInfo view = details(c.membernum, c.exp, c.gpower);
        // The tab is built without a window and reads the same view object that the test changes
        // further down. As it has no parent, retain() keeps it alive until the release() at the
        // end of the case.
        KingdomNode* page = KingdomNode::createKingNode(engine::Size(900, 500), &view, false);
        ASSERT_NE(page, nullptr);
        page->retain();
        EXPECT_EQ(labelText(page->getValueNode("nameLabel")), "Oak");
        // The power shown is a tenth of the value sent, without the rest: 1234 gives 123 and 10
        // gives 1. A negative value shows as 0.
        EXPECT_EQ(labelText(page->getValueNode("powerNumLb")), c.power);
        // The limit beside the count follows from the level: 150 experience is past 100 but short
        // of 300, which is the second level and 20 members. A count above the limit is shown as it
        // is, as in "99 /30".
        EXPECT_EQ(labelText(page->getValueNode("numberLb")), c.members);
        // The bar counts from the threshold of the current level: 150 - 100 = 50 out of 300 - 100
        // = 200, which is 25%. At 400 there is no next threshold to divide by, so a full 100 of
        // 100 is shown instead.
        EXPECT_EQ(labelText(page->getValueNode("proLab")), c.bar);
        auto* bar = dynamic_cast<ProgressSprite*>(page->getValueNode("prores"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getProgress(), c.fill);
        EXPECT_EQ(labelText(page->getValueNode("helpNumLb")), "12");
        EXPECT_EQ(labelText(page->getValueNode("weekLb")), "(TXT_THIS_WEEK)");
        EXPECT_EQ(labelText(page->getValueNode("showjoinTypeTextLb")), "TXT_KINGDOM_JOIN_NEED_VERIFY");
        EXPECT_NE(page->getValueNode("prosNode"), nullptr);
        EXPECT_EQ(page->getAnnouncement(), "TXT_KINGDOM_ANNOUNCE_DEFAULT");
        // Sorted by donation with the highest first: 40, 12 and 5, so uid 8 leads and the player
        // comes last although listed first.
        ASSERT_EQ(page->getRanking().size(), 3u);
        EXPECT_EQ(page->getRanking()[0].getuid(), 8);
        EXPECT_EQ(page->getRanking()[2].getuid(), kUid);
        // Three cells come before the ranking, so three members make six cells. The member at rank
        // r, counted from 0, sits in cell r + 3: cell 3 holds uid 8 and cell 4 holds the 12 of uid
        // 9.
        EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), 6);
        auto* second = dynamic_cast<KingDomItemCell*>(page->tableCellAtIndex(page->getTable(), 4)->getChildByName("member"));
        ASSERT_NE(second, nullptr);
        // Neighbouring rows differ in background, here the second row and below it the first.
        EXPECT_EQ(second->getRowColor(), engine::Color3B(255, 251, 239));
        EXPECT_EQ(labelText(second->getChildByTag(KingDomItemCell::kDonatedTag)), "12");
        auto* first = dynamic_cast<KingDomItemCell*>(page->tableCellAtIndex(page->getTable(), 3)->getChildByName("member"));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getRowColor(), engine::Color3B(227, 237, 229));
        // The record takes the kingdom's fields as they travel.
        ZQGuildInfo* record = myAccount->getPGuildInfoManager()->getGuildInfo();
        EXPECT_EQ(record->getSymbol(), 4);
        EXPECT_EQ(record->getJointype(), 1);
        EXPECT_EQ(record->getRequired(), 7);
        EXPECT_EQ(record->getDescription(), b64("Hello"));
        // Fresh details count against the kingdom's own limit.
        view.set_membernum(4);
        view.set_name(b64("Ash"));
        page->dealMessage(&view);
        EXPECT_EQ(labelText(page->getValueNode("numberLb")), "4 /25");
        EXPECT_EQ(labelText(page->getValueNode("nameLabel")), "Ash");
        // The record keeps the name in Base64 while the label above shows it decoded.
        EXPECT_EQ(record->getName(), b64("Ash"));
        page->release();
    }
}

TEST_F(KingdomMemberWindowTest, AnswersAndUpdateNotificationsRefreshTheTab) {
    KingDomUi* window = openBuilt(details(), membersOf({{kUid, 3, 5}, {8, 3, 40}}));
    ASSERT_NE(window, nullptr);
    KingdomNode* page = window->getKingdomPage();
    // An empty member answer keeps the ranking; a text that is not Base64 shows what the decoder yields.
    deliver(page, 392723, answer(GUILD::mGuildMemberList()));
    EXPECT_EQ(page->getRanking().size(), 2u);
    GUILD::mViewGuildInfo odd = details();
    odd.set_name("!!!");
    deliver(page, 392715, answer(odd));
    // The expected text is taken from the decoder itself, so the test holds whatever the decoder
    // makes of odd input. The stored details keep the raw name.
    EXPECT_EQ(labelText(page->getValueNode("nameLabel")), ZBase64::DecodeText("!!!"));
    EXPECT_EQ(window->getDetails()->name(), "!!!");

    // The number in the notification picks what is fetched: 300 nothing, 100 the details, 200 the
    // details and the member list. The inner pair holds the requests each one adds, details first.
    const std::pair<int, std::pair<std::size_t, std::size_t>> posts[] = {{300, {0, 0}}, {100, {1, 0}}, {200, {1, 1}}};
    for (const auto& [value, expect] : posts) {
        SCOPED_TRACE(value);
        const std::size_t details0 = server().received(327435).size();
        const std::size_t members0 = server().received(327443).size();
        engine::NotificationCenter::getInstance()->postNotification(KingdomNode::kUpdateNotification, engine::Integer::create(value));
        // settle() gives requests time to reach the server; without it the zeros expected for 300
        // would prove nothing.
        settle();
        EXPECT_EQ(server().received(327435).size(), details0 + expect.first);
        EXPECT_EQ(server().received(327443).size(), members0 + expect.second);
    }
    EXPECT_EQ(sent(327443).back(), (std::vector<int32_t>{kUid, kGuid}));
}

// Runs the leave button through the roles: what it says, whether it refuses, and which request a
// confirmed dialog sends.
TEST_F(KingdomMemberWindowTest, LeavingAndDisbandingFollowTheRole) {
    struct Case {
        int type, membernum;
        const char* leaveText;
        bool grey, edit;
        uint32_t request;
    };
    // A king who is alone disbands with 327428, while a king with other members is refused. Dukes
    // and ordinary members leave with 327431. The request 0 is a filler, since the refused case
    // ends before any request is looked for.
    const Case cases[] = {
        {1, 1, "TXT_BASE_DISBAND", false, true, 327428},
        {1, 2, "TXT_BASE_LEAVE", true, true, 0},
        {2, 2, "TXT_BASE_LEAVE", false, false, 327431},
        {3, 2, "TXT_BASE_LEAVE", false, false, 327431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.membernum);
        // A confirmed leave takes the player out of the kingdom, so each case starts by joining
        // again with a new record.
        auto* record = new ZQGuildInfo();
        record->setGuid(kGuid);
        myAccount->getPGuildInfoManager()->setGuildInfo(record);
        std::vector<Member> members{{kUid, c.type, 0}};
        if (c.membernum > 1) members.push_back({9, 3, 0});
        KingDomUi* window = openBuilt(details(c.membernum), membersOf(members));
        ASSERT_NE(window, nullptr);
        KingdomNode* page = window->getKingdomPage();
        ButtonNormal* leave = page->getLeaveButton();
        EXPECT_EQ(leave->getText(), c.leaveText);
        EXPECT_EQ(leave->getColor() == kGrey, c.grey);
        EXPECT_EQ(page->getEditButton()->isVisible(), c.edit);
        // Reading the toasts also empties them, so the next reading holds just those of the button
        // press.
        toasts();
        const int open = WindowManager::getInstance()->getOpenWindowCount();
        page->leaveBtnCallBack();
        if (c.grey) {
            EXPECT_EQ(toasts(), (Toasts{{"TXT_KINGDOM_KING_LEAVE_NO_TIPS", kRed}}));
            EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), open);
            closeAndWait(window);
            continue;
        }
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getWarningLabel(), nullptr);
        // The caution is shown to the king, whose confirmation ends the kingdom for everyone; for
        // the others the label exists but stays empty.
        EXPECT_EQ(dialog->getWarningLabel()->getString(), c.type == 1 ? "TXT_KINGDOM_DISBAND_CAUTION" : "");
        Notes notes({"Ref_Guild_Info"});
        dialog->btnCallBack(CommonDialog::kRightName, dialog->getRightButton(), TouchReleased);
        ASSERT_TRUE(until([&] { return server().received(c.request).size() == 1; }));
        EXPECT_EQ(sent(c.request).front(), std::vector<int32_t>{kUid});
        // Confirming closes the dialog and the kingdom window behind it, and the member store is
        // emptied with them.
        ASSERT_TRUE(until([] { return WindowManager::getInstance()->getOpenWindowCount() == 0; }));
        EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 0);
        EXPECT_FALSE(notes.take().empty());
        EXPECT_FALSE(myAccount->getPGuildInfoManager()->isJoinGuild());
        for (int i = 0; i < 3; ++i) frames().step();
    }
}

// Delivers new member lists to the open tabs and checks that the roles reach the information tab,
// the members tab, the window and a logs page built later.
TEST_F(KingdomMemberWindowTest, RolesThatChangeWhileTheWindowIsOpenChangeWhatItOffers) {
    KingDomUi* window = openBuilt(details(2), membersOf({{kUid, 1, 0}, {9, 3, 0}}));
    ASSERT_NE(window, nullptr);
    KingdomNode* page = window->getKingdomPage();
    ButtonNormal* leave = page->getLeaveButton();
    ASSERT_EQ(leave->getColor(), kGrey);

    // The last member left: the king may disband, and the button says and does so.
    deliver(page, 392723, answer(membersOf({{kUid, 1, 0}})));
    // The details still say two members, so the button must go by the number of rows in the new
    // list.
    EXPECT_EQ(leave->getText(), "TXT_BASE_DISBAND");
    EXPECT_EQ(leave->getColor(), engine::Color3B(186, 64, 64));
    toasts();
    // A real tap this time. No toast appears, which shows that the refusal for a king with members
    // isn't taken any more.
    touches.tap(engine::test::Touches::centreOf(leave));
    EXPECT_TRUE(toasts().empty());
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getWarningLabel(), nullptr);
    EXPECT_EQ(dialog->getWarningLabel()->getString(), "TXT_KINGDOM_DISBAND_CAUTION");
    // The dialog is answered once its slide has ended. The left button means no and leads back to
    // the kingdom window.
    ASSERT_TRUE(until([&] { return dialog->getIsMoveOver(); }));
    dialog->btnCallBackFunction(dialog->getLeftButton(), TouchReleased);
    ASSERT_TRUE(until([&] { return WindowManager::getInstance()->getTopWindow() == window; }));

    // A member list that comes while a row's menu is open closes the menu: its entries were for the old roles.
    choose(window, 1);
    GuildMembersNode* members = window->getMembersPage();
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(until([&] { return members->getRows().size() == 2; }));
    // The row is named by the member's uid, 9, and not by its index.
    members->touchcell(9, engine::Vec2(300, 300));
    ASSERT_NE(members->getMenu(), nullptr);
    deliver(members, 392723, answer(membersOf({{kUid, 3, 0}, {9, 1, 0}})));  // the crown went to member 9
    EXPECT_EQ(members->getMenu(), nullptr);

    // The logs tab, first shown now, is a civilian's: no applications filter.
    choose(window, 2);
    GuildLogsNode* logs = window->getLogsPage();
    ASSERT_NE(logs, nullptr);
    EXPECT_FALSE(logs->isKing());
    EXPECT_FALSE(logs->isDuke());
    EXPECT_FALSE(logs->getFilterButton(guild_logs::kManageFilter)->isVisible());
    // The list went to the members tab, yet the window has to know the new role too, because it
    // passes the role on to pages it builds later.
    EXPECT_FALSE(window->isKing());
    choose(window, 0);
    // No frame has run since the crown moved. That matters, as the server would still answer with
    // the old list and make the player king again.
    EXPECT_FALSE(page->getEditButton()->isVisible());
    EXPECT_EQ(leave->getText(), "TXT_BASE_LEAVE");

    // The crown comes back: the king's edit button with it.
    deliver(page, 392723, answer(membersOf({{kUid, 1, 0}, {9, 3, 0}})));
    EXPECT_TRUE(page->getEditButton()->isVisible());
    EXPECT_EQ(leave->getColor(), kGrey);
}

TEST_F(KingdomMemberWindowTest, TheDisbandDialogNamesTheKingdom) {
    // Replaces the text with one that has a place for the name, so the dialog shows whether the
    // kingdom's name is filled in, and decoded: "Oak" and not its Base64.
    texts(R"("TXT_KINGDOM_DISBAND_CONTENT":"Disband <$1> for good?")");
    KingDomUi* window = openBuilt(details(1), membersOf({{kUid, 1, 0}}));
    ASSERT_NE(window, nullptr);
    window->getKingdomPage()->leaveBtnCallBack();
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dynamic_cast<ButtonNormal*>(dialog->getRightButton())->getText(), "TXT_BASE_YES");
    ASSERT_NE(dialog->getTextLabel(), nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Disband Oak for good?");
    ASSERT_TRUE(until([&] { return dialog->getIsMoveOver(); }));
    dialog->btnCallBackFunction(dialog->getLeftButton(), TouchReleased);
    ASSERT_TRUE(until([&] { return WindowManager::getInstance()->getTopWindow() == window; }));
    settle();
    // settle() comes first so that a request sent in spite of the no would have arrived.
    EXPECT_TRUE(server().received(327428).empty());
}

// --- the announcement editor --------------------------------------------------------------------

TEST_F(KingdomMemberWindowTest, TheAnnouncementIsSavedWithinItsByteLimits) {
    // Saves texts at both edges of the limit and compares the request sent with what the server
    // had given before.
    KingDomUi* window = openBuilt(details(1), membersOf({{kUid, 1, 0}}));
    ASSERT_NE(window, nullptr);
    KingdomNode* page = window->getKingdomPage();
    ZQGuildInfo* record = myAccount->getPGuildInfoManager()->getGuildInfo();
    record->setName(b64("Oak"));
    // The limits are 3 and 240 bytes, both included: 2 and 241 are refused, 3 and 240 are saved.
    // The letters take one byte each, so length and bytes agree here.
    const std::pair<std::string, bool> texts[] = {{"ab", false}, {"abc", true}, {std::string(240, 'x'), true}, {std::string(241, 'x'), false}};
    for (const auto& [typed, saved] : texts) {
        SCOPED_TRACE(typed.size());
        page->upBtnCallBack();
        auto* editor = dynamic_cast<EditAnnounUi*>(WindowManager::getInstance()->getWindowByTag(EditAnnounUi::kTag));
        ASSERT_NE(editor, nullptr);
        // Hands the text to the editor through its change callback, as the edit box would while
        // the player types.
        editor->editBoxTextChanged(editor->getEditBox(), typed);
        toasts();
        const std::size_t before = server().received(327427).size();
        const int open = WindowManager::getInstance()->getOpenWindowCount();
        editor->saveBtnCallBack();
        if (!saved) {
            EXPECT_EQ(toasts(), (Toasts{{"TXT_KINGDOM_NOTICE_CHARACTERS_LIMIT_TIPS", kRed}}));
            EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), open);
            closeAndWait(editor);
            EXPECT_NE(page->getAnnouncement(), typed);
            continue;
        }
        // The success toast is checked right after the call with no frame between, so it can't
        // depend on an answer from the server.
        EXPECT_EQ(toasts(), (Toasts{{"TXT_KINGDOM_ANNOUNCEMENT_EDIT_OK", engine::Color3B(170, 249, 255)}}));
        ASSERT_TRUE(until([] { return WindowManager::getInstance()->getWindowByTag(EditAnnounUi::kTag) == nullptr; }));
        EXPECT_EQ(page->getAnnouncement(), typed);
        ASSERT_TRUE(until([&] { return server().received(327427).size() == before + 1; }));
        // The body is copied into a local that outlives the reader, which reads from it in order:
        // the player's uid first, then the guild message as a block.
        const std::vector<uint8_t> body = server().received(327427).back().body;
        engine::test::BodyReader reader(body);
        ASSERT_EQ(reader.i32(), kUid);
        GUILD::mUserGuild message;
        const auto block = reader.block();
        ASSERT_TRUE(block.has_value());
        ASSERT_TRUE(message.ParseFromArray(block->data(), static_cast<int>(block->size())));
        EXPECT_EQ(message.guid(), kGuid);
        EXPECT_EQ(message.name(), b64("Oak"));
        // The request carries the kingdom's other settings as well, so they have to go back
        // unchanged. The 7 and the description are those of the served details; a blank here would
        // overwrite them.
        EXPECT_EQ(message.required(), 7);
        EXPECT_EQ(message.description(), b64("Hello"));
        EXPECT_EQ(message.announcement(), b64(typed));
        EXPECT_EQ(record->getAnnouncement(), b64(typed));
    }
    settle();
    EXPECT_EQ(server().received(327435).size(), 1u);  // the new text needs no further request
}

// The editor opens with the same default text both times; what differs is the record. With no
// announcement held, the text is a mere hint and is cleared on editing; otherwise it counts as the
// player's own and has to stay.
TEST_F(KingdomMemberWindowTest, TappingIntoTheBoxEmptiesOnlyTheDefaultOfAKingdomWithoutAnnouncement) {
    ZQGuildInfo* record = myAccount->getPGuildInfoManager()->getGuildInfo();
    for (const std::string held : {"", "b64"}) {
        record->setAnnouncement(held);
        EditAnnounUi* editor = EditAnnounUi::createEditUi("TXT_KINGDOM_ANNOUNCE_DEFAULT");
        ASSERT_NE(editor, nullptr);
        editor->addAtSceneCenter(false, true);
        editor->getEditBox()->beginEditing();
        EXPECT_EQ(editor->getEditBox()->getText(), held.empty() ? "" : "TXT_KINGDOM_ANNOUNCE_DEFAULT");
        editor->getEditBox()->endEditing();
        closeAndWait(editor);
        // Ending the edit leaves the shield up for a short delay, so it must also go when the
        // editor closes.
        EXPECT_EQ(shield(), nullptr);
    }
}

// --- donating -----------------------------------------------------------------------------------

TEST_F(KingdomMemberWindowTest, TheAmountStaysWithinTheGems) {
    // The window reads the player's earlier donations from the store, so the list is put there
    // before the window is made.
    const GUILD::mGuildMemberList list = membersOf({{kUid, 3, 6}});
    GuildMembersData::getInstce()->addGuildMenber(&list);
    myAccount->setGems(5);
    DonateGemUi* window = DonateGemUi::createGemUi(nullptr);
    ASSERT_NE(window, nullptr);
    // The window is never added to a scene, so retain() keeps it alive until the release() below.
    window->retain();
    EXPECT_EQ(window->getAmount(), 1);
    // The total is the 6 donated so far, and the received hearts are 6 times the factor 2.
    EXPECT_EQ(window->countText(DonateGemUi::kTotalTag), "6");
    EXPECT_EQ(window->countText(DonateGemUi::kReceivedTag), "12");
    EXPECT_EQ(window->getMinusButton()->getColor(), kOff);
    // Despite its name this callback raises the amount. Seven presses from 1 would reach 8, but it
    // stops at the 5 gems owned, and the plus button goes grey there.
    for (int i = 0; i < 7; ++i) window->leftAndRightBtnCallBack();
    EXPECT_EQ(window->getAmount(), 5);
    EXPECT_EQ(window->getPlusButton()->getColor(), kOff);
    EXPECT_EQ(window->getMinusButton()->getColor(), kBlue);
    EXPECT_EQ(window->getReceiveFigure()->getString(), "10");
    // The counterpart that lowers the amount; it stops at 1, not at 0.
    for (int i = 0; i < 7; ++i) window->rightDownBtnCallBack();
    EXPECT_EQ(window->getAmount(), 1);
    EXPECT_EQ(window->getMinusButton()->getColor(), kOff);

    // Typed texts: digits are read and clamped to the gems, anything else restores the last text.
    const std::pair<const char*, const char*> typed[] = {{"3", "3"}, {"12a", "3"}, {"99", "5"}, {"9999999999", "5"}, {"", "0"}, {"2", "2"}};
    // The order of the texts matters: "12a" falls back to the "3" typed just before it.
    // "9999999999" is too large for a 32-bit int and must still end at the 5 gems instead of
    // wrapping. An empty box counts as 0, which the buttons can't reach. The closing "2" leaves an
    // amount that can be donated.
    for (const auto& [text, shown] : typed) {
        SCOPED_TRACE(text);
        window->getAmountBox()->typeText(text);
        EXPECT_EQ(window->getAmountBox()->getText(), shown);
        EXPECT_EQ(std::to_string(window->getAmount()), shown);
    }
    EXPECT_EQ(window->getDonateButton()->getColor(), kBlue);
    window->release();

    int amount = -1;
    // The parser is tried alone with its limit as an argument: a number beyond the range of int
    // becomes the limit, and a sign makes the text invalid.
    EXPECT_TRUE(DonateGemUi::readAmount("9999999999", 1000, amount));
    EXPECT_EQ(amount, 1000);
    EXPECT_FALSE(DonateGemUi::readAmount("-1", 1000, amount));
}

// Takes the two obstacles one at a time: a listed player with 0 gems, then a player with 5 gems
// who isn't in the store.
TEST_F(KingdomMemberWindowTest, WithoutGemsOrAMemberRecordDonatingDoesNothing) {
    const GUILD::mGuildMemberList list = membersOf({{kUid, 3, 0}});
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        GuildMembersData::getInstce()->clearData();
        if (listed) GuildMembersData::getInstce()->addGuildMenber(&list);
        myAccount->setGems(listed ? 0 : 5);
        DonateGemUi* window = DonateGemUi::createGemUi(nullptr);
        ASSERT_NE(window, nullptr);
        window->retain();
        // The amount starts at 1 if there is a gem to give and at 0 otherwise. The line with the
        // hearts to be received is hidden for an amount of 0.
        EXPECT_EQ(window->getAmount(), listed ? 0 : 1);
        EXPECT_EQ(window->getReceiveLine()->isVisible(), !listed);
        EXPECT_EQ(window->countText(DonateGemUi::kTotalTag), "0");
        window->donateBtnCallBack();
        EXPECT_FALSE(window->isDonating());
        EXPECT_EQ(myAccount->getGems(), listed ? 0 : 5);
        window->release();
    }
    // One wait for both rounds: had either press sent a request, it would be recorded by now.
    settle();
    EXPECT_TRUE(server().received(327433).empty());
}

// The result is applied as soon as the button is pressed and the answer merely frees the window
// for the next donation. The checks before the wait run without a frame, so no answer can have
// played a part in them.
TEST_F(KingdomMemberWindowTest, ADonationAppliesItsResultBeforeTheAnswer) {
    serveDonation();
    KingDomUi* kingdom = openBuilt(details(), membersOf({{kUid, 3, 4}, {8, 3, 9}}));
    ASSERT_NE(kingdom, nullptr);
    KingdomNode* page = kingdom->getKingdomPage();
    // Starting values for the sums below. Donating 10 leaves 40 of 50 gems, adds 10 × 2 = 20
    // hearts, lifts the experience from 100 to 110 and the player's total from 4 to 14.
    myAccount->setGems(50);
    myAccount->getPGuildInfoManager()->getGuildInfo()->setExp(100);
    const int hearts = myAccount->getResourceValue(1004);
    page->doNateBtnCallBack();
    auto* window = dynamic_cast<DonateGemUi*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(window, nullptr);
    window->getAmountBox()->typeText("10");
    window->donateBtnCallBack();
    EXPECT_TRUE(window->isDonating());
    EXPECT_EQ(myAccount->getGems(), 40);
    EXPECT_EQ(myAccount->getResourceValue(1004), hearts + 20);
    EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildExp(), 110);
    EXPECT_EQ(GuildMembersData::getInstce()->getSelfData(kUid)->getdonated(), 14);
    EXPECT_EQ(window->getAmount(), 1);
    EXPECT_EQ(window->getAmountBox()->getText(), "1");
    // Grey buttons and isDonating() hold until the answer comes, so one press can't be charged
    // twice.
    EXPECT_EQ(window->getDonateButton()->getColor(), kOff);
    EXPECT_EQ(window->getPlusButton()->getColor(), kOff);
    window->donateBtnCallBack();  // before the answer
    EXPECT_EQ(myAccount->getGems(), 40);

    ASSERT_TRUE(until([&] { return !window->isDonating(); }));
    // One request in all, with the uid and the 10 gems, although the button was pressed twice.
    EXPECT_EQ(sent(327433), (std::vector<std::vector<int32_t>>{{kUid, 10}}));
    EXPECT_EQ(window->countText(DonateGemUi::kTotalTag), "14");
    EXPECT_EQ(window->countText(DonateGemUi::kReceivedTag), "28");
    EXPECT_TRUE(window->getSuccessTip()->isVisible());
    EXPECT_EQ(window->getDonateButton()->getColor(), kBlue);

    // Closing re-sorts the ranking and asks for the details.
    const std::size_t before = server().received(327435).size();
    // Before the donation uid 8 led with 9 against 4. With 14 the player moves to the top once the
    // donation window closes.
    closeAndWait(window);
    EXPECT_EQ(page->getRanking()[0].getuid(), kUid);
    ASSERT_TRUE(until([&] { return server().received(327435).size() == before + 1; }));

    // Emptied so that the one call counted below belongs to the info button, which turns to the
    // Java side and not to the game server.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    page->doNateBtnCallBack();
    window = dynamic_cast<DonateGemUi*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(window, nullptr);
    window->infoBtnCallBack();
    const auto calls = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, R"({"showSingleFAQ":"34"})");
}

// Closing must not take back a donation already sent, nor may the answer be handled by a window
// that is gone.
TEST_F(KingdomMemberWindowTest, AWindowClosedWithADonationInFlightReadsNoLateAnswer) {
    serveDonation();
    const GUILD::mGuildMemberList list = membersOf({{kUid, 3, 0}});
    GuildMembersData::getInstce()->addGuildMenber(&list);
    DonateGemUi* window = DonateGemUi::createGemUi(nullptr);
    ASSERT_NE(window, nullptr);
    window->addAtSceneCenter(false, true);
    window->donateBtnCallBack();
    ASSERT_TRUE(window->isDonating());
    closeAndWait(window);
    // The request reaches the server even though its window has closed; settle() then leaves time
    // for the answer to come in.
    ASSERT_TRUE(until([&] { return server().received(327433).size() == 1; }));
    settle();
    // The single gem was counted when the button was pressed, and the late answer doesn't add it
    // again.
    EXPECT_EQ(GuildMembersData::getInstce()->getSelfData(kUid)->getdonated(), 1);
}

// --- the keyboard -------------------------------------------------------------------------------

TEST_F(KingdomMemberWindowTest, EditingRaisesTheWindowAndShieldsTheScreenUntilShortlyAfter) {
    const GUILD::mGuildMemberList list = membersOf({{kUid, 3, 0}});
    GuildMembersData::getInstce()->addGuildMenber(&list);
    // The device reports no keyboard in a test, so a height is set for the windows to react to;
    // TearDown() puts it back to 0.
    engine::Device::setKeyboardHeight(200);
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // The lift is how far the window moves up while its box is edited, in units that are scaled
    // for the device: 150 for the announcement editor and 100 for the donation window.
    struct Case {
        BaseWindow* window;
        engine::EditBox* box;
        float lift;
    };
    // Each window is made when its turn comes: the frames of the one before would free it.
    auto editorCase = [] {
        EditAnnounUi* w = EditAnnounUi::createEditUi("text");
        // The box is fetched only from a window that exists, so a failed creation ends in the
        // ASSERT below and not in a crash.
        return Case{w, w ? w->getEditBox() : nullptr, 150};
    };
    auto donationCase = [] {
        DonateGemUi* w = DonateGemUi::createGemUi(nullptr);
        return Case{w, w ? w->getAmountBox() : nullptr, 100};
    };
    // Each lambda has a type of its own, so both are wrapped in std::function to stand in one
    // list.
    for (const auto& make : {std::function<Case()>(editorCase), std::function<Case()>(donationCase)}) {
        const Case c = make();
        ASSERT_NE(c.window, nullptr);
        ASSERT_NE(c.box, nullptr);
        SCOPED_TRACE(c.lift);
        c.window->addAtSceneCenter(false, true);
        c.box->beginEditing();
        EXPECT_FLOAT_EQ(c.window->getPositionY(), screen.height / 2 + ScaleFactor::getIphoneIpadValue(c.lift));
        ASSERT_NE(shield(), nullptr);
        c.box->endEditing();
        // The window drops back to the centre at once, while the shield stays a little longer and
        // goes by itself.
        EXPECT_FLOAT_EQ(c.window->getPositionY(), screen.height / 2);
        EXPECT_FLOAT_EQ(c.box->getKeyboardHight(), 0);
        EXPECT_NE(shield(), nullptr);
        ASSERT_TRUE(until([] { return shield() == nullptr; }));
        // Closed within the delay: the shield goes with its owner.
        c.box->beginEditing();
        c.box->endEditing();
        ASSERT_NE(shield(), nullptr);
        // Removes the window without a delay. The shield has to be gone after one frame, sooner
        // than its own delay would take it down, or it would go on covering the screen with no
        // window left to own it.
        c.window->removeThisByTimer(0);
        frames().step();
        EXPECT_EQ(shield(), nullptr);
    }
}

}  // namespace
