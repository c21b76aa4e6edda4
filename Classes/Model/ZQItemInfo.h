// ZQItemType and ZQItemInfo: the item-type rows (a tree through preitid) and the item rows of the catalogue.
#pragma once

#include <string>
#include <vector>

#include "Foundation/GameDataItems.h"
#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

// Item type ids with a fixed meaning.
namespace ItemTypeId {
constexpr int kBuildingPutdown = 3001;  // a root type whose items are put down on the island
constexpr int kBuildingOther = 3005;
constexpr int kMaterial = 3006;
constexpr int kNeverMaterial = 3034;    // nothing at or below it counts as material
}  // namespace ItemTypeId

#define ZQ_ITEM_TYPE_FIELDS(F)            \
    F(int, Itid, itid, 0)                 \
    F(int, Preitid, preitid, 0)           \
    F(std::string, Unkey, unkey, {})      \
    F(int, Sort, sort, 0)                 \
    F(std::string, Name, name, {})        \
    F(std::string, Intro, intro, {})

/** One row of "res/sc/itemType.sc", copied key by key; `preitid` 0 marks a root type. */
class ZQItemType : public engine::Ref {
public:
    ZQItemType() = default;
    explicit ZQItemType(const GameData::s_itemType::ItemType& row);
    ~ZQItemType() override = default;

    ZQ_ITEM_TYPE_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_ITEM_TYPE_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_ITEM_INFO_FIELDS(F)                      \
    F(int, Iiid, iiid, 0)                           \
    F(int, Itid, itid, 0)                           \
    F(std::string, Name, name, {})                  \
    F(int, Sort, sort, 0)                           \
    F(int, Battle, battle, 0)                       \
    F(int, Buildingid, buildingid, 0)               \
    F(int, Buyprice, buyprice, 0)                   \
    F(int, Sellprice, sellprice, 0)                 \
    F(int, Value1mode, value1mode, 0)               \
    F(int, Value1type, value1type, 0)               \
    F(int, Value1id, value1id, 0)                   \
    F(int, Value1, value1, 0)                       \
    F(int, Value2mode, value2mode, 0)               \
    F(int, Value2type, value2type, 0)               \
    F(int, Value2id, value2id, 0)                   \
    F(int, Value2, value2, 0)                       \
    F(int, Value3mode, value3mode, 0)               \
    F(int, Value3type, value3type, 0)               \
    F(int, Value3id, value3id, 0)                   \
    F(int, Value3, value3, 0)                       \
    F(int, Cooldown, cooldown, 0)                   \
    F(std::string, Icon, icon, {})                  \
    F(std::string, Intro, intro, {})                \
    F(int, Battletarget, battletarget, 0)           \
    F(std::vector<int>, Foundqiid, foundqiid, {})   \
    F(std::vector<int>, Foundcpid, foundcpid, {})   \
    F(int, Researchriid, researchriid, 0)

/** One row of "res/sc/itemInfo.sc", copied key by key. */
class ZQItemInfo : public engine::Ref {
public:
    ZQItemInfo() = default;
    explicit ZQItemInfo(const GameData::s_itemInfo::ItemInfo& row);
    ~ZQItemInfo() override = default;

    ZQ_ITEM_INFO_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_ITEM_INFO_FIELDS(ZQ_RECORD_MEMBER)
};
