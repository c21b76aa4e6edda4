# The feature subsystems: each folder lists its own sources.
foreach(feature WorldMap Kingdom Shop Profile PetCare Building Social Arena Fusion)
  include(${CMAKE_CURRENT_LIST_DIR}/${feature}/sources.cmake OPTIONAL)
endforeach()
