// AcadmyPropsUI: the research list window of one root category; so far the full-screen window with its queue pull-down.
#pragma once

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"

/**
 * The research cards, tabs and detail panel come with the research list work; this window keeps
 * what it was opened on and shows the queue pull-down. `m_myInstance` names the newest open list
 * window; a window clears it only when it names that window. Main thread only.
 */
class AcadmyPropsUI : public BaseWindow {
public:
    static constexpr const char* kName = "AcadmyPropsUI";
    static AcadmyPropsUI* m_myInstance;

    /** A new autoreleased full-screen window for the root category `rtid` of the academy `bdid`;
     *  `riid` -1 selects the first research. Null when the window cannot be set up. */
    static AcadmyPropsUI* create(int rtid, int bdid, int riid);

    /** Rebuilds the queue pull-down; the sender is not used. */
    void InitPullMenu(engine::Ref* sender);
    /** The pull-down's release: the purchase of the next queue. */
    void pullMenuCallBack(engine::Ref* sender, TouchType type);
    /** The detail panel is not built yet: nothing to refresh. */
    void updateDownTipShowData() {}

    int getRootRtid() const { return _rootRtid; }
    int getBdid() const { return _bdid; }
    int getRiid() const { return _riid; }

protected:
    AcadmyPropsUI();
    ~AcadmyPropsUI() override;

private:
    int _rootRtid = 0;
    int _bdid = 0;
    int _riid = -1;
};
