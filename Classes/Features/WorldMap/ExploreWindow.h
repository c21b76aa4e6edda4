// ExploreWindow: the adventure window; so far an empty big window that remembers its adventure type.
#pragma once

#include "UI/BaseWindow.h"

/**
 * The window that plays the current adventure (EventInfoManager). So far it is an empty
 * big window named "ExploreWindow": the event players come with the adventure's work. A
 * built window registers itself as the adventure's open window.
 * Main thread only.
 */
class ExploreWindow : public BaseWindow {
public:
    static constexpr const char* kName = "ExploreWindow";

    /** A new autoreleased window for that adventure type; null when the window cannot be built. */
    static ExploreWindow* create(int type);
    int getType() const { return _type; }
    /** The walked share of the route in percent; 0 until the walk comes with the event players. */
    int getPercent() const { return _percent; }
    void setPercent(int percent) { _percent = percent; }
    /** Resets the window for the adventure's next quest; until the event players come only counted. */
    void newAdventure() { ++_newAdventures; }
    int getNewAdventureCount() const { return _newAdventures; }

protected:
    ExploreWindow() = default;
    /** Unregisters itself from the adventure when it is the registered window. */
    ~ExploreWindow() override;

private:
    int _type = 0;
    int _percent = 0;
    int _newAdventures = 0;
};
