// TimeProgress: the rounded countdown bar with its time text in the middle.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LoadingBar;
}

/**
 * A shadow, a blue background and a green loading bar, all nine-slices of
 * "9sprites_loading_background02.png", with the time in the shadow bitmap font over them.
 * The fill is the elapsed share (count-down) or the current share, in whole percents; a
 * maximum of 0 or less shows an empty bar. A frame missing from the cache leaves that part
 * out. The current and maximum given at creation are kept as they were. Main thread only.
 */
class TimeProgress : public engine::Node {
public:
    /** A new autoreleased bar, or null when the node cannot be set up. */
    static TimeProgress* createTimeProgress(const engine::Size& size, int current, int maximum, bool countDown);

    bool initTimeProgress(const engine::Size& size, int current, int maximum, bool countDown);
    /** Sets the time text and the fill. */
    void updateProgress(int current, int maximum);
    /** The same; the time text changes only when `updateText` is true. */
    void updateProgress(int current, int maximum, bool updateText);

    int getMaxTime() const { return _maxTime; }
    int getCurrrTime() const { return _currentTime; }
    bool getIsCountDown() const { return _isCountDown; }
    engine::Label* getTimeLabel() const { return _timeLabel; }
    engine::LoadingBar* getBar() const { return _bar; }

    /** The fill in whole percents, limited to [0, 100]; 0 for a maximum of 0 or less. */
    static int percentOf(int current, int maximum, bool countDown);

    ~TimeProgress() override = default;

protected:
    TimeProgress() = default;

private:
    engine::Label* _timeLabel = nullptr;
    engine::LoadingBar* _bar = nullptr;
    bool _isCountDown = false;
    int _currentTime = 0;
    int _maxTime = 1;
};
