// MessageCell: one mail of the mailbox: sender tag, age, unclaimed reward icons, title, read tag and delete button.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class MessageCell;
class ZQUserMessage;

/** Told by a row when its delete button is released. */
class CellDelegate {
public:
    virtual ~CellDelegate() = default;
    virtual void CellDeleteBtnCallBackDelegate(MessageCell* row) = 0;
};

/** One reward as a row shows it. */
struct countAndImage {
    int count = 0;
    std::string image;
};

/** The mail is the account's; the tab that shows the row keeps it alive. Main thread only. */
class MessageCell : public engine::Node {
public:
    static constexpr const char* kPanelName = "bg";
    static constexpr const char* kDeleteName = "deleteBtn";
    static constexpr const char* kRewardsName = "wupingNode";

    /** A new autoreleased row, or null (also for a null mail). */
    static MessageCell* createCell(const engine::Size& size, ZQUserMessage* mail);
    /** The rewards with an icon, in the order of the mail's three slots; a slot of 0 is left out. */
    static std::vector<countAndImage> getGiftVec(const ZQUserMessage* mail);

    /** Rebinds to `mail` when given, then renews colours, tag, age, rewards and title. */
    void updateData(ZQUserMessage* mail);
    void setCellDelegate(CellDelegate* delegate) { _delegate = delegate; }
    ZQUserMessage* getMail() const { return _mail; }
    /** The delete button's release. */
    void DeleteCallBack();

protected:
    MessageCell() = default;
    ~MessageCell() override = default;
    bool Init(const engine::Size& size, ZQUserMessage* mail);

private:
    void InitRightBtn();
    void InitLeftWords();

    ZQUserMessage* _mail = nullptr;
    CellDelegate* _delegate = nullptr;  // the tab holding the list that holds this row
    engine::Node* _panel = nullptr;
};
