// Fuzz target: arbitrary bytes decoded as a data table by the schema registry, then read by the row rules.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Features/Kingdom/KingdomForm.h"
#include "Foundation/ScDataManager.h"
#include "engine/base/Log.h"

namespace {

// The rules that parse texts packed inside fields see the fuzzer's bytes as well.
void readPackedTexts(const GameData::MyAutoReleaseObj<GameData::msg_t>& holder) {
    if (const auto* goals = holder.as<GameData::s_activityGoals>()) {
        for (const auto& goal : goals->activityGoals) goal.rewards();
    }
    if (const auto* symbols = holder.as<GameData::s_symbol>()) {
        std::vector<std::string> badge;
        for (const auto& symbol : symbols->symbol) {
            symbol.pictures();
            // The kingdom pages read the same text as a pair of picture names.
            kingdom::form::badgePictures(symbol.icon, badge);
        }
    }
    if (const auto* quests = holder.as<GameData::s_quest>()) {
        for (const auto& quest : quests->quest) {
            quest.routeLength();
            quest.backgroundArt();
        }
    }
    if (const auto* people = holder.as<GameData::s_peopleInfo>()) {
        for (const auto& person : people->peopleInfo) person.drawBuildingTip([](int64_t n) { return n - 1; });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto holder = ScDataManager::getMsgDispatcher().dispatch(text);
        readPackedTexts(holder);
    } catch (const std::runtime_error&) {
        // Every decode failure is a runtime error; anything else escapes and is a finding.
    }
    return 0;
}
