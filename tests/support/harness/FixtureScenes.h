// Harness resets of the scene-file loader library and of the effect holders' shared state.
#pragma once

namespace engine::test {

/** The shared loader library back to the standard classes only. */
void resetNodeLoaderLibrary();
/** Every loaded armature forgotten. */
void resetEffects();

} // namespace engine::test
