// ShortestPathStep: one node of a path search, with its scores and the node it is reached from.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

/**
 * A node of a path search, as the finder's scoring functions take it; `parent` is not owned.
 */
class ShortestPathStep : public engine::Ref {
public:
    explicit ShortestPathStep(const engine::Vec2& position) { initWithPosition(position); }

    /** Sets the position and clears the other fields. */
    void initWithPosition(const engine::Vec2& position) {
        _position = position;
        _gScore = 0;
        _hScore = 0;
        _parent = nullptr;
        _inOpen = false;
        _inClose = false;
    }

    virtual const engine::Vec2& getPosition() const { return _position; }
    virtual void setPosition(const engine::Vec2& p) { _position = p; }
    virtual int getGScore() const { return _gScore; }
    virtual void setGScore(int g) { _gScore = g; }
    virtual int getHScore() const { return _hScore; }
    virtual void setHScore(int h) { _hScore = h; }
    virtual ShortestPathStep* getParent() const { return _parent; }
    virtual void setParent(ShortestPathStep* p) { _parent = p; }
    virtual bool getInOpen() const { return _inOpen; }
    virtual void setInOpen(bool on) { _inOpen = on; }
    virtual bool getInClose() const { return _inClose; }
    virtual void setInClose(bool on) { _inClose = on; }

    int fScore() const { return _gScore + _hScore; }
    bool isEqual(const ShortestPathStep* other) const {
        return other && other->_position.x == _position.x && other->_position.y == _position.y;
    }
    /** "pos = [x, y], g=G, h=H, f=F", for diagnostics. */
    std::string description() const;

private:
    engine::Vec2 _position;
    int _gScore = 0;
    int _hScore = 0;
    ShortestPathStep* _parent = nullptr;
    bool _inOpen = false;
    bool _inClose = false;
};
