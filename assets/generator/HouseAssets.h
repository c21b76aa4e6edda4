// The files of the academy, love house and fusion house windows: their pictures, scene files, particles and sounds.
#pragma once

#include "GeneratorOutput.h"

#include <string>
#include <vector>

namespace generator {

/** The frames the houses' windows add to the interface sheet ("res/ui/ui-all.plist"). */
std::vector<Frame> houseFrames();

/** Writes the houses' scene files, armatures and particles below the resource root. */
void writeHouseAssets(Writer& w);

}  // namespace generator
