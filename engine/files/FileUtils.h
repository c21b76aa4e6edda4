// FileUtils: the packaged root, search paths, file reading, sandboxed writing and property lists.
#pragma once

#include "engine/base/Value.h"
#include "engine/files/Data.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/**
 * The one file service of the engine (a singleton, safe on any thread: the roots and the
 * search paths sit under a lock, and every call works on a copy of them).
 *
 * Reading goes through the search paths and is not filtered: a name the game's own tables
 * give is read where it is found. Writing and deleting happen only inside the sandbox root S:
 * every write operation refuses (returns false and logs one line) a path that is not absolute,
 * whose lexically normalised form lies outside S, that reaches out of S through a symbolic
 * link of an existing component, or that names S or the writable folder S + "files/" itself.
 * With no sandbox set, every write fails with a log line.
 *
 * Paths are plain byte strings with "/" separators; folders returned end in "/".
 */
class FileUtils {
public:
    static FileUtils* getInstance();

    /** Back to the start state: no packaged root, no sandbox, search paths [packaged root]. */
    void reset();

    // --- roots -------------------------------------------------------------------------
    /** The read-only packaged root; relative names and search-path entries resolve inside it. */
    void setDefaultResourceRootPath(const std::string& path);
    /** Ends in "/", or "" when none is set. */
    std::string getDefaultResourceRootPath() const;
    /**
     * Sets the sandbox root S (absolute; "" removes it) and creates S and S + "files/" when
     * missing. A relative path is refused with a log line and leaves no sandbox.
     */
    void setSandboxRoot(const std::string& path);
    /** Ends in "/", or "" when none is set. */
    std::string getSandboxRoot() const;
    /** S + "files/", or "" when no sandbox is set. */
    std::string getWritablePath() const;

    // --- search paths ------------------------------------------------------------------
    /**
     * Each entry gets a trailing "/", relative entries are prefixed with the packaged root,
     * and the packaged root is appended unless the list already holds it, so packaged files
     * are always found last. Empty entries are dropped.
     */
    void setSearchPaths(const std::vector<std::string>& paths);
    /** Appends at the very end (after the packaged root), or inserts at the front. A folder
     *  already on the list is not appended again (it would answer nothing new). */
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    /**
     * An absolute name is returned when it exists; a relative one gives the first
     * searchPath + name that exists (file or folder); otherwise "".
     *
     * Where a relative name was found is remembered (misses are not), and a remembered path
     * is checked with one stat before it is given: a file removed since is searched for
     * again. A search also remembers which folders of the names it looked for are missing
     * under each search path, and skips those paths for later names in the same folder; a
     * name found nowhere is searched for again in full. What is remembered is dropped
     * whenever the answer could change otherwise: a change of the packaged root, the sandbox
     * or the search paths (but for a folder added at the end), every write of this service
     * (files written, folders made, removed or renamed), every extraction (`extractAll`), and
     * filesChanged(). Code that adds files or folders to a searched folder by other means
     * must call filesChanged(), or a copy shadowing one found later on the search path goes
     * unseen.
     */
    std::string fullPathForFilename(const std::string& filename) const;
    /** Forgets every remembered search answer; for files added or moved past this service. */
    void filesChanged();
    /** Moves on whenever the remembered answers are dropped (see fullPathForFilename) and
     *  whenever a folder is added at the end, and never repeats: a cache that keeps what it
     *  found or missed for a name may skip resolving that name again while the value it saw
     *  holds. Any thread. */
    uint64_t searchGeneration() const { return _foundGeneration.load(std::memory_order_acquire); }
    /** Resolved like fullPathForFilename, but only regular files count. */
    bool isFileExist(const std::string& filename) const;
    /** Resolved like fullPathForFilename, but only folders count. */
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    /** The lexical normal form of a path, without a trailing "/" (but for "/" itself): no "."
     *  steps or doubled slashes; links are not followed. */
    static std::string lexicalPath(const std::string& path);
    /** The folder of `relativeFile` (up to its last "/") + `filename`, with no search; an
     *  absolute `filename` is returned as it is. */
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;

    // --- reading -----------------------------------------------------------------------
    /** The whole file found for `filename`; "" when it is missing or unreadable. */
    std::string getStringFromFile(const std::string& filename) const;
    /** The whole file found for `filename`; a null block when it is missing or unreadable. */
    Data getDataFromFile(const std::string& filename) const;
    /** Bytes of the regular file found for `filename`; -1 when there is none. */
    long getFileSize(const std::string& filename) const;

    // --- sandboxed writing -------------------------------------------------------------
    /**
     * Writes a temporary file next to `fullPath`, flushes it to disk and renames it over the
     * target, so the old file stays whole when the write cannot complete. The folder must
     * exist. The file gets mode 0644.
     */
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const Data& data, const std::string& fullPath);
    /** The sizes of the saves above that succeeded so far in this process, in their order (for
     *  measurements; only the first 4096 are kept). Any thread. */
    static std::vector<std::size_t> savedSizes();
    /** Creates the folder and its missing parents (mode 0755); true when it exists after. */
    bool createDirectory(const std::string& dirPath);
    /** Removes the folder with everything below it; links inside are removed, never followed. */
    bool removeDirectory(const std::string& dirPath);
    /** Removes a file (not a folder); false when it is missing. */
    bool removeFile(const std::string& filePath);
    /** Renames within the sandbox; both paths are checked. */
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);
    /** Whether a write to `path` would pass the sandbox checks above (logs nothing). */
    bool isInsideSandbox(const std::string& path) const;
    /** Whether it would pass them with no link on the way from the sandbox root to `path`
     *  (up to its first missing component): then `path` and each folder above it up to the
     *  root resolve to themselves. False says nothing either way (logs nothing). */
    bool isPlainlyInsideSandbox(const std::string& path) const;

    // --- property lists ----------------------------------------------------------------
    /**
     * XML property lists (dict, array, string, integer, real, true, false, date kept as
     * text, data decoded into a string of bytes). A binary list, malformed XML, a root of
     * another kind, nesting deeper than 256 or a missing file gives an empty result and
     * one log line.
     */
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    /** `data` may be null when `size` is 0; a negative size counts as 0. */
    ValueMap getValueMapFromData(const char* data, int size) const;

private:
    FileUtils() = default;

    struct Roots {
        std::string packaged;
        std::string sandbox;
        std::vector<std::string> searchPaths;
    };
    Roots snapshot() const;
    std::string resolve(const std::string& filename, int kind) const;
    /** The search paths in effect (the packaged root alone before any were set). */
    std::shared_ptr<const std::vector<std::string>> searchList() const;
    // Makes _searchList again after a change of the paths or the packaged root; under the lock.
    void searchPathsChangedLocked();
    /** Where `filename` was found for `kind`, or ""; with `generation`, the search generation
     *  read under the same lock. */
    std::string rememberedAnswer(const std::string& filename, int kind, uint64_t* generation = nullptr) const;
    /** Null on success; otherwise why the path may not be written. `plain`, when given, is
     *  set when success came with no link on the way. */
    const char* sandboxRefusal(const std::string& path, bool* plain = nullptr) const;
    bool checkWrite(const char* operation, const std::string& path) const;
    std::string normalisedEntry(const std::string& path, const std::string& packaged) const;

    /** Whether the folder is known to be missing (nothing is looked at). */
    bool folderKnownMissing(const std::string& folder) const;
    /** Whether the folder is missing (a stat, or a missing folder above it below the search
     *  path's own folder of `searchDirLength` bytes); the answer is remembered. */
    bool folderMissing(const std::string& folder, size_t searchDirLength, uint64_t generation) const;
    // Drops what resolve() remembered; under the lock.
    void forgetFoundLocked() const;

    mutable std::mutex _mutex;
    // Per kind of lookup (any, file, folder): relative name → the path it was found at.
    mutable std::unordered_map<std::string, std::string> _found[3];
    // Folders of searched names below a search path → whether they exist, so that a search
    // skips the paths where the name's folder is missing.
    mutable std::unordered_map<std::string, bool> _folders;
    // Moves on at every drop (under the lock), so a search that raced with a change does not
    // store its answer, and at every other change that could turn a miss into a find.
    mutable std::atomic<uint64_t> _foundGeneration{0};
    std::string _packagedRoot;
    std::string _sandboxRoot;
    std::vector<std::string> _searchPaths;
    bool _searchPathsSet = false;
    // What resolve() walks, replaced whole on every change so a lookup need not copy it.
    std::shared_ptr<const std::vector<std::string>> _searchList = std::make_shared<std::vector<std::string>>();
};

} // namespace engine
