// FightTopInfoLayer: the headers, the reserve-card columns and their slide-outs, and the battle timer.
#include "Scene/FightScene/FightTopInfoLayer.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightTopInfo.h"
#include "Scene/FightScene/PetAvater.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {

// Builds the top of the battle screen and runs the battle clock. The create methods place the two
// headers, the cards of the reserve pets and the timer, reading the pets and battle type from
// FightManager, which must be filled first. The start notice then schedules a tick each second,
// and the pause and resume notices only switch a flag that the tick checks. When time runs out the
// tick sets the shared game-over flag and tells the battle layer. The card lists hold plain
// pointers, so a card has to leave its list before it is destroyed.
constexpr float kSlideTime = 0.2f;
// Counted in ticks that updateTime did not skip, so paused time does not add to it.
constexpr int kGuideTick = 10;

float screen() { return ScaleFactor::getInstance()->scale; }
template <class F>
engine::SEL_CallFunc notice(F f) {
    // Converts a pointer to a method of the derived class into the general callback type; it may
    // only be called on a node that really is of that class.
    return static_cast<engine::SEL_CallFunc>(f);
}

/** A card column for the pets from the fourth on, and its stretched backing. */
void buildCards(engine::Node* bar, const std::vector<FightPetObj*>& pets, bool right, std::vector<PetAvater*>& cards,
                engine::Sprite*& back) {
    const engine::Size win = winSize();
    float width = 0.f;
    float height = 0.f;
    // The first three pets get no card, so a side of five has cards for indexes 3 and 4 only.
    for (std::size_t i = 3; i < pets.size(); ++i) {
        PetAvater* card = PetAvater::createInfo(pets[i]);
        if (card == nullptr) continue;
        card->setScale(screen());
        const engine::Size size(card->getContentSize().width * screen(), card->getContentSize().height * screen());
        card->setAnchorPoint(engine::Vec2(right ? 1.f : 0.f, 1.f));
        // The anchor is the card's top outer corner, so height, the total used so far, is the
        // offset of its upper edge below the first card's.
        card->setPosition(engine::Vec2(right ? win.width : 0.f, win.height - s(125) - height));
        bar->addChild(card);
        cards.push_back(card);
        width = std::max(width, size.width);
        // The gap goes between cards and not after the last: two cards of height h take 2h +
        // s(25).
        height += size.height + (i + 1 < pets.size() ? s(25) : 0.f);
    }
    back = engine::Sprite::createWithSpriteFrameName("battle_pet_avater_black_back.png");
    if (back == nullptr) return;
    back->setAnchorPoint(engine::Vec2(right ? 1.f : 0.f, 1.f));
    back->setPosition(engine::Vec2(right ? win.width : 0.f, win.height - s(125)));
    if (right) back->setFlippedX(true);
    const engine::Size own = back->getContentSize();
    // Guards the divisions below; the scale is wanted size over own size, so a picture 50 wide
    // that must cover 100 gets 2.
    if (own.width > 0.f && own.height > 0.f) {
        back->setScaleX((width + s(15)) / own.width);
        back->setScaleY((height + s(6)) / own.height);
    }
    // Added after the cards, the backing needs the negative order to be drawn behind them.
    bar->addChild(back, -1);
}

} // namespace

FightTopInfoLayer::FightTopInfoLayer() {
    // Registration goes to the manager that exists now. A battle's set-up replaces the manager, so
    // this layer must be made after that or its notices would be lost with the old one.
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterRegister(RegisterTypeStart, this, notice(&FightTopInfoLayer::noticeStartGame));
    manager->noticeCenterRegister(RegisterTypePause, this, notice(&FightTopInfoLayer::noticePauseGame));
    manager->noticeCenterRegister(RegisterTypeResume, this, notice(&FightTopInfoLayer::noticeResumeGame));
}

FightTopInfoLayer::~FightTopInfoLayer() {
    if (FightManager* manager = FightManager::peekInstance()) manager->noticeCenterRemove(this);
    unscheduleAllCallbacks();
}

bool FightTopInfoLayer::init() {
    if (!engine::Node::init()) return false;
    setContentSize(winSize());
    return true;
}

void FightTopInfoLayer::createLeftInfo() {
    const engine::Size win = winSize();
    _leftInfo = FightTopInfo::createInfo();
    if (_leftInfo != nullptr) {
        _leftInfo->setScale(screen());
        _leftInfo->setAnchorPoint(engine::Vec2(0.f, 1.f));
        _leftInfo->setPosition(engine::Vec2(s(3), win.height - s(6)));
        _leftInfo->initCreateMy();
        addChild(_leftInfo);
    }
    buildCards(this, FightManager::getInstance()->getFightPetObjByPetNodeType(PetNodeTypeOwn), false, _leftCards,
               _leftCardBack);
}

void FightTopInfoLayer::createRightInfo() {
    const engine::Size win = winSize();
    _rightInfo = FightTopInfo::createInfo();
    if (_rightInfo != nullptr) {
        _rightInfo->setScale(screen());
        // The negative X scale mirrors the header. With its anchor on the left edge it then runs
        // leftwards from its position and ends s(3) short of the window's right side.
        _rightInfo->setScaleX(-screen());
        _rightInfo->setAnchorPoint(engine::Vec2(0.f, 1.f));
        _rightInfo->setPosition(engine::Vec2(win.width - s(3), win.height - s(6)));
        _rightInfo->initCreateOther();
        addChild(_rightInfo);
    }
    const std::vector<FightPetObj*> enemies = FightManager::getInstance()->getFightPetObjByPetNodeType(PetNodeTypeEnemy);
    // With three enemies or fewer, neither cards nor backing are made, and removeTopCard later
    // finds an empty list.
    if (enemies.size() > 3) buildCards(this, enemies, true, _rightCards, _rightCardBack);
}

void FightTopInfoLayer::createCenterInfo() {
    const engine::Size win = winSize();
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("battle_timer_back.png");
    if (back != nullptr) {
        back->setScale(screen());
        back->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        back->setPosition(engine::Vec2(win.width / 2, win.height - s(6)));
        addChild(back);
    }
    // Every type other than adventure takes the arena's time limit.
    const bool player = FightManager::getInstance()->getkFightType() != FightTypeAdventure;
    _secondsLeft = ScDataManager::getGlobalValueByKeyForInt(player ? "GLOBAL_ARENA_BATTLE_ENDS_TIME"
                                                                   : "GLOBAL_BATTLE_ENDS_TIME");
    _timerLabel = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                            UiUtil::timeStringFromSecond(_secondsLeft, 1), 18,
                                            engine::Color3B(242, 146, 40));
    if (_timerLabel != nullptr) {
        _timerLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Half the backing's height below its top edge centres the label on it; without a backing
        // h is 0 and the label sits on that edge line.
        const float h = back != nullptr ? back->getContentSize().height * back->getScaleY() : 0.f;
        _timerLabel->setPosition(engine::Vec2(win.width / 2, win.height - s(6) - h / 2));
        addChild(_timerLabel, 2);
    }
}

void FightTopInfoLayer::updateRightUserInfo(const std::string& name, int vip, int uid, int exp) {
    if (_rightInfo == nullptr) return;
    // Undoes setVisibleAll_right(false); parts hidden one by one, such as the head, keep their own
    // state.
    _rightInfo->setVisible(true);
    _rightInfo->updateHead(uid);
    _rightInfo->updateName(name);
    _rightInfo->updateVip(vip);
    _rightInfo->updateLevel(exp);
}

void FightTopInfoLayer::removeTopCard(std::vector<PetAvater*>& cards, engine::Sprite*& back, float direction) {
    // Acts only on a list of one or two cards; any other count leaves everything in place.
    if (cards.empty() || cards.size() > 2) return;
    PetAvater* top = cards.front();
    // Noted before the card starts to move, as the next card slides to this place.
    const engine::Vec2 topPlace = top->getPosition();
    const float width = top->getContentSize().width * std::abs(top->getScaleX());
    const float shift = direction < 0.f ? -(width - s(80)) : width + s(80);
    // Taken off the list before the slide, so a call during the animation gets the next card, and
    // no entry is left when RemoveSelf takes the node away.
    cards.erase(cards.begin());
    top->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideTime, engine::Vec2(shift, 0.f)),
                                            engine::RemoveSelf::create()));
    if (!cards.empty()) {
        cards.front()->runAction(engine::MoveTo::create(kSlideTime, topPlace));
        // Two cards have become one, so the backing is halved; its anchor is at the top, so it
        // shrinks from below.
        if (back != nullptr) back->setScaleY(back->getScaleY() / 2);
        return;
    }
    if (back != nullptr) {
        back->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideTime, engine::Vec2(shift, 0.f)),
                                                 engine::RemoveSelf::create()));
        // back refers to the layer's own member, so this clears the pointer to a sprite that
        // removes itself after the slide.
        back = nullptr;
    }
}

void FightTopInfoLayer::removeFightItemButton_left() { removeTopCard(_leftCards, _leftCardBack, -1.f); }
void FightTopInfoLayer::removeFightItemButton_right() { removeTopCard(_rightCards, _rightCardBack, 1.f); }

// Only forgets the card and leaves the node alone; a card that is not listed is ignored.
void FightTopInfoLayer::removeItemButton_left(PetAvater* card) { std::erase(_leftCards, card); }
void FightTopInfoLayer::removeItemButton_right(PetAvater* card) { std::erase(_rightCards, card); }

void FightTopInfoLayer::setVisibleAll_left(bool on) {
    if (_leftInfo != nullptr) _leftInfo->setVisible(on);
}
void FightTopInfoLayer::setVisibleAll_right(bool on) {
    if (_rightInfo != nullptr) _rightInfo->setVisible(on);
}
void FightTopInfoLayer::setVisibleHead_right(bool on) {
    if (_rightInfo != nullptr) _rightInfo->setHeadVisible(on);
}
void FightTopInfoLayer::setVisibleName_right(bool on) {
    if (_rightInfo != nullptr) _rightInfo->setNameVisible(on);
}
void FightTopInfoLayer::setVisibleVIP_right(bool on) {
    if (_rightInfo != nullptr) _rightInfo->setVipVisible(on);
}

void FightTopInfoLayer::noticeStartGame() {
    // The first tick comes a second later and already subtracts one, so createCenterInfo must have
    // set the time limit by then.
    schedule(ENGINE_SEL_SCHEDULE(FightTopInfoLayer::updateTime), 1.f);
    _ticks = 0;
}
// The schedule keeps running during a pause and updateTime returns early, so the seconds left are
// kept.
void FightTopInfoLayer::noticePauseGame() { _paused = true; }
void FightTopInfoLayer::noticeResumeGame() { _paused = false; }

void FightTopInfoLayer::updateTime(float /*dt*/) {
    FightManager* manager = FightManager::getInstance();
    // A battle already decided stops the clock too, so running out of time cannot end it a second
    // time.
    if (_paused || manager->getGameOver()) return;
    _secondsLeft -= 1;
    if (_secondsLeft <= 0) {
        unschedule(ENGINE_SEL_SCHEDULE(FightTopInfoLayer::updateTime));
        // Set before the layer is told, so whatever gameOver runs already sees the battle as over.
        manager->setGameOver(true);
        if (FightLayer* layer = manager->getFightScene()) layer->gameOver(1);
    }
    if (_timerLabel != nullptr) _timerLabel->setString(UiUtil::timeStringFromSecond(_secondsLeft, 1));
    _ticks += 1;
    // The equality makes this happen once per start, on the tenth counted second: with a limit of
    // 90 the timer then shows 80 seconds left.
    if (_ticks == kGuideTick) {
        if (FightLayer* layer = manager->getFightScene()) layer->checkFightGuide();
    }
}
