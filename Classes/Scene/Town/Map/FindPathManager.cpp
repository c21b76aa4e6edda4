// FindPathManager and SoldierFindPathManager: admitting searches one at a time and releasing finished ones.
#include "Scene/Town/Map/FindPathManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Scene/Town/Map/AStarPathFinder.h"

namespace {
// Queues path searches and keeps abandoned finders alive until their workers are done.
// addOperation starts a search or lets it wait, and checkOperationExcute, called each frame, frees
// slots and starts the waiting ones in order. Each list holds its own reference to a finder,
// separate from the owner's. Parked finders are kept apart from the queue and its mutex, and
// update lets them go.
FindPathManager* s_queue = nullptr;
SoldierFindPathManager* s_parking = nullptr;

/** Removes and releases the finder; true when the list held it. */
bool takeOff(std::vector<AStarPathFinder*>& list, AStarPathFinder* finder) {
    const auto it = std::find(list.begin(), list.end(), finder);
    if (it == list.end()) return false;
    list.erase(it);
    finder->release();
    return true;
}
} // namespace

namespace town {

std::mutex& pathSearchMutex() {
    static std::mutex m;
    return m;
}

std::unique_lock<std::mutex> lockPathSearch() {
    std::unique_lock<std::mutex> lock(pathSearchMutex(), std::try_to_lock);
    while (!lock.owns_lock()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.try_lock();
    }
    // The loop ends only once the lock is owned, and the return moves that ownership to the
    // caller, whose scope then decides when the mutex is freed.
    return lock;
}

} // namespace town

FindPathManager* FindPathManager::getInstance() {
    if (!s_queue) s_queue = new FindPathManager();
    return s_queue;
}

void FindPathManager::destroyInstance() {
    delete s_queue;
    s_queue = nullptr;
}

FindPathManager::~FindPathManager() {
    for (AStarPathFinder* f : _running) f->release();
    for (AStarPathFinder* f : _waiting) f->release();
}

void FindPathManager::addOperation(AStarPathFinder* finder) {
    if (!finder) return;
    auto lock = town::lockPathSearch();
    finder->retain();
    // With a maximum of 1, a first finder starts here and a second waits until
    // checkOperationExcute has freed the slot.
    if (_runningCount < _maxOperation) {
        ++_runningCount;
        _running.push_back(finder);
        finder->start();
    } else {
        _waiting.push_back(finder);
    }
}

void FindPathManager::checkOperationExcute() {
    std::unique_lock<std::mutex> lock(town::pathSearchMutex(), std::try_to_lock);
    // A busy mutex skips the work instead of stalling the frame; the lists stay as they are for
    // the next call.
    if (!lock.owns_lock()) return;
    const bool wasEmpty = _running.empty();
    std::erase_if(_running, [this](AStarPathFinder* f) {
        // A cancelled finder gives up its slot without waiting for its finished flag.
        if (!f->isFinished() && !f->isCancelled()) return false;
        --_runningCount;
        f->release();
        return true;
    });
    // removeLocked takes a running finder off the list without lowering the count. After such a
    // cancel the list is empty while the count is still 1, and this puts it back to 0 so that
    // waiting searches can start.
    if (wasEmpty) _runningCount = 0;
    while (_runningCount < _maxOperation && !_waiting.empty()) {
        AStarPathFinder* f = _waiting.front();
        _waiting.erase(_waiting.begin());
        ++_runningCount;
        // The waiting list's reference moves along with the pointer, so there is no retain here.
        _running.push_back(f);
        f->start();
    }
}

bool FindPathManager::removeLocked(AStarPathFinder* finder) {
    // The result tells the caller whether the finder was never started, in which case no worker
    // will mark it as finished.
    if (takeOff(_waiting, finder)) return true;
    takeOff(_running, finder);
    return false;
}

void FindPathManager::cancelOperaion(AStarPathFinder* finder) {
    if (!finder) return;
    auto lock = town::lockPathSearch();
    // Keeps the finder alive through the calls below, since removeLocked drops the list's
    // reference.
    finder->retain();
    finder->cancel();
    if (removeLocked(finder)) finder->markAsFinished();
    finder->release();
}

void FindPathManager::resetData() {
    auto lock = town::lockPathSearch();
    _maxOperation = 1;
    _runningCount = 0;
    // Dropped waiting searches end here, so that their owners can delete them.
    for (AStarPathFinder* f : _waiting) {
        // Marked before the release, which may drop the last reference.
        f->markAsFinished();
        f->release();
    }
    _waiting.clear();
    for (AStarPathFinder* f : _running) f->release();
    _running.clear();
}

int FindPathManager::getRunningCount() const {
    // Blocks until the mutex is free. The mutex is not recursive, so a caller must not already
    // hold it.
    std::lock_guard<std::mutex> lock(town::pathSearchMutex());
    return _runningCount;
}

size_t FindPathManager::getRunningSize() const {
    std::lock_guard<std::mutex> lock(town::pathSearchMutex());
    return _running.size();
}

size_t FindPathManager::getWaitingSize() const {
    std::lock_guard<std::mutex> lock(town::pathSearchMutex());
    return _waiting.size();
}

SoldierFindPathManager* SoldierFindPathManager::getInstance() {
    if (!s_parking) s_parking = new SoldierFindPathManager();
    return s_parking;
}

void SoldierFindPathManager::destroyInstance() {
    if (s_parking) s_parking->release();
    s_parking = nullptr;
}

SoldierFindPathManager::~SoldierFindPathManager() {
    for (AStarPathFinder* f : _parked) f->release();
}

void SoldierFindPathManager::addPath(AStarPathFinder* finder) {
    if (!finder) return;
    // update gives back two references per entry, this one and the owner's, so a finder is parked
    // once and its owner does not release it afterwards.
    finder->retain();
    _parked.push_back(finder);
}

void SoldierFindPathManager::update(float /*dt*/) {
    std::erase_if(_parked, [](AStarPathFinder* f) {
        // Deletable, not merely finished: the worker's last store comes after the finished flag.
        if (!f->isDeletable()) return false;
        // The owner's reference goes to the autorelease pool first, so the finder outlives the
        // release below and goes when the pool is drained.
        f->autorelease();
        f->release();
        return true;
    });
}
