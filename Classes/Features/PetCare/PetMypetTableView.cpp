// PetMypetTableView: the cards, choosing a pet, acknowledging new marks, and the reloads after fusions and releases.
#include "Features/PetCare/PetMypetTableView.h"

#include <algorithm>

#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypets.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/GuideScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/MyPetsButton.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout of the grid, in reference units.
constexpr float kCellWidth = 116;
// A cell is 104 high inside a list 130 high, so one row of cards fits with room to spare.
constexpr float kCellHeight = 104;
constexpr float kViewWidthMargin = 210;  // the screen width less this is the list's width
constexpr float kViewHeight = 130;
constexpr int kTableZ = 10;
constexpr float kDetailGap = 10;
constexpr int kDetailZ = 100;
// Measured down from the list's top edge: with a height of 130 the label's centre lands 50 units
// below the list's bottom edge, in the area the detail page takes when there are pets.
constexpr float kEmptyDrop = 180;
constexpr float kEmptyFontSize = 20;
constexpr int kEmptyZ = 100;
const engine::Color3B kEmptyColor(102, 102, 102);
const engine::Color3B kChosenColor(242, 146, 41);
const engine::Color3B kTeamColor(212, 72, 72);
const engine::Color3B kNormalColor(90, 170, 197);
constexpr int kFeedGuideStep = 1080030;

// Null without an account; callers then treat the pets as outside the team, or the class as empty.
PetsManager* petsManager() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

// Null for a null cell, for a cell without a card and for a child of another type, so callers need
// only one test.
MyPetsButton* cardOf(const engine::TableViewCell* cell) {
    return cell != nullptr ? dynamic_cast<MyPetsButton*>(cell->getChildByTag(PetMypetTableView::kCardTag)) : nullptr;
}

}  // namespace

struct PetList::Body {
    std::vector<ZQMyPetBreedInfo*> pets;
    /** The body whose references hold `pets`; null when this one holds a reference on each. */
    std::shared_ptr<const Body> holder;

    // Nulls are erased before the retain loop, which calls through each pointer. With a holder no
    // references are taken, so the holder must already hold each pet given.
    Body(std::vector<ZQMyPetBreedInfo*> list, std::shared_ptr<const Body> by) : pets(std::move(list)), holder(std::move(by)) {
        std::erase(pets, nullptr);
        if (holder == nullptr) {
            for (ZQMyPetBreedInfo* pet : pets) pet->retain();
        }
    }
    // A copy would release the same references a second time, so lists share one body through the
    // shared pointer instead.
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;
    // Mirrors the constructor's test, so references are given back only by the body that took
    // them. A borrowing body drops its holder after this, and the pets stay held for as long as
    // any body still points to that holder.
    ~Body() {
        if (holder == nullptr) {
            for (ZQMyPetBreedInfo* pet : pets) pet->release();
        }
    }
};

// A null holder makes this body take its own reference on each pet.
PetList::PetList(const std::vector<ZQMyPetBreedInfo*>& pets) : _body(std::make_shared<const Body>(pets, nullptr)) {}

// A list that shares a hold keeps the body that holds, so every chain is one step long; with
// no holder (an empty list), the pets are held here.
PetList::PetList(const PetList& holder, std::vector<ZQMyPetBreedInfo*> pets)
    : _body(std::make_shared<const Body>(std::move(pets), holder.holder()._body)) {}

// If B was made from A and C from B, B's holder is A's body, so C points straight to A and B's
// body can go while C lives. A default-made list has no body and returns itself.
PetList PetList::holder() const {
    if (_body == nullptr || _body->holder == nullptr) return *this;
    return PetList(_body->holder);
}

const std::vector<ZQMyPetBreedInfo*>& PetList::pets() const {
    // One static vector serves all lists without a body: the reference outlives the call, and
    // begin() and end(), which call this separately, get iterators of the same vector.
    static const std::vector<ZQMyPetBreedInfo*> none;
    return _body != nullptr ? _body->pets : none;
}

PetList PetMypetTableView::hold(const std::vector<ZQMyPetBreedInfo*>& pets) { return PetList(pets); }

// The copy carries bare pointers and no references, so it is good only while some list or other
// owner holds the pets.
std::vector<ZQMyPetBreedInfo*> PetMypetTableView::plain(const PetList& pets) {
    return std::vector<ZQMyPetBreedInfo*>(pets.begin(), pets.end());
}

PetMypetTableView* PetMypetTableView::createObject(const PetList& pets, int upid) {
    auto* grid = new PetMypetTableView();
    // On failure the reference from new is given up here; on success it goes to the autorelease
    // pool, so a caller that keeps the grid must add it to a parent or retain it.
    if (!grid->init() || !grid->initwithobject(pets, upid)) {
        grid->release();
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

PetMypetTableView::~PetMypetTableView() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    if (_detailPage != nullptr) _detailPage->removeFromParent();
    _detailPage = nullptr;
}

bool PetMypetTableView::initwithobject(const PetList& pets, int upid) {
    // The list and the chosen index are set before the table exists, because reloadData calls back
    // into this object and reads both.
    _pets = pets;
    const auto chosen = std::find_if(_pets.begin(), _pets.end(),
                                     [upid](const ZQMyPetBreedInfo* pet) { return pet->getUpid() == upid; });
    // No match gives 0, and so does an empty list; getSelectedPet checks the range, so index 0 of
    // nothing yields null.
    _selectedIndex = chosen != _pets.end() ? static_cast<int>(chosen - _pets.begin()) : 0;
    _pcid = 0;
    const engine::Size view(engine::Director::getInstance()->getWinSize().width - s(kViewWidthMargin), s(kViewHeight));
    setContentSize(view);
    _table = PetTableView::create(this, view, ScrollViewPet::kDirectionHorizontal);
    if (_table == nullptr) return false;
    _table->setTableDelegate(this);
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setPosition(0, 0);
    addChild(_table, kTableZ);
    _table->reloadData();

    if (!_pets.empty()) {
        // The chosen cell comes first, as far as the end of the list allows.
        const float contentWidth = _table->getContentSize().width;
        float x = 0;
        if (_selectedIndex > 0 && contentWidth > view.width) {
            // Offsets are negative to the right. Taking ten cells of 116 as 1160 of content in a
            // view of 600, index 3 gives max(-348, -560) = -348, while index 8 gives max(-928,
            // -560) = -560, where the last card touches the right edge.
            x = std::max(-(static_cast<float>(_selectedIndex) * s(kCellWidth)), view.width - contentWidth);
        }
        _table->setContentOffset(engine::Vec2(x, 0));
        ZQMyPetBreedInfo* pet = _pets.at(_selectedIndex);
        _detailPage = PetMypetInfo::createpetInfo(pet);
        if (_detailPage != nullptr) {
            _detailPage->setPosition(0, -s(kDetailGap) - _detailPage->getContentSize().height);
            addChild(_detailPage, kDetailZ, kDetailTag);
        }
        // Runs after the scroll, so that the chosen card has had its chance to be built and stored
        // in _selectedButton; it may still be null, which acknowledge accepts.
        if (pet->getNewstate() > 0) acknowledge(pet, _selectedButton);
    }

    _emptyLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                            ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_MY_PETS_NO_HAVE"),
                                            s(kEmptyFontSize), kEmptyColor);
    if (_emptyLabel != nullptr) {
        _emptyLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _emptyLabel->setPosition(view.width / 2, view.height - s(kEmptyDrop));
        addChild(_emptyLabel, kEmptyZ);
    }
    showEmpty(_pets.empty());
    return true;
}

void PetMypetTableView::acknowledge(ZQMyPetBreedInfo* pet, MyPetsButton* card) {
    // The state is cleared in the model as well as on the card, since a card built later takes its
    // mark from the model.
    pet->setNewstate(0);
    if (card != nullptr) card->setAirState(false);
    AirBubblesManager::getInstance()->runScript(AirPet, pet->getUpid(), card);
}

void PetMypetTableView::showEmpty(bool empty) {
    if (_emptyLabel != nullptr) _emptyLabel->setVisible(empty);
}

ZQMyPetBreedInfo* PetMypetTableView::getSelectedPet() const {
    if (_selectedIndex < 0 || _selectedIndex >= _pets.size()) return nullptr;
    return _pets.at(_selectedIndex);
}

MyPetsButton* PetMypetTableView::cardAt(ssize_t index) const {
    return _table != nullptr ? cardOf(_table->cellAtIndex(index)) : nullptr;
}

// --- cells ------------------------------------------------------------------------------

void PetMypetTableView::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void PetMypetTableView::scrollViewDidZoom(ScrollViewPet* /*view*/) {}

engine::Size PetMypetTableView::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t /*index*/) {
    return engine::Size(s(kCellWidth), s(kCellHeight));
}

ssize_t PetMypetTableView::numberOfCellsInTableView(TableViewPet* /*table*/) { return _pets.size(); }

void PetMypetTableView::fillCard(MyPetsButton* card, const ZQMyPetBreedInfo* pet) const {
    const ZQPetInfo* species = pet->getPetInfo();
    // The quality shown is the length of the quality string: three characters give 3.
    card->setQualityNum(static_cast<int>(pet->getQuality().size()));
    card->createNum(pet->getLevel());
    card->updateStart(species != nullptr ? species->getStar() : 0);
    card->updateUnder(species != nullptr ? species->getTrait() : -1);  // an unknown element hides the mark
    const std::string picture = species != nullptr ? species->getRsicon() : std::string();
    if (picture.empty()) {
        card->createContent(picture);
    } else {
        card->updateContent(picture);
        if (card->getPicture() != nullptr) card->getPicture()->setVisible(true);
    }
}

void PetMypetTableView::colourByTeam(MyPetsButton* card) const {
    if (card == nullptr) return;
    const auto* cell = dynamic_cast<const engine::TableViewCell*>(card->getParent());
    // The index comes from the cell the card sits in, not from _selectedIndex. A card outside a
    // cell gets -1 and the normal colour.
    const ssize_t index = cell != nullptr ? cell->getIdx() : -1;
    PetsManager* manager = petsManager();
    // The range test comes first and short-circuits, so at() is not reached with an index beyond
    // the list.
    const bool inTeam = index >= 0 && index < _pets.size() && manager != nullptr &&
                        manager->isHaveMypetPartnerForUpid(_pets.at(index)->getUpid());
    card->setColor(inTeam ? kTeamColor : kNormalColor);
}

engine::TableViewCell* PetMypetTableView::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= _pets.size()) return nullptr;
    ZQMyPetBreedInfo* pet = _pets.at(index);
    engine::TableViewCell* cell = table->dequeueCell();
    MyPetsButton* card = cardOf(cell);
    // A reused cell brings its old card along, so everything that depends on the pet is written
    // again below; only the fixed setup is skipped.
    if (card != nullptr) {
        card->setScale(1.f);
    } else {
        // A dequeued cell that has no card is kept and given one.
        if (cell == nullptr) cell = engine::TableViewCell::create();
        const ZQPetInfo* species = pet->getPetInfo();
        card = MyPetsButton::creareButton(species != nullptr ? species->getRsicon() : std::string(),
                                          species != nullptr ? species->getTrait() : 0, 0);
        if (card == nullptr) return cell;
        card->createNewAir();
        // Touches pass through the card, leaving the table to handle drags and to report taps
        // through tableCellTouched.
        card->setSwallowTouchbutton(false);
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->setPosition(s(kCellWidth) / 2, s(kCellHeight) / 2);
        cell->addChild(card, 0, kCardTag);
    }
    fillCard(card, pet);
    card->setAirState(pet->getNewstate() == 1);
    if (index == _selectedIndex) {
        card->setColor(kChosenColor);
        // The chosen card is known only while its cell exists: it is stored here when the cell is
        // built and forgotten in tableCellWillRecycle.
        _selectedButton = card;
    } else {
        PetsManager* manager = petsManager();
        const bool inTeam = manager != nullptr && manager->isHaveMypetPartnerForUpid(pet->getUpid());
        card->setColor(inTeam ? kTeamColor : kNormalColor);
    }
    return cell;
}

void PetMypetTableView::tableCellWillRecycle(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    // The recycled card may next show another pet, so keeping the pointer would recolour or
    // rewrite the wrong card.
    if (cardOf(cell) == _selectedButton) _selectedButton = nullptr;
}

void PetMypetTableView::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* cell) {
    if (cell == nullptr) return;
    const ssize_t index = cell->getIdx();
    if (index < 0 || index >= _pets.size()) return;
    MyPetsButton* card = cardOf(cell);
    // The old card is recoloured before the new one is painted. When the chosen card is tapped
    // again both are the same card, and the reverse order would leave it without the chosen
    // colour.
    colourByTeam(_selectedButton);
    if (card != nullptr) card->setColor(kChosenColor);
    _selectedButton = card;
    ZQMyPetBreedInfo* pet = _pets.at(index);
    // Compared before _selectedIndex is updated below, so tapping the chosen card again neither
    // refreshes the page nor dismisses the guide arrow.
    if (_detailPage != nullptr && index != _selectedIndex) {
        _detailPage->updadePetInfo(pet);
        GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
        if (guide != nullptr && guide->isRunScript() && guide->getScriptCount() == kFeedGuideStep) {
            ArrowsSprite::getInstance()->dismissArrowsSprite();
        }
    }
    _selectedIndex = static_cast<int>(index);
    // The mark's visibility is the gate: acknowledge hides it, so a second tap does nothing more.
    if (card != nullptr && card->airNodeVisble()) acknowledge(pet, card);
}

// --- reloads ----------------------------------------------------------------------------

void PetMypetTableView::UpadeCell(const PetList& pets, int pcid) {
    _pets = pets;
    _selectedIndex = 0;
    _pcid = pcid;
    if (_table != nullptr) _table->reloadData();
    if (_detailPage != nullptr) {
        // For an empty class the page is only hidden, so it can return with the next class that
        // has pets.
        _detailPage->setVisible(!_pets.empty());
        if (!_pets.empty()) _detailPage->updadePetInfo(_pets.at(0));
    }
    showEmpty(_pets.empty());
}

void PetMypetTableView::reloadClass() {
    PetsManager* manager = petsManager();
    // The new list takes its references before the assignment drops the old one, so a pet in both
    // stays held throughout.
    _pets = manager != nullptr ? hold(manager->getZQMyPetBreedInfoForPcid(_pcid, _pcid == 0)) : PetList();
    _selectedIndex = 0;
    if (_table != nullptr) _table->reloadData();
}

void PetMypetTableView::updataFosion(engine::Ref* /*sender*/) {
    // Posted before the reload, while _pets still holds the list from before the fusion.
    engine::NotificationCenter::getInstance()->postNotification("CHANGE_PET_Attack_UP");
    reloadClass();
    if (_detailPage != nullptr && !_pets.empty()) _detailPage->updadePetInfo(_pets.at(0));
    tellWindow();
}

void PetMypetTableView::relenode(engine::Ref* /*sender*/) {
    if (_pets.empty()) return;
    reloadClass();
    if (_table != nullptr) _table->stopScroll();
    if (!_pets.empty()) {
        if (_detailPage != nullptr) _detailPage->updadePetInfo(_pets.at(0));
    } else if (_detailPage != nullptr) {
        // The page is cleared of its pet before it leaves the tree. The pointer is then nulled,
        // and the other methods, the destructor included, test it before use.
        _detailPage->updadePetInfo(nullptr);
        _detailPage->removeFromParent();
        _detailPage = nullptr;
    }
    showEmpty(_pets.empty());
    tellWindow();
}

void PetMypetTableView::tellWindow() {
    // Climbs through any number of layers to the nearest my-pets window; without one the call does
    // nothing.
    for (engine::Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (auto* window = dynamic_cast<PetMypets*>(p)) {
            window->petsReloaded(_pets);
            return;
        }
    }
}

void PetMypetTableView::upuataLvel(engine::Ref* boxedUpid) {
    // A null or differently typed object casts to null and ends the call below.
    const auto* boxed = dynamic_cast<const engine::Integer*>(boxedUpid);
    PetsManager* manager = petsManager();
    if (boxed == nullptr || _selectedButton == nullptr || manager == nullptr) return;
    const ZQMyPetBreedInfo* pet = manager->getMyPetBreedInfoForUpid(boxed->getValue());
    if (pet == nullptr) return;
    const ZQPetInfo* species = pet->getPetInfo();
    // Without species data the picture and stars stay as they were, and the level is still
    // written.
    if (species != nullptr) {
        _selectedButton->updateContent(species->getRsicon());
        _selectedButton->updateStart(species->getStar());
    }
    _selectedButton->createNum(pet->getLevel());
}

void PetMypetTableView::updataTableView() {
    if (_table == nullptr) return;
    // Read before the reload, which may move the content. Scrolling is stopped before the offset
    // is restored, so leftover motion does not carry the list away from it.
    const engine::Vec2 offset = _table->getContentOffset();
    _table->reloadData();
    _table->stopScroll();
    _table->setContentOffset(offset);
}
