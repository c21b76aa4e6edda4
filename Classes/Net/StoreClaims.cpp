// StoreClaims: one awaited reply per claim, matched to its answer in the order sent.
#include "Net/StoreClaims.h"

#include "Foundation/NetGlobals.h"
#include "Net/CMessage.h"
#include "Net/MsgManagerBase.h"
#include "Net/MsgManagerListener.h"

#include <algorithm>
#include <utility>

// Each claim listens for itself, so the connection times out each one on its own.
struct StoreClaims::Claim : MsgManagerListener {
    enum class State { Waiting, Silent, Answered };

    Claim(StoreClaims& owner, int order, Silence silence) : claims(owner), poid(order), onSilence(std::move(silence)) {}
    // The answer is taken by the protocol logic, which asks answer().
    void dispatchMsg(CMessage* /*message*/) override {}
    void sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) override { claims.fellSilent(*this); }

    StoreClaims& claims;
    int poid;
    Silence onSilence;
    State state = State::Waiting;
};

StoreClaims::StoreClaims(MsgManagerBase& connection) : _connection(connection) {}

StoreClaims::~StoreClaims() {
    for (const auto& claim : _claims) _connection.removeMsgListener(claim.get());
}

bool StoreClaims::seen(int poid) const {
    return std::any_of(_claims.begin(), _claims.end(), [poid](const auto& c) { return c->poid == poid; });
}

bool StoreClaims::creditHere(int poid) {
    if (seen(poid)) return false;
    _claims.push_back(std::make_unique<Claim>(*this, poid, nullptr));
    _claims.back()->state = Claim::State::Answered;
    return true;
}

bool StoreClaims::claim(int poid, CMessage* frame, Silence onSilence) {
    if (seen(poid)) {
        delete frame;
        return false;
    }
    _claims.push_back(std::make_unique<Claim>(*this, poid, std::move(onSilence)));
    _connection.sendMsg(frame, kAnswerId, _claims.back().get(), NetGlobals::integer("GLOBAL_NETWORK_MESSAGE1_TIMEOUT"),
                        true);
    return true;
}

bool StoreClaims::answer(int& poid) {
    Claim* taken = nullptr;
    for (const auto& claim : _claims) {
        if (claim->state == Claim::State::Waiting) {
            taken = claim.get();
            break;
        }
        if (claim->state == Claim::State::Silent && taken == nullptr) taken = claim.get();
    }
    if (taken == nullptr) return false;
    taken->state = Claim::State::Answered;
    _connection.removeMsgListener(taken);
    poid = taken->poid;
    return true;
}

std::size_t StoreClaims::outstanding() const {
    const auto open = [](const auto& c) { return c->state != Claim::State::Answered; };
    return static_cast<std::size_t>(std::count_if(_claims.begin(), _claims.end(), open));
}

void StoreClaims::fellSilent(Claim& claim) {
    if (claim.state != Claim::State::Waiting) return;
    claim.state = Claim::State::Silent;
    // A copy: the callback may end this session and with it the claim.
    const Silence told = claim.onSilence;
    const int poid = claim.poid;
    if (told) told(poid);
}
