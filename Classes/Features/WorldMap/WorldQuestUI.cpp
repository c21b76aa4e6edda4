// WorldQuestUI: the quest list's rows, the view slide, the four start checks, the start request and its reply, and the guide cues.
#include "Features/WorldMap/WorldQuestUI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "App/Bridges/PluginFlurryManager.h"
#include "Features/WorldMap/ChapterInfo.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Features/WorldMap/WorldMapCommon.h"
#include "Features/WorldMap/WorldUiCell.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/StringHelper.h"
#include "Model/AdventureData.h"
#include "Model/BuildingManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ScriptManager.h"
#include "Model/TaskManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/LoadTouchDevour.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "user_function.pb.h"

using worldmap::s;

namespace {

// Shows a chapter's quests as a table and carries the player from a tapped row to a started
// adventure. A row's view button opens a side panel and slides the list aside, or refills the
// panel when it is already open. A row's adventure button stores the quest's price and ids, runs
// the four checks and sends the start request; the reply charges the price and opens the explore
// window. The waiting flag ties the request, the overlay and an extra reference on the list
// together, so a start must end through endWait(). Notifications from outside move the guide hand,
// pick a row or report a lost connection.
constexpr float kWidth = 555, kHeight = 640;
constexpr float kTitleX = 10, kTitleBelowTop = 38;
constexpr float kTableW = 520, kTableH = 555, kTableY = 1;
// The values depend on each other: a later row's 103 is the first row's 91 plus the gap of 12.
// upateQuest() computes row edges from 91 and 12, so change the three together.
constexpr float kRowW = 493, kFirstRowH = 91, kRowH = 103, kRowGap = 12;
constexpr float kCellX = 12;
// Duration of the slide, then the x the list and the panel move to, scaled when used.
constexpr float kSlide = 0.3f, kListX = 425, kPanelX = 35;
constexpr float kHandRaise = 60;
constexpr int kTableZ = 10;
constexpr int kDialogZ = 10;
constexpr int kFeatureGuideEnter = 1030020, kFeatureGuideView = 1030030, kTaskGuideView = 70004;

GuideScriptManager* featureGuide() { return myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr; }
ScriptManager* taskGuide() { return myAccount != nullptr ? myAccount->getPScriptManager() : nullptr; }
// Null counts as not running, so callers may pass the result of featureGuide() or taskGuide()
// unchecked.
bool running(const GuideScriptManager* g) { return g != nullptr && g->isRunScript(); }
bool running(const ScriptManager* g) { return g != nullptr && g->isRunScript(); }

int chapterOfQuest(int qiid) {
    for (const auto& row : ScDataManager::getInstance()->getQuest().quest) {
        if (row.qiid == qiid) return row.cpid;
    }
    // 0 stands for a quest that has no row in the catalogue.
    return 0;
}

}  // namespace

WorldQuestUI* WorldQuestUI::createUI(int cpid) {
    auto* window = new (std::nothrow) WorldQuestUI();
    if (window == nullptr) return nullptr;
    // The window is not autoreleased yet, so a failed start is deleted directly. The destructor
    // therefore has to cope with members that were never filled.
    if (!window->init() || !window->initWithUI(cpid)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    // From here the caller must add the window to a parent or retain it, or the pool frees it.
    window->autorelease();
    return window;
}

WorldQuestUI::~WorldQuestUI() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    if (_request != nullptr) {
        // Detached before the release, since something else may still hold the request and a late
        // answer would then call a destroyed list.
        _request->setDelegate(nullptr);
        _request->release();
    }
    if (_chapterInfo != nullptr) _chapterInfo->release();
    if (_blackLayer != nullptr) {
        _blackLayer->removeFromParent();
        _blackLayer->release();
    }
    // Pairs with the retain of each quest in initWithUI().
    for (ZQUserQuest* q : _userQuests) q->release();
}

bool WorldQuestUI::initWithUI(int cpid) {
    if (!initWindow(engine::Size(s(kWidth), s(kHeight)), false, "", true, engine::Vec2::ZERO, true)) return false;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        // The layer belongs to the scene and not to this window, so it does not vanish with the
        // window's nodes. The retained pointer lets removeSidePanels() or the destructor take it
        // down.
        _blackLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBlackOpacity), screen.width, screen.height);
        _blackLayer->retain();
        scene->addChild(_blackLayer, 0, kBlackLayerTag);
    }
    // Makes the list its own window delegate, which is how windowClose() is reached.
    delegate = this;
    QuestManager* quests = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    if (quests != nullptr) _userQuests = quests->getUserQuestingByCpid(cpid);
    // The rows and chooseRow() use these pointers for as long as the list lives, so each quest is
    // held here and released in the destructor.
    for (ZQUserQuest* q : _userQuests) q->retain();

    const GameData::Kingdom* kingdom = ScDataManager::getInstance()->getKingdomByCpid(cpid);
    // A cpid without a kingdom row still gets a title, the fixed text.
    _titleLabel = worldmap::bmLabel(kingdom != nullptr ? worldmap::text(kingdom->name) : "chaper Name", 20,
                                    engine::Color3B::WHITE);
    _titleLabel->setAnchorPoint(engine::Vec2::ZERO);
    const engine::Size content = getWindowContentSize();
    _titleLabel->setPosition(s(kTitleX), content.height - s(kTitleBelowTop));
    addChildFromContent(_titleLabel);

    _table = TableViewPet::create(this, engine::Size(s(kTableW), s(kTableH)), ScrollViewPet::kDirectionVertical);
    if (_table == nullptr) return false;
    _table->setPosition(0, s(kTableY));
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setTableDelegate(this);
    // Loads the rows from _userQuests, which must be filled by now; the list is not fetched again
    // later.
    _table->reloadData();
    getContent()->addChild(_table, kTableZ);

    // Registered last, after every step that can fail, so no notification reaches a half-built
    // list.
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldQuestUI::showMagmifierArrow), "GUIDE_BIG_MAP_MAGNIFIER", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldQuestUI::showExplorerArrow), "GUIDE_BIG_MAP_EXPLORE", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldQuestUI::upateScrollView), "account_energy", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldQuestUI::upateQuest), "QUEST_CHOOSE", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldQuestUI::socketClose), "socket_close", nullptr);
    return true;
}

void WorldQuestUI::onEnter() {
    BaseWindow::onEnter();
    GuideScriptManager* feature = featureGuide();
    ScriptManager* task = taskGuide();
    // The feature guide goes first: while it runs, the task guide is not looked at.
    if (running(feature)) {
        feature->runScript(kFeatureGuideEnter);
    } else if (running(task)) {
        const int step = task->getScriptCount();
        // Just these two steps of the task guide are run again when the list enters; at other
        // steps the guide is left alone.
        if (step == 70003 || step == 94001) task->runScript(step);
    }
}

// --- the table ---------------------------------------------------------------------------------

engine::Size WorldQuestUI::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    // The first row has no gap, the later ones include it. Five rows at scale 1 take 91 + 4 * 103
    // = 503 of the view's 555, six take 606 and need scrolling.
    return engine::Size(s(kRowW), s(index == 0 ? kFirstRowH : kRowH));
}

ssize_t WorldQuestUI::numberOfCellsInTableView(TableViewPet* /*table*/) { return static_cast<ssize_t>(_userQuests.size()); }

engine::TableViewCell* WorldQuestUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _userQuests.size()) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    ZQUserQuest* quest = _userQuests[i];
    // The row also gets the quest before it in the list, null for the first.
    ZQUserQuest* previous = i >= 1 ? _userQuests[i - 1] : nullptr;
    engine::TableViewCell* cell = table->dequeueCell();
    WorldUiCell* row = cell != nullptr ? dynamic_cast<WorldUiCell*>(cell->getChildByTag(WorldUiCell::kRowTag)) : nullptr;
    if (row != nullptr) {
        // A reused cell already has its row and both callbacks, so just the quests are exchanged.
        // Adding the callbacks here again would be redundant: they receive the row itself and read
        // its current quest.
        row->updateContent(quest, previous);
    } else {
        cell = engine::TableViewCell::create();
        row = WorldUiCell::create(quest, previous);
        // The cell goes back empty when no row could be made, so the table still gets a cell.
        if (row == nullptr) return cell;
        row->setPositionX(s(kCellX));
        row->addToViewCallBack([this](WorldUiCell* c) { touchToViewCallBack(c); });
        row->addAdventureCallBack([this](WorldUiCell* c) { touchAdventrueCallBack(c); });
        cell->addChild(row, 0, WorldUiCell::kRowTag);
    }
    // This stores the table index, not the qiid. touchToViewCallBack() compares it with
    // _selectedIndex, so it must be set again whenever a cell is reused.
    row->setQuestId(static_cast<int>(index));
    if (index == 0) row->updateAdventureBut(1);
    if (!row->isAdventureGrey()) {
        row->setViewGrey(false);
        // The colour is derived from _selectedIndex on each fill, which keeps the selection right
        // when the chosen row scrolls out and returns in another cell.
        row->setViewToButtonColor(index == _selectedIndex ? worldmap::kGreen : worldmap::kBlue);
    } else {
        row->setViewGrey(true);
    }
    return cell;
}

// A tap on the row itself does nothing; the row's two buttons do the work through their callbacks.
void WorldQuestUI::tableCellTouched(TableViewPet* /*table*/, engine::TableViewCell* /*cell*/) {}

void WorldQuestUI::scrollViewDidScroll(ScrollViewPet* /*view*/) {
    // Only a drag by the player removes the hand. An offset set by code, as in upateQuest(), does
    // not count as dragging.
    if (_table != nullptr && _table->isDragging()) ArrowsSprite::getInstance()->dismissArrowsSprite();
}

WorldUiCell* WorldQuestUI::rowAt(int index) const {
    // A row that currently has no cell in the table gives null, so callers scroll to it first or
    // accept the null.
    engine::TableViewCell* cell = _table != nullptr ? _table->cellAtIndex(index) : nullptr;
    return cell != nullptr ? dynamic_cast<WorldUiCell*>(cell->getChildByTag(WorldUiCell::kRowTag)) : nullptr;
}

// --- the view button -----------------------------------------------------------------------------

void WorldQuestUI::touchToViewCallBack(WorldUiCell* cell) {
    // A second tap on the chosen row stops here, which also keeps the slide from starting again.
    if (cell == nullptr || cell->getQuestId() == _selectedIndex) return;
    // Only cells in use need repainting; the others get their colour in tableCellAtIndex() when
    // they come back.
    for (engine::TableViewCell* shown : _table->getCellsUsed()) {
        auto* row = dynamic_cast<WorldUiCell*>(shown->getChildByTag(WorldUiCell::kRowTag));
        if (row == nullptr) continue;
        if (!row->isAdventureGrey()) {
            row->setViewToButtonColor(worldmap::kBlue);
        } else {
            row->setViewGrey(true);
        }
    }
    // Set after the loop has turned the old choice blue and before the panel is touched, so cells
    // filled later agree with the green button.
    _selectedIndex = cell->getQuestId();
    cell->setViewToButtonColor(worldmap::kGreen);
    if (_chapterInfo != nullptr) {
        // With the panel already open both windows are in place: the content changes and nothing
        // slides.
        _chapterInfo->updateCotent(cell->getZQUserQuest());
        return;
    }
    setTouchColse(false);
    _chapterInfo = ChapterInfo::create(cell->getZQUserQuest());
    if (_chapterInfo == nullptr) return;
    // Held apart from the scene's own reference, so the pointer stays valid for later taps until
    // removeSidePanels() drops it.
    _chapterInfo->retain();
    _chapterInfo->addAtSceneCenter(false, false);
    // Captures nothing and fetches the guides when it runs, so it does not rely on this list still
    // being there after the slide.
    const auto reportView = [] {
        GuideScriptManager* feature = featureGuide();
        ScriptManager* task = taskGuide();
        if (running(feature)) {
            feature->runScript(kFeatureGuideView);
        } else if (running(task)) {
            task->runScript(kTaskGuideView);
        }
    };
    // The actions run on the windows' own roots, so they end with them.
    if (engine::Node* panelRoot = _chapterInfo->getRootNode()) {
        // The guide step comes after the move in the sequence, so it runs once the panel has
        // reached its place.
        panelRoot->runAction(engine::Sequence::create(
            engine::MoveTo::create(kSlide, engine::Vec2(s(kPanelX), panelRoot->getPositionY())),
            engine::CallFunc::create(reportView)));
    }
    if (engine::Node* root = getRootNode()) {
        root->runAction(engine::MoveTo::create(kSlide, engine::Vec2(s(kListX), root->getPositionY())));
    }
}

// --- the start -----------------------------------------------------------------------------------

void WorldQuestUI::touchAdventrueCallBack(WorldUiCell* cell) {
    ZQUserQuest* quest = cell != nullptr ? cell->getZQUserQuest() : nullptr;
    if (quest == nullptr || myAccount == nullptr) return;
    const ZQQuestInfo* info = quest->getQuestInfo();
    // Price, pay mode and ids are copied into members because the checks, the room dialog's answer
    // and the server's reply use them after this call has returned. A quest without a catalogue
    // row costs 0.
    _price = info != nullptr ? info->getPrice() : 0;
    _payMode = info != nullptr ? info->getPaymode() : 0;
    _startQiid = quest->getQiid();
    _startCpid = info != nullptr ? info->getCpid() : quest->getCpid();
    const int held = myAccount->getResourceValue(_payMode);
    // Never negative: price 50 with 30 held gives 20 missing, with 80 held it gives 0.
    _missingAmount = held < _price ? _price - held : 0;
    // The order matters: && stops at the first failure, so the player sees one message at a time.
    // checkPetNumber() can also return false because it is waiting for an answer, and then its
    // dialog carries on with the last steps.
    if (checkAcademy() && checkBattlePet() && checkPetNumber() && checkRes()) gotoAdventure();
}

bool WorldQuestUI::checkAcademy() {
    const int required = ScDataManager::getInstance()->getAcademylevel(_startCpid, 2);
    // A required level above 100 marks a chapter as not open, which gets its own message instead
    // of a level to reach.
    if (required > 100) {
        toastKey("TXT_CHAPTER_NOT_OPEN_TIPS", worldmap::kToastOrange);
        return false;
    }
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    const ZQUserBuilding* academy = buildings != nullptr ? buildings->getAllUserBuildForBtid(kAcademyBtid) : nullptr;
    // Without an academy, or without its building row, there is no level to compare and the check
    // passes. A level equal to the required one is enough.
    if (academy == nullptr || academy->getBuilding() == nullptr || academy->getBuilding()->getLevel() >= required) return true;
    toast(StringHelper::replaceAll(worldmap::text("TXT_CHAPTER_ACADEMYLEVEL_TIPS"), "<$1>", std::to_string(required)), worldmap::kToastOrange);
    return false;
}

bool WorldQuestUI::checkBattlePet() {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    const ZQPetPartner* team = pets != nullptr ? pets->getPetPartnerForType(pets->getPartnerType()) : nullptr;
    // A missing account, manager or team is treated like an empty team.
    if (team != nullptr && !team->getPetPartner().empty()) return true;
    toastKey("TXT_ADVENTURE_PARTNER_NONE", worldmap::kToastOrange);
    return false;
}

bool WorldQuestUI::checkPetNumber() {
    const BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    const PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    const int room = buildings != nullptr ? buildings->getAllPetBuildingPetNumber() : 0;
    const int owned = pets != nullptr ? pets->getAllPetNumber() : 0;
    // Clamped, because the owned pets can outnumber the places: room 20 with 23 owned gives 0 and
    // not -3, and this number is shown in the dialog.
    const int free = std::max(0, room - owned);
    // At least three free places are needed to start without a question. Room 20 with 17 owned
    // passes, with 18 owned the dialog appears and names 2.
    if (free > 2) return true;
    ButtonType left;
    left.caption = worldmap::text("TXT_BASE_CANCEL");
    left.buttonColor = worldmap::kBlue;
    ButtonType right;
    right.caption = worldmap::text("TXT_BASE_YES");
    right.buttonColor = worldmap::kOrange;
    const std::string body =
        StringHelper::replaceAll(worldmap::text("TXT_ADVENTURE_NO_POPULATION_CONTENT"), "<$1>", std::to_string(free));
    CommonDialog* dialog =
        CommonDialog::CreateWaringDlg(worldmap::text("TXT_ADVENTURE_NO_POPULATION_TITLE"), body, "", &left, &right, false);
    if (dialog == nullptr) return false;
    dialog->setName(kPetRoomDialogName);
    // The answer may come after this list has closed: it holds the list until then.
    retain();
    // The shared pointer takes over the reference from retain() above and gives it back when the
    // last copy of the callback is destroyed, whichever button was pressed. Its deleter must
    // release and not delete, since the list is reference counted.
    auto keep = std::shared_ptr<WorldQuestUI>(this, [](WorldQuestUI* w) { w->release(); });
    dialog->btnCallBack = [keep, dialog](const std::string& name, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        // Yes resumes the chain after this check: the academy and the team were tested before the
        // dialog opened, so resources are what remains.
        if (name == CommonDialog::kRightName && keep->checkRes()) keep->gotoAdventure();
    };
    dialog->addAtSceneCenter(true, true);
    dialog->setZOrder(kDialogZ);
    // False although nothing is decided yet: the tap's chain must stop here, or the adventure
    // would start behind the open question.
    return false;
}

bool WorldQuestUI::checkRes() {
    // Uses the shortfall stored at the tap, where 0 means the price is covered.
    if (_missingAmount < 1) return true;
    TaskManager* tasks = myAccount != nullptr ? myAccount->getPTaskManager() : nullptr;
    // Both branches end the start; the task manager's answer only chooses which dialog tells the
    // player how to get more.
    if (tasks != nullptr && tasks->isChickenReceive()) {
        UiUtil::gotoGuideChickenDialog();
    } else {
        UiUtil::gotoBuyChickenDialog();
    }
    return false;
}

void WorldQuestUI::gotoAdventure() {
    // The flag sits on the account, so it also blocks a second start from a different list while
    // one is on its way.
    if (myAccount == nullptr || myAccount->getIsReqQuest()) return;
    LoadTouchDevour::getInstace()->showLoad(worldmap::text("TXT_SENDING_DATA_WAIT_TIPS"));
    // A start from the room dialog may come after the list has closed: the list lives until its
    // answer, or the request with it would go and leave the overlay up for good.
    if (!_waiting) retain();
    _waiting = true;
    if (UserEventManager* events = myAccount->getPuserEventManager()) events->removeDisp();
    EventInfoManager::getInstance()->setChapterType(1);
    // One request object serves every start of this list. It is created at the first start, and
    // the destructor gives up this reference.
    if (_request == nullptr) {
        _request = new MessageRequest();
        _request->setDelegate(this);
        _request->setSendMsgType(kStartRequest);
        _request->setReceiveMesType(kStartReply);
    }
    auto* message = new CMessage(kStartRequest);
    // The fields are written in the order the message carries them, user, quest, then 1, so they
    // must not be swapped.
    message->Add(myAccount->getUid());
    message->Add(_startQiid);
    message->Add(1);
    _request->sendMessage(message, true);
    // Cleared again in endWait(), for an answer as well as for a failure.
    myAccount->setIsReqQuest(true);
    PluginFlurryManager::getInstance()->logEvent("WorldExplore", std::map<std::string, std::string>{{"qiid", std::to_string(_startQiid)}});
}

void WorldQuestUI::endWait() {
    if (myAccount != nullptr) myAccount->setIsReqQuest(false);
    // Guards the pairing with gotoAdventure(): one retain for one autorelease. If a failure and a
    // closed socket both arrive, the second finds _waiting false and must not give up another
    // reference.
    if (!_waiting) return;
    LoadTouchDevour::getInstace()->deleteLoad();
    _waiting = false;
    autorelease();  // the answer's reader goes on with this list
}

void WorldQuestUI::finishMessage(MessageRequest* request) {
    CMessage* stored = request != nullptr ? request->getReceiveMes() : nullptr;
    // The request stays registered after its answer: a repeated answer starts no second adventure.
    if (stored == nullptr || stored->getMsgId() != kStartReply || !_waiting) return;
    // Done before the reply is read, so the overlay goes away and a new start is possible even
    // when the body turns out empty or broken.
    endWait();
    CMessage reply(*stored);
    // The value is skipped, but the read is needed: the rows begin after it.
    reply.GetLong();
    FUNCTION::mUserEvent list;
    // Checked reads: a block past the frame is no list; a body that stops parsing keeps the rows before.
    reply.GetProtoRows(list);
    if (myAccount == nullptr) return;
    if (UserEventManager* events = myAccount->getPuserEventManager()) events->initData(list, true);
    // A reply without events starts nothing, and as the charge comes after this line, it costs
    // nothing either.
    if (list.eventlist_size() < 1) return;
    // Charges the amounts stored at the tap, not values from the reply.
    myAccount->chargeAccepted(_payMode, _price);
    // The quest is taken from the first event the server returned and not from _startQiid; its
    // chapter is then looked up in the catalogue.
    const int qiid = list.eventlist(0).qiid();
    EventInfoManager* adventure = EventInfoManager::getInstance();
    adventure->setLocation(0);
    adventure->initData(qiid, chapterOfQuest(qiid));
    AdventureData::getInstance()->setAdventrueType(1);
    AdventureData_IsLand::getInstance()->setAdventrueType(1);
    if (ExploreWindow* window = ExploreWindow::create(1, true)) window->addAtSceneCenter(false, true);
    // The local daily count goes up only after a reply that held an event.
    if (ZQUserCount* count = myAccount->getUserCount()) count->setLDailykingdomadv(count->getLDailykingdomadv() + 1);
}

// Only the waiting state is undone. The price was not taken yet, since the charge belongs to a
// good reply.
void WorldQuestUI::failMessage(MessageRequest* /*request*/) { endWait(); }

void WorldQuestUI::socketClose(engine::Ref* /*sender*/) {
    // Without a pending start a lost connection is no concern of this list. With one, no answer
    // will end the wait, so it is ended as a failure.
    if (_waiting) failMessage(_request);
}

// --- observers -----------------------------------------------------------------------------------

void WorldQuestUI::pointAt(engine::Node* button, engine::Node* parent) {
    if (button == nullptr || parent == nullptr) return;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 world = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    // The top centre of the button goes through world space into the parent's space, as the two
    // nodes may sit in different branches and the content may be scrolled. The raise is added
    // last, in the parent's units.
    const engine::Vec2 at = parent->convertToNodeSpace(world) + engine::Vec2(0, s(kHandRaise));
    ArrowsSprite* arrows = ArrowsSprite::getInstance();
    arrows->showArrowsSpritePoint(parent, at, 0, false, engine::Size::ZERO, engine::Vec2::ZERO);
    // Both nodes are removed after the call that shows the hand, so this hand stands without them.
    arrows->removeArrowShieldNode();
    arrows->removeMaskNode();
}

void WorldQuestUI::showMagmifierArrow(engine::Ref* /*sender*/) {
    WorldUiCell* row = rowAt(0);
    // Nothing is shown while the first row has no cell, for instance in an empty list or after
    // scrolling far down.
    if (row == nullptr || row->getToView() == nullptr) return;
    row->getToView()->setButtonType(1);
    pointAt(row->getToView(), engine::Director::getInstance()->getRunningScene());
}

void WorldQuestUI::showExplorerArrow(engine::Ref* /*sender*/) {
    WorldUiCell* row = rowAt(0);
    if (row == nullptr) return;
    // A missing button needs no test here, because pointAt() returns on null.
    pointAt(row->getAdventure(), engine::Director::getInstance()->getRunningScene());
}

void WorldQuestUI::upateScrollView(engine::Ref* /*sender*/) {
    // Passes the energy notification on under another name; the table itself is neither scrolled
    // nor reloaded.
    engine::NotificationCenter::getInstance()->postNotification("UNLOCK_CLOUD");
}

int WorldQuestUI::chooseRow(int qiid) const {
    const auto rowOf = [this](int q) {
        for (std::size_t i = 0; i < _userQuests.size(); ++i) {
            if (_userQuests[i]->getQiid() == q) return static_cast<int>(i);
        }
        return -1;
    };
    int row = rowOf(qiid);
    // An exact match wins. A qiid of 0 or less ends with -1, and the empty list is ruled out
    // because front() is read below.
    if (row >= 0 || qiid <= 0 || _userQuests.empty()) return row;
    const std::vector<int> wanted = worldmap::soughtQuests();
    const auto listed = [&wanted](int q) { return std::find(wanted.begin(), wanted.end(), q) != wanted.end(); };
    QuestManager* quests = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    if (quests == nullptr) return -1;
    // Asked for again from the manager, so the search runs over its current list and not over the
    // one taken when this window opened.
    const std::vector<ZQUserQuest*> chapter = quests->getUserQuestingByCpid(_userQuests.front()->getCpid());
    int best = 0;
    for (const ZQUserQuest* q : chapter) {
        // Among the sought quests in state 1 the highest qiid wins. With 101, 104 and 107 sought,
        // the first two in state 1 and 107 in state 0, the result is 104.
        if (q->getState() == 1 && listed(q->getQiid())) best = std::max(best, q->getQiid());
    }
    if (best == 0) {
        for (const ZQUserQuest* q : chapter) {
            // Reached when no sought quest is in state 1; here the first one in state 0 wins, by
            // the manager's order and not by number.
            if (q->getState() == 0 && listed(q->getQiid())) {
                best = q->getQiid();
                break;
            }
        }
    }
    // May still be -1, when the quest found has no row in this window's own list.
    return best != 0 ? rowOf(best) : -1;
}

void WorldQuestUI::upateQuest(engine::Ref* boxedQiid) {
    auto* boxed = dynamic_cast<engine::Integer*>(boxedQiid);
    // A null or a sender of another type becomes 0, which chooseRow() answers with -1, so nothing
    // happens.
    const int i = chooseRow(boxed != nullptr ? boxed->getValue() : 0);
    if (i < 0 || _table == nullptr) return;
    // The lower edge of row i, measured from the top. At scale 1 row 5 ends at 6 * 91 + 5 * 12 =
    // 606, the same as 91 + 5 * 103 from the cell sizes.
    const int edge = static_cast<int>(static_cast<float>(i + 1) * s(kFirstRowH) + static_cast<float>(i) * s(kRowGap));
    const float visible = _table->getViewSize().height;
    if (static_cast<float>(edge) > visible) {
        // Brings the row's lower edge to the bottom of the view. With eight rows the content is
        // 812 high, so row 5 gives 606 - 812 = -206. Rows that end within the view leave the
        // offset as it is.
        _table->setContentOffset(engine::Vec2(0, static_cast<float>(edge) - _table->getContentSize().height));
    }
    // Fetched after the scroll, because a row outside the view may have had no cell before it.
    WorldUiCell* row = rowAt(i);
    if (row == nullptr) return;
    pointAt(row->getAdventure(), getContent());
    // The panel opens by itself for a quest in state 1 or for the first row; other rows only get
    // the hand.
    if (row->getZQUserQuest() != nullptr && (row->getZQUserQuest()->getState() == 1 || i == 0)) touchToViewCallBack(row);
}

// --- closing -------------------------------------------------------------------------------------

void WorldQuestUI::removeSidePanels() {
    if (_chapterInfo != nullptr) {
        _chapterInfo->removeThisByTimer(0);
        _chapterInfo->release();
        // Cleared because this method can run twice, from the close button and from windowClose(),
        // and the destructor tests the same pointers. Without it the panel or the layer would be
        // released again.
        _chapterInfo = nullptr;
    }
    if (_blackLayer != nullptr) {
        _blackLayer->removeFromParent();
        _blackLayer->release();
        _blackLayer = nullptr;
    }
}

void WorldQuestUI::closeButtonTouch(engine::Ref* sender) {
    // The panel and the dark layer are separate from this window, so they are taken down here
    // before the base class closes it.
    removeSidePanels();
    BaseWindow::closeButtonTouch(sender);
}

void WorldQuestUI::windowClose(BaseWindow* window) {
    // The delegate call names the window that closed; for another one the panels must stay.
    if (window != this) return;
    removeSidePanels();
    GuideScriptManager* feature = featureGuide();
    // Asks for a step count of at least 1 and not whether the guide is running, so a guide that
    // has begun is stopped along with the list.
    if (feature != nullptr && feature->getScriptCount() >= 1) feature->stopScript();
}
