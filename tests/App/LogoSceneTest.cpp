// Tests of the logo scene: the fade and the device request in stepped frames, the report, the session teardown, a restart while connected, and its destruction.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "App/Bridges/OSInfo.h"
#include "App/GameApplication.h"
#include "App/NDKHelper.h"
#include "AppStartFixture.h"
#include "Net/SocketClient.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GLView.h"
#include "support/fakes/FakeServer.h"

namespace app_test {
namespace {

using engine::Director;
using engine::platform::BridgeMessage;

class LogoSceneTest : public AppStartEnv {
protected:
    void SetUp() override {
        AppStartEnv::SetUp();
        Director::getInstance()->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 1024, 768)));
    }
    void TearDown() override {
        DispatchMessageManager::destroy_dmm();
        DispatchTalkManager::destroy();
        frames().step();
        for (int i = 0; i < 5000 && SocketClient::liveThreads() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SocketClient::liveThreads(), 0);
        AppStartEnv::TearDown();
    }
    /** The Java side keeps its device report to itself. */
    void holdTheReport() {
        fake().onMessage("CtoJava", [](const std::string&) { return std::optional<BridgeMessage>(); });
    }
    static LogoScene* start() {
        Director::getInstance()->runWithScene(LogoScene::scene());
        return layerOf<LogoScene>(Director::getInstance()->getPendingScene()
                                      ? Director::getInstance()->getPendingScene()
                                      : Director::getInstance()->getRunningScene());
    }
    static engine::Node* logo() {
        LogoScene* scene = runningLayer<LogoScene>();
        return scene ? scene->getChildByTag(LogoScene::kLogoTag) : nullptr;
    }
};

TEST_F(LogoSceneTest, TheLogoFadesInForASecondAndTheDeviceRequestLeavesHalfASecondLater) {
    holdTheReport();
    DispatchMessageManager::getInstance();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr) << "the game connection goes when the scene is built";
    EXPECT_NE(fake().outgoingNamed("FlurryCall").back().params.find("BrandScene"), std::string::npos);

    frames().step();  // the scene enters; its clock starts here
    engine::Node* picture = logo();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTag(), LogoScene::kLogoTag);
    EXPECT_EQ(static_cast<int>(picture->getOpacity()), 0);
    frames().run(29);
    EXPECT_LT(static_cast<int>(picture->getOpacity()), 255);
    frames().step();
    EXPECT_EQ(static_cast<int>(picture->getOpacity()), 255) << "fully visible after 30 frames";
    frames().run(14);
    EXPECT_TRUE(fake().outgoingNamed("CtoJava").empty()) << "not before 45 frames";
    frames().step();
    const auto requests = fake().outgoingNamed("CtoJava");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params, R"({"to_be_called":"osCall"})");

    frames().run(300);
    EXPECT_NE(runningLayer<LogoScene>(), nullptr) << "without an answer the logo stays";
    EXPECT_EQ(fake().outgoingNamed("CtoJava").size(), 1u);
}

TEST_F(LogoSceneTest, TheReportIsStoredAndTheWholeSessionGoesBeforeTheLoadingScene) {
    engine::platform::DeviceRecord device;
    device.uniqueId = "unique-42";
    device.h1 = "h1-42";
    fake().setDevice(device);
    start();
    frames().step();
    // Session state made while the logo shows.
    AccountManager::getInstance();
    DispatchTalkManager::getInstance();
    ChatDataInfo::getInstance();
    EventInfoManager::getInstance();
    AirBubblesManager::getInstance();
    struct Watcher : engine::Ref {
        void onNote(engine::Ref*) {}
    } watcher;
    engine::NotificationCenter::getInstance()->addObserver(&watcher, ENGINE_SEL_CALLFUNC_O(Watcher::onNote), "airchangenum",
                                                           nullptr);

    ASSERT_TRUE(untilLoadingScene());
    EXPECT_EQ(OSInfo::getInstance()->getUniqueID(), "unique-42");
    EXPECT_EQ(UniqueID_Data::getInstance()->getUniqueId(), "unique-42");
    EXPECT_EQ(UniqueID_Data::getInstance()->getH1(), "h1-42");
    EXPECT_EQ(ScDataManager::getInstance()->getUniqueID(), "unique-42");
    EXPECT_EQ(ScDataManager::getInstance()->getH1(), "h1-42");
    EXPECT_EQ(myAccount, nullptr);
    EXPECT_EQ(DispatchTalkManager::peekInstance(), nullptr);
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
    EXPECT_EQ(ChatDataInfo::peekInstance(), nullptr);
    EXPECT_EQ(EventInfoManager::peekInstance(), nullptr);
    EXPECT_EQ(AirBubblesManager::peekInstance(), nullptr);
    const engine::NotificationCenter* centre = engine::NotificationCenter::peekInstance();
    EXPECT_TRUE(centre == nullptr || centre->observerCount() == 0) << "no observer of the old session is left";

    frames().step();
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey(LogoScene::kLogoFile), nullptr);
    EXPECT_FALSE(NDKHelper::hasSelector("osCall"));
    logs().clear();
    fake().sendToNative("osCall", R"({"UniqueID":"late"})");
    frames().run(2);
    EXPECT_TRUE(logs().contains("no selector for \"osCall\"")) << ::testing::PrintToString(logs().lines());
    EXPECT_EQ(UniqueID_Data::getInstance()->getUniqueId(), "unique-42");
    EXPECT_NE(runningLayer<GameLoadingScene>(), nullptr);
}

TEST_F(LogoSceneTest, AReportWithoutDataMovesOnWithThePreviousIds) {
    fake().onMessage("CtoJava", [](const std::string&) { return std::optional<BridgeMessage>(BridgeMessage{"osCall", ""}); });
    const std::string before = OSInfo::getInstance()->getUniqueID();
    UniqueID_Data::getInstance()->setUniqueId("kept-id");
    start();
    ASSERT_TRUE(untilLoadingScene());
    EXPECT_EQ(OSInfo::getInstance()->getUniqueID(), before);
    EXPECT_EQ(UniqueID_Data::getInstance()->getUniqueId(), "kept-id");
    EXPECT_EQ(ScDataManager::getInstance()->getUniqueID(), "kept-id");
}

TEST_F(LogoSceneTest, AReportWithMissingKeysKeepsThosePreviousValues) {
    const std::string before = OSInfo::getInstance()->getUniqueID();
    engine::platform::DeviceRecord device;
    device.uniqueId = "";  // left out of the report
    device.h1 = "h1-new";
    fake().setDevice(device);
    start();
    ASSERT_TRUE(untilLoadingScene());
    EXPECT_EQ(UniqueID_Data::getInstance()->getUniqueId(), before);
    EXPECT_EQ(UniqueID_Data::getInstance()->getH1(), "h1-new");
    EXPECT_EQ(ScDataManager::getInstance()->getH1(), "h1-new");
}

TEST_F(LogoSceneTest, ARestartWhileConnectedLeavesNoConnectionObject) {
    engine::test::FakeServer server(engine::test::Kind::Game);
    engine::Director::getInstance()->runWithScene(GameLoadingScene::scene());
    frames().step();
    DispatchMessageManager::getInstance()->startConnect("127.0.0.1", server.port());
    ASSERT_TRUE(frames().runUntil([&] { return server.connections() == 1; }, 3000, std::chrono::milliseconds(1)));
    DispatchTalkManager::getInstance();

    GameApplication::restart();
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
    ASSERT_TRUE(untilLoadingScene());
    EXPECT_EQ(DispatchTalkManager::peekInstance(), nullptr);
    EXPECT_TRUE(frames().runUntil([] { return SocketClient::liveThreads() == 0; }, 3000, std::chrono::milliseconds(1)));
}

}  // namespace
}  // namespace app_test
