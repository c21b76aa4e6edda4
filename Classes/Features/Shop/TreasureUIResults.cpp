// TreasureUI: revealing the results, their slots and tooltips, and the try-again and OK buttons.
#include "Features/Shop/TreasureUI.h"

#include <algorithm>

#include "Features/Profile/PetPageView.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/LotteryDraw.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQUserCount.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/PetButton.h"
#include "UI/PromptBox.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

constexpr float kFoundSize = 40.f;
constexpr float kFoundDrop = 100.f;
constexpr const char* kRibbon = "res/all/effect/particle_result_explosion_ribbon.plist";
constexpr const char* kRibbonTexture = "res/all/effect/particleTexture00.png";
constexpr int kRibbonCapacity = 29;
constexpr const char* kBoxBurst = "res/all/effect/particle_mysterytree_box_explosion.plist";
constexpr float kGridGap = 44.f;
constexpr float kRowStep = 112.f;
constexpr float kColumnStep = 108.f;
constexpr float kSlotSide = 80.f;
constexpr float kPetRise = 12.f;
constexpr float kAmountSize = 17.f;
constexpr float kAmountInset = 10.f;
constexpr int kAmountZ = 20;
constexpr float kButtonGap = 28.f;
constexpr float kButtonDrop = 92.f;
// Both ends count: item types 3030 to 3033 take their slot grade from the mastery record.
constexpr int kMasteryFirstType = 3030;
constexpr int kMasteryLastType = 3033;
constexpr int kPlainGrade = 4;
constexpr int kOpenSlot = 2;
constexpr const char* kEmptySlot = "icon_exp.png";
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kShort(173, 51, 51);
const engine::Color3B kWaiting(183, 184, 174);

std::string fontFile() { return ResourceManager::getInstance()->getBMFontFileName(); }

/** The owned pet a pet result names: the first upid of its JSON list. */
ZQMyPetBreedInfo* ownedPet(const GUEST::mUserLottery_userLottery& row) {
    const PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    // A result of another type, a missing account or pet list, and an empty id list all give null.
    // createItemButton then falls back to an ordinary slot.
    if (row.gettype() != lottery::kPetResult || pets == nullptr) return nullptr;
    const std::vector<int> upids = UiUtil::getJsonForArray(row.upidstr());
    return upids.empty() ? nullptr : pets->getMyPetBreedInfoForUpid(upids.front());
}

int slotGrade(const GUEST::mUserLottery_userLottery& row) {
    if (row.gettype() != lottery::kItemResult || myAccount == nullptr) return kPlainGrade;
    const ItemManager* items = myAccount->getItemManager();
    const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(row.getid()) : nullptr;
    // An item outside the mastery range, or one that is unknown, keeps the plain grade. Inside the
    // range the star of the mastery decides, again with the plain grade when no record is found.
    if (item == nullptr || item->getItid() < kMasteryFirstType || item->getItid() > kMasteryLastType) return kPlainGrade;
    const PetsManager* pets = myAccount->getPetsManager();
    const ZQPetsMastery* mastery = pets != nullptr ? pets->getPetsMasteryForiiid(row.getid()) : nullptr;
    return mastery != nullptr ? mastery->getStar() : kPlainGrade;
}

void burstAt(engine::Node* parent, const engine::Vec2& at) {
    engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(kBoxBurst);
    if (effect == nullptr || parent == nullptr) return;
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(at);
    // Lies below the slots, which are added to the dim layer at 3, so a revealed slot is drawn
    // over its burst.
    parent->addChild(effect, 1);
}

}  // namespace

void TreasureUI::openChest() {
    // doMove calls this at the end of the run. It lays out the whole grid and both buttons unseen,
    // and openChestAction then reveals them one after another.
    if (_dim == nullptr) return;
    _dim->setVisible(true);
    if (auto* manager = _counterChest != nullptr ? dynamic_cast<engine::AnimationManager*>(_counterChest->getUserObject()) : nullptr) {
        manager->runAnimationsForSequenceNamed("open");
    }
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    LabelEx* title = LabelEx::createWithBMFont(fontFile(), lottery::text("TXT_BASE_FOUND"), kFoundSize, engine::Color3B::WHITE);
    // Anchored at its top middle, so the title's y is its upper edge and its x the centre line on
    // which the grid and the buttons are aligned.
    title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    title->setPosition(screen.width / 2, screen.height - s(kFoundDrop));
    _dim->addChild(title, 1);
    _title = title;
    if (auto* batch = engine::ParticleBatchNode::create(kRibbonTexture, kRibbonCapacity)) {
        if (engine::ParticleSystemQuad* ribbon = engine::ParticleSystemQuad::create(kRibbon)) {
            ribbon->setPosition(title->getPosition());
            batch->addChild(ribbon);
        }
        _dim->addChild(batch, 2);
    }
    const engine::Vec2 top = title->getPosition();
    const float titleHeight = title->getContentSize().height;
    // Starts at the title, so the buttons still get a place when no slot could be made.
    float lastRow = top.y;
    // The two lists run in step, one entry each per slot, and so are emptied together.
    _items.clear();
    _isPetCard.clear();
    // Makes a slot for each place in the grid, whatever the number of results; places past the
    // last result get an empty slot.
    for (int position = 0; position < kSlots; ++position) {
        const int row = position / kColumns;
        const int column = position % kColumns;
        // Column 2 is the middle one. Position 5 is row 1, column 0 and stands s(108) * 2 left of
        // the centre; position 7 is row 1, column 2 and stands right under it. The y is still 0,
        // because it depends on the button's height.
        BaseButton* button = createItemButton(position, engine::Vec2(top.x + static_cast<float>(column - 2) * s(kColumnStep), 0));
        // A skipped place shifts the later entries of _items, so an index there need not be a grid
        // position. The button's tag holds the position.
        if (button == nullptr) continue;
        // The bounding box takes in the scale that createItemButton has set, which the content
        // size would not.
        const float half = button->getBoundingBox().size.height / 2;
        // Measured down from the title's upper edge: gap, title height and half a button lead to
        // the centre of the first row, and each further row lies s(112) lower.
        const float y = top.y - s(kGridGap) - titleHeight - half - static_cast<float>(row) * s(kRowStep);
        button->setPositionY(y);
        lastRow = y;
    }
    const lottery::TypeRow* type = lottery::typeRow(_door);
    const engine::Size buttonSize = ScDataManager::getInstance()->getButtonSize_166X64();
    // A door without a row in the table gives price 0 and the icon of pay mode 0.
    const int price = type != nullptr ? type->price : 0;
    _tryAgain = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, buttonSize, kGreen,
                                              lottery::text("TXT_BASE_TRY_AGAIN"), price,
                                              UiUtil::getResourceIconName(type != nullptr ? type->paymode : 0));
    _ok = ButtonNormal::create(DataDef::ButtonShapeRevTrape, buttonSize, kBlue, lottery::text("TXT_BASE_OK"), -1);
    // One width serves both buttons, so they stand at equal distances left and right of the centre
    // line; the plain button size stands in when the first cannot be made.
    const float width = _tryAgain != nullptr ? _tryAgain->getContentSize().width : buttonSize.width;
    if (_tryAgain != nullptr) {
        if (myAccount != nullptr && myAccount->getGems() < price) _tryAgain->setNumberColor(kShort);
        _tryAgain->setPosition(top.x - width / 2 - s(kButtonGap), lastRow - s(kButtonDrop));
        // Hidden until showChoiceButtons, so a new draw cannot be started from here while slots
        // are still being revealed.
        _tryAgain->setVisible(false);
        _tryAgain->addTouchEndedListener([this](engine::Ref*, TouchType) { touchTryAgain(); });
        _dim->addChild(_tryAgain, 3);
    }
    if (_ok != nullptr) {
        _ok->setPosition(top.x + width / 2 + s(kButtonGap), lastRow - s(kButtonDrop));
        _ok->setVisible(false);
        _ok->addTouchEndedListener([this](engine::Ref*, TouchType) { removeWindowFromParent(); });
        _dim->addChild(_ok, 3);
    }
    // openChestAction counts on from here, so the zero has to be set before its first call.
    _opened = 0;
    openChestAction();
}

BaseButton* TreasureUI::createItemButton(int position, const engine::Vec2& at) {
    // Positions at or past the number of results have no row; reading one would go beyond the
    // list.
    const bool filled = position < _results.lotterylist_size();
    BaseButton* button = nullptr;
    if (filled) {
        const GUEST::mUserLottery_userLottery& row = _results.lotterylist(position);
        ZQMyPetBreedInfo* pet = ownedPet(row);
        const ZQPetInfo* info = pet != nullptr ? pet->getPetInfo() : nullptr;
        // The pet card needs both the owned pet and its catalogue entry. Without either, or when
        // the card cannot be made, button stays null and the slot below is used.
        if (info != nullptr) {
            if (TameButton* card = TameButton::createTameButton(info->getRsicon(), info->getTrait(), 0)) {
                card->setQualityNum(static_cast<int>(pet->getQuality().size()));
                card->createStart(info->getStar());
                // The listener keeps a copy of the number and not the pointer, so a later click
                // does not rely on the pet's record still being there.
                const int petno = info->getPetno();
                card->addTouchEndedListener([petno](engine::Ref*, TouchType) {
                    const PetsManager* catalogue = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
                    if (catalogue == nullptr) return;
                    if (PetPageView* pager = PetPageView::createPage(catalogue->getZQPetBreedInfoForPcid(1, true), petno)) {
                        pager->addAtSceneCenter(true, true);
                    }
                });
                button = card;
            }
        }
    }
    // Reached by resources, items, pets without a card and places past the results.
    if (button == nullptr) {
        const GUEST::mUserLottery_userLottery* row = filled ? &_results.lotterylist(position) : nullptr;
        // False for a place without a result and for a pet that got no card. Both show the empty
        // icon and the amount x0.
        const bool shown = row != nullptr && row->gettype() != lottery::kPetResult;
        const std::string icon = shown ? UiUtil::getResourceIconName(row->getid()) : kEmptySlot;
        EquipButton* slot = EquipButton::createEquipButton(icon, kOpenSlot, row != nullptr ? slotGrade(*row) : kPlainGrade);
        if (slot == nullptr) {
            // A blank button still holds its place in the grid, so the reveal runs on in the same
            // rhythm.
            button = BaseButton::create();
        } else {
            LabelEx* amount = LabelEx::createWithBMFont(fontFile(), "x" + std::to_string(shown ? row->getvalue() : 0),
                                                        kAmountSize, engine::Color3B::WHITE);
            amount->setAnchorPoint(engine::Vec2(1.f, 0.f));
            amount->setPosition(slot->getContentSize().width - s(kAmountInset), s(kAmountInset));
            slot->addChild(amount, kAmountZ);
            slot->setCallBackTime(0);
            // A sender that is not a BaseButton becomes null here, and showPrompt ignores null.
            slot->addProBoxBangen([this](engine::Ref* sender, TouchType) { showPrompt(dynamic_cast<BaseButton*>(sender)); });
            slot->addProBoxCallBack([this](engine::Ref*, TouchType) { removePrompt(); });
            button = slot;
        }
    }
    if (button == nullptr) return nullptr;
    // Comes after the last early return, so that this entry and the one in _items are added
    // together and share an index.
    _isPetCard.push_back(dynamic_cast<TameButton*>(button) != nullptr);
    // Must be done before the button is handed back, since openChest reads its scaled height to
    // place the row.
    ScaleFactor::setScaleNumber(button, s(kSlotSide));
    button->setSwallowTouchbutton(false);
    // showPrompt reads the tag as the index into the results, so it has to be the grid position
    // and not the index in _items.
    button->setTag(position);
    button->setPosition(at);
    button->setVisible(false);
    _dim->addChild(button, 3);
    _items.push_back(button);
    return button;
}

void TreasureUI::openChestAction() {
    // The grid holds kSlots results; the rest are applied but not shown.
    const int shown = std::min(_results.lotterylist_size(), static_cast<int>(_items.size()));
    // The chain ends here, also at once when there is nothing to reveal. Three results are shown
    // at 0.1, 0.2 and 0.3 s, and the buttons appear together with the last.
    if (_opened >= shown) {
        showChoiceButtons();
        return;
    }
    BaseButton* next = _items[static_cast<size_t>(_opened)];
    // Raised before the wait, so the index of the slot in hand is one less from here on.
    ++_opened;
    const bool pet = _isPetCard[static_cast<size_t>(_opened - 1)];
    // A pet card moves up by s(12) when it is shown. The burst starts before that, so it adds the
    // same rise to meet the card where it will stand.
    burstAt(_dim, next->getPosition() + engine::Vec2(0, pet ? s(kPetRise) : 0));
    // guarded watches the window but not the slot, which is a bare pointer here. The slots must
    // therefore stay until the chain is over, and removeCoent must not run in between.
    runAction(engine::Sequence::create(engine::DelayTime::create(kRevealDelay), engine::CallFunc::create(guarded([this, next, pet] {
        next->setVisible(true);
        if (pet) next->setPositionY(next->getPositionY() + s(kPetRise));
        // Starts the next slot from inside the callback, so one delay is pending at a time.
        openChestAction();
    }))));
}

void TreasureUI::showChoiceButtons() {
    if (_tryAgain != nullptr) _tryAgain->setVisible(true);
    if (_ok != nullptr) _ok->setVisible(true);
}

// ---- tooltips ----

void TreasureUI::showPrompt(BaseButton* slot) {
    if (slot == nullptr) return;
    const int position = slot->getTag();
    // The tag of an empty slot lies past the last result, so it gets no tooltip.
    if (position < 0 || position >= _results.lotterylist_size()) return;
    const GUEST::mUserLottery_userLottery& row = _results.lotterylist(position);
    std::string title;
    std::string body;
    if (row.gettype() == lottery::kResourceResult) {
        // A resource has a name but no description, so the body stays empty.
        title = UiUtil::getResourceName(row.getid());
    } else if (row.gettype() == lottery::kItemResult) {
        const ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
        const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(row.getid()) : nullptr;
        if (item == nullptr) return;
        title = lottery::text(item->getName());
        body = lottery::text(item->getIntro());
    } else {
        // Pet results have no tooltip, even when they are shown in an ordinary slot.
        return;
    }
    // Comes after the early returns, so a slot without a text leaves the present prompt alone. It
    // must come before the new one is stored, or the reference to the old one would be lost.
    removePrompt();
    _prompt = PromptBox::createOverSlot(slot, body, title);
    if (_prompt != nullptr) _prompt->retain();
}

void TreasureUI::removePrompt() {
    if (_prompt == nullptr) return;
    // The reference taken in showPrompt keeps the box alive while it leaves its parent; it is
    // released after that.
    _prompt->removeFromParent();
    _prompt->release();
    _prompt = nullptr;
}

// ---- try again ----

void TreasureUI::touchTryAgain() {
    const lottery::TypeRow* row = lottery::typeRow(_door);
    if (row == nullptr) return;
    ButtonType button;
    button.kind = 1;
    button.iconName = UiUtil::getResourceIconName(row->paymode);
    button.caption = std::to_string(row->price);
    button.buttonColor = kGreen;
    // A shortage only colours the price. The button can still be pressed, and tryAgainButton
    // checks again at that moment, when the balance may have changed.
    if (lottery::isShort(row->paymode, row->price)) button.captionColor = kShort;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, lottery::text("TXT_TREASURE_HUNT"),
                                                lottery::text(row->intro), 1, &button, nullptr);
    if (dialog == nullptr) return;
    dialog->setIsOneByOneTouchLister(true);
    // The dialog is added to the scene and not to this window, so its callback can come after the
    // window has gone. The weak pointer is tested before this is touched.
    const std::weak_ptr<bool> alive = _alive;
    dialog->leftBtnCallBack = [this, alive, dialog](const std::string&, BaseButton* pressed, TouchType) {
        // The waiting colour doubles as the mark of a button already pressed: a second press finds
        // it and stops, so one dialog does not pay twice.
        if (alive.expired() || pressed == nullptr || pressed->getColor() == kWaiting) return;
        pressed->setColor(kWaiting);
        tryAgainButton(dialog);
    };
    dialog->addAtSceneCenter(true, true);
}

void TreasureUI::tryAgainButton(CommonDialog* dialog) {
    const lottery::TypeRow* row = lottery::typeRow(_door);
    if (row == nullptr || myAccount == nullptr) return;
    // Tested before anything is spent or sent. When the balance falls short, the shop prompt opens
    // and neither the account nor the request changes.
    if (lottery::isShort(row->paymode, row->price)) {
        if (GotoShopLayer* prompt = GotoShopLayer::createGotoShopLayer(false)) prompt->addAtSceneCenter(true, true);
        return;
    }
    // Spent before the answer, as every optimistic request of the game does.
    myAccount->removeResourceValue(row->paymode, row->price);
    ZQUserCount* counts = myAccount->getUserCount();
    // The type id comes from setIndx and starts at 0; create sets the door alone. The price, by
    // contrast, is looked up by the door.
    if (getIndx() == 0 && counts != nullptr) counts->setLotteryfreetime(now() + row->freetime);
    // Keeps the dialog until the answer comes, so that finishMessage can close it.
    holdTryAgainDialog(dialog);
    if (_request != nullptr) {
        // Cut off before the release, so that a late answer to the earlier draw no longer reaches
        // this window.
        _request->setDelegate(nullptr);
        _request->release();
    }
    _request = lottery::sendDraw(this, getIndx(), false);
    lottery::logDraw(_door, row->price);
}

void TreasureUI::holdTryAgainDialog(CommonDialog* dialog) {
    // The new dialog is retained before the old one is released, so passing the one already held
    // does not drop it to zero in between. Null just gives up the held one.
    if (dialog != nullptr) dialog->retain();
    if (_tryAgainDialog != nullptr) _tryAgainDialog->release();
    _tryAgainDialog = dialog;
}
