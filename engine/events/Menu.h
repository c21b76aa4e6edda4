// Menu and MenuItem: tappable items under one swallowing touch listener.
#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <type_traits>

namespace engine {

class EventListenerTouchOneByOne;

/** A tappable area of its own content size (anchor (0.5, 0.5), used for positioning). */
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    /** The selector form; the target is not retained. */
    static MenuItem* create(Ref* target, SEL_CallFuncO selector);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { _callback = callback; }
    /** Calls the callback with this item, when enabled. */
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /** The bounding box in the parent's space. */
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;

    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

/**
 * Holds items and one swallowing one-by-one listener registered on itself. It claims a touch
 * only when it and all its ancestors are visible, it is enabled, and a visible, enabled item
 * (asked front to back) holds the touch inside its own (0, 0, w, h), edges included. The
 * first claimed touch selects that item; moving onto another item switches the selection;
 * ending runs the selected item's callback; cancelling runs nothing. While one touch is
 * tracked, other touches on items are claimed (so still swallowed) but change nothing.
 * Layout as a layer: anchor (0.5, 0.5) ignored, window size, placed at the window centre.
 */
class Menu : public Layer {
public:
    static Menu* create();
    template <class... Items>
        requires((std::is_convertible_v<Items*, MenuItem*> && ...))
    static Menu* create(Items*... items) {
        Vector<MenuItem*> list;
        (list.pushBack(items), ...);
        return createWithArray(list);
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& items);
    ~Menu() override;

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void onExit() override;
    /** The item a touch would pick now, or null. */
    MenuItem* getItemForTouch(const Touch* touch) const;
    EventListenerTouchOneByOne* getTouchListener() const { return _listener; }

protected:
    Menu() = default;

    bool onMenuTouchBegan(Touch* touch);
    void onMenuTouchMoved(Touch* touch);
    void onMenuTouchEnded(Touch* touch);
    void onMenuTouchCancelled(Touch* touch);
    void select(MenuItem* item);
    void resetTracking();

    bool _enabled = true;
    EventListenerTouchOneByOne* _listener = nullptr;
    const Touch* _tracked = nullptr;
    MenuItem* _selectedItem = nullptr;  // retained while selected
};

} // namespace engine
