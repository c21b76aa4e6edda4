// LoveHatchUi: the love house's hatching page: the egg, the three possible results with their shares, a boost for hearts, finish now for gems and the countdown.
#pragma once

#include <array>
#include <memory>

#include "UI/BaseWindow.h"
#include "engine/scene/Node.h"

class CommonDialog;
class ZQMyPetBreedInfo;
class ZQPetBreedInfo;

/**
 * Everything shown comes from the pets manager's running love state, read when the page is
 * built; the countdown never reads the finish time again. The results are, by index, the
 * breeding pet's own species, the offspring and the partner's species. A weight sum of 0 or
 * less gives every share 0. A missing pet, partner or offspring form leaves the page empty; a
 * love row without exactly three weights leaves out the results, the finish-now button and the
 * countdown. The end of the time, or finishing it with gems, closes the love window and puts the
 * egg layer on the running scene. The page hears the slide-in of its own dialogs. Main thread only.
 */
class LoveHatchUi : public engine::Node, public WinddowDelegate {
public:
    static constexpr const char* kName = "LoveHatchUi";
    static constexpr const char* kProgressGroupName = "progNode";
    static constexpr const char* kBarName = "prog";
    static constexpr const char* kShareName = "showCount";
    static constexpr const char* kBoostName = "btn";
    static constexpr const char* kCardName = "card";
    static constexpr const char* kFinishName = "finishBtn";
    static constexpr const char* kTimeGroupName = "timeNode";
    static constexpr const char* kTimeName = "timeLb";
    static constexpr const char* kClockName = "clockSp";
    static constexpr const char* kEggName = "egg";
    static constexpr const char* kFinishDialogName = "finishNow";
    static constexpr const char* kBoostDialogName = "boostRate";
    static constexpr int kResults = 3;

    /** A new autoreleased page of `size`; null unless the running breeding has exactly three result weights. */
    static LoveHatchUi* createByHaveData(const engine::Size& size);

    /** The node of a result by index, or null. */
    engine::Node* getResultNode(int index) const;
    float getShare(int index) const;
    CommonDialog* getBoostDialog() const { return _boostDialog; }
    CommonDialog* getFinishDialog() const { return _finishDialog; }

    /** A boost button's release: makes its result certain for hearts. */
    void addPercentBtnCallBack(engine::Ref* sender);
    /** The finish-now button's release. */
    void downBtnCallBack(engine::Ref* sender);
    /** One second of the countdown. */
    void timeUpdate(float dt);
    /** The time is over: the love window closes and the egg layer opens. */
    void timeFinishNow(engine::Ref* sender);

    void windowMoveOver() override;
    void onEnter() override;

protected:
    LoveHatchUi() = default;
    ~LoveHatchUi() override;

private:
    bool initByHaveData(const engine::Size& size);
    void initUi();
    void createEachPetNode(int index, float share);
    engine::Node* createProgressNode(int index, float share);
    void initDownBtn(int price, int remaining);
    void changePercentbtnVisible(int index);
    void changeEachNode(engine::Node* node, float share);
    /** The record shown for a result index, or null. */
    const ZQPetBreedInfo* recordOf(int index) const;
    int finishPrice(int remaining) const;
    void boost(int index, int price);
    void observeCues();
    void handAtBoost(engine::Ref* cue);
    void handAtBoostConfirm(engine::Ref* cue);
    void handAtFinish(engine::Ref* cue);
    void handAtFinishConfirm(engine::Ref* cue);

    ZQMyPetBreedInfo* _pet = nullptr;          // not owned
    const ZQPetBreedInfo* _partner = nullptr;  // not owned
    const ZQPetBreedInfo* _offspring = nullptr;  // not owned
    std::array<float, kResults> _shares{};
    std::array<engine::Node*, kResults> _nodes{};
    CommonDialog* _boostDialog = nullptr;
    CommonDialog* _finishDialog = nullptr;
    bool _finished = false;
    /** Checked by the dialogs' callbacks, which may outlive the page. */
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
