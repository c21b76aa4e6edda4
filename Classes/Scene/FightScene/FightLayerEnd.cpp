// FightLayer's end: the fallen pet and its reserve, the closing scene, the result to the game server and the window that follows, and the arena's rank answer.
#include <map>
#include <string>

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ResourceManager.h"
#include "Model/AccountManager.h"
#include "Model/AdventureData.h"
#include "Model/EventInfo.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/Seams.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/BattleEndDefeat.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Scene/FightScene/BatttleEndWin.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "Scene/FightScene/PetBattleVictory.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/SayDialog.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Both result messages carry the account's uid first and a flag last, 1 for a win and 0 for a
// loss. The middle field is the event for an adventure and the opponent's id for a battle against
// a player.
constexpr int kAdventureResultId = 327175;
constexpr int kPlayerResultId = 327682;
constexpr int kArenaRankReplyId = 392962;
// These two values are used only inside the battle. The server messages carry 0 and 1 instead, so
// a result has to be translated before it is sent and cannot be passed on as it stands.
constexpr int kLost = 1;
constexpr int kWon = 2;
// Times in seconds, counted from gameOver(). The walk back to the stations takes 0.3, the cheer
// starts at 1.0 and the result opens at 1.0 + 1.5 = 2.5, so the pets stand in place before they
// cheer.
constexpr float kCheerDelay = 1.f;
constexpr float kResultDelay = 1.5f;
constexpr float kWalkTime = 0.3f;
constexpr int kStoryTag = 99;
constexpr const char* kPeopleMeet = "ADVENTURE_BATTLE_PEOPLE_MEET";

using battle::account;
EventInfo* currentEvent() {
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    return adventure != nullptr ? adventure->getCurrentEvent() : nullptr;
}
// Without an event manager the type reads as 0, which openBattleResult() handles like a real type
// 0: a loss is then counted in the account's lost battles.
int chapterType() {
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    return adventure != nullptr ? adventure->getChapterType() : 0;
}
// The fields go into the message in the order of the list, so the order at the call is the order
// the receiver reads.
void send(int id, std::initializer_list<int> fields) {
    auto* message = new CMessage(id);
    for (int f : fields) message->Add(f);
    DispatchMessageManager::getInstance()->sendMessageNow(message, true);
}
// Panels added here belong to the running scene and not to the FightLayer. Their callbacks
// therefore have to check that the layer still exists. With no running scene the node is not
// attached anywhere.
void addToRunningScene(engine::Node* node) {
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->addChild(node);
}
/** The adventure's current quest record, or null. */
ZQUserQuest* currentQuest() {
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    ZQAccount* a = account();
    // A non-null quest proves that the event manager exists. openBattleResult() and closeFight()
    // rely on this when they read adventure->getCpid() after testing only the quest.
    if (adventure == nullptr || a == nullptr || a->getPQuestManager() == nullptr) return nullptr;
    return a->getPQuestManager()->getUserQuestForQiid(adventure->getQiid());
}

} // namespace

// Takes a fallen pet off the map, then either brings in a reserve of the same side at the same
// station or checks whether the battle is over. Side, id and station are copied first, because the
// later steps need them after the node has left the map.
void FightLayer::petNodeDead(PetNode* node, int kind) {
    if (_observer) _observer->petNodeDead(node, kind);
    if (node == nullptr || node->getFightPetObj() == nullptr) return;
    FightManager* manager = FightManager::getInstance();
    FightPetObj* dead = node->getFightPetObj();
    const PetNodeType side = dead->getPetNodeType();
    const int id = dead->getId();
    const int station = node->getTag();
    // A single own loss clears the flag for the whole battle, even when a reserve takes the place.
    // openBattleResult() reads it for the better event state and the third reward.
    if (side == PetNodeTypeOwn) _noOwnLoss = false;
    bool wasActor = false;
    // Remembers whether the fallen pet held the turn. If it did, nobody else will report the end
    // of its action, so this method must release the loop itself. If not, the acting pet's own end
    // does that.
    if (node == _currentActor) {
        _currentActor = nullptr;
        wasActor = true;
    }
    // Erasing the node from the list and removing it from its parent may drop the last references,
    // so it is retained until the autorelease below.
    node->retain();
    std::erase(_petNodes, node);
    manager->removePetNodeToAttackQueue(node);
    manager->removePetNodeToSkillAttackQueue(node);
    manager->noticeCenterRemove(node);
    manager->noticeCenterDo(RegisterTypePetDead, id);
    engine::NotificationCenter::getInstance()->postNotification("PetDie", engine::Integer::create(id));
    node->removeAllChildren();
    node->removeFromParent();
    // The state of the clock is read before the node is given up, so that it can be handed to the
    // reserve.
    const bool stopped = node->getIsStopCD();
    // The pet reports from inside its own callbacks: it must outlive this call.
    node->autorelease();

    // While a side still has a reserve the battle cannot end, so this branch returns without
    // counting the living.
    if (FightPetObj* reserve = manager->getBatteingObjByType(side)) {
        PetNode* newcomer = addPetNodeToMap(side, reserve, station);
        if (newcomer != nullptr) {
            if (side == PetNodeTypeEnemy) {
                if (_topBar != nullptr) _topBar->removeFightItemButton_right();
            } else {
                manager->updateFightItemButton(id, reserve);
                if (_topBar != nullptr) _topBar->removeFightItemButton_left();
            }
            // The newcomer takes over the stopped or running clock of the pet it replaces.
            // Entering during another pet's attack, it stands still like the rest until
            // setIsAttackingTrue() starts the clocks again.
            newcomer->setIsStopCD(stopped);
            newcomer->noticeStartGame();
            newcomer->setSkillReady();
            manager->noticeCenterDo(RegisterTypePetEnter, reserve->getId());
        }
        if (wasActor) setIsAttackingTrue();
        return;
    }
    // No reserve came in, so the living on both sides decide. Both sides left means the battle
    // goes on. If neither side has a pet left, ownLeft is false and the result is kLost.
    const bool ownLeft = manager->getPetNodeNoDieCountByType(PetNodeTypeOwn) > 0;
    const bool enemyLeft = manager->getPetNodeNoDieCountByType(PetNodeTypeEnemy) > 0;
    if (ownLeft && enemyLeft) {
        if (wasActor) setIsAttackingTrue();
        return;
    }
    setIsAttack();
    unschedule(ENGINE_SEL_SCHEDULE(FightLayer::updateAttack));
    // Must be set before any late callback arrives: from here on setIsAttackingTrue() returns at
    // once, so a finishing action cannot start the clocks or the loop again.
    _finished = true;
    gameOver(ownLeft ? kWon : kLost);
}

// Closes the battle once, whoever calls it. It stops the loop and the running attack, logs the
// result, sends the pets back to their stations, hides the losers and opens the result after a
// cheer. The finished flag is set even on a repeated call, while the rest is guarded by
// _overHandled.
void FightLayer::gameOver(int result) {
    if (_observer) _observer->gameOver(result);
    _finished = true;
    if (_overHandled) return;
    _overHandled = true;
    _currentActor = nullptr;
    FightManager* manager = FightManager::getInstance();
    manager->setGameOver(true);
    // The pets' actions stop below: an attack under way never reports. Left alive it would keep
    // both pets and, as a "PetDie" observer, read the fallen records of this battle in the next.
    abandonRunningAttack();
    pausePetNodeAttackCD();
    // The loop takes no new action while this is set, so together with the unschedule below no pet
    // can begin an attack during the closing scene.
    _isAttacking = true;
    unschedule(ENGINE_SEL_SCHEDULE(FightLayer::updateAttack));

    ZQAccount* a = account();
    PluginFlurryManager* analytics = PluginFlurryManager::getInstance();
    const int stage = a != nullptr ? a->getNewuser() : 0;
    // The values 7 and 10 of getNewuser() have log events of their own. For other values the
    // event's eiid and qiid are logged, provided the account still holds that user event.
    if (stage == 7) {
        if (result == kLost) {
            analytics->logEvent("Newuser_Battle2.1_End");
        } else {
            analytics->logEvent("Newuser_Battle2_Exception", std::map<std::string, std::string>{{"2.1win", "2.1win"}});
        }
    } else if (stage == 10) {
        if (result == kLost) {
            analytics->logEvent("Newuser_Battle2_Exception", std::map<std::string, std::string>{{"2.2false", "2.2false"}});
        } else {
            analytics->logEvent("Newuser_Battle2.2_End");
        }
    } else if (a != nullptr && a->getPuserEventManager() != nullptr) {
        if (UserEvent* event = a->getPuserEventManager()->getUserEventByEiid(_eventId)) {
            analytics->logEvent(result == kLost ? "IslandBattleLose" : "IslandBattleWin",
                                std::map<std::string, std::string>{{"eiid", std::to_string(_eventId)},
                                                                   {"qiid", std::to_string(event->getQiid())}});
        }
    }

    const bool won = result == kWon;
    std::vector<PetNode*> kept;
    for (PetNode* node : _petNodes) {
        node->stopAllActions();
        FightPetObj* pet = node->getFightPetObj();
        const bool enemy = pet != nullptr && pet->getPetNodeType() == PetNodeTypeEnemy;
        // Enemies face left (a negative x scale), own pets right; a pet turned mid-attack turns back.
        if ((node->getScaleX() < 0.f) != enemy) node->setFlip_X_Pet(true);
        node->playByName(enemy ? "idle_rb" : "idle_rt");
        node->runAction(engine::MoveTo::create(kWalkTime, getPosByTiledPos(node->getTiledPos())));
        node->removeAllBuffEffect();
        // True for the losing side: enemies after a win, own pets after a loss. Hidden pets are
        // not put into the kept list, so the cheer and the later removal reach only the pets left
        // in it.
        if (enemy == won) {
            node->setVisible(false);
        } else {
            kept.push_back(node);
        }
    }
    _petNodes = kept;
    const std::string cheer = won ? "cheer_rt" : "cheer_rb";
    // The sequence runs on the layer itself. The cheer reads _petNodes when it fires, not when it
    // is set up, so it covers the pets that are in the list at that moment.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCheerDelay), engine::CallFunc::create([this, cheer] {
                                           for (PetNode* node : _petNodes) node->playByName(cheer);
                                       }),
                                       engine::DelayTime::create(kResultDelay),
                                       engine::CallFunc::create([this, result] { openBattleResult(result); })));
}

// Reports the result and picks the window that follows. The battle type decides first, then the
// result, then whether the event is a meeting with people. The guard lets the result go to the
// server and the quest change only once.
void FightLayer::openBattleResult(int result) {
    if (_resultOpened) return;
    _resultOpened = true;
    ZQAccount* a = account();
    const int uid = a != nullptr ? a->getUid() : 0;
    const bool won = result == kWon;
    if (_fightType == FightTypePlayer) {
        StageReporter::report(std::string("player battle ") + (won ? "won" : "lost") + " against player " + std::to_string(_opponentId));
        // A battle that came from a visit (fromVisit equal to 1) sends no result message. Without
        // battle data the message is sent. The result window opens in either case.
        if (_fightData == nullptr || _fightData->fromVisit != 1) send(kPlayerResultId, {uid, _opponentId, won ? 1 : 0});
        openPVPUI(result);
        return;
    }
    // An escaped adventure battle stops here: nothing is reported, no message is sent and no
    // window opens.
    if (FightManager::getInstance()->getEscaping()) return;
    StageReporter::report(std::string("adventure battle ") + (won ? "won" : "lost") + ", event " + std::to_string(_eventId));
    EventInfo* event = currentEvent();
    // An event of mode 1 is named to the server by its ueid, others by the event id the layer
    // holds. Without a current event the layer's id is used too.
    const int eventField = event != nullptr && event->getEventMode() == 1 ? event->getUeid() : _eventId;
    const bool peopleMeet = event != nullptr && event->getEventUnkey() == kPeopleMeet;
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    // Shows the event's talk and goes on when it is closed. If the dialog cannot be created, the
    // next step runs at once, so the ending does not hang. It reads the event unchecked: both
    // callers sit in the peopleMeet case, which implies that an event exists.
    auto story = [this, event](int mode, std::function<void()> onClose) {
        SayDialog* dialog = SayDialog::create(event->getStid(0), true, true);
        if (dialog == nullptr) {
            onClose();
            return;
        }
        dialog->setNpcFightSay(mode);
        dialog->setCloseCallback([onClose](engine::Node*, int) { onClose(); });
        addChild(dialog, kStoryTag, kStoryTag);
    };
    if (!won) {
        send(kAdventureResultId, {uid, eventField, 0});
        if (peopleMeet) {
            // A lost meeting leaves the user event in state 4 and lets the adventure run on. There
            // is no failure window: the layer exits directly, or after the talk if the event has
            // one.
            if (UserEvent* ue = event->getUserEvent()) ue->setState(4);
            if (adventure != nullptr) adventure->setIsPause(false);
            if (event->getStid(0) != 0) {
                story(3, [this] { onExitFightLayer(); });
            } else {
                onExitFightLayer();
            }
            return;
        }
        if (chapterType() == 0 && a != nullptr && a->getUserCount() != nullptr) {
            a->getUserCount()->setPvelose(a->getUserCount()->getPvelose() + 1);
        }
        if (ZQUserQuest* quest = currentQuest()) {
            // Except in chapters of type 1, a defeat puts the quest back to state 0. The current
            // cpid is stored for each type.
            if (chapterType() != 1) quest->setState(0);
            quest->setCpid(adventure->getCpid());
        }
        // An account in state 9 with getNewuser() equal to 7 gets no failure window here. The
        // return stands after the message and the quest changes, so those are still made.
        if (a != nullptr && a->getState() == 9 && a->getNewuser() == 7) return;
        openFailureUI();
        return;
    }
    if (ZQUserQuest* quest = currentQuest()) quest->setCpid(adventure->getCpid());
    send(kAdventureResultId, {uid, eventField, 1});
    // State 3 stands for a win without an own loss, state 2 for a win with one. If one own pet
    // falls and its reserve wins the battle, the state is 2.
    if (event != nullptr && event->getUserEvent() != nullptr) event->getUserEvent()->setState(_noOwnLoss ? 3 : 2);
    if (peopleMeet) {
        if (a != nullptr) {
            // The third reward is given only when no own pet fell. The first and second follow on
            // each win of this kind.
            if (_noOwnLoss) a->setChangeResourceValue(event->get3Id(), event->get3Value());
            a->setChangeResourceValue(event->get1Id(), event->get1Value());
            a->setChangeResourceValue(event->get2Id(), event->get2Value());
        }
        if (adventure != nullptr) adventure->setIsPause(false);
        if (event->getStid(0) != 0) {
            story(2, [this] { npcFightVictoryUI(); });
        } else {
            npcFightVictoryUI();
        }
    } else {
        AdventureData* data = AdventureData::getInstance();
        // The victory window opens when a pet can be tamed or the chapter is not of type 1. A type
        // 1 chapter with nothing to tame leaves the battle without a window.
        if ((data != nullptr && data->getIsTamePet()) || chapterType() != 1) {
            PetSoundManager* sound = PetSoundManager::getInstance();
            sound->stopBGMusic();
            sound->playEffect("battle_win");
            const std::vector<ZQEnemyPetBreedInfo*> enemies =
                a != nullptr && a->getPetsManager() != nullptr ? a->getPetsManager()->getEnemyPetPartner()
                                                               : std::vector<ZQEnemyPetBreedInfo*>{};
            if (PetBattleVictory* window = PetBattleVictory::createVictory(3, enemies)) {
                // The window hangs on the running scene and not on this layer, so it keeps a
                // liveness slot instead of a plain pointer. If the layer is gone when the button
                // is pressed, the call is dropped.
                window->tameCallback = [layer = _liveness.slot()](int heartCost, int piid, int upid) {
                    if (FightLayer* self = battle::live<FightLayer>(layer)) {
                        self->victoryLayerTameButtonCallback(heartCost, piid, upid);
                    }
                };
                // Centred by its middle: placed by its corner, the screen-sized window stood half off the screen.
                const engine::Size win = engine::Director::getInstance()->getWinSize();
                window->ignoreAnchorPointForPosition(false);
                window->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
                window->setPosition(win.width / 2, win.height / 2);
                addToRunningScene(window);
            }
        } else {
            // The exit waits for the scheduler instead of running inside the action callback that
            // led here. The return skips the clean-up below, because schedulerExit() does the same
            // work itself.
            scheduleOnce(ENGINE_SEL_SCHEDULE(FightLayer::schedulerExit), 0.f);
            return;
        }
    }
    // The remaining winners leave the map once a victory window has been handled. Clearing the
    // list with them keeps later loops from touching removed nodes.
    for (PetNode* node : _petNodes) node->removeFromParent();
    _petNodes.clear();
    if (_bottomBar != nullptr) _bottomBar->setButtonNodeVisible(false);
}

void FightLayer::openFailureUI() {
    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    sound->playEffect("battle_defeat");
    if (BattleEndDefeat* panel = BattleEndDefeat::createBattleDefeat()) {
        panel->setFightType(_fightType);
        addToRunningScene(panel);
    }
    // The bars are hidden whether or not the panel could be created.
    if (_topBar != nullptr) _topBar->setVisible(false);
    if (_bottomBar != nullptr) _bottomBar->setVisible(false);
}

void FightLayer::npcFightVictoryUI() {
    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    sound->playEffect("battle_win");
    if (BatttleEndWin* panel = BatttleEndWin::createChapterWin()) {
        // currentEvent() may be null here; it is passed on as it is.
        panel->updateInfoByAdventure(currentEvent());
        // The panel lies on the running scene and may outlive the battle.
        panel->addButtonTouchListener([layer = _liveness.slot(), panel](engine::Ref*, TouchType) {
            if (FightLayer* self = battle::live<FightLayer>(layer)) self->onExitFightLayer();
            panel->removeFromParent();
        });
        addToRunningScene(panel);
    }
    if (_topBar != nullptr) _topBar->setVisible(false);
    if (_bottomBar != nullptr) _bottomBar->setVisible(false);
}

void FightLayer::openPVPUI(int result) {
    // Whatever listens on the map node gets no more events, so touches meant for the result panel
    // do not reach the map.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(_mapNode);
    PetSoundManager* sound = PetSoundManager::getInstance();
    sound->stopBGMusic();
    engine::Node* panel = nullptr;
    if (result == kLost) {
        sound->playEffect("battle_defeat");
        if (BattleEndDefeat* defeat = BattleEndDefeat::createBattleDefeat()) {
            defeat->setFightType(_fightType);
            defeat->addButtonTouchListener([layer = _liveness.slot(), defeat](engine::Ref*, TouchType) {
                // The layer is looked up before the panel is removed. Removal may destroy the
                // panel together with this callback and its captured slot, while the local pointer
                // stays readable.
                FightLayer* self = battle::live<FightLayer>(layer);
                defeat->removeFromParent();
                if (self != nullptr) self->onExitFihgtLayerOpenPvpUI();
            });
            panel = defeat;
        }
    } else {
        sound->playEffect("battle_win");
        if (BatttleEndWin* win = BatttleEndWin::createArenaWin()) {
            // Without battle data both ranks are shown as 0.
            win->updateInfoByPVP(_fightData != nullptr ? _fightData->oldRank : 0,
                                 _fightData != nullptr ? _fightData->newRank : 0);
            win->addButtonTouchListener([layer = _liveness.slot(), win](engine::Ref*, TouchType) {
                FightLayer* self = battle::live<FightLayer>(layer);
                win->removeFromParent();
                if (self != nullptr) self->onExitFihgtLayerOpenPvpUI();
            });
            panel = win;
        }
    }
    if (panel != nullptr) addToRunningScene(panel);
    if (_topBar != nullptr) _topBar->setVisible(false);
    if (_bottomBar != nullptr) _bottomBar->setVisible(false);
}

void FightLayer::onExitFihgtLayerOpenPvpUI() {
    const bool visit = _fightData != nullptr && _fightData->fromVisit == 1;
    // Removing the battle scene may free this layer: nothing of it is read afterwards.
    FightManager::getInstance()->removeFightScene();
    // The way back to the arena is a hook that may be unset. The notification below is posted
    // either way, after the battle scene has been removed.
    if (const auto& back = seams().returnToArena) back(visit);
    engine::NotificationCenter::getInstance()->postNotification("putDownBuild");
}

// Does the clean-up that openBattleResult() leaves out on its early return, then exits. It needs
// no elapsed time, so dt is unused.
void FightLayer::schedulerExit(float /*dt*/) {
    for (PetNode* node : _petNodes) node->removeFromParent();
    _petNodes.clear();
    if (_bottomBar != nullptr) _bottomBar->setButtonNodeVisible(false);
    onExitFightLayer();
}

// Asks whether to leave the battle for an item. The id must arrive as a boxed Integer; null or an
// object of another type ends the call without a dialog.
void FightLayer::closeFight(engine::Ref* itemId) {
    auto* boxed = dynamic_cast<engine::Integer*>(itemId);
    if (boxed == nullptr) return;
    _exitItemId = boxed->getValue();
    ResourceManager* texts = ResourceManager::getInstance();
    std::string body = texts->getLocalizedStringWithKey("TXT_EXIT_TO_RESEARCH_CONTENT");
    ZQAccount* a = account();
    ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
    if (ZQItemInfo* info = items != nullptr ? items->getItemInfoForIiid(_exitItemId) : nullptr) {
        const std::string name = texts->getLocalizedStringWithKey(info->getName());
        // Only the first placeholder is replaced, and 4 is the length of "<$1>". Without a known
        // item or a placeholder the text stays as it was loaded.
        if (const std::size_t at = body.find("<$1>"); at != std::string::npos) body.replace(at, 4, name);
    }
    ButtonType left;
    left.caption = texts->getLocalizedStringWithKey("TXT_BASE_CANCEL");
    left.buttonColor = engine::Color3B(90, 170, 197);
    ButtonType right;
    right.caption = texts->getLocalizedStringWithKey("TXT_BASE_YES");
    right.buttonColor = engine::Color3B(242, 146, 41);
    CommonDialog* dialog =
        CommonDialog::CreateWaringDlg(texts->getLocalizedStringWithKey("TXT_EXIT_ADVENTURE_TITLE"), body,
                                      texts->getLocalizedStringWithKey("TXT_EXIT_ADVENTURE_CAUTION"), &left, &right, false);
    if (dialog == nullptr) return;
    const int item = _exitItemId;
    // The dialog may outlive the battle; the battle is reached through the manager.
    dialog->btnCallBack = [dialog, item](const std::string& name, BaseButton*, TouchType) {
        // Only the right button leaves the battle. A callback with another name just closes the
        // dialog.
        if (name != CommonDialog::kRightName) {
            dialog->removeWindowFromParent();
            return;
        }
        EventInfoManager* adventure = EventInfoManager::peekInstance();
        const int type = chapterType();
        ZQUserQuest* quest = currentQuest();
        // Outside type 1 the quest is saved before the battle is torn down: current cpid, state 0
        // and progress one above the adventure's percent, so 40 is stored as 41.
        if (quest != nullptr && type != 1) {
            quest->setCpid(adventure->getCpid());
            quest->setState(0);
            quest->setProgress(adventure->getPercent() + 1);
        }
        // The type, qiid and cpid are copied before the exit because the steps after it still need
        // them.
        const int qiid = adventure != nullptr ? adventure->getQiid() : 0;
        const int cpid = adventure != nullptr ? adventure->getCpid() : 0;
        // The layer exits first and its scene is removed after that. If the battle is already
        // gone, the exit is skipped and the rest still runs.
        if (FightLayer* layer = FightManager::getInstance()->getFightScene()) layer->onExitFightLayer();
        FightManager::getInstance()->removeFightScene();
        WindowManager::getInstance()->closeAllWindow();
        // For type 1 the user event of this qiid is dropped, and the quest, looked up again by the
        // saved qiid, keeps the cpid reached.
        if (type == 1) {
            ZQAccount* me = account();
            if (me != nullptr && me->getPuserEventManager() != nullptr) me->getPuserEventManager()->removeUserEventByQiid(qiid);
            if (ZQUserQuest* q = me != nullptr && me->getPQuestManager() != nullptr
                                     ? me->getPQuestManager()->getUserQuestForQiid(qiid)
                                     : nullptr) {
                q->setCpid(cpid);
            }
        }
        UiUtil::gotoAcademyWindowByIid(item);
        PetSoundManager* sound = PetSoundManager::getInstance();
        sound->stopBGMusic();
        sound->playBGMusic("home_music", true);
    };
    dialog->addAtSceneCenter(true, true);
}

void FightLayer::dispatchMsg(CMessage* message) {
    if (message == nullptr || message->getMsgId() != kArenaRankReplyId) return;
    // The first two values are read only to move on to the third, which is the rank. Taking out
    // either read would put a wrong number into the account.
    message->GetLong();
    message->GetLong();
    const int rank = message->GetLong();
    // Checked before anything is written, so a message that is too short leaves the account
    // unchanged.
    if (message->hasReadPastEnd()) return;
    ZQAccount* a = account();
    if (a == nullptr) return;
    a->setUserCurrRank(rank);
    // A smaller rank is better. With a best of 50, a new rank of 30 replaces it, while 80 changes
    // only the current rank.
    if (ZQUserCount* count = a->getUserCount(); count != nullptr && rank < count->getArenabestrank()) {
        count->setArenabestrank(rank);
    }
}
