// Safe extraction: name checks, a staging folder written through held folder descriptors, then a checked move.
#include "engine/archive/SafeExtract.h"

#include "engine/archive/ArchiveReader.h"
#include "engine/archive/StagingWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Sha1.h"
#include "engine/files/FileUtils.h"
#include "engine/files/RunOwner.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string lexical(const std::string& path) { return FileUtils::lexicalPath(path); }

bool isStrictlyBelow(const std::string& path, const std::string& root) {
    const std::string prefix = root.back() == '/' ? root : root + "/";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

bool destinationAllowed(const std::string& destNorm) {
    FileUtils* files = FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    return files->isInsideSandbox(destNorm) || (!writable.empty() && destNorm == lexical(writable));
}

// Why the name may not be used, or null with `rel` set to its clean relative form.
const char* nameRefusal(const std::string& name, std::string& rel) {
    if (name.empty() || name == ".") return "an empty name";
    if (name.find('\0') != std::string::npos) return "a NUL in the name";
    if (name.find('\\') != std::string::npos) return "a backslash in the name";
    if (name[0] == '/') return "an absolute name";
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return "a drive prefix";
    rel.clear();
    size_t at = 0;
    while (at <= name.size()) {
        size_t slash = name.find('/', at);
        if (slash == std::string::npos) slash = name.size();
        const std::string_view part(name.data() + at, slash - at);
        if (part == "..") return "a \"..\" component";
        if (!part.empty() && part != ".") {
            if (!rel.empty()) rel.push_back('/');
            rel.append(part);
        }
        at = slash + 1;
    }
    if (rel.empty()) return "an empty name";
    return nullptr;
}

// Why the target may not be written, or null with `out` set to it.
const char* targetRefusal(const std::string& destNorm, const std::string& rel, std::string& out) {
    const std::string target = destNorm + "/" + rel;
    if (!FileUtils::getInstance()->isInsideSandbox(target)) return "it would leave the sandbox";
    // With no link on the way below the destination (up to the first missing component), the
    // target resolves to the resolved destination followed by `rel`, which lies below it.
    std::string step = destNorm;
    bool plain = true;
    for (size_t at = 0; at < rel.size();) {
        size_t slash = rel.find('/', at);
        if (slash == std::string::npos) slash = rel.size();
        step.append("/").append(rel, at, slash - at);
        struct stat st {};
        if (::lstat(step.c_str(), &st) != 0) {
            plain = errno == ENOENT;
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            plain = false;
            break;
        }
        at = slash + 1;
    }
    if (plain) {
        out = target;
        return nullptr;
    }
    std::error_code ec;
    const std::string realDest = lexical(fs::weakly_canonical(destNorm, ec).string());
    if (ec) return "the destination cannot be resolved";
    const std::string realTarget = lexical(fs::weakly_canonical(target, ec).string());
    if (ec || !isStrictlyBelow(realTarget, realDest)) return "it resolves outside the destination";
    out = target;
    return nullptr;
}

bool isRealDirectory(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool lexists(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The SHA-1 of an entry's bytes, taken as they are written.
class EntryDigest {
public:
    EntryDigest() : _ctx(EVP_MD_CTX_new()) {}
    ~EntryDigest() { EVP_MD_CTX_free(_ctx); }
    EntryDigest(const EntryDigest&) = delete;
    EntryDigest& operator=(const EntryDigest&) = delete;

    bool begin() { return _ctx != nullptr && EVP_DigestInit_ex(_ctx, sha1Method(), nullptr) == 1; }
    bool add(const void* data, size_t n) { return EVP_DigestUpdate(_ctx, data, n) == 1; }
    // "" when the digest cannot be finished.
    std::string hex() {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        if (EVP_DigestFinal_ex(_ctx, md, &len) != 1) return {};
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out(len * 2, '0');
        for (unsigned int i = 0; i < len; ++i) {
            out[2 * i] = kHex[md[i] >> 4];
            out[2 * i + 1] = kHex[md[i] & 15];
        }
        return out;
    }

private:
    EVP_MD_CTX* _ctx;
};

struct Move {
    fs::path from;
    fs::path to;
};

// Plans the move of the staged tree into `dest`: a staged folder missing in `dest` moves
// whole, one that exists there is merged, a file replaces a file (or link) of its name.
// A folder against a non-folder, either way, is a conflict: nothing is moved then.
bool planMoves(const fs::path& staged, const fs::path& dest, std::vector<Move>& plan, std::string& conflict) {
    std::error_code ec;
    for (fs::directory_iterator it(staged, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path from = it->path();
        const fs::path to = dest / from.filename();
        if (isRealDirectory(from)) {
            if (!lexists(to)) {
                plan.push_back({from, to});
            } else if (isRealDirectory(to)) {
                if (!planMoves(from, to, plan, conflict)) return false;
            } else {
                conflict = to.string();
                return false;
            }
        } else {
            if (isRealDirectory(to)) {
                conflict = to.string();
                return false;
            }
            plan.push_back({from, to});
        }
    }
    if (ec) conflict = staged.string();
    return !ec;
}

class Extraction {
public:
    Extraction(const std::string& archivePath, const std::string& destDir, const ExtractOptions& options)
        : _archivePath(archivePath), _destDir(destDir), _options(options) {}

    ExtractResult run() {
        _dest = lexical(_destDir);
        if (!isAbsolute(_dest) || !destinationAllowed(_dest)) return fail("the destination lies outside the sandbox");
        std::unique_ptr<ArchiveReader> owned = _options.zipOnly ? std::make_unique<ZipReader>() : std::make_unique<ArchiveReader>();
        ArchiveReader& reader = *owned;
        // The reader and the file service log their own line for these two.
        if (!reader.open(_archivePath)) return quietFailure("the archive cannot be opened");
        if (!prepareDestination()) return quietFailure("the destination cannot be created");
        noteWhetherDestinationIsPlain();
        // Replacing even an empty folder frees its block, which a file system that discards
        // freed blocks makes wait for the disk; a private one that is empty is written in place.
        _inPlace = _options.privateDestination && _destExisted && _destPlain && _destEmpty;
        if (_inPlace) {
            _staging = _dest;
        } else if (!prepareStaging()) {
            return fail("no staging folder can be made");
        }
        ExtractResult r = walk(reader);
        const bool walked = r.ok;
        if (walked && !_inPlace) r = moveIntoPlace(r);
        // Files moved in may shadow what a search found before (even when a later move failed).
        if (walked) FileUtils::getInstance()->filesChanged();
        std::error_code ec;
        if (_inPlace) {
            if (!r.ok) emptyFolder(_dest);
        } else if (!_staging.empty()) {
            fs::remove_all(_staging, ec);
        }
        if (!r.ok && !_destExisted && !_destMissing) fs::remove(_dest, ec);  // only while still empty
        r.reading = std::move(owned);
        return r;
    }

private:
    static bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

    bool prepareDestination() {
        // Followed through a link: a linked destination that exists is never removed.
        std::error_code ec;
        _destExisted = fs::is_directory(_dest, ec);
        if (_destExisted) return true;
        FileUtils* files = FileUtils::getInstance();
        // A missing destination becomes the staging folder itself, renamed, rather than an
        // empty folder made now and replaced at the end; only its parents are made.
        const std::string parent = fs::path(_dest).parent_path().string();
        struct stat st {};
        if (::lstat(_dest.c_str(), &st) != 0 && errno == ENOENT && destinationAllowed(parent)) {
            _destMissing = true;
            // The writable folder itself may be the parent, which the file service does not make.
            return fs::is_directory(parent, ec) || files->createDirectory(parent);
        }
        return files->createDirectory(_dest);
    }

    bool prepareStaging() {
        // Next to the destination, so the final move is a rename on the same file system;
        // resolved, so the moves name it without a link on the way.
        // The run's tag lets a later start remove the folder of a run that was killed.
        std::string pattern = fs::path(_dest).parent_path().string() + "/.extract-" + runOwnerTag() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return false;
        // A plain destination has a parent that is its own resolved form, and a folder just
        // made in it is too.
        if (_destPlain) {
            _staging = std::move(pattern);
            return true;
        }
        std::error_code ec;
        _staging = fs::canonical(pattern, ec).string();
        if (ec) {
            fs::remove(pattern, ec);
            return false;
        }
        return true;
    }

    // A destination that is its own resolved form, in a sandbox that is too, has no link on the
    // way; then an entry whose components below it hold no link resolves to itself, and the
    // full check (a resolution of the sandbox, the destination and the target per entry) can
    // be spared. Anything else takes the full check.
    void noteWhetherDestinationIsPlain() {
        std::error_code ec;
        const std::string root = lexical(FileUtils::getInstance()->getSandboxRoot());
        if (root.empty() || fs::canonical(root, ec).string() != root || ec) return;
        if (_destMissing) {
            // Nothing stands below a missing destination in a plain parent.
            const std::string parent = fs::path(_dest).parent_path().string();
            _destPlain = _destEmpty = fs::canonical(parent, ec).string() == parent && !ec;
            return;
        }
        _destPlain = fs::canonical(_dest, ec).string() == _dest && !ec;
        if (_destPlain) _destEmpty = isEmptyFolder(_dest);
    }

    // Takes out everything a failed extraction in place wrote; links are removed, not followed.
    static void emptyFolder(const std::string& path) {
        std::error_code ec;
        std::vector<fs::path> children;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
        for (const fs::path& child : children) fs::remove_all(child, ec);
    }

    // One read of the folder instead of one lstat per entry below it.
    static bool isEmptyFolder(const std::string& path) {
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) return false;
        bool empty = true;
        errno = 0;
        while (const dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
                empty = false;
                break;
            }
        }
        if (errno != 0) empty = false;
        ::closedir(dir);
        return empty;
    }

    // True with `out` set when no component of `rel` below the plain destination is a link;
    // false sends the entry to the full check. What one lstat found is remembered for the
    // extraction: the entries are written to the staging folder, so the destination's tree
    // does not change under it through us, and the final move never follows a link.
    bool plainTarget(const std::string& rel, std::string& out) {
        if (!_destPlain) return false;
        // In a destination that was empty every first component is missing, as above.
        if (_destEmpty) {
            out = _dest + "/" + rel;
            return true;
        }
        size_t at = 0;
        while (at < rel.size()) {
            size_t slash = rel.find('/', at);
            if (slash == std::string::npos) slash = rel.size();
            const std::string prefix = rel.substr(0, slash);
            auto seen = _seen.find(prefix);
            if (seen == _seen.end()) {
                struct stat st {};
                Seen found = Seen::Present;
                if (::lstat((_dest + "/" + prefix).c_str(), &st) != 0) {
                    if (errno != ENOENT) return false;
                    found = Seen::Missing;
                } else if (S_ISLNK(st.st_mode)) {
                    found = Seen::Link;
                }
                seen = _seen.emplace(prefix, found).first;
            }
            if (seen->second == Seen::Link) return false;
            if (seen->second == Seen::Missing) break;  // nothing below a missing component exists
            at = slash + 1;
        }
        out = _dest + "/" + rel;
        return true;
    }

    ExtractResult walk(ArchiveReader& reader) {
        // The staging folder is held open and every entry made relative to it, no link
        // followed; the names are checked against the destination above as well.
        StagingWriter staging(_staging);
        if (!staging.ok()) return fail("the staging folder cannot be opened");
        const char* password = _options.password ? _options.password->c_str() : nullptr;
        // Left unfilled: a small entry touches only the pages it is read into.
        constexpr size_t kBufferBytes = 256 * 1024;
        const std::unique_ptr<uint8_t[]> buf = std::make_unique_for_overwrite<uint8_t[]>(kBufferBytes);
        std::unique_ptr<EntryDigest> digest;
        if (_options.digests) digest = std::make_unique<EntryDigest>();
        ExtractResult r;
        ArchiveReader::Status status = reader.goToFirstEntry();
        for (; status == ArchiveReader::OK; status = reader.goToNextEntry()) {
            ArchiveReader::EntryInfo info;
            if (!reader.getCurrentEntryInfo(info)) return fail("an entry name cannot be read");
            if (info.type != ArchiveReader::EntryType::File && info.type != ArchiveReader::EntryType::Directory) {
                return fail("links and special files are refused", info.name);
            }
            std::string rel, target;
            if (const char* why = nameRefusal(info.name, rel)) return fail(why, info.name);
            if (!plainTarget(rel, target)) {
                if (const char* why = targetRefusal(_dest, rel, target)) return fail(why, info.name);
            }
            if (!reader.openCurrentEntry(password)) {
                return fail(info.encrypted ? "the entry cannot be decrypted" : "the entry cannot be read", info.name);
            }
            std::string error;
            if (info.isDirectory) {
                if (!staging.makeFolder(rel, error)) return fail("cannot write: " + error, info.name);
            } else {
                const int fd = staging.createFile(rel, error);
                if (fd < 0) return fail("cannot write: " + error, info.name);
                if (digest && !digest->begin()) {
                    ::close(fd);
                    return fail("the entry's digest cannot be taken", info.name);
                }
                const uint64_t before = r.bytes;
                const char* why = copyEntry(reader, fd, buf.get(), kBufferBytes, r.bytes, digest.get());
                if (::close(fd) != 0 && why == nullptr) why = "the entry cannot be written";
                if (why != nullptr) return fail(why, info.name);
                if (digest) {
                    ExtractedFile& file = r.files[rel];
                    file.bytes = r.bytes - before;
                    file.sha1 = digest->hex();
                    if (file.sha1.empty()) return fail("the entry's digest cannot be taken", info.name);
                }
            }
            reader.closeCurrentEntry();
            ++r.entries;
        }
        if (status != ArchiveReader::END_OF_LIST) return fail("the archive is damaged");
        r.ok = true;
        return r;
    }

    // Copies the open entry into `fd`; null, or why it failed. Stops before anything past
    // the size limit is written.
    // With `digest`, the bytes written are added to it.
    const char* copyEntry(ArchiveReader& reader, int fd, uint8_t* buf, size_t size, uint64_t& total,
                          EntryDigest* digest) const {
        for (;;) {
            const long long n = reader.readCurrentEntry(buf, size);
            if (n < 0) return "the entry's data is corrupt";
            if (n == 0) return nullptr;
            total += static_cast<uint64_t>(n);
            if (total > _options.maxTotalBytes) return "the archive holds too much data";
            if (digest && !digest->add(buf, static_cast<size_t>(n))) return "the entry's digest cannot be taken";
            for (const uint8_t* p = buf; p < buf + n;) {
                const ssize_t w = ::write(fd, p, static_cast<size_t>(buf + n - p));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) return "the entry cannot be written";
                p += w;
            }
        }
    }

    ExtractResult moveIntoPlace(const ExtractResult& done) {
        if (_destMissing) {
            if (renameToMissingDestination()) return done;
            // Something took the name meanwhile: the staged tree goes in as into any folder.
            if (errno != EEXIST && errno != ENOTEMPTY) {
                return fail(std::string("cannot move into place: ") + std::strerror(errno), _dest);
            }
        }
        if (replaceEmptyDestination()) return done;
        std::vector<Move> plan;
        std::string conflict;
        if (!planMoves(_staging, _dest, plan, conflict)) return fail("a file and a folder clash at " + conflict);
        for (const Move& m : plan) {
            // A folder is planned only where nothing stands; a file replaces a file or link.
            if (::rename(m.from.c_str(), m.to.c_str()) != 0) {
                return fail(std::string("cannot move into place: ") + std::strerror(errno), m.to.string());
            }
        }
        return done;
    }

    // The staging folder becomes the missing destination, with the mode a folder made for it
    // would have had. False with errno set when the rename fails.
    bool renameToMissingDestination() {
        const int staged = ::open(_staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (staged < 0) return false;
        const bool moved = ::rename(_staging.c_str(), _dest.c_str()) == 0;
        const int renameErrno = errno;
        if (moved) {
            _staging.clear();
            ::fchmod(staged, 0755);
        }
        ::close(staged);
        errno = renameErrno;
        return moved;
    }

    // Into an empty real folder the whole staging folder moves with one rename, which
    // replaces the empty folder and then takes its mode; rename fails on a folder with
    // anything in it, which is merged entry by entry instead. A link is never replaced.
    bool replaceEmptyDestination() {
        struct stat st {};
        if (::lstat(_dest.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        // The mode is set through a descriptor, so nothing put at the name since is touched.
        const int staged = ::open(_staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (staged < 0) return false;
        const bool moved = ::rename(_staging.c_str(), _dest.c_str()) == 0;
        if (moved) {
            _staging.clear();
            ::fchmod(staged, st.st_mode & 07777);
        }
        ::close(staged);
        return moved;
    }

    static ExtractResult quietFailure(const char* why) {
        ExtractResult r;
        r.error = why;
        return r;
    }

    ExtractResult fail(const std::string& why, const std::string& entry = {}) {
        ExtractResult r;
        r.error = why;
        r.entry = entry;
        if (entry.empty()) {
            log("archive: extracting \"%s\" failed: %s", _archivePath.c_str(), why.c_str());
        } else {
            log("archive: extracting \"%s\" failed at entry \"%s\": %s", _archivePath.c_str(), entry.c_str(), why.c_str());
        }
        return r;
    }

    const std::string& _archivePath;
    const std::string& _destDir;
    const ExtractOptions& _options;
    std::string _dest;
    std::string _staging;
    bool _destExisted = true;
    bool _destMissing = false;  // nothing stood at the destination: the staging folder is renamed to it
    bool _inPlace = false;      // written straight into the private, empty destination
    enum class Seen { Missing, Present, Link };
    bool _destPlain = false;
    bool _destEmpty = false;  // plain, and empty when the extraction began
    std::unordered_map<std::string, Seen> _seen;  // relative component prefix → what lstat found
};

} // namespace

// The common case of safeEntryPath in one walk: a destination strictly below the sandbox root
// and a target with no link on the way from the root. Then the destination passes its own
// check (its folders are a prefix of the target's), and the target resolves to itself below
// it, so the full sequence below would accept it too; anything else takes that sequence,
// which alone refuses (and says why).
bool plainEntryPath(const std::string& dest, const std::string& entryName, std::string& out) {
    FileUtils* files = FileUtils::getInstance();
    const std::string root = lexical(files->getSandboxRoot());
    if (root.empty() || dest.empty() || dest[0] != '/' || !isStrictlyBelow(dest, root)) return false;
    std::string rel;
    if (nameRefusal(entryName, rel) != nullptr) return false;
    std::string target = dest + "/" + rel;
    if (!files->isPlainlyInsideSandbox(target)) return false;
    out = std::move(target);
    return true;
}

bool cleanEntryName(const std::string& entryName, std::string& rel) { return nameRefusal(entryName, rel) == nullptr; }

bool safeEntryPath(const std::string& destDir, const std::string& entryName, std::string& out) {
    const std::string dest = lexical(destDir);
    if (plainEntryPath(dest, entryName, out)) return true;
    if (dest.empty() || dest[0] != '/' || !destinationAllowed(dest)) {
        log("archive: destination \"%s\" lies outside the sandbox", destDir.c_str());
        return false;
    }
    std::string rel;
    const char* why = nameRefusal(entryName, rel);
    if (why == nullptr) why = targetRefusal(dest, rel, out);
    if (why != nullptr) {
        log("archive: entry \"%s\" refused: %s", entryName.c_str(), why);
        return false;
    }
    return true;
}

EntryPaths::EntryPaths(const std::string& destDir) : _destDir(destDir), _dest(lexical(destDir)) {
    const std::string root = lexical(FileUtils::getInstance()->getSandboxRoot());
    if (root.empty() || _dest.empty() || _dest[0] != '/' || !isStrictlyBelow(_dest, root)) return;
    std::error_code ec;
    if (fs::canonical(root, ec).string() != root || ec) return;
    _plain = fs::canonical(_dest, ec).string() == _dest && !ec;
}

// True when no component of `rel` below the plain destination is a link (up to the first
// missing one); then the target resolves to itself below the destination.
bool EntryPaths::plainBelow(const std::string& rel) {
    for (size_t at = 0; at < rel.size();) {
        size_t slash = rel.find('/', at);
        if (slash == std::string::npos) slash = rel.size();
        std::string prefix = rel.substr(0, slash);
        at = slash + 1;
        if (_folders.count(prefix) != 0) continue;
        struct stat st {};
        if (::lstat((_dest + "/" + prefix).c_str(), &st) != 0) return errno == ENOENT;
        if (S_ISLNK(st.st_mode)) return false;
        // A missing component or a file is looked at again next time: either may change.
        if (S_ISDIR(st.st_mode)) _folders.insert(std::move(prefix));
    }
    return true;
}

bool EntryPaths::check(const std::string& entryName, std::string& out) {
    std::string rel;
    if (_plain && nameRefusal(entryName, rel) == nullptr && plainBelow(rel)) {
        out = _dest + "/" + rel;
        return true;
    }
    return safeEntryPath(_destDir, entryName, out);
}

ExtractResult extractAll(const std::string& archivePath, const std::string& destDir, const ExtractOptions& options) {
    return Extraction(archivePath, destDir, options).run();
}

} // namespace engine
