// Player-mark test fixture: the widget fixture with the avatar, badge and gauge frames, the level tables, the avatar
// globals and the player's account.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/HttpRequestManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "UI/AirBubblesManager.h"
#include "UI/HeadSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {

/**
 * Every frame has its own size. Level thresholds (0, 100, 300) for players and guilds; avatar
 * entries live 600 s; the player is uid 77 with the session "s3cr3t". The avatar cache is
 * emptied before and after each test.
 */
class MarksTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"icon_default_avatar_0.png", 30, 30},
            {"icon_default_avatar_7.png", 40, 20},
            {"icon_exp.png", 20, 24},
            {"icon_vip_0.png", 47, 12},
            {"icon_rank_rise.png", 12, 13},
            {"icon_quality_back_1-2.png", 19, 12},
            {"icon_quality_back_12.png", 18, 13},
            {"icon_clock.png", 24, 25},
            {"icon_male.png", 11, 12},
            {"icon_female.png", 13, 11},
            {"icon_new_add_item.png", 8, 8},
            {"emblem_a.png", 32, 31},
            {"emblem_b.png", 31, 32},
            {"icon_gems.png", 16, 12},
            {"background_triangle_icon_blue.png", 14, 10},
            {"itembutton_small.png", 82, 72},
            {"button_tips.png", 14, 14},
            {"icon_pic.jpg", 15, 15},
            {"icon_box.PNG", 17, 17},
        };
        int width = 0;
        for (const auto& f : frames) width += f.w;
        const std::string sheet =
            fixtures().sheet("res/ui/marks.plist", frames, engine::Size(static_cast<float>(width), 100));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        fixtures().json("res/sc/guildLevel.sc", R"({"s_guildLevel":{"exp":[0,100,300],"member":[1,2,3],"max":3}})");
        globals("http://127.0.0.1:1/none");
        HeadSpriteCache::getInstance()->clear();
        logs().clear();
    }

    void TearDown() override {
        // A job still waiting would outlive the test and its transport.
        EXPECT_EQ(HeadSpriteDown::liveCount(), 0);
        AirBubblesManager::removeIntance();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        HeadSpriteCache::getInstance()->clear();
        WidgetTest::TearDown();
    }

    /** Reloads the tables with this lookup template, then makes the player's account. */
    void globals(const std::string& lookup, const std::string& levels = "[0,100,300]") {
        AccountManager::clearAccountManager();
        ScDataManager::destroy();
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":)" + levels + R"(,"maxLevel":3}})");
        fixtures().json("res/sc/guildLevel.sc",
                        R"({"s_guildLevel":{"exp":)" + levels + R"(,"member":[1,2,3],"max":3}})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_USER_PHOTO_API_URL":")" + lookup +
                                                 R"(","GLOBAL_USER_PHOTO_CACHE_TIME":600,)"
                                                 R"("GLOBAL_NETWORK_DOWNLOAD_TRY_NUMBER":1}})");
        ScDataManager::getInstance()->loadLoadingSC();
        ScDataManager::getInstance()->setSession("s3cr3t");
        TimeManager::clearTimeManager();
        AccountManager::getInstance();
        ASSERT_NE(myAccount, nullptr);
        myAccount->setUid(77);
    }
};

}  // namespace ui_test
