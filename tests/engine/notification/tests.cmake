# Notification centre: delivery, duplicates, re-entrancy, destroy during a post.
pi_engine_test_executable(engine_notification_tests ${CMAKE_CURRENT_LIST_DIR}/NotificationCenterTest.cpp)
