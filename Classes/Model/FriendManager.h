// FriendManager: the player's friends and the friend applications, their order and gift cool-downs; the friend and active-player records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

// ZQFriend's fields in slot order: (type, accessor name, member, initial value).
#define ZQ_FRIEND_FIELDS(X)                          \
    X(int, Fuid, fuid, 0)                            \
    X(int, State, state, 0)                          \
    X(int, Addway, addway, 0)                        \
    X(int, Chickentime, chickentime, 0)              \
    X(int, Chickenreceive, chickenreceive, 0)        \
    X(int, Gemstime, gemstime, 0)                    \
    X(int, Gemsreceive, gemsreceive, 0)              \
    X(int, Heartstime, heartstime, 0)                \
    X(int, Heartsreceive, heartsreceive, 0)          \
    X(int, Creattime, creattime, 0)                  \
    X(int, Gender, gender, 0)                        \
    X(int, Imageid, imageid, 0)                      \
    X(int, Userexp, userexp, 0)                      \
    X(int, VipLevel, vipLevel, 0)                    \
    X(std::string, Username, username, {})           \
    X(int, Newflag, newflag, 0)

/** One friend (state 0) or one application waiting for the player's answer (state 2). */
class ZQFriend : public engine::Ref {
public:
    ZQFriend() = default;
    ~ZQFriend() override = default;
    ZQ_FRIEND_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_FRIEND_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_ACTIVE_USER_FIELDS(X)           \
    X(int, Fuid, fuid, 0)                  \
    X(int, Gender, gender, 0)              \
    X(int, Imageid, imageid, 0)            \
    X(int, Userexp, userexp, 0)            \
    X(int, Viplevel, viplevel, 0)          \
    X(std::string, Username, username, {}) \
    X(std::string, Signstr, signstr, {})

/** One entry of the active-players list; made and owned by the social screens. */
class ZQActiveUser : public engine::Ref {
public:
    ZQActiveUser() = default;
    ~ZQActiveUser() override = default;
    ZQ_ACTIVE_USER_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_ACTIVE_USER_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * One per account, made and owned by it. Owns every record of its two lists (a record handed
 * to a setter or an add operation becomes the manager's) and releases them when it is
 * destroyed. A user id stands at most once in each list as long as records enter through the
 * add operations. Lookups scan from the front. Main thread only.
 */
class FriendManager : public engine::Ref {
public:
    FriendManager() = default;
    ~FriendManager() override;
    FriendManager(const FriendManager&) = delete;
    FriendManager& operator=(const FriendManager&) = delete;

    /** Copies of the lists; the records stay the manager's. */
    virtual std::vector<ZQFriend*> getFriendVector() const { return _friends; }
    /** Takes ownership of the records; those held before and not in the new list are released. */
    virtual void setFriendVector(std::vector<ZQFriend*> friends);
    virtual std::vector<ZQFriend*> getFriendApplyVector() const { return _applies; }
    virtual void setFriendApplyVector(std::vector<ZQFriend*> applies);

    /** The friend with that user id, or null. */
    ZQFriend* getFriendForFuid(int fuid) const;
    /** The application from that user id, or null. */
    ZQFriend* getFriendApplyForFuid(int fuid) const;
    bool isFriend(int fuid) const { return getFriendForFuid(fuid) != nullptr; }
    /** How many entries of the list carry a new flag above 0. */
    static int getNewCount(const std::vector<ZQFriend*>& list);
    /** Clears the new flags of the friend list (0) or the application list (1); other values do nothing. */
    void setFriendNewMark(int which);

    /**
     * Removes the first entry with that user id from `list`; nothing when absent. When `list`
     * is one of the manager's own, the removed record is released; from any other list it is
     * only taken out, since the records there are not that list's.
     */
    void removeFriendVector(int fuid, std::vector<ZQFriend*>& list);
    void removeFriendForFuid(int fuid) { removeFriendVector(fuid, _friends); }
    void refuseFriendForFuid(int fuid) { removeFriendVector(fuid, _applies); }
    /** Takes ownership; replaces any friend with that user id, appends and sorts by level. Null does nothing. */
    void addFriendForFriend(ZQFriend* record);
    /** Takes ownership; replaces any application with that user id, appends and sorts by time. Null does nothing. */
    void addFriendApplyForFriend(ZQFriend* record);
    /** Moves the application of that user id to the friends with the new flag 1, then sorts by level; nothing when absent. */
    void addFriendForFuid(int fuid);

    /** Highest experience first; equal keys in no defined order. */
    static void sortFriendLevel(std::vector<ZQFriend*>& list);
    /** Newest creation time first; equal keys in no defined order. */
    static void sortFriendTime(std::vector<ZQFriend*>& list);

    /** Whether some friend's energy cool-down ("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN") has passed by now. */
    bool isAllGiftChicken() const;
    /** Whether some friend's hearts cool-down ("GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN") has passed by now. */
    bool isAllGiftHeart() const;
    /**
     * The account's one-second update: posts "UPDATE_ALL_GIFT_BUTTON" at once, a single time,
     * when some friend's energy or hearts cool-down ends exactly at `now`.
     */
    void updateFriend(int now);

private:

    std::vector<ZQFriend*> _friends;
    std::vector<ZQFriend*> _applies;
};
