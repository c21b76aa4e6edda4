// GameFunctionManager: the catalogue copied from the data keeper, lookups by id and key, unlocking.
#include "Model/GameFunctionManager.h"

#include "Foundation/ScDataManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"

// Builds two lists from the game-function table, catalogue rows and user records, and links each
// new record to its row by a plain pointer. Lookups walk the user records but compare the id or
// key of the linked row, so a record without a row is never found by them. Unlocking goes through
// the same lookup and changes only the user record. Whatever replaces or frees catalogue rows must
// therefore take care of those links first.
GameFunctionManager::GameFunctionManager() { init(); }

GameFunctionManager::~GameFunctionManager() {
    // User records point at catalogue rows: drop them first.
    owned_list::releaseAll(_user);
    owned_list::releaseAll(_catalogue);
}

void GameFunctionManager::init() {
    for (const auto& row : ScDataManager::getInstance()->getGameFunction().gameFunction) {
        auto* info = new ZQGameFunction();
        info->setGfid(row.gfid);
        info->setState(row.state);
        info->setUnkey(row.unkey);
        info->setTarget(row.target);
        info->setShow(row.show);
        info->setViptips(row.viptips);
        _catalogue.push_back(info);

        auto* user = new ZQUserGameFunction();
        // Only the id and the link are set: the row's own state is not carried over, so a new
        // record stays locked whatever the table says.
        user->setGfid(row.gfid);
        user->setGameFunction(info);
        _user.push_back(user);
    }
}

void GameFunctionManager::setGameFunctionScVector(std::vector<ZQGameFunction*> rows) {
    // The user records must not keep pointing at rows released here: each is linked again
    // to the new row of its gfid, or to none.
    for (ZQUserGameFunction* user : _user) {
        ZQGameFunction* match = nullptr;
        for (ZQGameFunction* row : rows) {
            if (row && row->getGfid() == user->getGfid()) {
                match = row;
                break;
            }
        }
        // A null match is stored too, which clears a link to a row about to be released. This has
        // to happen before the replace below.
        user->setGameFunction(match);
    }
    owned_list::replace(_catalogue, std::move(rows));
}

void GameFunctionManager::setUserGameFunctionVector(std::vector<ZQUserGameFunction*> records) {
    // The records are taken with the links they already have; nothing here connects them to the
    // catalogue.
    owned_list::replace(_user, std::move(records));
}

void GameFunctionManager::initGameFunction() {
    for (ZQUserGameFunction* user : _user) {
        user->setNew(0);
        user->setState(ZQUserGameFunction::kLocked);
    }
}

ZQUserGameFunction* GameFunctionManager::getUserGameFunctionForGfid(int gfid) const {
    for (ZQUserGameFunction* user : _user) {
        const ZQGameFunction* info = user->getGameFunction();
        if (info && info->getGfid() == gfid) return user;
    }
    return nullptr;
}

ZQUserGameFunction* GameFunctionManager::getUserGameFunctionForUnkey(std::string_view key) const {
    for (ZQUserGameFunction* user : _user) {
        const ZQGameFunction* info = user->getGameFunction();
        if (info && info->hasUnkey(key)) return user;
    }
    return nullptr;
}

void GameFunctionManager::setBreakUpGameFunctionForGfid(int gfid) {
    ZQUserGameFunction* user = getUserGameFunctionForGfid(gfid);
    if (!user) return;
    user->setNew(1);
    user->setState(ZQUserGameFunction::kOpen);
}

bool GameFunctionManager::isFunctionVisible(const ZQUserGameFunction* function) {
    if (function == nullptr) return false;
    const ZQGameFunction* row = function->getGameFunction();
    // An open function is visible even without a catalogue row, while a locked one needs a row
    // whose show value is exactly 1.
    return (row != nullptr && row->getShow() == 1) || function->getState() == 0;
}

ZQUserGameFunction* GameFunctionManager::gameFunction(std::string_view key) {
    // Both pointers are tested so that a caller without an account gets null, the same answer as
    // for an unknown key.
    if (myAccount == nullptr || myAccount->getPGameFunctionManager() == nullptr) return nullptr;
    return myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key);
}
