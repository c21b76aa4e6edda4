// Wire behaviour of the messages through MessageCodec: exact bytes, defaults, unknown fields,
// row order, messages in sequence, missing required fields and malformed bodies.
#include "Message/MessageCodec.h"

#include "login_server.pb.h"
#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"
#include "user_wardata.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/message_differencer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::util::MessageDifferencer;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// ---- exact bytes ------------------------------------------------------------------------

struct WireCase {
    const char* name;
    std::function<std::unique_ptr<Message>()> build;
    Bytes wire;
};

template <typename T>
std::function<std::unique_ptr<Message>()> make(std::function<void(T&)> fill) {
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return message;
    };
}

const std::vector<WireCase>& wireCases() {
    static const std::vector<WireCase> cases = {
        {"ChatLoginWritesTheEmptySession",
         make<LOGIN::LoginChatServer>([](auto& m) {
             m.set_rid(1);
             m.set_uid(2);
             m.set_session("");
         }),
         {0x08, 0x01,     // rid = 1
          0x10, 0x02,     // uid = 2
          0x1A, 0x00}},   // session: present, length 0
        {"VersionCheckWritesTheEmptyRsaString",
         make<LOGIN::CheckVersion>([](auto& m) {
             m.set_chid(3);
             m.set_mainversion(7);
             m.set_scversion(0);
             m.set_rsastring("");
         }),
         {0x08, 0x03, 0x10, 0x07,
          0x18, 0x00,     // scversion 0 is set, so written
          0x22, 0x00}},   // rsastring: present, length 0
        {"NegativeStatusTakesTenBytes",
         make<LOGIN::CheckVersionReturn>([](auto& m) { m.set_returnstaus(-1); }),
         {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"UnsetFieldsAreNotWrittenEvenWhenRequired",
         make<LOGIN::UserLoginReturn>([](auto& m) { m.set_uid(5); }),
         {0x10, 0x05}},
        {"RowsFollowEachOther",
         make<LOADING::mUserIsland>([](auto& m) {
             auto* a = m.add_landlist();
             a->set_iid(1);
             a->set_type(2);
             auto* b = m.add_landlist();
             b->set_iid(3);
             b->set_type(4);
         }),
         {0x0A, 0x04, 0x08, 0x01, 0x10, 0x02,     // row iid 1, type 2
          0x0A, 0x04, 0x08, 0x03, 0x10, 0x04}},   // row iid 3, type 4
        {"FieldsFromSixteenTakeTwoByteTags",
         make<GUILD::mGuildLogsList_logsInfo>([](auto& m) {
             m.set_id(1);
             m.set_viplevel2(5);
             m.set_username1("QQ==");
         }),
         {0x08, 0x01,
          0x80, 0x01, 0x05,                          // viplevel2 (16) = 5
          0x8A, 0x01, 0x04, 'Q', 'Q', '=', '='}},    // username1 (17), 4 bytes
        {"HighestFieldNumber",
         make<LOADING::mUserCount>([](auto& m) { m.set_dailytraveltime(1); }),
         {0x80, 0x03, 0x01}},                        // dailytraveltime (48) = 1
        {"KeywordFieldIsWrittenUnderItsNumber",
         make<FUNCTION::mUserMessage_userMessage>([](auto& m) {
             m.set_umid(4);
             m.set_delete_(1);
         }),
         {0x08, 0x04, 0x38, 0x01}},                  // delete (7) = 1
    };
    return cases;
}

class WireBytes : public testing::TestWithParam<WireCase> {};

TEST_P(WireBytes, EncodeGivesTheBytesAndDecodeGivesTheMessageBack) {
    const WireCase& c = GetParam();
    const std::unique_ptr<Message> built = c.build();
    EXPECT_EQ(bytesOf(MessageCodec::encode(*built)), c.wire);

    std::unique_ptr<Message> parsed(built->New());
    ASSERT_TRUE(MessageCodec::decode(c.wire.data(), c.wire.size(), *parsed));
    EXPECT_TRUE(MessageDifferencer::Equals(*parsed, *built)) << parsed->DebugString();
}

void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }
std::string wireCaseName(const testing::TestParamInfo<WireCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Messages, WireBytes, testing::ValuesIn(wireCases()), wireCaseName);

TEST(MessageCodec, EncodeToArrayWritesOnlyWhenTheBytesFit) {
    LOGIN::LoginChatServer login;
    login.set_rid(1);
    login.set_uid(2);
    login.set_session("");
    const Bytes wire = {0x08, 0x01, 0x10, 0x02, 0x1A, 0x00};

    Bytes buffer(8, 0xEE);
    EXPECT_EQ(MessageCodec::encodeToArray(login, buffer.data(), 6), std::optional<size_t>(6));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 6), wire);
    EXPECT_EQ(buffer[6], 0xEE);

    Bytes small(5, 0xEE);
    EXPECT_EQ(MessageCodec::encodeToArray(login, small.data(), small.size()), std::nullopt);
    EXPECT_EQ(small, Bytes(5, 0xEE));

    EXPECT_EQ(MessageCodec::encodeToArray(LOGIN::CheckPetsVersion(), nullptr, 0), std::optional<size_t>(0));
}

// ---- defaults -----------------------------------------------------------------------------

// Every scalar reads 0 or empty text and is absent, every list is empty.
void expectAllDefaults(const Message& message) {
    const Descriptor& type = *message.GetDescriptor();
    const Reflection& reflection = *message.GetReflection();
    for (int i = 0; i < type.field_count(); ++i) {
        const FieldDescriptor& field = *type.field(i);
        SCOPED_TRACE(field.full_name());
        if (field.is_repeated()) {
            EXPECT_EQ(reflection.FieldSize(message, &field), 0);
            continue;
        }
        EXPECT_FALSE(reflection.HasField(message, &field));
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_INT32) {
            EXPECT_EQ(reflection.GetInt32(message, &field), 0);
        } else {
            EXPECT_EQ(reflection.GetString(message, &field), "");
        }
    }
}

void forEachMessageType(const std::function<void(const Descriptor&)>& visit) {
    const std::function<void(const Descriptor&)> walk = [&](const Descriptor& type) {
        visit(type);
        for (int i = 0; i < type.nested_type_count(); ++i) walk(*type.nested_type(i));
    };
    for (const Descriptor* any : {LOGIN::CheckVersion::descriptor(), FUNCTION::mUserChapter::descriptor(),
                                  GUEST::AddGuestBook::descriptor(), GUILD::mUserGuild::descriptor(),
                                  LOADING::mUserInfo::descriptor(), WAR::mGameWarData::descriptor()}) {
        for (int i = 0; i < any->file()->message_type_count(); ++i) walk(*any->file()->message_type(i));
    }
}

TEST(MessageCodec, EmptyBodyParsesToAllDefaultsForEveryMessage) {
    int visited = 0;
    forEachMessageType([&](const Descriptor& type) {
        SCOPED_TRACE(type.full_name());
        std::unique_ptr<Message> message(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type)->New());
        EXPECT_TRUE(MessageCodec::decode(nullptr, 0, *message));
        expectAllDefaults(*message);
        ++visited;
    });
    EXPECT_EQ(visited, 96);
}

TEST(MessageCodec, DecodeStartsFromAClearedMessage) {
    LOGIN::UserLoginReturn reply;
    reply.set_returnstaus(3);
    reply.set_session("old");
    const Bytes wire = {0x10, 0x05};   // uid 5 only
    ASSERT_TRUE(MessageCodec::decode(wire.data(), wire.size(), reply));
    EXPECT_EQ(reply.uid(), 5);
    EXPECT_FALSE(reply.has_returnstaus());
    EXPECT_EQ(reply.session(), "");

    const Bytes none;
    ASSERT_TRUE(MessageCodec::decode(none.data(), 0, reply));
    expectAllDefaults(reply);
}

// ---- unknown fields and row order ---------------------------------------------------------

TEST(MessageCodec, UndeclaredFieldsArePassedOver) {
    const Bytes wire = {
        0x48, 0x2A,                     // field 9, varint (undeclared)
        0x08, 0x01,                     // rid = 1
        0x52, 0x03, 'x', 'y', 'z',      // field 10, bytes (undeclared)
        0x5D, 0x01, 0x02, 0x03, 0x04,   // field 11, fixed32 (undeclared)
        0x10, 0x02,                     // uid = 2
        0x61, 1, 2, 3, 4, 5, 6, 7, 8,   // field 12, fixed64 (undeclared)
        0x0A, 0x01, 'q',                // field 1 with the wrong wire type: not rid
        0x1A, 0x02, 'o', 'k',           // session = "ok"
    };
    LOGIN::LoginChatServer login;
    ASSERT_TRUE(MessageCodec::decode(wire.data(), wire.size(), login));
    EXPECT_EQ(login.rid(), 1);
    EXPECT_EQ(login.uid(), 2);
    EXPECT_EQ(login.session(), "ok");
}

TEST(MessageCodec, RowsKeepTheOrderReceived) {
    // Rows interleaved with the scalars still come out in wire order.
    const Bytes wire = {
        0x2A, 0x04, 0x08, 0x09, 0x10, 0x01,   // realm rid 9, state 1
        0x08, 0x03,                           // returnstaus 3
        0x2A, 0x02, 0x08, 0x02,               // realm rid 2 (state and maintainurl missing)
        0x22, 0x02, 'a', 'b',                 // fingerhash
        0x2A, 0x02, 0x08, 0x05,               // realm rid 5
    };
    LOGIN::CheckVersionReturn reply;
    ASSERT_TRUE(MessageCodec::decode(wire.data(), wire.size(), reply));
    EXPECT_EQ(reply.returnstaus(), 3);
    EXPECT_EQ(reply.fingerhash(), "ab");
    std::vector<int> rids;
    for (const auto& realm : reply.realm()) rids.push_back(realm.rid());
    EXPECT_THAT(rids, testing::ElementsAre(9, 2, 5));
    EXPECT_EQ(reply.realm(0).state(), 1);

    GUEST::mUserChat chat;
    const std::vector<int> ids = {5, 3, 9, 1, 7, 3};
    for (const int id : ids) chat.add_chatslist()->set_msgid(id);
    const std::string body = MessageCodec::encode(chat);
    GUEST::mUserChat back;
    ASSERT_TRUE(MessageCodec::decode(body.data(), body.size(), back));
    std::vector<int> got;
    for (const auto& line : back.chatslist()) got.push_back(line.msgid());
    EXPECT_EQ(got, ids);
}

// ---- two messages in one body -------------------------------------------------------------

// A body as the game server sends it: raw little-endian words, and each message as its byte
// count, the same count again, then the bytes.
class Body {
public:
    Body& word(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Body& message(const Message& m) {
        const std::string wire = MessageCodec::encode(m);
        word(static_cast<uint32_t>(wire.size())).word(static_cast<uint32_t>(wire.size()));
        bytes_.insert(bytes_.end(), wire.begin(), wire.end());
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Reads the same layout back the way the game's readers do: count, repeated count, slice.
class BodyReader {
public:
    explicit BodyReader(const Bytes& bytes) : bytes_(bytes) {}
    uint32_t word() {
        uint32_t value = 0;
        for (int i = 0; i < 4 && at_ < bytes_.size(); ++i) value |= uint32_t{bytes_[at_++]} << (8 * i);
        return value;
    }
    bool message(Message& into) {
        const uint32_t count = word();
        word();
        if (count > bytes_.size() - at_) return false;
        const bool ok = MessageCodec::decode(bytes_.data() + at_, count, into);
        at_ += count;
        return ok;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const Bytes& bytes_;
    size_t at_ = 0;
};

TEST(MessageCodec, TwoMessagesAreReadFromOneBodyInSequence) {
    // The layout itself: the chat login {1, 2, ""} stands as the words 6 and 6, then its bytes.
    LOGIN::LoginChatServer login;
    login.set_rid(1);
    login.set_uid(2);
    login.set_session("");
    EXPECT_EQ(Body().message(login).bytes(),
              (Bytes{0x06, 0, 0, 0, 0x06, 0, 0, 0, 0x08, 0x01, 0x10, 0x02, 0x1A, 0x00}));

    // 391987: skipped word, the drawn pets, then the prizes.
    LOADING::mUserPets pets;
    auto* pet = pets.add_petlist();
    pet->set_upid(70);
    pet->set_piid(12);
    pet->set_name("UGV0");
    GUEST::mUserLottery lottery;
    auto* prize = lottery.add_lotterylist();
    prize->set_ulid(1);
    prize->set_gettype(4000);
    prize->set_upidstr("[70]");
    lottery.add_lotterylist()->set_gettype(1000);
    const Bytes draw = Body().word(0).message(pets).message(lottery).word(99).bytes();

    BodyReader reader(draw);
    EXPECT_EQ(reader.word(), 0u);
    LOADING::mUserPets readPets;
    GUEST::mUserLottery readLottery;
    ASSERT_TRUE(reader.message(readPets));
    ASSERT_TRUE(reader.message(readLottery));
    EXPECT_EQ(reader.word(), 99u);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(MessageDifferencer::Equals(readPets, pets));
    EXPECT_TRUE(MessageDifferencer::Equals(readLottery, lottery));

    // 391720 with no charge sums: the first block is empty and the goals still follow.
    GUEST::mUserActivityGoals goals;
    auto* goal = goals.add_goalslist();
    goal->set_agid(8);
    goal->set_state(2);
    const Bytes push = Body().word(0).message(GUEST::mUserActivityCount()).message(goals).bytes();
    BodyReader pushReader(push);
    pushReader.word();
    GUEST::mUserActivityCount counts;
    counts.add_countlist()->set_actid(1);   // stale content must not survive
    GUEST::mUserActivityGoals readGoals;
    ASSERT_TRUE(pushReader.message(counts));
    ASSERT_TRUE(pushReader.message(readGoals));
    EXPECT_EQ(counts.countlist_size(), 0);
    ASSERT_EQ(readGoals.goalslist_size(), 1);
    EXPECT_EQ(readGoals.goalslist(0).agid(), 8);
    EXPECT_EQ(readGoals.goalslist(0).state(), 2);
}

// ---- missing required fields --------------------------------------------------------------

// Collects what the runtime logs, so that a test can show that nothing was.
class RuntimeLog : public testing::Test {
protected:
    void SetUp() override {
        lines().clear();
        previous_ = google::protobuf::SetLogHandler(&RuntimeLog::record);
    }
    void TearDown() override { google::protobuf::SetLogHandler(previous_); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    static void record(google::protobuf::LogLevel, const char*, int, const std::string& message) {
        lines().push_back(message);
    }
    google::protobuf::LogHandler* previous_ = nullptr;
};

TEST_F(RuntimeLog, MissingRequiredFieldsAreNeitherRefusedNorLogged) {
    LOGIN::UserLogin login;   // ten required fields, one set
    login.set_udid("d");
    EXPECT_FALSE(login.IsInitialized());
    EXPECT_EQ(bytesOf(MessageCodec::encode(login)), (Bytes{0x4A, 0x01, 'd'}));

    // A login answer without its status still yields what it carried.
    const Bytes answer = {0x10, 0x05, 0x22, 0x03, 'a', 'b', 'c'};
    LOGIN::UserLoginReturn reply;
    EXPECT_TRUE(MessageCodec::decode(answer.data(), answer.size(), reply));
    EXPECT_FALSE(reply.has_returnstaus());
    EXPECT_EQ(reply.uid(), 5);
    EXPECT_EQ(reply.session(), "abc");

    // A row without its id is still a row.
    const Bytes petRows = {0x0A, 0x02, 0x10, 0x0C,    // row: piid 12, no upid
                           0x0A, 0x02, 0x08, 0x07};   // row: upid 7
    LOADING::mUserPets pets;
    EXPECT_TRUE(MessageCodec::decode(petRows.data(), petRows.size(), pets));
    ASSERT_EQ(pets.petlist_size(), 2);
    EXPECT_EQ(pets.petlist(0).piid(), 12);
    EXPECT_FALSE(pets.petlist(0).has_upid());
    EXPECT_EQ(pets.petlist(1).upid(), 7);

    EXPECT_THAT(lines(), testing::IsEmpty());
}

// Shows that the capture above would see the check the checking forms make.
TEST_F(RuntimeLog, TheCheckingParseWouldHaveLogged) {
    const Bytes answer = {0x10, 0x05};
    LOGIN::UserLoginReturn reply;
    EXPECT_FALSE(reply.ParseFromArray(answer.data(), static_cast<int>(answer.size())));
    EXPECT_THAT(lines(), testing::Contains(testing::HasSubstr("returnstaus")));
}

// ---- malformed bodies ---------------------------------------------------------------------

struct BadCase {
    const char* name;
    Bytes wire;
};

class MalformedLoginAnswer : public testing::TestWithParam<BadCase> {};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
std::string badCaseName(const testing::TestParamInfo<BadCase>& param) { return param.param.name; }

// Each body carries uid 5 first, then goes wrong.
TEST_P(MalformedLoginAnswer, KeepsTheFieldsBeforeTheFault) {
    LOGIN::UserLoginReturn reply;
    EXPECT_FALSE(MessageCodec::decode(GetParam().wire.data(), GetParam().wire.size(), reply));
    EXPECT_EQ(reply.uid(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MalformedLoginAnswer,
    testing::Values(BadCase{"StringCutShort", {0x10, 0x05, 0x22, 0x05, 'a', 'b'}},
                    BadCase{"LengthCutShort", {0x10, 0x05, 0x22}},
                    BadCase{"VarintCutShort", {0x10, 0x05, 0x30, 0xFF}},
                    BadCase{"VarintTooLong", {0x10, 0x05, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
                    BadCase{"FieldNumberZero", {0x10, 0x05, 0x00, 0x01}},
                    BadCase{"StrayEndGroup", {0x10, 0x05, 0x0C}},
                    BadCase{"NegativeLength", {0x10, 0x05, 0x22, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}},
                    BadCase{"HugeLength", {0x10, 0x05, 0x22, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
                    BadCase{"CutAfterTheTag", {0x10, 0x05, 0x30}}),
    badCaseName);

TEST(MessageCodec, RowCutShortKeepsTheRowsBefore) {
    const Bytes wire = {0x0A, 0x02, 0x08, 0x07,            // row: upid 7
                        0x0A, 0x06, 0x08, 0x08, 0x10};     // row claims 6 bytes, has 3
    LOADING::mUserPets pets;
    EXPECT_FALSE(MessageCodec::decode(wire.data(), wire.size(), pets));
    ASSERT_GE(pets.petlist_size(), 1);
    EXPECT_EQ(pets.petlist(0).upid(), 7);
}

TEST(MessageCodec, NullDataWithBytesIsRefusedAndClears) {
    LOGIN::UserLoginReturn reply;
    reply.set_uid(9);
    EXPECT_FALSE(MessageCodec::decode(nullptr, 4, reply));
    expectAllDefaults(reply);
}

}  // namespace
