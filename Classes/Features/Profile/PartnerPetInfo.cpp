// PartnerPetInfo: the request by upid, building the pet from its reply, the values, tips, masteries, the owner's card and the figure.
#include "Features/Profile/PartnerPetInfo.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "Features/Profile/PartnerPet.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/CMessage.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadSprite.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/PetButton.h"
#include "UI/ProgressSprite.h"
#include "UI/PromptBox.h"
#include "UI/SceneFileFactory.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

#include "user_loading.pb.h"

namespace {

using tujian::text;

// Layout sizes in unscaled units, put through s() where they are used. The view is 405 high, and
// content taller than that has to be scrolled.
constexpr float kScrollWidth = 595.f;
constexpr float kScrollHeight = 405.f;
constexpr float kContentWidth = 515.f;
constexpr float kTitleX = 1.f;
// Right edge shared by the value labels and the power bar, which are anchored on their right side
// and so line up there.
constexpr float kValueX = 329.f;
// Gap between mastery buttons. createMasteries() uses it to place them and touchBangen() to find
// the tip's point, so both follow a change here.
constexpr float kMasteryGap = 12.f;
constexpr int kQualityCount = 12;
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kGrey(102, 102, 102);
const engine::Color3B kPercent(61, 146, 173);
const engine::Color3B kLockedText(242, 146, 40);

// Scales the size itself, so callers pass 17 and not s(17).
LabelEx* shadowed(const std::string& caption, float size) {
    return LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), caption, s(size),
                                     engine::Color3B::WHITE);
}

engine::Label* bitmap(const std::string& caption, const engine::Color3B& color, float size = 17) {
    return tujian::label(caption, size, color);
}

float rightEdge(const engine::Node* n) {
    return n->getPositionX() + n->getContentSize().width * n->getScaleX() * (1.f - n->getAnchorPoint().x);
}

int ownUid() { return myAccount != nullptr ? myAccount->getUid() : 0; }

PetsManager* viewerPets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

// Slot values of 0 and 1 do not count: {0, 1} gives false, {1, 35} gives true. createMasteries()
// applies the same test, so the content height chosen from this result fits what is drawn.
bool hasMasterySlot(const ZQMyPetBreedInfo* pet) {
    for (int slot : pet->getMasteryslots()) {
        if (slot > 1) return true;
    }
    return false;
}

// The animation manager hangs on the scene file node as its user object. Null comes back for a
// null node as well as for a node that carries something else or nothing.
engine::AnimationManager* timeline(const engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

}  // namespace

PartnerPetInfo* PartnerPetInfo::createPartnerPetInfo(ZQMyPetBreedInfo* pet, ZQAccount* account) {
    auto* window = new (std::nothrow) PartnerPetInfo();
    if (window == nullptr) return nullptr;
    // A window that fails to build is deleted directly, so the destructor has to cope with members
    // that were never set.
    if (!window->initwithpartner(pet, account)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

PartnerPetInfo* PartnerPetInfo::createUserPartnerPetInfo(PlayerInfo* info, int upid) {
    auto* window = new (std::nothrow) PartnerPetInfo();
    if (window == nullptr) return nullptr;
    // The window comes back without a pet: its content is built when the reply arrives, after
    // windowMoveOver() has sent the request.
    if (!window->initUserwithpartner(info, upid)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

PartnerPetInfo::~PartnerPetInfo() {
    // The request can outlive the window, so it is detached first; otherwise its reply would be
    // delivered to a destroyed object. The release gives up the reference held in _request.
    if (_request != nullptr) {
        _request->setDelegate(nullptr);
        _request->stopUpdateTime();
        _request->release();
    }
    // The tip carries a reference of its own, taken in touchBangen(), which has to be given back
    // even if the finger is still down.
    removeMasteryTip();
    if (_pet != nullptr) _pet->release();
}

bool PartnerPetInfo::initBase() {
    // The base window comes first, since the rest of the setup works on its content node.
    if (!initWindow(DataDef::smallNormalWindow, "", true)) return false;
    setName(kName);
    delegate = this;
    return true;
}

bool PartnerPetInfo::initwithpartner(ZQMyPetBreedInfo* pet, ZQAccount* account) {
    // The arguments are tested before the base window is built, thanks to the short-circuit. The
    // form is part of the test because the content reads it unchecked.
    if (pet == nullptr || account == nullptr || pet->getPetInfo() == nullptr || !initBase()) return false;
    _account = account;
    // Must precede createContent(): the quality button, the power bar and the masteries read _pet
    // and not the argument.
    takePet(pet);
    createContent(pet);
    createIcon(account->getUid());
    return true;
}

bool PartnerPetInfo::initUserwithpartner(PlayerInfo* info, int upid) {
    if (!initBase()) return false;
    if (info != nullptr) {
        // The record is copied, so the window does not depend on the caller's object while it
        // waits for the reply.
        _owner = *info;
        _hasOwner = true;
    }
    _upid = upid;
    return true;
}

void PartnerPetInfo::takePet(ZQMyPetBreedInfo* pet) {
    // Retains the new pet before releasing the old one, so that passing the pet already held
    // cannot destroy it in between. Null simply lets go of the current pet.
    if (pet != nullptr) pet->retain();
    if (_pet != nullptr) _pet->release();
    _pet = pet;
}

// --- the request ----------------------------------------------------------------------------

void PartnerPetInfo::windowMoveOver() {
    // Asks just once: not without a valid upid, not while a request is under way, and not when a
    // pet is already held, as it is from the start in a window made from an account.
    if (_upid < 1 || _request != nullptr || _pet != nullptr) return;
    showWait();
    requestData();
}

void PartnerPetInfo::requestData() {
    if (_account != nullptr) return;
    auto* frame = new CMessage(kPetRequest);
    // The order of these three values is the layout of the frame: the viewer's uid, the owner's
    // uid, then the pet's upid. The receiver reads them by position, so they cannot be swapped.
    frame->Add(ownUid());
    frame->Add(_owner.getUid());
    frame->Add(_upid);
    // Makes the window the delegate of the request, whose end is reported to finishMessage(). The
    // pointer is kept so that the destructor can detach it.
    _request = MessageRequest::sendQueued(this, frame, kPetReply);
}

void PartnerPetInfo::showWait() {
    if (_wait != nullptr) return;
    // Spinner and note share one parent node, so removeWait() takes both away in one step.
    _wait = engine::Node::create();
    const engine::Size c = content->getContentSize();
    const engine::Vec2 centre(c.width / 2, c.height / 2);
    if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(40)), centre)) _wait->addChild(spinner);
    if (LabelEx* note = shadowed(text("TXT_GET_DATA_WAIT_TIPS"), 17)) {
        note->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        note->setPosition(centre.x, centre.y - s(30));
        _wait->addChild(note);
    }
    content->addChild(_wait, 20);
}

void PartnerPetInfo::removeWait() {
    if (_wait == nullptr) return;
    _wait->removeFromParent();
    // The node may be destroyed once it has left its parent, so the pointer is reset. That also
    // makes a second call harmless and lets showWait() build a new one.
    _wait = nullptr;
}

ZQMyPetBreedInfo* PartnerPetInfo::buildPet(const LOADING::mUserPets_userPets& row) const {
    PetsManager* pets = viewerPets();
    // The pet is created through the viewer's own manager from its upid and piid. Without a
    // logged-in account, or when the pet comes back without a form, the row cannot be shown and
    // null is returned.
    ZQMyPetBreedInfo* pet = pets != nullptr ? pets->createNewPet(row.upid(), row.piid()) : nullptr;
    if (pet == nullptr || pet->getPetInfo() == nullptr) return nullptr;
    pet->setState(row.state());
    // The name travels in base64 and is decoded first. Should that give an empty text, the name of
    // the species takes its place further down.
    pet->setName(ZBase64::DecodeTextOrEmpty(row.name()));
    pet->setExp(row.exp());
    pet->setBdid(row.bdid());
    pet->setGetway(row.getway());
    pet->setBelove(row.belove());
    pet->setLovetime(row.lovetime());
    // The lists arrive as JSON text inside the row and are parsed into integers here.
    pet->setQuality(UiUtil::getJsonForArray(row.quality()));
    const std::vector<int> slots = UiUtil::getJsonForArray(row.masteryslots());
    pet->setMasteryslots(slots);
    pet->setLearnmastery(UiUtil::getJsonForArray(row.learnmastery()));
    // The mastery slots are kept in full, empty ones included, while the battle masteries take
    // just the values above 0: {0, 12, 0, 35} becomes {12, 35}.
    std::vector<int> equipped;
    for (int slot : slots) {
        if (slot > 0) equipped.push_back(slot);
    }
    pet->setBattlemastery(equipped);
    // Has to follow setName(), because it tests the decoded name.
    if (pet->getName().empty()) pet->setName(text(pet->getPetInfo()->getName()));
    return pet;
}

void PartnerPetInfo::finishMessage(MessageRequest* request) {
    // Calls for a request other than the current one are ignored, so a stray one can neither fill
    // the window nor drop the request it still waits for.
    if (request == nullptr || request != _request) return;
    // No stored message, or one with another id, skips the building. The request is still let go
    // and the waiting note removed, which leaves the window without a pet.
    CMessage* stored = request->getReceiveMes();
    if (stored != nullptr && stored->getMsgId() == kPetReply) {
        // Reading advances through a message, so it is done on a copy and the stored one keeps its
        // position.
        CMessage reply(*stored);
        // The value is not used, but it has to be read, as the list comes after it in the message.
        reply.GetLong();
        LOADING::mUserPets list;
        ZQMyPetBreedInfo* last = nullptr;
        if (reply.GetProto(list)) {
            for (const auto& row : list.petlist()) {
                // If several rows can be built, the last one is shown. A row that fails does not
                // undo an earlier one that worked.
                if (ZQMyPetBreedInfo* pet = buildPet(row)) last = pet;
            }
        }
        // Without a pet that could be built there is nothing to show.
        if (last != nullptr && _contentNode == nullptr) {
            // The test on _contentNode keeps the content from being built twice. The pet is taken
            // first because the steps after it read _pet.
            takePet(last);
            createContent(last);
            createIcon(_owner.getUid());
        }
    }
    _request->setDelegate(nullptr);
    // The request is still running this callback, so it is released later through the pool; an
    // immediate release could destroy it in the middle of its own call.
    _request->autorelease();
    // With the pointer reset the destructor does not release the request a second time.
    _request = nullptr;
    removeWait();
}

void PartnerPetInfo::windowClose(BaseWindow*) {
    removeMasteryTip();
    // The quality tip is a child of the content node, so it goes before the scroll view does;
    // otherwise _qualityTip would be left pointing at a destroyed node.
    removeQualityTip();
    if (_scroll == nullptr) return;
    // The pointers reset from here on are borrowed, most of them from nodes under the scroll view
    // that go away with it. Null tells late callers, such as touchFigure() or showQualityTip(),
    // that there is nothing left to work on.
    _figure = nullptr;
    _scroll->removeFromParent();
    _scroll = nullptr;
    _contentNode = nullptr;
    _qualityButton = nullptr;
    _infoButton = nullptr;
    _masteryButtons.clear();
    _values.clear();
    _powerLabel = nullptr;
    _noMastery = nullptr;
}

// --- the content --------------------------------------------------------------------------------

engine::Node* PartnerPetInfo::getValue(const std::string& titleKey) const {
    // Finds a value label by the key of its title. Quality and power are not stored here, so their
    // keys give null.
    for (const auto& [key, node] : _values) {
        if (key == titleKey) return node;
    }
    return nullptr;
}

void PartnerPetInfo::createContent(ZQMyPetBreedInfo* pet) {
    const engine::Size c = content->getContentSize();
    // The panel stands on the bottom edge and is 56 units lower than the window's content, which
    // leaves a strip at the top for the title.
    if (engine::Node* panel = UiUtil::createShadowBg(engine::Color3B(241, 206, 141),
                                                     engine::Size(c.width - s(18), c.height - s(56)), 1, s(7), s(7), 0,
                                                     s(7), s(4), true)) {
        panel->setAnchorPoint(engine::Vec2(0.5f, 0));
        panel->setPosition(c.width / 2, 0);
        content->addChild(panel);
    }
    if (LabelEx* title = shadowed(text("TXT_PLAYER_PET_DETAILS"), 20)) {
        title->setAnchorPoint(engine::Vec2(0, 1));
        title->setPosition(s(14), c.height - s(16));
        content->addChild(title);
    }
    createScrollView(pet);
}

void PartnerPetInfo::createScrollView(ZQMyPetBreedInfo* pet) {
    // createPetFigure() makes the same choice of height to place the figure, so the two must
    // change together.
    const float height = hasMasterySlot(pet) ? kContentHeight : kContentHeightNoMastery;
    _contentNode = engine::Node::create();
    _contentNode->setContentSize(engine::Size(s(kContentWidth), s(height)));
    _scroll = ScrollViewPet::create(engine::Size(s(kScrollWidth), s(kScrollHeight)), _contentNode);
    if (_scroll == nullptr) return;
    _scroll->setDirection(ScrollViewPet::kDirectionVertical);
    _scroll->setPosition(s(32), s(2));
    content->addChild(_scroll);
    // Starts at the top of the content. As y grows upwards, offset 0 would show the bottom; a 405
    // view on content 600 high needs 405 - 600 = -195.
    _scroll->setContentOffset(engine::Vec2(0, _scroll->getViewSize().height - _contentNode->getContentSize().height), false);
    createLabel(pet);
}

void PartnerPetInfo::createLabel(ZQMyPetBreedInfo* pet) {
    createPetFigure(pet);
    // Rows are measured downwards from the top edge, so they keep their distance from it whichever
    // content height was chosen.
    const float h = _contentNode->getContentSize().height;
    const ZQPetInfo* form = pet->getPetInfo();
    const std::string speed = UiUtil::getStrRemoveZero(pet->getAttackwait(), 2) + " /" + text("TXT_BASE_TIME_SECONDS1");
    // One entry per row: the distance from the top, the title's key, the value and whether it is
    // drawn as text. Quality and power have their titles here, but their values come from
    // createQualityButton() and createPower().
    const struct {
        float d;
        const char* key;
        std::string value;
        bool shown;
    } rows[] = {
        {100, "TXT_BASE_NICKNAME", text(pet->getName()), true},
        {132, "TXT_BASE_LEVEL", "Lv." + std::to_string(pet->getLevel()), true},
        {164, "TXT_BASE_DAMAGE", UiUtil::getStrRemoveZero(static_cast<float>(pet->getAttack()), 1), true},
        {192, "TXT_BASE_HEALTH", std::to_string(pet->getHealth()), true},
        {222, "TXT_ATTACK_SPEED", speed, true},
        {252, "TXT_BASE_WORK", std::to_string(form->getWork()), true},
        {284, "TXT_BASE_QUALITY", "", false},
        {326, "TXT_BASE_POWER", "", false},
    };
    for (const auto& row : rows) {
        const float y = h - s(row.d);
        if (LabelEx* title = shadowed(text(row.key), 17)) {
            title->setAnchorPoint(engine::Vec2(0, 1));
            title->setPosition(s(kTitleX), y);
            _contentNode->addChild(title);
        }
        if (!row.shown) continue;
        if (engine::Label* value = bitmap(row.value, kDark)) {
            value->setAnchorPoint(engine::Vec2(1, 1));
            value->setPosition(s(kValueX), y);
            _contentNode->addChild(value);
            // Stored under the title's key, which is how getValue() finds it.
            _values.emplace_back(row.key, value);
        }
    }
    createQualityButton(h - s(294));
    createPower(h - s(326));
    // The masteries begin 46 units below the power title, that is 326 + 46 = 372 units from the
    // top.
    createMasteries(h - s(326) - s(46));
}

void PartnerPetInfo::createQualityButton(float y) {
    // The quality is the number of entries in the list, not their values: eleven entries show
    // "11".
    const int count = static_cast<int>(_pet->getQuality().size());
    _qualityButton = ButtonNormal::create(UiUtil::getQualityIcon(count), engine::Size(s(48), s(32)));
    if (_qualityButton == nullptr) return;
    _qualityButton->setPosition(s(300), y);
    _contentNode->addChild(_qualityButton, 12);
    // At exactly 12 entries a text stands in for the number; other counts are printed as they are.
    const std::string shown = count == kQualityCount ? text("GLOBAL_PET_QUALITY_MAX") : std::to_string(count);
    if (LabelEx* number = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), shown, s(22),
                                                    engine::Color3B::WHITE)) {
        number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        number->setPosition(_qualityButton->getContentSize().width / 2, _qualityButton->getContentSize().height / 2);
        _qualityButton->addChild(number, 1, kQualityNumberTag);
    }
    // The tip lasts as long as the press. The end handler does not look at the touch type, so a
    // press that ends in another way than a normal release removes the tip too.
    _qualityButton->addTouchBeganListener([this](engine::Ref*, TouchType) { showQualityTip(); });
    _qualityButton->addTouchEndedListener([this](engine::Ref*, TouchType) { removeQualityTip(); });
}

void PartnerPetInfo::showQualityTip() {
    // Removes an earlier tip first, so there is at most one and _qualityTip points at it.
    removeQualityTip();
    if (_pet == nullptr || _qualityButton == nullptr || _contentNode == nullptr) return;
    engine::Node* tip = UiUtil::createShadowBg(engine::Color3B(242, 207, 137), engine::Size(s(200), s(124)), 0, s(6), s(6),
                                               s(6), s(6), s(4), true);
    if (tip == nullptr) return;
    tip->setAnchorPoint(engine::Vec2(0.5f, 0));
    tip->setPosition(_qualityButton->getPositionX(), _qualityButton->getPositionY() + s(50));
    // One percentage serves both lines, damage and health.
    const std::string percent = "+" + std::to_string(_pet->getQualityPercent()) + "%";
    const struct {
        const char* key;
        float y;
    } lines[] = {{"TXT_BASE_DAMAGE", 108}, {"TXT_BASE_HEALTH", 80}};
    for (const auto& line : lines) {
        LabelEx* name = shadowed(text(line.key) + ":", 17);
        engine::Label* value = bitmap(percent, kPercent);
        // A line is added whole or not at all, so no title stands without its value.
        if (name == nullptr || value == nullptr) continue;
        name->setAnchorPoint(engine::Vec2(0, 1));
        name->setPosition(s(20), s(line.y));
        value->setAnchorPoint(engine::Vec2(0, 1));
        value->setPosition(s(120), s(line.y));
        value->setName(line.key);
        tip->addChild(name);
        tip->addChild(value);
    }
    // The wrap width of 180 leaves 10 units on both sides of the 200 wide tip, with the note
    // centred at 100.
    if (engine::Label* note = tujian::label(text("TXT_QUALITY_TIPS"), 17, kDark, 180)) {
        note->setAlignment(engine::TextHAlignment::CENTER);
        note->setAnchorPoint(engine::Vec2(0.5f, 0));
        note->setPosition(s(100), s(16));
        tip->addChild(note);
    }
    // Z order 20 puts the tip over the quality button, which lies at 12.
    _contentNode->addChild(tip, 20);
    _qualityTip = tip;
}

void PartnerPetInfo::removeQualityTip() {
    if (_qualityTip == nullptr) return;
    _qualityTip->removeFromParent();
    _qualityTip = nullptr;
}

void PartnerPetInfo::createPower(float y) {
    // Ratio and text come from the list row's own functions, so for the same pet this window and
    // the list show the same figures.
    const float ratio = PartnerPetCell::powerRatio(_pet);
    ProgressSprite* bar =
        ProgressSprite::createProgressSprite(engine::Rect(s(297), s(519), s(192), s(34)), ProgressOriginLeft, kBlue, false);
    if (bar == nullptr) return;
    bar->setAnchorPoint(engine::Vec2(1, 1));
    // The bar hangs from its top right corner and is raised by a quarter of its height against the
    // title's line: 8.5 units for a bar 34 high.
    bar->setPosition(s(kValueX), y + bar->getBoundingBox().size.height / 4);
    bar->setProgress(ratio);
    _contentNode->addChild(bar, 3);
    if (engine::Label* power = bitmap(PartnerPetCell::powerText(_pet->getFighting(), ratio), kGrey)) {
        power->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        power->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
        bar->addChild(power);
        _powerLabel = power;
    }
}

void PartnerPetInfo::createMasteries(float y) {
    LabelEx* title = shadowed(text("TXT_EQUIPPED_MASTERIES"), 17);
    // The title's height sets where everything below it goes, so without a title the section is
    // left out.
    if (title == nullptr) return;
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(1), y);
    _contentNode->addChild(title);
    const float titleHeight = title->getBoundingBox().size.height;
    // Rebuilt from scratch, because the tags of the buttons are indexes into this list.
    _masteryIds.clear();
    for (int slot : _pet->getMasteryslots()) {
        if (slot > 1) _masteryIds.push_back(slot);
    }
    // Without masteries a note takes the place of the buttons; hasMasterySlot() is false in the
    // same case, so the content has its lower height.
    if (_masteryIds.empty()) {
        if (engine::Label* none = bitmap(text("TXT_EQUIPPED_MASTERIES_NONE_TIPS"), kGrey)) {
            none->setAnchorPoint(engine::Vec2(0, 0.5f));
            none->setPosition(title->getPositionX(), y - titleHeight - s(24));
            _contentNode->addChild(none);
            _noMastery = none;
        }
        return;
    }
    PetsManager* pets = viewerPets();
    for (size_t i = 0; i < _masteryIds.size(); ++i) {
        const ZQPetsMastery* mastery = pets != nullptr ? pets->getPetsMasteryForPmid(_masteryIds[i]) : nullptr;
        // A mastery that cannot be looked up still gets a button, with an empty icon name and no
        // stars, so the row keeps its place for it.
        EquipButton* button = EquipButton::createEquipButton(mastery != nullptr ? mastery->getIcon() : std::string(), 3,
                                                             mastery != nullptr ? mastery->getStar() : 0);
        // A button that fails leaves a gap, but the index moves on, so later tags still match
        // their ids.
        if (button == nullptr) continue;
        const engine::Size b = button->getContentSize();
        // Centres lie one button size plus the gap apart. At scale 1, buttons of 60 by 60 stand at
        // 31, 103 and 175.
        button->setPosition(s(1) + b.width / 2 + static_cast<float>(i) * (b.height + s(kMasteryGap)),
                            y - titleHeight - s(17) - b.height / 2);
        button->setTag(static_cast<int>(i));
        button->addTouchBeganListener([this](engine::Ref* sender, TouchType) { touchBangen(sender); });
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchEnd(sender); });
        _contentNode->addChild(button, 2);
        _masteryButtons.push_back(button);
    }
}

void PartnerPetInfo::touchBangen(engine::Ref* sender) {
    removeMasteryTip();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // The tag set in createMasteries() leads back to the mastery id; an index outside the list is
    // refused before it is used.
    const int index = button->getTag();
    if (index < 0 || index >= static_cast<int>(_masteryIds.size())) return;
    PetsManager* pets = viewerPets();
    const ZQPetsMastery* mastery = pets != nullptr ? pets->getPetsMasteryForPmid(_masteryIds[static_cast<size_t>(index)]) : nullptr;
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    // The tip's name and description come from an item, found through the id the mastery gives in
    // getLearniiid(). If a link in that chain is missing, the box is made with empty texts.
    const ZQItemInfo* item = mastery != nullptr && items != nullptr ? items->getItemInfoForIiid(mastery->getLearniiid()) : nullptr;
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    const engine::Size c = content->getContentSize();
    const float bw = button->getContentSize().width;
    // Converts the button's column to screen coordinates, with the window centred on the screen.
    // On a screen 1136 wide with content 800 wide and buttons of 60, index 1 gives 568 - 400 + 72
    // + 36 = 276 at scale 1.
    const engine::Vec2 point(w.width / 2 - c.width / 2 + static_cast<float>(index) * (bw + s(kMasteryGap)) + s(36),
                             w.height / 2 - c.height / 2 + button->getPositionY() + s(4) + bw / 2);
    _masteryTip = PromptBox::create(point, item != nullptr ? text(item->getIntro()) : std::string(),
                                    item != nullptr ? text(item->getName()) : std::string());
    if (_masteryTip == nullptr) return;
    // The extra reference keeps the pointer valid even if the box leaves the scene by itself;
    // removeMasteryTip() gives it back.
    _masteryTip->retain();
    const float width = _masteryTip->getContentSize().width;
    if (point.x + width > w.width) {
        // Near the right edge the box goes left of its point, but never off the left edge.
        _masteryTip->setAnchorPoint(engine::Vec2(1, _masteryTip->getAnchorPoint().y));
        _masteryTip->setPosition(point);
        // With the anchor on the right, a box 300 wide at point 200 would begin at -100. Setting x
        // to the width makes it span 0 to 300.
        if (width > point.x) _masteryTip->setPositionX(width);
    }
}

void PartnerPetInfo::touchEnd(engine::Ref*) { removeMasteryTip(); }

void PartnerPetInfo::removeMasteryTip() {
    if (_masteryTip == nullptr) return;
    // The box leaves the scene before the window's own reference is dropped, so it still exists
    // while it is being removed.
    _masteryTip->removeFromParent();
    _masteryTip->release();
    _masteryTip = nullptr;
}

// --- the owner's card ---------------------------------------------------------------------------

void PartnerPetInfo::createIcon(int uid) {
    // Star count and number come from the form, so the card needs the pet to have been taken
    // before.
    const ZQPetInfo* form = _pet != nullptr ? _pet->getPetInfo() : nullptr;
    if (form == nullptr) return;
    const engine::Size c = content->getContentSize();
    const float h = c.height;
    if (engine::Node* panel = UiUtil::createShadowBg(kBlue, engine::Size(s(84), s(84)), 3, s(6), s(6), s(6), s(6), s(4), true)) {
        panel->setPosition(s(4), h - s(84) - s(1));
        content->addChild(panel, 12);
        const engine::Size p = panel->getContentSize();
        // Sixteen characters hold any 32-bit uid: at most eleven with the sign, plus the
        // terminator.
        char id[16];
        std::snprintf(id, sizeof id, "%d", uid);
        if (HeadSprite* head = HeadSprite::createUid(id, p.width - s(10))) {
            head->setName("headIcon");
            head->setPosition(p.width / 2, p.height / 2);
            panel->addChild(head);
        }
    }
    // The account supplies experience, name and VIP level if the window was made from one;
    // otherwise the copied record does.
    const int exp = _account != nullptr ? _account->getExp() : _owner.getExp();
    const std::string name = _account != nullptr ? _account->getUsername() : _owner.getUsername();
    const int vip = _account != nullptr ? _account->getVip() : _owner.getVip();
    engine::Node* level = UiUtil::createLevelNode(exp, true, engine::Color3B(0, 168, 230), engine::Color3B(24, 227, 255));
    // Place of the name when there is no level node; with one, the name moves to its right edge
    // and to its height.
    float nameX = s(119);
    float nameY = h - s(25);
    if (level != nullptr) {
        const float lw = level->getContentSize().width;
        // Brings the node to a width of 48 units, so one 96 wide is halved. The test avoids a
        // division by zero for a node without a width.
        if (lw > 0) level->setScale(s(48) / lw);
        level->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        level->setPosition(s(119), h - level->getBoundingBox().size.height / 2 - s(1));
        content->addChild(level, 3);
        // Read after scale, anchor and position are set, since the right edge depends on all
        // three.
        nameX = rightEdge(level) + s(6);
        nameY = level->getPositionY();
    }
    engine::Label* nameLabel =
        UiUtil::createTTF(name, static_cast<float>(UiUtil::getSystemSize(17)), engine::Color3B::WHITE, engine::Size::ZERO);
    if (nameLabel != nullptr) {
        nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        nameLabel->setPosition(nameX, nameY);
        content->addChild(nameLabel, 3);
        if (engine::Node* badge = UiUtil::createVipNode(vip)) {
            badge->setPosition(nameX, nameY - nameLabel->getBoundingBox().size.height / 2 - s(38));
            content->addChild(badge, 3);
        }
    }
    // Stars run from right to left, the first being the rightmost. With stars 32 wide, content 800
    // wide and scale 1, they stand at 828, 794 and so on, so the first one lies past the content's
    // right edge.
    for (int i = 1; i <= form->getStar(); ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("icon_star.png");
        if (star == nullptr) break;
        ScaleFactor::setScaleNumber(star, s(32));
        star->setPosition(c.width - static_cast<float>(i) * (star->getBoundingBox().size.width + s(2)) + s(62), h - s(18));
        content->addChild(star, 3);
    }
    engine::Label* number = bitmap("No." + std::to_string(form->getPetno()), kGrey, 20);
    // The info button below takes its height from this label, so without the label the button is
    // not made either.
    if (number == nullptr) return;
    number->setAnchorPoint(engine::Vec2(1, 0.5f));
    number->setPosition(c.width + s(80), h - s(62));
    content->addChild(number, 100);

    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* record = functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_PETS_DETAILS") : nullptr;
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    const bool open = record != nullptr && record->getState() == ZQUserGameFunction::kOpen;
    // Without a record there is no button. An open function gets one; a closed one gets it just
    // when its row has show set to 1, and then a tap brings up a text instead of the page.
    if (record == nullptr || (!open && (row == nullptr || row->getShow() != 1))) return;
    _infoButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44), s(40)), kBlue,
                                                    "icon_info.png", true);
    if (_infoButton == nullptr) return;
    _infoButton->setSwallowTouchbutton(true);
    const engine::Size b = _infoButton->getContentSize();
    _infoButton->setPosition(c.width + s(60), number->getPositionY() - b.height / 2 - s(35));
    content->addChild(_infoButton, 10);
    if (record->getNew() == 1) {
        if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png")) {
            ScaleFactor::setScaleNumber(badge, s(16));
            badge->setPosition(b.width - s(2), b.height - s(2));
            _infoButton->addChild(badge, 5);
        }
    }
    // The target text and the number are copied for the handler, which thus needs neither the
    // record nor the window's pet when the tap comes. Whether the function is open is likewise
    // settled here, when the card is built.
    const std::string target = row != nullptr ? row->getTarget() : std::string();
    const int petno = form->getPetno();
    _infoButton->addTouchEndedListener([open, target, petno](engine::Ref*, TouchType type) {
        // Other ways for a touch to end, such as a cancel, do nothing.
        if (type != TouchReleased) return;
        if (!open) {
            toast(text(target), kLockedText);
            return;
        }
        PetsManager* pets = viewerPets();
        if (pets == nullptr) return;
        // The page is built from the pets of the viewer's manager, read at the moment of the tap,
        // and is given the shown pet's number.
        if (PetPageView* pager = PetPageView::createPage(pets->getZQPetBreedInfoForPcid(1, true), petno)) {
            pager->addAtSceneCenter(true, true);
        }
    });
}

// --- the figure ---------------------------------------------------------------------------------

void PartnerPetInfo::createPetFigure(ZQMyPetBreedInfo* pet) {
    const ZQPetInfo* form = pet->getPetInfo();
    // The path takes 33 fixed characters and the id twice, at most 11 characters each: 55 plus the
    // terminator, well within 96.
    char file[96];
    std::snprintf(file, sizeof file, "res/pets/petbreed_%d/petbreed_%d.ccbi", form->getPbid(), form->getPbid());
    _figure = dynamic_cast<PetNode*>(createSceneFileNode(file));
    // A scene file that is missing or whose root is of another class leaves the window without a
    // figure; the rows are built all the same.
    if (_figure == nullptr) return;
    if (!form->getChangecolor().empty()) _figure->setHSV(form->getChangecolor());
    const engine::Sprite* body = _figure->getMSprite();
    const float bodyHeight = body != nullptr ? body->getContentSize().height : 0.f;
    const float scrollHeight = s(kScrollHeight);
    const float top = hasMasterySlot(pet) ? kContentHeight : kContentHeightNoMastery;
    _figure->setScale(1.f);
    // Centres the body in the visible part while the list is at its top. With a view of 405,
    // content 600 high and a body of 100 this gives 202.5 - 50 + 600 - 405 = 347.5, so the body's
    // middle lies 202.5 below the content's top.
    _figure->setPosition(s(460), scrollHeight / 2 - bodyHeight / 2 * _figure->getScale() + s(top) - scrollHeight);
    _contentNode->addChild(_figure, kFigureZ);
    _figure->playByName("idle_rb");
    // Takes effect at once when the window is already on stage, as when the reply arrives. If the
    // figure is not running yet the call does nothing, and onEnter() repeats it.
    hookFigure();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so a drag that starts on the figure can still scroll the list.
    listener->setSwallowTouches(false);
    PetNode* figure = _figure;  // the listener lives and dies with the figure
    listener->onTouchBegan = [figure](engine::Touch* touch, engine::Event*) {
        const engine::Sprite* sprite = figure->getMSprite();
        // Without a body sprite the figure's own rectangle is the touch area. A hidden figure
        // takes no touches.
        const engine::Rect area = sprite != nullptr ? sprite->getBoundingBox() : figure->rect();
        return figure->isVisible() && area.containsPoint(figure->convertTouchToNodeSpace(touch));
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { touchFigure(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _figure);
}

void PartnerPetInfo::onEnter() {
    // The base call has to come first: it lets the children enter, and the figure must be running
    // before its callback can be taken over.
    BaseWindow::onEnter();
    hookFigure();
}

void PartnerPetInfo::hookFigure() {
    // The figure claims its completions when it first enters: take them back once it runs.
    engine::AnimationManager* manager = timeline(_figure);
    if (manager == nullptr || !_figure->isRunning()) return;
    manager->setAnimationCompletedCallback([this](engine::Node*, const std::string& name) { figureActionEnd(name); });
}

void PartnerPetInfo::touchFigure() {
    engine::AnimationManager* manager = timeline(_figure);
    // The two tests cover different moments. _ready refuses taps from the start of an action until
    // something completes; the name test refuses them between the two walks and until an idle run
    // has ended after an action.
    if (manager == nullptr || !_ready || manager->getLastCompletedSequenceName() != "idle_rb") return;
    ++_tapCount;
    _ready = false;
    // The actions go round in a cycle: the first tap walks, the next attacks, the third cheers,
    // and then it starts again. The walk sets the count back to 0 for now; figureActionEnd() makes
    // it 1 when the second walk begins.
    if (_tapCount == 1) {
        ++_walkCount;
        _figure->playByName("walk_rb");
        _tapCount = 0;
    } else if (_tapCount == 2) {
        // The count stays at 2 here, so the next accepted tap reaches 3 and cheers.
        _figure->playByName("attack_rb");
    } else if (_tapCount >= 3) {
        _figure->playByName("cheer_rb");
        _tapCount = 0;
    }
}

void PartnerPetInfo::figureActionEnd(const std::string& name) {
    // A completion of whatever sequence, idle included, lifts the block set by touchFigure().
    _ready = true;
    if (_figure == nullptr) return;
    // A tap walks twice: the first end finds _walkCount at 1, starts the walk again and clears the
    // count, so the second end falls through to idle.
    if (name == "walk_rb" && _walkCount == 1) {
        _figure->playByName("walk_rb");
        _walkCount = 0;
        // Counts the walk as the first tap, so that the next one attacks.
        _tapCount = 1;
        return;
    }
    // The three actions lead back to idle. The end of idle itself starts nothing here.
    if (name == "walk_rb" || name == "cheer_rb" || name == "attack_rb") _figure->playByName("idle_rb");
}
