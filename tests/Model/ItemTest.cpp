// Item tests: the catalogue's type tree, the pocket's add and remove rules, the material walk, gem-tree visibility, sorting.
#include <vector>

#include <gtest/gtest.h>

#include "Model/GameFunctionManager.h"
#include "TownModelEnv.h"

namespace model_test {
namespace {

using ItemTest = TownModelEnv;

// Checks the item manager against the small catalogue of the town environment: the type tree, the
// pocket's counts and flags, the walks up the parent types, and the lists built from the pocket.
// The catalogue includes types with a missing parent and a cycle, so the walks must also end
// there. The tests fill the pocket themselves, mostly through addUserItem. Returned pointers are
// reduced to ids by idsOf, so one comparison covers both content and order.
template <class T, class F>
std::vector<int> idsOf(const std::vector<T*>& list, F id) {
    std::vector<int> out;
    for (const T* e : list) out.push_back(id(e));
    return out;
}
std::vector<int> iiids(const std::vector<ZQUserItem*>& l) { return idsOf(l, [](const ZQUserItem* e) { return e->getIiid(); }); }
std::vector<int> iiids(const std::vector<ZQItemInfo*>& l) { return idsOf(l, [](const ZQItemInfo* e) { return e->getIiid(); }); }
std::vector<int> itids(const std::vector<ZQItemType*>& l) { return idsOf(l, [](const ZQItemType* e) { return e->getItid(); }); }

// State 0 opens function 6001 and -1 locks it. The account must already exist, as myAccount is
// used without a check.
void openShop(bool open) {
    myAccount->getPGameFunctionManager()->getUserGameFunctionForGfid(6001)->setState(open ? 0 : -1);
}

TEST_F(ItemTest, CatalogueTree) {
    ItemManager& m = items();
    // Only root types are listed here. 3010 and 3034 sit below 3006 and appear in its child list
    // instead.
    EXPECT_EQ(itids(m.getAllItemTypeVector()), (std::vector<int>{3001, 3005, 3006, 3040}));
    EXPECT_EQ(itids(m.getItemTypeVector(3006)), (std::vector<int>{3010, 3034}));
    EXPECT_EQ(itids(m.getAllItemNotHaveType()),
              (std::vector<int>{3006, 3010, 3034, 3035, 3040, 3041, 3050, 3060, 3061}));
    // Items are collected from the direct child types. 3109 has the same root but sits one level
    // deeper, so it is left out.
    EXPECT_EQ(iiids(m.getItemForItid(3006)), (std::vector<int>{3101, 3102}));
    EXPECT_EQ(iiids(m.getItemForItid(3040)), (std::vector<int>{3103}));
    EXPECT_EQ(iiids(m.getAllItemNotHaveBuiding()), (std::vector<int>{3101, 3102, 3109, 3106, 3103, 3104, 3107}));
    // Unknown ids give null, so callers have to check.
    EXPECT_EQ(m.getItemInfoForIiid(4242), nullptr);
    EXPECT_EQ(m.getItemTypeForItid(4242), nullptr);
}

TEST_F(ItemTest, AddingAndRemoving) {
    ItemManager& m = items();
    NoteLog log({"NPC_RESEARCH_TIPS"});

    // The first add creates the entry, links it to its item and type, and flags it as new.
    m.addUserItem(3101, 5);
    ZQUserItem* held = m.getUserItemForItemVector(3101);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getValue(), 5);
    EXPECT_EQ(held->getNew(), 1);
    EXPECT_TRUE(held->getBack());
    ASSERT_NE(held->getItemInfo(), nullptr);
    EXPECT_EQ(held->getItemInfo()->getIiid(), 3101);
    ASSERT_NE(held->getItemType(), nullptr);
    EXPECT_EQ(held->getItemType()->getItid(), 3010);

    held->setNew(0);
    // The held pointer stays valid: the second add raises the same entry from 5 to 8.
    m.addUserItem(3101, 3);
    EXPECT_EQ(held->getValue(), 8);
    EXPECT_EQ(held->getNew(), 0) << "adding to a held item keeps its flag";

    m.addUserItem(3102, 1, false);
    EXPECT_EQ(m.getUserItemForItemVector(3102)->getNew(), 0);

    // The amount is always subtracted by its size: 8 - 2 = 6, then 6 - 2 = 4 for -2, then 4 - 10 =
    // -6.
    m.removeUserItem(3101, 2);
    EXPECT_EQ(held->getValue(), 6);
    m.removeUserItem(3101, -2);
    EXPECT_EQ(held->getValue(), 4) << "the sign of n does not matter";
    m.removeUserItem(3101, 10);
    EXPECT_EQ(held->getValue(), -6) << "not clamped at 0";
    // The log was already listening during the adds, so a count of 3 also shows that only the
    // three removals posted.
    EXPECT_EQ(log.count(n("NPC_RESEARCH_TIPS")), 3) << "posted at once, no queue run";

    m.removeUserItem(3103, 1);
    EXPECT_EQ(log.count(n("NPC_RESEARCH_TIPS")), 3) << "an item not held posts nothing";
    EXPECT_EQ(m.getUserItemForItemVector(3103), nullptr);

    // An id without an item or without a type is refused, so no unlinked entry gets into the
    // pocket.
    for (int unknown : {4242, 3105 /* type missing */}) {
        m.addUserItem(unknown, 1);
        EXPECT_EQ(m.getUserItemForItemVector(unknown), nullptr) << unknown;
    }
    // 3101 is still in the pocket with its count of -6, next to 3102.
    EXPECT_EQ(m.getUserItemVector().size(), 2u);
}

TEST_F(ItemTest, ResourceOperationsWithItemIdsChangeThePocket) {
    ZQAccount* a = account();
    a->setChangeResourceValue(3101, 4);
    a->addResourceValue(3101, -3);
    a->removeResourceValue(3101, 2);
    a->setChangeResourceValue(3101, -1);
    ASSERT_NE(items().getUserItemForItemVector(3101), nullptr);
    // The steps are 4 + 3 - 2 - 1 = 4: addResourceValue takes -3 by its size, while
    // setChangeResourceValue follows the sign.
    EXPECT_EQ(items().getUserItemForItemVector(3101)->getValue(), 4);
    a->setChangeResourceValue(3105, 1);
    EXPECT_EQ(items().getUserItemForItemVector(3105), nullptr);
}

TEST_F(ItemTest, LinkingAndRootTypes) {
    ItemManager& m = items();
    struct RootCase { int iiid; int root; };
    // The walk climbs to the topmost type, for 3101 from 3010 to 3006. A broken or cyclic chain
    // gives 0 and must not run forever.
    for (const RootCase& c : std::vector<RootCase>{
             {3100, 3001}, {3101, 3006}, {3109, 3006}, {3103, 3040}, {3104, 0} /* parent missing */,
             {3107, 0} /* cyclic types */, {3105, 0} /* type missing */, {4242, 0}}) {
        // The entry carries nothing but an id, so the root is found without linking it first.
        auto* e = new ZQUserItem();
        e->setIiid(c.iiid);
        EXPECT_EQ(m.getUserItemType(e), c.root) << c.iiid;
        e->release();
    }

    auto* unknown = new ZQUserItem();
    unknown->setIiid(3105);
    // A refused entry is not taken over, so the test still has to release it.
    EXPECT_EQ(m.createUserItem(unknown), nullptr);
    EXPECT_EQ(unknown->getItemInfo(), nullptr) << "left unlinked";
    unknown->release();
    EXPECT_EQ(m.createUserItem(nullptr), nullptr);
}

TEST_F(ItemTest, MaterialWalk) {
    struct MaterialCase { int itid; bool material; };
    // A chain that reaches 3006 is material, unless it meets 3034 on the way. 3035 climbs to 3034
    // first and stops there with false.
    for (const MaterialCase& c : std::vector<MaterialCase>{
             {3006, true}, {3010, true}, {3034, false}, {3035, false} /* below 3034, above it 3006 */,
             {3001, false}, {3002, false}, {3050, false} /* parent missing */, {3060, false} /* cycle */,
             {4242, false}}) {
        EXPECT_EQ(items().isMaterialForItie(c.itid), c.material) << c.itid;
    }
}

TEST_F(ItemTest, PutdownItemIsTheFirstHeldBuildingItem) {
    ItemManager& m = items();
    // 3108 comes first in the pocket but has the wrong root, and 3100 has the right root but a
    // count of 0. Raising 3100 to 2 makes it the answer.
    m.addUserItem(3108, 1);  // root 3005
    m.addUserItem(3100, 0);
    EXPECT_EQ(m.getUserItemForPutdown(), nullptr) << "none held";
    m.addUserItem(3100, 2);
    ASSERT_NE(m.getUserItemForPutdown(), nullptr);
    EXPECT_EQ(m.getUserItemForPutdown()->getIiid(), 3100);
}

TEST_F(ItemTest, ItemsOfATypeAndTheGemTree) {
    ZQAccount* a = account();
    ItemManager& m = items();
    m.addUserItem(3106, 0);  // the gem-tree item, not held
    m.addUserItem(3103, 1);
    m.addUserItem(3101, 0);  // used up
    m.addUserItem(3102, 2);
    m.addUserItem(3109, 1);  // grandchild of 3006
    // New entries start out marked, so the marks are cleared to show which entries the queries
    // below set.
    for (ZQUserItem* e : m.getUserItemVector()) e->setBack(false);

    struct GemCase { const char* what; bool shopOpen; bool treeBuilt; std::vector<int> listed; };
    const std::vector<GemCase> cases = {
        {"shown while not built and the shop is open", true, false, {3106, 3103}},
        {"hidden while the shop is locked", false, false, {3103}},
        {"hidden once a gem tree stands", true, true, {3103}},
    };
    for (const GemCase& c : cases) {
        openShop(c.shopOpen);
        // The gem tree stays built for the rest of the test, so this case has to come last.
        if (c.treeBuilt) a->getPBuildManager()->createUserBuildById(1, 1401);
        EXPECT_EQ(iiids(m.getUserItemForItid(3040, true)), c.listed) << c.what;
        EXPECT_EQ(m.isShowGemTree(m.getUserItemForItemVector(3106)), c.listed.size() == 2) << c.what;
    }
    // The mark dates from the first case. Being left out of the later lists did not clear it.
    EXPECT_TRUE(m.getUserItemForItemVector(3106)->getBack()) << "a kept entry is marked";

    // With false, only items of exactly this type are listed, and 3101 is missing because its
    // count is 0. With true, the items of the child types are listed.
    EXPECT_EQ(iiids(m.getUserItemForItid(3010, false)), (std::vector<int>{3102}));
    EXPECT_EQ(iiids(m.getUserItemForItid(3006, false)), (std::vector<int>{}));
    EXPECT_EQ(iiids(m.getUserItemForItid(3006, true)), (std::vector<int>{3102})) << "direct children only";
    EXPECT_FALSE(m.getUserItemForItemVector(3101)->getBack()) << "an entry left out is not marked";
    m.addUserItem(3103, -1);
    EXPECT_FALSE(m.isShowGemTree(m.getUserItemForItemVector(3103))) << "only the gem-tree item";
}

TEST_F(ItemTest, SortByRowSortThenId) {
    ItemManager& m = items();
    for (int iiid : {3100, 3101, 3103, 3102}) m.addUserItem(iiid, 1);
    std::vector<ZQUserItem*> list = m.getUserItemVector();
    // The passed list is sorted in place. It is a local copy, so the pocket's own vector is not
    // touched.
    m.setItemSort(list);
    EXPECT_EQ(iiids(list), (std::vector<int>{3103, 3102, 3101, 3100}));
}

TEST_F(ItemTest, PocketReplacedByTheLoginList) {
    ItemManager& m = items();
    m.addUserItem(3101, 1);
    auto* row = new ZQUserItem();
    row->setIiid(3102);
    row->setValue(7);
    // The row has to be linked before it goes into the pocket. The new list then replaces the old
    // one, and its null entry is dropped.
    ASSERT_EQ(m.createUserItem(row), row);
    m.setUserItemVector({row, nullptr});
    EXPECT_EQ(iiids(m.getUserItemVector()), (std::vector<int>{3102}));
    EXPECT_EQ(m.getUserItemForItemVector(3101), nullptr);
}

}  // namespace
}  // namespace model_test
