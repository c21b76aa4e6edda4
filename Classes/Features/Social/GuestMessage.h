// GuestMessage: the dialog in which the player writes one entry into another player's guest book.
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "engine/text/EditBox.h"

class ButtonNormal;

/**
 * Who may read the entry (0 everyone, 1 the owner only; everyone until a choice) and its text
 * of 3 to 128 bytes; a text outside that is refused with a toast and nothing is sent. Sending
 * closes the dialog with isSent set, which the opener (its delegate) reads when told of the
 * close; any other close leaves it clear. While the text is edited the dialog sits on the
 * keyboard and a touch shield (tag 846) covers the running scene; the shield goes 0.1 s after
 * editing ends, or at once when the dialog closes first. Main thread only.
 */
class GuestMessage : public BaseWindow, public engine::EditBoxDelegate {
public:
    static constexpr int kTag = 842;
    static constexpr int kShieldTag = 846;
    static constexpr int kBoxTag = 124;
    static constexpr int kMinBytes = 3;
    static constexpr int kMaxBytes = 128;
    static constexpr const char* kName = "GuestMessage";

    /** A new autoreleased dialog writing into the book of `uid`; null when it cannot be set up. */
    static GuestMessage* createMessage(int uid);
    virtual bool initWithMessage(int uid);

    int getViewId() const { return _viewId; }
    std::string getGuestString() const { return _text; }
    bool isSent() const { return _sent; }
    int getTargetUid() const { return _targetUid; }
    ButtonNormal* getChoice(int view) const { return view == 0 ? _everyone : _owner; }
    ButtonNormal* getSendButton() const { return _send; }
    engine::EditBox* getBox() const { return _box; }

    void touchEve(ButtonNormal* choice);
    void touchSend();

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void onExit() override;

protected:
    GuestMessage() = default;
    ~GuestMessage() override;

private:
    int _targetUid = 0;
    std::string _text;
    int _viewId = 0;
    bool _sent = false;
    engine::Node* _shield = nullptr;  // retained: the one this dialog put up
    ButtonNormal* _everyone = nullptr;
    ButtonNormal* _owner = nullptr;
    ButtonNormal* _send = nullptr;
    engine::EditBox* _box = nullptr;
};
