// Guest-book entries and rows: the page exchange against the fake game server, hostile page bodies, row heights, and the row's colours, writer, age, eye and loading state.
#include "VisitFixture.h"

#include "Features/Social/GuestBookInfoData.h"
#include "Features/Social/GuestCell.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "Message/MessageCodec.h"
#include "Model/TimeManager.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

#include "user_guestbook.pb.h"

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

}  // namespace
}  // namespace visit_test
