// HttpRequest and HttpResponse: one HTTP exchange as the game builds it and reads its answer.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

/** One part of a multipart/form-data body. */
struct HttpFormPart {
    std::string name;
    std::string value;    // the text, or the file's path for a file part
    bool isFile = false;  // a file part is sent under the file's base name
};

/**
 * A request (main thread). HttpClient::send retains it until its callback has returned;
 * the callback may change the URL and send the same request again.
 */
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    /** Autoreleased (main thread). */
    static HttpRequest* create();

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    /** Copies n bytes; ignored when the request has form parts. */
    void setRequestData(const char* data, std::size_t n);
    const std::vector<char>& getRequestData() const { return _data; }
    /** Whole header lines, "Name: value". */
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getResponseCallback() const { return _callback; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    /** Not owned. */
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    /** Multipart parts, sent in the order added (the body becomes multipart/form-data). */
    void addFormFile(const std::string& name, const std::string& filePath);
    void addFormField(const std::string& name, const std::string& value);
    const std::vector<HttpFormPart>& getFormParts() const { return _form; }
    void clearForm() { _form.clear(); }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    Callback _callback;
    std::string _tag;
    void* _userData = nullptr;
    std::vector<HttpFormPart> _form;
};

/**
 * The answer handed to the callback; the client owns it and releases it after the callback.
 * The status and the body are kept whether or not the exchange succeeded.
 */
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    /** The request answered (retained by the client while the callback runs). */
    HttpRequest* getHttpRequest() const { return _request; }
    /** The transfer completed and the status is 200-299. */
    bool isSucceed() const { return _succeed; }
    /** 0 when no status line arrived. */
    long getResponseCode() const { return _code; }
    std::vector<char>* getResponseData() { return &_data; }
    /** The raw header lines as received (status lines included). */
    std::vector<char>* getResponseHeader() { return &_header; }
    /** Empty on success, else why the transfer failed. */
    const char* getErrorBuffer() const { return _error.c_str(); }

    void setSucceed(bool on) { _succeed = on; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    void setResponseHeader(std::vector<char> header) { _header = std::move(header); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _code = 0;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

} // namespace engine
