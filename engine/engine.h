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
// render: textures, sheets, sprites, shaders, drawing and clipping
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLConstants.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/ImageProbe.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
// text: bitmap fonts, layout, labels, edit box
#include "engine/text/BMFontParser.h"
#include "engine/text/EditBox.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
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
// actions: the action manager and every action the game runs
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
// events: touches, listeners, dispatcher, menus
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Menu.h"
#include "engine/events/Touch.h"
// platform: touch entries
#include "platform/TouchEntries.h"
// files, property lists, stored settings
#include "engine/files/Data.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/files/UserDefault.h"
// archives
#include "engine/archive/ArchiveReader.h"
#include "engine/archive/SafeExtract.h"
// scene files: loaders, reader, timelines
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneInterfaces.h"
#include "engine/scenefile/SceneReader.h"
// effect holders: particles, armatures, progress timers, loading bars
#include "engine/effects/Armature.h"
#include "engine/effects/EffectSteps.h"
#include "engine/effects/LoadingBar.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/effects/ProgressTimer.h"
// scroll view and table cell
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
// tile maps
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXParser.h"
#include "engine/tilemap/TMXTiledMap.h"
// audio
#include "engine/audio/AudioEngine.h"
