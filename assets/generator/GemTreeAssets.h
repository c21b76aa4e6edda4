// The demo island's gem tree: its catalogue rows and the words of its window (its scene file is one of the town's).
#pragma once

#include "TableEdits.h"

#include <string>

namespace generator {

/** The gem tree's catalogue row: level 1 of type 2034, yielding 25 gems every 3600 s. */
inline constexpr int kGemTreeBuildingId = 3401;
inline constexpr int kGemTreeYield = 25;
inline constexpr int kGemTreeRipeSeconds = 3600;

/** Adds the tree's level and type rows to `tables` and the words its window shows to the text table `texts`. */
void addGemTreeAssets(Files& tables, std::string& texts);

}  // namespace generator
