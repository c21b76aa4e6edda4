// HttpRequestManager: the request records and the delivery of answers to their owners.
#include "App/HttpRequestManager.h"

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/notification/NotificationCenter.h"

#include <algorithm>

// The instance is made once and not freed. Registration runs again on each call, so the first call
// after a new notification centre appears signs up with that one.
HttpRequestManager* HttpRequestManager::getInstance() {
    static HttpRequestManager* instance = new HttpRequestManager();
    instance->observe();
    return instance;
}

HttpRequestManager::HttpRequestManager() = default;

void HttpRequestManager::observe() {
    // The centre is replaced on every restart; a repeated registration with the same one is
    // ignored, and none is made while there is no centre (every request registers again).
    engine::NotificationCenter* centre = engine::NotificationCenter::peekInstance();
    if (centre == nullptr) return;
    centre->addObserver(this, static_cast<engine::SEL_CallFuncO>(&HttpRequestManager::removeRequestClass),
                        "msgManagerRemove", nullptr);
}

void HttpRequestManager::httpRequest_GET(engine::Ref* owner, const std::string& url, Callback callback) {
    observe();
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) { onResponse(client, response); });
    // The record goes in before the send, so onResponse can find it whenever the answer comes. The
    // pointer in it only identifies the request.
    m_records.push_back({owner, std::move(callback), request});
    engine::HttpClient::getInstance()->send(request);
    // This gives up the reference from new; from here on the client keeps the request alive.
    request->release();
}

void HttpRequestManager::removeHttpRequest(engine::Ref* owner) {
    // Cancelling drops the record and leaves the transfer alone: a later answer finds no record in
    // onResponse and is ignored.
    std::erase_if(m_records, [owner](const Record& r) { return r.owner == owner; });
}

void HttpRequestManager::removeRequestClass(engine::Ref* owner) { removeHttpRequest(owner); }

void HttpRequestManager::onResponse(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::HttpRequest* request = response->getHttpRequest();
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [request](const Record& r) { return r.request == request; });
    if (it == m_records.end()) return;
    // The callback is moved out and its record erased before it runs, because it may start or
    // cancel requests itself, which changes m_records and would invalidate the iterator.
    Callback callback = std::move(it->callback);
    std::erase_if(m_records, [request](const Record& r) { return r.request == request; });
    if (!callback) return;
    if (response->isSucceed()) {
        const std::vector<char>* data = response->getResponseData();
        callback(std::string(data->begin(), data->end()), kSucceeded);
    } else {
        callback("", kFailed);
    }
}
