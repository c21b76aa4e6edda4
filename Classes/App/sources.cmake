# Application shell, loading and platform bridges.

# Sound.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/PetSoundManager.cpp)
