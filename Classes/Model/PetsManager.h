// PetsManager: the pet catalogue and the owner's pets; one per account. Only its per-second entry exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds no records yet, so its per-second work
 * has nothing to do; its feature work fills it in.
 */
class PetsManager : public engine::Ref {
public:
    PetsManager() = default;
    ~PetsManager() override = default;
    PetsManager(const PetsManager&) = delete;
    PetsManager& operator=(const PetsManager&) = delete;

    /** The account's one-second update, with the server time of the tick. */
    void updatePetsManager(int /*now*/) {}
};
