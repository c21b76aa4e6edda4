// GuildMembersData: the member list of the kingdom received last, with its role queries and sorted copies.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace GUILD {
class mGuildMemberList;
class mViewGuildInfo;
}  // namespace GUILD

/** One member as the kingdom screens show it: the name decoded, the power already divided by 10. */
class GuildMemberData {
public:
    int getuid() const { return uid; }
    void setuid(int v) { uid = v; }
    std::string getusername() const { return username; }
    void setusername(std::string v) { username = std::move(v); }
    int getgender() const { return gender; }
    void setgender(int v) { gender = v; }
    int getimageid() const { return imageid; }
    void setimageid(int v) { imageid = v; }
    int getuserexp() const { return userexp; }
    void setuserexp(int v) { userexp = v; }
    int getviplevel() const { return viplevel; }
    void setviplevel(int v) { viplevel = v; }
    /** 1 king, 2 duke, any other value a civilian. */
    int getusertype() const { return usertype; }
    void setusertype(int v) { usertype = v; }
    int getdonated() const { return donated; }
    void setdonated(int v) { donated = v; }
    int getreceived() const { return received; }
    void setreceived(int v) { received = v; }
    int getpowers() const { return powers; }
    void setpowers(int v) { powers = v; }
    /** The member's help points. */
    int getactivity() const { return activity; }
    void setactivity(int v) { activity = v; }
    /** Where the world map puts the member's island. */
    int getPostion() const { return Postion; }
    void setPostion(int v) { Postion = v; }
    /** The member's line exactly as sent (not decoded). */
    std::string getUsersay() const { return Usersay; }
    void setUsersay(std::string v) { Usersay = std::move(v); }

private:
    int uid = 0;
    std::string username;
    int gender = 0;
    int imageid = 0;
    int userexp = 0;
    int viplevel = 0;
    int usertype = 0;
    int donated = 0;
    int received = 0;
    int powers = 0;
    int activity = 0;
    int Postion = 0;
    std::string Usersay;
};

/** What DataSotr orders by, each highest first. */
enum GuildMembersSotr { kSortByExp = 0, kSortByDonated = 1, kSortByPower = 2, kSortByHelp = 3 };

/**
 * The process-wide store. It owns its records; the lists it hands out (DataSotr, getDuckNumber)
 * are the caller's but point at the store's records, which clearData deletes, so a holder takes
 * a new copy whenever the list is replaced. Main thread only.
 */
class GuildMembersData {
public:
    static constexpr const char* kRefreshNotification = "Ref_Guild_Info";

    static GuildMembersData* getInstce();
    /** Empties the list and drops the instance; the next getInstce() makes a new one. */
    static void deleteGuildData();

    virtual ~GuildMembersData();
    GuildMembersData(const GuildMembersData&) = delete;
    GuildMembersData& operator=(const GuildMembersData&) = delete;

    /** The details of the kingdom window's kingdom; not owned, valid while that window is open. */
    virtual GUILD::mViewGuildInfo* getUserguild() const { return Userguild; }
    virtual void setUserguild(GUILD::mViewGuildInfo* info) { Userguild = info; }

    /** Deletes every record; Userguild stays. */
    void clearData();
    /** Appends one record per entry, in message order (the list is not emptied first), then posts
     *  "Ref_Guild_Info", also for an empty or null message. */
    void addGuildMenber(const GUILD::mGuildMemberList* list);

    int getMemberNum() const { return static_cast<int>(_members.size()); }
    /** 1 when a record of that uid is the king, 2 a duke; else 0 (listed as civilian or not listed). */
    int getSelfIdentity(int uid) const;
    /** The first record of that uid, or null. */
    GuildMemberData* getSelfData(int uid) const;
    bool IsInGuild(int uid) const { return getSelfData(uid) != nullptr; }
    int getDuckNumbers() const;
    /** The dukes in list order. */
    std::vector<GuildMemberData*> getDuckNumber() const;
    /** The first king, or null. */
    GuildMemberData* getGuildKingData() const;
    /** The first record at that position, or null. */
    GuildMemberData* getMemberDataByPostion(int position) const;
    /** Sorts the list itself (ties keep their order) and returns a copy of it; another kind keeps the order. */
    std::vector<GuildMemberData*> DataSotr(int kind);
    /** The list as it stands. */
    std::vector<GuildMemberData*> getMembers() const;

private:
    GuildMembersData() = default;

    GUILD::mViewGuildInfo* Userguild = nullptr;
    // The records live in one deque (stable addresses, few allocations); the list orders pointers to them.
    std::deque<GuildMemberData> _records;
    std::vector<GuildMemberData*> _members;
};
