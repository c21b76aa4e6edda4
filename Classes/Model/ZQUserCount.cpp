// ZQUserCount: counters with their badge notices, the month login record and the new-marker JSON.
#include "Model/ZQUserCount.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <string_view>
#include <utility>

#include "Model/AccountManager.h"
#include "Model/ModelNotify.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Badge categories the badge manager recounts.
constexpr int kBadgeDaily = 4;
constexpr int kBadgeStatistic = 5;

void recountPlayerTasks() {
    if (!myAccount) return;
    if (TaskManager* tasks = myAccount->getPTaskManager()) tasks->getAllReceiveNum();
}

}  // namespace

// Each list row becomes a getter and a setter that only stores. Unlike the setters made by the two
// macros further down, these post no badge notice.
#define ZQ_DEFINE_PLAIN(Name, field)                          \
    int ZQUserCount::get##Name() const { return _##field; }   \
    void ZQUserCount::set##Name(int value) { _##field = value; }
ZQ_USER_COUNT_PLAIN_BEFORE(ZQ_DEFINE_PLAIN)
ZQ_USER_COUNT_PLAIN_AFTER(ZQ_DEFINE_PLAIN)
#undef ZQ_DEFINE_PLAIN

std::vector<int> ZQUserCount::getlogindaymonthdata() const { return _logindaymonthdata; }
void ZQUserCount::setlogindaymonthdata(std::vector<int> days) { _logindaymonthdata = std::move(days); }

// The value is stored before the notice is posted, so a listener that reads the record sees the
// new number.
#define ZQ_DEFINE_STATISTIC(Name, field)            \
    void ZQUserCount::set##Name(int value) {        \
        _##field = value;                           \
        ModelNotify::postQueuedInt("airchangenum", kBadgeStatistic); \
    }
ZQ_USER_COUNT_STATISTICS(ZQ_DEFINE_STATISTIC)
#undef ZQ_DEFINE_STATISTIC

#define ZQ_DEFINE_DAILY(Name, field)                \
    void ZQUserCount::set##Name(int value) {        \
        _##field = value;                           \
        ModelNotify::postQueuedInt("airchangenum", kBadgeDaily); \
    }
ZQ_USER_COUNT_DAILIES(ZQ_DEFINE_DAILY)
#undef ZQ_DEFINE_DAILY

void ZQUserCount::setLDailyfeedpets(int value) {
    _lDailyfeedpets = value;
    ModelNotify::postQueuedInt("airchangenum", kBadgeDaily);
    // The recount follows only while visitAccount is set, yet it runs on the player's own account,
    // not the visited one.
    if (visitAccount) recountPlayerTasks();
}

void ZQUserCount::setLDailywaterfield(int value) {
    _lDailywaterfield = value;
    ModelNotify::postQueuedInt("airchangenum", kBadgeDaily);
    if (visitAccount) recountPlayerTasks();
}

// The counter changes at once, but the notice and the recount wait for the main thread. Unlike in
// the two setters above, the recount does not depend on visitAccount.
void ZQUserCount::setLDailytraveltime(int value) {
    _lDailytraveltime = value;
    // The task looks the player's account up when it runs: this record may be gone by then.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        ModelNotify::postNowInt("airchangenum", kBadgeDaily);
        recountPlayerTasks();
    });
}

int ZQUserCount::getCountvalue(const std::string& name) const {
// A list row whose field is abc compares the name with "abc" and returns _abc, so callers must
// pass the field's exact spelling. An unknown name reads as 0, just like a counter at 0.
#define ZQ_MATCH_STATISTIC(Name, field) \
    if (name == #field) return _##field;
    ZQ_USER_COUNT_STATISTICS(ZQ_MATCH_STATISTIC)
#undef ZQ_MATCH_STATISTIC
    return 0;
}

int ZQUserCount::getDailyTaskValue(const std::string& key) const {
    // Built anew in each call because it holds copies of the counters. The size is fixed at 13: a
    // further row does not compile until the number is raised, and too high a number would add
    // blank keys with value 0.
    const std::array<std::pair<std::string_view, int>, 13> counters{{
        {"TASK_DAILY_ARENA", _lDailyarena},
        {"TASK_DAILY_FEED_MY_PETS", _lDailyfeedmypets},
        {"TASK_DAILY_WATER_FIRENDS_FIELD", _lDailywaterfield},
        {"TASK_DAILY_FEED_FRIENDS_PETS", _lDailyfeedpets},
        {"TASK_DAILY_SEND_HEARTS", _lDailysendhearts},
        {"TASK_DAILY_SEND_CHICKEN", _lDailysendchicken},
        {"TASK_DAILY_KINGDOM_ADVENTURE", _lDailykingdomadv},
        {"TASK_DAILY_ISLAND_ADVENTURE", _lDailyislandadv},
        {"TASK_DAILY_RECEIVE_CHICKEN", _lDailychickennum},
        {"TASK_DAILY_TILL_FIELD", _lDailytillfield},
        {"TASK_DAILY_RESEARCH_ITEM", _lDailyresearch},
        {"TASK_DAILY_TAME_PETS", _lDailytamepets},
        {"TASK_DAILY_GO_TRAVEL", _lDailytraveltime},
    }};
    for (const auto& [name, value] : counters) {
        if (name == key) return value;
    }
    return 0;
}

int ZQUserCount::getLogindaymonthdataValue(int day) const {
    if (day < 0 || static_cast<std::size_t>(day) >= _logindaymonthdata.size()) return 0;
    return _logindaymonthdata[static_cast<std::size_t>(day)];
}

void ZQUserCount::setLogindaymonthdataValue(int day, int value) {
    // Writing never grows the list: with 3 entries, days 0 to 2 can be set and day 3 is dropped
    // until addLogindaymonthdataValue has appended it.
    if (day < 0 || static_cast<std::size_t>(day) >= _logindaymonthdata.size()) return;
    _logindaymonthdata[static_cast<std::size_t>(day)] = value;
}

void ZQUserCount::addLogindaymonthdataValue() { _logindaymonthdata.push_back(1); }

// Stored unparsed: broken text is accepted here and shows up later as 0 from the getter and as
// ignored writes in the setter by key.
void ZQUserCount::setNewBubbleData(const std::string& json) { _newBubbleData = json; }

namespace {

// The new-marker text comes from the server: any parse failure or other kind reads as no object.
// The iterative parse keeps hostile nesting off the call stack.
bool parseObject(const std::string& text, rapidjson::Document& doc) {
    // Only whitespace may follow the object: other trailing characters are a parse error, as is
    // empty text.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !doc.HasParseError() && doc.IsObject();
}

// Writing a document back recurses once per level, so a text nested deeper than any marker
// object needs is left unwritten rather than risking the stack.
constexpr int kMaxWrittenDepth = 64;

bool nestedWithin(const rapidjson::Value& value, int depth) {
    // Tested before going deeper, so this function's own recursion is bounded too. The root has
    // depth 0; a value at depth 64 passes and one at 65 fails, plain numbers included.
    if (depth > kMaxWrittenDepth) return false;
    if (value.IsObject()) {
        for (const auto& m : value.GetObject()) {
            if (!nestedWithin(m.value, depth + 1)) return false;
        }
    } else if (value.IsArray()) {
        for (const auto& e : value.GetArray()) {
            if (!nestedWithin(e, depth + 1)) return false;
        }
    }
    return true;
}

}  // namespace

int ZQUserCount::getNewBubbleData(const std::string& key) const {
    rapidjson::Document doc;
    if (!parseObject(_newBubbleData, doc)) return 0;
    const auto member = doc.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    // The end test must come first, as the end iterator has no value to read. IsInt refuses 3.5,
    // "3" and 3000000000, so they all read as 0.
    if (member == doc.MemberEnd() || !member->value.IsInt()) return 0;
    return member->value.GetInt();
}

void ZQUserCount::setNewBubbleData(const std::string& key, int value) {
    rapidjson::Document doc;
    if (!parseObject(_newBubbleData, doc)) return;
    const auto member = doc.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    if (member == doc.MemberEnd()) {
        doc.AddMember(rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), doc.GetAllocator()),
                      rapidjson::Value(value), doc.GetAllocator());
    } else if (member->value.IsInt()) {
        member->value.SetInt(value);
    } else {
        return;
    }
    // Must run before the writer. When it fails, the change made in doc is discarded and the old
    // text stays.
    if (!nestedWithin(doc, 0)) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    // The whole text is replaced, without its former spacing: { "a": 1 } with key b set to 2
    // becomes {"a":1,"b":2}.
    _newBubbleData.assign(buffer.GetString(), buffer.GetSize());
}
