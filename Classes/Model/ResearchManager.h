// ResearchManager: the research catalogue and queues; one per account. Only its per-second entry exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds no records yet, so its per-second work
 * has nothing to do; its feature work fills it in.
 */
class ResearchManager : public engine::Ref {
public:
    ResearchManager() = default;
    ~ResearchManager() override = default;
    ResearchManager(const ResearchManager&) = delete;
    ResearchManager& operator=(const ResearchManager&) = delete;

    /** The account's one-second update, with the server time of the tick. */
    void updateReserchManager(int /*now*/) {}
};
