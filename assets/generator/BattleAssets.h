// The demo data set's battle: its tables' rows, texts and every file a test battle loads.
#pragma once

#include "GeneratorOutput.h"

#include <string>
#include <utility>
#include <vector>

namespace generator {

// Table documents by file name.
using Files = std::vector<std::pair<std::string, std::string>>;

/** Adds the battle's rows to `tables` and its words to the text table `texts`, and writes its art,
 *  scene files, map, shader, armature and particle files below the packaged root. */
void addBattleAssets(Files& tables, std::string& texts, Writer& w);
/** The sound table's entries of the battle ("key,file" texts, comma-separated). */
std::string battleSounds();

}  // namespace generator
