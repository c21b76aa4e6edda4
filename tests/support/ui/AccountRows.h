// Account fixtures the feature tests share: owned pets, the kingdom function's record, a function record's state and a notification recorder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Model/GameFunctionManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "user_loading.pb.h"

namespace ui_test {

/** myAccount owns exactly these pets, as (upid, piid) pairs. */
inline void ownPets(const std::vector<std::pair<int, int>>& list) {
    PetsManager& pets = *myAccount->getPetsManager();
    pets.changeMyPetBreedInfoAllVector({});
    for (auto [upid, piid] : list) {
        LOADING::mUserPets_userPets row;
        row.set_upid(upid);
        row.set_piid(piid);
        pets.addMyPetBreedInfoForUserPets(row);
    }
}

/** The player's record of "FUNCTION_KINGDOM" in that state. */
inline void setKingdomState(int state) {
    auto* row = new ZQGameFunction();
    row->setGfid(6001);
    row->setUnkey("FUNCTION_KINGDOM");
    auto* record = new ZQUserGameFunction();
    record->setGfid(6001);
    record->setState(state);
    record->setGameFunction(row);
    myAccount->getPGameFunctionManager()->setGameFunctionScVector({row});
    myAccount->getPGameFunctionManager()->setUserGameFunctionVector({record});
}

/** The player's record of a function key set to that state, show flag (of its catalogue row) and new flag. */
inline void setFunction(const std::string& key, int state, int show, int isNew) {
    ZQUserGameFunction* f = myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key);
    ASSERT_NE(f, nullptr) << key;
    f->setState(state);
    f->setNew(isNew);
    f->getGameFunction()->setShow(show);
}

/** Remembers the boxed ids of one notification. */
struct Posted : engine::Ref {
    explicit Posted(const char* name) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Posted::on), name, nullptr);
    }
    ~Posted() override {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    void on(engine::Ref* boxed) {
        auto* id = dynamic_cast<engine::Integer*>(boxed);
        ids.push_back(id != nullptr ? id->getValue() : -1);
    }
    std::vector<int> ids;
};

}  // namespace ui_test
