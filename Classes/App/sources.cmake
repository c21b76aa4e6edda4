# Application shell, loading and platform bridges.

# Sound.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/PetSoundManager.cpp)

# Java bridge, device information, analytics and help desk, HTTP requests, app version.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/AppGrade.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/HelpshiftBridge.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/HttpRequestManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/JavaBridge.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/JniToAndroid.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/LogoScene.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/NDKHelper.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/OSHelper.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/OSInfo.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/PluginFlurryManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/UniqueID_Data.cpp)

# File downloads and 7z unpacking, advertising, local notifications, photo picker.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/AdManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/AdvertManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/DownloadManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/HttpDnsAnswer.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/LocalNotificationManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/PhotoPicker.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Un7z.cpp)

# In-app purchases and the social-network bridge.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/FacebookMgr.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/IOSPayManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/IOSiAP.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/IOSiAP_Bridge.cpp)

# Application object and start-up, logo scene, background reminders.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/GameApplication.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/GameApplicationReminders.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/GameLoadingScene.cpp)

# Login handshake and content updates during login.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/GameLoadingLogic.cpp)

# About, language, settings and invitation windows.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/InviteWindow.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/KOLabout.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/SettingLanguageUI.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/SettingUI.cpp)

# The start's progress lines.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/StageReporter.cpp)
