// Tests of messages from the Java side: delivery to the game's selectors, and the game end, reload and purchase entries.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/BridgeFixture.h"
#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/OSInfo.h"
#include "App/LogoScene.h"
#include "App/NDKHelper.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/MessageBridge.h"

namespace {

// The logo scene is a layer inside an engine scene.
bool holdsLogo(const engine::Scene* s) {
    // There may be no pending or running scene, and that counts as no logo.
    if (!s) return false;
    for (engine::Node* child : s->getChildren()) {
        // Looks at direct children only; a logo layer nested deeper would not be found.
        if (dynamic_cast<LogoScene*>(child)) return true;
    }
    return false;
}


using bridge_test::BridgeEnv;
using bridge_test::Receiver;
using engine::Director;

class JavaBridgeIncomingTest : public BridgeEnv {
protected:
    void SetUp() override {
        BridgeEnv::SetUp();
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The scene becomes the running one during a frame. Without this step the tests would
        // start with no scene to act as the sender of messages.
        frames().step();
    }
    void TearDown() override {
        logo.release();
        loading.release();
        BridgeEnv::TearDown();
    }
    // Calls the native function that the Java class would call, handing it the raw JSON envelope.
    static void entry(const char* envelope) { Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(envelope); }

    engine::Scene* scene = nullptr;
    // Receivers are reference counted, so they are made on the heap and given up with `release()`
    // in TearDown. The references only save writing arrows.
    Receiver& logo = *new Receiver();
    Receiver& loading = *new Receiver();
};

TEST_F(JavaBridgeIncomingTest, EnvelopesReachTheEarliestSelectorOfTheirNameInALaterFrame) {
    // The order of these registrations matters: both groups listen for `kOsCall`, and the logo,
    // added first, is the one that must receive it.
    NDKHelper::AddSelector(JavaBridge::kGroupLogo, JavaBridge::kOsCall, &logo, &Receiver::onMessage);
    NDKHelper::AddSelector(JavaBridge::kGroupLoading, JavaBridge::kOsCall, &loading, &Receiver::onMessage);
    NDKHelper::AddSelector(JavaBridge::kGroupLoading, JavaBridge::kChannelLoginCall, &loading, &Receiver::onMessage);
    struct Row {
        const char* what;
        const char* envelope;
        std::vector<std::string> logoSees;
        std::vector<std::string> loadingSees;
    };
    // Missing parameters still deliver the message, with a null dictionary that the receiver
    // records as "null". The last three rows must reach nobody and do no harm.
    const std::vector<Row> rows = {
        {"the earlier of two registrations",
         R"({"calling_method_name":"osCall","calling_method_params":{"UniqueID":"u-1","language":"de"}})",
         {"UniqueID=u-1;language=de;"}, {}},
        {"no params: no dictionary", R"({"calling_method_name":"channelLogin_Call"})", {}, {"null"}},
        {"a name nobody registered", R"({"calling_method_name":"downXAPK","calling_method_params":{"progress":"5"}})",
         {}, {}},
        {"text that does not parse", R"({"calling_method_name":"osCall",)", {}, {}},
        {"no name", R"({"calling_method_params":{"UniqueID":"u-2"}})", {}, {}},
    };
    for (const Row& row : rows) {
        logo.seen.clear();
        loading.seen.clear();
        entry(row.envelope);
        // The entry only queues the message. The selector runs in the next frame, never inside the
        // call from the Java side.
        EXPECT_TRUE(logo.seen.empty() && loading.seen.empty()) << row.what << ": called inside the entry";
        frames().step();
        EXPECT_EQ(logo.seen, row.logoSees) << row.what;
        EXPECT_EQ(loading.seen, row.loadingSees) << row.what;
    }
    // `senders` is not cleared between rows, so its size covers the whole table: only the first
    // row reached the logo.
    ASSERT_EQ(logo.senders.size(), 1u);
    EXPECT_EQ(logo.senders[0], scene);
}

TEST_F(JavaBridgeIncomingTest, AMessageOutlivesASceneChangeButNotItsRemovedGroup) {
    NDKHelper::AddSelector(JavaBridge::kGroupLogo, JavaBridge::kOsCall, &logo, &Receiver::onMessage);
    engine::Scene* next = engine::Scene::create();
    // The message arrives in the frame whose end switches the scene, so it is delivered after the switch.
    Director::getInstance()->getScheduler()->schedule(
        [next](float) {
            // Runs while the scheduler is being updated. `replaceScene` only notes the next scene,
            // and the switch follows later in the same frame.
            entry(R"({"calling_method_name":"osCall","calling_method_params":{"H1":"h"}})");
            Director::getInstance()->replaceScene(next);
        },
        this, 0.f, 0, 0.f, false, "arrive");
    frames().step();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next);
    // The switch has happened but the message has not been delivered yet, which is the state this
    // test is about.
    EXPECT_TRUE(logo.seen.empty());
    frames().step();
    frames().step();
    EXPECT_EQ(logo.seen, (std::vector<std::string>{"H1=h;"}));
    ASSERT_EQ(logo.senders.size(), 1u);
    // The sender is the scene running at delivery, not the one that was running when the message
    // arrived.
    EXPECT_EQ(logo.senders[0], next);

    entry(R"({"calling_method_name":"osCall","calling_method_params":{"H1":"again"}})");
    // The message is already queued when its group goes. Selectors are looked up at delivery, so
    // it is dropped and the count stays at 1.
    NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupLogo);
    frames().step();
    EXPECT_EQ(logo.seen.size(), 1u);
}

TEST_F(JavaBridgeIncomingTest, GameEndEndsTheDirector) {
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallGameEnd();
    // The end takes effect in the course of a frame, so `hasEnded` is read only after one.
    frames().step();
    EXPECT_TRUE(Director::getInstance()->hasEnded());
}

TEST_F(JavaBridgeIncomingTest, ReloadWaitsInTheBackgroundAndRestartsAtTheLogoInTheForeground) {
    UniqueID_Data::getInstance()->setInBackground(true);
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallReload();
    // In the background the request is only remembered as a flag; the scene stays as it is.
    EXPECT_TRUE(UniqueID_Data::getInstance()->getReloadPending());
    frames().step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);

    UniqueID_Data::getInstance()->setInBackground(false);
    // Cleared by hand so that the last check of this test shows that a reload in the foreground
    // doesn't set the flag.
    UniqueID_Data::getInstance()->setReloadPending(false);
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallReload();
    // The new scene is first pending and starts running with the next frame, so both states are
    // checked.
    EXPECT_TRUE(holdsLogo(Director::getInstance()->getPendingScene()));
    frames().step();
    EXPECT_TRUE(holdsLogo(Director::getInstance()->getRunningScene()));
    EXPECT_FALSE(UniqueID_Data::getInstance()->getReloadPending());
}

TEST_F(JavaBridgeIncomingTest, PurchasesInTheBackgroundAreAllKeptAndInTheForegroundClaimedByTheirNumber) {
    UniqueID_Data* state = UniqueID_Data::getInstance();
    state->setInBackground(true);
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc("1001");
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc("1002");
    // Ids are kept as text, in order of arrival, and a second one doesn't overwrite the first.
    // Nothing is claimed meanwhile.
    EXPECT_EQ(state->getPendingPurchaseId(), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_TRUE(claimedPoids().empty());

    state->setInBackground(false);
    struct Row {
        const char* poid;
        int claimed;
    };
    // The number is read from the start of the text: "12ab" gives 12, and leading spaces and a
    // minus sign are accepted. Text without a number, empty text and null give 0. 99999999999 is
    // above the int range and is held at INT_MAX.
    const std::vector<Row> rows = {
        {"12ab", 12}, {"x", 0}, {"", 0}, {nullptr, 0}, {"  -7", -7}, {"99999999999", INT_MAX},
    };
    for (const Row& row : rows) {
        // Throws away the claims of the row before, so each row sees exactly one.
        DispatchMessageManager::destroy_dmm();
        Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc(row.poid);
        EXPECT_EQ(claimedPoids(), std::vector<int>{row.claimed})
            << (row.poid ? row.poid : "null");
    }
    // The ones kept in the background wait for the shop.
    EXPECT_EQ(state->getPendingPurchaseId(), (std::vector<std::string>{"1001", "1002"}));
}

// Stands in for the logo scene's "osCall" selector.
class ReportTaker : public engine::Ref {
public:
    // Passes the report's dictionary on to OSInfo and ignores the sender.
    void onReport(engine::Node*, engine::Ref* params) { OSInfo::getInstance()->setData(params); }
};

TEST_F(JavaBridgeIncomingTest, DeviceIdsAndOrderIdsStayOutOfTheLogAndTheAnalytics) {
    // Lives on the stack, so its selector must be removed before the test returns; the last line
    // does that.
    ReportTaker taker;
    NDKHelper::AddSelector(JavaBridge::kGroupLogo, JavaBridge::kOsCall, &taker, &ReportTaker::onReport);
    engine::platform::DeviceRecord device;
    device.uniqueId = "UDID-9c41";
    device.h1 = "H1-5d20";
    fake().setDevice(device);
    logs().clear();
    // The fake Java side answers this request with the device record, and the frame that follows
    // delivers the answer to `taker`.
    JavaBridge::sendCtoJava("osCall");
    frames().step();
    // Proves that the ids really passed through the game. Without this, the checks below could
    // succeed merely because nothing had arrived.
    ASSERT_EQ(OSInfo::getInstance()->getUniqueID(), "UDID-9c41");
    // One order goes through the background path and one through the foreground path, since the
    // two handle the id differently.
    UniqueID_Data::getInstance()->setInBackground(true);
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc("GPA.3345-6789");
    UniqueID_Data::getInstance()->setInBackground(false);
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc("GPA.3345-6790");
    // "GPA.3345" is the start shared by both order ids, so one search covers both.
    for (const char* secret : {"UDID-9c41", "H1-5d20", "GPA.3345"}) {
        EXPECT_EQ(logs().count(secret), 0) << secret;
        for (const auto& message : fake().outgoing()) {
            // The device report request is left out, so the check covers the other outgoing
            // messages, the analytics events among them.
            if (message.name == "CtoJava") continue;
            EXPECT_EQ(message.params.find(secret), std::string::npos) << message.name;
        }
    }
    NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupLogo);
}

}  // namespace
