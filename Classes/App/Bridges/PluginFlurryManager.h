// PluginFlurryManager: analytics events and the analytics user id, sent to the Java side as "FlurryCall".
#pragma once

#include <map>
#include <string>

/**
 * Stateless; every operation sends one "FlurryCall" message and nothing comes back. Callers
 * on the main thread send at once; calls from another thread are handed to the main thread
 * and sent there in a later frame, in the order made.
 */
class PluginFlurryManager {
public:
    static PluginFlurryManager* getInstance();

    /** "logEvent1" = name. */
    void logEvent(const std::string& name);
    /** "logEvent2" = name, "logBool" = "Y" or "N". */
    void logEvent(const std::string& name, bool flag);
    /** "logEvent3" = name, "parameters" = parameterText(parameters). */
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    /** As the map form with the one entry {text: text}. */
    void logEvent(const std::string& name, const std::string& text);
    void logEvent(const std::string& name, const char* text) { logEvent(name, std::string(text ? text : "")); }
    /** "endTimedEvent" = name. */
    void endTimedEvent(const std::string& name);
    /** "setUserID" = id. */
    void setUserID(const std::string& id);

    /**
     * {"parameters":[{key:value},...]}, compact, one object per entry in byte order of the
     * keys; an entry whose key or value is not valid UTF-8 is left out.
     */
    static std::string parameterText(const std::map<std::string, std::string>& parameters);

    PluginFlurryManager(const PluginFlurryManager&) = delete;
    PluginFlurryManager& operator=(const PluginFlurryManager&) = delete;

private:
    PluginFlurryManager() = default;
};
