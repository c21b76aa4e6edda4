// DailyTask: the daily tab: the three reward levels with their stars, target, rewards and receive button, and the day's task rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"

class ButtonNormal;
class ZQUserTask;
namespace engine {
class Label;
}

/**
 * Built each time the tab is chosen. The rows and the time left refresh every second; the
 * levels follow "TASK_ALL_RECEIVE". The tab retains its tasks and removes its observers when it
 * goes. Main thread only.
 */
class DailyTask : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kTableTag = 258;
    static constexpr int kFirstStarTag = 1000;

    /** A new autoreleased tab, or null. */
    static DailyTask* createDaily();
    /** A level's reward text: a JSON array of "id,amount" texts; other elements are skipped, other documents give none. */
    static std::vector<std::pair<int, int>> parseRewards(const std::string& text);

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;

    void updateAllReceive(engine::Ref* sender = nullptr);
    void updateReceiveButton();
    void updateTime(float dt);
    void upbtnCallBack();
    void showTaskReceiveArrow(engine::Ref* boxedTkid);
    void onEnter() override;

    /** The right button of the visible row of that task, or null. */
    ButtonNormal* getReceiveButton(int tkid) const;
    ButtonNormal* getLevelButton() const { return _levelButton; }
    engine::Label* getTargetLabel() const { return _targetLabel; }
    engine::Label* getTimeLabel() const { return _timeLabel; }
    engine::Label* getReceivedLabel() const { return _receivedLabel; }
    engine::Node* getHeader() const { return _header; }
    TableViewPet* getTable() const { return _table; }
    int getLevelIndex() const { return _levelIndex; }
    int getLevelsReached() const { return _levelsReached; }
    const std::vector<std::pair<int, int>>& getLevelRewards() const { return _rewards; }

protected:
    DailyTask() = default;
    ~DailyTask() override;

private:
    bool initWithDaily();
    void createUpNode();
    void readTasks();

    std::vector<ZQUserTask*> _tasks;
    std::vector<int> _targets;
    std::string _rewardTexts[3];
    std::vector<std::pair<int, int>> _rewards;
    int _levelIndex = 0;
    int _levelsReached = 0;
    engine::Node* _header = nullptr;
    engine::Label* _targetLabel = nullptr;
    engine::Label* _timeLabel = nullptr;
    engine::Label* _receivedLabel = nullptr;
    engine::Label* _rewardsCaption = nullptr;
    ButtonNormal* _levelButton = nullptr;
    engine::Node* _rewardBox = nullptr;
    TableViewPet* _table = nullptr;
};
