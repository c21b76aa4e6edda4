// PartnerPet with PartnerPetCell: ordering another player's pets, the list and its rows.
#include "Features/Profile/PartnerPet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Features/Profile/PartnerPetInfo.h"
#include "Features/Profile/PlayerInfo.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "UI/LabelEx.h"
#include "UI/ProgressSprite.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

using tujian::text;

// Z order of the labels laid over the row's panel: it lies above the bar's 3, so number, quality
// and power title are drawn over the bar.
constexpr int kTopZ = 100;
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGrey(102, 102, 102);
const engine::Color3B kNumber(153, 153, 153);

engine::Label* bitmap(const std::string& caption, const engine::Color3B& color) { return tujian::label(caption, 17, color); }

engine::Label* shadowed(const std::string& caption) {
    return LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), caption, s(17),
                                     engine::Color3B::WHITE);
}

// Doubles as the validity test for a pet: null means either no pet or a pet without a form.
// Sorting and filling read the form unchecked, so pets have to pass this test before they are
// stored.
const ZQPetInfo* formOf(const ZQMyPetBreedInfo* pet) { return pet != nullptr ? pet->getPetInfo() : nullptr; }

// Right edge in the parent's coordinates, for placing the next node beside this one. At x 20, a
// width of 100 at scale 1 gives 120 with anchor 0 and 70 with anchor 0.5.
float rightEdge(const engine::Node* n) {
    return n->getPositionX() + n->getContentSize().width * n->getScaleX() * (1.f - n->getAnchorPoint().x);
}

}  // namespace

// --- one row ---------------------------------------------------------------------------------

float PartnerPetCell::powerRatio(const ZQMyPetBreedInfo* pet) {
    // The final form is looked up through the viewer's own manager, not the pet owner's, so
    // without a logged-in account the ratio is 0.
    PetsManager* viewer = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (pet == nullptr || viewer == nullptr) return 0.f;
    const ZQMyPetBreedInfo* last = viewer->getMaxNextpiidForMyPetBreedInfo(pet);
    const int top = last != nullptr ? last->getFighting() : 0;
    // A final form without power gives an empty bar rather than a division by zero.
    if (top <= 0) return 0.f;
    // Both casts keep this from being an integer division: 300 over 1200 gives 0.25, not 0. The
    // result is not capped at 1.
    return static_cast<float>(pet->getFighting()) / static_cast<float>(top);
}

// Rounds through text twice: 0.4567 is printed as "0.457", read back, multiplied by 100 and
// printed as "45.7". With a power of 300 and a ratio of 0.25 the result is "300 (25%)".
std::string PartnerPetCell::powerText(int power, float ratio) {
    char rounded[64];
    // The small addition lifts ratios that sit on a rounding edge: 0.0625 could print as 0.062,
    // while 0.06251 prints as 0.063. It is too small to show by itself, so a ratio of 0 still ends
    // as "0%".
    std::snprintf(rounded, sizeof rounded, "%.3f", static_cast<double>(ratio) + 0.00001);
    char percent[64];
    // %g drops trailing zeros and, with its six digits, hides the noise of the multiplication, so
    // 0.500 becomes "50" and not "50.0".
    std::snprintf(percent, sizeof percent, "%g", std::atof(rounded) * 100.0);
    return std::to_string(power) + " (" + percent + "%)";
}

PartnerPetCell* PartnerPetCell::createCell(ZQMyPetBreedInfo* pet, std::vector<int> partnerIds) {
    auto* cell = new PartnerPetCell();
    // A row that fails halfway is released here together with the children it already has. Callers
    // get null for a pet without a form, so they must test the result.
    if (!cell->init() || !cell->initWithCell(pet, std::move(partnerIds))) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool PartnerPetCell::isPartnerPet(int upid) const {
    return std::find(_partnerIds.begin(), _partnerIds.end(), upid) != _partnerIds.end();
}

engine::Label* PartnerPetCell::getLabel(const std::string& name) const {
    // A lookup with find leaves the map as it is, where the index operator would insert a null
    // entry for an unknown name.
    const auto it = _labels.find(name);
    return it != _labels.end() ? it->second : nullptr;
}

bool PartnerPetCell::initWithCell(ZQMyPetBreedInfo* pet, std::vector<int> partnerIds) {
    // Builds the fixed parts once, with empty captions, and leaves the pet's values to fill(). A
    // new row and a recycled one thus get their values by the same path.
    const ZQPetInfo* form = formOf(pet);
    if (form == nullptr) return false;
    _pet = pet;
    _partnerIds = std::move(partnerIds);
    setContentSize(engine::Size(s(734), s(110)));
    _card = TameButton::createTameButton(form->getRsicon(), form->getTrait(), 0);
    if (_card == nullptr) return false;
    // The card lets touches through, so a tap or drag that begins on it can still reach the table.
    _card->setSwallowTouchbutton(false);
    _card->setPosition(_card->getContentSize().width / 2, _card->getContentSize().height / 2 - s(2));
    addChild(_card);
    engine::Node* panel = UiUtil::createShadowBg(engine::Color3B(241, 206, 141),
                                                 engine::Size(s(616), _card->getContentSize().height), 0, s(6), s(6), s(6),
                                                 s(6), s(4), true);
    if (panel == nullptr) return false;
    // The card's width is multiplied by its scale because the content size does not include it;
    // the panel then starts 12 units to the right of the card as drawn.
    panel->setPosition(_card->getContentSize().width * _card->getScale() + s(12), 0);
    addChild(panel);
    const engine::Size p = panel->getContentSize();

    engine::Label* name = UiUtil::createTTF("", static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B::WHITE,
                                            engine::Size::ZERO);
    engine::Label* number = tujian::label("", 17, kNumber);
    engine::Label* quality = shadowed(text("TXT_BASE_QUALITY") + ":");
    engine::Label* powerTitle = shadowed(text("TXT_BASE_POWER"));
    // These four labels are required, as are the card, the panel and the bar. The quality node,
    // the power text and the partner mark may be missing, and fill() tests for them.
    if (name == nullptr || number == nullptr || quality == nullptr || powerTitle == nullptr) return false;
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(s(20), p.height - s(30));
    panel->addChild(name);
    number->setAnchorPoint(engine::Vec2(0, 0.5f));
    // The number gets no position yet, since that depends on the width of the name, which is still
    // empty. fill() places it.
    panel->addChild(number, kTopZ);
    quality->setAnchorPoint(engine::Vec2(0, 0));
    quality->setPosition(name->getPositionX(), s(30));
    panel->addChild(quality, kTopZ);
    _quality = UiUtil::createQuality(static_cast<int>(pet->getQuality().size()));
    if (_quality != nullptr) {
        _quality->setPosition(rightEdge(quality) + s(6), quality->getPositionY() - s(3));
        panel->addChild(_quality, kTopZ);
    }
    powerTitle->setAnchorPoint(engine::Vec2(0.5f, 0));
    powerTitle->setPosition(p.width - s(114), p.height - s(46));
    panel->addChild(powerTitle, kTopZ);
    // The map borrows its pointers; the panel owns the labels. The power title is left out because
    // its caption does not change with the pet.
    _labels = {{"namelabel", name}, {"petno", number}, {"quality", quality}};

    _bar = ProgressSprite::createProgressSprite(engine::Rect(s(297), s(519), s(192), s(34)), ProgressOriginLeft, kBlue, false);
    if (_bar == nullptr) return false;
    _bar->setPosition(p.width - s(206), s(15));
    panel->addChild(_bar, 3);
    if (engine::Label* power = bitmap("", kGrey)) {
        power->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        power->setPosition(_bar->getContentSize().width / 2, _bar->getContentSize().height / 2);
        _bar->addChild(power);
        _labels["proLab"] = power;
    }
    // The mark is made for all rows, partner or not, and fill() just shows or hides it, so a
    // recycled row can go from one kind to the other.
    _mark = engine::Sprite::createWithSpriteFrameName("icon_battlepartner.png");
    if (_mark != nullptr) {
        _mark->setAnchorPoint(engine::Vec2(1, 1));
        ScaleFactor::setScaleNumber(_mark, s(35), s(30));
        _mark->setPosition(p.width - s(10), p.height - s(10));
        panel->addChild(_mark);
    }
    // Has to come last: fill() skips parts that are still null, so an earlier call would leave
    // them blank.
    fill();
    return true;
}

void PartnerPetCell::updataPTcell(ZQMyPetBreedInfo* pet) {
    // A pet without a form is ignored and the row goes on showing the former one, which getPet()
    // then still returns.
    if (formOf(pet) == nullptr) return;
    _pet = pet;
    fill();
}

void PartnerPetCell::fill() {
    // The form is used unchecked below; both callers have tested it before coming here.
    const ZQPetInfo* form = formOf(_pet);
    const int qualities = static_cast<int>(_pet->getQuality().size());
    engine::Label* name = getLabel("namelabel");
    engine::Label* number = getLabel("petno");
    if (name != nullptr) name->setString(text(_pet->getName()));
    if (number != nullptr) {
        number->setString("No." + std::to_string(form->getPetno()));
        // Runs after the name has its new text, because the number follows the name's right edge.
        // In the other order it would keep the distance of the previous pet's name.
        if (name != nullptr) number->setPosition(rightEdge(name) + s(6), name->getPositionY());
    }
    if (_quality != nullptr) UiUtil::updataQualityNode(_quality, qualities);
    // Worked out once for both the bar and its text, so the two agree.
    const float ratio = powerRatio(_pet);
    if (_bar != nullptr) _bar->setProgress(ratio);
    if (engine::Label* power = getLabel("proLab")) power->setString(powerText(_pet->getFighting(), ratio));
    if (_card != nullptr) {
        _card->updateContent(form->getRsicon());
        _card->createNum(_pet->getLevel());
        _card->updateStart(form->getStar());
        _card->updateUnder(form->getTrait());
        _card->setQualityNum(qualities);
    }
    if (_mark != nullptr) _mark->setVisible(isPartnerPet(_pet->getUpid()));
}

// --- the page --------------------------------------------------------------------------------

PartnerPet* PartnerPet::createpartnerPet() {
    // For pets that arrive later through initWithUserlayer(). _account stays null on this page,
    // which later makes tableCellTouched() open the detail window from the owner's record.
    auto* page = new PartnerPet();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

PartnerPet* PartnerPet::createpartnerPet(ZQAccount* account) {
    if (account == nullptr) return nullptr;
    auto* page = new PartnerPet();
    // Each return of initWithlayer() gives true, even without pets, so an account with nothing to
    // show still yields a page, just one without a list.
    if (!page->init() || !page->initWithlayer(account)) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool PartnerPet::initWithlayer(ZQAccount* account) {
    _account = account;
    PetsManager* pets = account->getPetsManager();
    if (pets == nullptr) return true;
    for (ZQMyPetBreedInfo* pet : pets->getZQMyPetBreedInfoForPcid(1, true)) {
        // A pet whose species form the catalogue lacks has nothing to show.
        if (formOf(pet) != nullptr) _pets.push_back(pet);
    }
    if (_pets.empty()) return true;
    const std::vector<ZQPetPartner*> teams = pets->getMyPetPartnerList();
    // The first team alone decides which pets count as partners; further teams are not read.
    if (!teams.empty() && teams.front() != nullptr) {
        for (int upid : teams.front()->getPets()) {
            // Ids of zero or less are dropped, so neither the sorting nor the marks get to see
            // them.
            if (upid > 0) _partnerIds.push_back(upid);
        }
    }
    // Sorting comes before the list is made, because createList() loads the rows at once and they
    // read _pets by index.
    sortPet();
    createList();
    return true;
}

void PartnerPet::initWithUserlayer(std::vector<ZQMyPetBreedInfo*> pets, std::vector<int> partnerIds, PlayerInfo* info) {
    // A second call replaces the pets instead of adding to them.
    _pets.clear();
    for (ZQMyPetBreedInfo* pet : pets) {
        if (formOf(pet) != nullptr) _pets.push_back(pet);
    }
    if (_pets.empty()) return;
    _partnerIds = std::move(partnerIds);
    _info = info;
    sortPet();
    if (_list != nullptr) {
        // The list is stopped first so that a scroll still under way does not carry on over the
        // new rows.
        _list->stopScroll();
        _list->reloadData();
    } else {
        createList();
    }
}

void PartnerPet::sortPet() {
    // Pets of the same form keep the order they came in, as the sort is stable. The form is read
    // unchecked because both ways of filling _pets leave out pets without one.
    std::stable_sort(_pets.begin(), _pets.end(), [](const ZQMyPetBreedInfo* a, const ZQMyPetBreedInfo* b) {
        return a->getPetInfo()->getPiid() > b->getPetInfo()->getPiid();
    });
    std::vector<ZQMyPetBreedInfo*> front;
    // Moves the partners out of the sorted list. With partner ids 7 and 9 and pets 5, 7, 9 the
    // taken ones are 7, 9 and the final order is 9, 7, 5.
    for (int upid : _partnerIds) {
        const auto it = std::find_if(_pets.begin(), _pets.end(),
                                     [upid](const ZQMyPetBreedInfo* pet) { return pet->getUpid() == upid; });
        // An id without a listed pet is passed over. So is a repeated id, since its pet has been
        // erased by then.
        if (it == _pets.end()) continue;
        front.push_back(*it);
        // Comes after the copy to front, because erasing invalidates the iterator. Without it the
        // pet would be listed twice.
        _pets.erase(it);
    }
    // Each taken pet goes in front of the ones taken before it.
    std::vector<ZQMyPetBreedInfo*> ordered(front.rbegin(), front.rend());
    ordered.reserve(ordered.size() + _pets.size());
    for (ZQMyPetBreedInfo* pet : _pets) ordered.push_back(pet);
    _pets = std::move(ordered);
}

void PartnerPet::createList() {
    _list = TableViewPet::create(this, engine::Size(s(740), s(504)), ScrollViewPet::kDirectionVertical);
    if (_list == nullptr) return;
    _list->setTableDelegate(this);
    _list->setBounce(true);
    _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _list->setPosition(s(150), s(115));
    addChild(_list, 10);
    // Loads last, once the delegate, the fill order and the position are set, so the first layout
    // already follows them.
    _list->reloadData();
}

void PartnerPet::scrollToTop() {
    if (_list != nullptr) _list->scrollToTop();
}

engine::Size PartnerPet::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    // The top row is 10 units lower than the rest: three rows take 108 + 118 + 118 = 344 units.
    return engine::Size(s(740), index == 0 ? s(108) : s(118));
}

ssize_t PartnerPet::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_pets.size()); }

engine::TableViewCell* PartnerPet::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    // An index out of range gets the cell as it is, not null. The test for negatives must precede
    // the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<ssize_t>(_pets.size())) return cell;
    ZQMyPetBreedInfo* pet = _pets[static_cast<size_t>(index)];
    // A new cell has no tagged child and the cast gives null, so the branch below builds a row.
    // The same happens for a cell whose row could not be built before.
    if (auto* row = dynamic_cast<PartnerPetCell*>(cell->getChildByTag(kCellTag))) {
        row->updataPTcell(pet);
    } else if (PartnerPetCell* fresh = PartnerPetCell::createCell(pet, _partnerIds)) {
        fresh->setPosition(-s(2), 0);
        // Without this tag neither the next reuse nor tableCellTouched() would find the row.
        fresh->setTag(kCellTag);
        cell->addChild(fresh);
    }
    return cell;
}

void PartnerPet::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    auto* row = cell != nullptr ? dynamic_cast<PartnerPetCell*>(cell->getChildByTag(kCellTag)) : nullptr;
    ZQMyPetBreedInfo* pet = row != nullptr ? row->getPet() : nullptr;
    if (pet == nullptr) return;
    // With an account the pet at hand is shown directly. Without one just its upid is passed, and
    // the window requests the details itself.
    PartnerPetInfo* window = _account != nullptr ? PartnerPetInfo::createPartnerPetInfo(pet, _account)
                                                 : PartnerPetInfo::createUserPartnerPetInfo(_info, pet->getUpid());
    if (window != nullptr) window->addAtSceneCenter(true, true);
}
