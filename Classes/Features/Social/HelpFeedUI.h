// HelpFeedUI: the window for feeding a visited player's pets; so far a named window that keeps whom and how it helps.
#pragma once

#include "UI/BaseWindow.h"

class ZQAccount;

/** The pet list and the feeding come with the help-feed work; this window keeps the visited
 *  account (not owned) and the relation code (0 friend, 1 kingdom, 2 both). Main thread only. */
class HelpFeedUI : public BaseWindow {
public:
    static constexpr const char* kName = "HelpFeedUI";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static HelpFeedUI* createHelpUI(ZQAccount* visited, int relation);
    ZQAccount* getVisitedAccount() const { return _visited; }
    int getRelation() const { return _relation; }

protected:
    HelpFeedUI() = default;
    ~HelpFeedUI() override = default;

private:
    ZQAccount* _visited = nullptr;
    int _relation = 0;
};
