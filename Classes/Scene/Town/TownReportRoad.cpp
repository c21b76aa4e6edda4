// TownReport: the road beyond the town: the display's buttons, the world map, the adventure window, the task and kingdom lists, a battle and its results.
#include "Scene/Town/TownReportParts.h"

#include "Features/Kingdom/GuildJoinUi.h"
#include "Features/WorldMap/BoundsCell.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Features/WorldMap/KingdomGoHomeTip.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Model/AdventureData.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/BatttleEndWin.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/MyPetsButton.h"
#include "UI/NodeSearch.h"
#include "UI/TableViewPet.h"
#include "UI/WindowManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <string>

namespace townreport {

namespace {

// A cloud opens its chapter on a tap inside its outline, so its point is the outline's middle.
engine::Vec2 cloudOnScreen(const WorldLayer& map, const engine::Node* cloud) {
    const auto outline = map.getCloudOutlines().find(cloud->getTag());
    if (outline == map.getCloudOutlines().end() || outline->second.empty() || map.getMapRoot() == nullptr) return middleOnScreen(cloud);
    engine::Vec2 sum;
    for (const engine::Vec2& p : outline->second) sum = sum + p;
    return map.getMapRoot()->convertToWorldSpace(sum * (1.f / static_cast<float>(outline->second.size())));
}

void describeMap(const WorldLayer& map, std::string& out) {
    if (!shown(&map)) return;
    if (const engine::Node* islands = map.getIslandScene()) {
        for (const engine::Node* island : islands->getChildren()) {
            if (shown(island)) out += "scene: map island " + std::to_string(island->getTag()) + at(middleOnScreen(island)) + "\n";
        }
    }
    if (const engine::Node* clouds = map.getCloudScene()) {
        for (const engine::Node* cloud : clouds->getChildren()) {
            if (!shown(cloud)) continue;
            out += "scene: map cloud " + std::to_string(cloud->getTag()) + at(cloudOnScreen(map, cloud)) + "\n";
            const engine::Node* box = cloud->getChildByTag(cloud->getTag());
            const engine::Node* gift = box != nullptr ? box->getChildByTag(WorldLayer::kGiftBodyTag) : nullptr;
            if (gift != nullptr && shown(gift)) {
                // Its reward display shows while it opens, which a second tap never does again.
                out += "scene: map gift " + std::to_string(cloud->getTag()) + at(middleOnScreen(gift)) +
                       (gift->getChildByTag(WorldLayer::kRewardTag) != nullptr ? " opened" : "") + "\n";
            }
        }
    }
    if (const KingdomGoHomeTip* tip = map.getGoHomeTip(); tip != nullptr && shown(tip)) captionsBelow(tip, out);
}

std::string labelOf(const ButtonNormal* button) {
    const auto* label = dynamic_cast<const engine::Label*>(button->getChildByTag(FightBottomLayer::kLabelTag));
    return label != nullptr ? label->getString() : std::string();
}

void describeBattle(const engine::Scene& running, std::string& out) {
    for (const engine::Node* child : running.getChildren()) {
        // A battle's scene node holds its layer by tag, the tutorial's battles too.
        const auto* layer = dynamic_cast<const FightLayer*>(child->getChildByTag(FightScene::kLayerTag));
        if (layer == nullptr) continue;
        if (const FightBottomLayer* bar = layer->getBottomBar()) {
            if (const ButtonNormal* speed = bar->getSpeedButton(); speed != nullptr && shown(speed)) {
                out += "scene: battle speed" + at(middleOnScreen(speed)) + " label " + quoted(labelOf(speed)) + "\n";
            }
            if (const ButtonNormal* autoFire = bar->getAutoButton(); autoFire != nullptr && shown(autoFire)) {
                out += "scene: battle auto" + at(middleOnScreen(autoFire)) + " label " + quoted(labelOf(autoFire)) + " " +
                       (FightManager::getInstance()->getAutoFire() ? "on" : "off") + "\n";
            }
        }
        // The tamed pet's card takes no touch itself: once the egg has hatched, a touch anywhere on the
        // battle leaves it, so the window's middle is named.
        if (layer->getResultCard() != nullptr && layer->getEggShown() && shown(layer->getResultCard())) {
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            out += "scene: battle tame card" + at(engine::Vec2(win.width / 2, win.height / 2)) + "\n";
        }
    }
}

// Task rows by task id: their buttons share one caption, so a script tells them apart by the task.
void taskRows(const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* row = dynamic_cast<const BoundsCell*>(child)) {
            const ButtonNormal* button = row->getReceiveButton();
            if (row->getMyData() != nullptr && button != nullptr && shown(button)) {
                out += "scene: task " + std::to_string(worldmap::tkidOf(row->getMyData())) + " button" + at(middleOnScreen(button)) +
                       (button->getIsGray() || button->getIsGrayTouch() ? " grey" : "") + "\n";
            }
            continue;
        }
        taskRows(child, out);
    }
}

// The kingdom list's rows by index: a row is no button, a tap on it opens its preview.
void kingdomRows(engine::Node* window, std::string& out) {
    const GuildJoinUi* list = NodeSearch::firstBelow<GuildJoinUi>(window);
    if (list == nullptr || !shown(list) || list->getTable() == nullptr) return;
    for (const engine::TableViewCell* cell : list->getTable()->getCellsUsed()) {
        if (cell != nullptr && shown(cell)) out += "scene: kingdom row " + std::to_string(cell->getIdx()) + at(middleOnScreen(cell)) + "\n";
    }
}

// The taming window's cards of the defeated pets, by species: a tap chooses the one to tame.
void victoryCards(const PetBattleVictory& window, std::string& out) {
    const auto& pets = window.getEnemyPets();
    for (std::size_t i = 0; i < pets.size(); ++i) {
        const MyPetsButton* card = window.cardAt(static_cast<ssize_t>(i));
        if (card == nullptr || !shown(card) || pets[i] == nullptr || pets[i]->getPetInfo() == nullptr) continue;
        out += "scene: victory pet " + std::to_string(i) + " id " + std::to_string(pets[i]->getPetInfo()->getPiid()) +
               at(middleOnScreen(card)) + (static_cast<int>(i) == window.getSelectedIndex() ? " selected" : "") + "\n";
    }
}

// A battle's result panel is no window: its button hands the battle back.
void resultButton(engine::Scene& scene, std::string& out) {
    const ButtonNormal* ok = nullptr;
    if (const BatttleEndWin* win = NodeSearch::firstBelow<BatttleEndWin>(&scene)) ok = win->getOkButton();
    if (const BattleEndDefeat* defeat = NodeSearch::firstBelow<BattleEndDefeat>(&scene); ok == nullptr && defeat != nullptr) {
        ok = defeat->getOkButton();
    }
    if (ok != nullptr && shown(ok)) out += "scene: battle result button" + at(middleOnScreen(ok)) + "\n";
}

}  // namespace

void hudButton(const char* what, const engine::Node* button, std::string& out) {
    if (button != nullptr && shown(button)) out += std::string("scene: hud button ") + what + at(middleOnScreen(button)) + "\n";
}

void describeRoad(OperationScene& scene, std::string& out) {
    if (const OperationUILayer* hud = scene.getUILayer()) {
        hudButton("map", hud->getMapButton(), out);
        hudButton("task", hud->getTaskButton(), out);
        hudButton("friends", hud->getFriendButton(), out);
        hudButton("chat", hud->getChatButton(), out);
        describeTicker(hud, out);
    }
    if (const WorldLayer* map = scene.getWorldLayer()) describeMap(*map, out);
    for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (window == nullptr) continue;
        taskRows(window, out);
        kingdomRows(window, out);
        if (const auto* victory = dynamic_cast<const PetBattleVictory*>(window)) victoryCards(*victory, out);
        if (const auto* adventure = dynamic_cast<const ExploreWindow*>(window)) {
            out += "scene: adventure percent " + std::to_string(adventure->getPercent());
            if (const ButtonNormal* tame = adventure->getTameButton(); tame != nullptr && shown(tame)) {
                out += std::string(" tame ") + (AdventureData::getInstance()->getIsTamePet() ? "on" : "off") + at(middleOnScreen(tame));
            }
            out += "\n";
        }
    }
    describeBattle(scene, out);
    resultButton(scene, out);
}

}  // namespace townreport
