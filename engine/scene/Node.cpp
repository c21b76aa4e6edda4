// Node: hierarchy, ordering, transforms, look, life cycle, render pass and scheduling wrappers.
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Prefetch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <utility>

namespace engine {

namespace {

unsigned long long g_arrival = 0;
unsigned long long g_graphVersion = 0;

[[noreturn]] void fatal(const char* message) {
    std::fprintf(stderr, "Node: %s\n", message);
    std::abort();
}

bool childBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// A walk over many nodes (a big teardown) waits on memory at every node, whose objects lie
// all over the heap: some steps ahead it asks for the node, then one link further each step
// (the systems' records of it, the objects they name, ...), so the loads overlap.
constexpr std::size_t kPrefetchStep = 3;
constexpr std::size_t kPrefetchFrom = 64; // smaller lists stay in the cache anyway
// An exit and clean-up read a node's first two lines only; its name and user object, in the
// third, are read when it is destroyed.
constexpr std::size_t kExitBytes = 128;
// The walks that read one line of each node and do little else (taking references, the sweep)
// ask this many nodes ahead: a line from memory takes as long as dozens of their steps.
constexpr std::size_t kShortLoopAhead = 64;

void prefetchAhead(const std::vector<Node*>& nodes, std::size_t i, NodeSystems::Walk walk) {
    const std::size_t n = nodes.size();
    if (n < kPrefetchFrom) return;
    if (i + 4 * kPrefetchStep < n)
        prefetchBytes(nodes[i + 4 * kPrefetchStep], walk == NodeSystems::Walk::Exit ? kExitBytes : sizeof(Node));
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (int stage = 0; stage < 3; ++stage) {
        const std::size_t ahead = i + std::size_t(3 - stage) * kPrefetchStep;
        if (ahead >= n) continue;
        if (stage < 2) scheduler->prefetchTarget(nodes[ahead], stage);
        NodeSystems::prefetch(nodes[ahead], stage, walk);
    }
}

} // namespace

// The children as a life-cycle walk starts, each held, so that a callback adding, removing or
// releasing children neither changes the walk nor frees a child under it. A hold is a plain
// count on the node, not a reference: an atomic step per node and walk cost more than the
// rest of the walk. A child whose last reference goes meanwhile is deleted when let go.
// Most nodes have a few children: a walk over a cell's nodes then allocates nothing.
class Node::ChildSnapshot {
public:
    explicit ChildSnapshot(const Vector<Node*>& children) : _size(static_cast<std::size_t>(children.size())) {
        if (_size > kInline) {
            _heap = std::make_unique<Node*[]>(_size);
            _data = _heap.get();
        }
        std::size_t i = 0;
        for (Node* child : children) {
            if (child->_walkHolds++ == 0) child->setRefFlag(kFlagHeldByWalk, true);
            _data[i++] = child;
        }
    }
    ~ChildSnapshot() {
        for (std::size_t i = 0; i < _size; ++i) {
            Node* child = _data[i];
            if (--child->_walkHolds != 0) continue;
            child->setRefFlag(kFlagHeldByWalk, false);
            if (!child->hasRefFlag(kFlagReleasedWhileHeld)) continue;
            child->setRefFlag(kFlagReleasedWhileHeld, false);
            // Taken again after its last release, it lives on with its new owner.
            if (child->getReferenceCount() == 0) delete child;
        }
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    Node* const* begin() const { return _data; }
    Node* const* end() const { return _data + _size; }

private:
    static constexpr std::size_t kInline = 8;
    std::size_t _size;
    Node* _inline[kInline];
    Node** _data = _inline;
    std::unique_ptr<Node*[]> _heap;
};

template <class Call>
void Node::forEachChildHeld(Call call) {
    // A leaf, most of a subtree, makes no snapshot.
    if (_children.empty()) return;
    const ChildSnapshot snapshot(_children);
    for (Node* child : snapshot)
        if (child->_parent == this) call(child);
}

Ref* detail::discardFailedObject(Ref* object) {
    delete object;
    return nullptr;
}

Node::Node() {
    // A touch dispatch and a bounding-box handler read the first line only (see the layout).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(alignof(Node) == 64 && offsetof(Node, _scaleY) + sizeof(_scaleY) <= 64 &&
                  offsetof(Node, _running) < 64 && offsetof(Node, _rotation) < 64);
    // A teardown's exit walk asks the cache for the lines before the name only.
    static_assert(offsetof(Node, _name) >= kExitBytes);
    static_assert(offsetof(Node, _nameKey) < 128 && offsetof(Node, _tag) < 128);
#pragma GCC diagnostic pop
    setRefFlag(kFlagInactive, true);
}

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

Node::~Node() {
    if (hasRefFlag(kFlagFollowed)) {
        NodeSystems::run(NodeSystems::Event::Destroy, this);
        Director::getInstance()->getScheduler()->forgetTarget(this);
    }
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
    ++g_graphVersion;
    if (_userObject) {
        Ref* old = _userObject;
        _userObject = nullptr;
        old->release();
    }
}

// ---- hierarchy ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_name : ""); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_name : ""); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) fatal("addChild with a null child");
    insertChild(child, localZOrder);
    child->_tag = tag;
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) fatal("addChild with a null child");
    insertChild(child, localZOrder);
    child->_name = name;
    child->_nameKey = nameKey(child->_name);
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    assertMainThread("Node::addChild");
    if (child->_parent) fatal("addChild of a node that already has a parent");
    if (child == this) fatal("addChild of a node to itself");
    _children.pushBack(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    if (child->_coversWindow) _mayHaveCoveringChild = true;
    _childrenDirty = true;
    ++g_graphVersion;
}

void Node::detachChild(Node* child, bool eraseNow, bool cleanup) {
    // The child may be removed again, or released, by its own exit callbacks.
    child->retain();
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    if (child->_parent == this) {
        child->_parent = nullptr;
        if (eraseNow) _children.eraseObject(child);
        ++g_graphVersion;
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    assertMainThread("Node::removeChild");
    if (!child) return;
    if (child->_parent != this || _children.getIndex(child) < 0) return;
    detachChild(child, true, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    assertMainThread("Node::removeAllChildren");
    // One reference on each while we work: a child's callbacks may remove or release siblings.
    const std::vector<Node*> held = _children.data();
    // A reference count's update waits for its line, and the next one waits for it. The loop
    // does little else, so it asks far ahead: a node some steps on would still be on its way.
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (held.size() >= kPrefetchFrom && i + kShortLoopAhead < held.size())
            prefetchAddress(held[i + kShortLoopAhead]);
        held[i]->retain();
    }
    // Made before anything is freed: a big block asked for later makes the heap sort out
    // every small block the teardown freed so far.
    std::vector<Node*> swept;
    swept.reserve(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        // Every node of the list is held, so reading those ahead is safe.
        prefetchAhead(held, i, NodeSystems::Walk::Exit);
        Node* child = held[i];
        if (child->_parent != this) continue;
        detachChild(child, false, cleanup);
        child->_sweepPending = true;
    }
    // One sweep at the end: erasing each from the front would move the rest every time. Only
    // the first entry of each goes: a child added back meanwhile has a second, later one.
    // The flags lie in lines the walk above fetched long ago: a big layer's are asked for ahead.
    const std::vector<Node*>& entries = _children.data();
    const bool big = entries.size() >= kPrefetchFrom;
    std::size_t at = 0;
    _children.extractIf(
        [&](Node* child) {
            // The sweep reads the list front to back and writes only behind what it reads.
            if (big && at + kShortLoopAhead < entries.size())
                prefetchAddress(&entries[at + kShortLoopAhead]->_sweepPending);
            ++at;
            return std::exchange(child->_sweepPending, false);
        },
        swept);
    // The list's reference on a node goes before ours. Usually the two lists agree, and one
    // pass over the nodes drops both: a big layer's nodes are fetched from memory once.
    const bool same = swept == held;
    if (!same)
        for (Node* child : swept) child->release();
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (same) prefetchAhead(held, i, NodeSystems::Walk::Destroy);
        Node* child = held[i];
        if (same) child->release();
        child->release();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    Node* best = nullptr;
    for (Node* child : _children)
        if (child->_tag == tag && (!best || childBefore(child, best))) best = child;
    return best;
}

Node* Node::getChildByName(const std::string& name) const {
    const uint8_t key = nameKey(name);
    Node* best = nullptr;
    for (Node* child : _children)
        if (child->_nameKey == key && child->_name == name && (!best || childBefore(child, best))) best = child;
    return best;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    _childrenDirty = true;
    ++g_graphVersion;
}

void Node::sortChildrenNow() {
    _children.stableSort(childBefore);
    _childrenDirty = false;
}

// ---- identity and order ----

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    if (object) object->retain();
    Ref* old = _userObject;
    _userObject = object;
    if (old) old->release();
}

void Node::setLocalZOrder(int z) {
    _localZOrder = z;
    _orderOfArrival = ++g_arrival;
    if (_parent) _parent->_childrenDirty = true;
    ++g_graphVersion;
}

unsigned long long Node::graphVersion() { return g_graphVersion; }

void Node::markGraphChanged() { ++g_graphVersion; }

// ---- geometry ----

void Node::setPosition(const Vec2& position) { _position = position; }

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) { _ignoreAnchor = ignore; }

void Node::setContentSize(const Size& size) { _contentSize = size; }

void Node::setScale(float scale) {
    _scaleX = scale;
    _scaleY = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setScaleX(float scaleX) { _scaleX = scaleX; }

void Node::setScaleY(float scaleY) { _scaleY = scaleY; }

void Node::setRotation(float degrees) { _rotation = degrees; }

// ---- transforms ----

AffineTransform Node::getNodeToParentTransform() const {
    if (_rotation == 0.f) {
        // The unrotated form in one step (every frame's walk asks for it): the same products the
        // general chain below reaches, without its three full compositions.
        const Vec2 anchor = _ignoreAnchor ? Vec2() : getAnchorPointInPoints();
        return {_scaleX, 0.f, 0.f, _scaleY, _position.x - anchor.x * _scaleX, _position.y - anchor.y * _scaleY};
    }
    AffineTransform t = AffineTransform::IDENTITY;
    if (!_ignoreAnchor) {
        const Vec2 anchor = getAnchorPointInPoints();
        t = AffineTransform::translation(-anchor.x, -anchor.y);
    }
    t = t.concat(AffineTransform::scaling(_scaleX, _scaleY));
    if (_rotation != 0.f)
        t = t.concat(AffineTransform::rotation(-_rotation * static_cast<float>(std::numbers::pi) / 180.f));
    return t.concat(AffineTransform::translation(_position.x, _position.y));
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        const AffineTransform m = p->getNodeToParentTransform();
        if (m.b != 0.f || m.c != 0.f) {
            t = t.concat(m);
            continue;
        }
        // Most parents only scale and move: the product without the zero terms, which gives the
        // same values for any finite transform.
        t = {t.a * m.a, t.b * m.d, t.c * m.a, t.d * m.d, t.tx * m.a + m.tx, t.ty * m.d + m.ty};
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// ---- look ----

uint8_t Node::getDisplayedOpacity() const {
    if (!_parent || !_parent->_cascadeOpacity) return _opacity;
    return static_cast<uint8_t>(unsigned(_opacity) * _parent->getDisplayedOpacity() / 255u);
}

Color3B Node::getDisplayedColor() const {
    if (!_parent || !_parent->_cascadeColor) return _color;
    const Color3B p = _parent->getDisplayedColor();
    return {static_cast<uint8_t>(unsigned(_color.r) * p.r / 255u), static_cast<uint8_t>(unsigned(_color.g) * p.g / 255u),
            static_cast<uint8_t>(unsigned(_color.b) * p.b / 255u)};
}

// ---- life cycle ----

void Node::onEnter() {
    // Running first, so children added by a child's onEnter enter once, inside addChild.
    _running = true;
    setRefFlag(kFlagInactive, false);
    sortAllChildren();
    forEachChildHeld([](Node* child) {
        if (!child->_running) child->onEnter();
    });
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildHeld([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildHeld([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    forEachChildHeld([](Node* child) {
        if (child->_running) child->onExit();
    });
    // Off the scene first: the pause below then knows the enter will resume this node.
    _running = false;
    setRefFlag(kFlagInactive, true);
    pause();
}

void Node::cleanup() {
    if (hasRefFlag(kFlagFollowed)) {
        NodeSystems::run(NodeSystems::Event::Cleanup, this);
        unscheduleAllCallbacks();
    }
    forEachChildHeld([](Node* child) { child->cleanup(); });
}

void Node::pause() {
    _paused = true;
    // Nothing to pause in a system that keeps nothing for the node; and off the scene no mark
    // is needed for what it may keep later: that waits while the node is off, and the node's
    // enter resumes it. So leaving the scene costs such a node no call.
    if (!hasRefFlag(kFlagFollowed) && hasRefFlag(kFlagInactive)) return;
    getScheduler()->pauseTarget(this);
    NodeSystems::run(NodeSystems::Event::Pause, this);
}

void Node::resume() {
    _paused = false;
    // A node nothing follows has no record and no pause mark (a mark follows it).
    if (!hasRefFlag(kFlagFollowed)) return;
    getScheduler()->resumeTarget(this);
    NodeSystems::run(NodeSystems::Event::Resume, this);
}

// ---- render pass ----

// A child's visit, as visit() does it, written out for the walk: a visible child that visits by
// default is taken without the virtual call, and a leaf of it without any call, so the walk reads
// none of such a child's first cache line (where the dispatch would look).
inline void Node::visitChild(Node* child, Renderer& renderer) {
    if (!child->_visible) return;
    if (!child->_visitsByDefault) {
        child->visitNode(renderer);
    } else if (child->_drawsNothing && child->_children.empty()) {
        renderer.recordDraw(child);
    } else {
        child->visitBranch(renderer);
    }
}

void Node::visit(Renderer& renderer) { visitChild(this, renderer); }

void Node::visitNode(Renderer& renderer) {
    _visitsByDefault = true;
    visitDefault(renderer);
}

void Node::visitDefault(Renderer& renderer) {
    if (!_visible) return;
    if (_drawsNothing && _children.empty()) {
        // A leaf whose draw is the empty one: nothing reads the visit's mark; only the record of
        // the draw is left.
        renderer.recordDraw(this);
        return;
    }
    visitBranch(renderer);
}

void Node::visitBranch(Renderer& renderer) {
    Renderer::VisitScope scope(renderer, this);
    if (_children.empty()) {
        // Most nodes are leaves: nothing to sort and nothing covering, only the node itself.
        draw(renderer, getNodeToWorldTransform());
        renderer.recordDraw(this);
        // Children its draw added go unsorted after it, as on the general path below.
        for (ssize_t i = 0; i < _children.size(); ++i) visitChild(_children.at(i), renderer);
        return;
    }
    sortAllChildren();
    // By index with a bound check each step: a draw that changes the tree must not crash.
    ssize_t i = 0;
    bool selfCovered = false;
    if (_mayHaveCoveringChild) {
        // Drawing starts at the last child that covers the window: all before it lies under it.
        if (const ssize_t k = lastCoveringChild(); k >= 0) {
            i = k;
            selfCovered = _children.at(k)->_localZOrder >= 0;
        }
    }
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child->_localZOrder >= 0) break;
        visitChild(child, renderer);
    }
    if (!selfCovered) {
        if (!_drawsNothing) draw(renderer, getNodeToWorldTransform());
        renderer.recordDraw(this);
    }
    for (; i < _children.size(); ++i) visitChild(_children.at(i), renderer);
}

ssize_t Node::lastCoveringChild() const {
    for (ssize_t k = _children.size(); k-- > 0;) {
        const Node* child = _children.at(k);
        if (child->_coversWindow && child->_visible) return k;
    }
    return -1;
}

void Node::setCoversWindow(bool covers) {
    _coversWindow = covers;
    if (covers && _parent) _parent->_mayHaveCoveringChild = true;
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) { _drawsNothing = true; }

namespace {
// The overlap of two rectangles; none gives an empty rectangle at the nearer corner.
Rect overlapOf(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
}
} // namespace

void Node::visitClippedTo(Renderer& renderer, const Rect& localRect) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!_visible || !view) {
        visitDefault(renderer);
        return;
    }
    const AffineTransform toWorld = getNodeToWorldTransform();
    const bool wasEnabled = view->isScissorEnabled();
    const Rect previous = view->getScissorRect();
    const Rect world = toWorld.apply(localRect);
    const Rect clip = wasEnabled ? overlapOf(world, previous) : world;
    {
        Renderer::VisitScope scope(renderer, this);
        if (!wasEnabled) view->enableScissor(true);
        view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    }
    visitDefault(renderer);
    Renderer::VisitScope scope(renderer, this);
    if (wasEnabled) {
        view->setScissorInPoints(previous.origin.x, previous.origin.y, previous.size.width, previous.size.height);
    } else {
        view->enableScissor(false);
    }
}

// ---- scheduling ----

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, Scheduler::REPEAT_FOREVER, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    getScheduler()->schedule(selector, this, interval, repeat, delay, false);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, false, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) { getScheduler()->unschedule(selector, this); }

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return getScheduler()->isScheduled(selector, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate(this, priority, false, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

void Node::update(float /*dt*/) {}

} // namespace engine
