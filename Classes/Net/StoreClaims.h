// StoreClaims: the store orders claimed on one game connection, each claim answered at most once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CMessage;
class MsgManagerBase;

/**
 * Owned by the game connection, so one session claims a store order at most once. A claim is
 * queued with its answer awaited on the connection for GLOBAL_NETWORK_MESSAGE1_TIMEOUT s, like
 * every awaited reply. The answer names no order, so each answer goes to the oldest claim still
 * waiting (else the oldest whose answer was given up on), and an answer with no claim
 * outstanding is a repeat that must not credit. A claim whose answer stays away is told to its
 * silence callback once and stays outstanding, so a late answer still counts. Orders the client
 * credits itself (activity goods) are kept here too, once each. Main thread only.
 */
class StoreClaims {
public:
    static constexpr int kClaimId = 326711;
    static constexpr int kAnswerId = 391989;
    using Silence = std::function<void(int poid)>;

    explicit StoreClaims(MsgManagerBase& connection);
    ~StoreClaims();
    StoreClaims(const StoreClaims&) = delete;
    StoreClaims& operator=(const StoreClaims&) = delete;

    /** Queues `frame` (owned from here on), the claim of `poid`. False, and nothing sent (the frame
     *  is deleted), when this session claimed `poid` before. */
    bool claim(int poid, CMessage* frame, Silence onSilence);
    /** Records an order credited on the client (activity goods): false when this session claimed or
     *  credited it before. */
    bool creditHere(int poid);
    /** Gives an answer to an outstanding claim, which then is done; false when none is outstanding.
     *  `poid` is set to the claim's order. */
    bool answer(int& poid);
    /** Claims sent and not answered yet, those given up on included. */
    std::size_t outstanding() const;

private:
    struct Claim;
    bool seen(int poid) const;
    void fellSilent(Claim& claim);

    MsgManagerBase& _connection;
    std::vector<std::unique_ptr<Claim>> _claims;  // every claim of the session, in the order sent
};
