# Foundation utilities and static game data.

# The data-table codec, the schemas and their row rules.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/JsonMsg.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/MsgDispatcher.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/GameDataSchemas.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/GameDataRules.cpp)

# The data-table keeper.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/ScDataManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/ScDataSettings.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/SpriteProgram.cpp)

# Fingerprints, screen scale, the shorthands, string and archive helpers, Base64.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/CSHA1.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/SHAUtil.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/ScaleFactor.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/Shorthands.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/StringHelper.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/ZBase64.cpp)

# The network code's GLOBAL_* tunables, which the UI kit's wait overlay reads too.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/NetGlobals.cpp)

# Texts, fonts and pictures; sheet unloading; text and number helpers; the timer.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/ResourceManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/NineSlicePanel.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/UiUtilText.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/PercentAction.cpp)

