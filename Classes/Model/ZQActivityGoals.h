// ZQActivityGoals: one goal of a timed activity, copied from a row of the activity-goal table.
#pragma once

#include <string>
#include <utility>

#include "Foundation/GameData.h"
#include "engine/base/Ref.h"

// Fields in slot order: (type, accessor name, member).
#define ZQ_ACTIVITY_GOALS_FIELDS(X)          \
    X(int, Agid, agid)                       \
    X(int, Type, type)                       \
    X(int, State, state)                     \
    X(int, Actid, actid)                     \
    X(std::string, Title, title)             \
    X(int, Requirecharge, requirecharge)     \
    X(int, Goodsid, goodsid)                 \
    X(std::string, Goalsgets, goalsgets)     \
    X(int, Sort, sort)

class ZQActivityGoals : public engine::Ref {
public:
    ZQActivityGoals() = default;
    /** Copies every key of the row; keys the row lacked hold the table's start value (-1, ""). */
    explicit ZQActivityGoals(const GameData::s_activityGoals::ActivityGoals& row) {
#define ZQ_ACTIVITY_GOALS_COPY(Type, Name, member) _##member = row.member;
        ZQ_ACTIVITY_GOALS_FIELDS(ZQ_ACTIVITY_GOALS_COPY)
#undef ZQ_ACTIVITY_GOALS_COPY
    }
    ~ZQActivityGoals() override = default;

#define ZQ_ACTIVITY_GOALS_ACCESSORS(Type, Name, member)          \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_ACTIVITY_GOALS_FIELDS(ZQ_ACTIVITY_GOALS_ACCESSORS)
#undef ZQ_ACTIVITY_GOALS_ACCESSORS

private:
#define ZQ_ACTIVITY_GOALS_MEMBER(Type, Name, member) Type _##member{};
    ZQ_ACTIVITY_GOALS_FIELDS(ZQ_ACTIVITY_GOALS_MEMBER)
#undef ZQ_ACTIVITY_GOALS_MEMBER
};
