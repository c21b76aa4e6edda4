// QuestManager: the quest catalogue and chapter quests; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class QuestManager : public engine::Ref {
public:
    QuestManager() = default;
    ~QuestManager() override = default;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;
};
