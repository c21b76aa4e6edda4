// HttpRequestManager: sending, the replacement-host retry, delivery and cancelling.
#include "App/Bridges/HttpRequestManager.h"

#include "Foundation/JsonAccess.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/StringHelper.h"

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/notification/NotificationCenter.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Sends GET, POST and upload requests through the engine's HTTP client and reports each outcome to
// the caller's callback at most once. Every send gets a serial that ties the client's response to
// a record of owner and callback. A failed response may first go out again to a replacement host
// under the same serial; otherwise the record is dropped and the callback runs. Cancelling merely
// drops records, so a late response finds none and is ignored.
constexpr const char* kReplaceKey = "GLOBAL_URL_REPLACE";

struct HostRule {
    std::string oldHost;
    std::string newHost;
};

// Empty hosts when the key is undefined, the text is not JSON or a member is not a text.
HostRule replacementRule() {
    const std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey(kReplaceKey);
    if (text == kReplaceKey) return {};
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) return {};
    const rapidjson::Value& oldHost = json_access::member(doc, "old");
    const rapidjson::Value& newHost = json_access::member(doc, "new");
    if (!oldHost.IsString() || !newHost.IsString()) return {};
    return {std::string(oldHost.GetString(), oldHost.GetStringLength()),
            std::string(newHost.GetString(), newHost.GetStringLength())};
}

} // namespace

HttpRequestManager* HttpRequestManager::getInstance() {
    static HttpRequestManager* const instance = new HttpRequestManager();
    return instance;
}

HttpRequestManager::HttpRequestManager() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(HttpRequestManager::removeRequestClass), "msgManagerRemove", nullptr);
}

HttpRequestManager::~HttpRequestManager() {
    if (engine::NotificationCenter* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
}

void HttpRequestManager::httpRequest_GET(engine::Ref* owner, const std::string& url, HttpCallback callback) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    send(request, owner, std::move(callback));
}

void HttpRequestManager::httpRequest_POST(engine::Ref* owner, const std::string& url, const char* body,
                                          HttpCallback callback) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(url);
    // The length comes from strlen, so the body ends at its first NUL; a null body leaves the
    // request without data.
    if (body) request->setRequestData(body, std::strlen(body));
    send(request, owner, std::move(callback));
}

// The unused int only sets this upload apart from the POST above, whose other parameters have the
// same types.
void HttpRequestManager::httpRequest_POST(engine::Ref* owner, const std::string& url, const char* filePath,
                                          int /*unused*/, HttpCallback callback) {
    const std::string path = filePath ? filePath : "";
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(url);
    request->setRequestData(path.data(), path.size());
    request->addFormFile("file1", path);
    request->addFormField("submit", "Upload");
    send(request, owner, std::move(callback));
}

void HttpRequestManager::send(engine::HttpRequest* request, engine::Ref* owner, HttpCallback callback) {
    const uint64_t serial = _nextSerial++;
    std::weak_ptr<int> alive = _alive;
    // The weak pointer is tested before `this` is used, since a response may come after the
    // manager is gone. The serial is captured rather than the record, because records move within
    // the vector as others are erased.
    request->setResponseCallback([this, alive, serial](engine::HttpClient*, engine::HttpResponse* response) {
        if (!alive.expired()) onResponse(serial, response);
    });
    // Stored before the request is sent, so the response finds its record however soon it comes.
    _records.push_back({owner, std::move(callback), serial});
    engine::HttpClient::getInstance()->send(request);
}

bool HttpRequestManager::hasRecord(uint64_t serial) const {
    return std::any_of(_records.begin(), _records.end(), [serial](const Record& r) { return r.serial == serial; });
}

bool HttpRequestManager::retry(engine::HttpRequest* request) const {
    const HostRule rule = replacementRule();
    if (rule.oldHost.empty() || rule.newHost.empty()) return false;
    const std::string& url = request->getUrl();
    if (url.find(rule.newHost) != std::string::npos || url.find(rule.oldHost) == std::string::npos) return false;
    request->setUrl(StringHelper::replaceAll(url, rule.oldHost, rule.newHost));
    // The same request object is sent again with its response callback, so the answer returns to
    // onResponse under the same serial.
    engine::HttpClient::getInstance()->send(request);
    return true;
}

void HttpRequestManager::onResponse(uint64_t serial, engine::HttpResponse* response) {
    if (!hasRecord(serial)) return;  // the owner cancelled
    const bool ok = response->isSucceed();
    // The record stays in place during a retry, so the owner can still cancel and hears nothing of
    // the first failure.
    if (!ok && retry(response->getHttpRequest())) return;
    // This search always succeeds: the record was there on entry, and a retry that returns false
    // leaves the records alone.
    const auto first = std::find_if(_records.begin(), _records.end(), [serial](const Record& r) { return r.serial == serial; });
    const HttpCallback callback = std::move(first->callback);
    // Dropped before the call, so the callback may send, cancel or be cancelled freely.
    std::erase_if(_records, [serial](const Record& r) { return r.serial == serial; });
    if (!callback) return;
    if (ok) {
        const std::vector<char>& data = *response->getResponseData();
        callback(std::string(data.begin(), data.end()), kSucceed);
    } else {
        callback(std::string(), kFailed);
    }
}

void HttpRequestManager::removeHttpRequest(engine::Ref* owner) {
    // Drops every record of this owner, including those sent with a null owner when null is
    // passed; the requests themselves are not stopped.
    std::erase_if(_records, [owner](const Record& r) { return r.owner == owner; });
}

void HttpRequestManager::removeRequestClass(engine::Ref* owner) { removeHttpRequest(owner); }
