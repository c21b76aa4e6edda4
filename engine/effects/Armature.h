// Armatures: the armature data read from the project's JSON armature files, and their movement playback.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/effects/EffectSteps.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Armature;

struct MovementData {
    std::string name;
    float duration = 0.f;
    bool loop = false;
};

struct ArmatureData {
    std::string name;
    Size size;
    std::vector<MovementData> movements;
    const MovementData* movement(const std::string& movementName) const;
};

/**
 * The armatures loaded from files of the form
 *   {"armatureFile": 1, "armatures": [{"name": n, "size": [w, h],
 *     "movements": [{"name": m, "duration": seconds, "loop": bool}, ...]}, ...]}
 * Every value is checked for its kind and range; a file that is missing, malformed, of another
 * version, or that repeats a name adds nothing, with one log line. Main thread only.
 */
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    /** Forgets every armature (the test harness between tests). */
    static void destroyInstance();

    /** Loads the file once per resolved path; a later file's armature of the same name replaces
     *  the earlier one. */
    void addArmatureFileInfo(const std::string& path);
    /** Forgets the armatures that file added and that still belong to it. */
    void removeArmatureFileInfo(const std::string& path);
    /** Null when no armature of that name is loaded. */
    const ArmatureData* getArmatureData(const std::string& name) const;

    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

private:
    ArmatureDataManager() = default;
    struct Entry {
        ArmatureData data;
        std::string file;
    };
    std::map<std::string, Entry> _armatures;
    std::map<std::string, std::set<std::string>> _files;  // resolved path -> names it added
};

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

/**
 * Plays one movement of its armature. START comes at the first step after play(); a
 * non-looping movement sends COMPLETE when it reaches its duration and stays stopped; a
 * looping one sends LOOP_COMPLETE at each end and carries the time left over. A callback may
 * play another movement. Owned by its armature.
 */
class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementId)>;

    /** `durationTo` is ignored; `loop` −1 takes the movement's own flag, 0 or 1 force it. An
     *  unknown name logs and changes nothing. */
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    /** Stops without an event; the current movement id stays readable. */
    void stop();
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    /** Playing means started and neither stopped nor complete (pausing does not count). */
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }
    /** "" before the first play. */
    const std::string& getCurrentMovementID() const { return _movement; }
    float getElapsed() const { return static_cast<float>(_elapsed); }
    void setMovementEventCallFunc(MovementEventCallback callback) { _callback = std::move(callback); }

private:
    explicit ArmatureAnimation(Armature* armature) : _armature(armature) {}
    void step(float dt);
    void tell(MovementEventType type, unsigned long long serial);

    Armature* _armature;
    std::string _movement;
    float _duration = 0.f;
    bool _loop = false;
    bool _playing = false;
    bool _started = false;
    bool _paused = false;
    double _elapsed = 0.0;
    unsigned long long _serial = 0;
    MovementEventCallback _callback;

    friend class Armature;
};

/**
 * Anchor (0.5, 0.5), content size the armature's `size`; the node's name is the armature's
 * name. Time is the scaled dt of scheduler system step 2, counted while the node runs and is
 * not paused. Main thread only.
 */
class Armature : public Node, public EffectStepped {
public:
    /** Null when no armature of that name is loaded. */
    static Armature* create(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return _animation; }
    const std::string& getArmatureName() const { return _armatureName; }
    const ArmatureData& getArmatureData() const { return _data; }

    void stepEffect(float dt) override;

protected:
    Armature();

private:
    ArmatureData _data;
    std::string _armatureName;
    ArmatureAnimation* _animation = nullptr;
};

} // namespace engine
