// The schema registry and the decoding of one data-table text.
#include "Foundation/MsgDispatcher.h"

#include <array>
#include <string_view>

namespace GameData {
namespace {

template <class Schema>
msg_t* build(const rapidjson::Value& schemaValue) {
    MyAutoReleaseObj<msg_t> holder(new Schema());
    static_cast<Schema*>(holder.get())->parse(schemaValue);
    return holder.detach();
}

template <class Schema>
msg_t* make(void** row) {
    auto* schema = new Schema();
    *row = schema;
    return schema;
}

// The schema names and their entries in registration order, and an index of the names made at
// compile time: every table text is looked up here, and a search through a tree of names cost
// a small table a good part of its decoding.
#define GAMEDATA_NAME(schema) std::string_view(#schema),
constexpr std::array kNames{GAMEDATA_SCHEMAS(GAMEDATA_NAME)};
#undef GAMEDATA_NAME
constexpr detail::KeyIndex kIndex(kNames);
#define GAMEDATA_ENTRY(schema) detail::SchemaEntry{&make<schema>, &schema::rowInfo},
constexpr detail::SchemaEntry kEntries[] = {GAMEDATA_SCHEMAS(GAMEDATA_ENTRY)};
#undef GAMEDATA_ENTRY

}  // namespace

msg_dispatcher_t::msg_dispatcher_t() : order_(kNames.begin(), kNames.end()) {}

#define GAMEDATA_DEFINE_BUILDER(schema)                                               \
    msg_t* msg_dispatcher_t::schema##_dispatcher(const rapidjson::Value& schemaValue) const { \
        return build<schema>(schemaValue);                                            \
    }
GAMEDATA_SCHEMAS(GAMEDATA_DEFINE_BUILDER)
#undef GAMEDATA_DEFINE_BUILDER

const detail::SchemaEntry* msg_dispatcher_t::lookup(const void*, std::string_view name) {
    const int i = kIndex.find(name);
    return i < 0 ? nullptr : &kEntries[i];
}

MyAutoReleaseObj<msg_t> msg_dispatcher_t::dispatch(std::string_view text) const {
    // One streaming pass fills the schema object as the text is read; no document is built.
    return MyAutoReleaseObj<msg_t>(detail::decodeTable(text, &msg_dispatcher_t::lookup, this));
}

}  // namespace GameData
