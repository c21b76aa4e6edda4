// Armature files (JSON, read with Jansson), the armature node and its movement playback.
#include "engine/effects/Armature.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"

#include <jansson.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Turns JSON armature files into named records and plays their movements over time. The manager
// parses a whole file before it publishes anything, then indexes the armatures by name and by the
// file that owns them. A created armature copies its record, owns one animation object and joins
// the armature step list, whose passes drive stepEffect and then the animation's step. Playback
// keeps a serial number that play and stop both raise, so a step can tell when a callback has
// changed the movement under it.
constexpr double kTimeTolerance = 1e-6;

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};

// Leaves `out` untouched on failure. The range test comes before the narrowing because a double
// such as 1e39 is finite yet does not fit in a float.
bool readNumber(const json_t* v, float& out) {
    if (!json_is_number(v)) return false;
    const double d = json_number_value(v);
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

bool readText(const json_t* v, std::string& out) {
    if (!json_is_string(v)) return false;
    out.assign(json_string_value(v), json_string_length(v));
    return true;
}

/** The armatures of one file, or why it cannot be used. */
bool parseArmatures(const std::string& bytes, std::vector<ArmatureData>& out, std::string& why) {
    json_error_t error;
    // The unique_ptr owns the whole tree, and every json_t pointer taken below is borrowed from
    // it, so none may be released or kept past this function. A repeated key inside one object
    // makes the load itself fail.
    std::unique_ptr<json_t, JsonDeleter> root(json_loadb(bytes.data(), bytes.size(), JSON_REJECT_DUPLICATES, &error));
    if (!root || !json_is_object(root.get())) return why = "not JSON", false;
    // A missing key yields null, which the json_is_ checks treat as a mismatch, so absent and
    // wrongly typed values take the same path. The version must be a JSON integer: 1 passes, 1.0
    // does not.
    const json_t* version = json_object_get(root.get(), "armatureFile");
    if (!json_is_integer(version) || json_integer_value(version) != 1) return why = "not armature file version 1", false;
    const json_t* list = json_object_get(root.get(), "armatures");
    if (!json_is_array(list)) return why = "no armatures array", false;
    for (size_t i = 0; i < json_array_size(list); ++i) {
        const json_t* a = json_array_get(list, i);
        ArmatureData data;
        float size[2] = {0.f, 0.f};
        // A missing size is allowed and leaves (0, 0); one that is present must be exactly two
        // non-negative numbers.
        const json_t* jsize = json_is_object(a) ? json_object_get(a, "size") : nullptr;
        if (!json_is_object(a) || !readText(json_object_get(a, "name"), data.name) || data.name.empty())
            return why = "armature " + std::to_string(i) + " has no name", false;
        if (jsize) {
            if (!json_is_array(jsize) || json_array_size(jsize) != 2 || !readNumber(json_array_get(jsize, 0), size[0]) ||
                !readNumber(json_array_get(jsize, 1), size[1]) || size[0] < 0.f || size[1] < 0.f)
                return why = "armature " + std::to_string(i) + " has a bad size", false;
        }
        data.size = Size(size[0], size[1]);
        const json_t* movements = json_object_get(a, "movements");
        if (movements && !json_is_array(movements)) return why = "armature " + std::to_string(i) + " movements", false;
        for (size_t j = 0; movements && j < json_array_size(movements); ++j) {
            const json_t* m = json_array_get(movements, j);
            MovementData movement;
            const json_t* loop = json_is_object(m) ? json_object_get(m, "loop") : nullptr;
            if (!json_is_object(m) || !readText(json_object_get(m, "name"), movement.name) ||
                !readNumber(json_object_get(m, "duration"), movement.duration) || movement.duration < 0.f ||
                (loop && !json_is_boolean(loop)))
                return why = "armature " + std::to_string(i) + " movement " + std::to_string(j), false;
            // An absent loop flag is null here and reads as false.
            movement.loop = json_is_true(loop);
            // Names must be unique because lookup by name returns the first match, which would
            // hide a second movement.
            if (data.movement(movement.name)) return why = "movement repeated in armature " + std::to_string(i), false;
            data.movements.push_back(std::move(movement));
        }
        for (const ArmatureData& earlier : out) {
            if (earlier.name == data.name) return why = "armature " + std::to_string(i) + " repeats a name", false;
        }
        // Armatures parsed before a later failure stay in `out`, so callers must discard it when
        // the result is false.
        out.push_back(std::move(data));
    }
    return true;
}

// Returns a reference to the pointer itself, so destroyInstance can reset it and the next
// getInstance builds a new manager.
ArmatureDataManager*& instanceSlot() {
    static ArmatureDataManager* instance = nullptr;
    return instance;
}

} // namespace

// The pointer refers into `movements`, so it is valid only until that vector changes or its owner
// goes away.
const MovementData* ArmatureData::movement(const std::string& movementName) const {
    for (const MovementData& m : movements) {
        if (m.name == movementName) return &m;
    }
    return nullptr;
}

// ---------------------------------------------------------------- data manager

ArmatureDataManager* ArmatureDataManager::getInstance() {
    ArmatureDataManager*& slot = instanceSlot();
    if (!slot) slot = new ArmatureDataManager();
    return slot;
}

void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    assertMainThread("ArmatureDataManager::addArmatureFileInfo");
    auto* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        log("ArmatureDataManager: \"%s\" not found", path.c_str());
        return;
    }
    // Keyed by resolved path, so two spellings of one file load once. A file that failed to parse
    // is not recorded and is read again on the next call.
    if (_files.count(full)) return;
    std::vector<ArmatureData> armatures;
    std::string why;
    if (!parseArmatures(files->getStringFromFile(full), armatures, why)) {
        log("ArmatureDataManager: \"%s\" cannot be read: %s", path.c_str(), why.c_str());
        return;
    }
    auto& names = _files[full];
    for (ArmatureData& data : armatures) {
        auto it = _armatures.find(data.name);
        // Ownership of the name moves to the new file. If A and B both define "hero" and B loads
        // second, "hero" leaves A's set, and removing A later keeps B's version.
        if (it != _armatures.end() && it->second.file != full) _files[it->second.file].erase(data.name);
        names.insert(data.name);
        // Copied first because the right side of the next assignment is evaluated before the index
        // and moves `data` away, name included.
        const std::string name = data.name;
        _armatures[name] = Entry{std::move(data), full};
    }
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    auto it = _files.find(full);
    if (full.empty() || it == _files.end()) return;
    for (const std::string& name : it->second) {
        auto a = _armatures.find(name);
        if (a != _armatures.end() && a->second.file == full) _armatures.erase(a);
    }
    _files.erase(it);
}

// The pointer leads into the map and dies when the entry is removed or the manager destroyed;
// replacing the armature changes what it points to.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : &it->second.data;
}

// ---------------------------------------------------------------- animation

void ArmatureAnimation::play(const std::string& movement, int /*durationTo*/, int loop) {
    // Only records the new state; START waits for the next step. A pause is not lifted here, so a
    // movement played while paused waits for resume.
    assertMainThread("ArmatureAnimation::play");
    const MovementData* data = _armature ? _armature->getArmatureData().movement(movement) : nullptr;
    if (!data) {
        log("ArmatureAnimation: armature \"%s\" has no movement \"%s\"",
            _armature ? _armature->getArmatureName().c_str() : "", movement.c_str());
        return;
    }
    _movement = data->name;
    _duration = data->duration;
    _loop = loop < 0 ? data->loop : loop != 0;
    _playing = true;
    _started = false;
    _elapsed = 0.0;
    // Tells a step that is in the middle of a callback that its movement is no longer the current
    // one.
    ++_serial;
}

void ArmatureAnimation::stop() {
    _playing = false;
    ++_serial;
}

void ArmatureAnimation::tell(MovementEventType type, unsigned long long serial) {
    if (!_callback || serial != _serial) return;
    // The callback and the id are copied because the callback may install another callback or play
    // another movement, which would overwrite the members while they are in use.
    const MovementEventCallback callback = _callback;
    const std::string id = _movement;
    runGuarded("armature movement event", [&] { callback(_armature, type, id); });
}

void ArmatureAnimation::step(float dt) {
    if (!_playing || _paused) return;
    const unsigned long long serial = _serial;
    if (!_started) {
        // Time counts from this step too, so d/N × N frames end the movement at frame N.
        _started = true;
        tell(MovementEventType::START, serial);
        // The START callback played or stopped something. Going on would charge this dt to the new
        // movement, which must first send its own START on a later step.
        if (serial != _serial) return;
    }
    _elapsed += dt > 0.f ? dt : 0.f;
    // The tolerance absorbs rounding in summed frame times: with a duration of 1, an elapsed
    // 0.9999995 already counts as the end instead of costing one more frame.
    if (_elapsed + kTimeTolerance < _duration) return;
    if (!_loop) {
        // State is settled before the event goes out, so a play call inside the COMPLETE callback
        // is not overwritten afterwards.
        _playing = false;
        _elapsed = _duration;
        tell(MovementEventType::COMPLETE, serial);
        return;
    }
    // One loop end per step; a zero-length loop ends at every step.
    _elapsed = _duration > 0.f ? std::fmod(_elapsed, static_cast<double>(_duration)) : 0.0;
    // A remainder within the tolerance of the end would report the same loop end again on the next
    // step. With a duration of 0.5, an elapsed 1.2 leaves 0.2, while 0.4999995 becomes 0.
    if (_elapsed + kTimeTolerance >= _duration) _elapsed = 0.0;
    tell(MovementEventType::LOOP_COMPLETE, serial);
}

// ---------------------------------------------------------------- armature

Armature::Armature() { _anchorPoint = Vec2(0.5f, 0.5f); }

// The step list holds plain pointers, so the armature must leave it before it dies. The animation
// may outlive it if someone else retained it; clearing its back pointer makes a later play log and
// return.
Armature::~Armature() {
    EffectSteps::forOrder(EffectSteps::kArmatureOrder).remove(this);
    if (_animation) {
        _animation->_armature = nullptr;
        _animation->release();
    }
}

Armature* Armature::create(const std::string& name) {
    assertMainThread("Armature::create");
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        log("Armature: no armature named \"%s\" is loaded", name.c_str());
        return nullptr;
    }
    auto* armature = new Armature();
    armature->init();
    // A copy, so the armature keeps working after its file is removed or the manager is destroyed.
    armature->_data = *data;
    armature->_armatureName = name;
    armature->setName(name);
    armature->setContentSize(data->size);
    armature->_animation = new ArmatureAnimation(armature);
    EffectSteps::forOrder(EffectSteps::kArmatureOrder).add(armature, armature);
    armature->autorelease();
    return armature;
}

void Armature::stepEffect(float dt) {
    if (_animation) _animation->step(dt);
}

} // namespace engine
