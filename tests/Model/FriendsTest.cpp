// Friend tests: the cool-down tick at the exact second, gift-to-all checks, order, acceptance and replacement; the friend-list decoders with hostile frames.
#include <gtest/gtest.h>

#include "Model/FriendManager.h"
#include "Model/HelpLogManager.h"
#include "Model/ZQHelpLog.h"
#include "Model/ZQAccount.h"
#include "SocialTestEnv.h"

namespace social_test {
namespace {

using model_test::n;
using model_test::NoteLog;

// Builds friend records and server frames by hand, feeds them to the account's managers and
// decoders, and checks the order, records and notices that result. make() allocates a record that
// the tests hand to a manager and do not delete themselves. For the decoders, rows() fills a
// message, Bytes wraps it in a numbered frame, and a dealMessage call on the account reads it.
// Decoders queue their notices, so drain() must run before a test can expect them. The last part
// treats the help log the same way.
ZQFriend* make(int fuid, int exp = 0, int created = 0, int state = 0) {
    auto* f = new ZQFriend();
    f->setFuid(fuid);
    f->setUserexp(exp);
    f->setCreattime(created);
    f->setState(state);
    return f;
}

// Reduces a list to its ids in list order, so that one comparison covers both membership and
// sorting.
std::vector<int> fuids(const std::vector<ZQFriend*>& list) {
    std::vector<int> out;
    for (const ZQFriend* f : list) out.push_back(f->getFuid());
    return out;
}

class FriendsTest : public SocialEnv {
protected:
    FriendManager& friends() { return *account()->getPFriendManager(); }
};

TEST_F(FriendsTest, CooldownEndPostsOnlyAtTheExactSecond) {
    const int now = 1'000'000;
    // Each case ages one timer and starts the other at now. The notice depends on equality: an
    // energy gift 3600 seconds old posts, 3599 and 3601 do not, so an update that comes late
    // misses it.
    struct Case {
        int chickenAgo, heartsAgo;
        bool posts;
    } cases[] = {
        {3600, 0, true}, {3599, 0, false}, {3601, 0, false},  // energy cool-down 3600
        {0, 7200, true}, {0, 7199, false}, {0, 7201, false},  // hearts cool-down 7200
    };
    for (const Case& c : cases) {
        FriendManager manager;
        ZQFriend* f = make(1);
        f->setChickentime(now - c.chickenAgo);
        f->setHeartstime(now - c.heartsAgo);
        manager.addFriendForFriend(f);
        NoteLog log({"UPDATE_ALL_GIFT_BUTTON"});
        manager.updateFriend(now);
        EXPECT_EQ(log.count(n("UPDATE_ALL_GIFT_BUTTON")), c.posts ? 1 : 0) << c.chickenAgo << "/" << c.heartsAgo;
    }
}

TEST_F(FriendsTest, TwoCooldownsEndingTogetherPostOnce) {
    const int now = 50'000;
    for (int fuid : {1, 2}) {
        ZQFriend* f = make(fuid);
        f->setChickentime(now - 3600);
        friends().addFriendForFriend(f);
    }
    NoteLog log({"UPDATE_ALL_GIFT_BUTTON"});
    // Both friends reach 3600 in this one update; the post is made per pass, not per friend.
    friends().updateFriend(now);
    EXPECT_EQ(log.notes(), std::vector{n("UPDATE_ALL_GIFT_BUTTON")});  // at once, not queued
}

TEST_F(FriendsTest, GiftToAllNeedsOneFriendPastItsCooldown) {
    EXPECT_FALSE(friends().isAllGiftHeart());
    EXPECT_FALSE(friends().isAllGiftChicken());
    // The two queries take no time argument, so the ages are built from TimeManager's clock. The
    // exact second already counts as over: hearts at 7200 can be sent, energy at 3599 of 3600
    // cannot.
    const int now = TimeManager::getInstance()->getCurrentTime();
    ZQFriend* f = make(1);
    f->setChickentime(now - 3599);
    f->setHeartstime(now - 7200);
    friends().addFriendForFriend(f);
    EXPECT_FALSE(friends().isAllGiftChicken());
    EXPECT_TRUE(friends().isAllGiftHeart());
}

TEST_F(FriendsTest, AcceptingMovesTheRecordByExperienceWithTheNewFlag) {
    friends().addFriendForFriend(make(1, 500));
    friends().addFriendForFriend(make(2, 100));
    // Experience 300 lies between 500 and 100, so the accepted user must land between 1 and 2;
    // plain appending would give 1, 2, 3.
    ZQFriend* apply = make(3, 300, 10, 2);
    friends().addFriendApplyForFriend(apply);
    friends().addFriendForFuid(3);
    EXPECT_EQ(fuids(friends().getFriendVector()), (std::vector{1, 3, 2}));
    EXPECT_EQ(friends().getFriendForFuid(3), apply);  // moved, not copied
    EXPECT_EQ(apply->getNewflag(), 1);
    EXPECT_TRUE(friends().getFriendApplyVector().empty());
    friends().addFriendForFuid(99);  // not waiting: nothing
    EXPECT_EQ(friends().getFriendVector().size(), 3u);
}

TEST_F(FriendsTest, AddingAListedUserReplacesTheOldRecord) {
    friends().addFriendForFriend(make(7, 10));
    ZQFriend* newer = make(7, 20);
    friends().addFriendForFriend(newer);
    // Replacement goes by fuid, so the manager finds the very record it is being given and must
    // not drop it while making room.
    friends().addFriendForFriend(newer);  // the same record again stays listed once
    ASSERT_EQ(friends().getFriendVector().size(), 1u);
    EXPECT_EQ(friends().getFriendForFuid(7), newer);

    friends().addFriendApplyForFriend(make(8, 0, 5, 2));
    friends().addFriendApplyForFriend(make(9, 0, 9, 2));
    // User 8 again, created at 1 instead of 5: the older application is replaced, and 9, created
    // at 9, stays in front.
    friends().addFriendApplyForFriend(make(8, 0, 1, 2));
    EXPECT_EQ(fuids(friends().getFriendApplyVector()), (std::vector{9, 8}));  // newest first
}

TEST_F(FriendsTest, NewMarksAndRemovals) {
    ZQFriend* f = make(1);
    f->setNewflag(1);
    friends().addFriendForFriend(f);
    ZQFriend* a = make(2, 0, 0, 2);
    a->setNewflag(1);
    friends().addFriendApplyForFriend(a);
    // The argument is not a fuid: 2 leaves both marks alone, and 1 clears the mark on the
    // application from user 2 while friend 1 keeps its own.
    friends().setFriendNewMark(2);
    EXPECT_EQ(FriendManager::getNewCount(friends().getFriendVector()), 1);
    EXPECT_EQ(FriendManager::getNewCount(friends().getFriendApplyVector()), 1);
    friends().setFriendNewMark(1);
    EXPECT_EQ(FriendManager::getNewCount(friends().getFriendApplyVector()), 0);
    EXPECT_EQ(FriendManager::getNewCount(friends().getFriendVector()), 1);

    friends().removeFriendForFuid(42);
    friends().refuseFriendForFuid(2);
    friends().removeFriendForFuid(1);
    EXPECT_FALSE(friends().isFriend(1));
    EXPECT_EQ(friends().getFriendApplyForFuid(2), nullptr);
}

// --- decoders -------------------------------------------------------------------------------

FUNCTION::mUserFriends rows(std::initializer_list<std::array<int, 4>> list) {  // fuid, state, addway, exp
    FUNCTION::mUserFriends m;
    for (const auto& [fuid, state, addway, exp] : list) {
        auto* r = m.add_friendslist();
        r->set_fuid(fuid);
        r->set_state(state);
        r->set_addway(addway);
        r->set_userexp(exp);
        r->set_username(b64("name" + std::to_string(fuid)));
    }
    return m;
}

TEST_F(FriendsTest, FullListKeepsFriendsAndApplicationsAndDropsTheRest) {
    // State 0 makes a friend whatever the addway, and state 2 with addway 1 a waiting application.
    // User 3 (state 2, addway 0) and user 4 (state 1) fit neither list. Friends are sorted by
    // experience, so 5 with 9 comes before 1 with 5.
    FUNCTION::mUserFriends body = rows({{1, 0, 0, 5}, {2, 2, 1, 0}, {3, 2, 0, 0}, {4, 1, 1, 0}, {5, 0, 3, 9}});
    body.mutable_friendslist(4)->set_viplevel(6);
    auto frame = Bytes().word(0).word(25).block(body).frame(392000);
    NoteLog log({"airchangenum"});
    account()->dealMessageUserFriendList(frame.get());
    EXPECT_EQ(fuids(friends().getFriendVector()), (std::vector{5, 1}));
    EXPECT_EQ(fuids(friends().getFriendApplyVector()), (std::vector{2}));
    EXPECT_EQ(friends().getFriendForFuid(5)->getVipLevel(), 6);
    EXPECT_EQ(friends().getFriendForFuid(1)->getUsername(), "name1");
    EXPECT_EQ(account()->getAddFriendChicken(), 25);
    EXPECT_TRUE(log.notes().empty());  // queued
    drain();
    EXPECT_EQ(log.notes(), std::vector{n("airchangenum", 0)});
}

TEST_F(FriendsTest, EveryPushedRowQueuesItsThreeNotices) {
    friends().addFriendForFriend(make(1, 1));
    // A push carries the block without the leading words of the full list, and it merges with what
    // is held: the first row replaces the record of user 1 instead of adding a second.
    auto frame = Bytes().block(rows({{1, 0, 0, 50}, {2, 2, 1, 0}, {3, 1, 0, 0}})).frame(392001);
    NoteLog log({"airchangenum", "POST_ADD_FRIENDS", "POST_ADD_Maill"});
    account()->dealMessageUserFriend(frame.get());
    EXPECT_EQ(friends().getFriendForFuid(1)->getUserexp(), 50);
    EXPECT_EQ(friends().getFriendVector().size(), 1u);
    EXPECT_NE(friends().getFriendApplyForFuid(2), nullptr);
    drain();
    std::vector<model_test::Note> expected;
    // Notices are queued per row, even for user 3, whose state 1 adds no friend: three rows give
    // nine notices, in row order.
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), {n("airchangenum", 0), n("POST_ADD_FRIENDS"), n("POST_ADD_Maill", 0)});
    }
    EXPECT_EQ(log.notes(), expected);
}

TEST_F(FriendsTest, HostileFramesLeaveTheListsAsTheyWere) {
    const std::string body = MessageCodec::encode(rows({{9, 0, 0, 1}}));
    const auto size = static_cast<int64_t>(body.size());
    // A good frame gives the body length twice and then the bytes. Each case breaks that part, so
    // a decoder has to compare the counts with the bytes left before it reads on. The body itself
    // is valid and names user 9, who would turn up in the list if it were read anyway.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no body at all", Bytes().word(0).word(3)},
        {"negative count", Bytes().word(0).word(3).word(-1).word(-1).raw(body)},
        {"count one past the end", Bytes().word(0).word(3).word(size + 1).word(size + 1).raw(body)},
        {"huge count", Bytes().word(0).word(3).word(0x7fffffff).word(0x7fffffff).raw(body)},
        {"inner count missing", Bytes().word(0).word(3).word(size)},
    };
    for (const Case& c : cases) {
        friends().setFriendVector({make(1)});
        friends().setFriendApplyVector({make(2, 0, 0, 2)});
        account()->setAddFriendChicken(7);
        auto frame = c.bytes.frame(392000);
        account()->dealMessageUserFriendList(frame.get());
        EXPECT_EQ(fuids(friends().getFriendVector()), std::vector{1}) << c.what;
        EXPECT_EQ(fuids(friends().getFriendApplyVector()), std::vector{2}) << c.what;
        // The words ahead of the block are intact and carry a 3; keeping 7 shows that nothing from
        // the frame is stored until the block has passed its checks.
        EXPECT_EQ(account()->getAddFriendChicken(), 7) << c.what;
        auto push = Bytes().raw(c.bytes.bytes().substr(8)).frame(392001);
        account()->dealMessageUserFriend(push.get());
        EXPECT_EQ(fuids(friends().getFriendVector()), std::vector{1}) << c.what;
    }
    drain();
}

TEST_F(FriendsTest, BodyThatStopsParsingKeepsTheRowsBeforeTheFault) {
    std::string body = MessageCodec::encode(rows({{1, 0, 0, 5}, {2, 0, 0, 6}}));
    body += "\x07";  // a tag of no wire type: the parse stops here
    // Both counts include the bad byte, so the length check passes and only the parse fails.
    // Unlike a bad count, this keeps the rows already read: user 2 with experience 6, then user 1
    // with 5.
    auto frame = Bytes().word(0).word(0).word(static_cast<int64_t>(body.size())).word(static_cast<int64_t>(body.size())).raw(body).frame(392000);
    account()->dealMessageUserFriendList(frame.get());
    EXPECT_EQ(fuids(friends().getFriendVector()), (std::vector{2, 1}));
    drain();
}

TEST_F(FriendsTest, EmptyListReplacesWhatWasHeld) {
    friends().setFriendVector({make(1)});
    // An empty message in a well-formed block is a real answer, unlike a missing body, so it
    // clears the list.
    auto frame = Bytes().word(0).word(0).block(FUNCTION::mUserFriends()).frame(392000);
    account()->dealMessageUserFriendList(frame.get());
    EXPECT_TRUE(friends().getFriendVector().empty());
    drain();
}

}  // namespace
}  // namespace social_test

namespace social_test {
namespace {

class HelpLogDecoderTest : public SocialEnv {};

TEST_F(HelpLogDecoderTest, RowsAreRankedAndAnEmptyAnswerEmptiesTheLog) {
    FUNCTION::mHelpLogsData body;
    // Feed and water add up to 2, 10 and 3 for users 1, 2 and 3, which fits the expected order 2,
    // 3, 1. Ranking by water alone would put 1 ahead of 3.
    for (const auto& [ruid, feed, water] : {std::array<int, 3>{1, 1, 1}, {2, 5, 5}, {3, 3, 0}}) {
        auto* row = body.add_loglist();
        row->set_ruid(ruid);
        row->set_feedvalue(feed);
        row->set_watervalue(water);
        row->set_username(b64("helper"));
    }
    auto frame = Bytes().word(0).block(body).frame(392200);
    account()->dealMessageHelpLogList(frame.get());
    const auto logs = account()->getPHelpLogManager()->getUserHelpLogVector();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0]->getRuid(), 2);
    EXPECT_EQ(logs[0]->getRsort(), 1);
    EXPECT_EQ(logs[1]->getRuid(), 3);
    EXPECT_EQ(logs[2]->getRuid(), 1);
    EXPECT_EQ(logs[0]->getUsername(), "helper");

    // A negative count is refused before the old rows are touched; only the valid, empty message
    // further down empties the log.
    auto hostile = Bytes().word(0).word(-3).word(-3).frame(392200);
    account()->dealMessageHelpLogList(hostile.get());
    EXPECT_EQ(account()->getPHelpLogManager()->getUserHelpLogVector().size(), 3u);

    auto empty = Bytes().word(0).block(FUNCTION::mHelpLogsData()).frame(392200);
    account()->dealMessageHelpLogList(empty.get());
    EXPECT_TRUE(account()->getPHelpLogManager()->getUserHelpLogVector().empty());
}

}  // namespace
}  // namespace social_test
