// RankData: one ranked player or kingdom as a ranking tab keeps it, and a tab's kept list.
#pragma once

#include <string>
#include <vector>

namespace FUNCTION {
class mUserRankData_userRank;
}
namespace GUILD {
class mKingdomRankData_kingdomRank;
}

/** One ranked player, copied from a reply row; names already decoded. */
struct QualifyData {
    int imageid = 0;
    int level = 0;  // exp in the arena and helper lists, the level in the player lists
    int gender = 0;
    int viplevel = 0;
    std::string username;
    std::string guidname;
    int guid = 0;
    int rvalue = 0;
    int rsort = 0;
    int ruid = 0;
    int userexp = 0;
    int gsymbol = 0;
    int item = 0;  // player lists only: 1 power, 2 tamed pets, 3 level

    /** The row as the arena and helper lists keep it. */
    static QualifyData fromRow(const FUNCTION::mUserRankData_userRank& row);
};

struct HelperData : QualifyData {};
struct PlayerData : QualifyData {};

/** One ranked kingdom; names already decoded. */
struct KingDomSt {
    int guid = 0;
    int rsort = 0;
    int rvalue = 0;
    std::string gname;
    int gsymbol = 0;
    int gexp = 0;
    int gmaxuser = 0;
    int nowuser = 0;
    int kinguid = 0;
    std::string kingname;
    int type = 0;  // 1 level, 2 power (value already divided by 10), 3 help points

    static KingDomSt fromRow(const GUILD::mKingdomRankData_kingdomRank& row, int type);
};

/** A tab's list of one ranking, fetched at most once per window. */
template <class Row>
struct RankList {
    static constexpr std::size_t kMaxRows = 50;
    std::vector<Row> rows;
    bool requested = false;
    bool received = false;
    int ownPlace = 0;
};
