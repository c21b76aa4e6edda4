// ZQAnnounce: one announcement, copied from a row of the announcement table.
#pragma once

#include <string>
#include <utility>

#include "Foundation/GameData.h"
#include "engine/base/Ref.h"

// Fields in slot order: (type, accessor name, member).
#define ZQ_ANNOUNCE_FIELDS(X)            \
    X(int, Annid, annid)                 \
    X(int, State, state)                 \
    X(int, Type, type)                   \
    X(int, Sort, sort)                   \
    X(std::string, Title, title)         \
    X(std::string, Subtitle, subtitle)   \
    X(std::string, Content, content)     \
    X(int, Starttime, starttime)         \
    X(int, Endtime, endtime)             \
    X(std::string, Goto, goto_)          \
    X(int, Gotoid1, gotoid1)             \
    X(int, Gotoid2, gotoid2)             \
    X(std::string, Gotourl, gotourl)

/** `gotourl` is only a text from the table; the announcement list tests it for being empty and never opens it. */
class ZQAnnounce : public engine::Ref {
public:
    ZQAnnounce() = default;
    /** Copies the thirteen values of the row. */
    explicit ZQAnnounce(const GameData::s_announce::Announce& row) {
#define ZQ_ANNOUNCE_COPY(Type, Name, member) _##member = row.member;
        ZQ_ANNOUNCE_FIELDS(ZQ_ANNOUNCE_COPY)
#undef ZQ_ANNOUNCE_COPY
    }
    ~ZQAnnounce() override = default;

#define ZQ_ANNOUNCE_ACCESSORS(Type, Name, member)                \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_ANNOUNCE_FIELDS(ZQ_ANNOUNCE_ACCESSORS)
#undef ZQ_ANNOUNCE_ACCESSORS

private:
#define ZQ_ANNOUNCE_MEMBER(Type, Name, member) Type _##member{};
    ZQ_ANNOUNCE_FIELDS(ZQ_ANNOUNCE_MEMBER)
#undef ZQ_ANNOUNCE_MEMBER
};
