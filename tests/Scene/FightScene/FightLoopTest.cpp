// Battle loop tests: one action at a time and its release, the watchdog, depths, targets, the player's choice, the end and its report.
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Arena/ArenaLayer.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Model/EventInfo.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/ResourceType.h"
#include "Model/ScriptManager.h"
#include "Model/StoryManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/BatttleEndWin.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/SayDialog.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/FakeJavaSide.h"
#include "support/battle/BattleLoop.h"
#include "support/battle/BattleRecorder.h"
#include "support/guide/GuideSteps.h"
#include "support/harness/Touches.h"
#include "support/net/QueuedFrames.h"
#include "user_function.pb.h"

namespace {

using battle_test::recorder;

using battle_test::BattleEffectTest;

/** One hit as the battle shows it: frame, attacker id, target id, damage, hit points after. */
using Hit = std::tuple<int, int, int, int, int>;

// Finds pets by id and logs a battle frame by frame. The tests rely on how ids are given: own pets
// count up from 100 and enemies from 200, in the order passed to team() and enemies(), so 101 is
// the second own pet and 202 the third enemy. Dividing an id by 100 therefore gives its side, and
// the remainder its place in that side.
class FightLoopTest : public battle_test::BattleLoopTest {
protected:
    // Searches the layer's current list of nodes, so the result is null once a fallen pet has left
    // it, and also for a reserve that has not come in yet. Several tests use that null as proof
    // that a pet is gone.
    static PetNode* nodeOf(FightLayer* layer, int id) {
        for (PetNode* p : layer->getPetNodes()) {
            if (p->getFightPetObj()->getId() == id) return p;
        }
        return nullptr;
    }
    // Keeps the order of the given list, so a comparison with an expected list checks the order of
    // the targets as well as their number.
    static std::vector<int> ids(const std::vector<PetNode*>& pets) {
        std::vector<int> out;
        for (PetNode* p : pets) out.push_back(p->getFightPetObj()->getId());
        return out;
    }
    /** Enemies of distinct epids (10, 11, ...) of those forms at level 1. */
    static void enemies(const std::vector<int>& forms) {
        // Clearing first makes a further call replace the enemies of the battle before. The tests
        // that loop over several battles call this once per round and would otherwise gather
        // enemies.
        pets()->clearEnemyPet();
        int epid = 10;
        for (int form : forms) enemy(epid++, form, 1);
    }

    /** Plays the started battle to its result, logging every change of hit points. */
    std::vector<Hit> playOut(FightLayer* layer, int* framesTaken = nullptr, int maxFrames = 20000,
                             std::vector<std::vector<std::string>>* texts = nullptr) {
        std::vector<Hit> hits;
        std::map<int, int> hp;
        // The starting hit points are read before the first frame, because the loop below logs
        // nothing but differences from the value it saw last.
        for (PetNode* p : layer->getPetNodes()) hp[p->getFightPetObj()->getId()] = p->getFightPetObj()->getNowHp();
        std::map<int, FightPetObj*> records;
        // The fighters' records are collected once, apart from their nodes. A node can leave the
        // layer when its pet dies, while the record still tells the hit points, so the killing
        // blow is logged too.
        for (PetNodeType side : {PetNodeTypeOwn, PetNodeTypeEnemy}) {
            for (FightPetObj* o : fm()->getFightPetObjByPetNodeType(side)) records[o->getId()] = o;
        }
        // Writes over the values taken from the nodes and adds fighters that have no node yet,
        // such as the fourth enemy waiting in reserve. Every id in hp needs an entry in records,
        // since the loop below looks it up there and reads through the pointer.
        for (const auto& [id, o] : records) hp[id] = o->getNowHp();
        int f = 0;
        int lastActor = -1;
        // Ends when the result opens or after maxFrames, whichever comes first. The returned list
        // does not tell which it was, so most callers check getResultOpened() before they judge
        // the hits.
        for (; f < maxFrames && !layer->getResultOpened(); ++f) {
            frames().step();
            // Remembers the last pet seen acting. A change in a frame without a current actor is
            // credited to that pet, for instance when the action was released in the very frame of
            // the hit; before the first action the attacker is -1.
            if (PetNode* actor = layer->getCurrentActor()) lastActor = actor->getFightPetObj()->getId();
            for (auto& [id, before] : hp) {
                const int now = records[id]->getNowHp();
                if (now != before) {
                    // Damage is the fall since the last frame: 2500 to 1000 gives 1500, and a heal
                    // from 400 to 600 gives -200. Two hits on one pet within a frame merge into
                    // one entry, and changes of several pets in one frame are logged in the order
                    // of their ids, as the map is sorted.
                    hits.emplace_back(f, lastActor, id, before - now, now);
                    if (texts != nullptr) {
                        // The target may already have left the layer. An empty list is then
                        // stored, so that texts[i] still belongs to hits[i].
                        PetNode* target = nodeOf(layer, id);
                        texts->push_back(target != nullptr ? shownText(target) : std::vector<std::string>{});
                    }
                }
                before = now;
            }
        }
        // The counter goes up after each step, so this is the number of frames actually played: a
        // result opened by the very first step gives 1.
        if (framesTaken != nullptr) *framesTaken = f;
        return hits;
    }

    engine::test::Touches touches;
};

// The pet's rect is in its own coordinates, while a tap is given in world coordinates, so the
// middle of the rect is converted through the node. It has to be asked for again if the pet has
// moved.
engine::Vec2 centreOf(PetNode* p) {
    const engine::Rect r = p->rect();
    return p->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
}

// --- a whole battle -----------------------------------------------------------------------------------

TEST_F(FightLoopTest, AOneAgainstOneBattleHitsByTheElementRuleAndReportsTheWin) {
    team(0, {1});           // water, near
    enemies({2101});        // fire, ranged
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    FightPetObj* mine = own(0);
    FightPetObj* theirs = foe(0);
    const std::vector<Hit> hits = playOut(layer);
    ASSERT_TRUE(layer->getResultOpened());
    ASSERT_FALSE(hits.empty());
    // These two totals replay the battle from the log alone: each hit's damage is taken off, and
    // the result must match the hit points the battle itself reported after that hit. A lost or
    // doubled entry would break the chain at the next comparison.
    int hp = theirs->getTotalHp();
    int myHp = mine->getTotalHp();
    for (const auto& [frame, attacker, target, damage, after] : hits) {
        if (target == theirs->getId()) {
            EXPECT_EQ(attacker, mine->getId()) << frame;
            // The log holds the fall of hit points, not the nominal blow, so the last hit is cut
            // to what was left. With an attack of 1000 the blow is 1500; against 1000 remaining
            // hit points the entry reads 1000.
            EXPECT_EQ(damage, std::min(hp, mine->getAttack() * 150 / 100)) << "water suppresses fire, frame " << frame;
            hp -= damage;
        } else {
            EXPECT_EQ(attacker, theirs->getId()) << frame;
            // No cap is needed on this side: the own pet has to survive for the win that is
            // checked below, so none of the enemy's blows can be cut short by its remaining hit
            // points.
            EXPECT_EQ(damage, theirs->getAttack() * 50 / 100) << "fire is suppressed by water, frame " << frame;
            myHp -= damage;
        }
        EXPECT_EQ(after, target == theirs->getId() ? hp : myHp);
    }
    EXPECT_LE(hp, 0);
    // The argument of gameOver tells the outcome: 2 is a win for the player and 1 a loss. The list
    // must hold one element, so a second call for the same battle would fail here as well.
    EXPECT_EQ(recorder(layer).gameOverCalls, std::vector<int>{2});
    const auto sent = net_test::queuedFrames(327175);
    ASSERT_EQ(sent.size(), 1u);
    // The report's words are the user's id, the id of the user event and the outcome, 1 for a win
    // and 0 for a loss. No user event belongs to this battle, so the middle word is 0.
    EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), 0, 1}));
    EXPECT_TRUE(layer->getNoOwnLoss());
}

TEST_F(FightLoopTest, AHandWorkedShortBattle) {
    // The manager is a singleton that outlives a battle, so it is thrown away first; otherwise the
    // event set by an earlier user could decide the id in the report and the state written to the
    // row.
    EventInfoManager::destroy();
    EventInfo* event = EventInfo::create();
    auto* row = new UserEvent();
    row->setUeid(41);
    event->setUserEvent(row);
    // Gives up the creator's reference and leaves the row to the event. The pointer stays in use
    // below, so the event must live on until the row's state has been read after the battle.
    row->release();
    event->setEventMode(1);
    EventInfoManager::getInstance()->setCurrentEvent(event);
    ownPet(8, 1201);        // water, near: attack 1000, 2000 hit points, wait 1000 ms
    team(0, {8});
    enemies({7101});        // fire, near: attack 800, 2500 hit points, wait 1500 ms
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    const int mine = own(0)->getId();
    const int theirs = foe(0)->getId();
    ASSERT_EQ(own(0)->getTotalHp(), 2000);
    ASSERT_EQ(foe(0)->getTotalHp(), 2500);
    std::vector<std::vector<std::string>> texts;
    const std::vector<Hit> hits = playOut(layer, nullptr, 20000, &texts);
    ASSERT_TRUE(layer->getResultOpened());
    ASSERT_GE(texts.size(), 2u);
    // The shown number is the damage divided by 100: 1500 appears as -15 and 400 as -4. The word
    // before it names the element relation as seen from the attacker, strong for water on fire and
    // weak the other way.
    EXPECT_EQ(texts[0], (std::vector<std::string>{"Strong", "-15"}));
    EXPECT_EQ(texts[1], (std::vector<std::string>{"Weak", "-4"}));
    // Water suppresses fire: 1000 * 150 % on the enemy, 800 * 50 % back.
    const std::vector<std::tuple<int, int, int, int>> expected = {
        {mine, theirs, 1500, 1000}, {theirs, mine, 400, 1600}, {mine, theirs, 1000, 0}};
    // The third blow would again be 1500, but the enemy has just 2500 - 1500 = 1000 hit points
    // left, so the logged damage is 1000 and the hit points end at 0. The enemy gets one blow in
    // between, which leaves the own pet at 2000 - 400 = 1600.
    ASSERT_EQ(hits.size(), expected.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const auto& [frame, attacker, target, damage, after] = hits[i];
        EXPECT_EQ(std::make_tuple(attacker, target, damage, after), expected[i]) << "hit " << i << ", frame " << frame;
    }
    EXPECT_EQ(recorder(layer).gameOverCalls, std::vector<int>{2});
    EXPECT_EQ(row->getState(), 3);
    const auto sent = net_test::queuedFrames(327175);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), 41, 1}));
}

TEST_F(FightLoopTest, TheSameSeedGivesTheSameHits) {
    // Each side: 9101 (burns every enemy, heals an ally drawn by 7111), 9201 (strikes, heals a
    // burning ally drawn by 7113) and 1101; skills fire by themselves.
    ownPet(9, 9101);
    ownPet(10, 9201);
    std::vector<Hit> first;
    for (int run = 0; run < 2; ++run) {
        // Both generators are set anew for each run. They keep their state from one battle to the
        // next, so seeding them once before the loop would let the second run go on from where the
        // first one stopped.
        engine::rand48::srand48(7);
        engine::random::seed(7);
        team(0, {9, 10, 1});
        enemies({9101, 9201, 1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        fm()->setAutoFire(true);
        std::vector<Hit> hits = playOut(layer);
        ASSERT_TRUE(layer->getResultOpened());
        // Heals (a rise of hit points) at the hands of each kind of caster, on its own side.
        std::map<int, int> heals;
        for (const auto& [frame, attacker, target, damage, after] : hits) {
            // A negative damage is a heal. The division by 100 asks for caster and healed pet on
            // the same side, and the remainder picks the kind of caster: 101 healing 100 gives 1
            // == 1 and counts under heals[1], the place of form 9201 on either side.
            if (damage < 0 && attacker / 100 == target / 100) ++heals[attacker % 100];
        }
        EXPECT_GT(heals[0], 0) << "7111 drew allies to heal, run " << run;
        EXPECT_GT(heals[1], 0) << "7113 drew burning allies to heal, run " << run;
        // The first run sets the pattern and the second is compared with it in full, frame numbers
        // included, so even a shift of one frame with equal damage counts as a difference.
        if (run == 0) {
            first = hits;
        } else {
            EXPECT_EQ(hits, first) << "frame, attacker, target, damage and hit points";
        }
        endBattle();
    }
    // Each draw comes from its own seedable generator: another seed of either changes the battle.
    for (const auto& [seed48, seedEngine] : {std::pair{8, 7}, std::pair{7, 8}}) {
        engine::rand48::srand48(seed48);
        engine::random::seed(seedEngine);
        // The same line-up as in the runs above, so the changed seed is the sole difference. One
        // seed moves to 8 while the other stays at 7; an unchanged battle would mean that the
        // moved generator has no part in it.
        team(0, {9, 10, 1});
        enemies({9101, 9201, 1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        fm()->setAutoFire(true);
        // Compares whole logs, so one other target or one shifted frame is enough. Two seeds may
        // by chance draw alike, which means that these values suit this line-up and may need
        // another choice when the forms or the order of draws change.
        EXPECT_NE(playOut(layer), first) << seed48 << " " << seedEngine;
        endBattle();
    }
}

TEST_F(FightLoopTest, FasterSpeedsGiveTheSameHitsInFewerFrames) {
    ownPet(8, 1201);
    // Form 1101 (2000 ms) and the hand-worked battle's form 1201 (1000, 2000 hit points, 1000 ms)
    // against the fire pet 7101 (800, 2500 hit points, 1500 ms); and 1101 against the fire pet 2101
    // (1000 ms), where after the first release the own pet is full 0.1 s before the enemy.
    const std::pair<int, int> pairs[] = {{1, 7101}, {8, 7101}, {1, 2101}};
    for (const auto& [upid, enemyForm] : pairs) {
        std::vector<Hit> first;
        int framesAt100 = 0;
        for (const float speed : {1.f, 1.2f, 1.5f}) {
            team(0, {upid});
            enemies({enemyForm});
            FightLayer* layer = startBattle();
            ASSERT_NE(layer, nullptr);
            // The scale is set on the scheduler after the battle has been started and before
            // playOut takes the first step, so the whole logged part runs at one speed.
            engine::Director::getInstance()->getScheduler()->setTimeScale(speed);
            // The frames used are compared with those at speed 1 divided by the speed. If that
            // battle took 300 frames, 200 are expected at 1.5; with three hits the difference may
            // be 3 * 3 + 3 = 12 frames.
            int taken = 0;
            std::vector<Hit> hits = playOut(layer, &taken);
            ASSERT_TRUE(layer->getResultOpened()) << upid << " " << speed;
            EXPECT_EQ(recorder(layer).gameOverCalls, std::vector<int>{2}) << upid << " " << speed;
            // Speed 1 has to stay the first entry of the list: its hits and frames are the measure
            // for the others, which are compared against empty data if they come earlier.
            if (speed == 1.f) {
                first = hits;
                framesAt100 = taken;
                endBattle();
                continue;
            }
            ASSERT_EQ(hits.size(), first.size()) << upid << " " << speed;
            // Compares attacker, target and damage but not the frame, which has to differ between
            // speeds. The hit points after the blow are left out too, as they follow from equal
            // damage in equal order.
            for (std::size_t i = 0; i < hits.size(); ++i) {
                EXPECT_EQ(std::get<1>(hits[i]), std::get<1>(first[i])) << upid << " " << speed << " hit " << i;
                EXPECT_EQ(std::get<2>(hits[i]), std::get<2>(first[i])) << upid << " " << speed << " hit " << i;
                EXPECT_EQ(std::get<3>(hits[i]), std::get<3>(first[i])) << upid << " " << speed << " hit " << i;
            }
            // One loop tick (three frames of 1/30 s) of slack per action.
            EXPECT_NEAR(taken, framesAt100 / speed, 3.0 * static_cast<double>(hits.size()) + 3.0) << upid << " " << speed;
            endBattle();
        }
    }
}

// --- the loop -------------------------------------------------------------------------------------------

TEST_F(FightLoopTest, OneActionAtATimeInQueueOrderWithTheOthersFrozenUntilTheRelease) {
    team(0, {1, 3, 5});  // three of the same form: ready in the same tick
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return layer->getIsAttacking(); }, 300));
    PetNode* actor = layer->getCurrentActor();
    ASSERT_NE(actor, nullptr);
    // This is a copy of the queue at the start of the action. The battle goes on changing its own
    // queue, while the order to be checked must be the one that stood at this moment.
    const std::list<PetNode*> waiting = fm()->getAttackQueue();
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), actor), waiting.end()) << "the actor left the queue";
    for (PetNode* p : layer->getPetNodes()) EXPECT_TRUE(p->getIsStopCD()) << p->getFightPetObj()->getId();
    // The pet already acting comes first, followed by the waiting ones from the oldest to the
    // newest, which is the order in which the actions are expected.
    std::vector<int> order{actor->getFightPetObj()->getId()};
    for (PetNode* p : waiting) order.push_back(p->getFightPetObj()->getId());
    // Each next actor is the oldest queued one, only after the previous one's release.
    std::vector<int> actors{order.front()};
    for (int f = 0; f < 2000 && actors.size() < 3; ++f) {
        PetNode* before = layer->getCurrentActor();
        frames().step();
        PetNode* now = layer->getCurrentActor();
        // A new action is recognised by a changed, non-null actor. The check on the pet before it
        // asks for at least one frame end without an actor between two actions, so a direct
        // hand-over from one pet to the next would fail.
        if (now != nullptr && now != before) {
            EXPECT_EQ(before, nullptr) << "a new action began while one was running";
            actors.push_back(now->getFightPetObj()->getId());
        }
    }
    // Two actors are enough to judge the order of the queue. The loop tries for three, but the
    // battle may be decided before a third one gets its turn.
    ASSERT_GE(actors.size(), 2u);
    EXPECT_EQ(actors[1], order[1]);
}

TEST_F(FightLoopTest, TheWatchdogReleasesALostActionButNotAPausedOne) {
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return layer->getIsAttacking(); }, 300));
    PetNode* actor = layer->getCurrentActor();
    ASSERT_NE(actor, nullptr);
    // The attack's callbacks are lost: it never reports.
    for (PetNode* p : layer->getPetNodes()) {
        // Both listeners are removed from every pet, since the running attack waits for reports
        // from animations that may play on either side. Without them nothing but the watchdog can
        // release the action.
        p->setCompletedListener(nullptr);
        p->setFrameEventListener(nullptr);
    }
    // The pause lasts 7 s, longer than the watchdog's 5 s, so a watchdog that counted paused time
    // would have released the action by the check below.
    layer->pauseGame();
    frames().runFor(7.0);
    EXPECT_TRUE(layer->getIsAttacking()) << "paused for longer than 5 s";
    layer->resumeGame();
    // 400 frames are about 13 s at 30 frames a second, well beyond the 5 s limit, so a failure
    // here means that no release came at all and not that it came a little late.
    ASSERT_TRUE(frames().runUntil([&] { return !layer->getIsAttacking(); }, 400));
    EXPECT_GT(layer->getStuckTime(), -1.f);
    for (PetNode* p : layer->getPetNodes()) EXPECT_FALSE(p->getIsStopCD()) << "every clock runs again";
    EXPECT_EQ(layer->getCurrentActor(), nullptr);
    // The count is taken after the watchdog's release. The two waits that follow ask for a new
    // attack to begin and for one more end than this, which shows that the loop took up its work
    // again.
    const std::size_t ends = recorder(layer).attackEndCalls.size();
    ASSERT_TRUE(frames().runUntil([&] { return layer->getIsAttacking(); }, 400)) << "the next attack starts";
    ASSERT_TRUE(frames().runUntil([&] { return recorder(layer).attackEndCalls.size() > ends; }, 400));
}

TEST_F(FightLoopTest, AnAttackUnderWayWhenTheBattleIsLeftEndsWithIt) {
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return layer->getIsAttacking(); }, 300));
    auto* centre = engine::NotificationCenter::getInstance();
    // A running attack listens for deaths through the notification centre. The count is checked
    // while the attack runs, since the 0 expected after the battle would prove nothing if no
    // observer had been there to begin with.
    ASSERT_EQ(centre->observerCount(AttackBase::kPetDie), 1) << "the running attack hears deaths";
    // Left as the escape leaves it: the pets go, the walk back never ends, nothing reports.
    layer->clearPetNode();
    endBattle();
    EXPECT_EQ(centre->observerCount(AttackBase::kPetDie), 0) << "a later battle's deaths reach no attack of this one";
}

TEST_F(FightLoopTest, ASkillThatCannotRunIsDroppedAndNormalAttacksGoOn) {
    // With auto fight on a full skill clock raises the skill again every frame.
    for (const bool autoFire : {false, true}) {
        SCOPED_TRACE(autoFire);
        team(0, {1});  // its skill has a single step list
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        fm()->setAutoFire(autoFire);
        PetNode* mine = nodeOf(layer, 100);
        ASSERT_NE(mine, nullptr);
        // A full clock together with the ready flag makes the pet's skill due at once, without
        // waiting for the clock to fill by itself.
        mine->setSkillPercentage(100.f);
        mine->setSkillOK(true);
        bool mineAttacked = false;
        ASSERT_TRUE(frames().runUntil([&] {
            // The flag only ever turns on, because the actor changes from frame to frame. Kind 2
            // is a skill, so the pet must be seen acting with some other kind, that is with a
            // normal attack.
            mineAttacked = mineAttacked || (layer->getCurrentActor() == mine && layer->getAttackKind() != 2);
            return mineAttacked && recorder(layer).attackEndCalls.size() >= 2;
        }, 600)) << "the pet itself attacks, and so does the enemy";
        // Checked with auto fight off alone. With it on the full clock raises the flag again in
        // every frame, so its value at this point would say nothing about the dropped skill.
        if (!autoFire) {
            EXPECT_FALSE(mine->getSkillOK());
        }
        endBattle();
    }
}

TEST_F(FightLoopTest, MissilesFlyDistanceOverSpeedAndTheSecondEffectFollowsTheFirstToLand) {
    for (const std::string event : {"bullet1", "bulletall"}) {
        ownPet(9, 8101);
        team(0, {9});
        enemies({1101, 1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        PetNode* caster = nodeOf(layer, 100);
        ASSERT_NE(caster, nullptr);
        // Each missile lands after distance / 500 (bullet_fire.ccbi's speed) seconds.
        std::map<int, int> landingFrame;
        for (int id : {200, 201}) {
            PetNode* target = nodeOf(layer, id);
            ASSERT_NE(target, nullptr);
            const float seconds = caster->getBulletPosition().distance(target->getBBulletPosition()) / 500.f;
            // Seconds become frames at 30 a second and are rounded up, as a landing shows with the
            // next whole frame: 250 points at 500 a second take 0.5 s, or 15 frames. The small
            // amount taken off keeps a product such as 15.0001 from becoming 16.
            landingFrame[id] = static_cast<int>(std::ceil(seconds * 30.f - 1e-3f));
        }
        ASSERT_NE(landingFrame[200], landingFrame[201]) << "the fixture needs two distances";
        const int first = std::min(landingFrame[200], landingFrame[201]);
        // The frame event is handed to the layer directly, so the missiles start at a known
        // moment. Frame 1 of the loop below is then the first one in which they fly.
        layer->skillOnFrameEvent(caster, event);
        std::map<int, int> landed;
        int secondEffect = -1;
        // Runs two frames past the later landing, which leaves room for the tolerance of one frame
        // and would also show a second effect that came too late.
        for (int f = 1; f <= std::max(landingFrame[200], landingFrame[201]) + 2; ++f) {
            frames().step();
            for (int id : {200, 201}) {
                // Keeps the first frame in which the effect is seen on the target. The effect can
                // stay there for several frames, and without the check for an earlier entry each
                // of them would move the landing back.
                if (!landed.contains(id) && !effectsOn(nodeOf(layer, id), "link_a.ccbi").empty()) landed[id] = f;
            }
            if (secondEffect < 0 && !effectsOn(caster, "link_b.ccbi").empty()) secondEffect = f;
        }
        for (int id : {200, 201}) {
            ASSERT_TRUE(landed.contains(id)) << event << " " << id;
            EXPECT_NEAR(landed[id], landingFrame[id], 1) << event << " " << id;
        }
        if (event == "bulletall") {
            // The target with the smaller computed landing frame is the first to be reached, and
            // the second effect has to appear in the same frame. The measured landing is used
            // here, so the tolerance of one frame does not blur the comparison.
            EXPECT_EQ(secondEffect, landed[landingFrame[200] == first ? 200 : 201]) << "with the first landed missile";
        } else {
            EXPECT_EQ(secondEffect, -1) << "a single missile brings no second effect";
        }
        endBattle();
    }
}

TEST_F(FightLoopTest, AMissileOutlivesItsCastersDeathAndABattleLeftMidFlightLetsGoOfItsTarget) {
    // The caster falls while its missile flies (as to a burn's tick): the hit still lands.
    ownPet(9, 8101);
    team(0, {9, 1});
    enemies({1101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    PetNode* caster = nodeOf(layer, 100);
    PetNode* target = nodeOf(layer, 200);
    ASSERT_NE(caster, nullptr);
    ASSERT_NE(target, nullptr);
    const int before = foe(0)->getNowHp();
    layer->skillOnFrameEvent(caster, "bullet1");
    // Takes all remaining hit points, so the caster is dead while its missile is still in the air.
    // The damage that follows on the target can then no longer come from a living caster.
    caster->cutDownBlood(own(0)->getNowHp(), DamageTypePlain);
    layer->petNodeDead(caster, 0);  // as its death animation ends; the node goes at the frame's end
    // The node is released at the end of the frame, so the pointer is cleared here to keep the
    // rest of the test from using it.
    caster = nullptr;
    ASSERT_TRUE(frames().runUntil([&] { return !effectsOn(target, "link_a.ccbi").empty(); }, 120)) << "landed";
    // The effect lands first and the hit points fall afterwards, which is why the two are awaited
    // one after the other. A fall below the earlier value is enough, as the amount is not the
    // point here.
    ASSERT_TRUE(frames().runUntil([&] { return foe(0)->getNowHp() < before; }, 120)) << "and took hit points";
    endBattle();

    // Left while the missile flies: nothing holds the target any more.
    ownPet(9, 8101);
    team(0, {9});
    enemies({1101});
    layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    target = nodeOf(layer, 200);
    caster = nodeOf(layer, 100);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(caster, nullptr);
    // The test's own hold keeps the node alive after the battle is gone, so its reference count
    // can still be read. A missile that held on to its target would push the count above 1.
    target->retain();
    layer->skillOnFrameEvent(caster, "bullet1");
    frames().step();
    endBattle();
    frames().run(3);
    EXPECT_EQ(target->getReferenceCount(), 1u) << "only the test's own hold is left";
    target->release();
}

TEST_F(FightLoopTest, AMissileWithoutSpeedLandsAtOnce) {
    ownPet(9, 8102);
    team(0, {9});
    enemies({1101, 1101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    PetNode* caster = nodeOf(layer, 100);
    ASSERT_NE(caster, nullptr);
    layer->skillOnFrameEvent(caster, "bullet1");
    // No frame is stepped between the event and this check, so the effects must have been placed
    // within the call itself. One event also has to reach both enemies.
    for (int id : {200, 201}) EXPECT_EQ(effectsOn(nodeOf(layer, id), "link_a.ccbi").size(), 1u) << id;
    EXPECT_TRUE(effectsOn(layer->getMapNode(), "link_c.ccbi").empty()) << "no missile left on the map";
}

TEST_F(FightLoopTest, TheHitFramesOfAStepHitEachOfItsPetsOnceEvenWhenTheyShareARecordId) {
    team(0, {7});  // 6101: attack 1000, its effects placed on each target
    enemies({1101, 1101, 1101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    // All three enemies get the same record id. A step that remembered the pets it had hit by this
    // id would take them for one and skip two of them.
    for (int i = 0; i < 3; ++i) foe(i)->setUpid(50);  // as the test battle gives them
    PetNode* caster = nodeOf(layer, 100);
    ASSERT_NE(caster, nullptr);
    // This points into the pet's own list of skills, so writing through it changes the skill the
    // caster will use and needs no setter. The new record does plain one-time damage of 100 per
    // cent.
    SkillType* strike = caster->getFightPetObj()->getSkillTypeByIndex(0);
    *strike = skill(EffectNode::kOneTimeDamage, 1, {100}, {0});
    // Code 7152 stands for all living enemies, as the test of the target codes shows, so each
    // frame event has three targets.
    strike->target = 7152;
    const std::string step[] = {"fire1", "fire1"};  // two hit frames of one animation, on every enemy
    for (const std::string& event : step) layer->skillOnFrameEvent(caster, event);
    for (int id : {200, 201, 202}) EXPECT_EQ(effectsOn(nodeOf(layer, id), "link_a.ccbi").size(), 2u) << id;
    frames().runFor(0.5);
    for (int i = 0; i < 3; ++i) {
        // Each hit takes 1000, so two of them make 2000. The enemies must start with at least that
        // many hit points, since the fall cannot be larger than what they have.
        EXPECT_EQ(foe(i)->getTotalHp() - foe(i)->getNowHp(), 2000) << "two hits of the caster's 1000, enemy " << i;
    }
}

TEST_F(FightLoopTest, TheWalkToTheTargetStopsShortByTheTilesWidthAndHeight) {
    using engine::test::TmxFixture;
    using engine::test::TmxLayerFixture;
    // Tiles of 128 x 32, as the demo's battle map: skill point 2 is one tile each way.
    fixtures().tmx(FightLayer::kMapFile, TmxFixture{"orthogonal", "odd", 9, 20, 128, 32,
                                                    {TmxLayerFixture{"battle_layer", std::vector<uint32_t>(180, 0), {}, {}}},
                                                    {}, {}, ""});
    ownPet(9, 8201);
    team(0, {9});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    PetNode* caster = nodeOf(layer, 100);
    PetNode* target = nodeOf(layer, 200);
    ASSERT_NE(caster, nullptr);
    ASSERT_NE(target, nullptr);
    // The stopping point is the target's tile position, shifted by a fixed (-1, 2) and moved back
    // by one tile of 128 by 32. Tile width and height differ, so a mix-up of the two, or a use of
    // one for both, gives another point.
    const engine::Vec2 point = layer->getPosByTiledPos(target->getTiledPos()) + engine::Vec2(-1, 2) - engine::Vec2(128, 32);
    caster->setSkillPercentage(100.f);
    caster->setSkillOK(true);
    bool reached = false;
    bool back = false;
    for (int f = 0; f < 300 && !back; ++f) {
        frames().step();
        // The walk moves in steps, so the pet is taken to have arrived within half a point of the
        // goal. The flag then stays set, because the pet leaves the spot again.
        reached = reached || caster->getPosition().distance(point) < 0.5f;
        // The way home counts only after the target was reached, as the pet stands on its own tile
        // before it sets out. The comparison is exact: the walk has to end on the tile's position
        // and not merely near it.
        back = reached && caster->getPosition() == layer->getPosByTiledPos(caster->getTiledPos());
    }
    EXPECT_TRUE(reached) << "stands one tile short of " << point.x << "," << point.y;
    EXPECT_TRUE(back) << "and walks home";
}

TEST_F(FightLoopTest, QueriesByAttackSpendNoBuffRound) {
    team(0, {1, 2, 3});
    enemies({1101, 2101, 3101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    SkillType up = skill(EffectNode::kImproveDamage, 1, {20}, {5});
    std::vector<EffectNode*> buffs;
    for (PetNode* p : layer->getPetNodes()) buffs.push_back(buffOn(p, &up));
    // These are target codes that rank pets by their attack, so every call has to work out the
    // attack of several pets with an improving buff on them. Asking must leave the rounds alone;
    // they are spent when a pet really acts.
    for (int code : {7105, 7106, 7112, 7155, 7156, 7162}) layer->getAttackPetNodes(nodeOf(layer, 100), code, "");
    for (EffectNode* b : buffs) EXPECT_EQ(b->getRoundsLeft(), 5);
}

TEST_F(FightLoopTest, TheLostResourcesDialogueClosesWithABattleThatEndsByItself) {
    auto* story = new ZQStory();
    story->setStid(13915);
    story->setStorySayVector({StorySay{0, 0, 0, "", "TXT_LOST"}, StorySay{0, 0, 0, "", "TXT_LOST_2"}});
    account()->getPStoryManager()->setStoryScVector({story});
    story->release();
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    // Searches the scene's direct children each time it is called, so the result follows the
    // present state and is null when no such dialogue is open.
    auto dialogue = [&] {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* d = dynamic_cast<SayDialog*>(child)) return d;
        }
        return static_cast<SayDialog*>(nullptr);
    };
    GuideScriptManager* guide = account()->getPGuideScriptManager();
    // Registered before the dialogue opens, so a step passed by its closing would be recorded. The
    // list must still be empty at the end: a dialogue that closes with the battle was not read to
    // its end.
    engine::test::guide::awaitSteps(*guide, {1080010});  // the step the dialogue's close reports
    engine::NotificationCenter::getInstance()->postNotification("NOVICE_FIGHT", engine::Integer::create(13915));
    ASSERT_NE(dialogue(), nullptr);
    EXPECT_FALSE(FightManager::getInstance()->getPauseGame()) << "the battle runs on beside it";
    endBattle();
    frames().step();
    // One frame is stepped after the battle's end before this check, so the dialogue may be taken
    // away during that frame and need not go within the call.
    EXPECT_EQ(dialogue(), nullptr);
    // Three taps are more than the dialogue's two lines need. If it were still listening, they
    // would carry it to its end and report the awaited step.
    for (int i = 0; i < 3; ++i) touches.tap(engine::Vec2(500, 600));  // reach nothing of the battle
    EXPECT_TRUE(engine::test::guide::passedSteps(*guide).empty());
}

TEST_F(FightLoopTest, DepthFollowsTheHeightOnTheMap) {
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    // The depth starts at 100 and falls by one for each full 15 points of height: 14 still gives
    // 100, 15 gives 99, and 301 / 15 is 20 whole steps, so 80. Heights below 0 stay at 100.
    const struct {
        float y;
        int depth;
    } cases[] = {{-40.f, 100}, {0.f, 100}, {14.f, 100}, {15.f, 99}, {301.f, 80}};
    PetNode* pet = nodeOf(layer, 100);
    ASSERT_NE(pet, nullptr);
    EffectNode* above = EffectNode::create("link_a.ccbi", true);
    ASSERT_NE(above, nullptr);
    // The effect joins the map with a depth of 3, so the 9999 found later must have been set by
    // updateZorder and not by this call.
    layer->getMapNode()->addChild(above, 3);
    for (const auto& c : cases) {
        // The height is set and the update called by hand, with no frame stepped in between, so
        // nothing else can move the pet before its depth is read.
        pet->setPositionY(c.y);
        layer->updateZorder(0.1f);
        EXPECT_EQ(pet->getLocalZOrder(), c.depth) << c.y;
    }
    EXPECT_EQ(above->getLocalZOrder(), 9999);
    for (engine::Node* child : layer->getMapNode()->getChildren()) {
        if (dynamic_cast<engine::TMXTiledMap*>(child) != nullptr) {
            EXPECT_EQ(child->getLocalZOrder(), 0) << "the ground";
        }
    }
}

TEST_F(FightLoopTest, SkillTurnsByBattleOrderInAdventuresAndByTheQueueInPlayerBattles) {
    ownPet(8, 6101);
    for (const FightType type : {FightTypeAdventure, FightTypePlayer}) {
        team(type == FightTypePlayer ? 1 : 0, {7, 8});
        enemies({1101});
        FightLayer* layer = startBattle("", type);
        ASSERT_NE(layer, nullptr);
        PetNode* first = nodeOf(layer, 100);
        PetNode* second = nodeOf(layer, 101);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The order of these two calls is the point of the test: the second pet becomes ready
        // first. A battle that follows the queue lets it act, while an adventure goes by the order
        // of the team and takes the first pet.
        second->setSkillok(true);  // ready first
        first->setSkillok(true);
        // One direct call is enough to pick the next actor. The clocks do not run on in between,
        // so neither pet can become due for a normal attack and disturb the choice.
        layer->updateAttack(0.1f);
        EXPECT_EQ(layer->getCurrentActor(), type == FightTypePlayer ? second : first) << type;
        EXPECT_EQ(layer->getAttackKind(), 2);
        endBattle();
    }
}

TEST_F(FightLoopTest, TheTargetHint) {
    // The first row marks the pet, and each of the others changes a single value of it: the
    // checkpoint, the account's state or an earlier tap. This shows that every one of the three is
    // enough to keep the hint away.
    const struct {
        int cpid;
        int accountState;
        bool tapped;
        bool marked;
    } cases[] = {{306, 0, false, true}, {307, 0, false, false}, {306, 9, false, false}, {306, 0, true, false}};
    for (const auto& c : cases) {
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        event->setCpid(c.cpid);
        EventInfoManager::getInstance()->setCurrentEvent(event);
        account()->setState(c.accountState);
        // The automatic rule pairs equal stations, so the water pet aims at the water enemy while
        // the fire enemy, which it would suppress, stands next to it. A better target by hand
        // therefore exists for this pet.
        team(0, {1, 2});           // water, fire
        enemies({1101, 2101});     // water on station 0, fire on station 1
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        PetNode* water = nodeOf(layer, 100);
        ASSERT_NE(water, nullptr);
        if (c.tapped) {
            // The first tap opens the choice and the second one cancels it. The pet then counts as
            // tapped, yet no choice is open and the battle is not paused when the hint is decided.
            touches.tap(centreOf(water));
            touches.tap(centreOf(water));
        }
        layer->checkFightGuide();
        EXPECT_EQ(water->getFightGuidePet(), c.marked) << c.cpid << " " << c.accountState << " " << c.tapped;
        EXPECT_EQ(water->getArrowsSprite() != nullptr, c.marked);
        PetNode* fire = nodeOf(layer, 101);
        ASSERT_NE(fire, nullptr);
        EXPECT_FALSE(fire->getFightGuidePet());
        endBattle();
    }
}

// --- skills and the item ------------------------------------------------------------------------------

TEST_F(FightLoopTest, ASkillPlaysItsListsInPlaceHealsTheSameAllyAtEveryFrameAndEnds) {
    team(0, {7, 1, 3});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    PetNode* caster = nodeOf(layer, 100);
    ASSERT_NE(caster, nullptr);
    ASSERT_EQ(fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn).size(), 3u);
    const engine::Vec2 home = caster->getPosition();
    // The first ally has 50 per cent of its hit points and the second 60, so the first heal has to
    // go to 101. The caster itself is untouched and is no candidate for the weakest.
    own(1)->setNowHp(own(1)->getTotalHp() / 2);  // the weakest ally
    own(2)->setNowHp(own(2)->getTotalHp() * 6 / 10);
    fm()->setAutoFire(true);
    // The clock is full before the first press, so the button is refused because of auto fight and
    // not because the skill is not ready. The same press with auto fight off then works without
    // any other change.
    caster->setSkillPercentage(100.f);
    layer->useSkill(fm()->getFightItemButton(100));
    EXPECT_FALSE(caster->getSkillOK()) << "with auto fight on the button does nothing";
    fm()->setAutoFire(false);
    layer->useSkill(fm()->getFightItemButton(100));
    EXPECT_TRUE(caster->getSkillOK()) << "with auto fight off the button fires the skill";

    // Who was healed, in order; after the first heal the other ally becomes the weakest.
    std::vector<int> healed;
    int hp1 = own(1)->getNowHp();
    int hp2 = own(2)->getNowHp();
    bool started = false;
    int f = 0;
    for (; f < 300; ++f) {
        frames().step();
        if (layer->getCurrentActor() == caster) started = true;
        EXPECT_EQ(caster->getPosition(), home) << "the caster never leaves its tile, frame " << f;
        // A rise against the frame before counts as a heal, and falls are ignored, so blows from
        // the enemy do not disturb the list. The old values are renewed at the end of each pass.
        if (own(1)->getNowHp() > hp1) healed.push_back(101);
        if (own(2)->getNowHp() > hp2) healed.push_back(102);
        // Right after the first heal the other ally is pushed down to a tenth of its hit points.
        // From then on a fresh search for the weakest would find 102, so a second heal on 101
        // proves that the target was kept for the whole animation.
        if (healed.size() == 1 && hp2 == own(2)->getNowHp() && own(1)->getNowHp() > hp1) {
            own(2)->setNowHp(own(2)->getTotalHp() / 10);
        }
        hp1 = own(1)->getNowHp();
        hp2 = own(2)->getNowHp();
        // Leaves the loop in the first frame after the caster's action, so f measures how long the
        // skill took. Without the started flag it would stop before the skill had begun.
        if (started && layer->getCurrentActor() != caster) break;
    }
    ASSERT_TRUE(started);
    ASSERT_GE(healed.size(), 2u);
    EXPECT_EQ(healed[0], 101);
    EXPECT_EQ(healed[1], 101) << "both frames of one animation heal the same ally";
    for (const std::string& list : layer->getSkillSteps()) EXPECT_EQ(list, "") << "every step was played";
    // Three animations of 0.5 s make 1.5 s, or 45 frames at 30 a second. The upper bound of 150
    // frames is 5 s, the time after which the watchdog would have stepped in.
    EXPECT_GE(f, 45) << "three animations of 0.5 s";
    EXPECT_LT(f, 150) << "ended by its end, not by the watchdog";
    EXPECT_FALSE(layer->getIsAttacking() && layer->getCurrentActor() == caster);
}

// --- targets ----------------------------------------------------------------------------------------------

TEST_F(FightLoopTest, TheAutomaticTarget) {
    team(0, {1, 3, 5});
    enemies({1101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    PetNode* foeNode = nodeOf(layer, 200);
    ASSERT_NE(foeNode, nullptr);
    // A lone enemy stands on station 2; the tag is the station. The own pets hold other stations
    // as well, so those without an opposite still have to find this enemy.
    ASSERT_EQ(foeNode->getTag(), 2);
    for (int id : {100, 101, 102}) EXPECT_EQ(layer->getAttackPetNode(nodeOf(layer, id)), foeNode) << id;
    endBattle();

    team(0, {1, 3, 5});
    enemies({1101, 2101, 3101});
    layer = startBattle("", FightTypeAdventure, false);
    PetNode* third = nodeOf(layer, 102);
    ASSERT_NE(third, nullptr);
    // The pet on the last station takes the enemy with the smallest station although one stands
    // opposite, while the middle pet aims straight across. The two checks hold these different
    // rules apart.
    EXPECT_EQ(layer->getAttackPetNode(third), nodeOf(layer, 200)) << "station 2 takes the smallest station";
    EXPECT_EQ(layer->getAttackPetNode(nodeOf(layer, 101)), nodeOf(layer, 201)) << "the same station";
    third->setAttactId(202);
    EXPECT_EQ(layer->getAttackPetNode(third), nodeOf(layer, 202)) << "the chosen target";
    // Only the record's state is set, and the node stays in the layer's list. The search therefore
    // has to look at the state, and a choice by hand must lapse with the death of the chosen pet.
    foe(2)->setRoleState(RoleStateDead);
    EXPECT_EQ(layer->getAttackPetNode(third), nodeOf(layer, 200)) << "the rule returns when it dies";
    foe(0)->setRoleState(RoleStateDead);
    EXPECT_EQ(layer->getAttackPetNode(third), nodeOf(layer, 201));
}

TEST_F(FightLoopTest, TargetCodes) {
    team(0, {1, 2, 3});  // 1101, 2101, 1101
    enemies({1101, 2101, 3101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    const int ownShares[] = {50, 20, 90};
    const int foeShares[] = {80, 30, 60};
    for (int i = 0; i < 3; ++i) {
        // Shares of the full hit points are used instead of fixed numbers, so the ranking does not
        // depend on how many hit points each form has. They differ within a side, which leaves no
        // tie for weakest or healthiest.
        own(i)->setNowHp(own(i)->getTotalHp() * ownShares[i] / 100);
        foe(i)->setNowHp(foe(i)->getTotalHp() * foeShares[i] / 100);
    }
    // Two enemies share the highest attack clock of 70. With an empty queue code 7161 asks for the
    // clock that is furthest along, and the expected 202 settles which of the two wins the tie.
    foe(0)->setNowAttackCDTime(40);
    foe(1)->setNowAttackCDTime(70);
    foe(2)->setNowAttackCDTime(70);
    PetNode* caster = nodeOf(layer, 100);
    // Examples from the shares above: 7103 finds the weakest ally, 101 at 20 per cent, and 7104
    // the healthiest, 102 at 90; 7153 and 7154 do the same for the enemies with 201 and 200. Code
    // 7113 needs a burning ally and finds none, and codes outside the two ranges give an empty
    // list.
    const struct {
        int code;
        std::vector<int> expected;
    } cases[] = {
        {7101, {100}}, {7102, {100, 101, 102}}, {7103, {101}}, {7104, {102}}, {7105, {100}}, {7106, {101}},
        {7107, {101}}, {7108, {100}}, {7109, {101}}, {7110, {100}}, {7112, {101}}, {7113, {}},
        {7151, {200}}, {7152, {200, 201, 202}}, {7153, {201}}, {7154, {200}}, {7155, {200}}, {7156, {201}},
        {7157, {201}}, {7158, {200}}, {7159, {201}}, {7160, {200}}, {7161, {202}}, {7162, {201}},
        {7100, {}}, {7163, {}}, {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(layer->getAttackPetNodes(caster, c.code, "")), c.expected) << c.code;

    const std::vector<int> drawn = ids(layer->getAttackPetNodes(caster, 7111, ""));
    // This code draws at random, so the test checks that there is exactly one target and that it
    // is an ally, without fixing which.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0] >= 100 && drawn[0] <= 102);
    // The own pet is queued before the enemy. The code asks for the next enemy to attack, so it
    // has to pass over this older entry; and once an enemy is queued, the queue goes before the
    // clocks, which favoured 202.
    fm()->addPetNodeToAttackQueue(nodeOf(layer, 101));  // own: not the other side
    fm()->addPetNodeToAttackQueue(nodeOf(layer, 200));
    EXPECT_EQ(ids(layer->getAttackPetNodes(caster, 7161, "")), std::vector<int>{200}) << "the next to attack";
    // The weakest ally is now dead. Of the other two 100 has 50 per cent and 102 has 90, so the
    // code has to move on to 100.
    own(1)->setRoleState(RoleStateDead);
    EXPECT_EQ(ids(layer->getAttackPetNodes(caster, 7103, "")), std::vector<int>{100}) << "only the living";
}

// --- the player's choice --------------------------------------------------------------------------------

TEST_F(FightLoopTest, ChoosingATargetByTappingAnOwnPetThenAnEnemy) {
    team(0, {1, 3});
    enemies({2101, 1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    int chosen = 0;
    // Counts the notifications sent when an own pet is chosen. The object lives on the test's
    // stack, so it has to be taken off the notification centre before the test ends.
    struct Watch : engine::Ref {
        int* n;
        void seen(engine::Ref*) { ++*n; }
    } watch;
    watch.n = &chosen;
    engine::NotificationCenter::getInstance()->addObserver(&watch, ENGINE_SEL_CALLFUNC_O(Watch::seen),
                                                           "CHOOSE_MYPET_NOTIFICATION", nullptr);
    PetNode* mine = nodeOf(layer, 100);
    PetNode* second = nodeOf(layer, 201);
    touches.tap(centreOf(mine));
    EXPECT_EQ(layer->getChoosingPetId(), 100);
    EXPECT_TRUE(fm()->getPauseGame());
    EXPECT_NE(layer->getTargetOverlay(), nullptr);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(layer->getMapNode()->getLocalZOrder(), 3);
    // Markers: water against fire (0, suppresses) and water (2, plain), each with that sequence.
    const std::pair<int, std::string> relations[] = {{200, "suppress"}, {201, "plain"}};
    for (const auto& [id, sequence] : relations) {
        engine::Node* marker = nodeOf(layer, id)->getNodeInfo()->getChildByName("trait");
        ASSERT_NE(marker, nullptr) << id;
        // The marker's animation manager is kept as the node's user object. The relation can be
        // read from the name of its running sequence, with no need to look at pictures.
        auto* timeline = dynamic_cast<engine::AnimationManager*>(marker->getUserObject());
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getRunningSequenceName(), sequence) << id;
    }
    // The dotted line to the automatic target (the fire pet on station 0): floor(distance / 10 + 1) dots.
    const float distance = mine->getPosition().distance(nodeOf(layer, 200)->getPosition());
    // The overlay must hold two children, and the second of them is the row of dots. For a
    // distance of 95 the formula gives floor(9.5 + 1) = 10 dots.
    ASSERT_EQ(layer->getTargetOverlay()->getChildrenCount(), 2);
    engine::Node* row = layer->getTargetOverlay()->getChildren().at(1);
    EXPECT_EQ(row->getChildrenCount(), static_cast<ssize_t>(std::floor(distance / 10.f + 1.f)));
    // Choosing pauses the battle, so a cancel has to undo three things together: the chosen id,
    // the pause and the overlay. A pause left behind would freeze the fight for good.
    touches.tap(centreOf(mine));
    EXPECT_EQ(layer->getChoosingPetId(), -1) << "a second tap cancels";
    EXPECT_FALSE(fm()->getPauseGame());
    EXPECT_EQ(layer->getTargetOverlay(), nullptr);

    touches.tap(centreOf(mine));
    touches.tap(centreOf(second));
    // The tap on the enemy stores its id in the own pet. This overrides the automatic rule, which
    // would have sent the pet to 200 on its own station.
    EXPECT_EQ(mine->getAttactId(), 201);
    EXPECT_FALSE(fm()->getPauseGame());
    EXPECT_EQ(layer->getTargetOverlay(), nullptr);
    EXPECT_EQ(layer->getAttackPetNode(mine), second);
    engine::NotificationCenter::getInstance()->removeAllObservers(&watch);

    touches.tap(centreOf(mine));
    // With a guide target set the player is being led to one enemy. A tap beside the pets must
    // then leave both the choice and the pause as they are.
    layer->setGuideTarget(second);
    touches.tap(engine::Vec2(1, 1));
    EXPECT_EQ(layer->getChoosingPetId(), 100) << "empty ground does nothing during a guided choice";
    EXPECT_TRUE(fm()->getPauseGame());
}

TEST_F(FightLoopTest, NoChoiceInPlayerBattles) {
    team(1, {1});
    enemies({1101});
    FightLayer* layer = startBattle("", FightTypePlayer);
    ASSERT_NE(layer, nullptr);
    touches.tap(centreOf(nodeOf(layer, 100)));
    // The same tap opens the choice in an adventure, so the fight's type alone makes the
    // difference here. Neither an id nor a pause may be left behind.
    EXPECT_EQ(layer->getChoosingPetId(), -1);
    EXPECT_FALSE(fm()->getPauseGame());
}

// --- the end ----------------------------------------------------------------------------------------------

TEST_F(FightLoopTest, ATimeOutIsALossReportedOnceWithTheEnemiesCheering) {
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    // Calls the end directly with the code for a loss while both pets are still alive. No death
    // takes part in this, so the fallen side has to be cleared away by gameOver itself.
    layer->gameOver(1);
    EXPECT_TRUE(layer->isFinished());
    EXPECT_TRUE(fm()->getGameOver());
    PetNode* winner = nodeOf(layer, 200);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(nodeOf(layer, 100), nullptr) << "the fallen side leaves the list";
    EXPECT_LT(winner->getScaleX(), 0.f) << "the enemy still faces left";
    // The closing scene runs in stages: shortly after one second the winner cheers, while the
    // result is still closed. The small extra over 1 s avoids a check right on the border.
    frames().runFor(1.05);
    EXPECT_EQ(winner->getAnimationManager()->getRunningSequenceName(), "cheer_rb");
    EXPECT_FALSE(layer->getResultOpened());
    // A second end in the middle of the closing scene must change nothing. The result then opens
    // on the first call's schedule, about 2.65 s in all, and the report goes out a single time.
    layer->gameOver(1);
    frames().runFor(1.6);
    EXPECT_TRUE(layer->getResultOpened());
    const auto sent = net_test::queuedFrames(327175);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), 0, 0}));
    // Waits longer than a whole closing scene, so a second one started by the repeated call would
    // have sent its report by now.
    frames().runFor(3.0);
    EXPECT_EQ(net_test::queuedFrames(327175).size(), 1u);
}

TEST_F(FightLoopTest, AReserveComesInOnTheFallenPetsStationWithItsSkillReady) {
    team(0, {1, 3, 5});
    enemies({1101, 1101, 1101, 2101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    PetNode* dying = nodeOf(layer, 201);
    ASSERT_NE(dying, nullptr);
    // The side has four fighters, but the stations take three, so the last enemy exists as a
    // record without a node until a place becomes free.
    ASSERT_EQ(fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy).size(), 4u);
    foe(1)->setRoleState(RoleStateDead);
    foe(3)->setRoleState(RoleStateComing);  // called in by the dying pet
    // The states are set by hand to what the battle holds when a pet dies: the fallen one dead and
    // its successor coming. This call then removes the old node and puts the new one on the same
    // station.
    layer->petNodeDead(dying, 0);
    PetNode* newcomer = nodeOf(layer, 203);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->getTag(), 1);
    EXPECT_TRUE(newcomer->getSkillOK());
    EXPECT_FALSE(layer->isFinished());
    EXPECT_EQ(nodeOf(layer, 201), nullptr);
}

TEST_F(FightLoopTest, TheLastPetOfASideEndsTheBattle) {
    for (const bool ownFalls : {false, true}) {
        team(0, {1});
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        FightPetObj* fallen = ownFalls ? own(0) : foe(0);
        fallen->setRoleState(RoleStateDead);
        layer->petNodeDead(nodeOf(layer, fallen->getId()), 0);
        // The code names the outcome from the player's view, so a fallen own pet gives 1 and a
        // fallen enemy 2. The call has to come within petNodeDead, as no frame has been stepped
        // yet.
        EXPECT_EQ(recorder(layer).gameOverCalls, std::vector<int>{ownFalls ? 1 : 2});
        EXPECT_EQ(layer->getNoOwnLoss(), !ownFalls);
        frames().runFor(2.6);
        const auto sent = net_test::queuedFrames(327175);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), 0, ownFalls ? 0 : 1}));
        endBattle();
        // Drops the messages queued in this round. The next round expects exactly one report and
        // would otherwise find this one as well.
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(FightLoopTest, AWonAdventureSetsTheUserEventsStateByTheLosses) {
    // A win without losses gives state 3, and with a fallen own pet state 2. In the last row the
    // event's mode is 0: the state is still set, but the report carries 0 in place of the user
    // event's id 41.
    const struct {
        int eventMode;
        bool ownLoss;
        int state;
        int eventField;
    } cases[] = {{1, false, 3, 41}, {1, true, 2, 41}, {0, false, 3, 0}};
    for (const auto& c : cases) {
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        auto* row = new UserEvent();
        row->setUeid(41);
        event->setUserEvent(row);
        row->release();
        event->setEventMode(c.eventMode);
        EventInfoManager::getInstance()->setCurrentEvent(event);
        team(0, {1, 3});
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        if (c.ownLoss) {
            // The loss is made before the last enemy falls, since the end of the battle decides
            // the state by the losses up to then. One of the two own pets stays alive, so the
            // battle does not end here.
            own(1)->setRoleState(RoleStateDead);
            layer->petNodeDead(nodeOf(layer, 101), 0);
        }
        foe(0)->setRoleState(RoleStateDead);
        layer->petNodeDead(nodeOf(layer, 200), 0);
        frames().runFor(2.6);
        EXPECT_EQ(row->getState(), c.state) << c.ownLoss;
        const auto sent = net_test::queuedFrames(327175);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), c.eventField, 1}));
        endBattle();
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(FightLoopTest, APeopleMeetWinGivesItsThirdRewardOnlyWithoutLosses) {
    for (const bool ownLoss : {false, true}) {
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        auto* row = new UserEvent();
        row->setUeid(41);
        // Three rewards of different kinds and amounts, so a mix-up between them would show in the
        // account. The third is the one that depends on a fight without losses.
        row->setGet1id(RESOURCES_GEMS);
        row->setGet1value(10);
        row->setGet2id(RESOURCES_GCOIN);
        row->setGet2value(20);
        row->setGet3id(RESOURCES_FOOD);
        row->setGet3value(30);
        event->setUserEvent(row);
        row->release();
        event->setEventMode(1);
        event->setEventUnkey("ADVENTURE_BATTLE_PEOPLE_MEET");
        EventInfoManager::getInstance()->setCurrentEvent(event);
        // Read anew in each round, because the account keeps the rewards of the round before. The
        // checks then compare the gain of this battle alone.
        const int before[] = {account()->getResourceValue(RESOURCES_GEMS), account()->getResourceValue(RESOURCES_GCOIN),
                              account()->getResourceValue(RESOURCES_FOOD)};
        team(0, {1, 3});
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        if (ownLoss) {
            own(1)->setRoleState(RoleStateDead);
            layer->petNodeDead(nodeOf(layer, 101), 0);
        }
        foe(0)->setRoleState(RoleStateDead);
        layer->petNodeDead(nodeOf(layer, 200), 0);
        frames().runFor(2.6);
        ASSERT_TRUE(layer->getResultOpened());
        EXPECT_EQ(account()->getResourceValue(RESOURCES_GEMS), before[0] + 10) << ownLoss;
        EXPECT_EQ(account()->getResourceValue(RESOURCES_GCOIN), before[1] + 20) << ownLoss;
        // Food is the third reward: 30 are added if both own pets live and nothing if one fell.
        // The other two are paid in both cases.
        EXPECT_EQ(account()->getResourceValue(RESOURCES_FOOD), before[2] + (ownLoss ? 0 : 30)) << ownLoss;
        EXPECT_EQ(row->getState(), ownLoss ? 2 : 3);
        endBattle();
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(FightLoopTest, ALostChapterZeroAdventureCountsTheLossAndOpensTheDefeatPanel) {
    EventInfoManager::destroy();
    EventInfoManager::getInstance()->setChapterType(0);
    // Starts from 4 and not from 0, so the 5 expected later shows that the loss was added to the
    // count and did not overwrite it.
    account()->getUserCount()->setPvelose(4);
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    own(0)->setRoleState(RoleStateDead);
    layer->petNodeDead(nodeOf(layer, 100), 0);
    frames().runFor(2.6);
    EXPECT_EQ(account()->getUserCount()->getPvelose(), 5);
    bool panel = false;
    // The panel is a child of the scene and not of the battle layer, so the scene's children are
    // searched. The layer's top bar has to be hidden at the same time.
    for (engine::Node* child : scene()->getChildren()) panel = panel || dynamic_cast<BattleEndDefeat*>(child) != nullptr;
    EXPECT_TRUE(panel);
    EXPECT_FALSE(layer->getTopBar()->isVisible());
}

TEST_F(FightLoopTest, LeavingForTheAcademyAsksFirst) {
    // The item's research: level row 8540 makes item 3101.
    auto* level = new ZQResearchLevel();
    level->setRlid(8540);
    level->setGet1id(kBattleItem);
    auto* research = new ZQResearchInfoLevel();
    research->setRiid(14);
    research->setResearchLevel(level);
    account()->getPResearchManager()->setResearchLevelVector({level});  // the catalogue owns its rows
    account()->getPResearchManager()->setResearchInfoLevelVector({research});
    // The adventure's quest, at 40 % explored.
    EventInfoManager::destroy();
    EventInfoManager::getInstance()->setChapterType(0);
    EventInfoManager::getInstance()->setQiid(77);
    EventInfoManager::getInstance()->setCpid(301);
    auto* quest = new ZQUserQuest();
    quest->setQiid(77);
    quest->setState(1);
    account()->getPQuestManager()->setUserQuestVector({quest});
    // Read before the battle is left, because the quest is expected to store the progress of this
    // moment, one above the explored percentage.
    const int progress = EventInfoManager::getInstance()->getPercent() + 1;
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    // The number of times the adventure has been resumed so far. A cancel must leave it unchanged
    // and a real exit must raise it by one.
    const int moves = adventureResumes();
    engine::NotificationCenter::getInstance()->postNotification("closeFight", engine::Integer::create(kBattleItem));
    EXPECT_EQ(layer->getExitItemId(), kBattleItem);
    frames().run(30);  // the slide-in
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getTextLabel(), nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Leave to research Bubble?") << "the item's name in the text";
    // The left button cancels. The layer keeps running, so the second request below starts from an
    // ordinary battle and must open the question once more.
    dialog->btnCallBackFunction(dialog->getLeftButton(), TouchReleased);
    frames().step();
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr) << "cancelled: the dialog closes";
    EXPECT_EQ(adventureResumes(), moves) << "and the battle goes on";
    EXPECT_FALSE(layer->isExited());

    engine::NotificationCenter::getInstance()->postNotification("closeFight", engine::Integer::create(kBattleItem));
    frames().run(30);
    dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    // The right button confirms. The checks right after it step no frame, so the removal of the
    // scene, the music, the quest and the academy's research must all be settled within this call.
    dialog->btnCallBackFunction(dialog->getRightButton(), TouchReleased);
    EXPECT_TRUE(layer->isExited());
    EXPECT_EQ(adventureResumes(), moves + 1);
    EXPECT_EQ(battle()->getParent(), nullptr) << "the battle scene is removed";
    EXPECT_TRUE(lastSound("playBackgroundMusic").ends_with("home.mp3"));
    EXPECT_EQ(account()->getPScriptManager()->getResearchId(), 14)
        << "the academy opens on the item's research";
    // The quest began with state 1 and goes back to 0, while progress and checkpoint are kept, so
    // the adventure can be taken up again from where it was left.
    EXPECT_EQ(quest->getState(), 0);
    EXPECT_EQ(quest->getProgress(), progress);
    EXPECT_EQ(quest->getCpid(), 301);
}

TEST_F(FightLoopTest, ThePlayerBattleResultIsSentOnceAndOnlyForTheArena) {
    for (const int fromVisit : {0, 1}) {
        team(1, {1});
        enemies({1101});
        FightLayer* layer = startBattle("", FightTypePlayer);
        ASSERT_NE(layer, nullptr);
        // The last field tells whether the fight came from a visit. It is the one value that
        // changes between the rounds, so it alone decides whether a result is sent.
        layer->setFightData(new FightTypeData{1, 5, 3, fromVisit});
        layer->setPvpInfo(4242, "Rival", 2, 0, 150);
        layer->gameOver(1);
        frames().runFor(2.6);
        // The closing scene has already opened the result. Asking for it again must not queue a
        // second message, which is why an arena fight still expects exactly one.
        layer->openBattleResult(1);
        const auto sent = net_test::queuedFrames(327682);
        ASSERT_EQ(sent.size(), fromVisit == 0 ? 1u : 0u);
        if (fromVisit == 0) {
            // The words are the user's id, the opponent's id as given to setPvpInfo and the
            // outcome, here 0 for a loss.
            EXPECT_EQ(sent[0].words(), (std::vector<int32_t>{account()->getUid(), 4242, 0}));
        }
        endBattle();
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(FightLoopTest, AfterAPlayerBattleTheArenaWindowOpensAfreshOrAVisitClosesEveryWindow) {
    const struct {
        int fromVisit;
        int result;
    } cases[] = {{0, 2}, {0, 1}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "visit " << c.fromVisit << ", result " << c.result);
        struct Watch : WinddowDelegate {
            int closes = 0;
            void windowClose(BaseWindow*) override { ++closes; }
        } watch;
        ArenaLayer* arena = ArenaLayer::createArenaLayer();
        ASSERT_NE(arena, nullptr);
        // The test holds both windows itself, so they can still be asked for their parent after
        // the battle has closed them.
        arena->retain();
        arena->delegate = &watch;
        arena->addAtSceneCenter(false, true);
        // An ordinary window next to the arena's, to tell the two ways out apart: an arena fight
        // leaves it open, while a fight from a visit closes it along with everything else.
        CommonDialog* other = CommonDialog::CreateWaringDlg("t", "x", "", nullptr, nullptr, false);
        ASSERT_NE(other, nullptr);
        other->retain();
        other->addAtSceneCenter(false, true);
        int putDowns = 0;
        struct Counter : engine::Ref {
            int* n;
            void seen(engine::Ref*) { ++*n; }
        } counter;
        counter.n = &putDowns;
        engine::NotificationCenter::getInstance()->addObserver(&counter, ENGINE_SEL_CALLFUNC_O(Counter::seen),
                                                               "putDownBuild", nullptr);
        team(1, {1});
        enemies({1101});
        FightLayer* layer = startBattle("", FightTypePlayer);
        ASSERT_NE(layer, nullptr);
        layer->setFightData(new FightTypeData{1, 5, 3, c.fromVisit});
        layer->gameOver(c.result);
        frames().runFor(2.6);
        ASSERT_TRUE(layer->getResultOpened());
        ButtonNormal* ok = nullptr;
        // The outcome decides which of the two panels opens, so both kinds are looked for. Either
        // one has a button that leads out of the battle.
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* win = dynamic_cast<BatttleEndWin*>(child)) ok = win->getOkButton();
            if (auto* defeat = dynamic_cast<BattleEndDefeat*>(child)) ok = defeat->getOkButton();
        }
        ASSERT_NE(ok, nullptr) << "the result panel";
        FightScene* shown = battle();
        // Held across the tap, because leaving the battle takes the scene from its parent and
        // could free it before the check.
        shown->retain();
        touches.tap(engine::test::Touches::centreOf(ok));
        frames().step();
        EXPECT_EQ(shown->getParent(), nullptr) << "the battle scene is removed";
        shown->release();
        EXPECT_EQ(arena->getParent(), nullptr) << "the open arena window closes";
        EXPECT_EQ(watch.closes, 0) << "without telling its delegate";
        std::vector<ArenaLayer*> fresh;
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
            auto* a = dynamic_cast<ArenaLayer*>(w);
            // A fresh window is one that is not the test's own and that hangs in the scene. The
            // test still holds the old window, so it must be ruled out by comparing the pointer.
            if (a != nullptr && a != arena && a->getParent() != nullptr) fresh.push_back(a);
        }
        EXPECT_EQ(fresh.size(), c.fromVisit == 1 ? 0u : 1u) << "a new arena window for an arena battle";
        if (!fresh.empty()) {
            EXPECT_EQ(fresh[0]->getTag(), 8006);
        }
        EXPECT_EQ(other->getParent() != nullptr, c.fromVisit == 0) << "a visit attack closes every window";
        EXPECT_EQ(putDowns, 1);
        engine::NotificationCenter::getInstance()->removeAllObservers(&counter);
        // Clears the windows of this round, the new arena window among them, before the test lets
        // go of its own. The next round counts arena windows again and must start with none.
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        arena->release();
        other->release();
        endBattle();
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(FightLoopTest, TheArenaRankAnswer) {
    // A smaller number is a better rank: 15 replaces a best of 20 but not one of 10. The rank is
    // the third word of the body, so an answer with two words or none changes neither value.
    const struct {
        std::vector<int32_t> body;
        int best;
        int currentAfter;
        int bestAfter;
    } cases[] = {
        {{1, 2, 15}, 20, 15, 15},
        {{1, 2, 15}, 10, 15, 10},
        {{1, 2}, 20, 7, 20},  // too short to hold a rank
        {{}, 20, 7, 20},
    };
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    for (const auto& c : cases) {
        account()->setUserCurrRank(7);
        account()->getUserCount()->setArenabestrank(c.best);
        // A message starts with its length in bytes and its type, two words or 8 bytes, followed
        // by the body. Three body words give 8 + 4 * 3 = 20, the same size that is handed to
        // SetMsg.
        std::vector<int32_t> frame{static_cast<int32_t>(8 + 4 * c.body.size()), 392962};
        frame.insert(frame.end(), c.body.begin(), c.body.end());
        CMessage message(0);
        message.SetMsg(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size() * 4));
        layer->dispatchMsg(&message);
        EXPECT_EQ(account()->getUserCurrRank(), c.currentAfter) << c.body.size() << " " << c.best;
        EXPECT_EQ(account()->getUserCount()->getArenabestrank(), c.bestAfter) << c.body.size() << " " << c.best;
    }
}

TEST_F(FightLoopTest, TheItemReachesItsTargetsAndRestartsItsButton) {
    // The function for items is opened and two of the item are put in stock before the battle
    // starts, as the bottom bar is built with the battle and needs both for its button.
    functions({{"FUNCTION_PARTNER_ITEM", 1, 0}});
    account()->getItemManager()->addUserItem(kBattleItem, 2);
    team(0, {1, 3}, kBattleItem);
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    PetPropsButton* button = layer->getBottomBar()->getPropsButton();
    ASSERT_NE(button, nullptr);
    // 90 frames are 3 s, long enough for the button's mask to fill to 100. The check after it
    // makes sure that the item is really ready to be used.
    frames().run(90);
    ASSERT_EQ(button->getMask()->getPercentage(), 100.f);
    layer->useProps(button);
    for (int id : {100, 101}) {
        EXPECT_EQ(effectsOn(nodeOf(layer, id), "link_a.ccbi").size(), 1u) << id;
        EXPECT_EQ(effectsOn(nodeOf(layer, id), "link_b.ccbi").size(), 1u) << id;
    }
    EXPECT_TRUE(effectsOn(nodeOf(layer, 200), "link_a.ccbi").empty()) << "the other side is not reached";
    // Effects of the item are placed on the pets but must not appear in the fight manager's list,
    // unlike those of a skill, which the placement test finds registered there.
    EXPECT_TRUE(fm()->getEffectNodes().empty()) << "item effects are not the loop's";
    EXPECT_LT(button->getMask()->getPercentage(), 100.f) << "the button restarts";
}

TEST_F(FightLoopTest, EscapeIsRefusedDuringTheClosingScene) {
    team(0, {1});
    enemies({1101});
    FightLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    layer->gameOver(1);
    // The closing scene has begun, so the escape must be turned down. The checks after it show
    // that the scene still runs to its result and that one report is sent.
    layer->getBottomBar()->escapeButtonCall(nullptr);
    EXPECT_FALSE(fm()->getEscaping());
    frames().runFor(2.6);
    EXPECT_TRUE(layer->getResultOpened());
    EXPECT_EQ(net_test::queuedFrames(327175).size(), 1u);
}

TEST_F(FightLoopTest, TheItemDoesNothingInAPlayerBattle) {
    team(1, {1}, kBattleItem);
    enemies({1101});
    FightLayer* layer = startBattle("", FightTypePlayer);
    ASSERT_NE(layer, nullptr);
    // An effect or a missile on the map would be a further child, so an equal count before and
    // after shows that nothing was put there.
    const std::size_t before = layer->getMapNode()->getChildrenCount();
    layer->useProps(nullptr);
    EXPECT_EQ(layer->getMapNode()->getChildrenCount(), before);
}

// --- more of skills: placements, the buff count-down, repeated buffs ------------------------------------

TEST_F(FightLoopTest, EffectsPlacedOnceForASideLandOnThatSidesTileAndOnesForTheScreenAnywhere) {
    // Placement 1 (form 9301): codes of the caster's side go to (2, 14) for an own caster and to
    // (5, 8) for an enemy one, the other side's codes the other way about.
    const struct {
        bool enemyCaster;
        int code;
        engine::Vec2 tile;
    } cases[] = {{false, 7102, {2, 14}}, {true, 7102, {5, 8}}, {false, 7152, {5, 8}}, {true, 7152, {2, 14}}};
    // Form 9301 fights on both sides, so own and enemy casters use the same skill and differ in
    // nothing but their side.
    ownPet(9, 9301);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.enemyCaster ? "enemy" : "own") << " caster, code " << c.code);
        team(0, {9});
        enemies({9301});
        FightLayer* layer = startBattle("", FightTypeAdventure, false);
        ASSERT_NE(layer, nullptr);
        PetNode* caster = nodeOf(layer, c.enemyCaster ? 200 : 100);
        ASSERT_NE(caster, nullptr);
        // The code is written into the caster's own skill record. 7102 stands for the caster's
        // side and 7152 for the other, so an enemy caster with 7102 and an own one with 7152 both
        // lead to the tile (5, 8).
        caster->getFightPetObj()->getSkillTypeByIndex(0)->target = c.code;
        layer->skillOnFrameEvent(caster, "fire1");
        const std::vector<EffectNode*> placed = effectsOn(layer->getMapNode(), "link_a.ccbi");
        ASSERT_EQ(placed.size(), 1u) << "one effect for all its targets";
        EXPECT_EQ(placed[0]->getPosition(), layer->getPosByTiledPos(c.tile));
        EXPECT_EQ(fm()->getEffectNodes(), std::vector<EffectNode*>{placed[0]}) << "registered";
        // The effect belongs to the map. If it were also placed on the single targets, each of
        // them would show its own copy on top of the shared one.
        for (PetNode* p : layer->getPetNodes()) EXPECT_TRUE(effectsOn(p, "link_a.ccbi").empty());
        endBattle();
    }
    // Placement 2 (form 1101): one effect on the map, wherever it is drawn.
    team(0, {1});
    enemies({1101, 1101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    PetNode* caster = nodeOf(layer, 100);
    ASSERT_NE(caster, nullptr);
    // The code has two targets here, yet a single effect is expected, at the map's origin.
    caster->getFightPetObj()->getSkillTypeByIndex(0)->target = 7152;
    layer->skillAddFire(caster, 0);
    const std::vector<EffectNode*> placed = effectsOn(layer->getMapNode(), "link_a.ccbi");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(fm()->getEffectNodes(), std::vector<EffectNode*>{placed[0]});
}

TEST_F(FightLoopTest, TheCastersAttackBuffsCountDownOncePerAction) {
    // The buffs begin with 3 rounds. An event for all records, two hits in a row or a missile
    // followed by a hit each count as one action and leave 2. When showSingleEffect comes first,
    // all 3 remain although a hit follows.
    const struct {
        std::vector<std::string> events;
        int roundsLeft;
    } cases[] = {{{"fireall"}, 2}, {{"fire1", "fire2"}, 2}, {{"bullet2", "fire1"}, 2}, {{"showSingleEffect", "fire1"}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events.front() << " first");
        team(0, {7, 1});  // 6101: two skill records
        enemies({1101});
        FightLayer* layer = startBattle("", FightTypeAdventure, false);
        ASSERT_NE(layer, nullptr);
        PetNode* caster = nodeOf(layer, 100);
        ASSERT_NE(caster, nullptr);
        SkillType up = skill(EffectNode::kImproveDamage, 1, {20}, {3});
        SkillType down = skill(EffectNode::kLowerDamage, 1, {20}, {3});
        buffOn(caster, &up);
        buffOn(caster, &down);
        ASSERT_NE(caster->getBuffByType(BuffTypeImproveDamage), nullptr);
        ASSERT_NE(caster->getBuffByType(BuffTypeLowerDamage), nullptr);
        // The flag is still set before the first event and must be cleared after the last. It is
        // what keeps the later events of an action from spending another round.
        ASSERT_TRUE(layer->getFirstHit());
        for (const std::string& e : c.events) layer->skillOnFrameEvent(caster, e);
        EXPECT_EQ(caster->getBuffByType(BuffTypeImproveDamage)->getRoundsLeft(), c.roundsLeft);
        EXPECT_EQ(caster->getBuffByType(BuffTypeLowerDamage)->getRoundsLeft(), c.roundsLeft);
        EXPECT_FALSE(layer->getFirstHit());
        endBattle();
    }
}

TEST_F(FightLoopTest, AShieldMayLandOnAShieldedPetButABurnSeeksAWeakestOneWithoutIt) {
    team(0, {7, 1, 3});
    enemies({1101, 1101, 1101});
    FightLayer* layer = startBattle("", FightTypeAdventure, false);
    ASSERT_NE(layer, nullptr);
    PetNode* caster = nodeOf(layer, 100);
    ASSERT_NE(caster, nullptr);
    // The weakest ally is 101 at 20 per cent and the weakest enemy 200 at 20. Both already carry
    // the buff that is about to be given, which brings out the difference between shield and burn.
    const int ownShares[] = {100, 20, 50};
    const int foeShares[] = {20, 50, 90};
    for (int i = 0; i < 3; ++i) {
        own(i)->setNowHp(own(i)->getTotalHp() * ownShares[i] / 100);
        foe(i)->setNowHp(foe(i)->getTotalHp() * foeShares[i] / 100);
    }
    SkillType shield = skill(EffectNode::kShield, 1, {30}, {2});
    SkillType burn = skill(EffectNode::kContinueDamage1, 1, {10}, {3});
    buffOn(nodeOf(layer, 101), &shield);  // the weakest ally
    buffOn(nodeOf(layer, 200), &burn);    // the weakest enemy
    buffOn(nodeOf(layer, 201), &burn);    // and the next one: the healthiest is left
    // The caster's own record is rewritten for each case, so a single pet can play both the shield
    // and the burn.
    SkillType* record = caster->getFightPetObj()->getSkillTypeByIndex(0);
    const struct {
        const char* key;
        int code;
        int expected;
    } cases[] = {{EffectNode::kShield, 7103, 101}, {EffectNode::kContinueDamage1, 7153, 202}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        record->unkey = c.key;
        record->target = c.code;
        layer->skillAddFire(caster, 0);
        std::vector<int> hit;
        for (PetNode* p : layer->getPetNodes()) {
            if (!effectsOn(p, "link_a.ccbi").empty()) hit.push_back(p->getFightPetObj()->getId());
        }
        EXPECT_EQ(hit, std::vector<int>{c.expected});
        // Takes the effects away again, since the next case collects its targets by looking for
        // the same effect on all pets.
        for (PetNode* p : layer->getPetNodes()) {
            for (EffectNode* e : effectsOn(p, "link_a.ccbi")) e->removeFromParent();
        }
    }
    // When every one carries it, the weakest after all.
    buffOn(nodeOf(layer, 202), &burn);
    layer->skillAnimationEvent(caster, "skill_rt");  // a new step: the step's targets are forgotten
    layer->skillAddFire(caster, 0);
    // With all three enemies burning no unburnt one is left, so the choice falls back to plain
    // weakness: 200 at 20 per cent, ahead of 50 and 90.
    EXPECT_EQ(effectsOn(nodeOf(layer, 200), "link_a.ccbi").size(), 1u);
}

// --- more of the end: story dialogues, analytics, the academy ------------------------------------------------

TEST_F(FightLoopTest, APeopleMeetFightClosesWithItsStoryDialogueOrWithoutIt) {
    auto* story = new ZQStory();
    // The story has separate lines for the talk, for a win and for a loss. Each text is different,
    // so the line that is shown tells which list was taken.
    story->setStid(501);
    story->setStorySayVector({StorySay{0, 0, 0, "", "TXT_TALK"}});
    story->setStorySayWinVector({StorySayWin{StorySay{0, 0, 0, "", "TXT_NPC_WIN"}}});
    story->setStorySayLoseVector({StorySayLose{StorySay{0, 0, 0, "", "TXT_NPC_LOSE"}}});
    const struct {
        bool won;
        bool withStory;
        const char* line;
    } cases[] = {{true, true, "TXT_NPC_WIN"}, {false, true, "TXT_NPC_LOSE"}, {true, false, ""}, {false, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.won ? "won" : "lost") << (c.withStory ? " with" : " without") << " a story");
        account()->getPStoryManager()->setStoryScVector({story});
        EventInfoManager::destroy();
        EventInfo* event = EventInfo::create();
        auto* row = new UserEvent();
        GameData::s_event::Event table;
        // The story is linked through the event's table. Without an id in it the same story is
        // still loaded, but the fight has to close without a dialogue.
        if (c.withStory) table.stid = {501};
        row->setLocUserEvent(table);
        row->setUeid(41);
        event->setUserEvent(row);
        row->release();
        event->setEventMode(1);
        event->setEventUnkey("ADVENTURE_BATTLE_PEOPLE_MEET");
        EventInfoManager::getInstance()->setCurrentEvent(event);
        // The adventure is paused by hand, so that the check after the battle shows that its end
        // lifts the pause, with a story or without.
        EventInfoManager::getInstance()->setIsPause(true);
        team(0, {1});
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        FightPetObj* fallen = c.won ? foe(0) : own(0);
        fallen->setRoleState(RoleStateDead);
        layer->petNodeDead(nodeOf(layer, fallen->getId()), 0);
        frames().runFor(2.6);
        ASSERT_TRUE(layer->getResultOpened());
        EXPECT_FALSE(EventInfoManager::getInstance()->getIsPause()) << "the adventure goes on";
        // A win without losses gives state 3 and a loss state 4. The state is already set while
        // the dialogue is still open.
        EXPECT_EQ(row->getState(), c.won ? 3 : 4);
        auto victoryPanel = [&] {
            for (engine::Node* child : scene()->getChildren()) {
                if (dynamic_cast<BatttleEndWin*>(child) != nullptr) return true;
            }
            return false;
        };
        // The dialogue is a child of the battle layer, found by its tag. As long as it is open,
        // neither the victory panel nor the exit may follow; both wait for it to be closed.
        auto* dialog = dynamic_cast<SayDialog*>(layer->getChildByTag(99));
        EXPECT_EQ(dialog != nullptr, c.withStory);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->getLocalZOrder(), 99);
            ASSERT_EQ(dialog->getLines().size(), 1u);
            EXPECT_EQ(dialog->getLines()[0].say, c.line) << "the opponent's lines of the outcome";
            EXPECT_FALSE(victoryPanel());
            EXPECT_FALSE(layer->isExited());
            // Closes the dialogue the way its last line does, and the frame after it lets the
            // outcome follow. In the cases without a story the same checks hold without this step.
            dialog->onCloseSayDialog();
            frames().step();
        }
        EXPECT_EQ(victoryPanel(), c.won) << "a win ends in the victory panel";
        EXPECT_EQ(layer->isExited(), !c.won) << "a loss leaves the battle";
        EXPECT_TRUE(net_test::queuedFrames(327682).empty());
        for (engine::Node* child : scene()->getChildren()) {
            if (dynamic_cast<BatttleEndWin*>(child) != nullptr) child->removeFromParent();
        }
        endBattle();
        DispatchMessageManager::destroy_dmm();
    }
    // Gives up the creator's reference only now, because each round hands the same story to the
    // manager again.
    story->release();
}

TEST_F(FightLoopTest, TheEndOfABattleIsReportedToAnalyticsByTheTutorialStage) {
    // Stage 7 logs the normal end when the battle is lost and an exception when it is won; stage
    // 10 has it the other way round. Stage 200 sends the island events with the ids of the user
    // event, and nothing at all if the list holds none.
    const struct {
        int stage;
        bool won;
        bool userEvent;
        std::vector<std::string> events;
    } cases[] = {
        {7, false, true, {R"({"logEvent1":"Newuser_Battle2.1_End"})"}},
        {7, true, true, {R"({"logEvent3":"Newuser_Battle2_Exception","parameters":"{\"parameters\":[{\"2.1win\":\"2.1win\"}]}"})"}},
        {10, false, true, {R"({"logEvent3":"Newuser_Battle2_Exception","parameters":"{\"parameters\":[{\"2.2false\":\"2.2false\"}]}"})"}},
        {10, true, true, {R"({"logEvent1":"Newuser_Battle2.2_End"})"}},
        {200, false, true,
         {R"({"logEvent3":"IslandBattleLose","parameters":"{\"parameters\":[{\"eiid\":\"0\"},{\"qiid\":\"77\"}]}"})"}},
        {200, true, true,
         {R"({"logEvent3":"IslandBattleWin","parameters":"{\"parameters\":[{\"eiid\":\"0\"},{\"qiid\":\"77\"}]}"})"}},
        {200, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.won ? " won" : " lost") << " " << c.userEvent);
        account()->setNewuser(c.stage, false, false);
        FUNCTION::mUserEvent list;
        if (c.userEvent) {
            auto* r = list.add_eventlist();
            r->set_ueid(5);
            r->set_eiid(0);  // the battle's event id
            r->set_qiid(77);
            r->set_enemy("[]");
        }
        // Called in every round, with an empty list as well, so that the user event of an earlier
        // case is not still there when the case without one runs.
        account()->getPuserEventManager()->initData(list, true);
        team(0, {1});
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        // Clears the calls recorded so far, after the battle has started. What is found below was
        // therefore sent by gameOver, and events logged at the start do not count.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        layer->gameOver(c.won ? 2 : 1);
        std::vector<std::string> sent;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) {
            sent.push_back(m.params);
        }
        EXPECT_EQ(sent, c.events);
        endBattle();
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(FightLoopTest, AnAttackUnderWayWhenTheBattleEndsLetsGoOfItsPets) {
    // The attack holds both pets until it reports; once the battle is over it never will.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "the battle removed" : "the closing scene");
        team(0, {1});
        enemies({1101});
        FightLayer* layer = startBattle();
        ASSERT_NE(layer, nullptr);
        PetNode* mine = nodeOf(layer, 100);
        PetNode* theirs = nodeOf(layer, 200);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        mine->retain();
        theirs->retain();
        // Counted before the first attack begins, so these numbers include the battle's own holds
        // and the test's. Anything above them during the attack belongs to the attack.
        const unsigned mineBefore = mine->getReferenceCount();
        const unsigned theirsBefore = theirs->getReferenceCount();
        ASSERT_TRUE(frames().runUntil([&] { return layer->getIsAttacking(); }, 300));
        ASSERT_EQ(layer->getCurrentActor(), mine);
        // Lets the attack get under way for a few frames, so that the battle is ended in the
        // middle of it and not in the frame in which it starts.
        frames().run(5);
        EXPECT_GT(mine->getReferenceCount(), mineBefore) << "held by the attack";
        if (removed) {
            endBattle();
            frames().run(5);
            // With the battle gone its own holds have ended too, so 1 is left for the test. In the
            // closing scene the pets are not compared with 1 but with the counts from before the
            // attack, as the battle still exists.
            EXPECT_EQ(mine->getReferenceCount(), 1u) << "only the test's hold is left";
            EXPECT_EQ(theirs->getReferenceCount(), 1u);
        } else {
            layer->gameOver(1);
            frames().run(5);
            EXPECT_EQ(mine->getReferenceCount(), mineBefore);
            EXPECT_EQ(theirs->getReferenceCount(), theirsBefore);
            endBattle();
        }
        mine->release();
        theirs->release();
    }
}

} // namespace
