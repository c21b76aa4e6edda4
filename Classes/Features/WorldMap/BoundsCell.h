// BoundsCell: one daily task row: name, target, progress, rewards and the button that collects it or shows where to do it.
#pragma once

#include "Features/WorldMap/TaskBaseCell.h"

class ButtonNormal;
class ZQUserTask;
namespace engine {
class Label;
}

/**
 * The row retains its task. The free-energy task shows its cool-down countdown instead of the
 * button until the cool-down has passed. Main thread only.
 */
class BoundsCell : public TaskBaseCell {
public:
    static constexpr const char* kChickenKey = "TASK_DAILY_RECEIVE_CHICKEN";

    /** A new autoreleased row, or null. */
    static BoundsCell* createByData(ZQUserTask* task);
    virtual ZQUserTask* getMyData() const { return _task; }
    virtual void setMyData(ZQUserTask* task);
    void updateByData(ZQUserTask* task);
    ButtonNormal* getReceiveButton() const { return _button; }
    engine::Label* getCountdown() const { return _countdown; }
    /** The right button's release. */
    void rightBtnCallBack();

protected:
    BoundsCell() = default;
    ~BoundsCell() override;

private:
    bool initWithTask(ZQUserTask* task);
    void createRightBtn();
    engine::Label* label(const char* name, float size, const engine::Color3B& color, bool shadow);
    void collect(bool chicken);
    void showMe();

    ZQUserTask* _task = nullptr;
    ButtonNormal* _button = nullptr;
    engine::Node* _rewards = nullptr;
    engine::Label* _countdown = nullptr;
};
