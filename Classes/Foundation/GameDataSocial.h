// Mail, mail-template, gift, chat-room, guild-badge and guild-level table schemas.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Foundation/JsonMsg.h"

namespace GameData {

// "res/sc/message.sc": one row per system mail.
#define GD_s_message_Message(F)      \
    F(Text, title, "title")          \
    F(Int, get3type, "get3type")     \
    F(Int, get1type, "get1type")     \
    F(Int, get1value, "get1value")   \
    F(Text, content, "content")      \
    F(Int, get2value, "get2value")   \
    F(Int, state, "state")           \
    F(Int, get2type, "get2type")     \
    F(Int, get3value, "get3value")   \
    F(Int, get1id, "get1id")         \
    F(Int, get2id, "get2id")         \
    F(Int, get3id, "get3id")         \
    F(Int, msid, "msid")
#define GD_s_message(F) F(RowArray<Message>, message, "message")

class s_message : public msg_t {
public:
    class Message : public msg_t {
    public:
        GAMEDATA_ROW(Message, "Message", GD_s_message_Message)
    };
    GAMEDATA_ROW(s_message, "s_message", GD_s_message)
};

// "res/sc/messageTemplate.sc": resolved texts may hold "<$username>", "<$1>" and "<$2>".
#define GD_s_messageTemplate_MessageTemplate(F) \
    F(Int, mtid, "mtid")                        \
    F(Text, content, "content")                 \
    F(Text, unkey, "unkey")                     \
    F(Text, title, "title")
#define GD_s_messageTemplate(F) F(RowArray<MessageTemplate>, messageTemplate, "messageTemplate")

class s_messageTemplate : public msg_t {
public:
    class MessageTemplate : public msg_t {
    public:
        GAMEDATA_ROW(MessageTemplate, "MessageTemplate", GD_s_messageTemplate_MessageTemplate)
    };
    GAMEDATA_ROW(s_messageTemplate, "s_messageTemplate", GD_s_messageTemplate)
};

// "res/sc/giftInvite.sc"
#define GD_s_giftInvite_GiftInvite(F) \
    F(Int, sort, "sort")              \
    F(Int, invite, "invite")          \
    F(Int, get1type, "get1type")      \
    F(Int, get1value, "get1value")    \
    F(Int, giid, "giid")              \
    F(Int, get1id, "get1id")
#define GD_s_giftInvite(F) F(RowArray<GiftInvite>, giftInvite, "giftInvite")

class s_giftInvite : public msg_t {
public:
    class GiftInvite : public msg_t {
    public:
        GAMEDATA_ROW(GiftInvite, "GiftInvite", GD_s_giftInvite_GiftInvite)
    };
    GAMEDATA_ROW(s_giftInvite, "s_giftInvite", GD_s_giftInvite)
};

// "res/sc/giftLogin.sc"
#define GD_s_giftLogin_GiftLogin(F) \
    F(Int, get1id, "get1id")        \
    F(Int, get1value, "get1value")  \
    F(Int, day, "day")              \
    F(Int, glid, "glid")            \
    F(Int, get1type, "get1type")
#define GD_s_giftLogin(F) F(RowArray<GiftLogin>, giftLogin, "giftLogin")

class s_giftLogin : public msg_t {
public:
    class GiftLogin : public msg_t {
    public:
        GAMEDATA_ROW(GiftLogin, "GiftLogin", GD_s_giftLogin_GiftLogin)
    };
    GAMEDATA_ROW(s_giftLogin, "s_giftLogin", GD_s_giftLogin)
};

// "res/sc/chatroom.sc": the row type stands outside its schema class.
#define GD_Chatroom(F)                 \
    F(Int, rmid, "rmid")               \
    F(Int, justen, "justen")           \
    F(Int, interval, "interval")       \
    F(Int, charlimit, "charlimit")     \
    F(Text, name, "name")

class Chatroom : public msg_t {
public:
    GAMEDATA_ROW(Chatroom, "Chatroom", GD_Chatroom)

    /** A line is accepted up to charlimit bytes of its UTF-8 text. */
    bool acceptsLine(std::string_view utf8) const {
        return charlimit >= 0 && utf8.size() <= static_cast<std::size_t>(charlimit);
    }
};

#define GD_s_chatroom(F) F(RowArray<Chatroom>, chatroom, "chatroom")

class s_chatroom : public msg_t {
public:
    GAMEDATA_ROW(s_chatroom, "s_chatroom", GD_s_chatroom)
};

// "res/sc/guildSymbol.sc": "icon" holds a JSON array inside the text.
#define GD_s_symbol_Symbol(F)        \
    F(Int, symbol, "symbol")         \
    F(Int, required, "required")     \
    F(Text, icon, "icon")
#define GD_s_symbol(F) F(RowArray<Symbol>, symbol, "symbol")

class s_symbol : public msg_t {
public:
    class Symbol : public msg_t {
    public:
        GAMEDATA_ROW(Symbol, "Symbol", GD_s_symbol_Symbol)

        /**
         * The badge's two picture names: the first two elements of the JSON array in "icon",
         * each empty where it is absent or not a string. An "icon" that is not valid JSON
         * writes one log line and gives two empty names; any other kind gives them silently.
         */
        std::array<std::string, 2> pictures() const;
    };
    GAMEDATA_ROW(s_symbol, "s_symbol", GD_s_symbol)
};

// "res/sc/guildLevel.sc": no rows; per-level arrays with index = level - 1.
#define GD_s_guildLevel(F)         \
    F(IntArray, member, "member")  \
    F(Int, max, "max")             \
    F(IntArray, exp, "exp")

class s_guildLevel : public msg_t {
public:
    GAMEDATA_ROW(s_guildLevel, "s_guildLevel", GD_s_guildLevel)

    /** One more than the index of the last threshold not above `guildExp`; 1 when every threshold is above it. */
    int levelForExp(int32_t guildExp) const;
};

}  // namespace GameData
