// FightSceneDelegate: how a battle pet node reports its skill animation's end and frame events to the battle layer.
#pragma once

#include <string>

class PetNode;

class FightSceneDelegate {
public:
    virtual ~FightSceneDelegate() = default;
    /** A skill animation of `caster` completed. */
    virtual void skillAnimationEvent(PetNode* /*caster*/, const std::string& /*sequenceName*/) {}
    /** A frame event of a running skill animation of `caster`. */
    virtual void skillOnFrameEvent(PetNode* /*caster*/, const std::string& /*eventName*/) {}
};
