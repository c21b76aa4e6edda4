// ReplyLine: hands the replies of one id, which name no request, to the waiting requests in the order they were sent.
#pragma once

#include "Net/MsgManagerListener.h"

#include <deque>

class CMessage;

/**
 * Some game replies (a guest-book page, a player's profile) do not say which request they
 * answer, while every waiting request hears each of them. A request that takes a place in the
 * line of its reply id gets one answer: the one its place is owed, in sending order. The line
 * is a standing listener of the game connection, registered before any request that joins it,
 * so it sees each reply first and names whose turn it is. A place whose request went before its
 * answer keeps its turn, so that answer reaches no one. The end of the game connection empties
 * every line: nothing it owed will come. Main thread only.
 */
class ReplyLine : public DispatchMessageListener {
public:
    using Place = long long;
    static constexpr Place kNoPlace = -1;

    /** The line of that reply id, made (and made a standing listener) on first use. */
    static ReplyLine& of(long replyId);
    /** Empties every line. */
    static void clearAll();

    /** A place for a request about to be sent. */
    Place join();
    /** Whether the reply being delivered now is the one owed to that place. */
    bool isTurn(Place place) const { return place != kNoPlace && place == _turn; }
    /** Places waiting for their answer, taken or not. */
    std::size_t waiting() const { return _places.size(); }

    void dispatchMsg(CMessage* message) override;

private:
    explicit ReplyLine(long replyId) : _replyId(replyId) {}
    void clear();

    long _replyId;
    std::deque<Place> _places;
    Place _next = 0;
    Place _turn = kNoPlace;
};
