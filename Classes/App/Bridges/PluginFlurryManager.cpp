// PluginFlurryManager: the "FlurryCall" forms and the parameter text.
#include "App/Bridges/PluginFlurryManager.h"

#include "App/Bridges/JavaBridge.h"

#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <jansson.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The bridge is main-thread only; the downloader's worker sends its events through the queue.
void send(Texts texts) {
    // On the main thread the message goes out before the call returns, so nothing is queued.
    if (engine::isMainThread()) {
        JavaBridge::sendWithTexts(JavaBridge::kFlurryCall, texts);
        return;
    }
    // The closure owns the texts, because by the time the scheduler runs it this call has returned
    // and its argument is gone.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [texts = std::move(texts)] { JavaBridge::sendWithTexts(JavaBridge::kFlurryCall, texts); });
}

} // namespace

PluginFlurryManager* PluginFlurryManager::getInstance() {
    static PluginFlurryManager instance;
    return &instance;
}

void PluginFlurryManager::logEvent(const std::string& name) { send({{"logEvent1", name}}); }

void PluginFlurryManager::logEvent(const std::string& name, bool flag) {
    send({{"logEvent2", name}, {"logBool", flag ? "Y" : "N"}});
}

void PluginFlurryManager::logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    send({{"logEvent3", name}, {"parameters", parameterText(parameters)}});
}

// The text serves as both key and value: logEvent("shop", "open") sends the parameters
// {"parameters":[{"open":"open"}]}. Naming the map type makes the call land in the map overload.
void PluginFlurryManager::logEvent(const std::string& name, const std::string& text) {
    logEvent(name, std::map<std::string, std::string>{{text, text}});
}

void PluginFlurryManager::endTimedEvent(const std::string& name) { send({{"endTimedEvent", name}}); }

void PluginFlurryManager::setUserID(const std::string& id) { send({{"setUserID", id}}); }

std::string PluginFlurryManager::parameterText(const std::map<std::string, std::string>& parameters) {
    // An array of one-entry objects keeps the map's order: {a: 1, b: 2} becomes
    // {"parameters":[{"a":"1"},{"b":"2"}]}.
    json_t* list = json_array();
    for (const auto& [key, value] : parameters) {
        json_t* text = json_stringn(value.data(), value.size());
        // Skipping here leaks nothing, as the entry object is not made yet.
        if (!text) continue;  // not UTF-8
        json_t* entry = json_object();
        // The call takes over the reference to text even when it refuses the key, so on failure
        // only the entry is left to release.
        if (json_object_setn_new(entry, key.data(), key.size(), text) == 0) {
            json_array_append_new(list, entry);
        } else {
            json_decref(entry);
        }
    }
    json_t* root = json_object();
    // The root now owns the list and through it every entry, so the single json_decref(root) below
    // frees the whole tree.
    json_object_set_new(root, "parameters", list);
    char* dumped = json_dumps(root, JSON_COMPACT);
    // A failed dump still yields well-formed JSON with an empty list. The text is copied here, so
    // the C buffer can be freed straight after.
    std::string out = dumped ? dumped : "{\"parameters\":[]}";
    std::free(dumped);
    json_decref(root);
    return out;
}
