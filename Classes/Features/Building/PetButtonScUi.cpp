// PetButtonScUi: the form cards, their selection and the tutorial cue.
#include "Features/Building/PetButtonScUi.h"

#include <string>

#include "Features/Building/LovePieces.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "UI/TameButton.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

using love::s;

namespace {

// Shows the forms as a sideways-scrolling row of cards and keeps which one is selected. The table
// pulls its cells from the row, and each card carries its form's index as a tag, so a released
// card leads through btnClickCallBack back to the form and on to the delegate. Selection is held
// as an index rather than in the cards, because cells are reused while scrolling. A notification
// with a boxed breed id points the tutorial hand at the matching card and turns off the table's
// move flag.
constexpr float kCellW = 116.f;
constexpr float kCellH = 128.f;
constexpr int kNumberFont = 17;
constexpr engine::Color3B kNumberColour{102, 102, 102};
constexpr int kTutorialStage = 108;
constexpr int kTutorialStep = 101840;
constexpr const char* kCue = "GUIDE_CHOOSE_PET_LOVE_2";

}  // namespace

PetButtonScUi::~PetButtonScUi() {
    // The centre holds a plain pointer to this row, so a cue sent after destruction would
    // otherwise call into freed memory.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Balances the retain in initNode. Nulls were never stored, so the pointers need no check.
    for (ZQPetBreedInfo* form : _forms) form->release();
}

PetButtonScUi* PetButtonScUi::createUi(const engine::Size& size, const std::vector<ZQPetBreedInfo*>& forms) {
    auto* row = new PetButtonScUi();
    return love::finish(row, row->initNode(size, forms));
}

bool PetButtonScUi::initNode(const engine::Size& size, const std::vector<ZQPetBreedInfo*>& forms) {
    if (!init()) return false;
    for (ZQPetBreedInfo* form : forms) {
        // Dropping nulls means an index counts stored forms, not places in the caller's vector:
        // {A, null, B} gives A index 0 and B index 1.
        if (form == nullptr) continue;
        form->retain();
        _forms.push_back(form);
    }
    setContentSize(size);
    setName(kName);
    // Must follow the loop above, since the table reads _forms through the data source methods. If
    // no table can be made the row still counts as built, which is why other methods test _table.
    initscrollView(size);
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetButtonScUi::addPetArrow), kCue,
                                                           nullptr);
    return true;
}

void PetButtonScUi::initscrollView(const engine::Size& size) {
    _table = TableViewPet::create(this, size, ScrollViewPet::kDirectionHorizontal);
    if (_table == nullptr) return;
    _table->setTableDelegate(this);
    // Made vertical by the factory: laid out again along the row.
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->reloadData();
    _table->setName(kTableName);
    addChild(_table);
}

ssize_t PetButtonScUi::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_forms.size()); }

engine::Size PetButtonScUi::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kCellW), s(kCellH));
}

TameButton* PetButtonScUi::cardOf(engine::Node* cell) { return love::cardIn(cell, kCardName); }

engine::TableViewCell* PetButtonScUi::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // A reused cell may still hold another form's card and number, so whatever depends on the
    // index is set again below.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    if (cell == nullptr || index < 0 || index >= static_cast<ssize_t>(_forms.size())) return cell;
    const ZQPetInfo* species = _forms[static_cast<std::size_t>(index)]->getPetInfo();
    auto* number = dynamic_cast<engine::Label*>(cell->getChildByName(kNumberName));
    if (species == nullptr) {  // the form's species record is missing: no card in this cell
        // Hidden, not removed, so the cell's next use can fill the same card again;
        // getTameButtonForPiid treats a hidden card as none.
        if (TameButton* card = cardOf(cell)) card->setVisible(false);
        if (number != nullptr) number->setVisible(false);
        return cell;
    }
    const std::string numberText = "No." + std::to_string(species->getPetno());
    TameButton* card = love::speciesCard(cell, kCardName, *species, [this](engine::Ref* sender) { btnClickCallBack(sender); });
    if (card == nullptr) return cell;
    if (number == nullptr) {
        number = love::plainLabel(numberText, kNumberFont, kNumberColour);
        if (number != nullptr) {
            number->setName(kNumberName);
            number->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            cell->addChild(number);
        }
    }
    const float cellW = s(kCellW);
    float numberH = 0.f;
    if (number != nullptr) {
        number->setString(numberText);
        number->setVisible(true);
        number->setPosition(cellW / 2, 0.f);
        // The card stands on top of the number: a label 20 high at scale 0.5 puts the card's
        // bottom edge at 10, and without a label it stands at 0.
        numberH = number->getContentSize().height * number->getScaleY();
    }
    // btnClickCallBack uses this tag as the index into _forms, so a stale one would pick the wrong
    // form.
    card->setTag(static_cast<int>(index));
    card->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    card->setPosition(cellW / 2, numberH);
    love::markCard(card, index == _selected);
    return cell;
}

void PetButtonScUi::btnClickCallBack(engine::Ref* sender) {
    auto* card = dynamic_cast<TameButton*>(sender);
    if (card == nullptr) return;
    const int index = card->getTag();
    // _selected starts at -1, so a first tap on card 0 is not taken for a repeat.
    if (index < 0 || index == _selected || index >= static_cast<int>(_forms.size())) return;
    // Set before the delegate is told, so getSelectedIndex already gives the new choice inside its
    // callback.
    _selected = index;
    love::selectOnly(_table, kCardName, card);
    if (delegate != nullptr) delegate->petButtonClickBack(_forms[static_cast<std::size_t>(index)]);
}

TameButton* PetButtonScUi::getTameButtonForPiid(int piid) const {
    if (_table == nullptr) return nullptr;
    for (std::size_t i = 0; i < _forms.size(); ++i) {
        const ZQPetInfo* species = _forms[i]->getPetInfo();
        if (species != nullptr && species->getPiid() == piid) {
            TameButton* card = cardOf(_table->cellAtIndex(static_cast<ssize_t>(i)));
            // The search ends at the first form with this id, even when its card is missing or
            // hidden; later forms with the same id are not tried.
            return card != nullptr && card->isVisible() ? card : nullptr;
        }
    }
    return nullptr;
}

void PetButtonScUi::addPetArrow(engine::Ref* cue) {
    const auto* pbid = dynamic_cast<engine::Integer*>(cue);
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    const ZQMyPetBreedInfo* own = pbid != nullptr && pets != nullptr ? pets->getMyPetBreedInfoForPbid0(pbid->getValue()) : nullptr;
    if (own == nullptr || own->getPetInfo() == nullptr) return;
    if (TameButton* card = getTameButtonForPiid(own->getPetInfo()->getPiid())) love::pointHandAt(card);
    // Reached once the breed record and its species are found, whether or not a card was there to
    // point at.
    if (_table != nullptr) _table->setIsMove(false);
}

void PetButtonScUi::onEnter() {
    engine::Node::onEnter();
    // Runs on each entry into the scene, so a row that is added again during this stage runs the
    // step again.
    if (love::atStage(kTutorialStage)) love::runTutorialStep(kTutorialStep);
}
