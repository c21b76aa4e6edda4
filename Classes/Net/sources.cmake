# The network core: frames, the socket client, the message managers, the game and chat connections,
# the error handling and the request objects.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChatServerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountListDecoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DispatchMessageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DispatchTalkManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameCutter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameServerLoadingLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadingLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgManagerBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicGuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicSocial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicBreeding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicBuilding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicResearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplyLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SocketClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoreClaims.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserListDecoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitLoadingLogic.cpp
)

# In-app purchases: the store core, its purchase flow and the store manager that owns them.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IOSiAP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IOSiAP_Bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IOSPayManager.cpp
)

# The protocol logic's request families: pet care, shop and purchases, rewards.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicPets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicRewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperationSceneServerLogicShop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolFamilyHelpers.cpp
)
