// ChangeUserNameDialog: the rename dialog's controller (the rename card, buying it, the tutorial's free naming, the server's answer) and its delegate.
#pragma once

#include <string>

#include "UI/CommonDialog.h"
#include "engine/base/Ref.h"

class InputDialog;

/** Told when the player's new name was accepted. Every operation does nothing by default. */
class ChangeUserNameDelegate {
public:
    virtual void changeNameOkDelagate() {}

protected:
    virtual ~ChangeUserNameDelegate() = default;
};

/**
 * Not a window: it drives the rename kind of InputDialog, sends the request and waits for
 * "changeUserName". The single live controller is kept in a class-wide slot and owned
 * through it: cancel and success destroy it, and a new create destroys the one before (its
 * dialog closed). The delegate is held as a plain pointer and must forget itself
 * (forgetDelegate) before it goes. Main thread only.
 */
class ChangeUserNameDialog : public engine::Ref, public DialogDelegate {
public:
    static constexpr const char* kNotification = "changeUserName";
    static constexpr const char* kBuyName = "buyThing";
    static constexpr size_t kMinBytes = 3;
    static constexpr size_t kMaxBytes = 18;

    /** Opens the dialog for `delegate` and keeps its controller; null (nothing kept) when it cannot be set up. */
    static ChangeUserNameDialog* create(ChangeUserNameDelegate* delegate);
    /** The kept controller, or null. */
    static ChangeUserNameDialog* getInstance() { return m_myInstance; }
    /** A delegate going away leaves the kept controller without one. */
    static void forgetDelegate(const ChangeUserNameDelegate* delegate);
    /** A name of 3 to 18 bytes. */
    static bool isInputOk(const std::string& name);

    void inputDlgLeftBtnCallBack(engine::Ref* sender);
    void inputDlgRightBtnCallBack(engine::Ref* sender);
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override {}
    void GemsBuyBtnClick(CommonDialog* dialog) override;
    void msgNetWorkCallBack(engine::Ref* result);
    /** A window going away: the dialogs it names are forgotten. */
    void windowGone(engine::Ref* window);

    ChangeUserNameDelegate* getDelegate() const { return _delegate; }
    InputDialog* getInputDialog() const { return _input; }
    engine::Node* getWaitSprite() const { return _wait; }

    ~ChangeUserNameDialog() override;

private:
    ChangeUserNameDialog() = default;
    bool initMyself(ChangeUserNameDelegate* delegate);
    void showWait();
    void hideWait();
    /** No answer within GLOBAL_NETWORK_MESSAGE2_TIMEOUT s: the dialog is usable again; a late answer still counts. */
    void waitTimedOut();
    void send();
    /** Destroys the kept controller and closes its dialog. */
    static void dropInstance();

    static inline ChangeUserNameDialog* m_myInstance = nullptr;
    ChangeUserNameDelegate* _delegate = nullptr;
    InputDialog* _input = nullptr;
    engine::Node* _wait = nullptr;
    CommonDialog* _buy = nullptr;
};
