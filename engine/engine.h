// Umbrella header: every public header of the stand-in engine.
#pragma once

// base
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Containers.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
// scheduler
#include "engine/scheduler/Scheduler.h"
// notification
#include "engine/notification/NotificationCenter.h"
// scene
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
// other modules add their headers below, one block each
// network (HTTP)
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpTransport.h"
// platform: Java side, message bridge, application and entries
#include "platform/Application.h"
#include "platform/Entries.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"
