// SayInfoManager: the catalogue of sayings (speech-bubble entries a player can own) and the player's own state of each.
#pragma once

#include <string>
#include <vector>

#include "Model/ModelProperty.h"
#include "engine/base/Ref.h"

namespace FUNCTION {
class mUserSay;
}

/** A saying of the catalogue (a row of "sayInfo"). */
class ZQSayInfo : public engine::Ref {
public:
    PI_PROPERTY(int, Sayid, sayid, 0)
    PI_PROPERTY(std::string, Unkey, unkey, {})
    PI_PROPERTY(int, Vip, vip, 0)
    PI_PROPERTY(int, Paymode, paymode, 0)
    PI_PROPERTY(int, Price, price, 0)
    PI_PROPERTY(int, Sort, sort, 0)
    PI_PROPERTY(std::string, Name, name, {})
    PI_PROPERTY(std::string, Say, say, {})
};

/** The player's state of one saying; the saying itself belongs to the manager's catalogue. */
class ZQUserSayInfo : public engine::Ref {
public:
    PI_PROPERTY(ZQSayInfo*, SayInfo, sayInfo, nullptr)
    PI_PROPERTY(std::string, Say, say, {})
    PI_PROPERTY(int, Creattime, creattime, 0)
    PI_PROPERTY(int, Refreshtime, refreshtime, 0)
};

/** One per account, made and owned by it; reads the "sayInfo" table once, when made. Main thread only. */
class SayInfoManager : public engine::Ref {
public:
    SayInfoManager();
    ~SayInfoManager() override;
    SayInfoManager(const SayInfoManager&) = delete;
    SayInfoManager& operator=(const SayInfoManager&) = delete;

    /** A copy of the user sayings, one per catalogue saying, in table order. */
    virtual std::vector<ZQUserSayInfo*> getUserSayInfoVector() const { return _userSays; }
    /** Replaces the list, retaining the new entries. */
    virtual void setUserSayInfoVector(std::vector<ZQUserSayInfo*> list);

    /** The first user saying whose saying has that sayid, or null. */
    ZQUserSayInfo* getUserSayInfoForSayid(int sayid) const;
    /** Empties every user saying's text and zeroes its times; the catalogue is untouched. */
    void initUserSayInfo();
    /**
     * The server's saying list: initUserSayInfo, then each row's text (as it arrives) and
     * times go to the user saying of its sayid; rows of unknown sayings are skipped.
     */
    void applyUserSayList(const FUNCTION::mUserSay& list);

private:
    std::vector<ZQSayInfo*> _sayInfos;
    std::vector<ZQUserSayInfo*> _userSays;
};
