// Rules the game derives from single table rows: levels from experience, windows, weights, texts packed inside fields.
#include <charconv>
#include <cmath>
#include <utility>

#include "Foundation/GameData.h"
#include "engine/base/Log.h"

namespace GameData {
namespace {

// The parts are views into `text`, so its characters must outlive the result. The result has at
// least one part: "" gives one empty part, "a," gives "a" and "", and "a,,b" gives three.
std::vector<std::string_view> splitOnComma(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        // After a trailing comma start equals the text's size. That is still a valid position for
        // find() and substr(), so the next pass adds an empty part and returns.
        start = comma + 1;
    }
}

/** The whole of `text` as a decimal integer in the 32-bit range, or false. */
bool wholeInt(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so the ptr test is what rejects
    // "12x". Leading spaces and a plus sign fail as well. `out` may already have been written when
    // this returns false, so callers must not use it then.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

bool s_researchLevel::MResearchLevel::needsMaterial(int slot) const {
    switch (slot) {
        case 1:
            return stuff1value > 0;
        case 2:
            return stuff2value > 0;
        case 3:
            return stuff3value > 0;
        default:
            return false;
    }
}

// A threshold must be exceeded, not just met: with {0, 100, 300}, 100 exp is level 1 and 101 is
// level 2. The scan goes through the whole table and the last threshold passed wins; when none is
// passed the level is 1.
int s_userLevel::levelForExp(int32_t exp) const {
    int level = 1;
    for (std::size_t i = 0; i < userLevel.size(); ++i) {
        if (userLevel[i] < exp) level = static_cast<int>(i) + 1;
    }
    return level;
}

// Unlike levelForExp() of s_userLevel, meeting a threshold is enough: with {0, 100, 300}, 100 exp
// is already level 2.
int s_guildLevel::levelForExp(int32_t guildExp) const {
    int level = 1;
    for (std::size_t i = 0; i < exp.size(); ++i) {
        if (exp[i] <= guildExp) level = static_cast<int>(i) + 1;
    }
    return level;
}

const char* s_goodsInfo::GoodsInfo::recommendTextKey() const {
    switch (recommend) {
        case 1:
            return "TXT_BASE_HOT";
        case 2:
            return "TXT_BASE_NEW_GOODS";
        case 3:
            return "TXT_BASE_SALE";
        default:
            return "";
    }
}

ChapterEntry chapterEntry(int32_t required, bool hasAcademy, int academyLevel) {
    // This test comes first so that a requirement of 101 or more closes the chapter whatever the
    // academy's state.
    if (required >= 101) return ChapterEntry::NotOpen;
    if (!hasAcademy || academyLevel >= required) return ChapterEntry::Allowed;
    return ChapterEntry::AcademyTooLow;
}

std::string s_quest::MQuest::backgroundArt() const {
    if (rsbackgroud.empty()) return {};
    const std::string& first = rsbackgroud.front();
    // Without a comma find() gives npos and substr() returns the whole text, so "bg" and "bg,1250"
    // both yield "bg".
    return first.substr(0, first.find(','));
}

double s_quest::MQuest::routeLength() const {
    if (rsbackgroud.empty()) return 0;
    const auto parts = splitOnComma(rsbackgroud.front());
    if (parts.size() != 2) return 0;
    double hundredths = 0;
    const char* end = parts[1].data() + parts[1].size();
    const auto [ptr, ec] = std::from_chars(parts[1].data(), end, hundredths);
    // from_chars also reads "inf" and "nan", which no route can be long.
    if (ec != std::errc() || ptr != end || !std::isfinite(hundredths)) return 0;
    // "bg,1250" gives 12.5. A result of 0 also stands for a missing, malformed or unreadable
    // length.
    return hundredths / 100.0;
}

int32_t s_event::Event::storyAt(int index) const {
    // The negative check has to come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= stid.size()) return 0;
    return stid[static_cast<std::size_t>(index)];
}

DailyCounter s_task::Task::dailyCounter() const {
    static constexpr std::pair<std::string_view, DailyCounter> kCounters[] = {
        {"TASK_DAILY_ARENA", DailyCounter::Arena},
        {"TASK_DAILY_FEED_MY_PETS", DailyCounter::FeedMyPets},
        {"TASK_DAILY_WATER_FIRENDS_FIELD", DailyCounter::WaterFriendsField},
        {"TASK_DAILY_FEED_FRIENDS_PETS", DailyCounter::FeedFriendsPets},
        {"TASK_DAILY_SEND_HEARTS", DailyCounter::SendHearts},
        {"TASK_DAILY_SEND_CHICKEN", DailyCounter::SendChicken},
        {"TASK_DAILY_KINGDOM_ADVENTURE", DailyCounter::KingdomAdventure},
        {"TASK_DAILY_ISLAND_ADVENTURE", DailyCounter::IslandAdventure},
        {"TASK_DAILY_RECEIVE_CHICKEN", DailyCounter::ReceiveChicken},
        {"TASK_DAILY_TILL_FIELD", DailyCounter::TillField},
        {"TASK_DAILY_RESEARCH_ITEM", DailyCounter::ResearchItem},
        {"TASK_DAILY_TAME_PETS", DailyCounter::TamePets},
        {"TASK_DAILY_GO_TRAVEL", DailyCounter::GoTravel},
    };
    // Keys are compared whole and case-sensitively, so their spelling must stay that of the
    // table's unkey.
    for (const auto& [key, counter] : kCounters) {
        if (unkey == key) return counter;
    }
    return DailyCounter::None;
}

UserCounter s_achievement::Achievement::userCounter() const {
    static constexpr std::pair<std::string_view, UserCounter> kCounters[] = {
        {"paydollar", UserCounter::PayDollar},   {"buygems", UserCounter::BuyGems},
        {"buyheart", UserCounter::BuyHeart},     {"buychicken", UserCounter::BuyChicken},
        {"loginday", UserCounter::LoginDay},     {"loginconday", UserCounter::LoginConDay},
        {"lootgcoin", UserCounter::LootGcoin},   {"lootfood", UserCounter::LootFood},
        {"pvpwin", UserCounter::PvpWin},         {"defensewin", UserCounter::DefenseWin},
        {"inuser", UserCounter::InUser},         {"inuserok", UserCounter::InUserOk},
        {"inuseruse", UserCounter::InUserUse},   {"cleanbarrier", UserCounter::CleanBarrier},
    };
    for (const auto& [name, counter] : kCounters) {
        if (countvalue == name) return counter;
    }
    return UserCounter::None;
}

int32_t s_achievement::Achievement::countedId() const {
    int32_t id = -1;
    // countvalue holds either a counter name or a number: "3001" gives 3001 here and None from
    // userCounter(), "paydollar" the reverse. "12x" may leave 12 in id, hence the explicit -1.
    return wholeInt(countvalue, id) ? id : -1;
}

std::array<std::string, 2> s_symbol::Symbol::pictures() const {
    std::array<std::string, 2> names;
    rapidjson::Document document;
    // The iterative parser keeps its state off the call stack, so deeply nested text cannot
    // exhaust it.
    document.Parse<rapidjson::kParseIterativeFlag>(icon.data(), icon.size());
    if (document.HasParseError()) {
        engine::log("guild symbol %d: icon is not valid JSON", static_cast<int>(symbol));
        return names;
    }
    if (!document.IsArray()) return names;
    for (rapidjson::SizeType i = 0; i < document.Size() && i < names.size(); ++i) {
        // Positions are kept: [5, "b"] gives an empty first name and "b" second. Entries past the
        // second are ignored.
        if (document[i].IsString()) names[i].assign(document[i].GetString(), document[i].GetStringLength());
    }
    return names;
}

std::vector<GoalReward> s_activityGoals::ActivityGoals::rewards() const {
    std::vector<GoalReward> cards;
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(goalsgets.data(), goalsgets.size());
    if (document.HasParseError() || !document.IsArray()) return cards;
    for (const auto& element : document.GetArray()) {
        if (!element.IsString()) continue;
        const auto parts = splitOnComma(std::string_view(element.GetString(), element.GetStringLength()));
        GoalReward card;
        // "1000,2,50,0" makes a card; "1000, 2,50,0" does not, because of the space. The card is
        // new for each element, so a half-read one leaves nothing behind.
        if (parts.size() == 4 && wholeInt(parts[0], card.type) && wholeInt(parts[1], card.id) &&
            wholeInt(parts[2], card.amount) && wholeInt(parts[3], card.qualities)) {
            cards.push_back(card);
        }
    }
    return cards;
}

int64_t s_peopleInfo::PeopleInfo::tipWeightTotal() const {
    if (say.empty()) return 0;
    // The sum is 64-bit because several large 32-bit weights could overflow an int32_t.
    int64_t total = 0;
    for (const auto& tip : say.front().buildingtips) {
        if (tip.sort > 0) total += tip.sort;
    }
    return total;
}

const s_peopleInfo::PeopleInfo::Say::Bt* s_peopleInfo::PeopleInfo::tipForTicket(int64_t ticket) const {
    if (say.empty() || ticket < 0) return nullptr;
    for (const auto& tip : say.front().buildingtips) {
        // This must skip the same tips as tipWeightTotal(), or tickets and total would disagree.
        // With weights 3, 0 and 2 the total is 5: tickets 0 to 2 fall on the first tip, 3 and 4 on
        // the third.
        if (tip.sort <= 0) continue;
        // The pointer refers to the row's own array, so it is valid only while that array is
        // unchanged.
        if (ticket < tip.sort) return &tip;
        ticket -= tip.sort;
    }
    return nullptr;
}

}  // namespace GameData
