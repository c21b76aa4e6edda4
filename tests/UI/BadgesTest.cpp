// Tests of the UiUtil badges, amount and icon nodes and shortcut dialogs: levels and gauges by threshold, the update
// twins' names and tags, ranks, head icons, emblems and the dialogs' remedies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Shop/ShopLayer.h"
#include "Foundation/ScaleFactor.h"
#include "MarksFixture.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "UI/CommonDialog.h"
#include "UI/GreySprite.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"
#include "support/ui/NodeLook.h"

namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;

// Builds small UI nodes through UiUtil and checks them by the names, tags, child order and sizes
// that other code finds their parts by. Fixture pictures have distinct frame sizes, so a content
// size such as 11 x 12 tells which frame was chosen. Update functions are run on nodes made with
// other values and must end in the state a fresh node would have. The later tests open shortcut
// dialogs through the window manager, tap their buttons and look at the windows, scripts and
// notifications that follow.
constexpr float kS = ui_test::kWidgetScale;
const Size kExp(20, 24);

// Adds readers for labels and gauges to the marks fixture. Both give a value that can't match an
// expected one when a part is absent, so a missing node shows up as a failed comparison and not as
// a crash.
class BadgesTest : public ui_test::MarksTest {
  protected:
    /** The cache knows these players, so head icons start no lookup. */
    void knownPlayers() {
        // Head icons take the user id as an int, while the cache is keyed by its text; 5 and 6 are
        // the ids the head icon test uses.
        for (const char* uid : {"5", "6"}) {
            HeadSpriteCache::getInstance()->addHeadInfoData({"7", 0x7fffffff, uid, HeadInfoData::kAvatar});
        }
    }
    static std::string text(const engine::Node* node) {
        // A null node also ends here as "<no label>", since dynamic_cast of a null pointer gives
        // null.
        const auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : "<no label>";
    }
    /** The fill height of a gauge's stencil as a share of the top picture's scaled height. */
    static float stencilFill(engine::Node* gauge) {
        auto* clip = gauge->getChildByName<engine::ClippingNode*>("cliper");
        // Fills lie between 0 and 1, so -1 marks a gauge without a clip, or one whose stencil
        // isn't a single shape.
        if (clip == nullptr) return -1;
        auto* stencil = dynamic_cast<engine::DrawNode*>(clip->getStencil());
        if (stencil == nullptr || stencil->getPrimitives().size() != 1) return -1;
        const auto& quad = stencil->getPrimitives()[0].points;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so can't be
        // used in a function returning float.
        EXPECT_EQ(quad.size(), 4u);
        EXPECT_EQ(quad[0], Vec2(0, 0));
        EXPECT_FLOAT_EQ(quad[1].x, kExp.width * 0.95f);
        EXPECT_FLOAT_EQ(quad[2].y, quad[3].y);
        // The quad runs from the origin along the bottom and then along the top, so its third
        // point carries the fill height. The picture is drawn at 0.95 of its size: 24 x 0.95 =
        // 22.8 is full, and a height of 5.7 gives 0.25.
        return quad[2].y / (kExp.height * 0.95f);
    }
};

TEST_F(BadgesTest, LevelBadgesAndGaugesByThreshold) {
    struct Row {
        int exp;
        int level;
        float fill;
    };
    // A threshold belongs to the level below it: 100 is still level 1 with a full gauge, and 101
    // is level 2 with (101 - 100) / (300 - 100) = 0.005. Past the last threshold, at 301, there is
    // no next level to fill towards and the gauge is empty.
    const std::vector<Row> rows = {{0, 1, 0.f}, {100, 1, 1.f}, {101, 2, 0.005f}, {300, 2, 1.f}, {301, 3, 0.f}};
    const Color3B base{1, 2, 3};
    const Color3B fill{4, 5, 6};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exp);
        engine::Node* player = UiUtil::createLevelNode(row.exp, true, base, fill);
        engine::Node* guild = UiUtil::createGuildLevelNode(row.exp);
        // Player and guild badges use the same names and layout, so one set of checks serves both.
        for (engine::Node* badge : {player, guild}) {
            EXPECT_EQ(badge->getName(), "levelNode");
            EXPECT_EQ(badge->getContentSize(), Size(48 * kS, 48 * kS));
            EXPECT_EQ(text(badge->getChildByName("LevelLB")), std::to_string(row.level));
            // The number must lie above the gauge, or the fill would cover it.
            EXPECT_EQ(badge->getChildByName("LevelLB")->getLocalZOrder(), 2);
            engine::Node* gauge = badge->getChildByName("UpdateLevel");
            ASSERT_NE(gauge, nullptr);
            EXPECT_EQ(gauge->getPosition(), Vec2(24 * kS, 24 * kS));
            EXPECT_NEAR(stencilFill(gauge), row.fill, 1e-5f);
        }
        // The update twins reach the same result from another experience.
        engine::Node* updated = UiUtil::createLevelNode(999, true, base, fill);
        // 999 lies past the last threshold, so the badge starts at level 3 with an empty gauge.
        // For the rows of levels 1 and 2, a label the update failed to touch would still read 3.
        ASSERT_TRUE(UiUtil::UpdateLevelNode(updated, row.exp));
        EXPECT_EQ(text(updated->getChildByName("LevelLB")), std::to_string(row.level));
        EXPECT_NEAR(stencilFill(updated->getChildByName("UpdateLevel")), row.fill, 1e-5f);
        engine::Node* guildUpdated = UiUtil::createGuildLevelNode(999);
        ASSERT_TRUE(UiUtil::UpdateGuildLevelNode(guildUpdated, row.exp));
        EXPECT_EQ(text(guildUpdated->getChildByName("LevelLB")), std::to_string(row.level));
        EXPECT_NEAR(stencilFill(guildUpdated->getChildByName("UpdateLevel")), row.fill, 1e-5f);
        // Both look as a badge made afresh with the update's colours.
        const Color3B updateBase{0, 168, 230};
        // UpdateLevelNode takes no colours and applies this fixed pair. The badge made above with
        // {1, 2, 3} and {4, 5, 6} therefore ends in these, and a comparison with the original
        // colours would fail.
        const Color3B updateFill{24, 227, 255};
        // The look covers the node as a whole, so it also catches leftovers from the first build
        // that the separate checks above don't ask for.
        EXPECT_EQ(ui_test::look(updated), ui_test::look(UiUtil::createLevelNode(row.exp, true, updateBase, updateFill)));
        EXPECT_EQ(ui_test::look(guildUpdated), ui_test::look(UiUtil::createGuildLevelNode(row.exp)));
    }
    // A null badge is reported by the return value, so callers may pass the result of a failed
    // lookup.
    EXPECT_FALSE(UiUtil::UpdateLevelNode(nullptr, 5));
    EXPECT_FALSE(UiUtil::UpdateGuildLevelNode(nullptr, 5));
}

TEST_F(BadgesTest, TheUpdateRecoloursTheGaugeAndABadgeWithoutNumberHasNoLabelAndNoFill) {
    // With the number switched off, the gauge consists of its base picture alone, in the first of
    // the two colours, even though 150 would be a quarter full.
    engine::Node* plain = UiUtil::createLevelNode(150, false, Color3B{1, 2, 3}, Color3B{4, 5, 6});
    EXPECT_EQ(plain->getChildByName("LevelLB"), nullptr);
    engine::Node* gauge = plain->getChildByName("UpdateLevel");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getChildByName("cliper"), nullptr);
    ASSERT_EQ(gauge->getChildrenCount(), 1);
    EXPECT_EQ(gauge->getChildren().at(0)->getColor(), (Color3B{1, 2, 3}));

    ASSERT_TRUE(UiUtil::UpdateLevelNode(plain, 150));
    EXPECT_EQ(plain->getChildByName("LevelLB"), nullptr);  // a badge without label keeps none
    // The update replaces the gauge node, so it has to be looked up again; the pointer from before
    // the call must not be used any more.
    gauge = plain->getChildByName("UpdateLevel");
    ASSERT_EQ(gauge->getChildrenCount(), 3);  // base, middle, clip
    EXPECT_EQ(gauge->getChildren().at(0)->getColor(), (Color3B{0, 168, 230}));
    EXPECT_EQ(gauge->getChildren().at(1)->getColor(), (Color3B{24, 227, 255}));
    // (150 - 100) / (300 - 100) = 0.25. Updating brings the fill to a badge that was created
    // without one.
    EXPECT_NEAR(stencilFill(gauge), 0.25f, 1e-5f);
    EXPECT_EQ(plain->getChildrenCount(), 1);  // the old gauge is gone
}

TEST_F(BadgesTest, AZeroOrNegativeSpanTakesTheFallbackWithoutDividing) {
    struct Row {
        const char* levels;
        int exp;
        int level;
        float fill;
    };
    // The first two entries bound level 1, and the fill would normally be divided by their
    // difference: 0 for [0,0,300] and -50 for [100,50,300]. In those cases the gauge is full once
    // the upper entry is reached and empty before. Lists with fewer than two entries give level 1
    // and an empty gauge, however high the experience.
    const std::vector<Row> rows = {
        {"[0,0,300]", 0, 1, 1.f},      // reaches the equal threshold
        {"[100,50,300]", 0, 1, 0.f},   // below the falling threshold
        {"[100,50,300]", 50, 1, 1.f},  // reaches the falling threshold exactly
        {"[]", 50, 1, 0.f},           {"[100]", 500, 1, 0.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.levels) + " " + std::to_string(row.exp));
        // Replaces the level list before the badges are made, so both functions read this row's
        // thresholds.
        globals("http://127.0.0.1:1/none", row.levels);
        for (engine::Node* badge :
             {UiUtil::createLevelNode(row.exp, true, Color3B{}, Color3B{}), UiUtil::createGuildLevelNode(row.exp)}) {
            EXPECT_EQ(text(badge->getChildByName("LevelLB")), std::to_string(row.level));
            // A division by zero would give NaN or infinity, and neither passes a nearness check.
            EXPECT_NEAR(stencilFill(badge->getChildByName("UpdateLevel")), row.fill, 1e-6f);
        }
    }
}

TEST_F(BadgesTest, VipQualityAndHelperRankFindTheirPartsByNameAndTag) {
    // A value above the highest level and one below zero both end at VIP 0, so the three badges
    // are expected to be alike.
    for (int vip : {3, -1, 0}) {  // without a gem tree the highest VIP level is 0
        SCOPED_TRACE(vip);
        engine::Node* badge = UiUtil::createVipNode(vip);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getTag(), 145);
        EXPECT_EQ(badge->getName(), "vipNodeMy");
        EXPECT_EQ(badge->getContentSize(), Size(94 * kS, 24 * kS));
        engine::Node* picture = badge->getChildByName("vipNode");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getContentSize(), Size(47, 12));
        // The 47 wide frame is stretched to the badge's width of 94 scaled, so the badge keeps its
        // size whatever the frame measures.
        EXPECT_FLOAT_EQ(picture->getScaleX(), 94 * kS / 47);
    }
    engine::Node* holder = engine::Node::create();
    EXPECT_FALSE(UiUtil::UpdateVipNode(nullptr, 1));
    // The update looks for a child tagged 145 in the holder and fails when there is none.
    EXPECT_FALSE(UiUtil::UpdateVipNode(holder, 1));
    engine::Node* bare = engine::Node::create();
    holder->addChild(bare, 0, 145);
    // Once the tagged child is found the update counts as done, even when the child holds no
    // picture; nothing is added to make up for it.
    EXPECT_TRUE(UiUtil::UpdateVipNode(holder, 1));
    EXPECT_EQ(bare->getChildrenCount(), 0);
    // Comes after the other VIP checks because it takes the frame out of the shared cache, and
    // without the frame no badge can be made.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("icon_vip_0.png");
    EXPECT_EQ(UiUtil::createVipNode(0), nullptr);

    engine::Node* quality = UiUtil::createQuality(2);
    EXPECT_EQ(quality->getContentSize(), Size(36 * kS, 26 * kS));
    auto* picture = dynamic_cast<GreySprite*>(quality->getChildByTag(101));
    ASSERT_NE(picture, nullptr);
    // Quality 2 shows the 19 x 12 frame and quality 12 the 18 x 13 one, so the size tells whether
    // the picture was exchanged.
    EXPECT_EQ(picture->getContentSize(), Size(19, 12));
    EXPECT_EQ(text(quality->getChildByTag(102)), "2");
    UiUtil::updataQualityNode(quality, 12);
    // The same picture node is read again: the update changes its frame in place, unlike the level
    // gauge, which is replaced.
    EXPECT_EQ(picture->getContentSize(), Size(18, 13));
    EXPECT_EQ(text(quality->getChildByTag(102)), "12");
    UiUtil::updataQualityNode(engine::Node::create(), 3);  // missing parts are skipped

    engine::Node* rankHolder = engine::Node::create();
    // Failure is reported for a null holder alone. A holder without a rank, and further down a
    // rank without its label, still return true.
    EXPECT_FALSE(UiUtil::UpdateGoodHelpRank(nullptr, 4));
    EXPECT_TRUE(UiUtil::UpdateGoodHelpRank(rankHolder, 4));
    engine::Node* rank = UiUtil::createGoodHelpRank(3);
    // The update is given the holder and searches it for the rank, so the rank has to be attached
    // first.
    rankHolder->addChild(rank);
    EXPECT_EQ(text(rank->getChildByName("rankLB")), "3");
    EXPECT_NE(rank->getChildByName("rankBgImage"), nullptr);
    EXPECT_TRUE(UiUtil::UpdateGoodHelpRank(rankHolder, 9));
    EXPECT_EQ(text(rank->getChildByName("rankLB")), "9");
    rank->removeChildByName("rankLB");
    EXPECT_TRUE(UiUtil::UpdateGoodHelpRank(rankHolder, 10));
}

TEST_F(BadgesTest, RanksShowTheirRiseOrFall) {
    struct Row {
        int rank;
        int previous;
        bool arrow;
        bool flipped;
        Color3B colour;
        std::string difference;
    };
    // An unchanged rank counts as a rise with difference 0. A larger number is a worse rank, so 5
    // after 3 is a fall of 2 with the arrow flipped, and 2 after 6 a rise of 4. A previous rank of
    // 0 means there is nothing to compare with, so the number stands alone.
    const std::vector<Row> rows = {
        {3, 3, true, false, {126, 210, 34}, "0"},
        {5, 3, true, true, {173, 51, 51}, "2"},
        {2, 6, true, false, {126, 210, 34}, "4"},
        {4, 0, false, false, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.rank) + " after " + std::to_string(row.previous));
        engine::Node* node = UiUtil::createRank(row.rank, row.previous);
        // The parts have neither names nor tags here, so their order matters: number, arrow,
        // difference.
        ASSERT_EQ(node->getChildrenCount(), row.arrow ? 3 : 1);
        const auto* number = dynamic_cast<engine::Label*>(node->getChildren().at(0));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(row.rank));
        EXPECT_EQ(number->getColor(), (Color3B{51, 51, 51}));
        if (!row.arrow) {
            // Without an arrow the node is just as wide as its scaled number, which lets a caller
            // line it up with its neighbours.
            EXPECT_FLOAT_EQ(node->getContentSize().width, number->getContentSize().width * number->getScale());
            continue;
        }
        const auto* arrow = dynamic_cast<engine::Sprite*>(node->getChildren().at(1));
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->isFlippedY(), row.flipped);
        EXPECT_EQ(arrow->getColor(), row.colour);
        EXPECT_EQ(text(node->getChildren().at(2)), row.difference);
        EXPECT_FLOAT_EQ(node->getContentSize().height, 24 * kS);
    }
}

TEST_F(BadgesTest, HeadIconsShowTheAvatarAndTheSex) {
    knownPlayers();
    struct Row {
        int sex;
        bool icon;
        Size frame;
    };
    // 1 and 3 share a frame, 2 has its own, and 0 shows no icon.
    const std::vector<Row> rows = {
        {1, true, Size(11, 12)}, {3, true, Size(11, 12)}, {2, true, Size(13, 11)}, {0, false, Size()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sex);
        // The panel flag must make no difference to the names, the avatar's width or the choice of
        // the sex icon.
        for (bool panel : {false, true}) {
            engine::Node* icon = UiUtil::createHeadIconNode(5, row.sex, panel);
            EXPECT_EQ(icon->getName(), "leftIcon");
            auto* avatar = icon->getChildByName<HeadSprite*>("iconImage");
            ASSERT_NE(avatar, nullptr);
            EXPECT_EQ(avatar->getUid(), "5");
            // The avatar is scaled to 64 wide whatever the size of its picture.
            EXPECT_FLOAT_EQ(avatar->getContentSize().width * avatar->getScaleX(), 64 * kS);
            auto* sex = icon->getChildByName<engine::Sprite*>("sexIcon");
            ASSERT_EQ(sex != nullptr, row.icon);
            if (sex) {
                EXPECT_EQ(sex->getContentSize(), row.frame);
            }
        }
    }
    engine::Node* icon = UiUtil::createHeadIconNode(5, 0, false);
    const auto before = icon->getChildrenCount();
    // The address is not used: the avatar comes from the user id, and updating exchanges it
    // without adding a child.
    EXPECT_TRUE(UiUtil::UpdateHeadIconNode(icon, 6, 0, "http://ignored"));
    EXPECT_EQ(icon->getChildByName<HeadSprite*>("iconImage")->getUid(), "6");
    EXPECT_EQ(icon->getChildrenCount(), before);
    // This icon was made with sex 0 and has no sex icon yet, so the update has to create one.
    // Going back to 0 then hides that node and keeps it, which is why the last check asks for
    // visibility and not for null.
    EXPECT_TRUE(UiUtil::UpdateHeadIconNode(icon, 6, 2, ""));
    ASSERT_NE(icon->getChildByName("sexIcon"), nullptr);
    EXPECT_TRUE(UiUtil::UpdateHeadIconNode(icon, 6, 0, ""));
    EXPECT_FALSE(icon->getChildByName("sexIcon")->isVisible());
    EXPECT_FALSE(UiUtil::UpdateHeadIconNode(nullptr, 6, 0, ""));
}

TEST_F(BadgesTest, EmblemsTakeTheFirstTwoStringsAndSurviveHostileTexts) {
    struct Row {
        const char* what;
        std::string text;
        std::vector<std::pair<int, Size>> pictures;  // tag and frame, in order
        bool logged;
    };
    // Correct JSON, nested 100000 levels deep. A parser that calls itself for each level could run
    // out of stack on it; the expected result is an emblem without pictures and without a log
    // entry.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The tags count strings, not positions: in [1,"emblem_b.png"] the number is passed over and
    // emblem_b gets tag 1. A string whose frame is missing still uses up its tag, so after
    // "gone.png" emblem_b gets tag 2. Only text that fails to parse is logged; an object or an
    // array of nulls parses and simply shows nothing.
    const std::vector<Row> rows = {
        {"two names and more", R"(["emblem_a.png","emblem_b.png","x.png"])", {{1, {32, 31}}, {2, {31, 32}}}, false},
        {"not JSON", "emblem_a.png", {}, true},
        {"cut short", R"(["emblem_a.png")", {}, true},
        {"an object", R"({"0":"emblem_a.png"})", {}, false},
        {"a number first", R"([1,"emblem_b.png"])", {{1, {31, 32}}}, false},
        {"nulls", "[null,null]", {}, false},
        {"a missing frame", R"(["gone.png","emblem_b.png"])", {{2, {31, 32}}}, false},
        {"nested deep", deep, {}, false},
        {"empty", "", {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The log is cleared for each row, or an entry from an earlier row would count for this
        // one.
        logs().clear();
        engine::Node* emblem = UiUtil::GuildPhoto(row.text);
        // The size is fixed even when no picture is shown, so layouts around an emblem don't shift
        // on bad text.
        EXPECT_EQ(emblem->getContentSize(), Size(64 * kS, 64 * kS));
        ASSERT_EQ(static_cast<std::size_t>(emblem->getChildrenCount()), row.pictures.size());
        for (std::size_t i = 0; i < row.pictures.size(); ++i) {
            const engine::Node* p = emblem->getChildren().at(static_cast<ssize_t>(i));
            EXPECT_EQ(p->getTag(), row.pictures[i].first);
            EXPECT_EQ(p->getContentSize(), row.pictures[i].second);
        }
        EXPECT_EQ(logs().contains("json 出错"), row.logged);
    }
    engine::Node* emblem = UiUtil::GuildPhoto(R"(["emblem_a.png","emblem_b.png"])");
    UiUtil::updataGuildPhoto(emblem, R"(["emblem_b.png","emblem_a.png"])");
    // The tags stay with the places and the frames change over: tag 1 now shows emblem_b, 31 x 32.
    EXPECT_EQ(emblem->getChildByTag(1)->getContentSize(), Size(31, 32));
    EXPECT_EQ(emblem->getChildByTag(2)->getContentSize(), Size(32, 31));
    UiUtil::updataGuildPhoto(emblem, "garbage");
    // Text that can't be parsed leaves the pictures from the last good update standing.
    EXPECT_EQ(emblem->getChildByTag(1)->getContentSize(), Size(31, 32));
}

TEST_F(BadgesTest, AmountNodesPairANumberWithItsIcon) {
    // Without an icon name the node stays empty; not even the amount is shown.
    EXPECT_EQ(UiUtil::createGemsLable("", 20, true)->getChildrenCount(), 0);

    struct Row {
        std::string icon;
        bool picture;  // an icon is drawn
    };
    // The ending decides whether an icon is drawn: .png and .jpg do, while a name without an
    // ending or with .gif leaves the number alone. icon_exp.png is special and brings a level
    // badge in place of a plain picture.
    for (const Row& row : std::vector<Row>{{"icon_gems.png", true},
                                           {"icon_pic.jpg", true},
                                           {"icon_exp.png", true},
                                           {"icon_gems", false},
                                           {"icon.gif", false}}) {
        SCOPED_TRACE(row.icon);
        engine::Node* node = UiUtil::createGemsLable(row.icon, 20, true);
        auto* label = dynamic_cast<engine::Label*>(node->getChildByTag(10));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "+ 20");
        // Anchored at its right edge, the number grows to the left and keeps its distance to the
        // icon however many digits it has.
        EXPECT_EQ(label->getAnchorPoint(), Vec2(1, 0.5f));
        if (!row.picture) {
            EXPECT_EQ(node->getChildrenCount(), 1);
            EXPECT_EQ(label->getPosition(), Vec2(-6 * kS, 0));
            continue;
        }
        ASSERT_EQ(node->getChildrenCount(), 2);
        engine::Node* icon = node->getChildren().at(0);
        const float iconWidth = icon->getContentSize().width * icon->getScaleX();
        // The icon sits at the node's right edge. The number ends 6 scaled units before the icon's
        // left side, hence the subtraction of the icon's scaled width below.
        EXPECT_EQ(icon->getPosition(), Vec2(node->getContentSize().width, 0));
        EXPECT_FLOAT_EQ(label->getPositionX(), icon->getPositionX() - 6 * kS - iconWidth);
        EXPECT_FLOAT_EQ(node->getContentSize().height, 24 * kS);
        if (row.icon == "icon_exp.png") {
            EXPECT_EQ(icon->getName(), "levelNode");
        }
    }
    // Without the flag the plus sign and its space are left out.
    EXPECT_EQ(text(UiUtil::createGemsLable("icon_gems.png", 7, false)->getChildByTag(10)), "7");

    engine::Node* counted = UiUtil::createImageNum("icon_gems.png", 0);
    ASSERT_EQ(counted->getChildrenCount(), 2);
    // A count of 0 is still written here, whereas createIconNode drops the label for it.
    EXPECT_EQ(text(counted->getChildren().at(1)), "x0");
    EXPECT_EQ(counted->getContentSize(), Size(40 * kS + 24, 40 * kS));

    engine::Node* number = UiUtil::createLabelAndImage(12, "icon_gems.png", 30);
    EXPECT_EQ(text(number->getChildByTag(123)), "12");
}

TEST_F(BadgesTest, ItemIconsArePicturesOrScenesWithACountAboveZero) {
    // Two sequences, so that the check below can tell the one asked for from the other.
    fixtures().scene("res/box.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "size": [40, 30] },
        "sequences": [ { "name": "idle", "duration": 1.0 }, { "name": "spin", "duration": 1.0 } ] })");
    // The upper case ending is accepted as a picture too.
    engine::Node* picture = UiUtil::createIconNode("icon_box.PNG", 3);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScaleX(), 48 * kS);
    auto* count = dynamic_cast<engine::Label*>(picture->getChildByTag(101));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "x3");
    EXPECT_EQ(count->getColor(), (Color3B{170, 249, 255}));
    EXPECT_EQ(count->getLocalZOrder(), 4);

    // Zero and negative counts give the icon without a count label.
    for (int n : {0, -2}) EXPECT_EQ(UiUtil::createIconNode("icon_box.PNG", n)->getChildByTag(101), nullptr);

    // The text after the comma names the sequence to play. The scene's timeline is kept as the
    // root's user object, where the check finds it.
    engine::Node* scene = UiUtil::createIconNode("res/box.ccbi,spin", 0);
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->getScale(), 0.5f * kS);
    auto* timeline = dynamic_cast<engine::AnimationManager*>(scene->getUserObject());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "spin");
    EXPECT_NE(UiUtil::createIconNode("res/box.ccbi", 1), nullptr);
    // A scene file that can't be loaded gives null, so callers must check the result before adding
    // it.
    EXPECT_EQ(UiUtil::createIconNode("res/missing.ccbi", 1), nullptr);
    // A comma with nothing after it is not the same as no comma: the empty sequence name makes the
    // call fail, while the plain path above succeeds.
    EXPECT_EQ(UiUtil::createIconNode("res/box.ccbi,", 1), nullptr);
}

// Sets up a small item catalogue and drives the dialogs by real taps. A test opens a dialog,
// fetches it with openDialog, clicks a button and then reads the window list or the script
// manager.
class ShortcutTest : public BadgesTest {
  protected:
    void SetUp() override {
        BadgesTest::SetUp();
        // Items 3001 to 3003 are the ones the research test asks for; 9999 is left out on purpose.
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[)"
                                              R"({"iiid":3001,"itid":3006},{"iiid":3002,"itid":3006},)"
                                              R"({"iiid":3003,"itid":3006}]}})");
        globals("http://127.0.0.1:1/none");
    }
    CommonDialog* openDialog() {
        const auto& windows = WindowManager::getInstance()->getWindows();
        // The last window in the list is taken as the open one. The result is null when there is
        // none or when it is some other kind of window, so tests assert it before use.
        return windows.empty() ? nullptr : dynamic_cast<CommonDialog*>(windows.back());
    }
    std::vector<std::string> windowNames() {
        std::vector<std::string> names;
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) names.push_back(w->getName());
        return names;
    }
    void click(BaseButton* button) {
        // The button moves while the dialog slides in, and a tap aimed at its centre too early
        // would miss it.
        frames().runFor(1.0);  // past the slide-in
        touches.tap(engine::test::Touches::centreOf(button));
        // A few frames let the dialog close and its follow-up run before the test looks at the
        // windows.
        frames().run(3);
    }
    engine::test::Touches touches;
};

TEST_F(ShortcutTest, TheGuideDialogClosesThenStartsTheEnergyGuide) {
    UiUtil::gotoGuideChickenDialog();
    CommonDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->getLeftButton(), nullptr);
    // The guide dialog has a single button, held in the left place.
    EXPECT_EQ(dialog->getRightButton(), nullptr);
    ScriptManager* script = myAccount->getPScriptManager();
    click(dialog->getLeftButton());
    // The dialog has to be gone as well as the script started, since a window left open would lie
    // over the guide.
    EXPECT_TRUE(WindowManager::getInstance()->getWindows().empty());
    EXPECT_EQ(script->getScriptVector(), (std::vector<int>{50000, 50001}));
}

TEST_F(ShortcutTest, TheBuyDialogCancelsOrOpensTheEnergyShopInPlaceOfItself) {
    UiUtil::gotoBuyChickenDialog();
    CommonDialog* first = openDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getRightButton(), nullptr);
    // The left button cancels: the window list is empty afterwards and nothing else has opened.
    click(first->getLeftButton());
    EXPECT_TRUE(WindowManager::getInstance()->getWindows().empty());

    // Cancelling closed the first dialog, so the other button needs a new one.
    UiUtil::gotoBuyChickenDialog();
    CommonDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog->getRightButton());
    // Comparing the whole list shows that the shop took the dialog's place and was not stacked on
    // top of it.
    EXPECT_EQ(windowNames(), std::vector<std::string>{"ShopLayer"});
    auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getWindows().back());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getMode(), 1005);
    EXPECT_EQ(shop->getTab(), 0);
    EXPECT_EQ(shop->getSource(), 0);
    EXPECT_FALSE(shop->getFlag());
}

TEST_F(ShortcutTest, TheResearchGuideStartsOnlyForAnItemARecordedResearchInRangeMakes) {
    // Each level is created with new, so the test owns a reference and releases it at the end. The
    // first id is checked against the allowed range, the second names the item the research makes.
    auto level = [](int rlid, int get1id) {
        auto* l = new ZQResearchLevel();
        l->setRlid(rlid);
        l->setGet1id(get1id);
        return l;
    };
    // 8521 and 8609 lie just outside the range of 8522 to 8608, so item 3001 has records but none
    // that count. 8530 is in range but gets no record. 8540 and 8550 both make 3003, and the first
    // recorded one, 14, is expected to win.
    std::vector<ZQResearchLevel*> levels = {level(8521, 3001), level(8609, 3001), level(8530, 3002), level(8540, 3003),
                                            level(8550, 3003)};
    auto record = [&](int riid, ZQResearchLevel* l) {
        auto* r = new ZQResearchInfoLevel();
        r->setRiid(riid);
        r->setResearchLevel(l);
        return r;
    };
    ResearchManager* research = myAccount->getPResearchManager();
    research->setResearchInfoLevelVector(
        {record(11, levels[0]), record(12, levels[1]), record(14, levels[3]), record(15, levels[4])});
    (void)levels[2];  // 3002's research has no record

    struct Row {
        int iid;
        bool inBigMap;
        std::vector<int> started;
        int switches;
    };
    // The last two rows differ in the big map flag alone: the guide starts either way, and the
    // layer switch is asked for once when the player is on the big map.
    const std::vector<Row> rows = {
        {9999, true, {}, 0},  // not in the catalogue
        {3001, true, {}, 0},  // only outside 8522 to 8608
        {3002, true, {}, 0},  // no record
        {3003, false, {14}, 0}, {3003, true, {14}, 1},
    };
    int switches = 0;
    // Counts the notifications through a pointer, so the count can be set back for each row from
    // outside.
    struct Observer : engine::Ref {
        int* count = nullptr;
        void on(engine::Ref*) { ++*count; }
    } observer;
    observer.count = &switches;
    // The centre is given the address of a local object, so the observer has to be removed before
    // this function ends.
    engine::NotificationCenter::getInstance()->addObserver(&observer, ENGINE_SEL_CALLFUNC_O(Observer::on),
                                                           "switch_layer", nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.iid);
        // Makes sure an item expected to start nothing is in the catalogue, so that the row fails
        // to start because of its research and not because the item is unknown.
        ASSERT_TRUE(row.iid == 9999 || myAccount->getItemManager()->getItemInfoForIiid(row.iid) != nullptr);
        switches = 0;
        myAccount->setIsInBigMap(row.inBigMap);
        ScriptManager* script = myAccount->getPScriptManager();
        // Stops the guide of the row before; if it were still running, a row that starts nothing
        // would seem to have started one.
        script->stopScript();
        UiUtil::gotoAcademyWindowByIid(row.iid);
        // A started guide is the research-finish script with that research as its target.
        EXPECT_EQ(script->isRunScript() ? std::vector<int>{script->getResearchId()} : std::vector<int>{}, row.started);
        if (script->isRunScript()) {
            EXPECT_EQ(script->getScriptVector(), (std::vector<int>{10004, 10003}));
        }
        EXPECT_EQ(switches, row.switches);
    }
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
    // Released after the last row, because the records refer to these levels while the rows run.
    for (ZQResearchLevel* l : levels) l->release();
}

}  // namespace
