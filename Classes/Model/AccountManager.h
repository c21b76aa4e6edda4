// AccountManager: makes and deletes the two global accounts and forwards the one-second tick.
#pragma once

#include "engine/base/Ref.h"
#include "Model/ZQAccount.h"

/** The singleton keeper of myAccount and visitAccount. Main thread only. */
class AccountManager : public engine::Ref {
public:
    /** The manager, made on first use; making it makes a fresh myAccount when there is none. */
    static AccountManager* getInstance();
    /** Deletes the manager with both accounts (whichever exist) and sets both globals to null. */
    static void clearAccountManager();

    /** Replaces visitAccount by a fresh account. */
    void resetVisitAccout();
    /** The one-second update of the player's account (the visited account is never updated). */
    void updateManager(int now);

    ~AccountManager() override;
    AccountManager(const AccountManager&) = delete;
    AccountManager& operator=(const AccountManager&) = delete;

private:
    AccountManager();
};
