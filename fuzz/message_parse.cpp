// Fuzz target: parses arbitrary bytes as each top-level wire message; the first byte picks the type.
#include "Message/MessageCodec.h"
#include "QuietProtobuf.h"

#include "login_server.pb.h"
#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"
#include "user_wardata.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The prototypes of every top-level message, in file order, then declaration order.
const std::vector<const google::protobuf::Message*>& prototypes() {
    static const std::vector<const google::protobuf::Message*> all = [] {
        std::vector<const google::protobuf::Message*> list;
        for (const google::protobuf::Descriptor* any :
             {LOGIN::CheckVersion::descriptor(), FUNCTION::mUserChapter::descriptor(),
              GUEST::AddGuestBook::descriptor(), GUILD::mUserGuild::descriptor(), LOADING::mUserInfo::descriptor(),
              WAR::mGameWarData::descriptor()}) {
            const google::protobuf::FileDescriptor& file = *any->file();
            for (int i = 0; i < file.message_type_count(); ++i) {
                list.push_back(google::protobuf::MessageFactory::generated_factory()->GetPrototype(file.message_type(i)));
            }
        }
        return list;
    }();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    if (size == 0) return 0;
    const auto& types = prototypes();
    const std::unique_ptr<google::protobuf::Message> message(types[data[0] % types.size()]->New());
    MessageCodec::decode(data + 1, size - 1, *message);

    // Whatever a body left behind must still serialize, and read back to the same bytes.
    // The one exception is the runtime's nesting limit: undeclared groups kept from a body
    // that hit it may serialize deeper than a parse accepts.
    const std::string once = MessageCodec::encode(*message);
    const std::unique_ptr<google::protobuf::Message> again(message->New());
    if (MessageCodec::decode(once.data(), once.size(), *again) && MessageCodec::encode(*again) != once) {
        __builtin_trap();
    }
    return 0;
}
