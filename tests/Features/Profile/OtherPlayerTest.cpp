// Another player: the profile record and its reply, the window's four requests against the fake game server, the card, the achievement rows, the pets list and one pet's detail with its figure.
#include "OtherPlayerFixture.h"

#include "Features/Profile/PartnerPet.h"
#include "Features/Profile/PartnerPetInfo.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Profile/PetPartnerInfo.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Shop/VipUi.h"
#include "Features/Social/GuestBookInfoData.h"
#include "Model/AchievementManager.h"
#include "Model/PetsManager.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/ProgressSprite.h"
#include "UI/PromptBox.h"
#include "UI/ScrollViewPet.h"
#include "UI/TableViewPet.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/ui/TableViewCell.h"

#include "support/town/PetFigureChecks.h"

namespace other_player_test {
namespace {

using W = PetPartnerManeger;

/** Records "Visit_Parnert_Home" and the uid it carries. */
struct VisitWatch : engine::Ref {
    // One entry per notification in order of arrival, so a double post shows up as two entries. A
    // notification whose object is null or is not an engine::Integer is recorded as -1 instead of
    // being dropped.
    std::vector<int> uids;
    VisitWatch() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(VisitWatch::seen),
                                                               PetPartnerInfo::kVisitNotification, nullptr);
    }
    // The watch is a local of the test that uses it, so it has to unregister before its storage
    // goes. Otherwise a later post could still call seen() on a dead object.
    ~VisitWatch() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    void seen(engine::Ref* boxed) {
        // dynamic_cast gives null both for a null object and for one of another type, so the
        // single check below covers the two cases.
        auto* uid = dynamic_cast<engine::Integer*>(boxed);
        uids.push_back(uid != nullptr ? uid->getValue() : -1);
    }
};

// Helpers for tests that drive a real window against the fake server. A test first decides how the
// server treats each request, with answer() or silence(), then opens the window, and with
// silence() it delivers the replies itself through push() at the moment it wants them.
class OtherPlayerWindowTest : public OtherPlayerTest {
protected:
    // Closes whatever is open first, so a test that loops over cases has one window at a time and
    // pointers from the previous round must not be used again. The null check returns by hand
    // because a fatal gtest assertion cannot be used in a function that returns a value, so
    // callers assert on the result themselves.
    PetPartnerManeger* open(int uid) {
        closeAllWindows();
        PetPartnerManeger* w = PetPartnerManeger::createInfo(uid);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(false, false);
        frames().step();
        return w;
    }
    /** The window of player 900 with both info replies answered. */
    PetPartnerManeger* openAnswered(std::vector<uint8_t> info, std::vector<uint8_t> achievements) {
        // The replies are registered before the window opens, because opening it is what sends the
        // two info requests. A wait that runs out records a failure but still returns the window.
        answer(W::kInfoRequest, W::kInfoReply, std::move(info));
        answer(W::kAchievementsRequest, W::kAchievementsReply, std::move(achievements));
        PetPartnerManeger* w = open(kTarget);
        if (w != nullptr) {
            EXPECT_TRUE(until([&] { return w->isInfoShown(); }));
        }
        return w;
    }
    // Sets the index on the tab bar and then calls the window's handler directly with that bar, so
    // no touch event has to be produced. The index must be set first, since the bar is all the
    // handler is given.
    static void touchTab(PetPartnerManeger* w, int tab) {
        w->getTabBar()->setTouchIndex(tab);
        w->tableIndex(w->getTabBar());
    }
    // Counts all requests with this id that the server has received so far, not only those of the
    // current window. Tests that open several windows therefore take the count beforehand and
    // compare against it.
    std::size_t sent(int id) const { return server.received(static_cast<uint32_t>(id)).size(); }
    // Gives null when the list has no cell at the index, when the cell has no child under the row
    // tag, or when that child is of another type.
    static ParterInfocell* row(PetPartnerInfo* page, int index) {
        engine::TableViewCell* cell = page->getList()->cellAtIndex(index);
        return cell != nullptr ? dynamic_cast<ParterInfocell*>(cell->getChildByTag(PetPartnerInfo::kRowTag)) : nullptr;
    }
    // One flag per tier in rising order, read from three consecutive tags. A star that is missing
    // counts as grey, so {false, true, true} means that the first star exists and is lit while the
    // other two are grey or absent.
    static std::vector<bool> greyStars(ParterInfocell* cell) {
        std::vector<bool> out;
        engine::Node* bg = cell->getChildByTag(ParterInfocell::kBackgroundTag);
        for (int k = 0; k < 3; ++k) {
            auto* star = dynamic_cast<GreySprite*>(bg->getChildByTag(ParterInfocell::kFirstStarTag + k));
            out.push_back(star == nullptr || star->isGray());
        }
        return out;
    }
    // Follows the tags without null checks, so the cell must already have its background child.
    // Callers assert that the cell exists first.
    static std::string introOf(ParterInfocell* cell) {
        return labelText(cell->getChildByTag(ParterInfocell::kBackgroundTag)->getChildByTag(ParterInfocell::kIntroTag));
    }
};

// --- the profile record -------------------------------------------------------------------------

TEST_F(OtherPlayerTest, ANewRecordHoldsZerosAndEmptyTextsAndNeverAVilla) {
    PlayerInfo info;
    const std::vector<int> ints{info.getUid(),       info.getWorkqueue(), info.getResearchqueue(), info.getInuid(),
                                info.getHaspaid(),   info.getGuid(),      info.getChickentime(),   info.getGuestbookadd(),
                                info.getMaxLevel(),  info.getVip(),       info.getPpid(),          info.getGender(),
                                info.getPhoto(),     info.getExp(),       info.getGcoin(),         info.getFood(),
                                info.getGems(),      info.getHeart(),     info.getChicken(),       info.getShield(),
                                info.getFoodTime(),  info.getAllpets(),   info.getGuildSysbol(),   info.getGuidID(),
                                info.getMembertype()};
    // The expected vector takes its length from the list above, so a getter added there is checked
    // against zero without a change here.
    EXPECT_EQ(ints, std::vector<int>(ints.size(), 0));
    EXPECT_FALSE(info.getHasRecFriend());
    EXPECT_FALSE(info.getHasVilla());
    // The joined text is empty only if each of the three texts is empty.
    EXPECT_EQ(info.getIncode() + info.getUsername() + info.getGname(), "");
    EXPECT_TRUE(info.getUserLevel().empty());
    info.setUserLevel({0, 100});
    // The local vector is changed and the record read again. If the getter handed out shared
    // storage, the 300 would show up in the record.
    std::vector<int> copy = info.getUserLevel();
    copy.push_back(300);
    EXPECT_EQ(info.getUserLevel(), (std::vector<int>{0, 100})) << "the getter hands out a copy";
}

// Apart from gender, guestbookadd and membertype, which are all 2, the values checked here differ
// from one another, so a setter wired to the wrong field shows up as a mismatch in the vectors
// below.
TEST_F(OtherPlayerTest, TheInformationReplyFillsTheRecordFieldByField) {
    LOADING::mUserInfo user;
    user.set_uid(kTarget);
    // The two names are written through b64 and expected back as plain text, while incode is
    // expected exactly as it was sent.
    user.set_username(b64("Bo"));
    user.set_vip(3);
    user.set_ppid(4);
    user.set_gender(2);
    user.set_photo(5);
    user.set_exp(600);
    user.set_gcoin(7);
    user.set_food(8);
    user.set_gems(9);
    user.set_heart(10);
    user.set_chicken(11);
    user.set_shield(12);
    user.set_workqueue(13);
    user.set_researchqueue(14);
    user.set_guestbookadd(2);
    user.set_incode("QUJD");
    user.set_inuid(15);
    user.set_haspaid(1);
    user.set_guid(16);
    user.set_chickenmax(99);
    GUILD::mPlayerGuildType guild;
    // Two similar ids are in play: the 16 in the player block ends up in getGuid(), the 77 in the
    // kingdom block in getGuidID(). Swapping them would give the player a wrong kingdom.
    guild.set_guid(77);
    guild.set_gname(b64("Kingdom"));
    guild.set_membertype(2);
    guild.set_gsymbol(6);
    // The order in the body is fixed: the pet count, then the player block, then the kingdom
    // block.
    CMessage reply = received(W::kInfoReply, BodyWriter().u32(42).block(bytesOf(user)).block(bytesOf(guild)).take());
    PlayerInfo info;
    // The count comes back as the return value and is not written to the record. The window stores
    // it afterwards, whereas the guest book, checked at the end of this test, leaves it at 0.
    EXPECT_EQ(W::fillPlayerInfo(reply, info), 42);
    EXPECT_EQ(info.getAllpets(), 0) << "the count is the caller's to store";
    EXPECT_EQ(info.getUid(), kTarget);
    EXPECT_EQ(info.getUsername(), "Bo");
    EXPECT_EQ(info.getIncode(), "QUJD") << "kept as received";
    EXPECT_EQ((std::vector<int>{info.getVip(), info.getPpid(), info.getGender(), info.getPhoto(), info.getExp(),
                                info.getGcoin(), info.getFood(), info.getGems(), info.getHeart(), info.getChicken(),
                                info.getShield(), info.getWorkqueue(), info.getResearchqueue(), info.getGuestbookadd(),
                                info.getInuid(), info.getHaspaid(), info.getGuid()}),
              (std::vector<int>{3, 4, 2, 5, 600, 7, 8, 9, 10, 11, 12, 13, 14, 2, 15, 1, 16}));
    EXPECT_EQ((std::vector<int>{info.getGuildSysbol(), info.getGuidID(), info.getMembertype()}), (std::vector<int>{6, 77, 2}));
    EXPECT_EQ(info.getGname(), "Kingdom");

    // The guest book reads the same reply but drops the count.
    CMessage again = received(W::kInfoReply, BodyWriter().u32(42).block(bytesOf(user)).block(bytesOf(guild)).take());
    PlayerInfo book;
    guest_book::readProfile(again, book);
    EXPECT_EQ(book.getAllpets(), 0);
    EXPECT_EQ(book.getUid(), kTarget);
}

// Each case damages the reply at a different place. The rule is that a block which cannot be read
// overwrites the record with defaults, while the count in front of it is still returned if it is
// there.
TEST_F(OtherPlayerTest, BlocksThatDoNotParseStoreTheirDefaults) {
    LOADING::mUserInfo user;
    user.set_uid(kTarget);
    user.set_username(b64("Bo"));
    const std::vector<uint8_t> userBytes = bytesOf(user);
    const std::vector<uint8_t> garbage{0xff, 0xff, 0xff, 0xff, 0x0f};
    const struct {
        const char* why;
        std::vector<uint8_t> body;
        // The expected return value of fillPlayerInfo. It stays 2 even where both blocks fail,
        // because the count is read before them, and it is 0 only for the empty body, which has no
        // count.
        int tamed;
        int uid;
        std::string name;
    } cases[] = {
        {"no kingdom block", BodyWriter().u32(2).block(userBytes).take(), 2, kTarget, "Bo"},
        {"a garbage player block", BodyWriter().u32(2).block(garbage).take(), 2, 0, ""},
        {"lengths that disagree", BodyWriter().u32(2).u32(static_cast<uint32_t>(userBytes.size())).u32(1).raw(userBytes).take(), 2, 0, ""},
        {"a length past the end", BodyWriter().u32(2).u32(4000).u32(4000).take(), 2, 0, ""},
        {"only the skipped word", {}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerInfo info;
        // Values of an earlier fill do not survive a block that fails.
        info.setUid(5);
        info.setUsername("Old");
        info.setGname("Old kingdom");
        info.setGuidID(8);
        info.setMembertype(1);
        CMessage reply = received(W::kInfoReply, c.body);
        EXPECT_EQ(W::fillPlayerInfo(reply, info), c.tamed);
        EXPECT_EQ(info.getUid(), c.uid);
        EXPECT_EQ(info.getUsername(), c.name);
        // None of the cases carries a readable kingdom block, so the expectation is the same for
        // all of them, including the first, where the player block itself is read correctly. A
        // player who left a kingdom must not keep its old name or rank.
        EXPECT_EQ(info.getGuidID(), 0) << "no kingdom";
        EXPECT_EQ(info.getGname(), "");
        EXPECT_EQ(info.getMembertype(), 0);
    }
}

// --- the window by uid -----------------------------------------------------------------------------

TEST_F(OtherPlayerWindowTest, TheInfoTabFillsOnceBothRepliesAreInEitherOrder) {
    // Both rounds share one fixture and one server, so requests from the first round are still on
    // record in the second. That is why the counts are taken at the top of each round.
    for (const bool infoFirst : {true, false}) {
        SCOPED_TRACE(infoFirst ? "profile first" : "achievements first");
        const std::size_t infos = sent(W::kInfoRequest);
        const std::size_t achievements = sent(W::kAchievementsRequest);
        // With both requests silenced nothing answers by itself, and the test alone decides which
        // reply arrives first.
        silence(W::kInfoRequest);
        silence(W::kAchievementsRequest);
        PetPartnerManeger* w = open(kTarget);
        ASSERT_NE(w, nullptr);
        // One more than the earlier count is this window's own request, and back() picks its body
        // out of those of both rounds.
        EXPECT_EQ(bodiesAt(server, W::kInfoRequest, infos + 1).back(), body({kTarget}));
        EXPECT_EQ(bodiesAt(server, W::kAchievementsRequest, achievements + 1).back(), body({kTarget}));
        // Positions are kept one-based so that 0 means not seen. Each match overwrites the one
        // before, which leaves the latest pair, the one sent by this round's window.
        std::size_t lastInfo = 0;
        std::size_t lastAchievements = 0;
        const auto order = server.received();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i].id == W::kInfoRequest) lastInfo = i + 1;
            if (order[i].id == W::kAchievementsRequest) lastAchievements = i + 1;
        }
        EXPECT_LT(lastInfo, lastAchievements) << "the profile is asked first";
        ASSERT_NE(w->getWait(W::kInfoTab), nullptr);
        EXPECT_FALSE(w->getInfoPage()->isVisible());

        push(infoFirst ? W::kInfoReply : W::kAchievementsReply,
             infoFirst ? infoBody() : achievementsBody({{41, 1, 0, 0}}));
        // The two replies behave differently on their own. The profile takes the indicator away
        // although the page stays hidden, whereas the achievements leave it up, so in that order
        // the cleared request is the sign that the reply has been handled.
        if (infoFirst) {
            ASSERT_TRUE(until([&] { return w->getWait(W::kInfoTab) == nullptr; })) << "the profile removes the indicator";
        } else {
            ASSERT_TRUE(until([&] { return w->getRequest(W::kAchievementsRequest) == nullptr; }));
            EXPECT_NE(w->getWait(W::kInfoTab), nullptr);
        }
        EXPECT_FALSE(w->isInfoShown());
        EXPECT_FALSE(w->getInfoPage()->isVisible());
        push(infoFirst ? W::kAchievementsReply : W::kInfoReply,
             infoFirst ? achievementsBody({{41, 1, 0, 0}}) : infoBody());
        ASSERT_TRUE(until([&] { return w->isInfoShown(); }));
        EXPECT_TRUE(w->getInfoPage()->isVisible());
        EXPECT_EQ(w->getWait(W::kInfoTab), nullptr);
        // This is the count that fillPlayerInfo only returns, so finding it in the record shows
        // that the window has stored it.
        EXPECT_EQ(w->getPlayerInfo()->getAllpets(), 3);
        EXPECT_EQ(labelText(w->getInfoPage()->getChildByName(PetPartnerInfo::kNameName)), "Bo");
        EXPECT_EQ(w->getRequest(W::kInfoRequest), nullptr);
        EXPECT_EQ(w->getRequest(W::kAchievementsRequest), nullptr);

        if (infoFirst) continue;
        // A late repeat reaches no one: the card stays as it was built. (Only in the last round:
        // a repeat still on its way would reach the next round's window.)
        push(W::kInfoReply, infoBody("Cy"));
        frames().runFor(0.3);
        EXPECT_EQ(w->getPlayerInfo()->getUsername(), "Bo");
        int names = 0;
        // Counts the children by name, because a lookup by name gives back a single node and would
        // hide a second card built on top of the first.
        for (engine::Node* child : w->getInfoPage()->getChildren()) names += child->getName() == PetPartnerInfo::kNameName;
        EXPECT_EQ(names, 1) << "the card is built once";
    }
}

// The pets tab loads lazily. The first touch sends two requests, pets and then teams, and the list
// is built only when both replies are in, since its order depends on the partner ids from the
// teams.
TEST_F(OtherPlayerWindowTest, ThePetsTabAsksAtItsFirstTouchOnlyAndFillsOnceBothRepliesAreIn) {
    silence(W::kPetsRequest);
    silence(W::kTeamsRequest);
    PetPartnerManeger* w = openAnswered(infoBody(), achievementsBody({}));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(sent(W::kPetsRequest), 0u) << "nothing before the tab is touched";
    touchTab(w, W::kPetsTab);
    EXPECT_EQ(bodiesAt(server, W::kPetsRequest, 1), std::vector<std::vector<uint8_t>>{body({kTarget})});
    EXPECT_EQ(bodiesAt(server, W::kTeamsRequest, 1), std::vector<std::vector<uint8_t>>{body({kTarget})});
    std::size_t petsAt = 0;
    std::size_t teamsAt = 0;
    const auto order = server.received();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].id == W::kPetsRequest) petsAt = i + 1;
        if (order[i].id == W::kTeamsRequest) teamsAt = i + 1;
    }
    EXPECT_LT(petsAt, teamsAt) << "the pets are asked first";
    ASSERT_NE(w->getWait(W::kPetsTab), nullptr);
    EXPECT_TRUE(w->getWait(W::kPetsTab)->isVisible());
    touchTab(w, W::kInfoTab);
    EXPECT_FALSE(w->getWait(W::kPetsTab)->isVisible()) << "the indicator belongs to its tab";
    // Coming back to the tab while its replies are still outstanding is the case that could send a
    // second pair. The frames that follow give such a pair time to reach the server before the
    // counts are compared.
    touchTab(w, W::kPetsTab);
    frames().runFor(0.3);
    EXPECT_EQ(sent(W::kPetsRequest), 1u) << "a second touch sends nothing";
    EXPECT_EQ(sent(W::kTeamsRequest), 1u);

    push(W::kPetsReply, petsBody({{11, 1001}, {12, 1002}, {13, 1003}}));
    ASSERT_TRUE(until([&] { return w->getWait(W::kPetsTab) == nullptr; }));
    EXPECT_FALSE(w->isPetsShown());
    EXPECT_EQ(w->getPetsPage()->getList(), nullptr);
    // This differs from the info tab, whose requests are gone as soon as they are answered. If
    // this one were cleared on its reply, the next touch of the tab would ask again.
    EXPECT_NE(w->getRequest(W::kPetsRequest), nullptr) << "held: it marks the tab as asked";
    push(W::kTeamsReply, teamsBody({"[12,0,-1]", "[11,12]"}));
    ASSERT_TRUE(until([&] { return w->isPetsShown(); }));
    // The teams are joined in order and only positive ids are kept: "[12,0,-1]" gives 12 and
    // "[11,12]" gives 11 and 12. Duplicates stay in at this stage and are dealt with when the list
    // is sorted.
    EXPECT_EQ(w->getPartnerIds(), (std::vector<int>{12, 11, 12}));
    ASSERT_NE(w->getPetsPage()->getList(), nullptr);
    std::vector<int> upids;
    for (const ZQMyPetBreedInfo* pet : w->getPetsPage()->getPets()) upids.push_back(pet->getUpid());
    // Partners lead in the reverse of their first appearance, so 12, 11, 12 puts 11 before 12, and
    // pet 13, which is in no team, follows.
    EXPECT_EQ(upids, (std::vector<int>{11, 12, 13}));
}

// The two tabs load independently. Finishing the pets tab must not release the requests of the
// info tab, otherwise the replies pushed at the end would find no receiver and the card would
// never appear.
TEST_F(OtherPlayerWindowTest, APetsReplyBeforeTheInfoRepliesLeavesTheInfoRequestInPlace) {
    silence(W::kInfoRequest);
    silence(W::kAchievementsRequest);
    answer(W::kPetsRequest, W::kPetsReply, petsBody({{11, 1001}}));
    answer(W::kTeamsRequest, W::kTeamsReply, teamsBody({"[11]"}));
    PetPartnerManeger* w = open(kTarget);
    ASSERT_NE(w, nullptr);
    touchTab(w, W::kPetsTab);
    ASSERT_TRUE(until([&] { return w->isPetsShown(); }));
    EXPECT_NE(w->getRequest(W::kInfoRequest), nullptr);
    EXPECT_NE(w->getRequest(W::kAchievementsRequest), nullptr);
    EXPECT_FALSE(w->isInfoShown());
    push(W::kInfoReply, infoBody());
    push(W::kAchievementsReply, achievementsBody({}));
    ASSERT_TRUE(until([&] { return w->isInfoShown(); }));
    EXPECT_TRUE(w->getInfoPage()->isVisible());
}

// A uid of 0 names no player, so neither opening the window nor touching a tab may send anything.
// An indicator would be wrong too, because no reply would come to remove it.
TEST_F(OtherPlayerWindowTest, TargetUidZeroSendsNothingAndShowsNoIndicator) {
    PetPartnerManeger* w = open(0);
    ASSERT_NE(w, nullptr);
    touchTab(w, W::kPetsTab);
    touchTab(w, W::kInfoTab);
    // Gives a request sent by mistake time to arrive, so that the zero counts below mean
    // something.
    frames().runFor(0.5);
    for (int id : {W::kInfoRequest, W::kAchievementsRequest, W::kPetsRequest, W::kTeamsRequest}) {
        EXPECT_EQ(sent(id), 0u) << id;
        EXPECT_EQ(w->getRequest(id), nullptr) << id;
    }
    EXPECT_EQ(w->getWait(W::kInfoTab), nullptr);
    EXPECT_EQ(w->getWait(W::kPetsTab), nullptr);
    EXPECT_FALSE(w->getInfoPage()->isVisible());
    EXPECT_EQ(w->getPetsPage()->getList(), nullptr);
}

// The requests belong to the window and have to go with it. The test closes the window while all
// four are unanswered, then delivers every reply, and finally lets time pass to see that no
// timeout is left running.
TEST_F(OtherPlayerWindowTest, ClosingDeletesTheHeldRequestsSoLaterRepliesReachNoOne) {
    for (int id : {W::kInfoRequest, W::kAchievementsRequest, W::kPetsRequest, W::kTeamsRequest}) silence(id);
    PetPartnerManeger* w = open(kTarget);
    ASSERT_NE(w, nullptr);
    touchTab(w, W::kPetsTab);
    // Teams is the last of the four requests to be sent, so seeing it at the server means the
    // window is closed with all of them outstanding.
    bodiesAt(server, W::kTeamsRequest, 1);
    closeAllWindows();
    frames().step();
    // Fatal on purpose: with a window still open, the replies pushed below would reach a live
    // receiver and the test would prove nothing.
    ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    push(W::kInfoReply, infoBody());
    push(W::kAchievementsReply, achievementsBody({{41, 1, 1, 1}}));
    push(W::kPetsReply, petsBody({{11, 1001}}));
    push(W::kTeamsReply, teamsBody({"[11]"}));
    frames().runFor(0.5);
    // No watch is left to end the session either.
    frames().runFor(80);
    EXPECT_TRUE(MsgError::records().empty());
}

TEST_F(OtherPlayerWindowTest, ASilentServerKeepsTheIndicatorUntilTheRequestEndsTheSession) {
    silence(W::kInfoRequest);
    silence(W::kAchievementsRequest);
    PetPartnerManeger* w = open(kTarget);
    ASSERT_NE(w, nullptr);
    bodiesAt(server, W::kAchievementsRequest, 1);
    // Long enough to show that a slow server is tolerated for a good while, with the indicator up
    // and no error recorded. The wait further down then covers the point where the request gives
    // up.
    frames().runFor(55);
    EXPECT_TRUE(MsgError::records().empty());
    EXPECT_NE(w->getWait(W::kInfoTab), nullptr);
    ASSERT_TRUE(until([] { return !MsgError::records().empty(); }, 600));
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    ASSERT_NE(WindowManager::getInstance()->getTopWindow(), nullptr);
    // The window under the message stays open with its indicator, so w is still valid here.
    EXPECT_NE(w->getWait(W::kInfoTab), nullptr);
}

// --- the achievement rows and the card -----------------------------------------------------------

TEST_F(OtherPlayerWindowTest, AnotherPlayersRowsLightTheClaimedTiersAndNameTheTierTarget) {
    // Achievement 41 has targets 1, 5, 9; acid 99 is not in the catalogue.
    const struct {
        // Each row is an achievement id followed by its three claim values. The intro names the
        // target of the highest claimed tier, or of the first tier when none is claimed, so with
        // targets 1, 5 and 9 no claim and one claim both give 1, two give 5 and three give 9.
        const char* why;
        std::vector<std::vector<int>> rows;
        std::vector<bool> grey;
        std::string intro;
    } cases[] = {
        {"no row", {{99, 1, 1, 1}}, {true, true, true}, "Reach 1"},
        {"a value of 5 is one claim", {{41, 5, 0, 0}}, {false, true, true}, "Reach 1"},
        {"two tiers", {{41, 1, 1, 0}}, {false, false, true}, "Reach 5"},
        {"three tiers", {{41, 1, 1, 1}}, {false, false, false}, "Reach 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PetPartnerManeger* w = openAnswered(infoBody(), achievementsBody(c.rows));
        ASSERT_NE(w, nullptr);
        PetPartnerInfo* page = w->getInfoPage();
        // The rows come from the catalogue and not from the reply, so the size is the same whether
        // the reply names a known id or an unknown one.
        ASSERT_EQ(page->getAchievements().size(), 2u) << "one row per catalogue achievement";
        ParterInfocell* first = row(page, 0);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->getRecord()->getAchievement()->getAcid(), 41) << "sorted by sort, highest first";
        EXPECT_EQ(greyStars(first), c.grey);
        EXPECT_EQ(introOf(first), c.intro);
        EXPECT_EQ(labelText(first->getChildByTag(ParterInfocell::kBackgroundTag)->getChildByTag(ParterInfocell::kTitleTag)),
                  "Climber");
    }
}

// Calls the target rule directly on a record made by hand, which covers both kinds of row without
// opening a window. The flag set by setIsShowOther tells the two kinds apart.
TEST_F(OtherPlayerWindowTest, TheTierTargetOfTheViewersOwnKindOfRowFollowsItsIndex) {
    auto* catalogue = new ZQAchievement();
    catalogue->setTarget1(1);
    catalogue->setTarget2(5);
    catalogue->setTarget3(9);
    auto* record = new ZQUserAchievement();
    record->setAchievement(catalogue);
    const struct {
        bool other;
        std::vector<int> received;
        int target;
    } cases[] = {
        {true, {0, 0, 0}, 1}, {true, {1, 0, 0}, 1}, {true, {1, 1, 0}, 5}, {true, {1, 1, 1}, 9},
        {false, {0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        // One record serves all cases, so every case sets the flag and the three claims and
        // nothing carries over from the case before.
        record->setIsShowOther(c.other);
        record->setReceive1(c.received[0]);
        record->setReceive2(c.received[1]);
        record->setReceive3(c.received[2]);
        EXPECT_EQ(ParterInfocell::tierTarget(record), c.target) << c.other << c.received[0] << c.received[1] << c.received[2];
    }
    // Both objects were made with new and the test owns them. The record goes first because it
    // refers to the catalogue entry.
    record->release();
    catalogue->release();
}

// Each case varies gender, role and kingdom. Role 1 reads as King and role 2 as Duke, while 3 and
// 0 leave the rank text empty. Gender 0 means that there is no icon node at all.
TEST_F(OtherPlayerWindowTest, TheCardShowsGenderRankAndKingdomOnlyWhenThereAreSome) {
    // The card shows owned pets against all forms in the catalogue. Reading the total here keeps
    // the expected text right when the test catalogue grows.
    const std::size_t forms = myAccount->getPetsManager()->getPetBreedInfoAllVector().size();
    const struct {
        const char* why;
        int gender;
        int role;
        std::string guild;
        const char* genderIcon;
        std::string rank;
        bool badge;
    } cases[] = {
        {"male king", 1, 1, "Kingdom", "icon_male.png", "(King)", true},
        {"female duke", 2, 2, "Kingdom", "icon_female.png", "(Duke)", true},
        {"no gender, plain member", 0, 3, "Kingdom", nullptr, "", true},
        {"no kingdom", 1, 0, "", "icon_male.png", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PetPartnerManeger* w = openAnswered(infoBody("Bo", 3, c.gender, c.role, c.guild), achievementsBody({}));
        ASSERT_NE(w, nullptr);
        PetPartnerInfo* page = w->getInfoPage();
        engine::Node* avatar = page->getChildByName(PetPartnerInfo::kAvatarName);
        ASSERT_NE(avatar, nullptr);
        auto* sex = dynamic_cast<engine::Sprite*>(avatar->getChildByName(PetPartnerInfo::kGenderName));
        if (c.genderIcon == nullptr) {
            EXPECT_EQ(sex, nullptr);
        } else {
            ASSERT_NE(sex, nullptr);
            // Compares the frame object itself with the cache's entry for that name, which also
            // checks that the sprite uses the shared frame.
            EXPECT_EQ(sex->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.genderIcon));
        }
        EXPECT_EQ(labelText(page->getRankLabel()), c.rank);
        EXPECT_EQ(labelText(page->getGuildNameLabel()), c.guild);
        ASSERT_NE(page->getGuildBadge(), nullptr);
        // The badge node exists in every case and is only hidden for a player without a kingdom,
        // so the check is on its visibility and not on its presence.
        EXPECT_EQ(page->getGuildBadge()->isVisible(), c.badge);
        EXPECT_EQ(labelText(page->getCountLabel()), "3 /" + std::to_string(forms));
    }
}

// Two settings decide what the button does. State 0 lets the visit go out. State 1 blocks it, and
// then show decides whether the player is told: 1 tints the button and gives a toast on a tap, 0
// leaves it untinted and the tap has no visible effect.
TEST_F(OtherPlayerWindowTest, TheVisitButtonFollowsTheVisitFunction) {
    const struct {
        const char* why;
        int state;
        int show;
        std::vector<int> posted;
        bool tinted;
        std::vector<std::string> toasts;
    } cases[] = {
        {"open", 0, 1, {kTarget}, false, {}},
        {"locked and shown", 1, 1, {}, true, {"Visits later"}},
        {"locked and not shown", 1, 0, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the toasts of the case before, which would otherwise be counted among this one's.
        ClewFont::getInstance()->reset();
        functionState("FUNCTION_VISIT_TOWN", c.state);
        // Both settings are made before the window opens, because the tint is part of how the
        // button is built and is checked before any tap.
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_VISIT_TOWN")->getGameFunction()->setShow(c.show);
        PetPartnerManeger* w = openAnswered(infoBody(), achievementsBody({}));
        ASSERT_NE(w, nullptr);
        ButtonNormal* visit = w->getInfoPage()->getVisitButton();
        ASSERT_NE(visit, nullptr) << "the uid entry always has one";
        EXPECT_EQ(visit->getColor() == engine::Color3B(183, 184, 174), c.tinted);
        // Made anew for each case and just before the tap, so it holds only what this tap posts,
        // and it unregisters at the end of the round.
        VisitWatch watch;
        tap(visit);
        EXPECT_EQ(watch.uids, c.posted);
        EXPECT_EQ(toastTexts(), c.toasts);
        if (!c.toasts.empty()) {
            const engine::Node* text = ClewFont::getInstance()->getShownNotices().back()->getChildByName(ClewFont::kTextName);
            EXPECT_EQ(text->getColor(), engine::Color3B(242, 146, 40));
        }
    }
}

TEST_F(OtherPlayerWindowTest, TheVipInfoButtonOpensThePlayersVipLevelWithoutItsAction) {
    PetPartnerManeger* w = openAnswered(infoBody(), achievementsBody({}));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getInfoPage()->getVipButton(), nullptr);
    tap(w->getInfoPage()->getVipButton());
    auto* vip = dynamic_cast<VipUi*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->getLevel(), 2);
    // Accepts either form of having no action, a button that was never made or one that is hidden.
    EXPECT_TRUE(vip->getActionButton() == nullptr || !vip->getActionButton()->isVisible()) << "no action for another player";
}

// The entry by account has all its data locally, so both tabs fill without a single request. It is
// also the entry that has no visit button.
TEST_F(OtherPlayerWindowTest, TheAccountEntryShowsEverythingAtOnceWithoutVisitOrIndicator) {
    PetsManager* pets = myAccount->getPetsManager();
    for (const auto& [upid, piid] : std::vector<std::pair<int, int>>{{21, 1001}, {22, 1004}, {23, 1002}}) {
        ZQMyPetBreedInfo* pet = pets->createNewPet(upid, piid);
        ASSERT_NE(pet, nullptr);
        pets->addMyPetBreedInfoForPet(pet);
    }
    ZQPetPartner* team = ZQPetPartner::create();
    // The first team has one real pet among filler values and the second has pet 21. Only 23 may
    // come out as a partner, so 21 has to be sorted like any other pet.
    team->setPets({23, 0, -1});
    ZQPetPartner* second = ZQPetPartner::create();
    second->setPets({21});
    pets->setMyPetPartnerList({team, second});
    closeAllWindows();
    PetPartnerManeger* w = PetPartnerManeger::createInfo(myAccount);
    ASSERT_NE(w, nullptr);
    w->addAtSceneCenter(false, false);
    frames().runFor(0.5);
    EXPECT_EQ(w->getUid(), kUid);
    EXPECT_TRUE(w->getInfoPage()->isVisible());
    ASSERT_NE(w->getInfoPage()->getList(), nullptr);
    EXPECT_EQ(w->getInfoPage()->getVisitButton(), nullptr);
    EXPECT_EQ(labelText(w->getInfoPage()->getChildByName(PetPartnerInfo::kNameName)), myAccount->getUsername());
    touchTab(w, W::kPetsTab);
    frames().runFor(0.3);
    EXPECT_EQ(w->getWait(W::kInfoTab), nullptr);
    EXPECT_EQ(w->getWait(W::kPetsTab), nullptr);
    for (int id : {W::kInfoRequest, W::kAchievementsRequest, W::kPetsRequest, W::kTeamsRequest}) EXPECT_EQ(sent(id), 0u) << id;
    EXPECT_EQ(w->getPetsPage()->getPartnerIds(), std::vector<int>{23}) << "the first team only, its positive ids";
    std::vector<int> upids;
    for (const ZQMyPetBreedInfo* pet : w->getPetsPage()->getPets()) upids.push_back(pet->getUpid());
    // Pet 23 leads as the partner although its form 1002 is not the highest. The others follow by
    // form, 22 with 1004 before 21 with 1001. Without a partner the order would be 22, 23, 21.
    EXPECT_EQ(upids, (std::vector<int>{23, 22, 21}));
}

// --- the pets list --------------------------------------------------------------------------------

class PartnerPetTest : public OtherPlayerWindowTest {
protected:
    void SetUp() override {
        OtherPlayerWindowTest::SetUp();
        holder = new PetsManager();
        // upid 1 to 5 of forms 1001 to 1005 in a shuffled order.
        for (const auto& [upid, piid] : std::vector<std::pair<int, int>>{{3, 1003}, {1, 1001}, {5, 1005}, {2, 1002}, {4, 1004}}) {
            ZQMyPetBreedInfo* pet = holder->createNewPet(upid, piid);
            ASSERT_NE(pet, nullptr);
            // The vector keeps plain pointers, so the fixture takes a reference of its own to each
            // pet and gives it back in TearDown. Taking it before push_back means that every pet
            // in the vector is one the fixture has to release.
            pet->retain();
            pets.push_back(pet);
        }
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion. Walking the vector releases
        // just the pets that were retained up to then. The pets go before the holder, and the base
        // fixture comes last.
        for (ZQMyPetBreedInfo* pet : pets) pet->release();
        holder->release();
        OtherPlayerWindowTest::TearDown();
    }
    // The page joins the scene before it is filled. It is handed the address of the fixture's
    // info, which is why that record is a member and not a local of this function.
    PartnerPet* page(std::vector<int> partnerIds, const std::vector<ZQMyPetBreedInfo*>& list) {
        PartnerPet* p = PartnerPet::createpartnerPet();
        EXPECT_NE(p, nullptr);
        if (p == nullptr) return nullptr;
        scene()->addChild(p);
        p->initWithUserlayer(list, std::move(partnerIds), &info);
        return p;
    }
    static std::vector<int> upids(const PartnerPet* p) {
        std::vector<int> out;
        for (const ZQMyPetBreedInfo* pet : p->getPets()) out.push_back(pet->getUpid());
        return out;
    }
    PetsManager* holder = nullptr;
    std::vector<ZQMyPetBreedInfo*> pets;
    PlayerInfo info;
};

TEST_F(PartnerPetTest, PartnerPetsLeadInTheReverseOfTheirIdsThenTheRestByFormHighestFirst) {
    const struct {
        const char* why;
        std::vector<int> partners;
        // Expected upids from top to bottom. Partners 1, 2, 3 come out as 3, 2, 1, followed by the
        // rest by form, 5 and 4. For 2, 4, 2 the repeated 2 changes nothing: 4, 2, then 5, 3, 1.
        // Ids that match no pet, such as 99, -1 and 0, are skipped.
        std::vector<int> order;
    } cases[] = {
        {"no partners", {}, {5, 4, 3, 2, 1}},
        {"A, B, C", {1, 2, 3}, {3, 2, 1, 5, 4}},
        {"a pet in two teams", {2, 4, 2}, {4, 2, 5, 3, 1}},
        {"ids naming no pet", {99, -1, 0}, {5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PartnerPet* p = page(c.partners, pets);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(upids(p), c.order);
        // Takes the page off the scene so that the next case does not add its page on top of it.
        p->removeFromParent();
    }
}

// The first row is lower than all later ones, so a cell's position cannot be worked out by
// multiplying a single height.
TEST_F(PartnerPetTest, RowsAre108Then118HighAndMarkThePartners) {
    PartnerPet* p = page({2}, pets);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getList(), nullptr);
    const auto scaled = [](float v) { return ScaleFactor::getIphoneIpadValue(v); };
    EXPECT_EQ(p->tableCellSizeForIndex(p->getList(), 0).height, scaled(108));
    EXPECT_EQ(p->tableCellSizeForIndex(p->getList(), 1).height, scaled(118));
    EXPECT_EQ(p->tableCellSizeForIndex(p->getList(), 4).height, scaled(118));
    for (int index : {0, 1}) {
        engine::TableViewCell* cell = p->getList()->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        auto* row = dynamic_cast<PartnerPetCell*>(cell->getChildByTag(PartnerPet::kCellTag));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->getPartnerMark(), nullptr);
        // With partner id 2, pet 2 takes row 0 and is the only marked one. The mark node is there
        // in unmarked rows too, where it is just hidden.
        EXPECT_EQ(row->getPartnerMark()->isVisible(), index == 0) << index;
        EXPECT_EQ(labelText(row->getLabel("petno")), "No." + std::to_string(row->getPet()->getPetInfo()->getPetno()));
        // The bar stops at full even for a pet above the reference power. The text beside it has
        // no such limit, as the next test shows with 150%.
        EXPECT_LE(row->getBar()->getProgress(), 1.f);
    }
}

TEST_F(PartnerPetTest, ThePowerTextShowsTheFullPercentageRoundedToATenth) {
    const struct {
        float ratio;
        const char* text;
    } cases[] = {{0.12345f, "321 (12.3%)"}, {1.5f, "321 (150%)"}, {0.f, "321 (0%)"}, {1.f, "321 (100%)"}, {0.0004f, "321 (0%)"}};
    for (const auto& c : cases) EXPECT_EQ(PartnerPetCell::powerText(321, c.ratio), c.text) << c.ratio;
}

// The partner id 1 has no pet to match here. The page itself is still made, but its list stays
// null and is not an empty list, so code that uses getList() has to check it.
TEST_F(PartnerPetTest, APlayerWithoutPetsGetsNoList) {
    PartnerPet* p = page({1}, {});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getList(), nullptr);
    EXPECT_TRUE(p->getPets().empty());
}

// --- one pet's detail -------------------------------------------------------------------------------

class PetDetailTest : public OtherPlayerWindowTest {
protected:
    // Opens the detail by upid with the slide and returns once the slide is over, which is the
    // point where the window sends its request. The owner is passed by address and is a member of
    // the fixture, so it outlives this call.
    PartnerPetInfo* openDetail(int upid) {
        closeAllWindows();
        owner.setUid(kTarget);
        owner.setUsername("Bo");
        // A test may open several details, so the check below is against the count from just
        // before this one.
        const std::size_t before = sent(PartnerPetInfo::kPetRequest);
        PartnerPetInfo* w = PartnerPetInfo::createUserPartnerPetInfo(&owner, upid);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        // The window has no parent while the frames below run, so this reference keeps it alive
        // until it is added to the scene. The matching release comes right after that.
        w->retain();
        frames().runFor(0.2);
        EXPECT_EQ(sent(PartnerPetInfo::kPetRequest), before) << "nothing before the window has slid in";
        w->addAtSceneCenter(true, false);
        w->release();
        EXPECT_TRUE(until([&] { return w->getIsMoveOver(); }));
        return w;
    }
    // Registers the answer first, as the request goes out by itself after the slide. A cleared
    // request is the sign that the reply has been handled, whether or not a pet came out of it.
    PartnerPetInfo* openAnsweredDetail(const PetRow& row) {
        answer(PartnerPetInfo::kPetRequest, PartnerPetInfo::kPetReply, petsBody({row}));
        PartnerPetInfo* w = openDetail(row.upid);
        if (w != nullptr) {
            EXPECT_TRUE(until([&] { return w->getRequest() == nullptr; }));
        }
        return w;
    }
    static std::string running(const PartnerPetInfo* w) {
        return town_test::timelineOf(w->getFigure())->getRunningSequenceName();
    }
    // A fatal assertion in here ends only this helper. The calling test goes on, and its next
    // check then reports the sequence that is really running.
    void completes(const PartnerPetInfo* w, const std::string& name) {
        ASSERT_TRUE(town_test::runUntilCompleted(frames(), w->getFigure(), name)) << name;
    }
    // Aims at the centre of the body and not at the node's position, then runs one frame so that
    // the effect of the tap can be read at once.
    void tapFigure(const PartnerPetInfo* w) {
        touches.tap(town_test::bodyCentre(w->getFigure()));
        frames().step();
    }
    PlayerInfo owner;
};

TEST_F(PetDetailTest, ThePetIsAskedAfterTheSlideOnlyForAPositiveUpid) {
    silence(PartnerPetInfo::kPetRequest);
    PartnerPetInfo* w = openDetail(7);
    ASSERT_NE(w, nullptr);
    // The body carries the owner's uid first and then the pet's upid, because the pet is looked up
    // under its owner.
    EXPECT_EQ(bodiesAt(server, PartnerPetInfo::kPetRequest, 1), std::vector<std::vector<uint8_t>>{body({kTarget, 7})});
    EXPECT_NE(w->getWait(), nullptr);

    for (int upid : {0, -3}) {
        PartnerPetInfo* none = openDetail(upid);
        ASSERT_NE(none, nullptr);
        frames().runFor(0.3);
        // The count is still the 1 from the first window, so neither 0 nor -3 added a request.
        // Both also leave the window without indicator and content, as nothing is on its way.
        EXPECT_EQ(sent(PartnerPetInfo::kPetRequest), 1u) << upid;
        EXPECT_EQ(none->getWait(), nullptr);
        EXPECT_EQ(none->getContentNode(), nullptr);
    }
}

TEST_F(PetDetailTest, TheReplyBuildsThePetWithItsNameQualityAndMasteries) {
    const std::string twelve = "[1,2,3,4,5,6,7,8,9,10,11,12]";
    const struct {
        const char* why;
        PetRow row;
        std::string name;
        std::string quality;
        // Only slots above 1 count as masteries. "[0,3,-1]" gives just 3, and "[0,1,-1]" gives
        // none.
        std::vector<int> masteries;
        // The content height before scaling. It is 483 with one mastery as well as with two, since
        // both fit the same area, and 60 less when there is none.
        float height;
    } cases[] = {
        {"an empty name takes the species' name", {7, 1003, "", "[1,2]", "[2,3]"}, "Mossy", "2", {2, 3}, 483},
        {"its own name, twelve qualities", {8, 1001, b64("Rex"), twelve, "[0,3,-1]"}, "Rex", "50", {3}, 483},
        {"no slot above 1", {9, 1002, b64("Tom"), "[1]", "[0,1,-1]"}, "Tom", "1", {}, 423},
    };
    // A negative value means that nothing has been measured yet, so the first case only stores its
    // distance and the later ones are compared with it.
    float figureBelowTop = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PartnerPetInfo* w = openAnsweredDetail(c.row);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->getPet(), nullptr);
        EXPECT_EQ(w->getWait(), nullptr);
        EXPECT_EQ(w->getPet()->getUpid(), c.row.upid);
        EXPECT_EQ(labelText(w->getValue("TXT_BASE_NICKNAME")), c.name);
        ASSERT_NE(w->getQualityButton(), nullptr);
        EXPECT_EQ(labelText(w->getQualityButton()->getChildByTag(PartnerPetInfo::kQualityNumberTag)), c.quality);
        EXPECT_EQ(w->getMasteryIds(), c.masteries);
        EXPECT_EQ(w->getMasteryButtons().size(), c.masteries.size());
        // The label that says there are no masteries and the mastery buttons exclude each other,
        // so exactly one of the two is present.
        EXPECT_EQ(w->getNoMasteryLabel() != nullptr, c.masteries.empty());
        ASSERT_NE(w->getContentNode(), nullptr);
        EXPECT_EQ(w->getContentNode()->getContentSize().height, ScaleFactor::getIphoneIpadValue(c.height));
        ASSERT_NE(w->getFigure(), nullptr);
        // Measured from the top edge because y counts from the bottom. When the content shrinks
        // from 483 to 423, the figure's y has to drop by the same 60 to keep its place under the
        // rows.
        const float below = w->getContentNode()->getContentSize().height - w->getFigure()->getPositionY();
        if (figureBelowTop >= 0) {
            EXPECT_FLOAT_EQ(below, figureBelowTop) << "the figure keeps its place below the rows";
        }
        figureBelowTop = below;
    }
}

// Three ways for a reply to arrive without a usable pet: no row, an unknown species, and bytes
// that cannot be parsed. In each the request still counts as answered and the indicator has to go,
// or the player would wait for nothing.
TEST_F(PetDetailTest, AReplyWithoutABuildablePetShowsNoContentAndRemovesTheIndicator) {
    const struct {
        const char* why;
        std::vector<uint8_t> body;
    } cases[] = {
        {"no pet row", petsBody({})},
        {"a species the catalogue lacks", petsBody({{7, 4242}})},
        {"a block that does not parse", BodyWriter().u32(3).u32(3).raw({0xff, 0xff, 0xff}).take()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        answer(PartnerPetInfo::kPetRequest, PartnerPetInfo::kPetReply, c.body);
        PartnerPetInfo* w = openDetail(7);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(until([&] { return w->getRequest() == nullptr; }));
        EXPECT_EQ(w->getWait(), nullptr);
        EXPECT_EQ(w->getContentNode(), nullptr);
        EXPECT_EQ(w->getPet(), nullptr);
    }
}

TEST_F(PetDetailTest, TheQualityTipShowsTheSameBonusForDamageAndHealth) {
    PartnerPetInfo* w = openAnsweredDetail({7, 1001, b64("Rex"), "[1,2,3]", "[0]"});
    ASSERT_NE(w, nullptr);
    w->showQualityTip();
    engine::Node* tip = w->getQualityTip();
    ASSERT_NE(tip, nullptr);
    // The expected text comes from the pet's own percentage, so the test ties both lines to that
    // one value without fixing the number.
    const std::string expected = "+" + std::to_string(w->getPet()->getQualityPercent()) + "%";
    EXPECT_EQ(labelText(tip->getChildByName("TXT_BASE_DAMAGE")), expected);
    EXPECT_EQ(labelText(tip->getChildByName("TXT_BASE_HEALTH")), expected);
    w->showQualityTip();
    EXPECT_EQ(tip->getParent(), nullptr) << "an earlier tip is removed";
    w->removeQualityTip();
    EXPECT_EQ(w->getQualityTip(), nullptr);
}

// The tooltip starts at its point and runs to the right, unless that would cross the screen edge.
// Then its anchor moves from 0 to 1 and it runs to the left. The two masteries differ in how much
// room their tooltips need.
TEST_F(PetDetailTest, AMasteryTooltipNearTheRightEdgeIsDrawnLeftOfItsPoint) {
    PartnerPetInfo* w = openAnsweredDetail({7, 1001, b64("Rex"), "[1]", "[2,3]"});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->getMasteryButtons().size(), 2u);
    const float screen = engine::Director::getInstance()->getWinSize().width;

    w->touchBangen(w->getMasteryButtons()[0]);
    PromptBox* near = w->getMasteryTip();
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->getAnchorPoint().x, 0.f) << "a short title fits right of its point";

    w->touchBangen(w->getMasteryButtons()[1]);
    EXPECT_EQ(near->getParent(), nullptr) << "the earlier tooltip is removed";
    PromptBox* wide = w->getMasteryTip();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getAnchorPoint().x, 1.f);
    // A tooltip wider than the screen cannot fit at all, so in that case its right edge may go as
    // far as its own width, while the left edge still has to stay at 0 or above.
    EXPECT_LE(wide->getBoundingBox().getMaxX(), std::max(screen, wide->getContentSize().width));
    EXPECT_GE(wide->getBoundingBox().getMinX(), 0.f);
    w->touchEnd(w->getMasteryButtons()[1]);
    EXPECT_EQ(w->getMasteryTip(), nullptr);
    EXPECT_EQ(wide->getParent(), nullptr);
}

// The taps run through a fixed cycle of walk, attack and cheer, with the idle loop after each. The
// second round shows that the cycle starts over after cheer.
TEST_F(PetDetailTest, TapsCycleWalkTwiceAttackAndCheer) {
    PartnerPetInfo* w = openAnsweredDetail({7, 1001, b64("Rex"), "[1]", "[0]"});
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getFigure(), nullptr);
    EXPECT_EQ(running(w), "idle_rb");
    for (int round = 0; round < 2; ++round) {
        completes(w, "idle_rb");
        tapFigure(w);
        EXPECT_EQ(running(w), "walk_rb") << round;
        completes(w, "walk_rb");
        EXPECT_EQ(running(w), "walk_rb") << "the walk plays twice";
        // This tap is dropped and not kept for later, and it does not move the cycle on either:
        // the next tap from idle gives the attack.
        tapFigure(w);
        EXPECT_EQ(running(w), "walk_rb") << "a tap during the second walk does nothing";
        // The second walk completes into the idle loop.
        ASSERT_TRUE(frames().runUntil([&] { return running(w) == "idle_rb"; }, 60));
        completes(w, "idle_rb");
        tapFigure(w);
        EXPECT_EQ(running(w), "attack_rb") << round;
        completes(w, "attack_rb");
        EXPECT_EQ(running(w), "idle_rb");
        completes(w, "idle_rb");
        tapFigure(w);
        EXPECT_EQ(running(w), "cheer_rb") << round;
        completes(w, "cheer_rb");
        EXPECT_EQ(running(w), "idle_rb");
    }
}

// The pager lists all five forms of the catalogue and has to open on the form of this pet. Form
// 1003 has number 3, so the check goes through the number and does not rely on the position in the
// list.
TEST_F(PetDetailTest, TheInfoButtonOpensTheSpeciesPagerAtThePetsNumber) {
    PartnerPetInfo* w = openAnsweredDetail({7, 1003, b64("Rex"), "[1]", "[0]"});
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getInfoButton(), nullptr);
    tap(w->getInfoButton());
    auto* pager = dynamic_cast<PetPageView*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getForms().size(), 5u);
    // Fatal because the index is cast to size_t below, where a negative value would become a huge
    // position.
    ASSERT_GE(pager->getCurrentIndex(), 0);
    EXPECT_EQ(pager->getForms()[static_cast<size_t>(pager->getCurrentIndex())]->getPetInfo()->getPetno(), 3);
}

// The pet object is already in memory on this path, so the window uses that very object and shows
// it without asking the server.
TEST_F(PetDetailTest, TheHeldPetOfAVisitedPlayerShowsAtOnceWithoutARequest) {
    PetsManager* pets = myAccount->getPetsManager();
    ZQMyPetBreedInfo* pet = pets->createNewPet(31, 1002);
    ASSERT_NE(pet, nullptr);
    pet->setMasteryslots({2});
    closeAllWindows();
    PartnerPetInfo* w = PartnerPetInfo::createPartnerPetInfo(pet, myAccount);
    ASSERT_NE(w, nullptr);
    // Added without the slide, unlike in openDetail, so this also covers that content and taps do
    // not depend on a slide having ended.
    w->addAtSceneCenter(false, false);
    frames().runFor(0.5);
    EXPECT_EQ(w->getPet(), pet);
    ASSERT_NE(w->getContentNode(), nullptr);
    EXPECT_EQ(w->getMasteryIds(), std::vector<int>{2});
    EXPECT_EQ(w->getWait(), nullptr);
    EXPECT_EQ(sent(PartnerPetInfo::kPetRequest), 0u);
    completes(w, "idle_rb");
    tapFigure(w);
    EXPECT_EQ(running(w), "walk_rb") << "the figure answers taps once the window has entered";
}

}  // namespace
}  // namespace other_player_test
