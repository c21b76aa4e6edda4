// BuildingManager: the building catalogue and the placed buildings; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class BuildingManager : public engine::Ref {
public:
    BuildingManager() = default;
    ~BuildingManager() override = default;
    BuildingManager(const BuildingManager&) = delete;
    BuildingManager& operator=(const BuildingManager&) = delete;
};
