// Fuzz target: arbitrary bytes as a received stream, cut into frames and read field by field.
#include "QuietProtobuf.h"
#include "Net/CMessage.h"
#include "Net/FrameCutter.h"

#include <google/protobuf/wrappers.pb.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Reads one frame with a sequence of readers chosen by its own bytes, as listeners would.
void readFrame(const char* bytes, int length) {
    CMessage m;
    m.SetMsg(bytes, length);
    CMessage copy(m);
    const std::string ops(bytes, static_cast<std::size_t>(length));
    char text[128];
    std::string s;
    google::protobuf::StringValue proto;
    for (std::size_t i = 8; i < ops.size() && i < 40; ++i) {
        switch (static_cast<unsigned char>(ops[i]) % 6) {
            case 0:
                copy.GetLong();
                break;
            case 1:
                copy.GetStr(text, static_cast<int>(sizeof text));
                break;
            case 2:
                copy.GetStr(s);
                break;
            case 3: {
                // The caller sizes its buffer from the count only after the reader agreed it fits.
                const int n = copy.GetLong();
                std::vector<char> out(n >= 0 && n <= copy.getSize() ? static_cast<std::size_t>(n) : 1);
                copy.GetEx(out.data(), n);
                break;
            }
            case 4:
                copy.GetProto(proto);
                break;
            default:
                copy.GetStr(text, static_cast<int>(static_cast<unsigned char>(ops[i]) % 5));
                break;
        }
    }
    m.GetLong();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    if (size == 0) return 0;
    // The first byte picks the read sizes, so one input is also tried as many small reads.
    const std::size_t step = 1 + data[0] % 64;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    FrameCutter cutter(1 << 20);
    const FrameCutter::Sink sink = [](const char* frame, int n) { readFrame(frame, n); };
    for (std::size_t pos = 0; pos < length; pos += step) {
        const std::size_t n = pos + step <= length ? step : length - pos;
        if (!cutter.feed(stream + pos, n, sink)) break;
        if (cutter.buffered() > (1u << 20) + step) __builtin_trap();  // buffering must stay bounded
    }
    return 0;
}
