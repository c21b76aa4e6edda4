// The attack-up mark: "element_up.png" on a button while idle pets would strengthen the adventure team.
#pragma once

namespace engine {
class Node;
class Sprite;
}

/**
 * Shows `mark` on `button` exactly while DaelPetAttack finds candidates for the player's team
 * of type 0, making it on first need (24 x 28 units at the button's top right corner, inset by
 * 6, z 12). Returns the mark to keep: null until it was first needed, or when the frame is
 * missing. A null button changes nothing. Main thread only.
 */
engine::Sprite* refreshAttackUpMark(engine::Node* button, engine::Sprite* mark);
