# The UI kit.

# Labels, grey sprite, materials, title bars, three-slice bars, the scene-file factory and the tutorial hand.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/LabelEx.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/GreySprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/MaterialUtil.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/TitleNode.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/JigsawSprite.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/SceneFileFactory.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ArrowsSprite.cpp)

# Buttons, resource buttons, toasts, windows, the window stack and the message dialog.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/BaseButton.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ButtonNormal.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ButtonWithRes.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/ClewFont.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/BaseWindow.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/WindowManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/UI/CommonDialog.cpp)

# The badge counters.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/UI/AirBubblesManager.cpp)
