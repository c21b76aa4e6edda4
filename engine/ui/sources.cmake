# The engine's scroll view and table cell.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/ui/ScrollView.cpp
  ${CMAKE_SOURCE_DIR}/engine/ui/TableViewCell.cpp)
