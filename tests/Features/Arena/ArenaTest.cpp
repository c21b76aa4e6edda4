// Arena tests: the arena window, the opponent list with the attack and battle start, and the battle logs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Arena/ArenaLayer.h"
#include "Features/Arena/ArenaLogs.h"
#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/ChoosePlayer.h"
#include "Features/Arena/TableWindow.h"
#include "Features/PetCare/PetMypetPartner.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/LoadTouchDevour.h"
#include "UI/LoadingSprite.h"
#include "UI/TitleNode.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Clock.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "platform/FakeJavaSide.h"
#include "support/battle/BattleScreen.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/net/QueuedFrames.h"

#include "user_guild.pb.h"

namespace arena_test {
namespace {

using engine::test::BodyWriter;
using net_test::queuedFrames;
using net_test::replyOf;

constexpr int kUid = 555;
// Blue marks a win, the rank text of an attack row and the logs button that is not chosen. Green
// marks the chosen logs button and a start button with battles left. Grey is the rank text of a
// defence row.
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kGrey(102, 102, 102);

struct Opponent {
    int auid;
    int rank;
    std::string name = "Foe";
    int exp = 0;
    int vip = 0;
};

// Builds the list reply in the order the page reads it: one word with the own rank, then the block
// with the encoded opponents. An empty row list still gives a well-formed block.
std::vector<uint8_t> listBody(int ownRank, const std::vector<Opponent>& rows) {
    GUILD::mArenaRankList m;
    for (const Opponent& o : rows) {
        auto* u = m.add_userlist();
        u->set_auid(o.auid);
        // Names travel as Base64 inside the message, while the rows handed straight to a cell hold
        // plain text.
        u->set_username(ZBase64().Encode(reinterpret_cast<const unsigned char*>(o.name.data()), static_cast<int>(o.name.size())));
        u->set_userrank(o.rank);
        u->set_userexp(o.exp);
        u->set_viplevel(o.vip);
    }
    return BodyWriter().u32(static_cast<uint32_t>(ownRank)).block(MessageCodec::encode(m)).take();
}

// The quality and mastery fields are JSON texts. An array of numbers such as "[1,2]" is read into
// a list; texts of another form leave the pet's list empty.
struct EnemyRow {
    int upid;
    int piid;
    int exp;
    std::string quality;
    std::string mastery;
};

// Builds the attack reply. It carries the opponent's pets but no id of the opponent, so the page
// has to know from its own requests whose team has arrived.
std::vector<uint8_t> teamBody(const std::vector<EnemyRow>& rows) {
    GUILD::mArenaUserInfo m;
    for (const EnemyRow& r : rows) {
        auto* p = m.add_petslist();
        p->set_upid(r.upid);
        p->set_piid(r.piid);
        p->set_exp(r.exp);
        p->set_quality(r.quality);
        p->set_masteryslots(r.mastery);
    }
    return BodyWriter().block(MessageCodec::encode(m)).take();
}

struct Log {
    int result;
    int oldRank = 10;
    int newRank = 12;
    int endTime = 0;
};

// Builds the logs reply. Nothing in it tells whether these are defences or attacks; the window has
// to know that from the request being answered.
std::vector<uint8_t> logsBody(const std::vector<Log>& rows) {
    GUILD::mUserArenaBattleLogs m;
    int id = 0;
    for (const Log& l : rows) {
        auto* r = m.add_arenalogs();
        // The counter is raised here and used again on the next line, so the first row gets log id
        // 1 and user id 901.
        r->set_alid(++id);
        r->set_beuid(900 + id);
        r->set_state(l.result);
        r->set_oldrank(l.oldRank);
        r->set_newrank(l.newRank);
        r->set_endtime(l.endTime);
    }
    return BodyWriter().block(MessageCodec::encode(m)).take();
}

// Runs the arena without a server: requests are read back from the frames waiting to be sent, and
// replies are built by hand and passed to the request, the page or the dispatcher. Keeping these
// ways apart lets a test choose exactly who hears an answer and when.
class ArenaTest : public battle_test::BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        fixtures().sheet("res/ui/arena.plist",
                         {{"panel.png", 30, 30}, {"title_bg.png", 30, 30}, {"title_shadow.png", 31, 30},
                          {"button_base_cancel.png", 30, 27}, {"button_tips.png", 13, 13},
                          {"button_style_paralle_left.png", 20, 64}, {"button_style_paralle_center.png", 20, 64},
                          {"button_style_paralle_right.png", 20, 64}, {"button_style_revtrape_left.png", 20, 64},
                          {"button_style_revtrape_center.png", 20, 64}, {"button_style_revtrape_right.png", 20, 64},
                          {"button_style_revtrape_small.png", 44, 40}, {"button_style_revtrape_medium.png", 84, 54},
                          {"icon_info.png", 16, 16}, {"icon_back.png", 16, 16}, {"icon_my_friend.png", 48, 48},
                          {"icon_clock.png", 48, 48}, {"icon_loading_windmill.png", 40, 40}, {"icon_exp.png", 40, 40},
                          {"icon_vip_0.png", 40, 20}, {"icon_vip_1.png", 40, 20}, {"icon_vip_2.png", 40, 20},
                          {"icon_vip_3.png", 40, 20}},
                         engine::Size(1024, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/arena.plist");
        account()->setUid(kUid);
        // An empty JSON object clears the badge counts, so a test sees just the counts it sets
        // itself.
        account()->getUserCount()->setNewBubbleData("{}");
        ClewFont::getInstance()->reset();
    }
    void TearDown() override {
        // Windows are closed first and given a frame to go, while the singletons they may still
        // use exist. The shared toasts are cleared too, so they do not show up in the next test.
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        LoadTouchDevour::destroyInstance();
        endBattle();
        ClewFont::getInstance()->reset();
        DispatchMessageManager::destroy_dmm();
        BattleScreenTest::TearDown();
    }

    /** A page in the running scene, its first list request sent. */
    ChoosePlayer* page() {
        // Each call adds one more page to the scene, so two pages can listen at the same time. The
        // result is null when creation fails, which callers check before using it.
        ChoosePlayer* p = ChoosePlayer::createChoose(engine::Size(760, 540));
        if (p != nullptr) scene()->addChild(p);
        return p;
    }
    // Hands the reply straight to one request, past the dispatcher. The page lets go of its
    // request while it takes the answer, so the pointer should not be used afterwards. A null
    // request fails the test but ends just this helper, not the calling test.
    static void answer(MessageRequest* request, int id, const std::vector<uint8_t>& body) {
        ASSERT_NE(request, nullptr);
        CMessage reply = replyOf(id, body);
        request->dispatchMsg(&reply);
    }
    // Keeps the order of the page's rows, which runs from the bottom of the view to the top: the
    // best rank comes last.
    static std::vector<int> ranks(const ChoosePlayer* p) {
        std::vector<int> out;
        for (const ChooseCellSt& r : p->getRows()) out.push_back(r.rank);
        return out;
    }
    /** A team of one owned pet for player battles. */
    static void battleTeam() {
        // An attack needs this team. Tests of a started battle call it before the attack; without
        // it the page shows a toast and sends nothing.
        ownPet(1, 1101);
        team(pets()->getPartnerType(), {1});
    }
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        // The text is a named child of the notice node, not the notice itself; a notice without
        // such a label is passed over.
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            if (auto* l = dynamic_cast<engine::Label*>(n->getChildByName(ClewFont::kTextName))) out.push_back(l->getString());
        }
        return out;
    }
    /** The battle scenes laid over the running scene. */
    std::vector<FightScene*> battles() const {
        // Looks at the direct children of the scene and returns a list of its own, so a caller may
        // remove the battles while walking through it.
        std::vector<FightScene*> out;
        for (engine::Node* n : scene()->getChildren()) {
            if (auto* f = dynamic_cast<FightScene*>(n)) out.push_back(f);
        }
        return out;
    }

    engine::test::Touches touches;
};

// --- the opponent list -----------------------------------------------------------------------

TEST_F(ArenaTest, TheListIsAskedForWithTheUidAndStandsBestRankedOnTop) {
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    const auto sent = queuedFrames(ChoosePlayer::kListRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].words(), std::vector<int32_t>{kUid});
    EXPECT_NE(p->getSpinner(), nullptr);
    answer(p->getRequest(), ChoosePlayer::kListReply, listBody(40, {{1, 7}, {2, 3}, {3, 12}}));
    EXPECT_EQ(p->getRequest(), nullptr);
    EXPECT_EQ(p->getSpinner(), nullptr);
    // The view fills bottom-up: the last row stands on top.
    EXPECT_EQ(ranks(p), (std::vector<int>{12, 7, 3}));
    ASSERT_NE(p->getTable(), nullptr);
    // At this offset the top edge of the content meets the top edge of the view. A view 400 high
    // over content 600 high would give -200, and over content 300 high it would give 100.
    const float top = p->getTable()->getViewSize().height - p->getTable()->getContainer()->getContentSize().height;
    EXPECT_FLOAT_EQ(p->getTable()->getContentOffset().y, top);
}

TEST_F(ArenaTest, OwnAndBestRankFollowTheRepliesAndAnUnrankedPlayerKeepsTheBest) {
    struct Step {
        int own;
        const char* ownShown;
        const char* bestShown;
        int bestStored;
    };
    // A lower number is a better rank. The best goes from 40 to 25 with the second reply and stays
    // at 25 when the third brings 60, while the own rank follows each reply.
    const Step steps[] = {{40, " 40", " 40", 40}, {25, " 25", " 25", 25}, {60, " 60", " 25", 25}};
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.own);
        // The new page has already sent its first request, so just the later steps have to ask by
        // hand.
        if (p->getRequest() == nullptr) p->requestData();
        // While a reply is awaited the old own rank gives way to a dash, so a stale number is not
        // taken for the current one.
        EXPECT_EQ(p->getOwnRankValue()->getString(), "-");
        answer(p->getRequest(), ChoosePlayer::kListReply, listBody(s.own, {{1, 5}}));
        EXPECT_EQ(p->getOwnRankValue()->getString(), s.ownShown);
        EXPECT_EQ(p->getBestRankValue()->getString(), s.bestShown);
        EXPECT_EQ(account()->getUserCount()->getArenabestrank(), s.bestStored);
    }
    // An own rank of 0 means unranked. Compared as a plain number it would beat the stored 20, so
    // the page must leave it out when it works out the best rank.
    account()->getUserCount()->setArenabestrank(20);
    p->requestData();
    answer(p->getRequest(), ChoosePlayer::kListReply, listBody(0, {}));
    EXPECT_EQ(p->getOwnRankValue()->getString(), " 0");
    EXPECT_EQ(p->getBestRankValue()->getString(), " 20");
    EXPECT_EQ(account()->getUserCount()->getArenabestrank(), 20);
    ASSERT_NE(p->getNoTargetText(), nullptr);
    EXPECT_TRUE(p->getNoTargetText()->isVisible());
    EXPECT_EQ(p->getNoTargetText()->getString(), "TXT_ARENA_NO_TARGET_TIPS");
    // Asking again hides the text at once, before any reply is there.
    p->requestData();
    EXPECT_FALSE(p->getNoTargetText()->isVisible());
}

TEST_F(ArenaTest, ARecycledRowShowsTheNewOpponentWithoutAStaleFriendMark) {
    auto* friendRecord = new ZQFriend();
    // The friend has the id of the first opponent shown below, which is what puts the friend mark
    // on that row.
    friendRecord->setFuid(1);
    account()->getPFriendManager()->setFriendVector({friendRecord});
    ChoosePlayerCell* cell = ChoosePlayerCell::createCell(0, {1, 0, 2, "Ann", 7, 0, 100});
    ASSERT_NE(cell, nullptr);
    // The cell is in no scene or table here, so the test holds a reference of its own until the
    // release at the end.
    cell->retain();
    engine::Node* bg = cell->getBackground();
    // The mark is looked up afresh at each use, so the checks also hold if an update replaces the
    // nodes.
    auto mark = [&] { return bg->getChildByName("vipNodeMy")->getChildByName("groupSp"); };
    ASSERT_NE(mark(), nullptr);
    EXPECT_TRUE(mark()->isVisible());
    // Opponent 2 is no friend. The cell keeps its nodes when it is reused, so the update has to
    // hide the mark explicitly as well as change the texts.
    cell->updataCell(1, {2, 1, 3, "Bob", 9, 0, 300});
    EXPECT_FALSE(mark()->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Label*>(bg->getChildByName("kingName"))->getString(), "Bob");
    auto* rank = dynamic_cast<engine::Label*>(bg->getChildByTag(ChoosePlayerCell::kRankTag)->getChildByTag(2));
    EXPECT_EQ(rank->getString(), "9");
    EXPECT_EQ(cell->getRow().auid, 2);
    EXPECT_EQ(cell->getBackground()->getColor(), engine::Color3B(217, 232, 217));
    cell->release();
}

TEST_F(ArenaTest, TheFailureTextAsksForTheListAgainOnATouchInsideIt) {
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    // The failure is reported by hand, in place of a connection that gives up. The spinner is then
    // hidden but not removed, and the retry shows it again.
    p->failMessage(p->getRequest());
    engine::Label* fail = p->getFailText();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getString(), "TXT_GET_DATA_FAILED");
    EXPECT_FALSE(p->getSpinner()->isVisible());
    touches.tap(engine::Vec2(1, 1));
    EXPECT_EQ(queuedFrames(ChoosePlayer::kListRequest).size(), 1u) << "a touch outside does nothing";
    // The label's position is given in its parent's coordinates, so the parent has to convert it
    // to the world point that the touch needs.
    touches.tap(fail->getParent()->convertToWorldSpace(fail->getPosition()));
    EXPECT_EQ(queuedFrames(ChoosePlayer::kListRequest).size(), 2u);
    EXPECT_EQ(queuedFrames(ChoosePlayer::kListRequest).back().words(), std::vector<int32_t>{kUid});
    EXPECT_TRUE(p->getSpinner()->isVisible());
    EXPECT_EQ(p->getFailText(), nullptr);
    answer(p->getRequest(), ChoosePlayer::kListReply, listBody(4, {{1, 3}}));
    EXPECT_EQ(ranks(p), std::vector<int>{3});
}

TEST_F(ArenaTest, AListReplyWhoseBlockDoesNotFitGivesNoRowsAndEndsTheWait) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    // After the rank 40 a block opens with two counts that must agree. The value 0xFFFFFFFF reads
    // as -1 when signed; 500 promises far more than the four bytes that follow; 2 and 3 contradict
    // each other. Nine bytes of 0xFF have correct counts but form an unfinished protobuf number.
    // The last two bodies stop before the block or before the rank.
    const Case cases[] = {
        {"a negative count", BodyWriter().u32(40).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).take()},
        {"a count beyond the frame", BodyWriter().u32(40).u32(500).u32(500).u32(1).take()},
        {"counts that differ", BodyWriter().u32(40).u32(2).u32(3).u32(0x0102).take()},
        {"garbage in the block", BodyWriter().u32(40).block(std::vector<uint8_t>(9, 0xFF)).take()},
        {"nothing after the rank", BodyWriter().u32(40).take()},
        {"an empty frame", {}},
    };
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One page goes through the whole table, so each case after the first also shows that the
        // bad reply before it left the page able to ask again.
        if (p->getRequest() == nullptr) p->requestData();
        answer(p->getRequest(), ChoosePlayer::kListReply, c.body);
        EXPECT_EQ(p->getRequest(), nullptr);
        EXPECT_EQ(p->getSpinner(), nullptr);
        // A reply that cannot be read ends like an empty list: no rows and the visible no-target
        // text, instead of a wait without end.
        EXPECT_TRUE(p->getRows().empty());
        ASSERT_NE(p->getNoTargetText(), nullptr);
        EXPECT_TRUE(p->getNoTargetText()->isVisible());
    }
}

// --- the attack ------------------------------------------------------------------------------

TEST_F(ArenaTest, AnAttackWithoutABattleTeamOnlyToasts) {
    // No battle team is set up here. The page must notice that before it sends anything, since a
    // sent request would leave an attack pending.
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    answer(p->getRequest(), ChoosePlayer::kListReply, listBody(40, {{7, 3}}));
    ChoosePlayerCell* cell = ChoosePlayerCell::createCell(0, p->getRows()[0]);
    cell->retain();
    p->cellTouch(cell);
    EXPECT_EQ(toasts(), std::vector<std::string>{"TXT_PVP_PARTNER_NONE"});
    EXPECT_TRUE(queuedFrames(ChoosePlayer::kAttackRequest).empty());
    EXPECT_FALSE(p->isAttackPending());
    cell->release();
}

TEST_F(ArenaTest, TheOpponentsTeamStartsOneBattleWithTheKnownPetsAndCountsIt) {
    battleTeam();
    account()->getUserCount()->setLDailyarena(2);
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    // The rows are sorted with the best rank last, so opponent 8 with rank 9 gets index 0 and
    // opponent 7 with rank 3 gets index 1. That is why the cell at index 1 is taken below.
    answer(p->getRequest(), ChoosePlayer::kListReply, listBody(40, {{7, 3, "Ann", 300, 2}, {8, 9}}));
    ChoosePlayer* other = page();  // another listener of the same reply, with no attack of its own
    ASSERT_NE(other, nullptr);
    ASSERT_NE(p->getTable(), nullptr);
    engine::TableViewCell* shown = p->getTable()->cellAtIndex(1);
    ASSERT_NE(shown, nullptr);
    // The table's own cell is just a wrapper; the opponent's cell is a child of it, found by tag.
    auto* cell = dynamic_cast<ChoosePlayerCell*>(shown->getChildByTag(ChoosePlayer::kCellTag));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->getRow().auid, 7);
    cell->touchAttackCallback(nullptr);
    const auto sent = queuedFrames(ChoosePlayer::kAttackRequest);
    ASSERT_EQ(sent.size(), 1u);
    // The request names the player and then the opponent. The overlay, the attacked mark and the
    // target rank are all set at this point, before any team arrives.
    EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{kUid, 7, 0}));
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_TRUE(p->getChooseCellStByAuid(7)->attacked);
    EXPECT_EQ(p->getTargetRank(), 3);

    // Species 9999 is in no table, so its pet is dropped and two of the three remain. Experience
    // 100 gives level 2 and 300 gives level 3. The text "x" is not JSON and the other bad value is
    // an object instead of an array, so both lists of the last pet stay empty.
    CMessage reply = replyOf(ChoosePlayer::kAttackReply,
                             teamBody({{11, 1101, 100, "[1,2]", "[7]"}, {12, 9999, 0, "", ""}, {13, 2101, 300, "x", "{\"a\":1}"}}));
    // The page without an attack hears the reply first. If it did not check for a pending attack
    // of its own, it would start a battle too and the count below would be two.
    other->dispatchMsg(&reply);
    p->dispatchMsg(&reply);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    const auto enemies = pets()->getEnemyPetPartner();
    ASSERT_EQ(enemies.size(), 2u) << "the unknown species is left out";
    EXPECT_EQ(enemies[0]->getLevel(), 2);
    EXPECT_EQ(enemies[0]->getQuality(), (std::vector<int>{1, 2}));
    EXPECT_EQ(enemies[0]->getMasteryslots(), std::vector<int>{7});
    EXPECT_EQ(enemies[1]->getLevel(), 3);
    EXPECT_TRUE(enemies[1]->getQuality().empty());
    EXPECT_TRUE(enemies[1]->getMasteryslots().empty());
    // The day's count goes from 2 to 3 when the battle starts, not when the request is sent.
    EXPECT_EQ(account()->getUserCount()->getLDailyarena(), 3);
    const auto started = battles();
    ASSERT_EQ(started.size(), 1u) << "one battle for one attack";
    FightLayer* layer = started[0]->getFightLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getFightData(), nullptr);
    EXPECT_EQ(layer->getFightData()->fightType, FightTypePlayer);
    // The old rank is the player's own from the list reply, 40; the new rank is the opponent's, 3,
    // the place at stake.
    EXPECT_EQ(layer->getFightData()->oldRank, 40);
    EXPECT_EQ(layer->getFightData()->newRank, 3);
    EXPECT_EQ(layer->getFightData()->fromVisit, 0);
    EXPECT_EQ(layer->getOpponentId(), 7);
    EXPECT_EQ(FightManager::getInstance()->getkFightType(), FightTypePlayer);
    EXPECT_EQ(queuedFrames(327181).size(), 1u);
    EXPECT_FALSE(p->isAttackPending());
    p->dispatchMsg(&reply);
    EXPECT_EQ(battles().size(), 1u) << "a second reply without an attack does nothing";
    // The loop walks over a copied list, so removing a battle from the scene does not upset it.
    // The frame afterwards lets the removal finish before the tear-down.
    for (FightScene* f : battles()) f->removeFromParent();
    frames().step();
}

TEST_F(ArenaTest, AnUnansweredAttackLiftsTheWaitAfterTheTimeOutAndALateReplyFightsTheOpponentItAnswers) {
    // The destructor takes the lookup away again on every way out of the test, including a failed
    // assertion, so the short time-out does not reach other tests.
    struct Timeout {
        Timeout() {
            // Just the time-out is answered with a number, 5 seconds; any other key comes back as
            // its own text.
            NetGlobals::setLookup([](const std::string& key) { return key == "GLOBAL_NETWORK_MESSAGE2_TIMEOUT" ? "5" : key; });
        }
        ~Timeout() { NetGlobals::setLookup(nullptr); }
    } timeout;
    battleTeam();
    ChoosePlayer* p = page();
    ASSERT_NE(p, nullptr);
    answer(p->getRequest(), ChoosePlayer::kListReply, listBody(40, {{7, 3, "Ann"}, {8, 9, "Bob"}}));
    frames().step();
    // The page's rows stand wider than this fixture's page, so the handler is called as the button would.
    auto attack = [&](int auid) {
        // Goes through both rows and presses the button of the one that holds the wanted opponent.
        // If none matches nothing happens, so the callers check the number of queued requests
        // afterwards.
        for (ssize_t i = 0; i < 2; ++i) {
            engine::TableViewCell* shown = p->getTable()->cellAtIndex(i);
            auto* cell = shown != nullptr ? dynamic_cast<ChoosePlayerCell*>(shown->getChildByTag(ChoosePlayer::kCellTag)) : nullptr;
            if (cell != nullptr && cell->getRow().auid == auid) cell->touchAttackCallback(cell->getAttackButton());
        }
    };
    attack(7);
    ASSERT_EQ(queuedFrames(ChoosePlayer::kAttackRequest).size(), 1u);
    ASSERT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    // 4.5 seconds are still within the time-out of 5; the next second brings the total to 5.5 and
    // ends the wait.
    frames().runFor(4.5);
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr) << "the wait lasts the network time-out";
    frames().runFor(1.0);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"TXT_GET_DATA_FAILED"});

    // The page works again: another opponent is attacked.
    attack(8);
    ASSERT_EQ(queuedFrames(ChoosePlayer::kAttackRequest).size(), 2u);
    // Two attacks are now unanswered, on 7 and then on 8. The time-out lifted the overlay but did
    // not make the page forget the first one.
    EXPECT_EQ(queuedFrames(ChoosePlayer::kAttackRequest).back().words(), (std::vector<int32_t>{kUid, 8, 0}));

    // The first attack's team comes late: its battle, against the opponent it answers.
    CMessage first = replyOf(ChoosePlayer::kAttackReply, teamBody({{11, 1101, 100, "", ""}}));
    // A team reply names no opponent, so the page matches replies to attacks in the order they
    // were sent. This one belongs to opponent 7, hence the new rank 3 and not the 9 of opponent 8.
    p->dispatchMsg(&first);
    ASSERT_EQ(battles().size(), 1u);
    EXPECT_EQ(battles()[0]->getFightLayer()->getOpponentId(), 7);
    EXPECT_EQ(battles()[0]->getFightLayer()->getFightData()->newRank, 3);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    CMessage second = replyOf(ChoosePlayer::kAttackReply, teamBody({{12, 1101, 100, "", ""}}));
    p->dispatchMsg(&second);
    EXPECT_EQ(battles().size(), 1u) << "one battle: the second attack is over with it";
    EXPECT_FALSE(p->isAttackPending());
    for (FightScene* f : battles()) f->removeFromParent();
    frames().step();
}

TEST_F(ArenaTest, ATeamWithoutAKnownPetStartsNothingAndCountsNothing) {
    battleTeam();
    account()->getUserCount()->setLDailyarena(1);
    // Covers an empty team and a team whose one pet is of an unknown species. Both leave no enemy
    // to fight, and the page has to find that out before it counts a battle.
    for (const std::vector<EnemyRow>& rows : {std::vector<EnemyRow>{}, std::vector<EnemyRow>{{1, 9999, 0, "", ""}}}) {
        SCOPED_TRACE(rows.size());
        ChoosePlayer* p = page();
        ASSERT_NE(p, nullptr);
        answer(p->getRequest(), ChoosePlayer::kListReply, listBody(40, {{7, 3}}));
        ChoosePlayerCell* cell = ChoosePlayerCell::createCell(0, p->getRows()[0]);
        cell->retain();
        p->cellTouch(cell);
        cell->release();
        CMessage reply = replyOf(ChoosePlayer::kAttackReply, teamBody(rows));
        p->dispatchMsg(&reply);
        // The overlay has to go even though no battle starts, or the player could not touch the
        // page again.
        EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
        EXPECT_TRUE(battles().empty());
        // The count stays at 1: the day's allowance is not used up by an attack that led to no
        // battle.
        EXPECT_EQ(account()->getUserCount()->getLDailyarena(), 1);
        p->removeFromParent();
    }
}

// --- the battle logs -------------------------------------------------------------------------

class ArenaLogsTest : public ArenaTest {
protected:
    // Opens the window and steps frames until its opening move is over. The limit of 200 frames
    // keeps a move that does not end from hanging the test; the window is returned in that case
    // too.
    ArenaLogs* open() {
        ArenaLogs* w = ArenaLogs::createLogs();
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        for (int i = 0; i < 200 && !w->getIsMoveOver(); ++i) frames().step();
        return w;
    }
    // Returns the words of each logs request still in the queue, oldest first: the uid, the list
    // asked for (0 for defences, 1 for attacks), then 0 and 20.
    static std::vector<std::vector<int32_t>> asked() {
        std::vector<std::vector<int32_t>> out;
        for (const auto& f : queuedFrames(ArenaLogs::kRequest)) out.push_back(f.words());
        return out;
    }
    static engine::Label* emptyText(ArenaLogs* w) {
        return dynamic_cast<engine::Label*>(w->getContent()->getChildByTag(ArenaLogs::kEmptyTag));
    }
    /** The server's next logs answer, through the connection as it comes. */
    static void reply(const std::vector<uint8_t>& body) {
        // Goes through the dispatcher and names no request, unlike answer(). With two requests
        // sent, the window itself has to work out which of them the reply belongs to.
        CMessage message = replyOf(ArenaLogs::kReply, body);
        DispatchMessageManager::getInstance()->dispatchMessage(&message);
    }
};

TEST_F(ArenaLogsTest, EachListIsAskedForOnceWhileTheWindowIsOpen) {
    ArenaLogs* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTag(), ArenaLogs::kTag);
    EXPECT_EQ(asked(), (std::vector<std::vector<int32_t>>{{kUid, 0, 0, 20}}));
    // The request ends in 20, but the reply brings 25 rows; the table must show what came and not
    // cut it to the number asked for.
    std::vector<Log> many(25, Log{1});
    reply(logsBody(many));
    EXPECT_EQ(w->numberOfCellsInTableView(w->getTable()), 25) << "more than a page shows whole";
    w->touchButton(w->getAttackButton());
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(asked().back(), (std::vector<int32_t>{kUid, 1, 0, 20}));
    EXPECT_EQ(w->getAttackButton()->getColor(), kGreen);
    EXPECT_EQ(w->getDefenceButton()->getColor(), kBlue);
    reply(logsBody({}));
    engine::Label* empty = emptyText(w);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->getString(), "TXT_ARENA_ATTACK_LOGS_NONE_TIPS");
    // Switching back takes the 25 rows kept from the first reply. The text for the empty attack
    // list has to be hidden, as it would otherwise lie over them.
    w->touchButton(w->getDefenceButton());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(w->getShown().size(), 25u);
    // The attack list came back empty, yet it counts as fetched. If emptiness were taken for not
    // loaded, this tap would send a third request.
    w->touchButton(w->getAttackButton());
    w->touchButton(w->getDefenceButton());
    EXPECT_EQ(asked().size(), 2u) << "kept lists are never asked again";
}

TEST_F(ArenaLogsTest, ALateAnswerOfTheOtherListNeverLandsUnderTheShownButton) {
    ArenaLogs* w = open();
    ASSERT_NE(w, nullptr);
    // The defence list is answered first, so its two rows are kept and the switch back needs no
    // new request.
    reply(logsBody({{1}, {0}}));
    w->touchButton(w->getAttackButton());
    MessageRequest* attack = w->getRequest();
    ASSERT_NE(attack, nullptr);
    // The window drops this request at the next switch. The extra reference keeps the object
    // alive, so the late answer can still be given to it.
    attack->retain();
    w->touchButton(w->getDefenceButton());
    EXPECT_EQ(w->getRequest(), nullptr) << "the pending attack request is dropped";
    CMessage late = replyOf(ArenaLogs::kReply, logsBody({{1}, {1}, {1}}));
    // Three rows arrive for a request the window has given up. The two defence rows must stay as
    // they are: a count of 3 or a row of kind 1 would mean that the answer got through.
    attack->dispatchMsg(&late);
    attack->release();
    EXPECT_EQ(w->getShown().size(), 2u);
    EXPECT_EQ(w->getShown()[0].kind, 0);
    w->touchButton(w->getAttackButton());
    // The dropped answer was not stored, so the requests add up to defence, attack and attack
    // again.
    EXPECT_EQ(asked().size(), 3u) << "the attack list is asked for again at its next tap";
}

TEST_F(ArenaLogsTest, TheDefenceListAnsweredAfterASwitchToAttacksIsNotTakenForThem) {
    ArenaLogs* w = open();
    ASSERT_NE(w, nullptr);
    // Both requests are now on their way, the defence list first. The answers come in the same
    // order, while the window waits for the second one alone.
    w->touchButton(w->getAttackButton());  // before the defence list came
    ASSERT_EQ(asked().size(), 2u);
    // The reply fits the shown attack list in form, so the order is the one clue that it belongs
    // to the earlier request. The window uses it up and goes on waiting.
    reply(logsBody({{0}, {0}}));  // the defence list, answered first
    EXPECT_NE(w->getRequest(), nullptr) << "the attack list is still to come";
    EXPECT_TRUE(w->getShown().empty());
    reply(logsBody({{1}, {1}, {1}}));
    EXPECT_EQ(w->getRequest(), nullptr);
    ASSERT_EQ(w->getShown().size(), 3u);
    // These rows carry kind 1: the kind comes from the request, since the reply has no field for
    // it.
    EXPECT_EQ(w->getShown()[0].kind, 1);
    w->touchButton(w->getDefenceButton());
    EXPECT_EQ(asked().size(), 3u) << "the defence list was never shown, so it is asked for again";
}

TEST_F(ArenaLogsTest, ARowShowsItsResultAndOnlyTheRankChangesThatMovedThePlayer) {
    struct Case {
        int kind;
        int result;
        const char* text;
        engine::Color3B textColour;
        engine::Color3B background;
        bool rankShown;
        engine::Color3B rankColour;
    };
    const engine::Color3B lostRed(173, 51, 51);
    // A rank changes when an attack is won or a defence is lost, which are the rows where kind and
    // result are equal. The other two leave both players where they were, so their rank line is
    // hidden.
    const Case cases[] = {
        {1, 1, "TXT_YOU_WIN", kBlue, engine::Color3B(249, 230, 194), true, kBlue},
        {1, 0, "TXT_YOU_LOST", lostRed, engine::Color3B(183, 184, 174), false, kBlue},
        {0, 1, "TXT_YOU_WIN", kBlue, engine::Color3B(249, 230, 194), false, kGrey},
        {0, 0, "TXT_YOU_LOST", lostRed, engine::Color3B(183, 184, 174), true, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.result));
        LogCellSt row;
        row.kind = c.kind;
        row.result = c.result;
        row.oldRank = 10;
        row.newRank = 12;
        ArenaLogCell* cell = ArenaLogCell::createCell(engine::Size(492, 100), row);
        ASSERT_NE(cell, nullptr);
        cell->retain();
        engine::Node* bg = cell->getBackground();
        auto* result = dynamic_cast<engine::Label*>(bg->getChildByName("isVictory"));
        auto* rank = dynamic_cast<engine::Label*>(bg->getChildByName("rankLabel"));
        EXPECT_EQ(result->getString(), c.text);
        EXPECT_EQ(result->getColor(), c.textColour);
        EXPECT_EQ(bg->getColor(), c.background);
        EXPECT_EQ(rank->isVisible(), c.rankShown);
        // The rank text is filled in for hidden lines as well; the visibility alone decides
        // whether the player sees it.
        EXPECT_EQ(rank->getString(), "TXT_BASE_RANK: 10 > 12");
        if (c.rankShown) {
            EXPECT_EQ(rank->getColor(), c.rankColour);
        }
        // The cell is 100 high, so a result standing alone is centred at 50. With a rank line
        // below it, it moves up by the scaled value of 20 to make room.
        EXPECT_FLOAT_EQ(result->getPositionY(), 50.f + (c.rankShown ? ScaleFactor::getIphoneIpadValue(20.f) : 0.f));
        cell->release();
    }
}

TEST_F(ArenaLogsTest, TheAgeOfABattleTicksEverySecond) {
    const int now = TimeManager::getInstance()->getCurrentTime();
    LogCellSt row;
    // An age of 59 seconds is one tick short of a minute, so the step below also takes the text
    // over the change from seconds to minutes.
    row.endTime = now - 59;
    ArenaLogCell* cell = ArenaLogCell::createCell(engine::Size(492, 100), row);
    ASSERT_NE(cell, nullptr);
    // The cell is put into the running scene so that the stepped frame reaches its timer.
    scene()->addChild(cell);
    auto* age = dynamic_cast<engine::Label*>(cell->getBackground()->getChildByName("timeNode")->getChildByName("timeLabel"));
    EXPECT_EQ(cell->getSeconds(), 59);
    EXPECT_EQ(age->getString(), UiUtil::timeStringFromSecond(59, 2));
    frames().step(1.0f);
    EXPECT_EQ(cell->getSeconds(), 60);
    EXPECT_EQ(age->getString(), UiUtil::timeStringFromSecond(60, 2));
    cell->removeFromParent();
}

TEST_F(ArenaLogsTest, TheFailureTextAsksForTheSameListAgain) {
    ArenaLogs* w = open();
    ASSERT_NE(w, nullptr);
    // Answering the defence list first leaves the attack request as the one pending, so the
    // failure clearly belongs to the attack list.
    reply(logsBody({{1}}));
    w->touchButton(w->getAttackButton());
    w->failMessage(w->getRequest());
    engine::Label* fail = w->getFailText();
    ASSERT_NE(fail, nullptr);
    touches.tap(fail->getParent()->convertToWorldSpace(fail->getPosition()));
    EXPECT_EQ(asked().size(), 3u);
    // The retry must keep the chosen list: the second word is 1 again and not the 0 the window
    // opened with.
    EXPECT_EQ(asked().back(), (std::vector<int32_t>{kUid, 1, 0, 20}));
    EXPECT_EQ(w->getFailText(), nullptr);
}

// --- the arena window ------------------------------------------------------------------------

class ArenaWindowTest : public ArenaTest {
protected:
    /** The VIP allowance of the arena and the battles fought today. */
    void allowance(int value, int fought) {
        // The table has a single entry, for VIP level 0, so the account's level is set to 0 below
        // to pick it. The battles left are this value minus those fought: 5 and 2 leave 3.
        fixtures().json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"0":[{"gfid":1,"value":)" + std::to_string(value) +
                                                    R"(,"sort":1,"viptips":""}]}})");
        // The loaded tables are dropped first, so a second call within one test brings in the new
        // value instead of keeping the old one.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
        gameFunctions({{"FUNCTION_ARENA_DALIY_NUMBER", 1, 0}}, "");
        account()->setVip(0);
        account()->getUserCount()->setLDailyarena(fought);
    }
    ArenaLayer* open() {
        ArenaLayer* w = ArenaLayer::createArenaLayer();
        if (w != nullptr) w->addAtSceneCenter(false, true);
        return w;
    }
    static std::string title(ArenaLayer* w) {
        // A missing title node or label gives an empty text, so a comparison fails with a readable
        // message instead of a crash.
        engine::Label* l = w->getTitleNode() != nullptr ? w->getTitleNode()->getTitleLabel() : nullptr;
        return l != nullptr ? std::string(l->getString()) : std::string();
    }
};

TEST_F(ArenaWindowTest, TheRankLineReadsADashOnlyWhenBothRanksAreZero) {
    struct Case {
        int rank;
        int yesterday;
        bool dash;
    };
    // The middle case matters most: today's rank is 0 but yesterday's is 5, and that is enough to
    // show ranks instead of the dash.
    for (const Case& c : {Case{0, 0, true}, Case{0, 5, false}, Case{4, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.rank) + "/" + std::to_string(c.yesterday));
        account()->setUserCurrRank(c.rank);
        account()->setUserYesterdayRank(c.yesterday);
        ArenaLayer* w = ArenaLayer::createArenaLayer();
        ASSERT_NE(w, nullptr);
        // The rank node need not be a label. The cast then gives null, which counts as no dash.
        auto* dash = dynamic_cast<engine::Label*>(w->getRankNode());
        EXPECT_EQ(dash != nullptr && dash->getString() == "-", c.dash);
    }
}

TEST_F(ArenaWindowTest, NoBattlesLeftGreysTheStartButtonAndOnlyToasts) {
    struct Case {
        int value;
        int fought;
        int left;
    };
    // More battles than the allowance can have been fought: 3 minus 5 gives -2. The window has to
    // test for less than one battle left, not for exactly zero.
    for (const Case& c : {Case{5, 5, 0}, Case{3, 5, -2}, Case{5, 2, 3}}) {
        SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.fought));
        allowance(c.value, c.fought);
        // The toasts outlive a window, so without this reset a message from one round would be
        // counted in the next.
        ClewFont::getInstance()->reset();
        ArenaLayer* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getBattlesLeft(), c.left);
        const bool none = c.left < 1;
        EXPECT_EQ(w->getStartButton()->getColor(), none ? engine::Color3B(143, 143, 143) : kGreen);
        w->attackTouch();
        EXPECT_EQ(w->getChoosePlayer() == nullptr, none);
        EXPECT_EQ(toasts(), none ? std::vector<std::string>{"TXT_ARENA_BATTLE_TIMES_END_TIPS"} : std::vector<std::string>{});
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
    }
}

TEST_F(ArenaWindowTest, StartBackStartReusesTheListWithAFreshRequestAndSwitchesTheTitle) {
    allowance(5, 0);
    ArenaLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(title(w), "TXT_BASE_ARENA");
    w->attackTouch();
    ChoosePlayer* list = w->getChoosePlayer();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(title(w), "TXT_CHOOSE_OTHER_PLAYERS");
    EXPECT_TRUE(w->getBackButton()->isVisible());
    for (engine::Node* n : w->getMainNodes()) EXPECT_FALSE(n->isVisible());
    // Going back hides the opponent list and keeps it, so the pointer taken above stays valid and
    // the second start can show the same page.
    w->touchBack();
    EXPECT_EQ(title(w), "TXT_BASE_ARENA");
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(w->getBackButton()->isVisible());
    for (engine::Node* n : w->getMainNodes()) EXPECT_TRUE(n->isVisible());
    w->attackTouch();
    EXPECT_EQ(w->getChoosePlayer(), list);
    EXPECT_TRUE(list->isVisible());
    // One request came from the first start and one from the second: the page is reused, its data
    // is not.
    EXPECT_EQ(queuedFrames(ChoosePlayer::kListRequest).size(), 2u);
    EXPECT_EQ(title(w), "TXT_CHOOSE_OTHER_PLAYERS");
}

TEST_F(ArenaWindowTest, TheButtonsOpenTheirWindowsAndTheRewardsBadgeFollowsItsCount) {
    account()->getUserCount()->setNewBubbleData("ranka", 2);
    ArenaLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getRewardsButton()->getNumber(), 2);
    w->rewardsTouch();
    auto* rewards = dynamic_cast<ArenaRewardLayer*>(WindowManager::getInstance()->getWindows().back());
    ASSERT_NE(rewards, nullptr);
    // The count changes while the rewards window is open. The badge is not tied to the stored
    // number; it is read again when that window closes.
    account()->getUserCount()->setNewBubbleData("ranka", 1);
    rewards->removeWindowFromParent();
    frames().step();
    EXPECT_EQ(w->getRewardsButton()->getNumber(), 1) << "set again when the rewards window closes";
    w->logsTouch();
    EXPECT_NE(dynamic_cast<ArenaLogs*>(WindowManager::getInstance()->getWindows().back()), nullptr);
    w->rankingTouch();
    EXPECT_NE(dynamic_cast<TableWindow*>(WindowManager::getInstance()->getWindows().back()), nullptr);
    // Earlier calls to the Java side are cleared, so the one found below must come from the info
    // button.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    w->infoTouch();
    const auto sent = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params, R"({"showSingleFAQ":"38"})");
}

/** Arena buildings 20261 to 20264 with the keepers 61 (two tips, a face), 62 (no tip of positive weight), 63 (empty texts) and 64 (a face file that is missing). */
class ArenaKeeperTest : public ArenaWindowTest {
protected:
    static constexpr int kAcknowledge = 326713;  // the new-mark acknowledgement
    void SetUp() override {
        ArenaWindowTest::SetUp();
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[
            {"buildingid":20261,"btid":2026,"level":1,"ppid":61,"width":2,"height":2},
            {"buildingid":20262,"btid":2026,"level":1,"ppid":62,"width":2,"height":2},
            {"buildingid":20263,"btid":2026,"level":1,"ppid":63,"width":2,"height":2},
            {"buildingid":20264,"btid":2026,"level":1,"ppid":64,"width":2,"height":2}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2026,"name":"TXT_ARENA"}]}})");
        // The sort value is the weight in the draw. Keeper 61 has weights 0 and 2, so the first
        // tip cannot come up and the test is certain of the second despite the random choice.
        // Keeper 62 has a weight of 0 alone, so there is nothing to draw.
        fixtures().json("res/sc/peopleInfo.sc", R"({"s_peopleInfo":{"peopleInfo":[
            {"ppid":61,"type":1,"name":"P61","rsbase":"keeper","face":[],"nowalk":[],
             "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":0,"say":"TXT_NEVER","face":"frown"},{"sort":2,"say":"TXT_TIP","face":"smile"}]}]},
            {"ppid":62,"type":1,"name":"P62","rsbase":"keeper","face":[],"nowalk":[],
             "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":0,"say":"TXT_TIP","face":"smile"}]}]},
            {"ppid":63,"type":1,"name":"P63","rsbase":"keeper","face":[],"nowalk":[],
             "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"","face":""}]}]},
            {"ppid":64,"type":1,"name":"P64","rsbase":"nobody","face":[],"nowalk":[],
             "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"TXT_TIP","face":"smile"}]}]}]}})");
        // Supplies the face of the "keeper" resource with one sequence for each face name in the
        // tips. There is no such file for "nobody", so keeper 64 can speak but has no face to
        // show.
        fixtures().scene("keeper_face.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90], "children": [
            {"class": "Sprite", "frame": {"sheet": "res/people/keeper.plist", "name": "keeper_0.png"}}]},
          "sequences": [{"name": "smile", "duration": 1}, {"name": "frown", "duration": 1}]})");
        fixtures().sheet("res/people/keeper.plist", {{"keeper_0.png", 8, 8}}, engine::Size(8, 8));
        // The tables were already loaded by the base set-up. They are read again from the files
        // above, and the account is then made anew, which is why its uid and bubble data are set
        // once more.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
        AccountManager::clearAccountManager();
        account()->setUid(kUid);
        account()->getUserCount()->setNewBubbleData("{}");
    }
    static void arenaBuilding(int buildingid) {
        EXPECT_NE(account()->getPBuildManager()->createUserBuildById(70, buildingid), nullptr);
    }
    static std::string said(ArenaLayer* w) {
        auto* line = w->getSayBg() != nullptr ? dynamic_cast<engine::Label*>(w->getSayBg()->getChildByName("sayText")) : nullptr;
        return line != nullptr ? std::string(line->getString()) : "<no bubble>";
    }
};

TEST_F(ArenaKeeperTest, TheKeeperSaysATipDrawnByWeightAndShowsItsFace) {
    struct Case {
        int building;  // 0: none
        const char* line;
        bool face;
    };
    // The line and the face are independent. Without a building or a drawable tip there is
    // neither; an empty tip still opens a bubble; a missing face file leaves the text in place.
    const Case cases[] = {
        {20261, "TXT_TIP", true}, {0, "<no bubble>", false}, {20262, "<no bubble>", false},
        {20263, "", false},       {20264, "TXT_TIP", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        // A new account has no buildings, so the arena of the round before cannot lend its keeper
        // to this one.
        AccountManager::clearAccountManager();
        if (c.building != 0) arenaBuilding(c.building);
        ArenaLayer* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(said(w), c.line);
        engine::Node* face = w->getContent()->getChildByName(ArenaLayer::kFaceName);
        EXPECT_EQ(face != nullptr, c.face);
        if (face != nullptr) {
            auto* timeline = dynamic_cast<engine::AnimationManager*>(face->getUserObject());
            ASSERT_NE(timeline, nullptr);
            // The sequence has the name of the face in the drawn tip, so it also confirms that the
            // line and the face come from the same entry.
            EXPECT_EQ(timeline->getRunningSequenceName(), "smile");
            EXPECT_EQ(w->getPlistSet().count("res/people/keeper.plist"), 1u) << "its sheets go with the window";
        }
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
    }
}

TEST_F(ArenaKeeperTest, ThePartnerButtonAcknowledgesANewArenaOnlyWithAnArenaBuilding) {
    struct Case {
        bool building;
        int state;
        int isNew;
        bool acknowledged;
    };
    // The first case meets all three conditions: a building, state 0 and the new mark. Each of the
    // others breaks exactly one of them, and that must be enough to keep the acknowledgement back.
    const Case cases[] = {{true, 0, 1, true}, {false, 0, 1, false}, {true, -1, 1, false}, {true, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.building << " " << c.state << " " << c.isNew);
        AccountManager::clearAccountManager();
        if (c.building) arenaBuilding(20262);
        gameFunctions({{"FUNCTION_ARENA", 1, c.state}}, "");
        account()->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_ARENA")->setNew(c.isNew);
        ArenaLayer* w = open();
        ASSERT_NE(w, nullptr);
        // Frames from earlier rounds stay in the queue, so the number is taken just before the
        // touch and compared with the one after it.
        const std::size_t before = queuedFrames(kAcknowledge).size();
        w->partnerTouch();
        const auto calls = queuedFrames(kAcknowledge);
        ASSERT_EQ(calls.size(), before + (c.acknowledged ? 1 : 0));
        if (c.acknowledged) {
            const auto words = calls.back().words();
            ASSERT_GE(words.size(), 2u);
            // Just the last two words are compared; the size check before this keeps end() - 2
            // inside the list.
            EXPECT_EQ(std::vector<int32_t>(words.end() - 2, words.end()), (std::vector<int32_t>{AirGameFunction, 1}));
        }
        EXPECT_NE(dynamic_cast<PetMypetPartner*>(WindowManager::getInstance()->getWindows().back()), nullptr);
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
    }
}

TEST_F(ArenaKeeperTest, TheTutorialCuesPutTheHandOverTheirButtons) {
    ArenaLayer* w = open();
    ASSERT_NE(w, nullptr);
    engine::NotificationCenter::getInstance()->postNotification("NOVICE_ARROW_PARENER_BUTTON");
    EXPECT_EQ(w->getPartnerButton()->getButtonType(), 1);
    EXPECT_NE(ArrowsSprite::getInstance()->getShield(), nullptr);
    // The first cue's shield has to go before the second cue is posted, or the next check would
    // pass without anything new being shown.
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    engine::NotificationCenter::getInstance()->postNotification("ARENA_ATTACK_BUTTON");
    EXPECT_NE(ArrowsSprite::getInstance()->getShield(), nullptr);
    EXPECT_NE(w->getStartButton()->getButtonType(), 1);
}

TEST_F(ArenaKeeperTest, EnteringLoadsThePartnerGuideForANewArenaAndReportsToALoadedTaskGuide) {
    for (int isNew : {1, 0}) {
        SCOPED_TRACE(isNew);
        AccountManager::clearAccountManager();
        gameFunctions({{"FUNCTION_ARENA", 1, 0}}, "");
        // The new mark alone differs between the two rounds, so the loaded guide scripts can be
        // put down to it.
        account()->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_ARENA")->setNew(isNew);
        // Two steps are loaded so that the index can move from the first to the second when the
        // window reports that it was opened. This happens in both rounds, new arena or not.
        account()->getPScriptManager()->setScriptVector({91001, 91002});
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(account()->getPGuideScriptManager()->getScriptVector(),
                  isNew == 1 ? (std::vector<int>{1060010, 1060030, 1060040}) : std::vector<int>{});
        EXPECT_EQ(account()->getPScriptManager()->getScriptIndex(), 1u) << "the task guide took step 91001";
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        // The tutorial hand is shared and outlives the window, so it is dismissed before the next
        // round opens its own.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
    }
}

}  // namespace
}  // namespace arena_test
