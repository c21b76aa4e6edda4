// BattleResultPanel: what the victory and defeat panels share: the two background halves, the badge, the banner.
#pragma once

#include <string>

#include "engine/base/Types.h"

class ButtonNormal;
namespace engine {
class Node;
}

namespace BattleResultPanel {

/** The picture twice across the screen, 228 high: one on the centre line, one flipped below it
 *  named "background_defeat". */
void createBg(engine::Node* panel, const std::string& picture);
/** The badge scene file 200 above the centre with its sequence 0 running; null when it cannot
 *  be read. */
engine::Node* createBadge(engine::Node* panel);
/** A label of the key in every tag-8888 holder of the badge root's direct children. */
void labelBadge(engine::Node* badge, const std::string& key, const engine::Color3B& color);
/** Shows the battle-result banner at x 0, y = screen height / 2 + 228 - 48 when the panel has
 *  its lower background half. */
void showBanner(engine::Node* panel);
/** The OK button: 166 x 64, (90, 170, 197), "TXT_BASE_OK", 130 below the centre, z 10. */
ButtonNormal* createOkButton(engine::Node* panel);

}  // namespace BattleResultPanel
