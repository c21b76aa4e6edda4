// OSInfo: the device report of the Java side, kept for the whole process.
#pragma once

#include <string>

namespace engine {
class Ref;
}

/**
 * Made on first getInstance with the defaults below and never destroyed. The report
 * ("osCall") overwrites it once per run of the logo scene; the channel account is set after
 * the other store's channel login. Main thread only.
 *
 * The channel name "360" selects the other Android store wherever the store matters; every
 * other value means the Google Play path.
 */
class OSInfo {
public:
    static OSInfo* getInstance();
    /** A fresh record with the defaults; the game uses getInstance, tests their own. */
    OSInfo() = default;

    /**
     * Takes the device report's dictionary: "DeviceType", "SysVersion", "UniqueID", "H1",
     * "language" and "channel" each replace their field when present as a text; a missing key,
     * a value of another kind or a report that is not a dictionary (null included) leaves the
     * field as it was. Nothing of the report is logged.
     */
    void setData(engine::Ref* report);

    const std::string& getDeviceType() const { return _deviceType; }
    const std::string& getSysVersion() const { return _sysVersion; }
    const std::string& getUniqueID() const { return _uniqueId; }
    const std::string& getH1() const { return _h1; }
    const std::string& getDeviceLanguage() const { return _language; }
    const std::string& getChannel() const { return _channel; }
    const std::string& getChuid_Channel() const { return _chuidChannel; }
    const std::string& getUsername_Channel() const { return _usernameChannel; }
    void setChuid_Channel(const std::string& id) { _chuidChannel = id; }
    void setUsername_Channel(const std::string& name) { _usernameChannel = name; }

    OSInfo(const OSInfo&) = delete;
    OSInfo& operator=(const OSInfo&) = delete;

private:
    std::string _deviceType;
    std::string _sysVersion;
    std::string _uniqueId;
    std::string _h1;
    std::string _language = "en";
    std::string _channel = "google_paly";
    std::string _chuidChannel;
    std::string _usernameChannel;
};
