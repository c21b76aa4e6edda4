// OSInfo: the singleton and the reading of the device report.
#include "App/Bridges/OSInfo.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"

namespace {

// The text under `key`, or the field unchanged when the key is missing or not a text.
void take(const engine::Dictionary& report, const char* key, std::string& field) {
    if (const auto* value = dynamic_cast<const engine::String*>(report.objectForKey(key))) field = value->str();
}

} // namespace

OSInfo* OSInfo::getInstance() {
    static OSInfo* const instance = new OSInfo();
    return instance;
}

void OSInfo::setData(engine::Ref* report) {
    const auto* dict = dynamic_cast<const engine::Dictionary*>(report);
    if (!dict) return;
    take(*dict, "DeviceType", _deviceType);
    take(*dict, "SysVersion", _sysVersion);
    take(*dict, "UniqueID", _uniqueId);
    take(*dict, "H1", _h1);
    take(*dict, "language", _language);
    take(*dict, "channel", _channel);
}
