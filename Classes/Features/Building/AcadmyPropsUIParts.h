// AcadmyPropsUIParts: small helpers the research list window's source files share; not for other windows.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "Foundation/Shorthands.h"
#include "Model/ItemManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQResearchInfoLevel.h"
#include "engine/base/Types.h"

namespace acadmy_props {

inline ResearchManager* research() {
    return myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
}

/** The text of `key` with its "<$1>" replaced by `value`. */
inline std::string textWith(const std::string& key, int value) {
    std::string shown = text(key);
    const std::string mark = "<$1>";
    if (const std::size_t at = shown.find(mark); at != std::string::npos)
        shown.replace(at, mark.size(), std::to_string(value));
    return shown;
}

/** How many of the item the player holds; 0 without one or with a count below 1. */
inline int heldItem(int iiid) {
    const ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQUserItem* item = items != nullptr ? items->getUserItemForItemVector(iiid) : nullptr;
    return item != nullptr && item->getValue() > 0 ? item->getValue() : 0;
}

/** A level's three (item, amount per copy) pairs, in stuff order. */
inline std::array<std::pair<int, int>, 3> stuffOf(const ZQResearchLevel& row) {
    return {{{row.getStuff1id(), row.getStuff1value()},
             {row.getStuff2id(), row.getStuff2value()},
             {row.getStuff3id(), row.getStuff3value()}}};
}

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kPayGreen{126, 210, 34};
constexpr engine::Color3B kBlue{90, 170, 197};
constexpr float kToastSeconds = 3.f;
constexpr int kToastFont = 17;
constexpr float kHandRise = 60.f;

}  // namespace acadmy_props
