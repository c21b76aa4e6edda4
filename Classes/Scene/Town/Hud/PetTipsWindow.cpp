// PetTipsWindow: building the chapter tip, its explore checks and the start of the island adventure.
#include "Scene/Town/Hud/PetTipsWindow.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Features/PetCare/PetMypetPartner.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Model/AccountManager.h"
#include "Model/AdventureData.h"
#include "Model/BuildingManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ScriptManager.h"
#include "Model/TaskManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/OperationLayer.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Sent by gotoAdventure on both of its paths; the second field, 1 or 0, tells them apart.
constexpr int kQuestEventRequest = 327169;
constexpr int kAcademyBtid = 2021;
constexpr int kSkipItem = 3116;
constexpr int kTownLayerTag = 22325;
// Keys of the timed callbacks. The same key has to be used to schedule and to unschedule, or the
// callback keeps running.
constexpr const char* kChickenKey = "PetTipsWindow.chicken";
constexpr const char* kFollowWaitKey = "PetTipsWindow.followWait";
constexpr const char* kStartWaitKey = "PetTipsWindow.startWait";
// Its address serves as the scheduler target; the value is not read.
const char kStartWaitTarget = 0;  // the start's time-out is no tip's: the town may drop the tip meanwhile
constexpr const char* kCancelArrowNotification = "GUIDE_PET_HOUSE_CANCEL_BUTTON";
const engine::Color3B kBubbleColor(242, 207, 137);
const engine::Color3B kTextColor(51, 51, 51);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kOrange(242, 146, 41);
const engine::Color3B kToastOrange(242, 146, 40);
const engine::Color3B kRed(255, 0, 0);

// The leading space lets the result be appended straight to a title: progress(2, 5) gives "
// (2/5)".
std::string progress(int done, int total) { return " (" + std::to_string(done) + "/" + std::to_string(total) + ")"; }

// Either condition is enough, and the chapter test works without an account. A true result waives
// the pet room check and keeps windowCreateOver from choosing a guide script.
bool tutorialOrChapter(int cpid) {
    return (myAccount != nullptr && myAccount->getState() == PetTipsWindow::kTutorialState) ||
           cpid == PetTipsWindow::kTutorialChapter;
}

// Title and body are finished texts, while the right caption is a text key that is looked up here.
// The result may be null, so callers test it before setting callbacks.
CommonDialog* warningDialog(const std::string& title, const std::string& body, const std::string& right) {
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = kBlue;
    ButtonType rightType;
    rightType.caption = text(right);
    rightType.buttonColor = kOrange;
    CommonDialog* dialog = CommonDialog::CreateWaringDlg(title, body, "", &left, &rightType, false);
    if (dialog != nullptr && dialog->getLeftButton() != nullptr) dialog->getLeftButton()->setButtonType(1);
    return dialog;
}

/**
 * Bounds the wait for the answer to a start request. The answer's reader clears the account's
 * flag; when it has not after GLOBAL_NETWORK_MESSAGE2_TIMEOUT s, the start is given up, so
 * the player may start again. A late answer still opens its adventure.
 */
void watchStart() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const float limit = NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT");
    // The elapsed time sits behind a shared pointer, so it survives between calls and copies of
    // the callback count on the same value.
    auto waited = std::make_shared<float>(0.f);
    // A watch left from an earlier start is removed first, so a new start gets its full waiting
    // time.
    scheduler->unschedule(kStartWaitKey, &kStartWaitTarget);
    scheduler->schedule(
        [scheduler, limit, waited](float dt) {
            // A cleared flag means the wait is over, and a missing account leaves nothing to wait
            // for. Both end the watch without a message.
            if (myAccount == nullptr || !myAccount->getIsReqQuest()) {
                scheduler->unschedule(kStartWaitKey, &kStartWaitTarget);
                return;
            }
            *waited += dt;
            // Adds up frame times until the limit is reached: with a limit of 10 and steps of 0.5,
            // the twentieth call gives up.
            if (*waited < limit) return;
            // Unscheduling may destroy this callback along with its captures, so the lines after
            // it use only globals.
            scheduler->unschedule(kStartWaitKey, &kStartWaitTarget);
            // Clearing the flag is also what makes followWait bring the explore button back on a
            // tip that is still shown.
            myAccount->setIsReqQuest(false);
            toast(text("TXT_GET_DATA_FAILED"), kRed);
        },
        &kStartWaitTarget, 0.f, engine::Scheduler::REPEAT_FOREVER, 0.f, false, kStartWaitKey);
}

}  // namespace

std::shared_ptr<PetTipsWindow> PetTipsWindow::keepAlive() {
    // A dialog's answer may come after the town has taken the tip away.
    retain();
    // The deleter releases instead of deleting, which balances the retain above. It runs once,
    // when the last copy of the pointer is gone, that is when the dialog's callback is destroyed.
    return std::shared_ptr<PetTipsWindow>(this, [](PetTipsWindow* tip) { tip->release(); });
}

PetTipsWindow* PetTipsWindow::createTips(int cpid) {
    auto* tip = new (std::nothrow) PetTipsWindow();
    if (tip == nullptr) return nullptr;
    // The chapter has to be set before the init, which looks up the island and its quests by it.
    tip->_cpid = cpid;
    if (!tip->initwithwindow()) {
        // The tip is not in the autorelease pool yet at this point, so a failed init has to delete
        // it directly. On success the caller receives an autoreleased object and must add or
        // retain it to keep it.
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

PetTipsWindow::~PetTipsWindow() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Dialogs still open must not call back into a gone delegate.
    engine::NotificationCenter::getInstance()->postNotification("BaseWindowRemove", this);
    // The registration is cleared only if it still points at this tip; a newer tip that has taken
    // the place stays registered. Peeking, rather than getInstance, is used during teardown.
    if (EventInfoManager* events = EventInfoManager::peekInstance()) {
        if (events->getPetTipswindow() == this) events->setPetTipswindow(nullptr);
    }
}

// Chooses the quest first, then reads its price, and builds the buttons last, because createButton
// compares that price with what the player holds. Only a failing background init makes it return
// false; an unknown island still gives a tip.
bool PetTipsWindow::initwithwindow() {
    const engine::Size size = ScaleFactor::getIphoneIpadSize(295, 174);
    if (!MenuBg::init(size, ArrowsBig, ArrowBottom, s(147), kBubbleColor, false)) return false;
    setContentSize(size);
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(PetTipsWindow::showLeftButtonArrow), kCancelArrowNotification, nullptr);

    // The island's own order is kept, since a quest's position in this list is the number shown in
    // the title.
    std::vector<int> quests;
    if (const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(_cpid)) {
        _title = text(island->name);
        quests.assign(island->quest.begin(), island->quest.end());
    }
    const int n = static_cast<int>(quests.size());
    std::string buttonText;
    QuestManager* questManager = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    const std::vector<ZQUserQuest*> mine =
        questManager != nullptr ? questManager->getUserQuestingByCpid(_cpid) : std::vector<ZQUserQuest*>();
    // With no quest under way the island's first one is offered, as " (1/5)" for five quests, and
    // the button caption stays empty.
    if (mine.empty()) {
        if (quests.empty()) {
            _title += " Error";
        } else {
            _qiid = quests.front();
            _title += progress(1, n);
        }
    } else {
        // Takes the first quest in island order that the player has in state 0. For quests 11, 12
        // and 13 with 12 in that state, the title ends in " (2/3)". If none fits, neither the
        // quest id nor the suffix is set.
        for (int d = 0; d < n; ++d) {
            const auto it = std::find_if(mine.begin(), mine.end(), [&](const ZQUserQuest* q) {
                return q->getQiid() == quests[static_cast<std::size_t>(d)] && q->getState() == 0;
            });
            if (it == mine.end()) continue;
            _qiid = (*it)->getQiid();
            const int p = (*it)->getProgress();
            EventInfoManager::getInstance()->setLocation(p);
            // Progress below 1 shows the plain adventure caption; at 40 the caption is the go-on
            // text followed by " (40%)".
            if (p < 1) {
                buttonText = text("TXT_BASE_ADVENTURE");
            } else {
                buttonText = text("TXT_BASE_GO_ON") + " (" + std::to_string(p) + "%)";
            }
            _title += progress(d + 1, n);
            break;
        }
    }
    // Price and pay type come from the player's own record of the quest. If there is no such
    // record, both fields keep the values they had.
    if (questManager != nullptr && _qiid != 0) {
        if (ZQUserQuest* quest = questManager->getUserQuestForQiid(_qiid)) {
            if (ZQQuestInfo* info = quest->getQuestInfo()) {
                _price = info->getPrice();
                _payType = info->getPaymode();
            }
        }
    }
    engine::Label* title = UiUtil::createWithBMFont(_title, 17, kTextColor, engine::TextHAlignment::CENTER);
    const engine::Size at = ScaleFactor::getIphoneIpadSize(147, 136);
    title->setPosition(at.width, at.height);
    addChild(title);
    createButton(buttonText);
    return true;
}

void PetTipsWindow::createButton(const std::string& buttonText) {
    _partnerButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png",
                                                       ScaleFactor::getIphoneIpadSize(62, 56), kBlue,
                                                       "icon_battlepartner.png", true);
    if (_partnerButton != nullptr) {
        _partnerButton->setPosition(s(60), s(60));
        // The tip is dismissed before the partner window opens, and nothing after removeTips()
        // touches a member, as the tip may go away with it.
        _partnerButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            removeTips();
            if (PetMypetPartner* window = PetMypetPartner::createPartner(false)) window->addAtSceneCenter(true, true);
        });
        if (myAccount != nullptr && myAccount->getState() == kTutorialState) _partnerButton->setGray(true);
        addChild(_partnerButton);
    }
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    _exploreButton = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, kBlue, buttonText, _price,
                                                   UiUtil::getResourceIconForId(_payType));
    // The tip stays usable without this button; the methods that touch it later test for null.
    if (_exploreButton == nullptr) return;
    _exploreButton->setPosition(s(272) - size.width / 2, s(62));
    addChild(_exploreButton);
    // With a price of 30 and 12 in hand, the shortfall is 18 and the number turns red. The balance
    // is then polled once a second, so the button recovers when the resource is refilled while the
    // tip is open.
    const int holding = myAccount != nullptr ? myAccount->getResourceValue(_payType) : 0;
    if (holding < _price) {
        _exploreButton->setNumberColor(kRed);
        _shortfall = _price - holding;
        schedule([this](float dt) { updateChicken(dt); }, 1.0f, kChickenKey);
    } else {
        _shortfall = 0;
    }
    _exploreButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) explore();
    });
    // A start may still be waiting for its answer when a new tip is built. The spinner then
    // replaces the button at once, which prevents a second request.
    if (myAccount != nullptr && myAccount->getIsReqQuest()) showSpinner();
}

// The button is hidden, not removed, because its position places the spinner and followWait shows
// it again. A second call finds the spinner and does not schedule another poll.
void PetTipsWindow::showSpinner() {
    if (_exploreButton == nullptr) return;
    _exploreButton->setVisible(false);
    if (_spinner != nullptr) return;
    _spinner = LoadingSprite::createLoading(static_cast<int>(s(64)), _exploreButton->getPosition());
    if (_spinner != nullptr) addChild(_spinner);
    // Scheduled even if no spinner could be made, since the hidden button still has to come back.
    schedule([this](float) { followWait(); }, 0.f, kFollowWaitKey);
}

// Runs until the account's request flag is cleared, whether by the answer or by the time-out in
// watchStart, and then undoes showSpinner. A missing account also ends the wait.
void PetTipsWindow::followWait() {
    if (myAccount != nullptr && myAccount->getIsReqQuest()) return;
    unschedule(kFollowWaitKey);
    if (_spinner != nullptr) {
        _spinner->removeFromParent();
        // Reset so that a later showSpinner creates a new one instead of returning early.
        _spinner = nullptr;
    }
    if (_exploreButton != nullptr) _exploreButton->setVisible(true);
}

// Does nothing until the full price is covered. Then the number turns white, the zero shortfall
// lets checkRes pass, and the poll stops itself.
void PetTipsWindow::updateChicken(float /*dt*/) {
    if (_exploreButton == nullptr || myAccount == nullptr) return;
    if (myAccount->getResourceValue(_payType) < _price) return;
    _exploreButton->setNumberColor(engine::Color3B::WHITE);
    _shortfall = 0;
    unschedule(kChickenKey);
}

// Removes nothing itself; it posts the notification and leaves the removal to the listener.
// Callers in this class therefore make it their last use of the tip.
void PetTipsWindow::removeTips() { engine::NotificationCenter::getInstance()->postNotification("change_could_color"); }

void PetTipsWindow::explore() {
    // A chapter without an open quest has nothing to start: no request, no price.
    if (_qiid == 0 || _payType < 0 || _price < 0) return;
    // The checks run in this order and stop at the first failure, so the player sees one notice at
    // a time. The price is taken in gotoAdventure, after all of them have passed.
    if (checkAcademy() && checkBattlePet() && checkPetNumber() && checkRes()) gotoAdventure();
}

bool PetTipsWindow::checkAcademy() {
    const int required = ScDataManager::getInstance()->getAcademylevel(_cpid, 1);
    // A required level of 101 or more marks a chapter that is not open, so no upgrade is offered
    // for it.
    if (required >= 101) {
        toastKey("TXT_CHAPTER_NOT_OPEN_TIPS", kToastOrange);
        return false;
    }
    BuildingManager* buildings = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    const ZQUserBuilding* academy = buildings != nullptr ? buildings->getAllUserBuildForBtid(kAcademyBtid) : nullptr;
    // A missing academy or missing building data counts as passed. Otherwise the level must reach
    // the requirement: for 5, level 5 passes and level 4 opens the upgrade dialog.
    if (academy == nullptr || academy->getBuilding() == nullptr || academy->getBuilding()->getLevel() >= required) {
        return true;
    }
    const std::string body =
        StringHelper::replaceAll(text("TXT_CHAPTER_ACADEMYLEVEL_TIPS"), "<$1>", std::to_string(required));
    CommonDialog* dialog = warningDialog(text("TXT_BASE_PREREQUISITES"), body, "TXT_BASE_UPGRADE");
    if (dialog == nullptr) return false;
    static_cast<BaseWindow*>(dialog)->delegate = this;
    // The captured keep pointer holds the tip until the callback is gone, so using its members
    // here stays valid. Either answer closes the dialog and dismisses the tip; the right button
    // also starts the upgrade guide.
    dialog->btnCallBack = [this, keep = keepAlive(), dialog](const std::string& name, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        if (name == CommonDialog::kRightName && myAccount != nullptr) {
            if (ScriptManager* guide = myAccount->getPScriptManager()) guide->upgradeBuild(kAcademyBtid);
        }
        removeTips();
    };
    dialog->addAtSceneCenter(true, true);
    return false;
}

bool PetTipsWindow::checkBattlePet() {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    // Looks at the team of the currently selected partner type; a missing team and an empty one
    // are treated alike.
    const ZQPetPartner* team = pets != nullptr ? pets->getPetPartnerForType(pets->getPartnerType()) : nullptr;
    if (team != nullptr && !team->getPetPartner().empty()) return true;
    toastKey("TXT_ADVENTURE_PARTNER_NONE", kToastOrange);
    removeTips();
    return false;
}

int PetTipsWindow::freePetRoom() const {
    if (myAccount == nullptr) return 0;
    const BuildingManager* buildings = myAccount->getPBuildManager();
    const PetsManager* pets = myAccount->getPetsManager();
    const int room = buildings != nullptr ? buildings->getAllPetBuildingPetNumber() : 0;
    const int owned = pets != nullptr ? pets->getAllPetNumber() : 0;
    // Never negative: room for 10 with 12 pets owned gives 0. A missing manager counts as 0 on its
    // side.
    return std::max(0, room - owned);
}

bool PetTipsWindow::checkPetNumber() {
    const int freeRoom = freePetRoom();
    // At least three free places are needed, so 3 passes and 2 opens the dialog, unless the
    // tutorial exemption applies.
    if (freeRoom > 2 || tutorialOrChapter(_cpid)) return true;
    createPetNumberDialog(freeRoom);
    // The tip is only hidden, because the dialog's callback may still start the adventure through
    // it.
    setVisible(false);
    return false;
}

bool PetTipsWindow::checkRes() {
    if (_shortfall < 1) return true;
    gotoBuyResDialog();
    return false;
}

void PetTipsWindow::gotoBuyResDialog() {
    TaskManager* tasks = myAccount != nullptr ? myAccount->getPTaskManager() : nullptr;
    // If the task manager reports a chicken reward to receive, the player is guided there; in all
    // other cases, also without a manager, the purchase dialog opens.
    if (tasks != nullptr && tasks->isChickenReceive()) {
        UiUtil::gotoGuideChickenDialog();
    } else {
        UiUtil::gotoBuyChickenDialog();
    }
}

void PetTipsWindow::createPetNumberDialog(int freeRoom) {
    const std::string body =
        StringHelper::replaceAll(text("TXT_ADVENTURE_NO_POPULATION_CONTENT"), "<$1>", std::to_string(freeRoom));
    CommonDialog* dialog = warningDialog(text("TXT_ADVENTURE_NO_POPULATION_TITLE"), body, "TXT_BASE_YES");
    if (dialog == nullptr) return;
    // windowCreateOver and windowClose recognise the dialog by this name, so it has to be set
    // before the dialog is added to the scene.
    dialog->setName(kPetNumberDialogName);
    static_cast<BaseWindow*>(dialog)->delegate = this;
    dialog->btnCallBack = [this, keep = keepAlive(), dialog](const std::string& name, BaseButton*, TouchType) {
        // explore() stopped at the pet check and has not reached checkRes, so the price is tested
        // here. If it is not covered, checkRes opens its own dialog, and this one and the tip are
        // closed.
        if (name == CommonDialog::kRightName && checkRes()) {
            dialog->removeWindowFromParent();
            gotoAdventure();
            return;
        }
        dialog->removeWindowFromParent();
        removeTips();
    };
    dialog->addAtSceneCenter(true, true);
}

void PetTipsWindow::gotoAdventure() {
    if (myAccount == nullptr) return;
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // The price is booked as a negative change, so 30 goes in as -30. It applies to both paths
    // below.
    myAccount->setChangeResourceValue(_payType, -_price);
    EventInfoManager* events = EventInfoManager::getInstance();
    events->setChapterType(0);
    UserEventManager* userEvents = myAccount->getPuserEventManager();
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // Without known events for the quest they must be requested and waited for; with them the
    // adventure window can open straight away.
    const bool none = userEvents == nullptr || userEvents->getUserEventByQiid(_qiid).empty();
    if (none) {
        // The flag has to be set before the next two calls: both watchStart and the spinner's poll
        // treat a clear flag as the end of the wait and would stop at their first tick.
        myAccount->setIsReqQuest(true);
        watchStart();
        showSpinner();
        events->setPetTipswindow(this);
        if (userEvents != nullptr) {
            // Removing before adding keeps the listener from being registered twice when starts
            // are repeated.
            connection->removeDispatchListener(userEvents);
            connection->addDispatchListener(userEvents);
        }
        OperationSceneServerLogic::Request(kQuestEventRequest).add(_qiid).add(1).sendAtOnce();
    } else {
        // The stored events are loaded for this quest before the explore window is created further
        // down.
        events->initData(_qiid, _cpid);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (auto* town = scene != nullptr ? dynamic_cast<OperationLayer*>(scene->getChildByTag(kTownLayerTag)) : nullptr) {
            town->setOpenNodeType(1);
        }
        // userEvents cannot be null here, since a null manager takes the other path.
        connection->removeDispatchListener(userEvents);
        OperationSceneServerLogic::Request(kQuestEventRequest).add(_qiid).add(0).sendAtOnce();
        AdventureData::getInstance()->setAdventrueType(0);
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        if (ExploreWindow* window = ExploreWindow::create(0, true)) window->addAtSceneCenter(false, true);
    }
    // Counted on both paths, when the request goes out and not when its answer comes in.
    if (ZQUserCount* count = myAccount->getUserCount()) count->setLDailyislandadv(count->getLDailyislandadv() + 1);
}

void PetTipsWindow::windowCreateOver(BaseWindow* window) {
    if (window == nullptr || window->getName() != kPetNumberDialogName) return;
    auto* dialog = dynamic_cast<CommonDialog*>(window);
    BaseButton* left = dialog != nullptr ? dialog->getLeftButton() : nullptr;
    // The centre is converted to world coordinates because the arrow is later placed on the scene
    // itself, not inside the dialog.
    if (left != nullptr && left->getParent() != nullptr) {
        const engine::Size size = left->getContentSize();
        const engine::Vec2 centre = left->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // The origin of this rectangle holds the button's centre, not its corner.
        // showLeftButtonArrow relies on that.
        _cancelRect = engine::Rect(centre.x, centre.y, size.width, size.height);
    }
    if (myAccount == nullptr || tutorialOrChapter(_cpid)) return;
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    if (guide == nullptr) return;
    const int freeRoom = freePetRoom();
    TaskManager* tasks = myAccount->getPTaskManager();
    const ZQUserTask* task =
        tasks != nullptr
            ? tasks->getOtherTaskForTkid(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GUIDE_RESEARCH_PET_HOUSE_TASKID"))
            : nullptr;
    const bool open = task != nullptr && task->getState() == 0;
    // While the research task is open, in state 0, up to two free places choose the first script;
    // otherwise only a full house does. One free place therefore gives initNoveiceVector with the
    // task open and initPetHouseNoveice without it.
    if (open ? freeRoom <= 2 : freeRoom == 0) {
        guide->initNoveiceVector();
    } else {
        guide->initPetHouseNoveice();
    }
}

void PetTipsWindow::windowClose(BaseWindow* window) {
    if (window == nullptr || window->getName() != kPetNumberDialogName || myAccount == nullptr) return;
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    if (guide == nullptr || !guide->isRunScript()) return;
    const int step = guide->getScriptCount();
    // Closing the dialog matters to the guide only at these two steps; any other step goes on
    // undisturbed.
    if (step != 1020010 && step != 1020011) return;
    ItemManager* items = myAccount->getItemManager();
    const ZQUserItem* item = items != nullptr ? items->getUserItemForItemVector(kSkipItem) : nullptr;
    // A player who already holds the item is moved ahead to step 1020070. Without it the current
    // step is run again, so the guide does not stall on the closed dialog.
    if (item != nullptr && item->getValue() > 0) {
        guide->setScriptIndex(1020070);
    } else {
        guide->runScript(step);
    }
}

void PetTipsWindow::showLeftButtonArrow(engine::Ref* /*ignored*/) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    // Starts from the stored centre, adds half the button's height to reach its top edge, then
    // half of s(120). With a centre at 200, a height of 40 and s(120) equal to 120, the arrow's y
    // is 280.
    const engine::Vec2 at(_cancelRect.origin.x, _cancelRect.origin.y + _cancelRect.size.height / 2 + s(120) / 2);
    ArrowsSprite* arrows = ArrowsSprite::getInstance();
    arrows->showArrowsSpritePoint(scene, at, 0, false, engine::Size::ZERO, engine::Vec2::ZERO);
    // The mask is taken off after the arrow has been shown, so the arrow remains without it.
    arrows->removeMaskNode();
}
