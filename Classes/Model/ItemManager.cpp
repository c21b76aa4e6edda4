// ItemManager: the item catalogue, the type-tree walks, the pocket's counting and its queries by type.
#include "Model/ItemManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ModelNotify.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"

namespace {

// Counts come from the server and from prices: their sum must not overflow.
int addClamped(int a, int64_t b) {
    // Widening before the addition keeps the sum exact: 2147483647 + 1 gives 2147483648 here and
    // is then cut back to 2147483647 instead of wrapping.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

bool isBuildingItemType(int itid) { return itid == ItemTypeId::kBuildingPutdown || itid == ItemTypeId::kBuildingOther; }

}  // namespace

ZQItemType::ZQItemType(const GameData::s_itemType::ItemType& row)
    : _itid(row.itid), _preitid(row.preitid), _unkey(row.unkey), _sort(row.sort), _name(row.name),
      _intro(row.intro) {}

ZQItemInfo::ZQItemInfo(const GameData::s_itemInfo::ItemInfo& row)
    : _iiid(row.iiid), _itid(row.itid), _name(row.name), _sort(row.sort), _battle(row.battle),
      _buildingid(row.buildingid), _buyprice(row.buyprice), _sellprice(row.sellprice),
      _value1mode(row.value1mode), _value1type(row.value1type), _value1id(row.value1id), _value1(row.value1),
      _value2mode(row.value2mode), _value2type(row.value2type), _value2id(row.value2id), _value2(row.value2),
      _value3mode(row.value3mode), _value3type(row.value3type), _value3id(row.value3id), _value3(row.value3),
      _cooldown(row.cooldown), _icon(row.icon), _intro(row.intro), _battletarget(row.battletarget),
      _foundqiid(row.foundqiid.begin(), row.foundqiid.end()), _foundcpid(row.foundcpid.begin(), row.foundcpid.end()),
      _researchriid(row.researchriid) {}

// Makes one object per table row in table order, and the look-ups scan in that order, so the first
// of two rows with the same id wins.
ItemManager::ItemManager() {
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& row : data->getItemType().itemType) _itemTypes.push_back(new ZQItemType(row));
    for (const auto& row : data->getItemInfo().itemInfo) _itemInfos.push_back(new ZQItemInfo(row));
}

// Pocket entries are released first, while the info and type rows that createUserItem set on them
// still exist.
ItemManager::~ItemManager() {
    owned_list::releaseAll(_pocket);
    owned_list::releaseAll(_itemInfos);
    owned_list::releaseAll(_itemTypes);
}

// Takes over the entries as they come, without linking them to their rows. The queries below
// therefore find an entry's type from its iiid through typeOfItem.
void ItemManager::setUserItemVector(std::vector<ZQUserItem*> entries) { owned_list::replace(_pocket, std::move(entries)); }

// --- catalogue ---------------------------------------------------------------------

ZQItemType* ItemManager::getItemTypeForItid(int itid) const {
    for (ZQItemType* type : _itemTypes) {
        if (type->getItid() == itid) return type;
    }
    return nullptr;
}

ZQItemInfo* ItemManager::getItemInfoForIiid(int iiid) const {
    for (ZQItemInfo* info : _itemInfos) {
        if (info->getIiid() == iiid) return info;
    }
    return nullptr;
}

std::vector<ZQItemType*> ItemManager::getAllItemTypeVector() const { return getItemTypeVector(0); }

// Gives the direct children only, not their children in turn. Types with parent id 0 are the top
// level, which is how getAllItemTypeVector gets its list.
std::vector<ZQItemType*> ItemManager::getItemTypeVector(int itid) const {
    std::vector<ZQItemType*> out;
    for (ZQItemType* type : _itemTypes) {
        if (type->getPreitid() == itid) out.push_back(type);
    }
    return out;
}

// Leaves out the two building types and the types directly below them; the check looks at a type's
// own id and its parent's, no further up.
std::vector<ZQItemType*> ItemManager::getAllItemNotHaveType() const {
    std::vector<ZQItemType*> out;
    for (ZQItemType* type : _itemTypes) {
        if (!isBuildingItemType(type->getItid()) && !isBuildingItemType(type->getPreitid())) out.push_back(type);
    }
    return out;
}

namespace {

// The result is grouped by type in the order of the first list, with table order inside each
// group.
std::vector<ZQItemInfo*> rowsOfTypes(const std::vector<ZQItemType*>& types, const std::vector<ZQItemInfo*>& rows) {
    std::vector<ZQItemInfo*> out;
    for (const ZQItemType* type : types) {
        for (ZQItemInfo* info : rows) {
            if (info->getItid() == type->getItid()) out.push_back(info);
        }
    }
    return out;
}

}  // namespace

// Collects the items of the types directly below itid; items whose own type is itid are not
// included.
std::vector<ZQItemInfo*> ItemManager::getItemForItid(int itid) const {
    return rowsOfTypes(getItemTypeVector(itid), _itemInfos);
}

std::vector<ZQItemInfo*> ItemManager::getAllItemNotHaveBuiding() const {
    return rowsOfTypes(getAllItemNotHaveType(), _itemInfos);
}

// Climbs from the type through its parents until it meets kMaterial. An unknown id on the way, a
// top-level type or kNeverMaterial ends the climb with false.
bool ItemManager::isMaterialForItie(int itid) const {
    const ZQItemType* type = getItemTypeForItid(itid);
    if (!type) return false;
    if (type->getItid() == ItemTypeId::kMaterial) return true;
    // The number of types bounds the climb, so parent ids that form a loop end in false instead of
    // running forever.
    for (size_t steps = 0; steps < _itemTypes.size(); ++steps) {
        // Tested before stepping up, so kNeverMaterial and the types below it give false even if
        // kMaterial lies higher in the chain.
        if (type->getItid() == ItemTypeId::kNeverMaterial || type->getPreitid() <= 0) return false;
        type = getItemTypeForItid(type->getPreitid());
        if (!type) return false;
        if (type->getItid() == ItemTypeId::kMaterial) return true;
    }
    return false;
}

// --- pocket --------------------------------------------------------------------------

ZQUserItem* ItemManager::getUserItemForItemVector(int iiid) const {
    for (ZQUserItem* entry : _pocket) {
        if (entry && entry->getIiid() == iiid) return entry;
    }
    return nullptr;
}

// Creates nothing: it links the given entry to its info and type rows and returns it. Both rows
// are looked up before either is set, so a null result leaves the entry unchanged.
ZQUserItem* ItemManager::createUserItem(ZQUserItem* item) const {
    if (!item) return nullptr;
    ZQItemInfo* info = getItemInfoForIiid(item->getIiid());
    if (!info) return nullptr;
    ZQItemType* type = getItemTypeForItid(info->getItid());
    if (!type) return nullptr;
    item->setItemInfo(info);
    item->setItemType(type);
    return item;
}

const ZQItemType* ItemManager::typeOfItem(int iiid) const {
    const ZQItemInfo* info = getItemInfoForIiid(iiid);
    return info ? getItemTypeForItid(info->getItid()) : nullptr;
}

// Returns the top-level type of the item, not its direct one: for an item of type A whose parent B
// has no parent, the result is B's id. An unknown item, a missing parent or a loop of parents
// gives 0.
int ItemManager::getUserItemType(const ZQUserItem* item) const {
    if (!item) return 0;
    const ZQItemType* type = typeOfItem(item->getIiid());
    for (size_t steps = 0; type && steps <= _itemTypes.size(); ++steps) {
        if (type->getPreitid() < 1) return type->getItid();
        type = getItemTypeForItid(type->getPreitid());
    }
    return 0;
}

ZQUserItem* ItemManager::getUserItemForPutdown() const {
    for (ZQUserItem* entry : _pocket) {
        if (entry->getValue() > 0 && getUserItemType(entry) == ItemTypeId::kBuildingPutdown) return entry;
    }
    return nullptr;
}

// Decides whether a gem tree entry with a count of 0 is still listed: no tree may have been built
// and the shop function must be in state 0.
bool ItemManager::isShowGemTree(const ZQUserItem* item) const {
    if (!item || !myAccount) return false;
    if (item->getIiid() != ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_ITEM_ID")) return false;
    if (item->getValue() != 0) return false;
    const BuildingManager* buildings = myAccount->getPBuildManager();
    const int treeBtid = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_BTID");
    // A missing building manager counts as no tree built, whereas a missing function manager or
    // shop entry makes the answer false.
    if (buildings && buildings->getAllUserBuildForBtid(treeBtid)) return false;
    const GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    if (!functions) return false;
    const ZQUserGameFunction* shop =
        functions->getUserGameFunctionForGfid(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_SHOP_FUNCTION_ID"));
    return shop && shop->getState() == 0;
}

// With withChildren, types directly below itid match too, but not deeper ones. The pointers
// returned are the pocket's own entries, so changes made through them show in the pocket.
std::vector<ZQUserItem*> ItemManager::getUserItemForItid(int itid, bool withChildren) const {
    std::vector<ZQUserItem*> out;
    for (ZQUserItem* entry : _pocket) {
        const ZQItemType* type = typeOfItem(entry->getIiid());
        if (!type) continue;
        const bool ofType = type->getItid() == itid || (withChildren && type->getPreitid() == itid);
        if (!ofType) continue;
        // Entries used up stay in the pocket with a count of 0, so they have to be filtered out
        // here; the gem tree is the one exception.
        if (entry->getValue() > 0 || isShowGemTree(entry)) {
            entry->setBack(true);
            out.push_back(entry);
        }
    }
    return out;
}

// Highest sort first, then highest iiid: with equal sort, item 12 comes before item 10. An item
// without a catalogue row counts as sort 0. Entries must not be null.
void ItemManager::setItemSort(std::vector<ZQUserItem*>& items) const {
    const auto sortOf = [this](const ZQUserItem* e) {
        const ZQItemInfo* info = getItemInfoForIiid(e->getIiid());
        return info ? info->getSort() : 0;
    };
    std::sort(items.begin(), items.end(), [&](const ZQUserItem* a, const ZQUserItem* b) {
        const int sa = sortOf(a);
        const int sb = sortOf(b);
        if (sa != sb) return sa > sb;
        return a->getIiid() > b->getIiid();
    });
}

void ItemManager::addUserItem(int iiid, int n, bool isNew) {
    // An entry with a count of 0 is found as well and is topped up instead of duplicated; its new
    // mark is left as it was, whatever isNew says.
    if (ZQUserItem* held = getUserItemForItemVector(iiid)) {
        held->setValue(addClamped(held->getValue(), n));
        createUserItem(held);
        return;
    }
    auto* entry = new ZQUserItem();
    entry->setIiid(iiid);
    entry->setValue(n);
    entry->setNew(isNew ? 1 : 0);
    // An item without an info or type row never enters the pocket. The entry is not in any list
    // yet, so it is released here; otherwise the pocket takes it over.
    if (!createUserItem(entry)) {
        entry->release();
        return;
    }
    _pocket.push_back(entry);
}

void ItemManager::addUserItem(int iiid, int n) { addUserItem(iiid, n, getUserItemForItemVector(iiid) == nullptr); }

// The sign of n does not matter: 3 and -3 both turn a count of 10 into 7. The entry itself stays
// in the pocket, which isShowGemTree relies on to find a count of 0.
void ItemManager::removeUserItem(int iiid, int n) {
    ZQUserItem* held = getUserItemForItemVector(iiid);
    if (!held) return;
    // Widened before the absolute value is taken, since the smallest int has no positive
    // counterpart in 32 bits.
    held->setValue(addClamped(held->getValue(), -std::llabs(static_cast<int64_t>(n))));
    // Posted after the count has changed, and only when the item was held.
    ModelNotify::postNow("NPC_RESEARCH_TIPS");
}
