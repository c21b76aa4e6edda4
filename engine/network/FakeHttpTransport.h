// FakeHttpTransport: a scripted stand-in for libcurl that records every request (tests).
#pragma once

#include "engine/network/HttpTransport.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/**
 * Main thread only. Rules are tried in the order made, on an exact URL or a prefix; the
 * first that matches decides. Unmatched requests, and those of a hold() rule, stay pending
 * until complete() or failPending(). Answers go through HttpClient as usual, so callbacks
 * still run in a later frame.
 */
class FakeHttpTransport final : public HttpTransport {
public:
    enum class Match { Exact, Prefix };

    struct Recorded {
        std::string method;  // "GET" or "POST"
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::vector<HttpFormPart> form;
        bool pending = false;
    };

    class Rule {
    public:
        /** Answers with the status and body; headers are whole lines ("Name: value"). */
        void reply(long code, std::string body, std::vector<std::string> headers = {});
        /** A failed transfer with the libcurl error code's text: success false, status 0. */
        void fail(int curlCode);
        /** Keeps matching requests pending. */
        void hold();

    private:
        friend class FakeHttpTransport;
        enum class Action { Hold, Reply, Fail };
        std::string _url;
        Match _match = Match::Exact;
        Action _action = Action::Hold;
        long _code = 0;
        std::string _body;
        std::vector<std::string> _headers;
        int _curlCode = 0;
    };

    /** A new rule (last in order). The reference stays valid for the transport's lifetime. */
    Rule& when(const std::string& url, Match match = Match::Exact);
    Rule& whenPrefix(const std::string& prefix) { return when(prefix, Match::Prefix); }

    const std::vector<Recorded>& requests() const { return _requests; }
    /** Indexes into requests() of those still pending. */
    std::vector<std::size_t> pending() const;
    /** Answers a pending request; false when `index` is not pending. */
    bool complete(std::size_t index, long code, std::string body, std::vector<std::string> headers = {});
    /** Fails a pending request (couldn't connect by default); false when not pending. */
    bool failPending(std::size_t index, int curlCode = 7);

    void start(HttpTransfer transfer, Done done) override;
    void shutdown() override;

private:
    static HttpOutcome replyOutcome(long code, std::string body, const std::vector<std::string>& headers);
    static HttpOutcome failOutcome(int curlCode);

    std::deque<Rule> _rules;
    std::vector<Recorded> _requests;
    std::vector<Done> _done;  // by request index; emptied once answered
    bool _shut = false;
};

} // namespace engine
