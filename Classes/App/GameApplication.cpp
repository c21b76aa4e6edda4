// GameApplication: start-up, search paths, node loaders, background and foreground, restart, and the native start entry.
#include "App/GameApplication.h"

#include "App/Bridges/AdManager.h"
#include "App/Bridges/OSHelper.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "App/Bridges/UniqueID_Data.h"
#include "App/LogoScene.h"
#include "App/SeamsInstall.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountHooks.h"
#include "Model/TaskManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/FightScene/FightTopInfo.h"
#include "Scene/FightScene/PetAvater.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "Scene/Town/TownReport.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/BaseButton.h"
#include "UI/WindowManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/files/RunOwner.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeLoader.h"

#include <curl/curl.h>
#include <filesystem>
#include <optional>
#include <vector>

#include <mutex>
#include <vector>

namespace {

constexpr const char* kViewName = "Pet island";
constexpr const char* kParticleSheet = "res/all/particle_rescollect.plist";
constexpr const char* kUiSheet = "res/ui/ui-all.plist";
constexpr const char* kStoreCommentTask = "TAS_STORE_COMMENT";

int g_httpInits = 0;

// Every "other" task of the rate-the-app kind counts as done once the player is back from the store page.
void finishStoreCommentTasks() {
    if (!myAccount || myAccount->getAppraiseTime() <= 0) return;
    TaskManager* tasks = myAccount->getPTaskManager();
    if (!tasks) return;
    for (ZQUserTask* task : tasks->getOtherTask()) {
        if (!task || !task->getTaskInfo() || task->getTaskInfo()->getUnkey() != kStoreCommentTask) continue;
        task->setIsFinish(true);
        engine::NotificationCenter::getInstance()->postNotification("UPDATE_OTHER_TASK");
    }
}

} // namespace

// --- start ------------------------------------------------------------------------------

void GameApplication::initGLContextAttrs() { _glContextAttrs = {8, 8, 8, 8, 24, 8}; }

bool GameApplication::applicationDidFinishLaunching() {
    StageReporter::applicationStarted();
    OSHelper::moveLocalConfigFile("battleSimulator.sc");

    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        // The platform's surface size; 1024 x 768 unless the platform says otherwise.
        director->setOpenGLView(engine::GLView::create(kViewName));
        director->setAlphaBlending(true);
    }
    engine::GLView* view = director->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(1.f);
    ScaleFactor::applyFrame(frame.width, frame.height);
    director->setAnimationInterval(kFrameInterval);
    engine::rand48::srand48(static_cast<long>(engine::clock::time()));
    initHttpLibrary();

    UniqueID_Data* ids = UniqueID_Data::getInstance();
    ids->setUniqueId(OSHelper::getUniqueID());
    ids->setH1(OSHelper::getH1());

    removeLeftovers(engine::FileUtils::getInstance()->getWritablePath());
    setSearchPaths();
    registerNodeLoaders();
    // The tutorial stages the account reports go out through the protocol logic from here on.
    OperationSceneServerLogic::installNewuserReporter();
    // And the account's analytics events (the stage logs) through the analytics bridge.
    AccountHooks::setEventLogger([](const std::string& name) { PluginFlurryManager::getInstance()->logEvent(name); });
    // What the host's "scene" command prints of the town.
    TownReport::install();
    // The entries through which the lower layers reach the higher ones.
    installSeams();

    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA4444);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kParticleSheet);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kUiSheet);

    director->runWithScene(LogoScene::scene());
    AdManager::getInstance()->initAd(false);
    PluginFlurryManager::getInstance()->setUserID(ids->getUniqueId());
    return true;
}

int GameApplication::initHttpLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_ALL);
        ++g_httpInits;
    });
    return g_httpInits;
}

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The owner field of a leftover's name ("<pid>-<start>-..."), or null when the name is no leftover.
std::optional<std::string> ownerField(const std::string& name, bool inTmp) {
    const std::string extract = ".extract-";
    if (!inTmp && name.compare(0, extract.size(), extract) == 0) return name.substr(extract.size());
    const std::string tail = inTmp ? ".part" : ".staging";
    if (!endsWith(name, tail)) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - tail.size());
    const std::size_t dot = stem.rfind('.');
    return dot == std::string::npos ? stem : stem.substr(dot + 1);
}

void removeDeadIn(const std::string& dir, bool inTmp) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> dead;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<std::string> field = ownerField(it->path().filename().string(), inTmp);
        if (field && !engine::ownerIsLive(*field)) dead.push_back(it->path());
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const fs::path& path : dead) {
        if (!files->isInsideSandbox(path.string())) continue;
        // Never followed: a link is removed as a link.
        fs::remove_all(path, ec);
        engine::log("GameApplication: removed the leftover \"%s\"", path.filename().c_str());
    }
}

} // namespace

void GameApplication::removeLeftovers(const std::string& writable) {
    namespace fs = std::filesystem;
    if (writable.empty()) return;
    removeDeadIn(writable + "res", false);
    removeDeadIn(writable + "res/language", false);
    const std::string tmp = writable + "tmp";
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(tmp, ec);
    // "tmp" itself may be a link leading anywhere, which is removed as a link: only the folder
    // that holds it must be ours (probed through a sibling name).
    if (fs::exists(status) && !fs::is_directory(status) &&
        engine::FileUtils::getInstance()->isInsideSandbox(writable + "tmp.replaced")) {
        // Downloads could never make their part files again.
        fs::remove(tmp, ec);
        engine::FileUtils::getInstance()->createDirectory(tmp);
    }
    removeDeadIn(tmp, true);
}

std::string GameApplication::legacyFolderFor(const std::string& writable) {
    std::string parent = writable;
    if (!parent.empty() && parent.back() == '/') parent.pop_back();
    const std::size_t slash = parent.rfind('/');
    parent = slash == std::string::npos ? std::string() : parent.substr(0, slash);
    return parent + "/Documents/";
}

void GameApplication::setSearchPaths() { setSearchPaths(engine::FileUtils::getInstance()->getWritablePath()); }

void GameApplication::setSearchPaths(const std::string& writable) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string legacy = legacyFolderFor(writable);
    files->setSearchPaths({writable, writable + "res/all", writable + "res/all/scene", writable + "res/pets", "res/all",
                           "res/all/scene", "res/pets", legacy});
    files->addSearchPath(writable + "ios");
    // On a desktop the parent of the writable folder could be the user's home: only a folder
    // inside the sandbox is ever deleted.
    if (writable.empty() || !files->isInsideSandbox(legacy)) {
        engine::log("GameApplication: the legacy folder \"%s\" lies outside the sandbox; nothing deleted", legacy.c_str());
        return;
    }
    if (files->isDirectoryExist(legacy)) files->removeDirectory(legacy);
}

void GameApplication::registerNodeLoaders() {
    // "petNode", "effectNode", "petInfoLayout" and "petSkillButton".
    registerFightNodeLoaders();
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("petPropsButton", engine::SimpleNodeLoader<PetPropsButton>::loader());
    // The scene files pair this name with the fighters' panel, not with an avatar.
    library->registerNodeLoader("peopleAvater", engine::SimpleNodeLoader<FightTopInfo>::loader());
    library->registerNodeLoader("baseButton", BaseButtonLoader::loader());
    library->registerNodeLoader("petAvater", engine::SimpleNodeLoader<PetAvater>::loader());
}

// --- background and foreground ----------------------------------------------------------

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    PetSoundManager::getInstance()->pauseBGMusic();
    PluginFlurryManager::getInstance()->logEvent("TouchHomeButton");
    UniqueID_Data::getInstance()->setInBackground(true);
    _backgroundTime = engine::clock::time();
    scheduleReminders();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (_backgroundTime == 0) return;
    UniqueID_Data* state = UniqueID_Data::getInstance();
    const std::time_t away = engine::clock::time() - _backgroundTime;
    if (away >= kRestartAfterSeconds) {
        // The music stays paused: the logo scene starts its own.
        restart();
        state->setInBackground(false);
        return;
    }
    state->setInBackground(false);
    if (state->getReloadPending()) {
        restart();
        return;
    }
    finishStoreCommentTasks();
    PetSoundManager::getInstance()->resumeBGMusic();
}

void GameApplication::restart() {
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    AirBubblesManager::removeIntance();
    TimeManager::clearTimeManager();
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
    WindowManager::getInstance()->replaceScene(LogoScene::scene());
    UniqueID_Data::getInstance()->setReloadPending(false);
}

// --- native start entry -----------------------------------------------------------------

extern "C" void app_native_init() {
    engine::logLine("app_native_init: creating the application object");
    if (engine::Application::getInstance()) return;
    new GameApplication();  // lives for the whole process
}
