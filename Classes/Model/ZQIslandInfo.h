// ZQIslandInfo: one island the player owns, with its type.
#pragma once

#include "engine/base/Ref.h"

class ZQIslandInfo : public engine::Ref {
public:
    ZQIslandInfo() = default;
    ~ZQIslandInfo() override = default;

    virtual int getIid() const { return _iid; }
    virtual void setIid(int v) { _iid = v; }
    virtual int getType() const { return _type; }
    virtual void setType(int v) { _type = v; }

private:
    int _iid = 0;
    int _type = 0;
};
