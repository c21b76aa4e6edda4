// EditBox editing flow: tap or test call begins, typing replaces and cuts, ending tells the delegate.
#include "engine/text/EditBox.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/text/TextLayout.h"

#include <new>

namespace engine {
namespace {

// The first `limit` code points of `utf8`, each invalid byte counted as one; no limit at 0 or less.
std::string firstCodePoints(const std::string& utf8, int limit) {
    if (limit <= 0) return utf8;
    // Cuts on a code point boundary by turning the count into bytes first: limit 2 on "aéb" (4
    // bytes) keeps "aé", which is 3 bytes.
    return utf8.substr(0, lenientUtf8PrefixBytes(utf8, static_cast<size_t>(limit)));
}

}  // namespace

EditBox::EditBox() { _anchorPoint = Vec2(0.5f, 0.5f); }

EditBox::~EditBox() {
    // The static pointer is not an owning one, so it must be cleared here or editingBox() would
    // return a destroyed box.
    if (s_editing == this) s_editing = nullptr;
    if (_background) _background->release();
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSize(size, background)) {
        box->autorelease();
        return box;
    }
    // Reached with null when allocation failed, where delete does nothing, or with a box whose
    // init failed.
    delete box;
    return nullptr;
}

bool EditBox::initWithSize(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    setContentSize(size);
    if (background) {
        _background = background;
        // The box's own reference, released in the destructor, keeps _background valid even if the
        // sprite is removed from the children.
        _background->retain();
        _background->setPreferredSize(size);
        _background->setPosition(size.width / 2.f, size.height / 2.f);
        addChild(_background, -1);
    }
    attachTouchListener();
    return true;
}

void EditBox::beginEditing() {
    if (!_enabled) return;
    // All state is set before the delegate is told, so its callback already sees isEditing(),
    // editingBox() and the new keyboard height.
    _editing = true;
    s_editing = this;
    _keyboardHeight = Device::getKeyboardHeight();
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& utf8) {
    if (!_enabled) return;
    _text = firstCodePoints(utf8, _maxLength);
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::endEditing() {
    if (!_enabled) return;
    _editing = false;
    // Another box may have begun editing since; ending this one must not clear that box's entry.
    if (s_editing == this) s_editing = nullptr;
    if (_delegate) {
        _delegate->editBoxEditingDidEnd(this);
        _delegate->editBoxReturn(this);
    }
}

bool EditBox::canClaim() const {
    if (!_enabled) return false;
    // Starts at the box itself, so one hidden node anywhere up the chain refuses the touch.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void EditBox::attachTouchListener() {
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!touch || !canClaim()) return false;
        // The touch is converted to local space, so the rectangle starts at zero wherever the box
        // is placed.
        return Rect(Vec2::ZERO, _contentSize).containsPoint(convertToNodeSpace(touch->getLocation()));
    };
    // Editing starts on release; beginEditing checks _enabled again, so a box disabled during the
    // press stays idle.
    _listener->onTouchEnded = [this](Touch*, Event*) { beginEditing(); };
    // The dispatcher retains the listener and drops it with this node.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

}  // namespace engine
