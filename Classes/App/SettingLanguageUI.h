// SettingLanguageUI, LanguageBtnCell and LanguageBtn: the language list, three icon buttons a row, and the confirmed restart in the chosen language.
#pragma once

#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class CommonDialog;

/** One listed language. */
struct LanguageSt {
    std::string icon;
    std::string lgkey;
    bool selected = false;
    int sort = 0;
};

/** One language button: a coloured panel with the language's icon and, when chosen, a tick. */
class LanguageBtn : public BaseButton {
public:
    static constexpr const char* kBgName = "node";
    static constexpr const char* kIconName = "showNode";
    static constexpr const char* kTickName = "nike";
    static constexpr int kColourLayerTag = 321;

    static LanguageBtn* create(const LanguageSt& entry);
    void updateNode(const LanguageSt& entry);
    void setBgColor(const engine::Color3B& colour);
    void addLeftNike();
    const LanguageSt& getEntry() const { return _entry; }

protected:
    LanguageBtn() = default;
    bool initLanguage(const LanguageSt& entry);

private:
    LanguageSt _entry;
};

/** A row of up to three buttons, tagged 0 to 2. */
class LanguageBtnCell : public engine::Node {
public:
    static constexpr const char* kDialogName = "askDialog";

    /** Null for more than three entries. */
    static LanguageBtnCell* create(const std::vector<LanguageSt>& entries);
    /** Takes the new entries (more than three are cut to three) and shows buttons for them only. */
    void updateCell(const std::vector<LanguageSt>& entries);
    void languageBtnBack(BaseButton* button);
    /** Cancel closes the dialog; OK restarts in the language of the button's tag. */
    void dialogButton(const std::string& name, BaseButton* button);
    CommonDialog* getDialog() const { return _dialog; }

protected:
    LanguageBtnCell() = default;
    bool initCell(const std::vector<LanguageSt>& entries);
    void placeButton(int k);

private:
    std::vector<LanguageSt> _entries;
    CommonDialog* _dialog = nullptr;
};

/** The language window: the small window preset, titled, with the table of rows. */
class SettingLanguageUI : public BaseWindow, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kRowName = "inNode";
    static constexpr int kPerRow = 3;
    static constexpr size_t kScrollingEntries = 15;

    static SettingLanguageUI* create();
    const std::vector<LanguageSt>& getEntries() const { return _entries; }

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}

protected:
    SettingLanguageUI() = default;
    bool InitMainTabView();

private:
    std::vector<LanguageSt> _entries;
};
