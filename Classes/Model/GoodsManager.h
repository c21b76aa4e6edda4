// GoodsManager: the shop goods catalogue of one account: classes, goods rows, the sale and full lists, daily rewards and the work-queue price.
#pragma once

#include <string>
#include <vector>

#include "Model/ZQGoodsClass.h"
#include "Model/ZQGoodsInfo.h"
#include "Model/ZQUserGoods.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it; built from the goods-class and goods tables when it
 * is made. It owns every record it hands out: the class rows, the goods rows and one user
 * entry per goods row whose class exists. An entry on sale is the same object in the sale
 * list and in the full list. Returned vectors are copies; the pointers in them stay valid as
 * long as the manager. Lookups scan from the front; an unknown id gives null, 0 or an empty
 * list and changes nothing. "Now" is the server clock. Main thread only.
 */
class GoodsManager : public engine::Ref {
public:
    GoodsManager();
    ~GoodsManager() override;
    GoodsManager(const GoodsManager&) = delete;
    GoodsManager& operator=(const GoodsManager&) = delete;

    /** The class with that id, or null. */
    ZQGoodsClass* getGoodsClassForGcid(int gcid) const;
    /** The position of that class in the class list; 0 both for the first one and for an unknown id. */
    int getGoodsClassForIndex(int gcid) const;
    std::vector<ZQGoodsClass*> getGoodsClassAllVector() const { return _goodsClasses; }
    /** The sale list. */
    std::vector<ZQUserGoods*> getUserGoodsAllVector() const { return _saleGoods; }

    /** The sale-list entry of that goods id, or null. */
    ZQUserGoods* getGoodsInfoForGoodsid(int goodsid) const;
    /** The full-list entry of that goods id (goods off sale too), or null. */
    ZQUserGoods* getGoodsInfoProhibitForGoodsid(int goodsid) const;
    /** The full-list entry whose row's product id equals the text byte for byte, or null. */
    ZQUserGoods* getAllGoodsInfoForProductid(const std::string& productid) const;
    /** The sale-list entry of the lottery goods (1521), or null. */
    ZQUserGoods* getUserGoodsForRandom() const;
    /** The sale-list entries of that class, highest sort first. */
    std::vector<ZQUserGoods*> getUserGoodsVectorForGcid(int gcid) const;
    /** The full-list entries of that class, highest sort first. */
    std::vector<ZQUserGoods*> getAllUserGoodsVectorForGcid(int gcid) const;
    /** The full-list entries of the first class, highest sort first; empty without classes. */
    std::vector<ZQUserGoods*> getGoodsAllProductid() const;
    /** Highest row `sort` first; entries of equal sort come in no fixed order; null entries or entries without a row go last. */
    static void goodsSort(std::vector<ZQUserGoods*>& goods);

    /** Sets the touch flag of every sale-list entry that is a store purchase. */
    void setGoodsForTouch(bool touch);
    /** Zeroes the six timed values of every sale-list entry and makes it touchable again. */
    void initUserGoodsAllVector();
    /** Takes the first sale-list entry of that id off sale; it stays in the full list. */
    void removeGoodsForGoodId(int goodsid);
    /** How many sale-list entries of that class have a daily reward to collect now. */
    int getEverydayReceiveForType(eGoodsClass gcid) const;
    /** Prices the work-queue goods ("GLOBAL_GOODS_WORK_QUEUE_ID") at the player's next work queue; nothing without a player account. */
    void initQueueGoods();
    /**
     * After a purchase: each sale-list entry of that id whose daily-reward period has run out
     * (nextreceive and endtime both before now) and that has a daily reward gets a new period
     * of `get2day` days from now. A running period is left alone.
     */
    void setGoodsInfoEndTime(int goodsid);

private:
    std::vector<ZQUserGoods*> entriesOfClass(const std::vector<ZQUserGoods*>& list, int gcid) const;

    std::vector<ZQGoodsClass*> _goodsClasses;
    std::vector<ZQGoodsInfo*> _goodsInfos;
    std::vector<ZQUserGoods*> _saleGoods;  // not owned: every entry is also in _allGoods
    std::vector<ZQUserGoods*> _allGoods;
};
