// ZQAccount's decoders of the friend, help-log and mail lists read from game-server frames, and its friend limit.
#include <cstddef>

#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/FriendManager.h"
#include "Model/HelpLogManager.h"
#include "Model/MessageManager.h"
#include "Model/ModelNotify.h"
#include "Model/ZQAccount.h"
#include "Model/ZQHelpLog.h"
#include "Net/CMessage.h"
#include "Net/UserListDecoders.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "user_function.pb.h"

namespace {

// A body sent as [n][n][n bytes]; a missing message has nothing to apply.
bool readBody(CMessage* message, google::protobuf::MessageLite& body) {
    // True does not mean that the whole body parsed: GetProtoRows keeps the rows before a fault,
    // so a list caller may replace its list with a shorter one. False means the counts disagree or
    // run past the frame.
    return message != nullptr && message->GetProtoRows(body);
}

std::string decodeBase64(const std::string& text) { return ZBase64::DecodeText(text); }

// One queued task for the three posts of a pushed friend, so the social screens refresh once
// the dispatch has finished and see all three in order.
void queueFriendPushNotes() {
    // The lambda captures nothing, so it stays valid whatever happens to the account before it
    // runs.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        auto* centre = engine::NotificationCenter::getInstance();
        centre->postNotification("airchangenum", engine::Integer::create(0));
        centre->postNotification("POST_ADD_FRIENDS");
        centre->postNotification("POST_ADD_Maill", engine::Integer::create(0));
    });
}

bool isApplication(const ZQFriend* f) { return f->getState() == 2 && f->getAddway() == 1; }

}  // namespace

void ZQAccount::dealMessageUserFriendList(CMessage* message) {
    if (!message) return;
    // The value is dropped, but the read must stay: it moves the cursor to the next field.
    message->GetLong();
    const int addFriendChicken = message->GetLong();
    FUNCTION::mUserFriends body;
    // A failed read is sticky, so one check covers both integers. Nothing is stored before it, so
    // a rejected frame leaves the account and its lists as they were.
    if (message->hasReadPastEnd() || !readBody(message, body)) return;
    setAddFriendChicken(addFriendChicken);

    std::vector<ZQFriend*> friends;
    std::vector<ZQFriend*> applies;
    for (const auto& row : body.friendslist()) {
        // Each object made here must end in one of the two lists or be released, otherwise it
        // leaks.
        ZQFriend* f = UserLists::makeFriend(row, true);
        if (f->getState() == 0) {
            friends.push_back(f);
        } else if (isApplication(f)) {
            applies.push_back(f);
        } else {
            f->release();
        }
    }
    // Sorting comes before the move, which gives the vector's contents away. Both lists are set
    // even when empty, so an accepted body without rows hands over two empty lists.
    FriendManager::sortFriendLevel(friends);
    _friendManager->setFriendVector(std::move(friends));
    FriendManager::sortFriendTime(applies);
    _friendManager->setFriendApplyVector(std::move(applies));
    ModelNotify::postQueuedInt("airchangenum", 0);
}

// Unlike the full list, this frame has no integers ahead of the body, and its rows are added one
// by one to the lists already held.
void ZQAccount::dealMessageUserFriend(CMessage* message) {
    FUNCTION::mUserFriends body;
    if (!readBody(message, body)) return;
    for (const auto& row : body.friendslist()) {
        ZQFriend* f = UserLists::makeFriend(row, true);
        if (f->getState() == 0) {
            _friendManager->addFriendForFriend(f);
        } else if (isApplication(f)) {
            _friendManager->addFriendApplyForFriend(f);
        } else {
            f->release();
        }
        // Runs for every row, a released one included: three rows queue three tasks, nine posts in
        // all.
        queueFriendPushNotes();
    }
}

void ZQAccount::dealMessageHelpLogList(CMessage* message) {
    if (!message) return;
    message->GetLong();
    FUNCTION::mHelpLogsData body;
    if (message->hasReadPastEnd() || !readBody(message, body)) return;
    std::vector<ZQHelpLog*> logs;
    for (const auto& row : body.loglist()) {
        auto* log = new ZQHelpLog();
        log->setRuid(row.ruid());
        log->setRsort(row.rsort());
        log->setRvalue(row.rvalue());
        log->setFeedvalue(row.feedvalue());
        log->setWatervalue(row.watervalue());
        log->setGender(row.gender());
        log->setImageid(row.imageid());
        log->setUserexp(row.userexp());
        log->setViplevel(row.viplevel());
        // The name travels as base64 text; the other fields are copied as they come.
        log->setUsername(decodeBase64(row.username()));
        logs.push_back(log);
    }
    HelpLogManager::sortHelp(logs);
    _helpLogManager->setUserHelpLogVector(std::move(logs));
}

void ZQAccount::dealMessageUserMessageList(CMessage* message) {
    if (!message) return;
    message->GetLong();
    // These two reads must keep this order, since the fields carry no tags and are told apart by
    // position alone.
    const int keep = message->GetLong();
    const int direction = message->GetLong();
    FUNCTION::mUserMessage body;
    if (message->hasReadPastEnd() || !readBody(message, body)) return;
    // Set only once the body is accepted, and before the manager is called with this account.
    setMessageDirection(direction);
    _messageManager->applyMessageList(body, keep, direction, this);
}
