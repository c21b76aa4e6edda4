// demo::lists: building and editing the list messages of an account's login (game server thread or construction only).
#pragma once

#include "serving/Frame.h"
#include "serving/GameScripts.h"

#include "Message/MessageCodec.h"

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace demo::lists {

/** A message as a body's byte block. */
inline std::vector<uint8_t> block(const google::protobuf::MessageLite& message) {
    return engine::test::BodyWriter().block(MessageCodec::encode(message)).take();
}

/** Changes in place the message of the one-block list `id` of v's lists (nothing when there is none). */
template <class Message, class Edit>
void editList(engine::test::scripts::GameValues& v, uint32_t id, Edit edit) {
    for (engine::test::scripts::ListMessage& list : v.lists) {
        if (list.first != id) continue;
        engine::test::BodyReader in(list.second);
        const auto bytes = in.block();
        Message message;
        if (bytes) MessageCodec::decode(bytes->data(), bytes->size(), message);
        edit(message);
        list.second = block(message);
    }
}

/** Replaces the body of list `id`, or adds the list at the end. */
inline void replaceList(engine::test::scripts::GameValues& v, uint32_t id, std::vector<uint8_t> body) {
    for (engine::test::scripts::ListMessage& list : v.lists) {
        if (list.first == id) {
            list.second = std::move(body);
            return;
        }
    }
    v.lists.emplace_back(id, std::move(body));
}

}  // namespace demo::lists
