// Guest-book entries and rows: the page exchange against the fake game server, hostile page bodies, row heights, and the row's colours, writer, age, eye and loading state.
#include "VisitFixture.h"

#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Profile/PlayerInfo.h"
#include "Features/Profile/SelectButton.h"
#include "Features/Social/GuestBookInfoData.h"
#include "Features/Social/GuestCell.h"
#include "Features/Social/GuestMessage.h"
#include "Features/Social/MyGuestBook.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/TimeManager.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "UI/ButtonNormal.h"
#include "UI/MenuList.h"
#include "UI/PromptBox.h"
#include "UI/TableViewPet.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Device.h"
#include "engine/scene/Layer.h"

#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <climits>
#include <cmath>

namespace visit_test {
namespace {

using engine::Color3B;
using engine::test::BodyWriter;
using engine::test::Touches;

// Expected row backgrounds. Rows with an even index take the first colour and odd ones the second;
// index 3 gives kOdd just as index 1 does. The highlight replaces a row's own colour while it is
// selected and must give way to that same own colour afterwards.
const Color3B kEven(248, 244, 233);
const Color3B kOdd(217, 232, 217);
const Color3B kHighlight(249, 233, 202);

// One entry as the fake server holds it. Content and name are Base64, so "SGk=" is read back as
// "Hi" and "Qm8=" as "Bo". The tests fill it by position, so the field order matters; creattime
// comes last with a default so that a list may leave it off.
struct Entry {
    int gbid;
    int puid;
    int view;
    std::string content;  // Base64 as it travels
    std::string name;
    int creattime = 0;
};

// Returns the bare message bytes without any length words; callers wrap them with block().
// Experience 150 and VIP level 1 are the same for each row, and the page test reads exactly these
// two values back.
std::vector<uint8_t> bookBlock(const std::vector<Entry>& entries) {
    // Serialized as the server writes it.
    GUEST::mGuestBook book;
    for (const Entry& e : entries) {
        auto* row = book.add_bookslist();
        row->set_gbid(e.gbid);
        row->set_puid(e.puid);
        row->set_view(e.view);
        row->set_content(e.content);
        row->set_username(e.name);
        row->set_creattime(e.creattime);
        row->set_userexp(150);
        row->set_viplevel(1);
    }
    const std::string bytes = MessageCodec::encode(book);
    return {bytes.begin(), bytes.end()};
}

/** A received 392213 frame with this body after the frame header. */
CMessage received(const std::vector<uint8_t>& body) {
    // The first word counts the whole frame, itself and the command word included: a body of 4
    // bytes gives 12. The command is fixed to the page reply, yet the profile test feeds its
    // bodies through here too, because readProfile is called on the message directly and no
    // dispatch by command takes place.
    const std::vector<uint8_t> bytes =
        BodyWriter().u32(static_cast<uint32_t>(8 + body.size())).u32(guest_book::kPageReply).raw(body).take();
    CMessage m;
    m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return m;
}

// Counts finished requests for tests that wait on a bare request. A failure leaves the count as it
// was, so a test waiting for `finished == 1` reports a failed request as a wait that did not
// succeed.
struct Delegate : MessageRequestDelegate {
    int finished = 0;
    void finishMessage(MessageRequest*) override { ++finished; }
    void failMessage(MessageRequest*) override {}
};

// Base fixture for the rows and the message parsing. The viewer is called "Ann" on purpose:
// another writer with the same name is used later to show that a row recognises the viewer by id.
class GuestBookTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // The row icons are looked up as sprite frames, so the sheet has to be registered with the
        // fixtures first and loaded into the frame cache second, before any row is built.
        fixtures().sheet("res/ui/guest.plist",
                         {{"icon_guestbook_eye.png", 32, 32}, {"icon_my_friend.png", 24, 24},
                          {"icon_loading_windmill.png", 40, 40}, {"icon_vip_0.png", 40, 20}, {"icon_vip_1.png", 40, 20}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/guest.plist");
        myAccount->setUsername("Ann");
    }
    // Keeps the order of the page, so a comparison with a literal list also checks that the
    // entries were not sorted.
    static std::vector<int> gbids(const GuestBookPage& page) {
        std::vector<int> out;
        for (const auto& e : page.entries) out.push_back(e->getGbid());
        return out;
    }
    // Builds a row and puts it in the scene so that touches can reach it. The null check here does
    // not stop the test, so callers assert on the result before using it. A null entry is allowed
    // and makes the loading row.
    GuestCell* row(int index, GuestBookInfoData* entry) {
        GuestCell* cell = GuestCell::createGuestCell(index, entry, engine::Size(800, 120));
        EXPECT_NE(cell, nullptr);
        if (cell != nullptr) scene()->addChild(cell);
        return cell;
    }
    // The visible row colour sits on the background node inside the cell, not on the cell itself.
    static Color3B colourOf(const GuestCell* cell) { return cell->getBackground()->getColor(); }
};

// Runs one page exchange through the fake server and then parses the reply by hand. The gbids 7,
// 3, 9 are neither rising nor falling, so sorting in either direction would fail the test. The
// second entry carries text that is not Base64 and has to stay in the page with empty content
// instead of being dropped.
TEST_F(GuestBookTest, APageIsAskedWithItsSixFieldsAndReadInTheOrderReceived) {
    // The leading 1 is the filter word and the block behind it holds the entries. server.reply
    // adds the word that precedes them on the wire, which is why it is absent here but written out
    // as u32(0) in the bodies built for received().
    const std::vector<uint8_t> answer = BodyWriter()
                                          .u32(1)
                                          .block(bookBlock({{7, 901, 1, "SGkgdGhlcmU=", "Qm8=", kNow},
                                                            {3, 902, 0, "not base64!", "Q3k=", kNow - 60},
                                                            {9, kUid, 0, "", "QW5u", kNow}}))
                                          .take();
    server.on(guest_book::kPageRequest, [this, answer](const engine::test::Frame&, FakeServer::Conn& conn) {
        server.reply(conn, guest_book::kPageReply, answer);
    });
    Delegate window;
    auto* request = new MessageRequest();
    request->setDelegate(&window);
    request->setSendMsgType(guest_book::kPageRequest);
    request->setReceiveMesType(guest_book::kPageReply);
    request->sendMessage(guest_book::pageRequest(kVisited, guest_book::kPrivateOnly, 40), true);
    ASSERT_TRUE(until([&] { return window.finished == 1; }));
    // The list gives the player asked about, filter 1 for private entries, start position 40, a 0
    // and the page size 20. body() puts one more word ahead of them, which makes six; that is also
    // why the handler in MyBookTest finds the filter at byte 8 and the start position at byte 12.
    EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, 1), std::vector<std::vector<uint8_t>>{body({kVisited, 1, 40, 0, 20})});

    // The reply is copied out while the request still exists, because the pointer comes from the
    // request, which is released just below. The delegate is cleared before the release since
    // `window` is a local object of this test.
    CMessage reply(*request->getReceiveMes());
    request->setDelegate(nullptr);
    request->release();
    const GuestBookPage page = guest_book::readPage(reply);
    EXPECT_EQ(page.filter, 1);
    EXPECT_EQ(gbids(page), (std::vector<int>{7, 3, 9}));
    ASSERT_EQ(page.entries.size(), 3u);
    EXPECT_EQ(page.entries[0]->getContent(), "Hi there");
    EXPECT_EQ(page.entries[0]->getUsername(), "Bo");
    EXPECT_EQ(page.entries[0]->getPuid(), 901);
    EXPECT_EQ(page.entries[0]->getView(), 1);
    EXPECT_EQ(page.entries[0]->getCreattime(), kNow);
    EXPECT_EQ(page.entries[0]->getUserexp(), 150);
    EXPECT_EQ(page.entries[0]->getViplevel(), 1);
    EXPECT_EQ(page.entries[1]->getContent(), "") << "a text that is not Base64 shows empty";
}

// A damaged page must give an empty list, not a partial one or a crash, while the filter is still
// reported if its word arrived. Where the body ends before that word the filter is -1, which
// differs from both real filters, 0 and 1.
TEST_F(GuestBookTest, HostilePageBodiesGiveNoEntriesAndTheFilterWhenItIsThere) {
    // The malformed cases spell out what block() normally writes: the length twice, then the
    // bytes. With the same valid bytes behind wrong lengths, a case can fail to parse only because
    // of its lengths. 0xFFFFFFFF reads as -1 when taken as a signed count.
    const std::vector<uint8_t> two = bookBlock({{1, 901, 0, "QQ==", "QQ=="}, {2, 902, 0, "QQ==", "QQ=="}});
    const struct {
        const char* why;
        std::vector<uint8_t> body;
        int filter;
        std::size_t entries;
    } cases[] = {
        {"two entries", BodyWriter().u32(0).u32(0).block(two).take(), 0, 2},
        {"an empty page still has its filter", BodyWriter().u32(0).u32(1).block(std::vector<uint8_t>{}).take(), 1, 0},
        {"no block", BodyWriter().u32(0).u32(1).take(), 1, 0},
        {"no filter word", BodyWriter().u32(0).take(), -1, 0},
        {"an empty body", {}, -1, 0},
        {"a negative count", BodyWriter().u32(0).u32(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF).raw(two).take(), 0, 0},
        {"a count past the end", BodyWriter().u32(0).u32(0).u32(5000).u32(5000).raw(two).take(), 0, 0},
        {"counts that differ",
         BodyWriter().u32(0).u32(0).u32(static_cast<uint32_t>(two.size())).u32(static_cast<uint32_t>(two.size() - 1)).raw(two).take(),
         0, 0},
        {"bytes that do not parse", BodyWriter().u32(0).u32(0).block(std::vector<uint8_t>{0x0a, 0x05, 0x08, 0xff, 0xff}).take(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CMessage m = received(c.body);
        const GuestBookPage page = guest_book::readPage(m);
        EXPECT_EQ(page.filter, c.filter);
        EXPECT_EQ(page.entries.size(), c.entries);
    }
}

// The height is cut once, after the sum, and not part by part. With a base of 72.6 and a text of
// 20.6 the row is trunc(93.2) = 93, whereas cutting each part first would give 92.
TEST_F(GuestBookTest, RowHeightsAreTheBaseAndTheWrappedTextCutToWholeUnits) {
    const float base = ScaleFactor::getIphoneIpadValue(72);
    // A null entry stands for the loading row, which has no text and so gets the base height
    // alone.
    EXPECT_EQ(guest_book::rowHeight(nullptr), std::trunc(base));
    for (const std::string& text : {std::string("Hi"), std::string(400, 'w')}) {
        SCOPED_TRACE(text.size());
        GuestBookInfoData entry;
        entry.setContent(text);
        // Font size 17 and wrap width 817 have to agree with what rowHeight measures with. If one
        // side changes without the other, the text wraps at different places and the long case
        // stops matching.
        const float wrapped = UiUtil::getTTFFontSize(text, UiUtil::getSystemSize(17),
                                                     static_cast<int>(ScaleFactor::getIphoneIpadValue(817)))
                                  .height;
        EXPECT_GT(wrapped, 0.f);
        EXPECT_EQ(guest_book::rowHeight(&entry), std::trunc(base + wrapped));
    }
    GuestBookInfoData shortEntry;
    shortEntry.setContent("Hi");
    GuestBookInfoData longEntry;
    longEntry.setContent(std::string(400, 'w'));
    EXPECT_GT(guest_book::rowHeight(&longEntry), guest_book::rowHeight(&shortEntry)) << "a long text wraps";
}

// Two rows with misleading names: the viewer's own entry is signed "Someone", and a friend's entry
// carries the viewer's name. The first must still read as written by the viewer and the second
// must show its name in the other writer's colour, so the decision rests on puid.
TEST_F(GuestBookTest, RowsShowTheirColoursTheWriterByIdTheAgeAndTheEyeOfAPrivateEntry) {
    befriend(902);
    GuestBookInfoData mine;
    mine.setPuid(kUid);
    mine.setUsername("Someone");
    // Creation times are taken relative to the game clock, since a row shows its age against that
    // clock. The two rows are then 0 and 120 seconds old whatever the time of the run.
    mine.setCreattime(TimeManager::getInstance()->getCurrentTime());
    GuestBookInfoData namesake;
    namesake.setPuid(902);
    namesake.setUsername("Ann");
    namesake.setView(1);
    namesake.setCreattime(TimeManager::getInstance()->getCurrentTime() - 120);

    GuestCell* first = row(0, &mine);
    GuestCell* second = row(1, &namesake);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const struct {
        GuestCell* cell;
        Color3B own;
        const char* name;
        Color3B nameColour;
        bool friendMark;
        int age;
    } cases[] = {
        {first, kEven, "TXT_GUESTBOOK_YOU_WRITE", Color3B(173, 51, 51), false, 0},
        {second, kOdd, "Ann", Color3B(90, 170, 197), true, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colourOf(c.cell), c.own);
        // Highlighting and restoring is checked on an even and an odd row, because restoreColor
        // has to return to the colour the row had, not to one fixed colour.
        c.cell->changeColor();
        EXPECT_EQ(colourOf(c.cell), kHighlight);
        c.cell->restoreColor();
        EXPECT_EQ(colourOf(c.cell), c.own);
        auto* name = dynamic_cast<engine::Label*>(c.cell->getBackground()->getChildByTag(GuestCell::kNameTag));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.name);
        EXPECT_EQ(name->getColor(), c.nameColour);
        ASSERT_NE(c.cell->getVipNode(), nullptr);
        // The friend mark exists on both rows and is merely hidden for a writer who is not a
        // friend, so the test checks visibility and not presence. It hangs below the VIP node,
        // which must exist first.
        engine::Node* mark = c.cell->getVipNode()->getChildByTag(GuestCell::kFriendTag);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), c.friendMark);
        EXPECT_EQ(c.cell->getTimeLabel()->getString(), "(" + UiUtil::timeStringFromSecond(c.age, 1) + " TXT_BASE_AGO)");
        // Compares two truths: the time label stands to the right of the mark exactly when the
        // mark is shown. For a row without the mark the label must not leave a gap for it, so its
        // x may not exceed the mark's.
        EXPECT_EQ(c.cell->getTimeLabel()->getPositionX() > mark->getPositionX(), c.friendMark) << "after the mark when shown";
    }
    // Calling it twice returns to the start, since each call switches the row between the two base
    // colours. Deleting a row relies on such a swap to keep the stripes alternating when later
    // rows move up by one.
    first->setBGColor();
    EXPECT_EQ(colourOf(first), kOdd) << "the own colour swapped";
    first->setBGColor();
    EXPECT_EQ(colourOf(first), kEven);

    // The eye: shown for the private entry, hidden when its row is reused for a public one.
    second->addEyes(namesake.getView() != 0);
    ASSERT_NE(second->getEye(), nullptr);
    EXPECT_TRUE(second->getEye()->isVisible());
    std::vector<std::string> told;
    // The callbacks must name the row as sender, not the eye sprite that was touched, so that the
    // receiver can tell which entry was meant. The log keeps press and release in one list to
    // check their order as well.
    second->addTouchBangenCell([&](engine::Ref* sender, TouchType t) {
        told.push_back(std::string("pressed ") + (sender == second ? "row " : "? ") + std::to_string(t));
    });
    second->addTouchEndCell([&](engine::Ref* sender, TouchType t) {
        told.push_back(std::string("released ") + (sender == second ? "row " : "? ") + std::to_string(t));
    });
    touches.tap(Touches::centreOf(second->getEye()));
    EXPECT_EQ(told, (std::vector<std::string>{"pressed row 2", "released row 2"}));
    // Reuses the row the way a table does, for another entry at index 3. The eye node stays and is
    // hidden, so code that only asks whether getEye() is null would take this public row for a
    // private one.
    second->updataCell(3, &mine, engine::Size(800, 120));
    second->addEyes(mine.getView() != 0);
    EXPECT_FALSE(second->getEye()->isVisible());
    EXPECT_EQ(colourOf(second), kOdd);
    // The log still holds the press and release from before the reuse, so it is emptied before the
    // hidden eye is tapped.
    told.clear();
    touches.tap(Touches::centreOf(second->getEye()));
    EXPECT_TRUE(told.empty()) << "a hidden eye takes no touch";

    // The loading row turns its windmill with the entry parts hidden, and a reused one shows them again.
    GuestCell* loading = row(4, nullptr);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getWindmill(), nullptr);
    EXPECT_TRUE(loading->getWindmill()->isVisible());
    EXPECT_GT(loading->getWindmill()->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(loading->getBackground()->isVisible());
    // The same cell changes from loading row to entry row. Both halves of the switch matter: a
    // windmill left visible would turn over the text, and a background left hidden would show an
    // empty row.
    loading->updataCell(4, &namesake, engine::Size(800, 120));
    EXPECT_FALSE(loading->getWindmill()->isVisible());
    EXPECT_TRUE(loading->getBackground()->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Label*>(loading->getBackground()->getChildByTag(GuestCell::kNameTag))->getString(), "Ann");
}

// --- the write-a-message dialog ----------------------------------------------------------------

/** The opener's side: what the dialog said when it closed. */
struct Opener : WinddowDelegate {
    // Filled at the moment of closing, when the dialog can still be asked whether it sent
    // something. Windows of another type are ignored by the cast. The tests clear this list after
    // opening a dialog so that earlier closings do not count.
    std::vector<bool> closedSent;
    void windowClose(BaseWindow* window) override {
        if (auto* dialog = dynamic_cast<GuestMessage*>(window)) closedSent.push_back(dialog->isSent());
    }
};

// Fixture for the write dialog. It fixes the layout values and the keyboard height, which are
// global state, and offers helpers that wait out the slide and the touch shield so that taps land
// where a test expects.
class GuestMessageTest : public GuestBookTest {
protected:
    void SetUp() override {
        GuestBookTest::SetUp();
        // The dialog as laid out for the reference screen, on the screen at scale 1.
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        std::string sizes = ui_test::kWindowSizes;
        // The layout is patched by replacing a piece of the stock JSON text. If that text changes,
        // find() returns npos and replace() throws, so the set-up fails loudly. The replacement
        // ends in a complete key and value, which lets whatever follows in the JSON stay as it is.
        const std::string small = R"("smallNormalWindow":{"spriteBGSize":"")";
        sizes.replace(sizes.find(small), small.size(),
                      R"("smallNormalWindow":{"spriteBGSize":"660,460","contentBGSize":"620,420","closeButtonSize":"60,54",)"
                      R"("closeButtonPosition":"0,0","titleSize":"300,50","titleBGFrameName":"title_bg.png","x":"")");
        ui_test::loadWindowConf(fixtures(), sizes);
        engine::Device::setKeyboardHeight(0);
    }
    void TearDown() override {
        // The keyboard height is static and one test raises it to 300, so it is put back for the
        // tests that come after.
        engine::Device::setKeyboardHeight(0);
        // Windows are closed before the base tear-down, while `opener` still exists: an open
        // dialog holds a pointer to it as its delegate and reports its closing there.
        closeAllWindows();
        GuestBookTest::TearDown();
    }
    // Closes whatever is open, then waits until the dialog has finished sliding in. Without that
    // wait a tap would be aimed at a position the button is just leaving.
    GuestMessage* openDialog() {
        closeAllWindows();
        GuestMessage* dialog = GuestMessage::createMessage(kVisited);
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        dialog->delegate = &opener;
        dialog->addAtSceneCenter(false, true);
        EXPECT_TRUE(until([&] { return dialog->getIsMoveOver(); }));
        return dialog;
    }
    // Enters text through the box as the keyboard would, with an explicit begin and end. The wait
    // is needed because a full-screen shield outlives the editing for a moment and would swallow
    // the tap on the send button that normally follows.
    void type(GuestMessage* dialog, const std::string& text) {
        dialog->getBox()->beginEditing();
        dialog->getBox()->typeText(text);
        dialog->getBox()->endEditing();
        frames().runFor(0.2);  // the shield is gone by then
    }
    // The assertion leaves this helper only, not the test that called it, so a missing node is
    // reported here and the caller runs on. One frame is stepped afterwards so that work started
    // by the tap can take effect.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touches.tap(Touches::centreOf(node));
        frames().step();
    }
    // The expected request body for a written entry: the writer, the owner of the book, then a
    // block with the view flag and the Base64 text. The length handed to the encoder is in bytes,
    // as is the limit the dialog enforces.
    static std::vector<uint8_t> entryBody(int view, const std::string& text) {
        GUEST::AddGuestBook entry;
        entry.set_view(view);
        entry.set_content(ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())));
        return BodyWriter().u32(kUid).u32(kVisited).block(MessageCodec::encode(entry)).take();
    }
    // The shield is a child of the running scene and not of the dialog, so removing the dialog
    // does not take it along by itself. The last dialog test depends on this.
    engine::Node* shield() const { return running()->getChildByTag(GuestMessage::kShieldTag); }

    Opener opener;
};

// The limit is counted in bytes of UTF-8, from 3 to 128 inclusive, and the edges are tried on both
// sides. The box counts characters and lets 50 wide ones through, 150 bytes, so the send button
// has to check again.
TEST_F(GuestMessageTest, OnlyThreeTo128BytesAreSentAndTheBoxsCharacterLimitIsNotEnough) {
    std::string wide;
    // Each round adds one character of three bytes. Taking the first 129 bytes later gives 129 / 3
    // = 43 whole characters, so the case just over the limit does not cut a character in half.
    for (int i = 0; i < 50; ++i) wide += "\xe6\x97\xa5";  // 50 characters of three bytes
    const struct {
        const char* why;
        std::string text;
        bool sent;
    } cases[] = {
        {"two bytes", "ab", false},
        {"three bytes", "abc", true},
        {"128 bytes", std::string(128, 'x'), true},
        {"43 characters, 129 bytes", wide.substr(0, 129), false},
        {"50 characters, 150 bytes", wide, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears toasts of the previous round; otherwise a refusal from an earlier case would
        // still be listed in this one.
        ClewFont::getInstance()->reset();
        // The server's record grows over the rounds, so each round compares with the number of
        // frames seen before it instead of expecting a fixed total.
        const std::size_t before = server.received(326932).size();
        GuestMessage* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        opener.closedSent.clear();
        type(dialog, c.text);
        EXPECT_EQ(dialog->getBox()->getText(), c.text) << "the box took it all";
        EXPECT_EQ(dialog->getGuestString(), c.text);
        tap(dialog->getSendButton());
        if (!c.sent) {
            EXPECT_EQ(toastTexts(), std::vector<std::string>{"TXT_GUESTBOOK_LENGTH_NOTE"});
            EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));
            EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), dialog) << "it stays open";
            // Time passes before the count is compared, so a request sent with a delay would be
            // caught too.
            frames().runFor(0.3);
            EXPECT_EQ(server.received(326932).size(), before);
            continue;
        }
        EXPECT_TRUE(toastTexts().empty());
        EXPECT_EQ(opener.closedSent, std::vector<bool>{true});
        const auto sent = bodiesAt(server, 326932, before + 1);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back(), entryBody(0, c.text)) << "public without a choice";
    }
}

// Covers the two ways out of the dialog. Choice 1 makes the entry private and moves the green
// colour away from choice 0, which is active on opening. Leaving by the close control must report
// "not sent" to the opener even though valid text had been typed.
TEST_F(GuestMessageTest, TheOwnerChoiceWritesAPrivateEntryAndTheCloseControlSendsNothing) {
    GuestMessage* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), GuestMessage::kTag);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByTag(GuestMessage::kTag), dialog);
    EXPECT_EQ(dialog->getChoice(0)->getColor(), Color3B(126, 210, 34));
    tap(dialog->getChoice(1));
    EXPECT_EQ(dialog->getViewId(), 1);
    EXPECT_EQ(dialog->getChoice(0)->getColor(), Color3B(90, 170, 197));
    EXPECT_EQ(dialog->getChoice(1)->getColor(), Color3B(126, 210, 34));
    type(dialog, "hello");
    tap(dialog->getSendButton());
    const auto sent = bodiesAt(server, 326932, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], entryBody(1, "hello"));

    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    opener.closedSent.clear();
    type(dialog, "hello");
    tap(dialog->getCloseButton());
    frames().runFor(0.5);
    EXPECT_EQ(opener.closedSent, std::vector<bool>{false});
    // The one frame is from the first dialog; the second adds none.
    EXPECT_EQ(server.received(326932).size(), 1u);
}

TEST_F(GuestMessageTest, EditingRaisesTheDialogAndTheShieldGoesShortlyAfterOrWithTheDialog) {
    engine::Device::setKeyboardHeight(300);
    GuestMessage* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getBox()->beginEditing();
    // Half its height above the keyboard's top edge at 300 would rest the dialog on the keyboard.
    // Taking off the scaled 100 lets it overlap the keyboard by that much.
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 300 + dialog->getBgSize().height / 2 - ScaleFactor::getIphoneIpadValue(100));
    ASSERT_NE(shield(), nullptr);
    // The highest possible order keeps the shield above its siblings in the scene, windows
    // included, so it meets touches first.
    EXPECT_EQ(shield()->getLocalZOrder(), INT_MAX);
    // Three bytes are enough to be sent, so the text is valid here. If the dialog stays open after
    // the tap, the shield is the reason and not the length check.
    dialog->getBox()->typeText("abc");
    tap(dialog->getSendButton());
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), dialog) << "the shield swallowed the tap";
    dialog->getBox()->endEditing();
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // Ending the edit returns the dialog to the centre and resets the height at once, while the
    // shield stays for a short delay. The checks run before any frame is stepped, so this order is
    // visible.
    EXPECT_EQ(dialog->getPosition(), engine::Vec2(screen.width / 2, screen.height / 2));
    EXPECT_EQ(dialog->getBox()->getKeyboardHight(), 0.f);
    EXPECT_NE(shield(), nullptr) << "not yet";
    frames().runFor(0.2);
    EXPECT_EQ(shield(), nullptr);

    // Closed within the delay, and closed while editing: the shield goes with the dialog.
    for (bool ended : {true, false}) {
        SCOPED_TRACE(ended);
        dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->getBox()->beginEditing();
        if (ended) dialog->getBox()->endEditing();
        ASSERT_NE(shield(), nullptr);
        dialog->removeWindowFromParent();
        frames().step();
        EXPECT_EQ(shield(), nullptr);
    }
}


// --- another player's card and book --------------------------------------------------------------

struct Card {
    int tamed = 5;
    int permission = 0;
    int role = 0;
    std::string kingdom;  // Base64 as it travels
    int uid = kVisited;
    std::string name = "Qm8=";  // "Bo"
};

// The order is fixed: the tamed count, the player block, the kingdom block. The kingdom id follows
// from the name, 5 when there is one and 0 otherwise, so a card without a kingdom is consistent on
// the wire.
std::vector<uint8_t> profileBody(const Card& card) {
    LOADING::mUserInfo user;
    user.set_uid(card.uid);
    user.set_username(card.name);
    user.set_vip(2);
    user.set_exp(300);
    user.set_guestbookadd(card.permission);
    GUILD::mPlayerGuildType guild;
    guild.set_guid(card.kingdom.empty() ? 0 : 5);
    guild.set_gname(card.kingdom);
    guild.set_membertype(card.role);
    // The server's leading word comes with its reply.
    return BodyWriter()
        .u32(static_cast<uint32_t>(card.tamed))
        .block(MessageCodec::encode(user))
        .block(MessageCodec::encode(guild))
        .take();
}

// A page of another player's book, always with filter 0 for all entries.
std::vector<uint8_t> pageBody(const std::vector<Entry>& entries) { return BodyWriter().u32(0).block(bookBlock(entries)).take(); }

// The gbids count down, newest first. someEntries(3, 100) gives 100, 99, 98 by writers 901, 902,
// 903 with views 0, 1, 0. Distinct ids let a test tell which row is which after a page is added or
// an entry deleted.
std::vector<Entry> someEntries(int count, int firstGbid) {
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) out.push_back({firstGbid - i, 901 + i % 3, i % 2, "SGk=", "Qm8=", 0});
    return out;
}

// Fixture for another player's book. The server handlers are set per test, and a window sends its
// profile and page requests when opened, so the answers have to be in place before open() is
// called unless the test wants them to be missing.
class PlayerBookTest : public GuestMessageTest {
protected:
    void SetUp() override {
        GuestMessageTest::SetUp();
        freshPlayer();
        // Set once more because freshPlayer() comes after the base set-up; a written entry is
        // expected to carry this name.
        myAccount->setUsername("Ann");
    }
    /** The window of that player, slid in; the server answers the two requests as told. */
    PlayerGuestbook* open(int uid) {
        closeAllWindows();
        PlayerGuestbook* book = PlayerGuestbook::createPlayerUser(uid);
        EXPECT_NE(book, nullptr);
        if (book == nullptr) return nullptr;
        book->addAtSceneCenter(false, true);
        EXPECT_TRUE(until([&] { return book->getIsMoveOver(); }));
        return book;
    }
    void answerProfile(const Card& card) {
        // The card is captured by value since the handler runs long after this helper has
        // returned.
        server.on(guest_book::kProfileRequest, [this, card](const engine::test::Frame&, FakeServer::Conn& conn) {
            server.reply(conn, guest_book::kProfileReply, profileBody(card));
        });
    }
    // Hands out the given pages one per request and empty pages from then on: with two pages the
    // third request gets none. With an empty list the very first page is already empty.
    void answerPages(const std::vector<std::vector<Entry>>& pages) {
        // The position lives behind a shared pointer because the handler is a const lambda that
        // may be copied; all copies then count on together.
        auto next = std::make_shared<std::size_t>(0);
        server.on(guest_book::kPageRequest, [this, pages, next](const engine::test::Frame&, FakeServer::Conn& conn) {
            const std::vector<Entry> none;
            server.reply(conn, guest_book::kPageReply, pageBody(*next < pages.size() ? pages[(*next)++] : none));
        });
    }
    // Waiting for the card is enough for both answers, because the card is not built until the
    // profile and the first page have arrived. Rows can therefore be checked right after this
    // returns.
    PlayerGuestbook* openAnswered(const Card& card, const std::vector<std::vector<Entry>>& pages) {
        answerProfile(card);
        answerPages(pages);
        PlayerGuestbook* book = open(kVisited);
        if (book != nullptr) {
            EXPECT_TRUE(until([&] { return book->getCard() != nullptr; }));
        }
        return book;
    }
    static std::string cardText(PlayerGuestbook* book, const char* name) {
        auto* label = dynamic_cast<engine::Label*>(book->getCard()->getChildByName(name));
        return label != nullptr ? label->getString() : "<none>";
    }
    void befriend(int uid) {
        auto* f = new ZQFriend();
        f->setFuid(uid);
        myAccount->getPFriendManager()->addFriendForFriend(f);
    }
    // The loading row has no entry and appears as -1, which no entry made by these tests uses as
    // its gbid.
    std::vector<int> shownGbids(PlayerGuestbook* book) {
        std::vector<int> out;
        for (const GuestBookInfoData* e : book->getRows()) out.push_back(e != nullptr ? e->getGbid() : -1);
        return out;
    }
};

// The three parts of a profile are judged one by one. A damaged player block leaves the uid at 0
// but does not stop the kingdom block behind it, provided the lengths are sound and the reader can
// step over it. Wrong lengths end the reading, though the tamed count before them is kept.
TEST_F(GuestBookTest, HostileProfileBodiesFillOnlyFromBlocksThatParseWhole) {
    LOADING::mUserInfo user;
    user.set_uid(kVisited);
    user.set_username("Qm8=");
    user.set_guestbookadd(2);
    user.set_incode("QUJD");
    GUILD::mPlayerGuildType guild;
    guild.set_guid(5);
    guild.set_gname("not base64!");
    guild.set_membertype(1);
    const std::string userBytes = MessageCodec::encode(user);
    const std::string guildBytes = MessageCodec::encode(guild);
    const std::vector<uint8_t> garbage = {0xff, 0xff, 0xff, 0xff};
    const struct {
        const char* why;
        std::vector<uint8_t> body;
        int tamed;
        int uid;
        int role;
    } cases[] = {
        {"whole", BodyWriter().u32(0).u32(6).block(userBytes).block(guildBytes).take(), 6, kVisited, 1},
        {"no kingdom block", BodyWriter().u32(0).u32(6).block(userBytes).take(), 6, kVisited, 0},
        {"counts that disagree", BodyWriter().u32(0).u32(6).u32(static_cast<uint32_t>(userBytes.size())).u32(1).raw({userBytes.begin(), userBytes.end()}).take(), 6, 0, 0},
        {"a count past the end", BodyWriter().u32(0).u32(6).u32(4000).u32(4000).take(), 6, 0, 0},
        {"garbage player block, kingdom after it", BodyWriter().u32(0).u32(6).block(garbage).block(guildBytes).take(), 6, 0, 1},
        {"no tamed count", BodyWriter().u32(0).take(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CMessage reply = received(c.body);
        PlayerInfo profile;
        EXPECT_EQ(guest_book::readProfile(reply, profile), c.tamed);
        EXPECT_EQ(profile.getUid(), c.uid);
        EXPECT_EQ(profile.getMembertype(), c.role);
        // A uid other than 0 marks the cases whose player block was accepted, so its remaining
        // fields are checked there only. The name is decoded from Base64, while incode looks like
        // Base64 too and must stay as it came.
        if (c.uid != 0) {
            EXPECT_EQ(profile.getUsername(), "Bo");
            EXPECT_EQ(profile.getGuestbookadd(), 2);
            EXPECT_EQ(profile.getIncode(), "QUJD") << "kept as sent";
        }
        if (c.role != 0) {
            EXPECT_EQ(profile.getGuidID(), 5);
            EXPECT_EQ(profile.getGname(), "") << "a name that is not Base64 shows empty";
        }
    }
}

// The window asks for the profile and the page together and the replies may come in either order.
// The test holds one back, checks that the first alone builds no card, then pushes the other. For
// uid 0 both replies arrive and there must still be no card.
TEST_F(PlayerBookTest, TheCardIsBuiltOnlyAfterBothRepliesInEitherOrderAndNeverForUidZero) {
    const struct {
        const char* why;
        int uid;
        bool profileFirst;
        bool card;
    } cases[] = {
        {"profile first", kVisited, true, true},
        {"page first", kVisited, false, true},
        {"uid 0", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::size_t profiles = server.received(guest_book::kProfileRequest).size();
        const std::size_t pages = server.received(guest_book::kPageRequest).size();
        // Only the first reply is answered by the server's script; the second is pushed later.
        server.on(guest_book::kProfileRequest, [this, c](const engine::test::Frame&, FakeServer::Conn& conn) {
            if (c.profileFirst) server.reply(conn, guest_book::kProfileReply, profileBody({}));
        });
        server.on(guest_book::kPageRequest, [this, c](const engine::test::Frame&, FakeServer::Conn& conn) {
            if (!c.profileFirst) server.reply(conn, guest_book::kPageReply, pageBody({}));
        });
        PlayerGuestbook* book = open(c.uid);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->getTag(), PlayerGuestbook::kTag);
        // The last body is compared because the record still contains the requests of the earlier
        // rounds.
        EXPECT_EQ(bodiesAt(server, guest_book::kProfileRequest, profiles + 1).back(), body({c.uid}));
        EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, pages + 1).back(), body({c.uid, 0, 0, 0, 20}));
        ASSERT_TRUE(until([&] { return book->getWaitIndicator() == nullptr; })) << "the first reply removes the wait";
        EXPECT_EQ(book->getCard(), nullptr);
        // The newest connection is the one the client is using at this point.
        FakeServer::Conn& conn = server.connection(server.connections() - 1);
        if (c.profileFirst) {
            server.push(conn, guest_book::kPageReply, pageBody({}));
        } else {
            server.push(conn, guest_book::kProfileReply, profileBody({}));
        }
        if (c.card) {
            ASSERT_TRUE(until([&] { return book->getCard() != nullptr; }));
            EXPECT_EQ(cardText(book, "nameLabel"), "Bo");
            // The avatar stands inside the card, left of the name.
            engine::Node* avatar = nullptr;
            // The avatar has no name to look it up by, so it is found by its type among the
            // children.
            for (engine::Node* child : book->getCard()->getChildren()) {
                if (dynamic_cast<SelectButton*>(child) != nullptr) avatar = child;
            }
            engine::Node* name = book->getCard()->getChildByName("nameLabel");
            ASSERT_NE(avatar, nullptr);
            ASSERT_NE(name, nullptr);
            const engine::Rect box = avatar->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0.f);
            EXPECT_LE(box.getMaxY(), book->getCard()->getContentSize().height);
            EXPECT_LE(box.getMaxX(), name->getBoundingBox().getMinX());
            ASSERT_NE(book->getEmptyNotice(), nullptr);
            EXPECT_TRUE(book->getEmptyNotice()->isVisible());
            EXPECT_EQ(book->getList(), nullptr);
        } else {
            // Both requests must be done before the missing card means anything; checked earlier,
            // it could simply be late.
            ASSERT_TRUE(until([&] { return book->getProfileRequest() == nullptr && book->getPageRequest() == nullptr; }));
            EXPECT_EQ(book->getCard(), nullptr);
        }
    }
}

// Two windows of the same kind wait for the same reply commands. Each reply must go to the request
// that has waited longest and to that one alone. If both took it, the second book would show the
// first one's card and rows.
TEST_F(PlayerBookTest, TwoBooksWaitingTakeOneAnswerEachInTheOrderTheyAsked) {
    // These handlers stay silent so that all four requests are pending at once and the test can
    // answer by hand.
    server.on(guest_book::kProfileRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    server.on(guest_book::kPageRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    closeAllWindows();
    std::vector<PlayerGuestbook*> books;
    for (int uid : {kVisited, 5555}) {
        // The windows are made without open(), which closes everything first and would take the
        // first book away.
        PlayerGuestbook* book = PlayerGuestbook::createPlayerUser(uid);
        ASSERT_NE(book, nullptr);
        book->addAtSceneCenter(false, true);
        ASSERT_TRUE(until([&] { return book->getIsMoveOver(); }));
        books.push_back(book);
    }
    // Both requests of both books have to reach the server before the first answer, otherwise
    // there would be no queue to test.
    ASSERT_TRUE(until([&] {
        return server.received(guest_book::kProfileRequest).size() == 2 && server.received(guest_book::kPageRequest).size() == 2;
    }));
    FakeServer::Conn& conn = server.connection(server.connections() - 1);

    // The server answers in the order it was asked: the first answers are the first book's.
    server.reply(conn, guest_book::kProfileReply, profileBody({}));
    server.reply(conn, guest_book::kPageReply, pageBody({{1, 901, 0, "SGk=", "Qm8="}}));
    ASSERT_TRUE(until([&] { return books[0]->getCard() != nullptr; }));
    EXPECT_EQ(shownGbids(books[0]), std::vector<int>{1});
    EXPECT_EQ(books[1]->getCard(), nullptr) << "the other book's answers are still to come";
    EXPECT_TRUE(books[1]->getEntries().empty());
    EXPECT_NE(books[1]->getPageRequest(), nullptr);
    EXPECT_NE(books[1]->getProfileRequest(), nullptr);

    Card second;
    second.uid = 5555;
    second.name = "Q3k=";  // "Cy"
    server.reply(conn, guest_book::kProfileReply, profileBody(second));
    server.reply(conn, guest_book::kPageReply, pageBody({{7, 902, 0, "SGk=", "Q3k="}, {8, 903, 0, "SGk=", "Q3k="}}));
    ASSERT_TRUE(until([&] { return books[1]->getCard() != nullptr; }));
    EXPECT_EQ(cardText(books[1], "nameLabel"), "Cy");
    EXPECT_EQ(shownGbids(books[1]), (std::vector<int>{7, 8}));
    EXPECT_EQ(cardText(books[0], "nameLabel"), "Bo");
    EXPECT_EQ(shownGbids(books[0]), std::vector<int>{1});

    // A page nobody asked for changes neither book; a listener outside the line hears it arrive.
    Delegate pages;
    // This listener sends nothing and so does not stand in the line of waiting requests. Its count
    // proves that the unrequested page was delivered; without it the checks below might run before
    // the page arrived and pass for no reason.
    auto* listener = new MessageRequest();
    listener->setDelegate(&pages);
    listener->setReceiveMesType(guest_book::kPageReply);
    DispatchMessageManager::getInstance()->addDispatchListener(listener);
    server.reply(conn, guest_book::kPageReply, pageBody({{9, 904, 0, "SGk=", "Qm8="}}));
    ASSERT_TRUE(until([&] { return pages.finished == 1; }));
    listener->setDelegate(nullptr);
    listener->release();
    EXPECT_EQ(shownGbids(books[0]), std::vector<int>{1});
    EXPECT_EQ(shownGbids(books[1]), (std::vector<int>{7, 8}));
}

// The order of waiting applies across window classes as well. The other window asks for a profile
// with the same command, so the first profile answer belongs to the book and the second to that
// window.
TEST_F(PlayerBookTest, ABookAndAnotherPlayersWindowWaitingForProfilesEachTakeTheirOwn) {
    server.on(guest_book::kProfileRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    answerPages({{}});
    // The other window also asks for achievements. This is answered with a single 0 so that its
    // information can be shown.
    server.on(PetPartnerManeger::kAchievementsRequest, [this](const engine::test::Frame&, FakeServer::Conn& conn) {
        server.reply(conn, PetPartnerManeger::kAchievementsReply, BodyWriter().u32(0).take());
    });
    PlayerGuestbook* book = open(kVisited);
    ASSERT_NE(book, nullptr);
    PetPartnerManeger* other = PetPartnerManeger::createInfo(5555);
    ASSERT_NE(other, nullptr);
    other->addAtSceneCenter(false, true);
    ASSERT_TRUE(until([&] { return server.received(guest_book::kProfileRequest).size() == 2; }));
    FakeServer::Conn& conn = server.connection(server.connections() - 1);
    server.reply(conn, guest_book::kProfileReply, profileBody({}));
    Card second;
    second.uid = 5555;
    second.name = "Q3k=";  // "Cy"
    server.reply(conn, guest_book::kProfileReply, profileBody(second));
    ASSERT_TRUE(until([&] { return book->getCard() != nullptr && other->isInfoShown(); }));
    EXPECT_EQ(cardText(book, "nameLabel"), "Bo");
    EXPECT_EQ(other->getPlayerInfo()->getUid(), 5555);
    EXPECT_EQ(other->getPlayerInfo()->getUsername(), "Cy");
}

// The second figure is the number of pet forms known to the client, read from the pets manager so
// that the test follows the data: 7 tamed shows as "7 /" and that number. A civilian has a kingdom
// name but an empty title.
TEST_F(PlayerBookTest, TheCardShowsTamedPetsAgainstFormsAndTheKingdomTitleOnlyForKingAndDuke) {
    const std::size_t forms = myAccount->getPetsManager()->getPetBreedInfoAllVector().size();
    const struct {
        const char* why;
        Card card;
        std::string title;
        std::string kingdom;
    } cases[] = {
        {"king", {7, 0, 1, "S2luZ2RvbQ=="}, "(TXT_BASE_KING)", "Kingdom"},
        {"duke", {0, 0, 2, "S2luZ2RvbQ=="}, "(TXT_BASE_DUKE)", "Kingdom"},
        {"civilian", {3, 0, 3, "S2luZ2RvbQ=="}, "", "Kingdom"},
        {"outside any kingdom", {3, 0, 0, ""}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerGuestbook* book = openAnswered(c.card, {});
        ASSERT_NE(book, nullptr);
        ASSERT_NE(book->getCard(), nullptr);
        EXPECT_EQ(cardText(book, "tamedFigures"), std::to_string(c.card.tamed) + " /" + std::to_string(forms));
        EXPECT_EQ(cardText(book, "kingdomTitle"), c.title);
        EXPECT_EQ(cardText(book, "kingdomName"), c.kingdom);
        engine::Node* badge = book->getCard()->getChildByName("kingdomBadge");
        // Either way of having no badge is accepted, a node that was not made or one that is
        // hidden.
        if (c.kingdom.empty()) {
            EXPECT_TRUE(badge == nullptr || !badge->isVisible()) << "no badge without a kingdom";
        }
        ASSERT_NE(book->getProfile(), nullptr);
        EXPECT_EQ(book->getProfile()->getMembertype(), c.card.role);
    }
}

// Friendship matters only for permission 1. With permission 2 even a friend is refused, and the
// refusal text names the reason.
TEST_F(PlayerBookTest, TheOwnersPermissionDecidesWhetherTheWriteDialogOpens) {
    const struct {
        const char* why;
        int permission;
        bool isFriend;
        const char* refusal;
    } cases[] = {
        {"everyone", 0, false, nullptr},
        {"friends, a friend", 1, true, nullptr},
        {"friends, not a friend", 1, false, "TXT_GUESTBOOK_ADD_PERMISSIONS_FRIENDS"},
        {"nobody, even a friend", 2, true, "TXT_GUESTBOOK_ADD_PERMISSIONS_NOBODY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The friend list carries over from one round to the next, so each round brings it to the
        // state it needs. Adding happens only when the player is not yet a friend, which avoids a
        // second record for the same uid.
        if (!c.isFriend) {
            myAccount->getPFriendManager()->removeFriendForFuid(kVisited);
        } else if (!myAccount->getPFriendManager()->isFriend(kVisited)) {
            befriend(kVisited);
        }
        PlayerGuestbook* book = openAnswered({0, c.permission, 0, ""}, {});
        ASSERT_NE(book, nullptr);
        ClewFont::getInstance()->reset();
        tap(book->getCard()->getChildByName("addButton"));
        // Long enough for a dialog to open, so that finding none in the refused cases is a real
        // result.
        frames().runFor(0.5);
        BaseWindow* dialog = WindowManager::getInstance()->getWindowByTag(GuestMessage::kTag);
        if (c.refusal == nullptr) {
            EXPECT_NE(dialog, nullptr);
            EXPECT_TRUE(toastTexts().empty());
        } else {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_EQ(toastTexts(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));
        }
    }
}

// The book adds the viewer's entry locally after sending. The new gbid is 0 in an empty book; with
// 7 and 3 held it is 4, one above the entry that stands last. The page request count must not
// change.
TEST_F(PlayerBookTest, AWrittenEntryGoesInFrontWithTheNextGbidWithoutAskingAgain) {
    const struct {
        const char* why;
        std::vector<Entry> held;
        int gbid;
    } cases[] = {
        {"empty book", {}, 0},
        {"two entries", {{7, 901, 0, "SGk=", "Qm8=", kNow}, {3, 902, 0, "SGk=", "Q3k=", kNow}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerGuestbook* book = openAnswered({}, {c.held});
        ASSERT_NE(book, nullptr);
        // Taken after the book has loaded its first page, so that the page is not mistaken for a
        // new request.
        const std::size_t pages = server.received(guest_book::kPageRequest).size();
        tap(book->getCard()->getChildByName("addButton"));
        ASSERT_TRUE(until([&] { return WindowManager::getInstance()->getTopWindow() != book; }));
        auto* dialog = dynamic_cast<GuestMessage*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(dialog, nullptr);
        frames().runFor(0.5);
        tap(dialog->getChoice(1));
        type(dialog, "hello");
        // The clock before sending is the lower bound for the entry's time stamp; the upper one is
        // read once the entry is there.
        const auto sent = TimeManager::getInstance()->getCurrentTime();
        tap(dialog->getSendButton());
        ASSERT_TRUE(until([&] { return book->getEntries().size() == c.held.size() + 1; }));
        const auto answered = TimeManager::getInstance()->getCurrentTime();
        const GuestBookInfoData& written = *book->getEntries().front();
        EXPECT_EQ(written.getGbid(), c.gbid);
        EXPECT_EQ(written.getPuid(), kUid);
        EXPECT_EQ(written.getView(), 1);
        EXPECT_EQ(written.getContent(), "hello");
        EXPECT_EQ(written.getUsername(), "Ann");
        // Stamped with the clock when the answer came, which may pass a second's edge meanwhile.
        EXPECT_GE(written.getCreattime(), sent);
        EXPECT_LE(written.getCreattime(), answered);
        ASSERT_NE(book->getList(), nullptr);
        EXPECT_EQ(book->getRows().size(), c.held.size() + 1);
        if (c.held.size() + 1 >= 2) {
            // A list of rows from the top down, the written entry first.
            engine::TableViewCell* first = book->getList()->cellAtIndex(0);
            engine::TableViewCell* second = book->getList()->cellAtIndex(1);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // Equal x and a larger y for the first cell means one column read downwards, as y
            // grows towards the top of the screen.
            EXPECT_EQ(first->getPositionX(), second->getPositionX());
            EXPECT_GT(first->getPositionY(), second->getPositionY());
        }
        EXPECT_EQ(book->getEmptyNotice(), nullptr);
        frames().runFor(0.3);
        EXPECT_EQ(server.received(guest_book::kPageRequest).size(), pages) << "no new request";
    }
}

// A further page is offered only when at least one full page of 20 rows is shown: 19 rows mean the
// book has ended. The next page starts at the number of entries held, so after 20 rows the request
// carries 20 as its start position.
TEST_F(PlayerBookTest, APullPastTheEndOfTwentyRowsLoadsTheNextPageFromTheEntriesHeld) {
    const std::vector<Entry> first = someEntries(20, 100);
    const struct {
        const char* why;
        std::vector<Entry> firstPage;
        std::vector<Entry> nextPage;
        bool hint;
    } cases[] = {
        {"fewer than 20 rows", someEntries(19, 100), {}, false},
        {"an empty further page", first, {}, true},
        {"a further page", first, someEntries(2, 50), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerGuestbook* book = openAnswered({}, {c.firstPage, c.nextPage});
        ASSERT_NE(book, nullptr);
        TableViewPet* list = book->getList();
        ASSERT_NE(list, nullptr);
        const std::size_t pages = server.received(guest_book::kPageRequest).size();
        const engine::Vec2 inside = list->convertToWorldSpace(engine::Vec2(10, 10));
        // A pull has to begin with a touch inside the list. The point is given in world
        // coordinates, so a spot near the list's corner is converted first.
        ASSERT_TRUE(book->pullBegan(inside));
        // Five units beyond the scaled 100 that the pull has to pass, so that rounding does not
        // decide the result.
        list->setContentOffset(engine::Vec2(0, ScaleFactor::getIphoneIpadValue(100) + 5));
        EXPECT_EQ(book->getRefreshHint() != nullptr, c.hint);
        book->pullEnded();
        EXPECT_EQ(book->getRefreshHint(), nullptr);
        if (!c.hint) {
            frames().runFor(0.3);
            EXPECT_EQ(server.received(guest_book::kPageRequest).size(), pages);
            continue;
        }
        EXPECT_TRUE(book->isLoadingMore());
        // While the page is on its way a null row stands at the end: 20 entries and one loading
        // row make 21. It is removed when the answer comes, which leaves 20 plus the entries
        // received.
        ASSERT_EQ(book->getRows().size(), 21u);
        EXPECT_EQ(book->getRows().back(), nullptr) << "the loading row";
        EXPECT_EQ(book->tableCellSizeForIndex(book->getList(), 20).height, guest_book::rowHeight(nullptr));
        EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, pages + 1).back(), body({kVisited, 0, 20, 0, 20}));
        ASSERT_TRUE(until([&] { return !book->isLoadingMore(); }));
        EXPECT_EQ(book->getRows().size(), 20u + c.nextPage.size());
        EXPECT_NE(book->getRows().back(), nullptr);
        if (c.nextPage.empty()) {
            EXPECT_EQ(list->getContentOffset(), engine::Vec2::ZERO);
        } else {
            // New rows go in below, so the content is moved by the sum of their heights to keep
            // the old rows in place. Two rows of 90 would give an offset of -180. Without new rows
            // the offset returns to zero.
            float added = 0.f;
            for (std::size_t i = 20; i < book->getRows().size(); ++i) added += guest_book::rowHeight(book->getRows()[i]);
            EXPECT_FLOAT_EQ(list->getContentOffset().y, -added) << "the rows in view stay in view";
        }
    }
}

// Touching a row always selects and highlights it, but a menu opens only for someone else's entry.
// Moving on to another row has to undo the old highlight.
TEST_F(PlayerBookTest, TouchingTheViewersOwnEntryOpensNoMenuAndAnotherOpensTheThreeItems) {
    PlayerGuestbook* book = openAnswered({}, {{{2, kUid, 0, "SGk=", "QW5u", kNow}, {1, 901, 0, "SGk=", "Qm8=", kNow}}});
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->rowAt(0), nullptr);
    book->tableCellTouched(book->getList(), book->getList()->cellAtIndex(0));
    EXPECT_EQ(book->getSelectedRow(), 0);
    EXPECT_EQ(book->rowAt(0)->getBackground()->getColor(), kHighlight);
    EXPECT_EQ(book->getMenu(), nullptr) << "the viewer's own entry";

    // State 1 together with show 1 makes the visit function locked but still listed, so its title
    // is drawn grey in the menu instead of being left out.
    myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_VISIT_TOWN")->setState(1);
    myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_VISIT_TOWN")->getGameFunction()->setShow(1);
    book->tableCellTouched(book->getList(), book->getList()->cellAtIndex(1));
    EXPECT_EQ(book->getSelectedRow(), 1);
    EXPECT_NE(book->rowAt(0)->getBackground()->getColor(), kHighlight) << "the old highlight undone";
    ASSERT_NE(book->getMenu(), nullptr);
    std::vector<std::string> titles;
    for (engine::Label* l : book->getMenu()->getLabels()) titles.push_back(l->getString());
    EXPECT_EQ(titles, (std::vector<std::string>{"TXT_VISIT_ISLAND", "TXT_BASE_DETAIL", "TXT_ADD_TO_FRIEND"}));
    EXPECT_EQ(book->getMenu()->getVisitFuid(), 901);
    EXPECT_EQ(book->getMenu()->getLabels()[0]->getColor(), Color3B(183, 184, 174)) << "visit locked and shown";
    EXPECT_NE(book->getMenu()->getLabels()[2]->getColor(), Color3B(183, 184, 174)) << "befriending is open";

    // Befriending from the menu: the request and the light-blue toast.
    ClewFont::getInstance()->reset();
    // Calls the callback directly, as the list would after a pick. No touch goes through the list,
    // so it does not close and the same menu can be used for the tap below.
    book->getMenu()->setMenuCurrIndex(2);
    book->menuListIndex(book->getMenu());
    EXPECT_EQ(bodiesAt(server, 326913, 1).back(), body({901}));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Request sent"}) << "the text of TXT_ADD_FRIEND_TIPS";
    EXPECT_EQ(lastToastColour(), Color3B(170, 249, 255));

    // A pick through the list closes it, and the next row opens a menu again.
    ASSERT_NE(book->getMenu()->getMenuListFotIndex(1), nullptr);
    touches.tap(Touches::centreOf(book->getMenu()->getMenuListFotIndex(1)));
    frames().step();
    EXPECT_EQ(book->getMenu(), nullptr);
    book->tableCellTouched(book->getList(), book->getList()->cellAtIndex(1));
    EXPECT_NE(book->getMenu(), nullptr);
}

// The tooltip lives as long as the finger rests on the eye. Press and release are therefore sent
// separately instead of as a tap, with a frame after each.
TEST_F(PlayerBookTest, ThePrivateEntrysTooltipOpensOnTheEyesPressAndClosesOnItsRelease) {
    PlayerGuestbook* book = openAnswered({}, {{{2, 901, 1, "SGk=", "Qm8=", kNow}, {1, 902, 0, "SGk=", "Q3k=", kNow}}});
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->rowAt(0), nullptr);
    ASSERT_NE(book->rowAt(0)->getEye(), nullptr);
    EXPECT_TRUE(book->rowAt(0)->getEye()->isVisible());
    EXPECT_TRUE(book->rowAt(1)->getEye() == nullptr || !book->rowAt(1)->getEye()->isVisible()) << "a public entry has no eye";

    // Its top-left corner before the press scales it.
    const engine::Sprite* eye = book->rowAt(0)->getEye();
    // Computed before the press because the pressed eye is drawn at another scale, which moves the
    // corners of its box. The tooltip has to use the unscaled corner.
    const engine::Vec2 corner = eye->getParent()->convertToWorldSpace(
        engine::Vec2(eye->getBoundingBox().getMinX(), eye->getBoundingBox().getMaxY()));
    const int id = touches.down(Touches::centreOf(eye));
    frames().step();
    ASSERT_NE(book->getTooltip(), nullptr);
    EXPECT_EQ(book->getTooltip()->getFirstText(), "TXT_GUESTBOOK_PRIVATE_SEE_TIPS1");
    EXPECT_EQ(book->getTooltip()->getPoint(), corner);
    const float screen = engine::Director::getInstance()->getWinSize().width;
    // The tooltip normally extends to the right of the corner. With the corner at 900, a width of
    // 300 and a screen of 1000 it would end at 1200, so it is anchored by its right edge and
    // extends to the left.
    const bool pastEdge = corner.x + book->getTooltip()->getContentSize().width > screen;
    EXPECT_EQ(book->getTooltip()->getAnchorPoint().x, pastEdge ? 1.f : 0.f);
    touches.up(id);
    frames().step();
    EXPECT_EQ(book->getTooltip(), nullptr);
}

// The two requests fail differently: without the page there is a text to touch for another try,
// while a failed profile changes nothing on screen. failMessage is called by hand with the
// window's own request, since that pointer is how the window tells them apart.
TEST_F(PlayerBookTest, AFailedPageShowsTheRetryTextWhichAsksAgainAndAFailedProfileDoesNothing) {
    server.on(guest_book::kProfileRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    server.on(guest_book::kPageRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    PlayerGuestbook* book = open(kVisited);
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->getProfileRequest(), nullptr);
    ASSERT_NE(book->getPageRequest(), nullptr);
    EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, 1).size(), 1u);
    book->failMessage(book->getProfileRequest());
    EXPECT_EQ(book->getFailText(), nullptr);
    book->failMessage(book->getPageRequest());
    ASSERT_NE(book->getFailText(), nullptr);
    EXPECT_EQ(book->getFailText()->getString(), "TXT_GET_DATA_FAILED");
    EXPECT_EQ(book->getFailText()->getColor(), Color3B(173, 51, 51));
    // On failure the wait indicator is hidden but kept, and the retry shows the same one again.
    ASSERT_NE(book->getWaitIndicator(), nullptr);
    EXPECT_FALSE(book->getWaitIndicator()->isVisible());
    touches.tap(Touches::centreOf(book->getFailText()));
    frames().step();
    EXPECT_EQ(book->getFailText(), nullptr);
    EXPECT_TRUE(book->getWaitIndicator()->isVisible());
    const auto sent = bodiesAt(server, guest_book::kPageRequest, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], sent[0]) << "the same request again";
}


// --- the own guest book ----------------------------------------------------------------------------

/** What "GUSET_NEW_AIR" carried, in order. */
class NewMarkLog : public engine::Ref {
public:
    NewMarkLog() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(NewMarkLog::onNote), "GUSET_NEW_AIR",
                                                               nullptr);
    }
    ~NewMarkLog() override {
        // The observer must be taken off before this object goes, or the centre would call a dead
        // one. peekInstance may return null, in which case there is nothing to remove.
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    void onNote(engine::Ref* obj) {
        auto* boxed = dynamic_cast<engine::Bool*>(obj);
        seen.push_back(boxed != nullptr && boxed->getValue() ? "true" : boxed != nullptr ? "false" : "none");
    }
    std::vector<std::string> seen;
};

// Fixture for the viewer's own book, which keeps two lists, all entries and private ones, with a
// tab for each.
class MyBookTest : public PlayerBookTest {
protected:
    /** The server answers each page with the held entries of the filter it was asked for, or with `filterOverride`. */
    void answerOwnPages(std::vector<Entry> all, std::vector<Entry> priv, int filterOverride = -1) {
        server.on(guest_book::kPageRequest, [this, all, priv, filterOverride](const engine::test::Frame& f, FakeServer::Conn& conn) {
            // Reads the low byte of two request words, the filter at byte 8 and the start position
            // at byte 12. That is enough here, as filters are 0 or 1 and the tests stay far below
            // 256 entries.
            const int filter = f.body.size() >= 12 ? f.body[8] : 0;
            const std::vector<Entry>& held = filter == 1 ? priv : all;
            const int offset = f.body.size() >= 16 ? f.body[12] : 0;
            std::vector<Entry> page;
            // Cuts a page of at most 20 from the list. With 20 entries held, a start of 0 returns
            // them all and a start of 20 returns an empty page.
            for (std::size_t i = static_cast<std::size_t>(offset); i < held.size() && page.size() < 20; ++i) page.push_back(held[i]);
            server.reply(conn, guest_book::kPageReply,
                         BodyWriter().u32(static_cast<uint32_t>(filterOverride >= 0 ? filterOverride : filter)).block(bookBlock(page)).take());
        });
    }
    MyGuestBook* openOwn() {
        closeAllWindows();
        MyGuestBook* book = MyGuestBook::CreateMyGuest();
        EXPECT_NE(book, nullptr);
        if (book == nullptr) return nullptr;
        book->addAtSceneCenter(false, true);
        EXPECT_TRUE(until([&] { return book->getIsMoveOver(); }));
        return book;
    }
    // The request pointer becomes null once the page has been dealt with, also when the page was
    // empty or ignored. Waiting for rows instead would hang in those cases.
    void waitForPage(MyGuestBook* book) { EXPECT_TRUE(until([&] { return book->getPageRequest() == nullptr; })); }
    std::vector<int> shown(MyGuestBook* book) {
        std::vector<int> out;
        for (const GuestBookInfoData* e : book->getRows()) out.push_back(e != nullptr ? e->getGbid() : -1);
        return out;
    }
};

// Creating the window is enough to announce that nothing is new; it neither has to be shown nor
// get a reply. The steps after that run on one book in order, and each depends on the tab the step
// before left active.
TEST_F(MyBookTest, OpeningClearsTheNewMarkAndEachTabAsksWithItsFilter) {
    NewMarkLog marks;
    server.on(guest_book::kPageRequest, [](const engine::test::Frame&, FakeServer::Conn&) {});
    MyGuestBook* book = MyGuestBook::CreateMyGuest();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(marks.seen, std::vector<std::string>{"false"}) << "before any reply";
    EXPECT_EQ(book->getName(), MyGuestBook::kName);

    answerOwnPages({{5, 901, 0, "SGk=", "Qm8=", kNow}, {4, 902, 1, "SGk=", "Q3k=", kNow}}, {});
    book = openOwn();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, 1).back(), body({kUid, 0, 0, 0, 20}));
    waitForPage(book);
    EXPECT_EQ(shown(book), (std::vector<int>{5, 4}));
    EXPECT_EQ(book->getActiveTab(), MyGuestBook::kAllTab);
    EXPECT_EQ(book->getTab(MyGuestBook::kAllTab)->getColor(), Color3B(126, 210, 34));

    const struct {
        const char* why;
        int tab;
        int filter;  // -1: nothing sent
        std::vector<int> rows;
        bool notice;
    } steps[] = {
        {"the private tab without private entries", MyGuestBook::kPrivateTab, 1, {}, true},
        {"the green tab again", MyGuestBook::kPrivateTab, -1, {}, true},
        {"back to all entries", MyGuestBook::kAllTab, 0, {5, 4}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        const std::size_t before = server.received(guest_book::kPageRequest).size();
        tap(book->getTab(step.tab));
        // Touching the tab that is already active must not ask again. Some time passes so that a
        // late request would be seen.
        if (step.filter < 0) {
            frames().runFor(0.3);
            EXPECT_EQ(server.received(guest_book::kPageRequest).size(), before);
        } else {
            EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, before + 1).back(), body({kUid, step.filter, 0, 0, 20}));
            waitForPage(book);
        }
        EXPECT_EQ(book->getActiveTab(), step.tab);
        EXPECT_EQ(book->getTab(step.tab)->getColor(), Color3B(126, 210, 34));
        EXPECT_EQ(book->getTab(step.tab == MyGuestBook::kAllTab ? MyGuestBook::kPrivateTab : MyGuestBook::kAllTab)->getColor(),
                  Color3B(90, 170, 197));
        EXPECT_EQ(shown(book), step.rows);
        const bool notice = book->getEmptyNotice() != nullptr && book->getEmptyNotice()->isVisible();
        EXPECT_EQ(notice, step.notice);
        if (notice) {
            EXPECT_EQ(book->getEmptyNotice()->getString(), "TXT_GUESTBOOK_NONE_TIPS");
        }
    }
}

// The body holds a good entry but is labelled with filter 7, which belongs to neither tab. The
// entry must not end up in either list, nor in the visible rows.
TEST_F(MyBookTest, AReplyWithAnUnknownFilterAddsNothing) {
    answerOwnPages({{5, 901, 0, "SGk=", "Qm8=", kNow}}, {}, 7);
    MyGuestBook* book = openOwn();
    ASSERT_NE(book, nullptr);
    waitForPage(book);
    EXPECT_TRUE(book->getAllEntries().empty());
    EXPECT_TRUE(book->getPrivateEntries().empty());
    EXPECT_TRUE(book->getRows().empty());
}

// Follows a deletion through its stages: the row slides out, later rows move up, then the entry
// leaves the list. The scroll offset stays for the only or the last row and changes for a middle
// one, where content below the deleted row has to close the gap.
TEST_F(MyBookTest, DeletingAnEntrySlidesItOutMovesLaterRowsUpAndAsksTheNextPageFromOneLower) {
    const std::vector<Entry> three = {{9, 901, 0, "SGk=", "Qm8=", kNow}, {8, 902, 0, "SGk=", "Q3k=", kNow}, {7, 903, 0, "SGk=", "RGk=", kNow}};
    const struct {
        const char* why;
        std::vector<Entry> held;
        int row;
        std::vector<int> left;
        bool offsetKept;
    } cases[] = {
        {"the only row", {three[0]}, 0, {}, true},
        {"the last of several", three, 2, {9, 8}, true},
        {"a middle row", three, 1, {9, 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        answerOwnPages(c.held, {});
        MyGuestBook* book = openOwn();
        ASSERT_NE(book, nullptr);
        waitForPage(book);
        ASSERT_NE(book->getList(), nullptr);
        std::vector<Color3B> colours;
        // The colours are noted before the deletion, since the check below is that each later row
        // has changed from its own earlier colour. A row that moves from index 2 to 1 needs the
        // other stripe.
        for (std::size_t i = 0; i < c.held.size(); ++i) colours.push_back(book->rowAt(static_cast<ssize_t>(i))->getOwnColour());
        const std::size_t deletes = server.received(326934).size();
        book->tableCellTouched(book->getList(), book->getList()->cellAtIndex(c.row));
        ASSERT_NE(book->getMenu(), nullptr) << "every entry opens the menu";
        EXPECT_EQ(book->getMenu()->getLabels().size(), 4u);
        EXPECT_EQ(book->getMenu()->getLabels()[3]->getString(), "TXT_DELETE_MESSAGE1");
        const engine::Vec2 before = book->getList()->getContentOffset();
        // Measured now because the entry is gone from the rows by the time the offset is checked.
        const float deletedHeight = guest_book::rowHeight(book->getRows()[static_cast<std::size_t>(c.row)]);
        book->getMenu()->setMenuCurrIndex(3);
        book->menuListIndex(book->getMenu());
        // The slide is over by now; later rows move up with their colours swapped.
        frames().runFor(0.32);
        for (std::size_t i = static_cast<std::size_t>(c.row) + 1; i < c.held.size(); ++i) {
            GuestCell* later = book->rowAt(static_cast<ssize_t>(i));
            ASSERT_NE(later, nullptr);
            EXPECT_NE(later->getOwnColour(), colours[i]) << "row " << i << " swapped colour";
        }
        ASSERT_TRUE(until([&] { return book->getRows().size() + 1 == c.held.size(); }));
        EXPECT_EQ(bodiesAt(server, 326934, deletes + 1).back(), body({c.held[static_cast<std::size_t>(c.row)].gbid}));
        EXPECT_EQ(shown(book), c.left);
        EXPECT_EQ(book->getSelectedRow(), GuestBookWindow::kNoRow);
        const engine::Vec2 after = book->getList()->getContentOffset();
        if (c.offsetKept) {
            EXPECT_EQ(after, before);
        } else {
            // Losing a row shortens the content, so the offset rises by that height. With an
            // offset of -200 and a row of 80 the result is -120.
            EXPECT_FLOAT_EQ(after.y, before.y + deletedHeight) << "the rows above stay where they were";
        }
        // A further page is asked from the size of the tab's list, now one lower.
        EXPECT_EQ(book->getAllEntries().size() + 1, c.held.size());
    }
}

// While rows move after a deletion the list must accept neither a page request nor a row menu, as
// both would change rows that the running deletion still counts on. The deletion itself has to
// finish despite the scrolling.
TEST_F(MyBookTest, APullWhileTheRowsMoveAsksNothingAndTheDeletedEntryStillGoes) {
    answerOwnPages(someEntries(20, 100), {});
    MyGuestBook* book = openOwn();
    ASSERT_NE(book, nullptr);
    waitForPage(book);
    ASSERT_NE(book->getList(), nullptr);
    ASSERT_EQ(book->getRows().size(), 20u);
    const std::size_t pages = server.received(guest_book::kPageRequest).size();
    book->tableCellTouched(book->getList(), book->getList()->cellAtIndex(0));
    ASSERT_NE(book->getMenu(), nullptr);
    // The menu is kept in a local variable because it still has to be removed after the book has
    // been told that it closed.
    MenuList* menu = book->getMenu();
    menu->setMenuCurrIndex(3);
    book->menuListIndex(menu);
    book->menuListClose();  // as the list does after a pick
    menu->removeFromParent();
    frames().runFor(0.35);  // the slide is over, the rows below move up
    ASSERT_TRUE(book->areRowsMoving());
    // A pull past the end meanwhile: the list scrolls away from the moving rows.
    ASSERT_TRUE(book->pullBegan(book->getList()->convertToWorldSpace(engine::Vec2(10, 10))));
    // The same pull over the same 20 rows that brings up the hint in the other player's book, so
    // the missing hint here is due to the moving rows.
    book->getList()->setContentOffset(engine::Vec2(0, ScaleFactor::getIphoneIpadValue(100) + 5));
    EXPECT_EQ(book->getRefreshHint(), nullptr) << "no page while the rows move";
    book->pullEnded();
    book->tableCellTouched(book->getList(), book->getList()->cellAtIndex(5));
    EXPECT_EQ(book->getMenu(), nullptr) << "no row menu while the rows move";
    ASSERT_TRUE(until([&] { return book->getRows().size() == 19u; }));
    EXPECT_FALSE(book->areRowsMoving());
    // The gbids started at 100 and the first row was deleted, so 99 now leads.
    EXPECT_EQ(book->getRows().front()->getGbid(), 99) << "the deleted entry left the rows";
    EXPECT_FALSE(book->isLoadingMore());
    frames().runFor(0.3);
    EXPECT_EQ(server.received(guest_book::kPageRequest).size(), pages);
}

// Saving without touching a button must send the current permission, not a default. The account
// value is set before the book is opened, and after saving it has to hold what was sent.
TEST_F(MyBookTest, TheSettingsShowTheCurrentPermissionAndSaveWhatIsChosen) {
    answerOwnPages({}, {});
    const struct {
        const char* why;
        int current;
        int touched;  // -1: saved without a touch
        int saved;
    } cases[] = {
        {"friends, saved untouched", 1, -1, 1},
        {"everyone, then nobody", 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        myAccount->setGuestbookadd(c.current);
        MyGuestBook* book = openOwn();
        ASSERT_NE(book, nullptr);
        waitForPage(book);
        tap(book->getSettingButton());
        ASSERT_TRUE(book->isSettingsShown());
        EXPECT_FALSE(book->getTab(MyGuestBook::kAllTab)->isVisible());
        for (int p = 0; p < 3; ++p) {
            // The button index equals the permission value, so exactly the button of the current
            // permission is green.
            EXPECT_EQ(book->getPermissionButton(p)->getColor(), p == c.current ? Color3B(126, 210, 34) : Color3B(90, 170, 197));
        }
        if (c.touched >= 0) {
            tap(book->getPermissionButton(c.touched));
            EXPECT_EQ(book->getPermissionButton(c.touched)->getColor(), Color3B(126, 210, 34));
        }
        const std::size_t before = server.received(326931).size();
        // Saving does three things at once: it sends the permission, stores it in the account and
        // returns to the list with its tabs. The account is checked without waiting for an answer
        // from the server.
        tap(book->getSaveButton());
        EXPECT_EQ(bodiesAt(server, 326931, before + 1).back(), body({c.saved}));
        EXPECT_EQ(myAccount->getGuestbookadd(), c.saved);
        EXPECT_FALSE(book->isSettingsShown());
        EXPECT_TRUE(book->getTab(MyGuestBook::kAllTab)->isVisible());
        ASSERT_NE(book->getEmptyNotice(), nullptr);
        EXPECT_TRUE(book->getEmptyNotice()->isVisible()) << "back on an empty book";
    }
}

}  // namespace
}  // namespace visit_test
