// ChatDataInfo: the process-wide chat model, its chat-server frames and the window's delegate interface.
#pragma once

#include <set>
#include <vector>

#include "Net/ChatServerLogic.h"
#include "Net/MsgManagerListener.h"
#include "engine/base/Ref.h"

class CMessage;
class ChatData;
class ChatDataInfo;

/** The open chat window's side of the model; each call names the model. */
class ChatDataInfoDelegate {
public:
    virtual ~ChatDataInfoDelegate() = default;
    /** The newest lines of the room are in the data list. */
    virtual void message(ChatDataInfo* model) = 0;
    /** A batch of older lines is in getUpuaData. */
    virtual void updataMeassage(ChatDataInfo* model) = 0;
    /** Pushed lines wait in getAddMeassage. */
    virtual void addMeassageChat(ChatDataInfo* model) = 0;
    virtual void contentChatServerFailure(ChatDataInfo* model) = 0;
    /** A chat request could not be sent or got no answer in time. */
    virtual void changeChatRoomFailure(ChatDataInfo* model) = 0;
};

/**
 * Made when the town's display is first built, kept until the restart at the logo scene. It
 * listens to the chat connection, owns the chat-room logic that logs in, keeps the current room,
 * polls it every "GLOBAL_CHATROOM_GET_NEW_TIME" s while both connections are up, fetches the
 * newest and older lines, keeps pushed lines for the window and announces single new lines of
 * other players with "chat_meassage_new". A pushed line whose msgid the room already has
 * (fetched, or pushed before) is dropped; pushed lines nobody takes are kept up to kPushedKept.
 * Only the answer for the room last asked for fetches; answers for other rooms are ignored.
 *
 * Ownership: the model holds one reference to each line of its three lists and drops them when
 * a list is emptied (room change, window close, destruction); whoever keeps a line beyond that
 * retains it. A posted line is released by the model right after the post. The delegate is not
 * owned: the window clears it before it goes. Frames are read through the checked reads: a field
 * that is missing reads as absent, a name or text that is not Base64 shows empty. Main thread only.
 */
class ChatDataInfo : public engine::Ref, public MsgManagerListener, public ChatServerLogicDelegate {
public:
    static constexpr const char* kNewLineNotification = "chat_meassage_new";
    static constexpr int kLeaveRoomId = 783618;
    static constexpr int kFetchId = 783620;
    static constexpr int kFetchReplyId = 848900;
    static constexpr int kPollId = 783621;
    static constexpr int kRoomPushId = 848899;
    static constexpr int kTickerPushId = 848901;
    static constexpr int kReconnectPushId = 848642;
    /** The newest lines a room shows first. */
    static constexpr int kNewestCount = 20;
    /** Pushed lines kept for a window that does not take them (none is open): the newest ones. */
    static constexpr std::size_t kPushedKept = 20;

    /** The chat model, made (and connected) on first use. */
    static ChatDataInfo* getInstance();
    /** The name the town's display uses for getInstance. */
    static ChatDataInfo* getInstate() { return getInstance(); }
    /** The chat model when it exists, else null. */
    static ChatDataInfo* peekInstance() { return s_instance; }
    /** Ends the chat model, if any: lines and logic released, poll stopped, unregistered. */
    static void destroy();

    /** The room a fresh model starts in: the stored last room, else the language's room, else
     *  "GLOBAL_CHAT_ROOM_DEFAULT_RMID". A value of 0 or less counts as none; a room without its
     *  chat-room row gives the default room. */
    static int initialRoom();

    /** Posts "chat_meassage_new" with the line, then drops the caller's reference to it: an
     *  observer that wants the line afterwards must have retained it. Null does nothing. */
    static void announceLine(ChatData* owned);

    ChatDataInfo(const ChatDataInfo&) = delete;
    ChatDataInfo& operator=(const ChatDataInfo&) = delete;

    /** Empties the lists, stores the room as the last one and asks to enter it. */
    void changeChatRoom(int rmid);
    /** Asks for lines of the current room between the two bounds; `older` marks a pull for older lines. */
    void obtainNewMessage(int first, int second, bool older);
    /** Sends a frame without expected reply while the chat connection is up; else drops it. Takes `message`. */
    void sendMeassage(CMessage* message);
    /** Leaves the room (nothing asks for it today). */
    void removeChatRoom();
    void setMessageDelegate(ChatDataInfoDelegate* delegate) { _delegate = delegate; }
    ChatDataInfoDelegate* getMessageDelegate() const { return _delegate; }
    /** Releases the lines of the three lists and clears the delegate (the window closes). */
    void dissData();
    /** Empties the pushed list, releasing the model's references (a window that took the lines holds its own). */
    void cleanAddMeassage();
    /** Appends a pushed line, taking over the caller's reference. Null is ignored. */
    void addPushedLine(ChatData* owned);
    /** True when no line of the data list has this msgid. */
    bool isMessageId(int msgid) const;
    /** True when a line of this msgid was fetched into the data list or pushed in this room
     *  (still waiting, or taken by the window). */
    bool isKnownLine(int msgid) const;
    /** The current room's lines the window shows, oldest first. */
    const std::vector<ChatData*>& getData() const { return _data; }

    // The chat connection.
    void dispatchMsg(CMessage* message) override;
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;

    // The chat-room logic.
    void ContentRmidChatRoom(int entered, ChatServerLogic* logic) override;
    void changeChatRoomFailure(ChatServerLogic* logic) override;
    void ContentChatSever(ChatServerLogic* logic, bool ok) override;

    virtual int getRmid() const { return _rmid; }
    virtual void setRmid(int rmid) { _rmid = rmid; }
    virtual int getHomeSceneMessageID() const { return _homeSceneMessageID; }
    virtual void setHomeSceneMessageID(int msgid) { _homeSceneMessageID = msgid; }
    virtual std::vector<ChatData*> getUpuaData() const { return _upuaData; }
    virtual void setUpuaData(const std::vector<ChatData*>& lines);
    /** The pushed lines not yet taken by the window, oldest first. */
    virtual std::vector<ChatData*> getAddMeassage() const { return _pushed; }
    virtual void setAddMeassage(const std::vector<ChatData*>& lines);
    virtual bool getUpuada() const { return _upuada; }
    virtual void setUpuada(bool older) { _upuada = older; }
    virtual bool getContentFailure() const { return _contentFailure; }
    virtual void setContentFailure(bool on) { _contentFailure = on; }
    virtual bool getChangeFailuer() const { return _changeFailuer; }
    virtual void setChangeFailuer(bool on) { _changeFailuer = on; }

private:
    ChatDataInfo();
    ~ChatDataInfo() override;

    /** Listens to the chat connection, starts the chat-room logic and the poll. */
    void initWithLogic();
    /** The poll: asks the room for new lines while both connections are up. */
    void MessageTimeupdate(float dt);
    /** 848900: the answer to a fetch. */
    void parsingData(CMessage* message);
    /** 848899 and 848901: pushed lines. */
    void addMeassage(CMessage* message);
    /** Releases every line of the three lists. */
    void releaseLists();
    /** Drops the oldest pushed lines beyond kPushedKept. */
    void trimPushed();

    int _rmid = 0;
    std::vector<ChatData*> _data;
    int _homeSceneMessageID = -1;
    std::vector<ChatData*> _upuaData;
    std::vector<ChatData*> _pushed;
    // The msgids pushed in this room, so a push repeated never shows a line twice.
    std::set<int> _pushedIds;
    ChatServerLogic* _logic = nullptr;
    ChatDataInfoDelegate* _delegate = nullptr;
    bool _upuada = false;
    bool _tickerLines = false;
    bool _contentFailure = false;
    bool _changeFailuer = false;
    inline static ChatDataInfo* s_instance = nullptr;
};
