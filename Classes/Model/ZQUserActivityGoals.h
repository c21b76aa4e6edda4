// ZQUserActivityGoals: the player's progress on one activity goal (0 open, 1 reached, 2 reward collected).
#pragma once

#include "engine/base/Ref.h"

class ZQActivityGoals;

/** Links to its goal row without owning it (the activity manager owns both). */
class ZQUserActivityGoals : public engine::Ref {
public:
    ZQUserActivityGoals() = default;
    ~ZQUserActivityGoals() override = default;

    virtual int getAgid() const { return _agid; }
    virtual void setAgid(int v) { _agid = v; }
    virtual int getState() const { return _state; }
    virtual void setState(int v) { _state = v; }
    virtual int getFinishtime() const { return _finishtime; }
    virtual void setFinishtime(int v) { _finishtime = v; }
    virtual ZQActivityGoals* getActivityGoals() const { return _activityGoals; }
    virtual void setActivityGoals(ZQActivityGoals* v) { _activityGoals = v; }

private:
    int _agid = 0;
    int _state = 0;
    int _finishtime = 0;
    ZQActivityGoals* _activityGoals = nullptr;
};
