// Fuzz target: the avatar lookup reply as the lookup job reads it (Base64, then the JSON object), and the job's end on
// every path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Foundation/ZBase64.h"
#include "UI/HeadSprite.h"
#include "engine/base/Log.h"

namespace {

void check(const std::string& body) {
    const HeadSpriteDown::Reply reply = HeadSpriteDown::readReply(body);
    const bool named = reply.kind == HeadSpriteDown::Reply::kAvatar || reply.kind == HeadSpriteDown::Reply::kPhoto;
    if (!named && !reply.photo.empty()) std::abort();
    // The photo text is a piece of the reply or a number: never larger than what came in, plus a sign.
    if (reply.photo.size() > body.size() + 21) std::abort();
    // Without an account no lookup is sent, so every path but a photo download ends the job here.
    HeadSpriteDown* job = HeadSpriteDown::create();
    if (reply.kind == HeadSpriteDown::Reply::kPhoto && !reply.photo.empty()) {
        job->deleteThis();
    } else {
        job->recHeadURL(body, 1);
    }
    if (HeadSpriteDown::liveCount() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size > (1u << 20)) return 0;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    check(raw);
    // The same bytes as the JSON inside the Base64, so the object reader is reached directly.
    check(ZBase64().Encode(data, static_cast<int>(size)));
    return 0;
}
