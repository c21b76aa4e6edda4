# Archives: zip and 7z walkers, safe extraction.
pi_engine_test_executable(engine_archive_tests
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StagingWriterTest.cpp)
# The digests the extraction reports are compared with OpenSSL's own.
target_link_libraries(engine_archive_tests PRIVATE OpenSSL::Crypto)
