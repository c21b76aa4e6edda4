// ChatDataInfo: the chat model's singleton; so far its life, the pushed lines and the ticker post.
#pragma once

#include <vector>

class ChatData;

/**
 * The chat rooms, their polling and the chat connection's delegate are not built yet: the
 * singleton lives until a restart, keeps the pushed lines not yet taken by the chat window and
 * announces a single line with "chat_meassage_new". Lines are shared by reference counting: the
 * model holds one reference to each line it lists. Main thread only.
 */
class ChatDataInfo {
public:
    static constexpr const char* kNewLineNotification = "chat_meassage_new";

    /** The chat model, made on first use. */
    static ChatDataInfo* getInstance() {
        if (!s_instance) s_instance = new ChatDataInfo();
        return s_instance;
    }
    /** The name the town's display uses for getInstance. */
    static ChatDataInfo* getInstate() { return getInstance(); }
    /** The chat model when it exists, else null. */
    static ChatDataInfo* peekInstance() { return s_instance; }
    /** Deletes the chat model, if any; the next getInstance makes a fresh one. */
    static void destroy() {
        delete s_instance;
        s_instance = nullptr;
    }

    ChatDataInfo(const ChatDataInfo&) = delete;
    ChatDataInfo& operator=(const ChatDataInfo&) = delete;

    /** Posts "chat_meassage_new" with the line, then drops the caller's reference to it: an
     *  observer that wants the line afterwards must have retained it. Null does nothing. */
    static void announceLine(ChatData* owned);

    /** Appends a pushed line, taking over the caller's reference. Null is ignored. */
    void addPushedLine(ChatData* owned);
    /** The pushed lines not yet taken by the window, oldest first. */
    const std::vector<ChatData*>& getAddMeassage() const { return _pushed; }
    /** Empties the pushed list, releasing the model's references (a window that took the
     *  lines holds its own). */
    void cleanAddMeassage();

private:
    ChatDataInfo() = default;
    ~ChatDataInfo() { cleanAddMeassage(); }
    std::vector<ChatData*> _pushed;
    inline static ChatDataInfo* s_instance = nullptr;
};
