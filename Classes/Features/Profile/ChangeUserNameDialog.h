// ChangeUserNameDialog: the rename dialog's controller and its delegate; so far the controller only keeps its delegate.
#pragma once

#include "engine/base/Ref.h"

/** Told when the player confirmed a new name. Every operation does nothing by default. */
class ChangeUserNameDelegate {
public:
    virtual void changeNameOkDelagate() {}

protected:
    virtual ~ChangeUserNameDelegate() = default;
};

/**
 * The dialog itself belongs to the own-profile work; until then create keeps one controller
 * with its delegate and opens nothing. The delegate is held as a plain pointer and must
 * forget itself (forgetDelegate) before it goes. Main thread only.
 */
class ChangeUserNameDialog : public engine::Ref {
public:
    /** The controller for `delegate`, replacing the one kept before; not autoreleased (kept). */
    static ChangeUserNameDialog* create(ChangeUserNameDelegate* delegate) {
        if (m_myInstance != nullptr) m_myInstance->release();
        m_myInstance = new ChangeUserNameDialog();
        m_myInstance->_delegate = delegate;
        return m_myInstance;
    }
    /** The kept controller, or null. */
    static ChangeUserNameDialog* getInstance() { return m_myInstance; }
    /** A delegate going away leaves the kept controller without one. */
    static void forgetDelegate(const ChangeUserNameDelegate* delegate) {
        if (m_myInstance != nullptr && m_myInstance->_delegate == delegate) m_myInstance->_delegate = nullptr;
    }
    ChangeUserNameDelegate* getDelegate() const { return _delegate; }

private:
    ChangeUserNameDialog() = default;

    static inline ChangeUserNameDialog* m_myInstance = nullptr;
    ChangeUserNameDelegate* _delegate = nullptr;
};
