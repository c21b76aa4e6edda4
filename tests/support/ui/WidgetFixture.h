// UI widget test fixture: the window kit's fixture at a screen scale of 1.5, with the frames of the bubbles, bars, tabs and menus.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "engine/base/Types.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "support/ui/WindowFixture.h"

namespace ui_test {

/** Not a whole number, so that truncated layout numbers show. */
constexpr float kWidgetScale = 1.5f;

/**
 * Every frame has its own size, so a test can tell which one a sprite shows. The kit's fonts
 * advance 20 per ASCII character at size 34.
 */
class WidgetTest : public WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        useScale(kWidgetScale);
        const std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"background_triangle_icon_small.png", 16, 9},
            {"background_triangle_icon_big.png", 27, 16},
            {"background_triangle_icon_blue.png", 32, 20},
            {"9sprites_allcorner_background.png", 31, 31},
            {"9sprites_bottocorner_background.png", 29, 29},
            {"item_background01_left.png", 20, 40},
            {"item_background01_center.png", 8, 40},
            {"item_background01_right.png", 10, 40},
            {"9sprites_loading_background02.png", 21, 17},
            {"9sprites_window_title_shadow_01.png", 23, 30},
            {"9sprites_window_title_background_01.png", 41, 54},
            {"icon_skill_selected.png", 40, 40},
            {"button_style_revtrape_small.png", 44, 40},
            {"icon_add.png", 20, 20},
            {"icon_arrowdown.png", 22, 22},
            {"icon_arrowup.png", 24, 24},
            {"icon_ahivement_star.png", 48, 48},
            {"dash_backgournd.png", 4, 2},
        };
        int width = 0;
        for (const auto& f : frames) width += f.w;
        const std::string sheet =
            fixtures().sheet("res/ui/widgets.plist", frames, engine::Size(static_cast<float>(width), 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        for (const char* m : {"res/all/meterial_button_backgroud_01.png", "res/all/meterial_content_backgroud_01.png"}) {
            fixtures().png(m, 16, 16);
        }
        logs().clear();
    }
    void TearDown() override {
        useScale(1.f);
        WindowKitTest::TearDown();
    }

    static void useScale(float scale) {
        ScaleFactor::getInstance()->scale = scale;
        ScaleFactor::getInstance()->halfScale = scale / 2;
    }
    static float s(float v) { return v * ScaleFactor::getInstance()->scale; }

    /** The world point of a point in the node's own space. */
    static engine::Vec2 world(const engine::Node* node, const engine::Vec2& local) {
        return node->convertToWorldSpace(local);
    }
    /** The node's box (0, 0, content size) in `space`'s coordinates. */
    static engine::Rect boxIn(const engine::Node* node, const engine::Node* space) {
        const engine::Size c = node->getContentSize();
        const engine::Vec2 a = space->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2::ZERO));
        const engine::Vec2 b = space->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(c.width, c.height)));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

}  // namespace ui_test
