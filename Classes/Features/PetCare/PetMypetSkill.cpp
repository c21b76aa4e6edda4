// PetMypetSkill: the left panel, the slots, the graded list and the actions on them.
#include "Features/PetCare/PetMypetSkill.h"

#include <algorithm>
#include <cmath>

#include "Features/PetCare/PetMyPetLearn.h"
#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypetTableView.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/LabelEx.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFont = 17;
constexpr float kLeft = 20;
// Left edge of the value column. Bonus labels are created here too, then upuata moves each one to
// the right of its value.
constexpr float kValueLeft = 150;
constexpr float kRowStep = 28;
constexpr float kButtonSide = 64;
constexpr float kButtonGap = 12;
constexpr float kListWidth = 490;
constexpr float kHeaderHeight = 30;
constexpr float kHandRise = 120;
// Most next-form links that ceilingLevel follows before it settles for the level it has reached.
constexpr int kMaxFormSteps = 10;
// Window tag that tellDetailPage looks up to reach the open pets window.
constexpr int kMyPetsTag = 963;
// Compared with the account's getNewuser value: kEnterStage makes onEnter run script step
// kEnterStep, and kGuideStage makes equip give the list its scrolling back.
constexpr int kEnterStage = 111;
constexpr int kEnterStep = 200120;
constexpr int kGuideStage = 112;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kValue(51, 51, 51);
const engine::Color3B kBonus(90, 170, 197);
const engine::Color3B kToast(242, 146, 40);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kRed(255, 0, 0);
// Indexed by grade, as is kGradeTitles. A change to kGrades needs a matching entry in both arrays.
const engine::Color3B kGradeColours[PetMypetSkill::kGrades] = {
    {204, 219, 100}, {181, 181, 255}, {255, 153, 255}, {255, 179, 102}};
const char* const kGradeTitles[PetMypetSkill::kGrades] = {"TXT_BASE_PRIMARY", "TXT_BASE_INTERMEDIATE",
                                                         "TXT_BASE_ADVANCED", "TXT_BASE_LEGENDARY"};
// Indexed by the form's trait, 0 to 3. createleft checks that range with a literal 4, so a new
// picture needs that check raised as well.
const char* const kElements[] = {"icon_element_none.png", "icon_element_water.png", "icon_element_fire.png",
                                 "icon_element_soil.png"};

const std::string& font() { return ResourceManager::getInstance()->getBMFontFileName(); }
// Null while there is no account, so callers test the result before using it.
PetsManager* petsManager() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

bool learnt(const ZQMyPetBreedInfo* pet, const ZQPetsMastery* m) {
    PetsManager* pets = petsManager();
    return pets != nullptr && pets->isHavePetsMastery(pet, m);
}
// Looks through the pet's stored slot values. Values below 2 describe an empty or locked slot, so
// a real mastery id is expected here.
bool equipped(const ZQMyPetBreedInfo* pet, int pmid) {
    const std::vector<int> slots = pet->getMasteryslots();
    return std::find(slots.begin(), slots.end(), pmid) != slots.end();
}

}  // namespace

namespace mastery_pages {

// Anchored at the middle of its left edge, so x is where the text starts and y is the centre of
// the row. Returns null if the label could not be made; callers that keep the pointer must allow
// for that.
LabelEx* label(engine::Node* parent, const std::string& shown, const engine::Color3B& colour, float x, float y) {
    LabelEx* l = LabelEx::createWithBMFont(font(), shown, kFont, colour);
    if (l == nullptr) return nullptr;
    l->setAnchorPoint(engine::Vec2(0, 0.5f));
    l->setPosition(x, y);
    parent->addChild(l);
    return l;
}

std::string two(float v) { return UiUtil::getStrRemoveZero(v, 2); }

// Gives 0 when the account, the item manager or the item itself is missing, so "none owned" and
// "not known" look the same to the caller.
int ownedItems(int iiid) {
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQUserItem* item = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;
    return item != nullptr ? item->getValue() : 0;
}

}  // namespace mastery_pages

using mastery_pages::label;
using mastery_pages::ownedItems;
using mastery_pages::two;

// --- rules ----------------------------------------------------------------------------------------

int PetMypetSkill::ceilingLevel(const ZQMyPetBreedInfo* pet) {
    const ZQPetInfo* form = pet != nullptr ? pet->getPetInfo() : nullptr;
    if (form == nullptr) return 0;
    PetsManager* pets = petsManager();
    int ceiling = form->getMaxlevel();
    int next = form->getNextpiid();
    // The walk is bounded: a catalogue whose forms loop must not hang the page.
    for (int step = 0; step < kMaxFormSteps && pets != nullptr && next > 0; ++step) {
        const ZQPetBreedInfo* breed = pets->getPetBreedInfoForPiid(next);
        const ZQPetInfo* nextForm = breed != nullptr ? breed->getPetInfo() : nullptr;
        // A next id with no catalogue entry ends the walk but keeps the ceiling found so far.
        if (nextForm == nullptr) break;
        ceiling = nextForm->getMaxlevel();
        next = nextForm->getNextpiid();
    }
    return ceiling;
}

// Result index equals grade, because the loop stops at the first grade out of reach instead of
// skipping it. createright relies on this for titles and colours, and updateLearnPetskill for
// matching counts to their labels.
std::vector<std::vector<ZQPetsMastery*>> PetMypetSkill::shownGrades(const ZQMyPetBreedInfo* pet) {
    std::vector<std::vector<ZQPetsMastery*>> grades;
    PetsManager* pets = petsManager();
    if (pets == nullptr || pet == nullptr) return grades;
    const int ceiling = ceilingLevel(pet);
    for (int grade = 0; grade < kGrades; ++grade) {
        const std::vector<ZQPetsMastery*> all = pets->getPetsMasteryForStar(grade);
        // A grade list too short to hold its own entry ends the list unread, like one out of reach.
        const auto at = static_cast<std::size_t>(grade);
        // The entry that opens a grade sits at the grade's own index: grade 0 is judged by its
        // first entry, grade 2 by its third. With a ceiling of 30, a third entry learnt at 35
        // hides grade 2 and the grades after it.
        if (all.size() <= at || all[at] == nullptr || all[at]->getLearnlevel() > ceiling) break;
        std::vector<ZQPetsMastery*> shown;
        for (ZQPetsMastery* m : all) {
            // Cuts the list at the first entry above the ceiling, so what is shown is a leading
            // run of the catalogue's order. Levels 10, 20, 40 under a ceiling of 30 show two
            // entries.
            if (m == nullptr || m->getLearnlevel() > ceiling) break;
            shown.push_back(m);
        }
        grades.push_back(std::move(shown));
    }
    return grades;
}

// Joins the mastery's bonuses into one line, leaving out those that are zero. An empty result
// means there is nothing to tell, and showTooltip then opens no box.
std::string PetMypetSkill::masteryTips(const ZQPetsMastery* m) {
    std::string out;
    if (m == nullptr) return out;
    const auto part = [&out](const std::string& piece) {
        // True once a first piece is in: the percentage pieces hold at least a space, a plus and a
        // percent sign, which makes three characters, while an empty string stays below the limit.
        if (out.size() >= 3) out += ", ";
        out += piece;
    };
    // Stored in hundredths of a percent: 250 is shown as +2.5%.
    if (m->getDamage() > 0) part(text("TXT_BASE_DAMAGE") + " +" + two(m->getDamage() / 100.f) + "%");
    if (m->getHealth() > 0) part(text("TXT_BASE_HEALTH") + " +" + UiUtil::IntToSting(m->getHealth() / 100) + "%");
    if (m->getAttackwait() > 0) part(text("TXT_ATTACK_SPEED") + " +" + two(m->getAttackwait() / 100.f) + "%");
    // Stored in milliseconds and shown in seconds: 1500 becomes -1.5. The minus sign marks a
    // shorter cooldown.
    if (m->getSkillcd() > 0) {
        part(text("TXT_SKILL_COOLDOWN") + " -" + two(m->getSkillcd() / 1000.f) + text("TXT_BASE_TIME_SECONDS1"));
    }
    return out;
}

// Gem price of a slot, by its number counted from 1. The breed's fields are numbered one lower, so
// slot 3 reads getSlot2value. Slots 1 and 2 give 0: they are not bought, and getSlot1value holds
// the level that opens slot 2.
int PetMypetSkill::slotPrice(const ZQMyPetBreedInfo* pet, int slot) {
    const ZQPetsBreed* breed = pet != nullptr ? pet->getPetsBreed() : nullptr;
    if (breed == nullptr) return 0;
    switch (slot) {
    case 3:
        return breed->getSlot2value();
    case 4:
        return breed->getSlot3value();
    case 5:
        return breed->getSlot4value();
    default:
        return 0;
    }
}

// --- building -------------------------------------------------------------------------------------

PetMypetSkill* PetMypetSkill::createPetMypetSkill(ZQMyPetBreedInfo* pet) {
    if (pet == nullptr) return nullptr;
    auto* window = new PetMypetSkill();
    if (!window->initWithsize(pet)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Observers go first, so no notification reaches a half-destroyed page. closeTooltip drops the
// reference held on the box, and _onClose runs while the pet is still retained.
PetMypetSkill::~PetMypetSkill() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    closeTooltip();
    if (_onClose) _onClose();
    if (_pet != nullptr) _pet->release();
}

// The base window has to exist before anything is built, since both panels are added to its
// content node. It fails before the pet is retained, so the early return leaves nothing to undo.
bool PetMypetSkill::initWithsize(ZQMyPetBreedInfo* pet) {
    if (!initWindow(DataDef::bigNormalWindow, text("TXT_BASE_MASTERIES").c_str(), true) || getContent() == nullptr) {
        return false;
    }
    _pet = pet;
    // Matched by the release in the destructor; the page reads the pet for as long as it lives.
    pet->retain();
    _upid = pet->getUpid();
    // The model opens the second slot whenever the page shows it open, so an equip there is stored and sent.
    pet->setunLockMasterysGroove();
    createleft();
    createright();
    setName(kName);
    setTag(kTag);
    // The page itself is the target, which is why the destructor has to remove it from the
    // notification center.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetSkill::addPetTalentArrow),
                                                           "GUIDE_ARROW_PET_TALENT_BUTTON", nullptr);
    return true;
}

void PetMypetSkill::onEnter() {
    BaseWindow::onEnter();
    if (myAccount != nullptr && myAccount->getNewuser() == kEnterStage && myAccount->getPNoviceScriptManager() != nullptr) {
        myAccount->getPNoviceScriptManager()->runScript(kEnterStep);
    }
}

// Lays out the panel from top to bottom, with y as the running height that each block lowers
// before it draws. createSlots takes over at the last y.
void PetMypetSkill::createleft() {
    engine::Node* content = getContent();
    const engine::Size size = content->getContentSize();
    const ZQPetInfo* form = _pet->getPetInfo();
    float y = size.height - s(kLeft);
    // Without a form the trait is -1, which fails the range check below and leaves the element
    // picture out.
    const int trait = form != nullptr ? form->getTrait() : -1;
    if (trait >= 0 && trait < 4) {
        if (engine::Sprite* element = engine::Sprite::createWithSpriteFrameName(kElements[trait])) {
            element->setPosition(s(kLeft), y);
            content->addChild(element);
        }
    }
    // Default names are text keys; a name the player chose is shown as typed.
    label(content, _pet->getIsChangeName() ? _pet->getName() : text(_pet->getName()), kWhite, s(kLeft + 24), y);
    const int stars = form != nullptr ? form->getStar() : 0;
    for (int i = 0; i < stars; ++i) {
        if (engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("icon_star.png")) {
            star->setPosition(s(kValueLeft) + s(16) * static_cast<float>(i), y - s(kRowStep) / 2);
            content->addChild(star);
        }
    }
    const char* const captions[kRows] = {"TXT_BASE_LEVEL", "TXT_BASE_DAMAGE",  "TXT_BASE_HEALTH",
                                         "TXT_ATTACK_SPEED", "TXT_BASE_WORK", "TXT_SKILL_COOLDOWN"};
    y -= s(kRowStep);
    for (int row = 0; row < kRows; ++row) {
        y -= s(kRowStep);
        label(content, text(captions[row]), kWhite, s(kLeft), y);
        _values[row] = label(content, "", kValue, s(kValueLeft), y);
        // Level and work have no mastery bonus, so no label is made for those rows. upuata leaves
        // both rows alone.
        if (row != kLevelRow && row != kWorkRow) _bonuses[row] = label(content, "", kBonus, s(kValueLeft), y);
    }
    const ZQPetSkill* skill = _pet->getPetSkill();
    const std::string seconds = text("TXT_BASE_TIME_SECONDS1");
    // Must stay in the order of the captions above and of the row constants, because all three
    // share one index.
    const std::string shown[kRows] = {
        "Lv." + UiUtil::IntToSting(_pet->getLevel()),
        UiUtil::getStrRemoveZero(_pet->getAttackAddQualityAttack(), 1),
        UiUtil::IntToSting(static_cast<int>(std::trunc(_pet->getHealthAddQualityHealth()))),
        two(_pet->getAttackwait()) + " /" + seconds,
        UiUtil::IntToSting(form != nullptr ? form->getWork() : 0),
        UiUtil::IntToSting((skill != nullptr ? skill->getCooldown() : 0) / 1000) + seconds,
    };
    for (int row = 0; row < kRows; ++row) {
        if (_values[row] != nullptr) _values[row]->setString(shown[row]);
    }
    // Has to follow the loop that fills the values: bonuses are placed by the width of the
    // finished value text.
    upuata();
    y -= s(kRowStep);
    label(content, text("TXT_BASE_SKILL") + ": " + UiUtil::getPetSkillInfo(form != nullptr ? form->getPiid() : 0),
          engine::Color3B(102, 102, 102), s(kLeft), y);
    y -= s(kRowStep);
    label(content, text("TXT_BASE_MASTERIES") + " (" + text("TXT_MASTERY_BEEN_EQUIPPED") + "):", kWhite, s(kLeft), y);
    y -= s(kButtonSide) / 2 + s(kButtonGap);
    createSlots(y);
}

// Makes one button per stored slot value. A value is a lock state when below 2 and a mastery id
// from 2 up. The button's tag is the slot number counted from 1, which the server requests,
// slotPrice and eqiueSkill all use.
void PetMypetSkill::createSlots(float y) {
    const std::vector<int> stored = _pet->getMasteryslots();
    PetsManager* pets = petsManager();
    const ZQPetsBreed* breed = _pet->getPetsBreed();
    const int opensAt = breed != nullptr ? breed->getSlot1value() : 0;
    // Listeners hold this weak token beside the raw page pointer and test it first, so a touch
    // delivered after the page is gone does nothing.
    std::weak_ptr<bool> alive = _alive;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int value = stored[i];
        // Lock states for a slot: 0 locked, 1 open and empty, 3 holding a mastery. The second slot
        // goes by level: if it opens at 10, level 9 gives 0 and level 10 gives 1. For the others
        // the stored value decides: -1 gives 0, and 0 gives 1.
        EquipDeblock state = i == 1 ? (_pet->getLevel() >= opensAt ? 1 : 0) : std::clamp(value + 1, 0, 1);
        std::string picture = "icon_info.png";
        SkillGrade grade = 0;
        const ZQPetsMastery* m = value >= 2 && pets != nullptr ? pets->getPetsMasteryForPmid(value) : nullptr;
        if (m != nullptr) {
            picture = m->getIcon();
            grade = m->getStar();
            // A mastery found in the catalogue overrides the state worked out above.
            state = 3;
        }
        EquipButton* slot = EquipButton::createEquipButton(picture, state, grade);
        // Tag and position come from i, not from the size of _slots, so a button that could not be
        // made leaves a gap without renumbering the rest.
        if (slot == nullptr) continue;
        slot->setTag(static_cast<int>(i) + 1);
        slot->setPmid(value);
        slot->setPosition(s(kLeft) + s(kButtonSide) / 2 + static_cast<float>(i) * s(kButtonSide + kButtonGap), y);
        getContent()->addChild(slot);
        slot->addTouchEndedListener([this, alive](engine::Ref* sender, TouchType) {
            if (!alive.expired()) eqiueSkill(sender);
        });
        if (state == 3) listenForTips(slot);
        _slots.push_back(slot);
    }
}

// Works in two passes over the grades: the first adds up the height, the second places titles and
// buttons downwards from that height. Both must use the same row arithmetic, or the content would
// not fit its container.
void PetMypetSkill::createright() {
    engine::Node* content = getContent();
    const engine::Size size = content->getContentSize();
    const float width = s(kListWidth);
    auto* container = engine::Node::create();
    const auto grades = shownGrades(_pet);
    const float rowHeight = s(kButtonSide + kButtonGap);
    float height = 0;
    for (const auto& grade : grades) {
        // Rounds up to whole rows. If a row held 6 buttons, 7 masteries would give (7 + 5) / 6 = 2
        // rows and 6 would give 1.
        const auto rows = static_cast<float>((grade.size() + kRowButtons - 1) / kRowButtons);
        height += s(kHeaderHeight) + rows * rowHeight;
    }
    const engine::Size view(width, size.height - s(kLeft) * 2);
    // A list shorter than the view is stretched to it, so its first grade still starts at the top
    // edge.
    height = std::max(height, view.height);
    container->setContentSize(engine::Size(width, height));
    std::weak_ptr<bool> alive = _alive;
    float y = height;
    for (std::size_t g = 0; g < grades.size(); ++g) {
        y -= s(kHeaderHeight);
        if (LabelEx* title = label(container, text(kGradeTitles[g]), kGradeColours[g], 0, y + s(kHeaderHeight) / 2)) {
            title->setColor(kGradeColours[g]);
        }
        if (LabelEx* count = label(container, "", kValue, width - s(60), y + s(kHeaderHeight) / 2)) {
            // Kept in grade order, so that updateLearnPetskill can address the labels by the same
            // index as the grades.
            _gradeCounts.push_back(count);
        }
        for (std::size_t i = 0; i < grades[g].size(); ++i) {
            ZQPetsMastery* m = grades[g][i];
            // Lock states in the list: 5 level too low, 4 can be learnt, 2 learnt, 6 equipped. The
            // checks run from weakest to strongest, so a learnt mastery shows 2 even if its level
            // is above the pet's, and an equipped one ends as 6.
            EquipDeblock state = _pet->getLevel() < m->getLearnlevel() ? 5 : 4;
            if (learnt(_pet, m)) state = 2;
            if (equipped(_pet, m->getPmid())) state = 6;
            EquipButton* button = EquipButton::createEquipButton(m->getIcon(), state, m->getStar());
            if (button == nullptr) continue;
            const auto column = static_cast<float>(i % kRowButtons);
            const auto row = static_cast<float>(i / kRowButtons);
            button->setPosition(s(kButtonSide) / 2 + column * s(kButtonSide + kButtonGap),
                                y - s(kButtonSide) / 2 - row * rowHeight);
            // In the list the tag is the mastery id, unlike the slots, where it is the slot
            // number.
            button->setTag(m->getPmid());
            button->setPmid(m->getPmid());
            container->addChild(button);
            button->addTouchListener([this, alive](engine::Ref* sender, TouchType) {
                if (!alive.expired()) allSkill(sender);
            });
            // Buttons not yet learnt get no tooltip here; upuadaButtonState adds it later.
            if (state == 2 || state == 6) listenForTips(button);
            const int owned = ownedItems(m->getLearniiid());
            // The number of learning items owned matters only until the mastery is learnt, so
            // learnt and equipped buttons go without it.
            if (owned > 0 && state != 2 && state != 6) button->setTextNum(UiUtil::IntToSting(owned), true);
            _listButtons[m->getPmid()] = button;
        }
        y -= static_cast<float>((grades[g].size() + kRowButtons - 1) / kRowButtons) * rowHeight;
    }
    _list = ScrollViewPet::create(view, container);
    // Without a scroll view the counts stay blank, and later users of _list test it for null.
    if (_list == nullptr) return;
    _list->setDirection(1);
    _list->setPosition(size.width - width - s(kLeft), s(kLeft));
    _list->setDelegate(this);
    content->addChild(_list);
    // The offset is measured from the bottom: a view of 400 over content of 1000 gives -600, and
    // content as high as the view gives 0.
    _list->setContentOffset(engine::Vec2(0, view.height - height));  // starts at its top
    updateLearnPetskill();
}

// --- values ---------------------------------------------------------------------------------------

void PetMypetSkill::upuata() {
    if (_pet == nullptr) return;
    const std::string seconds = text("TXT_BASE_TIME_SECONDS1");
    const struct {
        int row;
        std::string shown;
        bool on;
    } bonuses[] = {
        {kDamageRow, "+" + two(_pet->getEquipMasteryAttack()), _pet->getEquipMasteryDamagePercent() > 0},
        {kHealthRow, "+" + UiUtil::IntToSting(_pet->getEquipMasteryHealth()), _pet->getEquipMasteryHealthPercent() > 0},
        {kSpeedRow, "+" + two(_pet->getEquipMasteryAttackwaitPercent() / 100.f) + "%",
         _pet->getEquipMasteryAttackwaitPercent() > 0},
        {kCooldownRow, "-" + two(_pet->getEquipMasterySkillcdPercent()) + seconds, _pet->getEquipMasterySkillcdPercent() > 0},
    };
    for (const auto& b : bonuses) {
        LabelEx* bonus = _bonuses[b.row];
        const LabelEx* value = _values[b.row];
        if (bonus == nullptr) continue;
        bonus->setString(b.shown);
        bonus->setVisible(b.on);
        if (value != nullptr) {
            // Puts the bonus 8 units after the drawn end of the value. At a scale factor of 1, a
            // value starting at 150 and 40 wide puts its bonus at 198.
            bonus->setPositionX(value->getPositionX() + value->getContentSize().width * value->getScaleX() + s(8));
        }
    }
}

// Writes learnt and shown counts per grade, such as 3/8. The grades are worked out afresh, so the
// loop is bounded by the labels made in createright as well.
void PetMypetSkill::updateLearnPetskill() {
    const auto grades = shownGrades(_pet);
    for (std::size_t g = 0; g < grades.size() && g < _gradeCounts.size(); ++g) {
        const auto learned = std::count_if(grades[g].begin(), grades[g].end(),
                                           [this](const ZQPetsMastery* m) { return learnt(_pet, m); });
        _gradeCounts[g]->setString(UiUtil::IntToSting(static_cast<int>(learned)) + "/" +
                                   UiUtil::IntToSting(static_cast<int>(grades[g].size())));
    }
}

// Null for a mastery that is not listed, for example one above the pet's ceiling, so callers check
// the result.
EquipButton* PetMypetSkill::getListButton(int pmid) const {
    const auto at = _listButtons.find(pmid);
    return at != _listButtons.end() ? at->second : nullptr;
}

// First open and empty slot from the left, which is where equip puts the next mastery. Null when
// all slots are taken or locked.
EquipButton* PetMypetSkill::getEquiSkill() const {
    for (EquipButton* slot : _slots) {
        if (slot->getLockState() == 1) return slot;
    }
    return nullptr;
}

// The state is tested along with the id because an emptied slot can still carry its old id: unload
// sets the state back to 1 but assigns no new id.
EquipButton* PetMypetSkill::slotHolding(int pmid) const {
    for (EquipButton* slot : _slots) {
        if (slot->getLockState() == 3 && slot->getPmid() == pmid) return slot;
    }
    return nullptr;
}

// Refreshes the pet's detail page if it is open. The window, its grid and the page may each be
// absent, and then nothing happens.
void PetMypetSkill::tellDetailPage() {
    auto* window = dynamic_cast<PetMypets*>(WindowManager::getInstance()->getWindowByTag(kMyPetsTag));
    PetMypetTableView* grid = window != nullptr ? window->getGrid() : nullptr;
    if (PetMypetInfo* page = grid != nullptr ? grid->getDetailPage() : nullptr) page->upuateEqui(nullptr);
}

// --- tooltips -------------------------------------------------------------------------------------

void PetMypetSkill::listenForTips(EquipButton* button) {
    std::weak_ptr<bool> alive = _alive;
    button->addProBoxBangen([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) showTooltip(dynamic_cast<EquipButton*>(sender));
    });
    button->addProBoxCallBack([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired()) closeTooltip();
    });
}

// Shows one box at a time: while _tooltip is set, further calls are ignored until closeTooltip
// clears it.
void PetMypetSkill::showTooltip(EquipButton* button) {
    PetsManager* pets = petsManager();
    if (button == nullptr || pets == nullptr || _tooltip != nullptr) return;
    const std::string tips = masteryTips(pets->getPetsMasteryForPmid(button->getPmid()));
    if (tips.empty()) return;
    const engine::Size size = button->getContentSize();
    // Top centre of the button in world coordinates, so the point is right for buttons inside the
    // scrolled list too.
    const engine::Vec2 point = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    _tooltip = PromptBox::create(point, tips, "");
    // Retained so the pointer stays valid until closeTooltip, even if the box leaves the scene
    // earlier.
    if (_tooltip != nullptr) _tooltip->retain();
}

// Does nothing without a tooltip, so unload and the destructor can call it whether or not one is
// open.
void PetMypetSkill::closeTooltip() {
    if (_tooltip == nullptr) return;
    _tooltip->removeFromParent();
    _tooltip->release();
    _tooltip = nullptr;
}

// --- actions --------------------------------------------------------------------------------------

void PetMypetSkill::allSkill(engine::Ref* sender) {
    auto* button = dynamic_cast<EquipButton*>(sender);
    PetsManager* pets = petsManager();
    ZQPetsMastery* m = button != nullptr && pets != nullptr ? pets->getPetsMasteryForPmid(button->getPmid()) : nullptr;
    if (m == nullptr) return;
    // Stops a second touch while this one is handled, so each path has to enable the button again.
    // equip does so at the end of its animation, once the slot carries the new id.
    button->setEnabled(false);
    switch (button->getLockState()) {
    case 5:
    case 4: {
        const std::string message =
            button->getLockState() == 5
                ? UiUtil::stringByReplacingOccurrencesOfString(text("TXT_MASTERY_LEARNING_NEED_LEVEL"), "<$1>",
                                                               UiUtil::IntToSting(m->getLearnlevel()).c_str())
                : std::string();
        // Remembered for upuadaButtonState, which is not told which mastery was learnt. A window
        // opened for too low a level leaves it unchanged.
        if (button->getLockState() == 4) _learnPmid = m->getPmid();
        if (PetMyPetLearn* learn = PetMyPetLearn::createLearn(m, _pet, message)) learn->addAtSceneCenter(true, true);
        button->setEnabled(true);
        return;
    }
    case 2:
        equip(button, m);
        return;
    case 6:
        if (EquipButton* slot = slotHolding(m->getPmid())) unload(slot);
        button->setEnabled(true);
        return;
    default:
        button->setEnabled(true);
        return;
    }
}

// Puts a learnt mastery into the first free slot. States and the server request are settled at
// once; the slot's id and picture follow when the flying copy arrives, or immediately if no copy
// could be made.
void PetMypetSkill::equip(EquipButton* listButton, const ZQPetsMastery* m) {
    EquipButton* slot = getEquiSkill();
    if (slot == nullptr) {
        listButton->setEnabled(true);
        return;
    }
    // Marks the slot as taken before the flight starts, so another equip during it finds a
    // different slot.
    slot->updateButton(3, m->getStar());
    listenForTips(slot);
    OperationSceneServerLogic::requestEquipMastery(_upid, m->getPmid(), slot->getTag());
    // Undoes the scroll lock that addPetTalentArrow sets while the guide arrow points into the
    // list.
    if (myAccount != nullptr && myAccount->getNewuser() == kGuideStage && _list != nullptr) _list->setIsMove(true);
    if (EquipButton* flying = EquipButton::createEquipButton(m->getIcon(), 2, m->getStar())) {
        // The list button sits in the scrolled container and the copy in the content node, so
        // positions are converted through world space at both ends.
        engine::Node* content = getContent();
        flying->setPosition(content->convertToNodeSpace(
            listButton->getParent()->convertToWorldSpace(listButton->getPosition())));
        content->addChild(flying, 10);
        const engine::Vec2 to = content->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
        // Copied by value, so the callback at the end of the flight does not depend on the mastery
        // object.
        const int pmid = m->getPmid();
        const std::string icon = m->getIcon();
        const SkillGrade grade = m->getStar();
        std::weak_ptr<bool> alive = _alive;
        // The slot and the list button belong to this window, which outlives its own actions.
        flying->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.2f, to), engine::DelayTime::create(0.03f),
            engine::CallFunc::create([alive, slot, listButton, pmid, icon, grade] {
                // Tested before the two raw button pointers are used, since they are valid only
                // while the page is.
                if (alive.expired()) return;
                slot->setPmid(pmid);
                slot->createContent(icon);
                slot->updateButton(3, grade);
                listButton->setEnabled(true);
            }),
            engine::RemoveSelf::create()));
    } else {
        slot->setPmid(m->getPmid());
        slot->createContent(m->getIcon());
        listButton->setEnabled(true);
    }
    listButton->updateButton(6, m->getStar());
    listenForTips(listButton);
    tellDetailPage();
    upuata();
}

// Empties a slot and turns its list button back to learnt. The server is told the slot number, not
// the mastery.
void PetMypetSkill::unload(EquipButton* slot) {
    PetsManager* pets = petsManager();
    const ZQPetsMastery* m = pets != nullptr ? pets->getPetsMasteryForPmid(slot->getPmid()) : nullptr;
    slot->removeContent();
    slot->updateButton(1, 0);
    // Takes away the tooltip a full slot had; a box already open from this same press is closed
    // next.
    slot->addProBoxBangen(nullptr);
    closeTooltip();
    OperationSceneServerLogic::requestUnloadMastery(_upid, slot->getTag());
    // Found through the id the slot still carries; it may be null when that mastery is not in the
    // list.
    if (EquipButton* listButton = getListButton(slot->getPmid())) {
        listButton->underSperite(false);
        listButton->updateButton(2, m != nullptr ? m->getStar() : 0);
    }
    tellDetailPage();
    upuata();
}

// Handles a touch on a slot. A full slot is emptied, and an open empty one ignores the touch,
// because equipping starts from the list. Locked slots differ: the second tells the level it
// needs, and those from the third on offer to be bought.
void PetMypetSkill::eqiueSkill(engine::Ref* sender) {
    auto* slot = dynamic_cast<EquipButton*>(sender);
    if (slot == nullptr) return;
    if (slot->getLockState() == 3) {
        unload(slot);
        return;
    }
    if (slot->getLockState() != 0) return;
    if (slot->getTag() == 2) {
        const ZQPetsBreed* breed = _pet->getPetsBreed();
        const int opensAt = breed != nullptr ? breed->getSlot1value() : 0;
        if (_pet->getLevel() < opensAt) {
            ClewFont::getInstance()->addClewFont(
                UiUtil::stringByReplacingOccurrencesOfString(text("TXT_MASTERY_SLOTS_UNLOCK_LEVEL"), "<$1>",
                                                             UiUtil::IntToSting(opensAt).c_str()),
                kToast, 3.f, 17);
        }
        return;
    }
    const std::vector<int> stored = _pet->getMasteryslots();
    const auto index = static_cast<std::size_t>(slot->getTag() - 1);
    // The stored values are read again at the touch, and only -1 counts as still for sale. The
    // index is one less than the tag: slot 3 is stored[2].
    if (slot->getTag() >= 3 && index < stored.size() && stored[index] == -1) unlockSlot(slot);
}

// Asks before gems are spent. The price is fixed when the dialog opens, and the same figure is
// shown, checked and sent.
void PetMypetSkill::unlockSlot(EquipButton* slot) {
    const int price = slotPrice(_pet, slot->getTag());
    ButtonType button;
    button.kind = 1;
    button.iconName = "icon_gems.png";
    button.caption = UiUtil::IntToSting(price);
    button.buttonColor = kGreen;
    // A balance equal to the price is enough: with a price of 50, 49 gems turn the caption red and
    // 50 do not.
    if (myAccount != nullptr && myAccount->getGems() < price) button.captionColor = kRed;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_MASTERY_SLOTS_UNLOCK_TITLE"),
                                                text("TXT_MASTERY_SLOTS_UNLOCK_CONTENT"), 1, &button, nullptr);
    if (dialog == nullptr) return;
    // Taken as copies so the dialog's callback needs no page pointer and can still send the
    // request if the page has closed.
    const int upid = _upid;
    const int number = slot->getTag();
    std::weak_ptr<bool> alive = _alive;
    dialog->leftBtnCallBack = [alive, dialog, slot, upid, number, price](const std::string&, BaseButton*, TouchType) {
        // The balance is checked again at the press, since it may have changed while the dialog
        // was open. Too few gems lead to the shop instead of a request.
        if (myAccount == nullptr || myAccount->getGems() < price) {
            dialog->removeWindowFromParent();
            if (auto* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
            return;
        }
        OperationSceneServerLogic::requestUnlockMastery(upid, number, price);
        dialog->removeWindowFromParent();
        // The token must be tested first, because the slot pointer dies with the page. A slot no
        // longer locked is left as it is.
        if (alive.expired() || slot->getLockState() != 0) return;
        slot->updateButton(1, 0);
        slot->underSperite(false);
        slot->removeLock();
    };
    dialog->addAtSceneCenter(true, true);
}

// Brings the list up to date after learning. It acts on the mastery last opened in state 4, clears
// its item number, gives it a tooltip and recounts the grades. The recount runs even if the button
// is not found.
void PetMypetSkill::upuadaButtonState(EquipDeblock state, SkillGrade grade) {
    EquipButton* button = getListButton(_learnPmid);
    if (button != nullptr) {
        button->updateButton(state, grade);
        button->setTextNum("", false);
        listenForTips(button);
    }
    updateLearnPetskill();
}

// Points the guide arrow at one fixed mastery in the list. Without that button, a running scene or
// the list, it does nothing.
void PetMypetSkill::addPetTalentArrow(engine::Ref*) {
    EquipButton* button = getListButton(kGuideMasteryTag);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (button == nullptr || scene == nullptr || _list == nullptr) return;
    // The arrow is placed at a fixed scene position, so the list must not scroll away beneath it.
    // equip releases it at stage kGuideStage.
    _list->setIsMove(false);
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    // The arrow stands above the button's centre by half the hand's rise plus half the button's
    // height: at a scale factor of 1 and a height of 64, that is 60 + 32 = 92.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(
        scene, centre + engine::Vec2(0, s(kHandRise) / 2 + size.height / 2), 0, false, size, centre);
}
