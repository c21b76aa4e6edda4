// ChoosePlayer: the arena's opponent list, the player's own and best rank, and the attack that starts an arena battle.
#pragma once

#include <string>
#include <deque>
#include <vector>

#include "Features/Arena/ArenaWidgets.h"
#include "Net/MessageRequest.h"
#include "UI/LoadTouchDevour.h"
#include "Net/MsgManagerListener.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Node.h"

class ButtonNormal;
class ChoosePlayer;
class LoadingSprite;
namespace engine {
class Label;
class LayerColor;
}  // namespace engine

/** One opponent the player may attack. */
struct ChooseCellSt {
    int auid = 0;
    int gender = 0;
    int vip = 0;
    std::string name;  // decoded
    int rank = 0;
    int imageId = 0;
    int exp = 0;
    bool attacked = false;
};

/** One drawn opponent row; it reaches its page only through the page that set itself as owner. */
class ChoosePlayerCell : public engine::Node {
public:
    static constexpr const char* kTouchNote = "ChoosePlayerCell_Touch";
    static constexpr int kRankTag = 148;

    static ChoosePlayerCell* createCell(int index, const ChooseCellSt& row);
    void updataCell(int index, const ChooseCellSt& row);
    /** Replaces the row copy only. */
    void updataButtonState(const ChooseCellSt& row) { _row = row; }
    void touchAttackCallback(engine::Ref* sender);
    void setChoosePlayer(ChoosePlayer* owner) { _owner = owner; }
    void setButtonColor(const engine::Color3B& colour);

    const ChooseCellSt& getRow() const { return _row; }
    ButtonNormal* getAttackButton() const { return _attack; }
    engine::LayerColor* getBackground() const { return _background; }

protected:
    ChoosePlayerCell() = default;
    ~ChoosePlayerCell() override;
    bool initCell(int index, const ChooseCellSt& row);

private:
    void touchNote(engine::Ref*) {}
    void fill(int index);

    engine::LayerColor* _background = nullptr;
    engine::Color3B _colour;
    ChooseCellSt _row;
    ChoosePlayer* _owner = nullptr;  // the page that holds this cell's table
    ButtonNormal* _attack = nullptr;
};

/**
 * The second page of the arena window. It asks for the opponents (327681), lists them best
 * ranked at the top, keeps the player's best rank, and on an attack sends 327686 and, when the
 * opponent's team arrives (392966), builds it as the enemy and lays a player battle over the
 * running scene. The battle reply is shared with the player menu's challenge, so the page acts
 * on it only while an attack of its own is pending. The wait overlay of an attack lasts at most
 * GLOBAL_NETWORK_MESSAGE2_TIMEOUT s; a reply that comes later still starts the battle against the
 * opponent it answers (replies come in the order the attacks went), and only one battle starts.
 * Owns its pending request. Main thread only.
 */
class ChoosePlayer : public engine::Node,
                     public TableViewPetDelegate,
                     public TableViewPetDataSource,
                     public MessageRequestDelegate,
                     public DispatchMessageListener {
public:
    static constexpr int kListRequest = 327681;
    static constexpr int kListReply = 392961;
    static constexpr int kAttackRequest = 327686;
    static constexpr int kAttackReply = 392966;
    static constexpr int kCellTag = 147;

    static ChoosePlayer* createChoose(const engine::Size& size);

    void requestData();
    void cellTouch(ChoosePlayerCell* cell);
    ChooseCellSt* getChooseCellStByAuid(int auid);

    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void finishMessage(MessageRequest* request) override;
    /** The list request's failure: a text that asks again once on a touch. */
    void failMessage(MessageRequest* request) override;
    void dispatchMsg(CMessage* message) override;

    const std::vector<ChooseCellSt>& getRows() const { return _rows; }
    int getOwnRank() const { return _ownRank; }
    int getTargetRank() const { return _targetRank; }
    bool isAttackPending() const { return !_attacks.empty(); }
    bool isAttackWaiting() const { return _attackWait.isWaiting(); }
    MessageRequest* getRequest() const { return _request; }
    TableViewPet* getTable() const { return _table; }
    LoadingSprite* getSpinner() const { return _wait.spinner; }
    engine::Label* getWaitText() const { return _wait.text; }
    engine::Label* getNoTargetText() const { return _noTarget; }
    engine::Label* getFailText() const { return _failText; }
    engine::Label* getOwnRankValue() const { return _ownValue; }
    engine::Label* getBestRankValue() const { return _bestValue; }
    ButtonNormal* getInfoButton() const { return _info; }

protected:
    ChoosePlayer() = default;
    ~ChoosePlayer() override;
    bool initChoose(const engine::Size& size);

private:
    void createRankBox();
    void layoutRankBox();
    void sendRequest();
    void dropRequest();
    void showList();
    void showRanks();
    void startBattle(CMessage& reply);

    TableViewPet* _table = nullptr;
    arena::WaitMarks _wait;
    engine::Label* _noTarget = nullptr;
    engine::Label* _failText = nullptr;
    MessageRequest* _request = nullptr;  // owned
    engine::Node* _rankBox = nullptr;
    engine::Label* _ownTitle = nullptr;
    engine::Label* _ownValue = nullptr;
    engine::Label* _bestTitle = nullptr;
    engine::Label* _bestValue = nullptr;
    ButtonNormal* _info = nullptr;
    int _ownRank = 0;
    int _targetRank = 0;
    std::vector<ChooseCellSt> _rows;
    ChooseCellSt _lastAttacked;
    std::deque<ChooseCellSt> _attacks;  // sent and not answered, oldest first
    std::size_t _overtaken = 0;         // replies still owed to attacks a battle made moot
    OverlayWait _attackWait{this};
    bool _listening = false;
};
