// GoodsManager: the shop goods catalogue; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class GoodsManager : public engine::Ref {
public:
    GoodsManager() = default;
    ~GoodsManager() override = default;
    GoodsManager(const GoodsManager&) = delete;
    GoodsManager& operator=(const GoodsManager&) = delete;
};
