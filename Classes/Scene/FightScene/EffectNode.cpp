// EffectNode: the plain effect node.
#include "Scene/FightScene/EffectNode.h"

EffectNode* EffectNode::create() {
    auto* node = new EffectNode();
    node->autorelease();
    return node;
}
