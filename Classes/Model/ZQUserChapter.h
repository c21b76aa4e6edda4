// ZQUserChapter: one world-map chapter of the player. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/** Owned by the account's chapter list; its fields are the chapter work's. */
class ZQUserChapter : public engine::Ref {
public:
    ZQUserChapter() = default;
    ~ZQUserChapter() override = default;
};
