// HelpLogManager: ranking the helpers and holding the log.
#include "Model/HelpLogManager.h"

#include <algorithm>
#include <cstdint>

#include "Model/ZQOwnedList.h"

namespace {

int64_t helped(const ZQHelpLog* log) {
    // Server values: summed wide so that two large ones cannot overflow.
    return static_cast<int64_t>(log->getFeedvalue()) + log->getWatervalue();
}

}  // namespace

HelpLogManager::~HelpLogManager() { owned_list::releaseAll(_helpLogs); }

void HelpLogManager::setUserHelpLogVector(std::vector<ZQHelpLog*> logs) { owned_list::replace(_helpLogs, std::move(logs)); }

bool HelpLogManager::compareHelpCommand(const ZQHelpLog* a, const ZQHelpLog* b) { return helped(a) > helped(b); }

void HelpLogManager::sortHelp(std::vector<ZQHelpLog*>& logs) {
    logs.erase(std::remove(logs.begin(), logs.end(), nullptr), logs.end());
    std::sort(logs.begin(), logs.end(), compareHelpCommand);
    for (std::size_t i = 0; i < logs.size(); ++i) logs[i]->setRsort(static_cast<int>(i) + 1);
}
