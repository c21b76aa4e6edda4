// NDKHelper: the game's own native entries of the message bridge (game end, reload, purchase success).
#pragma once

#include "platform/MessageBridge.h"

/**
 * The bridge kit's selector registry (AddSelector, RemoveSelectorsInGroup) with the game's
 * three entries added. The Java side calls them on the main thread through the exported
 * functions below; each acts at once.
 */
class NDKHelper : public engine::platform::NDKHelper {
public:
    /** Asks the director to end; the app process then finishes. */
    static void GameEnd();
    /**
     * In the background only marks the reload pending (the application object restarts when
     * it comes back); otherwise replaces the running scene by a new logo scene.
     */
    static void ReloadGame();
    /**
     * A store purchase succeeded. In the background the id is kept in UniqueID_Data (after
     * any kept before) for the shop to claim; otherwise the order is claimed from the game
     * server at once with the id's C atoi value (a text that is not a number claims order 0,
     * one beyond the int range the nearest int; null counts as ""), and the ids kept earlier
     * stay kept. The id is never logged.
     */
    static void buyOkPoid(const char* poid);
};

extern "C" {
void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallGameEnd();
void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallReload();
void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc(const char* poid);
}
