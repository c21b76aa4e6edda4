// Fuzz target: arbitrary bytes as an activity goal's reward list, through the detail window's goal rows and the reward chest's icon maker.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Features/Shop/ActivityRewards.h"
#include "Features/Shop/PetActivityInfo.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQActivity.h"
#include "Model/ZQActivityGoals.h"
#include "Model/ZQUserActivityGoals.h"
#include "QuietProtobuf.h"
#include "UI/BaseButton.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kAgid = 41;
constexpr size_t kChestPlaces = 15;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    static const bool ready = (engine::setLogToStderr(false), AccountManager::getInstance(), true);
    (void)ready;
    if (myAccount == nullptr) return 0;
    const std::string goalsgets(reinterpret_cast<const char*>(data), size);

    auto* row = new ZQActivityGoals();
    row->setAgid(kAgid);
    row->setType(size > 0 ? data[0] % 3 : 0);
    row->setTitle("GOAL <$1>");
    row->setGoalsgets(goalsgets);
    auto* goal = new ZQUserActivityGoals();
    goal->setAgid(kAgid);
    goal->setState(size > 1 ? data[1] % 3 : 0);
    goal->setActivityGoals(row);
    auto* activity = new ZQActivity();
    activity->setUserActivityGoalsVector({goal, goal});
    PetActivityInfo::createObject(activity);  // the rows are built with the window, which the pool drops

    // The chest turns each of its fifteen places into the icon of the entry there.
    if (const auto list = activity_rewards::parse(goalsgets)) {
        for (size_t i = 0; i < kChestPlaces && i < list->size(); ++i) {
            if ((*list)[i]) activity_rewards::createIcon(*(*list)[i], kAgid, static_cast<int>(i));
        }
    }
    engine::AutoreleasePool::current().clear();
    activity->release();
    goal->release();
    row->release();
    return 0;
}
