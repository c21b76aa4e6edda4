# Notification centre.
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/notification/NotificationCenter.cpp)
