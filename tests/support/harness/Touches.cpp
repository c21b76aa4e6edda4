// test::Touches: touch injection at world points through the platform's touch entries.
#include "support/harness/Touches.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "platform/TouchEntries.h"
#include "support/harness/FrameDriver.h"

#include <gtest/gtest.h>

namespace engine::test {

namespace {
// Turns world points into view points and feeds them to the platform's touch entries; down, move,
// up, cancel, tap and drag all end in send(). It checks the ids against _last, the map of touches
// now down with their latest world points, and updates that map after the platform call. Frames
// run only in the calls that take a FrameDriver.
enum Phase { kDown, kMove, kUp, kCancel };
} // namespace

Vec2 Touches::toView(const Vec2& world) { return Director::getInstance()->convertToUI(world); }

Vec2 Touches::centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
}

void Touches::send(int phase, const std::vector<Point>& touches) {
    std::vector<int> ids;
    std::vector<Vec2> points;
    // A failed check marks the test as failed but does not stop it: the event still goes out.
    for (const auto& [id, world] : touches) {
        if (phase == kDown) {
            EXPECT_FALSE(isDown(id)) << "touch " << id << " is already down";
        } else {
            EXPECT_TRUE(isDown(id)) << "touch " << id << " is not down";
        }
        ids.push_back(id);
        points.push_back(toView(world));
    }
    switch (phase) {
    case kDown:
        platform::touchesBegin(ids, points);
        // Kept in world coordinates, so up(id) and cancel(id) convert the point afresh when they
        // send it.
        for (const auto& [id, world] : touches) _last[id] = world;
        break;
    case kMove:
        platform::touchesMove(ids, points);
        for (const auto& [id, world] : touches) _last[id] = world;
        break;
    case kUp:
        platform::touchesEnd(ids, points);
        for (const auto& [id, world] : touches) _last.erase(id);
        break;
    default:
        platform::touchesCancel(ids, points);
        for (const auto& [id, world] : touches) _last.erase(id);
        break;
    }
}

int Touches::down(const Vec2& world, int id) {
    if (id == kNextId) {
        // With 0 and 2 down this gives 1; a lifted id is free for reuse.
        id = 0;
        while (isDown(id)) ++id;
    }
    send(kDown, {{id, world}});
    return id;
}

void Touches::move(int id, const Vec2& world) { send(kMove, {{id, world}}); }

void Touches::up(int id) {
    auto it = _last.find(id);
    // An id that is not down gets a default point, and send() reports the failure.
    up(id, it == _last.end() ? Vec2() : it->second);
}

void Touches::up(int id, const Vec2& world) { send(kUp, {{id, world}}); }

void Touches::cancel(int id) {
    auto it = _last.find(id);
    send(kCancel, {{id, it == _last.end() ? Vec2() : it->second}});
}

void Touches::downMany(const std::vector<Point>& touches) { send(kDown, touches); }
void Touches::moveMany(const std::vector<Point>& touches) { send(kMove, touches); }
void Touches::upMany(const std::vector<Point>& touches) { send(kUp, touches); }

void Touches::tap(const Vec2& world) {
    const int id = down(world);
    up(id, world);
}

void Touches::tap(const Vec2& world, int holdFrames, FrameDriver& driver) {
    const int id = down(world);
    driver.run(holdFrames);
    up(id, world);
}

void Touches::drag(const Vec2& a, const Vec2& b, int steps, FrameDriver& driver, int framesPerStep) {
    const int id = down(a);
    for (int i = 1; i <= steps; ++i) {
        driver.run(framesPerStep);
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        // With 4 steps f is 0.25, 0.5, 0.75, then 1; the last move takes b itself, free of
        // rounding. With 0 steps the loop is skipped, so nothing divides by zero.
        move(id, i == steps ? b : a + (b - a) * f);
    }
    up(id, b);
}

} // namespace engine::test
