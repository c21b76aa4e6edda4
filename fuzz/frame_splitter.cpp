// Fuzz target: arbitrary bytes as a client's stream to the loopback servers, cut by their frame splitter and read field by field.
#include "serving/Frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using engine::test::BodyReader;
using engine::test::Frame;
using engine::test::FrameSplitter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the read sizes, so one input is also tried as many small reads.
    const std::size_t step = 1 + data[0] % 64;
    FrameSplitter splitter;
    bool failed = false;
    for (std::size_t pos = 1; pos < size; pos += step) {
        const std::size_t n = pos + step <= size ? step : size - pos;
        std::vector<Frame> frames;
        const FrameSplitter::Status status = splitter.feed(data + pos, n, frames);
        // Nothing is accepted after a protocol error, and a buffer never outgrows one frame.
        if (failed && (status != FrameSplitter::Status::ProtocolError || !frames.empty())) __builtin_trap();
        if (status == FrameSplitter::Status::ProtocolError) {
            failed = true;
            if (splitter.buffered() != 0) __builtin_trap();
        }
        if (splitter.buffered() > Frame::kMaxLength + step) __builtin_trap();
        for (const Frame& frame : frames) {
            if (frame.body.size() + Frame::kHeaderBytes > Frame::kMaxLength) __builtin_trap();
            BodyReader in(frame.body);
            for (std::size_t i = 0; i < frame.body.size() && i < 16 && !in.failed(); ++i) {
                switch (frame.body[i] % 3) {
                    case 0: in.u32(); break;
                    case 1: in.text(); break;
                    default: in.block(); break;
                }
            }
            if (in.remaining() > frame.body.size()) __builtin_trap();
        }
    }
    return 0;
}
