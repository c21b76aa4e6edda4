// MyGuestBook: the player's own guest book: all and private entries in two tabs, deleting an entry, and the page where the owner chooses who may write.
#pragma once

#include <vector>

#include "Features/Social/GuestBookWindow.h"

class ButtonNormal;

/**
 * Each tab asks for its own pages (filter 0 for all entries, 1 for private ones); a reply
 * whose filter is neither adds nothing, and a tab switch forgets what both tabs held. Every
 * entry opens the row menu, whose fourth item deletes it; while the deleted row slides out and
 * the rows below move up, rows open no menu and pulls ask for no page. Main thread only.
 */
class MyGuestBook : public GuestBookWindow {
public:
    static constexpr const char* kName = "MyGuestBook";
    static constexpr int kAllTab = 222;
    static constexpr int kPrivateTab = 111;
    static constexpr int kListHeight = 451;
    static constexpr float kSlide = 754.f;
    static constexpr float kMoveSeconds = 0.3f;

    /** A new autoreleased window, or null. */
    static MyGuestBook* CreateMyGuest();
    virtual bool initWithGuest();

    void finishMessage(MessageRequest* request) override;
    void windowMoveOver() override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    bool areRowsMoving() const { return _rowsMoving; }

    /** A tab button was released. */
    void touchPubPri(ButtonNormal* tab);
    void touchSetting();
    /** A permission button was released on the settings page. */
    void touchButton(ButtonNormal* choice);
    void touchSave();
    void touBack();

    int getActiveTab() const { return _activeTab; }
    const Entries& getAllEntries() const { return _allEntries; }
    const Entries& getPrivateEntries() const { return _privateEntries; }
    int getChosenPermission() const { return _chosenPermission; }
    ButtonNormal* getTab(int tag) const { return tag == kAllTab ? _allTab : _privateTab; }
    ButtonNormal* getSettingButton() const { return _settingButton; }
    /** The permission buttons by permission (0 to 2), the save and the back button; null before the page exists. */
    ButtonNormal* getPermissionButton(int permission) const;
    ButtonNormal* getSaveButton() const { return _saveButton; }
    ButtonNormal* getBackButton() const { return _backButton; }
    bool isSettingsShown() const { return _settingsShown; }

protected:
    MyGuestBook() = default;
    ~MyGuestBook() override = default;

    Entries& activeEntries() override { return _activeTab == kPrivateTab ? _privateEntries : _allEntries; }
    int ownerUid() const override;
    int pageFilter() const override { return _activeTab == kPrivateTab ? guest_book::kPrivateOnly : guest_book::kEveryEntry; }
    float listHeight() const override { return static_cast<float>(kListHeight); }
    float listBottom() const override { return 1.f; }
    bool opensMenu(const GuestBookInfoData&) const override { return true; }
    std::vector<std::string> menuTitles(bool friendWriter) const override;
    bool greysMenu() const override { return false; }
    std::string tooltipKey() const override { return "TXT_GUESTBOOK_PRIVATE_SEE_TIPS"; }
    void menuItemChosen(int item, GuestBookInfoData& entry) override;
    bool refreshesEveryRow() const override { return true; }

private:
    void createTableview();
    void createSettings();
    void deleteSelected(GuestBookInfoData& entry);
    /** The deleted entry leaves the rows and its tab; the rows above stay where they were. */
    void overAction(int gbid, bool wasLast);
    void showNodes(std::vector<engine::Node*>& nodes, bool shown);

    int _activeTab = kAllTab;
    Entries _allEntries;
    Entries _privateEntries;
    int _chosenPermission = 0;
    bool _settingsShown = false;
    bool _rowsMoving = false;
    ButtonNormal* _settingButton = nullptr;
    ButtonNormal* _allTab = nullptr;
    ButtonNormal* _privateTab = nullptr;
    ButtonNormal* _permissions[3] = {nullptr, nullptr, nullptr};
    ButtonNormal* _saveButton = nullptr;
    ButtonNormal* _backButton = nullptr;
    std::vector<engine::Node*> _mainNodes;      // children of the content
    std::vector<engine::Node*> _settingsNodes;  // children of the content
};
