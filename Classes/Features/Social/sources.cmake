# Social: friends, visits, guest books and chat.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MyGuestBook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActiveUserLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActiveUserCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuestBookInfoData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuestCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuestMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuestBookWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerGuestbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatDataInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatClewFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnsMainUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FriendsKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FriendCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitPullMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnsFriendUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnsFriendUIGift.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpFeedUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitLoadingPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitLoadingScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitGohomeLoadingScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisitUI.cpp
)
