// Item, item-type, item-effect, shop goods, goods-class and lottery table schemas.
#pragma once

#include "Foundation/JsonMsg.h"

namespace GameData {

// "res/sc/itemInfo.sc": one row per item; item ids are 3000 and above.
#define GD_s_itemInfo_ItemInfo(F)          \
    F(Int, buyprice, "buyprice")           \
    F(IntArray, foundcpid, "foundcpid")    \
    F(Text, intro, "intro")                \
    F(Int, value3mode, "value3mode")       \
    F(Int, battle, "battle")               \
    F(Int, value3type, "value3type")       \
    F(Int, value1mode, "value1mode")       \
    F(Text, name, "name")                  \
    F(Int, value2type, "value2type")       \
    F(Int, value3, "value3")               \
    F(Int, value2, "value2")               \
    F(Int, value1, "value1")               \
    F(Int, sellprice, "sellprice")         \
    F(Int, iiid, "iiid")                   \
    F(Int, sort, "sort")                   \
    F(Int, value1type, "value1type")       \
    F(Int, value1id, "value1id")           \
    F(Int, value3id, "value3id")           \
    F(Int, value2mode, "value2mode")       \
    F(Int, buildingid, "buildingid")       \
    F(Text, icon, "icon")                  \
    F(Int, battletarget, "battletarget")   \
    F(IntArray, foundqiid, "foundqiid")    \
    F(Int, itid, "itid")                   \
    F(Int, cooldown, "cooldown")           \
    F(Int, value2id, "value2id")           \
    F(Int, researchriid, "researchriid")
// The row type is plain text here until the list is expanded inside s_itemInfo, where name lookup
// finds the nested ItemInfo; expanded at namespace level the name would not resolve.
#define GD_s_itemInfo(F) F(RowArray<ItemInfo>, itemInfo, "itemInfo")

class s_itemInfo : public msg_t {
public:
    // The effect columns come in three numbered groups, each with the same four parts: value1type,
    // value1id, value1mode and value1, then likewise for 2 and 3. They are separate members rather
    // than an array, so code that walks the groups has to name each one.
    class ItemInfo : public msg_t {
    public:
        // The members come from the field list: the second argument of an entry is the C++ name
        // and the third the key text. teachesMastery() reads itid, so renaming or dropping that
        // entry stops this class from compiling.
        GAMEDATA_ROW(ItemInfo, "ItemInfo", GD_s_itemInfo_ItemInfo)

        /** Items of the types 3030 to 3033 teach the mastery whose learniiid is this item. */
        bool teachesMastery() const { return itid >= 3030 && itid <= 3033; }
    };
    // This has to stay below the nested class, because the list it expands names ItemInfo and a
    // member declaration can only use types already declared.
    GAMEDATA_ROW(s_itemInfo, "s_itemInfo", GD_s_itemInfo)
};

// "res/sc/itemType.sc"
#define GD_s_itemType_ItemType(F) \
    F(Int, sort, "sort")          \
    F(Text, name, "name")         \
    F(Int, itid, "itid")          \
    F(Text, intro, "intro")       \
    F(Text, unkey, "unkey")       \
    F(Int, preitid, "preitid")
#define GD_s_itemType(F) F(RowArray<ItemType>, itemType, "itemType")

class s_itemType : public msg_t {
public:
    // The column itid is also found in ItemInfo. The range 3030 to 3033 in teachesMastery() is
    // written in code and not read from this table, so adding a row here does not widen it.
    class ItemType : public msg_t {
    public:
        GAMEDATA_ROW(ItemType, "ItemType", GD_s_itemType_ItemType)
    };
    GAMEDATA_ROW(s_itemType, "s_itemType", GD_s_itemType)
};

// "res/sc/itemEffect.sc": the row type stands outside its schema class.
#define GD_ItemEffect(F)                   \
    F(Int, effecttype, "effecttype")       \
    F(Int, iiid, "iiid")                   \
    F(TextArray, rsskilltargeteffect, "rsskilltargeteffect")

// It has to be declared before s_itemsEffect, whose list names it as the element type. Standing at
// namespace level, it is reached as GameData::ItemEffect and not through the schema class.
class ItemEffect : public msg_t {
public:
    GAMEDATA_ROW(ItemEffect, "ItemEffect", GD_ItemEffect)
};

// The member and the key are itemsEffect, with an s that the resource name itemEffect.sc lacks, so
// one cannot be derived from the other.
#define GD_s_itemsEffect(F) F(RowArray<ItemEffect>, itemsEffect, "itemsEffect")

class s_itemsEffect : public msg_t {
public:
    GAMEDATA_ROW(s_itemsEffect, "s_itemsEffect", GD_s_itemsEffect)
};

// "res/sc/goodsInfo.sc": one row per shop offer; paymode 1008 is a store purchase.
#define GD_s_goodsInfo_GoodsInfo(F)        \
    F(Int, get1type, "get1type")           \
    F(Int, get2day, "get2day")             \
    F(Int, paymode, "paymode")             \
    F(Int, cooldown, "cooldown")           \
    F(Int, get2id, "get2id")               \
    F(Int, get3id, "get3id")               \
    F(Int, gcid, "gcid")                   \
    F(Int, oldprice, "oldprice")           \
    F(Int, get1value, "get1value")         \
    F(Int, goodsid, "goodsid")             \
    F(Int, recommend, "recommend")         \
    F(Int, get2value, "get2value")         \
    F(Text, icon, "icon")                  \
    F(Int, sort, "sort")                   \
    F(Int, get3mode, "get3mode")           \
    F(Text, oldproductid, "oldproductid")  \
    F(Int, price, "price")                 \
    F(Int, state, "state")                 \
    F(Text, productid, "productid")        \
    F(Int, get2mode, "get2mode")           \
    F(Text, name, "name")                  \
    F(Int, get3type, "get3type")           \
    F(Text, intro, "intro")                \
    F(Int, get2type, "get2type")           \
    F(Int, get1id, "get1id")               \
    F(Int, get3value, "get3value")
#define GD_s_goodsInfo(F) F(RowArray<GoodsInfo>, goodsInfo, "goodsInfo")

class s_goodsInfo : public msg_t {
public:
    // The three numbered reward groups are not alike: all have type, id and value, 2 and 3 add a
    // mode, and only 2 has a day. A loop over the groups cannot assume one shape, as there is no
    // get1mode or get3day.
    class GoodsInfo : public msg_t {
    public:
        GAMEDATA_ROW(GoodsInfo, "GoodsInfo", GD_s_goodsInfo_GoodsInfo)

        /** The text key of the offer's label: hot, new or sale for recommend 1 to 3, else empty (no label). */
        const char* recommendTextKey() const;
        // Only paymode decides. An offer with a productid but another paymode gives false, and
        // neither state nor price is looked at, so whether the offer is on sale is a separate
        // question.
        bool isStorePurchase() const { return paymode == 1008; }
    };
    GAMEDATA_ROW(s_goodsInfo, "s_goodsInfo", GD_s_goodsInfo)
};

// "res/sc/goodsClass.sc": one row per shop tab.
#define GD_s_goodsClass_GoodsClass(F) \
    F(Int, sort, "sort")              \
    F(Int, gcid, "gcid")              \
    F(Text, name, "name")
#define GD_s_goodsClass(F) F(RowArray<GoodsClass>, goodsClass, "goodsClass")

class s_goodsClass : public msg_t {
public:
    // gcid is the column this row shares with GoodsInfo. Both are plain integers, so the types do
    // not stop an offer from naming a tab that has no row.
    class GoodsClass : public msg_t {
    public:
        GAMEDATA_ROW(GoodsClass, "GoodsClass", GD_s_goodsClass_GoodsClass)
    };
    GAMEDATA_ROW(s_goodsClass, "s_goodsClass", GD_s_goodsClass)
};

// "res/sc/lotteryType.sc"
#define GD_s_lotteryType_LotteryType(F) \
    F(Text, name, "name")               \
    F(Int, unlockgfid, "unlockgfid")    \
    F(Int, ltid, "ltid")                \
    F(Int, paymode, "paymode")          \
    F(Text, intro, "intro")             \
    F(Int, freetime, "freetime")        \
    F(Int, price, "price")
#define GD_s_lotteryType(F) F(RowArray<LotteryType>, lotteryType, "lotteryType")

class s_lotteryType : public msg_t {
public:
    // paymode is a bare number here too, but the test for 1008 belongs to GoodsInfo, so this row
    // offers no isStorePurchase().
    class LotteryType : public msg_t {
    public:
        GAMEDATA_ROW(LotteryType, "LotteryType", GD_s_lotteryType_LotteryType)
    };
    GAMEDATA_ROW(s_lotteryType, "s_lotteryType", GD_s_lotteryType)
};

}  // namespace GameData
