// The chapter clouds of the island layer: the clouds, the adventure marker, the gift box and unlocking a chapter.
#include "Scene/Town/BaseLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserChapter.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "UI/ArrowsSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// The z values keep the marker, its label and the gift box above the clouds: all are children of
// the tile map, and kMarkerZ is larger than kCloudZ.
constexpr int kCloudZ = INT_MAX - 1000;
constexpr int kMarkerZ = INT_MAX - 100;
// Tag of the child inside a cloud scene whose position is the chapter's point on the map; the
// marker needs it, while the gift box can do without.
constexpr int kAnchorTag = 9999;
constexpr int kTouchTargetTag = 8080;
constexpr int kParticleTag = 2048;
// This tag doubles as a state flag: while a child with it hangs on the touch target, the gift box
// takes no further touch.
constexpr int kRewardTag = 133;

// The animation manager travels as the node's user object. A null node, a missing user object or
// one of another type gives null, so callers test the result before playing anything.
engine::AnimationManager* animationOf(engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

void playIdle(engine::Node* node, const char* name = "idle") {
    if (engine::AnimationManager* animation = animationOf(node)) animation->runAnimationsForSequenceNamed(name);
}

}  // namespace

// Asks the player's own account, even while the layer shows another island; dealClouds compares
// the two accounts itself before it creates anything for the player.
bool BaseLayer::canUnlockChapter(int cpid) const {
    if (myAccount == nullptr) return false;
    const std::vector<int> ids = myAccount->getUnlockChapter();
    return std::find(ids.begin(), ids.end(), cpid) != ids.end();
}

// dealClouds asks this before canUnlockChapter, so a chapter found in both lists is treated as
// explorable and gets the gift box, not the adventure marker.
bool BaseLayer::canExploreChapter(int cpid) const {
    if (myAccount == nullptr) return false;
    const std::vector<int> ids = myAccount->getExploreChapter();
    return std::find(ids.begin(), ids.end(), cpid) != ids.end();
}

// Clouds are found by their tag, which addCloud sets to the chapter id. unlockChapter overwrites
// the tag with -1, and from then on that cloud is no longer found here.
engine::Node* BaseLayer::getCloudForCpid(int cpid) const {
    for (engine::Node* cloud : _clouds) {
        if (cloud->getTag() == cpid) return cloud;
    }
    return nullptr;
}

// Goes from cloud space through world space into map space, so the result stays right whatever the
// positions and scales of cloud and map. The cloud must already be on the map. Callers recognise
// failure by a negative x.
engine::Vec2 BaseLayer::cloudAnchorInMap(int cpid) const {
    engine::Node* cloud = getCloudForCpid(cpid);
    engine::TMXTiledMap* map = getTileMap();
    if (cloud == nullptr || map == nullptr) return {-1.f, -1.f};
    engine::Node* anchor = cloud->getChildByTag(kAnchorTag);
    if (anchor == nullptr) return {-1.f, -1.f};
    return map->convertToNodeSpace(cloud->convertToWorldSpace(anchor->getPosition()));
}

// Takes down the old clouds and marker, then walks the island rows and builds what the account's
// progress calls for. An existing gift box is left standing, and while it stands neither a marker
// nor a second box is created.
void BaseLayer::dealClouds() {
    ZQAccount* account = getCurrentAccount();
    if (account == nullptr) return;
    _currentChapter = account->getCurrentChapter();
    PathInfo::getInstance()->setCpidVec(account->getUnlockChapterByIsLand());

    // The nodes leave the scene graph before the list is cleared, because the loop still needs the
    // list to reach them.
    for (engine::Node* cloud : _clouds) cloud->removeFromParentAndCleanup(true);
    _clouds.clear();
    if (_senderNode != nullptr) _senderNode->removeFromParentAndCleanup(true);
    if (_senderLabel != nullptr) _senderLabel->removeFromParentAndCleanup(true);
    // The map no longer holds these nodes, so the pointers must not outlive them. The pet is a
    // child of the marker and goes with it, which is why it only needs resetting.
    _senderNode = nullptr;
    _senderLabel = nullptr;
    _senderPet = nullptr;
    // Sheets are released only after the marker that draws from them has been removed. The set
    // holds the sheets which the marker's parts loaded, not those of the clouds.
    for (const std::string& sheet : _loadedSheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    _loadedSheets.clear();

    for (const auto& row : ScDataManager::getInstance()->getChapter().island) {
        const int c = row.cpid;
        // A chapter that passes this test gets no cloud, so its part of the map lies open.
        if (account->canCompleteChapterByCpid(c)) continue;
        engine::Node* cloud = addCloud(c);
        if (cloud == nullptr) continue;
        cloud->setTag(c);
        const bool own = account == myAccount;
        // Row order matters, since a new box blocks everything after it. With 103 unlockable, 104
        // explorable and 105 unlockable, 103 gets the marker, 104 the box and 105 only its cloud.
        if (canExploreChapter(c)) {
            if (_giftBox == nullptr && own) {
                myAccount->setCloudsChestCpid(c);
                createCloudsChest(cloud, c);
            }
        } else if (canUnlockChapter(c)) {
            if (_giftBox == nullptr && own) {
                myAccount->setUnlockChapterCpid(c);
                createCloudsSender(cloud, c);
            }
        }
    }
}

// Loads the scene named after the chapter, for example map_cloud_coord_103.ccbi for 103. The cloud
// is entered in the list as well as on the map, because dealClouds removes only what the list
// holds.
engine::Node* BaseLayer::addCloud(int cpid) {
    if (cpid < 102) return nullptr;
    engine::TMXTiledMap* map = getTileMap();
    if (map == nullptr) return nullptr;
    char file[64];
    std::snprintf(file, sizeof file, "map_cloud_coord_%d.ccbi", cpid);
    engine::Node* cloud = SceneFileFactory::createNode(file);
    if (cloud == nullptr) return nullptr;
    _clouds.pushBack(cloud);
    cloud->setTag(cpid);
    const engine::Size mapSize = map->getContentSize();
    const engine::Size tile = map->getTileSize();
    // The cloud sits at the map's centre, moved back by half a tile. A 2000 by 1000 map with 100
    // by 50 tiles gives (950, 475).
    cloud->setPosition(mapSize.width / 2 - tile.width / 2, mapSize.height / 2 - tile.height / 2);
    map->addChild(cloud, kCloudZ);
    return cloud;
}

// Assembles the marker from the chapter's running quest: hostage, chest and boss pet from left to
// right, each only when the quest has it. The marker joins the map at the very end, so a return
// before that leaves the one on screen in place.
void BaseLayer::createCloudsSender(engine::Node* cloud, int cpid) {
    if (getVisitParner() || cloud == nullptr || myAccount == nullptr) return;
    engine::TMXTiledMap* map = getTileMap();
    if (map == nullptr) return;
    ZQUserQuest* questing = myAccount->getPQuestManager() ? myAccount->getPQuestManager()->getUserQuestingForCpid(cpid)
                                                         : nullptr;
    ZQQuestInfo* quest = questing != nullptr ? questing->getQuestInfo() : nullptr;
    if (quest == nullptr) return;

    engine::Node* marker = engine::Node::create();
    auto readPart = [this, marker](const std::string& file) -> engine::Node* {
        engine::SceneReader* reader = SceneFileFactory::newReader(file);
        engine::Node* node = reader->readNodeGraphFromFile(file);
        // The sheet names are noted before the node is checked, so sheets from a failed read are
        // released by the next rebuild too. They must be read before the reader is released.
        for (const std::string& sheet : reader->getLoadedSpriteSheets()) _loadedSheets.insert(sheet);
        reader->release();
        if (node == nullptr) return nullptr;
        playIdle(node);
        marker->addChild(node, 12);
        return node;
    };
    float width = 0.f;
    float height = 0.f;
    engine::Node* hostage = nullptr;
    if (quest->getKidnap() > 0) {
        hostage = readPart("cloud_adventure_hostage.ccbi");
        if (hostage != nullptr) {
            const float w = hostage->getContentSize().width * hostage->getScaleX();
            hostage->setPosition(w / 2, 0);
            // The running width covers the part plus its gap and tells the next part where to
            // start. A part that fails to load adds nothing.
            width = w + s(4);
        }
    }
    if (quest->getTreasure() > 0) {
        if (engine::Node* chest = readPart("cloud_adventure_chest.ccbi")) {
            const float w = chest->getContentSize().width * chest->getScaleX();
            if (hostage != nullptr) {
                const float hw = hostage->getContentSize().width * hostage->getScaleX();
                chest->setPosition(hostage->getPositionX() + hw / 2 + 4 + w / 2, 0);
            } else {
                chest->setPosition(w / 2, 0);
            }
            width += w + s(4);
        }
    }
    if (quest->getBoss() > 0) {
        PetsManager* pets = myAccount->getPetsManager();
        ZQPetBreedInfo* breed = pets != nullptr ? pets->getPetBreedInfoForPiid(quest->getBoss()) : nullptr;
        if (breed == nullptr || breed->getPetInfo() == nullptr) return;  // the marker goes with the autorelease pool
        const int pbid = breed->getPetInfo()->getPbid();
        char file[96];
        std::snprintf(file, sizeof file, "res/pets/petbreed_%d/petbreed_%d.ccbi", pbid, pbid);
        if (engine::Node* pet = readPart(file)) {
            pet->setName("_ccbiActinNode");
            pet->setScaleY(2.2f);
            // The negative scale mirrors the pet. The layout below therefore uses the plain 2.2
            // for widths, as getScaleX would give a negative width.
            pet->setScaleX(-2.2f);
            const engine::Size body = pet->getContentSize();
            // The pet's centre lies half its scaled width plus 14 beyond the parts before it. With
            // nothing before it and a body 50 wide, it stands at 55 + 14 = 69 and the width grows
            // to 124.
            pet->setPosition(width + body.width / 2 * 2.2f + 14, 0);
            playIdle(pet, "idle_rb");
            _senderPet = pet;
            width += body.width * 2.2f + 14;
            // Only the boss pet sets the height. A marker with just a hostage or chest keeps 0,
            // and its label then moves up to 4 below the anchor point.
            height = body.height * pet->getScaleY();
            if (engine::Node* sword = readPart("cloud_adventure_sword.ccbi")) {
                sword->setPosition(pet->getPositionX(), body.height * pet->getScaleY() + 20);
            }
        }
    }
    // The size has to be set by hand from the parts, because the centred anchor point and the
    // placing below rely on it.
    marker->setContentSize(engine::Size(width, height));

    engine::Node* anchor = cloud->getChildByTag(kAnchorTag);
    if (anchor == nullptr) return;
    const engine::Vec2 p = map->convertToNodeSpace(cloud->convertToWorldSpace(anchor->getPosition()));
    // Only one marker is tracked, and only a tracked one is taken down by the next rebuild: with
    // several unlockable chapters the later one replaces the earlier, as the account's marker chapter does.
    if (_senderNode != nullptr) _senderNode->removeFromParentAndCleanup(true);
    if (_senderLabel != nullptr) _senderLabel->removeFromParentAndCleanup(true);
    _senderNode = nullptr;
    _senderLabel = nullptr;
    marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    marker->setPosition(p + engine::Vec2(0, 20));
    marker->setScale(0.5f);
    map->addChild(marker, kMarkerZ);

    engine::Label* label = UiUtil::createWithBMFont(
        ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_ADVENTURE"),
        ResourceManager::getInstance()->getBMFontFileNameByShadow(), 34, engine::Color3B::WHITE);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // The label hangs below the anchor point by half the marker's height as drawn, plus 4. A
    // height of 66 at scale 0.5 gives 66 * 0.5 * 0.5 + 4 = 20.5.
    label->setPosition(p - engine::Vec2(0, height * 0.5f * marker->getScale() + 4));
    map->addChild(label, kMarkerZ);
    label->setScale(0.88f * map->getScale());
    _senderNode = marker;
    _senderLabel = label;
}

// Places the box and wires up its whole course: a touch plays "open" and pays the rewards, a frame
// event starts the burst, and the end of the animation unlocks the chapter.
void BaseLayer::createCloudsChest(engine::Node* cloud, int cpid) {
    if (getVisitParner() || myAccount == nullptr) return;
    engine::TMXTiledMap* map = getTileMap();
    if (map == nullptr) return;
    // The chapter is kept in the layer because the touch handler and onSceneFileCompleted run much
    // later and read it from there.
    setCloudCpidD(cpid);
    engine::Node* box = SceneFileFactory::createNode("res/all/ccbi/gift_box.ccbi");
    if (box == nullptr) return;
    playIdle(box);
    if (auto* particle = dynamic_cast<engine::ParticleSystemQuad*>(box->getChildByTag(kParticleTag))) {
        particle->stopSystem();
    }
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setScale(0.6f);
    // Without the cloud's anchor the box stands at the cloud's own place.
    const engine::Vec2 at = cloudAnchorInMap(cpid);
    box->setPosition(at.x >= 0 ? at : cloud->getPosition());
    map->addChild(box, kMarkerZ);
    _giftBox = box;

    engine::Node* target = box->getChildByTag(kTouchTargetTag);
    // Without its touch target the box stays on the map but cannot be opened.
    if (target == nullptr) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // Accepts a touch only inside the target's own rectangle, while the layer is visible and no
    // rewards are showing. The target's position and scale need no handling, as the point is
    // converted to its space first.
    listener->onTouchBegan = [this, target](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = target->convertTouchToNodeSpace(touch);
        const engine::Size s = target->getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height &&
               target->getChildByTag(kRewardTag) == nullptr && isVisible();
    };
    // Runs wherever the finger lifts, as only the start of the touch is checked against the
    // target. The rewards are credited here at once, while the unlocking waits for the animation
    // to end.
    listener->onTouchEnded = [this, box, target](engine::Touch*, engine::Event*) {
        if (engine::AnimationManager* animation = animationOf(box)) {
            // Both callbacks are set before "open" starts, so that none of its events can be
            // missed.
            animation->setAnimationCompletedCallback(
                [this](engine::Node* root, const std::string& name) { onSceneFileCompleted(root, name); });
            animation->setFrameEventCallback(
                [this](engine::Node* root, const std::string& event) { onSceneFileFrameEvent(root, event); });
            animation->runAnimationsForSequenceNamed("open");
        }
        ArrowsSprite* hand = ArrowsSprite::getInstance();
        hand->dismissArrowsSprite();
        hand->showArrowsSpritePoint(engine::Director::getInstance()->getRunningScene(), engine::Vec2::ZERO, 0, false,
                                    engine::Size(1, 1), engine::Vec2::ZERO);
        hand->setVisible(false);
        hand->removeMaskNode();
        if (ZQUserChapter* record = myAccount->getChapterByCpid(getCloudCpidD())) {
            engine::Node* rewards = engine::Node::create();
            rewards->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const int ids[3] = {record->getGet1id(), record->getGet2id(), record->getGet3id()};
            const int values[3] = {record->getGet1value(), record->getGet2value(), record->getGet3value()};
            // Counts the rewards shown, not the slots visited, so a skipped slot leaves no gap in
            // the stack.
            int shown = 0;
            for (int i = 0; i < 3; ++i) {
                const std::string icon = UiUtilGame::getResourceIconName(ids[i]);
                // A slot without an icon or with a value of zero or less is neither shown nor
                // credited, because the crediting comes at the end of this loop body.
                if (icon.empty() || values[i] <= 0) continue;
                engine::Node* item = UiUtil::createImageNum(icon, values[i]);
                if (item == nullptr) continue;
                const engine::Size size = item->getContentSize();
                if (shown == 0) {
                    item->setPosition(size.width / 2, 0);
                    rewards->setContentSize(size);
                } else {
                    // Each further item stands on the height reached so far plus a gap. With items
                    // 20 high the second starts at 20 + s(6) and the third at 40 + s(6), since the
                    // recorded height counts items without gaps.
                    item->setPosition(size.width / 2, rewards->getContentSize().height + s(6));
                    rewards->setContentSize(engine::Size(rewards->getContentSize().width, size.height * (shown + 1)));
                }
                rewards->addChild(item);
                ++shown;
                myAccount->setChangeResourceValue(ids[i], values[i]);
            }
            const engine::Size ts = target->getContentSize();
            rewards->setPosition(ts.width / 2, ts.height);
            // Rising and fading run together for two seconds. Nothing removes the node afterwards,
            // so its tag keeps blocking touches until the box itself is emptied.
            rewards->runAction(engine::Spawn::create(engine::MoveBy::create(2.f, engine::Vec2(0, s(200))),
                                                     engine::FadeOut::create(2.f)));
            rewards->setTag(kRewardTag);
            target->addChild(rewards);
        }
        // Only the account's chest chapter is reset. The layer's own copy must survive, since
        // onSceneFileCompleted still needs it to know what to unlock.
        myAccount->setCloudsChestCpid(0);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
}

// Answers the "playParticle" event of the opening animation and ignores others. The burst becomes
// a child of the touch target, so it leaves the map together with the box.
void BaseLayer::onSceneFileFrameEvent(engine::Node* /*sender*/, const std::string& event) {
    if (event != "playParticle" || _giftBox == nullptr) return;
    engine::Node* target = _giftBox->getChildByTag(kTouchTargetTag);
    if (target == nullptr) return;
    engine::ParticleSystemQuad* particle =
        engine::ParticleSystemQuad::create("res/all/effect/particle_gift_box_explosion.plist");
    if (particle == nullptr) return;
    particle->setPositionType(engine::ParticleSystemQuad::PositionType::GROUPED);
    const engine::Size s = target->getContentSize();
    // The burst starts 50 above the target's centre: for a target of 80 by 60 that is (40, 80).
    particle->setPosition(s.width / 2, s.height / 2 + 50);
    particle->setScale(3.f);
    target->addChild(particle);
}

void BaseLayer::onSceneFileCompleted(engine::Node* /*sender*/, const std::string& /*name*/) {
    if (_giftBox != nullptr) {
        engine::Node* box = _giftBox;
        // Must be cleared before unlockChapter below, whose rebuild creates the next marker or box
        // only when this pointer is null.
        _giftBox = nullptr;
        // The callback runs inside the box's own animation step: it leaves the map once that returns.
        box->retain();
        box->removeAllChildrenWithCleanup(true);
        box->removeFromParentAndCleanup(true);
        box->autorelease();
    }
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    unlockChapter(getCloudCpidD());
}

// Follower records are added whether or not the chapter has a cloud. Finishing the chapter,
// telling the server and posting the notification happen only when the cloud is found, so a second
// call after its removal does not repeat them.
void BaseLayer::unlockChapter(int cpid) {
    if (myAccount == nullptr) return;
    if (const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(cpid)) {
        for (int id : island->unlockchapter) {
            // One record per chapter: a follower the player already holds keeps its record.
            if (myAccount->getChapterByCpid(id) == nullptr) myAccount->addChapter(id, 0, 0, 1);
        }
    }
    if (engine::Node* cloud = getCloudForCpid(cpid)) {
        if (ZQAccount* account = getCurrentAccount()) {
            account->finishChapter(cpid);
            // Read again after finishChapter, so the layer's copy follows any change that call
            // made.
            _currentChapter = account->getCurrentChapter();
        }
        OperationSceneServerLogic::requestUnlockCloud(cpid);
        engine::NotificationCenter::getInstance()->postNotification("CLOUD_VANISH", engine::Integer::create(cpid));
        cloud->setTag(-1);
        cloud->runAction(engine::Sequence::create(
            engine::FadeTo::create(1.f, 0),
            engine::CallFuncN::create([this](engine::Node* node) { cloudFadeOver(node); })));
    }
    // Rebuilds even when no cloud was found, because the new follower records may change what the
    // island has to show.
    dealClouds();
}

void BaseLayer::cloudFadeOver(engine::Ref* /*sender*/) { dealClouds(); }

// Switches only the adventure marker and its label; the clouds themselves and the gift box keep
// their visibility. Either pointer is null while no marker exists.
void BaseLayer::setCloudsNodeState(bool visible) {
    if (_senderNode != nullptr) _senderNode->setVisible(visible);
    if (_senderLabel != nullptr) _senderLabel->setVisible(visible);
}

// Walks down the tree and stops at the first sprite on each branch, so children of a sprite keep
// their colour. The channels are expected within 0 to 255, and the conversion cuts off fractions:
// 127.9 becomes 127.
void BaseLayer::modifyCloudColor(float r, float g, float b, float a, engine::Node* node) {
    if (node == nullptr) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setColor(engine::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
        sprite->setOpacity(static_cast<uint8_t>(a));
        return;
    }
    for (engine::Node* child : node->getChildren()) modifyCloudColor(r, g, b, a, child);
}
