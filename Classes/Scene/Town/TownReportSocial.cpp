// TownReport: the social side (the friends tab and its player menu, a visited town, the chat) and the tutorial's lines.
#include "Scene/Town/TownReportParts.h"

#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/FriendCell.h"
#include "Features/Social/SnsFriendUI.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/Social/VisitPullMenu.h"
#include "Features/Social/VisitScene.h"
#include "Features/Social/VisitUI.h"
#include "Guide/NoviceChoicePanel.h"
#include "Guide/NoviceGuideCG.h"
#include "Model/FriendManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ChooseHeroButton.h"
#include "UI/GreySprite.h"
#include "UI/MenuList.h"
#include "UI/NodeSearch.h"
#include "UI/SayDialog.h"
#include "UI/TableViewPet.h"
#include "UI/WindowManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <string>

namespace townreport {

namespace {

const engine::Node* namedBelow(const engine::Node* node, const std::string& name) {
    if (node == nullptr) return nullptr;
    if (node->getName() == name) return node;
    for (const engine::Node* child : node->getChildren()) {
        if (const engine::Node* found = namedBelow(child, name)) return found;
    }
    return nullptr;
}

// What a tap anywhere reaches: the window's middle.
engine::Vec2 windowMiddle() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(win.width / 2, win.height / 2);
}

}  // namespace

// "friend row <uid> at <x> <y>" per friend row in sight, and the open player menu's entries as
// "player menu <index> <key> at <x> <y> text "<text>"" (once per text key of the entry's words).
void describeFriends(std::string& out) {
    const SnsMainUI* social = SnsMainUI::instance;
    const auto* tab = social != nullptr ? dynamic_cast<const SnsFriendUI*>(social->getTabNode()) : nullptr;
    if (tab == nullptr || !shown(tab)) return;
    if (TableViewPet* table = tab->getTable()) {
        for (engine::TableViewCell* cell : table->getCellsUsed()) {
            const auto* row = dynamic_cast<const FriendCell*>(cell->getChildByName(SnsFriendUI::kRowName));
            if (row == nullptr || row->getFriend() == nullptr || row->getFriendPanel() == nullptr || !shown(row->getFriendPanel())) continue;
            out += "scene: friend row " + std::to_string(row->getFriend()->getFuid()) + at(middleOnScreen(row->getFriendPanel())) + "\n";
        }
    }
    const VisitPullMenu* menu = tab->getMenu();
    const MenuList* list = menu != nullptr ? menu->getList() : nullptr;
    if (list == nullptr || !shown(list)) return;
    for (std::size_t i = 0; i < list->getLabels().size(); ++i) {
        const engine::Node* entry = list->getMenuListFotIndex(static_cast<int>(i));
        if (entry == nullptr) continue;
        const std::string text = list->getLabels()[i]->getString();
        for (const std::string& key : keysOfText(text)) {
            out += "scene: player menu " + std::to_string(i) + " " + key + at(middleOnScreen(entry)) + " text " + quoted(text) + "\n";
        }
    }
}

// The chat ticker on a display: "chat ticker name "<name>" text "<text>"".
void describeTicker(const engine::Node* display, std::string& out) {
    if (display == nullptr) return;
    for (const engine::Node* child : display->getChildren()) {
        if (child->getName() != ChatClewFont::kTickerName) continue;
        const engine::Node* content = namedBelow(child, ChatClewFont::kContentName);
        const auto* name = content != nullptr ? dynamic_cast<const engine::Label*>(namedBelow(content, "name")) : nullptr;
        const auto* text = content != nullptr ? dynamic_cast<const engine::Label*>(namedBelow(content, "text")) : nullptr;
        out += "scene: chat ticker name " + quoted(name != nullptr ? name->getString() : std::string()) + " text " +
               quoted(text != nullptr ? text->getString() : std::string()) + "\n";
    }
}

// The open chat window: "chat box at <x> <y>" (the input box's middle), " editing" added while it
// edits, "chat send at <x> <y>" and one "chat row <i> name "<name>" text "<text>"" per line shown.
void describeChat(std::string& out) {
    const auto* chat = dynamic_cast<const ChatLayer*>(WindowManager::getInstance()->getWindowByName(ChatLayer::kName));
    if (chat == nullptr || !shown(chat)) return;
    if (const engine::EditBox* box = chat->getInputBox(); box != nullptr && shown(box)) {
        out += "scene: chat box" + at(middleOnScreen(box)) + (box->isEditing() ? " editing" : "") + "\n";
    }
    if (const ButtonNormal* send = chat->getSendButton(); send != nullptr && shown(send)) {
        out += "scene: chat send" + at(middleOnScreen(send)) + "\n";
    }
    const auto& rows = chat->getRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += "scene: chat row " + std::to_string(i) + " name " + quoted(rows[i]->getUsername()) + " text " +
               quoted(rows[i]->getChattext()) + "\n";
    }
}

// The visited town: "visit owner <uid> name "<name>"", its buildings, its display's buttons as
// "hud button feed|home|chat at <x> <y>" and each field's watering can as "water bdid <b> at <x> <y>".
void describeVisit(engine::Scene& scene, std::string& out) {
    const VisitScene* visit = nullptr;
    for (const engine::Node* child : scene.getChildren()) {
        if ((visit = dynamic_cast<const VisitScene*>(child)) != nullptr) break;
    }
    if (visit == nullptr || visitAccount == nullptr) return;
    out += "scene: visit owner " + std::to_string(visitAccount->getUid()) + " name " + quoted(visitAccount->getUsername()) + "\n";
    for (BuildDisplayObject* building : visit->getBuildArr()) {
        const BuildSprite* sprite = building->getBuildSprite();
        const engine::Node* map = sprite != nullptr ? sprite->getParent() : nullptr;
        if (map == nullptr) continue;
        if (const engine::Vec2 where = map->convertToWorldSpace(sprite->getPosition()); onScreen(where)) {
            out += "scene: building bdid " + std::to_string(building->getBuildDisBdid()) + at(where) +
                   buildingName(building->getUserBuilding()) + "\n";
        }
        if (const GreySprite* can = sprite->getWaterSprite(); can != nullptr && shown(can)) {
            out += "scene: water bdid " + std::to_string(building->getBuildDisBdid()) + at(middleOnScreen(can)) +
                   (can->isGray() ? " grey" : "") + "\n";
        }
    }
    if (const VisitUI* display = visit->getVisitUI()) {
        hudButton("feed", display->getFeedingButton(), out);
        hudButton("home", display->getHomeButton(), out);
        hudButton("chat", display->getChatButton(), out);
        describeTicker(display, out);
    }
}

namespace {

// From this stage on no tutorial or after-tutorial guide step runs.
constexpr int kPastGuideStage = 116;

}  // namespace

// The intro cartoon's page, the choice panel's cards and OK button, the tutorial hand's point, the open story
// dialogue, and the tutorial's (or the after-tutorial guide's) stage and step.
void describeTutorial(engine::Scene& scene, std::string& out) {
    if (const NoviceGuideCG* cartoon = NodeSearch::firstBelow<NoviceGuideCG>(&scene)) {
        // A waiting page turns with a tap anywhere.
        out += "scene: cartoon page " + std::to_string(cartoon->getPage()) +
               (cartoon->isWaiting() ? " waiting" + at(windowMiddle()) : std::string(" playing")) + "\n";
    }
    if (const NoviceChoicePanel* panel = NodeSearch::firstBelow<NoviceChoicePanel>(&scene)) {
        const auto& cards = panel->getCards();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const ChooseHeroButton* card = cards[i];
            int id = 0;
            if (card->getPeopleInfo() != nullptr) id = card->getPeopleInfo()->getPpid();
            else if (card->getPetInfo() != nullptr) id = card->getPetInfo()->getPiid();
            out += "scene: choice card " + std::to_string(i) + " id " + std::to_string(id) + at(middleOnScreen(card)) +
                   (card->getSelected() ? " selected" : "") + "\n";
        }
        if (const ButtonNormal* ok = panel->getOkButton()) out += "scene: choice ok" + at(middleOnScreen(ok)) + "\n";
    }
    // The hand's guarded point, where a tap does what the step asks; a drag hint guards nothing.
    const ArrowsSprite* arrows = ArrowsSprite::getInstance();
    if (arrows->getHand() != nullptr && arrows->getShield() != nullptr && arrows->getHand()->getParent() != nullptr) {
        out += "scene: hand" + at(middleOnScreen(arrows->getShield())) + "\n";
    }
    // A story dialogue moves on with a tap anywhere: the window's middle is named, with the line it shows.
    if (const SayDialog* dialog = NodeSearch::firstBelow<SayDialog>(&scene)) {
        const engine::Label* text = dialog->getTextLabel();
        out += "scene: dialogue " + std::to_string(dialog->getSayId()) + at(windowMiddle()) + " line " +
               std::to_string(dialog->getLineIndex()) + " of " + std::to_string(dialog->getLines().size()) + " text " +
               quoted(text != nullptr ? text->getString() : std::string()) + "\n";
    }
    if (myAccount != nullptr && (myAccount->getState() == 9 || myAccount->getNewuser() < kPastGuideStage)) {
        const NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
        out += "scene: tutorial stage " + std::to_string(myAccount->getNewuser()) + " step " +
               std::to_string(novice != nullptr ? novice->getScriptValue() : 0) + "\n";
    }
}

}  // namespace townreport
