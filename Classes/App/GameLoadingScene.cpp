// GameLoadingScene: building, the worker, the line handler, the bar step, the entry, the tips and the store-channel login.
#include "App/GameLoadingScene.h"

#include "App/Bridges/AdManager.h"
#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/OSHelper.h"
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "App/Bridges/UniqueID_Data.h"
#include "Foundation/Shorthands.h"
#include "UI/BaseButton.h"
#include "App/GameLoadingLogic.h"
#include "App/LogoScene.h"
#include "App/NDKHelper.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/StringHelper.h"
#include "Foundation/ZBase64.h"
#include "Guide/NoviceGuideCG.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/GameServerLoadingLogic.h"
#include "Net/MsgError.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationScene.h"
#include "Scene/Town/PathInfo.h"
#include "UI/AirBubblesManager.h"
#include "UI/BaseButton.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/base/Log.h"
#include "engine/effects/LoadingBar.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/FontCache.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/Application.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>

namespace {

constexpr float kFontSize = 17.f;
constexpr int kTipWidth = 480;
// The shadow, the groove and the filling bar all draw this one frame and differ only in tint, so a
// change to the art changes all three.
constexpr const char* kBarFrame = "9sprites_loading_background01.png";
constexpr const char* kPanelFrame = "9sprites_tips_background01.png";

/** The localized text of the key, else its global value. */
std::string localizedOrGlobal(const std::string& key) {
    // A lookup that hands the key back unchanged is taken as having no localized text, and the
    // global value for the same key is used instead.
    std::string text = ::text(key);
    if (text == key) text = ScDataManager::getInstance()->getGlobalValueByKey(key);
    return text;
}

engine::Label* makeLabel(const std::string& text, int width) {
    return UiUtil::createWithBMFont(text, ResourceManager::getInstance()->getBMFontFileNameByShadow(), kFontSize,
                                    engine::Color3B{255, 255, 255}, engine::TextHAlignment::CENTER, width);
}

// Builds a tinted bar background of the same size as the loading bar. It returns null when the
// frame is missing, and init then leaves that layer out and goes on.
engine::Scale9Sprite* barSlice(const engine::Color3B& color) {
    engine::Scale9Sprite* s = UiUtil::getScale9SpriteForFrameName(kBarFrame);
    if (!s) return nullptr;
    s->setPreferredSize(ScaleFactor::getIphoneIpadSize(404, 36));
    s->setColor(color);
    return s;
}

}  // namespace

// The scene is returned even when the layer could not be created, so a non-null result does not
// prove that the layer is in it.
engine::Scene* GameLoadingScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (GameLoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}

bool GameLoadingScene::init() {
    if (!Layer::init()) return false;
    ScDataManager* keeper = ScDataManager::getInstance();
    // Must be set before tipText runs further down: with no language chosen yet, the weighted tip
    // list is skipped and the base tip is shown.
    _noLanguageChosen = keeper->getSettingScLanguageKey().empty();

    // A manager not made yet has no badge buttons to forget.
    if (AirBubblesManager* bubbles = AirBubblesManager::peekInstance()) bubbles->clearData();
    PathInfo::getInstance()->setMaxGid(1000);

    // The map manager outlives this scene and takes its data from the map once, guarded by its
    // created flag. A later loading scene adds a map again but leaves the manager's data alone,
    // while the exit point is computed on each pass, even when the map failed to load.
    MapManager* maps = MapManager::getInstance();
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create("user_map.tmx")) {
        addChild(map);
        if (!maps->getIsCreate()) {
            maps->initWithTMX(map);
            maps->setIsCreate(true);
        }
    }
    maps->computeExitPointForIsland();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _background = engine::Sprite::create(kBackground);
    if (_background) {
        _background->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        const float h = _background->getContentSize().height;
        // Scales by height alone, so the picture fills the window from top to bottom: a window 640
        // high and an image 1280 high give 0.5. The check above keeps a zero height out of the
        // division.
        if (h > 0) _background->setScale(win.height / h);
        addChild(_background, 0, kBackgroundTag);
    }

    engine::Scale9Sprite* panel = UiUtil::getScale9SpriteForFrameName(kPanelFrame);
    // A plain node stands in when the panel frame is missing, because the bar and both labels need
    // a parent whatever art is loaded.
    _panel = panel ? static_cast<engine::Node*>(panel) : engine::Node::create();
    const engine::Size panelSize = ScaleFactor::getIphoneIpadSize(512, 110);
    if (panel) panel->setPreferredSize(panelSize);
    else _panel->setContentSize(panelSize);
    _panel->setPosition(engine::Vec2(win.width / 2, panelSize.height / 2 + ScaleFactor::getIphoneIpadValue(13)));
    addChild(_panel, 1);
    // The middle of the panel's upper edge, in panel coordinates. Shadow, groove, bar and progress
    // label are all placed around it. The first three share one z order, so the order in which
    // they are added is the order in which they are drawn.
    const engine::Vec2 top(panelSize.width / 2, panelSize.height);

    if (engine::Scale9Sprite* shadow = barSlice(engine::Color3B{51, 51, 51})) {
        shadow->setOpacity(50);
        shadow->setPosition(top + ScaleFactor::getIphoneIpadVec2(-4, -4));
        _panel->addChild(shadow);
    }
    if (engine::Scale9Sprite* groove = barSlice(engine::Color3B{90, 170, 197})) {
        groove->setPosition(top);
        _panel->addChild(groove);
    }
    _bar = engine::LoadingBar::create(kBarFrame, engine::TextureResType::PLIST);
    if (_bar) {
        _bar->setScale9Enabled(true);
        const engine::Size frame = _bar->getTextureSize();
        // Leaves a column one unit wide in the middle as the part that stretches, so the ends keep
        // their shape. A frame 41 wide gives (41 - 1) / 2 = 20: 20 units on each side stay fixed.
        _bar->setCapInsets(engine::Rect((frame.width - 1) / 2, 0, 1, frame.height));
        _bar->setContentSize(ScaleFactor::getIphoneIpadSize(404, 36));
        _bar->setPosition(top);
        _bar->setColor(engine::Color3B{126, 210, 34});
        _bar->setPercent(0);
        _panel->addChild(_bar);
    }

    _progressPos = top;
    _progressLabel = makeLabel(localizedOrGlobal("TXT_LOADING_PROGRESS_LOADING"), 0);
    _progressLabel->setPosition(_progressPos);
    _panel->addChild(_progressLabel, 2);

    _logoBack = engine::Sprite::create("res/all/loading_logo_back.png");
    // The logo's backing is a child of the background and placed in its coordinates, so it scales
    // along with the picture. It stays hidden until placeLogo has a logo to put on it.
    if (_logoBack && _background) {
        const engine::Size bg = _background->getContentSize();
        _logoBack->setPosition(engine::Vec2(bg.width / 2, bg.height - 48 - _logoBack->getContentSize().height / 2));
        _logoBack->setVisible(false);
        _background->addChild(_logoBack);
    }
    placeLogo();

    _tipPos = engine::Vec2(panelSize.width / 2, panelSize.height / 2 - ScaleFactor::getIphoneIpadValue(5));
    _tipLabel = makeLabel(tipText(), kTipWidth);
    _tipLabel->setPosition(_tipPos);
    _panel->addChild(_tipLabel, 2);

    keeper->loadLoadingSC();
    return true;
}

// Runs in init and again after a language download, since the logo image depends on the language.
// The old logo goes first, and the backing is shown again only if a new image was found, so an
// empty backing is never left visible.
void GameLoadingScene::placeLogo() {
    if (_logo) {
        _logo->removeFromParent();
        _logo = nullptr;
    }
    if (!_logoBack || !_background) return;
    _logoBack->setVisible(false);
    _logo = ResourceManager::getInstance()->getLocalizedImageNameWithKey("TXT_BASE_ICON_URL");
    if (!_logo) return;
    _logo->setPosition(_logoBack->getPosition());
    _background->addChild(_logo, 1);
    _logoBack->setVisible(true);
}

// Falls back to the base tip both when no language is chosen and when getLoadingTip finds nothing
// usable.
std::string GameLoadingScene::tipText() const {
    std::string tip = _noLanguageChosen ? std::string() : getLoadingTip();
    if (tip.empty()) tip = localizedOrGlobal("TXT_LOADING_TIPS_BASE");
    return tip;
}

// Gives back whatever the loading stages still hold. Each logic object is detached with clearData
// before its release, because its line callback captures this layer. The next scene is still held
// here only if the layer goes before runOperationScene has run.
GameLoadingScene::~GameLoadingScene() {
    if (GameLoadingLogic* login = _loginLogic.exchange(nullptr)) {
        login->clearData();
        login->release();
    }
    if (_gameServerLogic) {
        _gameServerLogic->clearData();
        _gameServerLogic->release();
        _gameServerLogic = nullptr;
    }
    if (_nextScene) _nextScene->release();
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(kBackground);
    // onEnter registered this layer's raw pointer under this group, so the entries must go before
    // the object does, or a later Java message would call into freed memory.
    NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupLoading);
}

void GameLoadingScene::onEnter() {
    Layer::onEnter();
    StageReporter::report("loading scene");
    OSHelper::idleTimerDisabled(true);
    // Scheduled rather than called directly, so the selectors added below are already in place
    // when the channel login is asked for and its answer comes back through them.
    scheduleOnce([this](float dt) { loadingSound(dt); }, 0.f, "loadingSound");
    PluginFlurryManager::getInstance()->logEvent("UserLoadingStart");
    NDKHelper::AddSelector(JavaBridge::kGroupLoading, JavaBridge::kDownXAPK, this, &GameLoadingScene::downXAPK);
    NDKHelper::AddSelector(JavaBridge::kGroupLoading, JavaBridge::kDownXAPKSuc, this, &GameLoadingScene::downXAPK_SUC);
    NDKHelper::AddSelector(JavaBridge::kGroupLoading, JavaBridge::kChannelLoginCall, this,
                           &GameLoadingScene::channelLogin_Call);
}

void GameLoadingScene::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    unschedule("updateLoadingBar");
    OSHelper::idleTimerDisabled(true);
}

// --- loading -------------------------------------------------------------------------------

void GameLoadingScene::startLoading() {
    if (_loadingStarted) return;
    _loadingStarted = true;
    scheduleOnce([this](float dt) { startLogic(dt); }, 0.5f, "startLogic");
    schedule([this](float dt) { updateLoadingBar(dt); }, "updateLoadingBar");
}

void GameLoadingScene::startLogic(float) {
    // The worker may outlive this layer's last holder; the main thread lets go once it is done.
    retain();
    try {
        std::thread([this] {
            gameLoadingLogic();
            // The release is queued to the main thread because it may be the last one, and the
            // destructor touches the scheduler, textures and nodes. It is queued after the work
            // returns, so the worker never uses a freed layer.
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this] { release(); });
        }).detach();
    } catch (const std::system_error&) {
        // With no thread there is nobody to queue the matching release, so the reference taken
        // above is given back here before the error goes on to the caller.
        release();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread constructor failed");
    }
}

void GameLoadingScene::gameLoadingLogic() {
    auto* logic = new GameLoadingLogic();
    // Published before init, so the destructor and the Java messages on the main thread can find
    // the object while the worker is still inside init. The reference from new belongs to whoever
    // later exchanges the pointer out: gameLoginLogic or the destructor.
    _loginLogic.store(logic);
    // init hands its scheduler and connection calls to the main thread.
    logic->init([this](const std::string& line) { gameLoadingLogicCallback(line); });
}

// Makes both labels anew at their remembered positions instead of changing their text, because
// callers have just purged the font cache. Null labels are accepted, which gotoOperationScene
// relies on.
void GameLoadingScene::rebuildLabels(const std::string& progress, const std::string& tip) {
    if (_progressLabel) _progressLabel->removeFromParent();
    if (_tipLabel) _tipLabel->removeFromParent();
    _progressLabel = makeLabel(progress, 0);
    _progressLabel->setPosition(_progressPos);
    _panel->addChild(_progressLabel, 2);
    _tipLabel = makeLabel(tip, kTipWidth);
    _tipLabel->setPosition(_tipPos);
    _panel->addChild(_tipLabel, 2);
}

// The extra argument decides what the button does. When empty, the first press closes the dialog
// and returns to the logo scene. Otherwise it is a link: each press opens it and the dialog stays
// up.
void GameLoadingScene::showRestartDialog(const std::string& title, const std::string& content,
                                         const std::string& button, const std::string& extra) {
    ButtonType ok;
    ok.caption = button;
    ok.setBtnColorBlue();
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleNoClose, title, content, 1, &ok, nullptr);
    if (!dialog) return;
    // The pressed flag lives inside the callback itself, hence mutable. It stops a second click
    // from removing the dialog and changing the scene twice.
    dialog->btnCallBack = [dialog, extra, pressed = false](const std::string&, BaseButton*, TouchType) mutable {
        if (!extra.empty()) {
            if (engine::Application* app = engine::Application::getInstance()) app->openURL(extra);
            return;
        }
        if (pressed) return;
        pressed = true;
        // Emptying the scene frees the dialog inside its own click otherwise.
        dialog->retain();
        dialog->autorelease();
        dialog->removeWindowFromParent();
        MsgError::goLogoScene();
    };
    dialog->addAtSceneCenter(false, true);
    if (BaseButton* pressable = dialog->getLeftButton()) {
        const engine::Vec2 at = pressable->convertToWorldSpace(
            engine::Vec2(pressable->getContentSize().width / 2, pressable->getContentSize().height / 2));
        StageReporter::report("dialog \"" + title + "\" \"" + content + "\" button \"" + button + "\" at " +
                              std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
    }
}

// Receives the lines of both logic objects, first the login one and then the game server one. It
// only records targets and flags; updateLoadingBar acts on them once the bar has caught up. After
// an error has been shown, further lines are ignored.
void GameLoadingScene::gameLoadingLogicCallback(const std::string& line) {
    ScDataManager* keeper = ScDataManager::getInstance();
    // The flag is consumed once, before the line is even parsed, so the new language's fonts, tip
    // and logo appear whatever kind of line comes next. The "..." stands until a LOG line brings
    // new progress text.
    if (keeper->getLanguageDownOk()) {
        keeper->setLanguageDownOk(false);
        engine::FontCache::purge();
        rebuildLabels("...", tipText());
        placeLogo();
    }
    std::vector<std::string> pieces;
    StringHelper::split(pieces, line, "<$>");
    // A line needs at least a kind and one field. "SUC<$>Loading ...OK <$>80" splits into three
    // pieces, with 80 as the new target.
    if (pieces.size() < 2 || _errorShown) return;
    const std::string& kind = pieces[0];
    if (kind == "ERROR") {
        OSHelper::idleTimerDisabled(false);
        _errorShown = true;
        std::string title = "Error", content = pieces[1], button = "OK", extra;
        // Two or three pieces give the default title and button with pieces[1] as content. Four or
        // more give title, content and button in that order, and a fifth is the link. All are then
        // looked up as text keys, except an empty link, which must stay empty to select the
        // restart button.
        if (pieces.size() >= 4) {
            title = pieces[1];
            content = pieces[2];
            button = pieces[3];
        }
        if (pieces.size() >= 5) extra = pieces[4];
        showRestartDialog(text(title), text(content), text(button),
                          extra.empty() ? extra : text(extra));
    } else if (kind == "LOG") {
        if (_progressLabel && pieces[1] != _progressLabel->getString()) _progressLabel->setString(pieces[1]);
        // A LOG line without a third field leaves the target alone. A fraction is cut off, so
        // "57.9" gives 57, and a lower target than before does not move the bar back, since the
        // bar is only ever stepped forward.
        if (pieces.size() >= 3) _targetPercent = static_cast<float>(std::atoi(pieces[2].c_str()));
    } else if (kind == "SUC") {
        _switchPending = true;
        if (pieces.size() >= 3) {
            _targetPercent = static_cast<float>(std::atoi(pieces[2].c_str()));
            // Tells the two successes apart. The login logic reports 80, which only asks for the
            // switch; a value of 100 or more, while the game server logic exists, ends loading.
            if (_targetPercent >= 100 && _gameServerLogic && !_loadingDone) {
                // The logic is delivering this very line: it goes at the end of the frame.
                _gameServerLogic->clearData();
                _gameServerLogic->autorelease();
                _gameServerLogic = nullptr;
                _loadingDone = true;
            }
        }
    }
}

// Takes at most one of three actions per frame, in strict order: step the bar, hand over to the
// game server logic, enter the game. With a target of 80 the bar climbs until it reaches 80 or
// just passes it, and the hand-over comes on the next frame.
void GameLoadingScene::updateLoadingBar(float) {
    if (!_bar) return;
    if (_bar->getPercent() < _targetPercent) {
        _bar->setPercent(_bar->getPercent() + kBarStep);
    } else if (_switchPending) {
        // The final success sets the switch flag too. The login logic is already gone by then, so
        // this call returns at once, the flag is cleared, and the entry follows on the next frame.
        gameLoginLogic();
        _switchPending = false;
    } else if (_loadingDone && !_nextScene) {
        // Stopped before entering, so gotoOperationScene is not called again on the following
        // frames, even when it returns early or builds no next scene.
        unschedule("updateLoadingBar");
        if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) connection->stopListenerTouch();
        gotoOperationScene();
    }
}

// Passes the login result to the second stage. The exchange makes a repeated call harmless, and
// the four values are copied out before the login logic is cleared. It must leave the connection's
// listeners before the new logic connects.
void GameLoadingScene::gameLoginLogic() {
    GameLoadingLogic* login = _loginLogic.exchange(nullptr);
    if (!login) return;
    const std::string ip = login->getServerIp();
    const int port = login->getPort();
    const std::string session = login->getSession();
    const int uid = login->getUid();
    login->clearData();
    // Its own delivery may be running this frame.
    login->autorelease();
    _gameServerLogic = new GameServerLoadingLogic();
    _gameServerLogic->init([this](const std::string& line) { gameLoadingLogicCallback(line); }, ip, port, session,
                           uid);
    _gameServerLogic->createConnect();
}

// --- entering the game -----------------------------------------------------------------------

void GameLoadingScene::gotoOperationScene() {
    if (!myAccount) return;
    if (myAccount->getState() == 2) {
        showRestartDialog(text("TXT_BASE_TIPS"), text("TXT_USER_HAS_BANNED"), text("TXT_BASE_OK"), "");
        return;
    }
    // The texts are copied first, because removing a label may free it. rebuildLabels puts the
    // same words back after the textures are reloaded.
    const std::string progress = _progressLabel ? _progressLabel->getString() : std::string();
    const std::string tip = _tipLabel ? _tipLabel->getString() : std::string();
    if (_progressLabel) _progressLabel->removeFromParent();
    if (_tipLabel) _tipLabel->removeFromParent();
    // Cleared so that rebuildLabels does not call removeFromParent on labels that are already
    // gone.
    _progressLabel = _tipLabel = nullptr;
    ResourceManager* resources = ResourceManager::getInstance();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const std::string& page : {resources->getLanguageWithN(), resources->getLanguageWithS()}) {
        // A reference count of one means that only the cache still holds the page, so it can be
        // dropped. This is why the labels were removed first: a page still being drawn from must
        // not be taken away.
        engine::Texture2D* texture = textures->getTextureForKey(page);
        if (texture && texture->getReferenceCount() == 1) textures->removeTexture(texture);
    }
    engine::FontCache::purge();
    // The language pages are loaded with 16 bits per pixel instead of 32, half the memory: a 2048
    // by 2048 page takes 8 MB rather than 16. The default is put back right after, or textures
    // loaded later would lose colour depth too.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA4444);
    textures->addImage(resources->getLanguageWithN());
    textures->addImage(resources->getLanguageWithS());
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    rebuildLabels(progress, tip);

    AdManager::getInstance()->initChannel();
    PluginFlurryManager* flurry = PluginFlurryManager::getInstance();
    const int stage = myAccount->getNewuser();
    if (stage <= 99) {
        flurry->endTimedEvent("Newuser_Loading_Start");
        flurry->logEvent("Newuser_Loading_End");
    }
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    // State 9 goes to the novice guide instead of the town. Stage 0 replaces the scene with the
    // opening guide at once; other stages build their scene here and swap it in after 0.1 seconds,
    // as the town does.
    if (myAccount->getState() == 9) {
        if (novice) novice->initNoveiceVector();
        if (stage != 0) {
            _nextScene = OperationScene::createScene_NoviceGuide();
            // Holds the new scene through the delay until runOperationScene shows it. The
            // destructor gives this reference back if the swap never comes.
            if (_nextScene) _nextScene->retain();
            scheduleOnce([this](float dt) { runOperationScene(dt); }, 0.1f, "runOperationScene");
        } else {
            WindowManager::getInstance()->closeAllWindow();
            // Emptying the running scene below can drop the last reference to this layer while its
            // method is still running. The retain and autorelease pair keeps it alive until the
            // autorelease pool is drained.
            retain();
            autorelease();
            if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
            WindowManager::getInstance()->replaceScene(NoviceGuideCG::createNoviceGuideCGScene(0));
            if (novice) novice->executeScript();
        }
        return;
    }
    if (novice) novice->initGuideVector();
    StageReporter::report("town entry after " + std::to_string(engine::Director::getInstance()->getTotalFrames()) +
                          " frames, " + std::to_string(StageReporter::secondsSinceStart()) + " s since start");
    _nextScene = OperationScene::createScene();
    if (_nextScene) _nextScene->retain();
    scheduleOnce([this](float dt) { runOperationScene(dt); }, 0.1f, "runOperationScene");
    flurry->logEvent("UserEnterIsland");
}

void GameLoadingScene::runOperationScene(float) {
    unschedule("updateLoadingBar");
    engine::Scene* next = _nextScene;
    // Cleared before the swap, so the destructor that may follow cannot release the same reference
    // a second time.
    _nextScene = nullptr;
    if (!next) return;
    retain();
    autorelease();
    WindowManager::getInstance()->replaceScene(next);
    // Gives back the reference taken in gotoOperationScene, and only after the window manager has
    // been handed the scene.
    next->release();
}

// --- Java side -------------------------------------------------------------------------------

void GameLoadingScene::downXAPK(engine::Node* node, engine::Ref* data) {
    // Forwarded only while the login logic is held here. After gameLoginLogic has taken it out,
    // expansion file messages are dropped.
    if (GameLoadingLogic* login = _loginLogic.load()) login->downXAPK(node, data);
}

void GameLoadingScene::downXAPK_SUC(engine::Node* node, engine::Ref* data) {
    if (GameLoadingLogic* login = _loginLogic.load()) login->downXAPK_SUC(node, data);
}

// --- tips ------------------------------------------------------------------------------------

std::size_t GameLoadingScene::pickTip(const std::vector<int>& weights, int r) {
    float total = 0;
    for (int w : weights) total += static_cast<float>(w);
    float sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += static_cast<float>(weights[i]);
        if (static_cast<float>(r + 1) <= sum / total * 10.f) return i;
    }
    return 0;
}

// Reads an object of text keys and integer weights from the tips file and returns the text of one
// drawn key. A missing or malformed part gives an empty string, which tipText replaces with the
// base tip.
std::string GameLoadingScene::getLoadingTip() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kTipsFile);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return "";
    auto tips = doc.FindMember("s_loadingTips");
    if (tips == doc.MemberEnd() || !tips->value.IsObject()) return "";
    auto loading = tips->value.FindMember("loading");
    if (loading == tips->value.MemberEnd() || !loading->value.IsObject()) return "";
    std::vector<std::string> keys;
    std::vector<int> weights;
    for (const auto& m : loading->value.GetObject()) {
        // Entries with a non-integer weight are skipped as a whole, which keeps keys and weights
        // at matching indexes for pickTip.
        if (!m.value.IsInt()) continue;
        keys.emplace_back(m.name.GetString(), m.name.GetStringLength());
        weights.push_back(m.value.GetInt());
    }
    if (keys.empty()) return "";
    // The seed is the time in whole seconds, so two calls within the same second draw the same
    // number and give the same tip.
    srand48(static_cast<long>(std::time(nullptr)));
    const int r = static_cast<int>(lrand48() % 10);
    const std::string& key = keys[pickTip(weights, r)];
    std::string tip = localizedOrGlobal(key);
    // If the lookup only returns the key, it counts as no tip, so a raw key is not shown to the
    // player.
    return tip == key ? std::string() : tip;
}

// --- store-channel login ---------------------------------------------------------------------

void GameLoadingScene::loadingSound(float) {
    if (OSInfo::getInstance()->getChannel() != "360") {
        startLoading();
        return;
    }
    if (JniToAndroid::call_isLogin()) {
        startLoading();
        return;
    }
    JniToAndroid::call_channelLogin();
}

void GameLoadingScene::channelLogin_Call(engine::Node*, engine::Ref* data) {
    // The cast also yields null for null data, so a message without a dictionary or without a
    // string token ends here and sends no request.
    auto* dict = dynamic_cast<engine::Dictionary*>(data);
    if (!dict) return;
    auto* token = dynamic_cast<engine::String*>(dict->objectForKey("accessToken"));
    if (!token) return;
    std::string url = ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_ANDROID_360_LOGIN_URL");
    // The address is a template from the global values: "<$2>" takes the device's unique id and
    // "<$3>" the access token.
    url = UiUtil::stringByReplacingOccurrencesOfString(url, "<$2>", UniqueID_Data::getInstance()->getUniqueId().c_str());
    url = UiUtil::stringByReplacingOccurrencesOfString(url, "<$3>", token->getCString());
    HttpRequestManager::getInstance()->httpRequest_GET(
        this, url, [this](const std::string& body, int status) { httpLogin(body, status); });
}

// The outcome is read from the decoded body alone; the HTTP status is not looked at. State 1
// stores the channel's user and starts loading, while another value shows a dialog whose button
// leads back to the logo scene.
void GameLoadingScene::httpLogin(const std::string& body, int) {
    int count = 0;
    const std::string decoded = ZBase64().Decode(body.data(), static_cast<int>(body.size()), count);
    if (decoded.empty()) return;
    rapidjson::Document doc;
    doc.Parse(decoded.c_str(), decoded.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    auto state = doc.FindMember("state");
    if (state == doc.MemberEnd()) return;
    if (state->value.IsInt() && state->value.GetInt() == 1) {
        // Hides the global text function inside this block only. It reads a string member of the
        // reply and gives an empty string if the member is missing or of another type. The dialog
        // call below uses the global function again.
        auto text = [&doc](const char* name) {
            auto m = doc.FindMember(name);
            return m != doc.MemberEnd() && m->value.IsString()
                       ? std::string(m->value.GetString(), m->value.GetStringLength())
                       : std::string();
        };
        OSInfo::getInstance()->setChuid_Channel(text("chuid"));
        OSInfo::getInstance()->setUsername_Channel(text("username"));
        startLoading();
        return;
    }
    showRestartDialog(text("TXT_NETWORK_ERROR_TITLE"), text("TXT_NETWORK_ERROR_CONTENT"),
                      text("TXT_BASE_TRY_AGAIN"), "");
}
