// FightLayer: the battle layer as far as the battle's nodes call it; the calls it receives are recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Scene/FightScene/FightSceneDelegate.h"
#include "engine/scene/Node.h"

class PetNode;

/**
 * So far only what pet nodes, skill buttons and the battle manager call: it records
 * petNodeDead, skillEndCallback and itemButtonOk, and holds the battle map's scale (1 until
 * the map is built). The battle itself (map, teams, loop, skills, end) is not built here.
 */
class FightLayer : public engine::Node, public FightSceneDelegate {
public:
    static FightLayer* create();

    /** A pet died and its place is to be filled (kind 0: by the waiting reserve). */
    virtual void petNodeDead(PetNode* node, int kind);
    /** The last running skill effect has finished. */
    virtual void skillEndCallback();
    /** A skill button filled up. */
    virtual void itemButtonOk(engine::Node* button);

    float getMapScale() const { return _mapScale; }
    void setMapScale(float scale) { _mapScale = scale; }

    const std::vector<std::pair<PetNode*, int>>& getPetNodeDeadCalls() const { return _deadCalls; }
    int getSkillEndCalls() const { return _skillEndCalls; }
    const std::vector<engine::Node*>& getItemButtonOkCalls() const { return _itemButtonOkCalls; }

protected:
    FightLayer() = default;

private:
    float _mapScale = 1.f;
    std::vector<std::pair<PetNode*, int>> _deadCalls;
    int _skillEndCalls = 0;
    std::vector<engine::Node*> _itemButtonOkCalls;
};
