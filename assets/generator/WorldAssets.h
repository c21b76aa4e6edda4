// The world map's files of the packaged resource root: the tile map with its cloud outlines, the two sea halves, the island and cloud scenes.
#pragma once

#include "GeneratorOutput.h"

namespace generator {

/** Writes the files the world map loads when the town builds it. */
void writeWorldAssets(Writer& w);

}  // namespace generator
