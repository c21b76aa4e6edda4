// Serializing and parsing of wire messages in the runtime's partial forms.
#include "Message/MessageCodec.h"

#include <google/protobuf/message_lite.h>

#include <climits>

std::string MessageCodec::encode(const google::protobuf::MessageLite& message) {
    std::string bytes;
    // The partial form skips the initialization check that would refuse (or, in a debug
    // runtime, abort on) a message with unset required fields.
    if (!message.SerializePartialToString(&bytes)) bytes.clear();
    return bytes;
}

std::optional<std::size_t> MessageCodec::encodeToArray(const google::protobuf::MessageLite& message,
                                                       void* buffer, const std::size_t capacity) {
    const std::size_t size = message.ByteSizeLong();
    if (size > capacity || size > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    if (size == 0) return 0;
    if (buffer == nullptr) return std::nullopt;
    if (!message.SerializePartialToArray(buffer, static_cast<int>(size))) return std::nullopt;
    return size;
}

bool MessageCodec::decode(const void* data, const std::size_t size, google::protobuf::MessageLite& message) {
    if (size > static_cast<std::size_t>(INT_MAX) || (data == nullptr && size != 0)) {
        message.Clear();
        return false;
    }
    // The partial form neither rejects nor logs a body that lacks required fields, and on a
    // malformed body keeps what was read before the fault.
    return message.ParsePartialFromArray(data, static_cast<int>(size));
}
