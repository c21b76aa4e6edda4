// Guest-book entries and rows: the page exchange against the fake game server, hostile page bodies, row heights, and the row's colours, writer, age, eye and loading state.
#include "VisitFixture.h"

#include "Features/Social/GuestBookInfoData.h"
#include "Features/Social/GuestCell.h"
#include "Features/Social/GuestMessage.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "UI/ButtonNormal.h"
#include "Model/TimeManager.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Device.h"
#include "engine/scene/Layer.h"

#include "user_guestbook.pb.h"

#include <climits>
#include <cmath>

namespace visit_test {
namespace {

using engine::Color3B;
using engine::test::BodyWriter;
using engine::test::Touches;

const Color3B kEven(248, 244, 233);
const Color3B kOdd(217, 232, 217);
const Color3B kHighlight(249, 233, 202);

struct Entry {
    int gbid;
    int puid;
    int view;
    std::string content;  // Base64 as it travels
    std::string name;
    int creattime = 0;
};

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
    const std::vector<uint8_t> bytes =
        BodyWriter().u32(static_cast<uint32_t>(8 + body.size())).u32(guest_book::kPageReply).raw(body).take();
    CMessage m;
    m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return m;
}

struct Delegate : MessageRequestDelegate {
    int finished = 0;
    void finishMessage(MessageRequest*) override { ++finished; }
    void failMessage(MessageRequest*) override {}
};

class GuestBookTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        fixtures().sheet("res/ui/guest.plist",
                         {{"icon_guestbook_eye.png", 32, 32}, {"icon_my_friend.png", 24, 24},
                          {"icon_loading_windmill.png", 40, 40}, {"icon_vip_0.png", 40, 20}, {"icon_vip_1.png", 40, 20}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/guest.plist");
        myAccount->setUsername("Ann");
    }
    static std::vector<int> gbids(const GuestBookPage& page) {
        std::vector<int> out;
        for (const auto& e : page.entries) out.push_back(e->getGbid());
        return out;
    }
    GuestCell* row(int index, GuestBookInfoData* entry) {
        GuestCell* cell = GuestCell::createGuestCell(index, entry, engine::Size(800, 120));
        EXPECT_NE(cell, nullptr);
        if (cell != nullptr) scene()->addChild(cell);
        return cell;
    }
    static Color3B colourOf(const GuestCell* cell) { return cell->getBackground()->getColor(); }
};

TEST_F(GuestBookTest, APageIsAskedWithItsSixFieldsAndReadInTheOrderReceived) {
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
    EXPECT_EQ(bodiesAt(server, guest_book::kPageRequest, 1), std::vector<std::vector<uint8_t>>{body({kVisited, 1, 40, 0, 20})});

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

TEST_F(GuestBookTest, HostilePageBodiesGiveNoEntriesAndTheFilterWhenItIsThere) {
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

TEST_F(GuestBookTest, RowHeightsAreTheBaseAndTheWrappedTextCutToWholeUnits) {
    const float base = ScaleFactor::getIphoneIpadValue(72);
    EXPECT_EQ(guest_book::rowHeight(nullptr), std::trunc(base));
    for (const std::string& text : {std::string("Hi"), std::string(400, 'w')}) {
        SCOPED_TRACE(text.size());
        GuestBookInfoData entry;
        entry.setContent(text);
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

TEST_F(GuestBookTest, RowsShowTheirColoursTheWriterByIdTheAgeAndTheEyeOfAPrivateEntry) {
    befriend(902);
    GuestBookInfoData mine;
    mine.setPuid(kUid);
    mine.setUsername("Someone");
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
        c.cell->changeColor();
        EXPECT_EQ(colourOf(c.cell), kHighlight);
        c.cell->restoreColor();
        EXPECT_EQ(colourOf(c.cell), c.own);
        auto* name = dynamic_cast<engine::Label*>(c.cell->getBackground()->getChildByTag(GuestCell::kNameTag));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.name);
        EXPECT_EQ(name->getColor(), c.nameColour);
        ASSERT_NE(c.cell->getVipNode(), nullptr);
        engine::Node* mark = c.cell->getVipNode()->getChildByTag(GuestCell::kFriendTag);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), c.friendMark);
        EXPECT_EQ(c.cell->getTimeLabel()->getString(), "(" + UiUtil::timeStringFromSecond(c.age, 1) + " TXT_BASE_AGO)");
        EXPECT_EQ(c.cell->getTimeLabel()->getPositionX() > mark->getPositionX(), c.friendMark) << "after the mark when shown";
    }
    first->setBGColor();
    EXPECT_EQ(colourOf(first), kOdd) << "the own colour swapped";
    first->setBGColor();
    EXPECT_EQ(colourOf(first), kEven);

    // The eye: shown for the private entry, hidden when its row is reused for a public one.
    second->addEyes(namesake.getView() != 0);
    ASSERT_NE(second->getEye(), nullptr);
    EXPECT_TRUE(second->getEye()->isVisible());
    std::vector<std::string> told;
    second->addTouchBangenCell([&](engine::Ref* sender, TouchType t) {
        told.push_back(std::string("pressed ") + (sender == second ? "row " : "? ") + std::to_string(t));
    });
    second->addTouchEndCell([&](engine::Ref* sender, TouchType t) {
        told.push_back(std::string("released ") + (sender == second ? "row " : "? ") + std::to_string(t));
    });
    touches.tap(Touches::centreOf(second->getEye()));
    EXPECT_EQ(told, (std::vector<std::string>{"pressed row 2", "released row 2"}));
    second->updataCell(3, &mine, engine::Size(800, 120));
    second->addEyes(mine.getView() != 0);
    EXPECT_FALSE(second->getEye()->isVisible());
    EXPECT_EQ(colourOf(second), kOdd);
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
    loading->updataCell(4, &namesake, engine::Size(800, 120));
    EXPECT_FALSE(loading->getWindmill()->isVisible());
    EXPECT_TRUE(loading->getBackground()->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Label*>(loading->getBackground()->getChildByTag(GuestCell::kNameTag))->getString(), "Ann");
}

// --- the write-a-message dialog ----------------------------------------------------------------

/** The opener's side: what the dialog said when it closed. */
struct Opener : WinddowDelegate {
    std::vector<bool> closedSent;
    void windowClose(BaseWindow* window) override {
        if (auto* dialog = dynamic_cast<GuestMessage*>(window)) closedSent.push_back(dialog->isSent());
    }
};

class GuestMessageTest : public GuestBookTest {
protected:
    void SetUp() override {
        GuestBookTest::SetUp();
        // The dialog as laid out for the reference screen, on the screen at scale 1.
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        std::string sizes = ui_test::kWindowSizes;
        const std::string small = R"("smallNormalWindow":{"spriteBGSize":"")";
        sizes.replace(sizes.find(small), small.size(),
                      R"("smallNormalWindow":{"spriteBGSize":"660,460","contentBGSize":"620,420","closeButtonSize":"60,54",)"
                      R"("closeButtonPosition":"0,0","titleSize":"300,50","titleBGFrameName":"title_bg.png","x":"")");
        fixtures().json("res/conf/windowSizeConf.sc", sizes);
        fixtures().json("res/conf/controlConf.sc",
                        R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})");
        ScDataManager::getInstance()->loadLogoSC();
        engine::Device::setKeyboardHeight(0);
    }
    void TearDown() override {
        engine::Device::setKeyboardHeight(0);
        closeAllWindows();
        GuestBookTest::TearDown();
    }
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
    void type(GuestMessage* dialog, const std::string& text) {
        dialog->getBox()->beginEditing();
        dialog->getBox()->typeText(text);
        dialog->getBox()->endEditing();
        frames().runFor(0.2);  // the shield is gone by then
    }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touches.tap(Touches::centreOf(node));
        frames().step();
    }
    static std::vector<uint8_t> entryBody(int view, const std::string& text) {
        GUEST::AddGuestBook entry;
        entry.set_view(view);
        entry.set_content(ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())));
        return BodyWriter().u32(kUid).u32(kVisited).block(MessageCodec::encode(entry)).take();
    }
    engine::Node* shield() const { return running()->getChildByTag(GuestMessage::kShieldTag); }

    Opener opener;
};

TEST_F(GuestMessageTest, OnlyThreeTo128BytesAreSentAndTheBoxsCharacterLimitIsNotEnough) {
    std::string wide;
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
        ClewFont::getInstance()->reset();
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
    EXPECT_EQ(server.received(326932).size(), 1u);
}

TEST_F(GuestMessageTest, EditingRaisesTheDialogAndTheShieldGoesShortlyAfterOrWithTheDialog) {
    engine::Device::setKeyboardHeight(300);
    GuestMessage* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getBox()->beginEditing();
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 300 + dialog->getBgSize().height / 2 - ScaleFactor::getIphoneIpadValue(100));
    ASSERT_NE(shield(), nullptr);
    EXPECT_EQ(shield()->getLocalZOrder(), INT_MAX);
    dialog->getBox()->typeText("abc");
    tap(dialog->getSendButton());
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), dialog) << "the shield swallowed the tap";
    dialog->getBox()->endEditing();
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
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

}  // namespace
}  // namespace visit_test
