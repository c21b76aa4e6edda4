// Fuzz target: arbitrary bytes as the story table, loaded by a new story manager and walked as the dialogue box would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"
#include "Model/StoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::root();
    fuzz_files::write("res/sc/story.sc", data, size);
    ScDataManager* keeper = ScDataManager::getInstance();
    keeper->freeData();
    keeper->loadLoadingSC();
    auto* manager = new StoryManager();
    for (ZQStory* story : manager->getStoryScVector()) {
        if (story == nullptr) std::abort();
        story->getStid();
        for (const StorySay& line : story->getStorySayVector()) (void)line.say.size();
        for (const StorySayStart& group : story->getStorySayStartVector()) (void)group.size();
        story->getStorySayWinVector();
        story->getStorySayLoseVector();
    }
    manager->release();
    return 0;
}
