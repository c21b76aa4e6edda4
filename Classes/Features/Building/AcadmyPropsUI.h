// AcadmyPropsUI: the research list window of one root category: back button, tabs with badges, queue pull-down, card table and detail panel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/ScrollViewPet.h"

class AcadmyViewObject;
class ButtonNormal;
class ButtonWithResTopright;
class TimeProgress;
class ZQResearchInfoLevel;
class ZQResearchType;
namespace engine {
class Label;
}

/**
 * Keeps the selection of the shown list ("All" or one child category), clears the new marks of
 * what the player looks at and follows the tutorial's cues. `m_myInstance` names the newest open
 * list window; a window clears it only when it names that window. The records belong to the
 * research manager. The detail panel below the table is rebuilt from scratch for every change of
 * the selection or of its research's state; its one function button starts, or finishes for
 * gems, the selected research. Main thread only.
 */
class AcadmyPropsUI : public BaseWindow, public ScrollViewPetDelegate, public DialogDelegate, public WinddowDelegate {
public:
    static constexpr const char* kName = "AcadmyPropsUI";
    static constexpr const char* kTabsName = "buttonNode";
    static constexpr const char* kAllTabName = "ALL";
    static constexpr const char* kTableName = "scrolView";
    static constexpr const char* kNoResearchName = "tipLabel";
    static constexpr const char* kPanelName = "downNode";
    static constexpr const char* kBackName = "backButton";
    /** The names of the detail panel's dialogs that the tutorial follows. */
    static constexpr const char* kFinishDialogName = "finishNow";
    static constexpr const char* kBuyDialogName = "buyThing";
    static constexpr const char* kFinishFirstDialogName = "finishLastNow";
    // The detail panel's parts.
    static constexpr const char* kPanelBgName = "BgNode";
    static constexpr const char* kLeftName = "leftNode";
    static constexpr const char* kPictureName = "showNode";
    static constexpr const char* kTimeBarName = "TimeBar";
    static constexpr const char* kFunctionName = "funcBtn";
    static constexpr const char* kLevelNoName = "levelNo";
    static constexpr const char* kTipName = "buildTip";
    static constexpr int kClockTag = 120;
    static constexpr int kPlusTag = 111;
    static constexpr int kMinusTag = 222;
    static constexpr int kCountTag = 333;
    static constexpr int kAllTab = -1;
    static AcadmyPropsUI* m_myInstance;

    /** A new autoreleased full-screen window for the root category `rtid` of the academy `bdid`;
     *  `riid` -1 selects the first research. Null when the window cannot be set up. */
    static AcadmyPropsUI* create(int rtid, int bdid, int riid);

    /** Rebuilds the queue pull-down; the sender is not used. */
    void InitPullMenu(engine::Ref* sender);
    /** The pull-down's release: the purchase of the next queue. */
    void pullMenuCallBack(engine::Ref* sender, TouchType type);
    /** The pull-down and the detail panel of the selected research, again. */
    void updateDownTipShowData();
    /** The research at the selected index of the shown list; null past its end. */
    ZQResearchInfoLevel* getNowSelectInfo() const;
    /** Selects a research by id. */
    void setfirstSelectBuild(int riid);
    /** Posts "ResearchShowOver". */
    void showOver(float dt);
    /** The detail panel's countdown bar, or null. */
    TimeProgress* getTimeBar() const;

    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;
    void GemsBuyBtnClick(CommonDialog* dialog) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    /** A dialog of this window finished building: the tutorial's step for it. */
    void windowCreateOver(BaseWindow* window) override;
    void onEnter() override;

    int getRootRtid() const { return _rootRtid; }
    int getBdid() const { return _bdid; }
    int getRiid() const { return _riid; }
    int getSelectTab() const { return _selectTab; }
    int getSelectIndex() const { return _selectIndex; }
    ZQResearchInfoLevel* getSelection() const { return _selection; }
    AcadmyViewObject* getCardTable() const { return _table; }
    const std::vector<ButtonNormal*>& getTabs() const { return _tabs; }
    /** The research the detail panel was last asked to show; null when it is empty. */
    ZQResearchInfoLevel* getPanelResearch() const { return _panelResearch; }
    int getChosenCount() const { return _chosenCount; }
    int getManyMaximum() const { return _manyMax; }
    engine::Node* getPanel() const { return _panel; }
    ButtonWithResTopright* getFunctionButton() const { return _functionButton; }
    ButtonNormal* getGemTreeButton() const { return _gemTreeButton; }

    /** One item a level needs for the chosen count. */
    struct Exthing {
        int count = 0;
        bool enough = false;
        std::string icon;
        int iiid = 0;
    };
    /** The items `next` needs for the chosen count, in stuff order; empty when it needs none. */
    std::vector<Exthing> getNeedData(ZQResearchInfoLevel* next) const;
    /** The player holds every item `next` needs for the chosen count. */
    bool isExthingEnough(ZQResearchInfoLevel* next) const;
    /** A queue is free for `next`; when none is, offers to finish the research that ends first. */
    bool doIsQueueEnough(ZQResearchInfoLevel* next);
    /** `next` may start now; otherwise shows what stands in the way, when there is something to show. */
    bool isCanbeReserach(ZQResearchInfoLevel* next);

protected:
    AcadmyPropsUI();
    ~AcadmyPropsUI() override;
    bool Init(int rtid, int bdid, int riid);

private:
    void InitShowData();
    void InitUpButtonList();
    void updateUpButtonList();
    void InitBackButton();
    void InitMainScrollViewShow(const std::vector<ZQResearchInfoLevel*>& list);
    void InitNoDataShowStr();
    /** The shown list: the full list for "All", else the category's (null for an unknown tab). */
    const std::vector<ZQResearchInfoLevel*>* shownList() const;
    void buttonCalllback(engine::Ref* tab);
    void scrollBtnCallBack(engine::Ref* card);
    void backButtonCallback();
    void closeBtnCallBack();
    void runEntryHooks();
    void noviceResearchButton(engine::Ref* riid);
    void scriptResearchButton(engine::Ref* riid);
    void confirmButtonArrow(engine::Ref* sender);

    // The detail panel.
    void InitDownShowNode();
    void InitDownTipShowData(ZQResearchInfoLevel* research);
    void downTipNodeRemoveChild();
    void InitDownLeftImageShow(ZQResearchInfoLevel* next, bool running);
    engine::Node* InitNeedMoreThing(const std::vector<Exthing>& needs);
    bool getMoreResearch(ZQResearchInfoLevel* next, engine::Node* node);
    ButtonWithResTopright* InitFunctionButton(const std::string& caption, int number, const std::string& icon,
                                              const engine::Color3B& colour, bool enough);
    engine::Label* InitWaringStr(const std::string& warning);
    void touchAddButton(engine::Ref* sender);
    void touchRecButton(engine::Ref* sender);
    void updateChooser(engine::Node* group);
    /** Puts the clock picture beside the idle time text, which changes width with the count. */
    void placeClock(engine::Label* time);
    void createTouchBaen(int iiid, int count, engine::Node* column);
    void rearchButtonTouch(engine::Ref* tile);
    void gemTreeButtonCallBack();
    void updataTime(float dt);

    // The function button's rules.
    void downNodeBtnCallBack(engine::Ref* sender, TouchType type);
    /** The next-level copy of `selection` with the chosen count; null when there is none. */
    ZQResearchInfoLevel* nextOf(ZQResearchInfoLevel* selection) const;
    /** Gems to finish `selection` now: nothing for the tutorial's free research at its first level. */
    int finishPrice(ZQResearchInfoLevel* selection, ZQResearchInfoLevel* next) const;
    void openFinishDialog(ZQResearchInfoLevel* selection, ZQResearchInfoLevel* next, int remaining);
    void startResearch(ZQResearchInfoLevel* selection);
    void runStartedStage(int riid);
    void pointHandAt(BaseButton* button);

    std::vector<ButtonNormal*> _tabs;
    std::vector<ZQResearchType*> _children;
    std::map<int, std::vector<ZQResearchInfoLevel*>> _lists;
    std::vector<ZQResearchInfoLevel*> _fullList;
    int _bdid = 0;
    int _selectTab = kAllTab;
    int _selectIndex = 0;
    int _rootRtid = -1;
    ZQResearchInfoLevel* _selection = nullptr;
    AcadmyViewObject* _table = nullptr;
    engine::Node* _panel = nullptr;
    int _riid = -1;
    int _chosenCount = 1;
    ZQResearchInfoLevel* _panelResearch = nullptr;
    // Parts of the current panel, replaced with it.
    ButtonWithResTopright* _functionButton = nullptr;
    ButtonNormal* _gemTreeButton = nullptr;
    std::vector<engine::Label*> _needLabels;
    std::vector<engine::Label*> _timeLabels;
    int _manyMax = 0;
    int _perPrice = 0;
    int _payMode = 0;
    int _lastItemId = 0;
    bool _stage14Pressed = false;
    // The researches the open "finishNow" and "finishLastNow" dialogs ask about.
    int _finishingRiid = 0;
    int _offeredRiid = 0;
};
