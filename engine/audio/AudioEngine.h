// AudioEngine: the headless audio engine, which plays nothing and records every request.
#pragma once

#include "engine/files/ResolvedNames.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/**
 * Main thread only. Every call is appended to calls() with its arguments; calls naming a
 * file also record whether the file resolved through the search paths (a file that does not
 * resolve is still "played": a real engine fails silently there too).
 *
 * Music state: playBackgroundMusic loads the file and plays; pause stops the playing flag;
 * resume and rewind turn it back on when a track is loaded; stop turns it off and keeps the
 * track loaded unless `releaseData`. Volumes are clamped to 0..1 (NaN counts as 0).
 * Effects get ids 1, 2, ... in the order played and never end by themselves.
 */
class AudioEngine {
public:
    struct Call {
        /** The operation's name, e.g. "playEffect". */
        std::string op;
        /** The file named, else "". */
        std::string file;
        /** Whether `file` resolved through the search paths (false without a file). */
        bool resolved = false;
        bool loop = false;
        float pitch = 0.f;
        float pan = 0.f;
        float gain = 0.f;
        /** The volume asked for, before clamping (volume setters). */
        float volume = 0.f;
        /** The effect id given or returned, else 0. */
        unsigned int id = 0;
        bool releaseData = false;
    };

    static AudioEngine* getInstance();
    /** Forgets every call, the music state and the effect ids; volumes back to 1. */
    static void reset();

    // ---- music ----
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _musicPlaying; }
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // ---- effects ----
    /** Returns the new effect's id (1, 2, ...). */
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                            float gain = 1.f);
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    // ---- recording ----
    /** The calls in order; a long run keeps its latest kMaxCalls or more (the older half goes
     *  whenever the record reaches twice that). */
    const std::vector<Call>& calls() const { return _calls; }
    static constexpr std::size_t kMaxCalls = 2048;
    /** The calls of one operation, in order. */
    std::vector<Call> callsOf(const std::string& op) const;
    /** The music file loaded, or "" (none yet, or released by stopBackgroundMusic(true)). */
    const std::string& getCurrentMusic() const { return _music; }

private:
    AudioEngine() = default;
    Call& record(const char* op, const std::string& file = std::string());

    std::vector<Call> _calls;
    // Whether a name resolves: effects sound many times a second.
    ResolvedNames<bool> _resolved;
    std::string _music;
    bool _musicPlaying = false;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    unsigned int _nextEffectId = 1;
};

} // namespace engine
