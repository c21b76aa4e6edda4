// The message bridge: Jansson envelopes both ways, and delivery through the main-thread queue.
#include "platform/MessageBridge.h"

#include "platform/JavaSide.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <jansson.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine::platform {
namespace {

// Messages leave as JSON envelopes through a static Java call and come in through the exported
// native function at the end. An incoming envelope is decoded at once, but its handler is looked
// up and run only when the scheduler's queue gets to it, so selectors added or removed in between
// count. Parameters are converted between engine objects and JSON by a pair of recursive functions
// that are not exact inverses, since incoming numbers and booleans become texts. The selector list
// is shared state, used on the main thread.
constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";

// One registration; group serves removal only, and delivery looks at name alone.
struct Selector {
    std::string group;
    std::string name;
    NDKHelper::Handler handler;
};

// Kept in registration order, which decides who gets a message when a name is registered twice.
std::vector<Selector>& selectors() {
    static std::vector<Selector> list;
    return list;
}

// Returns a new reference that the caller owns, or null for a null object or an unsupported type.
// Jansson also gives null for text that is not valid UTF-8 and for a real that is NaN or infinite.
json_t* toJson(Ref* object) {
    if (!object) return nullptr;
    if (auto* dict = dynamic_cast<Dictionary*>(object)) {
        json_t* out = json_object();
        for (const auto& [key, value] : dict->entries()) {
            // A member without a JSON form is left out with its key, rather than written as null.
            if (json_t* member = toJson(value)) json_object_setn_new(out, key.data(), key.size(), member);
        }
        return out;
    }
    if (auto* array = dynamic_cast<Array*>(object)) {
        json_t* out = json_array();
        for (Ref* item : array->items()) {
            // A skipped element moves the later ones down, so positions can differ from the source
            // array.
            if (json_t* element = toJson(item)) json_array_append_new(out, element);
        }
        return out;
    }
    if (auto* s = dynamic_cast<String*>(object)) return json_stringn(s->str().data(), s->str().size());
    if (auto* i = dynamic_cast<Integer*>(object)) return json_integer(i->getValue());
    if (auto* f = dynamic_cast<Float*>(object)) return json_real(f->getValue());
    if (auto* d = dynamic_cast<Double*>(object)) return json_real(d->getValue());
    if (auto* b = dynamic_cast<Bool*>(object)) return json_boolean(b->getValue());
    return nullptr;
}

// Gives the fewest digits that read back as the same double, whatever the locale: 2.50 becomes
// "2.5" and 3.0 becomes "3". That form needs far less than 64 characters, so the error code is not
// tested.
std::string shortest(double v) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

// Objects are made with `new` (count 1), outside the pool, so a worker-free entry can hold them.
Ref* fromJson(json_t* value) {
    switch (json_typeof(value)) {
        case JSON_OBJECT: {
            auto* dict = new Dictionary();
            const char* key;
            json_t* member;
            json_object_foreach(value, key, member) {
                if (Ref* converted = fromJson(member)) {
                    dict->setObject(converted, key);
                    // Drops the creation count, leaving the container's reference as the only one.
                    converted->release();
                }
            }
            return dict;
        }
        case JSON_ARRAY: {
            auto* array = new Array();
            std::size_t index;
            json_t* element;
            json_array_foreach(value, index, element) {
                // Nulls are dropped here too: [1,null,2] becomes an array of the two texts "1" and
                // "2".
                if (Ref* converted = fromJson(element)) {
                    array->addObject(converted);
                    converted->release();
                }
            }
            return array;
        }
        case JSON_STRING: return new String(std::string(json_string_value(value), json_string_length(value)));
        case JSON_INTEGER: return new String(std::to_string(json_integer_value(value)));
        case JSON_REAL: return new String(shortest(json_real_value(value)));
        case JSON_TRUE: return new String("true");
        case JSON_FALSE: return new String("false");
        case JSON_NULL: return nullptr;
    }
    return nullptr;
}

} // namespace

// Null params leave their key out, so "osCall" alone gives {"calling_method_name":"osCall"}, while
// an empty dictionary is still written as {}.
std::string encodeEnvelope(const std::string& name, Ref* params) {
    json_t* root = json_object();
    if (json_t* n = json_stringn(name.data(), name.size())) json_object_set_new(root, kNameKey, n);
    if (json_t* p = toJson(params)) json_object_set_new(root, kParamsKey, p);
    char* text = json_dumps(root, JSON_COMPACT | JSON_SORT_KEYS);
    std::string out = text ? text : "{}";
    std::free(text);
    json_decref(root);
    return out;
}

// On false, name and params are left untouched. On true, params is either null, for a missing or
// null value, or an object with one count that the caller must release.
bool decodeEnvelope(const char* text, std::string& name, Ref*& params) {
    if (!text) return false;
    json_error_t error;
    json_t* root = json_loads(text, 0, &error);
    if (!root) return false;
    json_t* n = json_is_object(root) ? json_object_get(root, kNameKey) : nullptr;
    if (!json_is_string(n)) {
        json_decref(root);
        return false;
    }
    // n and p are borrowed from root, so both are copied or converted before root is released.
    name.assign(json_string_value(n), json_string_length(n));
    json_t* p = json_object_get(root, kParamsKey);
    params = p ? fromJson(p) : nullptr;
    json_decref(root);
    return true;
}

void SendMessageWithParams(const std::string& name, Dictionary* params) {
    assertMainThread("SendMessageWithParams");
    // The class path, name and signature must equal the sink's registration to the character, or
    // the call is only logged as not found. The sink runs inside this call.
    JavaSide::getInstance().callStaticVoid("com/easyndk/classes/AndroidNDKHelper", "RecieveCppMessage",
                                           "(Ljava/lang/String;)V", {encodeEnvelope(name, params)});
}

void NDKHelper::addHandler(const std::string& group, const std::string& name, Handler handler) {
    assertMainThread("NDKHelper::AddSelector");
    // Duplicates are kept: a second handler for a name gets messages only once the first has been
    // removed.
    selectors().push_back({group, name, std::move(handler)});
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& group) {
    assertMainThread("NDKHelper::RemoveSelectorsInGroup");
    std::erase_if(selectors(), [&](const Selector& s) { return s.group == group; });
}

void NDKHelper::RemoveAllSelectors() {
    assertMainThread("NDKHelper::RemoveAllSelectors");
    selectors().clear();
}

bool NDKHelper::hasSelector(const std::string& name) {
    for (const auto& s : selectors()) {
        if (s.name == name) return true;
    }
    return false;
}

// The first match in registration order takes the message and no other handler sees it. params
// stays the caller's, so a handler that keeps it needs its own reference.
bool NDKHelper::deliver(const std::string& name, Ref* params) {
    for (const auto& s : selectors()) {
        if (s.name != name) continue;
        // A copy: the handler may remove its own group.
        const Handler handler = s.handler;
        handler(Director::getInstance()->getRunningScene(), params);
        // Returns without touching the loop again, because the handler may have changed the list
        // and invalidated its iterators.
        return true;
    }
    log("bridge: no selector for \"%s\" at delivery, message dropped", name.c_str());
    return false;
}

} // namespace engine::platform

extern "C" void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(const char* envelope) {
    using namespace engine;
    assertMainThread("CPPNativeCallHandler");
    std::string name;
    Ref* params = nullptr;
    if (!platform::decodeEnvelope(envelope, name, params)) {
        log("bridge: dropped an incoming message that is not a named JSON envelope");
        return;
    }
    // Released when the queued function goes, whether it ran or the queue was cleared.
    std::shared_ptr<Ref> held(params, [](Ref* r) {
        // A shared_ptr given a deleter calls it even for a null pointer, which is what a message
        // without params holds.
        if (r) r->release();
    });
    // A std::function must be copyable, so the params travel in a shared_ptr, and copies of the
    // closure still release them just once.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [name = std::move(name), held] { platform::NDKHelper::deliver(name, held.get()); });
}
