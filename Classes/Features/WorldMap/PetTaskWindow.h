// PetTaskWindow: the task window: the daily and challenge tabs with badges that count what can be collected.
#pragma once

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

/**
 * Tag 1000. Each tab choice replaces the content child "myShow" with a freshly built tab, so its
 * list is read again from the task manager. The badges follow "every_day_task" and "other_task".
 * The window removes its observers when it goes. Main thread only.
 */
class PetTaskWindow : public BaseWindow, public TableDelegate {
public:
    static constexpr const char* kName = "PetTaskWindow";
    static constexpr int kTag = 1000;
    static constexpr const char* kTabName = "myShow";

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetTaskWindow* createTask();

    virtual void tableIndex(TableUi* bar) override;
    /** "every_day_task": tab 0's badge. */
    void changeOtherButtomAir(engine::Ref* sender);
    /** "other_task": tab 1's badge. */
    void changeEveryButtomAir(engine::Ref* sender);
    void onEnter() override;

    TableUi* getTabBar() const { return _tabs; }
    int getSelectedTab() const { return _selected; }

protected:
    PetTaskWindow() = default;
    ~PetTaskWindow() override;

private:
    bool initWithTask();

    TableUi* _tabs = nullptr;
    int _selected = 0;
};
