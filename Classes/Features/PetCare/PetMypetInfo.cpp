// PetMypetInfo: building the page, filling its values and the buttons acting on the pet.
#include "Features/PetCare/PetMypetInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Features/Fusion/FousionSelect.h"
#include "Features/Fusion/ImageAndNumNode.h"
#include "Features/PetCare/ClickStraight.h"
#include "Features/PetCare/LoveSetting.h"
#include "Features/PetCare/PetMypetSkill.h"
#include "Features/PetCare/PetMypetTableView.h"
#include "Features/PetCare/SceneFileButton.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiShorthands.h"
#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scheduler/Scheduler.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/DataDef.h"
#include "UI/GreySprite.h"
#include "UI/InputDialog.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/PromptBox.h"
#include "UI/SceneFileFactory.h"
#include "UI/TimeProgress.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Layout, in reference units.
const engine::Size kPanelMargin(209, 263);
// The lengths below are reference units that pass through s() where they are used; kFontSize goes
// to the labels as it is, and the constants ending in Z are drawing orders.
constexpr float kRowLeft = 24;
constexpr float kValueLeft = 150;
constexpr float kRowTop = 70;
constexpr float kRowStep = 30;
constexpr float kFontSize = 17;
constexpr float kStarWidth = 32;
constexpr float kStarGap = 10;
// Divides the panel: captions, values and the left buttons stand to the left of this x, while the
// figure is centred between it and the right edge.
constexpr float kPetAreaLeft = 416;
constexpr float kSeparatorWidth = 4;
constexpr float kSeparatorInset = 24;
constexpr float kBonusGap = 8;
constexpr float kIconButtonGap = 12;
constexpr float kBadgeScale = 16;
constexpr int kBadgeZ = 5;
constexpr int kTipsZ = 20;
const engine::Size kSmallButton(44, 40);
const engine::Size kQualitySize(48, 32);
const engine::Size kTipsSize(200, 124);
constexpr float kTipsRise = 50;
constexpr float kTipsWrap = 180;
constexpr int kFusionHouse = 2023;
constexpr int kMasteryGuideKind = 6000;
constexpr int kEnterStage = 111;
constexpr int kEnterStep = 200110;
// getSkillLearnNum asks for the mastery lists of the stars 0 to 3.
constexpr int kMasteryStars = 4;

const engine::Color3B kPanelColor(242, 207, 137);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kValueColor(51, 51, 51);
const engine::Color3B kBonusColor(90, 170, 197);
const engine::Color3B kButtonColor(90, 170, 197);
const engine::Color3B kGrey(183, 184, 174);
const engine::Color3B kToastColor(242, 146, 40);
const engine::Color3B kPercentColor(61, 146, 173);
const engine::Color3B kFeedingNowColor(126, 210, 34);
// Two different reds: this one marks a food cost or rename item the player cannot cover, the next
// one a gem price out of reach.
const engine::Color3B kShortColor(255, 0, 0);
const engine::Color3B kPriceShortColor(173, 51, 51);
const engine::Size kBarSize(142, 18);
constexpr float kClockIcon = 24;
constexpr int kFoodId = 1003;
constexpr int kFeedGuideStep = 60002;
constexpr int kFeatureGuideFeedStep = 1080030;
constexpr float kHandRise = 60;

const std::string& font() { return ResourceManager::getInstance()->getBMFontFileName(); }
void refusal(const std::string& message) { toast(message, engine::Color3B(255, 0, 0)); }

// Null while there is no account, which the callers check for.
PetsManager* petsManager() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }
ZQUserGameFunction* functionRecord(const std::string& key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}
// The text a closed function shows when its button is tapped; empty when the record or its row is
// missing.
std::string targetText(const ZQUserGameFunction* record) {
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    return row != nullptr ? text(row->getTarget()) : std::string();
}
// A null result is read by the callers as the fusion house not being built.
ZQUserBuilding* fusionHouse() {
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    return buildings != nullptr ? buildings->getAllUserBuildForBtid(kFusionHouse) : nullptr;
}
// Looks the pet up again by its id, because the page may hold an older record than the manager
// does. Null means the lookup found nothing; callers then fall back on the record they hold,
// mostly through takePet, which ignores null.
ZQMyPetBreedInfo* fetch(const ZQMyPetBreedInfo* pet) {
    PetsManager* pets = petsManager();
    ZQMyPetBreedInfo* fresh = pets != nullptr && pet != nullptr ? pets->getMyPetBreedInfoForUpid(pet->getUpid()) : nullptr;
    return fresh;
}
// Takes the hand away just while the feeding step of the task script is running, so a hand put up
// for another step stays.
void dismissFeedHand() {
    ScriptManager* tasks = myAccount != nullptr ? myAccount->getPScriptManager() : nullptr;
    if (tasks != nullptr && tasks->isRunScript() && tasks->getScriptCount() == kFeedGuideStep) {
        ArrowsSprite::getInstance()->dismissArrowsSprite();
    }
}
// A dynamic_cast of null gives null, so the result of a failed create call can be passed in
// directly and nothing opens.
void place(engine::Node* window) {
    if (auto* w = dynamic_cast<BaseWindow*>(window)) w->addAtSceneCenter(true, true);
}

}  // namespace

// The new page starts with one reference of its own. On failure that one is dropped, which runs
// the destructor on a half-built page; on success it goes to the autorelease pool, and the caller
// has to add the page to a parent to keep it.
PetMypetInfo* PetMypetInfo::createpetInfo(ZQMyPetBreedInfo* pet) {
    auto* page = new PetMypetInfo();
    if (!page->init() || !page->initWithinfo(pet)) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Takes back what the page registered or holds beyond its child nodes. The observers were added
// with a raw `this` and must not outlive it, and the skill prompt carries a reference of its own.
PetMypetInfo::~PetMypetInfo() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    removeQualityTips();
    removeSkillPrompt();
    // The figures' sprites go first, so their sheets' textures are free to leave the caches.
    removeAllChildrenWithCleanup(true);
    // createSceneFileAction collects these sheets for every figure the page has shown, so this
    // covers earlier pets as well as the last one.
    for (const std::string& sheet : _loadedSheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    if (_pet != nullptr) _pet->release();
}

// The pet is retained before anything can fail, so the destructor's release is matched even when
// the panel is missing. A null pet is accepted and gives the bare panel without observers. The
// order of the steps matters: the name row comes before the release button, which is placed from
// it, and the details button before the love button, which stands beside it. Filling comes last,
// when the labels exist.
bool PetMypetInfo::initWithinfo(ZQMyPetBreedInfo* pet) {
    if (pet != nullptr) pet->retain();
    _pet = pet;
    createBg();
    if (_panel == nullptr) return false;
    if (_pet == nullptr) return true;
    createStar();
    createConetent();
    createSkillButton();
    createFreePetButton();
    createPetInfoButton();
    createPetLoveSetting();
    createPetSkillButton();
    // takePet finds the same record here and changes nothing; the rest of the call builds the
    // figure and fills the labels just made.
    updadePetInfo(_pet);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetInfo::delChangePetNameMeassage), "changePetName", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetInfo::addArrowFeedButton), "NOVICE_MYPET_FEED_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetInfo::noticeClose), "NOVICE_MYPET_CLOSE_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetMypetInfo::addPetSkillArrow), "GUIDE_ARROW_PET_SKILL_BUTTON",
                        nullptr);
    return true;
}

// The figure is built while the page is not on stage yet, and hookPetAnimation does nothing for a
// node that is not running. The completion callback is therefore attached here, once the layer and
// its children have entered.
void PetMypetInfo::onEnter() {
    engine::Layer::onEnter();
    hookPetAnimation();
    if (myAccount != nullptr && myAccount->getNewuser() == kEnterStage && myAccount->getPNoviceScriptManager() != nullptr) {
        myAccount->getPNoviceScriptManager()->runScript(kEnterStep);
    }
}

// The panel takes the window's size less fixed margins, and the page takes the panel's size. With
// a scale of 1, a window of 1136 by 640 gives a panel of 927 by 377.
void PetMypetInfo::createBg() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size(win.width - s(kPanelMargin.width), win.height - s(kPanelMargin.height));
    _panel = UiUtil::createShadowBg(kPanelColor, size, 0, s(6), s(6), s(6), s(6), s(4), true);
    if (_panel == nullptr) return;
    _panel->setAnchorPoint(engine::Vec2(0, 0));
    _panel->setPosition(0, 0);
    setContentSize(size);
    addChild(_panel);
}

// Places the stars from the right edge leftwards, hidden until showStars. Each is 32 wide with a
// gap of 10, so the right edge of the first is 10 from the panel's edge, that of the second 52 and
// that of the third 94.
void PetMypetInfo::createStar() {
    const engine::Size panel = _panel->getContentSize();
    for (int i = 0; i < kStars; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("icon_star.png");
        // A star whose sprite is missing leaves its array entry untouched; showStars tests each
        // entry before using it.
        if (star == nullptr) continue;
        const float width = star->getContentSize().width;
        if (width > 0) star->setScale(s(kStarWidth) / width);
        star->setAnchorPoint(engine::Vec2(1, 1));
        star->setPosition(panel.width - s(kStarGap) - i * s(kStarWidth + kStarGap), panel.height - s(kStarGap));
        star->setVisible(false);
        _panel->addChild(star);
        _stars[i] = star;
    }
}

// Adds a caption, unless the key is empty, and an empty value label at the same height. The value
// label alone is returned, for setValues to fill. It is null when the label could not be made,
// which the later code tests for.
LabelEx* PetMypetInfo::row(const std::string& key, float y) {
    if (!key.empty()) {
        if (LabelEx* label = LabelEx::createWithBMFont(font(), text(key), kFontSize, kWhite)) {
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            label->setPosition(s(kRowLeft), y);
            _panel->addChild(label);
        }
    }
    LabelEx* value = LabelEx::createWithBMFont(font(), "", kFontSize, kValueColor);
    if (value == nullptr) return nullptr;
    value->setAnchorPoint(engine::Vec2(0, 0.5f));
    value->setPosition(s(kValueLeft), y);
    _panel->addChild(value);
    return value;
}

// Starts empty, hidden and on top of its value label. setBonuses moves it behind the value, since
// the distance depends on how wide the value's text has become.
LabelEx* PetMypetInfo::bonusLabel(LabelEx* value) {
    LabelEx* bonus = LabelEx::createWithBMFont(font(), "", kFontSize, kBonusColor);
    if (bonus == nullptr) return nullptr;
    bonus->setAnchorPoint(engine::Vec2(0, 0.5f));
    bonus->setVisible(false);
    if (value != nullptr) bonus->setPosition(value->getPosition());
    _panel->addChild(bonus);
    return bonus;
}

// Works down the panel with y. The arguments of the form `y -= step` move it before the row is
// placed: with a scale of 1 the specialty stands 70 below the top, the level 100, damage 130,
// health 160, speed 190, work 220 and the quality 250. Inserting a row shifts those after it.
void PetMypetInfo::createConetent() {
    const engine::Size panel = _panel->getContentSize();
    float y = panel.height - s(kRowTop);
    // The name uses a system font, unlike the bitmap font of the rows: a player can type
    // characters for which a bitmap font has no glyph.
    _name = LabelEx::createWithSystemFont("", "", UiUtil::getSystemSize(20));
    if (_name != nullptr) {
        _name->setAnchorPoint(engine::Vec2(0, 0.5f));
        // One row step above the first value row, and 40 units further in than the captions, which
        // leaves room for the element icon showName puts in front of the name.
        _name->setPosition(s(kRowLeft + 40), panel.height - s(kRowTop - kRowStep));
        _name->setColor(kWhite);
        _panel->addChild(_name);
    }
    createRenameButton();
    _specialty = row("TXT_BASE_ADEPT", y);
    _level = row("TXT_BASE_LEVEL", y -= s(kRowStep));
    _damage = row("TXT_BASE_DAMAGE", y -= s(kRowStep));
    _damageBonus = bonusLabel(_damage);
    _health = row("TXT_BASE_HEALTH", y -= s(kRowStep));
    _healthBonus = bonusLabel(_health);
    _speed = row("TXT_ATTACK_SPEED", y -= s(kRowStep));
    _speedBonus = bonusLabel(_speed);
    _work = row("TXT_BASE_WORK", y -= s(kRowStep));
    if (LabelEx* label = LabelEx::createWithBMFont(font(), text("TXT_BASE_QUALITY"), kFontSize, kWhite)) {
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(s(kRowLeft), y -= s(kRowStep));
        _panel->addChild(label);
    }
    // The button is placed by its centre, so half its width is added to line its left edge up with
    // the values above.
    createQualityButton(s(kValueLeft) + s(kQualitySize.width) / 2, y);
    createFusionButton();
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("separator_background01.png")) {
        const engine::Size art = line->getContentSize();
        // The art is stretched separately in width and height to a thin line nearly as high as the
        // panel; a size of 0 would make the division meaningless.
        if (art.width > 0 && art.height > 0) {
            line->setScale(s(kSeparatorWidth) / art.width, (panel.height - s(kSeparatorInset)) / art.height);
        }
        line->setAnchorPoint(engine::Vec2(0, 1));
        line->setPosition(s(kPetAreaLeft), panel.height - s(kSeparatorInset));
        _panel->addChild(line);
    }
}

// Starts with the icon for 1 and an empty number. changeQuality later swaps the icon and finds the
// number label by its tag, so the label needs no member of its own.
void PetMypetInfo::createQualityButton(float x, float y) {
    _qualityButton = ButtonNormal::create(UiUtil::getQualityIcon(1), s(kQualitySize));
    if (_qualityButton == nullptr) return;
    _qualityButton->setPosition(x, y);
    _panel->addChild(_qualityButton);
    if (LabelEx* number = LabelEx::createWithBMFont(font(), "", 22, kWhite)) {
        number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        number->setPosition(_qualityButton->getContentSize().width / 2, _qualityButton->getContentSize().height / 2);
        _qualityButton->addChild(number, 1, kQualityNumberTag);
    }
    std::weak_ptr<bool> alive = _alive;
    // The tips are shown for as long as the finger is down: the touch begins, they appear; it
    // ends, they go. The weak pointer keeps a late callback from using a page that is gone.
    _qualityButton->addTouchBeganListener([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired()) showQualityTips();
    });
    _qualityButton->addTouchEndedListener([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired()) removeQualityTips();
    });
}

// Removes tips still standing first, so there is one box at most. The box is anchored at the
// middle of its lower edge and rises from a point 50 units above the button's centre. Damage and
// health share one quality percentage, so both rows show the same text.
void PetMypetInfo::showQualityTips() {
    removeQualityTips();
    if (_pet == nullptr || _qualityButton == nullptr) return;
    engine::Node* tips = UiUtil::createShadowBg(kPanelColor, s(kTipsSize), 0, s(6), s(6), s(6), s(6), s(4), true);
    if (tips == nullptr) return;
    tips->setAnchorPoint(engine::Vec2(0.5f, 0));
    tips->setPosition(_qualityButton->getPositionX(), _qualityButton->getPositionY() + s(kTipsRise));
    const std::string percent = "+" + UiUtil::IntToSting(_pet->getQualityPercent()) + "%";
    float y = s(kTipsSize.height) - s(20);
    for (const char* key : {"TXT_BASE_DAMAGE", "TXT_BASE_HEALTH"}) {
        LabelEx* name = LabelEx::createWithBMFont(font(), text(key) + ":", kFontSize, kWhite);
        LabelEx* value = LabelEx::createWithBMFont(font(), percent, kFontSize, kPercentColor);
        if (name != nullptr && value != nullptr) {
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setPosition(s(10), y);
            value->setAnchorPoint(engine::Vec2(0, 0.5f));
            value->setPosition(s(110), y);
            tips->addChild(name);
            tips->addChild(value);
        }
        y -= s(24);
    }
    // The two rows have moved y down by then: with a scale of 1 they stand at 104 and 80, which
    // leaves 56, and the note's upper edge starts 10 above that, at 66.
    if (LabelEx* note = LabelEx::createWithBMFont(font(), text("TXT_QUALITY_TIPS"), kFontSize, kValueColor)) {
        note->setWidth(s(kTipsWrap));
        note->setAnchorPoint(engine::Vec2(0, 1));
        note->setPosition(s(10), y + s(10));
        tips->addChild(note);
    }
    _panel->addChild(tips, kTipsZ);
    _qualityTips = tips;
}

// The panel owns the box; the page keeps a plain pointer, which is cleared here so that a second
// call finds nothing to do.
void PetMypetInfo::removeQualityTips() {
    if (_qualityTips == nullptr) return;
    _qualityTips->removeFromParent();
    _qualityTips = nullptr;
}

// Records the values that createUpAction compares with. Call it after the labels were set
// flashing, not before: saving first would make old and new equal and no label would flash.
void PetMypetInfo::saveStats() {
    if (_pet == nullptr) return;
    _savedHealth = static_cast<float>(_pet->getHealth());
    _savedAttack = static_cast<float>(_pet->getAttack());
    _savedAttackwait = _pet->getAttackwait();
}

// Flashes the labels whose value differs from the saved one. The comparison uses the numbers of
// saveStats, not two records, because a caller may pass the same record twice: sendMessage does so
// after the feed.
void PetMypetInfo::createUpAction(ZQMyPetBreedInfo*, ZQMyPetBreedInfo* after) {
    if (after == nullptr) return;
    const struct {
        LabelEx* label;
        bool changed;
    } rows[] = {{_health, _savedHealth != static_cast<float>(after->getHealth())},
                {_damage, _savedAttack != static_cast<float>(after->getAttack())},
                {_speed, _savedAttackwait != after->getAttackwait()}};
    for (const auto& r : rows) {
        if (r.label == nullptr || !r.changed) continue;
        // One round lasts 0.1 + 0.2 + 0.1 + 0.2 = 0.6 seconds, and five of them 3 seconds. The
        // round ends on the normal colour, so a flash that runs out leaves the label as it was.
        r.label->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::TintTo::create(0.1f, kPercentColor.r, kPercentColor.g, kPercentColor.b),
                                     engine::DelayTime::create(0.2f),
                                     engine::TintTo::create(0.1f, kValueColor.r, kValueColor.g, kValueColor.b),
                                     engine::DelayTime::create(0.2f)),
            5));
    }
}

// The quality's size is what counts: a quality with 3 entries picks icon 3 and shows the number 3.
void PetMypetInfo::changeQuality(ZQMyPetBreedInfo* pet) {
    if (_qualityButton == nullptr || pet == nullptr) return;
    const int n = static_cast<int>(pet->getQuality().size());
    if (_qualityButton->getSprite() != nullptr) _qualityButton->getSprite()->setSpriteFrame(UiUtil::getQualityIcon(n));
    if (auto* number = dynamic_cast<LabelEx*>(_qualityButton->getChildByTag(kQualityNumberTag))) {
        number->setString(UiUtil::IntToSting(n));
    }
}

// Decides how a button tied to a game function appears. Without a record, or closed with a row not
// marked to be shown, it is hidden. Closed but marked to be shown, it stays and a tap tells how to
// open it. Only an open function returns true, and the callers attach the real action just in that
// case, so a closed button cannot start it.
bool PetMypetInfo::gate(ButtonNormal* button, const std::string& key) {
    ZQUserGameFunction* record = functionRecord(key);
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    if (record == nullptr || (!record->isOpen() && (row == nullptr || row->getShow() != 1))) {
        button->setVisible(false);
        return false;
    }
    if (record->isOpen()) return true;
    const std::string target = targetText(record);
    // The text is copied into the listener, which uses nothing of the page and so needs no check
    // that the page still exists.
    button->addTouchEndedListener([target](engine::Ref*, TouchType) { toast(target, kToastColor); });
    return false;
}

// Does not go through gate(): whenever there is a record the listener is attached, and touchFusion
// decides at the tap. A function opened or a house built while the page is up thus takes effect at
// once, although the grey set here is not renewed.
void PetMypetInfo::createFusionButton() {
    _fusionButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScDataManager::getInstance()->getButtonSize_138X47(),
                                         kButtonColor, text("TXT_BASE_FUSION"), -1);
    if (_fusionButton == nullptr) return;
    _fusionButton->setAnchorPoint(engine::Vec2(0, 0));
    _fusionButton->setPosition(s(kRowLeft), s(kRowLeft));
    _fusionButton->setSwallowTouchbutton(true);
    _panel->addChild(_fusionButton);
    ZQUserGameFunction* record = functionRecord("FUNCTION_FUSION");
    if (record == nullptr) {
        // Without its record the function is unknown to this account: hidden, like the other gated buttons.
        _fusionButton->setVisible(false);
        return;
    }
    if (!record->isOpen() || fusionHouse() == nullptr) _fusionButton->setColor(kGrey);
    std::weak_ptr<bool> alive = _alive;
    _fusionButton->addTouchEndedListener([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired()) touchFusion();
    });
}

// Refuses in a fixed order, each time with its own message: the function is closed, the house is
// missing, the house's level is too low. The player sees the first reason that applies.
void PetMypetInfo::touchFusion() {
    ZQUserGameFunction* record = functionRecord("FUNCTION_FUSION");
    if (record == nullptr || _pet == nullptr) return;
    if (!record->isOpen()) {
        toast(targetText(record), kToastColor);
        return;
    }
    ZQUserBuilding* house = fusionHouse();
    if (house == nullptr) {
        toast(text("TXT_FUNSION_HOUSE_NO_BUILD_TIPS"), kToastColor);
        return;
    }
    // Missing catalogue rows count as 0. The house's level must reach the pet's star: a pet of 3
    // stars is refused by a house of level 2 and accepted by one of level 3.
    const int star = _pet->getPetInfo() != nullptr ? _pet->getPetInfo()->getStar() : 0;
    const int level = house->getBuilding() != nullptr ? house->getBuilding()->getLevel() : 0;
    if (level < star) {
        const std::string n = UiUtil::IntToSting(star);
        // Both placeholders of the message stand for the same number, the pet's star.
        std::string tip = UiUtil::stringByReplacingOccurrencesOfString(text("TXT_FUSION_PET_LEVEL_TIPS"), "<$1>", n.c_str());
        toast(UiUtil::stringByReplacingOccurrencesOfString(tip, "<$2>", n.c_str()), kToastColor);
        return;
    }
    ZQMyPetBreedInfo* fresh = fetch(_pet);
    place(FousionSelect::createFousion(fresh != nullptr ? fresh : _pet));
}

void PetMypetInfo::createSkillButton() {
    _masteriesButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScDataManager::getInstance()->getButtonSize_138X47(),
                                            kButtonColor, text("TXT_BASE_MASTERIES"), -1);
    if (_masteriesButton == nullptr) return;
    _masteriesButton->setAnchorPoint(engine::Vec2(0, 0));
    // To the right of the fusion button, 12 units away; both are anchored at their lower left
    // corner and have the same size.
    _masteriesButton->setPosition(s(kRowLeft) + ScDataManager::getInstance()->getButtonSize_138X47().width + s(12),
                                  s(kRowLeft));
    _panel->addChild(_masteriesButton);
    // A false from gate() means hidden or closed. A button that stayed visible is greyed; its tap
    // already shows the message gate() attached.
    if (!gate(_masteriesButton, "FUNCTION_PET_SKILL")) {
        if (_masteriesButton->isVisible()) _masteriesButton->setColor(kGrey);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _masteriesButton->addTouchEndedListener([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired()) openMasteries();
    });
}

// While the function is still marked new, its bubble guide is started on the button first. The
// window gets the pet's current record if there is one, else the page's.
void PetMypetInfo::openMasteries() {
    ZQUserGameFunction* record = functionRecord("FUNCTION_PET_SKILL");
    if (record != nullptr && record->getNew() == 1) {
        AirBubblesManager::getInstance()->runScript(kMasteryGuideKind, record->getGfid(), _masteriesButton);
    }
    ZQMyPetBreedInfo* fresh = fetch(_pet);
    PetMypetSkill* window = PetMypetSkill::createPetMypetSkill(fresh != nullptr ? fresh : _pet);
    if (window == nullptr) return;
    std::weak_ptr<bool> alive = _alive;
    // Learning in that window can change what is left to learn, so the badge is worked out again
    // when it closes. The callback belongs to the window, which may outlive this page.
    window->setCloseCallback([this, alive] {
        if (!alive.expired()) getSkillLearnNum(_pet);
    });
    place(window);
}

void PetMypetInfo::createPetInfoButton() {
    _petInfoButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", s(kSmallButton), kButtonColor,
                                                       "icon_info.png", true);
    if (_petInfoButton == nullptr) return;
    const engine::Size panel = _panel->getContentSize();
    _petInfoButton->setPosition(s(kPetAreaLeft) + s(kSmallButton.width), panel.height - s(kSmallButton.height));
    _petInfoButton->setSwallowTouchbutton(true);
    _panel->addChild(_petInfoButton);
    // Unlike the masteries button, this one is not greyed when the function is closed but shown; a
    // tap then shows the message from gate().
    if (!gate(_petInfoButton, "FUNCTION_PETS_DETAILS")) return;
    std::weak_ptr<bool> alive = _alive;
    _petInfoButton->addTouchEndedListener([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired()) openPetPages();
    });
}

// Opens the picture pages at the form of this pet. The list is searched by petno and the page
// number counts from 1: a match at index 4 opens page 5, and no match opens page 1.
void PetMypetInfo::openPetPages() {
    PetsManager* pets = petsManager();
    if (pets == nullptr || _pet == nullptr || _pet->getPetInfo() == nullptr) return;
    const std::vector<ZQPetBreedInfo*> forms = pets->getZQPetBreedInfoForPcid(1, true);
    const int petno = _pet->getPetInfo()->getPetno();
    const auto at = std::find_if(forms.begin(), forms.end(), [&](const ZQPetBreedInfo* f) {
        return f != nullptr && f->getPetInfo() != nullptr && f->getPetInfo()->getPetno() == petno;
    });
    const int position = at != forms.end() ? static_cast<int>(at - forms.begin()) + 1 : 1;
    place(PetPageView::createPage(forms, position));
}

// Stands 56 units (44 of button and 12 of gap) to the right of the details button, or in its place
// when that one is hidden. The details button must therefore have been created and gated before.
// Whether this button shows is up to setLoveVisibility.
void PetMypetInfo::createPetLoveSetting() {
    _loveButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", s(kSmallButton), kButtonColor,
                                                    "icon_love.png", true);
    if (_loveButton == nullptr) return;
    engine::Vec2 at(s(kPetAreaLeft) + s(kSmallButton.width), _panel->getContentSize().height - s(kSmallButton.height));
    if (_petInfoButton != nullptr && _petInfoButton->isVisible()) {
        at = _petInfoButton->getPosition() + engine::Vec2(s(kSmallButton.width + kIconButtonGap), 0);
    }
    _loveButton->setPosition(at);
    _panel->addChild(_loveButton);
    std::weak_ptr<bool> alive = _alive;
    _loveButton->addTouchEndedListener([this, alive](engine::Ref*, TouchType) {
        if (!alive.expired() && _pet != nullptr) place(LoveSetting::createSetting(_pet));
    });
}

// The button shows when the manager lists at least one breeding entry for the pet's species. A
// missing manager, pet or species row leads to the hidden state or a lookup for id 0.
void PetMypetInfo::setLoveVisibility() {
    if (_loveButton == nullptr) return;
    PetsManager* pets = petsManager();
    const bool canBreed = pets != nullptr && _pet != nullptr && !pets->getLovePetBreedInfoListForPiid((_pet->getPetInfo() != nullptr ? _pet->getPetInfo()->getPiid() : 0)).empty();
    _loveButton->setVisible(canBreed);
}

// Star i shows while i is below the pet's star: a star of 2 lights the two rightmost ones, since
// createStar counted from the right. Without a species row none is lit.
void PetMypetInfo::showStars() {
    const int star = _pet != nullptr && _pet->getPetInfo() != nullptr ? _pet->getPetInfo()->getStar() : 0;
    for (int i = 0; i < kStars; ++i) {
        if (_stars[i] != nullptr) _stars[i]->setVisible(i < star);
    }
}

void PetMypetInfo::showName() {
    if (_name == nullptr || _pet == nullptr) return;
    // A name the player chose is shown as typed: only default names are text keys.
    _name->setString(_pet->getIsChangeName() ? _pet->getName() : text(_pet->getName()));
    const int trait = _pet->getPetInfo() != nullptr ? _pet->getPetInfo()->getTrait() : 0;
    // The old icon goes before the new one is made. _element is overwritten in the next statement
    // even if that gives null, so it does not keep pointing at the removed sprite.
    if (_element != nullptr) _element->removeFromParent();
    _element = engine::Sprite::createWithSpriteFrameName(UiUtil::geticonElement(trait));
    if (_element != nullptr) {
        const engine::Size art = _element->getContentSize();
        if (art.width > 0 && art.height > 0) _element->setScale(s(32) / art.width, s(32) / art.height);
        _element->setPosition(s(kRowLeft + 16), _name->getPositionY());
        _panel->addChild(_element);
    }
    // The name's width has just changed, and the rename and release buttons stand behind its end.
    placeNameButtons();
}

// Sets, shows and places the three bonuses. The percentage decides whether a bonus is visible,
// while damage and health show the amount it adds; speed shows the percentage itself, stored in
// hundredths, so 250 becomes 2.5. The values must have their text already, because each bonus is
// placed 8 units behind the end of its value.
void PetMypetInfo::setBonuses() {
    if (_pet == nullptr) return;
    struct Bonus {
        LabelEx* label;
        LabelEx* value;
        std::string shown;
        bool on;
    } bonuses[] = {
        {_damageBonus, _damage, "+" + UiUtil::getStrRemoveZero(_pet->getEquipMasteryAttack(), 2),
         _pet->getEquipMasteryDamagePercent() > 0},
        {_healthBonus, _health, "+" + UiUtil::IntToSting(_pet->getEquipMasteryHealth()),
         _pet->getEquipMasteryHealthPercent() > 0},
        {_speedBonus, _speed, "+" + UiUtil::getStrRemoveZero(_pet->getEquipMasteryAttackwaitPercent() / 100.f, 2) + "%",
         _pet->getEquipMasteryAttackwaitPercent() > 0},
    };
    for (const Bonus& b : bonuses) {
        if (b.label == nullptr) continue;
        b.label->setString(b.shown);
        b.label->setVisible(b.on);
        if (b.value != nullptr) {
            b.label->setPosition(b.value->getPositionX() + b.value->getContentSize().width * b.value->getScaleX() +
                                     s(kBonusGap),
                                 b.value->getPositionY());
        }
    }
}

// Writes the labels from the held record and places the bonuses last, once the widths are final.
// The species row may be missing: the specialty then reads as battle, and the top level and the
// work as 0.
void PetMypetInfo::setValues() {
    if (_pet == nullptr) return;
    const ZQPetInfo* form = _pet->getPetInfo();
    if (_specialty != nullptr) {
        _specialty->setString(text(form != nullptr && form->getExcel() != 0 ? "TXT_BASE_WORK" : "TXT_BASE_BATTLE"));
    }
    const int top = form != nullptr ? form->getMaxlevel() : 0;
    if (_level != nullptr) _level->setString("Lv." + UiUtil::IntToSting(_pet->getLevel()) + " / " + UiUtil::IntToSting(top));
    if (_damage != nullptr) _damage->setString(UiUtil::getStrRemoveZero(_pet->getAttackAddQualityAttack(), 1));
    if (_health != nullptr) {
        // The fraction is cut off, not rounded: 120.9 shows as 120.
        _health->setString(UiUtil::IntToSting(static_cast<int>(std::trunc(_pet->getHealthAddQualityHealth()))));
    }
    if (_speed != nullptr) {
        _speed->setString(UiUtil::getStrRemoveZero(_pet->getAttackwait(), 2) + " /" + text("TXT_BASE_TIME_SECONDS1"));
    }
    if (_work != nullptr) _work->setString(UiUtil::IntToSting(form != nullptr ? form->getWork() : 0));
    setBonuses();
}

// The light refresh after a feed or the end of a wait: numbers, quality and badge. It leaves the
// figure, name, stars and feed area alone, which updadePetInfo renews as well.
void PetMypetInfo::updateInfo() {
    engine::NotificationCenter::getInstance()->postNotification("CHANGE_PET_Attack_UP");
    setValues();
    changeQuality(_pet);
    getSkillLearnNum(_pet);
}

// After a change of equipment the fresh record is taken and just the bonus labels are renewed.
void PetMypetInfo::upuateEqui(engine::Ref*) {
    engine::NotificationCenter::getInstance()->postNotification("CHANGE_PET_Attack_UP");
    takePet(fetch(_pet));
    setBonuses();
}

// Turns the whole page to a pet: the record is swapped first, since the steps after it read _pet.
// A null argument keeps the present pet and redraws it, which lets callers pass a lookup's result
// unchecked. saveStats here means the next flash compares with this pet and not with the one
// before.
void PetMypetInfo::updadePetInfo(ZQMyPetBreedInfo* pet) {
    takePet(pet);
    if (_pet == nullptr || _panel == nullptr) return;
    engine::NotificationCenter::getInstance()->postNotification("CHANGE_PET_Attack_UP");
    saveStats();
    createSceneFileAction();
    showName();
    colourReleaseButton();
    setValues();
    // A flash started for the previous values may still be running. Stopping it can leave a label
    // half tinted, so the normal colour is set again.
    for (LabelEx* label : {_level, _damage, _health, _speed}) {
        if (label == nullptr) continue;
        label->stopAllActions();
        label->setColor(kValueColor);
    }
    changeQuality(_pet);
    showStars();
    if (_skillButton != nullptr && _pet->getPetSkill() != nullptr) _skillButton->updataCotent(_pet->getPetSkill()->getIcon());
    setFeedArea();
    setLoveVisibility();
    // An open prompt describes the skill of the pet shown before.
    removeSkillPrompt();
    getSkillLearnNum(_pet);
}

// Counts the masteries the pet could learn now and sets the badge on the masteries button to
// match. It first finds the lowest grade taken in the slots of the form the manager returns for
// this pet, then walks the grade lists. A mastery counts when the pet has the level, does not have
// the mastery yet, the player owns at least one of its item, and its grade is above that lowest
// one.
int PetMypetInfo::getSkillLearnNum(ZQMyPetBreedInfo* pet) {
    PetsManager* pets = petsManager();
    int count = 0;
    if (pets != nullptr && pet != nullptr) {
        const ZQMyPetBreedInfo* final = pets->getMaxNextpiidForMyPetBreedInfo(pet);
        std::vector<int> slots = final != nullptr ? final->getMasteryslots() : std::vector<int>{};
        // Below the level in Slot1value the second slot is closed. The -1 makes the loop below
        // pass over it, as it is neither empty nor a mastery.
        if (final != nullptr && slots.size() > 1 && final->getPetsBreed() != nullptr &&
            final->getLevel() < final->getPetsBreed()->getSlot1value()) {
            slots[1] = -1;
        }
        std::vector<int> taken;
        for (size_t i = 0; i < slots.size(); ++i) {
            // An empty slot enters as its own index, a filled one as the star of its mastery. With
            // slot 0 empty and a mastery of star 2 in slot 1 the list is 0 and 2; its lowest value
            // is 0, so masteries in lists of star 1 and up pass that test.
            if (slots[i] == 0) {
                taken.push_back(static_cast<int>(i));
            } else if (const ZQPetsMastery* m = slots[i] > 0 ? pets->getPetsMasteryForPmid(slots[i]) : nullptr) {
                taken.push_back(m->getStar());
            }
        }
        // Sorted because the test below looks at the first, lowest entry alone.
        std::sort(taken.begin(), taken.end());
        const int top = final != nullptr && final->getPetInfo() != nullptr ? final->getPetInfo()->getMaxlevel() : 0;
        ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
        bool ended = false;
        for (int star = 0; star < kMasteryStars && !ended; ++star) {
            const std::vector<ZQPetsMastery*> list = pets->getPetsMasteryForStar(star);
            // A grade list too short to have its own entry ends the count, like one out of reach.
            if (static_cast<int>(list.size()) <= star || list[star] == nullptr || list[star]->getLearnlevel() > top) break;
            const int gradeStar = list[star]->getStar();
            for (const ZQPetsMastery* m : list) {
                if (m == nullptr) continue;
                // Leaves the list at the first mastery beyond the top level and does not look at
                // those behind it. The count therefore relies on the list being in rising order of
                // learn level.
                if (m->getLearnlevel() > top) break;
                const bool owned = items != nullptr && items->getUserItemForItemVector(m->getLearniiid()) != nullptr &&
                                   items->getUserItemForItemVector(m->getLearniiid())->getValue() > 0;
                // The level tested is that of the pet itself, while the top level above comes from
                // the form looked up for it. An empty list of taken slots sets no lower limit for
                // the grade.
                if (pet->getLevel() >= m->getLearnlevel() && !pets->isHavePetsMastery(pet, m) && owned &&
                    (taken.empty() || taken.front() < gradeStar)) {
                    ++count;
                }
            }
        }
    }
    if (_masteriesButton != nullptr) {
        ZQUserGameFunction* record = functionRecord("FUNCTION_PET_SKILL");
        // A function still marked new gets the badge even when there is nothing to learn.
        const bool badge = count > 0 || (record != nullptr && record->getNew() == 1);
        engine::Node* shown = _masteriesButton->getChildByTag(kBadgeTag);
        if (!badge && shown != nullptr) shown->removeFromParent();
        // Added just when no badge stands there yet, so repeated refreshes do not pile up icons;
        // the tag is how the next call finds it.
        if (badge && shown == nullptr) {
            if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png")) {
                const float width = icon->getContentSize().width;
                if (width > 0) icon->setScale(s(kBadgeScale) / width);
                const engine::Size button = _masteriesButton->getContentSize();
                icon->setPosition(button.width - s(2), button.height - s(2));
                _masteriesButton->addChild(icon, kBadgeZ, kBadgeTag);
            }
        }
    }
    return count;
}

// Expects a pet, which initWithinfo has checked. A pet without a skill leaves the button out;
// otherwise it is made once, and updadePetInfo changes its icon for later pets.
void PetMypetInfo::createPetSkillButton() {
    if (_pet->getPetSkill() == nullptr) return;
    _skillButton = SceneFileButton::create(_pet->getPetSkill()->getIcon(), true);
    if (_skillButton == nullptr) return;
    const engine::Size panel = _panel->getContentSize();
    _skillButton->setPosition(panel.width - s(kRowLeft + 40), panel.height - s(kRowTop + 30));
    _panel->addChild(_skillButton);
    std::weak_ptr<bool> alive = _alive;
    _skillButton->addSceneTouchListener([this, alive](engine::Ref* sender, int type) {
        if (!alive.expired()) touchSkillBangen(sender, type);
    });
}

// Pressing opens the skill's description and releasing closes it. Other event types, and a press
// while a prompt is open, are ignored.
void PetMypetInfo::touchSkillBangen(engine::Ref*, int type) {
    if (type == SceneFileButton::kReleased) {
        removeSkillPrompt();
        return;
    }
    if (type != SceneFileButton::kPressed || _skillPrompt != nullptr || _skillButton == nullptr || _pet == nullptr) return;
    const engine::Size size = _skillButton->getContentSize();
    // The button's upper left corner in world coordinates. The prompt is anchored at its own upper
    // right corner, so it hangs to the left of the button, over the panel.
    const engine::Vec2 corner = _skillButton->convertToWorldSpace(engine::Vec2(0, size.height));
    _skillPrompt = PromptBox::create(corner, UiUtil::getMyPetSkillInfo(_pet->getUpid()), "");
    if (_skillPrompt == nullptr) return;
    // The page keeps its own reference, so the pointer stays valid even if the prompt is taken off
    // its parent elsewhere. removeSkillPrompt gives it back.
    _skillPrompt->retain();
    _skillPrompt->setAnchorPoint(engine::Vec2(1, 1));
    _skillPrompt->setPosition(corner);
}

void PetMypetInfo::removeSkillPrompt() {
    if (_skillPrompt == nullptr) return;
    _skillPrompt->removeFromParent();
    _skillPrompt->release();
    _skillPrompt = nullptr;
}

// --- the feed area ----------------------------------------------------------------------------

std::string PetMypetInfo::feedPercent(int done, int perLevel) {
    // With 8 feeds to a level and 3 done, 100 / 8 * 3 gives 37.5. A level of 0 feeds gives 0
    // instead of a division by zero.
    const double value = perLevel > 0 ? 100.0 / perLevel * done : 0.0;
    return UiUtil::getStrRemoveZero(static_cast<float>(value), 1) + "%";
}

void PetMypetInfo::takePet(ZQMyPetBreedInfo* pet) {
    if (pet == nullptr || pet == _pet) return;  // a lookup that finds nothing keeps the page's pet
    // The new record is retained before the old one is let go. After the swap the old record may
    // be freed, so pointers to it taken earlier must not be used.
    pet->retain();
    if (_pet != nullptr) _pet->release();
    _pet = pet;
}

// Needs a pet. At the top level the area offers evolving. The cool-down matters at the start of a
// level alone: with time left and 0 feeds done it offers to end the wait, while with 2 feeds done
// the same time left still allows feeding.
PetMypetInfo::FeedArea PetMypetInfo::feedAreaFor() const {
    const int top = _pet->getPetInfo() != nullptr ? _pet->getPetInfo()->getMaxlevel() : 0;
    // Evolving wins over the cool-down when both apply.
    if (_pet->getLevel() == top) return FeedArea::Evolve;
    if (_pet->getFeedingtime() > 0 && _pet->getPetsFeedCount() == 0) return FeedArea::FeedingNow;
    return FeedArea::Feed;
}

// Sets the area up for whichever state applies, in both directions. For feeding, the evolving item
// and the note of the top level have to be hidden separately, as updateFeedState does not touch
// them.
void PetMypetInfo::setFeedArea() {
    if (_pet == nullptr) return;
    const FeedArea area = feedAreaFor();
    if (area == FeedArea::Feed) {
        updateFeedState();
        evolutionState(false);
    } else {
        updateFeedOrEvolution(area == FeedArea::FeedingNow);
    }
}

void PetMypetInfo::placeInFeedArea(engine::Node* button) {
    // The feed and action buttons share the panel's lower right corner; one shows at a time.
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    button->setPosition(_panel->getContentSize().width - size.width / 2 - s(kRowLeft), size.height / 2 + s(kRowLeft));
    _panel->addChild(button);
}

// Made the first time feeding is possible. The button reports single clicks and continuous feeding
// through separate listeners, which the two touch methods answer. The progress bar goes with it
// and is shown and hidden together with it from then on.
void PetMypetInfo::createFeedButton() {
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    _feedButton = ClickStraight::create(DataDef::ButtonShapeRevTrape, size, kButtonColor, text("TXT_BASE_FEED"),
                                        _pet->getPetsFeedFoodNumber(), "icon_foods.png");
    if (_feedButton == nullptr) return;
    placeInFeedArea(_feedButton);
    std::weak_ptr<bool> alive = _alive;
    _feedButton->addClickOneListener([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) touchOnceFeed(sender);
    });
    _feedButton->addClickStraight([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) touchContinuousFeed(sender);
    });
    _bar = TimeProgress::createTimeProgress(s(kBarSize), _pet->getPetsFeedCount(), _pet->getFoodNum(), false);
    if (_bar != nullptr) {
        // The bar ends 12 units left of the button, whose position is its centre. Half the bar's
        // height is taken off because the bar is placed by its lower edge, which brings the two
        // middles level.
        _bar->setPosition(_feedButton->getPositionX() - size.width / 2 - s(kBarSize.width) - s(12),
                          _feedButton->getPositionY() - s(kBarSize.height) / 2);
        _panel->addChild(_bar);
    }
    feedPetUpdateProgressUI();
}

// Brings bar, percentage and food price up to the held record. It does not look at whether the
// area should change; feedPetUpdateUI adds that.
void PetMypetInfo::feedPetUpdateProgressUI() {
    if (_pet == nullptr) return;
    if (_bar != nullptr) {
        _bar->updateProgress(_pet->getPetsFeedCount(), _pet->getFoodNum(), false);
        if (_bar->getTimeLabel() != nullptr) {
            // Written after updateProgress, so the percentage is the text that stays on the bar.
            _bar->getTimeLabel()->setString(feedPercent(_pet->getPetsFeedCount(), _pet->getFoodNum()));
        }
    }
    if (_feedButton != nullptr) {
        const int perFeed = _pet->getPetsFeedFoodNumber();
        _feedButton->setNumber(perFeed);
        if (_feedButton->getNumberLabel() != nullptr) {
            // With 40 food and 50 needed for a feed the number is red. Without an account it stays
            // white.
            const bool shortOfFood = myAccount != nullptr && myAccount->getFood() < perFeed;
            _feedButton->getNumberLabel()->setColor(shortOfFood ? kShortColor : kWhite);
        }
    }
}

void PetMypetInfo::feedPetUpdateUI() {
    feedPetUpdateProgressUI();
    judgePetState();
}

// Switches away from feeding when the state has changed, and does nothing while feeding applies.
// That also prevents a loop: updateFeedState reaches this method through feedPetUpdateUI, so
// calling updateFeedState from here would go round without end.
void PetMypetInfo::judgePetState() {
    if (_pet == nullptr) return;
    const FeedArea area = feedAreaFor();
    if (area != FeedArea::Feed) updateFeedOrEvolution(area == FeedArea::FeedingNow);
}

// Shows the feed button and bar again, or creates them the first time, and hides the clock and the
// action button that share the corner.
void PetMypetInfo::updateFeedState() {
    if (_feedButton != nullptr) {
        _feedButton->setVisible(true);
        if (_bar != nullptr) _bar->setVisible(true);
        feedPetUpdateUI();
    } else {
        createFeedButton();
    }
    clockCreate(false);
    if (_actionButton != nullptr) _actionButton->setVisible(false);
}

// One button serves both ending the wait and evolving. Its colour and caption change, and
// _actionFeedingNow records the present meaning, which the listener's target reads at the tap.
// Because the listener stays the same, the button is created once.
void PetMypetInfo::updateFeedOrEvolution(bool feedingNow) {
    if (_pet == nullptr) return;
    // Saved before clockCreate runs below, which uses it for the first text of a new clock.
    if (feedingNow) _savedFeedingTime = _pet->getFeedingtime();
    const engine::Color3B colour = feedingNow ? kFeedingNowColor : kButtonColor;
    const std::string caption = text(feedingNow ? "TXT_BASE_FEEDING_NOW" : "TXT_BASE_EVOLVE");
    if (_actionButton == nullptr) {
        const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
        _actionButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, colour, caption, -1);
        if (_actionButton == nullptr) return;
        placeInFeedArea(_actionButton);
        std::weak_ptr<bool> alive = _alive;
        _actionButton->addTouchEndedListener([this, alive](engine::Ref* sender, TouchType) {
            if (!alive.expired()) touchFeedOrEvolution(sender);
        });
    } else {
        _actionButton->setColor(colour);
        _actionButton->setText(caption);
    }
    // Must come before evolutionState: for a final form that call hides the button again and shows
    // a note in its place.
    _actionButton->setVisible(true);
    _actionFeedingNow = feedingNow;
    if (_feedButton != nullptr) _feedButton->setVisible(false);
    if (_bar != nullptr) _bar->setVisible(false);
    clockCreate(feedingNow);
    evolutionState(!feedingNow);
}

// Builds the clock at the first call, even when it is to be hidden, and shows or hides it at the
// end. The first text comes from the saved time. On later calls a running cool-down starts the
// one-second timer again and sets the text from the record; without a cool-down, visibility alone
// changes.
void PetMypetInfo::clockCreate(bool visible) {
    if (_pet == nullptr) return;
    const bool coolingDown = _pet->getFeedingtime() > 0 && _pet->getPetsFeedCount() == 0;
    if (_clock == nullptr) {
        _clock = engine::Node::create();
        _clockLabel = LabelEx::createWithBMFont(font(), "", kFontSize, kWhite);
        // The clock needs both nodes. Clearing both pointers when one is missing lets the next
        // call try again from the start.
        if (_clock == nullptr || _clockLabel == nullptr) {
            _clock = nullptr;
            _clockLabel = nullptr;
            return;
        }
        _clockLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        _clock->addChild(_clockLabel);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_clock.png")) {
            const float width = icon->getContentSize().width;
            if (width > 0) icon->setScale(s(kClockIcon) / width);
            icon->setPosition(s(kClockIcon) / 2 + s(4), 0);
            _clock->addChild(icon);
        }
        const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
        const engine::Size panel = _panel->getContentSize();
        _clock->setPosition(panel.width - size.width - s(kRowLeft) - s(kClockIcon + 12), size.height / 2 + s(kRowLeft));
        _panel->addChild(_clock);
        _clockLabel->setString(UiUtil::timeStringFromSecond(_savedFeedingTime, 1));
        if (_savedFeedingTime > 0) schedule(ENGINE_SEL_SCHEDULE(PetMypetInfo::updataTime), 1.0f);
    } else if (coolingDown) {
        schedule(ENGINE_SEL_SCHEDULE(PetMypetInfo::updataTime), 1.0f);
        _clockLabel->setString(UiUtil::timeStringFromSecond(_pet->getFeedingtime(), 1));
    }
    _clock->setVisible(visible);
}

// Runs once a second. The pet is looked up again each time, so the text follows the manager's
// record and not a count kept here. At 0 the timer stops and the page is refreshed, which brings
// the feed button back unless the pet is to evolve.
void PetMypetInfo::updataTime(float) {
    takePet(fetch(_pet));
    if (_pet == nullptr) return;
    if (_clockLabel != nullptr) _clockLabel->setString(UiUtil::timeStringFromSecond(_pet->getFeedingtime(), 1));
    if (_pet->getFeedingtime() > 0) return;
    unschedule(ENGINE_SEL_SCHEDULE(PetMypetInfo::updataTime));
    updateInfo();
    setFeedArea();
}

// Answers the tutorial's notification by pointing at the button in the feed corner. The action
// button is preferred once it exists; both stand at the same place, so the hand is right for
// either.
void PetMypetInfo::addArrowFeedButton(engine::Ref*) {
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    hand->dismissArrowsSprite();
    GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    if (guide != nullptr && guide->isRunScript() && guide->getScriptCount() == kFeatureGuideFeedStep) {
        if (_actionButton != nullptr) _actionButton->setButtonType(1);
        if (_feedButton != nullptr) _feedButton->setButtonType(1);
    }
    BaseButton* target = _actionButton != nullptr ? static_cast<BaseButton*>(_actionButton) : _feedButton;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (target == nullptr || scene == nullptr || _pet == nullptr) return;
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    // The hand is added to the scene, while the button's position counts within the panel, so it
    // is converted to world coordinates first.
    const engine::Vec2 at = target->getParent() != nullptr ? target->getParent()->convertToWorldSpace(target->getPosition())
                                                           : target->getPosition();
    hand->showArrowsSpritePoint(scene, engine::Vec2(at.x + size.width / 2, at.y + size.height + s(kHandRise)), 0, false,
                                size, at);
    const ZQPetInfo* form = _pet->getPetInfo();
    // At the top level of a form without a successor there is nothing to feed or evolve, so the
    // hand just shown is taken away again.
    if (form != nullptr && _pet->getLevel() == form->getMaxlevel() && form->getNextpiid() == 0) hand->dismissArrowsSprite();
}

void PetMypetInfo::touchFeedOrEvolution(engine::Ref*) {
    if (_actionFeedingNow) {
        filshFeedPet();
    } else {
        EvolutionPet();
    }
}

// Offers to end the wait for gems. The price follows from the time left when the dialog opens and
// is what the button shows and the request carries, even if some seconds pass before the tap.
void PetMypetInfo::filshFeedPet() {
    takePet(fetch(_pet));
    if (_pet == nullptr || myAccount == nullptr) return;
    const int price = UiUtil::getGemsForTime(_pet->getFeedingtime());
    const bool enough = myAccount->getGems() >= price;
    ButtonType button;
    button.kind = 1;
    button.iconName = "icon_gems.png";
    button.buttonColor = kFeedingNowColor;
    button.caption = UiUtil::IntToSting(price);
    button.countdown = _pet->getFeedingtime();
    if (!enough) button.captionColor = kPriceShortColor;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BASE_FEEDING_NOW"),
                                                text("TXT_PET_FEEDING_NOW_TIPS"), 1, &button, nullptr);
    if (dialog == nullptr) return;
    const int upid = _pet->getUpid();
    std::weak_ptr<bool> alive = _alive;
    // The callback carries its own copies of id, price and affordability, because the dialog can
    // outlive the page. The request needs none of the page's members and is sent in either case;
    // the check of `alive` comes just before the page is refreshed.
    dialog->leftBtnCallBack = [this, alive, dialog, upid, price, enough](const std::string&, BaseButton*, TouchType) {
        // The wait may have run out (or the pet left) while the dialog was open: nothing to pay for then.
        PetsManager* pets = petsManager();
        const ZQMyPetBreedInfo* waiting = pets != nullptr ? pets->getMyPetBreedInfoForUpid(upid) : nullptr;
        if (waiting == nullptr || waiting->getFeedingtime() <= 0) {
            dialog->removeWindowFromParent();
            return;
        }
        // Whether the gems suffice was decided when the dialog opened. If not, the tap leads to
        // the shop and no request is sent.
        if (!enough) {
            place(GotoShopLayer::createGotoShopLayer(false));
            dialog->removeWindowFromParent();
            return;
        }
        OperationSceneServerLogic::requestFinishUserPetsFeedCD(upid, price);
        dialog->removeWindowFromParent();
        if (alive.expired()) return;
        takePet(fetch(_pet));
        // Puts the feed button back directly, then updateInfo renews the numbers.
        updateFeedState();
        updateInfo();
    };
    dialog->addAtSceneCenter(true, true);
}

void PetMypetInfo::refreshCard() {
    // The page lives in the my-pets window's grid, whose card of this pet shows its level.
    if (auto* grid = dynamic_cast<PetMypetTableView*>(getParent()); grid != nullptr && _pet != nullptr) {
        grid->upuataLvel(engine::Integer::create(_pet->getUpid()));
    }
}

// Handles one click. An ordinary feed is applied to the local model alone, while the button keeps
// counting the clicks. The server hears of them together in sendMessage, once the food runs out or
// this click completes the level. With 8 feeds to a level, the click made at 7 done takes that
// branch.
void PetMypetInfo::touchOnceFeed(engine::Ref* sender) {
    if (sender == nullptr || _pet == nullptr || _feedButton == nullptr || myAccount == nullptr) return;
    ZQMyPetBreedInfo* fresh = fetch(_pet);
    if (fresh == nullptr) return;
    const int count = _feedButton->getNumTime();
    const bool shortOfFood = myAccount->getFood() < _pet->getPetsFeedFoodNumber();
    if (shortOfFood || _pet->getPetsFeedCount() == fresh->getFoodNum() - 1) {
        sendMessage(count);
        // The counted clicks have been handed over; without the reset the next message would
        // include them again.
        _feedButton->setNumTime(0);
        _feedButton->stopAll(true);
        return;
    }
    OperationSceneServerLogic::subtractUserPetsFeed(_pet->getUpid(), 1);
    // subtractUserPetsFeed works on the model's record, so the page looks the pet up again before
    // drawing the new progress.
    takePet(fetch(_pet));
    createAction();
    feedPetUpdateProgressUI();
}

// Passes on the number of clicks the button has collected while held; sendMessage decides what can
// be sent.
void PetMypetInfo::touchContinuousFeed(engine::Ref* sender) {
    if (sender == nullptr || _feedButton == nullptr) return;
    sendMessage(_feedButton->getNumTime());
}

// Reports `count` feeds to the server and applies the last of them locally, the earlier ones
// having been applied click by click in touchOnceFeed. Food and progress are read first, because
// the local feed changes them and the test for a completed level needs the values from before.
void PetMypetInfo::sendMessage(int count) {
    if (_pet == nullptr || myAccount == nullptr) return;
    const int food = myAccount->getFood();
    const int perFeed = _pet->getPetsFeedFoodNumber();
    const int done = _pet->getPetsFeedCount();
    const int perLevel = _pet->getFoodNum();
    if (_feedButton != nullptr) _feedButton->setIsEnd(false);
    const bool shortOfFood = food < perFeed;
    if (shortOfFood) {
        if (_feedButton == nullptr) return;
        // The button is stopped before the purchase window opens, so a held finger does not go on
        // feeding behind it. The amount offered is the missing part: 50 needed and 20 in hand
        // gives 30.
        _feedButton->stopAll(true);
        _feedButton->unscher();
        if (BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(kFoodId, perFeed - food)) {
            buy->setTag(kBuyFoodTag);
            buy->delegate = this;
            buy->addAtSceneCenter(true, true);
        }
        // The click that found too little food was counted by the button but not fed. Of 3 clicks,
        // the third unpaid, 2 are sent.
        --count;
    }
    if (count <= 0 || _feedButton == nullptr || done >= perLevel) return;
    // At the start of a level no feed is taken while the cool-down runs.
    if (done == 0 && _pet->getFeedingtime() > 0) return;
    const int upid = _pet->getUpid();
    OperationSceneServerLogic::requestUserPetsFeed(upid, count);
    dismissFeedHand();
    // With food short, the feeds just sent are already in the local model and there is nothing
    // left to apply.
    if (shortOfFood) return;
    createAction();
    // The model's local feed: food, experience, cool-down, the second slot, sound, tutorial stage, daily counter.
    OperationSceneServerLogic::subtractUserPetsFeed(upid, 1);
    takePet(fetch(_pet));
    feedPetUpdateProgressUI();
    // `done` is the number before this feed. With 8 to a level, a `done` of 7 gets past this line
    // and is treated as a level gained; 6 or less stops here.
    if (done < perLevel - 1) return;
    // The flash compares the fresh record with the saved values, so saving the new ones has to
    // follow it.
    createUpAction(_pet, _pet);
    saveStats();
    judgePetState();
    if (_petReady) cheer(true);
    refreshCard();
    updateInfo();
    upLevelAnimation();
}

// Receives the go-ahead from the three kinds of purchase the page opens, told apart by the
// dialog's tag: the rename item, food, and anything else taken as the evolving item. A further
// purchase with this page as delegate needs its own tag and a branch ahead of the evolving one.
void PetMypetInfo::GemsBuyBtnClick(CommonDialog* dialog) {
    if (dialog == nullptr || _pet == nullptr || myAccount == nullptr) return;
    if (dialog->getTag() == kBuyNicknameTag) {
        const InputDialog* rename = getRenameDialog();
        if (rename == nullptr) return;
        // The name is read from the rename dialog, still open behind the purchase, and checked
        // again because it is the text as it stands now that will be sent.
        if (nameLengthFits(rename->inputText)) {
            sendNewName(rename->inputText);
        } else {
            refusal(text("TXT_CHANGE_NICKNAME_NOTE_ERROR"));
        }
        return;
    }
    if (dialog->getTag() != kBuyFoodTag) {
        const ZQPetInfo* form = _pet->getPetInfo();
        // Without a next form no evolving is requested.
        if (form == nullptr || form->getNextpiid() < 1) return;
        OperationSceneServerLogic::requestMyPetEvolve(_pet->getUpid());
        showEvolveCard();
        return;
    }
    const int upid = _pet->getUpid();
    // Tell the server only of a feed the model takes: not in the cool-down at the level's start nor past its end.
    const bool feedable = _pet->getPetsFeedCount() < _pet->getFoodNum() &&
                          !(_pet->getPetsFeedCount() == 0 && _pet->getFeedingtime() > 0);
    if (_bar != nullptr && feedable) {
        createAction();
        OperationSceneServerLogic::requestUserPetsFeed(upid, 1);
        OperationSceneServerLogic::subtractUserPetsFeed(upid, 1);
        dismissFeedHand();
        cheer(false);
    }
    // Done even when no feed was possible, so the page shows the state after the purchase. The
    // flash comes before saveStats, as it compares with the values saved last.
    ZQMyPetBreedInfo* fresh = fetch(_pet);
    createUpAction(_pet, fresh);
    takePet(fresh);
    feedPetUpdateUI();
    updateInfo();
    refreshCard();
    saveStats();
    upLevelAnimation();
}

// --- the figure and its effects ---------------------------------------------------------------

std::string PetMypetInfo::petSceneFile(int pbid) {
    // The folder and the file carry the same id: 12 gives res/pets/petbreed_12/petbreed_12.ccbi.
    const std::string id = std::to_string(pbid);
    return "res/pets/petbreed_" + id + "/petbreed_" + id + ".ccbi";
}

// Replaces the figure by that of the held pet. The pointer is cleared and the figure marked not
// ready before loading, so a species without a row or a file that does not hold a PetNode leaves
// the page without a figure, which the animation methods allow for.
void PetMypetInfo::createSceneFileAction() {
    _tapCount = 0;
    if (_petAnimation != nullptr) {
        _petAnimation->removeFromParentAndCleanup(true);
        _petAnimation = nullptr;
    }
    _petReady = false;
    const ZQPetInfo* form = _pet != nullptr ? _pet->getPetInfo() : nullptr;
    if (form == nullptr || _panel == nullptr) return;
    const std::string file = petSceneFile(form->getPbid());
    engine::SceneReader* reader = SceneFileFactory::newReader(file);
    engine::Node* root = reader->readNodeGraphFromFile(file);
    // Copied before the reader is released. The destructor uses the names to let the sheets'
    // textures go.
    _loadedSheets.insert(reader->getLoadedSpriteSheets().begin(), reader->getLoadedSpriteSheets().end());
    reader->release();
    _petAnimation = dynamic_cast<PetNode*>(root);
    if (_petAnimation == nullptr) return;
    if (!form->getChangecolor().empty()) _petAnimation->setHSV(form->getChangecolor());
    const engine::Size panel = _panel->getContentSize();
    const engine::Sprite* body = _petAnimation->getMSprite();
    // Lowers the figure so that the middle of its body, and not its origin, is at half the panel's
    // height. With a panel 400 high and the body's middle at 60, the figure is placed at 140.
    const float bodyMiddle = body != nullptr ? body->getBoundingBox().getMidY() : 0.f;
    _petAnimation->setScale(1.f);
    _petAnimation->setPosition(s(kPetAreaLeft) + (panel.width - s(kPetAreaLeft)) / 2, panel.height / 2 - bodyMiddle);
    _panel->addChild(_petAnimation, kPetZ);
    _petAnimation->playByName("idle_rb");
    // Takes effect when the page is already on stage, as after a change of pet. During
    // construction it does nothing, and onEnter does the work.
    hookPetAnimation();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches on the figure are passed on to other listeners too, so it does not block what lies
    // around or beneath it.
    listener->setSwallowTouches(false);
    std::weak_ptr<bool> alive = _alive;
    PetNode* figure = _petAnimation;  // the listener lives and dies with the figure
    listener->onTouchBegan = [figure](engine::Touch* touch, engine::Event*) {
        // The touch is tested against the body's box, or the node's own area if there is no body
        // sprite. A hidden figure takes no touches.
        const engine::Sprite* sprite = figure->getMSprite();
        const engine::Rect area = sprite != nullptr ? sprite->getBoundingBox() : figure->rect();
        return figure->isVisible() && area.containsPoint(figure->convertTouchToNodeSpace(touch));
    };
    listener->onTouchEnded = [this, alive](engine::Touch*, engine::Event*) {
        if (!alive.expired()) touchPet();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _petAnimation);
}

// Requires a figure on stage whose user object is its animation manager; otherwise nothing is
// attached, and the figure does not become ready for taps.
void PetMypetInfo::hookPetAnimation() {
    if (_petAnimation == nullptr || !_petAnimation->isRunning()) return;
    auto* manager = dynamic_cast<engine::AnimationManager*>(_petAnimation->getUserObject());
    if (manager == nullptr) return;
    std::weak_ptr<bool> alive = _alive;
    manager->setAnimationCompletedCallback([this, alive](engine::Node*, const std::string& name) {
        if (!alive.expired()) sceneFileActionEnd(name);
    });
}

// Called when a sequence ends. Walk, cheer and attack return to idle, except that the first walk
// after a tap is played a second time. Other sequences, idle among them, just mark the figure
// ready.
void PetMypetInfo::sceneFileActionEnd(const std::string& name) {
    _petReady = true;
    if (name != "walk_rb" && name != "cheer_rb" && name != "attack_rb") return;
    if (name == "walk_rb" && _walkCount == 1) {
        _petAnimation->playByName("walk_rb");
        _walkCount = 0;
        // Lets the next tap count as the second one. touchPet had set the count back to 0 when the
        // walk began.
        _tapCount = 1;
        return;
    }
    _petAnimation->playByName("idle_rb");
}

// Taps go round in three: the first walks (twice), the second attacks, the third cheers and starts
// over. The counter runs 0 to 1 and back to 0 at the walk, is set to 1 by its end, becomes 2 at
// the attack and 3 at the cheer, then 0.
void PetMypetInfo::touchPet() {
    auto* manager =
        _petAnimation != nullptr ? dynamic_cast<engine::AnimationManager*>(_petAnimation->getUserObject()) : nullptr;
    // A tap counts when an idle sequence was the last to complete. _petReady alone would not do,
    // as it is also set between the two walks.
    if (manager == nullptr || !_petReady || manager->getLastCompletedSequenceName() != "idle_rb") return;
    _petReady = false;
    ++_tapCount;
    if (_tapCount == 1) {
        ++_walkCount;
        _petAnimation->playByName("walk_rb");
        _tapCount = 0;
    } else if (_tapCount == 2) {
        _petAnimation->playByName("attack_rb");
    } else if (_tapCount >= 3) {
        _petAnimation->playByName("cheer_rb");
        _tapCount = 0;
    }
}

// Plays the cheer unless it was the last sequence to complete, and blocks taps until a sequence
// ends. With `later` the start is queued on the scheduler, so the code that follows in the caller
// runs first.
void PetMypetInfo::cheer(bool later) {
    auto* manager =
        _petAnimation != nullptr ? dynamic_cast<engine::AnimationManager*>(_petAnimation->getUserObject()) : nullptr;
    if (manager == nullptr || manager->getLastCompletedSequenceName() == "cheer_rb") return;
    _petReady = false;
    if (!later) {
        _petAnimation->playByName("cheer_rb");
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    PetNode* figure = _petAnimation;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive, figure] {
        // The figure may have been rebuilt for another pet in between.
        if (!alive.expired() && _petAnimation == figure) figure->playByName("cheer_rb");
    });
}

// Plays the effect at the figure's place. One still running is removed first, so they do not pile
// up. The callback compares its own effect with the present one, so the end of an older effect
// cannot remove a newer one.
void PetMypetInfo::upLevelAnimation() {
    evolutionAnimationOver();
    if (_panel == nullptr) return;
    engine::Node* effect = SceneFileFactory::createNode(kLevelUpFile);
    if (effect == nullptr) return;
    effect->setScale(1.f);
    if (_petAnimation != nullptr) effect->setPosition(_petAnimation->getPosition());
    _panel->addChild(effect, kLevelUpZ);
    _levelUpEffect = effect;
    if (auto* manager = dynamic_cast<engine::AnimationManager*>(effect->getUserObject())) {
        std::weak_ptr<bool> alive = _alive;
        manager->setAnimationCompletedCallback([this, alive, effect](engine::Node*, const std::string&) {
            if (!alive.expired() && _levelUpEffect == effect) evolutionAnimationOver();
        });
    }
}

// The pointer is cleared before the node is removed, so a call arriving during the removal finds
// nothing left to do.
void PetMypetInfo::evolutionAnimationOver() {
    if (_levelUpEffect == nullptr) return;
    engine::Node* effect = _levelUpEffect;
    _levelUpEffect = nullptr;
    effect->removeFromParent();
}

// Purely visual: the cost of a feed and a food icon rise from the button, fade within half a
// second and remove themselves, so no pointer to them is kept. Nothing is shown when the food no
// longer covers a feed.
void PetMypetInfo::createAction() {
    if (_pet == nullptr || _feedButton == nullptr || myAccount == nullptr) return;
    const int perFeed = _pet->getPetsFeedFoodNumber();
    if (myAccount->getFood() < perFeed) return;
    LabelEx* amount = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                "- " + UiUtil::IntToSting(perFeed), 20, engine::Color3B(170, 249, 255));
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_foods.png");
    const engine::Vec2 at = _feedButton->getPosition();
    engine::Node* parts[] = {amount, icon};
    for (engine::Node* part : parts) {
        if (part == nullptr) continue;
        part->setPosition(at);
        _panel->addChild(part, kFeedbackZ);
        part->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(0.5f, engine::Vec2(0, s(100))), engine::FadeOut::create(0.5f)),
            engine::RemoveSelf::create()));
    }
    // The label is centred on the button; the icon is moved left by half the text's width and 12
    // more units, which puts it in front of the number.
    if (icon != nullptr) {
        const float width = icon->getContentSize().width;
        if (width > 0) icon->setScale(s(20) / width);
        const float left = amount != nullptr ? amount->getContentSize().width * amount->getScaleX() / 2 : 0.f;
        icon->setPositionX(at.x - left - s(12));
    }
}

void PetMypetInfo::addPetSkillArrow(engine::Ref*) {
    if (_masteriesButton == nullptr || _panel == nullptr) return;
    // The button is anchored at its lower left corner; the hand and the shield go by its middle.
    const engine::Size size = _masteriesButton->getContentSize();
    const engine::Vec2 middle = _masteriesButton->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(_panel, middle + engine::Vec2(0, s(kHandRise) + size.height / 2), 0,
                                                       false, size, middle);
}

// --- evolving, renaming and releasing ----------------------------------------------------------

namespace {
// The rename button's centre is 28 units behind the end of the name, and the release button's
// centre 56 further on.
constexpr float kNameButtonGap = 28;
constexpr float kReleaseGap = 56;
constexpr float kEvolveItemInset = 40;
constexpr int kEvolveItemStep = 100330;
constexpr int kEvolveStep = 100350;
constexpr int kTutorialState = 9;
constexpr float kSpinnerSize = 40;
const engine::Color3B kReleaseColor(186, 64, 64);
const engine::Color3B kOkColor(242, 146, 41);

// An item the player has no entry for counts as 0, the same as one used up.
int ownedCount(int iiid) {
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQUserItem* owned = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;
    return owned != nullptr ? owned->getValue() : 0;
}
const ZQItemInfo* itemRow(int iiid) {
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    return items != nullptr ? items->getItemInfoForIiid(iiid) : nullptr;
}
}  // namespace

// size() counts bytes, not characters. In UTF-8 six characters of three bytes each reach the limit
// of 18, and a single one already meets the minimum of 3.
bool PetMypetInfo::nameLengthFits(const std::string& name) { return name.size() >= 3 && name.size() <= 18; }

// The grid is found through the parent on each call. It is null while the page is not in one, and
// the callers then skip the grid's part.
PetMypetTableView* PetMypetInfo::grid() const { return dynamic_cast<PetMypetTableView*>(getParent()); }

// Shows what evolving costs, or for a form without an evolving item a note that the top is
// reached, in which case the action button is hidden. An item without a next form changes nothing.
// Hiding covers both the item and the note, since either may have been shown before.
void PetMypetInfo::evolutionState(bool show) {
    if (!show) {
        if (_evolveItem != nullptr) _evolveItem->setVisible(false);
        if (_maxLevelNote != nullptr) _maxLevelNote->setVisible(false);
        return;
    }
    const ZQPetInfo* form = _pet != nullptr ? _pet->getPetInfo() : nullptr;
    if (form == nullptr || _panel == nullptr) return;
    const ZQItemInfo* item = itemRow(form->getEvolveiiid());
    if (item != nullptr) {
        if (form->getNextpiid() < 1) return;
        if (_evolveItem == nullptr) {
            _evolveItem = ImageAndNumNode::create(item->getIiid(), form->getEvolvevalue());
            if (_evolveItem == nullptr) return;
            const engine::Size button = ScDataManager::getInstance()->getButtonSize_166X64();
            const float buttonLeft = _panel->getContentSize().width - button.width - s(kRowLeft);
            _evolveItem->setPosition(buttonLeft - s(kEvolveItemInset), button.height / 2 + s(kRowLeft));
            _panel->addChild(_evolveItem);
            // Runs when the item node is first made, not on later updates, so the step is started
            // at most once per page.
            runTutorialStep(kEvolveItemStep);
        } else {
            _evolveItem->updataContent(item->getIiid(), form->getEvolvevalue());
        }
        _evolveItem->setVisible(true);
        return;
    }
    // A final form: no evolving, the note in its place.
    if (_actionButton != nullptr) _actionButton->setVisible(false);
    if (_evolveItem != nullptr) _evolveItem->setVisible(false);
    if (_maxLevelNote == nullptr) {
        _maxLevelNote = LabelEx::createWithBMFont(font(), text("TXT_PET_LEVEL_MAX_TIPS"), kFontSize, kValueColor);
        if (_maxLevelNote == nullptr) return;
        _maxLevelNote->setAnchorPoint(engine::Vec2(1, 0.5f));
        _maxLevelNote->setPosition(_panel->getContentSize().width - s(kRowLeft), s(kRowLeft) + s(32));
        _panel->addChild(_maxLevelNote);
    }
    _maxLevelNote->setVisible(true);
}

// Evolves at once if the player owns enough of the item, and otherwise offers the missing part: 10
// needed and 4 owned opens a purchase of 6. That purchase comes back through GemsBuyBtnClick,
// which sends the same request.
void PetMypetInfo::EvolutionPet() {
    if (_pet == nullptr || myAccount == nullptr) return;
    if (myAccount->getState() == kTutorialState && myAccount->getNewuser() == 5) {
        ArrowsSprite::getInstance()->dismissArrowsSprite();
    }
    const ZQPetInfo* form = _pet->getPetInfo();
    // Without a next form there is nothing to become: no request, no purchase.
    if (form == nullptr || form->getNextpiid() < 1) return;
    const ZQItemInfo* item = itemRow(form->getEvolveiiid());
    if (item == nullptr) return;
    const int owned = ownedCount(item->getIiid());
    const int need = form->getEvolvevalue();
    if (owned >= need) {
        // The tutorial moves from 4 to 5 when the player evolves with the items in hand; this
        // happens before the request goes out.
        if (myAccount->getState() == kTutorialState && myAccount->getNewuser() == 4) {
            myAccount->setNewuser(5, true, true);
            runTutorialStep(kEvolveStep);
        }
        OperationSceneServerLogic::requestMyPetEvolve(_pet->getUpid());
        showEvolveCard();
        return;
    }
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(item->getIiid(), need - owned);
    if (buy == nullptr) return;
    // It gets a name and neither of the two tags, which is how GemsBuyBtnClick ends up in its
    // evolving branch.
    buy->setName(kBuyEvolveName);
    buy->delegate = this;
    buy->addAtSceneCenter(true, true);
}

// Covers the scene with the result card. The page behind it still shows the old form and is
// redrawn when the card is touched. Card and listener belong to the scene and may outlive the
// page, hence the weak pointer.
void PetMypetInfo::showEvolveCard() {
    ZQMyPetBreedInfo* fresh = fetch(_pet);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    BattleEndAction* card = scene != nullptr ? BattleEndAction::createAction(fresh != nullptr ? fresh : _pet,
                                                                             ActionStateEvolve, 0)
                                             : nullptr;
    if (card == nullptr) return;
    std::weak_ptr<bool> alive = _alive;
    card->addTouchEndedListener([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) createEvolveEnd(sender);
    });
    scene->addChild(card, kEvolveCardZ);
}

// Takes the evolved record and redraws the whole page, figure and name included, because the
// species has changed. If the lookup finds nothing, the pet already held is redrawn.
void PetMypetInfo::createEvolveEnd(engine::Ref*) {
    updadePetInfo(fetch(_pet));
    evolutionState(false);
    refreshCard();
}

void PetMypetInfo::createRenameButton() {
    _renameButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", s(kSmallButton), kButtonColor,
                                                      "icon_changename.png", true);
    if (_renameButton == nullptr) return;
    _renameButton->setSwallowTouchbutton(true);
    // Added without a position: the name is still empty here, and placeNameButtons puts the button
    // behind it once showName has set the text.
    _panel->addChild(_renameButton);
    std::weak_ptr<bool> alive = _alive;
    _renameButton->addTouchEndedListener([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) changeName(sender);
    });
}

void PetMypetInfo::createFreePetButton() {
    _releaseButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", s(kSmallButton),
                                                       kReleaseColor, "icon_release_pet.png", true);
    if (_releaseButton == nullptr) return;
    _releaseButton->setSwallowTouchbutton(true);
    _panel->addChild(_releaseButton);
    // Placed before the gate, so a closed but visible button also stands where it belongs. The
    // rename button, from which its place is measured, already exists by then.
    placeNameButtons();
    if (!gate(_releaseButton, "FUNCTION_RELEASE_PET")) return;
    std::weak_ptr<bool> alive = _alive;
    _releaseButton->addTouchEndedListener([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) Freeingpet(sender);
    });
}

// Must run whenever the name's text changes. The release button is measured from the rename button
// and keeps its old place if there is none.
void PetMypetInfo::placeNameButtons() {
    if (_name == nullptr) return;
    const float nameRight = _name->getPositionX() + _name->getContentSize().width * _name->getScaleX();
    if (_renameButton != nullptr) {
        _renameButton->setPosition(nameRight + s(kNameButtonGap), _name->getPositionY());
        if (_releaseButton != nullptr) {
            _releaseButton->setPosition(_renameButton->getPositionX() + s(kReleaseGap), _name->getPositionY());
        }
    }
}

// Grey marks a pet that cannot be released. The conditions are the same as in Freeingpet, which
// checks them again at the tap; a new reason has to be added in both places.
void PetMypetInfo::colourReleaseButton() {
    if (_releaseButton == nullptr || _pet == nullptr) return;
    PetsManager* pets = petsManager();
    const bool inTeam = pets != nullptr && pets->isHaveMypetPartnerForUpid(_pet->getUpid());
    const bool kept = _pet->getGetway() == 1 || inTeam || _pet->getState() == 1;
    _releaseButton->setColor(kept ? kGrey : kReleaseColor);
}

// Opens the rename dialog. The first change of name costs nothing; a pet renamed before needs one
// item, shown as an icon and a 1 on the button, red when the player has none. The check itself
// happens in questChangePetName.
void PetMypetInfo::changeName(engine::Ref*) {
    if (_pet == nullptr) return;
    const bool namedBefore = _pet->getIsChangeName();
    const std::string prompt = text(namedBefore ? "TXT_CHANGE_NICKNAME_CARD_FREE" : "TXT_CHANGE_NICKNAME_FIRST_FREE") +
                               "\n" + text("TXT_CHANGE_NICKNAME_LENGTH_NOTE");
    const int itemId = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHANGE_PET_NICKNAME_ITEM");
    // A dialog left open is closed first, so the lookup by tag finds the new one.
    if (InputDialog* open = getRenameDialog()) open->removeWindowFromParent();
    InputDialog* dialog = InputDialog::Create(text("TXT_CHANGE_PET_NICKNAME"), prompt, InputDialog::kTwoButtons);
    if (dialog == nullptr) return;
    dialog->setTag(kRenameDialogTag);
    dialog->addAtSceneCenter(true, true);
    std::weak_ptr<bool> alive = _alive;
    if (dialog->leftButton != nullptr) {
        // The button belongs to the dialog, so the dialog lives while its listener runs.
        dialog->leftButton->addTouchEndedListener([dialog](engine::Ref*, TouchType) { dialog->removeWindowFromParent(); });
    }
    BaseButton* rename = dialog->rightButton;
    if (rename == nullptr) return;
    const ZQItemInfo* item = itemRow(itemId);
    if (namedBefore && item != nullptr && !item->getIcon().empty()) {
        const engine::Size size = rename->getContentSize();
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(item->getIcon())) {
            const float width = icon->getContentSize().width;
            if (width > 0) icon->setScale(s(16) / width);
            icon->setPosition(size.width - s(16), size.height - s(8));
            rename->addChild(icon);
            const engine::Color3B colour = ownedCount(itemId) > 0 ? kWhite : kShortColor;
            if (LabelEx* one = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), "1",
                                                         16, colour)) {
                one->setAnchorPoint(engine::Vec2(1, 0.5f));
                one->setPosition(icon->getPositionX() - s(8), icon->getPositionY());
                rename->addChild(one);
            }
        }
    }
    rename->addTouchEndedListener([this, alive](engine::Ref* sender, TouchType) {
        if (!alive.expired()) questChangePetName(sender);
    });
}

// Checks the length, then sends if the change is free or the item is owned. Otherwise the item is
// offered for sale. The dialog stays open meanwhile, since GemsBuyBtnClick reads the name from it
// afterwards.
void PetMypetInfo::questChangePetName(engine::Ref*) {
    InputDialog* dialog = getRenameDialog();
    if (dialog == nullptr || _pet == nullptr) return;
    const std::string name = dialog->inputText;
    if (!nameLengthFits(name)) {
        refusal(text("TXT_CHANGE_NICKNAME_LENGTH_NOTE"));
        return;
    }
    const int itemId = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHANGE_PET_NICKNAME_ITEM");
    if (!_pet->getIsChangeName() || ownedCount(itemId) > 0) {
        sendNewName(name);
        return;
    }
    BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(itemId, 1);
    if (buy == nullptr) return;
    buy->setTag(kBuyNicknameTag);
    buy->delegate = this;
    buy->addAtSceneCenter(true, true);
}

// Sends the name and locks the dialog until the answer arrives: the buttons and the input are
// disabled, so the same name cannot be sent twice. If the dialog is gone, the request still goes
// out and just the waiting display is left out.
void PetMypetInfo::sendNewName(const std::string& name) {
    if (_pet == nullptr) return;
    OperationSceneServerLogic::requestChangePetName(_pet->getUpid(), name, 0);
    InputDialog* dialog = getRenameDialog();
    if (dialog == nullptr || dialog->getContent() == nullptr) return;
    engine::Node* content = dialog->getContent();
    engine::Label* prompt = dialog->getContnetLabel();
    // A spinner from an earlier attempt would otherwise stay under the new one, as both carry the
    // same tag.
    removeRenameSpinner();
    // The spinner takes the place of the prompt text, or the middle of the content when there is
    // none.
    const engine::Vec2 at = prompt != nullptr ? prompt->getPosition() : engine::Vec2(content->getContentSize().width / 2, content->getContentSize().height / 2);
    if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSize)), at)) {
        spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        spinner->setPosition(at);
        content->addChild(spinner, 1, kSpinnerTag);
    }
    if (prompt != nullptr) prompt->setVisible(false);
    for (BaseButton* b : {dialog->leftButton, dialog->rightButton}) {
        if (b != nullptr) b->setEnabled(false);
    }
    dialog->setInputEdiBoxEnable(false);
}

void PetMypetInfo::removeRenameSpinner() {
    InputDialog* dialog = getRenameDialog();
    if (dialog == nullptr || dialog->getContent() == nullptr) return;
    if (engine::Node* spinner = dialog->getContent()->getChildByTag(kSpinnerTag)) spinner->removeFromParent();
}

// Looked up by its tag each time and not stored, because the dialog can be closed without the page
// being told.
InputDialog* PetMypetInfo::getRenameDialog() const {
    return dynamic_cast<InputDialog*>(WindowManager::getInstance()->getWindowByTag(kRenameDialogTag));
}

// The answer to sendNewName. The dialog is unlocked first, whatever the code. Code 0 closes it and
// shows the new name from the fresh record; 1 and 2 show the reason and leave it open for another
// try. An answer that is not a boxed integer becomes -1 and changes nothing further.
void PetMypetInfo::delChangePetNameMeassage(engine::Ref* result) {
    const auto* boxed = dynamic_cast<const engine::Integer*>(result);
    InputDialog* dialog = getRenameDialog();
    if (dialog != nullptr) {
        for (BaseButton* b : {dialog->leftButton, dialog->rightButton}) {
            if (b != nullptr) b->setEnabled(true);
        }
        dialog->setInputEdiBoxEnable(true);
    }
    const int code = boxed != nullptr ? boxed->getValue() : -1;
    if (code == 0) {
        if (dialog != nullptr) dialog->removeWindowFromParent();
        takePet(fetch(_pet));
        showName();
    } else if (code == 1 || code == 2) {
        refusal(text(code == 1 ? "TXT_CHANGE_NICKNAME_LENGTH_NOTE" : "TXT_CHANGE_NICKNAME_NOTE_USED"));
        removeRenameSpinner();
    }
}

// Refuses a pet that came by way 1, stands in a team or is in state 1, and otherwise asks for
// confirmation first.
void PetMypetInfo::Freeingpet(engine::Ref*) {
    if (_pet == nullptr || _releaseButton == nullptr) return;
    PetsManager* pets = petsManager();
    const bool inTeam = pets != nullptr && pets->isHaveMypetPartnerForUpid(_pet->getUpid());
    if (_pet->getGetway() == 1 || inTeam || _pet->getState() == 1) {
        // Later tests overwrite earlier ones, so a pet with several reasons shows the love message
        // first, then the battle one, and the main one only when neither of those applies.
        const char* key = "TXT_RELEASE_MAIN_PET_TIPS";
        if (inTeam) key = "TXT_RELEASE_BATTLE_PET_TIPS";
        if (_pet->getState() == 1) key = "TXT_RELEASE_LOVE_PET_TIPS";
        refusal(text(key));
        return;
    }
    ButtonType cancel;
    cancel.kind = 0;
    cancel.buttonColor = kButtonColor;
    cancel.caption = text("TXT_BASE_CANCEL");
    ButtonType ok;
    ok.kind = 0;
    ok.buttonColor = kOkColor;
    ok.caption = text("TXT_BASE_OK");
    // The same choice as in showName: a typed name as it is, a default one through the text table.
    const std::string shownName = _pet->getIsChangeName() ? _pet->getName() : text(_pet->getName());
    const std::string body =
        UiUtil::stringByReplacingOccurrencesOfString(text("TXT_RELEASE_PET_CONTENT"), "<$1>", shownName.c_str());
    CommonDialog* dialog =
        CommonDialog::CreateWaringDlg(text("TXT_RELEASE_PET_TITLE"), body, text("TXT_CAUTION_TIPS"), &cancel, &ok, false);
    if (dialog == nullptr) return;
    dialog->leftBtnCallBack = [dialog](const std::string&, BaseButton*, TouchType) { dialog->removeWindowFromParent(); };
    const int upid = _pet->getUpid();
    std::weak_ptr<bool> alive = _alive;
    // The id is captured as a value, so the release can be carried out even if the page has gone
    // while the dialog was open; the page is used just to find the grid.
    dialog->rightBtnCallBack = [this, alive, dialog, upid](const std::string&, BaseButton*, TouchType) {
        engine::NotificationCenter::getInstance()->postNotification("relesePet", engine::Integer::create(upid));
        OperationSceneServerLogic::requestUserPetsRelease(upid);
        // Reloading the grid may remove this page: nothing of it is touched afterwards.
        PetMypetTableView* table = !alive.expired() ? grid() : nullptr;
        if (table != nullptr) table->relenode(nullptr);
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}
