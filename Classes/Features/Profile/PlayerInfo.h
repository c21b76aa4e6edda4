// PlayerInfo: another player's profile as the guest-book window reads it.
#pragma once

#include <string>

/** Plain stored values; a new record holds zeros and empty texts. Texts are stored as given. */
class PlayerInfo {
public:
    PlayerInfo() = default;
    virtual ~PlayerInfo() = default;

#define PLAYER_INFO_FIELD(Type, Name, member) \
    virtual Type get##Name() const { return member; } \
    virtual void set##Name(const Type& v) { member = v; }

    PLAYER_INFO_FIELD(int, Uid, _uid)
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
    PLAYER_INFO_FIELD(int, Shield, _shield)
    PLAYER_INFO_FIELD(int, Workqueue, _workqueue)
    PLAYER_INFO_FIELD(int, Researchqueue, _researchqueue)
    /** Who may write into this player's guest book: 0 everyone, 1 friends, 2 nobody. */
    PLAYER_INFO_FIELD(int, Guestbookadd, _guestbookadd)
    PLAYER_INFO_FIELD(std::string, Incode, _incode)
    PLAYER_INFO_FIELD(int, Inuid, _inuid)
    PLAYER_INFO_FIELD(int, Haspaid, _haspaid)
    PLAYER_INFO_FIELD(int, Guid, _guid)
    PLAYER_INFO_FIELD(int, GuildSysbol, _guildSysbol)
    PLAYER_INFO_FIELD(int, GuidID, _guidId)
    PLAYER_INFO_FIELD(std::string, Gname, _gname)
    /** Kingdom role: 1 king, 2 duke, otherwise none. */
    PLAYER_INFO_FIELD(int, Membertype, _membertype)

#undef PLAYER_INFO_FIELD

private:
    int _uid = 0;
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
    int _workqueue = 0;
    int _researchqueue = 0;
    int _guestbookadd = 0;
    std::string _incode;
    int _inuid = 0;
    int _haspaid = 0;
    int _guid = 0;
    int _guildSysbol = 0;
    int _guidId = 0;
    std::string _gname;
    int _membertype = 0;
};
