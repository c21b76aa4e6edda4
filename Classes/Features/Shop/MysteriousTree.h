// MysteriousTree: the treasure-tree (lottery) window, so far only its frame.
#pragma once

#include "UI/BaseWindow.h"

/** The treasure-tree window; its draws come with the shop windows. Main thread only. */
class MysteriousTree : public BaseWindow {
public:
    /** Null when its layout fails. */
    static MysteriousTree* createWindow();

protected:
    MysteriousTree() = default;
    ~MysteriousTree() override = default;
};
