// Hostile answers to the pet care, shop and reward ids: short bodies, hostile counts and arbitrary bytes.
#include "Net/ProtocolFamilyFixture.h"

#include "Message/MessageCodec.h"
#include "support/fakes/Frame.h"

#include <gtest/gtest.h>

#include <limits>

namespace protocol_test {
namespace {

using engine::test::BodyWriter;

// Three of the tests loop over this list, so an id added here gets the routing, malformed body and
// missing word checks together. The pet list test names its own two ids.
const std::vector<int> kIds = {391939, 391940, 391942, 391943, 391944, 391945, 391950, 391957, 391958, 391968,
                               391979, 392220, 392458, 391941, 391946, 391949, 391951, 391989, 392219};

class HostileAnswersTest : public ProtocolEnv {};

TEST_F(HostileAnswersTest, EveryIdIsRouted) {
    // An id without a route could pass the tests below simply because no handler ran.
    for (const int id : kIds) EXPECT_EQ(OperationSceneServerLogic::routeTable().count(id), 1u) << id;
}

TEST_F(HostileAnswersTest, ShortBodiesHostileCountsAndArbitraryBytesChangeNothing) {
    std::vector<uint8_t> arbitrary;
    // A fixed non-zero seed yields the same 96 bytes on every run, so a failure can be repeated.
    // From zero, the shifts and xors would produce only zeros.
    uint32_t x = 2463534242u;
    for (int i = 0; i < 96; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        arbitrary.push_back(static_cast<uint8_t>(x));
    }
    struct Body {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // deliver() puts the leading word 0 in front of each body, so the empty one still makes a
    // complete 12-byte frame.
    const std::vector<Body> bodies = {
        {"nothing after the leading word", {}},
        {"one byte", {0x01}},
        {"negative counts", BodyWriter().i32(1).i32(-1).i32(-1).i32(-1).take()},
        {"counts beyond the frame", BodyWriter()
                                        .i32(1)
                                        .i32(std::numeric_limits<int32_t>::max())
                                        .i32(std::numeric_limits<int32_t>::max())
                                        .raw({1, 2, 3})
                                        .take()},
        {"counts that disagree", BodyWriter().i32(1).i32(8).i32(9).raw(std::vector<uint8_t>(8, 0xee)).take()},
        {"a text longer than the frame", BodyWriter().i32(1).i32(0).i32(0).u32(1000).raw({'a', 'b'}).take()},
        {"arbitrary bytes", arbitrary},
    };
    for (const int id : kIds) {
        for (const Body& body : bodies) {
            SCOPED_TRACE(std::to_string(id) + " " + body.name);
            // A new account for each pair keeps the effect of one body from hiding or causing a
            // failure in the next.
            freshAccount();
            load(row(1, 1001, "Old", 120));
            account()->setGems(40);
            account()->setGcoin(50);
            deliver(id, body.bytes);
            // Lets work queued by the handler run before the state is compared.
            frames().step();
            // Stops the test here if the pet is gone, because the checks below dereference it.
            ASSERT_NE(pets()->getMyPetBreedInfoForUpid(1), nullptr);
            EXPECT_EQ(pets()->getAllPetNumber(), 1);
            EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(1)->getExp(), 120);
            EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(1)->getName(), "Old");
            EXPECT_EQ(account()->getGems(), 40);
            EXPECT_EQ(account()->getGcoin(), 50);
            // A malformed answer must not close a store purchase either.
            EXPECT_TRUE(finishedTransactions().empty());
        }
    }
}

TEST_F(HostileAnswersTest, AnAnswerWithoutItsLeadingWordChangesNothing) {
    for (const int id : kIds) {
        SCOPED_TRACE(id);
        freshAccount();
        load(row(1, 1001, "Old", 120));
        // Built by hand because answer() includes the leading word. The first four bytes give the
        // total length, 8, which covers only the length and the id.
        std::vector<uint8_t> frame = {8, 0, 0, 0, 0, 0, 0, 0};
        // Writes the id lowest byte first: 391939 is 0x5FB03 and becomes 03 FB 05 00.
        for (int i = 0; i < 4; ++i)
            frame[static_cast<std::size_t>(4 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
        CMessage m;
        m.SetMsg(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
        OperationSceneServerLogic logic;
        logic.dispatchMsg(&m);
        frames().step();
        EXPECT_EQ(pets()->getAllPetNumber(), 1);
        EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(1)->getExp(), 120);
    }
}

TEST_F(HostileAnswersTest, PetListsKeepTheRowsBeforeAFault) {
    LOADING::mUserPets list;
    *list.add_petlist() = row(11, 2001);
    *list.add_petlist() = row(12, 3001);
    std::string bytes = MessageCodec::encode(list);
    // The fault stands after two complete rows, so pets 11 and 12 can be read before parsing
    // fails.
    bytes += std::string("\xff\xff\xff\xff\x0f", 5);  // a field that does not parse

    struct Case {
        int id;
        std::vector<uint8_t> prefix;
        bool replaces;
    };
    // The first id replaces the pet list, while the second adds to it and carries one word before
    // the block.
    for (const Case& c : {Case{391979, {}, true}, Case{392219, BodyWriter().i32(11).take(), false}}) {
        SCOPED_TRACE(c.id);
        freshAccount();
        load(row(7, 1001));
        std::vector<uint8_t> body = c.prefix;
        const std::vector<uint8_t> block = BodyWriter().block(bytes).take();
        body.insert(body.end(), block.begin(), block.end());
        deliver(c.id, body);
        EXPECT_NE(pets()->getMyPetBreedInfoForUpid(11), nullptr);
        EXPECT_NE(pets()->getMyPetBreedInfoForUpid(12), nullptr);
        // Pet 7 was loaded beforehand to tell the two apart: it must be gone after a replacement
        // and still there after an addition.
        EXPECT_EQ(pets()->getMyPetBreedInfoForUpid(7) == nullptr, c.replaces);
    }
}

}  // namespace
}  // namespace protocol_test
