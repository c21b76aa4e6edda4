# Effect holders: particles, particle batches, armatures, progress timers and loading bars.
pi_engine_test_executable(engine_effects_tests
  ${CMAKE_CURRENT_LIST_DIR}/EffectsFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GaugeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleTest.cpp)
