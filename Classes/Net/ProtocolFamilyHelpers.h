// Helpers the protocol logic's request families share: clamped arithmetic, answer reading, toasts, the clock.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"

class CMessage;
class ZQAccount;

namespace google::protobuf {
class MessageLite;
}

namespace protocol_family {

/** a + b or a x b kept inside the int range: amounts come from tables and answers. */
inline int clampedInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
inline int add(int a, int b) {
    return clampedInt(int64_t{a} + b);
}
inline int mul(int a, int b) {
    return clampedInt(int64_t{a} * b);
}

/** res(type) += value on the account. */
void addResource(ZQAccount& account, int type, int value);
/** [n][n][n bytes] parsed from its slice of the frame; false when the counts do not fit or disagree. */
bool readBody(CMessage& m, google::protobuf::MessageLite& body);
/** Skips [n][n][n bytes] of an ignored answer, whatever n is. */
void skipBlock(CMessage& m);
/** The shared shorthands, also by this namespace's name. */
using ::now;
using ::text;
/** A 3 s notice of size 17 with the localized text of `key`. */
void toast(const std::string& key, int r, int g, int b);

}  // namespace protocol_family
