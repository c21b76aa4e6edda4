// StoryManager: the story dialogues; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class StoryManager : public engine::Ref {
public:
    StoryManager() = default;
    ~StoryManager() override = default;
    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;
};
