# Friends, visits, guest books and chat.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MyGuestBook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActiveUserLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatDataInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatClewFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnsMainUI.cpp
)
