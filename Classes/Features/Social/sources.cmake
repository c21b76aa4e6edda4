# Friends, visits, guest books and chat.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MyGuestBook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActiveUserLayer.cpp
)
