// test::resetAll: one section per module, each a few reset calls in dependency order.
#include "support/harness/Reset.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"
// Each module adds its header here, next to its reset line below.

namespace engine::test {

void resetAll() {
    // ---- scene graph and director: the running scene exits and is cleaned up, the view goes,
    //      the scheduler (timers, updates, queue, time scale) is cleared; system steps stay ----
    Director::getInstance()->reset();

    // ---- notification centre ----
    NotificationCenter::destroyInstance();

    // ---- event dispatcher ----

    // ---- actions ----

    // ---- files, stored settings ----
    UserDefault::destroyInstance();
    FileUtils::getInstance()->reset();

    // ---- textures, sprite frames, programs ----

    // ---- fonts and labels ----

    // ---- scene-file loader library and armatures ----

    // ---- audio ----

    // ---- HTTP ----

    // ---- platform: Java side, message bridge ----

    // ---- device ----
    Device::reset();

    // ---- last: queued functions dropped and the pool drained (objects it frees may
    //      autorelease more, hence the loop) ----
    Director::getInstance()->getScheduler()->clear();
    for (int i = 0; i < 4 && AutoreleasePool::bottom().size() > 0; ++i) AutoreleasePool::bottom().clear();
}

} // namespace engine::test
