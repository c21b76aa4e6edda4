// Chat test helpers: Base64 as the chat server writes names and texts, and a chat listener that hears a frame after the model has.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Foundation/ZBase64.h"
#include "Net/CMessage.h"
#include "Net/MsgManagerListener.h"

namespace chat_test {

inline std::string b64(const std::string& s) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

/** A chat listener registered after the model, so a frame it has seen the model has handled. */
class Seen : public MsgManagerListener {
public:
    std::vector<int> ids;
    void dispatchMsg(CMessage* m) override { ids.push_back(m->getMsgId()); }
    int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

}  // namespace chat_test
