// BaseTableWindow: a window with a row of tabs on top of its content layer that tells it which page to show.
#pragma once

#include <string>
#include <vector>

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

/**
 * The subclass lays the window out with an initWindow form, then calls initTableWindow. The
 * bar is rebuilt whenever the captions change; the old one leaves first, so the content layer
 * never holds two. Subclasses switch their page in onSelectTableIndex. Main thread only.
 */
class BaseTableWindow : public BaseWindow, public TableDelegate {
public:
    /** A plain tabbed window of that preset, with no tabs yet; autoreleased, or null. */
    static BaseTableWindow* create(DataDef::WindowsType type, bool closeButton);

    /** Sets the captions and builds the bar; true. */
    bool initTableWindow(const std::vector<std::string>& names);
    void setTableButtonNameVec(const std::vector<std::string>& names);
    void addTableButtonName(const std::string& name);
    /** Shows that tab chosen (when there is a bar) and runs onSelectTableIndex. */
    void openTableByIndex(int index);

    void tableIndex(TableUi* bar) override;
    /** Empty here. */
    virtual void onSelectTableIndex(int /*index*/) {}

    TableUi* getTableBar() const { return tabBar; }
    const std::vector<std::string>& getTableNames() const { return tabNames; }

protected:
    BaseTableWindow() = default;
    ~BaseTableWindow() override = default;

    void refreshTableButton();

    std::vector<std::string> tabNames;
    TableUi* tabBar = nullptr;
};
