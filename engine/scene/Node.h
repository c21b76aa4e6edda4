// Node: the scene-graph element (hierarchy, z order, geometry, transforms, look, life cycle, scheduling).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/scheduler/Scheduler.h"

#include <functional>
#include <new>
#include <string>
#include <sys/types.h>

namespace engine {

class Action;
class Renderer;

/**
 * Declares `static T* create()` that constructs, runs init() and returns the object
 * autoreleased, or null (deleting it) when init() fails.
 */
#define ENGINE_CREATE_FUNC(T)                                                   \
    static T* create() {                                                        \
        T* object = new T();                                                    \
        if (object->init()) {                                                   \
            object->autorelease();                                              \
            return object;                                                      \
        }                                                                       \
        return static_cast<T*>(::engine::detail::discardFailedObject(object)); \
    }

namespace detail {
/** Deletes an object whose init() failed and returns null. Out of line on purpose: callers
 *  that chain on create() are not flooded with null-dereference warnings. */
Ref* discardFailedObject(Ref* object);
} // namespace detail

/**
 * Every operation is main-thread only.
 *
 * Life cycle: adding a child to a running parent runs the child's onEnter and then
 * onEnterTransitionDidFinish inside addChild. onEnter marks the node running, enters the
 * children in child order, then resumes the node (timers, actions, listeners); onExit
 * exits the children first, then pauses the node and marks it not running. Removal from a
 * running parent runs onExitTransitionDidStart and onExit on the subtree; with clean-up it
 * then runs cleanup() on the subtree (actions and timers stop for good; listeners stay);
 * finally the parent releases the child. pause()/resume() touch this node only.
 * Destroying a node releases its children (clearing their parent) and its user object and
 * removes its listeners, timers and actions.
 */
class alignas(64) Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- hierarchy ----
    /** Adding a child that already has a parent (or null) aborts. */
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    /** The form the others end in (the tag form sets the tag after adding). */
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /** Removes this node from its parent with clean-up; no parent does nothing. */
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    /** Direct children only, the first in child order, or null. */
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <class T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    Vector<Node*>& getChildren() { return _children; }
    const Vector<Node*>& getChildren() const { return _children; }
    ssize_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    bool isRunning() const { return _running; }
    /** Gives the child z and a new arrival number (it goes after the others of its z). */
    virtual void reorderChild(Node* child, int localZOrder);
    /** Orders the children by (z, arrival). */
    void sortAllChildren() {
        if (_childrenDirty) sortChildrenNow();
    }

    // ---- identity ----
    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) {
        _name = name;
        _nameKey = nameKey(name);
    }
    const std::string& getName() const { return _name; }
    /** Retains the new object and releases the old one. */
    virtual void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // ---- order ----
    /** Also gives a new arrival number. */
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }
    /** Changes whenever any node gains or loses a child, changes its z order or is destroyed,
     *  or the running scene changes; lets walks over the whole scene be cached. */
    static unsigned long long graphVersion();
    static void markGraphChanged();

    // ---- geometry ----
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    virtual void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    /** The anchor in points (anchor × content size). */
    Vec2 getAnchorPointInPoints() const;
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /** The x scale. */
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /** Degrees, clockwise positive. */
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // ---- transforms ----
    /** translate(position) · rotate(−rotation) · scale · translate(−anchor in points), the
     *  last factor dropped when the anchor is ignored for positioning. */
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    /** The axis-aligned box of (0, 0, content size) in the parent's space. */
    virtual Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /** Relative to the anchor point. */
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /** The touch's location (GL world point) in node space; `TouchT` is engine::Touch. */
    template <class TouchT>
    Vec2 convertTouchToNodeSpace(const TouchT* touch) const { return convertToNodeSpace(touch->getLocation()); }
    template <class TouchT>
    Vec2 convertTouchToNodeSpaceAR(const TouchT* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

    // ---- look ----
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    /** Marks the node as filling the window with opaque content while it is visible: what its
     *  parent would draw before it (the children drawn earlier, and the parent itself when the
     *  node's z order is not negative) lies hidden under it and is not visited. Only drawing is
     *  skipped; those nodes keep running. Off by default. */
    void setCoversWindow(bool covers);
    bool coversWindow() const { return _coversWindow; }
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    /** Exactly the value set. */
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    /** Exactly the bytes set. */
    const Color3B& getColor() const { return _color; }
    /** Off by default for every class. */
    virtual void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    /** Own value × parent's displayed value / 255 when the parent cascades, else the own value. */
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ---- life cycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /** Stops actions and timelines (through NodeSystems) and unschedules, for the subtree. */
    virtual void cleanup();
    /** This node's timers, actions, timelines and listeners only. */
    virtual void pause();
    virtual void resume();
    /** True after pause() until resume() (the off-stage state is isRunning()). */
    bool isPaused() const { return _paused; }

    // ---- render pass ----
    /** Returns at once when invisible; otherwise the node's visitNode, by default visitDefault.
     *  The walk carries no world transforms: what needs one (a draw, a clipped visit) asks
     *  getNodeToWorldTransform, so the nodes that need none cost none. */
    void visit(Renderer& renderer);
    /** The default visit of a visible node: sorts, visits z < 0, draws, visits the rest. For
     *  overrides of visitNode that do something around it. */
    void visitDefault(Renderer& renderer);
    /**
     * visitDefault with the view's scissor narrowed to `localRect` (node space, intersected with
     * any scissor already set) and put back afterwards; each change is logged under this node.
     * For clipping overrides of visitNode; without a view it is a plain visitDefault.
     */
    void visitClippedTo(Renderer& renderer, const Rect& localRect);

    // ---- scheduling (the director's scheduler, this node as target) ----
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    /** Calls the virtual update(float) every pass. */
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /** Removes this node's timers and its update. */
    void unscheduleAllCallbacks();
    virtual void update(float dt);
    Scheduler* getScheduler() const;

    // ---- actions (defined by the actions module) ----
    /** Returns the action. */
    Action* runAction(Action* action);
    void stopAction(Action* action);
    /** The first action with the tag on this node. */
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

protected:
    Node();

    /** Detaches a child (exit, optional clean-up, parent cleared, release). With eraseNow
     *  false it stays in _children, parentless, for the caller's sweep. */
    void detachChild(Node* child, bool eraseNow, bool cleanup);
    void insertChild(Node* child, int localZOrder);
    /** The index of the last visible child that covers the window; -1 when none. */
    ssize_t lastCoveringChild() const;
    void sortChildrenNow();
    static uint8_t nameKey(const std::string& name) {
        const std::size_t n = name.size();
        if (n == 0) return 0;
        return uint8_t(n * 29u ^ uint8_t(name[0]) ^ uint8_t(name[n - 1]) * 7u ^ uint8_t(name[n / 2]) * 3u);
    }

    // The first cache line (a node is aligned to one) holds what a touch dispatch and its
    // handlers read of each node: the state that says whether its listeners are asked, and the
    // geometry of its bounding box. The bytes after Ref's own fill its tail padding. The
    // frame walk reads this line and the next.
    bool _running = false;
    bool _paused = false;
    bool _ignoreAnchor = false;
    float _rotation = 0.f;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;

    Vector<Node*> _children;
    Node* _parent = nullptr;
    bool _childrenDirty = false;
    bool _sweepPending = false; // detached by removeAllChildren, awaiting its one sweep
    bool _visible = true;
    bool _coversWindow = false;
    bool _mayHaveCoveringChild = false; // set once such a child joined: only then does visit look
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;
    uint8_t _opacity = 255;
    int _localZOrder = 0;
    bool _drawsNothing = false; // set by Node::draw: this node's draw is the empty one
    bool _visitsByDefault = false; // set by Node::visitNode: this node's visitNode is the default
    uint16_t _walkHolds = 0; // life-cycle walks over the parent's children that read this node now
    unsigned long long _orderOfArrival = 0;
    Color3B _color = Color3B::WHITE;
    // A byte of the name, in the second line: a lookup by name compares only the names of the
    // children whose key matches, and does not read the others' third line.
    uint8_t _nameKey = 0;

    int _tag = INVALID_TAG;
    std::string _name;
    Ref* _userObject = nullptr;

private:
    class ChildSnapshot;
    /** Calls `call` on each child the node has as a life-cycle walk starts and still has when
     *  its turn comes, each held meanwhile (see ChildSnapshot). */
    template <class Call>
    void forEachChildHeld(Call call);

    /** What a visit of this visible node does; visitDefault unless a class overrides it (to clip,
     *  or to bring what it shows up to date first). Private, so that no override calls it: when
     *  it runs, it is the node's own, and the walk calls the default directly from then on. */
    virtual void visitNode(Renderer& renderer);
    /** visitDefault past its leaf: apart, so that a leaf's visit pays for none of its frame. */
    [[gnu::noinline]] void visitBranch(Renderer& renderer);
    static void visitChild(Node* child, Renderer& renderer);

    /** Empty by default; `nodeToWorld` is getNodeToWorldTransform(). Private, so that no override
     *  calls it: when it runs, it is the node's own draw, and the walk may leave it (and the
     *  transform it would be given) out from then on. */
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
};

} // namespace engine
