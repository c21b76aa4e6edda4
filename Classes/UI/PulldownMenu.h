// PulldownMenu: a header bar with a square button, as a plain header, a sort list, a collapsible section or a list with stars.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Touch;
}
class ButtonNormal;
class GreySprite;
class JigsawSprite;

/** 0 header button, 1 sort or filter list, 2 collapsible section, 3 list with stars. */
using MenuType = int;
enum : MenuType { MenuTypeHeader = 0, MenuTypeList = 1, MenuTypeSection = 2, MenuTypeStars = 3 };

/**
 * The caller's listener (a button listener) is called with the menu and TouchReleased when a
 * choice is made, or, for a section, whenever it opens or closes; the caller then reads
 * getMenuCurrIndex() or getIsOpen(). With isCloseOpen 0 the open flag still toggles but
 * nothing is shown, hidden or reported. An invisible menu takes no touches. A current index
 * outside the titles or star counts changes no header. Main thread only.
 */
class PulldownMenu : public engine::Node {
public:
    static constexpr int kItemTickTag = 110;
    static constexpr int kItemLabelTag = 111;
    static constexpr engine::Color3B kMarkedColor{173, 51, 51};

    /** A new autoreleased menu, or null. */
    static PulldownMenu* createPulldownMenu(MenuType type, const std::string& title,
                                            const std::vector<std::string>& titles, const std::vector<int>& numbers,
                                            const engine::Size& size);
    static PulldownMenu* createPulldownMenu(MenuType type, const std::string& title,
                                            const std::vector<std::string>& titles, const engine::Size& size);
    static PulldownMenu* createPulldownMenu(MenuType type, const std::string& title, const engine::Size& size);

    using engine::Node::init;
    bool init(MenuType type, const std::string& title, const std::vector<std::string>& titles,
              const std::vector<int>& numbers, const engine::Size& size);

    /** For a header button the square button gets the listener too. */
    void addTouchEndedListener(const BaseButton::Listener& listener);
    /** The current item, its text in the header and only its tick shown. */
    void setMenuSelected(int index);
    /** The header shows the current item's text (list types; nothing for an index outside the titles). */
    void setTitleName();
    void setTitleName(const std::string& text);
    /** A section's content: it goes into the list container, which takes its size. */
    void addchild(engine::Node* node);
    void removeButtonLister();
    /** Toggles open; shows or hides the list and turns the arrow; reports when `notify` or for a section. */
    void setOpenCallback(bool notify);
    /** The square button's release for the list and section types. */
    void setButtonCallback();
    void setLabelSelected(int index);
    void setLabelAllCancel();
    void setMenuSelectedAllCancel();
    bool isTouchInside(const engine::Touch* touch) const;
    bool isTouchButton(const engine::Touch* touch) const;
    bool isMenuListTouchInside(const engine::Touch* touch) const;
    int getTouchInMenuIndex(const engine::Touch* touch) const;

    virtual int getMenuCurrIndex() const { return _menuCurrIndex; }
    virtual void setMenuCurrIndex(int index) { _menuCurrIndex = index; }
    virtual int getIsCloseOpen() const { return _isCloseOpen; }
    virtual void setIsCloseOpen(int on) { _isCloseOpen = on; }

    bool getIsOpen() const { return _isOpen; }
    engine::Label* getTitleLabel() const { return _titleLabel; }
    ButtonNormal* getTitleButton() const { return _titleButton; }
    JigsawSprite* getHeaderPanel() const { return _headerPanel; }
    engine::Node* getListContainer() const { return _listContainer; }
    const std::vector<engine::Node*>& getItems() const { return _items; }
    const std::vector<GreySprite*>& getStars() const { return _stars; }

    ~PulldownMenu() override = default;

protected:
    PulldownMenu() = default;

private:
    void createStar();
    void createMenuContent();
    engine::Node* createMenuListItem(const std::string& title, int index);
    void showOnlyTick(int index);
    void report();
    bool onMenuTouchBegan(engine::Touch* touch);
    void onMenuTouchEnded(engine::Touch* touch);
    void releaseList(engine::Touch* touch);
    void releaseStars(engine::Touch* touch);
    void addListCloser();

    engine::Label* _titleLabel = nullptr;
    int _pressedIndex = 0;
    ButtonNormal* _titleButton = nullptr;
    JigsawSprite* _headerPanel = nullptr;
    MenuType _type = MenuTypeHeader;
    engine::Size _size;
    engine::Size _buttonSize;
    float _itemWidth = 0.f;
    float _itemHeight = 0.f;
    std::vector<std::string> _titles;
    std::vector<int> _numbers;
    int _menuCurrIndex = 0;
    int _isCloseOpen = 1;
    std::vector<engine::Node*> _items;
    std::vector<GreySprite*> _stars;
    bool _isOpen = false;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    engine::Node* _listContainer = nullptr;
    BaseButton::Listener _touchEndedListener;
};
