// ChatData: one chat line, reference-counted so every holder keeps its own share.
#pragma once

#include <string>

#include "engine/base/Ref.h"

/** How a line relates to the player; the values are those the chat rows draw by. */
enum class ChatLineState : int {
    OwnPrivate = 0,   // the player's own line to one addressee
    PrivateToMe = 1,  // a line to the player from a real sender
    OwnPublic = 2,    // the player's own line to the whole room
    OtherPublic = 3,  // another player's line to the whole room
    System = 4,       // anything else: a line between two others, or to the player from no sender
};

/**
 * A line of a chat room as the chat server sends it; numbers start at 0, strings empty. A line
 * posted with "chat_meassage_new" stays the poster's until it releases it after posting: an
 * observer that keeps the line retains it, so no observer, one or several all end with the line
 * freed exactly once. Main thread only.
 */
class ChatData : public engine::Ref {
public:
    /** A new line with one reference, owned by the caller (not autoreleased). */
    static ChatData* createOwned() { return new ChatData(); }
    /** A new autoreleased line. */
    static ChatData* create() {
        auto* line = new ChatData();
        line->autorelease();
        return line;
    }

    /** Works out the relation to myAccount's uid (0 without an account), stores and returns it. */
    ChatLineState changeChatState();
    /** The same against a given uid of the player. */
    ChatLineState changeChatState(int ownUid);

    int getState() const { return _state; }
    void setState(int state) { _state = state; }
    int getUid() const { return _uid; }
    void setUid(int uid) { _uid = uid; }
    int getUserexp() const { return _userexp; }
    void setUserexp(int exp) { _userexp = exp; }
    const std::string& getUsername() const { return _username; }
    void setUsername(const std::string& name) { _username = name; }
    int getViplevel() const { return _viplevel; }
    void setViplevel(int level) { _viplevel = level; }
    int getSendtime() const { return _sendtime; }
    void setSendtime(int time) { _sendtime = time; }
    const std::string& getChattext() const { return _chattext; }
    void setChattext(const std::string& text) { _chattext = text; }
    int getGender() const { return _gender; }
    void setGender(int gender) { _gender = gender; }
    int getMsgid() const { return _msgid; }
    void setMsgid(int msgid) { _msgid = msgid; }
    int getSendto() const { return _sendto; }
    void setSendto(int uid) { _sendto = uid; }
    const std::string& getSendtoname() const { return _sendtoname; }
    void setSendtoname(const std::string& name) { _sendtoname = name; }

protected:
    ChatData() = default;
    ~ChatData() override = default;

private:
    int _state = 0;
    int _uid = 0;
    int _userexp = 0;
    std::string _username;
    int _viplevel = 0;
    int _sendtime = 0;
    std::string _chattext;
    int _gender = 0;
    int _msgid = 0;
    int _sendto = 0;
    std::string _sendtoname;
};
