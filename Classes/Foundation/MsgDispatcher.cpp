// The schema registry and the decoding of one data-table text.
#include "Foundation/MsgDispatcher.h"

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

}  // namespace

msg_dispatcher_t::msg_dispatcher_t() {
#define GAMEDATA_REGISTER(schema)                                                    \
    schemas_.emplace(#schema, detail::SchemaEntry{&make<schema>, &schema::rowInfo}); \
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

const detail::SchemaEntry* msg_dispatcher_t::lookup(const void* self, std::string_view name) {
    const auto& schemas = static_cast<const msg_dispatcher_t*>(self)->schemas_;
    const auto entry = schemas.find(name);
    return entry != schemas.end() ? &entry->second : nullptr;
}

MyAutoReleaseObj<msg_t> msg_dispatcher_t::dispatch(std::string_view text) const {
    // One streaming pass fills the schema object as the text is read; no document is built.
    return MyAutoReleaseObj<msg_t>(detail::decodeTable(text, &msg_dispatcher_t::lookup, this));
}

}  // namespace GameData
