// ZQHelpLog: one player who helped on the island (fed pets, watered fields), with the rank in the help log.
#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

// Fields in slot order: (type, accessor name, member).
#define ZQ_HELP_LOG_FIELDS(X)          \
    X(int, Ruid, ruid)                 \
    X(int, Rsort, rsort)               \
    X(int, Rvalue, rvalue)             \
    X(int, Feedvalue, feedvalue)       \
    X(int, Watervalue, watervalue)     \
    X(int, Gender, gender)             \
    X(int, Imageid, imageid)           \
    X(int, Userexp, userexp)           \
    X(int, Viplevel, viplevel)         \
    X(std::string, Username, username)

/** The helper's name is the decoded text. */
class ZQHelpLog : public engine::Ref {
public:
    ZQHelpLog() = default;
    ~ZQHelpLog() override = default;

#define ZQ_HELP_LOG_ACCESSORS(Type, Name, member)                \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_HELP_LOG_FIELDS(ZQ_HELP_LOG_ACCESSORS)
#undef ZQ_HELP_LOG_ACCESSORS

private:
#define ZQ_HELP_LOG_MEMBER(Type, Name, member) Type _##member{};
    ZQ_HELP_LOG_FIELDS(ZQ_HELP_LOG_MEMBER)
#undef ZQ_HELP_LOG_MEMBER
};
