// TownReport: the open windows' lines (buttons, captions, titles and texts, edit boxes, cards, count-downs), the toasts and the hatching layer.
#include "Scene/Town/TownReportParts.h"

#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveHouseLoveUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Building/PetButtonScUi.h"
#include "Features/Building/PetLoveCell.h"
#include "Features/Fusion/FousionSelect.h"
#include "Features/Fusion/SelectPet.h"
#include "Features/Shop/GemTreeUI.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/HelpFeedUI.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserGoods.h"
#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/ScrollViewPet.h"
#include "Features/Shop/ShopItemButton.h"
#include "UI/TableViewPet.h"
#include "UI/TameButton.h"
#include "UI/TimerLabel.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"

#include "engine/effects/Armature.h"
#include "engine/scene/Scene.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include <functional>
#include <string>
#include <vector>

namespace townreport {

namespace {

// The words a button shows, whatever its kind; "" for a picture alone.
std::string captionOf(const BaseButton* button) {
    if (const auto* normal = dynamic_cast<const ButtonNormal*>(button)) return normal->getText();
    const engine::Label* label = nullptr;
    if (const auto* centre = dynamic_cast<const ButtonWithResCenter*>(button)) label = centre->getLabel();
    if (const auto* corner = dynamic_cast<const ButtonWithResTopright*>(button)) label = corner->getLabel();
    return label != nullptr ? label->getString() : std::string();
}

// A button that takes no purchase now: greyed by the kit, or, in the gem tree, marked spent by its tag.
bool greyed(const ButtonNormal* button) {
    if (button->getIsGray() || button->getIsGrayTouch()) return true;
    for (const engine::Node* p = button->getParent(); p != nullptr; p = p->getParent()) {
        if (dynamic_cast<const GemTreeUI*>(p) != nullptr) return button->getTag() == GemTreeUI::kGreyTag;
    }
    return false;
}

void buttonsBelow(const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* button = dynamic_cast<const BaseButton*>(child); button != nullptr && shown(button)) {
            const std::string where = at(middleOnScreen(button));
            const std::string caption = captionOf(button);
            const std::string words = caption.empty() ? std::string() : " text " + quoted(caption);
            out += "scene: window button tag " + std::to_string(button->getTag()) + where;
            if (!button->getName().empty()) out += " name " + button->getName();
            out += words + "\n";
            // A named button is found by its name alone, whatever tag its window gave it.
            if (!button->getName().empty()) out += "scene: window button name " + button->getName() + where + words + "\n";
        }
        buttonsBelow(child, out);
    }
}

// "edit box at <x> <y>[ editing] text "<text>"" per shown edit box: a tap there starts the editing that
// the host's "type" fills. The chat's own box has its line of its own.
void editBoxesBelow(const engine::Node* node, const engine::Node* chatBox, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* box = dynamic_cast<const engine::EditBox*>(child); box != nullptr && box != chatBox && shown(box)) {
            out += "scene: edit box" + at(middleOnScreen(box)) + (box->isEditing() ? " editing" : "") + " text " +
                   quoted(box->getText()) + "\n";
        }
        editBoxesBelow(child, chatBox, out);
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

// The window's title (its title bar, or a dialog's title line) and a dialog's texts.
void textsOf(const BaseWindow& window, std::string& out) {
    std::string title;
    if (const TitleNode* bar = window.getTitleNode(); bar != nullptr && shown(bar)) title = bar->getTitle();
    const auto* dialog = dynamic_cast<const CommonDialog*>(&window);
    if (title.empty() && dialog != nullptr && dialog->getTitleLabel() != nullptr && shown(dialog->getTitleLabel())) {
        title = dialog->getTitleLabel()->getString();
    }
    if (!title.empty()) out += "scene: window title " + quoted(title) + "\n";
    if (dialog == nullptr) return;
    const engine::Label* texts[] = {dialog->getTextLabel(), dialog->getWarningLabel(), dialog->getThirdLabel()};
    for (const engine::Label* text : texts) {
        if (text != nullptr && shown(text) && !text->getString().empty()) out += "scene: dialog text " + quoted(text->getString()) + "\n";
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
        out += "scene: window pet " + std::to_string(pets[static_cast<std::size_t>(i)]->getUpid()) + at(middleOnScreen(card)) + "\n";
    }
}

// The love house's pages: the pets' cards, the partner forms' cards ("window form <piid>") and the
// partner list's rows ("partner row pet <upid>" for an own pet, "partner row friend "<name>"" for an offer).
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
            out += "scene: window form " + std::to_string(form->getPetInfo()->getPiid()) + at(middleOnScreen(card)) + "\n";
        }
    }
    if (second->getTable() == nullptr) return;
    for (engine::TableViewCell* cell : second->getTable()->getCellsUsed()) {
        const engine::Node* node = cell->getChildByName(DoPetLoveUi::kCellName);
        if (node == nullptr || !shown(node)) continue;
        if (const auto* own = dynamic_cast<const MyPetLoveCell*>(node); own != nullptr && own->getPet() != nullptr) {
            out += "scene: partner row pet " + std::to_string(own->getPet()->getUpid()) + at(middleOnScreen(own)) + "\n";
        } else if (const auto* offer = dynamic_cast<const PetLoveCell*>(node); offer != nullptr && offer->getOffer() != nullptr) {
            out += "scene: partner row friend " + quoted(offer->getOffer()->username) + at(middleOnScreen(offer)) + "\n";
        }
    }
}

// The fusion window's main card, vice slots and fusion button, which carry no name of their own.
void describeFusion(const FousionSelect& window, std::string& out) {
    if (const TameButton* main = window.getMainCard(); main != nullptr && shown(main)) {
        out += "scene: fusion main" + at(middleOnScreen(main)) + "\n";
    }
    for (int i = 0; i < FousionSelect::kSlots; ++i) {
        if (const TameButton* slot = window.getSlot(i); slot != nullptr && shown(slot)) {
            out += "scene: fusion slot " + std::to_string(i) + at(middleOnScreen(slot)) + "\n";
        }
    }
    if (const ButtonNormal* fuse = window.getFusionButton(); fuse != nullptr && shown(fuse)) {
        out += "scene: fusion button" + at(middleOnScreen(fuse)) + "\n";
    }
}

// The help-feed window's cards: "window pet <upid> at <x> <y>" (" chosen" added for the chosen
// one), in the candidates' order, and its "feed button at <x> <y>".
void describeFeed(const HelpFeedUI& window, std::string& out) {
    const ScrollViewPet* row = window.getPetRow();
    const engine::Node* cards = row != nullptr ? row->getContainer() : nullptr;
    const auto& pets = window.getCandidates();
    for (std::size_t i = 0; cards != nullptr && i < pets.size(); ++i) {
        const engine::Node* card = cards->getChildByTag(static_cast<int>(i));
        if (card == nullptr || !shown(card)) continue;
        out += "scene: window pet " + std::to_string(pets[i]->getUpid()) + at(middleOnScreen(card)) +
               (pets[i] == window.getChosenPet() ? " chosen" : "") + "\n";
    }
    if (const ButtonWithResTopright* feed = window.getFeedButton(); feed != nullptr && shown(feed)) {
        out += "scene: feed button" + at(middleOnScreen(feed)) + "\n";
    }
}

// An open shop's cards: "goods <goodsid> at <x> <y>" for each card shown, where a tap buys it.
void describeShop(const ShopLayer& shop, std::string& out) {
    for (const ZQUserGoods* goods : shop.getGoods()) {
        const ShopItemButton* card = goods != nullptr ? shop.getShopItemForGoodsId(goods->getGoodsid()) : nullptr;
        if (card != nullptr && shown(card)) out += "scene: goods " + std::to_string(goods->getGoodsid()) + at(middleOnScreen(card)) + "\n";
    }
}

// The pets a window's cards show (the chooser's candidates, the love house's pages, the help-feed window),
// the fusion window's parts and the shop's goods.
void describeCards(const BaseWindow& window, std::string& out) {
    if (const auto* fusion = dynamic_cast<const FousionSelect*>(&window)) describeFusion(*fusion, out);
    if (const auto* chooser = dynamic_cast<const SelectPet*>(&window)) {
        petCards(chooser->getTable(), chooser->getCandidates(),
                 [](engine::TableViewCell* cell) { return cell->getChildByTag(SelectPet::kCardTag); }, out);
    } else if (const auto* love = dynamic_cast<const LoveMainUi*>(&window)) {
        describeLove(*love, out);
    }
    if (const auto* feed = dynamic_cast<const HelpFeedUI*>(&window)) describeFeed(*feed, out);
    if (const auto* shop = dynamic_cast<const ShopLayer*>(&window)) describeShop(*shop, out);
}

// The toasts on screen, oldest first: what the game said about the last touch.
void describeToasts(std::string& out) {
    for (const engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
        const auto* text = dynamic_cast<const engine::Label*>(notice->getChildByName(ClewFont::kTextName));
        if (text != nullptr && notice->getParent() != nullptr) out += "scene: toast " + quoted(text->getString()) + "\n";
    }
}

}  // namespace

void captionsBelow(const engine::Node* node, std::string& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* button = dynamic_cast<const ButtonNormal*>(child); button != nullptr && shown(button)) {
            const std::string caption = button->getText();
            for (const std::string& key : keysOfText(caption)) {
                out += "scene: caption " + key + at(middleOnScreen(button)) + " text " + quoted(caption) +
                       (greyed(button) ? " grey" : "") + "\n";
            }
        }
        captionsBelow(child, out);
    }
}

void describeWindows(std::string& out) {
    const auto* chat = dynamic_cast<const ChatLayer*>(WindowManager::getInstance()->getWindowByName(ChatLayer::kName));
    const engine::Node* chatBox = chat != nullptr ? chat->getInputBox() : nullptr;
    for (const BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (window == nullptr) continue;
        out += "scene: window " + className(*window) + " name " + quoted(window->getName()) + " tag " +
               std::to_string(window->getTag()) + "\n";
        textsOf(*window, out);
        buttonsBelow(window, out);
        if (const BaseButton* close = window->getCloseButton(); close != nullptr && shown(close)) {
            out += "scene: window close" + at(middleOnScreen(close)) + "\n";
        }
        captionsBelow(window, out);
        editBoxesBelow(window, chatBox, out);
        countdownsBelow(className(*window), window, out);
        describeCards(*window, out);
    }
    describeToasts(out);
}

void describeHatch(const engine::Scene& scene, std::string& out) {
    const auto* hatch = dynamic_cast<const GetPetUi*>(scene.getChildByName(GetPetUi::kName));
    if (hatch == nullptr) return;
    if (const engine::Node* egg = hatch->getEgg()) out += "scene: hatch egg" + at(hatch->convertToWorldSpace(egg->getPosition())) + "\n";
    // The egg has gone by then, so a tap anywhere on the layer takes the card away.
    if (hatch->getCard() != nullptr) out += "scene: hatch card" + at(middleOnScreen(hatch)) + "\n";
}

}  // namespace townreport
