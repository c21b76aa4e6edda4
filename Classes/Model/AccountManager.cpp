// AccountManager: the lifetimes of myAccount and visitAccount.
#include "Model/AccountManager.h"

namespace {
AccountManager* s_instance = nullptr;
}  // namespace

AccountManager* AccountManager::getInstance() {
    if (!s_instance) s_instance = new AccountManager();
    return s_instance;
}

void AccountManager::clearAccountManager() {
    if (!s_instance) return;
    AccountManager* doomed = s_instance;
    s_instance = nullptr;
    delete doomed;
}

AccountManager::AccountManager() {
    if (!myAccount) myAccount = new ZQAccount();
}

AccountManager::~AccountManager() {
    // The globals go null before the accounts die, so nothing reached from a destructor
    // (a queued task, a manager) can find a half-deleted account through them.
    ZQAccount* mine = myAccount;
    ZQAccount* visited = visitAccount;
    myAccount = nullptr;
    visitAccount = nullptr;
    delete mine;
    delete visited;
}

void AccountManager::resetVisitAccout() {
    ZQAccount* old = visitAccount;
    visitAccount = nullptr;
    delete old;
    visitAccount = new ZQAccount();
}

void AccountManager::updateManager(int now) {
    if (myAccount) myAccount->updateAccount(now);
}
