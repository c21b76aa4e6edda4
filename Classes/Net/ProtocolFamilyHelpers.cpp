// The request families' shared helpers: resources, answer reading, toasts and the clock.
#include "Net/ProtocolFamilyHelpers.h"

#include "Foundation/ResourceManager.h"
#include "Message/MessageCodec.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ClewFont.h"

namespace protocol_family {

void addResource(ZQAccount& account, int type, int value) {
    account.setResourceValue(type, add(account.getResourceValue(type), value));
}

bool readBody(CMessage& m, google::protobuf::MessageLite& body) { return m.GetProtoRows(body); }

void skipBlock(CMessage& m) {
    m.GetLong();
    const int inner = m.GetLong();
    m.GetBytes(inner);
}

int now() {
    return TimeManager::getInstance()->getCurrentTime();
}

std::string localized(const std::string& key) {
    return ResourceManager::getInstance()->getLocalizedStringWithKey(key);
}

void toast(const std::string& key, int r, int g, int b) {
    ClewFont::getInstance()->addClewFont(
        localized(key), engine::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)), 3.f,
        17);
}

}  // namespace protocol_family
