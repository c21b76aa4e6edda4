// FriendManager: the friends and friend applications; one per account. Only its per-second entry exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds no records yet, so its per-second work
 * has nothing to do; its feature work fills it in.
 */
class FriendManager : public engine::Ref {
public:
    FriendManager() = default;
    ~FriendManager() override = default;
    FriendManager(const FriendManager&) = delete;
    FriendManager& operator=(const FriendManager&) = delete;

    /** The account's one-second update, with the server time of the tick. */
    void updateFriend(int /*now*/) {}
};
