# Events: touch dispatch order, claims and swallowing, changes during a dispatch, listener life
# cycle with its node, custom events, menus, and the platform touch entries.
pi_engine_test_executable(engine_events_tests
  ${CMAKE_CURRENT_LIST_DIR}/EventsFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/TouchDispatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuAndCustomTest.cpp)
