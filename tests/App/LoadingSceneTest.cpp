// The loading scene without sockets: its layout, the progress-line reader, the bar in stepped frames, the tips and the store-channel login.
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/UniqueID_Data.h"
#include "App/GameLoadingScene.h"
#include "App/LogoScene.h"
#include "App/NDKHelper.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/effects/LoadingBar.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "platform/Application.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "support/fakes/HttpFakes.h"
#include "support/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::platform::JavaSide;
using engine::platform::JResult;

// Serves both for registering the faked static methods and for filtering the recorded calls, so
// the two sides cannot drift apart.
constexpr const char* kChannelClass = "com/fennmoor/channel/ChannelManager";

/** The application object the URL service records into. */
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Collects the open windows that are CommonDialogs, in the window manager's order, and skips other
// kinds. The pointers are borrowed, so fetch the list again after a step that may close a window.
std::vector<CommonDialog*> dialogs() {
    std::vector<CommonDialog*> out;
    for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
        if (auto* d = dynamic_cast<CommonDialog*>(w)) out.push_back(d);
    }
    return out;
}

// Looks only at direct children, which is enough to tell the logo scene from the loading scene. A
// null scene counts as no logo, so the running scene can be passed in unchecked.
bool holdsLogo(const engine::Scene* s) {
    if (!s) return false;
    for (engine::Node* child : s->getChildren()) {
        if (dynamic_cast<LogoScene*>(child)) return true;
    }
    return false;
}

// Packs an answer body the way httpLogin expects it. The length is passed explicitly, so the text
// is not cut at a terminator.
std::string base64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

class LoadingSceneTest : public ui_test::UiTest {
protected:
    // The order matters: the sheet is described before its frames are registered, and the text,
    // global, setting and tip files are written before load() reads them. Outgoing messages are
    // cleared last, so a test starts counting from its own actions.
    void SetUp() override {
        UiTest::SetUp();
        fixtures().sheet("res/ui/loading.plist",
                         {{"9sprites_tips_background01.png", 21, 30}, {"9sprites_loading_background01.png", 11, 36}},
                         engine::Size(64, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/loading.plist");
        fixtures().png(GameLoadingScene::kBackground, 100, 50);
        fixtures().png("res/all/loading_logo_back.png", 40, 20);
        texts(R"("TXT_LOADING_PROGRESS_LOADING":"Loading","TXT_LOADING_TIPS_BASE":"Base tip","TIP_A":"Tip A",)"
              R"("TXT_BASE_OK":"Okay","TXT_NETWORK_ERROR_TITLE":"Net","TXT_NETWORK_ERROR_CONTENT":"Lost",)"
              R"("TXT_BASE_TRY_AGAIN":"Retry","T1":"Title one","C1":"Content one","B1":"Button one")");
        globals(R"("GLOBAL_UPGRADE_APP_MAIN_URL":"https://store.example/app",)"
                R"("GLOBAL_ANDROID_360_LOGIN_URL":"https://ch.example/login?u=<$2>&t=<$3>","GLOBAL_TIP_G":"Global tip")");
        chooseLanguage(true);
        // With a single entry of weight 1 the random draw can only give TIP_A, which lets the
        // layout test expect a fixed tip text.
        tips(R"({"s_loadingTips":{"loading":{"TIP_A":1}}})");
        load();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    }
    // Releases the reference build() took, then resets what outlives a test: the faked Java
    // methods, the selector group and the channel user data in the OSInfo singleton. Without this
    // one test's login would show up in the next.
    void TearDown() override {
        if (layer) layer->release();
        layer = nullptr;
        JavaSide::getInstance().unregisterStatic(kChannelClass, "isLogin", "()Z");
        JavaSide::getInstance().unregisterStatic(kChannelClass, "isChannelLogin", "()Z");
        NDKHelper::RemoveSelectorsInGroup("GameLoadingScene");
        OSInfo::getInstance()->setChuid_Channel("");
        OSInfo::getInstance()->setUsername_Channel("");
        UiTest::TearDown();
    }
    // Takes the inside of a JSON object without its braces. It only writes the file; a test that
    // calls it after SetUp must also call load() for the new texts to count.
    void texts(const std::string& members) {
        fixtures().json("res/language/en.lproj/text.sc", "{\"s_text\":{" + members + "}}");
    }
    void globals(const std::string& members) {
        fixtures().json("res/sc/globals.sc", "{\"s_globals\":{" + members + "}}");
    }
    void tips(const std::string& doc) { fixtures().json(GameLoadingScene::kTipsFile, doc); }
    // With false the setting file stays valid but carries no language entry, which is how a first
    // start is simulated.
    void chooseLanguage(bool chosen) {
        fixtures().json("res/conf/setting.sc",
                        chosen ? R"({"s_setting":{"language":{"lgkey":"en"}}})" : R"({"s_setting":{}})");
    }
    // Destroys the data manager first so that the tables are read afresh from the fixture files.
    // Pointers and flags taken from the old instance are lost, so set a flag on the manager after
    // this call, not before.
    static void load() {
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
    }
    /** A layer that never enters: lines and bar steps are driven by the test. */
    GameLoadingScene* build() {
        layer = GameLoadingScene::create();
        // The layer has no parent to own it, so this reference keeps it alive across frames. A
        // test that builds a second layer must release the first beforehand, since the assignment
        // above overwrites the pointer.
        layer->retain();
        return layer;
    }
    // Replaces the OSInfo data with a dictionary holding just the channel name. Call it before
    // enter(), because the channel decides whether loading starts at once or a login comes first.
    void channel(const std::string& name) {
        engine::Dictionary* d = engine::Dictionary::create();
        d->setObject(engine::String::create(name), "channel");
        OSInfo::getInstance()->setData(d);
    }
    // Method names in call order, limited to the channel class, so unrelated Java calls made while
    // the scene starts do not disturb the comparison.
    static std::vector<std::string> channelCalls() {
        std::vector<std::string> out;
        for (const auto& c : JavaSide::getInstance().calls()) {
            if (c.classPath == kChannelClass) out.push_back(c.method);
        }
        return out;
    }
    /** The scene of the real factory, entered and one frame on (the channel decision). */
    GameLoadingScene* enter() {
        // The layer returned here belongs to the scene and is not stored in the fixture's pointer,
        // so the caller must not release it. It is null if the scene holds no such layer, hence
        // the assertions at the call sites.
        engine::Scene* s = GameLoadingScene::scene();
        engine::Director::getInstance()->replaceScene(s);
        frames().step();
        frames().step();
        for (engine::Node* child : s->getChildren()) {
            if (auto* l = dynamic_cast<GameLoadingScene*>(child)) return l;
        }
        return nullptr;
    }

    GameLoadingScene* layer = nullptr;
    // A fixture member, so it exists before SetUp runs and stays until after TearDown, and a
    // button tap in between finds an application to open the address with.
    RecordingApp app;
};

// Sizes and positions are written in design units times the test scale. The bar's 256 is half the
// panel width of 512 and its 110 is the panel height, so it sits centred on the top edge.
TEST_F(LoadingSceneTest, TheLayoutOfPanelBarLabelsAndLogo) {
    GameLoadingScene* s = build();
    const float k = ui_test::kScale;
    ASSERT_NE(s->getTipPanel(), nullptr);
    EXPECT_EQ(s->getTipPanel()->getContentSize(), engine::Size(512 * k, 110 * k));
    EXPECT_FLOAT_EQ(s->getTipPanel()->getPositionY(), 55 * k + 13 * k);
    engine::LoadingBar* bar = s->getLoadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), engine::Size(404 * k, 36 * k));
    EXPECT_EQ(bar->getColor(), (engine::Color3B{126, 210, 34}));
    EXPECT_EQ(bar->getCapInsets(), engine::Rect(5, 0, 1, 36));
    EXPECT_EQ(bar->getPercent(), 0.f);
    EXPECT_EQ(bar->getPosition(), engine::Vec2(256 * k, 110 * k));
    // The shadow and the groove under the bar.
    std::vector<engine::Scale9Sprite*> slices;
    // The checks below index by child order, so the shadow must be added to the panel before the
    // groove.
    for (engine::Node* c : s->getTipPanel()->getChildren()) {
        if (auto* n = dynamic_cast<engine::Scale9Sprite*>(c)) slices.push_back(n);
    }
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0]->getColor(), (engine::Color3B{51, 51, 51}));
    EXPECT_EQ(slices[0]->getOpacity(), 50);
    // The shadow lies 4 units left of and 4 units below the bar: 256 - 4 = 252 and 110 - 4 = 106.
    EXPECT_EQ(slices[0]->getPosition(), engine::Vec2(252 * k, 106 * k));
    EXPECT_EQ(slices[1]->getColor(), (engine::Color3B{90, 170, 197}));
    EXPECT_EQ(slices[1]->getContentSize(), engine::Size(404 * k, 36 * k));
    EXPECT_EQ(s->getProgressLabel()->getString(), "Loading");
    EXPECT_EQ(s->getTipLabel()->getString(), "Tip A");
    EXPECT_EQ(s->getTipLabel()->getPosition(), engine::Vec2(256 * k, 55 * k - 5 * k));
    // No picture for the logo key: the backing stays hidden.
    ASSERT_NE(s->getLogoBacking(), nullptr);
    EXPECT_FALSE(s->getLogoBacking()->isVisible());
    EXPECT_EQ(s->getLogo(), nullptr);
}

// The text table names the picture, which is found in the folder of the chosen language. SetUp has
// already loaded the tables, so load() has to run again before the layer is built.
TEST_F(LoadingSceneTest, TheLocalizedLogoShowsOverItsBacking) {
    texts(R"("TXT_BASE_ICON_URL":"logo_en.png")");
    fixtures().png("res/language/en.lproj/logo_en.png", 30, 10);
    load();
    GameLoadingScene* s = build();
    ASSERT_NE(s->getLogo(), nullptr);
    EXPECT_TRUE(s->getLogoBacking()->isVisible());
    EXPECT_EQ(s->getLogo()->getPosition(), s->getLogoBacking()->getPosition());
}

// Without a chosen language the base text is shown even though the tip table still offers TIP_A.
TEST_F(LoadingSceneTest, AFirstStartShowsTheBaseTip) {
    chooseLanguage(false);
    load();
    EXPECT_EQ(build()->getTipLabel()->getString(), "Base tip");
}

// Feeds raw lines straight into the callback. Label and target show how LOG lines are read, the
// dialog how ERROR lines are, and the texts in a line are looked up as keys: T1 becomes "Title
// one", while the unknown key b is shown as it is.
TEST_F(LoadingSceneTest, ProgressLines) {
    struct Row {
        const char* what;
        std::vector<std::string> lines;
        std::string label;
        float target;
        // The dialog's title, text and button, or no dialog when the title is empty.
        std::string title, content, button;
    };
    // The characters of the separator split one by one and empty pieces drop out. So
    // "LOG<$><$>Next<$><$>45.5" gives LOG, Next and 45.5, whose target is cut to 45, and "a>b"
    // becomes two pieces, with b taken as the button. Below four ERROR pieces the title and button
    // are the fixed "Error" and "OK", not the table's "Okay".
    const std::vector<Row> rows = {
        {"LOG with a float", {"LOG<$>Loading<$>30.000000"}, "Loading", 30, "", "", ""},
        {"LOG text only", {"LOG<$>Fetching"}, "Fetching", 0, "", "", ""},
        {"not a number reads 0", {"LOG<$>Loading<$>30", "LOG<$>Loading<$>abc"}, "Loading", 0, "", "", ""},
        {"empty fields vanish", {"LOG<$><$>Next<$><$>45.5"}, "Next", 45, "", "", ""},
        {"one piece is ignored", {"LOG<$>Loading<$>20", "LOG", "", "<$><$>"}, "Loading", 20, "", "", ""},
        {"other kinds are ignored", {"XYZ<$>Other<$>70"}, "Loading", 0, "", "", ""},
        {"ERROR with four pieces", {"ERROR<$>T1<$>C1<$>B1"}, "Loading", 0, "Title one", "Content one", "Button one"},
        {"ERROR with two pieces", {"ERROR<$>C1"}, "Loading", 0, "Error", "Content one", "OK"},
        {"ERROR with three pieces", {"ERROR<$>C1<$>B1"}, "Loading", 0, "Error", "Content one", "OK"},
        {"'>' in the content shifts the button", {"ERROR<$>T1<$>a>b<$>B1"}, "Loading", 0, "Title one", "a", "b"},
        {"after ERROR nothing counts",
         {"ERROR<$>T1<$>C1<$>B1", "ERROR<$>C1", "LOG<$>Late<$>50", "SUC<$>x<$>100"}, "Loading", 0, "Title one",
         "Content one", "Button one"},
    };
    for (const Row& row : rows) {
        // Dialogs live in the shared window manager, not in the layer, so they are closed and
        // given a frame before the next row counts its own.
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        if (layer) layer->release();
        GameLoadingScene* s = build();
        for (const std::string& line : row.lines) s->gameLoadingLogicCallback(line);
        EXPECT_EQ(s->getProgressLabel()->getString(), row.label) << row.what;
        EXPECT_EQ(s->getTargetPercent(), row.target) << row.what;
        const auto shown = dialogs();
        // Rows without a dialog must also leave the error flag unset, because once it is set later
        // lines are ignored.
        if (row.title.empty()) {
            EXPECT_TRUE(shown.empty()) << row.what;
            EXPECT_FALSE(s->getErrorShown()) << row.what;
            continue;
        }
        // Exactly one dialog is expected even in the row that sends two ERROR lines, as the first
        // one blocks the second.
        ASSERT_EQ(shown.size(), 1u) << row.what;
        EXPECT_TRUE(s->getErrorShown()) << row.what;
        EXPECT_EQ(shown[0]->getTitleNode()->getTitle(), row.title) << row.what;
        EXPECT_EQ(shown[0]->getTextLabel()->getString(), row.content) << row.what;
        auto* button = dynamic_cast<ButtonNormal*>(shown[0]->getLeftButton());
        ASSERT_NE(button, nullptr) << row.what;
        EXPECT_EQ(button->getText(), row.button) << row.what;
        EXPECT_EQ(button->getInitColor(), (engine::Color3B{90, 170, 197})) << row.what;
    }
}

// The fifth piece is a key into the globals, resolved here to the store address. With it the
// button opens the address and the scene stays.
TEST_F(LoadingSceneTest, AnErrorWithAnAddressOpensItAndKeepsTheDialog) {
    GameLoadingScene* s = build();
    s->gameLoadingLogicCallback("ERROR<$>T1<$>C1<$>B1<$>GLOBAL_UPGRADE_APP_MAIN_URL");
    ASSERT_EQ(dialogs().size(), 1u);
    CommonDialog* d = dialogs()[0];
    frames().run(30);  // past the slide-in
    d->btnCallBackFunction(d->getLeftButton(), TouchReleased);
    // The second tap shows that the dialog is still usable after the first, so the player can come
    // back from the store and try again.
    d->btnCallBackFunction(d->getLeftButton(), TouchReleased);
    frames().step();
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://store.example/app", "https://store.example/app"}));
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_FALSE(holdsLogo(engine::Director::getInstance()->getRunningScene()));
}

// A two-piece error carries no address, so its button takes the other path: the dialogs close and
// the logo scene replaces the running one.
TEST_F(LoadingSceneTest, AnErrorsButtonOtherwiseRestartsAtTheLogoScene) {
    GameLoadingScene* s = build();
    s->gameLoadingLogicCallback("ERROR<$>C1");
    ASSERT_EQ(dialogs().size(), 1u);
    frames().run(30);
    dialogs()[0]->btnCallBackFunction(dialogs()[0]->getLeftButton(), TouchReleased);
    // The scene change is only visible after a frame, so the checks follow this step.
    frames().step();
    EXPECT_TRUE(app.openedUrls().empty());
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(holdsLogo(engine::Director::getInstance()->getRunningScene()));
}

// Steps are counted by calls: from 0 to 50 at half a point each makes exactly 100.
TEST_F(LoadingSceneTest, TheBarStepsHalfAPointPerFrameTowardsTheTarget) {
    GameLoadingScene* s = build();
    s->gameLoadingLogicCallback("LOG<$>Loading<$>50");
    int frames = 0;
    // The limit of 1000 ends the loop if the bar stops short of 50, so a broken step shows as a
    // failed count and not as a hang.
    while (s->getLoadingBar()->getPercent() < 50 && frames < 1000) {
        s->updateLoadingBar(1.f / 30);
        ++frames;
    }
    EXPECT_EQ(frames, 100);
    s->updateLoadingBar(1.f / 30);
    EXPECT_EQ(s->getLoadingBar()->getPercent(), 50.f);
    // A lower target never moves the bar back.
    s->gameLoadingLogicCallback("LOG<$>Loading<$>10");
    s->updateLoadingBar(1.f / 30);
    EXPECT_EQ(s->getLoadingBar()->getPercent(), 50.f);
}

// The layer was built but not entered, so no login logic exists that could pass its connection on
// to a game-server logic.
TEST_F(LoadingSceneTest, ASuccessLineWithoutALoginLogicHandsNothingOver) {
    GameLoadingScene* s = build();
    s->gameLoadingLogicCallback("SUC<$>Loading ...OK <$>80");
    EXPECT_EQ(s->getTargetPercent(), 80.f);
    // 80 points need 160 steps. The 10 extra ones show that the bar stops at the target instead of
    // running past it.
    for (int i = 0; i < 170; ++i) s->updateLoadingBar(1.f / 30);
    EXPECT_EQ(s->getLoadingBar()->getPercent(), 80.f);
    EXPECT_EQ(s->getGameServerLogic(), nullptr);
    // Without a game-server logic the 100 line does not end the loading either.
    s->gameLoadingLogicCallback("SUC<$>USER LOGIN REC...<$>100");
    // The remaining 20 points need 40 steps, so the bar is full well before the loop ends, and a
    // full bar alone must not mark the loading as done.
    for (int i = 0; i < 50; ++i) s->updateLoadingBar(1.f / 30);
    EXPECT_FALSE(s->getLoadingDone());
    EXPECT_EQ(s->getLoadingBar()->getPercent(), 100.f);
}

TEST_F(LoadingSceneTest, ANewlyDownloadedLanguageRebuildsTheLabels) {
    GameLoadingScene* s = build();
    // Kept only to compare addresses. The rebuild replaces this label, so it must not be used
    // through this pointer afterwards.
    engine::Label* oldTip = s->getTipLabel();
    texts(R"("TXT_LOADING_TIPS_BASE":"Base tip","TIP_A":"Neuer Tipp","TXT_BASE_ICON_URL":"logo_en.png")");
    fixtures().png("res/language/en.lproj/logo_en.png", 30, 10);
    load();
    // Set after load(), which creates a new data manager and would drop the flag.
    ScDataManager::getInstance()->setLanguageDownOk(true);
    s->gameLoadingLogicCallback("LOG");  // the rebuild comes before the piece count
    // The rebuild uses up the flag, so the next progress line does not build the labels again.
    EXPECT_FALSE(ScDataManager::getInstance()->getLanguageDownOk());
    EXPECT_NE(s->getTipLabel(), oldTip);
    EXPECT_EQ(s->getProgressLabel()->getString(), "...");
    EXPECT_EQ(s->getTipLabel()->getString(), "Neuer Tipp");
    EXPECT_EQ(s->getTipLabel()->getParent(), s->getTipPanel());
    ASSERT_NE(s->getLogo(), nullptr);
    EXPECT_TRUE(s->getLogoBacking()->isVisible());
}

// The pick is the first index whose running total of weights exceeds r. For {1, 9} the totals are
// 1 and 10, so r = 0 gives index 0 and r = 1 to 9 give index 1. If no total exceeds r, as with {0,
// 0} and 3 or {3} and 9, index 0 is returned.
TEST_F(LoadingSceneTest, TheWeightedDraw) {
    struct Row {
        std::vector<int> weights;
        int r;
        std::size_t picked;
    };
    const std::vector<Row> rows = {
        {{1, 9}, 0, 0}, {{1, 9}, 1, 1}, {{1, 9}, 9, 1}, {{5, 5}, 0, 0}, {{5, 5}, 4, 0},
        {{5, 5}, 5, 1}, {{5, 5}, 9, 1}, {{0, 0}, 3, 0}, {{3}, 9, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GameLoadingScene::pickTip(row.weights, row.r), row.picked)
            << ::testing::PrintToString(row.weights) << " r=" << row.r;
    }
}

// The tip file is read on each call, so the rows need no load() in between. A key may name a text
// or a global value; an unknown key, a wrong shape or unreadable JSON gives an empty string.
TEST_F(LoadingSceneTest, TipTables) {
    struct Row {
        const char* what;
        std::string doc;
        std::string tip;
    };
    const std::vector<Row> rows = {
        {"a text", R"({"s_loadingTips":{"loading":{"TIP_A":1}}})", "Tip A"},
        {"a global value", R"({"s_loadingTips":{"loading":{"GLOBAL_TIP_G":1}}})", "Global tip"},
        {"neither text nor global", R"({"s_loadingTips":{"loading":{"TIP_NONE":1}}})", ""},
        {"loading not an object", R"({"s_loadingTips":{"loading":["TIP_A"]}})", ""},
        {"no tips", R"({"s_loadingTips":{"loading":{}}})", ""},
        {"not JSON", "{", ""},
    };
    for (const Row& row : rows) {
        tips(row.doc);
        EXPECT_EQ(GameLoadingScene::getLoadingTip(), row.tip) << row.what;
    }
    // The layer turns an empty tip into the base text, so the player does not see a blank label.
    tips(R"({"s_loadingTips":{"loading":{"TIP_NONE":1}}})");
    EXPECT_EQ(build()->getTipLabel()->getString(), "Base tip");
}

// Any name but the store channel's should lead straight to loading, and the recorded Java calls
// prove that the channel class was not asked.
TEST_F(LoadingSceneTest, OtherChannelsLoadAtOnceWithoutAChannelCall) {
    for (const char* name : {"google_play", "other"}) {
        channel(name);
        JavaSide::getInstance().clearCalls();
        GameLoadingScene* s = enter();
        ASSERT_NE(s, nullptr) << name;
        EXPECT_TRUE(s->getLoadingStarted()) << name;
        EXPECT_TRUE(channelCalls().empty()) << name;
    }
}

TEST_F(LoadingSceneTest, TheStoreChannelLogsInFirst) {
    channel("360");
    // Captured by reference, so changing it later alters the answer of the method already
    // registered.
    bool loggedIn = true;
    JavaSide::getInstance().registerStatic(kChannelClass, "isLogin", "()Z",
                                           [&](const auto&) { return JResult(loggedIn); });
    JavaSide::getInstance().registerStatic(kChannelClass, "isChannelLogin", "()Z",
                                           [](const auto&) { return JResult(true); });
    JavaSide::getInstance().clearCalls();
    GameLoadingScene* s = enter();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getLoadingStarted());
    EXPECT_EQ(channelCalls(), std::vector<std::string>{"isLogin"});

    // From here the player is not logged in: the scene asks isLogin, then starts the channel login
    // and holds back the loading until an answer arrives.
    loggedIn = false;
    JavaSide::getInstance().clearCalls();
    s = enter();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->getLoadingStarted());
    EXPECT_EQ(channelCalls(), (std::vector<std::string>{"isLogin", "isChannelLogin"}));

    // No token: nothing is asked.
    UniqueID_Data::getInstance()->setUniqueId("uid-1");
    // The message has no accessToken, so the login address cannot be filled in and no request may
    // go out.
    engine::platform::FakeJavaSide::getInstance().sendToNative("channelLogin_Call", R"({"other":"x"})");
    frames().step();
    EXPECT_TRUE(engine::test::fakeHttp().requests().empty());
    // The address comes from the global template, with the unique id put in for <$2> and the token
    // for <$3>. The request is held open, so the later check sees the state while the login is
    // still pending.
    engine::test::fakeHttp().when("https://ch.example/login?u=uid-1&t=tok-9").hold();
    engine::platform::FakeJavaSide::getInstance().sendToNative("channelLogin_Call", R"({"accessToken":"tok-9"})");
    frames().step();
    ASSERT_EQ(engine::test::fakeHttp().requests().size(), 1u);
    EXPECT_EQ(engine::test::fakeHttp().requests()[0].url, "https://ch.example/login?u=uid-1&t=tok-9");
    EXPECT_FALSE(s->getLoadingStarted());
    // The token and the unique id are part of the request address, so this also catches a log line
    // that prints the whole address.
    for (const char* secret : {"tok-9", "uid-1"}) EXPECT_FALSE(logs().contains(secret)) << secret;
}

// Calls the answer handler directly with base64 bodies. Only a numeric state of 1 stores the
// channel user and starts loading. Another number, or the text "1", brings up the retry dialog,
// while a body without a readable state does nothing.
TEST_F(LoadingSceneTest, ChannelLoginAnswers) {
    struct Row {
        const char* what;
        std::string body;
        bool started;
        bool dialog;
    };
    const std::vector<Row> rows = {
        {"state 1", base64(R"({"state":1,"chuid":"c-77","username":"Ann"})"), true, false},
        {"state 0", base64(R"({"state":0})"), false, true},
        {"state as text", base64(R"({"state":"1"})"), false, true},
        {"empty", "", false, false},
        {"not JSON", base64("state=1"), false, false},
        {"no state", base64(R"({"chuid":"c-77"})"), false, false},
        {"not an object", base64("[1]"), false, false},
    };
    channel("360");
    for (const Row& row : rows) {
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        if (layer) layer->release();
        // The id sits in a singleton, so the "c-77" from the first row would otherwise still be
        // there when the refused rows expect an empty one.
        OSInfo::getInstance()->setChuid_Channel("");
        GameLoadingScene* s = build();
        s->httpLogin(row.body, 1);
        s->unscheduleAllCallbacks();  // the login logic is not wanted here
        EXPECT_EQ(s->getLoadingStarted(), row.started) << row.what;
        EXPECT_EQ(OSInfo::getInstance()->getChuid_Channel(), row.started ? "c-77" : "") << row.what;
        if (row.started) {
            EXPECT_EQ(OSInfo::getInstance()->getUsername_Channel(), "Ann");
        }
        ASSERT_EQ(dialogs().size(), row.dialog ? 1u : 0u) << row.what;
        if (!row.dialog) continue;
        CommonDialog* d = dialogs()[0];
        EXPECT_EQ(d->getTitleNode()->getTitle(), "Net");
        EXPECT_EQ(d->getTextLabel()->getString(), "Lost");
        EXPECT_EQ(dynamic_cast<ButtonNormal*>(d->getLeftButton())->getText(), "Retry");
    }
    // Continues on the layer of the last row, which showed no dialog, so the single dialog counted
    // next comes from this answer. State 2 is treated like 0, and the retry button leads back to
    // the logo scene.
    layer->httpLogin(base64(R"({"state":2})"), 1);
    ASSERT_EQ(dialogs().size(), 1u);
    CommonDialog* d = dialogs()[0];
    frames().run(30);
    d->btnCallBackFunction(d->getLeftButton(), TouchReleased);
    frames().step();
    EXPECT_TRUE(holdsLogo(engine::Director::getInstance()->getRunningScene()));
}

}  // namespace
