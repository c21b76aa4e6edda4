// UserDefault: small stored settings kept in a JSON object file in the writable folder.
#pragma once

#include <memory>
#include <mutex>
#include <string>

typedef struct json_t json_t;

namespace engine {

/**
 * A singleton, safe on any thread. The settings live in the JSON object file
 * FileUtils::getWritablePath() + "UserDefault.json", read once at the first getInstance().
 *
 * - A missing file starts empty; a file that does not parse as a JSON object starts empty
 *   with a log line (and is replaced at the next write).
 * - Every set that changes a value writes the whole file through FileUtils (temporary file,
 *   then rename), so the file is never left truncated. A set to the value already stored
 *   writes nothing. A write that fails (no sandbox, full disk) logs a line and is retried by
 *   the next set or flush; flush() writes only when something is still unwritten.
 * - A missing key (or a null one) gives the default. So does a value that does not convert:
 *   integers read JSON integers in int range, integral reals in range and texts holding only a
 *   decimal integer in range; bools read JSON true / false and the texts "true" / "false".
 * - Members of other kinds found in the file are kept as they are.
 */
class UserDefault {
public:
    static UserDefault* getInstance();
    /** Forgets the instance (unwritten changes are lost); the next getInstance reads the file
     *  again, as after a restart. */
    static void destroyInstance();

    int getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const char* key, int defaultValue);
    void setIntegerForKey(const char* key, int value);
    bool getBoolForKey(const char* key) { return getBoolForKey(key, false); }
    bool getBoolForKey(const char* key, bool defaultValue);
    void setBoolForKey(const char* key, bool value);
    void flush();

    /** The file this instance keeps; "" when there was no sandbox at its creation. */
    const std::string& getFilePath() const { return _path; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault();
    void set(const char* key, json_t* value);
    bool writeLocked();

    mutable std::mutex _mutex;
    std::string _path;
    json_t* _root = nullptr;
    bool _dirty = false;
};

} // namespace engine
