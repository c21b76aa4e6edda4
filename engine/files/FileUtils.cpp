// FileUtils: search-path resolution (found paths remembered), whole-file reads, sandbox checks and atomic writes.
#include "engine/files/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/files/LateClose.h"
#include "engine/files/PropertyList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {
namespace {

enum Kind { kAny = 0, kFile = 1, kDir = 2 };

// The sizes of the saves made (see savedSizes); never destroyed, as a save may come from a
// static destructor at exit.
struct SaveLog {
    std::mutex mutex;
    std::vector<std::size_t> sizes;
};
SaveLog& saveLog() {
    static SaveLog* kept = new SaveLog();
    return *kept;
}

bool exists(const std::string& path, int kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (kind == kFile) return S_ISREG(st.st_mode);
    if (kind == kDir) return S_ISDIR(st.st_mode);
    return true;
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

std::string lexical(const std::string& path) { return FileUtils::lexicalPath(path); }

bool isStrictlyBelow(const std::string& path, const std::string& root) {
    const std::string prefix = withSlash(root);
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

// Regular files only. A FIFO or device at the path is never waited on (O_NONBLOCK), so the open
// can stand as the check that a file is there.
bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // Straight into the result, one byte over the size so a file that grew is read to its end.
        out.resize(static_cast<size_t>(st.st_size) + 1);
        size_t used = 0;
        for (;;) {
            if (used == out.size()) out.resize(out.size() * 2);
            const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            used += static_cast<size_t>(n);
        }
        out.resize(ok ? used : 0);
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string FileUtils::lexicalPath(const std::string& path) {
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::forgetFoundLocked() const {
    _foundGeneration.fetch_add(1, std::memory_order_release);
    for (auto& found : _found) found.clear();
    _folders.clear();
}

void FileUtils::filesChanged() {
    std::lock_guard lock(_mutex);
    forgetFoundLocked();
}

void FileUtils::reset() {
    std::lock_guard lock(_mutex);
    forgetFoundLocked();
    _packagedRoot.clear();
    _sandboxRoot.clear();
    _searchPaths.clear();
    _searchPathsSet = false;
    searchPathsChangedLocked();
}

// --- roots -------------------------------------------------------------------------------

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard lock(_mutex);
    const std::string root = withSlash(path);
    forgetFoundLocked();
    if (_searchPathsSet) {
        std::replace(_searchPaths.begin(), _searchPaths.end(), _packagedRoot, root);
    }
    _packagedRoot = root;
    searchPathsChangedLocked();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard lock(_mutex);
    return _packagedRoot;
}

void FileUtils::setSandboxRoot(const std::string& path) {
    if (!path.empty() && !isAbsolutePath(path)) {
        log("FileUtils: the sandbox root must be absolute: %s", path.c_str());
        std::lock_guard lock(_mutex);
        forgetFoundLocked();
        _sandboxRoot.clear();
        return;
    }
    const std::string root = path.empty() ? std::string() : withSlash(lexical(path));
    if (!root.empty()) {
        std::error_code ec;
        fs::create_directories(root + "files", ec);
        if (ec) log("FileUtils: cannot create the sandbox %s: %s", root.c_str(), ec.message().c_str());
    }
    std::lock_guard lock(_mutex);
    forgetFoundLocked();
    _sandboxRoot = root;
}

std::string FileUtils::getSandboxRoot() const {
    std::lock_guard lock(_mutex);
    return _sandboxRoot;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(_mutex);
    return _sandboxRoot.empty() ? std::string() : _sandboxRoot + "files/";
}

// --- search paths ------------------------------------------------------------------------

std::string FileUtils::normalisedEntry(const std::string& path, const std::string& packaged) const {
    return withSlash(isAbsolutePath(path) ? path : packaged + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(_mutex);
    forgetFoundLocked();
    _searchPaths.clear();
    for (const std::string& p : paths) {
        if (!p.empty()) _searchPaths.push_back(normalisedEntry(p, _packagedRoot));
    }
    if (!_packagedRoot.empty() &&
        std::find(_searchPaths.begin(), _searchPaths.end(), _packagedRoot) == _searchPaths.end()) {
        _searchPaths.push_back(_packagedRoot);
    }
    _searchPathsSet = true;
    searchPathsChangedLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(_mutex);
    if (path.empty()) return;
    if (!_searchPathsSet) {
        _searchPaths.clear();
        if (!_packagedRoot.empty()) _searchPaths.push_back(_packagedRoot);
        _searchPathsSet = true;
        searchPathsChangedLocked();
    }
    const std::string entry = normalisedEntry(path, _packagedRoot);
    if (front) {
        forgetFoundLocked();
        _searchPaths.insert(_searchPaths.begin(), entry);
        searchPathsChangedLocked();
        return;
    }
    // A folder already searched answers nothing new further down: figures add theirs each
    // time one is made, and the list would otherwise grow for as long as the game runs.
    if (std::find(_searchPaths.begin(), _searchPaths.end(), entry) != _searchPaths.end()) return;
    // A folder searched last changes no answer found before it, so what was remembered stays;
    // a name found nowhere may now be found there, which caches of misses must see.
    _searchPaths.push_back(entry);
    searchPathsChangedLocked();
    _foundGeneration.fetch_add(1, std::memory_order_release);
}

void FileUtils::searchPathsChangedLocked() {
    auto list = std::make_shared<std::vector<std::string>>();
    if (_searchPathsSet) {
        *list = _searchPaths;
    } else if (!_packagedRoot.empty()) {
        list->push_back(_packagedRoot);
    }
    _searchList = std::move(list);
}

std::shared_ptr<const std::vector<std::string>> FileUtils::searchList() const {
    std::lock_guard lock(_mutex);
    return _searchList;
}

FileUtils::Roots FileUtils::snapshot() const {
    std::lock_guard lock(_mutex);
    Roots r{_packagedRoot, _sandboxRoot, _searchPaths};
    if (!_searchPathsSet) {
        r.searchPaths.clear();
        if (!_packagedRoot.empty()) r.searchPaths.push_back(_packagedRoot);
    }
    return r;
}

std::vector<std::string> FileUtils::getSearchPaths() const { return snapshot().searchPaths; }

bool FileUtils::folderKnownMissing(const std::string& folder) const {
    std::lock_guard lock(_mutex);
    const auto it = _folders.find(folder);
    return it != _folders.end() && !it->second;
}

bool FileUtils::folderMissing(const std::string& folder, size_t searchDirLength, uint64_t generation) const {
    // The search path's own folder and those above it are never taken as missing here: they
    // are few, and a stat of the candidate answers for them.
    if (folder.size() <= searchDirLength) return false;
    {
        std::lock_guard lock(_mutex);
        const auto it = _folders.find(folder);
        if (it != _folders.end()) return !it->second;
    }
    // A folder below a missing one is missing too, with no stat of its own.
    const size_t slash = folder.rfind('/');
    bool missing;
    if (slash != std::string::npos && slash >= searchDirLength &&
        folderMissing(folder.substr(0, slash), searchDirLength, generation)) {
        missing = true;
    } else {
        struct stat st {};
        missing = ::stat(folder.c_str(), &st) != 0 ? (errno == ENOENT || errno == ENOTDIR) : !S_ISDIR(st.st_mode);
    }
    std::lock_guard lock(_mutex);
    if (generation == _foundGeneration) {
        constexpr size_t kMaxFolders = 8192;
        if (_folders.size() >= kMaxFolders) _folders.clear();
        _folders[folder] = !missing;
    }
    return missing;
}

std::string FileUtils::rememberedAnswer(const std::string& filename, int kind, uint64_t* generation) const {
    std::lock_guard lock(_mutex);
    // Read with the answer, so that a search after it stores nothing if a drop came between.
    if (generation) *generation = _foundGeneration;
    const auto it = _found[kind].find(filename);
    return it != _found[kind].end() ? it->second : std::string();
}

std::string FileUtils::resolve(const std::string& filename, int kind) const {
    if (filename.empty() || filename.find('\0') != std::string::npos) return {};
    if (isAbsolutePath(filename)) return exists(filename, kind) ? filename : std::string();
    // A remembered answer costs one stat. A search costs a stat per search path before the
    // one that holds the name, except where the name's folder is known to be missing there.
    uint64_t generation;
    const std::string remembered = rememberedAnswer(filename, kind, &generation);
    if (!remembered.empty() && exists(remembered, kind)) return remembered;
    // Shared, not copied: a lookup is made for most files the game reads.
    const std::shared_ptr<const std::vector<std::string>> shared = searchList();
    const std::vector<std::string>& searchPaths = *shared;
    const size_t slash = filename.rfind('/');
    // Names with no folder, or with "." or ".." steps, have no folder worth remembering.
    const bool plainFolder = slash != std::string::npos && slash > 0 && filename.find("./") == std::string::npos &&
                             filename.find("//") == std::string::npos;
    bool skipped = false;
    const auto remember = [&](const std::string& candidate) {
        std::lock_guard lock(_mutex);
        if (generation == _foundGeneration) {
            // A bound on a flood of distinct names: start again rather than grow.
            constexpr size_t kMaxRemembered = 8192;
            if (_found[kind].size() >= kMaxRemembered) _found[kind].clear();
            _found[kind][filename] = candidate;
        }
    };
    // One buffer each for the candidates and their folders, rather than new strings per path.
    std::string candidate;
    std::string folder;
    for (const std::string& dir : searchPaths) {
        if (plainFolder) {
            folder.assign(dir).append(filename, 0, slash);
            if (folderKnownMissing(folder)) {
                skipped = true;
                continue;
            }
        }
        candidate.assign(dir).append(filename);
        if (exists(candidate, kind)) {
            remember(candidate);
            return candidate;
        }
        // Learnt for the next name in the same folder.
        if (plainFolder) folderMissing(folder, dir.size(), generation);
    }
    if (skipped) {
        // Misses are not remembered: a name found nowhere is searched for in full, so a file
        // added since in a folder that was missing is found.
        for (const std::string& dir : searchPaths) {
            candidate.assign(dir).append(filename);
            if (!exists(candidate, kind)) continue;
            {
                std::lock_guard lock(_mutex);
                if (generation == _foundGeneration) _folders.clear();  // some of it is out of date
            }
            remember(candidate);
            return candidate;
        }
    }
    if (!remembered.empty()) {
        std::lock_guard lock(_mutex);
        if (generation == _foundGeneration) _found[kind].erase(filename);
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return resolve(filename, kAny); }

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename, kFile).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::string name = dirPath;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return !resolve(name, kDir).empty();
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const {
    if (isAbsolutePath(filename)) return filename;
    const size_t slash = relativeFile.rfind('/');
    return (slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1)) + filename;
}

// --- reading -----------------------------------------------------------------------------

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const Data data = getDataFromFile(filename);
    return std::string(data.view());
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> bytes;
    if (filename.empty() || filename.find('\0') != std::string::npos) return {};
    // The open is the check that the file is there: an absolute path or a remembered answer is
    // read at once, and only a remembered one that cannot be read is searched for again.
    if (isAbsolutePath(filename)) return readWhole(filename, bytes) ? Data(std::move(bytes)) : Data();
    const std::string remembered = rememberedAnswer(filename, kFile);
    if (!remembered.empty() && readWhole(remembered, bytes)) return Data(std::move(bytes));
    const std::string full = resolve(filename, kFile);
    if (full.empty() || !readWhole(full, bytes)) return {};
    return Data(std::move(bytes));
}

long FileUtils::getFileSize(const std::string& filename) const {
    const std::string full = resolve(filename, kFile);
    struct stat st {};
    if (full.empty() || ::stat(full.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// --- sandbox -----------------------------------------------------------------------------

const char* FileUtils::sandboxRefusal(const std::string& path, bool* plainOut) const {
    if (plainOut != nullptr) *plainOut = false;
    const std::string sandbox = getSandboxRoot();
    if (sandbox.empty()) return "no sandbox is set";
    if (!isAbsolutePath(path) || path.find('\0') != std::string::npos) return "the path is not absolute";
    const std::string norm = lexical(path);
    const std::string root = lexical(sandbox);
    if (norm == root || norm == root + "/files") return "it is the sandbox or the writable folder itself";
    if (!isStrictlyBelow(norm, root)) return "it lies outside the sandbox";

    // The common case costs one lstat per component: with no link from the sandbox to the
    // path (up to its first missing component), the path resolves to itself below the
    // resolved sandbox, and the checks below could only accept it.
    struct stat rootStat {};
    if (::stat(root.c_str(), &rootStat) == 0 && S_ISDIR(rootStat.st_mode)) {
        fs::path step = root;
        bool plain = true;
        for (const fs::path& part : fs::path(norm).lexically_relative(root)) {
            step /= part;
            struct stat st {};
            if (::lstat(step.c_str(), &st) != 0) {
                plain = errno == ENOENT;  // anything odder takes the full check
                break;
            }
            if (S_ISLNK(st.st_mode)) {
                plain = false;
                break;
            }
        }
        if (plain) {
            if (plainOut != nullptr) *plainOut = true;
            return nullptr;
        }
    }

    std::error_code ec;
    const std::string realRoot = fs::canonical(root, ec).string();
    if (ec) return "the sandbox cannot be resolved";
    // Every existing link on the way must stay in the sandbox; a dangling one is refused,
    // since what it would create is not known yet.
    fs::path walk = root;
    for (const fs::path& part : fs::path(norm).lexically_relative(root)) {
        walk /= part;
        struct stat st {};
        if (::lstat(walk.c_str(), &st) != 0) break;
        if (!S_ISLNK(st.st_mode)) continue;
        const std::string target = fs::canonical(walk, ec).string();
        if (ec) return "a symbolic link on the way cannot be resolved";
        if (target != realRoot && !isStrictlyBelow(target, realRoot)) return "a symbolic link leads out of the sandbox";
    }
    const std::string real = lexical(fs::weakly_canonical(norm, ec).string());
    if (ec) return "the path cannot be resolved";
    if (real == realRoot || real == realRoot + "/files") return "it resolves to the sandbox or the writable folder";
    if (!isStrictlyBelow(real, realRoot)) return "a symbolic link leads out of the sandbox";
    return nullptr;
}

bool FileUtils::checkWrite(const char* operation, const std::string& path) const {
    const char* why = sandboxRefusal(path);
    if (why == nullptr) return true;
    log("FileUtils: %s refused for \"%s\": %s", operation, path.c_str(), why);
    return false;
}

bool FileUtils::isInsideSandbox(const std::string& path) const { return sandboxRefusal(path) == nullptr; }

bool FileUtils::isPlainlyInsideSandbox(const std::string& path) const {
    bool plain = false;
    return sandboxRefusal(path, &plain) == nullptr && plain;
}

// --- writing -----------------------------------------------------------------------------

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    Data block;
    block.copy(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return writeDataToFile(block, fullPath);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    if (!checkWrite("write", fullPath)) return false;
    const fs::path target = lexical(fullPath);
    // The temporary name stays within NAME_MAX even for a long target name.
    const std::string stem = target.filename().string().substr(0, 200);
    std::string temp = (target.parent_path() / ("." + stem + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    const uint8_t* bytes = data.getBytes();
    bool ok = writeAll(fd, bytes, data.getSize()) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ok = (::close(fd) == 0) && ok;
    // The file the rename replaces is let go off this thread: freeing its blocks can wait on
    // the disk.
    const int replaced = ok ? holdForReplacement(target.string()) : -1;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        log("FileUtils: cannot replace \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        closeLater(replaced);
        return false;
    }
    closeLater(replaced);
    if (!ok) {
        log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), std::strerror(writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder itself is flushed. The bytes under either name
    // are on disk already, so until then a crash leaves the old file or the new one, both whole;
    // the caller need not wait for that second flush.
    filesChanged();
    flushFolderLater(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    SaveLog& saves = saveLog();
    std::lock_guard lock(saves.mutex);
    if (saves.sizes.size() < 4096) saves.sizes.push_back(data.getSize());
    return true;
}

std::vector<std::size_t> FileUtils::savedSizes() {
    SaveLog& saves = saveLog();
    std::lock_guard lock(saves.mutex);
    return saves.sizes;
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    if (!checkWrite("createDirectory", dirPath)) return false;
    const std::string root = lexical(getSandboxRoot());
    fs::path walk = root;
    for (const fs::path& part : fs::path(lexical(dirPath)).lexically_relative(root)) {
        walk /= part;
        if (::mkdir(walk.c_str(), 0755) == 0) {
            struct stat st {};
            // The mode must not depend on the umask; changed only where the umask took bits
            // away, since a change of mode costs a metadata write.
            if (::stat(walk.c_str(), &st) != 0 || (st.st_mode & 07777) != 0755) {
                ::chmod(walk.c_str(), 0755);
            }
            filesChanged();
            continue;
        }
        if (errno == EEXIST && exists(walk.string(), kDir)) continue;
        log("FileUtils: cannot create folder \"%s\": %s", walk.c_str(), std::strerror(errno == EEXIST ? ENOTDIR : errno));
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    if (!checkWrite("removeDirectory", dirPath)) return false;
    const std::string target = lexical(dirPath);
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        log("FileUtils: removeDirectory: \"%s\" is not a folder", dirPath.c_str());
        return false;
    }
    std::error_code ec;
    fs::remove_all(target, ec);
    filesChanged();
    if (ec) {
        log("FileUtils: cannot remove folder \"%s\": %s", dirPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& filePath) {
    if (!checkWrite("removeFile", filePath)) return false;
    const std::string target = lexical(filePath);
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        log("FileUtils: removeFile: \"%s\" is a folder", filePath.c_str());
        return false;
    }
    if (::unlink(target.c_str()) != 0) {
        log("FileUtils: cannot remove \"%s\": %s", filePath.c_str(), std::strerror(errno));
        return false;
    }
    filesChanged();
    return true;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    if (!checkWrite("renameFile", oldFullPath) || !checkWrite("renameFile", newFullPath)) return false;
    if (::rename(lexical(oldFullPath).c_str(), lexical(newFullPath).c_str()) != 0) {
        log("FileUtils: cannot rename \"%s\": %s", oldFullPath.c_str(), std::strerror(errno));
        return false;
    }
    filesChanged();
    return true;
}

// --- property lists ----------------------------------------------------------------------

namespace {

Value readPropertyList(const FileUtils& files, const std::string& filename) {
    const std::string full = files.fullPathForFilename(filename);
    if (full.empty()) {
        log("FileUtils: no property list \"%s\"", filename.c_str());
        return {};
    }
    const Data data = files.getDataFromFile(full);
    Value root;
    std::string error;
    if (!parsePropertyList(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), root, error)) {
        log("FileUtils: property list \"%s\" not read: %s", full.c_str(), error.c_str());
        return {};
    }
    return root;
}

} // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value root = readPropertyList(*this, filename);
    if (root.isNull()) return {};
    if (root.getType() != Value::Type::MAP) {
        log("FileUtils: property list \"%s\" does not hold a dict", filename.c_str());
        return {};
    }
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value root = readPropertyList(*this, filename);
    if (root.isNull()) return {};
    if (root.getType() != Value::Type::VECTOR) {
        log("FileUtils: property list \"%s\" does not hold an array", filename.c_str());
        return {};
    }
    return std::move(root.asValueVector());
}

ValueMap FileUtils::getValueMapFromData(const char* data, int size) const {
    Value root;
    std::string error;
    const size_t n = size > 0 && data != nullptr ? static_cast<size_t>(size) : 0;
    if (!parsePropertyList(n ? data : "", n, root, error)) {
        log("FileUtils: property list data not read: %s", error.c_str());
        return {};
    }
    if (root.getType() != Value::Type::MAP) {
        log("FileUtils: property list data does not hold a dict");
        return {};
    }
    return std::move(root.asValueMap());
}

} // namespace engine
