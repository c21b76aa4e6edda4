// VisitPullMenu: the drop-down menu a list row opens for another player (visit, details, guest book, delete, challenge, befriend), with the friend challenge it sends and starts, and the interface of its opener.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Net/MsgManagerListener.h"
#include "UI/LoadTouchDevour.h"
#include "UI/MenuList.h"
#include "engine/scene/Node.h"

class CMessage;
class CommonDialog;

/** The opener of a player menu; both operations do nothing by default. */
class VisitPullMenuDlegate {
public:
    /** The player confirmed deleting the friend. */
    virtual void visitMenuDeleteOkDelegate() {}
    /** An item other than visit was handled. */
    virtual void clickMenuDelegate() {}

protected:
    ~VisitPullMenuDlegate() = default;
};

/** One pet of a challenged friend's team, as the challenge reply carries it. */
struct ChallengePet {
    int upid = 0;
    int piid = 0;
    int exp = 0;
    std::vector<int> quality;  // empty unless the text is a JSON array
    std::vector<int> mastery;  // the same
};

/**
 * Kind 0 (a friend) offers visit, details, guest book, delete and challenge; kind 1 (an
 * application) visit and details; kind 2 (anyone) visit, details and the guest book of a friend
 * or the friend request. Visit is the list's own (it posts the visit). The challenge costs
 * "GLOBAL_USER_CHALLENGE_CHICKEN_NUMBER" energy when its reply comes; the menu listens to the
 * game connection from its first challenge until it is destroyed and acts on a reply only while
 * a challenge of its own is pending, since other windows share that reply. The wait overlay
 * stays at most GLOBAL_NETWORK_MESSAGE2_TIMEOUT s: then the network failure toast, and the yes
 * button of the still open question works again; a reply that comes later still starts the
 * battle, once. Main thread only.
 */
class VisitPullMenu : public engine::Node, public MenuListDelegate, public DispatchMessageListener {
public:
    static constexpr int kChallengeRequest = 327686;
    static constexpr int kChallengeReply = 392966;
    /** The height the opener reserves per item. */
    static constexpr float kItemHeight = 50.f;

    static VisitPullMenu* createMenu(int kind, int uid, const std::string& name);

    /**
     * The pets of a challenge reply (a skipped word, then a team block): none unless the block's
     * counts fit the frame; rows stop where the bytes stop parsing.
     */
    static std::vector<ChallengePet> readChallengeTeam(CMessage& reply);

    void menuListIndex(MenuList* list) override;
    void menuListCloseDelegate() override { _open = false; }
    void dispatchMsg(CMessage* message) override;

    void setDelegate(VisitPullMenuDlegate* delegate) { _delegate = delegate; }
    int getKind() const { return _kind; }
    int getUid() const { return _uid; }
    int getItemCount() const { return _itemCount; }
    bool isOpen() const { return _open; }
    bool isChallengePending() const { return _challengePending; }
    bool isChallengeWaiting() const { return _wait.isWaiting(); }
    MenuList* getList() const { return _list; }

protected:
    VisitPullMenu() = default;
    ~VisitPullMenu() override;
    bool Init(int kind, int uid, const std::string& name);

private:
    void showDetail();
    void openGuestBook();
    void askDelete();
    void askChallenge();
    void sendChallenge();
    void befriend();
    void startChallengeBattle(CMessage& reply);

    int _kind = -1;
    int _uid = -1;
    std::string _name;
    MenuList* _list = nullptr;  // retained; a child until a pick removes it
    int _itemCount = 0;
    bool _open = false;
    bool _listening = false;
    bool _challengePending = false;
    OverlayWait _wait{this};
    VisitPullMenuDlegate* _delegate = nullptr;  // the opener, which holds this menu
    std::shared_ptr<VisitPullMenu*> _alive = std::make_shared<VisitPullMenu*>(this);
};
