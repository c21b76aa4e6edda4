// Ownership tests: every owned-list setter fed its own list or a list sharing rows, a replaced building manager, a building handed out, replaced research catalogues, an item change of 0.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Model/AchievementManager.h"
#include "Model/ActivityManager.h"
#include "Model/AnnounceManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GiftInviteManager.h"
#include "Model/GiftLoginManager.h"
#include "Model/HelpLogManager.h"
#include "Model/MessageManager.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/TaskManager.h"
#include "TownModelEnv.h"

namespace model_test {
namespace {

using OwnershipTest = TownModelEnv;
using Refs = std::vector<engine::Ref*>;

/** One owned-list setter of the player's account, seen through engine::Ref. */
struct SetterCase {
    // Goes into SCOPED_TRACE, so a failure in the shared loop tells which setter caused it.
    const char* name;
    // Looks the manager up again on each call and returns a fresh list of its rows, so the result
    // can be compared after a later set.
    std::function<Refs()> get;
    std::function<void(const Refs&)> set;
    // Makes a row with one reference, which the setter takes over when the row is handed in.
    std::function<engine::Ref*()> make;
};

// M and T are deduced from both member pointers, so a getter and a setter of different managers or
// row types cannot be paired by mistake.
template <class M, class T>
SetterCase setter(const char* name, M* (*manager)(), std::vector<T*> (M::*get)() const, void (M::*set)(std::vector<T*>)) {
    // The lambdas capture the function and member pointers by copy, because the case outlives this
    // call.
    return {name,
            [=] {
                // Kept in a named list so that begin and end belong to the same vector; a vector
                // of T* does not convert to Refs as a whole, only element by element.
                const std::vector<T*> list = (manager()->*get)();
                return Refs(list.begin(), list.end());
            },
            [=](const Refs& refs) {
                std::vector<T*> list;
                // The downcast is unchecked. It holds because the rows come from make or get of
                // the same case; a null stays null and reaches the setter.
                for (engine::Ref* r : refs) list.push_back(static_cast<T*>(r));
                (manager()->*set)(std::move(list));
            },
            [] { return static_cast<engine::Ref*>(new T()); }};
}

// Reads the global myAccount only after getInstance has returned, so whatever that call sets up is
// in place. Keep this order.
ZQAccount* player() {
    AccountManager::getInstance();
    return myAccount;
}

template <class M>
M* managerOf(M* (ZQAccount::*get)() const) {
    return (player()->*get)();
}

// The unary plus turns the lambda into a plain function pointer; without it the compiler could not
// deduce M from the lambda's own type.
#define PI_MANAGER(getter) +[] { return managerOf(&ZQAccount::getter); }

// One row for each owned list, so a manager with several lists appears several times. A new
// owned-list setter is covered by the loop below once it has a row here.
std::vector<SetterCase> ownedListSetters() {
    return {
        setter("user game functions", PI_MANAGER(getPGameFunctionManager), &GameFunctionManager::getUserGameFunctionVector,
               &GameFunctionManager::setUserGameFunctionVector),
        setter("game-function rows", PI_MANAGER(getPGameFunctionManager), &GameFunctionManager::getGameFunctionScVector,
               &GameFunctionManager::setGameFunctionScVector),
        setter("pocket", +[] { return player()->getItemManager(); }, &ItemManager::getUserItemVector,
               &ItemManager::setUserItemVector),
        setter("friends", PI_MANAGER(getPFriendManager), &FriendManager::getFriendVector, &FriendManager::setFriendVector),
        setter("friend applications", PI_MANAGER(getPFriendManager), &FriendManager::getFriendApplyVector,
               &FriendManager::setFriendApplyVector),
        setter("help log", PI_MANAGER(getPHelpLogManager), &HelpLogManager::getUserHelpLogVector,
               &HelpLogManager::setUserHelpLogVector),
        setter("mails", PI_MANAGER(getPMessageManager), &MessageManager::getUserMessageVector,
               &MessageManager::setUserMessageVector),
        setter("mail rows", PI_MANAGER(getPMessageManager), &MessageManager::getMessageScVector,
               &MessageManager::setMessageScVector),
        setter("mail templates", PI_MANAGER(getPMessageManager), &MessageManager::getMessageTemplateScVector,
               &MessageManager::setMessageTemplateScVector),
        setter("announcements", PI_MANAGER(getPAnnounceManager), &AnnounceManager::getAnnounceScVector,
               &AnnounceManager::setAnnounceScVector),
        setter("activities", PI_MANAGER(getPActivityManager), &ActivityManager::getActivityVector,
               &ActivityManager::setActivityVector),
        setter("activity counts", PI_MANAGER(getPActivityManager), &ActivityManager::getActivityCountVector,
               &ActivityManager::setActivityCountVector),
        setter("user quests", PI_MANAGER(getPQuestManager), &QuestManager::getUserQuestVector,
               &QuestManager::setUserQuestVector),
        setter("research levels", PI_MANAGER(getPResearchManager), &ResearchManager::getResearchLevelVector,
               &ResearchManager::setResearchLevelVector),
        setter("research records", PI_MANAGER(getPResearchManager), &ResearchManager::getResearchInfoLevelVector,
               &ResearchManager::setResearchInfoLevelVector),
        setter("researches", PI_MANAGER(getPResearchManager), &ResearchManager::getResearchInfoVector,
               &ResearchManager::setResearchInfoVector),
        setter("task rows", PI_MANAGER(getPTaskManager), &TaskManager::getTaskInfoScVector, &TaskManager::setTaskInfoScVector),
        setter("user tasks", PI_MANAGER(getPTaskManager), &TaskManager::getUserTaskVector, &TaskManager::setUserTaskVector),
        setter("user achievements", PI_MANAGER(getPAchievementManager), &AchievementManager::getAchievementVector,
               &AchievementManager::setAchievementVector),
        setter("achievement rows", PI_MANAGER(getPAchievementManager), &AchievementManager::getAchievementScVector,
               &AchievementManager::setAchievementScVector),
        setter("invitation rewards", PI_MANAGER(getPGiftInviteManager), &GiftInviteManager::getGiftInviteScVector,
               &GiftInviteManager::setGiftInviteScVector),
        setter("login rewards", PI_MANAGER(getPGiftLoginManager), &GiftLoginManager::getGiftLoginScVector,
               &GiftLoginManager::setGiftLoginScVector),
    };
}

#undef PI_MANAGER

TEST_F(OwnershipTest, OwnedListSettersKeepTheRowsHandedBackAndReleaseTheOthersOnce) {
    // Each row is watched by one reference of its own, so a count tells what the manager holds;
    // a row released too often aborts the test build, one read after release fails the sanitizer.
    for (const SetterCase& c : ownedListSetters()) {
        SCOPED_TRACE(c.name);
        engine::Ref* a = c.make();
        engine::Ref* b = c.make();
        // The manager takes over the creation reference instead of adding one. With the retain
        // below each row stands at 2: one for the manager, one for the test.
        c.set({a, b});
        // Must come before the next set: a row dropped by the manager would otherwise be destroyed
        // and its count could not be read.
        a->retain();
        b->retain();

        // Hands the manager its own list. A setter that released the old rows without noticing
        // that they come back would leave the counts at 1.
        c.set(c.get());
        EXPECT_EQ(c.get(), (Refs{a, b}));
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 2u);

        // Not retained by the test, so the count of 1 expected below is the manager's reference
        // alone.
        engine::Ref* fresh = c.make();
        c.set({b, nullptr, fresh, b});  // shares b, drops a; the null and the repeat are not kept
        EXPECT_EQ(c.get(), (Refs{b, fresh}));
        EXPECT_EQ(a->getReferenceCount(), 1u) << "released once by the manager";
        EXPECT_EQ(b->getReferenceCount(), 2u);
        EXPECT_EQ(fresh->getReferenceCount(), 1u);
        // Gives back the test's own references: a goes from 1 to 0 and is destroyed, b goes from 2
        // to 1 and stays with the manager.
        a->release();
        b->release();
    }
    // Runs after the loop, when the managers still hold b and fresh of the cases, so a wrong count
    // left by any setter shows up inside this test.
    AccountManager::clearAccountManager();  // each held row released once more, and only once
}

TEST_F(OwnershipTest, ANewBuildingManagerGivesTheAccountItsOwnBuildings) {
    ZQAccount* me = account();
    // The three pointers are set by hand to buildings of the old manager, which must not be
    // reachable once that manager is replaced.
    me->setPAcademyBuilding(place(1, 1001));
    me->setGemsTreeBuilding(place(2, 1401));
    me->setHeartTreeBuilding(place(3, 1501));  // any record of the old manager must go

    auto* next = new BuildingManager();
    // Created first and not an academy, so taking simply the first building of the new manager
    // would fail the test.
    next->createUserBuildById(9, 1101);
    // The level 2 academy is created before the level 1 one, so the expected choice follows the
    // order of creation, not the lowest building number.
    ZQUserBuilding* academy = next->createUserBuildById(7, 1002);
    ZQUserBuilding* secondAcademy = next->createUserBuildById(8, 1001);
    // The account finds its academy among the new manager's buildings; the two tree pointers
    // become null because next holds no such building.
    me->setPBuildManager(next);
    EXPECT_EQ(me->getPAcademyBuilding(), academy) << "the first placed academy";
    EXPECT_NE(me->getPAcademyBuilding(), secondAcademy);
    EXPECT_EQ(me->getGemsTreeBuilding(), nullptr);
    EXPECT_EQ(me->getHeartTreeBuilding(), nullptr);
    EXPECT_EQ(me->getPAcademyBuilding()->getBuilding()->getLevel(), 2);

    // A null manager is accepted, and the academy pointer into the manager just replaced has to go
    // with it.
    me->setPBuildManager(nullptr);
    EXPECT_EQ(me->getPAcademyBuilding(), nullptr);
    EXPECT_EQ(me->getGemsTreeBuilding(), nullptr);
    EXPECT_EQ(me->getHeartTreeBuilding(), nullptr);
}

TEST_F(OwnershipTest, ABuildingHandedOutLeavesOnlyItsOwnAccountsPointers) {
    ZQAccount* me = account();
    ZQUserBuilding* academy = place(1, 1001);
    ZQUserBuilding* tree = place(2, 1401);
    me->setPAcademyBuilding(academy);
    me->setGemsTreeBuilding(tree);
    // Points at the academy on purpose: one removal must clear every pointer to that building,
    // whichever role it is stored under.
    me->setHeartTreeBuilding(academy);

    AccountManager::getInstance()->resetVisitAccout();
    // Has the same id and building number as the player's academy, so clearing pointers by id
    // instead of by object would wrongly hit the visited account.
    ZQUserBuilding* visited = visitAccount->getPBuildManager()->createUserBuildById(1, 1001);
    visitAccount->setPAcademyBuilding(visited);

    // Removal takes the building out of the manager but does not destroy it, which is why the test
    // can still release academy afterwards.
    EXPECT_TRUE(buildings().removeBuildingByBdid(1));
    EXPECT_EQ(me->getPAcademyBuilding(), nullptr);
    EXPECT_EQ(me->getHeartTreeBuilding(), nullptr);
    EXPECT_EQ(me->getGemsTreeBuilding(), tree);
    EXPECT_EQ(visitAccount->getPAcademyBuilding(), visited) << "another manager's building of the same id stays";
    academy->release();  // the caller's to dispose of
    // Id 1 is gone from this manager, so a second removal reports false.
    EXPECT_FALSE(buildings().removeBuildingByBdid(1));
}

TEST_F(OwnershipTest, ReplacedResearchCataloguesRelinkTheRecords) {
    ResearchManager& research = *account()->getPResearchManager();
    // Returns a row with its creation reference, which setResearchLevelVector takes over, so the
    // test releases none of them.
    auto row = [](int rlid, int riid) {
        auto* level = new ZQResearchLevel();
        level->setRlid(rlid);
        level->setRiid(riid);
        return level;
    };
    auto info = [](int riid) {
        auto* i = new ZQResearchInfo();
        i->setRiid(riid);
        return i;
    };
    // Both catalogues are filled before createResearchInfoLevel, which needs the rows of ids 11
    // and 1 to link the record.
    research.setResearchLevelVector({row(11, 1), row(21, 2)});
    research.setResearchInfoVector({info(1), info(2)});
    auto* linked = new ZQResearchInfoLevel();
    linked->setRiid(1);
    linked->setRlid(11);
    research.createResearchInfoLevel(linked);
    // Has no ids set, so it matches no row and must stay without links through both replacements.
    auto* unlinked = new ZQResearchInfoLevel();
    research.setResearchInfoLevelVector({linked, unlinked});
    ASSERT_NE(linked->getResearchLevel(), nullptr);
    ASSERT_NE(linked->getResearchInfo(), nullptr);

    // Same ids as the old row but another object, and placed second below, so only a lookup by id
    // gives the expected pointer.
    ZQResearchLevel* newLevel = row(11, 1);
    // The old row 11 is released here; a record that kept its link would point at a destroyed row.
    research.setResearchLevelVector({row(21, 2), newLevel});
    EXPECT_EQ(linked->getResearchLevel(), newLevel);
    research.setResearchInfoVector({info(2)});
    EXPECT_EQ(linked->getResearchInfo(), nullptr) << "no row of that id: none";
    EXPECT_EQ(unlinked->getResearchLevel(), nullptr);
    EXPECT_EQ(unlinked->getResearchInfo(), nullptr);
}

TEST_F(OwnershipTest, AnItemChangeOfZeroMakesNoPocketEntry) {
    ZQAccount* me = account();
    // A change of 0 for an item not yet held must not leave an entry with value 0 behind.
    me->setChangeResourceValue(3101, 0);
    EXPECT_EQ(items().getUserItemForItemVector(3101), nullptr);
    EXPECT_TRUE(items().getUserItemVector().empty());

    me->setChangeResourceValue(3101, 2);
    ZQUserItem* held = items().getUserItemForItemVector(3101);
    ASSERT_NE(held, nullptr);
    // Clears the mark first, so that a change of 0 which set it again would be seen below.
    held->setNew(0);
    me->setChangeResourceValue(3101, 0);
    EXPECT_EQ(held->getValue(), 2);
    EXPECT_EQ(held->getNew(), 0);
    EXPECT_EQ(items().getUserItemVector().size(), 1u);
}

}  // namespace
}  // namespace model_test
