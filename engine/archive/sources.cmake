# Archives: zip and 7z entry walkers over libarchive, and safe extraction.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/archive/ArchiveReader.cpp
  ${CMAKE_SOURCE_DIR}/engine/archive/SafeExtract.cpp
  ${CMAKE_SOURCE_DIR}/engine/archive/StagingWriter.cpp
)
