// PeopleInfoManager: the town characters; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class PeopleInfoManager : public engine::Ref {
public:
    PeopleInfoManager() = default;
    ~PeopleInfoManager() override = default;
    PeopleInfoManager(const PeopleInfoManager&) = delete;
    PeopleInfoManager& operator=(const PeopleInfoManager&) = delete;
};
