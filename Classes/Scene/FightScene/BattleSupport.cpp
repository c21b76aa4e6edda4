// The battle files' shared helpers.
#include "Scene/FightScene/BattleSupport.h"

#include "Model/AccountManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/PetNode.h"

namespace battle {

// The getInstance call comes before myAccount is read; callers test the result for null.
ZQAccount* account() {
    AccountManager::getInstance();
    return myAccount;
}

// A missing node or fight object counts as dead.
bool isDead(const PetNode* p) {
    return p == nullptr || p->getFightPetObj() == nullptr || p->getFightPetObj()->getRoleState() == RoleStateDead;
}

} // namespace battle
