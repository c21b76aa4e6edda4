# Application shell, loading and platform bridges.

# Sound.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/PetSoundManager.cpp)

# The platform services the connections use: HTTP requests, analytics, the screen-on switch, and the logo scene.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/HttpRequestManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/LogoScene.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/OSHelper.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/PluginFlurryManager.cpp)
