// EventBase: what every adventure event handler shares: its requests, story boxes, faces, rewards and the way into a battle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Net/MessageRequest.h"

namespace engine {
class Node;
}
class ButtonType;
class CMessage;
class CommonDialog;
class EventInfo;
class ExploreWindow;
namespace FUNCTION {
class mUserEvent_userEvent;
}

/** One reward row: a picture frame or scene file (optionally ",timeline"), its amount and its reward id. */
struct EventItem {
    std::string icon;
    int value = 0;
    int id = 0;
};

/**
 * The base of the handler of one adventure event. The window makes a handler for the event's
 * kind, installs `endCallback`, calls onStart and destroys it when the event ends; a handler
 * ends exactly once, by onEnd (directly or through showEventItem) or by gotoFight. Replies and
 * failures of the handler's one request object arrive at finishMessage and failMessage,
 * whatever the request. Destroying a handler with an event posts "EventEnd" with its eiid.
 * Callbacks it hands out check that it still exists. Main thread only.
 */
class EventBase : public MessageRequestDelegate {
public:
    using EndCallback = std::function<void(EventInfo*, EventBase*)>;
    using SayCallback = std::function<void(engine::Node* dialog, int sayId)>;

    static constexpr int kEndEventRequest = 327171;
    static constexpr int kEndEventReply = 392451;
    static constexpr int kFightRequest = 327174;
    static constexpr int kFightReply = 392454;
    static constexpr int kOpenBoxRequest = 327170;
    static constexpr int kOpenBoxReply = 392450;
    static constexpr int kRewardAnchorTag = 5656;
    static constexpr int kSayTag = 99;
    static constexpr int kSayZ = 99;

    ~EventBase() override;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    void finishMessage(MessageRequest* request) override;
    /** A failed end event puts the event back to state 0, so a later walk plays it again. */
    void failMessage(MessageRequest* request) override;
    /** Stores the event and the window; true. */
    virtual bool initEvent(EventInfo* info, ExploreWindow* window);
    /** Called once the window has installed the end callback. */
    virtual void onStart() {}

    /** Tells the window that the event is over; an end reached before the window has installed
     *  its callback (during construction) is told in the next frame. */
    void onEnd();
    /** Plays a face timeline on the hero (mirrored first when asked). */
    void playFace(const std::string& name, std::function<void()> callback, bool mirror);
    /** A story box for `sayId` on the window (tag 99, z 99) with the battle speech kind `sayType`;
     *  false when none could be shown (no window or no box). */
    bool showSayDialog(SayCallback callback, int sayId, bool flag, int sayType);
    /** `text` with "<$research>" replaced by the name of the event's first research. */
    std::string sayStringCall(int sayId, int line, const std::string& text) const;
    /** The icon of a reward: a resource's (type 1000), an item's (type 3000, empty when unknown), else empty. */
    static std::string itemIcon(int id, int type);
    /** The event's three rewards in order. */
    std::vector<EventItem> getEventItemVec();
    /**
     * The box rewards: credits and shows every reward with an icon and an amount above 0 as a
     * column rising from the node's child 5656; the node fades for 2 s, hides, and then the
     * after-story (story entry 1) opens with `callback`, or the event ends. Without a node the
     * rewards are still credited and the after-story or the end follows at once.
     */
    void showEventItem(engine::Node* node, SayCallback callback);
    /** Sends through the handler's own request, expecting `replyId`. */
    void onSend(CMessage* message, long replyId);
    /** 327171 [uid, key], the event at state 2, then the quest's progress. */
    void sendEndEvent();
    /** The quest's progress after the event: location + 1 (state 0 for island quests). */
    void eventEed();
    /** Into the battle of the event, unless it is not asked for (isFight) or the connection closed. */
    void gotoFight();
    /**
     * The enemy team of an event's enemy text (a JSON array of pets) replaces the account's
     * enemies; fields of a wrong kind count as absent, and an element without its pet makes
     * none. The number of enemies made.
     */
    static int createEnemies(const std::string& text);

    EventInfo* getEventInfo() const { return eventInfo; }
    ExploreWindow* getExploreWindow() const { return exploreWindow; }
    MessageRequest* getRequest() const { return request; }
    const std::vector<EventItem>& getEventItems() const { return eventItems; }

    /** The adventure's question buttons: a plain blue Cancel (kind 0) and a blue Yes (kind 2). */
    static void cancelAndYes(ButtonType& left, ButtonType& right);
    /** Builds a reward column: one row per item with an icon and an amount above 0. */
    static engine::Node* createItemColumn(const std::vector<EventItem>& items);
    /** Puts `column` on `window` at the world position of `node`'s child 5656, 34 to the left,
     *  rising 100 while it fades out over 1 s, then removed. */
    static void floatColumn(engine::Node* column, engine::Node* node, engine::Node* window);

    EndCallback endCallback;
    int openBoxUse = 0;
    int itemCount = 1;
    int itemId = 0;
    bool isFight = false;

    /**
     * The open-box answer 392450 read through the checked reads: [lead][eiid][n][n][n bytes of
     * the event list]. True with its first row when the block fits the frame, parses and holds one.
     */
    static bool readOpenBoxReply(CMessage& reply, int& eiid, FUNCTION::mUserEvent_userEvent& row);

protected:
    using NameCallback = std::function<void(const std::string& name)>;

    EventBase() = default;
    /** `fn` run only while this handler exists. */
    std::function<void()> guard(std::function<void()> fn) const;
    /** The route node the window placed for the event, or null. */
    engine::Node* eventNode() const;
    /** The story line `sayId` then `next` when it closes; `next` at once without a line. */
    void sayThen(int sayId, int sayType, std::function<void()> next);
    /**
     * Gives the node's timelines the handler's completion and frame-event callbacks (either may
     * be empty). Held only while the handler exists.
     */
    void bindNode(engine::Node* node, NameCallback completed, NameCallback frame);
    /** Runs a timeline of a bound node; a node without it completes it at once. */
    void playNode(engine::Node* node, const std::string& name, const NameCallback& completed);
    /** Shown, bound and running "trigger"; false without a node. */
    bool runTrigger(engine::Node* node, const NameCallback& completed, NameCallback frame);
    /** `fn` after `seconds` on the window, or on the running scene without one. */
    void runLater(float seconds, std::function<void()> fn);
    /** Into the battle after 1 s. */
    void handOverToBattle();
    /** Credits the event's rewards without showing them. */
    void creditRewards();
    /** The event's node fades out in 0.5 s and leaves its parent and the window; then the end. */
    void fadeNodeAndEnd();
    /** 327170 [uid, key, use], awaiting 392450. */
    void sendOpenBoxRequest(int use);

    /** The item or NPC dialog, held while open. */
    void keepDialog(CommonDialog* dialog);
    /** Closes the held dialog, if any, and forgets it. */
    void closeDialog();
    bool dialogOpen() const;
    /** Both buttons hidden behind the "loadingSprite" windmill. */
    void dialogWaits();
    /** The windmill goes and both buttons are back. */
    void dialogResumes();
    /** The tutorial's hand on the right button with Cancel greyed, up to new-user stage 110. */
    void tutorialHandOnDialog();
    CommonDialog* dialog = nullptr;
    /** The event key of every request: the ueid when the quest names events by it, else the eiid. */
    int eventKey() const;
    /** A token the handler's deferred callbacks hold to tell that it is still there. */
    std::weak_ptr<int> lifeToken() const { return _life; }

    EventInfo* eventInfo = nullptr;
    ExploreWindow* exploreWindow = nullptr;
    std::vector<EventItem> eventItems;
    MessageRequest* request = nullptr;

private:
    bool _endDeferred = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
