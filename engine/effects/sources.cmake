# Effect holders: particles, particle batches, armatures, progress timers and loading bars.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/effects/Armature.cpp
  ${CMAKE_SOURCE_DIR}/engine/effects/EffectSteps.cpp
  ${CMAKE_SOURCE_DIR}/engine/effects/LoadingBar.cpp
  ${CMAKE_SOURCE_DIR}/engine/effects/ParticleSystemQuad.cpp
  ${CMAKE_SOURCE_DIR}/engine/effects/ProgressTimer.cpp)
