// Shorthands: the one definition of each.
#include "Foundation/Shorthands.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "engine/scene/Director.h"

// Forwards each helper to the singleton or static function that owns the value, caching nothing
// here, so every call asks the owner again. touchLock returns a reference into the ScaleFactor
// instance, so assigning through it changes the lock for all callers.
float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }

engine::Size s(const engine::Size& size) { return ScaleFactor::getIphoneIpadSize(size); }

std::string text(const std::string& key) { return ResourceManager::getInstance()->getLocalizedStringWithKey(key); }

int global(std::string_view key) { return ScDataManager::getGlobalValueByKeyForInt(key); }

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

int& touchLock() { return ScaleFactor::getInstance()->touchLock; }
