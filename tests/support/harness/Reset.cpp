// test::resetAll: one section per module, each a few reset calls in dependency order.
#include "support/harness/Reset.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneReport.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontCache.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "platform/TouchEntries.h"
#include "support/harness/FixtureScenes.h"
#include "engine/audio/AudioEngine.h"
// Each module adds its header here, next to its reset line below.

namespace engine::test {

void resetAll() {
    // ---- scene graph and director: the running scene exits and is cleaned up, the view goes,
    //      the scheduler (timers, updates, queue, time scale) is cleared; system steps stay ----
    Director::getInstance()->reset();
    setSceneReporter({});

    // ---- notification centre ----
    NotificationCenter::destroyInstance();

    // ---- event dispatcher ----
    // Active touches dropped without events, then every listener removed.
    platform::dropAllTouches();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();

    // ---- actions ----
    // Those of nodes off stage, which the scene's clean-up did not reach.
    Director::getInstance()->getActionManager()->removeAllActions();

    // ---- files, stored settings ----
    UserDefault::destroyInstance();
    FileUtils::getInstance()->reset();

    // ---- textures, sprite frames, programs ----
    SpriteFrameCache::destroyInstance();
    Director::getInstance()->getTextureCache()->removeAllTextures();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::DEFAULT);
    GLProgramState::purgeCache();
    GLProgramCache::getInstance()->reset();

    // ---- fonts and labels ----
    FontCache::reset();

    // ---- scene-file loader library and armatures ----
    resetNodeLoaderLibrary();
    resetEffects();

    // ---- audio ----
    AudioEngine::reset();

    // ---- HTTP: pending transfers dropped, the scripted transport in place of libcurl ----
    HttpClient::destroyInstance();
    HttpClient::getInstance()->setTransport(std::make_shared<FakeHttpTransport>());

    // ---- platform: Java side, message bridge ----
    platform::NDKHelper::RemoveAllSelectors();
    platform::FakeJavaSide::getInstance().reset();
    platform::JavaSide::getInstance().reset();

    // ---- device ----
    Device::reset();

    // ---- last: queued functions dropped and the pool drained (objects it frees may
    //      autorelease more, hence the loop) ----
    Director::getInstance()->getScheduler()->clear();
    for (int i = 0; i < 4 && AutoreleasePool::bottom().size() > 0; ++i) AutoreleasePool::bottom().clear();
}

} // namespace engine::test
