// Account manager tests: the lifetimes of the player's and the visited account, and whose account the tick updates.
#include <gtest/gtest.h>

#include "Model/ZQUserCount.h"
#include "ModelTestEnv.h"

namespace model_test {
namespace {

using AccountManagerTest = ModelEnv;

TEST_F(AccountManagerTest, MakesThePlayersAccountOnFirstUse) {
    EXPECT_EQ(myAccount, nullptr);
    AccountManager* manager = AccountManager::getInstance();
    ASSERT_NE(myAccount, nullptr);
    // The pointer is kept to show that a second getInstance returns the existing account and does
    // not put a new one in its place.
    ZQAccount* mine = myAccount;
    EXPECT_EQ(AccountManager::getInstance(), manager);
    EXPECT_EQ(myAccount, mine);
    EXPECT_EQ(visitAccount, nullptr);
}

TEST_F(AccountManagerTest, ClearingDeletesBothAccountsAndTheNextUseStartsFresh) {
    // getInstance has to run first because it makes myAccount, which the next line uses.
    AccountManager::getInstance()->resetVisitAccout();
    myAccount->setUid(11);
    ASSERT_NE(visitAccount, nullptr);
    AccountManager::clearAccountManager();
    EXPECT_EQ(myAccount, nullptr);
    EXPECT_EQ(visitAccount, nullptr);
    AccountManager::clearAccountManager();  // twice is harmless

    AccountManager::getInstance();
    ASSERT_NE(myAccount, nullptr);
    // The uid of 11 set earlier is gone, so this is a new account and not the old one handed out
    // again.
    EXPECT_EQ(myAccount->getUid(), 0);
}

TEST_F(AccountManagerTest, EachVisitGetsAFreshAccount) {
    AccountManager* manager = AccountManager::getInstance();
    manager->resetVisitAccout();
    visitAccount->setUid(22);
    visitAccount->setGems(5);
    manager->resetVisitAccout();
    ASSERT_NE(visitAccount, nullptr);
    // Fields are compared and not pointers, since a new account may be given the address of the
    // one just freed.
    EXPECT_EQ(visitAccount->getUid(), 0);
    EXPECT_EQ(visitAccount->getGems(), 0);
}

TEST_F(AccountManagerTest, TheTickUpdatesOnlyThePlayersAccount) {
    AccountManager* manager = AccountManager::getInstance();
    manager->resetVisitAccout();
    // Both accounts start in the same state, so a difference after the tick can only come from
    // which account the manager updates.
    for (ZQAccount* a : {myAccount, visitAccount}) {
        a->getUserCount()->setLDailytaskendtime(100);
        a->getUserCount()->setLDailyarena(3);
    }
    // The stored end time of 100 has passed at 200, so the daily arena count starts again from 0
    // on the player's account. The visited account keeps its 3.
    manager->updateManager(200);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyarena(), 0);
    EXPECT_EQ(visitAccount->getUserCount()->getLDailyarena(), 3);
}

TEST_F(AccountManagerTest, TheClockTickMakesAnAccountWhenNoneExists) {
    // Nothing has asked for the account manager yet, so the account seen afterwards was made by
    // the clock's own tick.
    TimeManager::getInstance()->updateTime(1.f);
    EXPECT_NE(myAccount, nullptr);
}

}  // namespace
}  // namespace model_test
