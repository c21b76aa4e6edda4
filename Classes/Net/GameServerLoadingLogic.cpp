// GameServerLoadingLogic: the game-server login request, the list dispatch and the progress lines.
#include "Net/GameServerLoadingLogic.h"

#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/UserListDecoders.h"

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "login_server.pb.h"

#include <mutex>

namespace {

// Runs the game-server login from connect to finished lists. init stores the values and starts the
// per-frame update; createConnect registers this object and connects, and a successful connect
// leads to requestLoginInfo(1). The way back from a visit skips the connect and calls
// requestLoginInfo(0), which registers by itself. The answers come in through dispatchMsg, which
// applies and counts them until the end marker queues the done line. clearData undoes both the
// scheduling and the registration.
std::mutex& linesMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

// All instances hand the base the same mutex. It is a function static, so it exists before the
// base constructor takes the reference.
GameServerLoadingLogic::GameServerLoadingLogic() : LoadingLogic(linesMutex()) {}

// Clears even when the owner has not, so that neither the scheduler nor the connection keeps a
// pointer to a destroyed object.
GameServerLoadingLogic::~GameServerLoadingLogic() { clearData(); }

void GameServerLoadingLogic::init(Callback callback, const std::string& serverIp, int port, const std::string& session,
                                  int uid) {
    _serverIp = serverIp;
    _port = port;
    _session = session;
    _uid = uid;
    _callback = std::move(callback);
    scheduleUpdate();
}

// Leaves the address, port and session as they were: this way makes no new connect, and
// requestLoginInfo(0) sends an empty session.
void GameServerLoadingLogic::init(Callback callback, int uid) {
    _uid = uid;
    _callback = std::move(callback);
    scheduleUpdate();
}

void GameServerLoadingLogic::createConnect() {
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // Registered before the connect starts, so that its outcome finds this object among the
    // listeners.
    connection->addDispatchListener(this);
    connection->startConnect(_serverIp.c_str(), static_cast<unsigned short>(_port));
}

void GameServerLoadingLogic::requestLoginInfo(int reload) {
    if (reload == 1) StageReporter::report("game server connected");
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // With reload 1 createConnect has already registered this object; with reload 0 no such step
    // came before, and without the registration the lists would not reach dispatchMsg.
    if (reload == 0) {
        connection->addDispatchListener(this);
        AccountManager::getInstance();
    }
    ScDataManager* data = ScDataManager::getInstance();
    LOGIN::LoginGateServer login;
    login.set_chid(data->getChid());
    login.set_rid(data->getRealmID());
    login.set_uid(_uid);
    login.set_reload(reload);
    login.set_session(reload == 0 ? std::string() : _session);
    login.set_mainversion(data->getMainVersion());
    const std::string body = MessageCodec::encode(login);
    auto* m = new CMessage(kLoginRequest);
    // The length goes in ahead of the bytes: a body of 40 bytes adds the int 40, then the 40
    // bytes.
    m->Add(static_cast<int>(body.size()));
    m->AddEx(body.data(), static_cast<int>(body.size()));
    connection->sendMessageNowInLoading(m, -1, this);
    // Neither goes into the request, and the answers they are for come in later frames: both
    // are made while the server answers.
    AccountManager::getInstance();
    data->loadFingerPrintSc("res/sc/fingerprint.sc");
}

void GameServerLoadingLogic::connectFailed() {
    pushNetworkError("TXT_BASE_TRY_AGAIN");
    PluginFlurryManager::getInstance()->logEvent("UserLoadingFailed", {{"reason", "connectGateServer"}});
}

void GameServerLoadingLogic::sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) { pushNetworkError("TXT_BASE_OK"); }

void GameServerLoadingLogic::clearData() {
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->unscheduleUpdate(this);
    // Also runs from the destructor, when the connection manager may not exist; there is then
    // nothing to leave.
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) connection->removeDispatchListener(this);
}

const std::vector<int>& GameServerLoadingLogic::handledIds() {
    // Must agree with dispatchMsg: the end marker, 392195 and the ids of its switch. A list added
    // there needs its id here too. Being static, the vector outlives the returned reference.
    static const std::vector<int> ids = {391684, 391688, 391689, 391690, 391691, 391692, 391693, 391694,
                                         391695, 391696, 391697, 391698, 391699, 391700, 391701, 391702,
                                         391703, 391712, 391713, 391720, 392195, 392967};
    return ids;
}

void GameServerLoadingLogic::dispatchMsg(CMessage* message) {
    if (!message) return;
    CMessage& m = *message;
    const int id = m.getMsgId();
    // Tested before the account check, so that loading ends with the done line even when there is
    // no account to fill.
    if (id == kListsEnd) {
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->stopHeartTest();
        connection->stopListenerTouch();
        StageReporter::report("user lists loaded, " + std::to_string(_listsLoaded));
        if (myAccount) {
            ZQAccount& me = *myAccount;
            StageReporter::report("player " + me.getUsername() + ", level " + std::to_string(me.getLevel()) + ", gems " +
                                  std::to_string(me.getGems()) + ", coins " + std::to_string(me.getGcoin()) +
                                  ", food " + std::to_string(me.getFood()) + ", hearts " +
                                  std::to_string(me.getHeart()) + ", energy " + std::to_string(me.getChicken()));
        }
        // Only queued here. The callback gets it from update, so an owner that releases this
        // object in the callback does not do so in the middle of a dispatch.
        pushLog(kDoneLine);
        return;
    }
    // Without an account a list is dropped and not counted.
    if (!myAccount) return;
    ZQAccount& me = *myAccount;
    // Must stay ahead of the shared GetLong below: after it, this decoder would start one word too
    // late. This branch returns before the counter, so the friend list is missing from the
    // reported number.
    if (id == 392195) {
        // The account's decoder reads the leading word itself.
        me.dealMessageUserFriendList(message);
        me.setHasRecFriend(true);
        DispatchMessageManager::getInstance()->startCheckMessageTimeOut();
        return;
    }
    m.GetLong();  // the leading word
    switch (id) {
    case 391688: UserLists::applyUserInfo(me, m, _uid); break;
    case 391689: UserLists::applyUserCount(me, m); break;
    case 391690: UserLists::applyIslandsAndBuildings(me, m, true); break;
    case 391691: UserLists::applyPets(me, m); break;
    case 391692: UserLists::applyResearch(me, m); break;
    case 391693: UserLists::applyItems(me, m); break;
    case 391694: UserLists::applyPartners(me, m); break;
    case 391695: UserLists::applyAchievements(me, m, true); break;
    case 391696: UserLists::applyTasks(me, m); break;
    case 391697: UserLists::applyChapters(me, m, true); break;
    case 391698: UserLists::applyQuests(me, m); break;
    case 391699: UserLists::applyEvents(me, m); break;
    case 391700: UserLists::applyFunctions(me, m); break;
    case 391701: UserLists::applyGoods(me, m); break;
    case 391702: UserLists::applySays(me, m, true); break;
    case 391703: UserLists::applyLoveQueue(me, m); break;
    case 391712: UserLists::applyNewFlag(me, m); break;
    case 391713: UserLists::applyGuild(me, m); break;
    case 391720: UserLists::applyActivities(me, m); break;
    case 392967: UserLists::applyArenaRank(me, m); break;
    // An id without a case is neither counted nor followed by startCheckMessageTimeOut.
    default: return;
    }
    // Counts messages, not distinct lists: if each id of the switch arrives once, the report says
    // 20, and a list sent twice counts twice.
    ++_listsLoaded;
    DispatchMessageManager::getInstance()->startCheckMessageTimeOut();
}
