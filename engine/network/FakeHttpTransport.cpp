// The scripted HTTP transport: rule matching, recording and pending answers.
#include "engine/network/FakeHttpTransport.h"

#include "engine/base/MainThread.h"

#include <curl/curl.h>

namespace engine {

void FakeHttpTransport::Rule::reply(long code, std::string body, std::vector<std::string> headers) {
    _action = Action::Reply;
    _code = code;
    _body = std::move(body);
    _headers = std::move(headers);
}

void FakeHttpTransport::Rule::fail(int curlCode) {
    _action = Action::Fail;
    _curlCode = curlCode;
}

void FakeHttpTransport::Rule::hold() { _action = Action::Hold; }

FakeHttpTransport::Rule& FakeHttpTransport::when(const std::string& url, Match match) {
    Rule& rule = _rules.emplace_back();
    rule._url = url;
    rule._match = match;
    return rule;
}

HttpOutcome FakeHttpTransport::replyOutcome(long code, std::string body, const std::vector<std::string>& headers) {
    HttpOutcome outcome;
    outcome.completed = true;
    outcome.code = code;
    outcome.body.assign(body.begin(), body.end());
    const std::string status = "HTTP/1.1 " + std::to_string(code) + "\r\n";
    outcome.header.assign(status.begin(), status.end());
    for (const auto& line : headers) {
        outcome.header.insert(outcome.header.end(), line.begin(), line.end());
        outcome.header.push_back('\r');
        outcome.header.push_back('\n');
    }
    outcome.header.push_back('\r');
    outcome.header.push_back('\n');
    return outcome;
}

HttpOutcome FakeHttpTransport::failOutcome(int curlCode) {
    HttpOutcome outcome;
    outcome.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    return outcome;
}

void FakeHttpTransport::start(HttpTransfer transfer, Done done) {
    assertMainThread("FakeHttpTransport::start");
    if (_shut) return;
    Recorded record;
    record.method = transfer.type == HttpRequest::Type::POST || !transfer.form.empty() ? "POST" : "GET";
    record.url = transfer.url;
    record.headers = std::move(transfer.headers);
    record.body = std::move(transfer.body);
    record.form = std::move(transfer.form);

    const Rule* rule = nullptr;
    for (const auto& r : _rules) {
        const bool hit = r._match == Match::Exact ? record.url == r._url : record.url.rfind(r._url, 0) == 0;
        if (hit) {
            rule = &r;
            break;
        }
    }
    const bool answerNow = rule && rule->_action != Rule::Action::Hold;
    record.pending = !answerNow;
    _requests.push_back(std::move(record));
    _done.push_back(answerNow ? Done() : std::move(done));
    if (!answerNow) return;
    done(rule->_action == Rule::Action::Reply ? replyOutcome(rule->_code, rule->_body, rule->_headers)
                                              : failOutcome(rule->_curlCode));
}

std::vector<std::size_t> FakeHttpTransport::pending() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < _requests.size(); ++i) {
        if (_requests[i].pending) out.push_back(i);
    }
    return out;
}

bool FakeHttpTransport::complete(std::size_t index, long code, std::string body, std::vector<std::string> headers) {
    if (_shut || index >= _requests.size() || !_requests[index].pending) return false;
    _requests[index].pending = false;
    Done done = std::move(_done[index]);
    done(replyOutcome(code, std::move(body), headers));
    return true;
}

bool FakeHttpTransport::failPending(std::size_t index, int curlCode) {
    if (_shut || index >= _requests.size() || !_requests[index].pending) return false;
    _requests[index].pending = false;
    Done done = std::move(_done[index]);
    done(failOutcome(curlCode));
    return true;
}

void FakeHttpTransport::shutdown() {
    _shut = true;
    _done.clear();
    for (auto& r : _requests) r.pending = false;
}

} // namespace engine
