# Tests of the recording audio engine.
pi_engine_test_executable(engine_audio_tests ${CMAKE_CURRENT_LIST_DIR}/AudioEngineTest.cpp)
