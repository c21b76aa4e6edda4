// AcadmyPropsUI: the research list window of one root category: back button, tabs with badges, queue pull-down, card table and detail panel.
#pragma once

#include <map>
#include <vector>

#include "UI/BaseButton.h"
#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/ScrollViewPet.h"

class AcadmyViewObject;
class ButtonNormal;
class TimeProgress;
class ZQResearchInfoLevel;
class ZQResearchType;

/**
 * Keeps the selection of the shown list ("All" or one child category), clears the new marks of
 * what the player looks at and follows the tutorial's cues. `m_myInstance` names the newest open
 * list window; a window clears it only when it names that window. The records belong to the
 * research manager. The detail panel is so far an empty node that remembers the research it was
 * asked to show. Main thread only.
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
    /** The detail panel's countdown bar; none yet. */
    TimeProgress* getTimeBar() const { return nullptr; }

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

    // The detail panel; the panel itself comes with the research detail work.
    void InitDownShowNode();
    void InitDownTipShowData(ZQResearchInfoLevel* research);
    void downTipNodeRemoveChild();
    void updataTime(float dt);
    void downNodeBtnCallBack(engine::Ref* sender, TouchType type);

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
};
