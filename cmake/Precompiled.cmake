# Precompiled headers for a build that compiles everything afresh, as the CI does: the standard,
# engine and model headers that nearly every file of the engine and the game reads are parsed
# once per target instead of once per file. Off by default: a compiler cache keeps no use of them.
option(PI_PCH "Precompile the headers most files of the engine and the game read" OFF)

set(PI_PCH_STD <algorithm> <cstdint> <functional> <map> <memory> <set> <string> <unordered_map> <utility> <vector>)
set(PI_PCH_ENGINE
    <engine/base/Ref.h> <engine/base/Types.h> <engine/scene/Node.h> <engine/scene/Scene.h> <engine/scene/Layer.h>
    <engine/scene/Director.h> <engine/render/Sprite.h> <engine/text/Label.h> <engine/actions/IntervalActions.h>
    <engine/actions/CompositeActions.h> <engine/actions/InstantActions.h> <engine/events/EventDispatcher.h>
    <engine/events/EventListener.h> <engine/notification/NotificationCenter.h>)
set(PI_PCH_GAME
    "${CMAKE_SOURCE_DIR}/Classes/Model/ZQAccount.h" "${CMAKE_SOURCE_DIR}/Classes/Foundation/ScDataManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/UI/UiUtil.h" "${CMAKE_SOURCE_DIR}/Classes/Foundation/ResourceManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/UI/BaseWindow.h" "${CMAKE_SOURCE_DIR}/Classes/UI/ButtonNormal.h")

# The game's test programs share one header precompiled once per build (pi_test_precompile): the
# test framework and the harness besides the game's headers, as most test files read them.
set(PI_PCH_TEST <gtest/gtest.h> <chrono> <cmath> <filesystem> <thread>
    "${CMAKE_SOURCE_DIR}/Classes/UI/WindowManager.h" "${CMAKE_SOURCE_DIR}/Classes/UI/CommonDialog.h"
    "${CMAKE_SOURCE_DIR}/Classes/Model/ZQUserCount.h" "${CMAKE_SOURCE_DIR}/Classes/Net/CMessage.h"
    "${CMAKE_SOURCE_DIR}/tests/support/harness/Touches.h" "${CMAKE_SOURCE_DIR}/tests/support/harness/EngineEnv.h"
    # Read by a quarter or more of the game's test files and not by the headers above: the managers,
    # the connections and their wire messages, the fake servers and the shared fixtures.
    <user_loading.pb.h> <user_function.pb.h> <engine/tilemap/TMXTiledMap.h>
    "${CMAKE_SOURCE_DIR}/Classes/Model/AccountManager.h" "${CMAKE_SOURCE_DIR}/Classes/Model/PetsManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/Model/ItemManager.h" "${CMAKE_SOURCE_DIR}/Classes/Model/BuildingManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/Model/ResearchManager.h" "${CMAKE_SOURCE_DIR}/Classes/Model/GameFunctionManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/Model/NoviceScriptManager.h" "${CMAKE_SOURCE_DIR}/Classes/Model/GuideScriptManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/Net/DispatchMessageManager.h" "${CMAKE_SOURCE_DIR}/Classes/Net/SocketClient.h"
    "${CMAKE_SOURCE_DIR}/Classes/Net/OperationSceneServerLogic.h" "${CMAKE_SOURCE_DIR}/Classes/Net/ChatServerLogic.h"
    "${CMAKE_SOURCE_DIR}/Classes/App/Bridges/PetSoundManager.h" "${CMAKE_SOURCE_DIR}/Classes/App/Bridges/AdvertManager.h"
    "${CMAKE_SOURCE_DIR}/Classes/App/Bridges/HttpRequestManager.h" "${CMAKE_SOURCE_DIR}/Classes/UI/ArrowsSprite.h"
    "${CMAKE_SOURCE_DIR}/Classes/UI/AirBubblesManager.h" "${CMAKE_SOURCE_DIR}/Classes/UI/TableViewPet.h"
    "${CMAKE_SOURCE_DIR}/Classes/Scene/Town/Map/MapManager.h" "${CMAKE_SOURCE_DIR}/Classes/Features/Social/ChatDataInfo.h"
    "${CMAKE_SOURCE_DIR}/tests/support/fakes/FakeServer.h" "${CMAKE_SOURCE_DIR}/tests/support/fakes/ServerFailures.h"
    "${CMAKE_SOURCE_DIR}/tests/support/ui/UiFixture.h" "${CMAKE_SOURCE_DIR}/tests/support/ui/WindowFixture.h"
    "${CMAKE_SOURCE_DIR}/tests/support/tables/TableRows.h" "${CMAKE_SOURCE_DIR}/tests/Model/ModelTestEnv.h"
    "${CMAKE_SOURCE_DIR}/tests/Net/ConnectionFixture.h")

# pi_precompile(TARGET [ENGINE] [GAME]): the standard headers, and the engine's or also the game's.
function(pi_precompile target)
  if(NOT PI_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "ENGINE;GAME" "" "" ${ARGN})
  set(headers ${PI_PCH_STD})
  if(ARG_ENGINE OR ARG_GAME)
    list(APPEND headers ${PI_PCH_ENGINE})
  endif()
  if(ARG_GAME)
    list(APPEND headers ${PI_PCH_GAME})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# pi_test_precompile(TARGET): TARGET, a game test program, reads the header of test_pch (tests/).
function(pi_test_precompile target)
  if(PI_PCH AND TARGET test_pch)
    target_precompile_headers(${target} REUSE_FROM test_pch)
  endif()
endfunction()
