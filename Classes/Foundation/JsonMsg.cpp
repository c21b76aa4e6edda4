// The field reader's array rules, its "field needed" errors, and the member lookup shared by every row type.
#include "Foundation/JsonMsg.h"

#include <cstdio>
#include <stdexcept>

namespace GameData {

json_instream_t& json_instream_t::decode(const char* key, const rapidjson::Value& value, std::vector<int32_t>& out) {
    if (value.IsNull()) return *this;
    if (!value.IsArray()) fail(key, "Array");
    out.reserve(out.size() + value.Size());
    for (const auto& element : value.GetArray()) {
        if (element.IsInt()) {
            out.push_back(element.GetInt());
        } else if (element.IsNull()) {
            out.push_back(0);
        } else {
            fail(key, "int32_t");
        }
    }
    return *this;
}

json_instream_t& json_instream_t::decode(const char* key, const rapidjson::Value& value,
                                         std::vector<std::string>& out) {
    if (value.IsNull()) return *this;
    if (!value.IsArray()) fail(key, "Array");
    out.reserve(out.size() + value.Size());
    for (const auto& element : value.GetArray()) {
        if (element.IsString()) {
            out.emplace_back(element.GetString(), element.GetStringLength());
        } else if (element.IsNull()) {
            out.emplace_back();
        } else {
            fail(key, "string");
        }
    }
    return *this;
}

void json_instream_t::fail(const char* key, const char* kindWord) {
    std::snprintf(message_, sizeof message_, "%s::%s[%s] field needed", stream_, key, kindWord);
    throw std::runtime_error(message_);
}

namespace detail {

const rapidjson::Value& nullValue() {
    static const rapidjson::Value null;
    return null;
}

void collectMembers(const rapidjson::Value& object, const KeyIndex& index, const rapidjson::Value** found) {
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        const int i = index.find(std::string_view(m->name.GetString(), m->name.GetStringLength()));
        if (i >= 0 && found[i] == nullptr) found[i] = &m->value;  // the first occurrence counts
    }
}

}  // namespace detail
}  // namespace GameData
