// Checks on a pet figure read from its scene file: its timeline, a run until a sequence completes, and where a finger taps its body.
#pragma once

#include <string>

#include "Scene/FightScene/PetNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationManager.h"
#include "support/harness/FrameDriver.h"

namespace town_test {

/** The timeline a scene-file node carries; null for a null node or one without. */
inline engine::AnimationManager* timelineOf(const engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

/** Steps until the figure's timeline has completed `name`; false when 60 frames ran out. */
inline bool runUntilCompleted(engine::test::FrameDriver& frames, const engine::Node* figure, const std::string& name) {
    engine::AnimationManager* m = timelineOf(figure);
    return frames.runUntil([&] { return m->getLastCompletedSequenceName() == name; }, 60);
}

/** The middle of the figure's body sprite in world space: where a finger taps the pet. */
inline engine::Vec2 bodyCentre(const PetNode* figure) {
    const engine::Rect body = figure->getMSprite()->getBoundingBox();
    return figure->convertToWorldSpace(engine::Vec2(body.getMidX(), body.getMidY()));
}

}  // namespace town_test
