// SoldierSprite: building the figure, its frame step, turning and walking, speech, material and floating experience.
#include "Scene/Town/SoldierSprite.h"

#include <cmath>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ZQPetBreedInfo.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/Town/FigureTown.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "UI/MenuBg.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace town {
// One instance, built on the first call and handed out by reference, so what one caller changes in
// it the others see.
FigureTownAccess& figureTownAccess() {
    static FigureTownAccess access;
    return access;
}
}  // namespace town

namespace {

// The largest 32-bit int, so the floating experience text is drawn above its sibling nodes.
constexpr int kTopZ = 2147483647;

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Gives 0 when the pet or its breed info is missing, so callers need no null check of their own.
int pbidOf(const ZQMyPetBreedInfo* pet) {
    return pet && pet->getPetInfo() ? pet->getPetInfo()->getPbid() : 0;
}

/** A figure walks one short step every few frames: its move is kept and aimed again rather
 *  than made anew each time. */
class FigureWalk : public engine::MoveTo {
public:
    // Sets only length and end point, so it has to come before the action is run, as walkTarget
    // does.
    void aim(float duration, const engine::Vec2& end) {
        setDuration(duration);
        _end = end;
    }
};

}  // namespace

SoldierSprite::~SoldierSprite() {
    // Gives up the hold this figure has kept on its reusable walk action since walkTarget made it.
    if (_walk != nullptr) _walk->release();
    dismissUpgradeBuildTips();
    dismissResearchTips();
    // The figure's own hold on the other two tips; as children they go with it anyway.
    dismissTips();
    removeTip(_putDownTip);
    for (engine::Node* part : {static_cast<engine::Node*>(_body), static_cast<engine::Node*>(_shadow),
                               static_cast<engine::Node*>(_workMaterial), _speechBubble}) {
        if (part) part->removeFromParentAndCleanup(true);
    }
    _body = _shadow = _workMaterial = nullptr;
    _speechBubble = nullptr;
    // With no pet data there is no breed to compare with other figures, so just the children and
    // this figure's own reference to the frame object are dropped.
    if (!_soldierData) {
        removeAllChildrenWithCleanup(true);
        setFrameObj(nullptr);
        return;
    }
    // Figures of one breed share the frame object: only the last one of them unregisters it.
    const int pbid = pbidOf(_soldierData);
    // Looks through the town's walking pets for another one with the same breed id. The figure's
    // own data is skipped by pointer, or it would always count as a second user.
    bool shared = false;
    for (SoldierDisplayObject* other : town::townWalkingPets(_baseLayer)) {
        if (other && other->getSoldierData() && other->getSoldierData() != _soldierData &&
            pbidOf(other->getSoldierData()) == pbid) {
            shared = true;
            break;
        }
    }
    removeAllChildrenWithCleanup(true);
    // The resource name is read from _frameObj, so this has to run before setFrameObj(nullptr)
    // gives the object up.
    if (_frameObj && !shared) SoldierFrameManager::shareInstance()->removeSoldierFrameObj(_frameObj->getRsbase());
    ResourceManager::getInstance()->removeTexture2DByPlist(_plist);
    setFrameObj(nullptr);
    // Released last, because the search for other figures of the breed compares against this
    // pointer.
    _soldierData->release();
}

void SoldierSprite::setFrameObj(SoldierFrameObj* frameObj) {
    // Retaining before releasing keeps the object alive when the one already held is passed in
    // again; setSoldierData follows the same order.
    if (frameObj) frameObj->retain();
    if (_frameObj) _frameObj->release();
    _frameObj = frameObj;
}

void SoldierSprite::setSoldierData(ZQMyPetBreedInfo* data) {
    if (data) data->retain();
    if (_soldierData) _soldierData->release();
    _soldierData = data;
}

bool SoldierSprite::initWithParam(SoldierFrameObj* frameObj) {
    // Body and shadow hang under this node, which is mirrored to turn the figure left or right.
    // Speech, work material and touch box are added to the figure itself, so their text and shape
    // are not flipped with it.
    _holder = engine::Node::create();
    _holder->setPosition(0.f, 0.f);
    _holder->setAnchorPoint({0.f, 0.f});
    addChild(_holder);

    _shadow = engine::Sprite::createWithSpriteFrameName("character_shadow.png");
    // An empty sprite stands in when the frame is not found, so the code below and
    // placeChildrenFrom can use _shadow without a check. _body gets the same fallback.
    if (!_shadow) _shadow = engine::Sprite::create();
    _shadow->setPosition(0.f, 0.f);
    _shadow->setScale(1.5f);
    _shadow->setAnchorPoint({0.5f, 0.5f});
    _holder->addChild(_shadow);

    setFrameObj(frameObj);
    _animationType = SoldierAnimationIdle;
    _face = FaceDown;
    // Without a frame object the count is 0, and updateFrame then leaves the picture alone.
    _frameCount = _frameObj ? _frameObj->getCountFrame(SoldierAnimationIdle, FaceDown) : 0;
    _frameIndex = 0;
    _frameInterval = kFirstInterval;
    _elapsed = 0.f;

    engine::SpriteFrame* first = _frameObj ? _frameObj->getFaceFrame("idle_rb", 0) : nullptr;
    _body = first ? engine::Sprite::createWithSpriteFrame(first) : engine::Sprite::create();
    _body->setPosition(0.f, 0.f);
    _body->setAnchorPoint({0.5f, 0.5f});
    _holder->addChild(_body);
    return true;
}

// Copies the layout of a scene file onto the existing parts; the loaded tree serves only as a
// template and is not attached. A root that is null or not a PetNode leaves the layout as it is.
void SoldierSprite::placeChildrenFrom(engine::Node* root, bool /*npc*/) {
    auto* pet = dynamic_cast<PetNode*>(root);
    if (!pet) return;
    if (engine::Sprite* main = pet->getMSprite()) _body->setPosition(main->getPosition());
    if (engine::Sprite* shadow = pet->getShadowNode()) {
        _shadow->setPosition(shadow->getPosition());
        _shadow->setScaleX(shadow->getScaleX());
        _shadow->setScaleY(shadow->getScaleY());
    }
    // The touch box is made once. Later calls move body and shadow but keep the first box.
    if (!_touchBox) {
        if (engine::Node* box = getSubNodeByTag(SoldierFrameObj::kReferenceBoxTag, root)) {
            _touchBox = engine::Layer::create();
            _touchBox->setContentSize(box->getContentSize());
            _touchBox->setPosition(box->getPosition());
            _touchBox->setScaleX(box->getScaleX());
            _touchBox->setScaleY(box->getScaleY());
            addChild(_touchBox);
        }
    }
}

void SoldierSprite::resetChirdPosition() {
    if (!_frameObj || !_body) return;
    placeChildrenFrom(SceneFileFactory::createNode(_frameObj->getRsbase() + ".ccbi"), false);
}

void SoldierSprite::resetNPCChirdPosition() {
    if (!_frameObj || !_body) return;
    placeChildrenFrom(SceneFileFactory::createNode(_frameObj->getRsbase() + "_rsbase.ccbi"), true);
}

// Walks down the chain of first children and looks at the direct children of each node on it. The
// tag of the starting node itself is not tested, nor are nodes below a second or later child. A
// null start gives null.
engine::Node* SoldierSprite::getSubNodeByTag(int tag, engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getChildren().empty() ? nullptr : n->getChildren().at(0)) {
        if (engine::Node* found = n->getChildByTag(tag)) return found;
    }
    return nullptr;
}

engine::Vec2 SoldierSprite::boxPosition() const {
    return _frameObj ? _frameObj->getPositionForTag(SoldierFrameObj::kReferenceBoxTag, -1) : engine::Vec2();
}

float SoldierSprite::boxHeight() const {
    return _frameObj ? _frameObj->getContentSizeForTag(SoldierFrameObj::kReferenceBoxTag, -1).height : 0.f;
}

// --- placement and walking -------------------------------------------------------------

void SoldierSprite::setTilePosition(const engine::Vec2& tile) {
    // Places the figure without turning it; changeToPoint is the variant that also turns.
    _leftTopTile = tile;
    setPosition(MapManager::getInstance()->getTilePosition(tile));
}

void SoldierSprite::changeToPoint(const engine::Vec2& tile) {
    // Must come before the tile is stored: the new facing is worked out from the old _leftTopTile.
    refreshFaceByNewPoint(tile);
    _leftTopTile = tile;
    setPosition(MapManager::getInstance()->getTilePosition(tile));
}

void SoldierSprite::changeToMiniPoint(const engine::Vec2& mini) {
    const engine::Vec2 p = MapManager::getInstance()->getTileMiniPosition(mini);
    // The mini point is in the parent's space, while the tile lookup gets a world position. The
    // figure ends up at the position of the whole tile found, not on the mini point.
    const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(p) : p;
    changeToPoint(MapManager::getInstance()->getTileByLayerPosition(world));
}

engine::Vec2 SoldierSprite::getMiniTilePosition(const engine::Vec2& tile, int column, int row) const {
    // Column and row run from 0 to 2, with 1 as the middle; anything else gives (-1, -1).
    if (column < 0 || column > 2 || row < 0 || row > 2) return {-1.f, -1.f};
    const engine::Vec2 p = MapManager::getInstance()->getTilePosition(tile);
    const engine::Size cell = MapManager::getInstance()->getTileCellSize();
    const float third = cell.width / 3.f;
    const float thirdH = cell.height / 3.f;
    // The outer columns lie a sixth of the cell width from the tile position. With a cell 90 wide,
    // third is 30, so columns 0, 1 and 2 give x offsets of -15, 0 and 15.
    return {p.x + (static_cast<float>(column) - 1.f) * third / 2.f, p.y + (static_cast<float>(row) - 1.f) * thirdH / 2.f};
}

void SoldierSprite::refreshFaceByNewPoint(const engine::Vec2& tile) {
    // With no change of tile there is no direction to derive, so the present facing stays.
    if (tile == _leftTopTile) return;
    const engine::Vec2 cur = MapManager::getInstance()->getTilePosition(_leftTopTile);
    const engine::Vec2 next = MapManager::getInstance()->getTilePosition(tile);
    const int face = next.y > cur.y ? FaceUp : FaceDown;
    // Two drawn faces and a mirror make four directions. Going from (100, 50) to (140, 30) gives
    // FaceDown with scale 1; an equal x counts as the mirrored side.
    if (_holder) _holder->setScaleX(next.x > cur.x ? 1.f : -1.f);
    startTurnFace(face);
    _leftTopTile = tile;
}

void SoldierSprite::refreshFaceByNewMiniPoint(const engine::Vec2& mini) {
    // Measures from the actual position rather than the tile, since several mini steps can fall
    // within one tile. _leftTopTile is left for moveToPoint to update.
    const engine::Vec2 cur = getPosition();
    const engine::Vec2 next = MapManager::getInstance()->getTileMiniPosition(mini);
    const int face = next.y > cur.y ? FaceUp : FaceDown;
    if (_holder) _holder->setScaleX(next.x > cur.x ? 1.f : -1.f);
    startTurnFace(face);
}

// Starts the move and returns its length in seconds through duration. A distance of 30 at speed 60
// gives 0.5 s; a speed of zero or less, or already standing on the target, gives 0 and the idle
// animation.
engine::Vec2 SoldierSprite::walkTarget(const engine::Vec2& target, float speed, float& duration) {
    duration = speed > 0.f ? distance(getPosition(), target) / speed : 0.f;
    startAnimation(duration > 0.f ? SoldierAnimationWalk : SoldierAnimationIdle);
    // Held by anyone else, the last walk is still running or about to be let go: a new one.
    if (_walk == nullptr || _walk->getReferenceCount() != 1) {
        if (_walk != nullptr) _walk->release();
        _walk = new FigureWalk();
        // The tag is how stopMove and the next step find the running move.
        _walk->setTag(kMoveActionTag);
    }
    // The cast holds because _walk is only ever filled with a FigureWalk, just above.
    static_cast<FigureWalk*>(_walk)->aim(duration, target);
    runAction(_walk);
    return target;
}

float SoldierSprite::moveToTilePoint(const engine::Vec2& tile, float speed) {
    // A blocked tile returns -1 before anything is touched, so a move already running goes on.
    // Callers can tell this from 0, which means no time is needed.
    if (!PathInfo::getInstance()->isWalkable(tile)) return -1.f;
    // Stopping the old move first keeps two moves from pulling at the position and lets go of the
    // action, so walkTarget can use it again.
    stopActionByTag(kMoveActionTag);
    refreshFaceByNewPoint(tile);
    const engine::Vec2 target = MapManager::getInstance()->getTilePosition(tile);
    _leftTopTile = tile;
    float duration = 0.f;
    walkTarget(target, speed, duration);
    return duration;
}

float SoldierSprite::moveToPoint(const engine::Vec2& mini, float speed) {
    if (!PathInfo::getInstance()->isWalkableForMiniTile(mini)) return -1.f;
    stopActionByTag(kMoveActionTag);
    refreshFaceByNewMiniPoint(mini);
    MapManager* maps = MapManager::getInstance();
    const engine::Vec2 target = maps->getTileMiniPosition(mini);
    engine::Node* parent = getParent();
    if (parent != nullptr && parent == maps->getTileMap()) {
        // Standing on the map node, the figure's way to the world and back is one transform and
        // its inverse: the walk up the tree is made once per step instead of twice.
        const engine::AffineTransform toWorld = parent->getNodeToWorldTransform();
        // The tile is updated when the step starts, not on arrival, so zOrder already sorts the
        // figure by where it is heading.
        _leftTopTile = maps->getTileByMapPosition(toWorld.invert().apply(toWorld.apply(target)));
    } else {
        const engine::Vec2 world = parent ? parent->convertToWorldSpace(target) : target;
        _leftTopTile = maps->getTileByLayerPosition(world);
    }
    float duration = 0.f;
    walkTarget(target, speed, duration);
    return duration;
}

// The figure stays where it stands, which may be between two tiles; it is not moved on to the
// step's end.
void SoldierSprite::stopMove() {
    startAnimation(SoldierAnimationIdle);
    stopActionByTag(kMoveActionTag);
}

int SoldierSprite::zOrder() const {
    // One tile in y weighs as much as ten in x: tile (3, 7) gives 73 and tile (3, 8) gives 83.
    return static_cast<int>(10.f * _leftTopTile.y + _leftTopTile.x);
}

void SoldierSprite::resortZOder() { setLocalZOrder(zOrder()); }

// --- animation ---------------------------------------------------------------------------

void SoldierSprite::startAnimation(int type) {
    // Each walking step asks for the walk animation again; returning here lets the cycle run on
    // instead of restarting at frame 0 with every step.
    if (type == _animationType) return;
    _animationType = type;
    _frameInterval = type == SoldierAnimationIdle ? kIdleInterval : kOtherInterval;
    _frameCount = _frameObj ? _frameObj->getCountFrame(type, _face) : 0;
    _frameIndex = 0;
    refreshSprite();
}

void SoldierSprite::startCheer() {
    stopMove();
    // stopMove has just switched to idle, so idle is what gets saved and what stopCheer goes back
    // to.
    _previousAnimationType = _animationType;
    _savedFace = _face;
    startAnimation(SoldierAnimationCheer);
    // Stays set for one pass through the frames; updateFrame clears it when the last frame has had
    // its time.
    _cheering = true;
}

void SoldierSprite::startSelect() {
    stopMove();
    _previousAnimationType = _animationType;
    _savedFace = _face;
    // Set before startAnimation, which reads _face to look up the frame count and the picture.
    _face = FaceSelect;
    startAnimation(SoldierAnimationSelect);
    _cheering = true;
}

void SoldierSprite::stopCheer() {
    // The face goes back first, so that startAnimation picks count and picture for the restored
    // direction.
    _face = _savedFace;
    startAnimation(_previousAnimationType);
}

void SoldierSprite::startTurnFace(int face) {
    _face = face;
    // Frame counts depend on the face as well as the type, so the count is read again. The frame
    // index is kept, so turning during a walk does not restart the cycle.
    _frameCount = _frameObj ? _frameObj->getCountFrame(_animationType, _face) : 0;
    refreshSprite();
}

void SoldierSprite::refreshSprite() {
    if (!_frameObj || !_body) return;
    engine::SpriteFrame* frame = _frameObj->getFaceFrame(_animationType, _face, _frameIndex);
    // When no frame is found, the previous picture stays.
    if (frame) _body->setSpriteFrame(frame);
}

void SoldierSprite::updateFrame(float dt) {
    updateHSV(dt);
    // With a single frame or none the index never advances, so a cheer could not end by itself;
    // the flag is cleared here instead.
    if (_frameCount <= 1) {
        _cheering = false;
        return;
    }
    _elapsed += dt;
    if (_elapsed >= _frameInterval) {
        // Subtracting keeps the surplus time: with an interval of 0.1 and 0.13 elapsed, 0.03
        // counts towards the next frame. At most one frame is advanced per call.
        _elapsed -= _frameInterval;
        ++_frameIndex;
        // Tested before the modulo below wraps the index to 0, as this is the only moment the end
        // of the pass shows.
        if (_cheering && _frameIndex == _frameCount) _cheering = false;
        _frameIndex %= _frameCount;
        refreshSprite();
    }
    if (_isPet && isCreateHelp() != 0) createHelpUI();
}

void SoldierSprite::updateHSV(float /*dt*/) {
    if (!_colorShifted || !_body || !_body->getGLProgramState()) return;
    // Hands the figure's opacity to the recolored body's shader as a fraction; 51 becomes 0.2.
    // Bodies without a color shift are skipped above.
    _body->getGLProgramState()->setUniformFloat("ualpha", static_cast<float>(getOpacity()) / 255.f);
}

void SoldierSprite::changePetColor(const std::vector<std::string>& colors) {
    if (!_body) return;
    // An empty list means the normal colors: the body is restored and updateHSV stops feeding the
    // shader.
    if (colors.empty()) {
        _colorShifted = false;
        UiUtil::restoreNodeTransparency(_body);
        return;
    }
    UiUtil::changeColor(_body, colors);
    _colorShifted = true;
}

// --- things above the figure ---------------------------------------------------------------

void SoldierSprite::petSay(const std::string& key) {
    if (key.empty()) return;
    const std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey(key);
    // A help tip takes precedence: any speech is taken down and no new one is shown.
    if (_helpTip) {
        stopPetSay(0.f);
        return;
    }
    if (_speechBubble) {
        auto* label = dynamic_cast<engine::Label*>(_speechBubble->getChildByName("Text"));
        // Some states say the same line every frame; keeping a bubble that already shows this text
        // avoids rebuilding it each time.
        if (label && label->getString() == text) return;
        stopPetSay(0.f);
    }
    _speechBubble = UiUtil::createPetSayNode(text, false);
    if (!_speechBubble) return;
    // Sits above the reference box: its top edge, a scaled gap, then half the bubble's own height.
    const float y = boxPosition().y + boxHeight() + ScaleFactor::getIphoneIpadValue(5.f) +
                    _speechBubble->getContentSize().height / 2.f;
    _speechBubble->setPosition(0.f, y);
    addChild(_speechBubble);
}

void SoldierSprite::stopPetSay(float seconds) {
    if (!_speechBubble) return;
    engine::Node* bubble = _speechBubble;
    // Cleared before the fade begins, so petSay can put up a new bubble while the old one fades
    // and removes itself.
    _speechBubble = nullptr;
    if (seconds > 0.f) {
        bubble->setCascadeOpacityEnabled(true);
        bubble->runAction(engine::Sequence::create(engine::FadeTo::create(seconds, 0), engine::RemoveSelf::create(true), nullptr));
    } else {
        bubble->removeFromParentAndCleanup(true);
    }
}

// Only hides body, shadow and speech, by fading or at once; the nodes stay attached so that
// showSelf can bring them back.
void SoldierSprite::removeSelf(float seconds) {
    for (engine::Node* part : {static_cast<engine::Node*>(_body), static_cast<engine::Node*>(_shadow), _speechBubble}) {
        if (!part) continue;
        if (seconds > 0.f) {
            part->runAction(engine::FadeTo::create(seconds, 0));
        } else {
            part->setVisible(false);
        }
    }
}

void SoldierSprite::showSelf() {
    for (engine::Node* part : {static_cast<engine::Node*>(_body), static_cast<engine::Node*>(_shadow), _speechBubble}) {
        if (!part) continue;
        // Both are reset because removeSelf hides through opacity when given a time and through
        // visibility when not.
        part->setOpacity(255);
        part->setVisible(true);
    }
}

void SoldierSprite::addWorkMaterial(const std::string& frameName) {
    // Comes before the help tip check, so the old material goes even when no new one may be shown.
    removeWorkMaterial();
    if (_helpTip) return;
    stopPetSay(0.f);
    _workMaterial = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!_workMaterial) return;
    _workMaterial->setAnchorPoint({0.5f, 0.f});
    // With a box at y 10 and 60 high, the material's bottom edge lies at 10 + 30 + 90 = 130.
    _workMaterial->setPosition(0.f, boxPosition().y + boxHeight() / 2.f + 90.f);
    addChild(_workMaterial);
}

void SoldierSprite::removeWorkMaterial() {
    if (!_workMaterial) return;
    _workMaterial->removeFromParentAndCleanup(true);
    _workMaterial = nullptr;
}

bool SoldierSprite::isTouchArea(const engine::Touch* touch) const {
    if (!_touchBox || !touch) return false;
    // Compared in the box's own space, so its position and scale are already accounted for; the
    // edges count as hits. Without a touch box nothing is hit.
    const engine::Vec2 p = _touchBox->convertTouchToNodeSpace(touch);
    const engine::Size size = _touchBox->getContentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= size.width && p.y <= size.height;
}

// Each call makes its own holder, which rises 150 units while fading for one second and then
// removes itself, so several gains can float at the same time.
void SoldierSprite::addExpFont(int amount) {
    engine::Node* holder = engine::Node::create();
    holder->setAnchorPoint({0.5f, 0.f});
    holder->ignoreAnchorPointForPosition(false);
    engine::Label* label = engine::Label::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                                           "+" + std::to_string(amount) + " Exp");
    if (label) {
        label->setScale(1.0588235f);
        label->setColor({170, 249, 255});
        label->setAnchorPoint({0.5f, 0.5f});
        holder->addChild(label, 1);
    }
    holder->setPosition(0.f, boxPosition().y + boxHeight());
    addChild(holder, kTopZ);
    // The fade runs on the holder, which draws nothing itself; without cascading the label would
    // stay opaque until removed.
    holder->setCascadeOpacityEnabled(true);
    holder->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.f, {0.f, 150.f}), engine::FadeOut::create(1.f), nullptr),
        engine::RemoveSelf::create(true), nullptr));
}
