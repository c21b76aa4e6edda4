// Fuzz target: arbitrary bytes as the keeper's global values, stored settings or a fingerprint file; the first byte picks which.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Foundation/SHAUtil.h"
#include "Foundation/ScDataManager.h"
#include "FuzzFiles.h"
#include "Guide/DownLoadUi.h"
#include "UI/UiUtil.h"

namespace {

// Loads the stored document as globals and reads its members through the differently typed
// accessors. Most results are thrown away: the reads only have to return, whatever type a value
// has.
void readGlobals(ScDataManager* keeper) {
    // The keeper is a singleton, so what an earlier input loaded is dropped before this one is
    // read.
    keeper->freeData();
    keeper->loadLoadingSC();
    const rapidjson::Value& globals = keeper->getGlobalSc();
    if (!globals.IsObject()) return;
    int read = 0;
    for (const auto& member : globals.GetObject()) {
        // Bounds the work per input: the first 32 members are read and the 33rd ends the loop.
        if (++read > 32) break;
        // The length is passed because a JSON key may contain a NUL, where a plain C string would
        // be cut.
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        keeper->getGlobalValueByKey(key);
        ScDataManager::getGlobalValueByKeyForInt(key);
        keeper->getGlobalValueByKeyForVector(key);
        const std::string text = keeper->getGlobalValueByKey(key);
        UiUtil::getJsonForArray(text);
        // Each value read as the invitation's reward list too: never more rewards than bytes.
        if (DownLoadUi::parseRewards(text).size() > text.size()) std::abort();
        UiUtil::getPayRes(key);
    }
}

void readSettings(ScDataManager* keeper) {
    keeper->loadSettingSc();
    const bool music = keeper->getMusic();
    keeper->getEffect();
    keeper->getSettingScLanguageKey();
    // Whatever the stored table held, a switch set is saved and read back.
    keeper->setMusic(!music);
    // Loading again makes the comparison test what was stored and not merely the value in memory:
    // if music was true, false is saved and must come back.
    keeper->loadSettingSc();
    if (keeper->getMusic() == music) std::abort();
}

void readFingerprint(ScDataManager* keeper, std::string_view text) {
    keeper->loadFingerPrintSc("fuzz/fingerprint.sc");
    keeper->getFingerPrintVersion();
    const std::string part = SHAUtil::listPart(text);
    if (!part.empty() && (part.front() != '[' || part.back() != ']' || text.find(part) == std::string_view::npos)) {
        std::abort();
    }
    const std::string input = SHAUtil::listDigestInput(text, SHAUtil::defaultListDigestAffixes());
    // The digest input must be empty exactly when no list part was found, so affixes around
    // nothing do not count as input.
    if (part.empty() != input.empty()) std::abort();
    SHAUtil::getInstance()->checkFingerPrintFileContentSha("fuzz/fingerprint.sc");
}

}  // namespace

// The remainder picks the kind of document: a first byte of 7 gives 1, the settings. The file is
// written before the keeper loads it, and an input of one byte makes an empty document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz_files::root();
    ScDataManager* keeper = ScDataManager::getInstance();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            fuzz_files::write("res/sc/globals.sc", data + 1, size - 1);
            readGlobals(keeper);
            break;
        case 1:
            fuzz_files::write("res/conf/setting.sc", data + 1, size - 1, true);
            readSettings(keeper);
            break;
        default:
            fuzz_files::write("fuzz/fingerprint.sc", data + 1, size - 1);
            readFingerprint(keeper, text);
            break;
    }
    return 0;
}
