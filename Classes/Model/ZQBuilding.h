// ZQBuilding and ZQBuildingType: the building catalogue's rows (one type at one level) and the building-type rows.
#pragma once

#include <string>

#include "Foundation/GameDataBuildings.h"
#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

/** The two sound-effect names of a building. */
struct Sound {
    std::string pickup;
    std::string place;
};

// Building type ids the model and its callers test.
namespace BuildingTypeId {
constexpr int kAcademy = 2021;
constexpr int kArena = 2026;
constexpr int kCoinFactory = 2027;
constexpr int kFoodFactory = 2028;
constexpr int kFarmFirst = 2029;
constexpr int kFarmLast = 2032;
constexpr int kHeartTree = 2033;
constexpr int kGemTree = 2034;
constexpr int kPetHouse = 2036;
constexpr int kVilla = 2037;
}  // namespace BuildingTypeId

#define ZQ_BUILDING_FIELDS(X)                    \
    X(int, Buildingid, buildingid, 0)            \
    X(int, Btid, btid, 0)                        \
    X(int, Ppid, ppid, 0)                        \
    X(int, Level, level, 0)                      \
    X(int, Exp, exp, 0)                          \
    X(int, Paymode, paymode, 0)                  \
    X(int, Price, price, 0)                      \
    X(int, Buildtime, buildtime, 0)              \
    X(std::string, Lattice, lattice, {})         \
    X(int, Width, width, 0)                      \
    X(int, Height, height, 0)                    \
    X(int, Maxgcoin, maxgcoin, 0)                \
    X(int, Maxfood, maxfood, 0)                  \
    X(int, Cancollect, cancollect, 0)            \
    X(int, Yield, yield, 0)                      \
    X(int, Academylevel, academylevel, 0)        \
    X(int, Ripetime, ripetime, 0)                \
    X(int, Pets, pets, 0)                        \
    X(int, Sell, sell, 0)                        \
    X(std::string, Rsbase, rsbase, {})           \
    X(std::string, Turf, turf, {})               \
    X(Sound, Sound, sound, {})

/**
 * One row of "res/sc/building.sc": a building type at one level, copied key by key ("rsbreak"
 * is not kept). `maxgcoin` / `maxfood` of 0 or less mean the factory has no cap.
 */
class ZQBuilding : public engine::Ref {
public:
    ZQBuilding() = default;
    /** A copy of the row's keys. */
    explicit ZQBuilding(const GameData::s_building::Building& row);
    ~ZQBuilding() override = default;

    ZQ_BUILDING_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_BUILDING_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_BUILDING_TYPE_FIELDS(X)                  \
    X(int, Btid, btid, 0)                           \
    X(int, Prebtid, prebtid, 0)                     \
    X(std::string, Name, name, {})                  \
    X(std::string, Upgradeintro, upgradeintro, {})  \
    X(std::string, Intro, intro, {})

/** One row of "res/sc/buildingType.sc", copied key by key. */
class ZQBuildingType : public engine::Ref {
public:
    ZQBuildingType() = default;
    explicit ZQBuildingType(const GameData::s_buildingType::BuildingType& row);
    ~ZQBuildingType() override = default;

    ZQ_BUILDING_TYPE_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_BUILDING_TYPE_FIELDS(ZQ_RECORD_MEMBER)
};
