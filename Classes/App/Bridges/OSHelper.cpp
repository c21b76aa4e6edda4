// OSHelper: the facade over OSInfo and the small platform services beside it.
#include "App/Bridges/OSHelper.h"

#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/OSInfo.h"

#include "engine/files/FileUtils.h"

const char* OSHelper::getDeviceLanguage() { return OSInfo::getInstance()->getDeviceLanguage().c_str(); }
const char* OSHelper::getUniqueID() { return OSInfo::getInstance()->getUniqueID().c_str(); }
const char* OSHelper::getH1() { return OSInfo::getInstance()->getH1().c_str(); }
const char* OSHelper::getDeviceType() { return OSInfo::getInstance()->getDeviceType().c_str(); }
const char* OSHelper::getSysVersion() { return OSInfo::getInstance()->getSysVersion().c_str(); }
int OSHelper::getSysType() { return 1; }
const char* OSHelper::getCountry() { return "NO"; }

void OSHelper::idleTimerDisabled(bool keepOn) {
    JavaBridge::sendWithTexts(JavaBridge::kIdleTimerDisabled, {{JavaBridge::kIdleTimerDisabled, keepOn ? "Y" : "N"}});
}

void OSHelper::moveLocalConfigFile(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    if (writable.empty()) return;  // no writable folder: nothing can be copied
    const std::string folder = writable + "res/sc/";
    files->createDirectory(folder);
    const std::string target = folder + name;
    if (files->isFileExist(target)) return;
    const engine::Data data = files->getDataFromFile(name);
    // The engine writes through a temporary file, so a failed copy never leaves a torn one
    // that would be kept forever.
    if (!data.isNull()) files->writeDataToFile(data, target);
}
