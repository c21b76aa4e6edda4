// The event handler base through a probe handler against the fake game server: event keys, the end event, the battle hand-over, rewards and the end notice.
#include "AdventureFixture.h"

#include "Features/WorldMap/EventBase.h"
#include "Guide/NoviceFightScene.h"
#include "Model/GameFunctionManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Net/MsgError.h"
#include "Scene/FightScene/FightScene.h"
#include "UI/CommonDialog.h"
#include "engine/actions/ActionManager.h"
#include "support/guide/GuideSteps.h"

namespace adventure_test {
namespace {

/** A handler that only does what the test asks of its base. */
class ProbeHandler : public EventBase {
public:
    // Binds event and window through the base's own `initEvent`. Both may be null here: a null
    // window leaves out all display, a null event leaves a handler with nothing to report.
    ProbeHandler(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }
    int ends = 0;
};

// Calls the handler base directly through the probe instead of playing an event, mostly without a
// window. Each test sets up account events and the adventure first, because the handler takes its
// `EventInfo` from the current manager. Results are read from the event and quest state, the fake
// server's requests and the children of the running scene.
class EventBaseTest : public AdventureTest {
protected:
    /** The bodies of request `id` as [uid, fields...] words. */
    std::vector<std::vector<uint8_t>> sentBodies(int id, std::size_t expected) { return bodiesAt(server, id, expected); }
    // A battle is a direct child of the running scene, so only that level is searched; null means
    // that none is open.
    static FightScene* runningBattle() {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* battle = dynamic_cast<FightScene*>(child)) return battle;
        }
        return nullptr;
    }
    // Gives the account a single game function and its user record, joined by gfid 1, so that only
    // `state` varies.
    static void partnerItem(int state) {
        auto* f = new ZQGameFunction();
        f->setGfid(1);
        f->setUnkey("FUNCTION_PARTNER_ITEM");
        auto* u = new ZQUserGameFunction();
        u->setGfid(1);
        u->setState(state);
        u->setGameFunction(f);
        myAccount->getPGameFunctionManager()->setGameFunctionScVector({f});
        myAccount->getPGameFunctionManager()->setUserGameFunctionVector({u});
    }
};

TEST_F(EventBaseTest, RequestsNameTheEventByUeidInEventModeOneElseByEiid) {
    // Both rows have ueid 64, so the key alone tells which id was sent: 64 for quest 6001, whose
    // row has eventmode 1, and the eiid 540 for quest 5001.
    struct Case { int qiid, type, eiid, key; } cases[] = {{6001, 1, 640, 64}, {5001, 0, 540, 540}};
    std::size_t sent = 0;
    for (const Case& c : cases) {
        ++sent;
        events(c.qiid, {{64, c.eiid}});
        adventure(c.qiid, c.type);
        ProbeHandler handler(eventAt(c.eiid), nullptr);
        handler.sendEndEvent();
        // `gotoFight()` does nothing until this flag is set.
        handler.isFight = true;
        handler.gotoFight();
        EXPECT_EQ(sentBodies(EventBase::kEndEventRequest, sent).back(), body({c.key})) << c.qiid;
        EXPECT_EQ(sentBodies(EventBase::kFightRequest, sent).back(), body({c.key})) << c.qiid;
        // Removed so that the next case does not find this battle.
        if (FightScene* battle = runningBattle()) battle->removeFromParent();
    }
}

TEST_F(EventBaseTest, EndEventFinishesTheEventAndMovesTheQuestOn) {
    struct Case { int qiid, type, eiid, questState; } cases[] = {{5001, 0, 560, 0}, {6001, 1, 640, 5}};
    for (const Case& c : cases) {
        events(c.qiid, {{1, c.eiid}});
        adventure(c.qiid, c.type);
        // Starts from a state other than 0, so the island quest's return to 0 can be told from the
        // kingdom quest's unchanged 5.
        quest(c.qiid)->setState(5);
        ProbeHandler handler(eventAt(c.eiid), nullptr);
        handler.sendEndEvent();
        EXPECT_EQ(eventAt(c.eiid)->getState(), 2) << c.qiid;
        // One past the event's location: 61 for event 560 at 60, and 41 for event 640 at 40.
        EXPECT_EQ(quest(c.qiid)->getProgress(), eventAt(c.eiid)->getLocation() + 1) << c.qiid;
        EXPECT_EQ(quest(c.qiid)->getState(), c.questState) << "island quests go back to state 0";
    }
    // A failure of the end event puts the event back; any other failure leaves it.
    ProbeHandler handler(eventAt(640), nullptr);
    handler.sendEndEvent();
    // The reply type is set by hand to act out a failure without the server. The fight reply comes
    // first and must leave state 2; only the end event's reply may bring back 0.
    handler.getRequest()->setReceiveMesType(EventBase::kFightReply);
    handler.failMessage(handler.getRequest());
    EXPECT_EQ(eventAt(640)->getState(), 2);
    handler.getRequest()->setReceiveMesType(EventBase::kEndEventReply);
    handler.failMessage(handler.getRequest());
    EXPECT_EQ(eventAt(640)->getState(), 0);
}

TEST_F(EventBaseTest, GotoFightOnlyWhenAskedAndTheConnectionStands) {
    events(5001, {{1, 570, 0, {}, "[]"}});
    EventInfoManager* a = adventure(5001, 0);
    ProbeHandler handler(eventAt(570), nullptr);
    // First call with the flag unset, second with the flag set but the adventure paused; either
    // one alone has to stop the battle.
    handler.gotoFight();
    a->setIsPause(true);
    handler.isFight = true;
    handler.gotoFight();
    // Gives a wrongly sent request time to reach the server, as an empty list would prove nothing
    // right after the call.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(EventBase::kFightRequest).empty()) << "not asked, then paused";
    EXPECT_EQ(eventAt(570)->getState(), 0);
    EXPECT_EQ(runningBattle(), nullptr);

    a->setIsPause(false);
    // The flag is still set from above, so lifting the pause is the only change that lets the
    // fight start.
    handler.gotoFight();
    EXPECT_EQ(eventAt(570)->getState(), 1);
    EXPECT_TRUE(myAccount->getPetsManager()->getEnemyPetPartner().empty()) << "[] makes no enemy";
    EXPECT_TRUE(a->getisGoFight());
    EXPECT_EQ(a->getCurrentEvent(), eventAt(570));
    EXPECT_EQ(a->getLocation(), 70);
    EXPECT_EQ(sentBodies(EventBase::kFightRequest, 1).size(), 1u);
    FightScene* battle = runningBattle();
    ASSERT_NE(battle, nullptr) << "the battle still opens";
    ASSERT_NE(battle->getFightLayer(), nullptr);
    battle->removeFromParent();
}

TEST_F(EventBaseTest, EnemiesComeOnlyFromWellFormedElements) {
    // Two of six elements pass. The third names pet 4040, the fourth has its epid as text, and the
    // last two are no objects. In the second only optional values have the wrong kind, so it still
    // counts.
    const std::string enemy = R"([{"epid":1,"piid":1001,"level":7,"zoom":120,"mastery":[3,4],"quality":[1,2]},
        {"epid":2,"piid":1002,"level":"9","zoom":[1],"mastery":[],"quality":["x"]},
        {"epid":3,"piid":4040},{"epid":"4","piid":1001},[1],7])";
    EXPECT_EQ(EventBase::createEnemies(enemy), 2);
    const auto enemies = myAccount->getPetsManager()->getEnemyPetPartner();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->getEnemyLevel(), 7);
    EXPECT_EQ(enemies[0]->getEnemyZoom(), 120);
    EXPECT_EQ(enemies[0]->getMasteryslots(), (std::vector<int>{3, 4}));
    EXPECT_EQ(enemies[0]->getQuality(), (std::vector<int>{1, 2}));
    EXPECT_EQ(enemies[1]->getEpid(), 2);
    EXPECT_EQ(enemies[1]->getEnemyZoom(), 0) << "wrong kinds count as absent";
    EXPECT_TRUE(enemies[1]->getQuality().empty());
    // Empty text, an object instead of a list, and broken JSON all give no enemies. The first
    // round also has to clear the two pets made above.
    for (const char* text : {"", "{}", "[", "not json"}) {
        EXPECT_EQ(EventBase::createEnemies(text), 0) << text;
        EXPECT_TRUE(myAccount->getPetsManager()->getEnemyPetPartner().empty()) << "the old team is cleared: " << text;
    }
}

TEST_F(EventBaseTest, TheTutorialAndThePartnerItemStageTakeTheirOwnWays) {
    events(5001, {{1, 570, 0, {}, "[]"}});
    EventInfoManager* a = adventure(5001, 0);
    partnerItem(0);
    myAccount->setNewuser(112, false, false);
    ProbeHandler handler(eventAt(570), nullptr);
    handler.isFight = true;
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::holdSteps(*novice, {200200});  // a jump to it shows as index 1
    handler.gotoFight();
    EXPECT_EQ(novice->getScriptIndex(), 1u) << "the tutorial jumps to the partner-item step";
    if (FightScene* battle = runningBattle()) battle->removeFromParent();

    // The first jump moved the script, so the tutorial stage and the held step are set again
    // before the second call.
    myAccount->setNewuser(112, false, false);
    engine::test::guide::holdSteps(*novice, {200200});
    // Everything else equals the first call, so the index staying 0 is due to the chapter type
    // alone.
    a->setChapterType(1);
    handler.gotoFight();
    EXPECT_EQ(novice->getScriptIndex(), 0u) << "island quests only";
    if (FightScene* battle = runningBattle()) battle->removeFromParent();

    myAccount->setState(9);
    handler.gotoFight();
    EXPECT_EQ(runningBattle(), nullptr);
    NoviceFightScene* tutorial = nullptr;
    // The tutorial battle is not a `FightScene`, so `runningBattle()` misses it; it is found as
    // the tagged layer inside one of the scene's children.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* t = dynamic_cast<NoviceFightScene*>(child->getChildByTag(FightLayer::kLayerTag))) tutorial = t;
    }
    ASSERT_NE(tutorial, nullptr) << "the tutorial battle in account state 9";
    EXPECT_EQ(tutorial->getEventId(), 570);
    EXPECT_EQ(tutorial->getBackgroundSheet(), "res/all/fight_bg");
    EXPECT_FALSE(tutorial->isScheduled(ENGINE_SEL_SCHEDULE(FightLayer::updateAttack))) << "the tutorial starts it";
    // Takes away the layer's parent, which is the node that was added to the scene.
    tutorial->getParent()->removeFromParent();
}

TEST_F(EventBaseTest, BoxRewardsShowAndCreditWhatHasAnIconAndAnAmount) {
    // Only the first reward has both an icon and an amount; item 3007 has an icon but amount 0,
    // and the third triple is all zeros. Hence a single row.
    events(5001, {{1, 540, 0, {1000, 1001, 50, 3000, 3007, 0, 0, 0, 0}}});
    adventure(5001, 0);
    ExploreWindow* window = open();
    ASSERT_NE(window, nullptr);
    engine::Node* node = window->getEventNodes().at(40);
    ASSERT_NE(node, nullptr);
    ProbeHandler handler(eventAt(540), window);
    // Counts an end only if the callback names this very handler as the sender.
    handler.endCallback = [&handler](EventInfo*, EventBase* by) { handler.ends += by == &handler; };
    const int gems = myAccount->getGems();
    handler.showEventItem(node, nullptr);
    EXPECT_EQ(myAccount->getGems(), gems + 50);
    engine::Label* row = labelWith(window, " x50");
    ASSERT_NE(row, nullptr);
    engine::Node* column = row->getParent()->getParent();
    EXPECT_EQ(column->getChildrenCount(), 1u) << "one row";
    // The event's scene file marks the starting point with tag 5656. It goes through world space
    // into the window's coordinates, because node and rewards have different parents.
    const engine::Vec2 anchor = window->convertToNodeSpace(node->getChildByTag(5656)->convertToWorldSpace(engine::Vec2::ZERO));
    EXPECT_NEAR(column->getPositionX(), anchor.x - ScaleFactor::getIphoneIpadValue(34), 0.01);
    const float y0 = column->getPositionY();
    // Actions run in scaled time, so real seconds are divided by the scale: at 1.5, half a second
    // of the action takes a third of a second.
    frames().runFor(0.5 / timeScale());
    EXPECT_NEAR(column->getPositionY() - y0, ScaleFactor::getIphoneIpadValue(50), 2.0) << "rising 100 in 1 s";
    frames().runFor(1.0 / timeScale());
    EXPECT_TRUE(node->isVisible()) << "the node fades for 2 s";
    EXPECT_EQ(handler.ends, 0);
    // Scaled time is now 0.5 + 1.0 + 0.6 = 2.1 s, just past the 2 s fade; the check before it was
    // at 1.5 s.
    frames().runFor(0.6 / timeScale());
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(handler.ends, 1) << "no after-story: the event ends";
}

TEST_F(EventBaseTest, DestroyedHandlerPostsItsEventEnd) {
    events(5001, {{1, 540}});
    adventure(5001, 0);
    model_test::NoteLog notes({"EventEnd"});
    { ProbeHandler none(nullptr, nullptr); }
    // The inner block destroys the handler before this line, so a notice from the destructor would
    // already be logged.
    EXPECT_TRUE(notes.take().empty()) << "no event, no notice";
    { ProbeHandler handler(eventAt(540), nullptr); }
    const auto posted = notes.take();
    ASSERT_EQ(posted.size(), 1u);
    // The notice carries the event's eiid 540, not its ueid 1.
    EXPECT_EQ(posted[0].arg, 540);
}

}  // namespace
}  // namespace adventure_test
