// Fuzz target: arbitrary texts as the advert channels' weights in the text table, read into the channel list.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "App/Bridges/AdManager.h"
#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"

namespace {

// The bytes as a JSON string, so the table always parses and the text reaches the reader whole.
std::string quoted(const uint8_t* data, size_t size) {
    std::string out = "\"";
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    fuzz_files::root();
    fuzz_files::write("res/language/en.lproj/text.sc",
                      "{\"s_text\":{\"GLOBAL_VIDEO_CHANNEL_RATE\":" + quoted(data, size) + "}}");
    ScDataManager::getInstance()->loadLoadingSC();
    AdManager::destroyInstance();
    AdManager* ads = AdManager::getInstance();
    ads->initChannel();
    // Every listed channel has a name before its colon and a weight above 0.
    for (const S_AdInfo& channel : ads->getChannels()) {
        if (channel.weight <= 0 || channel.name.find(':') != std::string::npos) std::abort();
    }
    if (ads->getChannels().size() > size / 2) std::abort();
    AdManager::destroyInstance();
    ScDataManager::destroy();
    return 0;
}
