# Player model: the accounts, the server clock, usage counters, game functions and the feature managers.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AccountHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFunctionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelNotify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeopleInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SayInfoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQAccount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPetBreedInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPetCatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQUserCount.cpp
)
