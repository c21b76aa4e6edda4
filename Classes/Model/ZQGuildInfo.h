// ZQGuildInfo: the player's guild (kingdom) record; guid 0 means no guild.
#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

// Fields in slot order: (type, accessor name, member).
#define ZQ_GUILD_INFO_FIELDS(X)                 \
    X(int, Guid, guid)                          \
    X(std::string, Name, name)                  \
    X(int, Jointype, jointype)                  \
    X(int, Exp, exp)                            \
    X(int, Required, required)                  \
    X(int, Symbol, symbol)                      \
    X(int, Membernum, membernum)                \
    X(int, Maxmember, maxmember)                \
    X(std::string, Description, description)    \
    X(std::string, Announcement, announcement)  \
    X(int, HelpPoint, helpPoint)                \
    X(int, Gpower, gpower)                      \
    X(int, UserType, userType)

/** The texts are kept as the server sends them (name, description and announcement in Base64). */
class ZQGuildInfo : public engine::Ref {
public:
    ZQGuildInfo() = default;
    ~ZQGuildInfo() override = default;

#define ZQ_GUILD_INFO_ACCESSORS(Type, Name, member)              \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_GUILD_INFO_FIELDS(ZQ_GUILD_INFO_ACCESSORS)
#undef ZQ_GUILD_INFO_ACCESSORS

private:
#define ZQ_GUILD_INFO_MEMBER(Type, Name, member) Type _##member{};
    ZQ_GUILD_INFO_FIELDS(ZQ_GUILD_INFO_MEMBER)
#undef ZQ_GUILD_INFO_MEMBER
};
