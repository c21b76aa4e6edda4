# Tests of bitmap fonts, label metrics and the edit box.
pi_engine_test_executable(engine_text_tests
  ${CMAKE_CURRENT_LIST_DIR}/EditBoxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FntParserTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFallbackTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLayoutTest.cpp)
