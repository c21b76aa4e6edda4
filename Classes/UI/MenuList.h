// MenuList: the small player menu that reports one pick to its MenuListDelegate and then leaves; with the delegate interface.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class Touch;
}
class MenuList;

/** Told of the pick and of closing; held as a plain pointer, never owned. */
class MenuListDelegate {
public:
    /** An item was picked; the list's getMenuCurrIndex() gives it. */
    virtual void menuListIndex(MenuList* list) = 0;
    /** The list is destroyed while it still has this delegate. */
    virtual void menuListCloseDelegate() {}
    /** The list closes after a pick, or a press landed outside the area given to createBGSize. */
    virtual void menuListClose() {}

protected:
    virtual ~MenuListDelegate() = default;
};

/**
 * A shadowed orange panel with one item per title, top to bottom. A touch that starts outside
 * the panel removes the list at its first move or at its release. A press and release on one
 * item picks it: the visit entry (the localized "TXT_VISIT_ISLAND" with a visit id above 0)
 * posts "Visit_Parnert_Home" with the id and keeps the list; any other entry goes to the
 * delegate, which is then told menuListClose, forgotten, and the list removes itself, unless
 * the delegate cleared itself inside menuListIndex. The hit rectangles start at the list's
 * origin, 6 scaled below the lowest item. Labels coloured (183, 184, 174) are never recoloured
 * by the list. Out-of-range indices do nothing. Main thread only.
 */
class MenuList : public engine::Node {
public:
    static constexpr int kLabelTag = 1234;
    static constexpr int kTickTag = 140;
    static constexpr const char* kVisitNotification = "Visit_Parnert_Home";
    static constexpr engine::Color3B kNormalColor{51, 51, 51};
    static constexpr engine::Color3B kMarkedColor{173, 51, 51};
    static constexpr engine::Color3B kUnavailableColor{183, 184, 174};

    /** A new autoreleased list, or null. */
    static MenuList* createMenuList(const std::vector<std::string>& titles);
    bool initMenuList(const std::vector<std::string>& titles);

    void setMenuListDelegate(MenuListDelegate* delegate) { _delegate = delegate; }
    MenuListDelegate* getMenuListDelegate() const { return _delegate; }
    /** Adds the detector of presses outside `rect` (in the list's space). */
    void createBGSize(const engine::Rect& rect);
    /** Shows that item's tick. */
    void swithIdx(int index);
    void setLabelColor(int index, const engine::Color3B& color);
    void setLabelSelected(int index);
    void setLabelAllCancel();
    /** The item node, or null. */
    engine::Node* getMenuListFotIndex(int index) const;
    bool isMenuListTouchInside(const engine::Touch* touch) const;
    /** The item under the touch; 0 when none holds it. */
    int getTouchInMenuIndex(const engine::Touch* touch) const;
    /** The same for a point in the list's space. */
    int getIndexAt(const engine::Vec2& p) const;

    virtual int getMenuCurrIndex() const { return _menuCurrIndex; }
    virtual void setMenuCurrIndex(int index) { _menuCurrIndex = index; }
    virtual int getVisitFuid() const { return _visitFuid; }
    virtual void setVisitFuid(int fuid) { _visitFuid = fuid; }

    const std::vector<engine::Label*>& getLabels() const { return _labels; }
    engine::LayerColor* getTouchLayer() const { return _touchLayer; }
    engine::LayerColor* getBGSizeLayer() const { return _bgSizeLayer; }

    ~MenuList() override;

protected:
    MenuList() = default;

private:
    void createMenuContent();
    engine::Node* createMenuListItem(const std::string& title, int index);
    bool onLayerTouchBegan(engine::Touch* touch);
    void onLayerTouchEnded(engine::Touch* touch);
    bool isInsideTouchLayer(const engine::Touch* touch) const;
    /** The pick of item i, once press and release agree. */
    void pick(int index);

    int _menuCurrIndex = -1;
    int _visitFuid = 0;
    int _pressedIndex = 0;
    float _listWidth = 0.f;
    float _itemHeight = 0.f;
    float _itemWidth = 0.f;
    std::vector<std::string> _titles;
    std::vector<engine::Node*> _items;
    MenuListDelegate* _delegate = nullptr;
    std::vector<engine::Label*> _labels;
    engine::LayerColor* _touchLayer = nullptr;
    engine::LayerColor* _bgSizeLayer = nullptr;
};
