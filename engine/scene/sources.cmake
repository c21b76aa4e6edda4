# Scene graph, director, view, device and the headless render pass.
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/NodeSystems.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/Node.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/Scene.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/Layer.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/Director.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/GLView.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/Renderer.cpp)
list(APPEND PI_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/scene/Device.cpp)
