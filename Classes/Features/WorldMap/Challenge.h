// Challenge: the challenge tab: one row per one-off goal with its show-me guidance, its collection and the store review.
#pragma once

#include <vector>

#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"

class ButtonNormal;
class ChangeCell;
class ZQUserTask;

/** Built each time the tab is chosen; it retains its tasks and removes its observers when it goes. Main thread only. */
class Challenge : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kTableTag = 258;
    static constexpr const char* kStoreReviewKey = "TAS_STORE_COMMENT";

    /** A new autoreleased tab, or null. */
    static Challenge* createChallenge();

    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;

    void infoCallBackFunction(ChangeCell* cell, int action);
    /** "UPDATE_OTHER_TASK": the store review counts as done once the player comes back. */
    void upateTask(engine::Ref* sender);
    void showTaskReceiveArrow(engine::Ref* boxedTkid);
    void onEnter() override;

    /** The receive button of the visible row of that task, or null. */
    ButtonNormal* getReceiveButton(int tkid) const;
    ChangeCell* rowOf(int tkid) const;
    TableViewPet* getTable() const { return _table; }

protected:
    Challenge() = default;
    ~Challenge() override;

private:
    bool initWithTask();
    void showMe(ChangeCell* cell);
    void refreshRows();

    std::vector<ZQUserTask*> _tasks;
    TableViewPet* _table = nullptr;
};
