// A battle layer's observer that records the calls, for tests that check what the layer was told.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Scene/FightScene/FightLayer.h"

namespace battle_test {

struct BattleRecorder : FightLayerObserver {
    std::vector<std::pair<PetNode*, int>> petNodeDeadCalls;
    std::vector<AttackBase*> attackEndCalls;  // compared only, never followed: each attack ends right after
    std::vector<PetNode*> checkDeadCalls;
    int skillEndCalls = 0;
    std::vector<engine::Node*> itemButtonOkCalls;
    std::vector<int> gameOverCalls;
    int checkFightGuideCalls = 0;
    std::vector<engine::Ref*> usePropsCalls;
    int updateAttackCalls = 0;

    void petNodeDead(PetNode* node, int kind) override { petNodeDeadCalls.emplace_back(node, kind); }
    void attackEnded(AttackBase* attack) override { attackEndCalls.push_back(attack); }
    void checkDead(PetNode* node) override { checkDeadCalls.push_back(node); }
    void skillEnded() override { ++skillEndCalls; }
    void itemButtonOk(engine::Node* button) override { itemButtonOkCalls.push_back(button); }
    void gameOver(int result) override { gameOverCalls.push_back(result); }
    void checkFightGuide() override { ++checkFightGuideCalls; }
    void useProps(engine::Ref* button) override { usePropsCalls.push_back(button); }
    void updateAttack() override { ++updateAttackCalls; }
};

/** The layer's recorder, attached on first use (calls before that are not seen). */
inline BattleRecorder& recorder(FightLayer* layer) {
    if (auto* attached = dynamic_cast<BattleRecorder*>(layer->getObserver())) return *attached;
    auto made = std::make_shared<BattleRecorder>();
    BattleRecorder& out = *made;
    layer->setObserver(std::move(made));
    return out;
}

} // namespace battle_test
