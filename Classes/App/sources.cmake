# Application shell: the application object, the logo and loading scenes, the login and the settings windows (the platform bridges are in Bridges/).

# The logo scene and the Java side's messages.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/LogoScene.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/NDKHelper.cpp)

# Application object and start-up, the loading scene, background reminders.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/GameApplication.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/GameApplicationReminders.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/GameLoadingScene.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/SeamsInstall.cpp)

# Login handshake and content updates during login.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/GameLoadingLogic.cpp)

# About, language, settings and invitation windows.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/InviteWindow.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/KOLabout.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/SettingLanguageUI.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/SettingUI.cpp)
