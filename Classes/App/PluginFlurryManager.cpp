// PluginFlurryManager: the bridge messages of the analytics events.
#include "App/PluginFlurryManager.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "platform/MessageBridge.h"

#include <jansson.h>

#include <memory>

// Turns analytics events into "FlurryCall" bridge messages, each built as a fresh dictionary and
// sent at once with no reply awaited. A plain event carries its name alone. An event with
// parameters also carries one string of compact JSON, which parameterText builds from the map.
PluginFlurryManager* PluginFlurryManager::getInstance() {
    static PluginFlurryManager instance;
    return &instance;
}

void PluginFlurryManager::logEvent(const std::string& name) {
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(name), "logEvent1");
    engine::platform::SendMessageWithParams("FlurryCall", params);
}

void PluginFlurryManager::logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(name), "logEvent3");
    params->setObject(engine::String::create(parameterText(parameters)), "parameters");
    engine::platform::SendMessageWithParams("FlurryCall", params);
}

std::string PluginFlurryManager::parameterText(const std::map<std::string, std::string>& parameters) {
    json_t* list = json_array();
    // std::map walks its keys in byte order already.
    for (const auto& [key, value] : parameters) {
        json_t* one = json_object();
        // The _new calls take over the reference they are given, so the single json_decref on the
        // root frees the whole tree.
        json_object_set_new(one, key.c_str(), json_stringn(value.data(), value.size()));
        json_array_append_new(list, one);
    }
    json_t* root = json_object();
    json_object_set_new(root, "parameters", list);
    // json_dumps returns a malloc'ed string that the caller must free, or null on failure, which
    // becomes an empty text.
    const std::unique_ptr<char, decltype(&free)> text(json_dumps(root, JSON_COMPACT), &free);
    json_decref(root);
    return text ? std::string(text.get()) : std::string();
}
