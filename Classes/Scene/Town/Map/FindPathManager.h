// FindPathManager (the search queue, one admitted at a time) and SoldierFindPathManager (finders parked until done).
#pragma once

#include <mutex>
#include <vector>

#include "engine/base/Ref.h"

class AStarPathFinder;

namespace town {
/** The path-search mutex: the queue's lists and count, and MapManager's completed exit paths. */
std::mutex& pathSearchMutex();
/** Takes the mutex, trying again every 10 ms while another thread holds it. */
std::unique_lock<std::mutex> lockPathSearch();
} // namespace town

/**
 * The search queue singleton. Main thread only; the lists and the count are guarded by the
 * path-search mutex. The lists retain their finders.
 */
class FindPathManager {
public:
    static FindPathManager* getInstance();
    /** Deletes the queue (tests); its finders are released. */
    static void destroyInstance();

    /** Starts the finder now when fewer than maxOperation run, else queues it. */
    void addOperation(AStarPathFinder* finder);
    /** Once per frame: forgets finished or cancelled running finders and admits waiting ones. Nothing when the mutex is busy. */
    void checkOperationExcute();
    /** Cancels the finder and takes it off the lists; one that was waiting counts as finished with no result. */
    void cancelOperaion(AStarPathFinder* finder);
    /**
     * Empties both lists (a town map is being built). Waiting finders end finished with no result;
     * a running one goes on and becomes deletable when its worker ends.
     */
    void resetData();
    /** Takes the finder off either list; true when it was waiting (main thread, mutex held by the caller). */
    bool removeLocked(AStarPathFinder* finder);

    int getMaxOperation() const { return _maxOperation; }
    int getRunningCount() const;
    size_t getRunningSize() const;
    size_t getWaitingSize() const;
    void removeAllOperations() {}
    void setMaxOperation(int) {}
    void setSuspended(bool) {}

private:
    FindPathManager() = default;
    ~FindPathManager();

    int _maxOperation = 1;
    int _runningCount = 0;
    std::vector<AStarPathFinder*> _running;
    std::vector<AStarPathFinder*> _waiting;
};

/** Finders whose owner let go of them while their worker ran; released in the first frame after they finish. */
class SoldierFindPathManager : public engine::Ref {
public:
    static SoldierFindPathManager* getInstance();
    static void destroyInstance();

    /** Retains the finder. */
    void addPath(AStarPathFinder* finder);
    /** Releases every finder whose worker is done: the array's reference and, through the autorelease pool, the owner's. */
    void update(float dt);
    size_t size() const { return _parked.size(); }

private:
    SoldierFindPathManager() = default;
    ~SoldierFindPathManager() override;

    std::vector<AStarPathFinder*> _parked;
};
