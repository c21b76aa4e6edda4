// ZQUserActivityCount: the player's charge sum (store money spent) inside one activity.
#pragma once

#include "engine/base/Ref.h"

class ZQUserActivityCount : public engine::Ref {
public:
    ZQUserActivityCount() = default;
    ~ZQUserActivityCount() override = default;

    virtual int getActid() const { return _actid; }
    virtual void setActid(int v) { _actid = v; }
    virtual int getChargesum() const { return _chargesum; }
    virtual void setChargesum(int v) { _chargesum = v; }

private:
    int _actid = 0;
    int _chargesum = 0;
};
