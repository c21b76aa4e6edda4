// FightManager: the running battle's record, its queues, notice centre, item effects and element relation.
#include "Scene/FightScene/FightManager.h"

#include <algorithm>
#include <cstdlib>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "engine/base/Random.h"

namespace {

// Created on the first getInstance and kept until destroy; after that the next getInstance builds
// a fresh record.
FightManager* s_instance = nullptr;

// Reference counts outside this range mark a node that is being torn down or was never alive.
constexpr unsigned kMaxLiveReferences = 999;

// The speed is configured as a localized string. strtol reads the leading digits and yields 0 when
// there are none, so "2" gives 2 and an empty text gives 0.
int readSpeed() {
    const std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey("GLOBAL_DEFAULT_BATTLE_SPEED");
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

template <class T>
void eraseAll(std::list<T*>& list, T* item) {
    // Removes every occurrence, so a node queued twice is gone after one call. An item not in the
    // list changes nothing.
    list.remove(item);
}

} // namespace

FightManager* FightManager::getInstance() {
    if (s_instance == nullptr) s_instance = new FightManager();
    return s_instance;
}

// Returns null when no battle record exists; for callers that must not create one by asking.
FightManager* FightManager::peekInstance() { return s_instance; }

void FightManager::destroy() {
    FightManager* old = s_instance;
    // Cleared before the delete, so peekInstance returns null to anything that asks during the
    // destruction.
    s_instance = nullptr;
    delete old;
}

FightManager::FightManager() : _fightSpeed(readSpeed()) {}

FightManager::~FightManager() = default;

// --- queues ---------------------------------------------------------------------------

void FightManager::addPetNodeToAttackQueue(PetNode* node) {
    if (node != nullptr) _attackQueue.push_back(node);
}

void FightManager::removePetNodeToAttackQueue(PetNode* node) { eraseAll(_attackQueue, node); }

void FightManager::addPetNodeToSkillAttackQueue(PetNode* node) {
    // Skill attacks are queued only in a FightTypePlayer battle; in others the call is silently
    // ignored.
    if (_kFightType == FightTypePlayer && node != nullptr) _skillAttackQueue.push_back(node);
}

void FightManager::removePetNodeToSkillAttackQueue(PetNode* node) { eraseAll(_skillAttackQueue, node); }

// --- notice centre ----------------------------------------------------------------------

void FightManager::noticeCenterRegister(RegisterType type, engine::Node* node, engine::SEL_CallFunc selector) {
    if (node == nullptr || selector == nullptr) return;
    std::vector<CenterStruct>& list = _noticeCenter[type];
    for (const CenterStruct& c : list) {
        if (c.node == node && c.selector == selector) return;
    }
    list.push_back({node, selector});
}

// Drops the node from every type. The centre holds no reference to its nodes, so a node must be
// removed here before it is freed.
void FightManager::noticeCenterRemove(engine::Node* node) {
    for (auto& [type, list] : _noticeCenter) {
        std::erase_if(list, [node](const CenterStruct& c) { return c.node == node; });
    }
}

namespace {

// Looks the pair up in the live list by comparing pointers only; it never touches the node, which
// may already be freed.
bool stillRegistered(const std::map<RegisterType, std::vector<CenterStruct>>& centre, RegisterType type,
                     const CenterStruct& entry) {
    auto it = centre.find(type);
    if (it == centre.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const CenterStruct& c) {
        return c.node == entry.node && c.selector == entry.selector;
    });
}

void call(const CenterStruct& entry) {
    const unsigned count = entry.node->getReferenceCount();
    if (count == 0 || count > kMaxLiveReferences) return;
    // The receiver may remove itself from the scene inside its own selector; the extra reference
    // keeps it alive until the call returns.
    entry.node->retain();
    (entry.node->*entry.selector)();
    entry.node->release();
}

} // namespace

void FightManager::noticeCenterDo(RegisterType type) {
    auto it = _noticeCenter.find(type);
    if (it == _noticeCenter.end()) return;
    // Walks a copy, because receivers may register or unregister during the walk and change the
    // live list. One that registers meanwhile is first called at the next notice.
    const std::vector<CenterStruct> copy = it->second;
    for (const CenterStruct& entry : copy) {
        // A receiver may unregister (and free) another one during this walk.
        if (stillRegistered(_noticeCenter, type, entry)) call(entry);
    }
}

// Like the overload above, but reaches only the skill buttons of one pet; registered nodes of
// other classes are passed over.
void FightManager::noticeCenterDo(RegisterType type, int petId) {
    auto it = _noticeCenter.find(type);
    if (it == _noticeCenter.end()) return;
    const std::vector<CenterStruct> copy = it->second;
    for (const CenterStruct& entry : copy) {
        // Has to come before the cast: dynamic_cast reads the object, which may be freed once it
        // has left the list.
        if (!stillRegistered(_noticeCenter, type, entry)) continue;
        auto* button = dynamic_cast<PetSkillButton*>(entry.node);
        if (button != nullptr && button->getPetId() == petId) call(entry);
    }
}

void FightManager::noticeClear() { _noticeCenter.clear(); }

// --- battle pets ------------------------------------------------------------------------

void FightManager::initPetObj(FightType type) {
    AccountManager::getInstance();
    if (myAccount == nullptr) return;
    PetsManager* pets = myAccount->getPetsManager();
    if (pets == nullptr) return;
    ZQPetPartner* team = nullptr;
    if (type != FightTypeAdventure) {
        team = pets->getPetPartnerForType(1);
        // An empty team of type 1 counts as none, so the battle falls back to team 0 below.
        // Adventures use team 0 from the start.
        if (team != nullptr && team->getPetPartner().empty()) team = nullptr;
    }
    if (team == nullptr) team = pets->getPetPartnerForType(0);

    if (team != nullptr) {
        const std::vector<ZQMyPetBreedInfo*> own = team->getPetPartner();
        for (size_t i = 0; i < own.size(); ++i) {
            auto pet = std::make_unique<FightPetObj>();
            pet->setPetNodeType(PetNodeTypeOwn);
            // Own pets are numbered from 100 and enemies from 200, which keeps the ids of both
            // sides apart as long as a team has at most 100 pets.
            pet->setId(100 + static_cast<int>(i));
            pet->setMyPetBreedInfo(own[i]);
            pet->setUpid(own[i]->getUpid());
            _userFightPetObjs.push_back(std::move(pet));
        }
    }
    const std::vector<ZQEnemyPetBreedInfo*> enemies = pets->getEnemyPetPartner();
    for (size_t i = 0; i < enemies.size(); ++i) {
        // A skipped enemy still uses up its index: with the second of three missing, the ids are
        // 200 and 202.
        if (enemies[i] == nullptr) continue;
        auto pet = std::make_unique<FightPetObj>();
        pet->setPetNodeType(PetNodeTypeEnemy);
        pet->setId(200 + static_cast<int>(i));
        pet->setMyPetBreedInfo(enemies[i]);
        pet->setUpid(enemies[i]->getEpid());
        _enemyFightPetObjs.push_back(std::move(pet));
    }

    // The item belongs to the team, so without one there is none; the enemies are already in place
    // by now.
    if (team == nullptr) return;
    const int iiid = team->getItem1();
    ItemManager* items = myAccount->getItemManager();
    if (items == nullptr) return;
    if (const ZQUserItem* held = items->getUserItemForItemVector(iiid)) {
        _itemId = iiid;
        _itemNum = held->getValue();
    }
    const GameData::ItemEffect* effect = ScDataManager::getInstance()->getItemEffectByiiid(iiid);
    const ZQItemInfo* info = items->getItemInfoForIiid(iiid);
    if (effect == nullptr || info == nullptr) return;
    const int modes[3] = {info->getValue1mode(), info->getValue2mode(), info->getValue3mode()};
    const int types[3] = {info->getValue1type(), info->getValue2type(), info->getValue3type()};
    const int values[3] = {info->getValue1(), info->getValue2(), info->getValue3()};
    // Pushes all three rows, even unused ones, so that index n always stands for the item's value
    // n + 1: getSkillType2ByIndex(2) gives value 3.
    for (int n = 0; n < 3; ++n) {
        _itemSkills.push_back({modes[n], types[n], values[n], effect->effecttype,
                               {effect->rsskilltargeteffect.begin(), effect->rsskilltargeteffect.end()},
                               info->getBattletarget()});
    }
}

// The pointers are borrowed: the manager's unique_ptrs keep ownership. Any type other than
// PetNodeTypeOwn yields the enemy side.
std::vector<FightPetObj*> FightManager::sideOf(PetNodeType type) const {
    const auto& side = type == PetNodeTypeOwn ? _userFightPetObjs : _enemyFightPetObjs;
    std::vector<FightPetObj*> out;
    out.reserve(side.size());
    for (const auto& pet : side) out.push_back(pet.get());
    return out;
}

std::vector<FightPetObj*> FightManager::getFightPetObjByPetNodeType(PetNodeType type) const { return sideOf(type); }

// Takes the first waiting pet in team order, or null when none is left.
FightPetObj* FightManager::getUnBatteObjBy(PetNodeType type) const {
    for (FightPetObj* pet : sideOf(type)) {
        if (pet->getRoleState() == RoleStateWaiting) return pet;
    }
    return nullptr;
}

FightPetObj* FightManager::getBatteingObjByType(PetNodeType type) const {
    for (FightPetObj* pet : sideOf(type)) {
        if (pet->getRoleState() == RoleStateComing) return pet;
    }
    return nullptr;
}

int FightManager::getPetNodeNoDieCountByType(PetNodeType type) const {
    int n = 0;
    for (FightPetObj* pet : sideOf(type)) {
        // Pets still waiting count as well, not just those on the field.
        if (pet->getRoleState() != RoleStateDead) ++n;
    }
    return n;
}

FightPetObj* FightManager::getEnemyFightPetObjByPiid(int piid) const {
    for (FightPetObj* pet : sideOf(PetNodeTypeEnemy)) {
        // If several enemies share a piid, the first in order is returned.
        if (pet->getPiid() == piid) return pet;
    }
    return nullptr;
}

FightPetObj* FightManager::getRandomFightPetObjByType(PetNodeType type) const {
    const std::vector<FightPetObj*> side = sideOf(type);
    if (side.empty()) return nullptr;
    // The upper bound is inclusive, hence the minus one: three pets give 0 to 2. An empty side has
    // returned above, as its range would be 0 to -1.
    return side[static_cast<size_t>(engine::random::randomInt(0, static_cast<int>(side.size()) - 1))];
}

bool FightManager::checkGameOver() {
    // A side without any pets also counts as beaten, because its count is 0.
    if (getPetNodeNoDieCountByType(PetNodeTypeOwn) == 0 || getPetNodeNoDieCountByType(PetNodeTypeEnemy) == 0) {
        _gameOver = true;
        return true;
    }
    return false;
}

DamageType FightManager::damageTypeForTraits(int attacker, int target) {
    // Rows: attacker's element, columns: the target's (0 none, 1 water, 2 fire, 3 soil).
    static constexpr DamageType kTable[4][4] = {
        {DamageTypePlain, DamageTypePlain, DamageTypePlain, DamageTypePlain},
        {DamageTypePlain, DamageTypePlain, DamageTypeSuppress, DamageTypeBeSuppressed},
        {DamageTypePlain, DamageTypeBeSuppressed, DamageTypePlain, DamageTypeSuppress},
        {DamageTypePlain, DamageTypeSuppress, DamageTypeBeSuppressed, DamageTypePlain},
    };
    // Elements outside the table are treated as neutral. Inside it they form a ring: water (1)
    // against fire (2) reads row 1, column 2 and suppresses, while fire against water reads row 2,
    // column 1 and is suppressed.
    if (attacker < 0 || attacker > 3 || target < 0 || target > 3) return DamageTypePlain;
    return kTable[attacker][target];
}

DamageType FightManager::getDamageType(PetNode* attacker, PetNode* target) const {
    const FightPetObj* a = attacker != nullptr ? attacker->getFightPetObj() : nullptr;
    const FightPetObj* t = target != nullptr ? target->getFightPetObj() : nullptr;
    if (a == nullptr || t == nullptr) return DamageTypePlain;
    return damageTypeForTraits(a->getTrait(), t->getTrait());
}

// --- battle item and buttons --------------------------------------------------------------

SkillType2* FightManager::getSkillType2ByIndex(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. The returned
    // pointer is into the vector and holds only until rows are added.
    if (index < 0 || static_cast<size_t>(index) >= _itemSkills.size()) return nullptr;
    return &_itemSkills[static_cast<size_t>(index)];
}

void FightManager::addFightItemButtonToMap(int petId, PetSkillButton* button) { _itemButtons[petId] = button; }

// Moves a button from the old pet's id to its replacement's and binds it to the new pet. With a
// null pet the button is unbound and leaves the map.
void FightManager::updateFightItemButton(int oldId, FightPetObj* pet) {
    PetSkillButton* button = nullptr;
    auto it = _itemButtons.find(oldId);
    if (it != _itemButtons.end()) {
        button = it->second;
        if (button != nullptr) button->setFightPetObj(pet);
        _itemButtons.erase(it);
    }
    // For an unknown old id this stores null, which getFightItemButton returns just as it does for
    // a missing entry.
    if (pet != nullptr) _itemButtons[pet->getId()] = button;
}

void FightManager::updateFightItemButtonPercent(int petId, float fraction) {
    PetSkillButton* button = getFightItemButton(petId);
    if (button == nullptr) return;
    button->updatePercentage(fraction);
    // A fraction of 1 means fully charged; the scene is told on every update that reaches it, not
    // only the first.
    if (fraction >= 1.f && _fightScene != nullptr) _fightScene->itemButtonOk(button);
}

void FightManager::resetFightItemButton(int petId) {
    if (PetSkillButton* button = getFightItemButton(petId)) button->resetTime();
}

void FightManager::removeFightItemButton(PetSkillButton* button) {
    std::erase_if(_itemButtons, [button](const auto& entry) { return entry.second == button; });
}

PetSkillButton* FightManager::getFightItemButton(int petId) const {
    auto it = _itemButtons.find(petId);
    return it != _itemButtons.end() ? it->second : nullptr;
}

// --- effects and sheets -----------------------------------------------------------------

void FightManager::addEffectNode(EffectNode* node) { _effectNodes.push_back(node); }

// Reports the end of a skill when its last effect goes. With two nodes listed, the first removal
// is silent and the second calls skillEndCallback, unless quiet is set.
void FightManager::removeEffectNode(EffectNode* node, bool quiet) {
    const auto before = _effectNodes.size();
    std::erase(_effectNodes, node);
    // Removing a node that was not listed must not report an end, even if the list is empty.
    const bool wasListed = _effectNodes.size() != before;
    if (wasListed && _effectNodes.empty() && !quiet && _fightScene != nullptr) _fightScene->skillEndCallback();
}

void FightManager::addEffectSheet(const std::string& sheet) { _effectSheets.insert(sheet); }

void FightManager::addEffectSheet(const std::set<std::string>& sheets) {
    _effectSheets.insert(sheets.begin(), sheets.end());
}

void FightManager::destroyEffectSheet() {
    // Besides freeing the sheets this resets the battle type, so addPetNodeToSkillAttackQueue
    // ignores nodes until a player battle is set again.
    _kFightType = FightTypeAdventure;
    for (const std::string& sheet : _effectSheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    _effectSheets.clear();
}

void FightManager::removeFightScene() {
    if (_fightScene == nullptr) return;
    // Removes the layer's parent, and the layer with it; a layer without a parent is left alone.
    if (engine::Node* scene = _fightScene->getParent()) scene->removeFromParent();
}
