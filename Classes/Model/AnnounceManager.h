// AnnounceManager: the announcements; one per account. Only its per-second entry exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds no records yet, so its per-second work
 * has nothing to do; its feature work fills it in.
 */
class AnnounceManager : public engine::Ref {
public:
    AnnounceManager() = default;
    ~AnnounceManager() override = default;
    AnnounceManager(const AnnounceManager&) = delete;
    AnnounceManager& operator=(const AnnounceManager&) = delete;

    /** The account's one-second update, with the server time of the tick. */
    void updateAnnounce(int /*now*/) {}
};
