/*
 * Builds the filter row in two passes: the buttons are first made, placed and appended to the
 * caller's list, then the newly appended ones get their listener and their parent. A button that
 * cannot be made is left out without disturbing the places or tags of the others.
 */
#include "Features/PetCare/ElementFilterRow.h"

#include <string>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "UI/ButtonNormal.h"

namespace element_filter {
namespace {

// Measured from left edge to left edge or centre to centre: buttons 52 wide leave a gap of 8.
constexpr float kElementStep = 60;
const engine::Size kElementSize(52, 47);
const engine::Size kElementIconSize(32, 32);
const engine::Color3B kChosenColor(126, 210, 34);
const engine::Color3B kNormalColor(90, 170, 197);
// The index here is the element number added to the first tag, so reordering the icons changes
// what each tag selects.
constexpr const char* kElementIcons[] = {"icon_element_none.png", "icon_element_water.png", "icon_element_fire.png",
                                         "icon_element_soil.png"};

}  // namespace

void addRow(engine::Node* parent, const RowPlace& place, int allTag, int firstElementTag,
            std::vector<ButtonNormal*>& buttons, const std::function<void(engine::Ref*)>& onPress) {
    const std::string allText = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_ALL");
    ButtonNormal* all = ButtonNormal::create(DataDef::ButtonShapeParalle,
                                             ScDataManager::getInstance()->getButtonSize_138X47(), kChosenColor,
                                             allText, -1);
    // The list may already hold the caller's other buttons; starting here keeps them from getting
    // a second listener or parent.
    const std::size_t first = buttons.size();
    if (all != nullptr) {
        all->setTag(allTag);
        all->setPosition(s(place.allX), place.y);
        buttons.push_back(all);
    }
    for (int i = 0; i < 4; ++i) {
        ButtonNormal* button = ButtonNormal::createWithFrameName("button_style_paralle_small.png", s(kElementSize),
                                                                 kNormalColor, kElementIcons[i], true);
        if (button == nullptr) continue;
        button->setIconSize(s(kElementIconSize));
        button->setTag(firstElementTag + i);
        // Element 2 stands 120 units right of the first one, even if element 1 is missing.
        button->setPosition(s(place.firstElementX) + s(kElementStep) * static_cast<float>(i), place.y);
        buttons.push_back(button);
    }
    for (std::size_t i = first; i < buttons.size(); ++i) {
        // Each listener keeps its own copy of onPress, but whatever that function refers to must
        // outlive the buttons.
        buttons[i]->addTouchEndedListener([onPress](engine::Ref* sender, TouchType) { onPress(sender); });
        parent->addChild(buttons[i]);
    }
}

}  // namespace element_filter
