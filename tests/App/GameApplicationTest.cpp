// Tests of the application object: the start steps, the search paths and the legacy folder, the node loaders, and the background and foreground rules.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "App/Bridges/OSInfo.h"
#include "App/GameApplication.h"
#include "App/NDKHelper.h"
#include "AppStartFixture.h"
#include "Model/AccountHooks.h"
#include "Model/TaskManager.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightTopInfo.h"
#include "Scene/FightScene/PetAvater.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "UI/BaseButton.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/files/RunOwner.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GLView.h"
#include "engine/scenefile/NodeLoader.h"
#include "platform/Entries.h"
#include "platform/JavaSide.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using engine::Director;
using engine::test::Where;

// The application object is a member, so it exists before SetUp runs and is destroyed after
// TearDown, with a new one for each test.
class GameApplicationTest : public AppStartEnv {
protected:
    GameApplication app;
};

TEST_F(GameApplicationTest, StartRunsItsStepsAndTheLogoScene) {
    // The start is expected to bring this file into the writable res/sc/ folder, which is checked
    // further down.
    fixtures().file("battleSimulator.sc", R"({"s_battleSimulator":{}})");
    // Taken just before the start, so it is the same second the start seeds the random numbers
    // with.
    const long seedTime = static_cast<long>(engine::clock::time());

    ASSERT_TRUE(engine::platform::start());

    const GLContextAttrs& gl = app.getGLContextAttrs();
    // Compared as lists, so that a failure shows all six bit sizes at once.
    EXPECT_EQ(std::vector<int>({gl.redBits, gl.greenBits, gl.blueBits, gl.alphaBits, gl.depthBits, gl.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    engine::Director* director = Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), engine::Size(1024, 768));
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(1024, 768));
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_TRUE(director->isAlphaBlending());
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);

    // This must be the first number drawn since the seeding. Reseeding with the same second and
    // drawing once must repeat it; a draw made by the start itself would shift the sequence and
    // fail the test.
    const long drawn = engine::rand48::lrand48();
    engine::rand48::srand48(seedTime);
    EXPECT_EQ(drawn, engine::rand48::lrand48()) << "rand48 seeded with the wall-clock seconds";
    EXPECT_EQ(GameApplication::initHttpLibrary(), 1) << "libcurl initialised once per process";

    EXPECT_EQ(UniqueID_Data::getInstance()->getUniqueId(), OSInfo::getInstance()->getUniqueID());
    EXPECT_TRUE(fs::exists(fixtures().writablePath() + "res/sc/battleSimulator.sc"));

    // Looked up in the cache and not loaded here, so a non-null result shows that the start loaded
    // both pictures.
    const engine::Texture2D* particles = director->getTextureCache()->getTextureForKey("res/all/particle_rescollect.png");
    const engine::Texture2D* ui = director->getTextureCache()->getTextureForKey("res/ui/ui-all.png");
    ASSERT_NE(particles, nullptr);
    ASSERT_NE(ui, nullptr);
    // The particle picture takes 16 bits a pixel, half the 32 of the interface picture.
    EXPECT_EQ(particles->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(ui->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
    // The default format is shared by later texture loads, so it must be back at RGBA8888 once the
    // particle picture is in; otherwise those pictures would lose colour depth as well.
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);

    // The logo scene is looked for after a frame, since the director changes scenes while it runs
    // one.
    frames().step();
    EXPECT_NE(runningLayer<LogoScene>(), nullptr);
    EXPECT_TRUE(AdManager::getInstance()->isInitialised());
    const auto flurry = fake().outgoingNamed("FlurryCall");
    ASSERT_FALSE(flurry.empty());
    // Searches for the key together with its value, so an id that appears under another name in
    // the call does not pass.
    EXPECT_NE(flurry.back().params.find("\"setUserID\":\"" + UniqueID_Data::getInstance()->getUniqueId() + "\""),
              std::string::npos)
        << flurry.back().params;
    EXPECT_FALSE(logs().contains("not found")) << "every packaged file was there";

    // From the start on, a tutorial stage the account reports is queued as a request.
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // Counted relative to what the start has queued by itself, so that only the report's own
    // request matters.
    const std::size_t queued = connection->queuedFrames();
    AccountHooks::reportNewuser(3);
    EXPECT_EQ(connection->queuedFrames(), queued + 1);
    // The reporter is a static hook that would outlive this test; it is cleared before the
    // connection is destroyed so that no later report reaches it.
    AccountHooks::setNewuserReporter({});
    DispatchMessageManager::destroy_dmm();
}

TEST_F(GameApplicationTest, TheScreenScaleDividesTheHeightBy768BelowThreeToTwoElseBy640) {
    struct Row {
        float w, h, scale;
    };
    const Row rows[] = {{1024, 768, 1.f}, {2048, 1536, 2.f}, {960, 640, 1.5f}, {1920, 1280, 3.f}};
    for (const Row& row : rows) {
        // One application object is started once per row, so each turn clears the engine's state
        // and installs the fixtures afresh first.
        engine::test::resetAll();
        fixtures().install();
        // The view is put in place before the start, which keeps it; its size is what the design
        // resolution is compared with below.
        Director::getInstance()->setOpenGLView(
            engine::GLView::createWithRect("test", engine::Rect(0, 0, row.w, row.h)));
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // 1024x768 is 1.33 wide to high, below 1.5, so the scale is 768 / 768 = 1, and 2048x1536
        // gives 1536 / 768 = 2. A ratio of exactly 1.5 falls on the other side: 960x640 gives 640
        // / 640 = 1 and 1920x1280 gives 1280 / 640 = 2.
        const float expected = row.w / row.h < 1.5f ? row.h / 768.f : row.h / 640.f;
        EXPECT_FLOAT_EQ(ScaleFactor::getInstance()->scale, expected) << row.w << "x" << row.h;
        EXPECT_FLOAT_EQ(ScaleFactor::getInstance()->halfScale, expected * 0.5f) << row.w << "x" << row.h;
        EXPECT_EQ(Director::getInstance()->getOpenGLView()->getDesignResolutionSize(), engine::Size(row.w, row.h));
    }
}

TEST_F(GameApplicationTest, DownloadedFilesWinAndTheLegacyFolderGoesOnlyInsideTheSandbox) {
    // The same table lies in both places with different values, so the number read back tells
    // which copy was used.
    fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_PROBE":1}})");
    fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_PROBE":2}})", Where::Writable);
    const std::string legacy = fixtures().sandboxRoot() + "Documents/";
    // The subfolder makes the legacy folder non-empty, so removing it has to work recursively.
    fs::create_directories(legacy + "photo");

    ASSERT_TRUE(app.applicationDidFinishLaunching());

    const std::string w = fixtures().writablePath();
    const std::string p = fixtures().packagedRoot();
    // The order decides which copy of a file is found: the writable root and its three subfolders
    // come before the packaged ones, so a download hides the packaged file of the same name. The
    // legacy folder stays in the list although the folder itself is deleted.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{w, w + "res/all/", w + "res/all/scene/", w + "res/pets/", p + "res/all/",
                                        p + "res/all/scene/", p + "res/pets/", legacy, p, w + "ios/"}));
    EXPECT_EQ(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_PROBE"), 2) << "the writable table is read";
    EXPECT_FALSE(fs::exists(legacy));

    // A writable folder outside the sandbox (a desktop's home, say): nothing is deleted.
    const std::string outside = fixtures().root() + "home/";
    fs::create_directories(outside + "Documents/keep");
    // Cleared so that the message looked for can only come from the call below.
    logs().clear();
    GameApplication::setSearchPaths(outside + "files/");
    EXPECT_TRUE(fs::exists(outside + "Documents/keep"));
    EXPECT_TRUE(logs().contains("outside the sandbox; nothing deleted")) << ::testing::PrintToString(logs().lines());
    // The last folder of the path is replaced by Documents, so the legacy folder is a sibling of
    // the writable one.
    EXPECT_EQ(GameApplication::legacyFolderFor("/data/app/files/"), "/data/app/Documents/");
}

TEST_F(GameApplicationTest, TheStartRemovesWhatAKilledRunLeftAndKeepsWhatALiveRunOwns) {
    const std::string w = fixtures().writablePath();
    const std::string dead = std::to_string(::getpid()) + "-1";  // this process id, another start time
    // The tag of the running test process, which is therefore an owner that is still alive.
    const std::string live = engine::runOwnerTag();
    // Covers staging folders, extraction folders and part files, each with a dead owner's tag and
    // also without one: a leftover that names no owner counts as abandoned.
    const std::vector<std::string> gone = {"res/sc.staging/globals.sc", "res/.extract-AbC123/x.bin",
                                           "res/all." + dead + "-1.staging/scene/a.bin",
                                           "res/language/en.lproj." + dead + "-2.staging/text.sc",
                                           "res/.extract-" + dead + "-QwErTy/y.bin", "tmp/p.7z.4.part",
                                           "tmp/p.7z." + dead + "-3.part"};
    // Besides ordinary content and names with the live tag, the last entry is a plain file deep in
    // a content folder that merely ends in .staging; the ending alone must not get it deleted.
    const std::vector<std::string> kept = {"res/sc/globals.sc", "res/sc." + live + "-5.staging/globals.sc",
                                           "res/.extract-" + live + "-ZxCvBn/z.bin", "tmp/q.7z." + live + "-4.part",
                                           "res/all/scene/b.staging"};
    for (const auto& name : gone) fixtures().file(name, "left", Where::Writable);
    for (const auto& name : kept) fixtures().file(name, "live", Where::Writable);

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const auto& name : gone) {
        EXPECT_FALSE(fs::exists(w + name)) << name;
        // Outside tmp/ the folder that held the file has to be gone too, so that no empty staging
        // or extraction folder stays behind. In tmp/ just the part file goes, since the folder
        // itself is kept for later downloads.
        EXPECT_FALSE(fs::exists(fs::path(w + name).parent_path()) && name.rfind("tmp/", 0) != 0) << name;
    }
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(w + name)) << name;

    // A file, or a link, where the part files' folder belongs is replaced by the folder.
    fs::remove_all(w + "tmp");
    fixtures().file("tmp", "not a folder", Where::Writable);
    GameApplication::removeLeftovers(w);
    // symlink_status does not follow links, so a link to a folder would be reported as a link and
    // fail; a real folder is required.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(w + "tmp")));
    fs::remove_all(w + "tmp");
    // The link points at the fixtures' own root, so a removal that followed it would delete the
    // files this test stands on.
    fs::create_directory_symlink(fixtures().root(), w + "tmp");
    GameApplication::removeLeftovers(w);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(w + "tmp")));
    EXPECT_TRUE(fs::exists(fixtures().root())) << "the link is removed, never what it points to";
}

TEST_F(GameApplicationTest, EachSceneFileNameMakesItsNodeClass) {
    GameApplication::registerNodeLoaders();
    struct Row {
        const char* name;
        // dynamic_cast needs its class at compile time, so each row brings a small function for
        // its own class. The lambdas capture nothing and therefore convert to a plain function
        // pointer.
        bool (*isRightClass)(engine::Node*);
    };
    const Row rows[] = {
        {"petNode", [](engine::Node* n) { return dynamic_cast<PetNode*>(n) != nullptr; }},
        {"effectNode", [](engine::Node* n) { return dynamic_cast<EffectNode*>(n) != nullptr; }},
        {"petInfoLayout", [](engine::Node* n) { return dynamic_cast<PetNodeInfo*>(n) != nullptr; }},
        {"petPropsButton", [](engine::Node* n) { return dynamic_cast<PetPropsButton*>(n) != nullptr; }},
        {"petSkillButton", [](engine::Node* n) { return dynamic_cast<PetSkillButton*>(n) != nullptr; }},
        {"peopleAvater", [](engine::Node* n) { return dynamic_cast<FightTopInfo*>(n) != nullptr; }},
        {"baseButton", [](engine::Node* n) { return dynamic_cast<BaseButton*>(n) != nullptr; }},
        {"petAvater", [](engine::Node* n) { return dynamic_cast<PetAvater*>(n) != nullptr; }},
    };
    for (const Row& row : rows) {
        engine::NodeLoader* loader = engine::NodeLoaderLibrary::getInstance()->getNodeLoader(row.name);
        ASSERT_NE(loader, nullptr) << row.name;
        // A null node fails as well, because dynamic_cast of null gives null.
        EXPECT_TRUE(row.isRightClass(loader->createNode(nullptr, nullptr))) << row.name;
    }
}

TEST_F(GameApplicationTest, MissingSheetsAndPicturesAreSoftFailures) {
    // Removed before the start, so the start itself meets the gaps and must still return true.
    for (const char* gone : {"res/all/particle_rescollect.plist", "res/ui/ui-all.plist", LogoScene::kLogoFile}) {
        fs::remove(fixtures().path(gone));
    }
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_TRUE(logs().contains("sheet not found: res/ui/ui-all.plist"));
    EXPECT_TRUE(untilLoadingScene()) << "the start moves on without a logo";
}

TEST_F(GameApplicationTest, TheStoreEntryOfOneSessionIsNotLeftDeafToTheStoreForTheNext) {
    // The first call sets up the store entry whose callbacks the reset below takes away.
    IOSPayManager::getInstace();
    // What lies between two tests of one process: the harness reset took the store's callbacks.
    engine::test::resetAll();
    clearSession();
    // Fetched again after the reset and the cleared session, this entry must once more receive
    // what the store sends.
    IOSPayManager::getInstace();
    logs().clear();
    fake().sendToNative("callProductInfo", "{}");
    // The message is given a few frames to be delivered before the log is read; its empty object
    // stands for 0 products.
    frames().run(3);
    EXPECT_TRUE(logs().contains("stage: store products received 0")) << ::testing::PrintToString(logs().lines());
}

// Start, leave the logo scene for the loading scene, then go to the background.
class ForegroundTest : public GameApplicationTest {
protected:
    // Each test begins in the foreground, in the loading scene; going to the background is left to
    // leave(). A failed assertion here keeps the test body from running.
    void SetUp() override {
        GameApplicationTest::SetUp();
        ASSERT_TRUE(engine::platform::start());
        ASSERT_TRUE(untilLoadingScene());
    }
    // Counts over all calls the audio engine has recorded, so callers take the number before and
    // after a step and compare the two.
    static int audioCalls(const std::string& op) {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls()) n += call.op == op ? 1 : 0;
        return n;
    }
    void leave() {
        const int pauses = audioCalls("pauseBackgroundMusic");
        engine::platform::onPause();
        EXPECT_EQ(audioCalls("pauseBackgroundMusic"), pauses + 1);
        EXPECT_TRUE(Director::getInstance()->isAnimationStopped());
        EXPECT_TRUE(UniqueID_Data::getInstance()->getInBackground());
    }
    /** Comes back after `seconds`; whether the game restarted at the logo scene. */
    bool returnAfter(double seconds) {
        // The clock moves before the resume, because the time away is measured when the
        // application comes back. A negative value sets it back.
        frames().clock().advance(seconds);
        const int resumes = audioCalls("resumeBackgroundMusic");
        engine::platform::onResume();
        EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
        EXPECT_FALSE(UniqueID_Data::getInstance()->getInBackground());
        // A restart becomes visible only after a frame, when the director has changed the scene.
        frames().step();
        const bool restarted = runningLayer<LogoScene>() != nullptr;
        // Without a restart exactly one resume call is added; with one, none.
        EXPECT_EQ(audioCalls("resumeBackgroundMusic"), resumes + (restarted ? 0 : 1)) << "the music resumes only without a restart";
        if (restarted) {
            // Moves on from the logo scene, so that the next leave() starts from the same scene
            // whether or not the game restarted.
            EXPECT_TRUE(untilLoadingScene());
        }
        return restarted;
    }
};

TEST_F(ForegroundTest, LeavingLogsTheHomeButtonAndTheReturnRestartsFrom181Seconds) {
    // Cleared so that the last call examined below stems from leaving and not from the start.
    fake().clearOutgoing();
    leave();
    EXPECT_NE(fake().outgoingNamed("FlurryCall").back().params.find("TouchHomeButton"), std::string::npos);
    EXPECT_EQ(app.getBackgroundTime(), engine::clock::time());
    // 180 seconds away still resumes and 181 restarts, so the time must exceed 180.
    EXPECT_FALSE(returnAfter(180));
    leave();
    EXPECT_TRUE(returnAfter(181));
    leave();
    // The difference is then negative, and so below the limit.
    EXPECT_FALSE(returnAfter(-3600)) << "a wall clock set back resumes";
}

TEST_F(ForegroundTest, AReloadInTheBackgroundRestartsOnAShortReturnAndEveryRestartClearsIt) {
    struct Step {
        bool reload;
        double away;
        bool restarts;
    };
    // The order matters, since each step runs on the state the one before it left; the steps
    // without a reload would catch a request that survived a restart.
    const Step steps[] = {
        {true, 10, true},    // carried out on a short return
        {true, 200, true},   // the long stay restarts ...
        {false, 10, false},  // ... and left nothing pending
        {false, 10, false},
    };
    for (const Step& s : steps) {
        leave();
        // The request arrives between leaving and returning, so it has to wait and is carried out
        // on the return.
        if (s.reload) Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallReload();
        EXPECT_EQ(returnAfter(s.away), s.restarts) << s.away << " s, reload " << s.reload;
        EXPECT_FALSE(UniqueID_Data::getInstance()->getReloadPending());
    }
}

TEST_F(ForegroundTest, AForegroundBeforeAnyBackgroundOnlyRestartsTheAnimation) {
    // Stops the animation without going through onPause, so no background time has been recorded
    // when the resume arrives.
    Director::getInstance()->stopAnimation();
    engine::platform::onResume();
    EXPECT_FALSE(Director::getInstance()->isAnimationStopped());
    frames().step();
    EXPECT_NE(runningLayer<GameLoadingScene>(), nullptr);
}

TEST_F(ForegroundTest, TheReturnFromTheStorePageFinishesEachStoreCommentTaskOnce) {
    fixtures().json("res/sc/task.sc", R"({"s_task":{"task":[
        {"tkid":207,"everday":0,"state":0,"unkey":"TAS_STORE_COMMENT"},
        {"tkid":208,"everday":0,"state":0,"unkey":"TAS_STORE_COMMENT"},
        {"tkid":209,"everday":0,"state":0,"unkey":"TASK_OTHER"}]}})");
    fixtures().json("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":3}})");
    // SetUp has already started the game with the earlier tables, so both groups are loaded again
    // to take in the two files written above, before the account is asked for.
    ScDataManager::getInstance()->loadLogoSC();
    ScDataManager::getInstance()->loadLoadingSC();
    AccountManager::getInstance();
    // The observer lives on the stack, so it has to be removed from the notification center before
    // the test ends.
    struct Counter : engine::Ref {
        int posts = 0;
        void onPost(engine::Ref*) { ++posts; }
    } counter;
    engine::NotificationCenter::getInstance()->addObserver(&counter, ENGINE_SEL_CALLFUNC_O(Counter::onPost),
                                                           "UPDATE_OTHER_TASK", nullptr);
    // With an appraisal time of 0 the return changes nothing; with 1 it posts once for each of the
    // two matching tasks. The count is never reset, but it is still 0 after the first turn, so the
    // 2 belongs to the second.
    for (int appraise : {0, 1}) {
        myAccount->setAppraiseTime(appraise);
        leave();
        EXPECT_FALSE(returnAfter(5));
        EXPECT_EQ(counter.posts, appraise == 0 ? 0 : 2) << "appraisal time " << appraise;
    }
    for (int tkid : {207, 208}) EXPECT_TRUE(myAccount->getPTaskManager()->getUserTaskForTkid(tkid)->getIsFinish());
    // This row differs from the other two in its unkey, besides its id, which shows that the tasks
    // are chosen by that key.
    EXPECT_FALSE(myAccount->getPTaskManager()->getUserTaskForTkid(209)->getIsFinish());
    engine::NotificationCenter::getInstance()->removeAllObservers(&counter);
}

// Uses no fixture, because GameApplicationTest would already hold an application object, while
// this test needs to begin with none.
TEST(GameApplicationEntry, TheNativeStartEntryMakesTheOneApplicationObject) {
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    app_native_init();
    engine::Application* made = engine::Application::getInstance();
    EXPECT_NE(dynamic_cast<GameApplication*>(made), nullptr);
    app_native_init();
    EXPECT_EQ(engine::Application::getInstance(), made) << "a second call makes no second object";
    // The entry returns nothing that owns the object, so the test deletes it to keep it from
    // outliving the test.
    delete made;
}

}  // namespace
}  // namespace app_test
