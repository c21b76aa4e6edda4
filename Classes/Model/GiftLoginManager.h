// GiftLoginManager: the login reward calendar, one reward per day of the month; one per account.
#pragma once

#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_GIFT_LOGIN_FIELDS(X)        \
    X(int, Glid, glid, 0)              \
    X(int, Day, day, 0)                \
    X(int, Get1type, get1type, 0)      \
    X(int, Get1id, get1id, 0)          \
    X(int, Get1value, get1value, 0)

/** One row of the login-reward table: the reward of day `day` (from 1) of the month. */
class ZQGiftLogin : public engine::Ref {
public:
    ZQGiftLogin() = default;
    ~ZQGiftLogin() override = default;

    ZQ_GIFT_LOGIN_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_GIFT_LOGIN_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * The login-reward rows sorted by day, smallest first (equal days in no defined order), all
 * owned; built from the data keeper when made. Holds no user state. Main thread only.
 */
class GiftLoginManager : public engine::Ref {
public:
    GiftLoginManager();
    ~GiftLoginManager() override;
    GiftLoginManager(const GiftLoginManager&) = delete;
    GiftLoginManager& operator=(const GiftLoginManager&) = delete;

    /** A copy of the list; the rows stay owned by the manager. */
    virtual std::vector<ZQGiftLogin*> getGiftLoginScVector() const { return _rows; }
    /** Takes ownership of the given rows as they are ordered; held rows not among them are released. */
    virtual void setGiftLoginScVector(std::vector<ZQGiftLogin*> rows);

    /** The first row of that day; null when the table has none (a day without a reward). */
    ZQGiftLogin* getGiftLoginForDay(int day) const;

private:
    std::vector<ZQGiftLogin*> _rows;
};
