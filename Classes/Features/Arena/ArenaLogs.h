// ArenaLogs: the arena battle-log window, its defence and attack lists, and the rows with their ticking age.
#pragma once

#include <string>
#include <vector>

#include "Features/Arena/ArenaWidgets.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"

class ButtonNormal;
class LoadingSprite;
namespace engine {
class Label;
}
namespace GUILD {
class mUserArenaBattleLogs;
}

/** One arena battle of the player. */
struct LogCellSt {
    int logId = 0;
    int opponentId = 0;
    int kind = 0;    // 0 defence, 1 attack
    int result = 0;  // 1: the player won
    int oldRank = 0;
    int newRank = 0;
    int endTime = 0;  // server seconds
    std::string name;  // decoded
    int gender = 0;
    int imageId = 0;
    int exp = 0;
    int vip = 0;
};

/** One drawn battle; its age ticks every second while it lives. */
class ArenaLogCell : public engine::Node {
public:
    static ArenaLogCell* createCell(const engine::Size& size, const LogCellSt& row);
    void updataRank(const LogCellSt& row);
    void updataTimeLogic(float dt);

    const LogCellSt& getRow() const { return _row; }
    int getSeconds() const { return _seconds; }
    engine::Node* getBackground() const { return _background; }

protected:
    ArenaLogCell() = default;
    ~ArenaLogCell() override;
    bool initCell(const engine::Size& size, const LogCellSt& row);

private:
    void fill();

    engine::Node* _background = nullptr;
    engine::Size _size;
    LogCellSt _row;
    int _seconds = 0;
};

/**
 * Lists the player's recent defence and attack battles, each list asked for once (327684) and
 * kept while the window is open. Owns its pending request; switching to a kept list drops the
 * other list's pending request, so a late answer never lands under the wrong button. Main
 * thread only.
 */
class ArenaLogs : public BaseWindow,
                  public TableViewPetDelegate,
                  public TableViewPetDataSource,
                  public MessageRequestDelegate,
                  public WinddowDelegate {
public:
    static constexpr int kTag = 8007;
    static constexpr int kRequest = 327684;
    static constexpr int kReply = 392964;
    static constexpr int kCellTag = 147;
    static constexpr int kEmptyTag = 1520;

    static ArenaLogs* createLogs();

    void requestData(int kind);
    void touchButton(engine::Ref* sender);
    void dealMeassage(const GUILD::mUserArenaBattleLogs& message);
    void noData(bool attack);

    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void windowMoveOver() override;
    void windowClose(BaseWindow* window) override;
    void finishMessage(MessageRequest* request) override;
    /** A text that asks again once on a touch. */
    void failMessage(MessageRequest* request) override;

    const std::vector<LogCellSt>& getShown() const { return _shown; }
    MessageRequest* getRequest() const { return _request; }
    ButtonNormal* getDefenceButton() const { return _defence; }
    ButtonNormal* getAttackButton() const { return _attack; }
    TableViewPet* getTable() const { return _table; }
    LoadingSprite* getSpinner() const { return _wait.spinner; }
    engine::Label* getWaitText() const { return _wait.text; }
    engine::Label* getFailText() const { return _failText; }
    int getKind() const { return _kind; }

protected:
    ArenaLogs() = default;
    ~ArenaLogs() override;
    bool initLogs();

private:
    void sendRequest();
    void dropRequest();
    void showList();

    MessageRequest* _request = nullptr;  // owned
    arena::WaitMarks _wait;
    engine::Label* _failText = nullptr;
    TableViewPet* _table = nullptr;
    ButtonNormal* _defence = nullptr;
    ButtonNormal* _attack = nullptr;
    std::vector<LogCellSt> _shown;
    std::vector<LogCellSt> _defenceRows;
    std::vector<LogCellSt> _attackRows;
    int _kind = 0;
    bool _defenceLoaded = false;
    bool _attackLoaded = false;
};
