// Fuzz target: arbitrary bytes as the stored settings file, read, changed and read back after a restart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "engine/files/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::root();
    fuzz_files::write("UserDefault.json", data, size, true);
    engine::UserDefault::destroyInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const char* key : {"setting_lastrmid", "music", "n", "b", ""}) {
        settings->getIntegerForKey(key, -1);
        settings->getBoolForKey(key, true);
    }
    settings->setIntegerForKey("n", 7);
    settings->setBoolForKey("b", true);
    if (settings->getIntegerForKey("n") != 7 || !settings->getBoolForKey("b")) std::abort();
    // Whatever the file held, what was set survives a restart.
    engine::UserDefault::destroyInstance();
    settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey("n") != 7 || !settings->getBoolForKey("b")) std::abort();
    return 0;
}
