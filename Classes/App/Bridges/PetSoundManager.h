// PetSoundManager: background music and sound effects by key, through the sound table and the player's switches.
#pragma once

#include <map>
#include <string>

namespace engine {
class AudioEngine;
}

/**
 * The process-wide sound player, made on first use. Keys map to files through the "base" and
 * "guide" lists of "res/conf/music.sc" (texts "key,file"; the base list is asked first). A
 * file name without ".mp3" is a text key, replaced by its localized text; every file gets
 * the global "GLOBAL_MUSIC_IOS_PATH" in front. A key neither list knows plays nothing (one
 * log line); a missing or malformed table leaves both lists empty (one log line). The music
 * and effect switches start from the settings table; the settings window changes the stored
 * settings itself and then calls the setters. Main thread only.
 */
class PetSoundManager {
public:
    using SoundTable = std::map<std::string, std::string>;

    static PetSoundManager* getInstance();
    /** Deletes the singleton; the next getInstance reads the switches and the table again
     *  (used by a restart and by tests). */
    static void destroyInstance();

    virtual int getIsPlayerMusic() { return _music; }
    virtual void setIsPlayerMusic(int on) { _music = on; }
    virtual int getIsPlayerEffect() { return _effect; }
    virtual void setIsPlayerEffect(int on) { _effect = on; }

    /** Refills both lists from "res/conf/music.sc". */
    void loadMusicPlistFile();
    /** The file of `key` in `table`, with the path prefix; "" when the table lacks the key. */
    std::string getEffectName(const std::string& key, const SoundTable& table) const;
    /** Plays the key's file once when effects are on; returns the effect id, 0 when nothing played. */
    unsigned int playEffect(const std::string& key);
    /** Always stops the current music; then, when music is on, plays the key's file. */
    void playBGMusic(const std::string& key, bool loop);
    void stopBGMusic();
    void pauseBGMusic();
    void resumeBGMusic();
    void setBackgroundMusicVolume(float volume);
    /** True when `part` does not occur in `text`; false when it does, and for an empty `part`. */
    static bool hasPrefix(const std::string& text, const std::string& part);

    const SoundTable& getBaseTable() const { return _baseTable; }
    const SoundTable& getGuideTable() const { return _guideTable; }

    PetSoundManager(const PetSoundManager&) = delete;
    PetSoundManager& operator=(const PetSoundManager&) = delete;

protected:
    PetSoundManager();
    virtual ~PetSoundManager() = default;

private:
    /** The file of `key` from the base list, else the guide list; "" when neither has it. */
    std::string fileFor(const std::string& key) const;

    SoundTable _guideTable;
    SoundTable _baseTable;
    engine::AudioEngine* _audio = nullptr;
    int _music = 0;
    int _effect = 0;
};
