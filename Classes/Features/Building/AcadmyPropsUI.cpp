// AcadmyPropsUI: building the list window, its tabs, table and selection, the new marks, closing and the tutorial hooks.
#include "Features/Building/AcadmyPropsUI.h"

#include <string>

#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/AcadmyPropsUIParts.h"
#include "Features/Building/AcadmyViewObject.h"
#include "Features/Building/ReserarChQueueUi.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

using namespace acadmy_props;

namespace {

// Layout, in reference units.
constexpr float kPullW = 207.f;
constexpr float kPullH = 36.f;
constexpr float kPullRight = 50.f;
constexpr float kPullTop = 102.f;
constexpr float kTabW = 138.f;
constexpr float kTabH = 47.f;
constexpr float kTabGap = 6.f;
constexpr float kTabsLeft = 6.f;
constexpr float kTabsTop = 58.f;
// Taken off the width left beside the tabs before the pull-down's width is chosen; see
// InitPullMenu for the sum.
constexpr float kTabRoomInset = 40.f;
constexpr float kNarrowInset = 10.f;
constexpr float kTableInset = 12.f;
constexpr float kTableLeft = 6.f;
constexpr float kTableTop = 117.f;
constexpr float kTableH = 305.f;
constexpr float kBackW = 84.f;
constexpr float kBackH = 54.f;
constexpr float kNoResearchBelow = 105.f;
constexpr int kNoResearchFont = 20;
constexpr engine::Color3B kTabColor = kBlue;
constexpr engine::Color3B kSelectedTab = kPayGreen;
constexpr engine::Color3B kNoResearchColor{102, 102, 102};

// Tutorial steps on entering.
constexpr int kTutorialState = 9;
// The entry hooks act on a running guide script only when its count is kFeatureStep. They then
// jump to kFeatureRunning if the player's record of kFeatureResearch has a non-zero state, and run
// kFeatureStep itself if not.
constexpr int kFeatureStep = 1020030;
constexpr int kFeatureRunning = 1020050;
constexpr int kFeatureResearch = 8101;
// On entering, a running task script is run on only at these counts; any other count just posts
// the "ResearchShowOver" notice.
constexpr int kTaskSteps[] = {10002, 10004};
struct StageStep {
    int stage;
    int step;
    bool jump;  // setScriptIndex rather than runScript
};
constexpr StageStep kTutorialSteps[] = {{13, 101320, false}, {14, 101340, true}};
// Looked up by stage once the "finishNow" dialog has been built. Stages 106 and 103 are also in
// kStageSteps with the same step numbers: entering the window sets the script index to that step,
// and the dialog then runs it.
constexpr StageStep kFinishSteps[] = {{106, 101640, false}, {103, 102050, false}, {115, 200450, false}};
constexpr int kBuyStage = 106;
constexpr StageStep kStageSteps[] = {{105, 101620, false}, {106, 101640, true},  {102, 102020, false},
                                     {103, 102050, true},  {115, 200420, false}, {114, 200520, false}};


/** Researches of the list marked new; -1 (no badge) for none. */
int newCount(const std::vector<ZQResearchInfoLevel*>& list) {
    int count = 0;
    // Counts researches, not mark values: marks of 1, 0 and 2 give a badge of 2.
    for (const ZQResearchInfoLevel* r : list) count += r->getNew() > 0 ? 1 : 0;
    return count > 0 ? count : -1;
}

/** Clears the new mark of the player's record of that research, when it has one. */
void clearMark(const ZQResearchInfoLevel* selection) {
    if (selection == nullptr) return;
    const ResearchManager* manager = research();
    // The mark is read from the manager's record with the same riid, not from the entry passed in,
    // so no request is sent when that record is missing or its mark is already below 1.
    const ZQResearchInfoLevel* record = manager != nullptr ? manager->getResearchInfoLevelForRiid(selection->getRiid()) : nullptr;
    if (record != nullptr && record->getNew() >= 1) OperationSceneServerLogic::requestResearchInfoState(record->getRiid());
}

// Takes `novice` unchecked; callers test it for null first.
void runStep(NoviceScriptManager* novice, const StageStep& row) {
    if (row.jump) {
        novice->setScriptIndex(row.step);
    } else {
        novice->runScript(row.step);
    }
}

}  // namespace

AcadmyPropsUI* AcadmyPropsUI::m_myInstance = nullptr;

AcadmyPropsUI::AcadmyPropsUI() {
    // Opening a window while another is still registered is only logged. The newer one takes over
    // the pointer, and the older one's destructor then leaves it alone.
    if (m_myInstance != nullptr) engine::log("error .............!!!!!!!!!!\n");
    m_myInstance = this;
}

AcadmyPropsUI::~AcadmyPropsUI() {
    // A dialog this window opened may outlive it; it must not call back into it.
    for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        auto* dialog = dynamic_cast<CommonDialog*>(window);
        if (dialog != nullptr && dialog->delegate == this) dialog->delegate = nullptr;
    }
    // The research still selected at closing counts as looked at. Earlier selections had their
    // marks handled when the player moved to another tab or card.
    clearMark(_selection);
    if (m_myInstance == this) m_myInstance = nullptr;
    if (AcadmyMainUI::m_myInstance != nullptr) AcadmyMainUI::m_myInstance->updateAcadmyMainShow();
    // Drops every notice registered in Init, so that none is delivered to a destroyed window.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

AcadmyPropsUI* AcadmyPropsUI::create(int rtid, int bdid, int riid) {
    auto* window = new AcadmyPropsUI();
    if (!window->Init(rtid, bdid, riid)) {
        // The destructor runs here on a window whose set-up stopped at initFullWindow. It has no
        // selection yet, which clearMark accepts.
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

// The order matters: the child categories come first, because InitShowData makes one list per
// child, the tabs take their badges from those lists, and the pull-down's width depends on how
// many children there are.
bool AcadmyPropsUI::Init(int rtid, int bdid, int riid) {
    _bdid = bdid;
    if (const ResearchManager* manager = research()) _children = manager->getZQResearchType(rtid);
    _rootRtid = rtid;
    if (!initFullWindow("title", true)) return false;
    InitBackButton();
    InitShowData();
    _selectTab = kAllTab;
    InitUpButtonList();
    InitPullMenu(nullptr);
    if (!_fullList.empty()) {
        ZQResearchInfoLevel* first = _fullList.front();
        InitMainScrollViewShow(_fullList);
        // The panel's node has to exist before InitDownTipShowData fills it.
        InitDownShowNode();
        InitDownTipShowData(first);
        _selectIndex = 0;
        _selection = first;
        _chosenCount = first->getAcademyNum();
    } else {
        // Made even with nothing to show, and before the message, because InitNoDataShowStr hides
        // the panel and a later non-empty tab shows it again.
        InitDownShowNode();
        InitNoDataShowStr();
    }
    // Closing the list this way also takes the academy window away. backButtonCallback clears the
    // callback first, so going back leaves the academy open.
    closeCallBack = [](BaseWindow* window) {
        if (auto* list = dynamic_cast<AcadmyPropsUI*>(window)) list->closeBtnCallBack();
    };
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // InitPullMenu takes an unused sender so that it fits this observer signature; direct callers
    // pass null.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyPropsUI::InitPullMenu), "FinishResearch", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyPropsUI::scriptResearchButton), "ADD_RESEARCH_TYPE_ARROWS3", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyPropsUI::noviceResearchButton), "NOVICE_ACADEME_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyPropsUI::noviceResearchButton), "NOVICE_ACADEME_FINISH_BUTTON",
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(BaseWindow::showCloseButtonArrow),
                        "NOVICE_ACADEME_FINISH_CLOSE_BUTTON", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyPropsUI::confirmButtonArrow), "GUIDE_CONFIRM_BUTTON", nullptr);
    // Has to follow the table's creation, since it selects nothing without a table. With riid -1
    // it returns at once, because _riid also starts at -1, and the first research stays selected.
    setfirstSelectBuild(riid);
    schedule(ENGINE_SEL_SCHEDULE(AcadmyPropsUI::updataTime), 1.f);
    return true;
}

void AcadmyPropsUI::InitShowData() {
    const ResearchManager* manager = research();
    if (manager == nullptr) return;
    _fullList = manager->getZQResearchInfoLevel(_rootRtid, true);
    ResearchManager::sortResearch(_fullList);
    // Keyed by rtid, which is also the tag of the category's tab, so a tab's tag leads straight to
    // its list. Only the full list is sorted here; these keep the manager's order.
    for (const ZQResearchType* type : _children) _lists[type->getRtid()] = manager->getZQResearchInfoLevel(type->getRtid(), false);
}

void AcadmyPropsUI::InitBackButton() {
    if (content == nullptr) return;
    ButtonNormal* back = ButtonNormal::createWithFrameName("button_style_revtrape_medium.png", engine::Size(s(kBackW), s(kBackH)),
                                                          kTabColor, "icon_back.png", true);
    if (back == nullptr) return;
    back->setAnchorPoint(engine::Vec2(0.f, 1.f));
    back->setPosition(0.f, content->getContentSize().height);
    back->setName(kBackName);
    back->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) backButtonCallback();
    });
    content->addChild(back);
}

void AcadmyPropsUI::InitUpButtonList() {
    if (content == nullptr) return;
    if (engine::Node* old = content->getChildByName(kTabsName)) old->removeFromParent();
    // The pointers are not owned here, and the removed row may have taken its buttons with it, so
    // they must go before new ones are added.
    _tabs.clear();
    engine::Node* row = engine::Node::create();
    row->setName(kTabsName);
    const engine::Size size(s(kTabW), s(kTabH));
    // The tag identifies a tab afterwards: kAllTab for the full list, otherwise the category's
    // rtid. A button that cannot be created is skipped and leaves no gap, as positions follow the
    // number of tabs already added.
    auto addTab = [&](const std::string& caption, int badge, int tag, const char* name) {
        ButtonNormal* tab = ButtonNormal::create(DataDef::ButtonShapeParalle, size, kTabColor, caption, badge);
        if (tab == nullptr) return;
        tab->setTag(tag);
        if (name != nullptr) tab->setName(name);
        // Positions are tab centres, measured from the row's top left corner. Before scaling, the
        // centres lie at x = 69, 213 and 357 (steps of 138 + 6), all at y = -23.5.
        tab->setPosition(static_cast<float>(_tabs.size()) * (size.width + s(kTabGap)) + size.width / 2, -size.height / 2);
        tab->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) buttonCalllback(sender);
        });
        row->addChild(tab);
        _tabs.push_back(tab);
    };
    addTab(text("TXT_BASE_ALL"), newCount(_fullList), kAllTab, kAllTabName);
    for (const ZQResearchType* type : _children) addTab(text(type->getName()), newCount(_lists[type->getRtid()]), type->getRtid(), nullptr);
    for (ButtonNormal* tab : _tabs) {
        if (tab->getTag() == _selectTab) tab->setColor(kSelectedTab);
    }
    row->setPosition(s(kTabsLeft), content->getContentSize().height - s(kTabsTop));
    content->addChild(row);
}

// Refreshes badges and colours on the existing buttons without rebuilding the row. Badges are
// counted again from the lists, so marks cleared in those records since the last count drop out.
void AcadmyPropsUI::updateUpButtonList() {
    for (ButtonNormal* tab : _tabs) {
        const int tag = tab->getTag();
        tab->setNumber(newCount(tag == kAllTab ? _fullList : _lists[tag]));
        tab->setColor(tag == _selectTab ? kSelectedTab : kTabColor);
    }
}

void AcadmyPropsUI::InitPullMenu(engine::Ref* /*sender*/) {
    if (content == nullptr) return;
    const engine::Size area = content->getContentSize();
    // Width left beside all tabs, the extra one being "All". At scale 1 with three children the
    // tabs take 4 * 144 = 576 and the inset 40: an area 960 wide leaves 344, so the pull-down gets
    // its full 207, while 800 leaves 184, less than 207, and gives 184 - 10 = 174.
    const float room = area.width - static_cast<float>(_children.size() + 1) * s(kTabW + kTabGap) - s(kTabRoomInset);
    const float width = room < s(kPullW) ? room - s(kNarrowInset) : s(kPullW);
    ReserarChQueueUi::placePulldown(content, engine::Size(width, s(kPullH)),
                                    engine::Vec2(area.width - s(kPullRight) - width, area.height - s(kPullTop)),
                                    [this](engine::Ref* sender, TouchType type) { pullMenuCallBack(sender, type); });
}

void AcadmyPropsUI::pullMenuCallBack(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased || myAccount == nullptr) return;
    ReserarChQueueUi::create(myAccount->getResearchqueue());
}

void AcadmyPropsUI::InitMainScrollViewShow(const std::vector<ZQResearchInfoLevel*>& list) {
    if (content == nullptr) return;
    for (const char* name : {kTableName, kNoResearchName}) {
        if (engine::Node* old = content->getChildByName(name)) old->removeFromParent();
    }
    // Reset before anything can return, as the old table has just been removed and there may be no
    // new one: the list can be empty or createObject can give null.
    _table = nullptr;
    if (list.empty()) {
        // Relies on _selectTab being set already, since the tab colours are taken from it.
        updateUpButtonList();
        InitPullMenu(nullptr);
        InitNoDataShowStr();
        return;
    }
    // Gets the current _riid, so an id asked for earlier is handed to each table built later.
    _table = AcadmyViewObject::createObject(list, content, this, _riid);
    if (_table == nullptr) return;
    _table->callback = [this](engine::Ref* card, TouchType) { scrollBtnCallBack(card); };
    const engine::Size area = content->getContentSize();
    _table->setContentSize(engine::Size(area.width - s(kTableInset), s(kTableH)));
    _table->setPosition(s(kTableLeft), area.height - s(kTableTop + kTableH));
    _table->setName(kTableName);
    content->addChild(_table);
    // An empty tab shown before may have hidden the panel.
    if (_panel != nullptr) _panel->setVisible(true);
}

void AcadmyPropsUI::InitNoDataShowStr() {
    if (content == nullptr) return;
    engine::Label* label = UiUtil::createWithBMFont(text("TXT_ACADEMY_NO_HAVE_PROJECT"), kNoResearchFont, kNoResearchColor,
                                                    engine::TextHAlignment::CENTER);
    if (label != nullptr) {
        const engine::Size area = content->getContentSize();
        // Centres the text in what remains below a strip of 105 units at the top: at scale 1 a
        // content height of 640 gives y = 267.5.
        label->setPosition(area.width / 2, (area.height - s(kNoResearchBelow)) / 2);
        label->setName(kNoResearchName);
        content->addChild(label);
    }
    // Hidden rather than removed, so that InitMainScrollViewShow can show the same node for the
    // next non-empty list.
    if (_panel != nullptr) _panel->setVisible(false);
}

const std::vector<ZQResearchInfoLevel*>* AcadmyPropsUI::shownList() const {
    if (_selectTab == kAllTab) return &_fullList;
    // Uses find rather than the index operator, which would add an empty list for an unknown tab
    // and is not allowed in a const method. The result points into this window's own members.
    const auto it = _lists.find(_selectTab);
    return it != _lists.end() ? &it->second : nullptr;
}

ZQResearchInfoLevel* AcadmyPropsUI::getNowSelectInfo() const {
    const std::vector<ZQResearchInfoLevel*>* list = shownList();
    // Index 0 is already out of range on an empty tab, so callers must expect null there.
    if (list == nullptr || _selectIndex < 0 || _selectIndex >= static_cast<int>(list->size())) return nullptr;
    return (*list)[_selectIndex];
}

void AcadmyPropsUI::buttonCalllback(engine::Ref* sender) {
    auto* tab = dynamic_cast<ButtonNormal*>(sender);
    if (tab == nullptr) return;
    // Must run before _selection is replaced, as it is the research being left whose mark is
    // cleared.
    clearMark(_selection);
    if (tab->getTag() == _selectTab) {
        if (_table != nullptr && _table->getTable() != nullptr) {
            // Pressing the open tab only takes the table back to offset zero. Running actions are
            // stopped first, or an unfinished scroll could move it away again.
            _table->getTable()->stopAllActions();
            _table->getTable()->setContentOffset(engine::Vec2(0.f, 0.f), false);
        }
        return;
    }
    // Set before the table is rebuilt, because shownList and the tab colours go by it.
    _selectTab = tab->getTag();
    const std::vector<ZQResearchInfoLevel*> list = tab->getName() == kAllTabName ? _fullList : _lists[_selectTab];
    if (!list.empty()) _selection = list.front();
    InitMainScrollViewShow(list);
    _selectIndex = 0;
    if (list.empty()) {
        downTipNodeRemoveChild();
    } else {
        InitDownTipShowData(list.front());
    }
    for (ButtonNormal* each : _tabs) each->setColor(each == tab ? kSelectedTab : kTabColor);
}

void AcadmyPropsUI::scrollBtnCallBack(engine::Ref* card) {
    const auto* node = dynamic_cast<engine::Node*>(card);
    // The card's tag is its index in the shown list. Pressing the selected card again changes
    // nothing and sends no request.
    if (node == nullptr || node->getTag() == _selectIndex) return;
    _selectIndex = node->getTag();
    const std::vector<ZQResearchInfoLevel*>* list = shownList();
    if (list == nullptr || _selectIndex < 0 || _selectIndex >= static_cast<int>(list->size())) return;
    ZQResearchInfoLevel* chosen = (*list)[_selectIndex];
    bool reload = false;
    // Both the research being left and the one being chosen lose their marks. The table reloads
    // once, and only if at least one request was sent.
    if (_selection != nullptr && _selection->getNew() > 0) {
        OperationSceneServerLogic::requestResearchInfoState(_selection->getRiid());
        reload = true;
    }
    if (chosen->getNew() > 0) {
        OperationSceneServerLogic::requestResearchInfoState(chosen->getRiid());
        reload = true;
    }
    if (reload && _table != nullptr) _table->reloadData();
    _selection = chosen;
    InitDownTipShowData(chosen);
}

void AcadmyPropsUI::setfirstSelectBuild(int riid) {
    // Asking for the id already held is a no-op, so a repeated tutorial cue does not undo a
    // selection the player has made since.
    if (riid == _riid) return;
    // Stored before the table check, so that without a table the id is still kept for the next one
    // built.
    _riid = riid;
    if (_table == nullptr) return;
    for (std::size_t k = 0; k < _fullList.size(); ++k) {
        const ZQResearchLevel* level = _fullList[k]->getResearchLevel();
        if (level != nullptr && level->getRiid() == riid) _selectIndex = static_cast<int>(k);
    }
    const int at = _table->setfirstSelectId(riid);
    _table->reloadData();
    // An index outside the full list, such as a negative one, leaves _selection and the panel as
    // they were.
    if (at >= 0 && at < static_cast<int>(_fullList.size())) {
        _selection = _fullList[at];
        InitDownTipShowData(_selection);
    }
}

void AcadmyPropsUI::updateDownTipShowData() {
    InitPullMenu(nullptr);
    InitDownTipShowData(getNowSelectInfo());
}

void AcadmyPropsUI::backButtonCallback() {
    // Without this, leaving by the back button would run the callback set in Init and close the
    // academy window too.
    closeCallBack = nullptr;
    removeWindowFromParent();
}

void AcadmyPropsUI::closeBtnCallBack() {
    if (AcadmyMainUI* academy = AcadmyMainUI::m_myInstance) {
        academy->setVisible(false);
        academy->removeWindowFromParent();
    }
}

// The unused time argument gives it a scheduler callback's signature; direct callers pass 0.
void AcadmyPropsUI::showOver(float /*dt*/) { engine::NotificationCenter::getInstance()->postNotification("ResearchShowOver"); }

void AcadmyPropsUI::onEnter() {
    BaseWindow::onEnter();
    // Runs each time the window enters the scene, not just once after creation.
    runEntryHooks();
}

// Picks one source of tutorial steps, in this order: the tutorial state, a running task script, a
// guide script at kFeatureStep, and last the stage table. In state 9 at stage 14 the index is set
// to 101340; at stage 105 with no script running, step 101620 is run. A guide script at another
// step falls through to the stage table. With an account present, each path posts
// "ResearchShowOver" exactly once.
void AcadmyPropsUI::runEntryHooks() {
    if (myAccount == nullptr) return;
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    ScriptManager* task = myAccount->getPScriptManager();
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    const int stage = myAccount->getNewuser();
    if (myAccount->getState() == kTutorialState) {
        for (const StageStep& row : kTutorialSteps) {
            if (row.stage == stage && novice != nullptr) runStep(novice, row);
        }
    } else if (task != nullptr && task->isRunScript()) {
        const int step = task->getScriptCount();
        bool known = false;
        for (int each : kTaskSteps) known = known || each == step;
        if (!known) {
            // Posts here because the return skips the call at the end.
            showOver(0.f);
            return;
        }
        task->runScript(step);
    } else if (guide != nullptr && guide->isRunScript() && guide->getScriptCount() == kFeatureStep) {
        const ResearchManager* manager = research();
        const ZQResearchInfoLevel* tracked = manager != nullptr ? manager->getResearchInfoLevelForRiid(kFeatureResearch) : nullptr;
        // A missing record is treated like state 0: the guide step is run from kFeatureStep.
        if (tracked != nullptr && tracked->getState() != 0) {
            guide->setScriptIndex(kFeatureRunning);
        } else {
            guide->runScript(kFeatureStep);
        }
    } else if (novice != nullptr) {
        for (const StageStep& row : kStageSteps) {
            if (row.stage == stage) runStep(novice, row);
        }
    }
    showOver(0.f);
}

void AcadmyPropsUI::noviceResearchButton(engine::Ref* riid) {
    const auto* boxed = dynamic_cast<engine::Integer*>(riid);
    if (boxed == nullptr) return;
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    setfirstSelectBuild(boxed->getValue());
    // Read after the selection above, since changing it rebuilds the panel and its buttons. The
    // gem tree button is the fallback when the panel has no function button; the cast gives both
    // choices one pointer type.
    BaseButton* target = _functionButton != nullptr ? static_cast<BaseButton*>(_functionButton) : _gemTreeButton;
    if (target == nullptr) return;
    pointHandAt(target);
    const GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    // The button type changes only while a guide script is running; the novice cues on their own
    // just get the hand.
    if (guide != nullptr && guide->isRunScript()) target->setButtonType(1);
}

void AcadmyPropsUI::scriptResearchButton(engine::Ref* riid) {
    // This notice carries the id as text, whereas noviceResearchButton expects a boxed integer.
    // Any other object is ignored before the arrow is dismissed.
    const auto* boxed = dynamic_cast<engine::String*>(riid);
    if (boxed == nullptr) return;
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    if (_functionButton != nullptr) pointHandAt(_functionButton);
    setfirstSelectBuild(boxed->intValue());
}


void AcadmyPropsUI::windowCreateOver(BaseWindow* window) {
    if (window == nullptr || myAccount == nullptr) return;
    const int stage = myAccount->getNewuser();
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    // Dialogs are told apart by name, so the names given when they are opened must match these
    // constants. At stage 115 a finished "finishNow" dialog runs step 200450; a stage not in the
    // table does nothing.
    if (window->getName() == kFinishDialogName) {
        for (const StageStep& row : kFinishSteps) {
            if (row.stage == stage && novice != nullptr) runStep(novice, row);
        }
    } else if (window->getName() == kBuyDialogName && stage == kBuyStage) {
        // At this stage the hand points at the purchase dialog's left button, and no script step
        // is run.
        if (auto* dialog = dynamic_cast<CommonDialog*>(window)) pointHandAt(dialog->getLeftButton());
    }
}
// Both scroll handlers are empty because nothing this window keeps depends on the scroll offset or
// the zoom.
void AcadmyPropsUI::scrollViewDidScroll(ScrollViewPet* /*view*/) {}
void AcadmyPropsUI::scrollViewDidZoom(ScrollViewPet* /*view*/) {}
