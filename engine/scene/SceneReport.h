// The game's account of the running scene in its own terms, asked for by the host's "scene" command.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Scene;

/**
 * Appends lines about the scene (never null) to `out`, each ending in "\n". The engine knows
 * nodes only; the game knows what they stand for (its buildings, its bars), so it installs one
 * of these at start and the host prints what it writes.
 */
using SceneReporter = std::function<void(Scene* scene, std::string& out)>;

/** Installs the reporter, replacing the one before; an empty one removes it. Main thread. */
void setSceneReporter(SceneReporter reporter);
/** Runs the installed reporter on the scene; false (nothing appended) without one or without a scene. */
bool reportScene(Scene* scene, std::string& out);

}  // namespace engine
