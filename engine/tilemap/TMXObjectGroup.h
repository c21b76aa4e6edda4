// TMXObjectGroup: a named list of map objects (rectangles, polygons, polylines, tiles).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXParser.h"

namespace engine {

/**
 * Each object is a ValueMap holding: "name" and "type" only when the file gives them; "x"
 * (float, raw); "y" (float) = map height in tiles × tile height − raw y − raw height (height
 * 0 when absent); "width" and "height"; "points" (polygon) and "polylinePoints" (polyline) as
 * a ValueVector of {"x", "y"} maps holding the raw, unflipped offsets; "gid" (flip bits
 * masked) for tile objects; and the object's properties as text (the keys above win over a
 * property of the same name).
 */
class TMXObjectGroup : public Ref {
public:
    /** Autoreleased. */
    static TMXObjectGroup* create(const TMXObjectGroupInfo& info);

    const std::string& getGroupName() const { return _name; }
    void setGroupName(const std::string& name) { _name = name; }
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;
    ValueVector& getObjects() { return _objects; }
    const ValueVector& getObjects() const { return _objects; }
    /** The first object with that name; an empty map when none. */
    ValueMap getObject(const std::string& name) const;

private:
    TMXObjectGroup() = default;

    std::string _name;
    ValueMap _properties;
    ValueVector _objects;
};

} // namespace engine
