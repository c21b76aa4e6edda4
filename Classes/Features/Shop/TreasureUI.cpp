// TreasureUI: the window, the strip and its chests, the run, and the answer of a try-again.
#include "Features/Shop/TreasureUI.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Features/Shop/LotteryDraw.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/LoadTouchDevour.h"
#include "UI/PromptBox.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// ---- the strip and the run (strip units unless scaled by s) ----
constexpr float kHeight = 440.f;
constexpr const char* kPiecePrefix = "mysterytree_treasure";
constexpr const char* kLeft = "_hunt_background_left.png";
constexpr const char* kCentre = "_hunt_background_center.png";
constexpr const char* kRight = "_hunt_background_right.png";
constexpr const char* kOverlay = "mysterytree_treasure_hunt_background_left_top.png";
// Strip units added to the drawn width of a stretched piece, not a scale factor.
constexpr float kRightStretch = 2.f;
// The share of the content width the runner crosses before he holds his place and the strip
// scrolls under him instead.
constexpr float kStartShare = 0.25f;
constexpr float kChestEndMargin = 80.f;
constexpr float kChestY = 116.f;
constexpr float kChestScale = 0.9f;
constexpr int kChestZ = 10;
constexpr int kOverlayZ = 4;
constexpr float kRunnerY = 118.f;
constexpr float kRunnerScale = 0.9f;
constexpr int kRunnerZ = 3;
constexpr float kFinalStop = 160.f;
constexpr const char* kChestFile = "res/all/ccbi/mysterytree_treasure_hunt_normal_chest.ccbi";
constexpr const char* kDefaultFigure = "people_main1";
constexpr const char* kFigureSuffix = "_rsbase.ccbi";
// ---- taking a chest ----
constexpr float kJump = 45.f;
constexpr float kStepTime = 0.1f;
// Angles to turn to, not by, so the closing 0 sets the chest upright before it flies off.
constexpr float kShakes[] = {15.f, -15.f, 15.f, -15.f, 0.f};
constexpr float kFlyTime = 0.2f;
constexpr float kFlyScale = 0.5f;
constexpr float kCounterGrow = 1.3f;
constexpr const char* kBoxBurst = "res/all/effect/particle_mysterytree_box_explosion.plist";
// ---- the counter and the dim layer (scaled) ----
constexpr float kCounterScale = 0.5f;
constexpr float kCounterX = 50.f;
constexpr float kCounterDrop = 50.f;
constexpr float kCountX = 75.f;
constexpr float kCountDrop = 35.f;
constexpr float kCountSize = 35.f;
constexpr int kHuntTitleZ = 997;
constexpr int kDimZ = 998;
// The counter and the dim layer are both children of content, so one z more keeps the counter
// bright above the dimmed screen.
constexpr int kCounterZ = 999;
constexpr uint8_t kDimAlpha = 180;

// Looks the frame up first, so an unknown name gives null. For buildStrip that is a failure, while
// the overlay is simply left out.
engine::Sprite* frameSprite(const std::string& name) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) == nullptr) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(name);
}

void play(engine::Node* node, const std::string& timeline) {
    // The timeline player travels as the node's user object. A plain node standing in for an
    // unreadable scene file has none, and the call then does nothing.
    auto* manager = node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
    if (manager != nullptr) manager->runAnimationsForSequenceNamed(timeline);
}

LabelEx* whiteLabel(const std::string& text, float size) {
    return LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text, size, engine::Color3B::WHITE);
}

}  // namespace

TreasureUI* TreasureUI::create(int resultCount, const std::string& title, int door) {
    auto* window = new (std::nothrow) TreasureUI();
    if (window == nullptr) return nullptr;
    // A negative count becomes 0, which gives a run without chests.
    window->_resultCount = std::max(0, resultCount);
    window->_door = door;
    const float width = engine::Director::getInstance()->getWinSize().width;
    // The order matters: initContent measures and fills content, so the window must have been laid
    // out and content must exist before it is called.
    if (!window->init() ||
        !window->initWindow(engine::Size(width, s(kHeight)), true, title.c_str(), false, engine::Vec2::ZERO, true) ||
        window->content == nullptr || !window->initContent(door)) {
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->setTitleZorder(kHuntTitleZ);
    window->autorelease();
    return window;
}

TreasureUI::~TreasureUI() {
    *_alive = false;
    // The prompt and the dialog were retained by this window, so those references are given back
    // here.
    removePrompt();
    holdTryAgainDialog(nullptr);
    MessageRequest::drop(_request);
}

// Wraps a callback that captures a bare this. The weak pointer expires once the window's own
// _alive is destroyed, and from then on the wrapped call does nothing. It watches the window
// alone, not other nodes that fn may point to.
std::function<void()> TreasureUI::guarded(std::function<void()> fn) const {
    const std::weak_ptr<bool> alive = _alive;
    return [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
}

// ---- building the content ----

bool TreasureUI::initContent(int door) {
    _door = door;
    if (myAccount != nullptr) {
        if (ZQUserCount* counts = myAccount->getUserCount()) {
            // Doors 0, 1 and 2 have a counter each; another door counts nothing. A try-again
            // passes through here as well and so adds one more.
            if (door == 0) counts->setbuylottery1(counts->getbuylottery1() + 1);
            if (door == 1) counts->setbuylottery2(counts->getbuylottery2() + 1);
            if (door == 2) counts->setbuylottery3(counts->getbuylottery3() + 1);
        }
    }
    // Must be read before buildStrip, which works out the scale, the view width and the start
    // offset from it.
    _size = content->getContentSize();
    if (!buildStrip(door)) return false;
    std::string figure = kDefaultFigure;
    const PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    if (people != nullptr) {
        if (ZQPeopleInfo* person = people->getPeopleInfoForPpid(myAccount->getPpid())) {
            if (!person->getRsbase().empty()) figure = person->getRsbase();
        }
    }
    // A figure that cannot be read still runs, unseen, so the results are reached.
    _runner = createSceneFileNode(figure + kFigureSuffix);
    if (_runner == nullptr) _runner = engine::Node::create();
    play(_runner, "run_r");
    _runner->setPosition(0, kRunnerY);
    _runner->setScale(kRunnerScale);
    // The runner hangs in the container beside the strip, not in it: he shares its scale, so his x
    // is in strip units, but scrolling the strip does not carry him along.
    _container->addChild(_runner, kRunnerZ);
    if (engine::Sprite* overlay = frameSprite(kOverlay)) {
        overlay->setAnchorPoint(engine::Vec2::ZERO);
        _strip->addChild(overlay, kOverlayZ);
    }
    // Needs the strip and the start offset that buildStrip has just set, and must come before
    // doMove, which picks its first stop from the chests.
    initChest();
    initLeftInfo();
    // The window is reused for a try-again and removeCoent leaves these three as they were.
    // Without the reset a second run would start as finished and go straight to the reveal.
    _finished = false;
    _runnerX = 0;
    _scrolled = 0;
    doMove();
    return true;
}

bool TreasureUI::buildStrip(int door) {
    struct Piece {
        const char* name;
        bool mirrored;
        bool stretched;
    };
    // Door 0 gets a short strip of three pieces, and other doors get five, with the middle one
    // mirrored. The right piece is stretched on the short strip alone.
    const std::vector<Piece> pieces = door == 0
        ? std::vector<Piece>{{kLeft, false, false}, {kCentre, false, false}, {kRight, false, true}}
        : std::vector<Piece>{{kLeft, false, false}, {kCentre, false, false}, {kCentre, true, false},
                             {kCentre, false, false}, {kRight, false, false}};
    engine::Node* strip = engine::Node::create();
    float summed = 0;
    float end = 0;
    float height = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        engine::Sprite* piece = frameSprite(std::string(kPiecePrefix) + pieces[k].name);
        // The members are set further down, after the last piece has loaded, so a missing piece
        // leaves no half-built strip in content.
        if (piece == nullptr) return false;
        const engine::Size size = piece->getContentSize();
        if (k == 0) height = size.height;
        piece->setAnchorPoint(engine::Vec2::ZERO);
        piece->setFlippedX(pieces[k].mirrored);
        float drawn = size.width;
        if (pieces[k].stretched && size.width > 0) {
            // A piece 200 wide is drawn 202 wide, which is a horizontal scale of 1.01.
            drawn = size.width + kRightStretch;
            piece->setScaleX(drawn / size.width);
        }
        // Each piece overlaps the one before by a unit, so no seam shows.
        const float start = summed - static_cast<float>(k);
        // With three pieces of 100 the starts are 0, 99 and 198. The last one is drawn 102 wide,
        // so the strip ends at 300 and the stretch makes up for the two overlaps. Five unstretched
        // pieces of 100 end at 496.
        piece->setPosition(start, 0);
        strip->addChild(piece);
        // Adds the plain width, not the drawn one; the overlap is taken off through the piece's
        // index instead.
        summed += size.width;
        end = start + drawn;
    }
    // The run divides by both.
    if (end <= 0 || height <= 0) return false;
    _strip = strip;
    _pieces = static_cast<int>(pieces.size());
    _stripWidth = end;
    _strip->setContentSize(engine::Size(end, height));
    _container = engine::Node::create();
    _container->addChild(_strip);
    // Fits the strip's height to the content. A content of 800 by 440 and a strip 220 high give a
    // scale of 2, a view 400 units wide and a start offset of 100. Dividing by the scale turns
    // content lengths into the strip units the run is reckoned in.
    const float k = _size.height / height;
    _container->setScale(k);
    content->addChild(_container);
    _viewWidth = _size.width / k;
    _startOffset = _size.width * kStartShare / k;
    return true;
}

void TreasureUI::initChest() {
    _chests.clear();
    // Leaves the map empty; doMove then runs to the end of the strip without a stop, and the
    // division below never meets a zero.
    if (_resultCount <= 0) return;
    // For a strip of 1000, a start offset of 100 and 4 results the spacing is (1000 - 100 - 80) /
    // 4 = 205. The chests stand at 100, 305, 510 and 715, under keys 10, 30, 51 and 71.
    const float spacing = (_stripWidth - _startOffset - kChestEndMargin) / static_cast<float>(_resultCount);
    // Only the last chest of a key is taken, so only that one is made.
    std::map<int, float> places;
    for (int i = 0; i < _resultCount; ++i) {
        const float x = _startOffset + static_cast<float>(i) * spacing;
        // The cast cuts off the fraction, so close neighbours share a key. With 100 results on the
        // same strip the spacing is 8.2, and both 100 and 108.2 fall on key 10, where the later x
        // stays. The counter can therefore end below the number of results.
        places[static_cast<int>(x * 100 / _stripWidth)] = x;
    }
    for (const auto& [key, x] : places) {
        engine::Node* chest = createSceneFileNode(kChestFile);
        // A plain node keeps the stop and its count when the chest's scene file cannot be read.
        if (chest == nullptr) chest = engine::Node::create();
        chest->setPosition(x, kChestY);
        chest->setScale(kChestScale);
        _strip->addChild(chest, kChestZ);
        _chests[key] = chest;
    }
}

void TreasureUI::initLeftInfo() {
    // These nodes hang in content and not in the container, so they neither scroll nor take the
    // strip's scale; their lengths go through s() instead.
    _counterChest = createSceneFileNode(kChestFile);
    if (_counterChest == nullptr) _counterChest = engine::Node::create();
    _counterChest->setScale(s(kCounterScale));
    _counterChest->setPosition(s(kCounterX), _size.height - s(kCounterDrop));
    content->addChild(_counterChest, kCounterZ);
    LabelEx* count = whiteLabel("x0", kCountSize);
    count->setAnchorPoint(engine::Vec2(0, 0.5f));
    count->setPosition(s(kCountX), _size.height - s(kCountDrop));
    content->addChild(count, kCounterZ);
    _counterLabel = count;
    // Remembered because the label may already be scaled to reach its font size; the pulse in
    // playAction has to return to this value and not to 1.
    _counterScale = count->getScale();
    _collected = 0;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    _dim = engine::Node::create();
    _dim->setContentSize(screen);
    // Carries the window's own origin over into content space, so the dim layer starts at the
    // window's corner wherever content sits inside it.
    _dim->setPosition(content->convertToNodeSpace(convertToWorldSpace(engine::Vec2::ZERO)));
    _dim->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), screen.width, screen.height));
    // Stays hidden through the run; openChest shows it and hangs the title, the slots and the
    // buttons in it.
    _dim->setVisible(false);
    content->addChild(_dim, kDimZ);
}

// ---- the run ----

void TreasureUI::doMove() {
    // doMove makes one move per call, and each move's callback comes back through moved. The run
    // ends here: the final move sets _finished, and its callback then leads to the reveal.
    if (_finished) {
        play(_runner, "cheer_b");
        openChest();
        // The stage is moved on at once, so a later run in the same account does not match and the
        // tutorial step is not set again.
        if (myAccount != nullptr && myAccount->getNewuser() == kTutorialStage) {
            myAccount->setNewuser(kAfterStage, true, true);
            if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->setScriptIndex(kTutorialStep);
        }
        return;
    }
    play(_runner, "run_r");
    // The map is sorted, so begin is the leftmost chest left. The 100 is a filler: each branch
    // that uses target also asks for a chest.
    const int key = _chests.empty() ? 100 : _chests.begin()->first;
    // The stop comes from the key, not from the chest's x, so it lies up to one percent of the
    // strip before the chest: x 305 of 1000 has key 30 and the stop is 300.
    const float target = _stripWidth * static_cast<float>(key) / 100;
    // Zero or less when the whole strip fits the view. The scrolling stage is then passed over.
    const float scrollEnd = _stripWidth - _viewWidth;
    // First stage: the runner walks across a still strip up to the start offset, stopping for a
    // chest whose rounded-down stop lies before it. With an offset of 105 on a strip of 1000 the
    // first chest has key 10, so he stops at 100 and then goes on to 105.
    if (_runnerX < _startOffset) {
        if (target < _startOffset && !_chests.empty()) {
            moveRunner(target, key);
        } else {
            moveRunner(_startOffset, -1);
        }
    } else if (scrollEnd > _scrolled) {
        // Second stage: the runner stands still and his place on the strip is _scrolled +
        // _runnerX. With a strip of 1000, a view of 400 and the runner at 100, scrollEnd is 600:
        // stop 510 needs a scroll of 410, while 710 is not below 700, so the strip first scrolls
        // to its end.
        if (target < scrollEnd + _runnerX && !_chests.empty()) {
            scrollStrip(target - _runnerX, key);
        } else {
            scrollStrip(scrollEnd, -1);
        }
    } else if (!_chests.empty()) {
        // Third stage: the strip has reached its end and the runner walks again. In the same
        // example stop 710 lies at 710 - 600 = 110 in the view.
        moveRunner(target - _scrolled, key);
    } else {
        const float duration = std::max(0.f, _viewWidth - _runnerX) * kSecondsPerUnit;
        _runnerX = _viewWidth - kFinalStop;
        // Set before the move starts, so that the doMove its callback triggers takes the finished
        // branch.
        _finished = true;
        _runner->runAction(engine::Sequence::create(engine::MoveTo::create(duration, engine::Vec2(_runnerX, kRunnerY)),
                                                    engine::CallFunc::create(guarded([this] { moved(-1); }))));
    }
}

void TreasureUI::moveRunner(float x, int chestKey) {
    // The duration needs the old position, so it is worked out before _runnerX changes. A walk of
    // 100 units takes 0.25 s.
    const float duration = std::fabs(x - _runnerX) * kSecondsPerUnit;
    // Holds the goal as soon as the move begins, not the place seen on screen; the next doMove
    // reckons from it after the move has ended.
    _runnerX = x;
    _runner->runAction(engine::Sequence::create(engine::MoveTo::create(duration, engine::Vec2(x, kRunnerY)),
                                                engine::CallFunc::create(guarded([this, chestKey] { moved(chestKey); }))));
}

void TreasureUI::scrollStrip(float scrolled, int chestKey) {
    const float duration = std::fabs(scrolled - _scrolled) * kSecondsPerUnit;
    // Kept positive as the distance scrolled, while the strip itself moves to the negative of it.
    _scrolled = scrolled;
    _strip->runAction(engine::Sequence::create(engine::MoveTo::create(duration, engine::Vec2(-scrolled, 0)),
                                               engine::CallFunc::create(guarded([this, chestKey] { moved(chestKey); }))));
}

void TreasureUI::moved(int chestKey) {
    // A key of -1 marks a stop without a chest. playAction must run before doMove, since it takes
    // the chest out of the map; otherwise doMove would pick the same chest again.
    if (chestKey >= 0) playAction(chestKey);
    doMove();
}

void TreasureUI::playAction(int key) {
    const auto found = _chests.find(key);
    if (found == _chests.end()) return;
    engine::Node* chest = found->second;
    _chests.erase(found);
    // The flying chest is a child of the strip and the counter a child of content, so the goal
    // goes through world space to end in the chest's own coordinates.
    const engine::Vec2 counter = _strip->convertToNodeSpace(content->convertToWorldSpace(_counterChest->getPosition()));
    engine::Vector<engine::FiniteTimeAction*> steps;
    // Jump, five turns and flight take 0.1 + 0.5 + 0.2 = 0.8 s. The run does not wait for them:
    // moved calls doMove straight after starting them.
    steps.pushBack(engine::EaseExponentialIn::create(engine::MoveBy::create(kStepTime, engine::Vec2(0, s(kJump)))));
    for (float angle : kShakes) steps.pushBack(engine::RotateTo::create(kStepTime, angle));
    steps.pushBack(engine::Spawn::create(engine::MoveTo::create(kFlyTime, counter), engine::FadeOut::create(kFlyTime),
                                         engine::ScaleTo::create(kFlyTime, kFlyScale)));
    // The count rises when the chest lands and not when it is picked up, so the label keeps pace
    // with what is seen.
    steps.pushBack(engine::CallFunc::create(guarded([this] {
        ++_collected;
        _counterLabel->setString("x" + std::to_string(_collected));
        // Both steps use the remembered scale, so a pulse that begins during another does not
        // build on the enlarged label.
        _counterLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(kStepTime, _counterScale * kCounterGrow),
                                                          engine::ScaleTo::create(kStepTime, _counterScale)));
        burst(_counterChest->getPosition());
    })));
    // Comes last because it takes away the node that the steps run on. The map has already let go
    // of the chest by then.
    steps.pushBack(engine::RemoveSelf::create());
    chest->runAction(engine::Sequence::create(steps));
}

void TreasureUI::burst(const engine::Vec2& at) {
    engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(kBoxBurst);
    if (effect == nullptr) return;
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(at);
    content->addChild(effect, kCounterZ);
}

// ---- a try-again answer ----

void TreasureUI::finishMessage(MessageRequest* request) {
    GUEST::mUserLottery results;
    // When takeAnswer refuses, the results and the content on screen stay as they are.
    if (!lottery::takeAnswer(request, _request, results)) return;
    // The results and their number must be in place before initContent: initChest spaces the
    // chests by the number, and openChest later fills the slots from the results.
    _results = results;
    _resultCount = results.lotterylist_size();
    lottery::postBadges();
    // The dialog is closed while it is still held; the next call gives up the reference and clears
    // the pointer.
    if (_tryAgainDialog != nullptr) _tryAgainDialog->removeWindowFromParent();
    holdTryAgainDialog(nullptr);
    // The old nodes must go before the new ones are built, because initContent overwrites the
    // pointers to them.
    removeCoent();
    if (!initContent(_door)) removeWindowFromParent();
}

void TreasureUI::removeCoent() {
    removePrompt();
    // These four are the roots that were added to content. The strip, the runner and the chests go
    // with the container; the title, the slots and both buttons go with the dim layer. Their
    // pointers are therefore just cleared below.
    for (engine::Node* node : {_container, _dim, _counterChest, static_cast<engine::Node*>(_counterLabel)}) {
        if (node != nullptr) node->removeFromParent();
    }
    _container = nullptr;
    _strip = nullptr;
    _runner = nullptr;
    _dim = nullptr;
    _title = nullptr;
    _counterChest = nullptr;
    _counterLabel = nullptr;
    _items.clear();
    _isPetCard.clear();
    _chests.clear();
    _tryAgain = nullptr;
    _ok = nullptr;
    _opened = 0;
    _collected = 0;
}
