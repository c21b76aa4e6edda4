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
class CMessage;
class EventInfo;
class ExploreWindow;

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

    /** Tells the window that the event is over. */
    void onEnd();
    /** Plays a face timeline on the hero (mirrored first when asked). */
    void playFace(const std::string& name, std::function<void()> callback, bool mirror);
    /** A story box for `sayId` on the window (tag 99, z 99) with the battle speech kind `sayType`. */
    void showSayDialog(SayCallback callback, int sayId, bool flag, int sayType);
    /** `text` with "<$research>" replaced by the name of the event's first research. */
    std::string sayStringCall(int sayId, int line, const std::string& text) const;
    /** The icon of a reward: a resource's (type 1000), an item's (type 3000, empty when unknown), else empty. */
    static std::string itemIcon(int id, int type);
    /** The event's three rewards in order. */
    std::vector<EventItem> getEventItemVec();
    /**
     * The box rewards: credits and shows every reward with an icon and an amount above 0 as a
     * column rising from the node's child 5656; the node fades for 2 s, hides, and then the
     * after-story (story entry 1) opens with `callback`, or the event ends.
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

protected:
    EventBase() = default;
    /** The event key of every request: the ueid when the quest names events by it, else the eiid. */
    int eventKey() const;
    /** A token the handler's deferred callbacks hold to tell that it is still there. */
    std::weak_ptr<int> lifeToken() const { return _life; }

    EventInfo* eventInfo = nullptr;
    ExploreWindow* exploreWindow = nullptr;
    std::vector<EventItem> eventItems;
    MessageRequest* request = nullptr;

private:
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
