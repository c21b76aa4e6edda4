# Scheduler: timer rules, pass order, time scale, pausing, the main-thread queue, exceptions.
pi_engine_test_executable(engine_scheduler_tests ${CMAKE_CURRENT_LIST_DIR}/SchedulerTest.cpp)
