// AudioEngine: request recording and the music and volume state.
#include "engine/audio/AudioEngine.h"

#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"

#include <cmath>

namespace engine {
namespace {

// Appends each request to one call list and keeps the music, volume and effect-id state beside it;
// no sound is produced. Public methods go through record(), which checks the thread, resolves a
// file name if there is one and returns the stored entry, so that the method can fill in its
// remaining arguments before updating its own state. reset() returns the single shared instance to
// its starting values.
float clampVolume(float v) {
    if (!(v > 0.f)) return 0.f;  // NaN included
    return v > 1.f ? 1.f : v;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::reset() {
    AudioEngine* a = getInstance();
    a->_calls.clear();
    a->_resolved.clear();
    a->_music.clear();
    a->_musicPlaying = false;
    a->_musicVolume = 1.f;
    a->_effectsVolume = 1.f;
    a->_nextEffectId = 1;
}

// The returned reference points into _calls, so it holds only until the next record() or reset().
// Callers fill it in at once.
AudioEngine::Call& AudioEngine::record(const char* op, const std::string& file) {
    assertMainThread(op);
    Call call;
    call.op = op;
    call.file = file;
    if (!file.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // Read once, so that the lookup and the stored answer use the same generation.
        const uint64_t generation = files->searchGeneration();
        if (const bool* known = _resolved.find(file, generation)) {
            call.resolved = *known;
        } else {
            call.resolved = !files->fullPathForFilename(file).empty();
            _resolved.remember(file, generation, call.resolved);
        }
    }
    // Trimming in blocks spares a shift of the whole list on each call: at 4096 entries the oldest
    // 2048 go, and the push below makes 2049.
    if (_calls.size() >= 2 * kMaxCalls) _calls.erase(_calls.begin(), _calls.begin() + static_cast<std::ptrdiff_t>(kMaxCalls));
    _calls.push_back(std::move(call));
    return _calls.back();
}

std::vector<AudioEngine::Call> AudioEngine::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : _calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) { record("preloadBackgroundMusic", file); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file).loop = loop;
    _music = file;
    // Depends on the name alone, not on whether it resolved. An empty name also unloads the track,
    // so a later resume stays off.
    _musicPlaying = !file.empty();
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").releaseData = releaseData;
    // Without releaseData this leaves the same state as a pause, so resume or rewind can turn the
    // flag on again.
    _musicPlaying = false;
    if (releaseData) _music.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    _musicPlaying = false;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    _musicPlaying = !_music.empty();
}

void AudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    _musicPlaying = !_music.empty();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The entry keeps the raw request while the state keeps the clamped one: 1.5 is recorded as
    // 1.5 and stored as 1.
    record("setBackgroundMusicVolume").volume = volume;
    _musicVolume = clampVolume(volume);
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Call& call = record("playEffect", file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Ids start at 1, which leaves 0 in an entry to mean that no effect is involved.
    call.id = _nextEffectId++;
    return call.id;
}

void AudioEngine::stopEffect(unsigned int id) { record("stopEffect").id = id; }
void AudioEngine::pauseEffect(unsigned int id) { record("pauseEffect").id = id; }
void AudioEngine::resumeEffect(unsigned int id) { record("resumeEffect").id = id; }
void AudioEngine::stopAllEffects() { record("stopAllEffects"); }
void AudioEngine::pauseAllEffects() { record("pauseAllEffects"); }
void AudioEngine::resumeAllEffects() { record("resumeAllEffects"); }

void AudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
    _effectsVolume = clampVolume(volume);
}

void AudioEngine::preloadEffect(const std::string& file) { record("preloadEffect", file); }
void AudioEngine::unloadEffect(const std::string& file) { record("unloadEffect", file); }

} // namespace engine
