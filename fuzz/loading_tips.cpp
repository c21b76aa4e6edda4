// Fuzz target: arbitrary bytes as the loading tips table, one tip drawn by weight from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "App/GameLoadingScene.h"
#include "FuzzFiles.h"
#include "Foundation/ScDataManager.h"

namespace {

// Two keys with a text; any other key the table names has none.
void loadTexts() {
    static const bool loaded = [] {
        fuzz_files::root();
        fuzz_files::write("res/language/en.lproj/text.sc", R"({"s_text":{"TIP_A":"Tip a","TIP_B":"Tip b"}})");
        ScDataManager::getInstance()->loadLoadingSC();
        return true;
    }();
    (void)loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    loadTexts();
    fuzz_files::write(GameLoadingScene::kTipsFile, data, size);
    const std::string tip = GameLoadingScene::getLoadingTip();
    // The tip is a text of a key the table names, or none.
    const std::string table(reinterpret_cast<const char*>(data), size);
    if (!tip.empty() && !(tip == "Tip a" && table.find("TIP_A") != std::string::npos) &&
        !(tip == "Tip b" && table.find("TIP_B") != std::string::npos)) {
        std::abort();
    }
    return 0;
}
