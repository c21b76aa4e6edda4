// LogoScene: building the logo with the reload of the static data, the device report and the session teardown.
#include "App/LogoScene.h"

#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "App/Bridges/UniqueID_Data.h"
#include "App/GameLoadingScene.h"
#include "App/NDKHelper.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "UI/AirBubblesManager.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

// Shows the logo while the static data is rebuilt, then collects the device report, tears down the
// session's shared managers and moves on to the loading scene. The logo's action sequence, or one
// on the layer when there is no picture, leads to gotoGameLoadingScene(). That either asks the
// Java side for the report or, when one has already been received, goes straight to osCall(). The
// ids from the report are stored before the teardown, and the next scene is built after it. If the
// layer fails to initialise, the scene is returned without it.
engine::Scene* LogoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* layer = new LogoScene();
    if (layer->initWithColor(engine::Color4B(0, 0, 0, 255)) && layer->initCreate()) {
        layer->autorelease();
        scene->addChild(layer);
    } else {
        layer->release();
    }
    return scene;
}

bool LogoScene::initCreate() {
    StageReporter::report("logo scene");
    LoadTouchDevour::getInstace()->deleteloadTouch();
    TimeManager::clearTimeManager();

    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, win.height));
    engine::Sprite* logo = engine::Sprite::create(kLogoFile);
    if (logo) {
        logo->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        logo->setScale(ScaleFactor::getIphoneIpadValue(1));
        logo->setOpacity(0);
        addChild(logo, 0, kLogoTag);
    }

    DispatchMessageManager::destroy_dmm();
    ScDataManager::destroy();
    // The pointer is fetched after destroy(), because one taken earlier would refer to the old
    // instance.
    ScDataManager* data = ScDataManager::getInstance();
    data->loadLogoSC();
    data->LogoCheck();
    data->loadShaderFile();
    data->loadLoadingSC();
    // The rebuilt manager needs the ids again, so they are copied from UniqueID_Data; osCall()
    // repeats this once the report brings new ones.
    data->setUniqueID(UniqueID_Data::getInstance()->getUniqueId());
    data->setH1(UniqueID_Data::getInstance()->getH1());

    PetSoundManager::getInstance()->stopBGMusic();

    // A missing logo picture must not stall the start: the layer then waits the same time.
    auto* next = engine::CallFunc::create([this] { gotoGameLoadingScene(); });
    if (logo) {
        logo->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds),
                                                 engine::DelayTime::create(kHoldSeconds), next));
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(kFadeSeconds + kHoldSeconds), next));
    }

    // The default format is global and applies to textures created from here on, so the logo
    // loaded above keeps its own. RGBA4444 takes 2 bytes per pixel instead of 4: a 1024 by 1024
    // picture needs 2 MB rather than 4 MB.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA4444);
    engine::TextureCache* textures = director->getTextureCache();
    textures->addImage(ResourceManager::getInstance()->getLanguageWithN());
    textures->addImage(ResourceManager::getInstance()->getLanguageWithS());
    // Restored right after the two loads, so that later textures get full colour depth again.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);

    PluginFlurryManager::getInstance()->logEvent("BrandScene");
    return true;
}

void LogoScene::gotoGameLoadingScene() {
    if (_deviceInfoReceived) {
        // Null arguments make osCall() skip the storing step and do only the teardown and the
        // scene change.
        osCall(nullptr, nullptr);
        return;
    }
    // Registered before the request is sent, so that even an immediate answer finds its handler.
    NDKHelper::AddSelector(JavaBridge::kGroupLogo, JavaBridge::kOsCall, this, &LogoScene::osCall);
    JavaBridge::sendCtoJava(JavaBridge::kOsCall);
}

void LogoScene::osCall(engine::Node* sender, engine::Ref* data) {
    // Emptying the running scene below lets go of this layer: it stays alive to the end of the frame.
    retain();
    autorelease();
    // Both arguments must be present for the data to count as a report; without them the stored
    // ids stay as they are.
    if (sender && data) {
        OSInfo* info = OSInfo::getInstance();
        info->setData(data);
        StageReporter::report("device report received");
        UniqueID_Data* ids = UniqueID_Data::getInstance();
        ids->setUniqueId(info->getUniqueID());
        ids->setH1(info->getH1());
        ScDataManager::getInstance()->setUniqueID(ids->getUniqueId());
        ScDataManager::getInstance()->setH1(ids->getH1());
        _deviceInfoReceived = true;
    }

    // The teardown destroys neither UniqueID_Data nor ScDataManager, so the ids just stored remain
    // available to the next scene.
    ResourceManager::getInstance()->removeTexture2D();
    AirBubblesManager::removeIntance();
    EventInfoManager::destroy();
    ChatDataInfo::destroy();
    DispatchTalkManager::destroy();
    TimeManager::clearTimeManager();
    AccountManager::clearAccountManager();
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
    // Destroyed after the windows are closed and the children removed, so a node that unregisters
    // while being removed still finds the centre it registered with.
    engine::NotificationCenter::destroyInstance();

    // The loading scene is created only now; built earlier, it could pick up managers that the
    // lines above destroy.
    WindowManager::getInstance()->replaceScene(GameLoadingScene::scene());
}

LogoScene::~LogoScene() {
    // Removing the sprite first drops its hold on the logo texture, so that taking it out of the
    // cache can free the memory.
    removeAllChildren();
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(kLogoFile);
    // Drops the handler registered for the device report, so a late answer cannot reach a deleted
    // layer.
    NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupLogo);
}
