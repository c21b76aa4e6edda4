// SelectPet: the candidates, the list of cards, the filter and sort row, the info view and the confirmation.
#include "Features/Fusion/SelectPet.h"

#include <algorithm>
#include <cstdint>

#include "Features/Fusion/FusionKit.h"
#include "Features/Profile/PetPageView.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuideScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/PulldownMenu.h"
#include "UI/SceneFileFactory.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using namespace fusion_kit;

namespace {

// Layout, in reference units.
const engine::Size kTableSize(633, 140);
const engine::Vec2 kTablePos(12, 224);
const engine::Size kCellSize(116, 137);
const engine::Vec2 kCardInCell(56, 80);
constexpr float kCountBelow = 20;
const engine::Size kPanelSize(632, 204);
const engine::Vec2 kPanelPos(12, 0);
constexpr float kHintWrap = 0.9f;
constexpr float kInfoScale = 0.65f;
const engine::Vec2 kInfoSceneInset(16, 14);
const engine::Vec2 kNamePos(217, 158);
constexpr float kQualityBelowName = 20;
constexpr float kCaptionGap = 10;
constexpr float kValueGap = 10;
constexpr float kOkRight = 38;
constexpr float kOkBottom = 12;
constexpr float kFilterTop = 58;
constexpr float kFilterLeft = 12;
const engine::Size kElementButton(51, 47);
const engine::Size kElementIcon(32, 32);
const engine::Size kSortSize(207, 36);
const engine::Vec2 kSortFromTopRight(256, 102);
constexpr float kNoPetWrap = 0.8f;
constexpr float kNoPetAbove = 50;
constexpr float kFormCardWidth = 104;
constexpr float kFormCardGap = 20;
constexpr float kFormCardsBelow = 40;
constexpr float kEmptyInset = 20;
constexpr int kTableZ = 10;
constexpr int kPanelZ = 2;
constexpr int kHintZ = 100;
constexpr int kInfoZ = 8;
constexpr int kSortZ = 120;
constexpr int kInfoSceneChild = 105;
constexpr int kSortItems = 5;
// A pet in this state cannot be confirmed when the window was opened with upids.
constexpr int kLoving = 1;
constexpr int kUnranked = -1;  // no petSortType: entries that keep the order they are listed in
const engine::Color3B kPanelColor(242, 207, 137);
const engine::Color3B kSoftText(102, 102, 102);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kLetterColor(51, 51, 51);
const engine::Color3B kBonusColor(61, 146, 173);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kOrange(242, 146, 41);
// The place in this array is the trait itself: createChooseButton makes it the button's tag, and
// touchTraitButton compares that tag with the trait of each entry.
const char* const kElementIcons[] = {"icon_element_none.png", "icon_element_water.png", "icon_element_fire.png",
                                     "icon_element_soil.png"};
// The order matters: the index picked in the menu goes unchanged to PetsManager::sortMyPet as the
// mode, so a key may not be moved without its mode.
const char* const kSortKeys[] = {"TXT_BASE_LEVEL", "TXT_BASE_STAR", "TXT_BASE_QUALITY", "TXT_BASE_POWER",
                                 "TXT_BASE_WORK"};
static_assert(std::size(kSortKeys) == kSortItems);
const char* const kInfoScene = "res/all/ccbi/pet_fusion_effect_main.ccbi";
// Steps reported to the feature guide: (without upids, with upids).
constexpr int kEnterSteps[] = {1090020, 1090060};
constexpr int kTapSteps[] = {1090030, 1090070};
constexpr int kOkSteps[] = {1090040, 1090080};
const char* const kCardCues[] = {"GUIDE_FUSION_CHOOSE_HERO_PET", "GUIDE_FUSION_PET_FUSION_CHOOSE_ADD_PET"};
const char* const kOkCues[] = {"GUIDE_FUSION_CHOOSE_HERO_PET_CONFIRM", "GUIDE_FUSION_PET_CHOOSE_ADD_PET_CONFIRM"};

/**
 * The arrays of the last chooser closed, for the next one (main thread only): a long list's
 * blocks, new at each opening, cost the allocator more than filling them. Never destroyed, so
 * a chooser closed at exit still finds them.
 */
std::vector<PetsManager::RankedPet>& spareEntries() {
    static auto* spare = new std::vector<PetsManager::RankedPet>();
    return *spare;
}
std::vector<ZQMyPetBreedInfo*>& sparePets() {
    static auto* spare = new std::vector<ZQMyPetBreedInfo*>();
    return *spare;
}
/** Moves the larger block of the two into `into`; both are left empty. */
template <class T>
void keepLargerRoom(std::vector<T>& into, std::vector<T>& other) {
    // Swapping exchanges the blocks without copying an element, and clear() keeps the capacity, so
    // `into` ends empty but with the larger room. The old contents of both lists are lost.
    if (other.capacity() > into.capacity()) into.swap(other);
    into.clear();
    other.clear();
}

/**
 * A short list of ids asked of every owned pet. One or two of them are held in registers and
 * compared without a loop: the general search, unrolled for long lists, cost several times the
 * rest of a pet's test.
 */
class FewIds {
public:
    // Keeps pointers into `ids`, not a copy: the vector must outlive this object and must not
    // change meanwhile.
    explicit FewIds(const std::vector<int>& ids)
        : _begin(ids.data()), _end(ids.data() + ids.size()), _few(!ids.empty() && ids.size() <= 2),
          _first(ids.empty() ? 0 : ids.front()), _second(ids.empty() ? 0 : ids.back()) {}

    /** The first place of `id` in the list, or -1. */
    int indexOf(int id) const {
        // A list of one id, such as {7}, has 7 in both members; the first comparison answers 0, so
        // place 1 is never reported for it.
        if (_few) return id == _first ? 0 : (id == _second ? 1 : -1);
        for (const int* at = _begin; at != _end; ++at) {
            if (*at == id) return static_cast<int>(at - _begin);
        }
        return -1;
    }
    bool has(int id) const {
        // The single | evaluates both comparisons, which avoids a branch for each pet asked.
        if (_few) return (id == _first) | (id == _second);
        return indexOf(id) >= 0;
    }

private:
    const int* _begin;
    const int* _end;
    bool _few;
    int _first;
    int _second;
};

// A pet without a form counts as 0 stars and is therefore never above a limit.
int starOf(const ZQMyPetBreedInfo* pet) { return pet != nullptr && pet->getPetInfo() != nullptr ? pet->getPetInfo()->getStar() : 0; }
engine::Label* bmLabel(const std::string& t, float size, const engine::Color3B& colour,
                       engine::TextHAlignment align = engine::TextHAlignment::LEFT, int wrap = 0) {
    return UiUtil::createWithBMFont(t, size, colour, align, wrap);
}

}  // namespace

// An empty `upids` opens the choice of the main pet. Otherwise the ids are the pets already
// chosen, the main pet first, and the window looks for a partner. A starLimit of 0 or less means
// no limit.
SelectPet* SelectPet::createSelect(const std::vector<int>& upids, int starLimit) {
    auto* window = new SelectPet();
    if (!window->initWithSelect(upids, starLimit)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

SelectPet::~SelectPet() {
    // Matches the registrations in initWithSelect, so that no later cue is sent to a window that
    // is gone. This also covers an init that failed after registering.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Gives back the hold taken in dealPetNum; the pets in _candidates and _full may be used only
    // as long as it lasts.
    if (_ownedHold != nullptr) _ownedHold->release();
    if (_guidePet != nullptr) _guidePet->release();
    // The lists are handed over rather than freed, and the next dealPetNum takes them up again.
    keepLargerRoom(spareEntries(), _full);
    keepLargerRoom(sparePets(), _candidates);
}

bool SelectPet::initWithSelect(const std::vector<int>& upids, int starLimit) {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    for (const char* cue : kCardCues) centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SelectPet::chooseHeroPetArrow), cue, nullptr);
    for (const char* cue : kOkCues) centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(SelectPet::okButtonArrow), cue, nullptr);
    const std::string title = text(upids.empty() ? "TXT_CHOOSE_MAIN_PET" : "TXT_CHOOSE_VICE_PET");
    if (!initWindow(DataDef::smallNormalWindow, title.c_str(), true)) return false;
    setName(kName);
    _starLimit = starLimit;
    // Both the limit and the ids must be set before dealPetNum, which picks its way of building
    // the list from them.
    _upids = upids;
    dealPetNum();
    // A main choice without any pet still gets the table, which is then empty. Only a partner
    // choice without candidates shows the message and the line's forms instead.
    if (!_candidates.empty() || _upids.empty()) {
        createTableview();
        createChooseButton();
    } else {
        createTameUi();
    }
    return true;
}

bool SelectPet::isGuideRunning() const { return runningGuide() != nullptr; }

void SelectPet::reportStep(int withoutUpids, int withUpids) const {
    // Each step has two numbers, one for the main choice and one for the partner choice; nothing
    // is reported while no guide is running.
    if (GuideScriptManager* guide = runningGuide()) guide->runScript(_upids.empty() ? withoutUpids : withUpids);
}

void SelectPet::onEnter() {
    BaseWindow::onEnter();
    reportStep(kEnterSteps[0], kEnterSteps[1]);
}

// --- guide cues -----------------------------------------------------------------------------

void SelectPet::pointAt(engine::Node* node) {
    // Only buttons have a button type; for other nodes the hand alone is shown.
    if (auto* button = dynamic_cast<BaseButton*>(node)) button->setButtonType(1);
    pointHand(node);
}

void SelectPet::chooseHeroPetArrow(engine::Ref*) {
    // The cue does nothing when there is no table, no first cell or no card in it, as in the
    // window without candidates.
    engine::TableViewCell* cell = _table != nullptr ? _table->cellAtIndex(0) : nullptr;
    engine::Node* card = cell != nullptr ? cell->getChildByTag(kCardTag) : nullptr;
    if (card == nullptr) return;
    _table->setIsMove(false);
    pointAt(card);
}

void SelectPet::okButtonArrow(engine::Ref*) {
    // The button is created by tochCell at the first tap on a card, so a cue that comes earlier
    // finds nothing and is ignored.
    engine::Node* ok = getContent() != nullptr ? getContent()->getChildByName(kOkName) : nullptr;
    if (ok != nullptr) pointAt(ok);
}

// --- candidates -----------------------------------------------------------------------------

bool SelectPet::aboveLimit(const ZQMyPetBreedInfo* pet) const { return _starLimit > 0 && starOf(pet) > _starLimit; }

// Moves the pets above the limit to the end and keeps the order within both groups: with a limit
// of 3, stars 5, 2, 4, 3 become 2, 3, 5, 4.
void SelectPet::withinLimitFirst(std::vector<PetsManager::RankedPet>& list) const {
    const auto above = [this](const PetsManager::RankedPet& e) { return aboveLimit(e.star); };
    // Most lists hold no star above the limit: one look, no copy.
    if (_starLimit <= 0 || std::none_of(list.begin(), list.end(), above)) return;
    std::vector<PetsManager::RankedPet> out;
    out.reserve(list.size());
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), [&](const auto& e) { return !above(e); });
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), above);
    list = std::move(out);
}

// Must give the same order as the overload for entries: that one arranges the list at opening,
// this one arranges it again after each sort.
void SelectPet::withinLimitFirst(std::vector<ZQMyPetBreedInfo*>& list) const {
    const auto above = [this](const ZQMyPetBreedInfo* p) { return aboveLimit(p); };
    if (_starLimit <= 0 || std::none_of(list.begin(), list.end(), above)) return;
    std::stable_partition(list.begin(), list.end(), [&](const ZQMyPetBreedInfo* p) { return !above(p); });
}

// Lists the owned pets that belong to the breeds of the main pet's evolution line, without the
// pets already chosen and without one starting pet. The breeds follow each other in the order own,
// earlier forms, later forms. `accountStarter` gets the first starting pet of the whole account,
// or null.
void SelectPet::evolutionLine(const ZQMyPetBreedInfo* mainPet, const ZQMyPetBreedInfo*& accountStarter,
                              std::vector<PetsManager::RankedPet>& out) const {
    accountStarter = nullptr;
    PetsManager* manager = pets();
    if (manager == nullptr) return;
    const ZQPetInfo* form = mainPet != nullptr ? mainPet->getPetInfo() : nullptr;
    // Forms of one line share their breed: its pets are listed once, each breed's in the owned order.
    std::vector<int> breeds;
    // Without a form the list of breeds stays empty and no pet is listed, but the walk below still
    // finds the account's starting pet.
    if (form != nullptr) {
        // Each walk ends at a form id that names no form, after ten steps, or once it has gone round the table.
        const int reach = std::min<int>(kEvolutionReach, static_cast<int>(manager->getPetBreedInfoAllVector().size()));
        // For a line A, B, C with the main pet at B, the walk back adds A and the walk forward
        // adds C, giving B, A, C.
        std::vector<int> line = {form->getPbid()};
        for (const bool back : {true, false}) {
            const ZQPetInfo* at = form;
            for (int step = 0; step < reach; ++step) {
                at = manager->getZQPetInfo(back ? at->getPrepiid() : at->getNextpiid());
                if (at == nullptr) break;
                line.push_back(at->getPbid());
            }
        }
        // Duplicates are dropped at their later places, so the main pet's breed is always number
        // 0. These numbers index `starter` and are stored in `laterBreed`.
        for (const int pbid : line) {
            if (std::find(breeds.begin(), breeds.end(), pbid) == breeds.end()) breeds.push_back(pbid);
        }
    }
    // One walk of the owned pets, each read once while at hand: the first breed's entries go
    // straight to the output, the others' wait beside their breed; the account's starting pet
    // (any breed, for the quality guide) and each breed's first starting pet are found on the way.
    const std::vector<ZQMyPetBreedInfo*>& owned = manager->myPetBreedInfoAllVector;
    const std::size_t n = owned.size();
    // The later breeds' entries wait in arrays kept from one opening to the next (main thread
    // only), grown to the longest list seen and never shrunk, so neither new blocks nor clearing:
    // a long list's block, new each time, cost the allocator more than the copy.
    static std::vector<PetsManager::RankedPet> later;
    // A byte is enough: one form plus ten steps each way makes at most 21 breeds.
    static std::vector<std::uint8_t> laterBreed;
    // A breed's place is needed only past two breeds: with two, all of `later` is the second.
    const bool placed = breeds.size() > 2;
    if (breeds.size() > 1 && later.size() < n) later.resize(n);
    if (placed && laterBreed.size() < n) laterBreed.resize(n);
    // Room for every pet, cleared in one pass, written through plain pointers and cut to the pets
    // kept: an emplace_back checks the room and stores the vector's end again for every pet.
    out.resize(breeds.empty() ? 0 : n);
    // Taken only after all the resizing above, which may move the blocks. None of the three arrays
    // may grow while these pointers are in use.
    PetsManager::RankedPet* const outBegin = out.data();
    PetsManager::RankedPet* const laterBegin = later.data();
    PetsManager::RankedPet* outEnd = outBegin;
    PetsManager::RankedPet* laterEnd = laterBegin;
    std::uint8_t* breedEnd = laterBreed.data();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The places are kept as indexes and not as pointers, so they stay valid when `out` is cut and
    // extended further down.
    std::vector<std::size_t> starter(breeds.size(), kNone);  // index in `out` (breed 0) or in `later`
    const FewIds lineBreeds(breeds);
    const FewIds chosen(_upids);
    for (ZQMyPetBreedInfo* p : owned) {
        const bool starting = PetsManager::isStartingPet(p);
        // Stands before the tests for form, breed and chosen ids, since for the quality guide any
        // owned starting pet counts.
        if (starting && accountStarter == nullptr) accountStarter = p;
        const ZQPetInfo* petForm = p->getPetInfo();
        if (petForm == nullptr) continue;
        const int at = lineBreeds.indexOf(petForm->getPbid());
        if (at < 0) continue;
        const auto breed = static_cast<std::size_t>(at);
        const int upid = p->getUpid();
        // Skipped before a starting place is noted and before an entry is taken: the indexes in
        // `starter` count only the entries really written.
        if (chosen.has(upid)) continue;
        PetsManager::RankedPet* e;
        if (breed == 0) {
            // The number of entries written so far is the index this pet is about to get.
            if (starting && starter[0] == kNone) starter[0] = static_cast<std::size_t>(outEnd - outBegin);
            e = outEnd++;
        } else {
            if (starting && starter[breed] == kNone) starter[breed] = static_cast<std::size_t>(laterEnd - laterBegin);
            // Advances in step with laterEnd, so laterBreed[i] always names the breed of later[i].
            if (placed) *breedEnd++ = static_cast<std::uint8_t>(breed);
            e = laterEnd++;
        }
        // These pets are not sorted, so the rank carries no meaning here; they stay in the owned
        // order.
        e->rank = 0;
        e->pet = p;
        e->upid = upid;
        e->takeForm(petForm);
    }
    out.resize(static_cast<std::size_t>(outEnd - outBegin));
    const std::size_t laterCount = static_cast<std::size_t>(laterEnd - laterBegin);
    // The line's first starting pet, in the breed order, is not offered.
    const auto firstStarter = std::find_if(starter.begin(), starter.end(), [](std::size_t i) { return i != kNone; });
    // At most one starting pet is dropped, that of the first breed which has one. With places
    // {none, 3, 0} it is entry 3 of `later`, of breed 1; the starting pet of breed 2 stays on
    // offer.
    const std::size_t dropBreed = firstStarter != starter.end() ? static_cast<std::size_t>(firstStarter - starter.begin()) : kNone;
    const std::size_t drop = dropBreed != kNone ? *firstStarter : kNone;
    // Must come before the other breeds are appended, though the index would hold either way;
    // `drop` refers to `out` only when dropBreed is 0, and to `later` otherwise.
    if (dropBreed == 0) out.erase(out.begin() + static_cast<std::ptrdiff_t>(drop));
    if (!placed) {
        // The second breed's entries in the owned order, its dropped starter left out.
        PetsManager::RankedPet* const laterStop = laterBegin + laterCount;
        // The range is appended in two pieces around the dropped entry: of five entries with drop
        // at 2, entries 0 and 1 go first, then 3 and 4.
        if (dropBreed == 1) {
            out.insert(out.end(), laterBegin, laterBegin + drop);
            out.insert(out.end(), laterBegin + drop + 1, laterStop);
        } else {
            out.insert(out.end(), laterBegin, laterStop);
        }
        // With one breed the range just appended was empty, so this branch serves none, one and
        // two breeds.
        return;
    }
    // Breed by breed after the first, each in the owned order.
    for (std::size_t breed = 1; breed < breeds.size(); ++breed) {
        for (std::size_t i = 0; i < laterCount; ++i) {
            if (laterBreed[i] != breed) continue;
            // `drop` is a place in `later`, so it is compared with i and not with a count within
            // the breed. The room made for all owned pets still covers these additions.
            if (breed != dropBreed || i != drop) out.push_back(later[i]);
        }
    }
}

// Builds _full and shows it. Without a limit it holds all owned pets by level, less the chosen
// ones. With a limit, the main choice gets all pets with those within the limit first, and the
// partner choice gets the evolution line; in both of these the quality guide replaces the list
// with a single pet.
void SelectPet::dealPetNum() {
    PetsManager* manager = pets();
    if (manager == nullptr) return;
    // One reference keeps every owned pet listed here alive, however the owned list changes.
    _ownedHold = manager->holdOwnedPets();
    // Built in the room of the last chooser's list.
    keepLargerRoom(_full, spareEntries());
    // Done before anything is written, since keepLargerRoom empties both of its lists.
    keepLargerRoom(_candidates, sparePets());
    std::vector<PetsManager::RankedPet>& out = _full;
    // Every owned pet in level order; the vice and guide choices do not need the sort.
    const auto all = [manager, &out] { PetsManager::rankAndSort(manager->myPetBreedInfoAllVector, PET_SORT_LEVEL, out); };
    if (_starLimit <= 0) {
        all();
        const FewIds chosen(_upids);
        // Removes the entries in place and keeps the level order of the rest; with no chosen ids
        // nothing is removed.
        std::erase_if(out, [&chosen](const PetsManager::RankedPet& e) { return chosen.has(e.upid); });
    } else {
        const bool vice = !_upids.empty();
        // The vice list's walk also finds the account's starting pet, which decides the quality guide.
        const ZQMyPetBreedInfo* start = nullptr;
        // The first id is the main pet, whose line decides the candidates.
        if (vice) evolutionLine(manager->getMyPetBreedInfoForUpid(_upids.front()), start, out);
        const bool guide = vice ? PetsManager::guidesQuality(start) : manager->isQualityGuide();
        if (guide) {
            // On the partner's path the walk has already filled the list; the guide's pet has to
            // stand alone.
            out.clear();
            // A preview pet is in no owned list: held on its own.
            ZQMyPetBreedInfo* only = vice ? manager->addQualityMypetPartner() : manager->getDefaultMypetPartner();
            if (only != nullptr) {
                // The destructor releases this reference. If the manager gives no pet, the list
                // stays empty, and a partner choice then ends in createTameUi.
                only->retain();
                _guidePet = only;
                out.push_back(PetsManager::rankedPet(only, kUnranked));
            }
        } else if (!vice) {
            all();
            withinLimitFirst(out);
        }
    }
    // Copies the finished list into _candidates, which the table, the taps and the sort work on;
    // _full stays as it is for later filters.
    showFull();
}

void SelectPet::showFull() {
    // Sized once (a memset), then written through plain pointers: a push_back stores the vector's
    // end again for every pet, and costs several times the copy itself.
    const std::vector<PetsManager::RankedPet>& list = _full;
    const std::size_t n = list.size();
    _candidates.resize(n);
    ZQMyPetBreedInfo** out = _candidates.data();
    const PetsManager::RankedPet* in = list.data();
    std::size_t i = 0;
    // Four at a time, then the rest: for 10 entries this loop copies 8 and the one after it the
    // last 2.
    for (; i + 4 <= n; i += 4) {
        out[i] = in[i].pet;
        out[i + 1] = in[i + 1].pet;
        out[i + 2] = in[i + 2].pet;
        out[i + 3] = in[i + 3].pet;
    }
    for (; i < n; ++i) out[i] = in[i].pet;
}

// --- the list -------------------------------------------------------------------------------

void SelectPet::createTableview() {
    _table = TableViewPet::create(this, s(kTableSize), ScrollViewPet::kDirectionHorizontal);
    if (_table != nullptr) {
        _table->setPosition(s(kTablePos.x, kTablePos.y));
        _table->setTableDelegate(this);
        addChildFromContent(_table);
        _table->setLocalZOrder(kTableZ);
        _table->reloadData();  // lays the cells out along the direction
    }
    _infoPanel = UiUtil::createShadowBg(kPanelColor, s(kPanelSize), 1, 7, 7, 0, 7, 4, true);
    // Without the panel there is no hint either; createInfoSceneFile and the places that use _hint
    // test for this.
    if (_infoPanel == nullptr) return;
    _infoPanel->setPosition(s(kPanelPos.x, kPanelPos.y));
    getContent()->addChild(_infoPanel, kPanelZ);
    const std::string hint = text(_upids.empty() ? "TXT_FUSION_SELECT_MAIN_TIPS" : "TXT_FUSION_SELECT_VICE_TIPS");
    // The wrap width is 0.9 of the panel's: at scale 1, 632 * 0.9 = 568.8, cut to 568.
    _hint = bmLabel(hint, 20, kSoftText, engine::TextHAlignment::CENTER, static_cast<int>(kHintWrap * s(kPanelSize.width)));
    if (_hint == nullptr) return;
    _hint->setPosition(_infoPanel->getContentSize().width / 2, _infoPanel->getContentSize().height / 2);
    _infoPanel->addChild(_hint, kHintZ);
}

void SelectPet::setLabelString(const std::string& t) {
    if (_hint != nullptr) _hint->setString(t);
}

void SelectPet::scrollViewDidScroll(ScrollViewPet*) {}
void SelectPet::scrollViewDidZoom(ScrollViewPet*) {}
// Left empty because taps are handled by the card's own listener, set in fillCell, and not by the
// cell.
void SelectPet::tableCellTouched(TableViewPet*, engine::TableViewCell*) {}
engine::Size SelectPet::tableCellSizeForIndex(TableViewPet*, ssize_t) { return s(kCellSize); }
// The table's length is that of _candidates, so a change to that list must be followed by reload()
// before the table is used again.
ssize_t SelectPet::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_candidates.size()); }

engine::TableViewCell* SelectPet::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    fillCell(cell, index);
    return cell;
}

void SelectPet::fillCell(engine::TableViewCell* cell, ssize_t index) {
    // An index outside the list gives a null pet, and the cell is then emptied rather than left
    // with the card of an earlier row.
    ZQMyPetBreedInfo* pet = index >= 0 && index < static_cast<ssize_t>(_candidates.size()) ? _candidates[static_cast<size_t>(index)] : nullptr;
    const ZQPetInfo* form = pet != nullptr ? pet->getPetInfo() : nullptr;
    // A recycled cell keeps its card and count, made over for this pet: every reload would
    // otherwise build each card in sight again.
    auto* card = cell->getChildrenCount() == 2 ? dynamic_cast<TameButton*>(cell->getChildByTag(kCardTag)) : nullptr;
    auto* count = card != nullptr ? dynamic_cast<engine::Label*>(cell->getChildByTag(kCountTag)) : nullptr;
    // The card is built anew when the cell has no complete pair of card and count, or when reuseAs
    // refuses the new form.
    if (form == nullptr || count == nullptr || !card->reuseAs(form->getRsicon(), form->getTrait(), 0)) {
        cell->removeAllChildren();
        if (form == nullptr) return;
        card = TameButton::createTameButton(form->getRsicon(), form->getTrait(), 0);
        if (card == nullptr) return;
        // The old label went with removeAllChildren, so the pointer must not be used any more; a
        // new one is made below.
        count = nullptr;
    }
    card->setTag(kCardTag);
    card->setPosition(s(kCardInCell.x, kCardInCell.y));
    card->setSwallowTouchbutton(false);
    card->createNum(pet->getLevel());
    card->setQualityNum(static_cast<int>(pet->getQuality().size()));
    card->updateStart(form->getStar());
    // touchCellCallBack finds the pet by this index, so a recycled card must get the number of its
    // new row.
    card->setButtonIndex(static_cast<int>(index));
    card->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) touchCellCallBack(static_cast<TameButton*>(sender));
    });
    // While a guide runs no card is made translucent, so touchCellCallBack does not refuse any pet
    // for its stars on a card freshly built here.
    if (isGuideRunning()) {
        card->setButtonType(1);
    } else if (_starLimit > 0) {
        card->setTranslucent(aboveLimit(pet));
    }
    card->setScale(1.f);
    // A reused card is already a child of this cell and must not be added again.
    if (card->getParent() != cell) cell->addChild(card);
    // Set for selected and unselected rows alike, because a recycled card may still carry the mark
    // of another row.
    markCard(card, index == _selectedIndex);
    const std::string qualities = "(" + std::to_string(pet->getQuality().size()) + ")";
    if (count != nullptr) {
        count->setString(qualities);
    } else {
        count = bmLabel(qualities, 17, kSoftText);
        if (count != nullptr) cell->addChild(count);
    }
    if (count != nullptr) {
        count->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        count->setTag(kCountTag);
        // Measured from the card, so its position and size have to be settled first.
        count->setPosition(card->getPositionX(),
                           card->getPositionY() - card->getContentSize().height / 2 - s(kCountBelow));
    }
}

void SelectPet::markCard(TameButton* card, bool selected) {
    card->selectedSperite(selected);
    card->setColor(selected ? kOrange : kBlue);
}

void SelectPet::touchCellCallBack(TameButton* card) {
    const int index = card->getButtonIndex();
    // The index was stored when the cell was filled; the check keeps a card of an earlier, longer
    // list from reading past the end.
    if (index < 0 || index >= static_cast<int>(_candidates.size())) return;
    ZQMyPetBreedInfo* pet = _candidates[static_cast<size_t>(index)];
    // A translucent card is above the star limit: the tap only brings the refusal, and the earlier
    // selection stays as it was.
    if (card->getIsTranslucent()) {
        const std::string star = std::to_string(starOf(pet));
        std::string tip = UiUtil::stringByReplacingOccurrencesOfString(text("TXT_FUSION_PET_LEVEL_TIPS"), "<$1>", star.c_str());
        refusal(UiUtil::stringByReplacingOccurrencesOfString(tip, "<$2>", star.c_str()));
        return;
    }
    // The old mark is taken off while _selectedIndex still names the old row. If that row is out
    // of sight there is no cell to change; fillCell marks it correctly when it comes back. Tapping
    // the selected card again clears its mark and sets it anew.
    if (engine::TableViewCell* old = _selectedIndex >= 0 ? _table->cellAtIndex(_selectedIndex) : nullptr) {
        auto* previous = dynamic_cast<TameButton*>(old->getChildByTag(kCardTag));
        if (previous != nullptr && !previous->getIsTranslucent()) markCard(previous, false);
    }
    _selectedIndex = index;
    // Set before the calls below, which read the pet from here to fill the labels and to colour
    // the qualities.
    _chosen = pet;
    markCard(card, true);
    changeCellState();
    changeGray();
    // A filter change hides the info nodes without removing them, so every selection has to show
    // them again.
    setInfoVisible(true);
    reportStep(kTapSteps[0], kTapSteps[1]);
}

// --- the info view --------------------------------------------------------------------------

void SelectPet::changeCellState() {
    if (!_infoBuilt) {
        // Set before building, so the nodes are created at most once, even if part of them could
        // not be made.
        _infoBuilt = true;
        createInfoSceneFile();
        tochCell();
    }
    changeLabel();
}

void SelectPet::createInfoSceneFile() {
    // Only the scene is left out without a panel; tochCell adds its labels and the button to the
    // content and does not need it.
    if (_infoPanel == nullptr) return;
    engine::Node* root = createSceneFileNode(kInfoScene);
    if (root == nullptr) return;
    const float scale = kInfoScale * ScaleFactor::getInstance()->scale;
    root->setScale(scale);
    const engine::Node* frame = root->getChildByTag(kInfoSceneChild);
    // Half of the frame's size after scaling, added to the inset below: at a scale of 0.65 a frame
    // 300 wide moves the root 97.5 to the right. Without the frame only the inset counts.
    const engine::Size half = frame != nullptr ? frame->getContentSize() * (scale / 2) : engine::Size::ZERO;
    root->setPosition(s(kInfoSceneInset.x) + half.width, s(kInfoSceneInset.y) + half.height);
    _infoPanel->addChild(root);
    // Whatever belongs to the info view must be entered in this list, since setInfoVisible reaches
    // nothing else.
    _infoNodes.push_back(root);
    mapQualitySprites(root, _sceneSprites);
    addLetterSprites(root, _letterSprites);
    // Both sets begin with an empty list of qualities; changeGray passes those of the chosen pet
    // as soon as the view is built.
    colourOnly(_sceneSprites, {});
    colourOnly(_letterSprites, {});
}

void SelectPet::tochCell() {
    engine::Node* content = getContent();
    // Tags the node so that changeLabel can find it and enters it for setInfoVisible. A node that
    // could not be created is passed over, so callers need no test of their own.
    const auto place = [&](engine::Node* node, int tag) {
        if (node == nullptr) return;
        node->setTag(tag);
        content->addChild(node, kInfoZ);
        _infoNodes.push_back(node);
    };
    engine::Label* name = UiUtil::createTTF("", static_cast<float>(UiUtil::getSystemSize(20)), kWhite);
    if (name != nullptr) {
        name->setAnchorPoint(engine::Vec2(0, 0));
        name->setPosition(s(kNamePos.x, kNamePos.y));
    }
    place(name, kNameTag);
    const struct {
        const char* key;
        int captionTag;
        int valueTag;
        engine::Color3B colour;
    } rows[] = {{"TXT_BASE_QUALITY", 128, kLettersTag, kLetterColor},
                {"TXT_BASE_DAMAGE", 129, kDamageTag, kBonusColor},
                {"TXT_BASE_HEALTH", 130, kHealthTag, kBonusColor}};
    // The first row hangs 20 units under the name's position, at 158 - 20 = 138; each following
    // row starts below the previous caption's height plus a gap of 10.
    float top = s(kNamePos.y) - s(kQualityBelowName);
    for (const auto& row : rows) {
        engine::Label* caption = bmLabel(text(row.key), 18, kWhite);
        // Without its caption a row is dropped whole: it gets no value label and takes no height.
        if (caption == nullptr) continue;
        caption->setAnchorPoint(engine::Vec2(0, 1));
        caption->setPosition(s(kNamePos.x), top);
        place(caption, row.captionTag);
        // The value starts right after its caption, whose width depends on the translated text and
        // therefore has to be measured.
        const float width = caption->getContentSize().width * caption->getScaleX();
        engine::Label* value = bmLabel("", 17, row.colour);
        if (value != nullptr) {
            value->setAnchorPoint(engine::Vec2(0, 1));
            value->setPosition(s(kNamePos.x) + width + s(kValueGap), top);
        }
        place(value, row.valueTag);
        top -= caption->getContentSize().height * caption->getScaleY() + s(kCaptionGap);
    }
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    ButtonNormal* ok = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kBlue, text("TXT_BASE_OK"), -1);
    if (ok == nullptr) return;
    ok->setPosition(content->getContentSize().width - s(kOkRight) - size.width / 2, s(kOkBottom) + size.height / 2);
    // okButtonArrow looks the button up by this name.
    ok->setName(kOkName);
    ok->setSwallowTouchbutton(true);
    ok->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) touchOkButton();
    });
    if (!_upids.empty() && _chosen != nullptr && _chosen->getState() == kLoving) ok->setGrayToTouch(true);
    if (isGuideRunning()) ok->setButtonType(1);
    place(ok, kOkTag);
}

// Writes the chosen pet's data into the labels made by tochCell, found by their tags; a label that
// was not created is skipped. Damage and health show the same bonus: 12 percent appears as "+12%"
// in both.
void SelectPet::changeLabel() {
    if (_chosen == nullptr) return;
    engine::Node* content = getContent();
    const std::string bonus = "+" + std::to_string(_chosen->getQualityPercent()) + "%";
    const std::pair<int, std::string> values[] = {{kNameTag, petName(_chosen)},
                                                  {kLettersTag, letters(_chosen->getQuality())},
                                                  {kDamageTag, bonus},
                                                  {kHealthTag, bonus}};
    for (const auto& [tag, value] : values) {
        if (auto* label = dynamic_cast<engine::Label*>(content->getChildByTag(tag))) {
            label->setString(value);
            label->setVisible(true);
        }
    }
    // The hint and the notice give way to the info view; touchTraitButton decides about them again
    // when the filter changes.
    if (_emptyNotice != nullptr) _emptyNotice->setVisible(false);
    if (_hint != nullptr) _hint->setVisible(false);
}

void SelectPet::changeGray() {
    // Without a chosen pet the list is empty, as when the view was first built.
    const std::vector<int> qualities = _chosen != nullptr ? _chosen->getQuality() : std::vector<int>();
    colourOnly(_sceneSprites, qualities);
    colourOnly(_letterSprites, qualities);
}

void SelectPet::setInfoVisible(bool visible) {
    for (engine::Node* node : _infoNodes) node->setVisible(visible);
}

void SelectPet::touchOkButton() {
    if (_chosen == nullptr) return;
    // Tested here whatever the button looks like, and only for a partner choice; a main pet in
    // this state is accepted.
    if (!_upids.empty() && _chosen->getState() == kLoving) {
        refusal(text("TXT_LOVING_PET_CAN_NOT_FUSION"));
        return;
    }
    // A vice pet leaves the player: a team would go on naming it and fight without it.
    const PetsManager* manager = pets();
    const int upid = _chosen->getUpid();
    // Only a positive upid is looked up, and only when the pet is chosen as a partner; a main pet
    // may be part of a team.
    if (isViceChoice() && upid > 0 && manager != nullptr && manager->isHaveMypetPartnerForUpid(upid)) {
        refusal(text("TXT_RELEASE_BATTLE_PET_TIPS"));
        return;
    }
    reportStep(kOkSteps[0], kOkSteps[1]);
    // Set only on this path, after every refusal has been passed, and before the window goes.
    setIsSelectPet(true);
    // Kept last: the removal may drop the final reference to the window, so no member may be used
    // after it.
    removeWindowFromParent();
}

// --- filter and sort ------------------------------------------------------------------------

void SelectPet::createChooseButton() {
    engine::Node* content = getContent();
    const engine::Size contentSize = content->getContentSize();
    const engine::Size allSize = ScDataManager::getInstance()->getButtonSize_138X47();
    ButtonNormal* all = ButtonNormal::create(DataDef::ButtonShapeParalle, allSize, kBlue, text("TXT_BASE_ALL"), -1);
    const float y = contentSize.height - s(kFilterTop) - allSize.height / 2;
    // The right edge of the row so far. At scale 1, with the edge at 150, a button 51 wide is
    // centred at 175.5 and the edge moves on to 201. A button that could not be created leaves no
    // gap.
    float right = s(kFilterLeft);
    if (all != nullptr) {
        all->setColor(kGreen);
        all->setTag(kAllTag);
        all->setPosition(s(kFilterLeft) + allSize.width / 2, y);
        _filterButtons.push_back(all);
        right += allSize.width;
    }
    for (int trait = 0; trait < static_cast<int>(std::size(kElementIcons)); ++trait) {
        ButtonNormal* button =
            ButtonNormal::createWithFrameName("button_style_paralle_small.png", s(kElementButton), kBlue, kElementIcons[trait], false);
        if (button == nullptr) continue;
        button->setIconSize(s(kElementIcon));
        // The tags 0 to 3 are traits, so kAllTag must stay outside that range for touchTraitButton
        // to tell them apart.
        button->setTag(trait);
        button->setPosition(right + s(kElementButton.width) / 2, y);
        right += s(kElementButton.width);
        _filterButtons.push_back(button);
    }
    for (ButtonNormal* button : _filterButtons) {
        button->setSwallowTouchbutton(true);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            // The cast needs no test, because this listener is attached only to the ButtonNormal
            // objects in _filterButtons.
            if (type == TouchReleased) touchTraitButton(static_cast<ButtonNormal*>(sender));
        });
        content->addChild(button);
    }
    std::vector<std::string> items;
    // Added in the order of kSortKeys, which makes the menu's index the sort mode.
    for (const char* key : kSortKeys) items.push_back(text("TXT_BASE_SORT_BY") + ": " + text(key));
    _sortMenu = PulldownMenu::createPulldownMenu(MenuTypeList, "", items, s(kSortSize));
    if (_sortMenu == nullptr) return;
    _sortMenu->setPosition(contentSize.width - s(kSortFromTopRight.x), contentSize.height - s(kSortFromTopRight.y));
    _sortMenu->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) sortBy(static_cast<PulldownMenu*>(sender)->getMenuCurrIndex());
    });
    content->addChild(_sortMenu, kSortZ);
}

void SelectPet::reload() {
    if (_table == nullptr) return;
    // A scroll still in motion belongs to the old contents, so it is ended before the cells are
    // laid out again.
    _table->stopScroll();
    _table->reloadData();
}

// Each filter starts from _full and not from the pets in sight, so filters replace one another
// instead of adding up, and the result follows the order of _full.
void SelectPet::touchTraitButton(ButtonNormal* button) {
    for (ButtonNormal* b : _filterButtons) b->setColor(b == button ? kGreen : kBlue);
    const int tag = button->getTag();
    if (pets() != nullptr) {
        // As PetsManager::getZQMyPetBreedInfoForPcidAddTrait filters the pets, on their entries.
        if (tag == kAllTag) {
            showFull();
        } else {
            // Written through a plain pointer into room for every entry (kept from the last
            // list, so mostly no memset), then cut to the pets kept.
            _candidates.resize(_full.size());
            // Valid only until the next resize of _candidates, so it is fetched after the one
            // above and last used in the one below.
            ZQMyPetBreedInfo** out = _candidates.data();
            for (const PetsManager::RankedPet& e : _full) {
                *out = e.pet;
                // Every pet is written, but the pointer moves only for a match, so the next pet
                // overwrites one that does not fit. For traits 1, 2, 1 and tag 1 the second pet
                // lands in slot 1 and the third replaces it, leaving two. The pointer never gets
                // ahead of the entries read, so it stays within the room.
                out += e.hasForm && e.trait == tag ? 1 : 0;
            }
            _candidates.resize(static_cast<std::size_t>(out - _candidates.data()));
        }
    }
    // The notice is created the first time a filter finds nothing and is afterwards only shown or
    // hidden.
    if (_candidates.empty()) noPetInfo();
    if (_emptyNotice != nullptr) _emptyNotice->setVisible(_candidates.empty());
    // Hint and notice share the window, so the hint appears exactly when the notice does not.
    if (_hint != nullptr) _hint->setVisible(_emptyNotice == nullptr || !_emptyNotice->isVisible());
    // The index referred to the previous list. It is cleared before reload(), because fillCell
    // marks the row it names, and the confirm button does nothing without a chosen pet.
    _selectedIndex = -1;
    _chosen = nullptr;
    reload();
    setInfoVisible(false);
}

void SelectPet::sortBy(int mode) {
    // Remembered by pointer, since sorting changes the places: a selected pet that moves from row
    // 2 to row 0 is found again and _selectedIndex becomes 0. _chosen is left alone, so the info
    // view stays correct.
    const ZQMyPetBreedInfo* selected =
        _selectedIndex >= 0 && _selectedIndex < static_cast<int>(_candidates.size()) ? _candidates[static_cast<size_t>(_selectedIndex)] : nullptr;
    // Ranked from the shown pets now, as the entries they were taken from would be ranked.
    PetsManager::sortMyPet(_candidates, mode);
    // The sort mixes pets above the limit with the others, so they have to be moved to the end
    // again.
    withinLimitFirst(_candidates);
    // Without a selection there is nothing to look for: the search would read every shown pet's place.
    const auto at = selected != nullptr ? std::find(_candidates.begin(), _candidates.end(), selected) : _candidates.end();
    // Worked out before reload(), so the refilled cells mark the right card; -1 leaves all of them
    // unmarked.
    _selectedIndex = at != _candidates.end() ? static_cast<int>(at - _candidates.begin()) : -1;
    reload();
}

void SelectPet::noPetInfo() {
    // Built once for the life of the window.
    if (_emptyNotice != nullptr) return;
    engine::Node* content = getContent();
    const float wrap = content->getContentSize().width - s(kEmptyInset);
    _emptyNotice = bmLabel(text("TXT_FUSION_NO_SAME_PETS"), 20, kSoftText, engine::TextHAlignment::CENTER, static_cast<int>(wrap));
    if (_emptyNotice == nullptr) return;
    _emptyNotice->setPosition(content->getContentSize().width / 2, content->getContentSize().height / 2);
    content->addChild(_emptyNotice, kInfoZ);
}

// --- no candidate at all ------------------------------------------------------------------------

void SelectPet::createTameUi() {
    // Shows a message and, below it, the forms of the breed that the main pet's line starts with;
    // a tap on a form opens its page in the catalogue.
    engine::Node* content = getContent();
    const engine::Size size = content->getContentSize();
    engine::Label* message = bmLabel(text("TXT_NO_PET_CAN_BE_FUSION"), 17, kWhite, engine::TextHAlignment::CENTER,
                                     static_cast<int>(kNoPetWrap * size.width));
    if (message != nullptr) {
        message->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        message->setPosition(size.width / 2, size.height / 2 + s(kNoPetAbove));
        content->addChild(message);
    }
    PetsManager* manager = pets();
    // The first id is the main pet. Any missing link from here to the first form leaves the
    // message standing alone.
    const ZQMyPetBreedInfo* mainPet = manager != nullptr && !_upids.empty() ? manager->getMyPetBreedInfoForUpid(_upids.front()) : nullptr;
    const ZQPetInfo* mainForm = mainPet != nullptr ? mainPet->getPetInfo() : nullptr;
    // A form can only have come from the manager, so the manager needs no second test here.
    const ZQPetBreedInfo* first = mainForm != nullptr ? manager->getInitialForPetBreedInfo(mainForm->getPiid()) : nullptr;
    if (first == nullptr || first->getPetInfo() == nullptr) return;
    const std::vector<ZQPetBreedInfo*> forms = manager->getPetBreedInfoForPbid(first->getPetInfo()->getPbid());
    const float pitch = s(kFormCardWidth) + s(kFormCardGap);
    // Centres the row: for three forms at scale 1 the pitch is 104 + 20 = 124, and in a content
    // 640 wide the cards stand at 196, 320 and 444.
    float x = size.width / 2 - pitch * (static_cast<float>(forms.size()) - 1) / 2;
    for (const ZQPetBreedInfo* form : forms) {
        const ZQPetInfo* info = form->getPetInfo();
        TameButton* card = info != nullptr ? TameButton::createTameButton(info->getRsicon(), info->getTrait(), 0) : nullptr;
        if (card == nullptr) continue;
        card->updateStart(info->getStar());
        card->setTag(kCardTag);
        card->setSwallowTouchbutton(false);
        card->setPosition(x, size.height / 2 - s(kFormCardsBelow));
        x += pitch;
        // Copied into the listener by value, so a later tap needs neither this window nor the form
        // it was read from.
        const int petno = info->getPetno();
        card->addTouchEndedListener([petno](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            // Fetched again at each tap rather than kept from the building of the card.
            PetsManager* all = pets();
            if (all == nullptr) return;
            // The position is the petno over a gapless catalogue; found by petno, a gap does not shift it.
            const std::vector<ZQPetBreedInfo*> catalogue = all->getZQPetBreedInfoForPcid(1, true);
            const auto at = std::find_if(catalogue.begin(), catalogue.end(), [petno](const ZQPetBreedInfo* f) {
                return f->getPetInfo() != nullptr && f->getPetInfo()->getPetno() == petno;
            });
            // A form that the catalogue does not list opens no page.
            if (at == catalogue.end()) return;
            // The found place counts from 0 and is passed on plus one: the fifth entry, at index
            // 4, becomes 5.
            PetPageView* pager = PetPageView::createPage(catalogue, static_cast<int>(at - catalogue.begin()) + 1);
            if (pager != nullptr) pager->addAtSceneCenter(true, true);
        });
        content->addChild(card, 1);
        _formCards.push_back(card);
    }
}
