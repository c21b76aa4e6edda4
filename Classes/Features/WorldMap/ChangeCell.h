// ChangeCell: one challenge task row: name, target text, rewards and, by state, a show-me button, a receive button or a status text.
#pragma once

#include <functional>
#include <string>

#include "Features/WorldMap/TaskBaseCell.h"

class ButtonNormal;
class ZQUserTask;

/** The row retains its task; its buttons call the listener with the row and 0 (show me) or 1 (receive). Main thread only. */
class ChangeCell : public TaskBaseCell {
public:
    using Listener = std::function<void(ChangeCell*, int)>;
    static constexpr int kRowTag = 123;

    /** A new autoreleased row, or null. */
    static ChangeCell* createCellByData(ZQUserTask* task);
    virtual ZQUserTask* getMyData() const { return _task; }
    virtual void setMyData(ZQUserTask* task);
    /** The receive button, null unless the task is collectable. */
    virtual ButtonNormal* getReceiveButton() const { return _receive; }
    virtual void setReceiveButton(ButtonNormal* button) { _receive = button; }

    void updateCellByData(ZQUserTask* task);
    void addTouchInfoListener(Listener fn) { _listener = std::move(fn); }
    void showMeTouch();
    void receiveTouch();
    /** The target text with its placeholders filled from the task's target. */
    std::string getTargetStr() const;
    /** The button or status text at the lower right, or null. */
    engine::Node* getAction() const { return _action; }

protected:
    ChangeCell() = default;
    ~ChangeCell() override;

private:
    bool initCellByData(ZQUserTask* task);
    void updateReward();

    ZQUserTask* _task = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* _rewards = nullptr;
    engine::Node* _action = nullptr;
    ButtonNormal* _receive = nullptr;
    Listener _listener;
};
