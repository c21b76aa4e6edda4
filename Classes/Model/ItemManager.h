// ItemManager: the item catalogue (a type tree and item rows) and the owner's pocket; one per account.
#pragma once

#include <vector>

#include "Model/ZQItemInfo.h"
#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

/** One pocket entry: an item id, how many the player holds, and its catalogue links (not owned). */
class ZQUserItem : public engine::Ref {
public:
    ZQUserItem() = default;
    ~ZQUserItem() override = default;

    virtual int getIiid() const { return _iiid; }
    virtual void setIiid(int v) { _iiid = v; }
    /** Count held; not clamped, so spending more than held leaves it negative. */
    virtual int getValue() const { return _value; }
    virtual void setValue(int v) { _value = v; }
    /** 1 while the entry carries the new badge. */
    virtual int getNew() const { return _new; }
    virtual void setNew(int v) { _new = v; }
    /** The item row and its type row, set by ItemManager::createUserItem; owned by the manager. */
    virtual ZQItemInfo* getItemInfo() const { return _itemInfo; }
    virtual void setItemInfo(ZQItemInfo* v) { _itemInfo = v; }
    virtual ZQItemType* getItemType() const { return _itemType; }
    virtual void setItemType(ZQItemType* v) { _itemType = v; }
    /** Display flag of the inventory's building buttons; starts true. */
    virtual bool getBack() const { return _back; }
    virtual void setBack(bool v) { _back = v; }

private:
    int _iiid = 0;
    int _value = 0;
    int _new = 0;
    ZQItemInfo* _itemInfo = nullptr;
    ZQItemType* _itemType = nullptr;
    bool _back = true;
};

/**
 * One per account, made and owned by it. Holds the item types and the item rows in table
 * order (built when made) and the pocket; it owns all of them. Lookups scan from the front and
 * return the first match, or null / 0 / an empty list; catalogue pointers stay valid while the
 * manager lives. Walks up the type tree stop after as many steps as there are types, so a
 * cyclic table ends them. The gem-tree test reads the player's own account (myAccount).
 * Main thread only; nothing throws.
 */
class ItemManager : public engine::Ref {
public:
    ItemManager();
    ~ItemManager() override;
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    /** A copy of the pocket; the entries stay owned by the manager. */
    virtual std::vector<ZQUserItem*> getUserItemVector() const { return _pocket; }
    /** Takes ownership of the given entries; the entries held before are released. */
    virtual void setUserItemVector(std::vector<ZQUserItem*> entries);

    // --- catalogue -----------------------------------------------------------------
    ZQItemType* getItemTypeForItid(int itid) const;
    ZQItemInfo* getItemInfoForIiid(int iiid) const;
    /** The root types (`preitid` 0), in table order. */
    std::vector<ZQItemType*> getAllItemTypeVector() const;
    /** The direct child types of `itid`, in table order. */
    std::vector<ZQItemType*> getItemTypeVector(int itid) const;
    /** The types whose id and parent id are neither 3001 nor 3005 (no building items). */
    std::vector<ZQItemType*> getAllItemNotHaveType() const;
    /** The rows of the direct child types of `itid`: type by type, each in table order. */
    std::vector<ZQItemInfo*> getItemForItid(int itid) const;
    /** The rows of the types of getAllItemNotHaveType, grouped the same way. */
    std::vector<ZQItemInfo*> getAllItemNotHaveBuiding() const;
    /** Type 3006 or one below it, but not 3034 or one below 3034; false for an unknown type. */
    bool isMaterialForItie(int itid) const;

    // --- pocket --------------------------------------------------------------------
    /** The pocket entry of that item id, or null. */
    ZQUserItem* getUserItemForItemVector(int iiid) const;
    /**
     * Links the entry to its item row and that row's type and returns it; null (the entry left
     * unlinked) when either is missing or the entry is null.
     */
    ZQUserItem* createUserItem(ZQUserItem* item) const;
    /** The root type id of the entry's item; 0 when a type on the way is missing. */
    int getUserItemType(const ZQUserItem* item) const;
    /** The first entry held (count above 0) whose root type is 3001, or null. */
    ZQUserItem* getUserItemForPutdown() const;
    /**
     * The gem-tree item ("GLOBAL_GEMS_TREE_ITEM_ID") at count 0 is listed while the player has
     * no gem tree ("GLOBAL_GEMS_TREE_BTID") and the shop function ("GLOBAL_SHOP_FUNCTION_ID")
     * is open, so that the tree can be found and bought.
     */
    bool isShowGemTree(const ZQUserItem* item) const;
    /**
     * The entries held of type `itid` (with `withChildren`, also of its direct child types),
     * plus the gem-tree item while isShowGemTree; each kept entry gets `back` true. Pocket order.
     */
    std::vector<ZQUserItem*> getUserItemForItid(int itid, bool withChildren) const;
    /** Sorts by the row's `sort`, then by item id, both highest first (a missing row sorts as 0). */
    void setItemSort(std::vector<ZQUserItem*>& items) const;
    /**
     * Adds n (which may be negative; the sum kept within the int range) to the entry of the
     * item and links it again. An item not yet held gets a new entry with the new flag `isNew`,
     * but only when the item table has a row for it whose type the item-type table has; any
     * other id never enters the pocket.
     */
    void addUserItem(int iiid, int n, bool isNew);
    /** addUserItem with the new flag set when the item is not yet held. */
    void addUserItem(int iiid, int n);
    /** Lowers the count by |n| and posts "NPC_RESEARCH_TIPS" at once; nothing when not held. */
    void removeUserItem(int iiid, int n);

private:
    /** The type the entry's item belongs to, by its row; null when either is missing. */
    const ZQItemType* typeOfItem(int iiid) const;

    std::vector<ZQItemType*> _itemTypes;
    std::vector<ZQItemInfo*> _itemInfos;
    std::vector<ZQUserItem*> _pocket;
};
