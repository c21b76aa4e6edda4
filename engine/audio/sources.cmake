# The recording audio engine.
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/audio/AudioEngine.cpp)
