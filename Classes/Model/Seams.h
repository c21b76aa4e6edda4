// Seams: the one table through which a lower layer makes something happen in a layer above it.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

// The layers and the seams are listed in Classes/layers.cmake; the build refuses an include
// that goes up, so a lower layer calls an entry here instead and the application fills every
// entry at start-up (installSeams, App/SeamsInstall.h). An entry left empty does nothing and
// answers false. Main thread only.
struct Seams {
    // --- the network layer --------------------------------------------------------------
    /** Replaces the running scene by a new logo scene, which starts the game again. */
    std::function<void()> restartAtLogo;

    // --- the model ----------------------------------------------------------------------
    /** Whether the adventure of quest `qiid` runs with its window open. */
    std::function<bool(int qiid)> adventureShown;
    /** Starts the adventure of quest `qiid` (chapter `cpid`) at event `eiid` and opens its window. */
    std::function<void(int qiid, int cpid, int eiid)> openAdventure;
    /** Whether an island is on the screen: the town, or a visited player's island. */
    std::function<bool()> islandOnScreen;
    /** A toast of `text` without an icon. */
    std::function<void(const std::string& text, const engine::Color3B& colour, float seconds, int size)> toast;
    /** Takes away the tutorial hand's shield and mask. */
    std::function<void()> removeHandShields;
    /** Takes away the tutorial hand. */
    std::function<void()> dismissHand;
    /** The protocol logic's request that sets the battle item. */
    std::function<void(int item)> requestChangeBattleItem;
    /** The protocol logic's request that finishes a research that is due. */
    std::function<void(int riid)> requestFinishResearch;
};

/** The table, filled once at start-up. */
Seams& seams();
