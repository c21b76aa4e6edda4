// ChatClewFont: the chat ticker near the top of the home or visit screen; so far a plain bar of two labels.
#pragma once

#include <string>

#include "engine/scene/Node.h"

/**
 * A helper object: every getInstance is a new autoreleased one. The ticker node holds the sender
 * label (named "name") and the text label (named "text") side by side; it is added to the parent
 * and removed after "GLOBAL_CHATROOM_GET_NEW_SHOW_TIME" seconds (3 when missing). The three-slice
 * background and the clipping of long lines come with the chat work. Main thread only.
 */
class ChatClewFont : public engine::Node {
public:
    static constexpr const char* kTickerName = "ChatClewFont";

    static ChatClewFont* getInstance();
    /** Builds the ticker, adds it to `parent` (nothing without one) and returns it. */
    engine::Node* createChatFont(const std::string& name, const std::string& text, engine::Node* parent,
                                 bool onVisit);
    /** The ticker node of the two labels, not added anywhere. */
    engine::Node* showChatFont(const std::string& name, const std::string& text);

protected:
    ChatClewFont() = default;
    ~ChatClewFont() override = default;
};
