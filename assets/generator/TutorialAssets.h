// The demo data set's new-player tutorial: its tables' rows, texts and the files the cartoon, the choice panels and the tutorial town load.
#pragma once

#include "GeneratorOutput.h"
#include "TableEdits.h"

#include <string>

namespace generator {

/** Adds the tutorial's rows to `tables` and its words to the text table `texts`, and writes its
 *  pages, faces, sheets and airship below the packaged root. */
void addTutorialAssets(Files& tables, std::string& texts, Writer& w);
/** The sound table's entries of the tutorial ("key,file" texts, comma-separated). */
std::string tutorialSounds();

}  // namespace generator
