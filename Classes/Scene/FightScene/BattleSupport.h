// Helpers every battle file shares: the player's account, saturating value arithmetic, a pet's death, and the liveness of callbacks.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

class PetNode;
class ZQAccount;

namespace battle {

/** The player's account (made on first use), or null. */
ZQAccount* account();

/** A 64-bit value held to the int range: battle values never wrap. */
inline int saturate(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
/** value x percent / 100, the division last, saturated. */
inline int percentOf(int value, int percent) { return saturate(static_cast<int64_t>(value) * percent / 100); }
inline int add(int a, int b) { return saturate(static_cast<int64_t>(a) + b); }

/** No pet, no record, or its record dead (role state 3). */
bool isDead(const PetNode* p);

/**
 * The one way a battle callback reaches an object that may go before it runs. The owner keeps a
 * Liveness member; callbacks capture its slot and find null once the owner is destroyed.
 */
template <class T>
class Liveness {
public:
    using Slot = std::shared_ptr<T*>;
    explicit Liveness(T* self) : _slot(std::make_shared<T*>(self)) {}
    ~Liveness() { *_slot = nullptr; }
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;
    Slot slot() const { return _slot; }
    /** Callbacks find nothing from now on (an owner ending before its members do). */
    void end() { *_slot = nullptr; }

private:
    Slot _slot;
};

template <class T, class From>
T* live(const std::shared_ptr<From*>& slot) {
    return slot != nullptr && *slot != nullptr ? static_cast<T*>(*slot) : nullptr;
}

/**
 * A retained hold for a callback that needs its object whatever happens meanwhile: the object
 * lives while any copy of the callback does, and is released when the last one goes (run or
 * dropped with its action).
 */
template <class T>
std::shared_ptr<T> hold(T* ref) {
    if (ref == nullptr) return nullptr;
    ref->retain();
    return std::shared_ptr<T>(ref, [](T* r) { r->release(); });
}

} // namespace battle
