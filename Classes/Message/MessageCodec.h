// Serializing and parsing of wire messages in the runtime's partial forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace google::protobuf {
class MessageLite;
}

// Every game reader and writer of a message body goes through these, so that a message
// whose required fields are unset is never refused when sent, and a body that lacks them
// is never rejected or logged when read: the peers do not always fill required fields,
// and the game acts on whatever a body carries.
class MessageCodec {
public:
    // The wire bytes of every field that is set, in field-number order; unset fields,
    // required ones included, are absent. Never fails for a message that fits a frame.
    static std::string encode(const google::protobuf::MessageLite& message);

    // Writes the wire bytes to buffer[0, capacity) and returns how many were written.
    // When they do not fit, returns nothing and leaves the buffer untouched.
    static std::optional<std::size_t> encodeToArray(const google::protobuf::MessageLite& message,
                                                    void* buffer, std::size_t capacity);

    // Clears `message`, then parses exactly `size` bytes at `data` into it. Returns true when
    // the bytes are a well-formed body. A body cut short or malformed returns false and leaves
    // the fields read before the fault; every other field reads 0, empty text or no rows.
    // Missing required fields are not a fault. Undeclared fields are passed over. `data` may
    // be null only when `size` is 0; a null `data` with a non-zero size, or a size beyond
    // what the runtime can parse, leaves the message cleared and returns false.
    static bool decode(const void* data, std::size_t size, google::protobuf::MessageLite& message);
};
