// PetBattleCompleted: the quest bookkeeping, the finds, the OK and next buttons, the next quest's request and its events.
#include "Scene/FightScene/PetBattleCompleted.h"
#include "Foundation/Shorthands.h"
#include "Scene/FightScene/BattleSupport.h"

#include <algorithm>
#include <map>
#include <vector>

#include "App/Bridges/AdvertManager.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/QuestManager.h"
#include "Model/Seams.h"
#include "Model/TaskManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/PetButton.h"
#include "UI/PromptBox.h"
#include "UI/PropsButton.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "user_function.pb.h"

namespace {

// Builds the window shown at the end of an adventure and takes the player on from there.
// Construction first writes the finished quest into the account, then lays out the finds read from
// EventInfoManager and the buttons, and last reports the quest to the server. OK tears the
// adventure down and returns to the town. The next button pays for the following island quest and
// either starts it at once from events already held or waits for the server's reply. That wait
// ends through a reply with events, an empty reply or the timer, and the waiting flag keeps these
// from acting twice.
constexpr float kRowGap = 29.f;
constexpr float kAmountRight = 418.f;
constexpr float kRowHeight = 80.f;
constexpr float kSlotStep = 90.f;
constexpr float kSlotStart = 40.f;
// Counts slots, not width: four slots lock the row, five leave it scrollable.
constexpr int kMinScrollingEntries = 5;
constexpr int kTutorialStage = 9;
constexpr int kSpinnerZ = 1000;
const engine::Color3B kOkColor(126, 210, 34);
const engine::Color3B kNextColor(90, 170, 197);
const engine::Color3B kNoneColor(102, 102, 102);
const engine::Color3B kRed(255, 0, 0);
// One key for scheduleOnce and unschedule, so both ways out of the wait stop the same timer.
const char* const kWaitKey = "PetBattleCompleted.wait";

using battle::account;
void post(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}
// Without an account the holding is 0, so a quest with a price above 0 counts as too dear.
int holding(int type) {
    ZQAccount* a = account();
    return a != nullptr ? a->getResourceValue(type) : 0;
}
// The anchor is the middle of the left edge, so a label put at y 12 is centred in a row 24 high.
LabelEx* label(const std::string& s, float size, const engine::Color3B& colour) {
    LabelEx* l = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), s, size, colour);
    l->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    return l;
}
// Walks the whole quest table for the chapter that owns the quest; 0 when no row has this qiid.
int chapterOfQuest(int qiid) {
    for (const auto& row : ScDataManager::getInstance()->getQuest().quest) {
        if (row.qiid == qiid) return row.cpid;
    }
    return 0;
}
/** A horizontal row of slots: 80 high, scrolling only with five or more. */
ScrollViewPet* slotRow(float width, const std::vector<engine::Node*>& slots) {
    auto* inner = engine::Node::create();
    // x is where the next slot goes and ends one step past the last one: three slots stand at 40,
    // 130 and 220, and x finishes at 310.
    float x = s(kSlotStart);
    for (engine::Node* slot : slots) {
        slot->setPosition(x, s(kRowHeight) / 2);
        inner->addChild(slot);
        x += s(kSlotStep);
    }
    // The content is at least as wide as the visible row, so a short row still fills its view.
    // Five slots give x = 490, which takes over as soon as it exceeds the width.
    inner->setContentSize(engine::Size(std::max(width, x), s(kRowHeight)));
    ScrollViewPet* row = ScrollViewPet::create(engine::Size(width, s(kRowHeight)), inner);
    // The caller passes the result straight to addRow, which skips a null row.
    if (row == nullptr) return nullptr;
    row->setDirection(ScrollViewPet::kDirectionHorizontal);
    row->setContentSize(inner->getContentSize());
    if (static_cast<int>(slots.size()) < kMinScrollingEntries) row->setTouchEnabled(false, false);
    return row;
}

}  // namespace

// The new window holds one reference of its own. Failure gives it back with release, which runs
// the destructor; success hands it to the autorelease pool, so the caller must add the window to a
// parent or retain it.
PetBattleCompleted* PetBattleCompleted::createCompleed(int, const std::string&, int, int, int, int, int, int, int) {
    auto* window = new PetBattleCompleted();
    if (!window->initWithCompleted()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetBattleCompleted::~PetBattleCompleted() {
    // Peeked rather than fetched, so that taking down a window during shutdown does not bring the
    // connection manager back to life.
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
    }
    removePromptBox();
}

float PetBattleCompleted::waitLimit() { return NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT") + 30.f; }

// The listener is added before any request goes out, so no reply can be missed. updateData runs
// before the contents and buttons are built, and the done request is sent once both stand.
bool PetBattleCompleted::initWithCompleted() {
    if (!initWithBattle(0, text("TXT_ADVENTURE_COMPLETED"))) return false;
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    connection->addDispatchListener(this);
    updateData();
    initContent();
    initButton();

    ZQAccount* a = account();
    EventInfoManager* adventure = EventInfoManager::getInstance();
    // The server gets the user id, 0 without an account, followed by the id of the quest just
    // finished.
    auto* done = new CMessage(kDoneRequestId);
    done->Add(a != nullptr ? a->getUid() : 0);
    done->Add(adventure->getQiid());
    connection->sendMessageNow(done, true);

    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetBattleCompleted::noviceShowButtonArrow), kExploreOkArrow,
                        nullptr);
    if (a != nullptr && a->getPTaskManager() != nullptr) a->getPTaskManager()->getOtherTask();
    post("airchangenum", engine::Integer::create(4));
    // Energy that arrives while the window is open can make the next quest affordable, and
    // updateNextButton then clears the red price.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetBattleCompleted::updateNextButton), "account_energy", nullptr);
    return true;
}

// Writes the finished quest into the local account model at once, without waiting for the server's
// answer. Without an account nothing is changed.
void PetBattleCompleted::updateData() {
    ZQAccount* a = account();
    EventInfoManager* adventure = EventInfoManager::getInstance();
    const int qiid = adventure->getQiid();
    const int chapter = adventure->getCpid();
    const int type = adventure->getChapterType();
    if (a == nullptr) return;
    if (QuestManager* quests = a->getPQuestManager()) {
        if (ZQUserQuest* quest = quests->getUserQuestForQiid(qiid)) {
            quest->setState(1);
            quest->setProgress(100);
            quest->setCpid(chapter);
        }
    }
    // The last quest also completes its chapter. For chapter type 1 the kingdom's unlockchapter
    // list is opened first, and then the chapter's own record is marked.
    if (adventure->isLastQuest()) {
        if (type == 1) {
            if (const GameData::Kingdom* kingdom = ScDataManager::getInstance()->getKingdomByCpid(chapter)) {
                for (int id : kingdom->unlockchapter) {
                    // Only chapters the player does not have yet are added, so the progress of one
                    // already open is not set back to zeros.
                    if (a->getChapterByCpid(id) == nullptr) a->addKingdomChapter(id, 0, 0, 0);
                }
            }
        }
        if (ZQUserChapter* record = a->getChapterByCpid(chapter)) {
            record->setNew(1);
            record->setState(1);
        }
        post("airchangenum", engine::Integer::create(5));
    }
    // A finished quest of chapter type 1 drops its stored events. Island quests keep theirs, and
    // gotoAdventure looks such stored events up to decide whether it must ask the server.
    if (type == 1 && a->getPuserEventManager() != nullptr) a->getPuserEventManager()->removeUserEventByQiid(qiid);
}

engine::Node* PetBattleCompleted::createStringandPrice(const std::string& textKey, int amount, const std::string& icon) {
    auto* row = engine::Node::create();
    row->setContentSize(engine::Size(s(kAmountRight), s(24)));
    LabelEx* name = label(text(textKey), 17, engine::Color3B::WHITE);
    name->setPosition(0, s(12));
    row->addChild(name);
    // Experience has no gems label: its number is followed by a level badge, and the two are set
    // right-aligned by hand through their common width.
    if (textKey == "TXT_BASE_EXP") {
        auto* right = engine::Node::create();
        LabelEx* number = label(std::to_string(amount), 17, engine::Color3B(51, 51, 51));
        right->addChild(number);
        // getContentSize ignores the node's scale, so the width seen on screen needs the factor.
        float width = number->getContentSize().width * number->getScaleX();
        if (engine::Node* badge =
                UiUtil::createLevelNode(amount, false, engine::Color3B(0, 168, 230), engine::Color3B(24, 227, 255))) {
            ScaleFactor::setScaleNumber(badge, s(24));
            badge->setPosition(width + s(14), 0);
            right->addChild(badge);
            // The badge takes 28 beside the number. A number 40 wide makes the group 68 wide, so
            // it starts at 418 - 68 = 350 and ends on the same right edge as the other amounts.
            width += s(28);
        }
        right->setPosition(s(kAmountRight) - width, s(12));
        row->addChild(right);
    } else if (engine::Node* value = UiUtil::createGemsLable(icon, amount, false)) {
        value->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        value->setPosition(s(kAmountRight), s(12));
        row->addChild(value);
    }
    return row;
}

// Takes y as the lower edge of what has been laid so far and moves it down by the row's height and
// the gap. From y = 0 a row 24 high lands at -24 and leaves y at -53, so the next such row lands
// at -77. A null row leaves y alone.
engine::Node* PetBattleCompleted::addRow(engine::Node* container, engine::Node* row, float& y) {
    if (row == nullptr) return nullptr;
    const float height = row->getContentSize().height * row->getScaleY();
    y -= height;
    row->setPosition(row->getPositionX(), y);
    container->addChild(row);
    y -= s(kRowGap);
    return row;
}

// Fills one container with the four amounts, the researches and the items, then wraps it in a
// vertical scroll view. The two slot rows are horizontal scroll views nested in it.
void PetBattleCompleted::initContent() {
    engine::Node* panel = battleContent != nullptr ? battleContent : getContent();
    const engine::Size area = panel->getContentSize();
    // Leaves a margin of 15 on both sides and 100 in height, of which the lowest 90 stay free for
    // the buttons.
    const engine::Size view(area.width - s(30), area.height - s(100));
    auto* container = engine::Node::create();
    EventInfoManager* adventure = EventInfoManager::getInstance();
    // Rows are laid downwards from 0 and shifted up once the whole height is known.
    float y = 0;
    addRow(container, createStringandPrice("TXT_FOUND_GEMS", adventure->getDiamond(), "icon_gems.png"), y);
    addRow(container, createStringandPrice("TXT_FOUND_FOOD", adventure->getFood(), "icon_foods.png"), y);
    addRow(container, createStringandPrice("TXT_FOUND_GCOINS", adventure->getGCurrency(), "icon_gcoin.png"), y);
    addRow(container, createStringandPrice("TXT_BASE_EXP", adventure->getExp(), "icon_exp.png"), y);

    auto heading = [&](const char* key) {
        LabelEx* l = label(text(key) + ":", 17, engine::Color3B::WHITE);
        auto* holder = engine::Node::create();
        holder->setContentSize(engine::Size(view.width, s(24)));
        l->setPosition(0, s(12));
        holder->addChild(l);
        addRow(container, holder, y);
    };
    auto none = [&] {
        LabelEx* l = label(text("TXT_TRAIT_NONE"), 17, kNoneColor);
        // The name lets the placeholder label be found among the children.
        l->setName("none");
        auto* holder = engine::Node::create();
        holder->setContentSize(engine::Size(view.width, s(24)));
        l->setPosition(0, s(12));
        holder->addChild(l);
        addRow(container, holder, y);
    };
    // Press shows the prompt box, and both moving and lifting the finger take it away. The touch
    // is not swallowed, so a drag that starts on a slot can still scroll the row beneath it.
    auto wire = [this](BaseButton* button) {
        button->setSwallowTouchbutton(false);
        button->setCallBackTime(0);
        button->addProBoxBangen([this](engine::Ref* sender, TouchType) { touchEquButtonBegan(sender); });
        button->addTouchMoveListener([this](engine::Ref* sender, TouchType) { touchEquButtonEnd(sender); });
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchEquButtonEnd(sender); });
    };

    heading("TXT_UNLOCK_RESEARCH");
    std::vector<engine::Node*> researches;
    for (int riid : adventure->getUnlockResearchRiid()) {
        const std::string icon = ScDataManager::getInstance()->getResearchIconByRiid(riid);
        PropsButton* button = PropsButton::createBuild(icon, "", 0, ScaleFactor::getIphoneIpadSize(80, 80));
        if (button == nullptr) continue;
        const engine::Size size = button->getContentSize();
        // The button's own picture is taken out and one from createIconNode put in its place under
        // the same tag, centred on the button.
        button->removeChildByTag(PropsButton::kPictureTag);
        if (engine::Node* picture = UiUtil::createIconNode(icon, 0)) {
            picture->setPosition(size.width / 2, size.height / 2);
            button->addChild(picture, 0, PropsButton::kPictureTag);
        }
        // The tag carries the research id to touchEquButtonBegan, which has no other way to learn
        // which slot was pressed.
        button->setTag(riid);
        wire(button);
        researches.push_back(button);
    }
    if (researches.empty()) {
        none();
    } else {
        researchRow = slotRow(view.width, researches);
        addRow(container, researchRow, y);
    }

    heading("TXT_FOUND_ITEMS");
    std::vector<engine::Node*> items;
    ZQAccount* a = account();
    ItemManager* itemManager = a != nullptr ? a->getItemManager() : nullptr;
    // An item whose info is unknown still gets its slot and count; only the picture is left out.
    for (const auto& [iiid, count] : adventure->getFoundItemMap()) {
        EquipButton* slot = EquipButton::createEquipButton("", 2, 0);
        if (slot == nullptr) continue;
        ZQItemInfo* info = itemManager != nullptr ? itemManager->getItemInfoForIiid(iiid) : nullptr;
        const engine::Size size = slot->getContentSize();
        if (engine::Node* icon = info != nullptr ? UiUtil::createIconNode(info->getIcon(), 0) : nullptr) {
            icon->setPosition(size.width / 2, size.height / 2);
            slot->addChild(icon);
        }
        slot->setColor(kNextColor);
        // As with the researches, the tag carries the id, here the item's iiid.
        slot->setTag(iiid);
        slot->setTextNum("x" + std::to_string(count), false);
        wire(slot);
        items.push_back(slot);
    }
    if (items.empty()) {
        none();
    } else {
        itemRow = slotRow(view.width, items);
        addRow(container, itemRow, y);
    }

    // y already holds the gap below the last row, which is taken off again. With only the four
    // amount rows y would be -212, giving a height of 183.
    const float height = -(y + s(kRowGap));
    // Lifts all rows by that height so none stays below 0: in the same example the first row moves
    // from -24 to 159 and the last from -183 to 0.
    for (engine::Node* child : container->getChildren()) child->setPositionY(child->getPositionY() + height);
    container->setContentSize(engine::Size(view.width, height));
    scrollView = ScrollViewPet::create(view, container);
    if (scrollView == nullptr) return;
    scrollView->setDirection(ScrollViewPet::kDirectionVertical);
    scrollView->setContentSize(container->getContentSize());
    // Contents shorter than the view need no scrolling, so touches are switched off.
    if (height < view.height) scrollView->setTouchEnabled(false, false);
    // Puts the top of the contents at the top of the view. 600 of content in a view of 400 gives
    // an offset of -200; 183 of content gives +217.
    scrollView->setContentOffset(engine::Vec2(0, view.height - height));
    scrollView->setPosition(s(15), s(90));
    panel->addChild(scrollView);
}

// Makes the OK button and, when a payable island quest follows, the next button beside it. The
// next* members are filled only once that quest's record is known, so nextQiid = 0 means there is
// nothing to go on to.
void PetBattleCompleted::initButton() {
    engine::Node* panel = battleContent != nullptr ? battleContent : getContent();
    const engine::Size area = panel->getContentSize();
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_166X64();
    okButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, size, kOkColor, text("TXT_BASE_OK"), -1);
    if (okButton != nullptr) {
        okButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        okButton->setTag(kButtonTag);
        // The buttons keep 12 on either side of the middle, 24 between them.
        okButton->setPosition(area.width / 2 - s(12) - size.width / 2, s(45) + size.height / 2);
        okButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) buttonOkTouch();
        });
        panel->addChild(okButton);
    }
    ZQAccount* a = account();
    const int stage = a != nullptr ? a->getNewuser() : 0;
    // Stages 5 and 10 are moved on to 6 and 11 here, while the window is built. onEnter runs later
    // and tests for the new values, so this step has to come first.
    if (a != nullptr && a->getState() == kTutorialStage && okButton != nullptr) {
        if (stage == 5) {
            a->setNewuser(6, true, true);
            okButton->setButtonType(100510);
        } else if (stage == 10) {
            a->setNewuser(11, true, true);
            okButton->setButtonType(101092);
        }
    }

    EventInfoManager* adventure = EventInfoManager::getInstance();
    const int type = adventure->getChapterType();
    // The stage is read again because the tutorial step above may have changed it.
    const bool planned = !adventure->isLastQuest() && (a != nullptr ? a->getNewuser() : 0) > 115 && type != 1;
    if (!planned) {
        if (okButton != nullptr) okButton->setPositionX(area.width / 2);
        return;
    }
    cpid = adventure->getCpid();
    int next = 0;
    if (type == 0) {
        if (const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(cpid)) {
            const auto& list = island->quest;
            const auto at = std::find(list.begin(), list.end(), adventure->getQiid());
            // Takes the quest listed right after the current one. In a list 11, 12, 13 quest 12 is
            // followed by 13, while 13 itself, or a quest not listed, leaves next at 0.
            if (at != list.end() && at + 1 != list.end()) next = *(at + 1);
        }
    }
    QuestManager* quests = a != nullptr ? a->getPQuestManager() : nullptr;
    ZQUserQuest* record = next != 0 && quests != nullptr ? quests->getUserQuestForQiid(next) : nullptr;
    if (record == nullptr || record->getQuestInfo() == nullptr) return;
    // Kept for the touch handlers: EventInfoManager is destroyed before the next quest starts and
    // cannot be asked then.
    nextQiid = next;
    nextPayType = record->getQuestInfo()->getPaymode();
    nextPrice = record->getQuestInfo()->getPrice();
    nextButton = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, size, kNextColor, text("TXT_NEXT_LEVEL"),
                                               nextPrice, UiUtil::getResourceIconForId(nextPayType));
    if (nextButton == nullptr) return;
    if (holding(nextPayType) < nextPrice) nextButton->setNumberColor(kRed);
    nextButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    nextButton->setTag(kButtonTag);
    const float okWidth = okButton != nullptr ? okButton->getContentSize().width : size.width;
    nextButton->setPosition(area.width / 2 + s(12) + okWidth / 2, s(45) + size.height / 2);
    nextButton->addTouchEndedListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) buttonNextTouch();
    });
    panel->addChild(nextButton);
}

// Only ever turns the price from red to white. The colour is a hint; buttonNextTouch compares the
// holding with the price again.
void PetBattleCompleted::updateNextButton(engine::Ref* /*sender*/) {
    if (nextButton == nullptr || holding(nextPayType) < nextPrice) return;
    nextButton->setNumberColor(engine::Color3B::WHITE);
}

void PetBattleCompleted::buttonOkTouch() {
    // Closing the top windows takes this one with them.
    retain();
    EventInfoManager* adventure = EventInfoManager::getInstance();
    // The chapter type has to be read here, before EventInfoManager is destroyed a few lines
    // below.
    if (adventure->getChapterType() == 1) AdvertManager::getInstance()->interstitialClearingShow();
    post("UNLOCK_CLOUD");
    post("UPDATEWORLDQUEST");
    EventInfoManager::destroy();
    // The hook is optional and skipped when it is not set.
    if (const auto& reset = seams().resetTownOpenWindow) reset();
    post("EXPLORATION_COMPLETED");
    WindowManager::getInstance()->closeWindow(2);
    PetSoundManager::getInstance()->playBGMusic("home_music", true);
    ZQAccount* a = account();
    GameFunctionManager* functions = a != nullptr ? a->getPGameFunctionManager() : nullptr;
    ZQUserGameFunction* slot = functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_PARTNER_SLOT5") : nullptr;
    // The partner slot guide starts only if the function is open and still marked new.
    if (slot != nullptr && slot->isOpen() && slot->getNew() == 1 && a->getPGuideScriptManager() != nullptr) {
        a->getPGuideScriptManager()->initUnlockPetGroove();
    }
    // Balances the retain at the top, but only when the pool is drained, so the window outlives
    // the button callback that is still running on it.
    autorelease();
}

// When the holding is too small the window stays open and nothing is paid. The player is led to
// one of two dialogs, depending on whether the task manager reports isChickenReceive.
void PetBattleCompleted::buttonNextTouch() {
    if (holding(nextPayType) < nextPrice) {
        post("UNLOCK_CLOUD");
        post("UPDATEWORLDQUEST");
        ZQAccount* a = account();
        TaskManager* tasks = a != nullptr ? a->getPTaskManager() : nullptr;
        if (tasks != nullptr && tasks->isChickenReceive()) {
            UiUtil::gotoGuideChickenDialog();
        } else {
            UiUtil::gotoBuyChickenDialog();
        }
        return;
    }
    gotoAdventure();
    post("UNLOCK_CLOUD");
}

// Pays, resets the adventure and starts the next quest, directly or after a wait. It does not
// compare the holding with the price, so callers must do that first, as buttonNextTouch does.
// Without an account or a next quest it leaves before paying.
void PetBattleCompleted::gotoAdventure() {
    ZQAccount* a = account();
    if (a == nullptr || nextQiid == 0) return;
    // Closing the window can end it; what the steps after the close need is read first.
    retain();
    const int qiid = nextQiid;
    const int chapter = cpid;
    a->setChangeResourceValue(nextPayType, -nextPrice);
    // Throws away the finished adventure's state. The next getInstance call gives a fresh manager,
    // which is set to the island type.
    EventInfoManager::destroy();
    EventInfoManager::getInstance()->setChapterType(0);
    UserEventManager* userEvents = a->getPuserEventManager();
    const bool none = userEvents == nullptr || userEvents->getUserEventByQiid(qiid).empty();
    int flag = 0;
    // No events are held for this quest, so the window stays up with a spinner in place of the
    // buttons until recUserEvent or the timer ends the wait.
    if (none) {
        engine::Node* panel = battleContent != nullptr ? battleContent : getContent();
        const engine::Vec2 at(panel->getContentSize().width / 2,
                              nextButton != nullptr ? nextButton->getPositionY() : s(45));
        if (nextButton != nullptr) nextButton->setVisible(false);
        if (okButton != nullptr) okButton->setVisible(false);
        if (spinner == nullptr) {
            spinner = LoadingSprite::createLoading(static_cast<int>(s(64)), at);
            if (spinner != nullptr) panel->addChild(spinner, kSpinnerZ);
        }
        // Sent as the third field of the request: 1 asks for the quest's events, 0 says they are
        // already here.
        flag = 1;
        waiting = true;
        // Bounds the wait. With a network timeout of 20 the OK button is back after 50 seconds.
        scheduleOnce([this](float) { endWaiting(); }, waitLimit(), kWaitKey);
    } else {
        // The events are already held, so the adventure is set up first, then opened, and this
        // window closes without waiting for the server.
        EventInfoManager::getInstance()->initData(qiid, chapter);
        createNewExplore();
        removeWindowFromParent();
        PluginFlurryManager::getInstance()->logEvent("IslandExplore",
                                                     std::map<std::string, std::string>{{"qiid", std::to_string(qiid)}});
    }
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance(); connection != nullptr && userEvents != nullptr) {
        // The user event manager stops listening itself; recUserEvent reads the reply and passes
        // the list on to it.
        connection->removeDispatchListener(userEvents);
    }
    if (ZQUserCount* count = a->getUserCount()) count->setLDailyislandadv(count->getLDailyislandadv() + 1);
    auto* request = new CMessage(kNextQuestRequestId);
    request->Add(a->getUid());
    request->Add(qiid);
    request->Add(flag);
    DispatchMessageManager::getInstance()->sendMessageNow(request, true);
    autorelease();
}

// Reached from the timer and from an empty reply; the flag turns any later call into nothing. Only
// the OK button returns. The next button stays hidden, as its quest has already been paid for.
void PetBattleCompleted::endWaiting() {
    if (!waiting) return;
    waiting = false;
    unschedule(kWaitKey);
    if (spinner != nullptr) {
        spinner->removeFromParent();
        spinner = nullptr;
    }
    if (okButton != nullptr) okButton->setVisible(true);
}

void PetBattleCompleted::dispatchMsg(CMessage* message) {
    if (message != nullptr && message->getMsgId() == kEventsReplyId) recUserEvent(message);
}

void PetBattleCompleted::recUserEvent(CMessage* message) {
    // The leading number is not used, but it has to be read to reach the block behind it.
    message->GetLong();
    FUNCTION::mUserEvent events;
    // Checked reads of the length-prefixed block; one that does not fit or does not parse is no list at all.
    if (!message->GetProto(events)) return;
    ZQAccount* a = account();
    // The list is stored before the empty check, so an empty one is handed on too.
    if (a != nullptr && a->getPuserEventManager() != nullptr) a->getPuserEventManager()->initData(events, false);
    if (events.eventlist_size() < 1) {
        endWaiting();
        return;
    }
    const int qiid = events.eventlist(0).qiid();
    const int eiid = events.eventlist(0).eiid();
    EventInfoManager* adventure = EventInfoManager::getInstance();
    // The first event decides the quest, and its chapter is looked up in the quest table. Nothing
    // here depends on nextQiid or on the wait, so a list that comes unasked starts its adventure
    // as well.
    adventure->initData(qiid, chapterOfQuest(qiid));
    adventure->setEiid(eiid);
    adventure->firstEiid = eiid;
    // The wait is closed before the window goes, so the timer cannot bring the buttons back on it.
    waiting = false;
    unschedule(kWaitKey);
    retain();
    createNewExplore();
    removeWindowFromParent();
    autorelease();
}

void PetBattleCompleted::createNewExplore() {
    if (const auto& next = seams().newAdventure) next();
}

void PetBattleCompleted::onEnter() {
    PetBbattleResults::onEnter();
    ZQAccount* a = account();
    // Stages 6 and 11 are the ones initButton has just set; each selects the script step that
    // matches its button type.
    if (a == nullptr || a->getState() != kTutorialStage || a->getPNoviceScriptManager() == nullptr) return;
    if (a->getNewuser() == 6) a->getPNoviceScriptManager()->setScriptIndex(100510);
    if (a->getNewuser() == 11) a->getPNoviceScriptManager()->setScriptIndex(101092);
}

void PetBattleCompleted::noviceShowButtonArrow(engine::Ref* /*sender*/) {
    if (okButton == nullptr) return;
    engine::Node* panel = battleContent != nullptr ? battleContent : getContent();
    const engine::Vec2 at = okButton->getPosition();
    const engine::Size size = okButton->getContentSize();
    // The hand points from 60 above the button's top edge: a button 64 high centred at y 77 gives
    // 77 + 32 + 60 = 169.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(panel, engine::Vec2(at.x, at.y + size.height / 2 + s(60)), 0,
                                                       false, size, at);
}

// The box is retained when stored, so it is taken off its parent first and then released. Clearing
// the pointer makes repeated calls harmless.
void PetBattleCompleted::removePromptBox() {
    if (promptBox == nullptr) return;
    promptBox->removeFromParent();
    promptBox->release();
    promptBox = nullptr;
}

void PetBattleCompleted::touchEquButtonBegan(engine::Ref* sender) {
    auto* slot = dynamic_cast<engine::Node*>(sender);
    if (slot == nullptr) return;
    std::string title;
    std::string body;
    // The slot's class tells what its tag means: an item id on an EquipButton, a research id on
    // anything else. A research has only a title, and an unknown item leaves both texts empty.
    if (dynamic_cast<EquipButton*>(slot) != nullptr) {
        ZQAccount* a = account();
        ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
        if (ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(slot->getTag()) : nullptr) {
            title = text(item->getName());
            body = text(item->getIntro());
        }
    } else {
        title = text(ScDataManager::getInstance()->getResearchNameByRiid(slot->getTag()));
    }
    // The old box goes first, so at most one is up and its reference is not lost.
    removePromptBox();
    promptBox = PromptBox::createOverSlot(slot, body, title);
    if (promptBox != nullptr) promptBox->retain();
}

void PetBattleCompleted::touchEquButtonEnd(engine::Ref* /*sender*/) { removePromptBox(); }
