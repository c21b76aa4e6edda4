// Fuzz target: incoming bridge envelopes from the Java side, parsed into Dictionary/Array/String.
#include "platform/MessageBridge.h"

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string name;
    engine::Ref* params = nullptr;
    if (engine::platform::decodeEnvelope(text.c_str(), name, params) && params) {
        // The decoded tree must encode again without trouble.
        (void)engine::platform::encodeEnvelope(name, params);
        params->release();
    }
    return 0;
}
