// WorldQuestUI: the quest list of a kingdom chapter: one row per quest, the start checks and the start of a kingdom adventure.
#pragma once

#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class ChapterInfo;
class WorldUiCell;
class ZQUserQuest;
namespace engine {
class Label;
class LayerColor;
}  // namespace engine

/**
 * Opened by the world map for a chapter. A start runs the academy, team, pet-room and energy
 * checks in that order and sends nothing before all pass; its reply (392449) reaches only this
 * window, whose own request stays registered for later replies of that id. The account's request
 * flag is cleared on every reply, and on "socket_close", since an unanswered start ends the
 * session and the error dialog must not lie under the wait overlay. The window retains its
 * quests and removes its observers and its request when destroyed. Main thread only.
 */
class WorldQuestUI : public BaseWindow,
                     public TableViewPetDelegate,
                     public TableViewPetDataSource,
                     public WinddowDelegate,
                     public MessageRequestDelegate {
public:
    static constexpr const char* kName = "WorldQuestUI";
    static constexpr int kStartRequest = 327169;
    static constexpr int kStartReply = 392449;
    static constexpr int kBlackLayerTag = 521;
    static constexpr int kBlackOpacity = 50;
    static constexpr int kAcademyBtid = 2021;
    static constexpr const char* kPetRoomDialogName = "WorldQuestRoomDialog";

    /** A new autoreleased window for that chapter, or null. */
    static WorldQuestUI* createUI(int cpid);

    // --- the table --------------------------------------------------------------------------
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;

    // --- the rows' buttons and the start ----------------------------------------------------
    void touchToViewCallBack(WorldUiCell* cell);
    void touchAdventrueCallBack(WorldUiCell* cell);
    bool checkAcademy();
    bool checkBattlePet();
    bool checkPetNumber();
    bool checkRes();
    void gotoAdventure();
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;

    // --- observers --------------------------------------------------------------------------
    void showMagmifierArrow(engine::Ref* sender);
    void showExplorerArrow(engine::Ref* sender);
    void upateScrollView(engine::Ref* sender);
    void upateQuest(engine::Ref* boxedQiid);
    void socketClose(engine::Ref* sender);

    // --- closing ----------------------------------------------------------------------------
    void closeButtonTouch(engine::Ref* sender) override;
    void windowClose(BaseWindow* window) override;
    void onEnter() override;
    /** Closable at once, as after the slide-in (the map opens the list that way). */
    void markReadyToClose() { isMoveOver = true; }

    /** The row's cell (tag 147 inside its table cell) when the row is shown, else null. */
    WorldUiCell* rowAt(int index) const;
    TableViewPet* getTable() const { return _table; }
    engine::Label* getTitleLabel() const { return _titleLabel; }
    ChapterInfo* getChapterInfo() const { return _chapterInfo; }
    const std::vector<ZQUserQuest*>& getUserQuests() const { return _userQuests; }
    int getSelectedIndex() const { return _selectedIndex; }
    int getMissingAmount() const { return _missingAmount; }
    int getStartQiid() const { return _startQiid; }

protected:
    WorldQuestUI() = default;
    ~WorldQuestUI() override;

private:
    bool initWithUI(int cpid);
    void removeSidePanels();
    void pointAt(engine::Node* button, engine::Node* parent);
    int chooseRow(int qiid) const;
    void endWait();

    TableViewPet* _table = nullptr;
    engine::Label* _titleLabel = nullptr;
    ChapterInfo* _chapterInfo = nullptr;
    engine::LayerColor* _blackLayer = nullptr;
    std::vector<ZQUserQuest*> _userQuests;
    MessageRequest* _request = nullptr;
    int _selectedIndex = -1;
    int _startQiid = 0;
    int _startCpid = 0;
    int _missingAmount = -1;
    int _price = -1;
    int _payMode = -1;
    bool _waiting = false;
};
