// The demo island's gem tree: its catalogue rows and the words of its window (its scene file is one of the town's).
#include "GemTreeAssets.h"

#include "TownAssets.h"

#include <string>
#include <utility>

namespace generator {

void addGemTreeAssets(Files& tables, std::string& texts) {
    if (std::string* buildings = find(tables, "building.sc")) {
        appendRows(*buildings, R"({"buildingid":)" + std::to_string(kGemTreeBuildingId) +
                                   R"(,"btid":2034,"level":1,"buildtime":0,"width":2,"height":2,"yield":)" +
                                   std::to_string(kGemTreeYield) + R"(,"ripetime":)" + std::to_string(kGemTreeRipeSeconds) +
                                   R"(,"rsbase":")" + kGemTreeScene + R"(","lattice":")" + blockedLattice(2) + R"("})");
    }
    if (std::string* types = find(tables, "buildingType.sc")) {
        appendRows(*types, R"({"btid":2034,"prebtid":0,"name":"BUILDING_GEM_TREE"})");
    }
    // Only the words the table lacks: another set may have brought the same key.
    const std::pair<const char*, const char*> words[] = {
        {"BUILDING_GEM_TREE", "Gem tree"},
        {"TXT_BASE_VIP", "VIP"},
        {"TXT_FRIENDS_GIFT", "Friends' gifts"},
        {"TXT_YOU_CAN_GET", "You can collect"},
        {"TXT_GEMS_NOT_YET_RIPE", "Ripe in"},
        {"TXT_GEMS_NOT_YET_RIPE_TIPS", "The gems are not ripe yet"},
        {"TXT_BASE_COLLECT", "Collect"},
        {"TXT_TREE_GEMS_FACEBOOK_TIPS", "Connect to get gems from your friends"},
        {"TXT_BASE_CONNECTION", "Connect"},
    };
    for (const auto& [key, text] : words) {
        if (texts.find("\"" + std::string(key) + "\":") != std::string::npos) continue;
        appendMembers(texts, "\"" + std::string(key) + "\":\"" + text + "\"");
    }
}

}  // namespace generator
