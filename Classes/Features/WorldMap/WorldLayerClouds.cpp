// WorldLayer: the clouds and their gift boxes, opening a chapter, island positions, the names and the own avatar.
#include "Features/WorldMap/WorldLayer.h"

#include <string>
#include <utility>

#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/HeadButton.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

using worldmap::s;

namespace {

// Keeps clouds, gift boxes, markers and island names in step with the account's chapters, and
// works out map positions. refreshCloud hides finished clouds and puts a gift box on explorable
// ones. Tapping a box plays its "open" timeline and shows the rewards, and the end of that
// timeline calls unlockChapter, which reports the chapter, fades the cloud and refreshes the map
// again. Clouds and islands are both found by using the chapter id as node tag. Callbacks that
// need the layer check its _life pointer first, as they may outlive it.
constexpr const char* kMarkerScene = "adventure_world_map_location.ccbi";
constexpr const char* kGiftParticle = "res/all/effect/particle_gift_box_explosion.plist";
constexpr float kGiftScale = 0.6f, kParticleScale = 3.f;
// The rewards rise and fade over the same time, so they are gone just as they reach the top.
constexpr float kRewardRise = 200, kRewardTime = 2.f, kCloudFade = 1.f;
constexpr float kNameY = 16, kAvatarSide = 70, kAvatarRaise = 68, kHouseScale = 0.2f;
constexpr int kHouseBtid = 2035;
const engine::Color3B kHereColor(170, 249, 255);

// The marker's name as a text made once: every island asks for it at each refresh, and the
// name is too long for a text without its own block.
const std::string& markerName() {
    static const std::string name(WorldLayer::kMarkerName);
    return name;
}

// The animation manager is read from the node's user object; a node without one, or with an object
// of another type, gives null and is simply not animated.
engine::AnimationManager* timelineOf(engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

}  // namespace

void WorldLayer::unlock_Chapter(engine::Ref* /*sender*/) { refreshCloud(); }

// Brings the map in line with the account and can be called repeatedly: boxes already there are
// kept. Clouds in neither of the two states are left as they are, and no cloud is made visible
// again here.
void WorldLayer::refreshCloud() {
    if (myAccount == nullptr) return;
    if (_clouds != nullptr) {
        // Copied: a gift box replaces children of the clouds, not of the cloud scene, but stay safe.
        const std::vector<engine::Node*> clouds(_clouds->getChildren().begin(), _clouds->getChildren().end());
        for (engine::Node* c : clouds) {
            const int id = c->getTag();
            // Tested before exploring, so a cloud that is about to be hidden gets no gift box.
            if (myAccount->canCompleteChapterByCpid(id)) {
                c->setVisible(false);
            } else if (myAccount->canExploreChapterByCpid(id)) {
                createGiftBox(c, id);
            }
        }
    }
    if (_islands == nullptr) return;
    for (engine::Node* isle : _islands->getChildren()) {
        // Hidden islands keep whatever marker they have and are not considered for the centre.
        if (!isle->isVisible()) continue;
        engine::Node* anchor = isle->getChildByTag(kAnchorTag);
        const int id = isle->getTag();
        if (myAccount->canUnlockChapterByCpid(id)) {
            if (anchor == nullptr) continue;
            if (anchor->getChildByName(markerName()) != nullptr) return;
            if (engine::Node* marker = SceneFileFactory::createNode(kMarkerScene)) {
                marker->setName(markerName());
                anchor->addChild(marker);
            }
            // Only stored here; initWorld moves the view to it after its first refresh. If no
            // island qualifies, _centre stays as it was.
            _centre = getIsLandPosByCpid(id);
            if (engine::Node* name = isle->getChildByTag(kNameTag)) name->setVisible(true);
        } else if (anchor != nullptr) {
            // An island that can no longer be unlocked loses its marker.
            if (engine::Node* marker = anchor->getChildByName(markerName())) marker->removeFromParent();
        }
    }
}

void WorldLayer::createGiftBox(engine::Node* c, int cpid) {
    // A cloud keeps the box it has: one that is opening must reach the end of its "open"
    // timeline, which opens the chapter, and must not be tapped (and pay) a second time.
    if (c == nullptr || c->getChildByTag(cpid) != nullptr) return;
    engine::Node* box = SceneFileFactory::createNode(kGiftScene);
    if (box == nullptr) return;
    // The box carries the chapter id as its tag, which is how the check at the top finds it on the
    // next refresh.
    box->setTag(cpid);
    if (engine::AnimationManager* timeline = timelineOf(box)) timeline->runAnimationsForSequenceNamed("idle");
    // The particles belong to the box scene and are stopped for as long as the box is idle.
    if (auto* particle = dynamic_cast<engine::ParticleSystemQuad*>(box->getChildByTag(kGiftParticleTag))) particle->stopSystem();
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setScale(kGiftScale);
    if (const engine::Node* anchor = c->getChildByTag(kAnchorTag)) box->setPosition(anchor->getPosition());
    c->addChild(box);
    engine::Node* body = box->getChildByTag(kGiftBodyTag);
    // Without a body there is nothing to tap: the box is shown but gets no listener.
    if (body == nullptr) return;

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The touch goes on to other listeners, so the layer's own handlers see it too and keep their
    // list of fingers complete.
    listener->setSwallowTouches(false);
    // The lambdas hold the bare layer pointer, so each must test this one before using it; the
    // destructor resets _life first.
    const std::weak_ptr<int> alive = _life;
    listener->onTouchBegan = [this, alive, body](engine::Touch* touch, engine::Event*) {
        // The reward display doubles as the sign that the box has been opened. Returning false
        // here means that onTouchEnded is not called for this touch.
        if (alive.expired() || !isVisible() || body->getChildByTag(kRewardTag) != nullptr) return false;
        const engine::Size size = body->getContentSize();
        // The touch is converted into the body's own coordinates, so the plain rectangle from (0,
        // 0) fits whatever the scale of the box or the zoom of the map.
        return engine::Rect(0, 0, size.width, size.height).containsPoint(body->convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchEnded = [this, alive, box, cpid, listener](engine::Touch*, engine::Event*) {
        if (alive.expired()) return;
        giftBoxOpened(box, cpid);
        // One tap only; the dispatcher lets a listener go during its own call.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, body);
}

// Starts the "open" timeline, whose end unlocks the chapter, and meanwhile shows the rewards above
// the body. The timeline is started before the reward data is checked, so a box without chapter
// data still opens its chapter.
void WorldLayer::giftBoxOpened(engine::Node* box, int cpid) {
    engine::Node* body = box->getChildByTag(kGiftBodyTag);
    const std::weak_ptr<int> alive = _life;
    if (engine::AnimationManager* timeline = timelineOf(box)) {
        timeline->setFrameEventCallback([alive, box](engine::Node*, const std::string& event) {
            if (alive.expired() || event != "playParticle") return;
            engine::Node* inner = box->getChildByTag(kGiftBodyTag);
            auto* effect = engine::ParticleSystemQuad::create(kGiftParticle);
            if (inner == nullptr || effect == nullptr) return;
            effect->setPositionType(engine::ParticleSystemQuad::PositionType::GROUPED);
            effect->setScale(kParticleScale);
            const engine::Size size = inner->getContentSize();
            // Finds the middle of the body in the box's coordinates for any anchor point. A body
            // of 60 by 40 at (100, 80) with anchor (0.5, 0) gives x = 100 + 30 - 30 = 100 and y =
            // 80 + 20 - 0 = 100.
            effect->setPosition(inner->getPosition() + engine::Vec2(size.width / 2, size.height / 2) -
                                engine::Vec2(size.width * inner->getAnchorPoint().x, size.height * inner->getAnchorPoint().y));
            box->addChild(effect);
        });
        // The name is compared because the callback is set for the whole timeline object, which
        // also has the "idle" sequence. Both callbacks are in place before "open" starts, so
        // neither can miss its event.
        timeline->setAnimationCompletedCallback([this, alive, cpid](engine::Node*, const std::string& name) {
            if (!alive.expired() && name == "open") unlockChapter(cpid);
        });
        timeline->runAnimationsForSequenceNamed("open");
    }
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    const ZQUserChapter* chapter = myAccount != nullptr ? myAccount->getChapterByCpid(cpid) : nullptr;
    if (chapter == nullptr || body == nullptr) return;
    auto* display = engine::Node::create();
    float y = 0.f;
    const std::pair<int, int> rewards[] = {{chapter->getGet1id(), chapter->getGet1value()},
                                           {chapter->getGet2id(), chapter->getGet2value()},
                                           {chapter->getGet3id(), chapter->getGet3value()}};
    for (const auto& [id, value] : rewards) {
        // Reward slots with an id of 0 or less, or without an icon, are skipped altogether: they
        // get no row and no change of value.
        const std::string icon = id > 0 ? UiUtil::getResourceIconName(id) : std::string();
        if (icon.empty()) continue;
        if (engine::Node* row = UiUtil::createImageNum(icon, value)) {
            row->setPosition(0, y);
            display->addChild(row);
            // Rows stack upwards by their own height: three rows of 30 stand at 0, 30 and 60. A
            // skipped slot leaves no gap.
            y += row->getContentSize().height;
        }
        // Stands outside the row's check, so the value is passed on even if its picture could not
        // be made.
        myAccount->setChangeResourceValue(id, value);
    }
    const engine::Size size = body->getContentSize();
    display->setPosition(size.width / 2, size.height);
    // The fade runs on the parent node; without cascading the rows would keep their full opacity.
    display->setCascadeOpacityEnabled(true);
    display->runAction(engine::Spawn::create(engine::MoveBy::create(kRewardTime, engine::Vec2(0, kRewardRise)),
                                             engine::FadeOut::create(kRewardTime)));
    // The node stays on the body after it has faded, so its tag goes on blocking further taps.
    body->addChild(display, 1, kRewardTag);
}

// Reports the chapter to the server, marks it finished in the account and fades its cloud.
// finishChapter must come before refreshCloud, which reads the account to choose what to show.
void WorldLayer::unlockChapter(int cpid) {
    engine::Node* isle = island(cpid);
    if (engine::Node* name = isle != nullptr ? isle->getChildByTag(kNameTag) : nullptr) name->setVisible(true);
    if (myAccount == nullptr) return;
    const ZQUserChapter* chapter = myAccount->getChapterByCpid(cpid);
    // A chapter that is no longer new has been dealt with, so a second call sends nothing. A
    // chapter without data is not held back here.
    if (chapter != nullptr && chapter->getNew() == 0) return;
    OperationSceneServerLogic::requestUnlockCloud(cpid);
    myAccount->finishChapter(cpid);
    if (engine::Node* c = cloud(cpid)) {
        c->setCascadeOpacityEnabled(true);
        // Fading alone would leave the cloud visible to onTouchesBegan, which would go on taking
        // taps for it; hiding it at the end lets them through to the islands.
        c->runAction(engine::Sequence::create(engine::FadeTo::create(kCloudFade, 0), engine::Hide::create()));
    }
    refreshCloud();
    GuideScriptManager* feature = myAccount->getPGuideScriptManager();
    // Either guide moves on only if its script is already running, so unlocking a chapter never
    // starts one.
    if (feature != nullptr && feature->isRunScript()) feature->runScript(1030010);
    ScriptManager* task = myAccount->getPScriptManager();
    if (task != nullptr && task->isRunScript()) task->runScript(70002);
}

// --- positions -----------------------------------------------------------------------------------

namespace {
// Adds the anchor to the node's lower left corner and then the scene's own offset. A node of 100
// by 80 at (300, 200) with its anchor at (50, 60), in a scene at (1000, 800), gives x = 300 + 50 -
// 50 + 1000 = 1300 and y = 200 + 60 - 40 + 800 = 1020. If the node, anchor or scene is missing the
// result is zero, which callers read as "no position".
engine::Vec2 anchoredPosition(const engine::Node* node, const engine::Node* scene) {
    const engine::Node* anchor = node != nullptr ? node->getChildByTag(WorldLayer::kAnchorTag) : nullptr;
    if (anchor == nullptr || scene == nullptr) return engine::Vec2::ZERO;
    const engine::Size size = node->getContentSize();
    return node->getPosition() + anchor->getPosition() - engine::Vec2(size.width / 2, size.height / 2) + scene->getPosition();
}
}  // namespace

engine::Vec2 WorldLayer::getCloudPosByCpid(int cpid) const { return anchoredPosition(cloud(cpid), _clouds); }

engine::Vec2 WorldLayer::getIsLandPosByCpid(int cpid) const { return anchoredPosition(island(cpid), _islands); }

// The cloud is preferred; a result of exactly zero is taken as a missing cloud or anchor and sends
// the search to the island.
engine::Vec2 WorldLayer::getPosByCpid(int cpid) const {
    const engine::Vec2 p = getCloudPosByCpid(cpid);
    return p == engine::Vec2::ZERO ? getIsLandPosByCpid(cpid) : p;
}

// Uses the island's position without its anchor, so it also works for islands that have none.
engine::Vec2 WorldLayer::getPetPosByCpid(int cpid) const {
    const engine::Node* isle = island(cpid);
    return isle != nullptr ? isle->getPosition() + _islands->getPosition() : engine::Vec2::ZERO;
}

engine::Size WorldLayer::getIsLandSizeByCpid(int cpid) const {
    const engine::Node* isle = island(cpid);
    return isle != nullptr ? isle->getContentSize() : engine::Size::ZERO;
}

// Runs through all islands without stopping, so the last match wins. The result 0 means none,
// which thisShow takes as the cue to look for a cloud instead.
int WorldLayer::getExploreIslandByCpid() const {
    int found = 0;
    if (_islands == nullptr || myAccount == nullptr) return 0;
    for (const engine::Node* isle : _islands->getChildren()) {
        if (isle->isVisible() && myAccount->canUnlockChapterByCpid(isle->getTag())) found = isle->getTag();
    }
    return found;
}

int WorldLayer::getExploreChapterByCpid() const {
    int found = 0;
    if (_clouds == nullptr || myAccount == nullptr) return 0;
    for (const engine::Node* c : _clouds->getChildren()) {
        // Unlike the island search, this one does not ask whether the node is visible.
        if (myAccount->canExploreChapterByCpid(c->getTag())) found = c->getTag();
    }
    return found;
}

// --- names and the own avatar --------------------------------------------------------------------

namespace {
// The anchor at the top middle makes the text hang down from its position. It is added at z 2,
// above the house that addHouse puts at z 1.
engine::Label* islandLabel(engine::Node* isle, const std::string& shown, const engine::Color3B& color, int tag) {
    engine::Label* label = worldmap::bmLabel(shown, 17, color);
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(isle->getContentSize().width / 2, s(kNameY));
    isle->addChild(label, 2, tag);
    return label;
}

// Shows the highest-level building of type 2035 as a small copy in the middle of the island.
// Without an account, such a building or its scene, the island stays bare.
void addHouse(engine::Node* isle, int tag) {
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    const ZQBuilding* house = buildings != nullptr ? buildings->getMaxLevelBuildForBtid(kHouseBtid) : nullptr;
    engine::Node* scene = house != nullptr && !house->getRsbase().empty() ? SceneFileFactory::createNode(house->getRsbase()) : nullptr;
    if (scene == nullptr) return;
    scene->setScale(kHouseScale);
    scene->setPosition(isle->getContentSize().width / 2, isle->getContentSize().height / 2);
    isle->addChild(scene, 1, tag);
}
}  // namespace

// Gives each island with a kingdom row a hidden label, then reveals those the account lists.
// refreshCloud and unlockChapter reveal others later through kNameTag. Meant to run once, as each
// call adds new labels.
void WorldLayer::createKingdomName() {
    if (_islands == nullptr) return;
    for (engine::Node* isle : _islands->getChildren()) {
        const GameData::Kingdom* row = ScDataManager::getInstance()->getKingdomByCpid(isle->getTag());
        if (row == nullptr) continue;
        islandLabel(isle, worldmap::text(row->name), worldmap::kPaleYellow, kNameTag)->setVisible(false);
    }
    if (myAccount == nullptr) return;
    for (int cpid : myAccount->getBigMapForCpid()) {
        engine::Node* isle = island(cpid);
        if (engine::Node* name = isle != nullptr ? isle->getChildByTag(kNameTag) : nullptr) name->setVisible(true);
    }
}

// Puts the player's avatar, a "you are here" label and the house on the home island. Needs the
// cloud scene as well, because the avatar is added there to stand above the islands.
void WorldLayer::createHeadTip() {
    engine::Node* home = island(kHomeIsland);
    if (home == nullptr || myAccount == nullptr || _clouds == nullptr) return;
    _shownLevel = myAccount->getLevel();
    _ownAvatar = HeadButton::createHead(engine::Size(s(kAvatarSide), s(kAvatarSide)), myAccount->getUid(), _shownLevel);
    if (_ownAvatar != nullptr) {
        const engine::Node* anchor = home->getChildByTag(kAnchorTag);
        const engine::Size size = home->getContentSize();
        // The same corner-plus-anchor sum as for the chapters, raised by 68. A home island of 200
        // by 100 at (500, 300) with its anchor at (100, 80) puts the avatar at x = 500 + 100 - 100
        // = 500 and y = 300 + 80 - 50 + 68 = 398.
        _ownAvatar->setPosition(home->getPosition() + (anchor != nullptr ? anchor->getPosition() : engine::Vec2::ZERO) -
                                engine::Vec2(size.width / 2, size.height / 2) + engine::Vec2(0, kAvatarRaise));
        // Divides the screen scale out again, since the avatar's side was already sized through s.
        _ownAvatar->setScale(1.f / worldmap::screenScale());
        _clouds->addChild(_ownAvatar);
    }
    islandLabel(home, worldmap::text("TXT_YOU_ARE_HERE"), kHereColor, -1);
    addHouse(home, -1);
}

void WorldLayer::updateExp(engine::Ref* /*sender*/) {
    if (myAccount == nullptr || _ownAvatar == nullptr) return;
    const int level = myAccount->getLevel();
    // The label is rewritten only when the level rises above the one shown, so experience gained
    // within a level costs no new text.
    if (level <= _shownLevel) return;
    _shownLevel = level;
    if (engine::Label* label = _ownAvatar->getNumberLabel()) label->setString(std::to_string(level));
}
