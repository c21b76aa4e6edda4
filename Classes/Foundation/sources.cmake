# Foundation utilities and static game data.

# The data-table codec, the schemas and their row rules.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/JsonMsg.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/MsgDispatcher.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/GameDataSchemas.cpp
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/GameDataRules.cpp)

# The data-table keeper.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/Foundation/ScDataManager.cpp)
