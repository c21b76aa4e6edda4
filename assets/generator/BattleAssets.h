// The demo data set's battle: its tables' rows, texts and every file a test battle loads.
#pragma once

#include "GeneratorKit.h"

#include <string>

namespace generator {

/** Adds the battle's rows to `tables` and its words to the text table `texts`; its art, scene
 *  files, map, shader, armature and particle files go to `packaged` (paths under the root). */
void addBattleAssets(Files& tables, std::string& texts, Files& packaged);

}  // namespace generator
