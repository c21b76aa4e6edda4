// ExploreWindow: building the landscape, the walk in three phases, playing the events, the exit and the tame switch.
#include "Features/WorldMap/ExploreWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Features/WorldMap/BattleEvents.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/StoryEvents.h"
#include "Features/WorldMap/TreasureEvents.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/AdventureData.h"
#include "Model/EventInfo.h"
#include "UI/ShowEitdBox.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/QuestManager.h"
#include "Model/Seams.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/PetBattleCompleted.h"
#include "Scene/FightScene/PetControlSlider.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/SayDialog.h"
#include "UI/SceneFileFactory.h"
#include "UI/ShowEitdBox.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"

namespace {

// Runs one adventure from a scrolling landscape to the results box. initContent builds the layers,
// hero, slider and route nodes; doMove walks one leg, and its arrival leads through playAction and
// checkEvent to playEvent, which makes the event's handler. The handler's end returns through
// onEndEventCallBack, which shows battle rewards or walks on. Beside this, updateSlider derives
// the percent from the positions and ends the route. EventInfoManager must hold the quest before
// the window is made. Callbacks that may outlive the window check a weak token or look the window
// up again.
constexpr int kTutorialState = 9;
constexpr const char* kStepKey = "exploreSetp";
constexpr const char* kRetireKey = "exploreRetire";
constexpr float kHeight = 440.f;
constexpr int kHeroZ = 3;
constexpr float kHeroY = 118.f;
constexpr float kNodeScale = 0.88f;
constexpr float kNodeY = 116.f;
constexpr int kCloseZ = 9999;
constexpr int kStoryTag = 99;
constexpr int kStoryZ = 99;

// A node from a scene file carries its timelines as its user object. The plain node used when a
// file cannot be loaded gives null, which callers take as nothing to play.
engine::AnimationManager* timelineOf(engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

ZQUserQuest* userQuest(int qiid) {
    QuestManager* quests = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    return quests != nullptr ? quests->getUserQuestForQiid(qiid) : nullptr;
}

ZQPeopleInfo* heroPeople() {
    PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    return people != nullptr ? people->getPeopleInfoForPpid(myAccount->getPpid()) : nullptr;
}

// What the window does with each kind of event, and the handler that plays it.
enum class Look { Idle, Hidden, Shown };
// Stop puts the hero in his idle pose before the handler starts; WalkToItem keeps him moving to
// the event's item location while the handler already plays; HandlerDecides leaves the movement to
// the handler.
enum class Arrival { Stop, WalkToItem, HandlerDecides };
// The look is applied when the route is built and the arrival when the stop is reached. The battle
// flag decides whether the event's end checks its state for rewards or just hides the node and
// walks on.
struct Kind {
    const char* unkey;
    Look look;
    Arrival arrival;
    bool battle;
    EventBase* (*make)(EventInfo*, ExploreWindow*);
};
template <class Handler>
EventBase* make(EventInfo* info, ExploreWindow* window) {
    return new Handler(info, window);
}

// Rows are found by key, so their order is free. The battle flag rules, not the key's wording:
// ADVENTURE_BATTLE_PEOPLE_MEET has it false, so its end hides the node without looking at the
// state.
constexpr Kind kKinds[] = {
    {"ADVENTURE_TREASURE_BURY_BOX", Look::Idle, Arrival::Stop, false, make<Event6501>},
    {"ADVENTURE_BATTLE_TREASURE_BOX", Look::Idle, Arrival::Stop, true, make<Event6502>},
    {"ADVENTURE_TREASURE_SILVERBOX", Look::Idle, Arrival::Stop, false, make<Event6503>},
    {"ADVENTURE_TREASURE_GOLDBOX", Look::Idle, Arrival::Stop, false, make<Event6504>},
    {"ADVENTURE_TREASURE_DROPBAG", Look::Hidden, Arrival::HandlerDecides, false, make<Event6505>},
    {"ADVENTURE_BATTLE_PET_SNEAK_LEFT", Look::Hidden, Arrival::WalkToItem, true, make<Event6506>},
    {"ADVENTURE_BATTLE_PET_SNEAK_RIGHT", Look::Hidden, Arrival::WalkToItem, true, make<Event6507>},
    {"ADVENTURE_BATTLE_PET_SNEAK_TOP", Look::Hidden, Arrival::HandlerDecides, true, make<Event6508>},
    {"ADVENTURE_BATTLE_PET_MEET", Look::Idle, Arrival::Stop, true, make<Event6509>},
    {"ADVENTURE_BATTLE_PEOPLE_MEET", Look::Idle, Arrival::Stop, false, make<Event6510>},
    {"ADVENTURE_BATTLE_KIDNAP_PET", Look::Idle, Arrival::HandlerDecides, true, make<Event6511>},
    {"ADVENTURE_BATTLE_KIDNAP_PEOPLE", Look::Idle, Arrival::HandlerDecides, true, make<Event6512>},
    {"ADVENTURE_STORY_SAY", Look::Shown, Arrival::Stop, false, make<Event6513>},
    {"ADVENTURE_STORY_PEOPLE_MEET", Look::Idle, Arrival::Stop, false, make<Event6514>},
    {"ADVENTURE_STORY_KIDNAP_PET", Look::Shown, Arrival::Stop, false, make<Event6515>},
    {"ADVENTURE_STORY_KIDNAP_PEOPLE", Look::Shown, Arrival::Stop, false, make<Event6516>},
    {"ADVENTURE_TREASURE_BOX", Look::Idle, Arrival::Stop, false, make<Event6517>},
};

// Null for an unknown key; such an event stops the hero, gets no handler and ends at once in
// playEvent.
const Kind* kindOf(const std::string& unkey) {
    for (const Kind& k : kKinds) {
        if (unkey == k.unkey) return &k;
    }
    return nullptr;
}

// States 2 to 4 are done with. State 5 is not among them, in line with the end of a battle, where
// 0 and 5 give no rewards.
bool finished(int state) { return state >= 2 && state <= 4; }

// The node must not be null; initEvent swaps a failed load for an empty node before calling. The
// two tagged particle systems are stopped so that they emit nothing while the node idles.
void runIdle(engine::Node* node) {
    if (engine::AnimationManager* timeline = timelineOf(node)) timeline->runAnimationsForSequenceNamed("idle");
    for (const int tag : {2011, 2012}) {
        if (auto* particles = dynamic_cast<engine::ParticleSystemQuad*>(node->getChildByTag(tag))) particles->stopSystem();
    }
}

}  // namespace

ExploreWindow::ExploreWindow() {
    // Registered before anything is built, so code that reaches the window through the manager
    // finds it from the start. The destructor takes the registration back.
    EventInfoManager::getInstance()->setExplorewindow(this);
    engine::NotificationCenter::getInstance()->postNotification("change_could_color");
    const int stage = myAccount != nullptr ? myAccount->getNewuser() : 0;
    if (stage == 5 || stage == 10) {
        PluginFlurryManager::getInstance()->logEvent("Newuser_" + std::to_string(stage) + "_StartExplore");
    }
}

ExploreWindow* ExploreWindow::create(int type, bool showHero) {
    auto* window = new ExploreWindow();
    window->setName(kName);
    window->_showHero = showHero;
    window->_type = type;
    const engine::Size size(engine::Director::getInstance()->getWinSize().width, s(kHeight));
    // initContent reads the size of the content node, so initWindow has to succeed first. The
    // title given here is replaced in initContent. On failure the release destroys the window, and
    // its destructor undoes the registration.
    if (!window->initWindow(size, false, "Mysterious grove(1/10)", false, engine::Vec2::ZERO, true) || !window->initContent()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

ExploreWindow::~ExploreWindow() {
    // Observers and scheduled callbacks are removed before the handlers are destroyed, so neither
    // can call into a window that is being torn down.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    unscheduleAllCallbacks();
    _currentHandler.reset();
    _retiredHandler.reset();
    if (!_sheetFile.empty()) ResourceManager::getInstance()->removeTexture2DByPlist(_sheetFile);
    // Peeking avoids making a new manager after leave has destroyed it. The comparison leaves the
    // manager alone when another window has registered itself meanwhile.
    if (EventInfoManager* adventure = EventInfoManager::peekInstance(); adventure != nullptr && adventure->getExplorewindow() == this) {
        adventure->clearState();
        adventure->setExplorewindow(nullptr);
    }
    // restoreTimeScale changed the speed of the scheduler, so it goes back to normal for whatever
    // runs after the adventure.
    scheduler()->setTimeScale(1.f);
}

void ExploreWindow::onEnter() { BaseWindow::onEnter(); }

// The returned function holds a weak copy of the life token, not the window itself. The token
// expires with the window, so a late call does nothing instead of touching freed memory.
std::function<void()> ExploreWindow::guarded(std::function<void(ExploreWindow*)> fn) {
    std::weak_ptr<int> life = _life;
    return [life, this, fn = std::move(fn)]() {
        if (!life.expired()) fn(this);
    };
}

// Converts the view's width to the landscape's own units, in which all walking is reckoned: a view
// 960 wide at scale 1.5 shows 640 units.
float ExploreWindow::visibleWidth() const { return _viewSize.width / _layerScale; }

// --- building ----------------------------------------------------------------------------------

bool ExploreWindow::initContent() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(ExploreWindow::socketClose), "socket_close", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(ExploreWindow::closeExploreWindow), "closeExploreWindow", nullptr);
    EventInfoManager* adventure = EventInfoManager::getInstance();
    _title.clear();
    if (adventure->getChapterType() == 1) {
        ZQUserQuest* quest = userQuest(adventure->getQiid());
        const int sort = quest != nullptr && quest->getQuestInfo() != nullptr ? quest->getQuestInfo()->getSort() : 0;
        _title = text("TXT_BASE_QUEST") + " #" + std::to_string(sort);
    } else if (const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(adventure->getCpid())) {
        // Counts from 1 for display, and a quest that is not in the island's list shows as 0.
        const auto at = std::find(island->quest.begin(), island->quest.end(), adventure->getQiid());
        const int position = at != island->quest.end() ? static_cast<int>(at - island->quest.begin()) + 1 : 0;
        char count[32];
        std::snprintf(count, sizeof count, " (%d/%d)", position, static_cast<int>(island->quest.size()));
        _title = text(island->name) + count;
    }
    restoreTimeScale();
    setTitle(_title);
    createCloseButton();
    // Has to come before the slider, the hero's stop and the route, since it sets the view size,
    // the scale and the width of the near layer that they use.
    buildLandscape();
    const auto* hero = heroPeople();
    if (hero == nullptr) return true;  // only the landscape and the title

    _hero = SceneFileFactory::createNode(hero->getRsbase() + "_adventure.ccbi");
    // An empty node keeps the walk's position arithmetic working when the hero's scene file cannot
    // be loaded.
    if (_hero == nullptr) _hero = engine::Node::create();
    playHeroSceneFileByName("adventure_walk", nullptr, false);
    _hero->setPosition(engine::Vec2(0.f, kHeroY));
    _hero->setScale(kNodeScale);
    _hero->setVisible(_showHero);
    _landscape->addChild(_hero, kHeroZ);

    // The stored start is a plain int set from outside; the slider and the route positions below
    // need 0 to 100.
    const int start = std::clamp(adventure->getLocation(), 0, 100);
    _slider = PetControlSlider::create(ScaleFactor::getIphoneIpadSize(314.f, 34.f), false);
    if (_slider != nullptr) {
        _slider->setSilder(static_cast<float>(start) / 100.f);
        _slider->setPosition(engine::Vec2(_viewSize.width - s(12) - s(315), s(12)));
        content->addChild(_slider, kSliderTag, kSliderTag);
        _progressLabel = UiUtil::createWithBMFont("", 17, engine::Color3B::WHITE);
        _progressLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _progressLabel->setPosition(engine::Vec2(_slider->getContentSize().width / 2, _slider->getContentSize().height / 2));
        _slider->addChild(_progressLabel);
    }
    showProgress(start);
    // The hero walks up to a quarter of the view and then the landscape scrolls under him. In
    // landscape units a view of 960 at scale 1.5 gives 160.
    _heroStopX = _viewSize.width * 0.25f / _layerScale;
    _routeLength = _near->getContentSize().width;
    // Needs the route length to place the nodes, and must fill the pending stops before doMove
    // looks for the next one.
    initEvent(start);
    // A window opened while the adventure's battle is pending carries on the walk: no new start.
    if (!adventure->getisGoFight()) StageReporter::report("adventure started, quest " + std::to_string(adventure->getQiid()));
    if (adventure->getisGoFight()) {
        _playingEvent = adventure->getCurrentEvent();  // its end comes back through goOnMove
        setEventing(true);
        // Used up here, so the next window built does not take itself for one returning from a
        // battle.
        adventure->setisGoFight(false);
        playHeroSceneFileByName("adventure_idle", nullptr, false);
    } else {
        // initEvent keeps stops beyond the start percent only, so an event exactly at the start is
        // played here.
        checkEvent(start);
    }
    // doMove does nothing until startMove has raised _walking. An event that ends inside
    // checkEvent therefore starts no walk of its own, and the call after this one begins a single
    // walk.
    startMove(start);
    if (!_isEventing) doMove();
    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    sound->playBGMusic("adventure_background", true);
    createTameBut();
    return true;
}

void ExploreWindow::buildLandscape() {
    EventInfoManager* adventure = EventInfoManager::getInstance();
    const std::string sheet = adventure->getRsbg();
    // Frame names are built from the sheet's name without its extension: "grove.plist" leads to
    // "grove_longshot.png". A name without a dot is used whole.
    const std::string base = sheet.substr(0, sheet.rfind('.'));
    if (!sheet.empty()) {
        _sheetFile = "res/all/" + sheet;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_sheetFile);
    }
    _viewSize = content->getContentSize();
    _landscape = engine::Node::create();
    _near = engine::Node::create();
    _mid = engine::Node::create();
    _far = engine::Node::create();
    for (engine::Node* n : {_landscape, _near, _mid, _far}) n->setAnchorPoint(engine::Vec2::ZERO);
    engine::Size farSize;
    if (engine::Sprite* longShot = engine::Sprite::createWithSpriteFrameName(base + "_longshot.png")) {
        longShot->setAnchorPoint(engine::Vec2::ZERO);
        farSize = longShot->getContentSize();
        _far->addChild(longShot);
    }
    const float len = std::max(0.f, adventure->getEventLength());
    // A part of a tile still needs a whole sprite. Length 3.5 lays 4 tiles, but the layer widths
    // below count 3.5, so the route ends halfway along the last tile.
    const int tiles = static_cast<int>(std::ceil(len));
    float midX = 0.f;
    float nearS = 0.f;
    float midWidth = 0.f;
    float nearWidth = 0.f;
    for (int i = 0; i < tiles; ++i) {
        if (engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(base + "_centershot.png")) {
            tile->setAnchorPoint(engine::Vec2::ZERO);
            tile->setPosition(engine::Vec2(midX, 0.f));
            midWidth = tile->getContentSize().width;
            midX += midWidth;
            _mid->addChild(tile);
        }
        if (engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(base + "_shortshot.png")) {
            tile->setAnchorPoint(engine::Vec2::ZERO);
            // Each near tile overlaps the one before by one more unit, hiding the seams.
            tile->setPosition(engine::Vec2(nearS - static_cast<float>(i), 0.f));
            nearWidth = tile->getContentSize().width;
            // With tiles 1000 wide the first four start at 0, 999, 1997 and 2994, which makes
            // overlaps of 1, 2 and 3 units.
            nearS += nearWidth - static_cast<float>(i);
            _near->addChild(tile);
        }
    }
    _far->setContentSize(farSize);
    _mid->setContentSize(engine::Size(midWidth * len, farSize.height));
    _near->setContentSize(engine::Size(nearWidth * len, farSize.height));
    _landscape->addChild(_far, 0);
    _landscape->addChild(_mid, 1);
    _landscape->addChild(_near, 2);
    content->addChild(_landscape);
    const float stripHeight = _near->getContentSize().height;
    // Scales the strip to fill the view's height: 400 over a strip of 320 gives 1.25. The strip
    // takes its height from the long shot, so without that picture the height is 0 and the scale
    // stays 1.
    _layerScale = stripHeight > 0.f ? _viewSize.height / stripHeight : 1.f;
    _landscape->setScale(_layerScale);
}

void ExploreWindow::createCloseButton() {
    // newAdventure runs initContent again on the same window, and the close button survives that,
    // so it is made once.
    if (closeButton != nullptr) return;
    ButtonNormal* button = ButtonNormal::createWithFrameName("button_base_cancel.png", ScaleFactor::getIphoneIpadSize(60.f, 54.f),
                                                             engine::Color3B(255, 0, 0), "", false);
    if (button == nullptr) return;
    closeButton = button;
    const engine::Size b = button->getContentSize();
    button->setPosition(_viewSize.width > 0.f ? content->getContentSize().width - b.width / 2 : 0.f,
                        content->getContentSize().height - b.height / 2 + s(4));
    std::weak_ptr<int> life = _life;
    button->addTouchEndedListener([life, this](engine::Ref* sender, TouchType) {
        if (!life.expired()) closeButtonTouch(sender);
    });
    content->addChild(button, kCloseZ, kCloseButtonTag);
    button->setVisible(myAccount == nullptr || myAccount->getState() != kTutorialState);
}

// Collects the stops still ahead. _pendingNodes shrinks as the hero reaches them, and its smallest
// key is the next target; the copy in _eventNodes stays whole, so a node can still be found after
// its stop has been passed.
void ExploreWindow::initEvent(int start) {
    _pendingNodes.clear();
    for (EventInfo* info : EventInfoManager::getInstance()->getEventInfoVec()) {
        const int location = info->getLocation();
        if (location <= start) continue;
        if (info->getSceneFile().empty()) {
            // The null entry makes the hero stop here although there is nothing to show.
            _pendingNodes[location] = nullptr;
            continue;
        }
        if (finished(info->getState())) continue;
        engine::Node* node = SceneFileFactory::createNode("res/all/ccbi/" + info->getSceneFile());
        if (node == nullptr) node = engine::Node::create();
        node->setScale(kNodeScale);
        // The hero halts at the event's location, while its node stands at the item location. With
        // 40 and 48 on a route of 3000 units he halts at 1200 and the node stands at 1440.
        node->setPosition(engine::Vec2(_routeLength * static_cast<float>(info->getItemLocation()) / 100.f, kNodeY));
        _near->addChild(node, kRouteNodeTag, kRouteNodeTag);
        _pendingNodes[location] = node;
        const Kind* kind = kindOf(info->getEventUnkey());
        if (kind != nullptr && kind->look == Look::Hidden) node->setVisible(false);
        if (kind != nullptr && kind->look == Look::Idle) runIdle(node);
    }
    _eventNodes = _pendingNodes;
}

// The end is reported with a null handler, which onEndEventCallBack accepts as long as the event
// is still the playing one; initContent made it so when the window opened with the battle pending.
// Without a story id or box the end is immediate.
void ExploreWindow::resumeAfterBattle(EventInfo* event) {
    if (event == nullptr) return;
    playHeroSceneFileByName("adventure_idle", nullptr, false);
    const int sayId = event->getStid(1);
    SayDialog* say = sayId != 0 ? SayDialog::create(sayId, true, false) : nullptr;
    if (say == nullptr) {
        onEndEventCallBack(event, nullptr);
        return;
    }
    // Both are looked up when the story ends: the adventure may be gone by then.
    say->setTextCallback([](int id, int line, const std::string& text) {
        EventInfoManager* adventure = EventInfoManager::peekInstance();
        return adventure != nullptr ? adventure->sayStringCall(id, line, text) : text;
    });
    say->setCloseCallback([](engine::Node*, int) {
        EventInfoManager* adventure = EventInfoManager::peekInstance();
        if (adventure == nullptr || adventure->getExplorewindow() == nullptr) return;
        adventure->getExplorewindow()->onEndEventCallBack(adventure->getCurrentEvent(), nullptr);
    });
    addChild(say, kStoryZ, kStoryTag);
}

// Reuses the open window for another adventure: the walk's state is reset and the old landscape,
// slider and tame button go, then initContent builds anew from whatever the manager holds by then.
// The close button stays.
void ExploreWindow::newAdventure() {
    _percent = 0;
    _isEventing = _isPaused = _isFinished = _isArrived = _walking = false;
    _playingEvent = nullptr;
    _itemStop = -1;
    _lastStop = 0;
    _completedOpened = false;
    // The handler may be on the stack of this very call, so it is parked instead of destroyed.
    if (_currentHandler) _retiredHandler = std::move(_currentHandler);
    _onePxTime = 0.f;
    unschedule(kStepKey);
    EventInfoManager::getInstance()->setExplorewindow(this);
    for (engine::Node* old : {static_cast<engine::Node*>(_landscape), static_cast<engine::Node*>(_slider),
                              static_cast<engine::Node*>(_tameButton)}) {
        if (old != nullptr) old->removeFromParentAndCleanup(true);
    }
    if (engine::Node* hint = content->getChildByName(kTameHintName)) hint->removeFromParentAndCleanup(true);
    // The layers and the hero hang below the landscape, and the progress label below the slider,
    // so their pointers became stale with the removal above and must be cleared before the
    // rebuild.
    _landscape = _near = _mid = _far = _hero = nullptr;
    _slider = nullptr;
    _progressLabel = nullptr;
    _tameButton = nullptr;
    _pendingNodes.clear();
    _eventNodes.clear();
    if (!_sheetFile.empty()) ResourceManager::getInstance()->removeTexture2DByPlist(_sheetFile);
    _sheetFile.clear();
    initContent();
}

// --- the walk -------------------------------------------------------------------------------------

void ExploreWindow::startMove(int start) {
    // Places hero and layers as a walk from 0 would have left them at the start percent and
    // schedules the progress step; the motion itself is begun by doMove.
    _questTime = static_cast<float>(EventInfoManager::getInstance()->getUseTime());
    // Time per unit, which gives legs of any length the same speed: 60 s over 3000 units is 0.02 s
    // each. A route without length gives 0, so moves take no time.
    _onePxTime = _routeLength > 0.f ? _questTime / _routeLength : 0.f;
    // The farthest the near layer can scroll before the route's end reaches the right edge: 3000
    // units with 640 visible give 2360.
    _maxScroll = std::max(0.f, _routeLength - visibleWidth());
    const float g = _routeLength * static_cast<float>(start) / 100.f;
    // The three phases are hero walking, landscape scrolling and hero walking again. With the stop
    // at 160 and 2360 to scroll, a start of 50 means 1500 units, so near stands at -1340 and the
    // hero at 160. A start of 90 means 2700, so near stands at -2360 and the hero at 340. Hero
    // minus near gives the walked distance in each.
    if (g < _heroStopX) {
        for (engine::Node* layer : {_near, _mid, _far}) layer->setPositionX(0.f);
        _hero->setPositionX(g);
    } else if (g > _heroStopX && g <= _heroStopX + _maxScroll) {
        const float x = _heroStopX - g;
        _near->setPositionX(x);
        _mid->setPositionX(x * 0.5f);
        _far->setPositionX(x / 5.f);
        _hero->setPositionX(_heroStopX);
    } else if (g > _heroStopX) {
        _near->setPositionX(-_maxScroll);
        _mid->setPositionX(-_maxScroll * 0.5f);
        _far->setPositionX(-_maxScroll / 5.f);
        _hero->setPositionX(g - _maxScroll);
    }
    _averageTime = _questTime * 0.01f;
    _lastStop = start;
    _walking = true;
    schedule([this](float dt) { updateSlider(dt); }, kStepKey);
}

void ExploreWindow::moveTo(engine::Node* target, float x, bool tagged, std::function<void()> then) {
    // Distance times the time per unit: 500 units at 0.02 s take 10 s.
    const float duration = std::fabs(x - target->getPositionX()) * _onePxTime;
    auto* move = engine::MoveTo::create(duration, engine::Vec2(x, target->getPositionY()));
    engine::Action* action = then ? static_cast<engine::Action*>(engine::Sequence::create(move, engine::CallFunc::create(std::move(then))))
                                  : static_cast<engine::Action*>(move);
    // setPause stops moves by this tag. It sits on the whole sequence, so a stopped leg loses its
    // arrival callback as well and cannot report a stop that was not reached.
    if (tagged) action->setTag(kMoveTag);
    target->runAction(action);
}

void ExploreWindow::doMove() {
    // A closed connection clears _walking and the end of the route sets _isFinished; in both cases
    // a late callback must not set the hero walking again.
    if (!_walking || _hero == nullptr || _isFinished) return;
    playHeroSceneFileByName("adventure_walk", nullptr, false);
    _isArrived = false;
    // The map is ordered by location, so its first key is the nearest stop. With none left the
    // walk aims at the end of the route.
    const int target = _pendingNodes.empty() ? 100 : _pendingNodes.begin()->first;
    const float d = _routeLength * static_cast<float>(target) / 100.f;
    const float hx = _hero->getPositionX();
    const float nx = _near->getPositionX();
    auto arrive = guarded([target](ExploreWindow* w) { w->playAction(target); });
    // A leg that ends on the border between two phases calls doMove again, which then chooses the
    // next phase from the new positions.
    auto again = guarded([](ExploreWindow* w) { w->doMove(); });
    // With the hero's stop at 160 and 2360 to scroll on a 3000 route, a stop at 4 percent (120) is
    // reached by the hero alone. One at 40 percent (1200) first brings him to 160; the next call
    // then moves near to 160 - 1200 = -1040.
    if (hx < _heroStopX) {
        if (d < _heroStopX) {
            moveTo(_hero, d, true, arrive);
        } else {
            moveTo(_hero, _heroStopX, true, again);
        }
    } else if (nx > -_maxScroll) {
        if (d < _maxScroll + hx) {
            moveTo(_near, hx - d, true, arrive);
        } else {
            moveTo(_near, -_maxScroll, true, again);
        }
    } else if (_pendingNodes.empty()) {
        // No stops are left, so he heads for the right edge of the view. updateSlider ends the
        // route at 99 percent walked and stops this move before it completes.
        moveTo(_hero, visibleWidth(), true, again);
    } else {
        // Adds what is still missing to the hero's position. For a stop at 2700 with the hero at
        // 160 and near at -2360 he has walked 2520, so he goes on by 180 to 340.
        moveTo(_hero, hx + (d - (hx - nx)), true, arrive);
    }
}

// Brings the hero to a place while an event is already playing, through the same phases as the
// walk. Reaching the place triggers nothing, and the moves carry no tag, so setPause does not stop
// them.
void ExploreWindow::doMove(int location) {
    if (_hero == nullptr) return;
    const float d = _routeLength * static_cast<float>(location) / 100.f;
    const float hx = _hero->getPositionX();
    auto again = guarded([location](ExploreWindow* w) { w->doMove(location); });
    if (d < _heroStopX) {
        if (d > hx) moveTo(_hero, d, false, nullptr);
    } else if (hx < _heroStopX) {
        moveTo(_hero, _heroStopX, false, again);
    } else if (d - hx > _maxScroll) {
        if (_near->getPositionX() > -_maxScroll) {
            moveTo(_near, -_maxScroll, false, again);
        } else {
            moveTo(_hero, hx + (d - (hx - _near->getPositionX())), false, nullptr);
        }
    } else {
        moveTo(_near, hx - d, false, nullptr);
    }
}

void ExploreWindow::playAction(int location) {
    // Until the next walking leg clears it, this flag blocks the close and tame buttons and keeps
    // setPause from walking away from the event.
    _isArrived = true;
    // The first entry is the stop just reached. It goes before the event plays, because an event
    // that ends at once calls doMove, which would otherwise aim at the same stop again.
    if (!_pendingNodes.empty()) _pendingNodes.erase(_pendingNodes.begin());
    _lastStop = location;
    checkEvent(location);
}

void ExploreWindow::checkEvent(int location) {
    const std::map<int, EventInfo*> events = EventInfoManager::getInstance()->getEventInfoMap();
    const auto found = events.find(location);
    // A start percent without an event ends here, and the caller simply walks on.
    if (found == events.end()) return;
    EventInfo* info = found->second;
    if (ZQUserQuest* quest = userQuest(info->getQiid())) {
        if (EventInfoManager::getInstance()->getChapterType() != 1) quest->setState(0);
        // Stored a little before the stop, 40 as 37 and 2 as 0. initEvent takes the stops beyond
        // its start, so a walk begun from 37 meets the event at 40 again.
        quest->setProgress(std::max(0, location - 3));
    }
    const Kind* kind = kindOf(info->getEventUnkey());
    const Arrival arrival = kind != nullptr ? kind->arrival : Arrival::Stop;
    if (arrival == Arrival::WalkToItem) {
        _itemStop = info->getItemLocation();
        doMove(_itemStop);
    } else if (arrival == Arrival::Stop) {
        // Set before the event plays: an event that ends at once clears the flag, and setting it
        // afterwards would leave it on.
        setEventing(true);
    }
    playEvent(info);
}

void ExploreWindow::playEvent(EventInfo* info) {
    // Must precede both the handler and the fallback below, since onEndEventCallBack ignores an
    // end for any event but this one.
    _playingEvent = info;
    const Kind* kind = kindOf(info->getEventUnkey());
    EventBase* handler = kind != nullptr && kind->make != nullptr ? kind->make(info, this) : nullptr;
    if (handler == nullptr) {
        // Nothing can play this event: it ends here and the walk goes on.
        onEndEventCallBack(info, nullptr);
        return;
    }
    std::weak_ptr<int> life = _life;
    handler->endCallback = [life, this](EventInfo* ended, EventBase* by) {
        if (!life.expired()) onEndEventCallBack(ended, by);
    };
    // The window has to own the handler before onStart: an end reported from there is compared
    // with _currentHandler and would be ignored if it were not yet stored.
    _currentHandler.reset(handler);
    handler->onStart();
}

void ExploreWindow::onEndEventCallBack(EventInfo* info, EventBase* handler) {
    // A repeated end would start a second walk, which skips the next stop.
    if (info == nullptr || info != _playingEvent || (handler != nullptr && handler != _currentHandler.get())) return;
    _playingEvent = nullptr;
    // A mirrored face leaves the hero's x scale negative; the absolute value turns him back to the
    // walking direction.
    if (_hero != nullptr) _hero->setScaleX(std::fabs(_hero->getScaleX()));
    playHeroSceneFileByName("adventure_idle", nullptr, false);
    if (_currentHandler) {
        // The handler may still be on the stack that called us: it goes in the next frame.
        _retiredHandler = std::move(_currentHandler);
        std::weak_ptr<int> life = _life;
        scheduleOnce([life, this](float) {
            if (!life.expired()) _retiredHandler.reset();
        }, 0.f, kRetireKey);
    }
    restoreTimeScale();
    _isEventing = false;
    const Kind* kind = kindOf(info->getEventUnkey());
    // Kinds without the battle flag have nothing to settle here, so their node just disappears.
    // The entry can be null for an event without a scene file.
    if (kind == nullptr || !kind->battle) {
        if (const auto node = _eventNodes.find(info->getLocation()); node != _eventNodes.end() && node->second != nullptr) {
            node->second->setVisible(false);
        }
        doMove();
        return;
    }
    // States 0 and 5 bring no rewards: the node stays in view and the hero walks on. State 0 is
    // also what a failed end request leaves behind.
    const int state = info->getState();
    if (state != 0 && state != 5) {
        showBattleRewards(info);
    } else {
        doMove();
    }
}

void ExploreWindow::restoreTimeScale() {
    // Kingdom quests run at double speed. Others take the setting in hundredths, so 150 gives 1.5,
    // and a value of 0 or less leaves the current speed alone.
    if (EventInfoManager::getInstance()->getChapterType() == 1) {
        scheduler()->setTimeScale(2.f);
        return;
    }
    const int speed = adventureTextInt("GLOBAL_ADVENTURE_SPEED");
    if (speed > 0) scheduler()->setTimeScale(static_cast<float>(speed) / 100.f);
}

void ExploreWindow::showBattleRewards(EventInfo* info) {
    _eventItems.clear();
    const int state = info->getState();
    // States 2 and 3 credit rewards 1 and 2, and state 3 adds reward 3, matching what statistics
    // tallies. Amounts of 0 or less are skipped, and other states credit nothing.
    if ((state == 2 || state == 3) && myAccount != nullptr) {
        if (state == 3 && info->get3Value() > 0) myAccount->setChangeResourceValue(info->get3Id(), info->get3Value());
        if (info->get2Value() > 0) myAccount->setChangeResourceValue(info->get2Id(), info->get2Value());
        if (info->get1Value() > 0) myAccount->setChangeResourceValue(info->get1Id(), info->get1Value());
        // Only the first reward is put in the column, and experience (1006) is credited without
        // being shown.
        if (info->get1Id() != 1006) {
            _eventItems.push_back({EventBase::itemIcon(info->get1Id(), info->get1Type()), info->get1Value(), info->get1Id()});
        }
    }
    const auto found = _eventNodes.find(info->getLocation());
    engine::Node* node = found != _eventNodes.end() ? found->second : nullptr;
    if (node == nullptr) {
        doMove();  // nothing to show the rewards over
        return;
    }
    // Without cascading, the fade would change the node alone and leave its children fully
    // visible.
    node->setCascadeOpacityEnabled(true);
    EventBase::floatColumn(EventBase::createItemColumn(_eventItems), node, this);
    // The walk waits until the node has faded for 1 s and is hidden.
    node->runAction(engine::Sequence::create(engine::FadeOut::create(1.f), engine::Hide::create(),
                                             engine::CallFunc::create(guarded([](ExploreWindow* w) { w->doMove(); }))));
}

void ExploreWindow::updateSlider(float /*dt*/) {
    if (_near == nullptr || _hero == nullptr) return;
    // The walk's moves touch only the near layer, and the others follow it here each frame at a
    // half and a fifth of its distance, which gives the depth effect.
    _mid->setPositionX(_near->getPositionX() * 0.5f);
    _far->setPositionX(_near->getPositionX() / 5.f);
    int p = 0;
    if (_routeLength > 0.f) {
        // The distance covered is the hero's position less the near layer's, whichever of them is
        // moving. Hero 160 and near -1340 make 1500; on a 3000 route that is 50, and the added 1
        // shows 51.
        const int walked = static_cast<int>(_hero->getPositionX() - _near->getPositionX());
        p = static_cast<int>(static_cast<float>(walked) / _routeLength * 100.f + 1.f);
    } else {
        p = _lastStop + 1;  // a route without length counts the stops reached
    }
    // The label, the slider and the end of the route are handled once per changed percent, not in
    // each frame.
    if (p == _percent) return;
    _percent = p;
    if (p > 99) {
        // Raised before the step and the hero's move are stopped, so no later doMove starts
        // another leg. Because of the added 1, this point is reached with 99 percent of the route
        // walked.
        _isFinished = true;
        unschedule(kStepKey);
        _hero->stopAllActions();
        // The results follow the cheer; without such a timeline playSceneFileByName calls the end
        // of the route at once.
        playHeroSceneFileByName("adventure_cheer", guarded([](ExploreWindow* w) { w->endOfRoute(); }), false);
        showProgress(100);
        return;
    }
    showProgress(p);
}

void ExploreWindow::showProgress(int p) {
    if (_progressLabel != nullptr) {
        char tail[32];
        std::snprintf(tail, sizeof tail, "...%d%%", p);
        _progressLabel->setString(text("TXT_BASE_ADVENTURE") + tail);
    }
    if (_slider != nullptr) _slider->setSilder(static_cast<float>(p) / 100.f);
}

void ExploreWindow::endOfRoute() {
    // The cheer's callback stays installed and could fire again, but the results open once per
    // adventure; newAdventure clears the flag.
    if (_completedOpened) return;
    _completedOpened = true;
    // The tallies are recomputed before the results box is made, so they are final by then.
    EventInfoManager::getInstance()->statistics();
    StageReporter::report("adventure completed, quest " + std::to_string(EventInfoManager::getInstance()->getQiid()));
    if (PetBattleCompleted* done = PetBattleCompleted::createCompleed(0, "", 0, 0, 0, 0, 0, 0, 0)) done->addAtSceneCenter(true, true);
}

// --- timelines -----------------------------------------------------------------------------------

void ExploreWindow::setEventing(bool on) {
    _isEventing = on;
    if (on) playHeroSceneFileByName("adventure_idle", nullptr, false);
}

void ExploreWindow::playHeroSceneFileByName(const std::string& name, std::function<void()> done, bool mirror) {
    if (_hero == nullptr) return;
    // Turns him relative to how he stands, so a second mirrored call turns him back.
    if (mirror) _hero->setScaleX(-_hero->getScaleX());
    playSceneFileByName(_hero, name, std::move(done));
}

void ExploreWindow::playSceneFileByName(engine::Node* node, const std::string& name, std::function<void()> done) {
    engine::AnimationManager* timeline = timelineOf(node);
    if (timeline == nullptr || timeline->getSequenceId(name) < 0) {
        // Nothing to play: what waits for the end goes on at once.
        if (node != nullptr && done) done();
        return;
    }
    if (done) {
        // The callback hears the end of any timeline on the node, hence the comparison by name: if
        // another one replaces this, its end does not count. The callback stays until the next
        // call here installs or clears one.
        timeline->setAnimationCompletedCallback([name, done = std::move(done)](engine::Node*, const std::string& completed) {
            if (completed == name) done();
        });
    } else {
        // No one waits: a looping walk then restarts on the timeline's cheap path, with no
        // callback copied and called at every loop.
        timeline->setAnimationCompletedCallback(nullptr);
    }
    timeline->runAnimationsForSequenceNamed(name);
}

engine::Node* ExploreWindow::getSceneNodeByUnkey(const std::string& location) const {
    // Despite the method's name the text is a route location in decimal: "40" finds the node of
    // the stop at 40. Text without a leading number, or a number beyond an int, gives null before
    // the cast could change it.
    char* end = nullptr;
    const long at = std::strtol(location.c_str(), &end, 10);
    if (end == location.c_str() || at < INT_MIN || at > INT_MAX) return nullptr;
    const auto found = _eventNodes.find(static_cast<int>(at));
    return found != _eventNodes.end() ? found->second : nullptr;
}

void ExploreWindow::playSceneNodeByUnkey(const std::string& location, const std::string& name, std::function<void()> done) {
    // Without a node the callback is dropped, unlike a node that lacks the timeline, where it runs
    // at once.
    if (engine::Node* node = getSceneNodeByUnkey(location)) playSceneFileByName(node, name, std::move(done));
}

engine::Vec2 ExploreWindow::getNearBgNodePosition() const { return _near != nullptr ? _near->getPosition() : engine::Vec2::ZERO; }

// --- exit, pause, switches ----------------------------------------------------------------------

void ExploreWindow::closeButtonTouch(engine::Ref* /*sender*/) {
    // No exit while the hero stands at a stop or after the route has ended. Otherwise the walk is
    // paused first, so that he does not reach a stop behind the dialog.
    if (_isArrived || _isFinished) return;
    setPause(true);
    eventExit();
}

void ExploreWindow::closeExploreWindow(engine::Ref* item) {
    auto* boxed = dynamic_cast<engine::Integer*>(item);
    // The notification may carry the id of an item whose research is wanted; any other payload
    // counts as 0.
    _researchItemId = boxed != nullptr ? boxed->getValue() : 0;
    _exitToResearch = true;
    eventExit();
}

void ExploreWindow::eventExit() {
    // Without a hero there was no walk, so the window closes with no question and no message. The
    // extra reference keeps it alive while it is removed from its parent.
    if (heroPeople() == nullptr) {
        retain();
        leave();
        removeWindowFromParent();
        release();
        return;
    }
    // Freezes the hero's pose while the question is open; Cancel resumes it.
    if (engine::AnimationManager* timeline = timelineOf(_hero)) timeline->pause();
    std::string body = text("TXT_EXIT_ADVENTURE_CONTENT");
    ItemManager* items = myAccount->getItemManager();
    ZQItemInfo* item = _exitToResearch && items != nullptr ? items->getItemInfoForIiid(_researchItemId) : nullptr;
    if (item != nullptr) {
        body = text("TXT_EXIT_TO_RESEARCH_CONTENT");
        if (const std::size_t at = body.find("<$1>"); at != std::string::npos) body.replace(at, 4, text(item->getName()));
    }
    ButtonType left;
    ButtonType right;
    EventBase::cancelAndYes(left, right);
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(text("TXT_EXIT_ADVENTURE_TITLE"), body, text("TXT_EXIT_ADVENTURE_CAUTION"),
                                                         text("TXT_EXIT_ADVENTURE_TIPS"), &left, &right);
    if (dialog == nullptr) return;
    std::weak_ptr<int> life = _life;
    dialog->btnCallBack = [life, this, dialog](const std::string& name, BaseButton*, TouchType) {
        if (life.expired()) {
            dialog->removeWindowFromParent();
            return;
        }
        // Any button but the right one cancels: the walk and the timeline go on, and the wish to
        // go to the research is forgotten, so a later exit asks the ordinary question.
        if (name != CommonDialog::kRightName) {
            setPause(false);
            if (engine::AnimationManager* timeline = timelineOf(_hero)) timeline->resume();
            dialog->removeWindowFromParent();
            _exitToResearch = false;
            return;
        }
        EventInfoManager* adventure = EventInfoManager::getInstance();
        for (const EventInfo* e : adventure->getEventInfoVec()) {
            // Pulls the stored percent back before the earliest passed event that is not finished.
            // From 55, open events at 40 and 30 lead to 29 in either order, so a later walk from
            // there meets both again.
            if (!finished(e->getState()) && e->getLocation() <= _percent) _percent = std::max(0, e->getLocation() - 1);
        }
        const int qiid = adventure->getQiid();
        const int cpid = adventure->getCpid();
        auto* message = new CMessage(kExitRequest);
        message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
        message->Add(qiid);
        message->Add(_percent);
        DispatchMessageManager::getInstance()->sendMessageNow(message, true);
        ZQUserQuest* quest = userQuest(qiid);
        // A kingdom quest gives up its events and stores no progress, while an island quest keeps
        // the percent just sent in its own record.
        if (adventure->getChapterType() == 1) {
            if (myAccount != nullptr && myAccount->getPuserEventManager() != nullptr) {
                myAccount->getPuserEventManager()->removeUserEventByQiid(qiid);
            }
            if (quest != nullptr) quest->setCpid(cpid);
        } else if (quest != nullptr) {
            quest->setCpid(cpid);
            quest->setState(0);
            quest->setProgress(_percent);
        }
        // Copied to locals because the release below may destroy the window, after which its
        // members can no longer be read.
        const bool toResearch = _exitToResearch;
        const int researchItem = _researchItemId;
        retain();
        // Destroys the manager, so the local pointer to it is dead from here on. The window's
        // destructor copes, as it only peeks.
        leave();
        removeWindowFromParent();
        dialog->removeWindowFromParent();
        release();
        if (toResearch) {
            WindowManager::getInstance()->closeAllWindow();
            UiUtil::gotoAcademyWindowByIid(researchItem);
        }
        PetSoundManager* sound = PetSoundManager::getInstance();
        sound->stopBGMusic();
        sound->playBGMusic("home_music", true);
    };
    dialog->addAtSceneCenter(true, true);
}

// Ends the adventure's shared state; the manager and the events it listed must not be used after
// this call.
void ExploreWindow::leave() {
    if (const auto& reset = seams().resetTownOpenWindow) reset();
    EventInfoManager::destroy();
}

void ExploreWindow::setPause(bool on) {
    if (on) {
        // A leg moves either the hero or the near layer, so both are stopped. Nothing is
        // remembered about it: resuming calls doMove, which works out the rest from where they
        // stand.
        for (engine::Node* n : {_hero, _near}) {
            if (n != nullptr) n->stopActionByTag(kMoveTag);
        }
        _isPaused = true;
        return;
    }
    if (_hero != nullptr) _hero->setVisible(true);
    // The hero stands at an event: leaving it now would walk away from its open dialog.
    if (_playingEvent == nullptr && !_isArrived) doMove();
    _isPaused = false;
}

void ExploreWindow::socketClose(engine::Ref* /*sender*/) {
    // Also tells the battle's side, which reads this flag from the manager.
    EventInfoManager::getInstance()->setIsPause(true);
    setPause(true);
    _walking = false;  // nothing walks on after the connection is gone
}

void ExploreWindow::createTameBut() {
    // The tame switch exists for kingdom quests only; in other adventures _tameButton stays null
    // and buttonCall checks for that.
    if (EventInfoManager::getInstance()->getChapterType() != 1) return;
    _tameButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(80.f, 80.f),
                                       engine::Color3B(90, 170, 197), "", -1);
    if (_tameButton == nullptr) return;
    _tameButton->setIconName("battle_auto_on.png");
    const engine::Size b = _tameButton->getContentSize();
    _tameButton->setPosition(engine::Vec2(b.width / 2 + s(12), b.height / 2 + s(10)));
    engine::Label* label = UiUtil::createWithBMFont("", 18, engine::Color3B(255, 208, 68));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(b.width / 2, b.height / 2));
    _tameButton->addChild(label, 1, kTameLabelTag);
    std::weak_ptr<int> life = _life;
    _tameButton->addTouchEndedListener([life, this](engine::Ref* sender, TouchType type) {
        if (!life.expired()) buttonCall(sender, type);
    });
    content->addChild(_tameButton);
    // The label starts on the opposite text; one toggle brings display and setting into line.
    label->setString(text(AdventureData::getInstance()->getIsTamePet() ? "TXT_TAME_OFF" : "TXT_TAME_ON"));
    showTame(AdventureData::getInstance()->getIsTamePet());
}

void ExploreWindow::buttonCall(engine::Ref* /*sender*/, TouchType /*type*/) {
    if (_isArrived || _isFinished || _tameButton == nullptr) return;
    auto* label = dynamic_cast<engine::Label*>(_tameButton->getChildByTag(kTameLabelTag));
    // The label's text serves as the current state: showing the "on" text means the tap switches
    // off, and anything else, a missing label included, switches on.
    showTame(label == nullptr || label->getString() != text("TXT_TAME_ON"));
}

// Keeps the setting, icon, label and hint in step. The button must exist; both callers make sure
// of it.
void ExploreWindow::showTame(bool on) {
    auto* label = dynamic_cast<engine::Label*>(_tameButton->getChildByTag(kTameLabelTag));
    AdventureData::getInstance()->setIsTamePet(on);
    _tameButton->setIconName(on ? "battle_auto_on.png" : "battle_auto_off.png");
    if (label != nullptr) {
        label->setString(text(on ? "TXT_TAME_ON" : "TXT_TAME_OFF"));
        label->setColor(on ? engine::Color3B(255, 208, 68) : engine::Color3B(153, 153, 153));
    }
    engine::Node* hint = content->getChildByName(kTameHintName);
    if (on) {
        if (hint != nullptr) hint->removeFromParentAndCleanup(true);
        return;
    }
    // The hint is found again by its name, so switching off twice does not stack a second box.
    if (hint != nullptr) return;
    if (ShowEitdBox* box = ShowEitdBox::createBox(text("TXT_NO_TAME_TIPS"), true, true)) {
        box->setName(kTameHintName);
        box->setPosition(_tameButton->getPosition() + engine::Vec2(s(50), 0.f));
        content->addChild(box);
    }
}
