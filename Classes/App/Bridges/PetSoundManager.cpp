// PetSoundManager: the sound table, the switches and the calls to the audio engine.
#include "App/Bridges/PetSoundManager.h"

#include <rapidjson/document.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTableFile = "res/conf/music.sc";
constexpr const char* kPathGlobal = "GLOBAL_MUSIC_IOS_PATH";

// A plain pointer rather than a function-local static, so that destroyInstance can clear it and
// getInstance can build a new player. Pointers obtained before destroyInstance are dangling
// afterwards.
PetSoundManager* g_instance = nullptr;

// Adds to the table without clearing it; loadMusicPlistFile empties both tables first. A missing
// or non-array list adds nothing.
void fillTable(const rapidjson::Value& music, const char* list, PetSoundManager::SoundTable& table) {
    const auto member = music.FindMember(list);
    if (member == music.MemberEnd() || !member->value.IsArray()) return;
    for (const rapidjson::Value& entry : member->value.GetArray()) {
        if (!entry.IsString()) continue;
        const std::string text(entry.GetString(), entry.GetStringLength());
        // Only the first comma splits: "click,a/b.mp3" gives key "click" and file "a/b.mp3". An
        // entry without a comma, such as "click", is both key and file. With ",b.mp3" or "click,"
        // one side is empty and the entry is skipped.
        const size_t comma = text.find(',');
        const std::string key = comma == std::string::npos ? text : text.substr(0, comma);
        const std::string file = comma == std::string::npos ? text : text.substr(comma + 1);
        if (key.empty() || file.empty()) continue;
        // When a key occurs twice in one list, the later entry wins.
        table[key] = file;
    }
}
} // namespace

PetSoundManager* PetSoundManager::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new PetSoundManager();
        g_instance->loadMusicPlistFile();
    }
    return g_instance;
}

void PetSoundManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// The switches are read from the settings once, here; later changes reach this object only through
// the setters. The sound tables stay empty until getInstance calls loadMusicPlistFile.
PetSoundManager::PetSoundManager()
    : _audio(engine::AudioEngine::getInstance()),
      _music(ScDataManager::getInstance()->getMusic() ? 1 : 0),
      _effect(ScDataManager::getInstance()->getEffect() ? 1 : 0) {}

void PetSoundManager::loadMusicPlistFile() {
    _baseTable.clear();
    _guideTable.clear();
    const std::string text = ScDataManager::getInstance()->getStringToFile(kTableFile);
    rapidjson::Document doc;
    // Iterative: a downloaded table with hostile nesting must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    // Both tables are already cleared at this point, so a failed reload leaves no old entries
    // behind.
    if (text.empty() || doc.HasParseError() || !doc.IsObject()) {
        engine::log("PetSoundManager: no sound table in \"%s\"", kTableFile);
        return;
    }
    const auto music = doc.FindMember("s_music");
    if (music == doc.MemberEnd() || !music->value.IsObject()) return;
    fillTable(music->value, "base", _baseTable);
    fillTable(music->value, "guide", _guideTable);
}

bool PetSoundManager::hasPrefix(const std::string& text, const std::string& part) {
    if (part.empty()) return false;
    // The search covers the whole text, not just its start or end: "a.mp3" and "a.mp3x" both give
    // false for ".mp3", while "a" gives true.
    return text.find(part) == std::string::npos;
}

std::string PetSoundManager::getEffectName(const std::string& key, const SoundTable& table) const {
    const auto it = table.find(key);
    if (it == table.end()) return std::string();
    std::string name = it->second;
    // A name without the extension is a text key, so a language can bring its own sound.
    if (hasPrefix(name, ".mp3")) name = ResourceManager::getInstance()->getLocalizedStringWithKey(name);
    // The path goes in front after any localization, so a localized text must hold the file name
    // without that path.
    return ScDataManager::getInstance()->getGlobalValueByKey(kPathGlobal) + name;
}

std::string PetSoundManager::fileFor(const std::string& key) const {
    std::string file = getEffectName(key, _baseTable);
    // The guide list is asked only when the base list has no answer, so a key in both plays the
    // base file.
    if (file.empty()) file = getEffectName(key, _guideTable);
    if (file.empty()) engine::log("PetSoundManager: no sound for key \"%s\"", key.c_str());
    return file;
}

unsigned int PetSoundManager::playEffect(const std::string& key) {
    // Checked before the lookup, so with effects off even an unknown key writes no log line.
    if (_effect == 0 || key.empty()) return 0;
    const std::string file = fileFor(key);
    if (file.empty()) return 0;
    return _audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void PetSoundManager::playBGMusic(const std::string& key, bool loop) {
    // The stop comes before every check, so a call with music off, an empty key or an unknown key
    // leaves silence instead of the previous track.
    _audio->stopBackgroundMusic();
    if (_music == 0 || key.empty()) return;
    const std::string file = fileFor(key);
    if (file.empty()) return;
    _audio->playBackgroundMusic(file, loop);
    if (!_audio->isBackgroundMusicPlaying()) _audio->rewindBackgroundMusic();
}

// Stopping, pausing and resuming go straight to the engine; among the playback methods only
// playBGMusic looks at the _music switch.
void PetSoundManager::stopBGMusic() { _audio->stopBackgroundMusic(false); }

void PetSoundManager::pauseBGMusic() { _audio->pauseBackgroundMusic(); }

void PetSoundManager::resumeBGMusic() { _audio->resumeBackgroundMusic(); }

void PetSoundManager::setBackgroundMusicVolume(float volume) {
    if (_audio != nullptr) _audio->setBackgroundMusicVolume(volume);
}
