// GemTreeCell: one social-network friend of the gem tree window, its row with the gem gift and its cooldown, and the readers of the account service's answers.
#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

class ButtonWithResCenter;
class GemTreeUI;
class HeadSprite;
class TimerLabel;
namespace engine {
class Label;
}

/** One friend from the friend fetch, owned by the window. */
struct GemTreeCellSt {
    bool isFriend = false;  // already a game friend when read; kept, not shown
    int uid = 0;
    std::string username;  // Base64 as it travels
    int gemstime = 0;      // the cooldown end: a gift may go once it is before now
    int exp = 0;
    int vip = 0;
    std::string name;  // the social-network display name
    std::string id;    // the social-network user id
};

/**
 * Readers of the account web service and of the tree's global values. Every answer comes from
 * outside the program: a value of the wrong kind counts as absent (0 or ""), and nothing read
 * here grants anything by itself.
 */
namespace gem_tree {

/** The fetch answer: `state` -1 when the text is not a Base64 JSON object with an int "state". */
struct FriendsAnswer {
    int state = -1;
    std::vector<GemTreeCellSt> friends;  // filled only for state 1 and an array "friends"
};

/** GLOBAL_FRIEND_SEND_GEMS_COOLDOWN as a decimal integer (0 when it is not one). */
int cooldown();
/** Reads a non-empty fetch answer; each friend's "gemstime" becomes its cooldown end, + c - 1. */
FriendsAnswer readFriends(const std::string& text, int cooldown);
/** The "state" of a gift answer, -1 when it is unreadable. */
int readGiftState(const std::string& text);

/** The sender's reward of one gift: the first text of GLOBAL_GIFT_GEMS_REWARDS as "type,amount". */
struct Reward {
    bool valid = false;
    int type = 0;
    int amount = 0;
};
Reward reward();
Reward readReward(const std::string& json);

/** The social id percent-encoded into GLOBAL_CHANNEL_FACEBOOK_PHOTO_URL at "<$1>". */
std::string photoAddress(const std::string& socialId);
/** A service address with the realm, the session's uid and key (and for the fetch "<$type>") filled. */
std::string serviceAddress(const std::string& globalKey, bool fetch);
/** "text=" + Base64 of {"type":1,"chuid":…,"token":…} and, with a non-empty `user`, "user". */
std::string serviceBody(const std::string& user);

}  // namespace gem_tree

/**
 * One friend's row: avatar, names and the gem button, grey with a countdown while the friend's
 * cooldown runs. The row shows a record it does not own; the window replaces records only
 * together with a table rebuild, which removes every row first. A gift's answer comes to the
 * row and is dropped when the row goes first. Main thread only.
 */
class GemTreeCell : public engine::Node {
public:
    static constexpr int kReadyTag = 5;
    static constexpr int kCoolingTag = 10;
    static constexpr int kFaceTag = 321;

    /** A new autoreleased row of `size` for `record`; null when it cannot be made. */
    static GemTreeCell* createTreeCell(const engine::Size& size, GemTreeCellSt* record);
    ~GemTreeCell() override;

    void setOwner(GemTreeUI* owner) { _owner = owner; }
    GemTreeUI* getOwner() const { return _owner; }
    GemTreeCellSt* getRecord() const { return _record; }

    /** Shows another record. */
    void UpdateByData(GemTreeCellSt* record);
    /** The gem button: ready (blue, tag 5) or cooling (grey, tag 10, with its countdown). */
    void UpdateRight();
    /** The row countdown's end. */
    void timeEndCall(engine::Node* sender);
    /** The gem button's listener. */
    void sendGemBtnCallBack(engine::Ref* sender);
    /** The refresh and the reward's flight of a gift to all, without granting it. */
    void sendGemBtnCallBack1(engine::Ref* sender);
    void reqSendGems();
    void recSendGems(const std::string& text, int status);

    ButtonWithResCenter* getGemButton() const { return _gemButton; }
    TimerLabel* getCountdown() const;

private:
    GemTreeCell() = default;
    bool initCell(const engine::Size& size, GemTreeCellSt* record);
    void flyReward(bool grant);
    /** The gift's answer: anything but state 1 makes that friend ready again (the reward stays). */
    void giftAnswered(const GemTreeCellSt* giftFor, const std::string& text);

    GemTreeCellSt* _record = nullptr;
    int _cooldown = 0;
    engine::Node* _panel = nullptr;
    GemTreeUI* _owner = nullptr;
    ButtonWithResCenter* _gemButton = nullptr;
    HeadSprite* _head = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _secondName = nullptr;
};
