// Fuzz target: arbitrary bytes as the stored settings file, read, changed and read back after a restart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/statvfs.h>

#include "FuzzFiles.h"
#include "engine/files/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::root();
    const std::string path = fuzz_files::write("UserDefault.json", data, size, true);
    engine::UserDefault::destroyInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const char* key : {"setting_lastrmid", "music", "n", "b", ""}) {
        settings->getIntegerForKey(key, -1);
        settings->getBoolForKey(key, true);
    }
    settings->setIntegerForKey("n", 7);
    settings->setBoolForKey("b", true);
    if (settings->getIntegerForKey("n") != 7 || !settings->getBoolForKey("b")) std::abort();
    // Whatever the file held, what was set reaches the disk and survives a restart. Only a full
    // disk may leave the old file in place (the change is then lost at the restart, as documented).
    settings->flush();
    const std::string stored = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (stored == std::string(reinterpret_cast<const char*>(data), size) &&
        stored.find("\"n\":7") == std::string::npos) {
        struct statvfs disk {};
        if (statvfs(path.c_str(), &disk) == 0 && disk.f_bavail * disk.f_frsize < (64u << 20)) return 0;
        std::abort();
    }
    engine::UserDefault::destroyInstance();
    settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey("n") != 7 || !settings->getBoolForKey("b")) std::abort();
    return 0;
}
