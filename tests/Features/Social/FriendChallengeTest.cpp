// The friend challenge of the player menu: the question, the queued challenge, and the battle its reply starts (or not), with other listeners of the same reply alive.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Arena/ChoosePlayer.h"
#include "Features/Social/VisitPullMenu.h"
#include "Message/MessageCodec.h"
#include "Model/FriendManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightManager.h"
#include "UI/CommonDialog.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/battle/BattleScreen.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/net/QueuedFrames.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

#include "user_guild.pb.h"

namespace friend_challenge_test {
namespace {

using engine::test::BodyWriter;
using net_test::queuedFrames;

constexpr int kUid = 555;
constexpr int kFriend = 901;
// The resource id under which the tests set and read energy: 10 at the start of a challenge, 7
// once a reply has taken the price of 3.
constexpr int kEnergy = 1005;

// The two text fields go into the reply as they stand, so a test can send a malformed list as
// easily as a proper one.
struct EnemyRow {
    int upid;
    int piid;
    int exp;
    std::string quality;
    std::string mastery;
};

/** A challenge reply carrying that team. */
CMessage teamReply(const std::vector<EnemyRow>& rows) {
    // The team is encoded as the protobuf message and then wrapped as one block behind the reply
    // header, the layout that the menu's reader unpacks. An empty vector still gives a valid
    // reply, with a block that holds no pets.
    GUILD::mArenaUserInfo m;
    for (const EnemyRow& r : rows) {
        auto* p = m.add_petslist();
        p->set_upid(r.upid);
        p->set_piid(r.piid);
        p->set_exp(r.exp);
        p->set_quality(r.quality);
        p->set_masteryslots(r.mastery);
    }
    return net_test::replyOf(VisitPullMenu::kChallengeReply, BodyWriter().block(MessageCodec::encode(m)).take());
}

/** The battle fixture with a friend 901 ("Ann", VIP 2, 300 experience), 10 energy and a challenge price of 3. */
class FriendChallengeTest : public battle_test::BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80,"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_BATTLE_ENDS_TIME":90,
            "GLOBAL_ARENA_BATTLE_ENDS_TIME":60,"GLOBAL_BATTLE_AUTO_FUNCTION_ID":77,
            "GLOBAL_USER_CHALLENGE_CHICKEN_NUMBER":3,"GLOBAL_NETWORK_MESSAGE2_TIMEOUT":5}})");
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        // The files above must be written first: what was loaded before is dropped here, and the
        // three loads then read the new globals, among them the price of 3 and the 5 second
        // time-out on which the tests count.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
        // Odd ids get species 1101 and even ones 2101, so pets 1, 3 and 5 are of one kind and 2, 4
        // and 6 of the other. They are made after clearModel, which would otherwise sweep them
        // away.
        for (int upid = 1; upid <= 6; ++upid) ownPet(upid, upid % 2 == 1 ? 1101 : 2101);
        account()->setNewuser(200, false, false);
        account()->setUid(kUid);
        account()->setResourceValue(kEnergy, 10);
        auto* ann = new ZQFriend();
        ann->setFuid(kFriend);
        ann->setUsername("Ann");
        ann->setVipLevel(2);
        ann->setUserexp(300);
        account()->getPFriendManager()->addFriendForFriend(ann);
    }
    void TearDown() override {
        // Windows go first, with a frame to let them finish, then the overlay and any battle a
        // test left in the scene, with another frame before the base fixture takes down what they
        // stand on.
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        LoadTouchDevour::destroyInstance();
        for (FightScene* f : battles()) f->removeFromParent();
        frames().step();
        BattleScreenTest::TearDown();
    }

    // Every call makes another menu for the same friend at the same place, so a test that wants
    // two must move one aside before tapping. Null is passed on for the caller to assert.
    VisitPullMenu* menu() {
        VisitPullMenu* m = VisitPullMenu::createMenu(0, kFriend, "Ann");
        if (m != nullptr) {
            m->setPosition(200, 200);
            scene()->addChild(m);
        }
        return m;
    }
    /** Picks the challenge and answers yes in its question. */
    CommonDialog* challenge(VisitPullMenu* m) {
        // Entry 4 of the pull menu is the challenge. It is tapped through the touch system, while
        // the yes button below is pressed by calling its callback, so that press does not depend
        // on what lies over the button.
        engine::Node* item = m->getList()->getMenuListFotIndex(4);
        EXPECT_NE(item, nullptr);
        if (item == nullptr) return nullptr;
        engine::test::Touches().tap(engine::test::Touches::centreOf(item));
        frames().step();
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        // The question gets a second of frames to settle before its button is pressed.
        frames().runFor(1.0);
        dialog->btnCallBackFunction(dialog->getRightButton(), TouchReleased);
        return dialog;
    }
    // Looks at the direct children of the scene, where a started battle is expected to hang. The
    // result is a vector of its own, so callers may remove the battles while they walk through it.
    std::vector<FightScene*> battles() const {
        std::vector<FightScene*> out;
        for (engine::Node* n : scene()->getChildren()) {
            if (auto* f = dynamic_cast<FightScene*>(n)) out.push_back(f);
        }
        return out;
    }
    // Goes straight to the dispatcher with no server in between, so the listeners have run by the
    // time this returns and the same message can be delivered twice.
    static void deliver(CMessage& reply) { DispatchMessageManager::getInstance()->dispatchMessage(&reply); }
    static int energy() { return account()->getResourceValue(kEnergy); }
};

// Three listeners of one reply are alive here: the menu that asked, a second menu and the arena.
// The pending mark decides which of them acts, so one reply must give one battle and one payment,
// not two or three.
TEST_F(FriendChallengeTest, YesSendsTheChallengeAndItsReplyStartsOneBattleAgainstTheFriend) {
    VisitPullMenu* m = menu();
    ASSERT_NE(m, nullptr);
    VisitPullMenu* other = menu();  // a second menu, out of the way, which sends nothing
    ASSERT_NE(other, nullptr);
    other->setPosition(700, 600);
    ChoosePlayer* arena = ChoosePlayer::createChoose(engine::Size(760, 540));  // the arena shares the reply
    ASSERT_NE(arena, nullptr);
    scene()->addChild(arena);
    CommonDialog* dialog = challenge(m);
    ASSERT_NE(dialog, nullptr);
    // The question carries the friend's id as its tag, which ties the answer to the friend it was
    // asked about.
    EXPECT_EQ(dialog->getTag(), kFriend);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "TXT_BASE_CHALLENGE_CONTENT");
    const auto sent = queuedFrames(VisitPullMenu::kChallengeRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{kUid, kFriend, 1}));
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), dialog) << "the question stays open";
    EXPECT_TRUE(m->isChallengePending());
    EXPECT_FALSE(other->isChallengePending());

    // The first pet has well-formed lists and 100 experience, which the tables turn into level 2.
    // The second has one text that is no JSON at all and one that is valid JSON but an object, and
    // both must read as empty lists without costing the pet its place in the team.
    CMessage reply = teamReply({{11, 1101, 100, "[1,2]", "[7]"}, {12, 1101, 0, "oops", "{\"a\":1}"}});
    deliver(reply);
    // The price leaves on the reply, not on the request: 10 - 3 = 7.
    EXPECT_EQ(energy(), 7);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    const auto enemies = pets()->getEnemyPetPartner();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->getLevel(), 2);
    EXPECT_EQ(enemies[0]->getQuality(), (std::vector<int>{1, 2}));
    EXPECT_EQ(enemies[0]->getMasteryslots(), std::vector<int>{7});
    EXPECT_TRUE(enemies[1]->getQuality().empty()) << "texts that are no JSON arrays count as empty";
    EXPECT_TRUE(enemies[1]->getMasteryslots().empty());
    const auto started = battles();
    ASSERT_EQ(started.size(), 1u) << "one battle for one challenge";
    FightLayer* layer = started[0]->getFightLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getFightData(), nullptr);
    EXPECT_EQ(layer->getFightData()->fightType, FightTypePlayer);
    EXPECT_EQ(layer->getFightData()->oldRank, 0);
    EXPECT_EQ(layer->getFightData()->newRank, 0);
    EXPECT_EQ(layer->getFightData()->fromVisit, 1);
    EXPECT_EQ(layer->getOpponentId(), kFriend);
    EXPECT_EQ(FightManager::getInstance()->getkFightType(), FightTypePlayer);

    // The first delivery used up the pending mark, so the same message again must neither open a
    // second battle nor take the energy from 7 to 4.
    deliver(reply);
    EXPECT_EQ(battles().size(), 1u) << "a reply without a challenge of its own does nothing";
    EXPECT_EQ(energy(), 7);
}

TEST_F(FriendChallengeTest, ARepliedTeamStartsWithWhatIsKnown) {
    // A false friendLeft makes the loop remove friend 901 after the yes and before the reply. The
    // battle then still starts, with opponent 0 because no record is left to name one. Pets of
    // unknown species are skipped: a team of 1101 and 9999 leaves one enemy, and a team with none
    // left starts no battle.
    const struct {
        const char* what;
        std::vector<EnemyRow> team;
        bool friendLeft;
        std::size_t enemies;
        bool battle;
        int opponent;
    } cases[] = {
        {"the friend removed meanwhile, one species unknown", {{11, 1101, 0, "", ""}, {12, 9999, 0, "", ""}}, false, 1, true, 0},
        {"an empty team", {}, true, 0, false, 0},
        {"only unknown species", {{12, 9999, 0, "", ""}}, true, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round costs 3, so the energy goes back to 10 for the check of 7 to hold in every
        // case.
        account()->setResourceValue(kEnergy, 10);
        VisitPullMenu* m = menu();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(challenge(m), nullptr);
        if (!c.friendLeft) account()->getPFriendManager()->removeFriendForFuid(kFriend);
        CMessage reply = teamReply(c.team);
        deliver(reply);
        EXPECT_EQ(energy(), 7) << "the price is taken whatever comes";
        const auto started = battles();
        EXPECT_EQ(started.size(), c.battle ? 1u : 0u);
        // The second condition keeps started[0] from being read when the count check above has
        // already failed, since an EXPECT does not end the test.
        if (c.battle && !started.empty()) {
            EXPECT_EQ(pets()->getEnemyPetPartner().size(), c.enemies);
            EXPECT_EQ(started[0]->getFightLayer()->getOpponentId(), c.opponent);
        }
        // The battle, the open question and the menu all go before the next round, which counts
        // battles from zero and taps a new menu at the same spot.
        for (FightScene* f : started) f->removeFromParent();
        WindowManager::getInstance()->closeAllWindow();
        m->removeFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(FriendChallengeTest, AnUnansweredChallengeLiftsTheWaitAfterTheTimeOutAndALateReplyStillStartsOneBattle) {
    VisitPullMenu* m = menu();
    ASSERT_NE(m, nullptr);
    CommonDialog* dialog = challenge(m);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    engine::test::Touches touches;
    // This press is a real tap, unlike the one in challenge(), because the overlay can swallow a
    // touch but not a direct call of the callback.
    touches.tap(engine::test::Touches::centreOf(dialog->getRightButton()));
    EXPECT_EQ(queuedFrames(VisitPullMenu::kChallengeRequest).size(), 1u) << "the overlay swallows the tap";
    // The globals set the time-out to 5 seconds: at 4.5 the overlay must still be up, and at 5.5,
    // after the next second, it must be gone.
    frames().runFor(4.5);
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr) << "the wait lasts the network time-out";
    frames().runFor(1.0);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(ui_test::lastToastText(), "TXT_GET_DATA_FAILED");
    EXPECT_EQ(ui_test::lastToastColour(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(energy(), 10) << "nothing is taken before a reply";

    // The question is still open and its yes button works again.
    ASSERT_EQ(WindowManager::getInstance()->getTopWindow(), dialog);
    touches.tap(engine::test::Touches::centreOf(dialog->getRightButton()));
    EXPECT_EQ(queuedFrames(VisitPullMenu::kChallengeRequest).size(), 2u);
    EXPECT_TRUE(m->isChallengeWaiting());

    // The first reply, late: one battle, one price, the wait gone.
    CMessage reply = teamReply({{11, 1101, 100, "", ""}});
    // Two requests are out but one challenge is waiting. The late reply settles it, so the reply
    // to the second request finds nothing to start and the energy stays at 7.
    deliver(reply);
    EXPECT_EQ(battles().size(), 1u);
    EXPECT_EQ(energy(), 7);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    deliver(reply);
    EXPECT_EQ(battles().size(), 1u) << "the second reply finds no challenge of its own";
    EXPECT_EQ(energy(), 7);
}

}  // namespace
}  // namespace friend_challenge_test
