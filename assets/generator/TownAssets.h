// The town's files of the packaged resource root: the island map and its halves, building and overlay scenes, figure sheets, the display's pictures.
#pragma once

#include "GeneratorOutput.h"

#include <string>
#include <vector>

namespace generator {

/** The scene files the demo catalogue's buildings name (their "rsbase"). */
inline constexpr const char* kAcademyScene = "building_academy.ccbi";
inline constexpr const char* kFoodFactoryScene = "building_food_factory.ccbi";
inline constexpr const char* kFlagScene = "building_flag.ccbi";
inline constexpr const char* kGemTreeScene = "building_gem_tree.ccbi";
/** The art base of the demo pets' breed ("rsbase" without its ".ccbi"). */
inline constexpr const char* kPetArtBase = "petbreed_10";

/** The frames the town adds to a sheet the start already loads ("res/ui/ui-all.plist", the collect particles). */
std::vector<Frame> withTownFrames(const std::string& plist, std::vector<Frame> frames);

/** The entries of the sound table's "base" list for the town's sounds: "key,file" texts joined by ",". */
std::string townSounds();

/** A building's scene file of that size, with every timeline the town runs on a building. */
std::string buildingScene(int w, int h);

/** A footprint lattice of n × n tiles, every cell blocked: 3n rows of 3n values. */
std::string blockedLattice(int n);

/** Writes a pet breed's town figure, whose art base is `base` ("petbreed_<pbid>"): its sheet and its scene file. */
void writePetFigure(Writer& w, const std::string& base);
/** Writes a person's town figure, whose rsbase is `base`: its sheet and its scene file. */
void writeHeroFigure(Writer& w, const std::string& base);

/** Writes the town's files below the resource root. */
void writeTownAssets(Writer& w);

}  // namespace generator
