// The schema registry and the decoding of one data-table text.
#include "Foundation/MsgDispatcher.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace GameData {
namespace {

template <class Schema>
msg_t* build(const rapidjson::Value& schemaValue) {
    MyAutoReleaseObj<msg_t> holder(new Schema());
    static_cast<Schema*>(holder.get())->parse(schemaValue);
    return holder.detach();
}

}  // namespace

msg_dispatcher_t::msg_dispatcher_t() {
#define GAMEDATA_REGISTER(schema)                                      \
    builders_.emplace(#schema, &msg_dispatcher_t::schema##_dispatcher); \
    order_.emplace_back(#schema);
    GAMEDATA_SCHEMAS(GAMEDATA_REGISTER)
#undef GAMEDATA_REGISTER
}

#define GAMEDATA_DEFINE_BUILDER(schema)                                               \
    msg_t* msg_dispatcher_t::schema##_dispatcher(const rapidjson::Value& schemaValue) const { \
        return build<schema>(schemaValue);                                            \
    }
GAMEDATA_SCHEMAS(GAMEDATA_DEFINE_BUILDER)
#undef GAMEDATA_DEFINE_BUILDER

MyAutoReleaseObj<msg_t> msg_dispatcher_t::dispatch(std::string_view text) const {
    // A raw NUL byte is never valid JSON, but the parser takes it for the end of the text and
    // would accept a complete document followed by a NUL and anything at all.
    if (text.find('\0') != std::string_view::npos) throw std::runtime_error("json format not right");
    rapidjson::Document document;
    // Iterative: the parser keeps its nesting on the heap, so a deeply nested hostile file
    // cannot overflow the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) throw std::runtime_error("json format not right");
    if (!document.IsObject() || document.MemberCount() == 0) throw std::runtime_error("json must has one field");

    const auto& first = *document.MemberBegin();
    const std::string_view name(first.name.GetString(), first.name.GetStringLength());
    const auto entry = builders_.find(name);
    if (entry == builders_.end()) {
        char message[256];
        std::snprintf(message, sizeof message, "msg not supported<%s>", first.name.GetString());
        throw std::runtime_error(message);
    }
    return MyAutoReleaseObj<msg_t>((this->*(entry->second))(first.value));
}

}  // namespace GameData
