// The row of pet-list filter buttons: "all" and one button per element.
#pragma once

#include <functional>
#include <vector>

namespace engine {
class Node;
class Ref;
}  // namespace engine
class ButtonNormal;

namespace element_filter {

// Layout of the row, in reference units; y is already scaled.
struct RowPlace {
    float y = 0;
    float allX = 0;
    float firstElementX = 0;
};

// Adds the "all" button (tag allTag, chosen) and the four element buttons (tags firstElementTag + element, in
// element order) to parent, appends them to buttons in that order and calls onPress with the button pressed.
void addRow(engine::Node* parent, const RowPlace& place, int allTag, int firstElementTag,
            std::vector<ButtonNormal*>& buttons, const std::function<void(engine::Ref*)>& onPress);

}  // namespace element_filter
