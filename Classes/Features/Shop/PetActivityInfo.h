// PetActivityInfo: an activity's detail window: title, end countdown, text, recharge total and one row per goal with its rewards and button.
#pragma once

#include <map>
#include <vector>

#include "UI/BaseWindow.h"
#include "UI/ScrollViewPet.h"

class ButtonNormal;
class PromptBox;
class ZQActivity;
class ZQUserActivityGoals;
namespace engine {
class EventListenerTouchOneByOne;
class Label;
}

/**
 * The rows are built once; a goal's later state reaches them only through "ACTIVITY_IAP",
 * which restyles the buttons. A claim or purchase shows the wait overlay, which the next
 * "ACTIVITY_GOALS_RECEIVE" or "ACTIVITY_IAP" takes away (every end of a store purchase posts
 * the latter); a claim unanswered after GLOBAL_NETWORK_MESSAGE2_TIMEOUT s, or the window's
 * leaving the scene, ends the wait too, the former with "TXT_GET_DATA_FAILED". A claim answer
 * adds the reward chest over the window. Dragging a reward strip sideways freezes the main view
 * and the other way round, until the finger lifts. The activity is retained. Main thread only.
 */
class PetActivityInfo : public BaseWindow, public ScrollViewPetDelegate {
public:
    static constexpr const char* kName = "PetActivityInfo";
    static constexpr int kMainViewTag = 1;
    static constexpr int kStripTag = 2;
    /** A new autoreleased window, not yet shown; null for a null activity or when the layout fails. */
    static PetActivityInfo* createObject(ZQActivity* activity);
    ZQActivity* getActivity() const { return _activity; }

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override { (void)view; }

    void btnClickCallBack(engine::Ref* sender);
    void touchEquButtonBangen(engine::Ref* sender);
    void touchEquButtonEnd(engine::Ref* sender);
    void activityReceive(engine::Ref* argument);
    void activityIap(engine::Ref* argument);
    void timeUpdate(float dt);
    void claimTimedOut(float dt);
    bool isWaiting() const { return _waiting; }

    ScrollViewPet* getMainView() const { return _mainView; }
    const std::vector<ScrollViewPet*>& getStrips() const { return _strips; }
    const std::vector<ButtonNormal*>& getGoalButtons() const { return _buttons; }
    const std::vector<engine::Label*>& getCompletedMarks() const { return _completed; }
    /** The price group of a goal button's row, or null. */
    engine::Node* getPriceGroup(const ButtonNormal* button) const;
    engine::Label* getTotalLabel() const { return _total; }
    PromptBox* getTooltip() const { return _tooltip; }

    void onEnter() override;
    void onExit() override;

protected:
    PetActivityInfo() = default;
    ~PetActivityInfo() override;

private:
    bool initwithobject(ZQActivity* activity);
    void createScrollview();
    engine::Node* createContent();
    engine::Node* createItemButton();
    void createTiled();
    void createTime();
    std::string endText() const;
    void styleButton(ButtonNormal* button, const ZQUserActivityGoals* goal) const;
    void enableAll();
    void showWait();
    void endWait();

    ZQActivity* _activity = nullptr;
    ScrollViewPet* _mainView = nullptr;
    std::vector<ScrollViewPet*> _strips;
    engine::Label* _total = nullptr;
    engine::Label* _timeLabel = nullptr;
    PromptBox* _tooltip = nullptr;
    std::vector<ButtonNormal*> _buttons;
    std::vector<engine::Label*> _completed;
    std::map<const ButtonNormal*, engine::Node*> _priceGroups;
    std::map<const ScrollViewPet*, engine::Vec2> _lastOffsets;
    engine::EventListenerTouchOneByOne* _releaseWatch = nullptr;
    bool _waiting = false;  // this window's wait overlay is up
};
