// NewHelpCellObject and NewHelpCell: the list of helpers of the help-log tab and one helper's row.
#pragma once

#include <memory>
#include <vector>

#include "UI/TableViewPet.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

class VisitPullMenu;
class ZQHelpLog;
namespace engine {
class Touch;
}

/**
 * One helper: avatar, level, name, VIP badge, info icon, friend mark, the two counts and the
 * rank medal. The log is the account's; the list that made the row keeps it alive.
 */
class NewHelpCell : public engine::Node {
public:
    static constexpr const char* kPanelName = "panel";
    static constexpr const char* kFriendMarkName = "friendMark";

    /** A new autoreleased row, or null (also for a null log). */
    static NewHelpCell* createNewHelpCell(const engine::Size& size, ZQHelpLog* log);
    /** Shows another helper; a null log changes nothing. */
    void UpdateData(ZQHelpLog* log);

    ZQHelpLog* getHelpLog() const { return _log; }
    engine::Node* getPanel() const { return _panel; }
    engine::Node* getFriendMark() const { return _friendMark; }
    /** The info icon's centre in this row's space. */
    engine::Vec2 getInfoIconCentre() const;
    /** The medal's picture for a rank. */
    static const char* medalFrame(int rank);

protected:
    NewHelpCell() = default;
    ~NewHelpCell() override = default;
    bool Init(const engine::Size& size, ZQHelpLog* log);

private:
    void layout();

    ZQHelpLog* _log = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* _friendMark = nullptr;
};

/**
 * The helpers, top down, from a copy of the account's list taken when built (each record held
 * until the list goes). A tap on a row opens the player menu; with a menu open, the next tap
 * only closes that state. Main thread only.
 */
class NewHelpCellObject : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kRowName = "InNode";
    static constexpr const char* kMenuName = "menuList";

    static NewHelpCellObject* createObject(const engine::Size& size, engine::Node* socialWindow);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    TableViewPet* getTable() const { return _table; }
    VisitPullMenu* getMenu() const { return _menu; }
    bool isMenuOpen() const { return _menuFlag; }

protected:
    NewHelpCellObject() = default;
    ~NewHelpCellObject() override;
    bool Init(const engine::Size& size, engine::Node* socialWindow);

private:
    void touchBegan(const engine::Touch* touch);

    std::vector<ZQHelpLog*> _logs;  // each retained
    TableViewPet* _table = nullptr;
    VisitPullMenu* _menu = nullptr;
    bool _menuFlag = false;
    engine::Node* _socialWindow = nullptr;  // not used further
    std::shared_ptr<NewHelpCellObject*> _alive = std::make_shared<NewHelpCellObject*>(this);
};
