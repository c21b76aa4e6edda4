# The network core: frames, the socket client, the message manager and its error hooks.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DispatchMessageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameCutter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgManagerBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetGlobals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SocketClient.cpp
)
