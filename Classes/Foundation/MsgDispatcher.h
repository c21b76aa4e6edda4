// The schema registry: picks the schema class from a data table's first root member and decodes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Foundation/GameData.h"

namespace GameData {

/**
 * Maps the 47 schema names (compared exactly) to their classes. One instance serves the
 * process (ScDataManager::getMsgDispatcher); it never changes after construction.
 */
class msg_dispatcher_t {
public:
    using builder_t = msg_t* (msg_dispatcher_t::*)(const rapidjson::Value& schemaValue) const;

    msg_dispatcher_t();

    /**
     * Decodes one data table. Returns a holder owning the new schema object (count 1), or
     * throws std::runtime_error: "json format not right" (not JSON), "json must has one field"
     * (root not an object, or empty), "msg not supported<name>" (unknown first member), or a
     * "field needed" error of the schema's decoding: a syntax error anywhere comes first, and
     * of several wrong keys the first in the schema's order is named. Members of the root
     * after the first are ignored. Never reads outside `text`; hostile nesting depth cannot
     * exhaust the stack.
     */
    MyAutoReleaseObj<msg_t> dispatch(std::string_view text) const;

    /** The registered schema names, in registration order. */
    const std::vector<std::string>& names() const { return order_; }

    // Builders from a DOM value: each makes a schema object at its defaults and runs its
    // parse on the value of the root's first member; a null value leaves every default in place.
#define GAMEDATA_DECLARE_BUILDER(schema) msg_t* schema##_dispatcher(const rapidjson::Value& schemaValue) const;
    GAMEDATA_SCHEMAS(GAMEDATA_DECLARE_BUILDER)
#undef GAMEDATA_DECLARE_BUILDER

private:
    static const detail::SchemaEntry* lookup(const void* self, std::string_view name);

    std::vector<std::string> order_;
};

}  // namespace GameData
