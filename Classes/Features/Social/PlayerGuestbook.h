// PlayerGuestbook: the guest book of one player; so far only a node that knows whose book it is.
#pragma once

#include "engine/scene/Node.h"

/**
 * A player's guest book window. Its pages, messages and requests belong to the social
 * feature's own work; this body is the node the town opens, carrying the owner's uid.
 * Main thread only.
 */
class PlayerGuestbook : public engine::Node {
public:
    /** A new autoreleased book of that player; null when the node cannot be made. */
    static PlayerGuestbook* createPlayerUser(int uid) {
        auto* book = new PlayerGuestbook();
        if (!book->init()) {
            delete book;
            return nullptr;
        }
        book->_uid = uid;
        book->autorelease();
        return book;
    }
    int getUid() const { return _uid; }

protected:
    PlayerGuestbook() = default;

private:
    int _uid = 0;
};
