// TownReport: the town scene described in the game's terms for the host's "scene" command.
#include "Scene/Town/TownReport.h"

#include "Guide/NoviceChoicePanel.h"
#include "Guide/NoviceGuideCG.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ChooseHeroButton.h"
#include "UI/NodeSearch.h"
#include "UI/WindowManager.h"

#include "engine/scene/SceneReport.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

std::string className(const engine::Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(node).name();
}

std::string point(const engine::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", double(p.x), double(p.y));
    return text;
}

// The screen point of a node's middle, whatever its anchor.
engine::Vec2 middleOnScreen(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void buttonsBelow(const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* button = dynamic_cast<const BaseButton*>(child); button != nullptr && shown(button)) {
            out += "scene: window button tag " + std::to_string(button->getTag()) + " at " + point(middleOnScreen(button));
            if (!button->getName().empty()) out += " name " + button->getName();
            out += "\n";
        }
        buttonsBelow(child, out);
    }
}

void describeTown(OperationScene& scene, std::string& out) {
    OperationLayer* town = scene.getOperationLayer();
    if (town == nullptr) return;
    const auto& buildings = town->getBuildArr();
    out += "scene: town buildings " + std::to_string(buildings.size() + town->getFixedBuildSprites().size()) + " pets " +
           std::to_string(town->getSoldiers().size()) + "\n";
    for (BuildDisplayObject* building : buildings) {
        const ZQUserBuilding* record = building->getUserBuilding();
        const ZQBuilding* row = record != nullptr ? record->getBuilding() : nullptr;
        const BuildSprite* sprite = building->getBuildSprite();
        const engine::Node* map = sprite != nullptr ? sprite->getParent() : nullptr;
        if (map == nullptr) continue;
        out += "scene: building bdid " + std::to_string(building->getBuildDisBdid()) + " id " +
               std::to_string(row != nullptr ? row->getBuildingid() : 0) + " type " +
               std::to_string(record != nullptr ? record->getBtid() : 0) + " level " +
               std::to_string(row != nullptr ? row->getLevel() : 0) + " at " +
               point(map->convertToWorldSpace(sprite->getPosition())) +
               (record != nullptr && record->isFactory() ? " stock " + std::to_string(record->getProductResource()) : "") +
               "\n";
    }
    if (const OperationUILayer* hud = scene.getUILayer()) {
        const HudBarValues bars = hud->getBarValues();
        const std::pair<const char*, int> values[] = {{"food", bars.food},     {"gcoin", bars.gcoin}, {"heart", bars.heart},
                                                      {"energy", bars.energy}, {"gems", bars.gems},   {"workqueue", bars.workQueue}};
        for (const auto& [name, value] : values) {
            if (value >= 0) out += std::string("scene: bar ") + name + " " + std::to_string(value) + "\n";
        }
    }
    if (const OperationBuildMenu* menu = town->getBuildMenu()) {
        for (const ButtonNormal* button : menu->getButtons()) {
            out += "scene: menu button " + std::to_string(button->getTag()) + " at " + point(middleOnScreen(button)) + "\n";
        }
    }
    for (const BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (window == nullptr) continue;
        out += "scene: window " + className(*window) + " name \"" + window->getName() + "\" tag " +
               std::to_string(window->getTag()) + "\n";
        buttonsBelow(window, out);
    }
}

// The intro cartoon's page, the choice panel's cards and OK button, and the tutorial's stage and step.
void describeTutorial(engine::Scene& scene, std::string& out) {
    if (const NoviceGuideCG* cartoon = NodeSearch::firstBelow<NoviceGuideCG>(&scene)) {
        out += "scene: cartoon page " + std::to_string(cartoon->getPage()) + (cartoon->isWaiting() ? " waiting" : " playing") +
               "\n";
    }
    if (const NoviceChoicePanel* panel = NodeSearch::firstBelow<NoviceChoicePanel>(&scene)) {
        const auto& cards = panel->getCards();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const ChooseHeroButton* card = cards[i];
            int id = 0;
            if (card->getPeopleInfo() != nullptr) id = card->getPeopleInfo()->getPpid();
            else if (card->getPetInfo() != nullptr) id = card->getPetInfo()->getPiid();
            out += "scene: choice card " + std::to_string(i) + " id " + std::to_string(id) + " at " +
                   point(middleOnScreen(card)) + (card->getSelected() ? " selected" : "") + "\n";
        }
        if (const ButtonNormal* ok = panel->getOkButton()) out += "scene: choice ok at " + point(middleOnScreen(ok)) + "\n";
    }
    if (myAccount != nullptr && myAccount->getState() == 9) {
        const NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
        out += "scene: tutorial stage " + std::to_string(myAccount->getNewuser()) + " step " +
               std::to_string(novice != nullptr ? novice->getScriptValue() : 0) + "\n";
    }
}

}  // namespace

namespace TownReport {

void install() {
    engine::setSceneReporter([](engine::Scene* scene, std::string& out) {
        if (auto* town = dynamic_cast<OperationScene*>(scene)) describeTown(*town, out);
        if (scene != nullptr) describeTutorial(*scene, out);
    });
}

}  // namespace TownReport
