// PetsayCell: building and refreshing a says row, the change dialog, the length and price checks, sending 326937 and its acknowledgement.
#include "Features/Profile/PetsayCell.h"

#include "Features/Profile/TuJianParts.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/SayInfoManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ButtonWithRes.h"
#include "UI/InputDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

#include "user_guestbook.pb.h"

namespace {

using tujian::text;

// Shows one line of a pet's sayings and lets the player replace its text for a price. A press on
// the row's button checks the VIP level and opens the input dialog; its confirm button checks
// length and funds, with a detour through the purchase window if the funds fall short, and then
// sends the text. The row keeps the unsent text and the one open request, while the dialog is
// found by its window tag and its name marks whether a change is being sent. Only the matching
// acknowledgement charges the price, stores the text, informs the delegate and closes the dialog.
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGrey(143, 143, 143);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kHint(242, 146, 40);
const engine::Color3B kSuccess(170, 249, 255);

// Base64 form of the text, used both in the message and in the local record; textOf reverses it
// for display.
std::string encoded(const std::string& plain) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
}

// Does nothing for a missing node or one that is not a label, so callers may pass the result of
// part() unchecked.
void setLabel(engine::Node* node, const std::string& shown) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(shown);
}

// Amount the player has of that resource; 0 without an account, so anything with a price then
// counts as too dear.
int held(int paymode) { return myAccount != nullptr ? myAccount->getResourceValue(paymode) : 0; }

// Looks the dialog up by tag each time instead of trusting a kept pointer, so a dialog closed in
// the meantime gives null.
InputDialog* openDialog() {
    return dynamic_cast<InputDialog*>(WindowManager::getInstance()->getWindowByTag(PetsayCell::kDialogTag));
}

}  // namespace

// On failure the row is deleted directly, so the destructor must also cope with a row that has no
// request and no dialog.
PetsayCell* PetsayCell::createCellByData(ZQUserSayInfo* line) {
    auto* cell = new PetsayCell();
    if (!cell->initCellByData(line)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

PetsayCell::~PetsayCell() {
    if (_request != nullptr) {
        // Detached before the release, because the request may live on elsewhere and would
        // otherwise report to a destroyed row.
        _request->setDelegate(nullptr);
        _request->release();
    }
    // The dialogs may outlive the row (every window closed at once): they must not call back.
    if (InputDialog* dialog = openDialog(); dialog != nullptr && dialog == _dialog && dialog->leftButton != nullptr) {
        // The listener captured this row. The pointer comparison makes sure that only this row's
        // own dialog is silenced, as other rows open theirs under the same tag.
        dialog->leftButton->addTouchEndedListener(nullptr);
    }
    for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        auto* buy = dynamic_cast<BuyResourceLayer*>(window);
        // Purchase windows are not remembered by the row, so the open windows are searched for
        // those that still name it as delegate.
        if (buy != nullptr && buy->delegate == this) buy->delegate = nullptr;
    }
}

std::string PetsayCell::nameOf() const {
    const ZQSayInfo* row = _line != nullptr ? _line->getSayInfo() : nullptr;
    return row != nullptr ? text(row->getName()) : std::string();
}

// The player's own text comes first and is stored encoded; an empty one falls back to the default
// text of the table row.
std::string PetsayCell::textOf() const {
    if (_line == nullptr) return std::string();
    if (!_line->getSay().empty()) return ZBase64::DecodeText(_line->getSay());
    const ZQSayInfo* row = _line->getSayInfo();
    return row != nullptr ? text(row->getSay()) : std::string();
}

// The line is set before the content is built, which reads its price and VIP level. The button is
// added last, so its presence tells that the content was built to the end.
bool PetsayCell::initCellByData(ZQUserSayInfo* line) {
    if (!init() || line == nullptr || line->getSayInfo() == nullptr) return false;
    _line = line;
    createContent(nameOf(), textOf());
    return part(kButtonTag) != nullptr;
}

// The parts are children of the background, not of the row itself. Without a background the answer
// is null for any tag.
engine::Node* PetsayCell::part(int tag) const {
    engine::Node* bg = getChildByTag(kBackgroundTag);
    if (tag == kBackgroundTag || bg == nullptr) return bg;
    return bg->getChildByTag(tag);
}

void PetsayCell::createContent(const std::string& name, const std::string& shown) {
    engine::Node* bg = UiUtil::createShadowBg(engine::Color3B(241, 206, 141), engine::Size(s(729), s(120)), 1, s(7), s(8),
                                              s(5), s(8), s(4), true);
    if (bg == nullptr) return;
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(bg, 0, kBackgroundTag);
    const engine::Size size = bg->getContentSize();

    engine::Label* title = UiUtil::createWithBMFont(name, 17, engine::Color3B::WHITE, engine::TextHAlignment::LEFT,
                                                    static_cast<int>(s(700)));
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(21), size.height - s(20));
    bg->addChild(title, 0, kNameTag);

    engine::Label* said = UiUtil::createTTF(shown, static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B(51, 51, 51),
                                            engine::Size(s(500), 0));
    said->setAnchorPoint(engine::Vec2(0, 1));
    // Placed under the title by its scaled height, since the title may be drawn at a scale other
    // than 1.
    said->setPosition(s(21), title->getPositionY() - title->getContentSize().height * title->getScaleY() - s(12));
    bg->addChild(said, 4, kTextTag);

    const ZQSayInfo* row = _line->getSayInfo();
    auto* button = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, engine::Size(s(138), s(47)), kBlue,
                                                 text("TXT_BASE_CHANGE"), 0, std::string());
    if (button == nullptr) return;
    button->setPosition(s(642), s(40));
    button->setName(kButtonName);
    button->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) btnCallBack();
    });
    bg->addChild(button, 4, kButtonTag);
    const int vip = myAccount != nullptr ? myAccount->getVip() : 0;
    // Below the needed VIP level the button is grey and shows no price, but it still reacts, and
    // the press explains which level is required.
    if (vip < row->getVip()) {
        button->setColor(kGrey);
    } else if (row->getPrice() > 0) {
        button->setIconName(UiUtil::getResourceIconForId(row->getPaymode()));
        button->setNumber(row->getPrice());
        // A red price warns that the resource is short; having exactly the price is enough.
        button->setNumberColor(held(row->getPaymode()) < row->getPrice() ? kRed : engine::Color3B::WHITE);
    }
}

// Null means refresh with the line already held.
void PetsayCell::updateCellByData(ZQUserSayInfo* line) {
    if (line != nullptr) _line = line;
    setinfocell(nameOf(), textOf());
}

void PetsayCell::setinfocell(const std::string& name, const std::string& shown) {
    setLabel(part(kNameTag), name);
    setLabel(part(kTextTag), shown);
    auto* button = dynamic_cast<ButtonWithResTopright*>(part(kButtonTag));
    if (button == nullptr || _line == nullptr || _line->getSayInfo() == nullptr) return;
    const int vip = myAccount != nullptr ? myAccount->getVip() : 0;
    button->setColor(vip < _line->getSayInfo()->getVip() ? kGrey : kBlue);
    button->setNumAndImageVisible(false);
}

void PetsayCell::btnCallBack() {
    const ZQSayInfo* row = _line != nullptr ? _line->getSayInfo() : nullptr;
    if (row == nullptr || myAccount == nullptr) return;
    if (myAccount->getVip() < row->getVip()) {
        std::string shown = text("TXT_USER_SAY_NEED_VIP_TIPS");
        const std::string mark = "<$1>";
        // Fills in each placeholder: with level 3, "VIP <$1>" becomes "VIP 3". The search goes on
        // from the inserted number, whose digits cannot form the mark again, so the loop ends.
        for (std::size_t at = shown.find(mark); at != std::string::npos; at = shown.find(mark, at)) {
            shown.replace(at, mark.size(), std::to_string(row->getVip()));
        }
        toast(shown, kHint);
        return;
    }
    InputDialog* dialog = InputDialog::createSayDlg(row->getPrice(), UiUtil::getResourceIconForId(row->getPaymode()));
    if (dialog == nullptr) return;
    // Remembered so that the destructor can tell this row's dialog from one opened by another row.
    _dialog = dialog;
    if (dialog->leftButton != nullptr) {
        dialog->leftButton->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) dlgBtnCallBack(sender);
        });
        if (held(row->getPaymode()) < row->getPrice()) {
            if (auto* ok = dynamic_cast<ButtonWithResTopright*>(dialog->leftButton)) ok->setNumberColor(kRed);
        }
    }
    dialog->setMaxLength(kBoxLength);
    // The tag must be set for openDialog to find the window; the sending state and the closing at
    // the end depend on it.
    dialog->setTag(kDialogTag);
    dialog->addAtSceneCenter(true, true);
}

void PetsayCell::dlgBtnCallBack(engine::Ref* sender) {
    _dialog = openDialog();
    // The dialog's name serves as a lock: while a change is being sent, further presses are
    // ignored.
    if (_dialog == nullptr || _dialog->getName() == kSendingName) return;
    if (dynamic_cast<BaseButton*>(sender) == nullptr) return;
    const ZQSayInfo* row = _line != nullptr ? _line->getSayInfo() : nullptr;
    if (row == nullptr) return;
    _pending = _dialog->getpEditBox() != nullptr ? _dialog->getpEditBox()->getText() : _dialog->inputText;
    const int bytes = static_cast<int>(_pending.size());
    // The limits count bytes and not characters. In UTF-8 a Chinese character usually takes three
    // bytes, so such a text reaches the upper limit with far fewer characters than a Latin one.
    if (bytes < kMinBytes || bytes > kMaxBytes) {
        toast(text("TXT_SAY_SOMETHING_LENGTH_NOTE"), kRed);
        return;
    }
    const int have = held(row->getPaymode());
    if (have < row->getPrice()) {
        // Offers just the missing amount: with a price of 50 and 20 held, 30 are to be bought. The
        // dialog stays open and the text stays in _pending for the callback after the purchase.
        BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{row->getPaymode()},
                                                                         std::vector<int>{row->getPrice() - have});
        if (buy == nullptr) return;
        buy->delegate = this;
        buy->addAtSceneCenter(true, true);
        return;
    }
    sendChangeMsg(_pending);
}

// The text passed the length check before the purchase window opened, so the saved copy is sent
// without reading the dialog again.
void PetsayCell::GemsBuyBtnClick(CommonDialog*) { sendChangeMsg(_pending); }

void PetsayCell::DialogBtnClick(CommonDialog*, BaseButton*, TouchType) {}

void PetsayCell::sendChangeMsg(const std::string& plain) {
    const ZQSayInfo* row = _line != nullptr ? _line->getSayInfo() : nullptr;
    if (row == nullptr) return;
    if (_request != nullptr) {
        // Only one request is followed at a time. An earlier one is detached before it is
        // released, so its answer cannot reach this row.
        _request->setDelegate(nullptr);
        _request->release();
        _request = nullptr;
    }
    GUEST::mAddUserSay change;
    change.set_sayid(row->getSayid());
    change.set_saytxt(encoded(plain));
    const std::string bytes = change.SerializeAsString();
    auto* message = new CMessage(kRequestId);
    message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    // The length goes ahead of the serialised bytes, which may contain zeros and so cannot be
    // ended by one.
    message->Add(static_cast<int>(bytes.size()));
    message->AddEx(bytes.data(), static_cast<int>(bytes.size()));
    _request = MessageRequest::sendQueued(this, message, kReplyId);
    setDialogIsSending(true);
}

// Switches the dialog between editing and sending; without an open dialog there is nothing to
// switch.
void PetsayCell::setDialogIsSending(bool on) {
    InputDialog* dialog = openDialog();
    if (dialog == nullptr) return;
    BaseButton* ok = dialog->leftButton;
    engine::Node* content = dialog->getContent();
    if (ok != nullptr) ok->setColor(on ? kGrey : kBlue);
    dialog->setName(on ? kSendingName : kIdleName);
    if (content != nullptr) {
        // The search by name keeps a repeated call from adding a second spinner.
        if (on && ok != nullptr && content->getChildByName(kSpinnerName) == nullptr) {
            const engine::Vec2 at(ok->getPositionX() + ok->getContentSize().width / 2 + s(40), ok->getPositionY());
            if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(40)), at)) {
                spinner->setName(kSpinnerName);
                content->addChild(spinner);
            }
        } else if (!on) {
            if (engine::Node* spinner = content->getChildByName(kSpinnerName)) spinner->removeFromParent();
        }
    }
    if (BaseButton* close = dialog->getCloseButton()) {
        // Closing is blocked while the change is under way, so the dialog is still there when the
        // answer arrives, and allowed again afterwards.
        dialog->setTouchColse(!on);
        close->setMainSpChange(on);
        close->setEnabled(!on);
    }
}

void PetsayCell::finishMessage(MessageRequest* request) {
    // Answers to a request that was replaced or already handled no longer match the current one
    // and are ignored.
    if (request == nullptr || request != _request || _line == nullptr || _line->getSayInfo() == nullptr) return;
    // One acknowledgement per change: a repeated one must not charge again.
    MessageRequest::drop(_request);
    const ZQSayInfo* row = _line->getSayInfo();
    // The server took the change: it is shown and charged even when the player spent the
    // resource meanwhile, so the dialog never stays stuck in its sending state.
    toast(text("TXT_USER_SAY_EDIT_OK_TIPS"), kSuccess);
    setDialogIsSending(false);
    if (myAccount != nullptr && row->getPrice() > 0) myAccount->chargeAccepted(row->getPaymode(), row->getPrice());
    // Stored before the delegate is called, so a refresh from there already shows the new text.
    _line->setSay(encoded(_pending));
    // The delegate may rebuild its list and drop this row. The extra reference keeps the row alive
    // until the dialog is closed and the pointer cleared.
    retain();
    if (_delegate != nullptr) _delegate->getRighCallBack(this);
    if (InputDialog* dialog = openDialog()) dialog->removeWindowFromParent();
    _dialog = nullptr;
    release();
}

void PetsayCell::failMessage(MessageRequest*) {}
