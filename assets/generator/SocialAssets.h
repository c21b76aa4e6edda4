// The demo data set's social side: the friends' functions and globals, the help a visitor gives, the chat rooms and the visit's pictures.
#pragma once

#include "GeneratorOutput.h"
#include "TableEdits.h"

#include <string>
#include <vector>

namespace generator {

/** The interface sheet's frames of the social window, the visit screens and display, the help-feed window and the chat. */
std::vector<Frame> socialFrames();
/** Adds the social rows to `tables` and their words to the text table `texts`, and writes the visit's loading picture. */
void addSocialAssets(Files& tables, std::string& texts, Writer& w);

}  // namespace generator
