// PlayerInfo: another player's public profile as the player-information reply reports it.
#pragma once

#include <string>
#include <vector>

/**
 * A plain value record: one getter and one setter per field, nothing derived. A new record
 * holds zeros, false and empty texts; texts and lists are copied in and out. The windows that
 * show another player create one, fill it from the reply and delete it when they close.
 */
class PlayerInfo {
public:
    PlayerInfo() = default;
    virtual ~PlayerInfo() = default;

#define PLAYER_INFO_FIELD(Type, Name, member) \
    virtual Type get##Name() const { return member; } \
    virtual void set##Name(const Type& v) { member = v; }

    PLAYER_INFO_FIELD(bool, HasRecFriend, _hasRecFriend)
    PLAYER_INFO_FIELD(int, Uid, _uid)
    PLAYER_INFO_FIELD(int, Workqueue, _workqueue)
    PLAYER_INFO_FIELD(int, Researchqueue, _researchqueue)
    /** The invitation code exactly as received. */
    PLAYER_INFO_FIELD(std::string, Incode, _incode)
    PLAYER_INFO_FIELD(int, Inuid, _inuid)
    PLAYER_INFO_FIELD(int, Haspaid, _haspaid)
    PLAYER_INFO_FIELD(int, Guid, _guid)
    PLAYER_INFO_FIELD(int, Chickentime, _chickentime)
    /** Who may write into this player's guest book: 0 everyone, 1 friends, 2 nobody. */
    PLAYER_INFO_FIELD(int, Guestbookadd, _guestbookadd)
    /** Another player's villa is never shown. */
    virtual bool getHasVilla() const { return false; }
    PLAYER_INFO_FIELD(int, MaxLevel, _maxLevel)
    PLAYER_INFO_FIELD(std::vector<int>, UserLevel, _userLevel)
    /** The name, already decoded. */
    PLAYER_INFO_FIELD(std::string, Username, _username)
    PLAYER_INFO_FIELD(int, Vip, _vip)
    PLAYER_INFO_FIELD(int, Ppid, _ppid)
    PLAYER_INFO_FIELD(int, Gender, _gender)
    PLAYER_INFO_FIELD(int, Photo, _photo)
    PLAYER_INFO_FIELD(int, Exp, _exp)
    PLAYER_INFO_FIELD(int, Gcoin, _gcoin)
    PLAYER_INFO_FIELD(int, Food, _food)
    PLAYER_INFO_FIELD(int, Gems, _gems)
    PLAYER_INFO_FIELD(int, Heart, _heart)
    PLAYER_INFO_FIELD(int, Chicken, _chicken)
    /** Server time at which the island's shield ends. */
    PLAYER_INFO_FIELD(int, Shield, _shield)
    PLAYER_INFO_FIELD(int, FoodTime, _foodTime)
    /** The tamed pet count; only the player-information window stores it. */
    PLAYER_INFO_FIELD(int, Allpets, _allpets)
    PLAYER_INFO_FIELD(int, GuildSysbol, _guildSysbol)
    /** The guild id of the guild record (0 without a guild). */
    PLAYER_INFO_FIELD(int, GuidID, _guidId)
    /** The guild name, already decoded. */
    PLAYER_INFO_FIELD(std::string, Gname, _gname)
    /** Kingdom role: 1 king, 2 duke, otherwise none. */
    PLAYER_INFO_FIELD(int, Membertype, _membertype)

#undef PLAYER_INFO_FIELD

private:
    bool _hasRecFriend = false;
    int _uid = 0;
    int _workqueue = 0;
    int _researchqueue = 0;
    std::string _incode;
    int _inuid = 0;
    int _haspaid = 0;
    int _guid = 0;
    int _chickentime = 0;
    int _guestbookadd = 0;
    int _maxLevel = 0;
    std::vector<int> _userLevel;
    std::string _username;
    int _vip = 0;
    int _ppid = 0;
    int _gender = 0;
    int _photo = 0;
    int _exp = 0;
    int _gcoin = 0;
    int _food = 0;
    int _gems = 0;
    int _heart = 0;
    int _chicken = 0;
    int _shield = 0;
    int _foodTime = 0;
    int _allpets = 0;
    int _guildSysbol = 0;
    int _guidId = 0;
    std::string _gname;
    int _membertype = 0;
};
