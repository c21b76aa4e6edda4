# Scheduler: timers, updates, system steps, time scale and the main-thread queue.
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scheduler/Scheduler.cpp)
