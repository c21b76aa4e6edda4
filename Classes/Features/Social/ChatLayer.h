// ChatLayer: the chat window; so far a named window that takes the pushed lines it is given.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

class ChatData;
class ChatDataInfo;

/** The room's rows and the sending come with the chat work; this window keeps a reference to
 *  every line it takes, released with the window. Main thread only. */
class ChatLayer : public BaseWindow {
public:
    static constexpr const char* kName = "ChatLayer";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static ChatLayer* createChat();

    /** Takes the model's pushed lines (each retained) and empties its pushed list. */
    void takePushedLines(ChatDataInfo* model);
    const std::vector<ChatData*>& getLines() const { return _lines; }

protected:
    ChatLayer() = default;
    ~ChatLayer() override;

private:
    std::vector<ChatData*> _lines;
};
