// PluginFlurryManager: analytics events sent to the Java side as "FlurryCall" bridge messages.
#pragma once

#include <map>
#include <string>

/** No state; nothing comes back. Only the event forms the connection needs are here so far. Main thread only. */
class PluginFlurryManager {
public:
    static PluginFlurryManager* getInstance();

    /** "logEvent1" = name. */
    void logEvent(const std::string& name);
    /** "logEvent3" = name, "parameters" = {"parameters":[{key: value}, ...]} in byte order of the keys. */
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters);

    /** The "parameters" text of a parameter map. */
    static std::string parameterText(const std::map<std::string, std::string>& parameters);

private:
    PluginFlurryManager() = default;
};
