// FightLayer: the recorded calls of the battle layer.
#include "Scene/FightScene/FightLayer.h"

FightLayer* FightLayer::create() {
    auto* layer = new FightLayer();
    layer->autorelease();
    return layer;
}

void FightLayer::petNodeDead(PetNode* node, int kind) { _deadCalls.emplace_back(node, kind); }

void FightLayer::skillEndCallback() { ++_skillEndCalls; }

void FightLayer::itemButtonOk(engine::Node* button) { _itemButtonOkCalls.push_back(button); }
