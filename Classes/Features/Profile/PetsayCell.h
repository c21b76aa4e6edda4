// PetsayCell: one row of the says tab: a line's name, its text and the change button with its dialog and request.
#pragma once

#include <string>

#include "Net/MessageRequest.h"
#include "UI/CommonDialog.h"
#include "engine/ui/TableViewCell.h"

class InputDialog;
class PetsayCell;
class ZQUserSayInfo;

/** Told by a row after its line was changed. */
class PetsayCellDelegate {
public:
    virtual ~PetsayCellDelegate() = default;
    virtual void getRighCallBack(PetsayCell* cell) = 0;
};

/**
 * The row sends the change itself (326937, answered by 392217) and charges the price only when
 * the server acknowledges. The line belongs to the account's say manager. Main thread only.
 */
class PetsayCell : public engine::TableViewCell, public MessageRequestDelegate, public DialogDelegate {
public:
    static constexpr int kRequestId = 326937;
    static constexpr int kReplyId = 392217;
    static constexpr int kBackgroundTag = 111;
    static constexpr int kNameTag = 112;
    static constexpr int kTextTag = 123;
    static constexpr int kButtonTag = 300;
    static constexpr const char* kButtonName = "mybtn";
    static constexpr int kDialogTag = 1001;
    static constexpr int kMinBytes = 3;
    static constexpr int kMaxBytes = 95;
    static constexpr int kBoxLength = 96;
    static constexpr const char* kSendingName = "sending";
    static constexpr const char* kIdleName = "noSend";
    static constexpr const char* kSpinnerName = "loading";

    /** A new autoreleased row for the line; null when it cannot be made. */
    static PetsayCell* createCellByData(ZQUserSayInfo* line);
    /** Rebinds the row (null keeps the current line) and refreshes its texts and button. */
    void updateCellByData(ZQUserSayInfo* line);

    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;
    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;
    /** The buy dialog bought the missing amount: the pending text goes out. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;

    /** The change button was released. */
    void btnCallBack();
    /** The say dialog's OK was released. */
    void dlgBtnCallBack(engine::Ref* sender);

    void setDelegate(PetsayCellDelegate* delegate) { _delegate = delegate; }
    ZQUserSayInfo* getLine() const { return _line; }
    const std::string& getPendingText() const { return _pending; }
    engine::Node* part(int tag) const;

protected:
    PetsayCell() = default;
    ~PetsayCell() override;

private:
    bool initCellByData(ZQUserSayInfo* line);
    void createContent(const std::string& name, const std::string& shown);
    void setinfocell(const std::string& name, const std::string& shown);
    void sendChangeMsg(const std::string& text);
    void setDialogIsSending(bool on);
    std::string nameOf() const;
    std::string textOf() const;

    PetsayCellDelegate* _delegate = nullptr;
    ZQUserSayInfo* _line = nullptr;
    InputDialog* _dialog = nullptr;  // looked up again by its tag before use
    std::string _pending;
    MessageRequest* _request = nullptr;
};
