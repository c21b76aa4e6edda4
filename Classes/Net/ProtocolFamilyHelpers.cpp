// The request families' shared helpers: resources, answer reading, toasts and the clock.
#include "Net/ProtocolFamilyHelpers.h"

#include "Foundation/Shorthands.h"
#include "Message/MessageCodec.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/UiShorthands.h"

namespace protocol_family {

// Connects the request families to the account, the message reader and the notices. A balance is
// read, changed within the int range and written back, so a large reward stops at the int limit
// instead of wrapping.
void addResource(ZQAccount& account, int type, int value) {
    account.setResourceValue(type, add(account.getResourceValue(type), value));
}

bool readBody(CMessage& m, google::protobuf::MessageLite& body) { return m.GetProtoRows(body); }

void skipBlock(CMessage& m) {
    m.GetLong();
    // Only this second count decides how many bytes are passed over.
    const int inner = m.GetLong();
    m.GetBytes(inner);
}

void toast(const std::string& key, int r, int g, int b) {
    toastKey(key, engine::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
}

}  // namespace protocol_family
