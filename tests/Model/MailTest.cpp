// Mail tests: catalogue texts and rewards, dropped mails, templates and placeholders, Base64 values, front or back insertion, taking attachments once, hostile frames, replaced catalogues.
#include <gtest/gtest.h>

#include "Model/MessageManager.h"
#include "Model/ZQAccount.h"
#include "SocialTestEnv.h"

namespace social_test {
namespace {

// Sends mail lists through the account's frame handler and checks the resulting mailbox. A Row
// describes one mail, mails turns rows into the protobuf list, and deliver packs that list into a
// frame with the keep flag and the direction. Parsing, linking to the catalogue and filling the
// templates are thus tested together. The mails are then read back by umid.
struct Row {
    Row(int u, int m = 0, int t = 0, std::string v1 = {}, std::string v2 = {}, std::string v3 = {})
        : umid(u), msid(m), mtid(t), value1(std::move(v1)), value2(std::move(v2)), value3(std::move(v3)) {}
    int umid;
    int msid;
    int mtid;
    std::string value1;  // sent as Base64
    std::string value2;
    std::string value3;
};

FUNCTION::mUserMessage mails(std::initializer_list<Row> list) {
    FUNCTION::mUserMessage m;
    for (const Row& r : list) {
        auto* row = m.add_messagelist();
        row->set_umid(r.umid);
        row->set_msid(r.msid);
        row->set_mtid(r.mtid);
        // The sent texts and the reward of 3 of item 1002 differ from those in the catalogue, so a
        // test can tell which source a mail ended up with.
        row->set_title("Own title " + std::to_string(r.umid));
        row->set_content("Own body");
        row->set_value1(b64(r.value1));
        row->set_value2(r.value2);
        row->set_value3(r.value3);
        row->set_get1id(1002);
        row->set_get1value(3);
    }
    return m;
}

std::vector<int> umids(const MessageManager& box) {
    std::vector<int> out;
    for (const ZQUserMessage* m : box.getUserMessageVector()) out.push_back(m->getUmid());
    return out;
}

class MailTest : public SocialEnv {
protected:
    MessageManager& box() { return *account()->getPMessageManager(); }
    void deliver(const FUNCTION::mUserMessage& list, int keep, int direction) {
        // The handler reads keep, then direction, then the list, so the words must stay in this
        // order.
        auto frame = Bytes().word(0).word(keep).word(direction).block(list).frame(392100);
        account()->dealMessageUserMessageList(frame.get());
    }
    // An absent mail fails the test but yields an empty one, so the following checks can still run
    // without a null pointer.
    const ZQUserMessage& only(int umid) {
        const ZQUserMessage* m = box().getUserMessageForUmid(umid);
        EXPECT_NE(m, nullptr) << umid;
        return m ? *m : _none;
    }

private:
    ZQUserMessage _none;
};

TEST_F(MailTest, CatalogueStateDecidesTextsRewardsOrDropping) {
    // Message 12 drops its mail, 13 has an odd state, 99 is not in the catalogue, and 0 names no
    // message.
    deliver(mails({{1, 11}, {2, 12}, {3, 13}, {4, 99}, {5, 0}}), 0, 0);
    EXPECT_EQ(umids(box()), (std::vector{1, 3, 4, 5}));  // state 1 never listed
    const ZQUserMessage& lent = only(1);
    EXPECT_EQ(lent.getTitle(), "Catalogue title");
    EXPECT_EQ(lent.getContent(), "Catalogue body");
    EXPECT_EQ(lent.getMessage(), box().getMessageForMsid(11));
    // The catalogue's reward, 5 of item 1001, takes the place of the 3 of item 1002 that were
    // sent.
    EXPECT_EQ(lent.getGet1id(), 1001);
    EXPECT_EQ(lent.getGet1value(), 5);
    for (int umid : {3, 4, 5}) {  // odd state, missing message, none: as sent
        EXPECT_EQ(only(umid).getTitle(), "Own title " + std::to_string(umid));
        EXPECT_EQ(only(umid).getMessage(), nullptr);
        EXPECT_EQ(only(umid).getGet1id(), 1002);
    }
}

TEST_F(MailTest, TemplatesFillTheirPlaceholders) {
    // The name is set before the delivery because the templates insert it.
    account()->setUsername("Ann");
    deliver(mails({{1, 0, 21, "<$1>"},  // a friend named like the placeholder must not loop
                   {2, 0, 22, "Bob", "", "77"},
                   {3, 0, 23, "x", "Silver", "Gold"},
                   {4, 0, 24, "x", "y", "z"},
                   {5, 0, 98, "x"}}),
            0, 0);
    EXPECT_EQ(only(1).getTitle(), "<$1> and Ann");
    EXPECT_EQ(only(1).getContent(), "Hi Ann, <$1> said yes");
    EXPECT_EQ(only(1).getValue1(), "<$1>");  // decoded
    EXPECT_EQ(only(1).getMessageTemplate(), box().getMessageTemplateForMtid(21));
    EXPECT_EQ(only(2).getContent(), "Bob loved ");  // the pet 77 is not the player's
    // This template uses the second and third values. The first one, x, appears nowhere.
    EXPECT_EQ(only(3).getTitle(), "Arena Silver");
    EXPECT_EQ(only(3).getContent(), "From Silver to Gold");
    // This template's title keeps its placeholder although the mail carries a first value.
    EXPECT_EQ(only(4).getTitle(), "Other <$1>");
    EXPECT_EQ(only(5).getTitle(), "Own title 5");  // missing template keeps its own texts
    EXPECT_EQ(only(5).getMessageTemplate(), nullptr);
}

TEST_F(MailTest, KeepAndDirectionPlaceThePage) {
    struct Case {
        int keep, direction;
        std::vector<int> order;
    } cases[] = {
        {0, 0, {3, 4}},
        {0, 1, {3, 4}},
        {1, 0, {1, 2, 3, 4}},
        {1, 1, {4, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        // Keep 0 empties the box, so each case starts again from 1, 2.
        deliver(mails({{1}, {2}}), 0, 0);
        // With keep 1, direction 0 appends the new mails. Direction 1 puts each one in front in
        // turn, 3 and then 4, which gives 4, 3, 1, 2. With keep 0 the direction does not change
        // the order.
        deliver(mails({{3}, {4}}), c.keep, c.direction);
        EXPECT_EQ(umids(box()), c.order) << c.keep << "/" << c.direction;
        EXPECT_EQ(account()->getMessageDirection(), c.direction);
    }
}

TEST_F(MailTest, AttachmentsAreTakenOnce) {
    deliver(mails({{1, 11}, {2}}), 0, 0);
    const int gems = account()->getGems();
    EXPECT_TRUE(only(1).isHasReceive());
    box().receiveMessage(1);
    // The first call marks the attachment as taken, so the second adds nothing and the total rises
    // by 5, not 10.
    box().receiveMessage(1);
    EXPECT_EQ(account()->getGems(), gems + 5);
    EXPECT_FALSE(only(1).isHasReceive());
    box().receiveMessage(42);  // not listed: nothing

    ZQUserMessage empty;
    EXPECT_FALSE(empty.isHasReceive());  // nothing to take although not taken
}

TEST_F(MailTest, ReadAndDelete) {
    deliver(mails({{1}, {2}}), 0, 0);
    box().readeMessage(2);
    // Ids that are not listed are ignored, here and in the second delete below.
    box().readeMessage(9);
    EXPECT_EQ(only(2).getRead(), 1);
    box().deleteMessage(1);
    box().deleteMessage(1);
    EXPECT_EQ(umids(box()), std::vector{2});
}

TEST_F(MailTest, HostileFramesLeaveTheMailboxAsItWas) {
    deliver(mails({{1}}), 0, 0);
    // The broken frames carry direction 1 or none, so a surviving 5 shows that a frame is rejected
    // before its direction is stored.
    account()->setMessageDirection(5);
    const std::string body = MessageCodec::encode(mails({{2}}));
    const auto size = static_cast<int64_t>(body.size());
    // In turn, the frames end before the direction, carry negative lengths, claim one byte more
    // than the body has, and end after a single length.
    const Bytes cases[] = {
        Bytes().word(0).word(0),
        Bytes().word(0).word(0).word(1).word(-5).word(-5).raw(body),
        Bytes().word(0).word(0).word(1).word(size + 1).word(size + 1).raw(body),
        Bytes().word(0).word(0).word(1).word(size),
    };
    for (const Bytes& c : cases) {
        auto frame = c.frame(392100);
        account()->dealMessageUserMessageList(frame.get());
        EXPECT_EQ(umids(box()), std::vector{1});
        EXPECT_EQ(account()->getMessageDirection(), 5);
    }
}

TEST_F(MailTest, ReplacedCatalogueAndTemplatesRelinkTheMails) {
    deliver(mails({{1, 11, 21}, {2, 11}, {3, 13, 24}, {4}}), 0, 0);
    ASSERT_NE(only(1).getMessage(), nullptr);
    ASSERT_NE(only(1).getMessageTemplate(), nullptr);
    EXPECT_EQ(only(3).getMessage(), nullptr);  // state 7 lends nothing

    auto* row11 = new ZQMessage();
    row11->setMsid(11);
    row11->setTitle("New catalogue title");
    auto* row13 = new ZQMessage();
    row13->setMsid(13);
    // Mails point at catalogue rows, so replacing the catalogue has to redirect them by msid,
    // whatever the order of the new rows. Mail 3 had no link before and gets none now, although a
    // row 13 exists.
    box().setMessageScVector({row13, row11});
    EXPECT_EQ(only(1).getMessage(), row11);
    EXPECT_EQ(only(2).getMessage(), row11);
    EXPECT_EQ(only(1).getMessage()->getTitle(), "New catalogue title");
    EXPECT_EQ(only(3).getMessage(), nullptr) << "an unlinked mail stays unlinked";
    EXPECT_EQ(only(4).getMessage(), nullptr);

    auto* template24 = new ZQMessageTemplate();
    template24->setMtid(24);
    // Templates are matched again by mtid: 24 is found for mail 3, while 21 is gone and leaves
    // mail 1 with null.
    box().setMessageTemplateScVector({template24});
    EXPECT_EQ(only(1).getMessageTemplate(), nullptr) << "no template of that id: none";
    EXPECT_EQ(only(3).getMessageTemplate(), template24);

    // An empty catalogue must clear the links, or the mails would keep pointing at removed rows.
    box().setMessageScVector({});
    EXPECT_EQ(only(1).getMessage(), nullptr);
    EXPECT_EQ(only(2).getMessage(), nullptr);
}

}  // namespace
}  // namespace social_test
