// AppStartEnv: a test base for the application object and the logo scene, with the packaged start files and every session singleton cleared around each test.
#pragma once

#include <string>

#include "App/Bridges/AdManager.h"
#include "Net/IOSPayManager.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/UniqueID_Data.h"
#include "App/GameLoadingScene.h"
#include "App/LogoScene.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/LoadTouchDevour.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/FakeJavaSide.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Reset.h"

namespace app_test {

/** The first layer of class T in the scene, or null. */
template <class T>
T* layerOf(const engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

template <class T>
T* runningLayer() {
    return layerOf<T>(engine::Director::getInstance()->getRunningScene());
}

/**
 * No view is made (the start makes it). The packaged tree holds the logo, both shared sheets
 * with their images and the English font pages, so a start logs no missing file.
 */
class AppStartEnv : public engine::test::EngineEnv {
protected:
    AppStartEnv() { withView(false); }

    void SetUp() override {
        EngineEnv::SetUp();
        clearSession();
        fixtures().png(LogoScene::kLogoFile, 64, 32);
        fixtures().sheet("res/all/particle_rescollect.plist", {{"spark.png", 8, 8}}, engine::Size(8, 8), true);
        fixtures().sheet("res/ui/ui-all.plist", {{"icon_tutorial_hand.png", 60, 80}}, engine::Size(60, 80), true);
        fixtures().png("res/language/en.lproj/normalFonts.png", 16, 16);
        fixtures().png("res/language/en.lproj/shadowFonts.png", 16, 16);
    }
    void TearDown() override {
        engine::test::resetAll();
        // The game's start installed the scene report's toast observer, which outlives the reset's reporter.
        ClewFont::setShownObserver({});
        clearSession();
        EngineEnv::TearDown();
    }

    static void clearSession() {
        DispatchMessageManager::destroy_dmm();
        DispatchTalkManager::destroy();
        ChatDataInfo::destroy();
        EventInfoManager::destroy();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        AirBubblesManager::removeIntance();
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        LoadTouchDevour::destroyInstance();
        AdManager::destroyInstance();
        // Its store callbacks went with the harness reset: a later login needs a new one.
        IOSPayManager::destroyInstance();
        PetSoundManager::destroyInstance();
        ScDataManager::destroy();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        UniqueID_Data* ids = UniqueID_Data::getInstance();
        ids->setUniqueId("");
        ids->setH1("");
        ids->setInBackground(false);
        ids->setReloadPending(false);
    }

    static engine::platform::FakeJavaSide& fake() { return engine::platform::FakeJavaSide::getInstance(); }

    /** Steps until the loading scene runs; false when it does not within 120 frames. */
    bool untilLoadingScene() {
        return frames().runUntil([] { return runningLayer<GameLoadingScene>() != nullptr; }, 120);
    }
};

}  // namespace app_test
