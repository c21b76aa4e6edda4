// PetTableView: touch phases routed to the cell under the tap rectangle; PetTableViewCell: the pressed colour.
#include "UI/PetTableView.h"

#include <cmath>
#include <new>

#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace {

// Only sideways travel beyond this many points counts as a swipe on the cell.
constexpr float kSwipeSlack = 5.f;
// Unscaled value; initWithCell passes it through ScaleFactor::getIphoneIpadValue before handing it
// to createShadowBg.
constexpr float kShadowOffset = 4.f;
// Must match the tag that createShadowBg gives the inner part of the background. If the two
// differ, setColor tints nothing and getBgColor reports black.
constexpr int kTintedTag = 321;

}  // namespace

// ---- PetTableView -----------------------------------------------------------------------

PetTableView* PetTableView::create(TableViewPetDataSource* dataSource, const engine::Size& size, int direction) {
    // The direction is applied only after initWithDataSource has succeeded. An allocation that
    // yields null takes the same failure path as a failed init.
    auto* table = new (std::nothrow) PetTableView();
    if (table != nullptr && table->initWithDataSource(dataSource, size)) {
        table->autorelease();
        table->setDirection(direction);
        return table;
    }
    return static_cast<PetTableView*>(engine::detail::discardFailedObject(table));
}

PetTableView::~PetTableView() = default;

// Plain bounds test in the space the point is already in. With a rectangle at (10, 0) sized 100 by
// 40, x = 110 still hits and x = 111 misses. While the rectangle is unset, only the exact point
// (0, 0) passes.
bool PetTableView::nodeRectContainPosition(const engine::Node*, const engine::Vec2& point) const {
    const engine::Rect& r = _tapRect;
    return r.origin.x <= point.x && point.x <= r.origin.x + r.size.width && r.origin.y <= point.y &&
           point.y <= r.origin.y + r.size.height;
}

// Converting into the node's own space lets one _tapRect serve every cell, wherever scrolling has
// moved it. The node and the touch must not be null.
bool PetTableView::nodeRectContainTouch(const engine::Node* node, const engine::Touch* touch) const {
    return nodeRectContainPosition(node, node->convertToNodeSpace(touch->getLocation()));
}

// Searches the copy in _children, not the live container, so it answers for the children present
// at the last press. Where tap rectangles overlap, the earlier child wins.
engine::Node* PetTableView::findTapNode(const engine::Touch* touch) const {
    for (engine::Node* child : _children) {
        if (nodeRectContainTouch(child, touch)) return child;
    }
    return nullptr;
}

bool PetTableView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A null touch is refused before any press state changes, so the previous tapped node and cell
    // stay recorded.
    if (touch == nullptr) return false;
    _pressLocation = touch->getLocation();
    // The copy has to come before findTapNode, which searches it. It also keeps its nodes
    // retained, so a cell taken out of the container during the touch leaves _tapNode and _tapCell
    // valid until the next press replaces the copy.
    _children = getContainer()->getChildren();
    _tapNode = findTapNode(touch);
    // A tapped child that is not a TableViewCell gives null here. getTapNode still returns it, but
    // the delegate hears nothing for this touch.
    _tapCell = dynamic_cast<engine::TableViewCell*>(_tapNode);
    if (_tapCell != nullptr && _petTableViewDelegate != nullptr) _petTableViewDelegate->touchBegin(this, _tapCell);
    return TableViewPet::onTouchBegan(touch, event);
}

// Distance is measured from the press, not from the previous move, and vertical travel is ignored.
// After a press at x = 100, a move to 105 is not reported, 106 is, and a return to 103 is silent
// again. The base class gets every move either way, so scrolling does not depend on the delegate.
void PetTableView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (touch != nullptr && std::fabs(touch->getLocation().x - _pressLocation.x) > kSwipeSlack && _tapCell != nullptr &&
        _petTableViewDelegate != nullptr) {
        _petTableViewDelegate->touchMoving(this, _tapCell);
    }
    TableViewPet::onTouchMoved(touch, event);
}

void PetTableView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The delegate or the base handler may drop the last outside reference to the table, for
    // instance by closing its window. This extra reference keeps the object alive through both
    // calls, so nothing may touch a member after the matching release.
    retain();
    if (_tapCell != nullptr && _petTableViewDelegate != nullptr) _petTableViewDelegate->touchEnd(this, _tapCell);
    TableViewPet::onTouchEnded(touch, event);
    release();
}

void PetTableView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (_tapCell != nullptr && _petTableViewDelegate != nullptr) _petTableViewDelegate->touchCancel(this, _tapCell);
    ScrollViewPet::onTouchCancelled(touch, event);
}

// ---- PetTableViewCell -------------------------------------------------------------------

PetTableViewCell* PetTableViewCell::create(const engine::Color3B& color, const engine::Size& size, int shadowType,
                                           float f1, float f2, float f3, float f4, float f5) {
    auto* cell = new (std::nothrow) PetTableViewCell();
    if (cell != nullptr && cell->initWithCell(color, size, shadowType, f1, f2, f3, f4, f5)) {
        cell->autorelease();
        return cell;
    }
    return static_cast<PetTableViewCell*>(engine::detail::discardFailedObject(cell));
}

PetTableViewCell::~PetTableViewCell() = default;

// Builds the background, then a listener bound to it. Failure is reported before anything is added
// to the cell, so create has only the bare cell to discard.
bool PetTableViewCell::initWithCell(const engine::Color3B& color, const engine::Size& size, int shadowType, float f1,
                                    float f2, float f3, float f4, float /*f5*/) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    // Kept apart from the live tint so that the release handler knows which colour to put back.
    _bgColor = color;
    engine::Node* bg = UiUtil::createShadowBg(color, size, shadowType, f1, f2, f3, f4,
                                              ScaleFactor::getIphoneIpadValue(kShadowOffset), true);
    if (bg == nullptr) return false;
    // setColor and getBgColor find the background through this tag; no pointer to it is stored.
    bg->setTag(kBackgroundTag);
    addChild(bg);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, bg](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 local = bg->convertToNodeSpace(touch->getLocation());
        const engine::Size& s = bg->getContentSize();
        // Returning false leaves the touch unclaimed, so onTouchEnded does not run for it.
        // Position and size are read at the moment of the press, so a scrolled cell is tested
        // where it now stands.
        if (!engine::Rect(0.f, 0.f, s.width, s.height).containsPoint(local)) return false;
        setColor(_pressedColor);
        return true;
    };
    // Restores the colour given at creation. A different tint set later through setColor is
    // therefore replaced at the next release.
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { setColor(_bgColor); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, bg);
    return true;
}

// Goes from the cell to the background to its inner part by tag. The base setColor is not called,
// so the cell node's own colour stays as it was.
void PetTableViewCell::setColor(const engine::Color3B& color) {
    engine::Node* bg = getChildByTag(kBackgroundTag);
    engine::Node* inner = bg != nullptr ? bg->getChildByTag(kTintedTag) : nullptr;
    if (inner != nullptr) inner->setColor(color);
}

// Reads the live tint, so during a press it returns the pressed colour and not _bgColor.
engine::Color3B PetTableViewCell::getBgColor() const {
    const engine::Node* bg = getChildByTag(kBackgroundTag);
    const engine::Node* inner = bg != nullptr ? bg->getChildByTag(kTintedTag) : nullptr;
    return inner != nullptr ? inner->getColor() : engine::Color3B(0, 0, 0);
}
