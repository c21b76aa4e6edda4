// The keeper's global values, the stored settings table with its atomic save, the language checks and the button sizes.
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>
#include "Foundation/JsonAccess.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/StringHelper.h"
#include "Foundation/UiUtilText.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"

namespace {

constexpr const char* kSettingFile = "res/conf/setting.sc";
constexpr const char* kLastRoomKey = "setting_lastrmid";

using json_access::member;
using json_access::nullValue;

std::string asText(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// Makes `v[name]` an object (replacing a member of another kind) and returns it.
rapidjson::Value& objectMember(rapidjson::Value& v, const char* name, rapidjson::Document::AllocatorType& alloc) {
    auto it = v.FindMember(name);
    if (it == v.MemberEnd()) {
        v.AddMember(rapidjson::Value(name, alloc), rapidjson::Value(rapidjson::kObjectType), alloc);
        it = v.FindMember(name);
    } else if (!it->value.IsObject()) {
        it->value.SetObject();
    }
    return it->value;
}

}  // namespace

// --- global values --------------------------------------------------------------------

const rapidjson::Value& ScDataManager::getGlobalSc() const {
    if (_data->globals.IsNull()) return _data->globals;
    return member(_data->globals, "s_globals");
}

namespace {

/** A global value as text: an integer written out, a text as it is, a list as "[a,b]" of its
 *  integers and texts; anything else, or no value, is the key itself. */
std::string globalAsText(const rapidjson::Value& v, std::string_view key) {
    if (v.IsInt()) return std::to_string(v.GetInt());
    if (v.IsString()) return asText(v);
    if (v.IsArray()) {
        std::string out = "[";
        bool first = true;
        for (const auto& element : v.GetArray()) {
            if (!first) out += ",";
            first = false;
            if (element.IsInt()) {
                out += std::to_string(element.GetInt());
            } else if (element.IsString()) {
                out += asText(element);
            }
        }
        return out + "]";
    }
    return std::string(key);
}

}  // namespace

const rapidjson::Value& ScDataManager::globalValue(std::string_view key) const {
    const rapidjson::Value* value = _data->globalsIndex.find(key);
    return value != nullptr ? *value : nullValue();
}

std::string ScDataManager::getGlobalValueByKey(const std::string& key) const {
    return globalAsText(globalValue(key), key);
}

int ScDataManager::getGlobalValueByKeyForInt(std::string_view key) {
    // One look-up, and a number taken as it is: every building asks for one every frame.
    const rapidjson::Value& v = getInstance()->globalValue(key);
    if (v.IsInt()) return v.GetInt();
    const std::string text = globalAsText(v, key);
    // strtol, not atoi: a text of digits beyond the int range is clamped, never undefined.
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<int>(n);
}

int ScDataManager::CachedGlobalInt::get() const {
    const uint64_t generation = globalsGeneration();
    const uint64_t packed = _packed.load(std::memory_order_relaxed);
    if ((packed >> 32) == generation) return static_cast<int>(static_cast<uint32_t>(packed));
    const int value = getGlobalValueByKeyForInt(_key);
    _packed.store(generation << 32 | static_cast<uint32_t>(value), std::memory_order_relaxed);
    return value;
}

std::vector<int> ScDataManager::getGlobalValueByKeyForVector(const std::string& key) const {
    const rapidjson::Value& v = globalValue(key);
    if (!v.IsString()) return {};
    return UiUtilText::parseSeparatedByString(std::string(v.GetString(), v.GetStringLength()));
}

// --- settings -------------------------------------------------------------------------

std::string ScDataManager::writableSettingPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kSettingFile;
}

bool ScDataManager::loadSettingSc() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    std::string path = writable.empty() ? std::string() : writableSettingPath();
    if (path.empty() || !files->isFileExist(path)) path = files->fullPathForFilename(kSettingFile);
    parseDocument(_data->setting, path.empty() ? std::string() : files->getStringFromFile(path));
    return true;
}

std::string ScDataManager::settingLeaf(const char* group, const char* leaf) const {
    const rapidjson::Value& v = member(member(member(_data->setting, "s_setting"), group), leaf);
    return v.IsString() ? asText(v) : std::string();
}

bool ScDataManager::getMusic() const { return settingLeaf("sound", "music") == "true"; }

bool ScDataManager::getEffect() const { return settingLeaf("sound", "effect") == "true"; }

std::string ScDataManager::getSettingScLanguageKey() const { return settingLeaf("language", "lgkey"); }

void ScDataManager::setSettingLeaf(const char* group, const char* leaf, const std::string& value) {
    rapidjson::Document& doc = _data->setting;
    auto& alloc = doc.GetAllocator();
    // A missing or malformed table gets the members it needs, so the save still holds the change.
    if (!doc.IsObject()) doc.SetObject();
    rapidjson::Value& groupValue = objectMember(objectMember(doc, "s_setting", alloc), group, alloc);
    rapidjson::Value text(value.data(), static_cast<rapidjson::SizeType>(value.size()), alloc);
    auto it = groupValue.FindMember(leaf);
    if (it == groupValue.MemberEnd()) {
        groupValue.AddMember(rapidjson::Value(leaf, alloc), text, alloc);
    } else {
        it->value = text;
    }
}

bool ScDataManager::saveSetting(const std::string& path) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    _data->setting.Accept(writer);
    return saveJson(std::string(buffer.GetString(), buffer.GetSize()), path);
}

void ScDataManager::setMusic(bool on) {
    setSettingLeaf("sound", "music", on ? "true" : "false");
    saveSetting(writableSettingPath());
}

void ScDataManager::setEffect(bool on) {
    setSettingLeaf("sound", "effect", on ? "true" : "false");
    saveSetting(writableSettingPath());
}

void ScDataManager::setSettingScLanguageKey(const std::string& key, const char* path) {
    setSettingLeaf("language", "lgkey", key);
    saveSetting(path != nullptr ? std::string(path) : writableSettingPath());
}

void ScDataManager::copySettingSC(const char* path) { setSettingScLanguageKey(std::string(), path); }

namespace {

// What the last save wrote; the path is empty when it failed or none was made. Kept beside the
// keeper, not in it: a keeper made again checks the same file on disk.
struct LastSave {
    std::string path;
    std::string text;
    unsigned long long device = 0;
    unsigned long long inode = 0;
};
LastSave g_lastSave;

// Whether `path` still holds the file the last save wrote there, holding `text`: that one is
// on disk and flushed already.
bool holdsLastSave(const std::string& text, const std::string& path) {
    const LastSave& last = g_lastSave;
    if (last.path.empty() || last.path != path || last.text != text) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The same file (one our save flushed) and the same bytes: a rename over it or a write
    // into it since would show as another file or other bytes.
    if (st.st_dev != last.device || st.st_ino != last.inode) return false;
    if (static_cast<unsigned long long>(st.st_size) != text.size()) return false;
    return engine::FileUtils::getInstance()->getStringFromFile(path) == text;
}

}  // namespace

bool ScDataManager::saveJson(const std::string& text, const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The start saves the unchanged table again after the language download; a save costs two
    // flushes to disk.
    bool written = holdsLastSave(text, path);
    if (!written) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? path : path.substr(0, slash);
        files->createDirectory(folder);
        // FileUtils writes a temporary file in the same folder, flushes it and renames it over
        // the table, so a crash or a full disk never leaves a truncated table that the next
        // start prefers.
        written = files->writeStringToFile(text, path);
        g_lastSave = {};
        struct stat st {};
        if (written && ::stat(path.c_str(), &st) == 0) g_lastSave = {path, text, st.st_dev, st.st_ino};
    }
    // The settings are read again from the writable table; when this save is that table, it
    // holds `text` now, so the bytes in hand are parsed instead of read back.
    if (written && path == writableSettingPath()) parseDocument(_data->setting, text);
    else if (files->isFileExist(writableSettingPath())) loadSettingSc();
    return written;
}

void ScDataManager::LogoCheck() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string setting = writableSettingPath();
    if (!files->isFileExist(setting)) {
        copySettingSC(setting.c_str());
        return;
    }
    // Kept as stated: without a downloaded language list the stored choice is dropped.
    if (!files->isFileExist(files->getWritablePath() + "res/sc/language.sc")) {
        setSettingScLanguageKey(std::string());
        return;
    }
    const std::string key = getSettingScLanguageKey();
    if (check_lgKeyIsLanguageSC(key)) {
        _defaultLanguageKey = key;
    } else {
        setSettingScLanguageKey(std::string());
    }
}

// --- languages ------------------------------------------------------------------------

bool ScDataManager::isPlainLanguageKey(const std::string& key) {
    if (key.empty() || key == "." || key == "..") return false;
    return key.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

bool ScDataManager::check_lgKeyIsLanguageSC(const std::string& key) const {
    if (!isPlainLanguageKey(key)) return false;
    for (const auto& row : _data->languages.language) {
        if (row.lgkey == key) return true;
    }
    return false;
}

std::string ScDataManager::check_DeviceLanguageIsLanguageSC(const std::string& language) const {
    const std::string wanted = StringHelper::toLower(language);
    std::string found;
    for (const auto& row : _data->languages.language) {
        if (!isPlainLanguageKey(row.lgkey)) continue;
        for (const auto& name : row.language) {
            if (StringHelper::toLower(name) == wanted) {
                found = row.lgkey;
                break;
            }
        }
    }
    return found;
}

int ScDataManager::getLanguageRmidByLgkey(const std::string& key) const {
    int rmid = -1;
    for (const auto& row : _data->languages.language) {
        if (row.lgkey == key) rmid = row.rmid;
    }
    return rmid;
}

// --- chat and buttons -----------------------------------------------------------------

void ScDataManager::setChatLastrmid(int rmid) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kLastRoomKey, rmid);
    store->flush();
}

int ScDataManager::getChatlastrmid() const { return engine::UserDefault::getInstance()->getIntegerForKey(kLastRoomKey); }

engine::Size ScDataManager::buttonSize(const std::string& text) const {
    return ScaleFactor::getIphoneIpadSize(StringHelper::ParseStringToSize(text));
}

engine::Size ScDataManager::getButtonSize_166X64() const {
    return buttonSize(_data->controls.btnSize.BUTTON_SIZE_166X64);
}

engine::Size ScDataManager::getButtonSize_138X47() const {
    return buttonSize(_data->controls.btnSize.BUTTON_SIZE_138X47);
}
