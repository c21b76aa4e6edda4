// ImageAndNumNode: the count and icon, the press with its card, and where the card's button leads.
#include "Features/Fusion/ImageAndNumNode.h"

#include <algorithm>
#include <string>

#include "Features/Building/ItemShowView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

// Layout, in reference units.
constexpr float kIcon = 40.f;
constexpr float kCountFont = 17.f;
constexpr float kLabelDrop = 2.f;
constexpr float kIconRise = 2.f;
constexpr float kTileLeft = 96.f;
constexpr float kTileRise = 20.f;
constexpr float kTileWidth = 420.f;
constexpr float kTileEdge = 20.f;
constexpr float kPressScale = 0.9f;
constexpr float kPressTime = 0.03f;
constexpr float kReleaseTime = 0.1f;

// Null while no account is set, so callers test the result before using it.
ItemManager* items() { return myAccount != nullptr ? myAccount->getItemManager() : nullptr; }
// Keeps "no record" apart from "a record of zero", which matters for a need of 0: without a record
// -1 >= 0 fails and the count is red, while an owned value of 0 gives the normal colour.
int held(int iiid) {
    const ItemManager* manager = items();
    const ZQUserItem* owned = manager != nullptr ? manager->getUserItemForItemVector(iiid) : nullptr;
    return owned != nullptr ? owned->getValue() : -1;  // -1: no record at all
}

}  // namespace

ImageAndNumNode* ImageAndNumNode::create(int iiid, int need) {
    auto* node = new ImageAndNumNode();
    if (!node->initWithNode(iiid, need)) {
        delete node;
        return nullptr;
    }
    // The caller gets no reference of its own: the node must be added to a parent or retained
    // before the autorelease pool is drained.
    node->autorelease();
    return node;
}

bool ImageAndNumNode::initWithNode(int iiid, int need) {
    if (!init()) return false;
    _iiid = iiid;
    _need = need;
    _item = items() != nullptr ? items()->getItemInfoForIiid(iiid) : nullptr;
    createCotent();
    return true;
}

void ImageAndNumNode::createCotent() {
    _label = UiUtil::createWithBMFont(std::to_string(_need), kCountFont, kEnoughColor, engine::TextHAlignment::CENTER);
    _icon = engine::Sprite::create();
    if (_item != nullptr) _icon->setSpriteFrame(_item->getIcon());
    ScaleFactor::setScaleNumber(_icon, s(kIcon), s(kIcon));
    _icon->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // The content size does not include the node's own scale, so both measures are multiplied by
    // it before they go into the layout.
    const float labelW = _label->getContentSize().width * _label->getScaleX();
    const float labelH = _label->getContentSize().height * _label->getScaleY();
    // A count wider than the icon widens the node, and with it the box that takes presses.
    const float w = std::max(s(kIcon), labelW);
    // 17 + 40 gives a height of 57 units: the label sits at the bottom and the icon hangs from the
    // top by its upper edge.
    const float h = s(kCountFont + kIcon);
    setContentSize(engine::Size(w, h));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _label->setPosition(w / 2, labelH / 2 - s(kLabelDrop));
    _icon->setPosition(w / 2, h + s(kIconRise));
    addChild(_label);
    addChild(_icon);
    updateColor();
}

void ImageAndNumNode::updataContent(int iiid, int need) {
    _iiid = iiid;
    _need = need;
    _item = items() != nullptr ? items()->getItemInfoForIiid(iiid) : nullptr;
    if (_label != nullptr) _label->setString(std::to_string(need));
    if (_icon != nullptr && _item != nullptr) {
        _icon->setSpriteFrame(_item->getIcon());
        ScaleFactor::setScaleNumber(_icon, s(kIcon), s(kIcon));
    }
    // Needed here as well, because a new item or count can change the outcome of the comparison.
    updateColor();
}

// The held amount is read at the moment of the call. A later change in the player's items shows
// only after updataContent runs again.
void ImageAndNumNode::updateColor() {
    if (_label != nullptr) _label->setColor(held(_iiid) >= _need ? kEnoughColor : kShortColor);
}

void ImageAndNumNode::onEnter() {
    Node::onEnter();
    // Each entry registers a new listener and onExit removes it, so the captured `this` is used
    // only while the node is on a scene.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onNodeTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onNodeTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onNodeTouchCancelled(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onNodeTouchMoved(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ImageAndNumNode::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // Without its listener the node gets no release for a press still in progress, and the lock
    // would stay taken.
    touchLock() = 0;
    Node::onExit();
}

bool ImageAndNumNode::hasVisibleParents() const {
    // Starts at the parent; onNodeTouchBegan tests the node's own flag separately.
    for (const Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool ImageAndNumNode::onNodeTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const Node* parent = getParent();
    // The bounding box is expressed in the parent's space, so the touch has to be converted to
    // that space and not to the node's own.
    const engine::Vec2 p = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!getBoundingBox().containsPoint(p) || !isVisible() || !hasVisibleParents() || touchLock() != 0) return false;
    if (_listener) _listener(this, TouchBegan);
    touchLock() = 1;
    if (_isOpenBox) createOpenCallBack();
    // The release animation of an earlier press may still be running and would pull the scale back
    // to 1 against the new one.
    stopAllActions();
    runAction(engine::ScaleTo::create(kPressTime, kPressScale));
    // Accepting the touch is what brings the later end or cancel to this node, and the lock taken
    // above depends on one of them to be freed.
    return true;
}

void ImageAndNumNode::onNodeTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Runs wherever the finger lifts: the release is reported even when it has left the box.
    if (_listener) _listener(this, TouchReleased);
    runAction(engine::ScaleTo::create(kReleaseTime, 1.f));
    touchLock() = 0;
}

// A cancelled press (the app paused, a second window took the touch) must not keep the global lock.
void ImageAndNumNode::onNodeTouchCancelled(engine::Touch* touch, engine::Event* event) { onNodeTouchEnded(touch, event); }

void ImageAndNumNode::onNodeTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void ImageAndNumNode::createOpenCallBack() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    // The -1 for "no record" is raised to 0 so that it does not count as one more missing item:
    // with a need of 5 it gives 5 missing, not 6.
    const int owned = std::max(held(_iiid), 0);
    const int missing = owned < _need ? _need - owned : 0;
    const engine::Node* parent = getParent();
    const engine::Vec2 at = parent != nullptr ? parent->convertToWorldSpace(getPosition()) : getPosition();
    const float width = engine::Director::getInstance()->getWinSize().width;
    float left = at.x - s(kTileLeft);
    // Keeps the card's right edge 20 units inside the window. At scale 1, with a window 640 wide
    // and the node at 400, left is first 304 and is then cut to 640 - 20 - 420 = 200, so the card
    // receives 200 as the node's distance from its left edge.
    left = std::min(left, width - s(kTileEdge) - s(kTileWidth));
    // The card's button needs nothing of this node, so the card may outlive it.
    ItemShowView* tile = ItemShowView::createItemShowView(
        _iiid, missing, [](engine::Ref* sender, TouchType) { addTouchButton(dynamic_cast<ItemShowView*>(sender)); },
        at.x - left);
    if (tile == nullptr) return;
    tile->setItemIID(_iiid);
    // at.y is the node's centre, so the card is placed half the node's height plus 20 units above
    // its top edge.
    tile->setPosition(left, at.y + getContentSize().height + s(kTileRise));
    scene->addChild(tile);
}

void ImageAndNumNode::addTouchButton(ItemShowView* tile) {
    // The same way to the item as the buy-with-gems dialog's tile, with no window to notify.
    BuyResourceLayer::addTouchButton(tile, std::string());
}
