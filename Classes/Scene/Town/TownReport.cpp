// TownReport: the town scene described in the game's terms for the host's "scene" command.
#include "Scene/Town/TownReport.h"

#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveHouseLoveUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Building/PetButtonScUi.h"
#include "Features/Building/PetLoveCell.h"
#include "Features/Fusion/FousionSelect.h"
#include "Features/Fusion/SelectPet.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/FriendCell.h"
#include "Features/Social/HelpFeedUI.h"
#include "Features/Social/SnsFriendUI.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/Social/VisitPullMenu.h"
#include "Features/Social/VisitScene.h"
#include "Features/Social/VisitUI.h"
#include "Model/FriendManager.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelProgressLayer.h"
#include "UI/ShopItemButton.h"
#include "UI/GreySprite.h"
#include "UI/MenuList.h"
#include "UI/ScrollViewPet.h"
#include "engine/text/EditBox.h"
#include "Guide/NoviceChoicePanel.h"
#include "Guide/NoviceGuideCG.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserGoods.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ArrowsSprite.h"
#include "UI/ChooseHeroButton.h"
#include "UI/SayDialog.h"
#include "UI/NodeSearch.h"
#include "UI/TableViewPet.h"
#include "UI/TameButton.h"
#include "UI/TimerLabel.h"
#include "UI/WindowManager.h"

#include "engine/effects/Armature.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneReport.h"

#include "Features/Kingdom/GuildJoinUi.h"
#include "Features/WorldMap/AdventureData.h"
#include "Features/WorldMap/BoundsCell.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/BatttleEndWin.h"
#include "engine/ui/TableViewCell.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Features/WorldMap/KingdomGoHomeTip.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Foundation/ScDataManager.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightScene.h"
#include "engine/text/Label.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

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
            const std::string at = point(middleOnScreen(button));
            out += "scene: window button tag " + std::to_string(button->getTag()) + " at " + at;
            if (!button->getName().empty()) out += " name " + button->getName();
            out += "\n";
            // A named button is found by its name alone, whatever tag its window gave it.
            if (!button->getName().empty()) out += "scene: window button name " + button->getName() + " at " + at + "\n";
        }
        buttonsBelow(child, out);
    }
}

// "scene: window pet <upid> at <x> <y>" for each card in sight of a pet list whose cells follow `pets`.
void petCards(TableViewPet* table, const std::vector<ZQMyPetBreedInfo*>& pets,
              const std::function<const engine::Node*(engine::TableViewCell*)>& cardOf, std::string& out) {
    if (table == nullptr) return;
    for (engine::TableViewCell* cell : table->getCellsUsed()) {
        const ssize_t i = cell->getIdx();
        const engine::Node* card = cardOf(cell);
        if (i < 0 || i >= static_cast<ssize_t>(pets.size()) || card == nullptr || !shown(card)) continue;
        out += "scene: window pet " + std::to_string(pets[static_cast<std::size_t>(i)]->getUpid()) + " at " +
               point(middleOnScreen(card)) + "\n";
    }
}

// The love house's pages: the pets' cards, the partner forms' cards ("window form <piid>") and the
// partner list's rows ("partner row pet <upid>" for an own pet, "partner row friend <name>" for an offer).
void describeLove(const LoveMainUi& window, std::string& out) {
    const engine::Node* content = window.getContent();
    if (content == nullptr) return;
    if (auto* first = dynamic_cast<LoveHouseLoveUi*>(content->getChildByName(LoveMainUi::kFirstName)); first != nullptr && shown(first)) {
        petCards(first->getTable(), first->getPets(),
                 [](engine::TableViewCell* cell) { return cell->getChildByName(LoveHouseLoveUi::kCardName); }, out);
    }
    auto* second = dynamic_cast<DoPetLoveUi*>(content->getChildByName(LoveMainUi::kSecondName));
    if (second == nullptr || !shown(second)) return;
    const PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (const PetButtonScUi* row = second->getFormRow(); row != nullptr && pets != nullptr && second->getPet() != nullptr &&
                                                           second->getPet()->getPetInfo() != nullptr) {
        for (const ZQPetBreedInfo* form : pets->getLovePetBreedInfoListForPiid(second->getPet()->getPetInfo()->getPiid())) {
            const TameButton* card = form->getPetInfo() != nullptr ? row->getTameButtonForPiid(form->getPetInfo()->getPiid()) : nullptr;
            if (card == nullptr || !shown(card)) continue;
            out += "scene: window form " + std::to_string(form->getPetInfo()->getPiid()) + " at " +
                   point(middleOnScreen(card)) + "\n";
        }
    }
    if (second->getTable() == nullptr) return;
    for (engine::TableViewCell* cell : second->getTable()->getCellsUsed()) {
        const engine::Node* node = cell->getChildByName(DoPetLoveUi::kCellName);
        if (node == nullptr || !shown(node)) continue;
        if (const auto* own = dynamic_cast<const MyPetLoveCell*>(node); own != nullptr && own->getPet() != nullptr) {
            out += "scene: partner row pet " + std::to_string(own->getPet()->getUpid()) + " at " + point(middleOnScreen(own)) + "\n";
        } else if (const auto* offer = dynamic_cast<const PetLoveCell*>(node); offer != nullptr && offer->getOffer() != nullptr) {
            out += "scene: partner row friend " + offer->getOffer()->username + " at " + point(middleOnScreen(offer)) + "\n";
        }
    }
}

// The fusion window's main card, vice slots and fusion button, which carry no name of their own.
void describeFusion(const FousionSelect& window, std::string& out) {
    if (const TameButton* main = window.getMainCard(); main != nullptr && shown(main)) {
        out += "scene: fusion main at " + point(middleOnScreen(main)) + "\n";
    }
    for (int i = 0; i < FousionSelect::kSlots; ++i) {
        if (const TameButton* slot = window.getSlot(i); slot != nullptr && shown(slot)) {
            out += "scene: fusion slot " + std::to_string(i) + " at " + point(middleOnScreen(slot)) + "\n";
        }
    }
    if (const ButtonNormal* fuse = window.getFusionButton(); fuse != nullptr && shown(fuse)) {
        out += "scene: fusion button at " + point(middleOnScreen(fuse)) + "\n";
    }
}

// The pets a window's cards show (the chooser's candidates, the love house's pages), the fusion
// window's parts, and the window's close button as "window close at <x> <y>".
void describeCards(const BaseWindow& window, std::string& out) {
    if (const BaseButton* close = window.getCloseButton(); close != nullptr && shown(close)) {
        out += "scene: window close at " + point(middleOnScreen(close)) + "\n";
    }
    if (const auto* fusion = dynamic_cast<const FousionSelect*>(&window)) describeFusion(*fusion, out);
    if (const auto* chooser = dynamic_cast<const SelectPet*>(&window)) {
        petCards(chooser->getTable(), chooser->getCandidates(),
                 [](engine::TableViewCell* cell) { return cell->getChildByTag(SelectPet::kCardTag); }, out);
    } else if (const auto* love = dynamic_cast<const LoveMainUi*>(&window)) {
        describeLove(*love, out);
    }
}

// The hatching layer over the town: "hatch egg at <x> <y>" while its egg stands, "hatch card" once the pet's card shows.
void describeHatch(const engine::Scene& scene, std::string& out) {
    const auto* hatch = dynamic_cast<const GetPetUi*>(scene.getChildByName(GetPetUi::kName));
    if (hatch == nullptr) return;
    if (const engine::Node* egg = hatch->getEgg()) {
        out += "scene: hatch egg at " + point(hatch->convertToWorldSpace(egg->getPosition())) + "\n";
    }
    if (hatch->getCard() != nullptr) out += "scene: hatch card\n";
}

// The help-feed window's cards: "window pet <upid> at <x> <y>" (" chosen" added for the chosen
// one), in the candidates' order, and its "feed button at <x> <y>".
void describeFeed(const HelpFeedUI& window, std::string& out) {
    const ScrollViewPet* row = window.getPetRow();
    const engine::Node* cards = row != nullptr ? row->getContainer() : nullptr;
    const auto& pets = window.getCandidates();
    for (std::size_t i = 0; cards != nullptr && i < pets.size(); ++i) {
        const engine::Node* card = cards->getChildByTag(static_cast<int>(i));
        if (card != nullptr && shown(card)) {
            out += "scene: window pet " + std::to_string(pets[i]->getUpid()) + " at " + point(middleOnScreen(card)) +
                   (pets[i] == window.getChosenPet() ? " chosen" : "") + "\n";
        }
    }
    if (const ButtonWithResTopright* feed = window.getFeedButton(); feed != nullptr && shown(feed)) {
        out += "scene: feed button at " + point(middleOnScreen(feed)) + "\n";
    }
}

// "countdown <class> <seconds>" per shown countdown of an open window: the seconds it has left, so a
// script can tell which moment it counts to.
void countdownsBelow(const std::string& windowClass, const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* timer = dynamic_cast<const TimerLabel*>(child); timer != nullptr && shown(timer)) {
            out += "scene: countdown " + windowClass + " " + std::to_string(timer->getTimes()) + "\n";
        }
        countdownsBelow(windowClass, child, out);
    }
}

// An open shop's cards: "goods <goodsid> at <x> <y>" for each card shown, where a tap buys it.
void describeShop(const ShopLayer& shop, std::string& out) {
    for (const ZQUserGoods* goods : shop.getGoods()) {
        const ShopItemButton* card = goods != nullptr ? shop.getShopItemForGoodsId(goods->getGoodsid()) : nullptr;
        if (card != nullptr && shown(card)) {
            out += "scene: goods " + std::to_string(goods->getGoodsid()) + " at " + point(middleOnScreen(card)) + "\n";
        }
    }
}

void describeWindows(std::string& out) {
    for (const BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (window == nullptr) continue;
        out += "scene: window " + className(*window) + " name \"" + window->getName() + "\" tag " +
               std::to_string(window->getTag()) + "\n";
        buttonsBelow(window, out);
        countdownsBelow(className(*window), window, out);
        describeCards(*window, out);
        if (const auto* feed = dynamic_cast<const HelpFeedUI*>(window)) describeFeed(*feed, out);
        if (const auto* shop = dynamic_cast<const ShopLayer*>(window)) describeShop(*shop, out);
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
        // In the display's bar order; a bar's point is where a tap opens what it leads to.
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
            const auto& [name, value] = values[i];
            if (value < 0) continue;
            out += std::string("scene: bar ") + name + " " + std::to_string(value);
            if (const LabelProgressLayer* bar = hud->getBar(i)) out += " at " + point(middleOnScreen(bar));
            out += "\n";
        }
    }
    if (const OperationBuildMenu* menu = town->getBuildMenu()) {
        for (const ButtonNormal* button : menu->getButtons()) {
            out += "scene: menu button " + std::to_string(button->getTag()) + " at " + point(middleOnScreen(button)) + "\n";
        }
    }
    describeWindows(out);
    describeHatch(scene, out);
}


// --- the road beyond the town: the display's map and task buttons, the world map, captions, the
// adventure window and a battle ------------------------------------------------------------------

void hudButton(const char* what, const engine::Node* button, std::string& out) {
    if (button != nullptr && shown(button)) out += std::string("scene: hud button ") + what + " at " + point(middleOnScreen(button)) + "\n";
}

// The text keys whose text is this caption: a script finds a button by its key, not its language's word.
void captionsBelow(const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* button = dynamic_cast<const ButtonNormal*>(child); button != nullptr && shown(button)) {
            const std::string caption = button->getText();
            const rapidjson::Value& texts = ScDataManager::getInstance()->getTextSC();
            std::set<std::string> keys;  // a table may name a key twice
            if (!caption.empty() && texts.IsObject()) {
                for (const auto& member : texts.GetObject()) {
                    if (member.value.IsString() && caption == member.value.GetString()) keys.insert(member.name.GetString());
                }
            }
            for (const std::string& key : keys) {
                out += "scene: caption " + key + " at " + point(middleOnScreen(button)) + " text \"" + caption + "\"" +
                       (button->getIsGray() || button->getIsGrayTouch() ? " grey" : "") + "\n";
            }
        }
        captionsBelow(child, out);
    }
}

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
            if (shown(island)) out += "scene: map island " + std::to_string(island->getTag()) + " at " + point(middleOnScreen(island)) + "\n";
        }
    }
    if (const engine::Node* clouds = map.getCloudScene()) {
        for (const engine::Node* cloud : clouds->getChildren()) {
            if (!shown(cloud)) continue;
            out += "scene: map cloud " + std::to_string(cloud->getTag()) + " at " + point(cloudOnScreen(map, cloud)) + "\n";
            const engine::Node* box = cloud->getChildByTag(cloud->getTag());
            const engine::Node* gift = box != nullptr ? box->getChildByTag(WorldLayer::kGiftBodyTag) : nullptr;
            if (gift != nullptr && shown(gift)) {
                // Its reward display shows once it is opened, which a second tap never does again.
                out += "scene: map gift " + std::to_string(cloud->getTag()) + " at " + point(middleOnScreen(gift)) +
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
        const auto* battle = dynamic_cast<const FightScene*>(child);
        const FightLayer* layer = battle != nullptr ? battle->getFightLayer() : nullptr;
        const FightBottomLayer* bar = layer != nullptr ? layer->getBottomBar() : nullptr;
        if (bar == nullptr) continue;
        if (const ButtonNormal* speed = bar->getSpeedButton(); speed != nullptr && shown(speed)) {
            out += "scene: battle speed at " + point(middleOnScreen(speed)) + " label \"" + labelOf(speed) + "\"\n";
        }
        if (const ButtonNormal* autoFire = bar->getAutoButton(); autoFire != nullptr && shown(autoFire)) {
            out += "scene: battle auto at " + point(middleOnScreen(autoFire)) + " label \"" + labelOf(autoFire) + "\" " +
                   (FightManager::getInstance()->getAutoFire() ? "on" : "off") + "\n";
        }
    }
}

// Task rows by task id: their buttons share one caption, so a script tells them apart by the task.
void taskRows(const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* row = dynamic_cast<const BoundsCell*>(child)) {
            const ButtonNormal* button = row->getReceiveButton();
            if (row->getMyData() != nullptr && button != nullptr && shown(button)) {
                out += "scene: task " + std::to_string(worldmap::tkidOf(row->getMyData())) + " button at " +
                       point(middleOnScreen(button)) + (button->getIsGray() || button->getIsGrayTouch() ? " grey" : "") + "\n";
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
        if (cell != nullptr && shown(cell)) {
            out += "scene: kingdom row " + std::to_string(cell->getIdx()) + " at " + point(middleOnScreen(cell)) + "\n";
        }
    }
}

// A battle's result panel is no window: its button hands the battle back.
void resultButton(engine::Scene& scene, std::string& out) {
    const ButtonNormal* ok = nullptr;
    if (const BatttleEndWin* win = NodeSearch::firstBelow<BatttleEndWin>(&scene)) ok = win->getOkButton();
    if (const BattleEndDefeat* defeat = NodeSearch::firstBelow<BattleEndDefeat>(&scene); ok == nullptr && defeat != nullptr) {
        ok = defeat->getOkButton();
    }
    if (ok != nullptr && shown(ok)) out += "scene: battle result button at " + point(middleOnScreen(ok)) + "\n";
}

void describeRoad(OperationScene& scene, std::string& out) {
    if (const OperationUILayer* hud = scene.getUILayer()) {
        hudButton("map", hud->getMapButton(), out);
        hudButton("task", hud->getTaskButton(), out);
        hudButton("friends", hud->getFriendButton(), out);
        hudButton("chat", hud->getChatButton(), out);
    }
    if (const WorldLayer* map = scene.getWorldLayer()) describeMap(*map, out);
    for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (window == nullptr) continue;
        captionsBelow(window, out);
        taskRows(window, out);
        kingdomRows(window, out);
        if (const auto* adventure = dynamic_cast<const ExploreWindow*>(window)) {
            out += "scene: adventure percent " + std::to_string(adventure->getPercent());
            if (const ButtonNormal* tame = adventure->getTameButton(); tame != nullptr && shown(tame)) {
                out += std::string(" tame ") + (AdventureData::getInstance()->getIsTamePet() ? "on" : "off") + " at " +
                       point(middleOnScreen(tame));
            }
            out += "\n";
        }
    }
    describeBattle(scene, out);
    resultButton(scene, out);
}

// --- the social side: the friends tab and its player menu, the visited town, the chat ----------

// The text keys whose text is `text`: a script finds a control by its key, not its language's word.
std::set<std::string> keysOfText(const std::string& text) {
    std::set<std::string> keys;
    const rapidjson::Value& texts = ScDataManager::getInstance()->getTextSC();
    if (text.empty() || !texts.IsObject()) return keys;
    for (const auto& member : texts.GetObject()) {
        if (member.value.IsString() && text == member.value.GetString()) keys.insert(member.name.GetString());
    }
    return keys;
}

// "friend row <uid> at <x> <y>" per friend row in sight, and the open player menu's entries as
// "player menu <index> <key> at <x> <y>" (once per text key of the entry's words).
void describeFriends(std::string& out) {
    const SnsMainUI* social = SnsMainUI::instance;
    const auto* tab = social != nullptr ? dynamic_cast<const SnsFriendUI*>(social->getTabNode()) : nullptr;
    if (tab == nullptr || !shown(tab)) return;
    if (TableViewPet* table = tab->getTable()) {
        for (engine::TableViewCell* cell : table->getCellsUsed()) {
            const auto* row = dynamic_cast<const FriendCell*>(cell->getChildByName(SnsFriendUI::kRowName));
            if (row == nullptr || row->getFriend() == nullptr || row->getFriendPanel() == nullptr || !shown(row->getFriendPanel())) continue;
            out += "scene: friend row " + std::to_string(row->getFriend()->getFuid()) + " at " +
                   point(middleOnScreen(row->getFriendPanel())) + "\n";
        }
    }
    const VisitPullMenu* menu = tab->getMenu();
    const MenuList* list = menu != nullptr ? menu->getList() : nullptr;
    if (list == nullptr || !shown(list)) return;
    for (std::size_t i = 0; i < list->getLabels().size(); ++i) {
        const engine::Node* entry = list->getMenuListFotIndex(static_cast<int>(i));
        if (entry == nullptr) continue;
        for (const std::string& key : keysOfText(list->getLabels()[i]->getString())) {
            out += "scene: player menu " + std::to_string(i) + " " + key + " at " + point(middleOnScreen(entry)) + "\n";
        }
    }
}

const engine::Node* namedBelow(const engine::Node* node, const std::string& name) {
    if (node == nullptr) return nullptr;
    if (node->getName() == name) return node;
    for (const engine::Node* child : node->getChildren()) {
        if (const engine::Node* found = namedBelow(child, name)) return found;
    }
    return nullptr;
}

// The chat ticker on a display: "chat ticker name "<name>" text "<text>"".
void describeTicker(const engine::Node* display, std::string& out) {
    if (display == nullptr) return;
    for (const engine::Node* child : display->getChildren()) {
        if (child->getName() != ChatClewFont::kTickerName) continue;
        const engine::Node* content = namedBelow(child, ChatClewFont::kContentName);
        const auto* name = content != nullptr ? dynamic_cast<const engine::Label*>(namedBelow(content, "name")) : nullptr;
        const auto* text = content != nullptr ? dynamic_cast<const engine::Label*>(namedBelow(content, "text")) : nullptr;
        out += "scene: chat ticker name \"" + (name != nullptr ? name->getString() : std::string()) + "\" text \"" +
               (text != nullptr ? text->getString() : std::string()) + "\"\n";
    }
}

// The open chat window: "chat box at <x> <y>" (the input box's middle), " editing" added while it
// edits, "chat send at <x> <y>" and one "chat row <i> name "<name>" text "<text>"" per line shown.
void describeChat(std::string& out) {
    const auto* chat = dynamic_cast<const ChatLayer*>(WindowManager::getInstance()->getWindowByName(ChatLayer::kName));
    if (chat == nullptr || !shown(chat)) return;
    if (const engine::EditBox* box = chat->getInputBox(); box != nullptr && shown(box)) {
        out += "scene: chat box at " + point(middleOnScreen(box)) + (box->isEditing() ? " editing" : "") + "\n";
    }
    if (const ButtonNormal* send = chat->getSendButton(); send != nullptr && shown(send)) {
        out += "scene: chat send at " + point(middleOnScreen(send)) + "\n";
    }
    const auto& rows = chat->getRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += "scene: chat row " + std::to_string(i) + " name \"" + rows[i]->getUsername() + "\" text \"" +
               rows[i]->getChattext() + "\"\n";
    }
}

// The visited town: "visit owner <uid> name "<name>"", its buildings, its display's buttons as
// "hud button feed|home|chat at <x> <y>", each field's watering can as "water bdid <b> at <x> <y>",
// and the windows open over it.
void describeVisit(engine::Scene& scene, std::string& out) {
    const VisitScene* visit = nullptr;
    for (const engine::Node* child : scene.getChildren()) {
        if ((visit = dynamic_cast<const VisitScene*>(child)) != nullptr) break;
    }
    if (visit == nullptr || visitAccount == nullptr) return;
    out += "scene: visit owner " + std::to_string(visitAccount->getUid()) + " name \"" + visitAccount->getUsername() + "\"\n";
    for (BuildDisplayObject* building : visit->getBuildArr()) {
        const BuildSprite* sprite = building->getBuildSprite();
        const engine::Node* map = sprite != nullptr ? sprite->getParent() : nullptr;
        if (map == nullptr) continue;
        out += "scene: building bdid " + std::to_string(building->getBuildDisBdid()) + " at " +
               point(map->convertToWorldSpace(sprite->getPosition())) + "\n";
        if (const GreySprite* can = sprite->getWaterSprite(); can != nullptr && shown(can)) {
            out += "scene: water bdid " + std::to_string(building->getBuildDisBdid()) + " at " + point(middleOnScreen(can)) +
                   (can->isGray() ? " grey" : "") + "\n";
        }
    }
    if (const VisitUI* display = visit->getVisitUI()) {
        hudButton("feed", display->getFeedingButton(), out);
        hudButton("home", display->getHomeButton(), out);
        hudButton("chat", display->getChatButton(), out);
        describeTicker(display, out);
    }
    describeWindows(out);
    for (const BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (window != nullptr) captionsBelow(window, out);
    }
}

// From this stage on no tutorial or after-tutorial guide step runs.
constexpr int kPastGuideStage = 116;

// The intro cartoon's page, the choice panel's cards and OK button, the tutorial hand's point, the open story
// dialogue, and the tutorial's (or the after-tutorial guide's) stage and step.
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
    // The hand's guarded point, where a tap does what the step asks; a drag hint guards nothing.
    const ArrowsSprite* arrows = ArrowsSprite::getInstance();
    if (arrows->getHand() != nullptr && arrows->getShield() != nullptr && arrows->getHand()->getParent() != nullptr) {
        out += "scene: hand at " + point(middleOnScreen(arrows->getShield())) + "\n";
    }
    // A story dialogue moves on with a tap anywhere: the window's middle is named.
    if (const SayDialog* dialog = NodeSearch::firstBelow<SayDialog>(&scene)) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        out += "scene: dialogue " + std::to_string(dialog->getSayId()) + " at " +
               point(engine::Vec2(win.width / 2, win.height / 2)) + "\n";
    }
    if (myAccount != nullptr && (myAccount->getState() == 9 || myAccount->getNewuser() < kPastGuideStage)) {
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
        if (auto* town = dynamic_cast<OperationScene*>(scene)) {
            describeRoad(*town, out);
            describeTicker(town->getUILayer(), out);
        }
        if (scene != nullptr) describeVisit(*scene, out);
        describeFriends(out);
        describeChat(out);
        if (scene != nullptr) describeTutorial(*scene, out);
    });
}

}  // namespace TownReport
