// OperationSceneServerLogic: the protocol logic's static request functions; only the research finish and the order claim exist yet.
#pragma once

#include <vector>

/**
 * The static request functions that feature windows and the model call to talk to the game
 * server. Each applies its expected result to the player's account (myAccount) at once.
 * Main thread only.
 */
class OperationSceneServerLogic {
public:
    OperationSceneServerLogic() = delete;

    /**
     * Finishes the player's research `riid` (`early` 1 when bought with `gems`). Until the
     * protocol logic is built this applies only the effect the one-second tick relies on: the
     * record's state becomes 0 at once, so a due research is asked for once. Nothing is sent.
     * An unknown riid or a missing account does nothing.
     */
    static void requestFinishResearchInfo(int riid, int early, int gems);

    /**
     * Claims the store order `poid` from the game server. Until the shop requests are built
     * this only records the id, in order, in requestedIapPoids(); nothing is sent.
     */
    static void requestIapPoid(int poid);
    /** The order ids claimed so far (the caller may clear the list). */
    static std::vector<int>& requestedIapPoids();
};
