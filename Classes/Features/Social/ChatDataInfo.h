// ChatDataInfo: the chat model's singleton; so far only its life, which every restart ends.
#pragma once

/**
 * The chat rooms, their messages and the chat connection's delegate are not built yet: the
 * singleton only exists and can be deleted. Main thread only.
 */
class ChatDataInfo {
public:
    /** The chat model, made on first use. */
    static ChatDataInfo* getInstance() {
        if (!s_instance) s_instance = new ChatDataInfo();
        return s_instance;
    }
    /** The chat model when it exists, else null. */
    static ChatDataInfo* peekInstance() { return s_instance; }
    /** Deletes the chat model, if any; the next getInstance makes a fresh one. */
    static void destroy() {
        delete s_instance;
        s_instance = nullptr;
    }

    ChatDataInfo(const ChatDataInfo&) = delete;
    ChatDataInfo& operator=(const ChatDataInfo&) = delete;

private:
    ChatDataInfo() = default;
    inline static ChatDataInfo* s_instance = nullptr;
};
