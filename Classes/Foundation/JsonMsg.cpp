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

void collectMembers(const rapidjson::Value& object, const std::string_view* keys, std::size_t count,
                    const rapidjson::Value** found) {
    // Files usually list keys in the schema's order, so the key after the last match is
    // tried first; a miss scans the rest of the list once, round from there.
    std::size_t next = 0;
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        const std::string_view name(m->name.GetString(), m->name.GetStringLength());
        for (std::size_t tried = 0; tried < count; ++tried) {
            std::size_t i = next + tried;
            if (i >= count) i -= count;
            if (keys[i] != name) continue;
            if (found[i] == nullptr) found[i] = &m->value;  // the first occurrence counts
            next = i + 1 == count ? 0 : i + 1;
            break;
        }
    }
}

}  // namespace detail
}  // namespace GameData
