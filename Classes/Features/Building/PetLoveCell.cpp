// PetLoveCell and MyPetLoveCell: building the rows, their rest time and their chosen look.
#include "Features/Building/PetLoveCell.h"

#include "Features/Building/LovePieces.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

using love::s;

namespace {

// Builds partner-list rows on a shared base that draws the background, the rest clock and the
// check mark. Both factories run initBase first, because all later placement reads the content
// size it sets. The base finds its changeable children by name, so repeated calls update or hide
// what is there instead of adding more. Rest time is the stored love time minus the present time,
// and the cells do not count down themselves: whoever shows them must pass in new seconds.
constexpr float kInset = 10.f;
constexpr float kClockSide = 24.f;
constexpr float kTickSide = 32.f;
constexpr float kGap = 4.f;
constexpr int kTimeFont = 17;
constexpr int kPetNameFont = 18;
constexpr int kLevelFont = 17;
constexpr int kNeedFont = 17;
constexpr int kFriendNameFont = 20;
constexpr engine::Color3B kChosen{249, 233, 202};
constexpr engine::Color3B kNameColour{61, 146, 173};
constexpr engine::Color3B kLevelColour{51, 51, 51};
constexpr engine::Color3B kNeedColour{173, 51, 51};
constexpr engine::Color3B kBadgeBase{0, 168, 230};
constexpr engine::Color3B kBadgeFill{24, 227, 255};
constexpr const char* kClockFrame = "icon_clock.png";
constexpr const char* kTickFrame = "icon_skill_selected.png";
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";

}  // namespace

// --- shared ------------------------------------------------------------------------------

bool LoveCellBase::initBase(const engine::Color3B& colour, const engine::Size& size) {
    if (!init()) return false;
    setContentSize(size);
    // Kept so that setNodeClick(false) can bring the row's own colour back after the chosen one.
    _rowColour = colour;
    _background = engine::LayerColor::create(engine::Color4B(colour.r, colour.g, colour.b, 255), size.width, size.height);
    // The negative order keeps the background behind the texts and icons, which are added at the
    // default order.
    if (_background != nullptr) addChild(_background, -1);
    return true;
}

void LoveCellBase::addMaterial() { MaterialUtil::getInstance()->addMaterial(this, kMaterial); }

void LoveCellBase::showRestTime(int seconds) {
    engine::Node* label = getChildByName(kTimeName);
    engine::Node* clock = getChildByName(kClockName);
    // The pair is hidden, not removed, so a later positive value can use it again; a row that
    // never rested gets no children here.
    if (seconds <= 0) {
        if (label != nullptr) label->setVisible(false);
        if (clock != nullptr) clock->setVisible(false);
        return;
    }
    const std::string shown = UiUtil::timeStringFromSecond(seconds, 1);
    // The label is placed from the clock, so the two are rebuilt together. A clock can be left
    // alone when an earlier call failed to make the label; it is removed here so that no second
    // clock piles up on it.
    if (label == nullptr || clock == nullptr) {
        if (label != nullptr) label->removeFromParent();
        if (clock != nullptr) clock->removeFromParent();
        const engine::Size size = getContentSize();
        clock = love::sizedIcon(kClockFrame, kClockSide);
        if (clock == nullptr) clock = engine::Sprite::create();  // keeps the pair whole without the picture
        clock->setAnchorPoint(engine::Vec2(1.f, 0.f));
        clock->setPosition(size.width - s(kInset), s(kInset));
        clock->setName(kClockName);
        addChild(clock);
        auto* time = love::shadowLabel(shown, kTimeFont, engine::Color3B::WHITE);
        if (time == nullptr) return;
        time->setAlignment(engine::TextHAlignment::RIGHT);
        time->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        time->setName(kTimeName);
        addChild(time);
        label = time;
    }
    label->setVisible(true);
    clock->setVisible(true);
    // Needed for a reused label, which still shows the previous time; a new one already has this
    // text.
    if (auto* time = dynamic_cast<engine::Label*>(label)) time->setString(shown);
    // The label is anchored at its right edge, so a longer time grows to the left, away from the
    // clock. With the clock's box starting at 200 and a scaled gap of 4, the text ends at 196.
    const engine::Rect box = clock->getBoundingBox();
    label->setPosition(box.getMinX() - s(kGap), box.getMidY());
}

void LoveCellBase::setNodeClick(bool selected) {
    if (_background != nullptr) _background->setColor(selected ? kChosen : _rowColour);
    addRightNike(selected);
}

void LoveCellBase::addRightNike(bool shown) {
    engine::Node* tick = getChildByName(kTickName);
    // Made on the first choice only, so a row never chosen carries no mark. Without the picture
    // the background colour alone shows the choice.
    if (tick == nullptr && shown) {
        tick = love::sizedIcon(kTickFrame, kTickSide);
        if (tick == nullptr) return;
        tick->setAnchorPoint(engine::Vec2(1.f, 1.f));
        const engine::Size size = getContentSize();
        tick->setPosition(size.width, size.height);
        tick->setName(kTickName);
        addChild(tick);
    }
    if (tick != nullptr) tick->setVisible(shown);
}

// --- own pet -----------------------------------------------------------------------------

MyPetLoveCell::~MyPetLoveCell() {
    // Null when initCell failed before the retain, since finish then destroys the half-built cell.
    if (_pet != nullptr) _pet->release();
}

MyPetLoveCell* MyPetLoveCell::createMyPetCell(ZQMyPetBreedInfo* pet, const engine::Color3B& colour,
                                              const engine::Size& size) {
    auto* cell = new MyPetLoveCell();
    return love::finish(cell, cell->initCell(pet, colour, size));
}

bool MyPetLoveCell::initCell(ZQMyPetBreedInfo* pet, const engine::Color3B& colour, const engine::Size& size) {
    if (pet == nullptr || !initBase(colour, size)) return false;
    pet->retain();
    // Must be set before initAllshow, which reads _pet without a check, as does reachesLoveLevel.
    _pet = pet;
    initAllshow();
    addMaterial();
    return true;
}

bool MyPetLoveCell::reachesLoveLevel() const {
    const ZQPetsBreed* breed = _pet->getPetsBreed();
    // A pet without a breed record counts as ready. With a love level of 10, level 9 fails and
    // level 10 passes.
    return breed == nullptr || _pet->getLevel() >= breed->getLovelevel();
}

void MyPetLoveCell::initAllshow() {
    const engine::Size size = getContentSize();
    engine::Label* name = UiUtil::createTTF(_pet->getName(), static_cast<float>(UiUtil::getSystemSize(kPetNameFont)),
                                            kNameColour);
    // Running top edge for the next text. In a cell 100 high with a scaled inset of 10 and a name
    // 20 high, the name hangs from 90 and the level from 70; without a name the level moves up to
    // 90.
    float below = size.height - s(kInset);
    if (name != nullptr) {
        name->setAnchorPoint(engine::Vec2(0.f, 1.f));
        name->setPosition(s(kInset), below);
        name->setName("petName");
        addChild(name);
        below -= name->getContentSize().height * name->getScaleY();
    }
    if (engine::Label* level = love::plainLabel("Lv." + std::to_string(_pet->getLevel()), kLevelFont, kLevelColour)) {
        level->setAnchorPoint(engine::Vec2(0.f, 1.f));
        level->setPosition(s(kInset), below);
        level->setName("levelName");
        addChild(level);
    }
    if (!reachesLoveLevel()) {
        const std::string need = love::levelNeededText(_pet);
        if (engine::Label* label = love::plainLabel(need, kNeedFont, kNeedColour)) {
            label->setAnchorPoint(engine::Vec2(1.f, 0.f));
            // The same corner the clock uses, so the return below keeps the two from lying on each
            // other.
            label->setPosition(size.width - s(kInset), s(kInset));
            label->setName(kNeedName);
            addChild(label);
        }
        return;
    }
    // A love time of 1500 at time 1200 shows 300 seconds; once the difference is 0 or less nothing
    // is shown.
    updateRightTime(_pet->getLovetime() - love::now());
}

void MyPetLoveCell::updateRightTime(int seconds) {
    // Tested here as well because this method is public: a call for a pet below its level would
    // otherwise draw the clock over the needed-level text.
    if (reachesLoveLevel()) showRestTime(seconds);
}

// --- friend's pet ------------------------------------------------------------------------

PetLoveCell* PetLoveCell::createCell(messageStFdT* offer, const engine::Color3B& colour, const engine::Size& size) {
    auto* cell = new PetLoveCell();
    return love::finish(cell, cell->initCell(offer, colour, size));
}

bool PetLoveCell::initCell(messageStFdT* offer, const engine::Color3B& colour, const engine::Size& size) {
    if (offer == nullptr || !initBase(colour, size)) return false;
    _offer = offer;
    initRightTime(offer->lovetime - love::now());
    initLevelName(offer->userexp, offer->username);
    addMaterial();
    return true;
}

void PetLoveCell::initLevelName(int userexp, const std::string& username) {
    const engine::Size size = getContentSize();
    // Where the name starts: at the inset, or past the badge when there is one. A badge box
    // reaching to 50 with a scaled gap of 4 puts the name at 54.
    float right = s(kInset);
    if (engine::Node* badge = UiUtil::createLevelNode(userexp, true, kBadgeBase, kBadgeFill)) {
        badge->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        badge->setPosition(s(kInset), size.height / 2);
        addChild(badge);
        // Read after the anchor and position are set, because the bounding box is in the cell's
        // coordinates and moves with both.
        right = badge->getBoundingBox().getMaxX() + s(kGap);
    }
    engine::Label* name = UiUtil::createTTF(username, static_cast<float>(UiUtil::getSystemSize(kFriendNameFont)),
                                            kNameColour);
    if (name == nullptr) return;
    name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    name->setPosition(right, size.height / 2);
    name->setName(kNameName);
    addChild(name);
}
