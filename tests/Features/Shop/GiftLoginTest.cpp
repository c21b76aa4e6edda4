// Login-reward calendar tests: the days from the gift rows and the month record, their looks, the tooltip, receiving.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Shop/GiftLoginUI.h"
#include "Model/GiftLoginManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQUserCount.h"
#include "ShopFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/PromptBox.h"
#include "UI/TitleNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace shop_test {
namespace {

// The message number the receiving test passes to sent(). One request is expected under it, and
// its body is the player's uid alone.
constexpr int kReceive = 326698;

// SetUp gives every test the same sheet, window sizes, texts and one item, plus a new account. A
// test then calls giftRows() and month() before it creates the window, since the title and the
// days are built from both.
class GiftLoginTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        const std::string sheet = fixtures().sheet("res/ui/gift.plist",
                                                   {{"icon_gems.png", 16, 16},
                                                    {"icon_energy.png", 16, 16},
                                                    {"icon.png", 16, 16},
                                                    {"icon_back_glow.png", 16, 16},
                                                    {"icon_skill_selected.png", 16, 16},
                                                    {"9sprites_allcorner_background.png", 24, 24}},
                                                   engine::Size(128, 32));
        // The kit's small window is a malformed row; the calendar needs a real one.
        std::string sizes = ui_test::kWindowSizes;
        // This must match the kit's text character for character, up to the comma after the
        // colour, because the row is found by plain text search.
        const std::string small = R"("smallNormalWindow":{"spriteBGSize":"","contentBGSize":"5","color":"7",)";
        const size_t at = sizes.find(small);
        // replace() throws when given npos, so a change in the kit's text stops SetUp here with a
        // readable failure, and the test body is not run.
        ASSERT_NE(at, std::string::npos);
        // Only the start of the row is swapped. The keys after the colour stay as the kit has
        // them, so the object remains complete.
        sizes.replace(at, small.size(),
                      R"("smallNormalWindow":{"spriteBGSize":"720,540","contentBGSize":"680,500","color":"1,2,3,4",)");
        fixtures().json("res/conf/windowSizeConf.sc", sizes);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{
            "TXT_MONTHLY_LOGIN_REWARDS":"Login day <$1>","TXT_YOU_HAVE_RECEIVED_REWARDS":"Received",
            "TXT_BASE_GEMS":"Gems","ITEM_3101":"Bolt","INTRO_3101":"A bolt"}})");
        // The item that even days give. Its name and intro are text keys, so the tooltip test sees
        // "Bolt" and "A bolt" rather than these strings. The row has to be written before the
        // reload below.
        rows("itemInfo", R"({"iiid":3101,"itid":3006,"buyprice":12,"icon":"icon.png","name":"ITEM_3101","intro":"INTRO_3101"})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        // A new account so that its item catalogue holds the intro above.
        AccountManager::clearAccountManager();
        // Called for its effect only: an account must exist again before the uid is set on it.
        AccountManager::getInstance();
        myAccount->setUid(kUid);
    }

    /** `count` rows, day i + 1: 500 gems on odd days, 3 of item 3101 on even ones. */
    static void giftRows(int count) {
        std::vector<ZQGiftLogin*> list;
        for (int i = 0; i < count; ++i) {
            auto* row = new ZQGiftLogin();
            // Ids start at 900 so that they can't be confused with the day numbers 1 to 31.
            row->setGlid(900 + i);
            row->setDay(i + 1);
            // i counts from 0, so an even i is an odd day: i = 0 is day 1 with 500 gems, i = 1 is
            // day 2 with three of item 3101.
            const bool gems = i % 2 == 0;
            row->setGet1type(gems ? 1000 : 3000);
            row->setGet1id(gems ? 1001 : 3101);
            row->setGet1value(gems ? 500 : 3);
            list.push_back(row);
        }
        // The manager is handed raw pointers made with new, and nothing here frees them.
        myAccount->getPGiftLoginManager()->setGiftLoginScVector(list);
    }
    // loginDay is the number shown in the title. The record has one entry per day from day 1,
    // where 1 means received, and its length decides which day is ticked: {1, 1} ticks day 3.
    static void month(int loginDay, std::vector<int> record) {
        myAccount->getUserCount()->setlogindaymonth(loginDay);
        myAccount->getUserCount()->setlogindaymonthdata(std::move(record));
    }
    // Finds a day by its index from 0. The grid has five days to a row, so index 16 is row 3, tag
    // 1. The result is null if the table, the row or the cell is missing.
    static GiftEachCell* dayCell(GiftLoginUI* ui, int index) {
        TableViewPet* table = ui->getTable();
        engine::TableViewCell* cell = table != nullptr ? table->cellAtIndex(index / 5) : nullptr;
        engine::Node* row = cell != nullptr ? cell->getChildByName("inNode") : nullptr;
        return row != nullptr ? dynamic_cast<GiftEachCell*>(row->getChildByTag(index % 5)) : nullptr;
    }
    // Parts lie two levels down, inside the cell's "oneNode" panel. A missing cell, panel or part
    // gives null, which lets the looks test treat an absent part like a hidden one.
    static engine::Node* part(GiftEachCell* cell, const char* name) {
        engine::Node* panel = cell != nullptr ? cell->getChildByName("oneNode") : nullptr;
        return panel != nullptr ? panel->getChildByName(name) : nullptr;
    }
    GiftLoginUI* open() {
        GiftLoginUI* ui = GiftLoginUI::createUI();
        show(ui);
        return ui;
    }
};

TEST_F(GiftLoginTest, DaysTakeStateTickAndAmountFromRowsAndRecord) {
    giftRows(31);
    // Received days 1, 2 (special) and 4; day 3 seen but not taken.
    const std::vector<int> record{1, 1, 0, 1};
    // The days are built directly, with no window, so this test covers just the rule that turns
    // rows and record into states.
    const std::vector<GiftCellSt> days = GiftLoginUI::makeDays(myAccount->getPGiftLoginManager()->getGiftLoginScVector(), record);
    ASSERT_EQ(days.size(), 31u);
    struct Case {
        int index;
        int state;
        bool next;
    };
    // The record has four entries, so index 4, day 5, gets the tick. Day 3 has a 0 in the record
    // and stays normal without one. Days 7, 14, 21 and 28 are special, but day 2 shows that
    // received wins over special.
    const Case cases[] = {{0, GiftCellSt::kReceived, false}, {1, GiftCellSt::kReceived, false},
                          {2, GiftCellSt::kNormal, false},   {3, GiftCellSt::kReceived, false},
                          {4, GiftCellSt::kNormal, true},    {6, GiftCellSt::kSpecial, false},
                          {13, GiftCellSt::kSpecial, false}, {20, GiftCellSt::kSpecial, false},
                          {27, GiftCellSt::kSpecial, false}, {28, GiftCellSt::kNormal, false},
                          {30, GiftCellSt::kNormal, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(days[c.index].day, c.index + 1);
        EXPECT_EQ(days[c.index].state, c.state);
        EXPECT_EQ(days[c.index].next, c.next);
    }
    // The table above samples eleven days, so the ticks are counted over all 31 to show that no
    // other day has one.
    int ticks = 0;
    for (const GiftCellSt& d : days) ticks += d.next ? 1 : 0;
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(days[0].icon, "icon_gems.png");
    // Type 1000 shows the bare number. The other two types tried here put "X " before it.
    EXPECT_EQ(GiftEachCell::amountText(1000, 500), "500");
    EXPECT_EQ(GiftEachCell::amountText(3000, 3), "X 3");
    EXPECT_EQ(GiftEachCell::amountText(1005, 3), "X 3");
    // A record longer than the rows ticks nothing and reads nothing past them.
    EXPECT_EQ(GiftLoginUI::makeDays({}, record).size(), 0u);
    // With 40 entries the next day would be index 40, while the last row is index 30, so no day
    // may be ticked.
    for (const GiftCellSt& d : GiftLoginUI::makeDays(myAccount->getPGiftLoginManager()->getGiftLoginScVector(),
                                                     std::vector<int>(40, 1))) {
        EXPECT_FALSE(d.next);
        EXPECT_EQ(d.state, GiftCellSt::kReceived);
    }
}

TEST_F(GiftLoginTest, GridHasRowsOfFiveAndTitleNamesTheLoginDay) {
    struct Case {
        int rows;
        ssize_t gridRows;
        int lastRowDays;
    };
    // The number of grid rows rounds up: 30 days fill 6 rows, 31 need a seventh holding one day,
    // and 0 days give an empty grid.
    for (const Case c : {Case{30, 6, 5}, Case{31, 7, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.rows);
        giftRows(c.rows);
        month(4, {1, 1, 1});
        GiftLoginUI* ui = GiftLoginUI::createUI();
        ASSERT_NE(ui, nullptr);
        // The window is never put on a scene, so this reference keeps it alive until the release
        // at the end of the pass.
        ui->retain();
        EXPECT_EQ(ui->getName(), "GiftLoginUI");
        EXPECT_EQ(ui->getTitleNode()->getTitle(), "Login day 4");
        EXPECT_EQ(ui->numberOfCellsInTableView(ui->getTable()), c.gridRows);
        if (c.gridRows > 0) {
            engine::TableViewCell* cell = ui->tableCellAtIndex(ui->getTable(), c.gridRows - 1);
            ASSERT_NE(cell, nullptr);
            engine::Node* row = cell->getChildByName("inNode");
            ASSERT_NE(row, nullptr);
            int shown = 0;
            for (int tag = 0; tag < 5; ++tag) {
                // Counts visible days only, so a short last row may either leave out its spare
                // cells or hide them.
                if (engine::Node* d = row->getChildByTag(tag); d != nullptr && d->isVisible()) ++shown;
            }
            EXPECT_EQ(shown, c.lastRowDays);
        }
        ui->release();
    }
    // A row holds five days at most. Six are refused with null rather than cut down to five.
    EXPECT_EQ(GiftCell::createCell(engine::Size(10, 10), std::vector<GiftCellSt>(6)), nullptr);
}

TEST_F(GiftLoginTest, DayCellsShowReceivedSpecialAndNormalLooks) {
    giftRows(30);
    month(3, {1, 1});  // day 2 is special and received; day 3 is ticked
    GiftLoginUI* ui = open();
    struct Case {
        int index;
        engine::Color3B colour;
        uint8_t opacity;
        bool grey;
        bool glow;
        bool tick;
        const char* amount;
    };
    // Received days are grey and faded even when special, as index 1 shows. The ticked day keeps
    // the normal colour, and a special day not yet received has its own colour and a glow.
    const Case cases[] = {{0, {143, 143, 143}, 155, true, false, false, "500"},
                          {1, {143, 143, 143}, 155, true, false, false, "X 3"},
                          {2, {90, 170, 197}, 255, false, false, true, "500"},
                          {6, {242, 146, 41}, 255, false, true, false, "500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GiftEachCell* cell = dayCell(ui, c.index);
        ASSERT_NE(cell, nullptr);
        engine::Node* panel = cell->getChildByName("oneNode");
        ASSERT_NE(panel, nullptr);
        engine::Node* body = panel->getChildByTag(321);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getColor(), c.colour);
        EXPECT_EQ(panel->getOpacity(), c.opacity);
        auto* picture = dynamic_cast<GreySprite*>(part(cell, "image"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->isGray(), c.grey);
        engine::Node* glow = part(cell, "downSp");
        EXPECT_EQ(glow != nullptr && glow->isVisible(), c.glow);
        if (c.glow) {
            // A visible glow is not enough; it must also have an action running on it.
            EXPECT_GT(glow->getNumberOfRunningActions(), 0u);
        }
        engine::Node* tick = part(cell, "leftNike");
        EXPECT_EQ(tick != nullptr && tick->isVisible(), c.tick);
        auto* amount = dynamic_cast<engine::Label*>(part(cell, "right"));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), c.amount);
        auto* title = dynamic_cast<engine::Label*>(part(cell, "title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), "Day " + std::to_string(c.index + 1));
    }
}

TEST_F(GiftLoginTest, ListScrollsToTheTickedRow) {
    giftRows(31);
    month(17, std::vector<int>(16, 1));  // day 17, in the fourth row, is ticked
    GiftLoginUI* ui = GiftLoginUI::createUI();
    ASSERT_NE(ui, nullptr);
    ui->retain();
    TableViewPet* table = ui->getTable();
    const float container = table->getContainer()->getContentSize().height;
    EXPECT_FLOAT_EQ(container, 7 * 118.f);
    // Seven rows of 118 make 826 and five make 590, so the offset must be -(826 - 590) = -236.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -(container - 5 * 118.f));
    // Index 16 is row 3. The lookup succeeds only if the table holds that row at the offset it
    // opened with.
    const GiftEachCell* ticked = dayCell(ui, 16);
    ASSERT_NE(ticked, nullptr);
    EXPECT_TRUE(ticked->getDay().next);
    ui->release();
}

TEST_F(GiftLoginTest, PressingADayShowsItsRewardUntilRelease) {
    giftRows(30);
    month(1, {});
    GiftLoginUI* ui = open();
    struct Case {
        int index;
        const char* body;
        const char* title;
    };
    // The reward's description is the first text and its name the second. Gems have no separate
    // name here, so their second text is empty.
    for (const Case c : {Case{0, "Gems", ""}, Case{1, "A bolt", "Bolt"}}) {
        SCOPED_TRACE(c.index);
        GiftEachCell* cell = dayCell(ui, c.index);
        ASSERT_NE(cell, nullptr);
        frames().clock().advance(1);
        const engine::Vec2 at = engine::test::Touches::centreOf(cell);
        // The finger stays down while the tooltip is checked, and the id is needed to lift that
        // same touch afterwards.
        const int id = touches.down(at);
        frames().step();
        ASSERT_NE(cell->getTooltip(), nullptr);
        EXPECT_EQ(cell->getTooltip()->getFirstText(), c.body);
        EXPECT_EQ(cell->getTooltip()->getSecondText(), c.title);
        touches.up(id);
        frames().step();
        EXPECT_EQ(cell->getTooltip(), nullptr);
    }
}

TEST_F(GiftLoginTest, ReceivingCreditsTodayMarksItClosesAndTicksTheNextDay) {
    giftRows(30);
    month(1, {});
    // Read before the window opens, so that the checks below compare the gain of 500 and not an
    // absolute balance.
    const int gems = myAccount->getGems();
    GiftLoginUI* ui = open();
    EXPECT_TRUE(dayCell(ui, 0)->getDay().next);
    int closed = 0;
    ui->closeCallBack = [&closed](BaseWindow*) { ++closed; };
    auto* button = dynamic_cast<ButtonNormal*>(ui->getContent()->getChildByName(GiftLoginUI::kReceiveName));
    ASSERT_NE(button, nullptr);
    tap(button);
    frames().runFor(1.0);
    EXPECT_EQ(sent(kReceive), (std::vector<std::vector<int32_t>>{{kUid}}));
    EXPECT_EQ(myAccount->getGems(), gems + 500);
    // The record was empty and now holds one entry for day 1. That new length is what moves the
    // tick to day 2 in the next window.
    EXPECT_EQ(myAccount->getUserCount()->getlogindaymonthdata(), std::vector<int>{1});
    EXPECT_EQ(top<GiftLoginUI>(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ui_test::lastToastText(), "Received");
    EXPECT_EQ(lastToastColour(), engine::Color3B(170, 249, 255));

    // The first window is gone by now, so the changed record is checked through a newly created
    // one.
    GiftLoginUI* again = open();
    EXPECT_FALSE(dayCell(again, 0)->getDay().next);
    EXPECT_EQ(dayCell(again, 0)->getDay().state, GiftCellSt::kReceived);
    EXPECT_TRUE(dayCell(again, 1)->getDay().next);

    // Today's reward is taken: the second calendar's button only closes it.
    auto* second = dynamic_cast<ButtonNormal*>(again->getContent()->getChildByName(GiftLoginUI::kReceiveName));
    ASSERT_NE(second, nullptr);
    tap(second);
    frames().runFor(1.0);
    EXPECT_EQ(top<GiftLoginUI>(), nullptr);
    // sent() still holds the first request, so a size of 1 means the second press added none.
    EXPECT_EQ(sent(kReceive).size(), 1u);
    EXPECT_EQ(myAccount->getGems(), gems + 500);
    EXPECT_EQ(myAccount->getUserCount()->getlogindaymonthdata(), std::vector<int>{1});
}

}  // namespace
}  // namespace shop_test
