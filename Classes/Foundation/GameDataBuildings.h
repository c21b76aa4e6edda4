// Building, research and player-level table schemas, with the rules the game derives from their rows.
#pragma once

#include "Foundation/JsonMsg.h"

namespace GameData {

// "res/sc/building.sc": one row per building kind and level; times in seconds.
#define GD_s_building_Building_MSound(F) \
    F(Text, pickup, "pickup")            \
    F(Text, place, "place")
#define GD_s_building_Building(F)          \
    F(Int, maxgcoin, "maxgcoin")           \
    F(Int, maxfood, "maxfood")             \
    F(Int, height, "height")               \
    F(Int, paymode, "paymode")             \
    F(Int, sell, "sell")                   \
    F(Int, width, "width")                 \
    F(Int, buildingid, "buildingid")       \
    F(Text, lattice, "lattice")            \
    F(Int, pets, "pets")                   \
    F(Int, ppid, "ppid")                   \
    F(Int, buildtime, "buildtime")         \
    F(Text, rsbase, "rsbase")              \
    F(Int, cancollect, "cancollect")       \
    F(Int, price, "price")                 \
    F(Int, ripetime, "ripetime")           \
    F(Row<MSound>, sound, "sound")         \
    F(Text, rsbreak, "rsbreak")            \
    F(Int, level, "level")                 \
    F(Int, yield, "yield")                 \
    F(Int, academylevel, "academylevel")   \
    F(Int, exp, "exp")                     \
    F(Text, turf, "turf")                  \
    F(Int, btid, "btid")
#define GD_s_building(F) F(RowArray<Building>, building, "building")

class s_building : public msg_t {
public:
    class Building : public msg_t {
    public:
        class MSound : public msg_t {
        public:
            GAMEDATA_ROW(MSound, "MSound", GD_s_building_Building_MSound)
        };
        GAMEDATA_ROW(Building, "Building", GD_s_building_Building)

        /** A coin factory stops producing at maxgcoin; 0 or less means it never stops. */
        bool hasCoinLimit() const { return maxgcoin > 0; }
        /** A food factory stops producing at maxfood; 0 or less means it never stops. */
        bool hasFoodLimit() const { return maxfood > 0; }
    };
    GAMEDATA_ROW(s_building, "s_building", GD_s_building)
};

// "res/sc/buildingType.sc"
#define GD_s_buildingType_BuildingType(F) \
    F(Int, prebtid, "prebtid")            \
    F(Text, intro, "intro")               \
    F(Int, btid, "btid")                  \
    F(Text, upgradeintro, "upgradeintro") \
    F(Text, name, "name")
#define GD_s_buildingType(F) F(RowArray<BuildingType>, buildingType, "buildingType")

class s_buildingType : public msg_t {
public:
    class BuildingType : public msg_t {
    public:
        GAMEDATA_ROW(BuildingType, "BuildingType", GD_s_buildingType_BuildingType)
    };
    GAMEDATA_ROW(s_buildingType, "s_buildingType", GD_s_buildingType)
};

// "res/sc/researchType.sc"
#define GD_s_researchType_MResearchType(F) \
    F(Int, sort, "sort")                   \
    F(Int, prertid, "prertid")             \
    F(Text, intro, "intro")                \
    F(Int, rtid, "rtid")                   \
    F(Text, name, "name")
#define GD_s_researchType(F) F(RowArray<MResearchType>, researchType, "researchType")

class s_researchType : public msg_t {
public:
    class MResearchType : public msg_t {
    public:
        GAMEDATA_ROW(MResearchType, "MResearchType", GD_s_researchType_MResearchType)
    };
    GAMEDATA_ROW(s_researchType, "s_researchType", GD_s_researchType)
};

// "res/sc/researchLevel.sc": one row per research item and level.
#define GD_s_researchLevel_MResearchLevel(F) \
    F(Int, paymode, "paymode")               \
    F(Int, stuff3id, "stuff3id")             \
    F(Int, researchtime, "researchtime")     \
    F(Int, level, "level")                   \
    F(Int, riid, "riid")                     \
    F(Int, price, "price")                   \
    F(Int, stuff2id, "stuff2id")             \
    F(Int, get1type, "get1type")             \
    F(Int, get1value, "get1value")           \
    F(Int, stuff2value, "stuff2value")       \
    F(Int, get1id, "get1id")                 \
    F(Int, academylevel, "academylevel")     \
    F(Int, rlid, "rlid")                     \
    F(Int, stuff1value, "stuff1value")       \
    F(Int, userlevel, "userlevel")           \
    F(Int, stuff3value, "stuff3value")       \
    F(Int, stuff1id, "stuff1id")
#define GD_s_researchLevel(F) F(RowArray<MResearchLevel>, researchLevel, "researchLevel")

class s_researchLevel : public msg_t {
public:
    class MResearchLevel : public msg_t {
    public:
        GAMEDATA_ROW(MResearchLevel, "MResearchLevel", GD_s_researchLevel_MResearchLevel)

        /** Whether material `slot` (1 to 3) is required: an amount of 0 or less is not; other slots never are. */
        bool needsMaterial(int slot) const;
        /** The academy test: passes when the island has no academy or its level reaches academylevel. */
        bool academyAllows(bool hasAcademy, int academyLevel) const {
            return !hasAcademy || academyLevel >= academylevel;
        }
    };
    GAMEDATA_ROW(s_researchLevel, "s_researchLevel", GD_s_researchLevel)
};

// "res/sc/researchInfo.sc"
#define GD_s_researchInfo_MResearchInfo(F) \
    F(Int, sort, "sort")                   \
    F(Int, upgrade, "upgrade")             \
    F(Text, name, "name")                  \
    F(Int, rtid, "rtid")                   \
    F(Text, intro, "intro")                \
    F(Int, riid, "riid")                   \
    F(Text, icon, "icon")
#define GD_s_researchInfo(F) F(RowArray<MResearchInfo>, researchInfo, "researchInfo")

class s_researchInfo : public msg_t {
public:
    class MResearchInfo : public msg_t {
    public:
        GAMEDATA_ROW(MResearchInfo, "MResearchInfo", GD_s_researchInfo_MResearchInfo)
    };
    GAMEDATA_ROW(s_researchInfo, "s_researchInfo", GD_s_researchInfo)
};

// "res/sc/userLevel.sc": no rows, the experience curve itself.
#define GD_s_userLevel(F)              \
    F(IntArray, userLevel, "userLevel") \
    F(Int, maxLevel, "maxLevel")

class s_userLevel : public msg_t {
public:
    GAMEDATA_ROW(s_userLevel, "s_userLevel", GD_s_userLevel)

    /** i + 1 for the last index i whose threshold is below `exp`; 1 when none is (an empty curve included). */
    int levelForExp(int32_t exp) const;
};

}  // namespace GameData
