// SnsMainUI: the social window: the friends, help-log and mailbox tabs with a badge on each.
#pragma once

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

namespace engine {
class Ref;
}

/**
 * Builds the chosen tab's node and throws the previous one away; leaving a tab clears its
 * badge (leaving the mailbox also forgets the account's unread count). The two loaded flags
 * keep a tab that was built again from asking the server a second time within one window.
 * Main thread only.
 */
class SnsMainUI : public BaseWindow, public TableDelegate {
public:
    static constexpr const char* kName = "SnsMainUI";
    static constexpr const char* kTabNodeName = "myNode";
    static constexpr int kTag = 8002;
    enum Tab : int { kFriends = 0, kHelpLogs = 1, kMailbox = 2 };

    /** The window while it exists. */
    static SnsMainUI* instance;

    /** A new autoreleased window showing `tab` (0 friends, 1 help logs, 2 mailbox), not yet shown; null when it cannot be set up. */
    static SnsMainUI* createWindow(int tab);

    void tableIndex(TableUi* bar) override;
    /** Sets one tab's badge from the account; the argument is a boxed tab number. */
    void noticationAir(engine::Ref* boxedTab);
    /** Replaces the shown tab's node with that of `tab`; other numbers only clear the old one. */
    void showView(int tab);

    int getTab() const { return _tab; }
    TableUi* getTabBar() const { return _tabBar; }
    /** The node of the shown tab, or null. */
    engine::Node* getTabNode() const;

    bool isHelpLogLoaded = false;
    bool isMailLoaded = false;

protected:
    SnsMainUI();
    ~SnsMainUI() override;
    bool Init();

private:
    void InitUpButton(const std::vector<std::string>& titles);
    void clearBadge(int tab);

    int _tab = 0;
    TableUi* _tabBar = nullptr;
    bool _friendsShown = true;
    bool _helpLogsShown = false;
    bool _mailboxShown = false;
};
