// ChatDataInfo: the chat model's life, room choice, poll, fetches and pushed lines.
#include "Features/Social/ChatDataInfo.h"

#include "Features/Social/ChatData.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Foundation/ZBase64.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "user_guestbook.pb.h"

namespace {

// A data set without the poll interval must not make the poll run every frame.
constexpr int kFallbackPollSeconds = 10;

// The list is swapped out first, so it already reads as empty while its lines are being released
// and no released pointer is left in it.
void releaseAll(std::vector<ChatData*>& lines) {
    std::vector<ChatData*> gone;
    gone.swap(lines);
    for (ChatData* line : gone) line->release();
}

// The new lines are retained before the old ones go, because a line may be in both sets: one held
// only by the old list would otherwise be freed before it could be stored again. Null entries are
// left out.
void replaceRetained(std::vector<ChatData*>& lines, const std::vector<ChatData*>& fresh) {
    for (ChatData* line : fresh) {
        if (line != nullptr) line->retain();
    }
    releaseAll(lines);
    for (ChatData* line : fresh) {
        if (line != nullptr) lines.push_back(line);
    }
}

/** The room when it names a chat-room row, else the default room. */
int roomOrDefault(int rmid) {
    // Only the requested room is looked up; the default room's number is returned without checking
    // that it has a row.
    if (ScDataManager::getInstance()->getChatRoomByRmid(rmid) != nullptr) return rmid;
    return ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHAT_ROOM_DEFAULT_RMID");
}

/** A new line from a row, owned by the caller, with its relation to the player worked out. */
ChatData* lineFrom(const GUEST::mUserChat::userChats& row) {
    ChatData* line = ChatData::createOwned();
    line->setMsgid(row.msgid());
    line->setUid(row.uid());
    line->setUserexp(row.userexp());
    line->setGender(row.gender());
    line->setViplevel(row.viplevel());
    line->setSendto(row.sendto());
    line->setSendtime(row.sendtime());
    line->setUsername(ZBase64::DecodeTextOrEmpty(row.username()));
    line->setSendtoname(ZBase64::DecodeTextOrEmpty(row.sendtoname()));
    line->setChattext(ZBase64::DecodeTextOrEmpty(row.chattext()));
    // This has to follow the setters above, because the relation is worked out from the line's uid
    // and sendto.
    line->changeChatState();
    return line;
}

/** The rows of the frame's message block; none when the block does not read. */
GUEST::mUserChat rowsOf(CMessage* message) {
    GUEST::mUserChat chat;
    // A failed read may leave some rows already filled in; clearing makes callers loop over none
    // instead of a partial batch.
    if (!message->GetProtoRows(chat)) chat.Clear();
    return chat;
}

}  // namespace

// --- life -----------------------------------------------------------------------------------

ChatDataInfo* ChatDataInfo::getInstance() {
    // The pointer is stored before initWithLogic runs, so a call to getInstance made during that
    // setup finds this object and does not build a second model.
    if (s_instance == nullptr) {
        s_instance = new ChatDataInfo();
        s_instance->initWithLogic();
    }
    return s_instance;
}

// The pointer is cleared before the release, so peekInstance already answers null while the
// destructor runs.
void ChatDataInfo::destroy() {
    ChatDataInfo* old = s_instance;
    s_instance = nullptr;
    if (old != nullptr) old->release();
}

int ChatDataInfo::initialRoom() {
    ScDataManager* keeper = ScDataManager::getInstance();
    // A first start has no stored room and may have no language: -1 and 0 both mean none.
    const int stored = keeper->getChatlastrmid();
    // A stored room wins even when its row is gone: a stored 7 without a row gives the default
    // room, and the language is not consulted.
    if (stored > 0) return roomOrDefault(stored);
    const int language = keeper->getLanguageRmidByLgkey(keeper->getSettingScLanguageKey());
    if (language > 0) return roomOrDefault(language);
    return ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHAT_ROOM_DEFAULT_RMID");
}

ChatDataInfo::ChatDataInfo() : _rmid(initialRoom()) {}

// The logic gets its delegate before init, so whatever it reports from there on can reach the
// model. An interval of 0 or less becomes 10 seconds.
void ChatDataInfo::initWithLogic() {
    DispatchTalkManager::getInstance()->addDispatchTalkListener(this);
    _logic = new ChatServerLogic();
    _logic->setDelegate(this);
    _logic->init();
    int seconds = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHATROOM_GET_NEW_TIME");
    if (seconds <= 0) seconds = kFallbackPollSeconds;
    scheduler()->schedule(ENGINE_SEL_SCHEDULE(ChatDataInfo::MessageTimeupdate), this, static_cast<float>(seconds),
                          false);
}

// The window's delegate is cleared first, so nothing reported during the teardown reaches the
// window. The logic loses its delegate before the release because another holder could keep it
// alive. The talk manager is only peeked at, so ending the model never creates one.
ChatDataInfo::~ChatDataInfo() {
    dissData();
    if (_logic != nullptr) {
        _logic->setDelegate(nullptr);
        _logic->release();  // unregisters itself and stops its timers
        _logic = nullptr;
    }
    scheduler()->unscheduleAllForTarget(this);
    if (DispatchTalkManager* talk = DispatchTalkManager::peekInstance()) talk->removeDispatchTalkListener(this);
}

// --- lists ----------------------------------------------------------------------------------

void ChatDataInfo::announceLine(ChatData* owned) {
    if (owned == nullptr) return;
    engine::NotificationCenter::getInstance()->postNotification(kNewLineNotification, owned);
    owned->release();
}

void ChatDataInfo::addPushedLine(ChatData* owned) {
    if (owned == nullptr) return;
    _pushed.push_back(owned);
    // The msgid stays in the set after the window has taken the line, so a repeat of the same push
    // is still recognised.
    _pushedIds.insert(owned->getMsgid());
}

void ChatDataInfo::trimPushed() {
    if (_pushed.size() <= kPushedKept) return;
    // The oldest lines are at the front: with 23 waiting and 20 kept, the first 3 are dropped.
    // Their msgids leave the set too, which keeps the set from growing with every push.
    const auto drop = static_cast<std::ptrdiff_t>(_pushed.size() - kPushedKept);
    for (auto it = _pushed.begin(); it != _pushed.begin() + drop; ++it) {
        _pushedIds.erase((*it)->getMsgid());
        (*it)->release();
    }
    _pushed.erase(_pushed.begin(), _pushed.begin() + drop);
}

// Unlike releaseLists, this leaves the pushed msgids in place, since the room has not changed and
// the window now shows those lines.
void ChatDataInfo::cleanAddMeassage() { releaseAll(_pushed); }

void ChatDataInfo::setUpuaData(const std::vector<ChatData*>& lines) { replaceRetained(_upuaData, lines); }

void ChatDataInfo::setAddMeassage(const std::vector<ChatData*>& lines) { replaceRetained(_pushed, lines); }

void ChatDataInfo::releaseLists() {
    releaseAll(_data);
    releaseAll(_upuaData);
    releaseAll(_pushed);
    _pushedIds.clear();
}

void ChatDataInfo::dissData() {
    releaseLists();
    _delegate = nullptr;
}

bool ChatDataInfo::isMessageId(int msgid) const {
    for (const ChatData* line : _data) {
        if (line->getMsgid() == msgid) return false;
    }
    return true;
}

// The first test is a double negative: isMessageId answers true for a msgid the data list does not
// have.
bool ChatDataInfo::isKnownLine(int msgid) const { return !isMessageId(msgid) || _pushedIds.count(msgid) > 0; }

// --- requests -------------------------------------------------------------------------------

void ChatDataInfo::changeChatRoom(int rmid) {
    // The lists are emptied and the room is stored before the request goes out, because
    // ContentRmidChatRoom compares the answer with the stored room and ignores any other.
    releaseLists();
    setRmid(rmid);
    ScDataManager::getInstance()->setChatLastrmid(rmid);
    if (_logic != nullptr) _logic->ConentChatRoom(rmid);
}

void ChatDataInfo::obtainNewMessage(int first, int second, bool older) {
    auto* fetch = new CMessage(kFetchId);
    fetch->Add(_rmid);
    fetch->Add(first);
    fetch->Add(second);
    DispatchTalkManager::getInstance()->sendMsg(fetch, kFetchReplyId, this);
    // parsingData chooses its list and its delegate call by this flag, so it must match the fetch
    // that is being answered.
    setUpuada(older);
}

// The message is used up either way, handed on or deleted, so a caller must not touch it after
// this call.
void ChatDataInfo::sendMeassage(CMessage* message) {
    if (message == nullptr) return;
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    if (talk->isConnect()) {
        talk->sendMsg(message);
    } else {
        delete message;
    }
}

void ChatDataInfo::removeChatRoom() { sendMeassage(new CMessage(kLeaveRoomId)); }

void ChatDataInfo::MessageTimeupdate(float /*dt*/) {
    // Both managers are only peeked at, so a timer tick never creates a connection object.
    const DispatchTalkManager* talk = DispatchTalkManager::peekInstance();
    const DispatchMessageManager* game = DispatchMessageManager::peekInstance();
    if (talk == nullptr || game == nullptr || !talk->isConnect() || !game->isConnect()) return;
    auto* poll = new CMessage(kPollId);
    poll->Add(_rmid);
    sendMeassage(poll);
}

// --- answers and pushes ---------------------------------------------------------------------

void ChatDataInfo::dispatchMsg(CMessage* message) {
    switch (message->getMsgId()) {
    case kReconnectPushId:
        // The three leading numbers are read and dropped; nothing here depends on them.
        for (int i = 0; i < 3; ++i) message->GetLong();
        DispatchTalkManager::getInstance()->reConnect();
        return;
    case kRoomPushId:
        // addMeassage takes no argument for the kind of push, so the flag has to be set before the
        // call.
        _tickerLines = false;
        addMeassage(message);
        return;
    case kTickerPushId:
        _tickerLines = true;
        addMeassage(message);
        return;
    case kFetchReplyId:
        parsingData(message);
        return;
    default:
        return;  // every chat frame reaches every listener
    }
}

void ChatDataInfo::parsingData(CMessage* message) {
    message->GetLong();
    const GUEST::mUserChat chat = rowsOf(message);
    // The previous older batch goes even when the newest lines were asked for, so getUpuaData
    // never mixes two answers.
    releaseAll(_upuaData);
    for (const auto& row : chat.chatslist()) {
        ChatData* line = lineFrom(row);
        if (!isMessageId(line->getMsgid())) {
            line->release();
        } else if (getUpuada()) {
            _upuaData.push_back(line);
        } else {
            _data.push_back(line);
        }
    }
    // Without a window the lines are stored all the same; just the call is left out.
    if (_delegate == nullptr) return;
    if (getUpuada()) {
        _delegate->updataMeassage(this);
    } else {
        _delegate->message(this);
    }
}

// Each line made here ends in one of three ways: kept in the pushed list, announced, or released.
// For example, ticker rows 7, 7 and 8 from another player announce 7 and 8, and the second 7 is
// released. The player's own rows are never announced and do not change the remembered msgid.
void ChatDataInfo::addMeassage(CMessage* message) {
    const GUEST::mUserChat chat = rowsOf(message);
    const int ownUid = myAccount != nullptr ? myAccount->getUid() : 0;
    const bool ticker = _tickerLines;
    for (const auto& row : chat.chatslist()) {
        ChatData* line = lineFrom(row);
        // The ticker keeps its own record of what it announced.
        const bool known = ticker ? !isMessageId(line->getMsgid()) : isKnownLine(line->getMsgid());
        if (known) {
            line->release();
        } else if (!ticker) {
            addPushedLine(line);
        } else if (line->getMsgid() != _homeSceneMessageID && line->getUid() != ownUid) {
            _homeSceneMessageID = line->getMsgid();
            announceLine(line);
        } else {
            line->release();
        }
    }
    // The window is told once per batch, before trimming, so it can take more than 20 lines from
    // one large push.
    if (_delegate != nullptr && !ticker) _delegate->addMeassageChat(this);
    // A window that takes the lines empties the list; otherwise it must not grow for ever.
    if (!ticker) trimPushed();
}

void ChatDataInfo::sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) {
    if (_delegate != nullptr) _delegate->changeChatRoomFailure(this);
}

void ChatDataInfo::ContentRmidChatRoom(int entered, ChatServerLogic* /*logic*/) {
    // The room kept is the one last asked for: after two quick changes the first answer is for
    // a room no longer wanted, and taking it would make the wanted room's answer look foreign.
    if (entered != _rmid) return;
    // Without a window nothing is fetched. After changes to room 3 and then room 5, the answer for
    // 3 is ignored and the answer for 5 fetches with the bounds 0 and 20.
    if (_delegate != nullptr) obtainNewMessage(0, kNewestCount, false);
}

void ChatDataInfo::changeChatRoomFailure(ChatServerLogic* /*logic*/) {
    if (_delegate != nullptr) _delegate->changeChatRoomFailure(this);
}

void ChatDataInfo::ContentChatSever(ChatServerLogic* /*logic*/, bool /*ok*/) {}
