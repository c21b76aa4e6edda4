// GiftInviteManager: the invitation reward table (rewards exchanged for successful invitations); one per account.
#pragma once

#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_GIFT_INVITE_FIELDS(X)       \
    X(int, Giid, giid, 0)              \
    X(int, Sort, sort, 0)              \
    X(int, Invite, invite, 0)          \
    X(int, Get1type, get1type, 0)      \
    X(int, Get1id, get1id, 0)          \
    X(int, Get1value, get1value, 0)

/** One row of the invitation-reward table: what `invite` successful invitations buy. */
class ZQGiftInvite : public engine::Ref {
public:
    ZQGiftInvite() = default;
    ~ZQGiftInvite() override = default;

    ZQ_GIFT_INVITE_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_GIFT_INVITE_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * The invitation-reward rows in table order, all owned; built from the data keeper when made.
 * Holds no user state (that lives in the account's counters). Main thread only.
 */
class GiftInviteManager : public engine::Ref {
public:
    GiftInviteManager();
    ~GiftInviteManager() override;
    GiftInviteManager(const GiftInviteManager&) = delete;
    GiftInviteManager& operator=(const GiftInviteManager&) = delete;

    /** A copy of the list; the rows stay owned by the manager. */
    virtual std::vector<ZQGiftInvite*> getGiftInviteScVector() const { return _rows; }
    /** Takes ownership of the given rows; held rows not among them are released. */
    virtual void setGiftInviteScVector(std::vector<ZQGiftInvite*> rows);

    /** The first row with that id; null when none. */
    ZQGiftInvite* getGiftInviteForGiid(int giid) const;

private:
    std::vector<ZQGiftInvite*> _rows;
};
