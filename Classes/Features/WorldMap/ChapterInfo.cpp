// ChapterInfo: building the pets and items sections and answering their buttons.
#include "Features/WorldMap/ChapterInfo.h"

#include <algorithm>
#include <new>

#include "Features/Profile/PetPageView.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/PromptBox.h"
#include "UI/PropsButton.h"
#include "UI/TameButton.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

using worldmap::s;

namespace {

// Shows what a quest may yield in a scrolling panel. initInfo sets up the window and scroll view
// once, then updateCotent takes the quest and has build empty the content node and lay out both
// sections again. The cards and buttons carry their ids as tags, which openPet and showItem read
// back when touched. A single description box is shared by the item buttons; it is dropped on
// scrolling, on a rebuild and when the panel goes.
constexpr float kWidth = 374, kHeight = 640;
constexpr float kInset = 10, kInsetTotal = 20;
constexpr float kSectionGap = 22;
constexpr float kHeadingHeight = 30;
constexpr float kSlotSide = 80, kSlotStep = 110, kRowHeight = 100;
constexpr int kPetClass = 1;

}  // namespace

ChapterInfo* ChapterInfo::create(ZQUserQuest* quest) {
    auto* panel = new (std::nothrow) ChapterInfo();
    if (panel == nullptr) return nullptr;
    if (!panel->init() || !panel->initInfo(quest)) {
        delete panel;
        return nullptr;
    }
    panel->setName(kName);
    panel->autorelease();
    return panel;
}

ChapterInfo::~ChapterInfo() {
    // The panel holds its own reference to the box, so it has to be given back here.
    removePromptBox();
    if (_quest != nullptr) _quest->release();
}

bool ChapterInfo::initInfo(ZQUserQuest* quest) {
    if (!initWindow(engine::Size(s(kWidth), s(kHeight)), false, "", false, engine::Vec2::ZERO, true)) return false;
    const engine::Size content = getWindowContentSize();
    // Clamped at 0 so that a window content smaller than both insets never gives a negative view
    // size.
    const engine::Size view(std::max(0.f, content.width - s(kInsetTotal)), std::max(0.f, content.height - s(kInsetTotal)));
    _contentNode = engine::Node::create();
    _scrollView = ScrollViewPet::create(view, _contentNode);
    if (_scrollView == nullptr) return false;
    _scrollView->setDirection(ScrollViewPet::kDirectionVertical);
    _scrollView->setDelegate(this);
    _scrollView->setPosition(s(kInset), s(kInset));
    addChildFromContent(_scrollView);
    // Comes after the content node and scroll view are stored, because build uses both without
    // checking them.
    updateCotent(quest);
    return true;
}

void ChapterInfo::updateCotent(ZQUserQuest* quest) {
    // The same quest skips the reference counting but is still rebuilt, so calling again with it
    // refreshes the panel. For another quest the new one is retained before the old one is
    // released.
    if (quest != _quest) {
        if (quest != nullptr) quest->retain();
        if (_quest != nullptr) _quest->release();
        _quest = quest;
    }
    // The box was made over a button that build is about to remove, so it goes first.
    removePromptBox();
    build();
}

void ChapterInfo::build() {
    _contentNode->removeAllChildren();
    std::vector<engine::Node*> petButtons;
    std::vector<engine::Node*> itemButtons;
    const ZQQuestInfo* info = _quest != nullptr ? _quest->getQuestInfo() : nullptr;
    const std::vector<int> pets = info != nullptr ? info->getFoundpets() : std::vector<int>();
    const std::vector<int> items = info != nullptr ? info->getFounditems() : std::vector<int>();
    PetsManager* petManager = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    ItemManager* itemManager = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQPetInfo* sought = worldmap::soughtPet();
    const float width = _scrollView->getViewSize().width;

    // Laid out top down from y 0, then shifted so the whole stack sits above the origin.
    float y = 0.f;
    auto heading = [&](const char* key) {
        engine::Label* label = worldmap::bmLabel(worldmap::text(key), 17, engine::Color3B::WHITE);
        label->setAnchorPoint(engine::Vec2(0, 1));
        label->setPosition(0, y);
        _contentNode->addChild(label);
        y -= s(kHeadingHeight);
    };
    // Lowers y by a row before placing the first of every three nodes, so y is the row's bottom
    // edge and the centre lies half a row above. Unscaled, four nodes starting at y -30 have their
    // first row centred at -80 with x 40, 150 and 260; the fourth is centred at -180 with x 40.
    auto place = [&](std::vector<engine::Node*>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i % kPerRow == 0) y -= s(kRowHeight);
            row[i]->setPosition(s(kSlotSide) / 2 + static_cast<float>(i % kPerRow) * s(kSlotStep), y + s(kRowHeight) / 2);
            _contentNode->addChild(row[i]);
        }
    };

    for (int piid : pets) {
        const ZQPetInfo* pet = petManager != nullptr ? petManager->getZQPetInfo(piid) : nullptr;
        // A pet id without info gets no card, and when no card is left the pets heading is dropped
        // too.
        if (pet == nullptr) continue;
        TameButton* card = TameButton::createTameButton(pet->getRsicon(), pet->getTrait(), 0);
        if (card == nullptr) continue;
        ScaleFactor::setScaleNumber(card, s(kSlotSide));
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->updateStart(pet->getStar());
        // openPet receives only the card, so the tag has to carry the number that picks the page.
        card->setTag(pet->getPetno());
        // Touches are not swallowed, so a drag that begins on a card can still scroll the list.
        card->setSwallowTouchbutton(false);
        if (sought != nullptr && sought->getPiid() == pet->getPiid()) card->setColor(worldmap::kOrange);
        card->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) openPet(dynamic_cast<engine::Node*>(sender));
        });
        petButtons.push_back(card);
    }
    if (!petButtons.empty()) {
        heading("TXT_KINGDOMS_MAY_APPEAR_PETS");
        place(petButtons);
        y -= s(kSectionGap);
    }
    for (int iiid : items) {
        const ZQItemInfo* item = itemManager != nullptr ? itemManager->getItemInfoForIiid(iiid) : nullptr;
        // Unlike a pet, an item without info still gets a button, with an empty icon; touching it
        // shows no box, because showItem finds no item either.
        PropsButton* button = PropsButton::createBuild(item != nullptr ? item->getIcon() : "", "", 0,
                                                       engine::Size(s(kSlotSide), s(kSlotSide)));
        if (button == nullptr) continue;
        button->setTag(iiid);
        button->setSwallowTouchbutton(false);
        button->setCallBackTime(0);
        // The box opens when the touch begins and goes when it moves or ends, so it shows just
        // while the item is held.
        button->addProBoxBangen([this](engine::Ref* sender, TouchType) { showItem(dynamic_cast<engine::Node*>(sender)); });
        button->addTouchMoveListener([this](engine::Ref*, TouchType) { removePromptBox(); });
        button->addTouchEndedListener([this](engine::Ref*, TouchType) { removePromptBox(); });
        itemButtons.push_back(button);
    }
    // This heading appears even when the quest lists no items.
    heading("TXT_KINGDOMS_MAY_APPEAR_ITEMS");
    place(itemButtons);

    // y has run downwards from 0, so -y is the stack's height. It is raised to at least the view's
    // height, which keeps a short list at the top instead of the bottom.
    const float height = std::max(-y, _scrollView->getViewSize().height);
    for (engine::Node* child : _contentNode->getChildren()) child->setPositionY(child->getPositionY() + height);
    _contentNode->setContentSize(engine::Size(width, height));
    _scrollView->setContentSize(_contentNode->getContentSize());
    // Scrolls to the top. With a view 600 high and a stack of 800 the offset is -200; a stack of
    // 390 gets height 600 and offset 0.
    _scrollView->setContentOffset(engine::Vec2(0, _scrollView->getViewSize().height - height));
}

void ChapterInfo::scrollViewDidScroll(ScrollViewPet* /*view*/) { removePromptBox(); }

void ChapterInfo::removePromptBox() {
    // Scrolling and touches call this whether or not a box is open, so null simply returns, and
    // the pointer is cleared to make a repeated call harmless.
    if (_promptBox == nullptr) return;
    _promptBox->removeFromParent();
    _promptBox->release();
    _promptBox = nullptr;
}

void ChapterInfo::showItem(engine::Node* button) {
    if (button == nullptr) return;
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(button->getTag()) : nullptr;
    if (item == nullptr) return;
    // The previous box goes before the pointer is overwritten; otherwise its reference would be
    // lost and two boxes could show.
    removePromptBox();
    _promptBox = PromptBox::createOverSlot(button, worldmap::text(item->getIntro()), worldmap::text(item->getName()));
    // This reference keeps the pointer valid even if the box leaves its parent by another way;
    // removePromptBox gives it back.
    if (_promptBox != nullptr) _promptBox->retain();
}

void ChapterInfo::openPet(engine::Node* card) {
    if (card == nullptr || myAccount == nullptr || myAccount->getPetsManager() == nullptr) return;
    if (PetPageView* page = PetPageView::createPage(myAccount->getPetsManager()->getZQPetBreedInfoForPcid(kPetClass, true),
                                                    card->getTag())) {
        page->addAtSceneCenter(true, true);
    }
}
