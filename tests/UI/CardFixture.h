// Card-kit test fixture: the widget fixture at a screen scale of 1.5 with the card, slot and pet frames, texts,
// globals, game functions and VIP settings.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {

/**
 * Frames, each of its own size: the card bodies are 82 x 72, 99 x 197 and 110 x 151, so the
 * small body scales by 3 x 3 and the medium by 4.5 x 1.5 at the screen scale 1.5. Globals:
 * gem-tree research 8042, work-queue goods 200 (at most 3 queues; the next costs 30 with 2
 * owned), chicken goods 300, first-purchase-free goods [400]. Game function 6050 is the
 * chicken purchase; VIP level 2 allows 3 chickens a day. The player's account exists.
 */
class CardTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"itembutton_small.png", 82, 72},
            {"itembutton_medium.png", 99, 197},
            {"itembutton_big.png", 110, 151},
            {"icon_back_glow.png", 80, 80},
            {"icon_new_add_item.png", 8, 8},
            {"pic_research.png", 32, 16},
            {"item_background02_back.png", 52, 52},
            {"item_background02_content.png", 43, 43},
            {"icon_skill_locked.png", 16, 16},
            {"icon_element_none.png", 17, 17},
            {"icon_element_water.png", 18, 18},
            {"icon_element_fire.png", 19, 19},
            {"icon_element_soil.png", 21, 21},
            {"icon_star.png", 10, 10},
            {"icon_love.png", 22, 22},
            {"element_up.png", 12, 14},
            {"element_down.png", 13, 14},
            {"icon_quality_back_3-4.png", 18, 12},
            {"icon_quality_back_1-2.png", 19, 12},
            {"icon_info.png", 11, 11},
            {"pet_10.png", 45, 43},
            {"pet_20.png", 46, 44},
            {"skill_1.png", 24, 24},
            {"skill_2.png", 25, 25},
            {"goods_pack.png", 30, 30},
            {"icon_gcoin.png", 31, 31},
            {"icon_foods.png", 33, 33},
            {"icon_heart.png", 34, 34},
            {"item_3005.png", 35, 35},
        };
        int width = 0;
        for (const auto& f : frames) width += f.w;
        const std::string sheet =
            fixtures().sheet("res/ui/cards.plist", frames, engine::Size(static_cast<float>(width), 200));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

        fixtures().json("res/sc/globals.sc", R"({"s_globals":{
            "GLOBAL_GEMS_TREE_RIID":8042,"GLOBAL_GOODS_WORK_QUEUE_ID":200,"GLOBAL_QUEUE_WORK_MAX":3,
            "GLOBAL_QUEUE_WORK_PRICE1":10,"GLOBAL_QUEUE_WORK_PRICE2":20,"GLOBAL_QUEUE_WORK_PRICE3":30,
            "GLOBAL_GOODS_CHICKEN_ID":300,"GLOBAL_GOODS_FIRST_FREE_ID":"[400]"}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{
            "TXT_BASE_TIME_DAY1":"d","TXT_BASE_TIME_HOUR1":"h","TXT_BASE_TIME_MINUTES1":"m",
            "TXT_BASE_TIME_SECONDS1":"s","TXT_BASE_NONE":"none",
            "TXT_BASE_GEMS":"Gems","TXT_BASE_G_COIN":"Coins","TXT_BASE_FOOD":"Food","TXT_BASE_HEARTS":"Hearts",
            "TXT_BASE_FREE":"Free","TXT_BASE_NEXT_RECEIVE":"Next","TXT_BASE_END_TIME":"Ends",
            "TXT_BASE_CAN_RECEIVE":"Claim","TXT_NEXT_BUY":"Again","TXT_BASE_HOT":"Hot",
            "TXT_BASE_EVERY_PURCHASE_REWARD":"Each: <$1> <$2>",
            "TXT_BASE_PRUCHASE_CONSECUTIVE_REWARD":"<$1> days <$2> <$3>",
            "TXT_BASE_FIRST_PURCHASE_REWARD":"First: <$1> <$2>",
            "GOODS_NAME":"Pack","GOODS_INTRO":"Gets <$2> <$3> for <$1> days","EMPTY_INTRO":""}})");
        fixtures().json("res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[
            {"gfid":6050,"state":0,"unkey":"FUNCTION_SHOP_BUY_CHICKEN","target":"","show":1,"viptips":""}]}})");
        fixtures().json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"2":[{"gfid":6050,"value":3,"sort":1}]}})");
        ScDataManager::getInstance()->loadLoadingSC();
        TimeManager::clearTimeManager();
        AccountManager::getInstance();
        ASSERT_NE(myAccount, nullptr);
        logs().clear();
    }

    void TearDown() override {
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        WidgetTest::TearDown();
    }

    /** The server's now. */
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }

    /** The frame a sprite shows, by its size: every fixture frame has its own. */
    static engine::Size frameSize(const engine::Sprite* sprite) { return sprite->getContentSize(); }
    /** The size the node shows in its parent. */
    static engine::Size shown(const engine::Node* node) {
        return engine::Size(node->getContentSize().width * node->getScaleX(),
                            node->getContentSize().height * node->getScaleY());
    }
    /** Sizes equal up to float rounding of the fitted scales. */
    static testing::AssertionResult sizeNear(const engine::Size& a, const engine::Size& b) {
        if (std::fabs(a.width - b.width) < 1e-3f && std::fabs(a.height - b.height) < 1e-3f) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << a.width << " x " << a.height << " instead of " << b.width << " x " << b.height;
    }
    static float shownWidth(const engine::Label* label) { return label->getContentSize().width * label->getScaleX(); }
};

}  // namespace ui_test
