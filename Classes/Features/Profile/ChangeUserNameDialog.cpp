// ChangeUserNameDialog: opening, the OK and cancel paths, the card purchase and the answer.
#include "Features/Profile/ChangeUserNameDialog.h"

#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/BaseButton.h"
#include "UI/ButtonWithRes.h"
#include "UI/InputDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/UiShorthands.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

namespace {

// Runs the rename from opening the dialog to the server's answer. create fills one class-wide
// slot, and button, timer and close callbacks look the controller up there instead of capturing
// it, so a late callback finds either null or the present controller. OK checks the length, then
// sends at once (tutorial or card held) or opens the purchase dialog, whose confirmation sends.
// showWait comes before each send, and the answer or the time-out takes the wait down. Removal
// notifications clear the dialog pointers, so the entry points test _input before using it.
constexpr int kTutorialState = 9;
constexpr int kNamingStage = 11;
const engine::Color3B kRefusedColor(173, 51, 51);
const engine::Color3B kToastColor(255, 0, 0);

// Read anew at each call, so the OK path follows the account's state at the click, not the one at
// opening.
bool inTutorial() { return myAccount != nullptr && myAccount->getState() == kTutorialState && myAccount->getNewuser() == kNamingStage; }

// A record with a count of 0 is no card, and neither is a missing account, manager or record.
bool holdsCard() {
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQUserItem* owned = items != nullptr ? items->getUserItemForItemVector(InputDialog::renameItemId()) : nullptr;
    return owned != nullptr && owned->getValue() > 0;
}

/** The kept controller when it drives the dialog holding `sender`. */
ChangeUserNameDialog* controllerOf(engine::Ref* sender) {
    ChangeUserNameDialog* c = ChangeUserNameDialog::getInstance();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (c == nullptr || node == nullptr || c->getInputDialog() == nullptr) return nullptr;
    // Climbs from the button to its dialog. A button of a dialog the kept controller does not
    // drive reaches the root without a match, and its click is dropped.
    for (; node != nullptr; node = node->getParent()) {
        if (node == c->getInputDialog()) return c;
    }
    return nullptr;
}

}  // namespace

void ChangeUserNameDialog::dropInstance() {
    ChangeUserNameDialog* old = m_myInstance;
    // The slot is emptied before the window closes, so a callback run by the closing finds no
    // controller and a nested call returns at once. The release comes last because the closing may
    // still call into the old object.
    m_myInstance = nullptr;
    if (old == nullptr) return;
    if (old->_input != nullptr && old->_input->getParent() != nullptr) old->_input->removeWindowFromParent();
    old->release();
}

ChangeUserNameDialog* ChangeUserNameDialog::create(ChangeUserNameDelegate* delegate) {
    // A controller left from before would keep observing and would be lost once the slot is overwritten.
    dropInstance();
    // The slot owns the one reference that new gives. There is no autorelease; dropInstance
    // releases it.
    m_myInstance = new ChangeUserNameDialog();
    if (!m_myInstance->initMyself(delegate)) {
        dropInstance();
        return nullptr;
    }
    return m_myInstance;
}

void ChangeUserNameDialog::forgetDelegate(const ChangeUserNameDelegate* delegate) {
    // The comparison keeps a delegate that was already replaced by a later create from clearing
    // its successor.
    if (m_myInstance != nullptr && m_myInstance->_delegate == delegate) m_myInstance->_delegate = nullptr;
}

bool ChangeUserNameDialog::isInputOk(const std::string& name) {
    // Counts bytes, not characters: in UTF-8 one three-byte character already passes, and six of
    // them fill the limit of 18.
    return name.size() >= kMinBytes && name.size() <= kMaxBytes;
}

ChangeUserNameDialog::~ChangeUserNameDialog() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    if (m_myInstance == this) m_myInstance = nullptr;
    // The purchase dialog can outlive the controller, so its pointer back is cleared, but only
    // while it still points here.
    if (_buy != nullptr && _buy->delegate == this) _buy->delegate = nullptr;
}

void ChangeUserNameDialog::windowGone(engine::Ref* window) {
    if (window == nullptr) return;
    if (window == _input) {
        _input = nullptr;
        // The loading sprite is a child of the dialog's content, so its pointer is of no use once
        // the dialog goes.
        _wait = nullptr;
    }
    if (window == _buy) _buy = nullptr;
}

bool ChangeUserNameDialog::initMyself(ChangeUserNameDelegate* delegate) {
    // Observed first, so that a dialog gone with its scene is never named again.
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(ChangeUserNameDialog::windowGone), BaseWindow::kRemoveNotification, nullptr);
    const bool tutorial = inTutorial();
    const std::string note = text("TXT_CHANGE_NICKNAME_LENGTH_NOTE");
    const std::string prompt = tutorial ? note : text("TXT_CHANGE_USER_NICKNAME_CARD_FREE") + "\n" + note;
    InputDialog* input = InputDialog::Create(text("TXT_CHANGE_NICKNAME"), prompt, InputDialog::kNickname);
    // Tested before _input is set: on failure create drops the controller with no dialog to close.
    if (input == nullptr || input->leftButton == nullptr || input->rightButton == nullptr) return false;
    _input = input;
    _delegate = delegate;
    input->leftButton->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
        if (type != TouchReleased) return;
        if (ChangeUserNameDialog* c = controllerOf(sender)) c->inputDlgLeftBtnCallBack(sender);
    });
    input->rightButton->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
        if (type != TouchReleased) return;
        if (ChangeUserNameDialog* c = controllerOf(sender)) c->inputDlgRightBtnCallBack(sender);
    });
    input->addAtSceneCenter(true, true);
    // Naming cannot be cancelled in the tutorial: the cancel button is hidden, OK moves to the
    // middle and its card count disappears.
    if (tutorial) {
        input->leftButton->setVisible(false);
        const float width = input->getContent() != nullptr ? input->getContent()->getContentSize().width : 0.f;
        input->rightButton->setPositionX(width / 2);
        if (auto* ok = dynamic_cast<ButtonWithResTopright*>(input->rightButton)) ok->setNumAndImageVisible(false);
        // The fixed parts take 6 bytes, so a uid of up to 12 digits stays within the limit; uid
        // 1234 gives "vorn1234_0", 10 bytes.
        input->setEditBoxShowStr("vorn" + std::to_string(myAccount->getUid()) + "_0");
    } else if (myAccount != nullptr) {
        input->setEditBoxShowStr(myAccount->getUsername());
    }
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(ChangeUserNameDialog::msgNetWorkCallBack), kNotification, nullptr);
    return true;
}

namespace {
constexpr const char* kWaitKey = "renameWait";
}  // namespace

void ChangeUserNameDialog::showWait() {
    // The answer has no time-out of its own: silence must not leave both buttons off for good.
    _input->unschedule(kWaitKey);
    // The timer hangs on the dialog under a key, so hideWait can cancel it by name and a repeated
    // wait starts the full time again.
    _input->scheduleOnce(
        [](float) {
            if (ChangeUserNameDialog* c = m_myInstance) c->waitTimedOut();
        },
        NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT"), kWaitKey);
    engine::Label* prompt = _input->getContnetLabel();
    // A sprite already turning is kept; a second call then only restarts the timer.
    if (_wait == nullptr) {
        const engine::Vec2 at = prompt != nullptr ? prompt->getPosition() : engine::Vec2::ZERO;
        if (LoadingSprite* wait = LoadingSprite::createLoading(static_cast<int>(ScaleFactor::getIphoneIpadValue(40)), at)) {
            wait->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            _input->getContent()->addChild(wait);
            _wait = wait;
        }
    }
    if (prompt != nullptr) prompt->setVisible(false);
}

void ChangeUserNameDialog::waitTimedOut() {
    // No sprite means the wait is already over, so there is nothing to undo or report.
    if (_input == nullptr || _wait == nullptr) return;
    hideWait();
    if (engine::Label* prompt = _input->getContnetLabel()) prompt->setVisible(true);
    _input->leftButton->setEnabled(true);
    _input->rightButton->setEnabled(true);
    toast(text("TXT_GET_DATA_FAILED"), engine::Color3B(255, 0, 0));
}

void ChangeUserNameDialog::hideWait() {
    if (_input != nullptr) _input->unschedule(kWaitKey);
    if (_wait == nullptr) return;
    _wait->removeAllChildren();
    _wait->removeFromParent();
    _wait = nullptr;
}

void ChangeUserNameDialog::send() { OperationSceneServerLogic::requestChangeUserName(_input->getpEditBox()->getText()); }

void ChangeUserNameDialog::inputDlgRightBtnCallBack(engine::Ref* sender) {
    if (dynamic_cast<BaseButton*>(sender) == nullptr || _input == nullptr) return;
    const std::string name = _input->getpEditBox()->getText();
    if (!isInputOk(name)) {
        toast(text("TXT_CHANGE_NICKNAME_LENGTH_NOTE"), kToastColor);
        return;
    }
    if (inTutorial()) {
        showWait();
        _input->rightButton->setEnabled(false);
        send();
        return;
    }
    // The OK button's name serves as the flag for a missing card: only kNoItemName leads to the
    // purchase, and any other name sends directly.
    if (_input->rightButton->getName() != InputDialog::kNoItemName) {
        showWait();
        _input->leftButton->setEnabled(false);
        _input->rightButton->setEnabled(false);
        send();
        return;
    }
    // The button's tag carries the id of the item to buy; the amount is one.
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{_input->rightButton->getTag()},
                                                                     std::vector<int>{1});
    if (buy == nullptr) return;
    buy->setName(kBuyName);
    buy->delegate = this;
    _buy = buy;
    // Brings back the input that is hidden below while the purchase dialog is up, however that
    // dialog is closed.
    buy->closeCallBack = [](BaseWindow*) {
        if (ChangeUserNameDialog* c = m_myInstance; c != nullptr && c->_input != nullptr) c->_input->setInputVisible(true);
    };
    buy->addAtSceneCenter(true, true);
    _input->setInputVisible(false);
}

// Reached through the delegate pointer set on the purchase dialog. The rename goes out in the same
// step, without waiting here for the card to show up in the inventory.
void ChangeUserNameDialog::GemsBuyBtnClick(CommonDialog*) {
    if (_input == nullptr) return;
    _input->setInputVisible(true);
    showWait();
    send();
    _input->rightButton->setEnabled(false);
}

void ChangeUserNameDialog::inputDlgLeftBtnCallBack(engine::Ref*) {
    // This destroys the controller, so no member may be touched afterwards.
    if (m_myInstance == this) dropInstance();
}

void ChangeUserNameDialog::msgNetWorkCallBack(engine::Ref* boxed) {
    auto* result = dynamic_cast<engine::Integer*>(boxed);
    if (result == nullptr || _input == nullptr) return;
    // A bought card may be in the inventory although the name was refused. Clearing the button's
    // name makes the next OK send directly instead of offering a second purchase.
    if (holdsCard()) {
        if (auto* ok = dynamic_cast<ButtonWithResTopright*>(_input->rightButton)) ok->setNumberColor(engine::Color3B::WHITE);
        _input->rightButton->setName("");
    }
    if (result->getValue() == 0) {
        retain();  // the delegate may open another dialog, which would destroy this one
        if (_delegate != nullptr) _delegate->changeNameOkDelagate();
        // If the delegate opened a new dialog, the slot holds another controller by now, which
        // must not be dropped.
        if (m_myInstance == this) dropInstance();
        release();
        return;
    }
    // Any refusal other than a taken name reads as the length rule, so the dialog never stays waiting.
    const char* reason = result->getValue() == 2 ? "TXT_CHANGE_NICKNAME_NOTE_USED" : "TXT_CHANGE_NICKNAME_LENGTH_NOTE";
    if (engine::Label* prompt = _input->getContnetLabel()) {
        prompt->setString(text(reason));
        prompt->setColor(kRefusedColor);
        prompt->setVisible(true);
    }
    _input->leftButton->setEnabled(true);
    _input->rightButton->setEnabled(true);
    // Also cancels the timer, so no time-out message follows a refusal.
    hideWait();
}
