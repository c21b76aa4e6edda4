// ZQActivity: one timed activity, copied from a row of the activity table, with the player's goals of it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Foundation/GameData.h"
#include "engine/base/Ref.h"

class ZQUserActivityGoals;

// Fields in slot order: (type, accessor name, member).
#define ZQ_ACTIVITY_FIELDS(X)                    \
    X(int, Actid, actid)                         \
    X(int, Sort, sort)                           \
    X(int, State, state)                         \
    X(std::string, Title, title)                 \
    X(std::string, Subtitle, subtitle)           \
    X(std::string, Content, content)             \
    X(int, Starttime, starttime)                 \
    X(int, Endtime, endtime)                     \
    X(int, Hassumcharge, hassumcharge)           \
    X(int, Isfirstbuy, isfirstbuy)               \
    X(int, Showinoperation, showinoperation)     \
    X(std::string, SceneFileRes, sceneFileRes)   \
    X(std::vector<ZQUserActivityGoals*>, UserActivityGoalsVector, userActivityGoalsVector)

/** The goal pointers are not owned: the activity manager owns them. */
class ZQActivity : public engine::Ref {
public:
    ZQActivity() = default;
    /** Copies every key of the row (the button's scene file from "ccbires"); no goals yet. */
    explicit ZQActivity(const GameData::s_activity::Activity& row)
        : _actid(row.actid), _sort(row.sort), _state(row.state), _title(row.title), _subtitle(row.subtitle),
          _content(row.content), _starttime(row.starttime), _endtime(row.endtime), _hassumcharge(row.hassumcharge),
          _isfirstbuy(row.isfirstbuy), _showinoperation(row.showinoperation), _sceneFileRes(row.ccbires) {}
    ~ZQActivity() override = default;

#define ZQ_ACTIVITY_ACCESSORS(Type, Name, member)                \
    virtual Type get##Name() const { return _##member; }          \
    virtual void set##Name(Type value) { _##member = std::move(value); }
    ZQ_ACTIVITY_FIELDS(ZQ_ACTIVITY_ACCESSORS)
#undef ZQ_ACTIVITY_ACCESSORS

    /** The scene file under the table's own key name, which the town's button code uses. */
    std::string getCcbires() const { return getSceneFileRes(); }

private:
#define ZQ_ACTIVITY_MEMBER(Type, Name, member) Type _##member{};
    ZQ_ACTIVITY_FIELDS(ZQ_ACTIVITY_MEMBER)
#undef ZQ_ACTIVITY_MEMBER
};
