// Seams: the one table through which a lower layer makes something happen in a layer above it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

class BaseWindow;
class CommonDialog;
class DispatchMessageListener;
class EventInfo;
class ExploreWindow;
class OperationLayer;
class ZQPetBreedInfo;
class ZQUserBuilding;
namespace engine {
class Scene;
}

// The layers and the seams are listed in Classes/layers.cmake; the build refuses an include
// that goes up, so a lower layer calls an entry here instead and the application fills every
// entry at start-up (installSeams, App/SeamsInstall.h). An entry left empty does nothing and
// answers false. Main thread only.
struct Seams {
    // --- the network layer --------------------------------------------------------------
    /** Replaces the running scene by a new logo scene, which starts the game again. */
    std::function<void()> restartAtLogo;

    // --- the UI kit -----------------------------------------------------------------------
    /** The protocol logic's request that acknowledges a "new" mark of `kind`. */
    std::function<void(int kind, int id)> requestRemoveNewAir;
    /** Opens the shop in `mode` on goods class `goodsClassId` (0: the mode's first), opened from `source`. */
    std::function<void(int mode, int goodsClassId, int source, bool ownDelegate)> openShop;

    // --- the store purchases ---------------------------------------------------------------
    /** Refreshes every cell of the open shop, if any. */
    std::function<void()> refreshShop;

    // --- the feature windows and the town ---------------------------------------------------
    /** Opens the heart tree's window of that building. */
    std::function<void(ZQUserBuilding* building)> openHeartTree;
    /** Opens the gem tree's window of that building. */
    std::function<void(ZQUserBuilding* building)> openGemTree;
    /** Opens the guest book of player `uid`. */
    std::function<void(int uid)> openGuestBook;
    /** Opens the invitation window. */
    std::function<void()> openInviteWindow;
    /** A new settings window, or null. */
    std::function<BaseWindow*()> makeSettingsWindow;
    /** A new town layer of the tutorial (autoreleased), or null. */
    std::function<OperationLayer*()> makeTutorialTownLayer;
    /** A new town scene (autoreleased), or null. */
    std::function<engine::Scene*()> makeTownScene;
    /** Steps the own-town layer of a town scene made by makeTownScene by `dt` seconds. */
    std::function<void(engine::Scene* town, float dt)> warmUpTown;
    /** The town, when it runs, opens no window of its own when it shows again. */
    std::function<void()> resetTownOpenWindow;
    /** After a lost battle: the pets window, which goes back to the town when closed. */
    std::function<void()> openPetsAfterDefeat;
    /** After a lost battle: the mysterious tree's window. */
    std::function<void()> openMysteriousTree;
    /** After an arena battle: the arena window goes, and comes back unless the battle was fought on a visit. */
    std::function<void(bool visit)> returnToArena;
    /** A completed adventure's open window starts the next adventure. */
    std::function<void()> newAdventure;
    /** After a battle, the adventure's window goes on with its current event. */
    std::function<void(ExploreWindow* window, EventInfo* event)> resumeAdventure;
    /** The walked percent of the adventure's window. */
    std::function<int(const ExploreWindow* window)> adventurePercent;
    /** A new scene of the tutorial's battle of event `eiid` on `background` (autoreleased), or null. */
    std::function<engine::Scene*(int eiid, const std::string& background)> makeTutorialBattle;
    /** Opens the species pager over `forms` at `position`, without the pet's info panel. */
    std::function<void(const std::vector<ZQPetBreedInfo*>& forms, int position)> openSpeciesPager;
    /** A new dialog that sells the amounts (second) of the resources (first) and posts the
     *  notification (third) when they are bought, or null. */
    std::function<CommonDialog*(const std::vector<int>&, const std::vector<int>&, const std::string&)> makeBuyResources;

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
    /** Registers a standing listener of the game connection: with this one and every later one. */
    std::function<void(DispatchMessageListener* listener)> addStandingListener;
    /** Ends a standing registration and takes the listener off the current game connection. */
    std::function<void(DispatchMessageListener* listener)> removeStandingListener;
};

/** The table, filled once at start-up. */
Seams& seams();
