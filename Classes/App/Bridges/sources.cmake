# Platform bridges: the services of the device and the platform that every layer above the model may call.

# Sound.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/PetSoundManager.cpp)

# Java bridge, device information, analytics and help desk, HTTP requests, app version.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/AppGrade.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/HelpshiftBridge.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/HttpRequestManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/JavaBridge.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/JniToAndroid.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/OSHelper.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/OSInfo.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/PluginFlurryManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/UniqueID_Data.cpp)

# File downloads and 7z unpacking, advertising, local notifications, photo picker.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/AdManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/AdvertManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/DownloadManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/HttpDnsAnswer.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/LocalNotificationManager.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/PhotoPicker.cpp
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/Un7z.cpp)

# The social-network bridge.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/FacebookMgr.cpp)

# The start's progress lines.
list(APPEND PI_GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/Classes/App/Bridges/StageReporter.cpp)
