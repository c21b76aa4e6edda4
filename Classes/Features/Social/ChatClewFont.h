// ChatClewFont: the chat ticker near the top of the home or visit screen.
#pragma once

#include <string>

#include "engine/scene/Node.h"

/**
 * A helper object: every getInstance is a new autoreleased one, keeping no state. The ticker is
 * a three-slice bar (named "ChatClewFont") holding a content node ("content") with the sender
 * label ("name") and the text label ("text") side by side; a content wider than the bar's clip
 * width sits in a scroll view ("clip") that cuts its right end off. The ticker is added to the
 * parent and removed after "GLOBAL_CHATROOM_GET_NEW_SHOW_TIME" seconds (3 when missing), or
 * with the parent when that goes first; tickers of several lines may overlap. Every length is
 * scaled. Main thread only.
 */
class ChatClewFont : public engine::Node {
public:
    static constexpr const char* kTickerName = "ChatClewFont";
    static constexpr const char* kContentName = "content";
    static constexpr const char* kClipName = "clip";

    static ChatClewFont* getInstance();
    /** Builds the ticker, places it for the home (onVisit false) or visit screen, adds it to
     *  `parent` (nothing without one) and returns it. */
    engine::Node* createChatFont(const std::string& name, const std::string& text, engine::Node* parent,
                                 bool onVisit);
    /** The ticker placed for the home screen, not added anywhere. */
    engine::Node* showChatFont(const std::string& name, const std::string& text);
    /** Takes a ticker off its parent, with its actions. */
    static void removeChatFont(engine::Ref* node);

protected:
    ChatClewFont() = default;
    ~ChatClewFont() override = default;
};
