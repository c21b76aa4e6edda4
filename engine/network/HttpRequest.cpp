// HttpRequest's factory, body and form parts.
#include "engine/network/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setRequestData(const char* data, std::size_t n) {
    if (data == nullptr) n = 0;
    _data.assign(data, data + n);
}

void HttpRequest::addFormFile(const std::string& name, const std::string& filePath) {
    _form.push_back({name, filePath, true});
}

void HttpRequest::addFormField(const std::string& name, const std::string& value) {
    _form.push_back({name, value, false});
}

} // namespace engine
