// ParticleSystemQuad's timing and auto-removal, and the particle batch holder.
#include "engine/effects/ParticleSystemQuad.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace engine {

namespace {

// Tracks when a particle system is active and when it should leave its parent, without simulating
// particles. Settings come from a property list, and each step of the particle list first runs
// down the duration, then counts the time since the system turned inactive. The batch node only
// holds a texture and a capacity.
constexpr double kTimeTolerance = 1e-6;

// Numeric strings are accepted as well as numbers. A missing key, another type, or a magnitude of
// 1e30 or more gives 0.
float finiteOrZero(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) return 0.f;
    const Value::Type type = it->second.getType();
    if (type != Value::Type::INTEGER && type != Value::Type::FLOAT && type != Value::Type::DOUBLE &&
        type != Value::Type::STRING)
        return 0.f;
    const double d = it->second.asDouble();
    return std::isfinite(d) && std::fabs(d) < 1e30 ? static_cast<float>(d) : 0.f;
}

} // namespace

ParticleSystemQuad::ParticleSystemQuad() { _anchorPoint = Vec2(0.5f, 0.5f); }

// The step list keeps a plain pointer to this object, so it has to be removed here.
ParticleSystemQuad::~ParticleSystemQuad() {
    EffectSteps::forOrder(EffectSteps::kParticleOrder).remove(this);
    if (_texture) _texture->release();
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    assertMainThread("ParticleSystemQuad::create");
    auto* system = new ParticleSystemQuad();
    system->init();
    EffectSteps::forOrder(EffectSteps::kParticleOrder).add(system, system);
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    ParticleSystemQuad* system = create();
    // On failure the system needs no release, since create() already autoreleased it.
    return system->initWithFile(plist) ? system : nullptr;
}

bool ParticleSystemQuad::initWithFile(const std::string& plist) {
    auto* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(plist);
    const ValueMap map = full.empty() ? ValueMap() : files->getValueMapFromFile(full);
    if (map.empty()) {
        log("ParticleSystemQuad: cannot read \"%s\"", plist.c_str());
        return false;
    }
    _plist = full;
    _duration = finiteOrZero(map, "duration");
    _life = finiteOrZero(map, "particleLifespan");
    _lifeVar = finiteOrZero(map, "particleLifespanVariance");
    const auto texture = map.find("textureFileName");
    // Without a usable texture name the current texture stays; a name whose file does not exist
    // clears it.
    if (texture != map.end() && texture->second.getType() == Value::Type::STRING &&
        !texture->second.asString().empty()) {
        const std::string image = files->fullPathFromRelativeFile(texture->second.asString(), full);
        setTexture(files->isFileExist(image) ? Director::getInstance()->getTextureCache()->addImage(image) : nullptr);
    }
    // Also drops inactive time gathered before the file was loaded, which would otherwise count
    // towards auto-removal.
    resetSystem();
    return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void ParticleSystemQuad::stopSystem() {
    _active = false;
    // Calling this on a system that is already inactive restarts the wait for auto-removal.
    _inactiveFor = 0.0;
}

void ParticleSystemQuad::resetSystem() {
    _active = true;
    _elapsed = 0.0;
    _inactiveFor = 0.0;
}

void ParticleSystemQuad::stepEffect(float dt) {
    const double step = dt > 0.f ? dt : 0.0;
    if (_active) {
        // Endless systems do not add to `_elapsed`, so a duration set later starts counting from
        // where it stood.
        if (_duration < 0.f) return;
        _elapsed += step;
        if (_elapsed + kTimeTolerance < _duration) return;
        _active = false;
        // The overshoot counts as inactive time: with a duration of 1 and an elapsed 1.25, the
        // wait starts at 0.25.
        _inactiveFor = _elapsed - _duration;
    } else {
        _inactiveFor += step;
    }
    // A negative variance shortens the wait but never below zero. Lifespan 1 with variance 0.5
    // waits 1.5 seconds; with a sum of 0, removal can happen in the very step that ends the
    // duration.
    const double linger = std::max(0.0, static_cast<double>(_life) + _lifeVar);
    // Removal may drop the last outside reference; the step list retains the node until this call
    // returns. Without a parent the time keeps adding up, so removal follows on a step after it
    // gets one.
    if (_autoRemove && _parent && _inactiveFor + kTimeTolerance >= linger) removeFromParentAndCleanup(true);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* batch = new ParticleBatchNode();
    batch->init();
    batch->setTexture(texture);
    batch->_capacity = capacity;
    batch->autorelease();
    return batch;
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& imageFile, int capacity) {
    return createWithTexture(Director::getInstance()->getTextureCache()->addImage(imageFile), capacity);
}

ParticleBatchNode::~ParticleBatchNode() {
    if (_texture) _texture->release();
}

void ParticleBatchNode::setTexture(Texture2D* texture) {
    // Retaining first keeps the texture alive when the same one is set again.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

} // namespace engine
