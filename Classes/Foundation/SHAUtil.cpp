// SHAUtil: digests through CSHA1 and the server, content and per-file checks of fingerprint files.
#include "Foundation/SHAUtil.h"

#include <cstring>

#include "Foundation/CSHA1.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "engine/files/FileUtils.h"

SHAUtil* SHAUtil::getInstance() {
    static SHAUtil* instance = new SHAUtil();
    return instance;
}

ListDigestAffixes SHAUtil::defaultListDigestAffixes() { return {"pi-fingerlist", "-files"}; }

SHAUtil::SHAUtil() : _affixes(defaultListDigestAffixes()) {}

std::string SHAUtil::getHashString(const std::string& text) {
    CSHA1 sha;
    sha.Update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    sha.Final();
    _lastStringDigest = sha.lowerHex();
    return _lastStringDigest;
}

std::string SHAUtil::getHashFile(const std::string& path) {
    CSHA1 sha;
    if (path.empty() || !sha.HashFile(path)) {
        _lastFileDigest.clear();
        return {};
    }
    sha.Final();
    _lastFileDigest = sha.lowerHex();
    return _lastFileDigest;
}

std::string SHAUtil::listPart(std::string_view text) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {};
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos || open > close) return {};
    return std::string(text.substr(open, close - open + 1));
}

std::string SHAUtil::listDigestInput(std::string_view text, const ListDigestAffixes& affixes) {
    const std::string list = listPart(text);
    if (list.empty()) return {};
    return affixes.prefix + list + affixes.suffix;
}

bool SHAUtil::digestMatchesServerSha(const std::string& digest, const std::string& hash) {
    int count = 0;
    const std::string decoded = ZBase64().Decode(hash.data(), static_cast<int>(hash.size()), count);
    const std::string expected(decoded.c_str());  // up to the first zero byte
    return !digest.empty() && digest == expected;
}

bool SHAUtil::checkFingerFileByServerSha(const std::string& path, const std::string& hash) {
    return digestMatchesServerSha(getHashFile(engine::FileUtils::getInstance()->fullPathForFilename(path)), hash);
}

bool SHAUtil::checkFingerPrintFileContentSha(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) return false;
    return checkFingerPrintTextContentSha(files->getStringFromFile(full));
}

bool SHAUtil::checkFingerPrintTextContentSha(const std::string& text) {
    const std::string input = listDigestInput(text, _affixes);
    if (input.empty()) return false;
    return getHashString(input) == ScDataManager::getInstance()->getFingerPrintSHA();
}

bool SHAUtil::checkScShaByFingerPrint(const std::string& prefix) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    for (const auto& row : ScDataManager::getInstance()->getFingerPrintSc().files) {
        const std::string name = prefix + row.file;
        std::string full;
        if (files->isAbsolutePath(name)) {
            full = name;
        } else if (!writable.empty() && files->isFileExist(writable + name)) {
            full = writable + name;
        } else {
            full = files->fullPathForFilename(name);
        }
        const std::string digest = getHashFile(full);
        // A file that cannot be read must not pass on a row whose "sha" is empty.
        if (digest.empty() || digest != row.sha) return false;
    }
    return true;
}
