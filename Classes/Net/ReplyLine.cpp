// ReplyLine: the places, the turn of each reply, and the lines' end with the connection.
#include "Net/ReplyLine.h"

#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"

#include <map>
#include <memory>

namespace {

// Never destroyed before the end of the run: the connections hold the lines as standing listeners.
std::map<long, std::unique_ptr<ReplyLine>>& lines() {
    static std::map<long, std::unique_ptr<ReplyLine>> all;
    return all;
}

}  // namespace

ReplyLine& ReplyLine::of(long replyId) {
    std::unique_ptr<ReplyLine>& line = lines()[replyId];
    if (!line) {
        line.reset(new ReplyLine(replyId));
        DispatchMessageManager::addStandingListener(line.get());
    }
    return *line;
}

void ReplyLine::clearAll() {
    for (auto& [id, line] : lines()) line->clear();
}

void ReplyLine::clear() {
    _places.clear();
    _turn = kNoPlace;
}

ReplyLine::Place ReplyLine::join() {
    _places.push_back(_next);
    return _next++;
}

void ReplyLine::dispatchMsg(CMessage* message) {
    if (message == nullptr || message->getMsgId() != _replyId) return;
    // A reply nobody waits for is nobody's turn.
    _turn = _places.empty() ? kNoPlace : _places.front();
    if (!_places.empty()) _places.pop_front();
}
