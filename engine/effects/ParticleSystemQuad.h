// ParticleSystemQuad: a particle emitter kept as timing state (active, duration, auto-removal) and its texture.
#pragma once

#include "engine/effects/EffectSteps.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/**
 * Anchor (0.5, 0.5), content size 0. Nothing is emitted or drawn; what is kept is when the
 * system is active and when it removes itself. Time is the scaled dt of scheduler system step
 * 3, counted while the node runs and is not paused.
 *
 *  - Active from creation (or resetSystem); with a duration of 0 or more it turns inactive
 *    once that much time has passed; a negative duration (−1) is endless.
 *  - With auto-remove on, it removes itself from its parent with clean-up lifespan +
 *    lifespan variance seconds after it turned inactive (by its duration or stopSystem).
 *  - The texture (`textureFileName`, next to the plist) is retained; a missing one is allowed.
 * Main thread only.
 */
class ParticleSystemQuad : public Node, public EffectStepped {
public:
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

    /** Null when the property list cannot be read (missing, malformed or empty). */
    static ParticleSystemQuad* create(const std::string& plist);
    /** An empty, inactive system of duration 0 (the scene reader fills it with initWithFile). */
    static ParticleSystemQuad* create();
    /** Reads `duration`, `particleLifespan`, `particleLifespanVariance` and `textureFileName`
     *  and makes the system active; false (the system left as it was) when the list cannot be read.
     *  Numbers that are not finite count as 0. */
    bool initWithFile(const std::string& plist);
    ~ParticleSystemQuad() override;

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    /** Turns inactive now; auto-removal then counts from here. */
    void stopSystem();
    /** Active again from the start of its duration. */
    void resetSystem();
    bool isActive() const { return _active; }
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    float getLife() const { return _life; }
    float getLifeVar() const { return _lifeVar; }
    /** Retains the new texture; null clears it. */
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    /** The plist's resolved path ("" for an empty system). */
    const std::string& getPlistFile() const { return _plist; }

    void stepEffect(float dt) override;

protected:
    ParticleSystemQuad();

private:
    PositionType _positionType = PositionType::FREE;
    std::string _plist;
    Texture2D* _texture = nullptr;
    float _duration = 0.f;
    float _life = 0.f;
    float _lifeVar = 0.f;
    bool _active = false;
    bool _autoRemove = false;
    double _elapsed = 0.0;
    double _inactiveFor = 0.0;
};

/** A plain holder of particle systems that records its texture and capacity. Anchor (0, 0). */
class ParticleBatchNode : public Node {
public:
    /** Retains the texture (null allowed). */
    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = 500);
    /** Loads the image through the texture cache; a missing image leaves the holder without
     *  a texture (the cache logs it). */
    static ParticleBatchNode* create(const std::string& imageFile, int capacity = 500);
    ~ParticleBatchNode() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    int getCapacity() const { return _capacity; }

protected:
    ParticleBatchNode() = default;

private:
    Texture2D* _texture = nullptr;
    int _capacity = 0;
};

} // namespace engine
