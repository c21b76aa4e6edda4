// FriendCell and AddFriendCell: one row of the friends list (with its energy gift) or of the friend applications, and the interface the application row answers through.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

class ButtonWithResCenter;
class ButtonNormal;
class ZQFriend;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

/** The owner of application rows, told which answer the player gave on which row. */
class YesOrNoBtnDelegate {
public:
    virtual void yesOrNoClick(bool accept, engine::Node* row) = 0;

protected:
    ~YesOrNoBtnDelegate() = default;
};

/**
 * A friend with the energy-gift button and its cool-down clock, or, without a friend, the
 * meet-new-friends row that ends the list. The record is the friend manager's; the row keeps
 * a plain pointer, rebound by Update. The cool-down ("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN") is
 * read when the row is made; at 0 no friend row can be made. Main thread only.
 */
class FriendCell : public engine::Layer {
public:
    static constexpr const char* kGiftName = "Btn";
    static constexpr const char* kClockName = "clock";
    static constexpr const char* kTimeName = "lastTime";
    static constexpr const char* kNewMarkName = "redIcon";
    static constexpr const char* kInfoName = "smallImage";
    static constexpr const char* kNameName = "nameLB";

    /** Null when the row cannot be made (a friend under a cool-down of 0). */
    static FriendCell* createFDCell(ZQFriend* friendOrNull);
    /** Rebinds a recycled row; a row that had no friend panel builds it. */
    void Update(ZQFriend* friendOrNull, bool keepUpNode);
    /** Blue when ready, else grey with the clock and the time left while the cool-down runs. */
    void UpdateRightBtn(bool ready);
    /** The send-all's share: a gift button not grey yet turns grey; nothing is sent. */
    void giftAll();
    /** Where the player menu is anchored, in the row's space; (0, 0) without the info icon. */
    engine::Vec2 getSmallImgPos() const;
    /** Whether the friend's cool-down has run out now. */
    bool isGiftReady() const;

    ZQFriend* getFriend() const { return _friend; }
    int getCooldown() const { return _cooldown; }
    ButtonWithResCenter* getGiftButton() const { return _gift; }
    engine::Node* getFriendPanel() const { return _panel; }
    engine::Node* getMeetPanel() const { return _meet; }

protected:
    FriendCell() = default;
    ~FriendCell() override = default;
    bool Init(ZQFriend* friendOrNull);

private:
    bool buildFriendPanel();
    void InitRightBtn(bool ready);
    void addFriends(bool show);
    void ChickenBtnCallBack();
    void doBtnClickAction();
    int secondsLeft() const;

    ZQFriend* _friend = nullptr;
    int _cooldown = 0;
    engine::Node* _panel = nullptr;
    ButtonWithResCenter* _gift = nullptr;
    engine::Node* _meet = nullptr;
};

/** A friend application with its age and the accept and refuse buttons. Main thread only. */
class AddFriendCell : public engine::Node {
public:
    static constexpr const char* kTimeName = "lastTime";
    static constexpr const char* kYesName = "yesBtn";
    static constexpr const char* kNoName = "noBtn";

    static AddFriendCell* createAddFdCell(ZQFriend* application);
    void updateByCell(ZQFriend* application);
    void updateRightTimeLb();
    engine::Vec2 getSmallImgPos() const;
    void setDelegate(YesOrNoBtnDelegate* delegate) { _delegate = delegate; }

    ZQFriend* getApplication() const { return _friend; }
    engine::Node* getPanel() const { return _panel; }

protected:
    AddFriendCell() = default;
    ~AddFriendCell() override = default;
    bool initByCell(ZQFriend* application);

private:
    void initRightBtn();
    void twoBtnCallBack(int tag);

    ZQFriend* _friend = nullptr;
    YesOrNoBtnDelegate* _delegate = nullptr;  // the tab that holds the list
    engine::Node* _panel = nullptr;
};
