// UserDefault: the JSON settings file, read once, rewritten whole on every change.
#include "engine/files/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

#include <jansson.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Holds the settings as a jansson object in memory and mirrors it to disk. Getters look a key up
// and convert it; setters build a JSON value and pass it to set, which stores a real change and
// calls writeLocked. _dirty stays set until a write succeeds, so a later set or flush can retry.
// gInstanceMutex guards only the singleton's creation and removal, while each instance's _mutex
// guards its tree and flag.
std::mutex gInstanceMutex;
std::unique_ptr<UserDefault> gInstance;

bool parseDecimalInt(const char* text, int& out) {
    if (*text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // Refuses any tail and anything outside int: "42" passes, "42px" and "3000000000" do not.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard lock(gInstanceMutex);
    // The constructor is private, so std::make_unique could not reach it.
    if (!gInstance) gInstance.reset(new UserDefault());
    return gInstance.get();
}

void UserDefault::destroyInstance() {
    std::lock_guard lock(gInstanceMutex);
    // Pointers handed out by getInstance are invalid after this.
    gInstance.reset();
}

UserDefault::UserDefault() {
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    if (!writable.empty()) _path = writable + "UserDefault.json";
    FileUtils* files = FileUtils::getInstance();
    if (!_path.empty() && files->getFileSize(_path) >= 0) {
        const Data data = files->getDataFromFile(_path);
        json_error_t error;
        _root = json_loadb(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), 0, &error);
        if (_root == nullptr || !json_is_object(_root)) {
            log("UserDefault: \"%s\" is malformed, starting empty", _path.c_str());
            // json_decref accepts null, so one call serves both a failed parse and a root of
            // another kind.
            json_decref(_root);
            _root = nullptr;
        }
    }
    if (_root == nullptr) _root = json_object();
}

UserDefault::~UserDefault() { json_decref(_root); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::lock_guard lock(_mutex);
    const json_t* v = key ? json_object_get(_root, key) : nullptr;
    // The jansson type tests accept null, so a missing key falls through to the default.
    if (json_is_integer(v)) {
        const json_int_t i = json_integer_value(v);
        return i >= INT_MIN && i <= INT_MAX ? static_cast<int>(i) : defaultValue;
    }
    if (json_is_real(v)) {
        const double d = json_real_value(v);
        // 3.0 gives 3 and 3.5 the default. The range is tested before the cast, since converting
        // an out-of-range double to int is undefined.
        return std::isfinite(d) && std::trunc(d) == d && d >= INT_MIN && d <= INT_MAX ? static_cast<int>(d)
                                                                                       : defaultValue;
    }
    int parsed = 0;
    if (json_is_string(v) && parseDecimalInt(json_string_value(v), parsed)) return parsed;
    return defaultValue;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::lock_guard lock(_mutex);
    const json_t* v = key ? json_object_get(_root, key) : nullptr;
    if (json_is_boolean(v)) return json_is_true(v);
    if (json_is_string(v)) {
        const char* s = json_string_value(v);
        if (std::strcmp(s, "true") == 0) return true;
        if (std::strcmp(s, "false") == 0) return false;
    }
    return defaultValue;
}

void UserDefault::setIntegerForKey(const char* key, int value) { set(key, json_integer(value)); }

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, json_boolean(value)); }

// Takes over the caller's reference to `value`: each path either releases it or passes it to
// _root.
void UserDefault::set(const char* key, json_t* value) {
    std::lock_guard lock(_mutex);
    if (key == nullptr || value == nullptr) {
        json_decref(value);
        return;
    }
    // Kinds count in the comparison, so a stored text "1" is replaced by the integer 1.
    if (json_equal(json_object_get(_root, key), value)) {
        json_decref(value);
        return;
    }
    // json_object_set_new consumes the reference even when it fails, so a json_decref here would
    // release it twice.
    if (json_object_set_new(_root, key, value) != 0) {
        log("UserDefault: key \"%s\" not stored (not UTF-8)", key);
        return;
    }
    _dirty = true;
    writeLocked();
}

void UserDefault::flush() {
    std::lock_guard lock(_mutex);
    if (_dirty) writeLocked();
}

// The caller must hold _mutex, which is not recursive and so is not locked again here.
bool UserDefault::writeLocked() {
    if (_path.empty()) {
        log("UserDefault: no sandbox, settings not saved");
        return false;
    }
    // Sorted keys make the text independent of the order in which settings were added.
    char* text = json_dumps(_root, JSON_COMPACT | JSON_SORT_KEYS);
    if (text == nullptr) {
        log("UserDefault: settings could not be encoded");
        return false;
    }
    const bool ok = FileUtils::getInstance()->writeStringToFile(text, _path);
    std::free(text);
    if (ok) _dirty = false;
    return ok;
}

} // namespace engine
