// Tests of the badge bubbles: first displays and recounts by category, the skipped first displays, the registry, the
// "new" marker, and acknowledgements read at the fake game server.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/NetGlobals.h"
#include "MarksFixture.h"
#include "Model/AchievementManager.h"
#include "Model/FriendManager.h"
#include "Model/ItemManager.h"
#include "Model/MessageManager.h"
#include "Model/ResearchManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Net/DispatchMessageManager.h"
#include "Net/SocketClient.h"
#include "UI/ButtonNormal.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/fakes/FakeServer.h"
#include "support/fakes/Frame.h"

namespace {

using namespace std::chrono_literals;

using engine::Vec2;

constexpr int kNone = -1;  // ButtonNormal's number without a badge

// Drives the badge manager through its public entries and its notifications and reads the result
// from the buttons. showScript() registers a button for a category and draws it for the first
// time, while "airchangenum" recounts the registered one, and the two differ in what they count
// and when they skip. The first button of a category stays registered until clearData(), so tests
// that go through several buttons of one category clear in between. Worker objects must be gone
// after use, which the liveCount() checks watch.
class AirBubblesTest : public ui_test::MarksTest {
  protected:
    void SetUp() override {
        MarksTest::SetUp();
        manager = AirBubblesManager::getInstance();
    }
    ButtonNormal* button() {
        ButtonNormal* b = ButtonNormal::createWithFrameName("itembutton_small.png", engine::Size(82, 72),
                                                            engine::Color3B{90, 170, 197}, "", false);
        scene->addChild(b);
        return b;
    }
    /** Friends 2 new of 3, mail 4 unread, 1 item counted of 4, 2 research records new of 3. */
    void fillAccount() {
        std::vector<ZQFriend*> friends;
        std::vector<ZQFriend*> applies;
        for (int flag : {1, 0}) {
            auto* f = new ZQFriend();
            f->setNewflag(flag);
            friends.push_back(f);
        }
        // Applications count together with friends: one flagged friend and one flagged application
        // make 2.
        auto* apply = new ZQFriend();
        apply->setNewflag(1);
        applies.push_back(apply);
        myAccount->getPFriendManager()->setFriendVector(friends);
        myAccount->getPFriendManager()->setFriendApplyVector(applies);
        myAccount->getPMessageManager()->setMessageNotReadCount(4);
        std::vector<ZQUserItem*> items;
        // Just the first pair counts: the second has the mark but amount 0, the third has mark 2
        // instead of 1, and the fourth has no mark.
        for (auto [isNew, value] : {std::pair{1, 2}, {1, 0}, {2, 3}, {0, 5}}) {
            auto* item = new ZQUserItem();
            item->setNew(isNew);
            item->setValue(value);
            items.push_back(item);
        }
        myAccount->getItemManager()->setUserItemVector(items);
        std::vector<ZQResearchInfoLevel*> records;
        // Here 3 counts as new as well, unlike the item mark, so the records give 2.
        for (int isNew : {1, 0, 3}) {
            auto* r = new ZQResearchInfoLevel();
            r->setNew(isNew);
            records.push_back(r);
        }
        myAccount->getPResearchManager()->setResearchInfoLevelVector(records);
    }
    // Goes through the notification as the game does. It is handled before the post returns, so
    // the number can be read on the next line.
    static void recount(int type) {
        engine::NotificationCenter::getInstance()->postNotification("airchangenum", engine::Integer::create(type));
    }

    AirBubblesManager* manager = nullptr;
};

TEST_F(AirBubblesTest, FirstDisplaysAndRecountsByCategory) {
    struct Row {
        int type;
        int first;    // the number after the first display
        int recount;  // after the recount
        bool pulse;   // the recount pulses the number
    };
    const std::vector<Row> rows = {
        {0, 2, 6, true},           // the recount adds the unread mail
        {1, kNone, kNone, false},  // never anything
        {2, 1, 1, false},          // new mark exactly 1 and an amount above 0
        {3, 2, 2, false},          // new mark above 0
        {6, kNone, kNone, false},  // only remembered
    };
    fillAccount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ButtonNormal* b = button();
        manager->showScript(row.type, b);
        // Registration does not depend on drawing: categories 1 and 6 show nothing but are
        // remembered all the same.
        EXPECT_EQ(manager->getButton(row.type), b);
        EXPECT_EQ(b->getNumber(), row.first);
        // For friends the recount gives 2 + 4 unread mails = 6, while the first display had 2. The
        // item and research numbers stay the same and get no pulse.
        recount(row.type);
        EXPECT_EQ(b->getNumber(), row.recount);
        if (row.pulse) {
            ASSERT_NE(b->getNumberBg(), nullptr);
            EXPECT_GT(b->getNumberBg()->getNumberOfRunningActions(), 0);
        }
    }
    EXPECT_EQ(AirBubblesShow::liveCount(), 0);
}

TEST_F(AirBubblesTest, ZeroCountsLeaveAFirstDisplayUnchangedButARecountRemovesTheNumber) {
    // The account is left unfilled here, so both counts are 0.
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        // Drops any earlier registration, so that the recount reaches this button.
        manager->clearData();
        ButtonNormal* b = button();
        // An old number makes the difference visible: the first display does not touch it at count
        // 0, the recount takes it away.
        b->setNumber(5);
        manager->showScript(type, b);
        EXPECT_EQ(b->getNumber(), 5);
        recount(type);
        EXPECT_EQ(b->getNumber(), kNone);
    }
    // Friends set the number even when it is 0.
    ButtonNormal* friends = button();
    friends->setNumber(5);
    manager->showScript(0, friends);
    // Friends write their 0 to the button, and a button given 0 reports that it has no badge.
    EXPECT_EQ(friends->getNumber(), kNone);
}

TEST_F(AirBubblesTest, HiddenOrMarkedButtonsGetNoFirstDisplayButLaterRecounts) {
    fillAccount();
    ButtonNormal* hidden = button();
    hidden->setVisible(false);
    // The skipped display still registers the button, which is why the recount further down
    // reaches it.
    manager->showScript(2, hidden);
    EXPECT_EQ(hidden->getNumber(), kNone);

    ButtonNormal* marked = button();
    // Tag 1002 is how the manager recognizes a marker on a button; a visible child with it blocks
    // the first display.
    marked->addChild(engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png"), 0, 1002);
    manager->showScript(3, marked);
    EXPECT_EQ(marked->getNumber(), kNone);

    recount(2);
    recount(3);
    // The recount asks neither for visibility nor for a marker: 1 item and 2 research records now
    // appear on buttons that were skipped before.
    EXPECT_EQ(hidden->getNumber(), 1);
    EXPECT_EQ(marked->getNumber(), 2);

    // Without a button, or with an argument that is no boxed integer, nothing happens; the worker is freed.
    manager->showScript(4, nullptr);
    EXPECT_EQ(manager->getButton(4), nullptr);
    // The argument is checked for its type, so a boxed bool and a missing object both have to pass
    // without effect.
    engine::NotificationCenter::getInstance()->postNotification("airchangenum", engine::Bool::create(true));
    engine::NotificationCenter::getInstance()->postNotification("airchangenum");
    EXPECT_EQ(AirBubblesShow::liveCount(), 0);
}

TEST_F(AirBubblesTest, ASecondButtonIsDrawnButRecountsGoToTheFirst) {
    fillAccount();
    ButtonNormal* first = button();
    ButtonNormal* second = button();
    manager->showScript(0, first);
    manager->showScript(0, second);
    // A second button does not replace the first. It is drawn once with 2 and then keeps that
    // number.
    EXPECT_EQ(manager->getButton(0), first);
    EXPECT_EQ(second->getNumber(), 2);
    myAccount->getPMessageManager()->setMessageNotReadCount(1);
    // 2 new friends and 1 unread mail give 3 on the first button; the second is no longer reached.
    recount(0);
    EXPECT_EQ(first->getNumber(), 3);
    EXPECT_EQ(second->getNumber(), 2);

    manager->clearData();
    EXPECT_EQ(manager->getButton(0), nullptr);
}

TEST_F(AirBubblesTest, TaskTipsGoWhenNothingIsOpenAndTheHeadMarkFollowsTheAchievements) {
    // No tasks at all: the animation is removed.
    ButtonNormal* tasks = button();
    // Registers the button without a first display, so the recount is the first thing to act on
    // it.
    manager->saveButton(4, tasks);
    // A plain node is enough to play the tips animation, because it is found by its tag.
    tasks->addChild(engine::Node::create(), 0, 1002);
    recount(4);
    EXPECT_EQ(tasks->getChildByTag(1002), nullptr);

    // The head mark shown without a collectable achievement: no first display while it is
    // visible, the recount hides it.
    ButtonNormal* head = button();
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
    head->addChild(mark, 5, 1002);
    // The visible mark is itself the reason for skipping, so it stays although there is nothing to
    // collect.
    manager->showScript(5, head);
    EXPECT_TRUE(mark->isVisible());
    recount(5);
    // The head mark is hidden and not removed, unlike the task tips above, so the pointer is still
    // valid and the mark can be shown again.
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(AirBubblesTest, TheQuestTipsFinishBeforeTheyAreNewAndGoWithNeither) {
    // The two sequences carry the names that the bubble chooses between; one has to run after the
    // animation is loaded.
    fixtures().scene("icon_quest_tips.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "size": [30, 20] },
        "sequences": [ { "name": "new", "duration": 1.0 }, { "name": "finish", "duration": 1.0 } ] })");
    struct Row {
        bool collectable;      // a daily task whose target is reached
        bool open;             // a daily task still short of its target
        const char* sequence;  // "" when the animation is removed
    };
    // When both kinds of task exist, "finish" wins over "new"; with neither there is no animation.
    const std::vector<Row> rows = {
        {true, true, "finish"}, {true, false, "finish"}, {false, true, "new"}, {false, false, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sequence);
        std::vector<ZQTaskInfo*> infos;
        std::vector<ZQUserTask*> tasks;
        // Adds a daily task with its description. A new task has made no progress, so target 0 is
        // reached at once and target 5 is still open.
        auto add = [&](int tkid, int target) {
            auto* info = new ZQTaskInfo();
            info->setTkid(tkid);
            info->setEverday(1);
            info->setUnkey("TASK_DAILY_TEST");
            info->setTargetvalue(target);
            infos.push_back(info);
            auto* task = new ZQUserTask();
            task->setTaskInfo(info);
            tasks.push_back(task);
        };
        if (row.collectable) add(1, 0);
        if (row.open) add(2, 5);
        myAccount->getPTaskManager()->setUserTaskVector(tasks);
        myAccount->getPTaskManager()->setTaskInfoScVector(infos);

        manager->clearData();
        ButtonNormal* b = button();
        manager->showScript(4, b);
        engine::Node* tips = b->getChildByTag(1002);
        // An empty name means that no tips may be on the button, and the checks below would need
        // the node.
        if (row.sequence[0] == 0) {
            EXPECT_EQ(tips, nullptr);
            continue;
        }
        ASSERT_NE(tips, nullptr);
        const float s = ui_test::kWidgetScale;
        EXPECT_FLOAT_EQ(tips->getScale(), s);
        EXPECT_EQ(tips->getPosition(), Vec2(b->getContentSize().width - 15 * s, 10 * s));
        // The animation's timeline hangs on the loaded node as its user object, which is where the
        // running sequence can be read.
        auto* timeline = dynamic_cast<engine::AnimationManager*>(tips->getUserObject());
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getRunningSequenceName(), row.sequence);
        // The recount runs the same update on the registered button.
        recount(4);
        // The same node has to survive: a recount updates the tips in place and does not stack a
        // second animation.
        EXPECT_EQ(b->getChildByTag(1002), tips);
    }
}

TEST_F(AirBubblesTest, TheHeadMarkShowsWhileAnAchievementCanBeCollected) {
    auto* row = new ZQAchievement();  // every target 0: reached from the start
    auto* record = new ZQUserAchievement();
    record->setAchievement(row);
    myAccount->getPAchievementManager()->setAchievementScVector({row});
    myAccount->getPAchievementManager()->setAchievementVector({record});

    ButtonNormal* head = button();
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
    // A hidden mark does not block the first display, in contrast to a visible one, so
    // showScript() may turn it on.
    mark->setVisible(false);
    head->addChild(mark, 5, 1002);
    manager->showScript(5, head);
    EXPECT_TRUE(mark->isVisible());

    // Marks all three rewards of the achievement as received. One left open would still count as
    // collectable, since every target is 0.
    for (ZQUserAchievement* r : myAccount->getPAchievementManager()->getAchievementVector()) {
        r->setReceive1(1);
        r->setReceive2(1);
        r->setReceive3(1);
    }
    recount(5);
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(AirBubblesTest, TheNewMarkerGoesOnTheFriendsButtonOnce) {
    ButtonNormal* friends = button();
    manager->saveButton(0, friends);
    // The number names the category: 1 must leave the friends button alone, 0 puts the marker on
    // it.
    engine::NotificationCenter::getInstance()->postNotification("AIR_ADD_NEW", engine::Integer::create(1));
    EXPECT_EQ(friends->getChildByTag(1002), nullptr);
    engine::NotificationCenter::getInstance()->postNotification("AIR_ADD_NEW", engine::Integer::create(0));
    engine::Node* marker = friends->getChildByTag(1002);
    ASSERT_NE(marker, nullptr);
    const float s = ui_test::kWidgetScale;
    // The marker sits 2 scaled units in from the right and upper edges.
    EXPECT_FLOAT_EQ(marker->getPositionX(), friends->getContentSize().width - 2 * s);
    EXPECT_FLOAT_EQ(marker->getPositionY(), friends->getContentSize().height - 2 * s);
    EXPECT_EQ(marker->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(marker->getScale(), 16 * s / 8);
    const auto children = friends->getChildrenCount();
    // The marker already there, found by its tag, keeps a second one from being added.
    engine::NotificationCenter::getInstance()->postNotification("AIR_ADD_NEW", engine::Integer::create(0));
    EXPECT_EQ(friends->getChildrenCount(), children);

    // Removing the manager stops its observing.
    AirBubblesManager::removeIntance();
    // Taken off by hand, since a marker left in place would hide whether the notification still
    // had an observer.
    marker->removeFromParent();
    engine::NotificationCenter::getInstance()->postNotification("AIR_ADD_NEW", engine::Integer::create(0));
    EXPECT_EQ(friends->getChildByTag(1002), nullptr);
}

TEST_F(AirBubblesTest, AnAcknowledgementRemovesTheMarkAndTellsTheServerWithOrWithoutAButton) {
    // Supplies the connection settings as text: one try, 20 as the timeout, and 1000 for any other
    // key. The lookup is global and outlives the test unless it is put back.
    NetGlobals::setLookup([](const std::string& key) -> std::string {
        if (key == "GLOBAL_SOCKET_CONNECT_TRYNUMBER") return "1";
        if (key == "GLOBAL_SOCKET_CONNECT_TIMEOUT") return "20";
        return "1000";
    });
    engine::test::FakeServer server(engine::test::Kind::Game);
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    connection->startConnect("127.0.0.1", server.port());
    // The connection is made in the background, so frames are run until it stands; sending before
    // that is not what this test covers.
    ASSERT_TRUE(frames().runUntil([&] { return connection->isConnect(); }, 5000, 1ms));

    ButtonNormal* b = button();
    b->addChild(engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png"), 0, 1002);
    // With a button, the mark is removed locally and the server is told. The call after it passes
    // no button and has to send its message just the same.
    manager->runScript(3000, 5, b);
    EXPECT_EQ(b->getChildByTag(1002), nullptr);
    manager->runScript(6000, 6004, nullptr);
    EXPECT_EQ(AirBubblesLogic::liveCount(), 0);

    // The messages arrive on another thread's time, so the test waits for both before it reads any
    // of them.
    ASSERT_TRUE(frames().runUntil([&] { return server.received(326713).size() == 2; }, 5000, 1ms));
    const auto sent = server.received(326713);
    // Each body is three words in sending order; the last two repeat the arguments given to
    // runScript().
    const std::vector<std::vector<uint32_t>> expected = {{77, 3000, 5}, {77, 6000, 6004}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        engine::test::BodyReader body(sent[i].body);
        for (uint32_t word : expected[i]) EXPECT_EQ(body.u32(), word);
        EXPECT_FALSE(body.u32().has_value());  // nothing further
    }
    DispatchMessageManager::destroy_dmm();
    frames().step();
    // Waits up to about five seconds for the socket threads to end before the lookup they were set
    // up with is put back.
    for (int i = 0; i < 5000 && SocketClient::liveThreads() > 0; ++i) std::this_thread::sleep_for(1ms);
    NetGlobals::setLookup(nullptr);
}

}  // namespace
