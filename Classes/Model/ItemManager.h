// ItemManager: the item catalogue and the owner's pocket; one per account. Only the pocket's counting exists yet.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

/** One pocket entry: an item id and how many the player holds. */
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

private:
    int _iiid = 0;
    int _value = 0;
    int _new = 0;
};

/**
 * One per account, made and owned by it. So far it knows which item ids the item table and
 * the item-type table describe, and keeps the pocket; the catalogue records and the queries
 * of the screens are its feature work. Main thread only.
 */
class ItemManager : public engine::Ref {
public:
    ItemManager() = default;
    ~ItemManager() override;
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    /** A copy of the pocket; the entries stay owned by the manager. */
    virtual std::vector<ZQUserItem*> getUserItemVector() const { return _pocket; }
    /** Takes ownership of the given entries; the entries held before are released. */
    virtual void setUserItemVector(std::vector<ZQUserItem*> entries);

    /** The pocket entry of that item id, or null. */
    ZQUserItem* getUserItemForItemVector(int iiid) const;
    /**
     * Adds n (which may be negative) to the entry of the item. An item not yet held gets a
     * new entry with the new flag `isNew`, but only when the item table has a row for it whose
     * type the item-type table has; any other id never enters the pocket.
     */
    void addUserItem(int iiid, int n, bool isNew);
    /** addUserItem with the new flag set when the item is not yet held. */
    void addUserItem(int iiid, int n);
    /** Lowers the count by |n| and posts "NPC_RESEARCH_TIPS" at once; nothing when not held. */
    void removeUserItem(int iiid, int n);

private:
    std::vector<ZQUserItem*> _pocket;
};
