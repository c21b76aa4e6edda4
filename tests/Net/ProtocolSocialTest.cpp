// The friend, gift, mail, profile, guest-book, invitation, new-mark, guild and visit-help requests: their frames at the fake game server, their local effects, answers and pushes.
#include "Net/ProtocolFixture.h"

#include "Foundation/ZBase64.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GiftInviteManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ItemManager.h"
#include "Model/MessageManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "support/guide/GuideSteps.h"

#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using protocol_test::Note;
using protocol_test::Notes;
using protocol_test::ProtocolTest;

// Drives the social requests and feeds answers and pushes to their handlers, comparing frames,
// account state and notes. The helpers build the bodies: a request starts with the player's uid,
// an answer with a leading word. The first test sends its table through a fake server that
// refuses, showing that local predictions stay; later tests use feed(), or start the server where
// a frame's content or absence matters. Many effects post their notes in the next frame, so tests
// act, step the frames, then take the notes. The last two tests cover malformed bodies and the
// handled ids.
std::string b64(const std::string& s) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

// The expected body of a request without text: the uid, then the words in order. With no words the
// uid alone remains, as for the gifts to all friends.
std::vector<uint8_t> uidAnd(std::initializer_list<int> words) {
    BodyWriter w;
    w.i32(protocol_test::kUid);
    for (int v : words) w.i32(v);
    return w.take();
}

// Adds a text after the words. The caller passes it in the form expected in the frame: the rename
// row encodes its name with b64 first, while the invitation code goes as it is.
std::vector<uint8_t> uidText(std::initializer_list<int> words, const std::string& text) {
    BodyWriter w;
    w.i32(protocol_test::kUid);
    for (int v : words) w.i32(v);
    w.text(text);
    return w.take();
}

// For requests that carry a whole protobuf message: uid, words, then the serialized message as a
// block. Bodies are compared byte for byte, so the request must serialize the same fields as the
// test's message.
template <class P>
std::vector<uint8_t> uidMessage(std::initializer_list<int> words, const P& proto) {
    BodyWriter w;
    w.i32(protocol_test::kUid);
    for (int v : words) w.i32(v);
    w.block(proto.SerializeAsString());
    return w.take();
}

// A friend list body as the decoder reads it: [n][n][mUserFriends], after the leading word(s).
std::vector<uint8_t> friendsBody(std::initializer_list<int> lead, std::initializer_list<int> fuids) {
    FUNCTION::mUserFriends list;
    for (int fuid : fuids) list.add_friendslist()->set_fuid(fuid);
    BodyWriter w;
    for (int v : lead) w.i32(v);
    w.block(list.SerializeAsString());
    return w.take();
}

// A text of 70256 bytes: each byte value once, the zero byte included, then 70000 times 0xff. It
// is longer than a 16-bit length can hold and is not valid UTF-8, so a cut length, a stop at the
// zero byte or a text conversion would show.
std::string allBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s + std::string(70000, '\xff');
}

}  // namespace

// --- frames at the fake game server, one table per family, then the refused answers ------------

TEST_F(ProtocolTest, EveryRequestReachesTheServerAsLaidOutAndARefusedAnswerKeepsThePrediction) {
    addFriend(201, 0, 0, 0);
    // The last argument gives this friend a new mark; without one in the list the friend-marks row
    // would send no frame and the wait below would fail.
    addFriend(202, 0, 0, 1);
    addApply(301, 1);
    givePet(41);
    giveBuilding(51);
    GUEST::AddGuestBook entry;
    entry.set_view(1);
    entry.set_content(allBytes());
    GUILD::mUserGuild guild;
    guild.set_guid(0);
    guild.set_name(allBytes());
    guild.set_description("d\n\0e");
    guild.set_announcement(b64("news"));
    const std::string name = "N\xc3\xa4me\0x";

    // One request: the call to make, the frame id it must arrive under and the full expected body.
    // The calls run later, against the account as the earlier rows left it.
    struct Row {
        const char* what;
        std::function<void()> call;
        int id;
        std::vector<uint8_t> body;
    };
    // The order of the rows matters: friend 202 is deleted after the row that clears the friend
    // marks, the guild is created before it is edited, and dissolving and leaving come last, so
    // the record is gone at the end.
    const std::vector<Row> rows = {
        // friends, gifts and mail
        {"add friend", [] { OSL::requestUserAddPlayerFriend(201); }, 326913, uidAnd({201})},
        {"pass or refuse", [] { OSL::requestUserPassRefuseFriend(301, 1); }, 326914, uidAnd({301, 1})},
        {"friend marks", [] { OSL::requestDeleteUserFriendNewMark(0); }, 326918, uidAnd({0})},
        {"energy to one", [] { OSL::requestPresentedChickenForFriend(201); }, 326919, uidAnd({201})},
        {"energy to all", [] { OSL::requestPresentedChickenForAllFriend(); }, 326923, uidAnd({})},
        {"receive energy", [] { OSL::requestReceiveChicken(5); }, 326920, uidAnd({1005})},
        {"hearts to one", [] { OSL::requestGiveFriendSheart(201); }, 326921, uidAnd({201})},
        {"hearts to all", [] { OSL::requestGiveFriendSheartForAllFriend(); }, 326924, uidAnd({})},
        {"receive hearts", [] { OSL::requestReceiveFriendSheart(9); }, 326922, uidAnd({})},
        {"read mail", [] { OSL::requestReadMessage(71); }, 326927, uidAnd({71})},
        {"delete mail", [] { OSL::requestDeleteMessage(71); }, 326928, uidAnd({71})},
        {"collect mail", [] { OSL::requestReceiveMessage(72); }, 326929, uidAnd({72})},
        {"delete friend", [] { OSL::requestDeleteUserFriend(202); }, 326917, uidAnd({202})},
        // profile, guest book, invitation and new marks
        {"rename", [&] { OSL::requestChangeUserName(name); }, 326684, uidText({}, b64(name))},
        {"photo", [] { OSL::requestSetHeadPortrait(4, 2); }, 326712, uidAnd({4, 2})},
        {"tutorial step", [] { OSL::requestChangeNewUserState(7); }, 326699, uidAnd({7})},
        {"role", [] { OSL::requestChoosePlayer(2); }, 326700, uidAnd({2})},
        {"new mark", [] { OSL::requestRemoveNewAir(4000, 41); }, 326713, uidAnd({4000, 41})},
        {"guest state", [] { OSL::requestChangeGuestState(1); }, 326931, uidAnd({1})},
        {"guest entry", [&] { OSL::requestGuestToPlayer(808, entry); }, 326932, uidMessage({808}, entry)},
        {"delete guest", [] { OSL::requestDeleteGuest(12); }, 326934, uidAnd({12})},
        {"invite", [] { OSL::requestInvite("ab C1"); }, 326935, uidText({}, "ab C1")},
        {"invite again", [] { OSL::resendInvite("ab C1"); }, 326935, uidText({}, "ab C1")},
        {"invite gift", [] { OSL::requestChangeInvite(61); }, 326936, uidAnd({61})},
        // guilds, visit help and ranking rewards
        {"create guild", [&] { OSL::requestCreateGuild(guild); }, 327425, uidMessage({}, guild)},
        {"edit guild", [&] { OSL::requestInfoEditorGuild(guild); }, 327426, uidMessage({}, guild)},
        {"guild news", [&] { OSL::requestAnnouncementEditorGuild(guild); }, 327427, uidMessage({}, guild)},
        {"join guild", [] { OSL::requestAddGuild(33); }, 327429, uidAnd({33})},
        {"applicant", [] { OSL::requestUserApplyAddGuildState(404, 1); }, 327430, uidAnd({404, 1})},
        {"appoint", [] { OSL::requestAppointment(405, 2); }, 327437, uidAnd({405, 2})},
        {"expel", [] { OSL::requestKickedOut(406); }, 327438, uidAnd({406})},
        {"help feed", [] { OSL::requestHelpFeed(2, 909, 41); }, 327439, uidAnd({2, 909, 41})},
        {"help water", [] { OSL::requesthelpWater(1, 909, 51); }, 327444, uidAnd({1, 909, 51})},
        {"ranking", [] { OSL::requestGetRunking(3, "rank_3"); }, 327441, uidText({3}, "rank_3")},
        {"arena", [] { OSL::requestGetArana(std::string("a\0b", 3)); }, 327683, uidText({}, std::string("a\0b", 3))},
        {"kingdom", [] { OSL::requestGetKingDom(""); }, 327690, uidText({}, "")},
        {"dissolve", [] { OSL::requestDissolutionGuild(99); }, 327428, uidAnd({})},
        {"leave", [] { OSL::requestExitGuild(); }, 327431, uidAnd({})},
    };

    // The refusals are set up before the server starts, so that the very first request is already
    // refused.
    for (const Row& row : rows) refuse(row.id);
    // The create answer carries the new guild's id where the others carry their result.
    refuse(327425, -1);
    startServer();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Counts what has arrived under this id before the call, as the two invitation rows share
        // 326935; waiting for a non-empty list would be satisfied by the earlier frame.
        const std::size_t before = server().received(static_cast<uint32_t>(row.id)).size();
        row.call();
        ASSERT_TRUE(until([&] { return server().received(static_cast<uint32_t>(row.id)).size() > before; }));
        EXPECT_EQ(server().received(static_cast<uint32_t>(row.id)).back().body, row.body);
    }
    // Every refusal answered and dispatched (the last request's answer arrives last).
    ASSERT_TRUE(until([&] { return answered(392711); }));
    // Lets posts and effects put off to the next frame happen before the account is read.
    frames().step();

    // The predictions, after every refusal: nothing was rolled back or misread as a success.
    FriendManager* friends = myAccount->getPFriendManager();
    EXPECT_EQ(friends->getFriendForFuid(202), nullptr);
    ASSERT_NE(friends->getFriendForFuid(201), nullptr);
    EXPECT_GT(friends->getFriendForFuid(201)->getChickentime(), 0);
    EXPECT_GT(friends->getFriendForFuid(201)->getHeartstime(), 0);
    EXPECT_NE(friends->getFriendApplyForFuid(301), nullptr);  // refused by the server: still listed
    // From requestReceiveChicken(5): its frame carries the type 1005 and not the amount, so the 5
    // is seen here and not in the body.
    EXPECT_EQ(myAccount->getChicken(), 5);
    EXPECT_EQ(myAccount->getPhoto(), 4);
    EXPECT_EQ(myAccount->getGender(), 2);
    // The name and, below, the inviter wait for a successful answer, so a refusal leaves them
    // untouched.
    EXPECT_EQ(myAccount->getUsername(), "Player");
    EXPECT_EQ(myAccount->getGuestbookadd(), 1);
    EXPECT_EQ(myAccount->getInuid(), 0);
    EXPECT_EQ(myAccount->getGcoin(), 50 - 30);        // the invitation reward, then the watering charge
    EXPECT_EQ(myAccount->getGems(), 1000 - 200);      // the guild's price
    EXPECT_EQ(myAccount->getGuid(), 0);
    EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildInfo(), nullptr);  // dissolved, then left
    EXPECT_EQ(myAccount->getPetsManager()->getMyPetBreedInfoForUpid(41)->getNewstate(), 0);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedpets(), 1);
    EXPECT_EQ(myAccount->getUserCount()->getLDailywaterfield(), 1);
}

// --- friends and gifts -------------------------------------------------------------------------

TEST_F(ProtocolTest, GiftsToAllFriendsTakeTheEnergyCooldownInclusiveAndTheHeartsCooldownStrict) {
    const int now = serverNow();
    // Friend 1 is exactly 3600 seconds past both gifts; friend 2 is one second short for energy
    // and one second past for hearts. Energy is ready at 3600, hearts only beyond it, so each call
    // reaches one friend, and a different one.
    addFriend(1, now - 3600, now - 3600, 0);
    addFriend(2, now - 3599, now - 3601, 0);
    Notes notes({"UPDATE_ALL_GIFT_BUTTON"});

    OSL::requestPresentedChickenForAllFriend();
    FriendManager* friends = myAccount->getPFriendManager();
    EXPECT_EQ(friends->getFriendForFuid(1)->getChickentime(), now);
    EXPECT_EQ(friends->getFriendForFuid(2)->getChickentime(), now - 3599);
    EXPECT_EQ(myAccount->getHeart(), 10);  // credited as hearts, whatever the key's type names
    EXPECT_EQ(myAccount->getUserCount()->getLDailysendchicken(), 1);
    EXPECT_EQ(notes.take(), std::vector<Note>{Note{"UPDATE_ALL_GIFT_BUTTON"}});

    OSL::requestGiveFriendSheartForAllFriend();
    EXPECT_EQ(friends->getFriendForFuid(1)->getHeartstime(), now - 3600);
    EXPECT_EQ(friends->getFriendForFuid(2)->getHeartstime(), now);
    EXPECT_EQ(myAccount->getHeart(), 10 + 7);
    EXPECT_EQ(myAccount->getUserCount()->getLDailysendhearts(), 1);
    EXPECT_EQ(notes.take(), std::vector<Note>{Note{"UPDATE_ALL_GIFT_BUTTON"}});
}

TEST_F(ProtocolTest, GiftTimesAtTheEndsOfTheIntRangeNeitherOverflowNorBlockTheGiftsToAll) {
    // In int arithmetic, now minus the smallest int overflows, and so does the largest int plus a
    // cooldown of 3600. The cooldown check must hold for both extremes: friend 1 gets both gifts,
    // friend 2 keeps its times.
    addFriend(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0);  // long ago: ready
    addFriend(2, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0);  // far ahead: cooling
    OSL::requestPresentedChickenForAllFriend();
    OSL::requestGiveFriendSheartForAllFriend();
    FriendManager* friends = myAccount->getPFriendManager();
    EXPECT_EQ(friends->getFriendForFuid(1)->getChickentime(), serverNow());
    EXPECT_EQ(friends->getFriendForFuid(1)->getHeartstime(), serverNow());
    EXPECT_EQ(friends->getFriendForFuid(2)->getChickentime(), std::numeric_limits<int>::max());
    EXPECT_EQ(friends->getFriendForFuid(2)->getHeartstime(), std::numeric_limits<int>::max());
}

TEST_F(ProtocolTest, ASingleGiftCreditsTheRewardKeyOnlyWhenItHoldsTwoNumbers) {
    struct Case {
        const char* key;  // the JSON text of both reward keys; null: the keys are absent
        int energy;       // per gift, from the key's type 1005
    };
    // The first text of the array holds the reward as type and amount, so 1005,4 gives 4 energy. A
    // text with one number, an empty array and a missing key give nothing but do not stop the
    // gift.
    const Case cases[] = {
        {R"([\"1005,4\",\"1,1\"])", 4},
        {R"([\"1005\"])", 0},
        {R"([])", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "absent");
        std::string doc = baseGlobals(true, true, false);
        if (c.key) {
            // The array travels as a string inside the JSON document, which is why its quotes are
            // escaped in the cases.
            doc += std::string(",\"GLOBAL_GIFT_CHICKEN_REWARDS\":\"") + c.key + "\"";
            doc += std::string(",\"GLOBAL_GIFT_HEARTS_REWARDS\":\"") + c.key + "\"";
        }
        loadGlobals(doc);
        newAccount();
        addFriend(1, 0, 0, 0);
        OSL::requestPresentedChickenForFriend(1);
        OSL::requestPresentedChickenForFriend(999);  // unknown: only its time stamp is skipped
        OSL::requestGiveFriendSheart(1);
        // Three gifts are paid, two requests for energy and one for hearts, all from the same key
        // text. With 4 each that makes 12, the gift to the unknown friend 999 included.
        EXPECT_EQ(myAccount->getChicken(), 3 * c.energy);
        EXPECT_EQ(myAccount->getPFriendManager()->getFriendForFuid(1)->getChickentime(), serverNow());
        EXPECT_EQ(myAccount->getUserCount()->getLDailysendchicken(), 2);
        EXPECT_EQ(myAccount->getUserCount()->getLDailysendhearts(), 1);
    }
}

TEST_F(ProtocolTest, ClearingFriendMarksSendsOnlyForAListThatHoldsOne) {
    addFriend(1, 0, 0, 0);
    // The mark sits on an application, so list 1 has something to clear and list 0 has not.
    addApply(2, 1);
    startServer();
    Notes notes({"airchangenum"});
    OSL::requestDeleteUserFriendNewMark(0);  // the friend list has no mark
    OSL::requestDeleteUserFriendNewMark(1);
    EXPECT_EQ(myAccount->getPFriendManager()->getFriendApplyForFuid(2)->getNewflag(), 0);
    EXPECT_EQ(notes.take(), std::vector<Note>{Note("airchangenum", 0)});
    ASSERT_TRUE(until([&] { return !server().received(326918).empty(); }));
    ASSERT_TRUE(until([&] { return answered(326918); }));
    // Frames arrive in the order sent, so a frame for list 0 would be there before this one; a
    // single frame with the word 1 shows that none was sent for it.
    ASSERT_EQ(server().received(326918).size(), 1u);
    EXPECT_EQ(server().received(326918)[0].body, uidAnd({1}));
}

TEST_F(ProtocolTest, ReceivingHeartsRestartsTheHeartTree) {
    const int now = serverNow();
    giveHeartTree(61);
    OSL::requestReceiveFriendSheart(6);
    EXPECT_EQ(myAccount->getHeart(), 6);
    ZQUserBuilding* tree = myAccount->getHeartTreeBuilding();
    ASSERT_NE(tree, nullptr);
    // The tree counts as collected now and ripens 900 seconds later, even though the request names
    // only an amount of hearts.
    EXPECT_EQ(tree->getCollecttime(), now);
    EXPECT_EQ(tree->getRipetime(), now + 900);
}

TEST_F(ProtocolTest, FriendAnswersPostTheirResults) {
    struct Case {
        const char* what;
        int id;
        std::vector<uint8_t> body;
        std::vector<Note> notes;
        bool applyLeft;   // the application from 7 is still listed
        bool friendNow;   // 7 is a friend
    };
    // The words of 392194 after the leading one are the applicant, 1 for refused or 0 for
    // accepted, and the result. With result 0 the application goes either way and an acceptance
    // makes a friend; with result 3 it stays and the note carries the 3. One word short, nothing
    // happens.
    const std::vector<Case> cases = {
        {"code 49", 392193, BodyWriter().i32(0).i32(0).i32(49).take(), {Note{"ADD_FRIEND_Noti"}}, true, false},
        {"code 48", 392193, BodyWriter().i32(0).i32(0).i32(48).take(), {}, true, false},
        {"refused by me", 392194, BodyWriter().i32(0).i32(7).i32(1).i32(0).take(),
         {Note("airchangenum", 0), Note("DAEL_ADD_FRIEND_NOTI", 0)}, false, false},
        {"accepted", 392194, BodyWriter().i32(0).i32(7).i32(0).i32(0).take(),
         {Note("airchangenum", 0), Note("DAEL_ADD_FRIEND_NOTI", 0)}, false, true},
        {"failed", 392194, BodyWriter().i32(0).i32(7).i32(0).i32(3).take(), {Note("DAEL_ADD_FRIEND_NOTI", 3)}, true, false},
        {"short", 392194, BodyWriter().i32(0).i32(7).i32(0).take(), {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newAccount();
        addApply(7, 1);
        Notes notes({"ADD_FRIEND_Noti", "airchangenum", "DAEL_ADD_FRIEND_NOTI"});
        feed(c.id, c.body);
        EXPECT_EQ(notes.take(), c.notes);
        EXPECT_EQ(myAccount->getPFriendManager()->getFriendApplyForFuid(7) != nullptr, c.applyLeft);
        EXPECT_EQ(myAccount->getPFriendManager()->isFriend(7), c.friendNow);
    }
}

TEST_F(ProtocolTest, FriendMailAndGuestBookPushes) {
    addFriend(5, 0, 0, 0);
    Notes notes({"GUSET_NEW_AIR", "airchangenum", "POST_ADD_Maill", "POST_ADD_FRIENDS"});

    feed(391714, friendsBody({0}, {11}));
    // The second word of 391717 says what the push brings: 3 for friends, 2 for a guest-book
    // entry, 1 for a mail. The 4 sent further down changes nothing.
    feed(391717, friendsBody({0, 3}, {12}));
    EXPECT_TRUE(myAccount->getPFriendManager()->isFriend(11));
    EXPECT_TRUE(myAccount->getPFriendManager()->isFriend(12));
    // Drops the notes of the two friend lists, so the checks below start empty.
    frames().step();
    notes.take();

    feed(391717, BodyWriter().i32(0).i32(2).take());
    EXPECT_EQ(myAccount->getUserCount()->getNewBubbleData("guestbook"), 1);
    EXPECT_EQ(notes.take(), std::vector<Note>{Note("GUSET_NEW_AIR", 1)});

    feed(391717, BodyWriter().i32(0).i32(1).take());
    EXPECT_EQ(myAccount->getPMessageManager()->getMessageNotReadCount(), 1);
    EXPECT_TRUE(notes.take().empty());
    frames().step();
    EXPECT_EQ(notes.take(), (std::vector<Note>{Note("airchangenum", 0), Note("POST_ADD_Maill", 2)}));

    // Both counters are put back to 0 so that the next two pushes, one of kind 4 and one without
    // that word, can be seen to leave them alone.
    myAccount->getPMessageManager()->setMessageNotReadCount(0);
    myAccount->getUserCount()->setNewBubbleData("guestbook", 0);
    feed(391717, BodyWriter().i32(0).i32(4).take());
    feed(391717, BodyWriter().i32(0).take());
    frames().step();
    EXPECT_TRUE(notes.take().empty());
    EXPECT_EQ(myAccount->getPMessageManager()->getMessageNotReadCount(), 0);
    EXPECT_EQ(myAccount->getUserCount()->getNewBubbleData("guestbook"), 0);

    // 391719 takes friend 5 off the list immediately; its note follows in the next frame.
    feed(391719, BodyWriter().i32(0).i32(5).take());
    EXPECT_FALSE(myAccount->getPFriendManager()->isFriend(5));
    EXPECT_TRUE(notes.take().empty());
    frames().step();
    EXPECT_EQ(notes.take(), std::vector<Note>{Note{"POST_ADD_FRIENDS"}});
}

TEST_F(ProtocolTest, MailIsReadCollectedAndDeletedLocally) {
    // Builds a mail with one reward of type 1001, gems, in the given amount. The one with 0 serves
    // for reading and deleting.
    auto mail = [](int umid, int gems) {
        auto* m = new ZQUserMessage();
        m->setUmid(umid);
        m->setGet1id(1001);
        m->setGet1value(gems);
        return m;
    };
    MessageManager* box = myAccount->getPMessageManager();
    box->setUserMessageVector({mail(71, 0), mail(72, 25)});
    OSL::requestReadMessage(71);
    EXPECT_EQ(box->getUserMessageForUmid(71)->getRead(), 1);
    OSL::requestReceiveMessage(72);
    OSL::requestReceiveMessage(72);  // taken once
    OSL::requestDeleteMessage(71);
    OSL::requestReadMessage(99);     // unknown: only sent
    EXPECT_EQ(box->getUserMessageForUmid(71), nullptr);
    ASSERT_NE(box->getUserMessageForUmid(72), nullptr);
    EXPECT_EQ(box->getUserMessageForUmid(72)->getReceive(), 1);
    // 1000 to start with plus 25 once; if the second collection of mail 72 paid again, this would
    // be 1050.
    EXPECT_EQ(myAccount->getGems(), 1000 + 25);
}

// --- profile --------------------------------------------------------------------------------

TEST_F(ProtocolTest, TheNameAnswerRenamesAndSpendsTheRenameItemOutsideTheTutorial) {
    struct Case {
        const char* item;  // GLOBAL_CHANGE_USER_NICKNAME_ITEM
        int left;          // rename items left of 3
    };
    for (const Case c : {Case{"3005", 2}, Case{"", 3}}) {
        SCOPED_TRACE(c.item);
        loadGlobals(baseGlobals() + ",\"GLOBAL_CHANGE_USER_NICKNAME_ITEM\":\"" + c.item + "\"");
        frames().step();
        newAccount();
        myAccount->getItemManager()->addUserItem(3005, 3);
        Notes notes({"changeUserName"});
        // After the leading word come the result 0, one more word and the name in Base64; the
        // account keeps the name decoded.
        feed(391963, BodyWriter().i32(0).i32(0).i32(0).text(b64("Zo\xc3\xab")).take());
        EXPECT_EQ(myAccount->getUsername(), "Zo\xc3\xab");
        EXPECT_EQ(myAccount->getItemManager()->getUserItemForItemVector(3005)->getValue(), c.left);
        // The rename and the item are settled by the answer itself; the note is put off to the
        // next frame.
        EXPECT_TRUE(notes.take().empty());
        frames().step();
        EXPECT_EQ(notes.take(), std::vector<Note>{Note("changeUserName", 0)});
    }
}

TEST_F(ProtocolTest, TheNameAnswerInTheTutorialMovesStepElevenOnInTheNextFrame) {
    struct Case {
        int result;
        int stepBefore;
        int stepAfter;
        std::vector<int> novice;
        std::vector<std::string> events;  // the analytics bridge messages, in order
    };
    // Result 0 at step 11 moves on to 12, reports script step 101110 and logs two events; at step
    // 10 the same answer moves nothing. Results 1 and 2 log an exception with their code, 3 logs
    // none, and each of these keeps the step.
    const std::vector<Case> cases = {
        {0, 11, 12, {101110}, {R"({"logEvent1":"Newuser_Nickname_End"})", R"({"logEvent1":"Newuser_Token_End"})"}},
        {0, 10, 10, {}, {}},
        {1, 11, 11, {}, {R"({"logEvent3":"Newuser_Nickname_Exception","parameters":"{\"parameters\":[{\"type\":\"1\"}]}"})"}},
        {2, 11, 11, {}, {R"({"logEvent3":"Newuser_Nickname_Exception","parameters":"{\"parameters\":[{\"type\":\"2\"}]}"})"}},
        {3, 11, 11, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        newAccount();
        // The bridge may hold messages from earlier rounds; clearing it leaves the events of this
        // answer to compare.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        myAccount->setState(9);
        myAccount->setNewuser(c.stepBefore, false, false);
        myAccount->getPNoviceScriptManager()->setScriptVector({101110, 1});
        myAccount->getItemManager()->addUserItem(3005, 3);
        Notes notes({"changeUserName"});
        BodyWriter body;
        body.i32(0).i32(c.result);
        // The further word and the name follow a result of 0; otherwise the body ends after the
        // result, and the note must still carry it.
        if (c.result == 0) body.i32(0).text(b64("Kit"));
        feed(391963, body.take());
        EXPECT_EQ(myAccount->getNewuser(), c.stepBefore);  // not before the next frame
        frames().step();
        EXPECT_EQ(myAccount->getNewuser(), c.stepAfter);
        // The index advances past 101110 when that step is reported, so it equals the number of
        // steps listed: 1 or 0.
        EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptIndex(), c.novice.size());  // 101110 reported
        EXPECT_EQ(myAccount->getItemManager()->getUserItemForItemVector(3005)->getValue(), 3);  // no item in the tutorial
        EXPECT_EQ(analyticsEvents(), c.events);
        EXPECT_EQ(notes.take(), std::vector<Note>{Note("changeUserName", c.result)});
    }
}

TEST_F(ProtocolTest, TheStageReporterSendsStagesOneAndThreeThatTheAccountReports) {
    // The sending is done by the installed reporter, and the second argument of setNewuser decides
    // whether a stage is reported. Stage 3 is set twice, first with false and then with true, and
    // is sent once.
    OSL::installNewuserReporter();
    startServer();
    myAccount->setNewuser(1, true, false);
    myAccount->setNewuser(2, true, false);
    myAccount->setNewuser(3, false, false);
    myAccount->setNewuser(3, true, false);
    myAccount->setNewuser(12, true, false);
    OSL::requestChoosePlayer(0);  // a later frame to wait for
    // An absent frame cannot be waited for. Frames keep their order, so once this one is in,
    // stages 2 and 12 would have arrived if they had been sent.
    ASSERT_TRUE(until([&] { return !server().received(326700).empty(); }));
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& r : server().received(326699)) sent.push_back(r.body);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{uidAnd({1}), uidAnd({3})}));
}

TEST_F(ProtocolTest, TheTutorialsBattleItemStepSendsTheGuideItemOnlyAtStage112) {
    loadGlobals(baseGlobals() + R"(,"GLOBAL_GUIDE_BATTLE_ITEM_ID":3005)");
    startServer();
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    // The stages on either side of 112 go through the same script step and must send nothing; one
    // frame in total is expected.
    for (int stage : {111, 113, 112}) {
        myAccount->setNewuser(stage, false, false);
        // Setting the index to 200200 is what triggers the step, so the steps are put in place
        // first.
        engine::test::guide::holdSteps(*novice, {200200});
        novice->setScriptIndex(200200);
    }
    OSL::requestChoosePlayer(0);  // a later frame to wait for
    ASSERT_TRUE(until([&] { return !server().received(326700).empty(); }));
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& r : server().received(327178)) sent.push_back(r.body);
    EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{uidAnd({3005})});
}

TEST_F(ProtocolTest, APhotoPostsOnlyWhenItChanges) {
    myAccount->setPhoto(3);
    myAccount->setUserImagePhoto("http://x/p.png");
    Notes notes({"change_photo"});
    OSL::requestSetHeadPortrait(3, 1);
    frames().step();
    EXPECT_TRUE(notes.take().empty());
    // Choosing portrait 3 again still clears the user's own picture and stores the gender; it is
    // the note that depends on a change.
    EXPECT_EQ(myAccount->getUserImagePhoto(), "");
    EXPECT_EQ(myAccount->getUserPhotoid(), 3);
    EXPECT_EQ(myAccount->getGender(), 1);
    OSL::requestSetHeadPortrait(5, 1);
    EXPECT_TRUE(notes.take().empty());
    frames().step();
    EXPECT_EQ(notes.take(), std::vector<Note>{Note{"change_photo"}});
    EXPECT_EQ(myAccount->getPhoto(), 5);
}

TEST_F(ProtocolTest, AnInvitationGrantsItsTriplesAndTheAnswerSetsTheInviter) {
    OSL::requestInvite("CODE");
    EXPECT_EQ(myAccount->getGcoin(), 50);
    ASSERT_NE(myAccount->getItemManager()->getUserItemForItemVector(3005), nullptr);
    EXPECT_EQ(myAccount->getItemManager()->getUserItemForItemVector(3005)->getValue(), 2);
    // Sends the same frame again but grants nothing a second time, so the coins stay at 50.
    OSL::resendInvite("CODE");
    EXPECT_EQ(myAccount->getGcoin(), 50);

    Notes notes({"UI_Quest_invite"});
    // The result 4 comes with an id, 777, but the inviter is taken only with result 0.
    feed(392215, BodyWriter().i32(0).i32(4).i32(777).take());
    EXPECT_EQ(myAccount->getInuid(), 0);
    feed(392215, BodyWriter().i32(0).i32(0).i32(778).take());
    EXPECT_EQ(myAccount->getInuid(), 778);
    feed(392215, BodyWriter().i32(0).i32(0).take());  // short: nothing
    EXPECT_EQ(myAccount->getInuid(), 778);
    EXPECT_TRUE(notes.take().empty());
    frames().step();
    // Both complete answers post their result, the refusal included, in the order received; the
    // short one posts nothing.
    EXPECT_EQ(notes.take(), (std::vector<Note>{Note("UI_Quest_invite", 4), Note("UI_Quest_invite", 0)}));
}

TEST_F(ProtocolTest, AnInvitationGiftPaysItsRowAndCountsTheInvitations) {
    OSL::requestChangeInvite(1);  // coins
    OSL::requestChangeInvite(2);  // an item
    OSL::requestChangeInvite(9);  // unknown: nothing
    EXPECT_EQ(myAccount->getGcoin(), 40);
    EXPECT_EQ(myAccount->getItemManager()->getUserItemForItemVector(3005)->getValue(), 3);
    // Each known row adds its own number of invitations, 1 and 5, to the count; row 9 adds
    // nothing.
    EXPECT_EQ(myAccount->getUserCount()->getInuseruse(), 1 + 5);
}

TEST_F(ProtocolTest, NewMarksAreClearedByTheirCategory) {
    using Read = std::function<int()>;
    // One reader per kind of mark. The readers look everything up through myAccount when called,
    // so they stay valid although each round makes a new account.
    const Read guestbook = [] { return myAccount->getUserCount()->getNewBubbleData("guestbook"); };
    // Index 2 of the help values is the one cleared as a mark; a help push fills it from the third
    // number of its text.
    const Read buildingHelp = [] { return myAccount->getPBuildManager()->getUserBuildingForBdid(51)->getHelpForValue(2); };
    const Read item = [] { return myAccount->getItemManager()->getUserItemForItemVector(3005)->getNew(); };
    const Read petNew = [] { return myAccount->getPetsManager()->getMyPetBreedInfoForUpid(41)->getNewstate(); };
    const Read petHelp = [] { return myAccount->getPetsManager()->getMyPetBreedInfoForUpid(41)->getHelpForValue(2); };
    const Read fn4 = [] { return myAccount->getPGameFunctionManager()->getUserGameFunctionForGfid(6004)->getNew(); };
    const Read fn5 = [] { return myAccount->getPGameFunctionManager()->getUserGameFunctionForGfid(6005)->getNew(); };
    struct Case {
        int type;
        int id;
        Read mark;
        int want;
        std::vector<Note> notes;
    };
    // Several categories get a known and an unknown id. For 3000 and 4000 the note is posted in
    // either case; among the functions 6005 posts, while 6004 and the unknown 6099 do not. Type
    // 5000 matches no category and leaves even pet 41 alone.
    const std::vector<Case> cases = {
        {2038, 0, guestbook, 0, {}},
        {2050, 51, buildingHelp, 0, {}},
        {2050, 52, buildingHelp, 1, {}},
        {3000, 3005, item, 0, {Note("airchangenum", 2)}},
        {3000, 3999, item, 1, {Note("airchangenum", 2)}},
        {4000, 41, petNew, 0, {Note("airchangenum", 1)}},
        {4000, 49, petNew, 1, {Note("airchangenum", 1)}},
        {4050, 41, petHelp, 0, {}},
        {6000, 6004, fn4, 0, {}},
        {6000, 6005, fn5, 0, {Note("airchangenum", 0)}},
        {6000, 6099, fn5, 1, {}},
        {5000, 41, petNew, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.id);
        newAccount();
        myAccount->getUserCount()->setNewBubbleData("guestbook", 1);
        giveBuilding(51)->setHelpForValue(2, 1);
        ZQMyPetBreedInfo* pet = givePet(41);
        pet->setNewstate(1);
        pet->setHelpForValue(2, 1);
        myAccount->getItemManager()->addUserItem(3005, 1, true);
        myAccount->getPGameFunctionManager()->setBreakUpGameFunctionForGfid(6004);
        myAccount->getPGameFunctionManager()->setBreakUpGameFunctionForGfid(6005);
        // The setup's own posts are flushed before the log opens, and the mark must really stand
        // at 1, or a wanted 0 would prove nothing.
        frames().step();
        ASSERT_EQ(c.mark(), 1);
        Notes notes({"airchangenum"});
        OSL::requestRemoveNewAir(c.type, c.id);
        EXPECT_EQ(c.mark(), c.want);
        EXPECT_TRUE(notes.take().empty());
        frames().step();
        EXPECT_EQ(notes.take(), c.notes);
    }
}

// --- guilds and help --------------------------------------------------------------------------

TEST_F(ProtocolTest, CreatingAGuildChargesAShortOrMissingPriceNothingAndKeepsTheRecord) {
    struct Case {
        const char* price;  // GLOBAL_CREATE_KINGDOM_PAY; null: absent
        int gems;
        bool held;          // a guild record exists before
    };
    // The second number is charged by its size, so 200 and -200 both leave 800 of 1000 gems. With
    // one number or no key the guild costs nothing and is still recorded and sent.
    const Case cases[] = {{"[1001,200]", 800, false}, {"[1001,-200]", 800, true}, {"[1001]", 1000, false}, {nullptr, 1000, true}};
    startServer();
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price ? c.price : "absent");
        loadGlobals(baseGlobals(false) + (c.price ? std::string(",\"GLOBAL_CREATE_KINGDOM_PAY\":\"") + c.price + "\"" : ""));
        newAccount();
        GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
        if (c.held) {
            // newAccount() comes with a guild record, which this branch marks and the other one
            // removes.
            guilds->getGuildInfo()->setExp(70);
            guilds->getGuildInfo()->setAnnouncement("old");
        } else {
            guilds->setGuildInfo(nullptr);
        }
        GUILD::mUserGuild g;
        g.set_guid(0);
        g.set_name("Oak");
        g.set_jointype(1);
        g.set_symbol(4);
        g.set_required(9);
        g.set_description("calm");
        g.set_announcement("ignored");
        OSL::requestCreateGuild(g);
        EXPECT_EQ(myAccount->getGems(), c.gems);
        ZQGuildInfo* record = guilds->getGuildInfo();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getName(), "Oak");
        EXPECT_EQ(record->getJointype(), 1);
        EXPECT_EQ(record->getSymbol(), 4);
        EXPECT_EQ(record->getRequired(), 9);
        EXPECT_EQ(record->getDescription(), "calm");
        // An existing record is filled in rather than replaced: experience and announcement keep
        // their old values, and the announcement in the message is not taken over, not even into a
        // new record.
        EXPECT_EQ(record->getExp(), c.held ? 70 : 0);
        EXPECT_EQ(record->getAnnouncement(), c.held ? "old" : "");
        ++sent;
        ASSERT_TRUE(until([&] { return server().received(327425).size() == sent; }));
    }
}

TEST_F(ProtocolTest, GuildAnswersSetTheGuildAndPost) {
    Notes notes({"Create_Guild", "Create_Guild_Fail", "Ref_Guild_Info", "Add_Guild_Home"});
    // The word is the new guild's id: 0 and -3 both count as refusals, the 17 below as a success.
    for (const int refused : {0, -3}) {
        feed(392705, BodyWriter().i32(0).i32(refused).take());
        EXPECT_EQ(myAccount->getGuid(), 0);
        EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildInfo()->getGuid(), 0);
        EXPECT_EQ(notes.take(), std::vector<Note>{Note{"Create_Guild_Fail"}}) << refused;
    }
    feed(392705, BodyWriter().i32(0).i32(17).take());
    EXPECT_EQ(myAccount->getGuid(), 17);
    EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildInfo()->getGuid(), 17);
    EXPECT_EQ(notes.take(), std::vector<Note>{Note{"Create_Guild"}});

    for (int id : {392708, 392711, 392718}) feed(id, BodyWriter().i32(0).take());
    EXPECT_EQ(notes.take(), (std::vector<Note>{Note{"Ref_Guild_Info"}, Note{"Ref_Guild_Info"}, Note{"Ref_Guild_Info"}}));
    feed(392709, BodyWriter().i32(0).i32(6).take());
    feed(392709, BodyWriter().i32(0).take());
    EXPECT_EQ(notes.take(), std::vector<Note>{Note("Add_Guild_Home", 6)});
}

TEST_F(ProtocolTest, TheJoinPushSetsOrDropsThePlayersGuild) {
    GUILD::mViewGuildInfo view;
    view.set_guid(23);
    // Name and announcement are in Base64 and stay so in the record, while the description is raw
    // bytes that are taken over unchanged.
    view.set_name(b64("Elm"));
    view.set_jointype(2);
    view.set_exp(300);
    view.set_required(5);
    view.set_symbol(8);
    view.set_membernum(4);
    view.set_maxmember(20);
    view.set_description(std::string("\x01\x02 raw", 6));
    view.set_announcement(b64("hi"));
    GUILD::mGuildMemberList members;
    members.add_memberlist()->set_uid(protocol_test::kUid);
    // The member store is a singleton that outlives a test, so it is emptied before the one member
    // is added and counted.
    GuildMembersData::getInstce()->clearData();
    GuildMembersData::getInstce()->addGuildMenber(&members);
    Notes notes({"Ref_Guild_Info"});

    // Without a record, a push with guild 0 clears the account's guild id but does no more. With a
    // record, at the end of this test, it also drops the record, empties the member store and
    // posts.
    myAccount->getPGuildInfoManager()->setGuildInfo(nullptr);
    myAccount->setGuid(5);
    feed(391716, BodyWriter().i32(0).i32(0).take());
    EXPECT_EQ(myAccount->getGuid(), 0);
    EXPECT_TRUE(notes.take().empty());
    EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 1);  // no guild record: the store is left alone

    feed(391716, BodyWriter().i32(0).i32(23).block(view.SerializeAsString()).take());
    EXPECT_EQ(myAccount->getGuid(), 23);
    ZQGuildInfo* record = myAccount->getPGuildInfoManager()->getGuildInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getGuid(), 23);
    EXPECT_EQ(record->getName(), b64("Elm"));
    EXPECT_EQ(record->getJointype(), 2);
    EXPECT_EQ(record->getExp(), 300);
    EXPECT_EQ(record->getRequired(), 5);
    EXPECT_EQ(record->getSymbol(), 8);
    EXPECT_EQ(record->getMembernum(), 4);
    EXPECT_EQ(record->getMaxmember(), 20);
    EXPECT_EQ(record->getDescription(), std::string("\x01\x02 raw", 6));
    EXPECT_EQ(record->getAnnouncement(), b64("hi"));
    EXPECT_TRUE(notes.take().empty());

    feed(391716, BodyWriter().i32(0).i32(24).take());  // no guild message: nothing
    EXPECT_EQ(myAccount->getGuid(), 23);
    feed(391716, BodyWriter().i32(0).i32(0).take());
    EXPECT_EQ(myAccount->getGuid(), 0);
    EXPECT_EQ(myAccount->getPGuildInfoManager()->getGuildInfo(), nullptr);
    EXPECT_EQ(GuildMembersData::getInstce()->getMemberNum(), 0);
    EXPECT_EQ(notes.take(), std::vector<Note>{Note{"Ref_Guild_Info"}});
}

TEST_F(ProtocolTest, HelpPushesNeedThreeIntsInTheirText) {
    struct Case {
        std::string text;
        bool applies;
    };
    // At least three numbers in a JSON array are needed, and a fourth is ignored. Two numbers, an
    // empty array, a list without brackets, an object and arbitrary bytes are refused.
    const std::vector<Case> cases = {
        {"[909,1700000000,1]", true}, {"[909,1700000000,1,4]", true}, {"[909,1700000000]", false},
        {"[]", false}, {"909,1,1", false}, {"{\"a\":[1,2,3]}", false}, {allBytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 24));
        newAccount();
        ZQMyPetBreedInfo* pet = givePet(41);
        pet->setExp(10);
        ZQUserBuilding* field = giveBuilding(51);
        // The pet push names pet 41 and 6 experience before its text, the building push names
        // building 51. The experience is tied to the text: with a good one 10 becomes 16, with a
        // bad one the 6 is dropped as well.
        feed(391715, BodyWriter().i32(0).i32(41).i32(6).i32(0).text(c.text).take());
        feed(391718, BodyWriter().i32(0).i32(51).i32(0).text(c.text).take());
        EXPECT_EQ(pet->getExp(), c.applies ? 16 : 10);
        const std::vector<int> want = c.applies ? std::vector<int>{909, 1700000000, 1} : std::vector<int>{0, 0, 0};
        EXPECT_EQ((std::vector<int>{pet->getHelpForValue(0), pet->getHelpForValue(1), pet->getHelpForValue(2)}), want);
        EXPECT_EQ((std::vector<int>{field->getHelpForValue(0), field->getHelpForValue(1), field->getHelpForValue(2)}), want);
    }
}

TEST_F(ProtocolTest, LeavingClearsTheRememberedJoinEvenWithoutAGuild) {
    GuildInfoManager* guilds = myAccount->getPGuildInfoManager();
    // The flag must go even on the path where there is no record to drop; left standing, it would
    // outlive the guild.
    guilds->setSaveJoinGuid(true);
    guilds->setGuildInfo(nullptr);
    OSL::requestExitGuild();
    EXPECT_FALSE(guilds->getSaveJoinGuid());
    EXPECT_EQ(guilds->getGuildInfo(), nullptr);
}

TEST_F(ProtocolTest, EditsNeedTheGuildRecord) {
    GUILD::mUserGuild g;
    g.set_guid(1);
    g.set_name("N2");
    g.set_announcement("A2");
    startServer();
    OSL::requestAnnouncementEditorGuild(g);
    OSL::requestInfoEditorGuild(g);
    ZQGuildInfo* record = myAccount->getPGuildInfoManager()->getGuildInfo();
    EXPECT_EQ(record->getAnnouncement(), "A2");
    EXPECT_EQ(record->getName(), "N2");

    // With the record gone both calls send nothing, so the counts below stay at the one frame each
    // from before.
    myAccount->getPGuildInfoManager()->setGuildInfo(nullptr);
    OSL::requestInfoEditorGuild(g);
    OSL::requestAnnouncementEditorGuild(g);
    OSL::requestKickedOut(1);  // a later frame to wait for
    ASSERT_TRUE(until([&] { return !server().received(327438).empty(); }));
    EXPECT_EQ(server().received(327426).size(), 1u);
    EXPECT_EQ(server().received(327427).size(), 1u);
}

TEST_F(ProtocolTest, WateringCountsChargesStopsTheGuideAndPosts) {
    struct Case {
        const char* pay;  // GLOBAL_HELP_WATER_FIELD_PAY; null: absent
        int coins;
    };
    // The coins given are the balance after one watering from 100: 30 are charged for a complete
    // text, nothing for a single number or a missing key.
    for (const Case c : {Case{R"([\"1002,30\"])", 70}, Case{R"([\"1002\"])", 100}, Case{nullptr, 100}}) {
        SCOPED_TRACE(c.pay ? c.pay : "absent");
        loadGlobals(baseGlobals(true, false) + (c.pay ? std::string(",\"GLOBAL_HELP_WATER_FIELD_PAY\":\"") + c.pay + "\"" : ""));
        newAccount();
        myAccount->setGcoin(100);
        GuideScriptManager* guide = myAccount->getPGuideScriptManager();
        // Starts the guide that the first watering has to stop. The second watering finds none
        // running and still counts, charges and posts.
        guide->initFriendWatering();
        Notes notes({"GUIDE_INIT_VISIT"});
        OSL::requesthelpWater(0, 909, 51);
        EXPECT_FALSE(guide->isRunScript());
        OSL::requesthelpWater(0, 909, 51);
        EXPECT_EQ(myAccount->getUserCount()->getLDailywaterfield(), 2);
        EXPECT_EQ(myAccount->getGcoin(), 100 - 2 * (100 - c.coins));
        EXPECT_EQ(notes.take(), (std::vector<Note>{Note{"GUIDE_INIT_VISIT"}, Note{"GUIDE_INIT_VISIT"}}));
    }
}

// --- the routing table and hostile bodies -------------------------------------------------------

TEST_F(ProtocolTest, ShortAndHostileBodiesChangeNothing) {
    // Each of these answers and pushes gets an empty body and one with the leading word only; 35
    // ids give 70 cases.
    const std::vector<int> ids = {391714, 391715, 391716, 391717, 391718, 391719, 392193, 392194, 392197, 326918,
                                  392200, 392201, 392202, 392207, 392208, 392209, 391963, 391990, 391991, 392211,
                                  392212, 392215, 392216, 392705, 392706, 392707, 392708, 392709, 392710, 392711,
                                  392717, 392718, 392719, 392721, 392724};
    // Tails that break a text or a block, behind the words that lead to it.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> tails = {
        {"huge count", BodyWriter().u32(0xffffffffu).u32(0xffffffffu).take()},
        {"negative count", BodyWriter().i32(-1).i32(-1).raw({1, 2, 3}).take()},
        {"counts disagree", BodyWriter().u32(8).u32(9).raw(std::vector<uint8_t>(9, 0x41)).take()},
        {"count beyond the frame", BodyWriter().u32(40).u32(40).raw({8, 1}).take()},
        {"arbitrary bytes", [] {
             std::vector<uint8_t> b;
             // A fixed sequence, so a failure can be repeated: 11, 48, 85 and so on, wrapped to a
             // byte.
             for (int i = 0; i < 97; ++i) b.push_back(static_cast<uint8_t>(i * 37 + 11));
             return b;
         }()},
    };
    struct Lead {
        int id;
        std::vector<uint8_t> words;  // after the leading word, up to the text or block
        bool block;                  // a block (two counts) rather than a text follows
    };
    // The leading fields are good ones, so that the handler gets as far as the broken part: pet 3
    // and building 3 exist in the account below, 3 is the friend-list kind of 391717, and 391963
    // starts with result 0.
    const std::vector<Lead> leads = {
        {391714, {}, true},
        {391717, BodyWriter().i32(3).take(), true},
        {391716, BodyWriter().i32(23).take(), true},
        {391715, BodyWriter().i32(3).i32(5).i32(0).take(), false},
        {391718, BodyWriter().i32(3).i32(0).take(), false},
        {391963, BodyWriter().i32(0).i32(0).take(), false},
    };
    std::vector<std::pair<std::string, std::pair<int, std::vector<uint8_t>>>> cases;
    for (int id : ids) {
        cases.push_back({"empty", {id, {}}});
        cases.push_back({"leading word only", {id, BodyWriter().i32(0).take()}});
    }
    for (const Lead& lead : leads) {
        for (const auto& [what, tail] : tails) {
            // Unequal counts are a well-formed text of the first count's bytes.
            if (!lead.block && std::string(what) == "counts disagree") continue;
            // Leading word, good fields, broken tail. The three block ids take all five tails and
            // the three text ids four, which adds 27 cases.
            std::vector<uint8_t> body = BodyWriter().i32(0).raw(lead.words).raw(tail).take();
            cases.push_back({what, {lead.id, body}});
        }
    }
    Notes notes({"changeUserName", "Ref_Guild_Info", "airchangenum", "POST_ADD_FRIENDS", "GUSET_NEW_AIR", "Create_Guild",
                 "Create_Guild_Fail", "Add_Guild_Home", "ADD_FRIEND_Noti", "DAEL_ADD_FRIEND_NOTI", "UI_Quest_invite"});
    for (const auto& [what, frame] : cases) {
        SCOPED_TRACE(testing::Message() << frame.first << " " << what);
        newAccount();
        // Gives the account a guild id, friend, application, pet and building to lose, then lets
        // the setup's posts pass before the snapshot is taken.
        myAccount->setGuid(9);
        addFriend(3, 0, 0, 1);
        addApply(4, 1);
        givePet(3);
        giveBuilding(3);
        frames().step();
        notes.take();
        const std::string before = snapshot();
        feed(frame.first, frame.second);
        // Steps once more before comparing, so that a change or note put off to the next frame is
        // caught too.
        frames().step();
        EXPECT_EQ(snapshot(), before);
        const std::vector<Note> posted = notes.take();
        // These three answers need no field: they always tell the guild windows to refresh.
        const bool refreshes = frame.first == 392708 || frame.first == 392711 || frame.first == 392718;
        EXPECT_EQ(posted, refreshes ? std::vector<Note>{Note{"Ref_Guild_Info"}} : std::vector<Note>{});
    }
}

TEST_F(ProtocolTest, TheRoutingTableHoldsTheListedAnswersAndPushes) {
    // By family; the families built elsewhere join the list when they land.
    const std::vector<std::vector<int>> families = {
        {391684},
        {391714, 391717, 391719, 392193, 392194, 392197, 326918, 392200, 392201, 392202, 392207, 392208, 392209},
        {391963, 391990, 391991, 392211, 392212, 392215, 392216},
        {391715, 391716, 391718, 392705, 392706, 392707, 392708, 392709, 392710, 392711, 392717, 392718, 392719,
         392721, 392724},
    };
    // These ids are filtered out of the handled ones before the comparison. A handled id that is
    // in neither list makes the test fail, so a new answer has to be entered in one of them.
    const std::vector<int> elsewhere = {391952, 391953, 391954, 391937, 391938, 391948, 391939, 391940, 391942,
                                        391943, 391944, 391945, 391950, 391957, 391958, 391968, 391979, 392220,
                                        392458, 391972, 391973, 391974, 391941, 391946, 391949, 391951, 391989, 392219};
    std::vector<int> listed;
    for (const auto& f : families) listed.insert(listed.end(), f.begin(), f.end());
    std::vector<int> handled;
    for (int id : OSL::handledIds()) {
        if (std::find(elsewhere.begin(), elsewhere.end(), id) == elsewhere.end()) handled.push_back(id);
    }
    // Sorting brings duplicates side by side for adjacent_find. The handled ids are not sorted
    // here, so the final comparison also requires handledIds() to return them in ascending order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
    EXPECT_EQ(handled, listed);
}
