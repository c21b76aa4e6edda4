// TableUi: the row of tabs of a tabbed window, its TableDelegate, and TableButton, one tab with its underline and badge.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Touch;
}
class TableUi;

/** The tab style: 0 TableButton tabs, 1 ButtonNormal tabs (green when chosen). */
using TableType = int;
enum : TableType { TableTypeTitle = 0, TableTypeButton = 1 };

/** Told of the player's choices; held as a plain pointer, never owned. */
class TableDelegate {
public:
    /** Another tab was picked; the bar's getTouchIndex() gives it. */
    virtual void tableIndex(TableUi* bar) = 0;
    /** The selected tab was tapped again. */
    virtual void onceSelected(TableUi* /*bar*/) {}

protected:
    virtual ~TableDelegate() = default;
};

/**
 * One tab of style 0: a title on the window-title background with an orange underline while
 * chosen, and an optional badge (children "numBg" and "numLabel") at its top right.
 */
class TableButton : public engine::Node {
public:
    static constexpr const char* kBadgeName = "numBg";
    static constexpr const char* kBadgeNumberName = "numLabel";

    /** A new autoreleased tab, or null when the node cannot be set up. */
    static TableButton* createTableButton(const std::string& title, const engine::Size& size, int fontSize);
    bool initButton(const std::string& title, const engine::Size& size, int fontSize);
    /** Chosen: shadow font in white with the underline; else the plain font in (170, 249, 255). */
    void setChooseState(bool chosen);
    /** n > 0 shows n on the badge (made on first use); n <= 0 hides it. No badge frame, no badge. */
    void setRightUpNum(int n);

    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::LayerColor* getUnderline() const { return _underline; }

    ~TableButton() override = default;

protected:
    TableButton() = default;

private:
    engine::Label* _titleLabel = nullptr;
    engine::LayerColor* _underline = nullptr;
};

/**
 * The tabs sit at a pitch of 171 scaled (cut to whole points), each 168 scaled wide and 50
 * scaled high, so a press in the gap between two tabs hits none. The bar claims every press
 * without swallowing it; a release on the pressed tab picks it. Tabs are tagged with their
 * indices. Out-of-range indices do nothing. Main thread only.
 */
class TableUi : public engine::Node {
public:
    /** A new autoreleased bar, or null; the float has no effect. */
    static TableUi* createTabelUi(TableType type, const std::vector<std::string>& titles, float unused);
    static TableUi* createTabelUi(const std::vector<std::string>& titles, float unused);

    bool initTabelUi(TableType type, const std::vector<std::string>& titles, float unused);

    void setTableUiDelegate(TableDelegate* delegate) { _delegate = delegate; }
    TableDelegate* getTableUiDelegate() const { return _delegate; }
    /** Selects a tab and shows it chosen; a negative index does nothing. */
    void setDefaultSelectIndex(int index);
    /** The badge of the tab tagged `index`; nothing without such a tab. */
    void setRightNum(int index, int number);
    /** Off: presses on the bar pick no tab (a window busy with an animation); the look stays. */
    void setTabsEnabled(bool on);
    bool getTabsEnabled() const { return _tabsEnabled; }

    virtual int getTouchIndex() const { return _touchIndex; }
    /** Changes no look. */
    virtual void setTouchIndex(int index) { _touchIndex = index; }
    virtual int getTitleInterval() const { return _titleInterval; }
    virtual void setTitleInterval(int interval) { _titleInterval = interval; }
    virtual bool getIsFristChangeState() const { return _isFristChangeState; }
    /** False: a tap reports and moves the index, and the caller changes the look. */
    virtual void setIsFristChangeState(bool on) { _isFristChangeState = on; }

    /** The tab under the touch (the last whose rectangle holds it), or -1. */
    int getChooseIndex(const engine::Touch* touch) const;
    /** The common font size: 20, shrunk until every title fits 168 scaled. */
    static int getFontSize(const std::vector<std::string>& titles);

    const std::vector<engine::Node*>& getTabs() const { return _tabs; }
    TableType getType() const { return _type; }
    int getPressedIndex() const { return _pressedIndex; }

    virtual bool onTableTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTableTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTableTouchEnded(engine::Touch* touch, engine::Event* event);

    ~TableUi() override = default;

protected:
    TableUi() = default;

private:
    TableDelegate* _delegate = nullptr;
    std::vector<std::string> _titles;
    std::vector<engine::Node*> _tabs;
    int _pressedIndex = -1;
    engine::Vec2 _origin;
    TableType _type = TableTypeTitle;
    int _touchIndex = 0;
    int _titleInterval = 0;
    bool _isFristChangeState = true;
    bool _tabsEnabled = true;
};
