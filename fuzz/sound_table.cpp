// Fuzz target: arbitrary bytes as the sound table, loaded and every key it gave looked up and played.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "App/Bridges/PetSoundManager.h"
#include "FuzzFiles.h"
#include "engine/audio/AudioEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::root();
    fuzz_files::write("res/conf/music.sc", data, size);
    PetSoundManager* sounds = PetSoundManager::getInstance();
    sounds->loadMusicPlistFile();
    sounds->setIsPlayerEffect(1);
    sounds->setIsPlayerMusic(1);
    for (const PetSoundManager::SoundTable* table : {&sounds->getBaseTable(), &sounds->getGuideTable()}) {
        for (const auto& [key, file] : *table) {
            // A listed sound file is named as it stands, behind the path prefix.
            const std::string name = sounds->getEffectName(key, *table);
            if (file.find(".mp3") != std::string::npos &&
                (name.size() < file.size() || name.compare(name.size() - file.size(), file.size(), file) != 0)) {
                std::abort();
            }
            sounds->playEffect(key);
            sounds->playBGMusic(key, false);
        }
    }
    sounds->stopBGMusic();
    engine::AudioEngine::reset();  // the stand-in records every call; keep the run's memory flat
    return 0;
}
