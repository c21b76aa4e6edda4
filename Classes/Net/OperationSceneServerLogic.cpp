// OperationSceneServerLogic: the listener instance, the routing table, the request pattern, posting and the resource gem price.
#include "Net/OperationSceneServerLogic.h"

#include "Foundation/Shorthands.h"
#include "Message/MessageCodec.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Shared by every instance, this class's alone.
std::mutex& linesMutex() {
    // Built at the first call, which C++ guarantees to be thread-safe, so it exists by the time
    // any constructor passes it on.
    static std::mutex m;
    return m;
}

}  // namespace

OperationSceneServerLogic::OperationSceneServerLogic() : _lines(linesMutex()) {}

OperationSceneServerLogic::~OperationSceneServerLogic() {
    _lines.clear();
    scheduler()->unscheduleAllForTarget(this);
    // peekInstance may answer null, and then there is nothing to unregister from. The connection
    // holds a plain pointer to this listener, so it has to be removed before the object goes.
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
    }
}

void OperationSceneServerLogic::init(Callback callback) { _callback = std::move(callback); }

void OperationSceneServerLogic::startReceiveData() { DispatchMessageManager::getInstance()->addDispatchListener(this); }

void OperationSceneServerLogic::update(float /*dt*/) {
    std::string line;
    // Takes one line per call, so three waiting lines need three updates. A line popped while no
    // callback is set is dropped.
    if (!_lines.pop(line)) return;
    // A copy: the callback may replace or drop the one held.
    const Callback callback = _callback;
    if (callback) callback(line);
}

void OperationSceneServerLogic::sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) {}

void OperationSceneServerLogic::dispatchMsg(CMessage* message) {
    if (!message) return;
    const RouteTable& table = routeTable();
    const auto route = table.find(message->getMsgId());
    // Ids without a route are ignored before anything is read from the message.
    if (route == table.end()) return;
    // Handlers start after this word and must not read it again.
    message->GetLong();  // the leading word every answer carries
    (this->*(route->second))(message);
}

// --- routing ---------------------------------------------------------------------------------

const OperationSceneServerLogic::RouteTable& OperationSceneServerLogic::routeTable() {
    // Built once, at the first use, and constant afterwards. A new family needs its own line here,
    // or dispatchMsg ignores its answers. All families fill the same table in this order, so a
    // later one that assigns an id already present with [] replaces the earlier handler.
    static const RouteTable table = [] {
        RouteTable t;
        // One line per family of requests.
        addCoreRoutes(t);
        addSocialRoutes(t);
        addProfileRoutes(t);
        addGuildRoutes(t);
        addBuildingRoutes(t);
        addResearchRoutes(t);
        addBreedingRoutes(t);
        addPetCareRoutes(t);
        addShopRoutes(t);
        addRewardRoutes(t);
        return t;
    }();
    return table;
}

std::vector<int> OperationSceneServerLogic::handledIds() {
    std::vector<int> ids;
    for (const auto& [id, handler] : routeTable()) ids.push_back(id);
    // Sorted so that the result does not depend on how the table orders its entries.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void OperationSceneServerLogic::addCoreRoutes(RouteTable& table) {
    table[kLoginListsEnd] = &OperationSceneServerLogic::dealMessageLoginListsEnd;
}

void OperationSceneServerLogic::dealMessageLoginListsEnd(CMessage* /*message*/) { runLogicListener(kLoginDoneLine); }

// --- the request pattern ---------------------------------------------------------------------

OperationSceneServerLogic::Request::Request(int id) : _message(std::make_unique<CMessage>(id)) {
    // The account's id comes first in every request. Without an account 0 is written, so the
    // fields after it keep their places.
    _message->Add(myAccount ? myAccount->getUid() : 0);
}

// Defined where CMessage is complete, as the unique_ptr needs to delete it. A request that is
// never sent frees its message here.
OperationSceneServerLogic::Request::~Request() = default;

OperationSceneServerLogic::Request& OperationSceneServerLogic::Request::add(int value) {
    // After sending, _message is null and further additions do nothing.
    if (_message) _message->Add(value);
    return *this;
}

OperationSceneServerLogic::Request& OperationSceneServerLogic::Request::text(const std::string& bytes) {
    // Writes the bytes without a length in front; the size is passed along, so zero bytes inside
    // the string are kept.
    if (_message) _message->AddEx(bytes.data(), static_cast<int>(bytes.size()));
    return *this;
}

OperationSceneServerLogic::Request& OperationSceneServerLogic::Request::message(const google::protobuf::MessageLite& body) {
    const std::string bytes = MessageCodec::encode(body);
    // The length goes before the body: a body of 12 bytes is written as 12 and then its bytes, an
    // empty one as 0 alone.
    add(static_cast<int>(bytes.size()));
    return text(bytes);
}

void OperationSceneServerLogic::Request::queue() { send(true); }

void OperationSceneServerLogic::Request::sendAtOnce() { send(false); }

void OperationSceneServerLogic::Request::send(bool queued) {
    if (!_message) return;
    // release() hands the message over for good, so a second queue() or sendAtOnce() on the same
    // request finds null and sends nothing.
    DispatchMessageManager::getInstance()->sendMessageNow(_message.release(), queued);
}

// --- posting ---------------------------------------------------------------------------------

void OperationSceneServerLogic::postNow(const std::string& name) {
    engine::NotificationCenter::getInstance()->postNotification(name);
}

void OperationSceneServerLogic::postNow(const std::string& name, int value) {
    engine::NotificationCenter::getInstance()->postNotification(name, engine::Integer::create(value));
}

// Has a name of its own because a bool given to postNow would convert to int and reach the
// observers as an Integer.
void OperationSceneServerLogic::postNowBool(const std::string& name, bool value) {
    engine::NotificationCenter::getInstance()->postNotification(name, engine::Bool::create(value));
}

void OperationSceneServerLogic::postLater(const std::string& name) {
    // The name is captured by value, since the caller's string may be gone when the function runs.
    scheduler()->performFunctionInMainThread([name] { postNow(name); });
}

void OperationSceneServerLogic::postLater(const std::string& name, int value) {
    // The value travels as a plain int and is boxed by postNow on the main thread.
    scheduler()->performFunctionInMainThread([name, value] { postNow(name, value); });
}

void OperationSceneServerLogic::postLaterBool(const std::string& name, bool value) {
    scheduler()->performFunctionInMainThread([name, value] { postNowBool(name, value); });
}

// --- the resource price ----------------------------------------------------------------------

int OperationSceneServerLogic::CalcGemsByResources(int type, int amount) {
    // This type costs a quarter gem per unit, rounded up: 5 units give 1.25 and cost 2, and 0
    // units cost 0.
    if (type == 1004) return static_cast<int>(std::ceil(static_cast<float>(amount) * 0.25f));
    // For the other types 10 units or fewer cost 1 gem, including 0.
    if (amount <= 10) return 1;
    struct Point {
        int units;
        int gems;
    };
    static constexpr Point kPoints[] = {{10, 1}, {100, 5}, {1000, 25}, {10000, 125}, {100000, 625}, {1000000, 3125}};
    for (std::size_t i = 1; i < std::size(kPoints); ++i) {
        const Point& lo = kPoints[i - 1];
        const Point& hi = kPoints[i];
        // Finds the first point that reaches the amount, so 100 units still belong to the stretch
        // from 10 to 100.
        if (hi.units < amount) continue;
        // Units per gem in whole numbers: 22 for the first stretch (90 / 4, cut down), then 45,
        // 90, 180 and 360.
        const int step = (hi.units - lo.units) / (hi.gems - lo.gems);
        // The cast drops the fraction. 550 units give 450 / 45 + 5 = 15 gems; 55 units give 45 /
        // 22 + 1, about 3.05, so 3.
        return static_cast<int>(static_cast<float>(amount - lo.units) / static_cast<float>(step) + static_cast<float>(lo.gems));
    }
    // Beyond the table the last stretch goes on at 360 units per gem: 1360000 units give 3500 +
    // 625 = 4125.
    return static_cast<int>(static_cast<float>(amount - 100000) / 360.f + 625.f);
}

