// Kind-checked access to members of the plain JSON documents the keeper holds.
#pragma once

#include <rapidjson/document.h>

#include <string_view>

namespace json_access {

/** A null value that lives for the whole run, returned where a member is absent. */
inline const rapidjson::Value& nullValue() {
    static const rapidjson::Value value;
    return value;
}

/** The member `name` of `v` when `v` is an object that has it; a null value otherwise. */
inline const rapidjson::Value& member(const rapidjson::Value& v, std::string_view name) {
    if (!v.IsObject()) return nullValue();
    const auto it = v.FindMember(rapidjson::StringRef(name.data(), name.size()));
    return it != v.MemberEnd() ? it->value : nullValue();
}

} // namespace json_access
