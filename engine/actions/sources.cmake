# Actions: the action manager and every action the game runs.
list(APPEND PI_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/actions/Action.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/ActionManager.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/ActionTween.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/Animate.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/CompositeActions.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/EaseActions.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/InstantActions.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/IntervalActions.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/NodeActions.cpp
)
