// TMXObjectGroup: creation and lookups by name.
#include "engine/tilemap/TMXObjectGroup.h"

#include <new>

namespace engine {

// Builds an autoreleased group from copies of the parsed data and answers name lookups with
// copies, so a caller may change a result without touching the group.
TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
    auto* group = new (std::nothrow) TMXObjectGroup();
    if (!group) return nullptr;
    group->_name = info.name;
    group->_properties = info.properties;
    group->_objects = info.objects;
    group->autorelease();
    return group;
}

Value TMXObjectGroup::getProperty(const std::string& name) const {
    const auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : _objects) {
        // The list is open to callers through getObjects, so other kinds of value are passed over.
        if (object.getType() != Value::Type::MAP) continue;
        const ValueMap& map = object.asValueMap();
        const auto it = map.find("name");
        // An unnamed object has no such key and is passed over.
        if (it != map.end() && it->second.asString() == name) return map;
    }
    return ValueMap();
}

} // namespace engine
