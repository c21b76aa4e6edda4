// Invitation and login reward tables: rows copied from the tables, the login calendar by day, lookups of absent ids and days.
#include <gtest/gtest.h>

#include "Model/GiftInviteManager.h"
#include "Model/GiftLoginManager.h"
#include "ProgressTestEnv.h"

namespace model_test {
namespace {

// Loads small invitation and login reward tables and checks what the two gift managers make of
// them. SetUp() runs the base set-up first and then loads both tables, before any test asks
// account() for a manager. Invitation rows keep their table order, login rows are sorted by day,
// and a lookup without a match gives null. A list can be taken out, changed and set back, and the
// manager then answers from the new one.
class GiftTablesTest : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        // giid 2 appears twice and the days come as 3, 1, 2, so that table order, sorted order and
        // first match can be told apart.
        load({rows("giftInvite.sc", "giftInvite",
                   R"({"giid":2,"sort":5,"invite":3,"get1type":1000,"get1id":1001,"get1value":50},
                      {"giid":1,"sort":9,"invite":1,"get1type":3000,"get1id":3005,"get1value":2},
                      {"giid":2,"sort":1,"invite":7,"get1type":1000,"get1id":1002,"get1value":1})"),
              rows("giftLogin.sc", "giftLogin",
                   R"({"glid":13,"day":3,"get1type":1000,"get1id":1001,"get1value":30},
                      {"glid":11,"day":1,"get1type":1000,"get1id":1002,"get1value":10},
                      {"glid":12,"day":2,"get1type":3000,"get1id":3005,"get1value":1})")});
    }
};

TEST_F(GiftTablesTest, InviteRowsKeepTableOrderAndTheFirstOfAnIdIsFound) {
    GiftInviteManager& gifts = *account()->getPGiftInviteManager();
    const auto list = gifts.getGiftInviteScVector();
    ASSERT_EQ(list.size(), 3u);
    // The sort values are 5, 9 and 1, so ordering by them would bring the third row to the front;
    // the manager leaves the rows as loaded.
    EXPECT_EQ(list[0]->getGiid(), 2);
    EXPECT_EQ(list[1]->getGiid(), 1);
    const ZQGiftInvite& item = *list[1];
    EXPECT_EQ(item.getSort(), 9);
    EXPECT_EQ(item.getInvite(), 1);
    EXPECT_EQ(item.getGet1type(), 3000);
    EXPECT_EQ(item.getGet1id(), 3005);
    EXPECT_EQ(item.getGet1value(), 2);

    EXPECT_EQ(gifts.getGiftInviteForGiid(2), list[0]) << "the first row of a repeated id";
    for (int absent : {0, -1, 3}) EXPECT_EQ(gifts.getGiftInviteForGiid(absent), nullptr) << absent;
}

TEST_F(GiftTablesTest, LoginRowsAreListedByDayAndAbsentDaysGiveNull) {
    GiftLoginManager& gifts = *account()->getPGiftLoginManager();
    const auto list = gifts.getGiftLoginScVector();
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)]->getDay(), i + 1);
    const ZQGiftLogin& day2 = *gifts.getGiftLoginForDay(2);
    EXPECT_EQ(day2.getGlid(), 12);
    EXPECT_EQ(day2.getGet1type(), 3000);
    EXPECT_EQ(day2.getGet1id(), 3005);
    EXPECT_EQ(day2.getGet1value(), 1);
    for (int absent : {0, -1, 4, 31}) EXPECT_EQ(gifts.getGiftLoginForDay(absent), nullptr) << absent;
}

TEST_F(GiftTablesTest, AThirtyDayCalendarHasNoDay31) {
    std::string list;
    // Rows are written from day 30 down to day 1 with glid 100 + day, so day 30 must give 130
    // wherever its row ends up.
    for (int day = 30; day >= 1; --day) {
        if (!list.empty()) list += ",";
        list += R"({"glid":)" + std::to_string(100 + day) + R"(,"day":)" + std::to_string(day) + "}";
    }
    // Takes the place of the three-row login table from SetUp(), before the manager is fetched.
    load({rows("giftLogin.sc", "giftLogin", list)});
    GiftLoginManager& gifts = *account()->getPGiftLoginManager();
    EXPECT_EQ(gifts.getGiftLoginForDay(30)->getGlid(), 130);
    EXPECT_EQ(gifts.getGiftLoginForDay(1)->getGlid(), 101);
    EXPECT_EQ(gifts.getGiftLoginForDay(31), nullptr);
}

TEST_F(GiftTablesTest, SettingTheListBackKeepsItsRowsAlive) {
    GiftLoginManager& gifts = *account()->getPGiftLoginManager();
    auto list = gifts.getGiftLoginScVector();
    list.pop_back();  // day 3 leaves the manager and is released
    auto* extra = new ZQGiftLogin();
    extra->setDay(9);
    list.push_back(extra);
    // The list is a copy of the pointers, and days 1 and 2 are still in the manager's own list.
    // The setter must hold on to those two while it lets the old list go; releasing the old rows
    // first could leave them dangling.
    gifts.setGiftLoginScVector(list);
    ASSERT_EQ(gifts.getGiftLoginScVector().size(), 3u);
    EXPECT_EQ(gifts.getGiftLoginForDay(1)->getGlid(), 11) << "a kept row is still readable";
    EXPECT_EQ(gifts.getGiftLoginForDay(9), extra);
    EXPECT_EQ(gifts.getGiftLoginForDay(3), nullptr);
}

TEST_F(GiftTablesTest, MissingTablesGiveEmptyLists) {
    ScDataManager::destroy();
    // Built after the tables are gone, both managers find no rows to copy, and a lookup still
    // answers with null.
    GiftInviteManager invites;
    GiftLoginManager logins;
    EXPECT_TRUE(invites.getGiftInviteScVector().empty());
    EXPECT_TRUE(logins.getGiftLoginScVector().empty());
    EXPECT_EQ(logins.getGiftLoginForDay(1), nullptr);
}

}  // namespace
}  // namespace model_test
