// test::Touches: touch injection at world points through the platform's touch entries.
#pragma once

#include "engine/base/Types.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace engine::test {

class FrameDriver;

/**
 * World points (GL coordinates of the running scene) are converted through the GLView to view
 * coordinates and go in through platform::touchesBegin/Move/End/Cancel, exactly as the
 * platform's own touches do. Ids are this object's: a touch it did not put down cannot be
 * moved or ended through it (that fails the test).
 */
class Touches {
public:
    static constexpr int kNextId = -1;
    using Point = std::pair<int, Vec2>;

    /** Puts a touch down; kNextId takes the lowest id not down. Returns the id. */
    int down(const Vec2& world, int id = kNextId);
    void move(int id, const Vec2& world);
    /** Lifts the touch where it was last. */
    void up(int id);
    void up(int id, const Vec2& world);
    void cancel(int id);

    /** Several touches in one event each. */
    void downMany(const std::vector<Point>& touches);
    void moveMany(const std::vector<Point>& touches);
    void upMany(const std::vector<Point>& touches);

    /** Down and up at p with no frame between. */
    void tap(const Vec2& world);
    /** Down, holdFrames frames, up. */
    void tap(const Vec2& world, int holdFrames, FrameDriver& driver);
    /** Down at a; then `steps` times: framesPerStep frames and a move 1/steps of the way
     *  further; then up at b. */
    void drag(const Vec2& a, const Vec2& b, int steps, FrameDriver& driver, int framesPerStep = 1);

    /** The world point of the centre of the node's content box. */
    static Vec2 centreOf(const Node* node);
    /** The view point that converts back to the world point. */
    static Vec2 toView(const Vec2& world);

    bool isDown(int id) const { return _last.count(id) != 0; }

private:
    void send(int phase, const std::vector<Point>& touches);

    std::map<int, Vec2> _last;
};

} // namespace engine::test
