// HttpClient: request bookkeeping on the main thread and delivery through the main-thread queue.
#include "engine/network/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

HttpClient* s_instance = nullptr;

} // namespace

HttpClient* HttpClient::getInstance() {
    assertMainThread("HttpClient::getInstance");
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    assertMainThread("HttpClient::destroyInstance");
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() : _transport(makeCurlTransport()), _alive(std::make_shared<std::atomic<bool>>(true)) {}

HttpClient::~HttpClient() { dropAll(); }

void HttpClient::dropAll() {
    _alive->store(false);
    if (_transport) _transport->shutdown();
    auto inFlight = std::move(_inFlight);
    _inFlight.clear();
    for (auto& [ticket, request] : inFlight) request->release();
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    assertMainThread("HttpClient::setTransport");
    dropAll();
    _transport = transport ? std::move(transport) : makeCurlTransport();
    _alive = std::make_shared<std::atomic<bool>>(true);
}

void HttpClient::setTimeoutForConnect(int seconds) { _connectTimeout = std::max(1, seconds); }

void HttpClient::setTimeoutForRead(int seconds) { _readTimeout = std::max(1, seconds); }

void HttpClient::send(HttpRequest* request) {
    assertMainThread("HttpClient::send");
    if (!request) return;
    request->retain();
    const uint64_t ticket = _nextTicket++;
    _inFlight.emplace(ticket, request);

    HttpTransfer transfer;
    transfer.type = request->getRequestType();
    transfer.url = request->getUrl();
    transfer.headers = request->getHeaders();
    transfer.form = request->getFormParts();
    if (transfer.form.empty()) transfer.body = request->getRequestData();
    transfer.connectTimeoutSeconds = _connectTimeout;
    transfer.totalTimeoutSeconds = _readTimeout;
    transfer.caInfo = _caInfo;
    transfer.maxBodyBytes = _maxResponseBytes;

    // The director's scheduler lives as long as the process, so a worker may post to it.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    _transport->start(std::move(transfer), [scheduler, alive = _alive, ticket](HttpOutcome outcome) {
        if (!alive->load()) return;
        scheduler->performFunctionInMainThread([alive, ticket, outcome = std::move(outcome)]() mutable {
            if (alive->load() && s_instance) s_instance->deliver(ticket, std::move(outcome));
        });
    });
}

void HttpClient::deliver(uint64_t ticket, HttpOutcome outcome) {
    const auto it = _inFlight.find(ticket);
    if (it == _inFlight.end()) return;
    HttpRequest* request = it->second;
    _inFlight.erase(it);

    // Every transport is held to the limit; libcurl's stops reading at it.
    if (outcome.bodyTooLarge || outcome.body.size() > _maxResponseBytes) {
        const std::string& url = request->getUrl();
        log("HttpClient: reply body of %s larger than %zu bytes; request failed",
            url.substr(0, url.find('?')).c_str(), _maxResponseBytes);
        outcome.completed = false;
        outcome.body.clear();
        outcome.error = "reply body larger than the limit";
    }
    auto* response = new HttpResponse(request);
    response->setSucceed(outcome.completed && outcome.code >= 200 && outcome.code <= 299);
    response->setResponseCode(outcome.code);
    response->setResponseData(std::move(outcome.body));
    response->setResponseHeader(std::move(outcome.header));
    response->setErrorBuffer(outcome.error);
    // Released after the callback even if it throws, so a failing callback leaks nothing.
    struct Releaser {
        HttpResponse* response;
        HttpRequest* request;
        ~Releaser() {
            response->release();
            request->release();
        }
    } releaser{response, request};
    // A copy: the callback may replace itself on the request before sending it again.
    const auto callback = request->getResponseCallback();
    if (callback) callback(this, response);
}

} // namespace engine
