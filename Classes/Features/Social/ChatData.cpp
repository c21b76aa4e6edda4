// ChatData: how a chat line relates to the player.
#include "Features/Social/ChatData.h"

#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"

ChatLineState ChatData::changeChatState() { return changeChatState(myAccount != nullptr ? myAccount->getUid() : 0); }

ChatLineState ChatData::changeChatState(int ownUid) {
    // The order matters: a line the player sent to itself counts as received.
    ChatLineState state = ChatLineState::System;
    if (_sendto == ownUid && _uid > 0) {
        state = ChatLineState::PrivateToMe;
    } else if (_sendto == 0 && _uid != ownUid) {
        state = ChatLineState::OtherPublic;
    } else if (_uid == ownUid && _sendto == 0) {
        state = ChatLineState::OwnPublic;
    } else if (_uid == ownUid && _sendto > 0) {
        state = ChatLineState::OwnPrivate;
    }
    _state = static_cast<int>(state);
    return state;
}
