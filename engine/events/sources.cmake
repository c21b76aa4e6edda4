# Events: touches, listeners, the event dispatcher, custom events and menus.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/events/EventDispatcher.cpp
  ${CMAKE_SOURCE_DIR}/engine/events/EventListener.cpp
  ${CMAKE_SOURCE_DIR}/engine/events/Menu.cpp
  ${CMAKE_SOURCE_DIR}/engine/events/Touch.cpp
)
