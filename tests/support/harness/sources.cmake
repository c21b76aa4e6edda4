# The harness core: environment and reset, frame driver, fixture tree, log capture, time zones.
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/EngineEnv.cpp)
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Reset.cpp)
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameDriver.cpp)
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FixtureTree.cpp)
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LogCapture.cpp)
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScopedTimeZone.cpp)
list(APPEND PI_HARNESS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FixtureArchives.cpp)
