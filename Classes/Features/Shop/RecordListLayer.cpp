// RecordListLayer: the parts of the two list tabs' cards, table and detail window.
#include "Features/Shop/RecordListLayer.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"
#include "UI/BaseWindow.h"
#include "UI/UiUtil.h"
#include "engine/text/Label.h"

namespace {

// Free functions that do the layout and list work which does not depend on the record type, so the
// templates in the header stay thin. The functions are tied together by names and tags on the
// nodes: addCountdown names the label that countdown later looks up, and touchedIndex reads the
// row number that cellFor stored as the cell's tag. Renaming a node in one place breaks the lookup
// without an error.
const engine::Color3B kCard{90, 170, 197};
const engine::Color3B kPressed{241, 206, 141};
const engine::Color3B kDark{51, 51, 51};
const engine::Color3B kGrey{102, 102, 102};
const engine::Color3B kBlueText{61, 146, 173};

}  // namespace

namespace activity_lists {

// Rows are checked through their cards, so a record whose cell the table does not return is passed
// over, even when its time has run out, until a later pass finds its card.
void countdown(TableViewPet* table, size_t count, const std::function<int(size_t)>& endOf,
               const std::function<std::string(size_t)>& textOf, const std::function<void()>& rebuild) {
    if (table == nullptr) return;
    for (size_t i = 0; i < count; ++i) {
        engine::TableViewCell* cell = table->cellAtIndex(static_cast<ssize_t>(i));
        engine::Node* card = cell != nullptr ? cell->getChildByName("myCell") : nullptr;
        auto* label = card != nullptr ? dynamic_cast<engine::Label*>(card->getChildByName("lastTime")) : nullptr;
        if (label == nullptr) continue;
        if (endOf(i) - now() < 1) {
            label->setVisible(false);
            rebuild();
            // The pass must stop here: rebuild may replace the list behind endOf and textOf, while
            // count still holds the old length. Other records that ended in the same second are
            // left to the new list or the next pass.
            return;
        }
        label->setString(textOf(i));
    }
}

// The table asks for heights by index, without a card at hand, so a label is made just to be
// measured and is never added to a node.
float rowHeight(const std::string& subtitle) {
    engine::Label* label = UiUtil::createTTF(text(subtitle), UiUtil::getSystemSize(17), kGrey, engine::Size(s(632), 0));
    return label != nullptr ? label->getContentSize().height + s(84) : s(130);
}

void addNoneLabel(engine::Node* layer) {
    engine::Label* none = UiUtil::createWithBMFont(text("TXT_ANNOUNCE_NONE_TIPS"), 17, kGrey);
    if (none == nullptr) return;
    none->setName("none");
    none->setPosition(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
    layer->addChild(none);
}

TableViewPet* addTable(engine::Layer* layer, TableViewPetDataSource* source, TableViewPetDelegate* delegate) {
    TableViewPet* table = TableViewPet::create(source, engine::Size(s(736), s(516)), ScrollViewPet::kDirectionVertical);
    if (table == nullptr) return nullptr;
    table->setTableDelegate(delegate);
    table->setBounce(true);
    table->setPosition(s(8), s(8));
    table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    layer->addChild(table, 2);
    // Loading comes last, once the delegate and fill order are set. The source may be asked for
    // rows during this call, so its list must be filled beforehand, and the caller does not have
    // the returned pointer yet.
    table->reloadData();
    return table;
}

int touchedIndex(const engine::TableViewCell* cell, size_t count) {
    // With a count of 3, tags 0 to 2 pass; -1 and 3 both give -1.
    if (cell == nullptr || cell->getTag() < 0 || static_cast<size_t>(cell->getTag()) >= count) return -1;
    return cell->getTag();
}

engine::Label* layoutCard(PetTableViewCell* card, const std::string& titleKey, const std::string& subtitleKey) {
    engine::Label* title = UiUtil::createTTF(text(titleKey), UiUtil::getSystemSize(18), kDark);
    engine::Label* subtitle =
        UiUtil::createTTF(text(subtitleKey), UiUtil::getSystemSize(18), kGrey, engine::Size(s(632), 0));
    if (title == nullptr || subtitle == nullptr) return nullptr;
    // The subtitle is made before the background because its wrapped height sets the card's
    // height: a 40 high subtitle gives a card of 110.
    if (!card->initWithCell(kCard, engine::Size(s(723), s(70) + subtitle->getContentSize().height), 1, 7, 7, 6, 7, 4)) {
        return nullptr;
    }
    card->setPressedColor(kPressed);
    const engine::Size size = card->getContentSize();
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(25), size.height - s(20));
    title->setName("title");
    card->addChild(title);
    subtitle->setAnchorPoint(engine::Vec2(0, 1));
    // Both labels are anchored at their top left, so the title's y is its upper edge. On a 110
    // high card the title starts at 90; if it is 22 high, the subtitle starts at 90 - 22 - 14 =
    // 54.
    subtitle->setPosition(s(25), title->getPositionY() - title->getContentSize().height - s(14));
    subtitle->setName("subtitle");
    card->addChild(subtitle);
    return title;
}

// Needs a card that layoutCard has already sized, as the position comes from its content size. The
// top right anchor lets the text change length without moving its right edge.
void addCountdown(PetTableViewCell* card, const std::string& shown) {
    engine::Label* time = UiUtil::createWithBMFont(shown, 17, kBlueText);
    if (time == nullptr) return;
    const engine::Size size = card->getContentSize();
    time->setAnchorPoint(engine::Vec2(1, 1));
    time->setPosition(size.width - s(22), size.height - s(22));
    time->setName("lastTime");
    card->addChild(time);
}

engine::Node* layoutDetail(BaseWindow* window, const char* name) {
    // The window is set up first because its content node is used below; callers may rely on that
    // node once a panel is returned.
    if (!window->initWindow(engine::Size(s(685), s(512)), false, "", true, engine::Vec2::ZERO, true) ||
        window->getContent() == nullptr) {
        return nullptr;
    }
    window->setName(name);
    if (window->getCloseButton() != nullptr) window->getCloseButton()->setPosition(s(630), s(454));
    const engine::Size c = window->getContent()->getContentSize();
    // For a content node of 685 x 512 the panel is 661 x 430: 12 free on each side, and 82 above
    // it for what the caller puts over the panel.
    const engine::Size panelSize(c.width - s(24), c.height - s(82));
    engine::Node* panel = UiUtil::createShadowBg(kPressed, panelSize, 1, 7, 7, 0, 7, 4, true);
    if (panel == nullptr) return nullptr;
    panel->setName("mybg");
    panel->setPosition((c.width - panelSize.width) / 2, 0);
    window->getContent()->addChild(panel);
    return panel;
}

}  // namespace activity_lists
