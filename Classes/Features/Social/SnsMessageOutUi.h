// SnsMessageOutUi: one opened mail: its state, send time, text, rewards, and the delete and receive buttons.
#pragma once

#include <string>
#include <vector>

#include "UI/BaseWindow.h"

class ButtonNormal;
class SnsMessageOutUi;
class ZQUserMessage;
namespace engine {
class ScrollView;
}

/** The owner of an opened mail: told of the delete and receive buttons. */
class MessageOutUiDelegate {
public:
    virtual ~MessageOutUiDelegate() = default;
    virtual void MessageOutUiDeleteBtnCallBackDelegate(SnsMessageOutUi* window, engine::Node* row) = 0;
    virtual void MessageOutUiReceiveBtnCallBackDelegate(SnsMessageOutUi* window, engine::Node* row) = 0;
};

/**
 * Opening an unread mail marks it read; the state tag shows the state before opening. The mail
 * is the account's; the opener keeps it alive while the window is shown. Main thread only.
 */
class SnsMessageOutUi : public BaseWindow {
public:
    static constexpr const char* kName = "SnsMessageOutUi";
    static constexpr std::size_t kSendTimeMaxBytes = 127;

    /** The open mail window, or null. */
    static SnsMessageOutUi* m_myInstance;

    /** A new autoreleased window for the mail, not yet shown; null for a null mail. */
    static SnsMessageOutUi* createMSGWindow(ZQUserMessage* mail);
    /** "TXT_SEND_TIME" + " " + the age + " " + "TXT_BASE_AGO", cut to 127 bytes at a character boundary. */
    static std::string sendTimeLine(const ZQUserMessage* mail);

    void setMessageOutUiDelegate(MessageOutUiDelegate* delegate) { _delegate = delegate; }
    MessageOutUiDelegate* getMessageOutUiDelegate() const { return _delegate; }
    void SetMessageCell(engine::Node* row) { _row = row; }
    void LeftBtnCallBack();
    void RightBtnCallBack(engine::Node* button);

    engine::Node* getPanel() const { return _panel; }
    ButtonNormal* getReceiveButton() const { return _receive; }
    engine::ScrollView* getTextView() const { return _textView; }

protected:
    SnsMessageOutUi();
    ~SnsMessageOutUi() override;
    bool Init(ZQUserMessage* mail);

private:
    void InitUpText();
    void InitDownBg();
    void InitMiddleStrScrollView(const std::string& text);
    void InitTWoBtn();
    void showReceived();

    ZQUserMessage* _mail = nullptr;  // retained
    MessageOutUiDelegate* _delegate = nullptr;
    engine::Node* _row = nullptr;  // the opener's row, only handed back
    engine::Node* _panel = nullptr;
    ButtonNormal* _receive = nullptr;
    engine::ScrollView* _textView = nullptr;
};
