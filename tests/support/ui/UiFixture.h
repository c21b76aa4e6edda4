// UI test fixture: a running scene, the shared UI sheet with the kit's frames, fonts, materials and a screen scale of 2.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ArrowsSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

namespace ui_test {

/** Screen scale of every UI test, so scaled and raw numbers differ. */
constexpr float kScale = 2.f;

/**
 * Frames of the sheet "res/ui/ui-all.plist" (name, width, height): the kit's frames at sizes
 * chosen so every layout number of a test is distinct. The bitmap fonts advance 10 per ASCII
 * character at size 34 (lines 40).
 */
class UiTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        ScaleFactor::getInstance()->scale = kScale;
        ScaleFactor::getInstance()->halfScale = kScale / 2;
        fixtures().sheet("res/ui/ui-all.plist",
                         {{"9sprites_window_title_background_01.png", 41, 54},
                          {"item_background01_left.png", 20, 40},
                          {"item_background01_center.png", 8, 40},
                          {"item_background01_right.png", 10, 20},
                          {"icon_tutorial_hand.png", 60, 80},
                          {"dash_backgournd.png", 4, 2},
                          {"guild_active_point_back.png", 12, 12},
                          {"9sprites_allcorner_background.png", 31, 31},
                          {"9sprites_topcorner_background.png", 33, 33},
                          {"9sprites_character_dialogue.png", 21, 21}},
                         engine::Size(512, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui-all.plist");
        for (const char* m : {"res/all/meterial_content_backgroud_01.png", "res/all/meterial_button_backgroud_01.png",
                              "res/all/meterial_window_title_backgroud_01.png"}) {
            fixtures().png(m, 16, 16);
        }
        fixtures().fnt("res/language/en.lproj/normalFonts.fnt", 40, 10);
        fixtures().fnt("res/language/en.lproj/shadowFonts.fnt", 40, 10);
        ScDataManager::destroy();
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
        frames().step();
        logs().clear();
    }
    void TearDown() override {
        // The hand is process-wide: it must not outlive the test's scene.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }

    engine::Scene* scene() const { return _scene; }

private:
    engine::Scene* _scene = nullptr;
};

} // namespace ui_test
